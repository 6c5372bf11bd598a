// The link between one bound control and one field of a data source's
// dataset.
//
// The control names the field (FieldName); the link finds it whenever the
// dataset opens or changes, and calls the control back:
//   OnDataChange     show the field's value again (another row, the value
//                    changed, the dataset opened or closed); any pending
//                    edit of the control is dropped first
//   OnEditingChange  the dataset entered or left edit/insert state
//   OnUpdateData     write the control's pending edit into the field now
//                    (the control is left, or the dataset posts)
//
// Editing rule: a control may change its value only after Edit() returned
// true, which puts a browsing dataset into edit state when the data source
// allows it (AutoEdit). On a dataset that is not editing and cannot be put
// in edit state, the control shows the value but writes nothing.
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <string_view>

#include "engine/sql/datasets/data_source.h"

class QFocusEvent;
class QKeyEvent;

namespace platform::binding {

class TFieldDataLink : public engine::TDataLink {
 public:
  TFieldDataLink() = default;

  std::function<void()> OnDataChange;
  std::function<void()> OnEditingChange;
  std::function<void()> OnUpdateData;

  // Windows-1252 name, letter case ignored.
  const std::string& FieldName() const { return field_name_; }
  void SetFieldName(std::string_view name);
  // The field on the open dataset; null when inactive or not found.
  engine::TField* Field() const { return field_; }

  // The control's own read-only switch.
  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool value);
  // The field can be written through this control: found, a data field,
  // neither it nor the control read-only.
  bool CanModify() const;
  // The control may change its value now; puts the dataset in edit state
  // when it browses and the data source allows it.
  bool Edit();
  // The control holds a change not yet written into the field.
  void Modified() { modified_ = true; }
  bool IsModified() const { return modified_; }
  // Drops a pending change and shows the field again (Escape).
  void Reset();
  // Writes a pending change into the field now. Raises what the field
  // raises; the change stays pending then.
  void UpdateRecord();

 protected:
  void ActiveChanged() override;
  void StateChanged() override;
  void DataSetChanged() override;
  void DataSetScrolled(int distance) override;
  void RecordChanged(engine::TField* field) override;
  void UpdateData() override;

 private:
  void FindFieldNow();
  void DataChange();

  std::string field_name_;
  engine::TField* field_ = nullptr;
  bool read_only_ = false;
  bool modified_ = false;
  bool editing_ = false;
  bool updating_ = false;
};

}  // namespace platform::binding

namespace platform::binding {

// What every bound control offers: its data source and field, by name.
class TBoundField {
 public:
  engine::TDataSource* DataSource() const { return link_.DataSource(); }
  void SetDataSource(engine::TDataSource* source) { link_.SetDataSource(source); }
  QString DataField() const;
  void SetDataField(const QString& name);
  engine::TField* Field() const { return link_.Field(); }
  TFieldDataLink& Link() { return link_; }
  const TFieldDataLink& Link() const { return link_; }

 protected:
  TBoundField() = default;
  ~TBoundField() = default;
  TFieldDataLink link_;
};

// Whether a key press would change a text control's contents (a character,
// Backspace, Delete, paste, cut, undo or redo).
bool IsEditingKey(const QKeyEvent& event);
// Whether losing the focus means the user left the control: not while a
// popup menu or another window (a message box, say) has it for a moment.
bool LeavesControl(const QFocusEvent& event);
// Raises the dataset layer's error for a text that Windows-1252 cannot
// hold, naming the field and the character.
[[noreturn]] void RaiseNotStorable(const engine::TField& field, const QString& text);
// The text as the field stores it; raises for a character it cannot hold.
std::string StorableText(const engine::TField& field, const QString& text);

}  // namespace platform::binding
