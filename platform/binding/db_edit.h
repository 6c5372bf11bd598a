// A line edit bound to a field.
//
// Shows the field's display text, and its edit text while it has the focus
// on a row that can be edited. The first keystroke that changes the text
// puts the dataset in edit state (or is refused when it cannot be); the text
// goes into the field when the focus leaves the edit and whenever the
// dataset posts. A refused value (a number field given letters, a character
// Windows-1252 lacks) is reported and the focus comes back. Escape drops the
// typed text.
//
// Input mask: the classic mask given here, or else the field's EditMask.
// A string field limits the length to its size.
#pragma once

#include <QLineEdit>

#include "platform/binding/edit_mask.h"
#include "platform/binding/field_link.h"

namespace platform::binding {

class TDBEdit : public QLineEdit, public TBoundField {
  Q_OBJECT

 public:
  explicit TDBEdit(QWidget* parent = nullptr);

  // The classic mask ("!99/99/0000;1;_"); empty: the field's own.
  QString EditMask() const { return edit_mask_; }
  void SetEditMask(const QString& mask);
  void SetDataReadOnly(bool value) { link_.SetReadOnly(value); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void ShowField();
  void WriteField();
  void ApplyMask();
  void OnTextEdited(const QString& text);

  QString edit_mask_;
  TEditMask mask_;
  bool showing_ = false;
};

}  // namespace platform::binding
