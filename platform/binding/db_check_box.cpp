/*
 * Shows a field as a check mark and writes it back on a click, then reads the field again so the
 * box matches what was really stored.
 */
#include "platform/binding/db_check_box.h"

#include "platform/binding/ansi_text.h"
#include "platform/binding/binding_errors.h"

namespace platform::binding {

TDBCheckBox::TDBCheckBox(QWidget* parent) : QCheckBox(parent) {
  link_.OnDataChange = [this] { ShowField(); };
  // Unlike toggled, clicked is not emitted by setChecked, so ShowField never causes a write.
  connect(this, &QCheckBox::clicked, this, &TDBCheckBox::OnClicked);
}

void TDBCheckBox::ShowField() {
  const engine::TField* field = Field();
  bool checked = false;
  if (field != nullptr && !field->IsNull()) {
    // Case is ignored: "s" counts as checked when the value is "S".
    checked = field->DataType() == engine::TFieldType::ftBoolean
                  ? field->AsBoolean()
                  : AnsiToQString(field->AsString()).compare(value_checked_, Qt::CaseInsensitive) == 0;
  }
  setChecked(checked);
}

void TDBCheckBox::OnClicked(bool checked) {
  GuardedRun([&] {
    if (!link_.Edit()) return;
    engine::TField* field = Field();
    if (field->DataType() == engine::TFieldType::ftBoolean) field->SetAsBoolean(checked);
    else field->SetAsString(StorableText(*field, checked ? value_checked_ : value_unchecked_));
  });
  ShowField();  // what the field holds now, written or not
}

}  // namespace platform::binding
