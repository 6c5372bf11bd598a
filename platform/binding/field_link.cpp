/*
 * Ties one control to one dataset field and carries values both ways. Towards the control, news of
 * a row or value ends in DataChange, which drops the pending flag and calls OnDataChange. Towards
 * the field, a control calls Edit, marks its change with Modified, and UpdateRecord later has it
 * write through OnUpdateData. The functions after the link decide for text controls which keys
 * edit, when focus has really left, and what text a field can store.
 */
#include "platform/binding/field_link.h"

namespace platform::binding {

void TFieldDataLink::SetFieldName(std::string_view name) {
  if (field_name_ == name) return;
  field_name_ = name;
  FindFieldNow();
  DataChange();
}

void TFieldDataLink::SetReadOnly(bool value) {
  if (read_only_ == value) return;
  read_only_ = value;
  if (OnEditingChange) OnEditingChange();
}

bool TFieldDataLink::CanModify() const {
  return field_ != nullptr && field_->FieldKind() == engine::TFieldKind::fkData && !field_->ReadOnly() &&
         !read_only_;
}

// CanModify comes first, so a field that cannot be written never puts the dataset into edit state.
bool TFieldDataLink::Edit() { return CanModify() && engine::TDataLink::Edit(); }

void TFieldDataLink::Reset() { DataChange(); }

void TFieldDataLink::UpdateRecord() {
  if (!modified_) return;
  // Only a dataset in edit or insert state takes a value; anything typed
  // otherwise is dropped by the next DataChange.
  if (!Editing() || !CanModify()) return;
  updating_ = true;
  try {
    if (OnUpdateData) OnUpdateData();
  } catch (...) {
    // Cleared on failure too, or RecordChanged would go on ignoring changes made elsewhere.
    // DataChange is skipped, so modified_ stays set.
    updating_ = false;
    throw;
  }
  updating_ = false;
  // Shows the value as stored (a number in its edit format, say).
  DataChange();
}

void TFieldDataLink::FindFieldNow() {
  // Starts from null, so a closed dataset or an unknown name leaves no pointer to an earlier
  // field.
  field_ = nullptr;
  if (Active() && !field_name_.empty()) field_ = DataSet()->FindField(field_name_);
}

void TFieldDataLink::DataChange() {
  modified_ = false;
  if (OnDataChange) OnDataChange();
}

void TFieldDataLink::ActiveChanged() {
  FindFieldNow();
  editing_ = Editing();
  if (OnEditingChange) OnEditingChange();
  DataChange();
}

// editing_ is the state last reported; a change that leaves Editing() as it was calls nobody.
void TFieldDataLink::StateChanged() {
  if (Editing() == editing_) return;
  editing_ = Editing();
  if (OnEditingChange) OnEditingChange();
}

void TFieldDataLink::DataSetChanged() {
  FindFieldNow();
  StateChanged();
  DataChange();
}

void TFieldDataLink::DataSetScrolled(int) { DataChange(); }

void TFieldDataLink::RecordChanged(engine::TField* field) {
  // The control's own write comes back here: its text is already the
  // field's, and resetting it would move the caret.
  if (updating_) return;
  // A null field stands for a change not tied to one field, so the control shows its value again.
  if (field == nullptr || field == field_) DataChange();
}

void TFieldDataLink::UpdateData() { UpdateRecord(); }

}  // namespace platform::binding

#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>

#include "platform/binding/ansi_text.h"

namespace platform::binding {

QString TBoundField::DataField() const { return AnsiToQString(link_.FieldName()); }

void TBoundField::SetDataField(const QString& name) {
  // A field name outside Windows-1252 can name no field.
  link_.SetFieldName(QStringToAnsi(name).value_or(std::string()));
}

bool IsEditingKey(const QKeyEvent& event) {
  if (event.matches(QKeySequence::Paste) || event.matches(QKeySequence::Cut) ||
      event.matches(QKeySequence::Undo) || event.matches(QKeySequence::Redo) ||
      event.matches(QKeySequence::DeleteEndOfWord) || event.matches(QKeySequence::DeleteStartOfWord))
    return true;
  if (event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete) return true;
  // Tested after the shortcuts above, which are often Ctrl combinations themselves; Ctrl+C gets
  // this far and counts as no edit.
  if (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
  const QString text = event.text();
  return !text.isEmpty() && text[0].isPrint();
}

bool LeavesControl(const QFocusEvent& event) {
  return event.reason() != Qt::PopupFocusReason && event.reason() != Qt::ActiveWindowFocusReason;
}

void RaiseNotStorable(const engine::TField& field, const QString& text) {
  const QString character = FirstNonAnsiCharacter(text);
  const char32_t cp = character.isEmpty() ? 0 : character.toUcs4().value(0);
  // Pads to at least four hex digits: 0x3A9 gives "U+03a9", then "U+03A9" in upper case.
  const std::string code = QStringLiteral("U+%1").arg(static_cast<uint>(cp), 4, 16, QChar(u'0')).toUpper().toStdString();
  engine::DatabaseErrorFmt("Field '%s' cannot hold the character %s", {field.FieldName(), code});
}

std::string StorableText(const engine::TField& field, const QString& text) {
  std::optional<std::string> ansi = QStringToAnsi(text);
  // Does not return, so the value read below exists.
  if (!ansi) RaiseNotStorable(field, text);
  return std::move(*ansi);
}

}  // namespace platform::binding
