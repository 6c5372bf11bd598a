/*
 * Ties a line edit to a field. ShowField sets the mask and the field's text, user changes mark
 * link_ modified, and WriteField takes the unmasked value back. Edit state is obtained before a
 * change is marked, in keyPressEvent for keys and in OnTextEdited for changes that came another
 * way. Which text is shown depends on the focus, so focus changes refresh it too.
 */
#include "platform/binding/db_edit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

#include "platform/binding/ansi_text.h"
#include "platform/binding/binding_errors.h"

namespace platform::binding {

TDBEdit::TDBEdit(QWidget* parent) : QLineEdit(parent) {
  link_.OnDataChange = [this] { ShowField(); };
  link_.OnEditingChange = [this] { ShowField(); };
  link_.OnUpdateData = [this] { WriteField(); };
  connect(this, &QLineEdit::textEdited, this, &TDBEdit::OnTextEdited);
}

// Goes through ShowField, so while typed text is pending the new mask waits for a later refresh.
void TDBEdit::SetEditMask(const QString& mask) {
  edit_mask_ = mask;
  ShowField();
}

void TDBEdit::ApplyMask() {
  const engine::TField* field = Field();
  const QString classic = !edit_mask_.isEmpty() ? edit_mask_
                          : field != nullptr    ? AnsiToQString(field->EditMask())
                                                : QString();
  TEditMask wanted = ConvertEditMask(classic);
  // Setting a mask lays the text out again and moves the caret, so an equal one is left alone.
  // mask_ is still replaced, because "00;0;_" and "00;1;_" give the same input mask but save
  // literals differently.
  if (wanted.inputMask != mask_.inputMask) setInputMask(wanted.inputMask);
  mask_ = std::move(wanted);
  const bool limited = mask_.inputMask.isEmpty() && field != nullptr &&
                       field->DataType() == engine::TFieldType::ftString && field->Size() > 0;
  // Setting the limit again would put the caret at the end.
  const int length = limited ? field->Size() : 32767;
  if (maxLength() != length) setMaxLength(length);
}

void TDBEdit::ShowField() {
  if (link_.IsModified()) return;
  showing_ = true;
  // The mask comes first, as setText fits the text into whatever mask is in force.
  ApplyMask();
  const engine::TField* field = Field();
  QString shown;
  if (field != nullptr) {
    const bool editText = hasFocus() && link_.CanModify();
    shown = AnsiToQString(editText ? field->Text() : field->DisplayText());
  }
  // Showing the same text again (entering edit state on the first
  // keystroke) must leave the caret and selection where the user has them.
  if (shown != text() || !mask_.inputMask.isEmpty()) {
    // Under a mask text() leaves out the blanks, so equal text does not prove an equal display and
    // the text is set again. The caret returns to its place only if the display came out the same.
    const QString before = displayText();
    const int caret = cursorPosition();
    setText(shown);
    if (displayText() == before) setCursorPosition(caret);
  }
  showing_ = false;
}

void TDBEdit::WriteField() {
  engine::TField* field = Field();
  if (field == nullptr) return;
  // A mask with nothing filled in reads as empty and so clears the field.
  const QString text = MaskedValue(*this, mask_);
  if (text.isEmpty()) {
    field->Clear();
    return;
  }
  field->SetAsString(StorableText(*field, text));
}

void TDBEdit::OnTextEdited(const QString& text) {
  if (showing_) return;
  // A change that bypassed the keys (a paste from the context menu, say).
  if (!link_.Editing()) {
    bool editing = false;
    GuardedRun([&] { editing = link_.Edit(); });
    if (!editing) {
      link_.Reset();
      return;
    }
    // Edit can run ShowField through OnEditingChange while the link is not yet modified, which
    // puts the field's old text back. The user's text is restored from the argument; setText does
    // not emit textEdited, so this does not recurse.
    if (this->text() != text) setText(text);
  }
  link_.Modified();
}

void TDBEdit::keyPressEvent(QKeyEvent* event) {
  // With nothing typed, Escape goes on to the base class.
  if (event->key() == Qt::Key_Escape && link_.IsModified()) {
    link_.Reset();
    selectAll();
    event->accept();
    return;
  }
  // Edit state comes before the key is applied, so any refresh it causes happens on the old text.
  if (IsEditingKey(*event) && !link_.Editing()) {
    bool editing = false;
    GuardedRun([&] { editing = link_.Edit(); });
    if (!editing) {
      event->accept();  // shown, never written
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
}

void TDBEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  ShowField();
}

void TDBEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (!LeavesControl(*event)) return;
  if (!GuardedRun([this] { link_.UpdateRecord(); })) {
    // The value stays typed; the user corrects it.
    QTimer::singleShot(0, this, [this] {
      // Runs from the event loop, once the focus change under way is over.
      setFocus(Qt::OtherFocusReason);
      selectAll();
    });
    return;
  }
  if (link_.IsModified()) link_.Reset();  // nothing may be written here
  ShowField();
}

}  // namespace platform::binding
