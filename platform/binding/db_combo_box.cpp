/*
 * Ties a combo box to a field in both directions through link_. ShowField brings the field's value
 * in; a choice or typed text marks the link modified, and WriteField carries the text out.
 * showing_ is raised while the program itself changes the box, so that such changes are not taken
 * for the user's.
 */
#include "platform/binding/db_combo_box.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "platform/binding/ansi_text.h"
#include "platform/binding/binding_errors.h"

namespace platform::binding {

TDBComboBox::TDBComboBox(QWidget* parent) : QComboBox(parent) {
  // Otherwise Enter in an editable box would add the typed text to the choices.
  setInsertPolicy(QComboBox::NoInsert);
  link_.OnDataChange = [this] { ShowField(); };
  link_.OnUpdateData = [this] { WriteField(); };
  connect(this, &QComboBox::activated, this, &TDBComboBox::OnActivated);
}

void TDBComboBox::SetItems(const QStringList& items) {
  showing_ = true;
  clear();
  addItems(items);
  showing_ = false;
  ShowField();
}

void TDBComboBox::SetEditableText(bool editable) {
  setEditable(editable);
  QLineEdit* line = lineEdit();
  // Turning editing off destroys the line edit and turning it on creates another, so each new one
  // is hooked up once. The QPointer turns null with the old one, so a reused address is not
  // mistaken for it.
  if (line != nullptr && line != watched_line_) {
    watched_line_ = line;
    line->installEventFilter(this);
    connect(line, &QLineEdit::textEdited, this, [this] {
      if (!showing_) link_.Modified();
    });
  }
  ShowField();
}

void TDBComboBox::ShowField() {
  // Typed text still waiting to be written must survive a refresh.
  if (link_.IsModified()) return;
  showing_ = true;
  const engine::TField* field = Field();
  const QString value = field != nullptr ? AnsiToQString(field->AsString()) : QString();
  // The match is exact and case-sensitive: "red" does not find "Red" and gives -1.
  const int index = value.isEmpty() ? -1 : findText(value);
  setCurrentIndex(index);
  // Must follow setCurrentIndex, which replaces the edit text; a value outside the list would be
  // wiped otherwise.
  if (isEditable()) setEditText(value);
  showing_ = false;
}

void TDBComboBox::WriteField() {
  engine::TField* field = Field();
  if (field == nullptr) return;
  const QString text = isEditable() ? currentText() : (currentIndex() >= 0 ? itemText(currentIndex()) : QString());
  if (text.isEmpty()) field->Clear();
  else field->SetAsString(StorableText(*field, text));
}

bool TDBComboBox::StartEditing() {
  if (link_.Editing()) return true;
  bool editing = false;
  GuardedRun([&] { editing = link_.Edit(); });
  return editing;
}

void TDBComboBox::OnActivated(int) {
  if (showing_) return;
  // The box already shows the new choice here, so a refused edit has to drop it again.
  if (!StartEditing()) {
    link_.Reset();
    return;
  }
  link_.Modified();
  GuardedRun([this] { link_.UpdateRecord(); });
  if (link_.IsModified()) link_.Reset();
}

bool TDBComboBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (IsEditingKey(*key) && !StartEditing()) return true;
  }
  return QComboBox::eventFilter(watched, event);
}

void TDBComboBox::keyPressEvent(QKeyEvent* event) {
  // Moving through the choices with the keys changes the value too.
  const bool choosing = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down ||
                        event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown ||
                        event->key() == Qt::Key_Home || event->key() == Qt::Key_End;
  // The key is swallowed before the base class can move the choice on a record that is not in edit
  // state.
  if (choosing && !isEditable() && !StartEditing()) {
    event->accept();
    return;
  }
  QComboBox::keyPressEvent(event);
}

void TDBComboBox::focusOutEvent(QFocusEvent* event) {
  QComboBox::focusOutEvent(event);
  if (!LeavesControl(*event)) return;
  if (!GuardedRun([this] { link_.UpdateRecord(); })) {
    // Focus is still moving while this handler runs, so taking it back waits for the event loop.
    QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
    return;
  }
  if (link_.IsModified()) link_.Reset();
}

}  // namespace platform::binding
