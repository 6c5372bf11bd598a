/*
 * Shows a text from a list dataset in place of the key stored in the bound field. LoadList copies
 * the list's rows into the box's items and keys_, ShowField finds the item whose key equals the
 * field's value, and a choice sends its key back through WriteKey. Item i and keys_[i] must come
 * from the same row. Two links drive this, link_ for the field and list_link_ for the list.
 */
#include "platform/binding/db_lookup_combo.h"

#include <QKeyEvent>

#include "platform/binding/ansi_text.h"
#include "platform/binding/binding_errors.h"

namespace platform::binding {

// Follows the list dataset: any change of it reloads the choices.
class TDBLookupComboBox::TListLink : public engine::TDataLink {
 public:
  explicit TListLink(TDBLookupComboBox& owner) : owner_(owner) {}

 protected:
  void ActiveChanged() override { owner_.LoadList(); }
  void DataSetChanged() override { owner_.LoadList(); }
  // This notice alone leaves the choices as they are.
  void RecordChanged(engine::TField*) override {}

 private:
  // The box owns the link, so the reference stays valid for the link's whole life.
  TDBLookupComboBox& owner_;
};

TDBLookupComboBox::TDBLookupComboBox(QWidget* parent)
    : QComboBox(parent), list_link_(std::make_unique<TListLink>(*this)) {
  link_.OnDataChange = [this] { ShowField(); };
  connect(this, &QComboBox::activated, this, &TDBLookupComboBox::OnActivated);
}

// Defined here because unique_ptr needs the complete TListLink to delete it.
TDBLookupComboBox::~TDBLookupComboBox() = default;

engine::TDataSource* TDBLookupComboBox::ListSource() const { return list_link_->DataSource(); }

void TDBLookupComboBox::SetListSource(engine::TDataSource* source) { list_link_->SetDataSource(source); }

void TDBLookupComboBox::SetKeyField(const QString& name) {
  // A name that cannot be converted becomes empty, which LoadList treats as not set.
  key_field_ = QStringToAnsi(name).value_or(std::string());
  LoadList();
}

void TDBLookupComboBox::SetListField(const QString& name) {
  list_field_ = QStringToAnsi(name).value_or(std::string());
  LoadList();
}

void TDBLookupComboBox::LoadList() {
  showing_ = true;
  clear();
  keys_.clear();
  engine::TDataSet* list = list_link_->DataSet();
  // The box stays empty until the list is active and both names are set, so the setters can be
  // called in any order.
  if (list_link_->Active() && !key_field_.empty() && !list_field_.empty()) {
    const engine::TField* key = list->FindField(key_field_);
    const engine::TField* text = list->FindField(list_field_);
    if (key != nullptr && text != nullptr) {
      engine::TRecordBuffer row;
      for (std::int64_t n = 0; list->ReadRow(n, row); ++n) {
        // A first row with key 7 and text "North" gives keys_[0] = 7 and item 0 "North".
        keys_.push_back(row[static_cast<std::size_t>(key->Index())]);
        addItem(AnsiToQString(text->TextOf(row[static_cast<std::size_t>(text->Index())], true)));
      }
    }
  }
  showing_ = false;
  // The first item added to an empty box becomes current by itself, so the choice must be taken
  // from the field again.
  ShowField();
}

void TDBLookupComboBox::ShowField() {
  showing_ = true;
  int found = -1;
  const engine::TField* field = Field();
  if (field != nullptr && !field->IsNull()) {
    // The search stops at the first match, so of two rows with the same key the earlier one is
    // shown.
    for (std::size_t i = 0; i < keys_.size() && found < 0; ++i) {
      // The list's key may be of another integer or text kind than the field.
      try {
        // A key that cannot be converted to the field's type throws; it counts as no match and the
        // search goes on.
        if (field->Convert(keys_[i]) == field->Value()) found = static_cast<int>(i);
      } catch (const std::exception&) {
      }
    }
  }
  setCurrentIndex(found);
  showing_ = false;
}

engine::TValue TDBLookupComboBox::KeyValue() const {
  const int index = currentIndex();
  return index >= 0 && static_cast<std::size_t>(index) < keys_.size() ? keys_[static_cast<std::size_t>(index)]
                                                                      : engine::TValue();
}

void TDBLookupComboBox::WriteKey(const engine::TValue& key) {
  GuardedRun([&] {
    // After a refused edit nothing is written, and the ShowField below takes the user's choice
    // back.
    if (!link_.Edit()) return;
    Field()->SetValue(key);
  });
  ShowField();  // what the field holds now, written or not
}

void TDBLookupComboBox::OnActivated(int index) {
  if (showing_ || index < 0 || static_cast<std::size_t>(index) >= keys_.size()) return;
  WriteKey(keys_[static_cast<std::size_t>(index)]);
}

void TDBLookupComboBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
    WriteKey(engine::TValue());
    event->accept();
    return;
  }
  QComboBox::keyPressEvent(event);
}

}  // namespace platform::binding
