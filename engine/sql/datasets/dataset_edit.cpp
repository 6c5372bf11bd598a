// The dataset's editing: Edit, Append/Insert, Post, Cancel, Delete, Refresh,
// field writes and the error handlers' retry loop.
#include <algorithm>

#include "engine/sql/datasets/dataset.h"
#include "engine/sql/datasets/dataset_internal.h"

namespace engine {

// Carries a row from edit or insert state into the storage or back out again. Edit, Post and
// Delete make their storage call inside CheckOperation, which lets an error handler fail, abort or
// repeat it. Field writes arrive in FieldChanged and set modified_, and that flag decides whether
// CheckBrowseMode posts or cancels a pending row. State and buffers are settled after the storage
// call succeeds, then the data sources are told, and the After... events come last.
void TDataSet::CheckOperation(const std::function<void()>& operation, const TErrorEvent& handler) {
  for (;;) {
    try {
      operation();
      return;
    } catch (const EDatabaseError& e) {
      // Reset on each attempt, so a handler must ask for every retry. Without a handler it stays
      // daFail and the error passes on.
      TDataAction action = TDataAction::daFail;
      if (handler) handler(*this, e, action);
      if (action == TDataAction::daFail) throw;
      if (action == TDataAction::daAbort) throw EAbort();
    }
  }
}

void TDataSet::UpdateRecord() {
  if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) DatabaseError(kSNotEditing);
  DataEvent(TDataEvent::deUpdateData);
}

void TDataSet::CheckBrowseMode() {
  CheckActive();
  if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) return;
  // Must precede the test of modified_: values that controls write now can be what makes the row
  // modified.
  UpdateRecord();
  if (modified_) Post();
  else Cancel();
}

void TDataSet::Edit() {
  CheckActive();
  if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) return;
  if (!has_row_) {
    Insert();
    return;
  }
  Fire(BeforeEdit);
  CheckOperation([this] { InternalEdit(); }, OnEditError);
  // The storage may have re-read the row while locking it.
  try {
    // On failure the edit is released again, because the state is still browse and a later Cancel
    // would do nothing.
    ReadCurrent();
  } catch (...) {
    InternalCancel();
    throw;
  }
  saved_ = current_;
  modified_ = false;
  SetState(TDataSetState::dsEdit);
  Fire(AfterEdit);
}

void TDataSet::BeginInsert(bool append) {
  CheckActive();
  CheckBrowseMode();
  Fire(BeforeInsert);
  append_ = append;
  // Only the buffer is replaced; has_row_ and the storage position stay, and Cancel relies on both
  // to bring the old row back.
  current_.assign(fields_.size(), TValue());
  InternalInitRecord(current_);
  modified_ = false;
  // The state changes before OnNewRecord, so that its handler can write fields of the new row.
  SetState(TDataSetState::dsInsert);
  try {
    Fire(OnNewRecord);
    CalculateFields(current_);
  } catch (...) {
    Cancel();
    throw;
  }
  // Defaults given by OnNewRecord alone do not make the row worth posting.
  modified_ = false;
  DataEvent(TDataEvent::deDataSetChange);
  Fire(AfterInsert);
  Fire(AfterScroll);
}

void TDataSet::Append() { BeginInsert(true); }
void TDataSet::Insert() { BeginInsert(false); }

void TDataSet::CheckRequiredFields() {
  for (const auto& field : fields_) {
    if (field->FieldKind() != TFieldKind::fkData || !field->Required() ||
        field->DataType() == TFieldType::ftAutoInc)
      continue;
    if (current_[static_cast<std::size_t>(field->Index())].IsNull())
      DatabaseErrorFmt(kSFieldRequired, {field->FieldName()});
  }
}

void TDataSet::Post() {
  CheckActive();
  // Also the state check: in browse state it raises kSNotEditing, before any event fires.
  UpdateRecord();
  Fire(BeforePost);
  // Checked after BeforePost, so a handler there can still fill in required fields.
  CheckRequiredFields();
  const bool inserting = state_ == TDataSetState::dsInsert;
  bool row = false;
  CheckOperation(
      [&] { row = inserting ? InternalAddRecord(current_, append_) : InternalModifyRecord(current_); },
      OnPostError);
  // Reached only once the storage has accepted the row. If it raised, state, values and modified_
  // are unchanged and the row can be corrected and posted again.
  state_ = TDataSetState::dsBrowse;
  saved_.clear();
  modified_ = false;
  if (row) {
    // Read again because the current row may now be a neighbour, when the filter hides the one
    // just written.
    ReadCurrent();
    bof_ = eof_ = false;
  } else {
    SetNoRow();
  }
  DataEvent(TDataEvent::deStateChange);
  DataEvent(TDataEvent::deDataSetChange);
  Fire(AfterPost);
}

