/*
 * Ties a multi-line text to a field, with plain line feeds in the editor and CR LF in the field.
 * ShowField and WriteField convert between the two forms. Keys and pastes ask StartEditing before
 * they may change the text, and a change then marks link_ modified.
 */
#include "platform/binding/db_memo.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

#include "platform/binding/ansi_text.h"
#include "platform/binding/binding_errors.h"

namespace platform::binding {

TDBMemo::TDBMemo(QWidget* parent) : QPlainTextEdit(parent) {
  link_.OnDataChange = [this] { ShowField(); };
  link_.OnUpdateData = [this] { WriteField(); };
  // textChanged fires for setPlainText too, so without showing_ a refresh would count as typing.
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (!showing_) link_.Modified();
  });
}

void TDBMemo::ShowField() {
  if (link_.IsModified()) return;
  showing_ = true;
  const engine::TField* field = Field();
  QString text = field != nullptr ? AnsiToQString(field->AsString()) : QString();
  // Converted before the comparison, because toPlainText returns line feeds only.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // Setting the text resets the caret and the undo history, so equal text is left alone.
  if (text != toPlainText()) setPlainText(text);
  showing_ = false;
}

void TDBMemo::WriteField() {
  engine::TField* field = Field();
  if (field == nullptr) return;
  QString text = toPlainText();
  if (text.isEmpty()) {
    field->Clear();
    return;
  }
  // "a", a line feed and "b" are three characters here and four in the field.
  text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  field->SetAsString(StorableText(*field, text));
}

bool TDBMemo::StartEditing() {
  if (link_.Editing()) return true;
  bool editing = false;
  GuardedRun([&] { editing = link_.Edit(); });
  return editing;
}

void TDBMemo::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && link_.IsModified()) {
    link_.Reset();
    event->accept();
    return;
  }
  // Return and Enter insert a line break in a memo, so they need edit state as well.
  if (IsEditingKey(*event) || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (!StartEditing()) {
      event->accept();
      return;
    }
  }
  QPlainTextEdit::keyPressEvent(event);
}

void TDBMemo::insertFromMimeData(const QMimeData* source) {
  // Pasted and dropped text arrives here; a refused edit discards it.
  if (StartEditing()) QPlainTextEdit::insertFromMimeData(source);
}

void TDBMemo::focusOutEvent(QFocusEvent* event) {
  QPlainTextEdit::focusOutEvent(event);
  if (!LeavesControl(*event)) return;
  if (!GuardedRun([this] { link_.UpdateRecord(); })) {
    // Deferred until the focus change under way is over.
    QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
    return;
  }
  if (link_.IsModified()) link_.Reset();
}

}  // namespace platform::binding
