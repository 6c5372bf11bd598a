/*
 * Shows a field's value as the checked button of a group and writes a clicked button's value at
 * once. A button's id is also its index in items_ and values_, and ValueOf turns it into the
 * field's text. ShowField searches that mapping backwards; it also runs after each click, so a
 * refused write puts the old button back.
 */
#include "platform/binding/db_radio_group.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/binding/ansi_text.h"
#include "platform/binding/binding_errors.h"

namespace platform::binding {

TDBRadioGroup::TDBRadioGroup(QWidget* parent)
    : QGroupBox(parent), buttons_(new QButtonGroup(this)), layout_(new QVBoxLayout(this)) {
  link_.OnDataChange = [this] { ShowField(); };
  connect(buttons_, &QButtonGroup::idClicked, this, &TDBRadioGroup::OnClicked);
}

void TDBRadioGroup::SetItems(const QStringList& captions) {
  // buttons() returns a copy of the list, so removing from the group inside the loop is fine.
  for (QAbstractButton* button : buttons_->buttons()) {
    buttons_->removeButton(button);
    delete button;
  }
  items_ = captions;
  for (qsizetype i = 0; i < items_.size(); ++i) {
    auto* button = new QRadioButton(items_[i], this);
    layout_->addWidget(button);
    // Without an explicit id the group would assign negative ones, which ValueOf cannot map.
    buttons_->addButton(button, static_cast<int>(i));
  }
  ShowField();
}

void TDBRadioGroup::SetValues(const QStringList& values) {
  values_ = values;
  ShowField();
}

QString TDBRadioGroup::ValueOf(int index) const {
  if (index < 0) return QString();
  // With items "Yes", "No", "Maybe" and values "Y", "N", index 1 gives "N" and index 2 falls back
  // to "Maybe".
  return index < values_.size() ? values_[index] : items_.value(index);
}

int TDBRadioGroup::ItemIndex() const { return buttons_->checkedId(); }

QString TDBRadioGroup::Value() const { return ValueOf(ItemIndex()); }

void TDBRadioGroup::ShowField() {
  const engine::TField* field = Field();
  const QString value = field != nullptr && !field->IsNull() ? AnsiToQString(field->AsString()) : QString();
  int found = -1;
  // An empty or NULL value skips the search and leaves no button checked.
  for (int i = 0; i < items_.size() && !value.isEmpty(); ++i)
    if (ValueOf(i) == value) {
      found = i;
      break;
    }
  // An exclusive group cannot uncheck its last checked button.
  buttons_->setExclusive(false);
  // Ids start at 0, so -1 unchecks all. setChecked does not emit idClicked, so nothing is written
  // back.
  for (QAbstractButton* button : buttons_->buttons()) button->setChecked(buttons_->id(button) == found);
  buttons_->setExclusive(true);
}

void TDBRadioGroup::OnClicked(int index) {
  GuardedRun([&] {
    if (!link_.Edit()) return;
    engine::TField* field = Field();
    field->SetAsString(StorableText(*field, ValueOf(index)));
  });
  ShowField();
}

}  // namespace platform::binding
