// A check box bound to a boolean field, or to a text field holding one of
// two values ("S"/"N": ValueChecked/ValueUnchecked). A click writes the
// field at once (entering edit state first); on a dataset that cannot be
// edited the box springs back. NULL shows unchecked.
#pragma once

#include <QCheckBox>

#include "platform/binding/field_link.h"

namespace platform::binding {

class TDBCheckBox : public QCheckBox, public TBoundField {
  Q_OBJECT

 public:
  explicit TDBCheckBox(QWidget* parent = nullptr);

  void SetValueChecked(const QString& value) { value_checked_ = value; ShowField(); }
  void SetValueUnchecked(const QString& value) { value_unchecked_ = value; ShowField(); }
  void SetDataReadOnly(bool value) { link_.SetReadOnly(value); }

 private:
  void ShowField();
  void OnClicked(bool checked);

  QString value_checked_ = QStringLiteral("True");
  QString value_unchecked_ = QStringLiteral("False");
};

}  // namespace platform::binding
