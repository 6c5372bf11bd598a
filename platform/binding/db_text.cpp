/*
 * Copies the bound field's display text into a label when the data changes, and shows nothing
 * without a field.
 */
#include "platform/binding/db_text.h"

#include "platform/binding/ansi_text.h"

namespace platform::binding {

TDBText::TDBText(QWidget* parent) : QLabel(parent) {
  link_.SetReadOnly(true);
  link_.OnDataChange = [this] { ShowField(); };
}

void TDBText::ShowField() {
  const engine::TField* field = Field();
  setText(field != nullptr ? AnsiToQString(field->DisplayText()) : QString());
}

}  // namespace platform::binding