void TDataSet::Cancel() {
  CheckActive();
  if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) return;
  Fire(BeforeCancel);
  const bool editing = state_ == TDataSetState::dsEdit;
  state_ = TDataSetState::dsBrowse;
  modified_ = false;
  saved_.clear();
  // An insert never moved the storage: the row current before it comes back.
  try {
    if (editing) InternalCancel();
  } catch (...) {
    if (has_row_) ReadCurrent();
    DataEvent(TDataEvent::deStateChange);
    throw;
  }
  // After an insert into an empty dataset has_row_ is still false, so this returns to having no
  // row.
  if (has_row_) ReadCurrent();
  else SetNoRow();
  DataEvent(TDataEvent::deStateChange);
  DataEvent(TDataEvent::deDataSetChange);
  Fire(AfterCancel);
}

void TDataSet::Delete() {
  CheckActive();
  // The new row is not stored yet, so deleting it is a cancel, and no delete events fire.
  if (state_ == TDataSetState::dsInsert) {
    Cancel();
    return;
  }
  if (!has_row_) DatabaseError(kSDataSetEmpty);
  Fire(BeforeDelete);
  Fire(BeforeScroll);
  const bool editing = state_ == TDataSetState::dsEdit;
  bool row = false;
  CheckOperation([&] { row = InternalDelete(); }, OnDeleteError);
  state_ = TDataSetState::dsBrowse;
  modified_ = false;
  saved_.clear();
  if (row) {
    ReadCurrent();
    bof_ = eof_ = false;
  } else {
    SetNoRow();
  }
  // A delete from browse state changes no state, so the sources hear only of the changed rows.
  if (editing) DataEvent(TDataEvent::deStateChange);
  DataEvent(TDataEvent::deDataSetChange);
  Fire(AfterDelete);
  Fire(AfterScroll);
}

void TDataSet::Refresh() {
  CheckActive();
  CheckBrowseMode();
  if (InternalRefresh()) {
    ReadCurrent();
    // SetNoRow leaves both flags set, so a dataset that has just gained rows must clear them. A
    // single flag, such as Eof after Last, is kept.
    if (bof_ && eof_) bof_ = eof_ = false;
  } else {
    SetNoRow();
  }
  DataEvent(TDataEvent::deDataSetChange);
}

void TDataSet::AppendRecord(const std::vector<TValue>& values) {
  Append();
  try {
    // Surplus values are ignored: three values for two fields write two.
    const std::size_t count = std::min(values.size(), fields_.size());
    for (std::size_t i = 0; i < count; ++i) fields_[i]->SetValue(values[i]);
    Post();
  } catch (...) {
    // Drops the row when a value or the post failed. If the error came from AfterPost, the state
    // is already browse, so this does nothing and the row stays stored.
    Cancel();
    throw;
  }
}

void TDataSet::InsertRecord(const std::vector<TValue>& values) {
  Insert();
  try {
    const std::size_t count = std::min(values.size(), fields_.size());
    for (std::size_t i = 0; i < count; ++i) fields_[i]->SetValue(values[i]);
    Post();
  } catch (...) {
    Cancel();
    throw;
  }
}

void TDataSet::FieldChanged(TField& field) {
  // Writes of OnCalcFields, and of a record filter reading another buffer,
  // change nothing else.
  if (state_ == TDataSetState::dsCalcFields || active_ != &current_) return;
  bool recomputed = false;
  if (field.FieldKind() == TFieldKind::fkData) {
    modified_ = true;
    // Only data fields trigger this, so writing a computed field neither recalculates the row nor
    // marks it modified.
    if (AutoCalcFields && HasComputedFields()) {
      CalculateFields(current_);
      recomputed = true;
    }
  }
  // With computed fields the whole row may have changed.
  DataEvent(TDataEvent::deRecordChange, recomputed ? nullptr : &field);
}

}  // namespace engine
