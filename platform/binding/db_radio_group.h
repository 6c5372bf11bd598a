// A group of radio buttons bound to a field: button i stands for Values[i]
// (or, without values, for its caption Items[i]). A click writes that value
// at once; a field holding no listed value checks no button.
#pragma once

#include <QGroupBox>
#include <QStringList>

#include "platform/binding/field_link.h"

class QButtonGroup;
class QVBoxLayout;

namespace platform::binding {

class TDBRadioGroup : public QGroupBox, public TBoundField {
  Q_OBJECT

 public:
  explicit TDBRadioGroup(QWidget* parent = nullptr);

  void SetItems(const QStringList& captions);
  const QStringList& Items() const { return items_; }
  void SetValues(const QStringList& values);
  // The value of the checked button ("" when none).
  QString Value() const;
  int ItemIndex() const;
  void SetDataReadOnly(bool value) { link_.SetReadOnly(value); }

 private:
  QString ValueOf(int index) const;
  void ShowField();
  void OnClicked(int index);

  QStringList items_;
  QStringList values_;
  QButtonGroup* buttons_;
  QVBoxLayout* layout_;
};

}  // namespace platform::binding
