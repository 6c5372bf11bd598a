// A combo box bound to a text field, with a fixed list of choices.
// List-only (the default) writes the chosen text at once. Editable, it also
// takes typed text under TDBEdit's rules: the first keystroke enters edit
// state and the text goes into the field when the focus leaves the box or
// the dataset posts. A value not in the list shows as typed text when the
// box is editable and as no choice when it is not.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

#include "platform/binding/field_link.h"

namespace platform::binding {

class TDBComboBox : public QComboBox, public TBoundField {
  Q_OBJECT

 public:
  explicit TDBComboBox(QWidget* parent = nullptr);

  void SetItems(const QStringList& items);
  // Typing allowed (off: choices only).
  void SetEditableText(bool editable);
  void SetDataReadOnly(bool value) { link_.SetReadOnly(value); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void ShowField();
  void WriteField();
  void OnActivated(int index);
  bool StartEditing();

  bool showing_ = false;
  QPointer<QLineEdit> watched_line_;
};

}  // namespace platform::binding
