// The dataset: opening and closing, fields, navigation and notifications.
#include "engine/sql/datasets/dataset.h"

#include <algorithm>

#include "engine/files/text/collation.h"
#include "engine/sql/datasets/data_source.h"
#include "engine/sql/datasets/dataset_internal.h"
#include "engine/sql/datasets/filter_group.h"

namespace engine {
// Keeps one current row buffer in step with a storage that concrete datasets reach through the
// Internal... functions. Open lets the storage fill the field definitions, binds the fields to
// them and loads the first row. Moves step the storage first, then refill the buffer through
// ReadCurrent or blank it through SetNoRow, and end in AfterMove, which tells the data sources
// before AfterScroll fires. Field indexes are slots in that buffer, so the field list changes only
// while the dataset is closed or being opened. Notifications pass through DataEvent, which
// DisableControls can hold back.
TDataSet::TDataSet() : field_defs_(*this) {}

TDataSet::~TDataSet() {
  if (in_filter_group_) {
    if (TFilterGroup* group = TFilterGroup::Current()) group->Leave(*this);
  }
  // The loop runs over a copy, so it stays valid should a source take itself off sources_ while
  // being told.
  const std::vector<TDataSource*> sources = sources_;
  for (TDataSource* source : sources) source->DataSetGone();
}

// ---------------------------------------------------------------- checks

void TDataSet::CheckActive() const {
  if (!Active()) DatabaseError(kSDataSetClosed);
}

void TDataSet::CheckInactive() const {
  if (Active()) DatabaseError(kSDataSetOpen);
}

// ---------------------------------------------------------------- fields

TField& TDataSet::Fields(int index) const {
  if (index < 0 || index >= FieldCount())
    DatabaseError("List index out of bounds (" + std::to_string(index) + ")");
  return *fields_[static_cast<std::size_t>(index)];
}

TField* TDataSet::FindField(std::string_view name) const {
  for (const auto& field : fields_)
    if (SameTextNoCase(field->FieldName(), name)) return field.get();
  return nullptr;
}

TField& TDataSet::FieldByName(std::string_view name) const {
  TField* field = FindField(name);
  if (field == nullptr) DatabaseErrorFmt(kSFieldNotFound, {name});
  return *field;
}

TField& TDataSet::AddField(std::string_view name, TFieldType type, int size, TFieldKind kind) {
  // The row buffer is sized to the field list at opening; a field added later would have an index
  // past its end.
  CheckInactive();
  if (FindField(name) != nullptr) DatabaseErrorFmt(kSDuplicateFieldName, {name});
  fields_.push_back(std::make_unique<TField>(*this, name, type, size, kind));
  fields_.back()->index_ = FieldCount() - 1;
  return *fields_.back();
}

TField& TDataSet::AddLookupField(std::string_view name, TFieldType type, int size, TLookupSpec spec) {
  TField& field = AddField(name, type, size, TFieldKind::fkLookup);
  field.SetLookupSpec(std::move(spec));
  return field;
}

void TDataSet::ClearFields() {
  CheckInactive();
  fields_.clear();
}

// Blanks around names and empty pieces are dropped: "A; B;;C" gives A, B and C in that order. An
// unknown name raises through FieldByName.
std::vector<TField*> TDataSet::FieldList(std::string_view names) const {
  std::vector<TField*> list;
  std::size_t start = 0;
  // For "A;B" start goes 0, 2, 4 and the loop ends, since 4 is past the length 3. An empty text
  // makes one pass and yields nothing.
  while (start <= names.size()) {
    std::size_t end = names.find(';', start);
    if (end == std::string_view::npos) end = names.size();
    std::string_view name = names.substr(start, end - start);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (!name.empty()) list.push_back(&FieldByName(name));
    start = end + 1;
  }
  return list;
}

bool TDataSet::HasComputedFields() const {
  for (const auto& field : fields_)
    if (field->FieldKind() != TFieldKind::fkData) return true;
  return false;
}

// Persistent data fields are bound to the columns of the same names; without
// them one field per column is made (kept from the last opening when the
// columns are the same, so that pointers held by controls stay good).
void TDataSet::BindFields() {
  // A single persistent data field is enough to switch to binding by name; calculated and lookup
  // fields do not count.
  const bool persistent_data = std::any_of(fields_.begin(), fields_.end(), [](const auto& f) {
    return !f->dynamic_ && f->FieldKind() == TFieldKind::fkData;
  });
  if (persistent_data) {
    for (auto& field : fields_) {
      if (field->FieldKind() != TFieldKind::fkData) continue;
      const TFieldDef* def = field_defs_.Find(field->FieldName());
      if (def == nullptr) DatabaseErrorFmt(kSFieldNotFound, {field->FieldName()});
      field->field_no_ = def->FieldNo;
    }
  } else if (SameDynamicFields()) {
    // Made at the last opening for these very columns, nothing else beside.
    for (std::size_t i = 0; i < fields_.size(); ++i) fields_[i]->field_no_ = field_defs_[static_cast<int>(i)].FieldNo;
  } else {
    std::vector<std::unique_ptr<TField>> dynamic, others;
    for (auto& field : fields_) (field->dynamic_ ? dynamic : others).push_back(std::move(field));
    // Still worth testing after SameDynamicFields failed: two columns plus one calculated field
    // make three fields against two definitions, yet the two column fields can be kept.
    bool same = dynamic.size() == static_cast<std::size_t>(field_defs_.Count());
    for (std::size_t i = 0; same && i < dynamic.size(); ++i) {
      const TFieldDef& def = field_defs_[static_cast<int>(i)];
      same = dynamic[i]->FieldName() == def.Name && dynamic[i]->DataType() == def.DataType &&
             dynamic[i]->Size() == def.Size;
    }
    if (!same) {
      dynamic.clear();
      for (const TFieldDef& def : field_defs_) {
        for (const auto& other : others)
          if (SameTextNoCase(other->FieldName(), def.Name)) DatabaseErrorFmt(kSDuplicateFieldName, {def.Name});
        dynamic.push_back(std::make_unique<TField>(*this, def.Name, def.DataType, def.Size, TFieldKind::fkData));
        dynamic.back()->dynamic_ = true;
        dynamic.back()->required_ = def.Required;
      }
    }
    // Kept fields take their column numbers anew as well, since the match above does not compare
    // FieldNo.
    for (std::size_t i = 0; i < dynamic.size(); ++i) dynamic[i]->field_no_ = field_defs_[static_cast<int>(i)].FieldNo;
    fields_ = std::move(dynamic);
    for (auto& other : others) fields_.push_back(std::move(other));
  }
  // Column fields come first when they are made here, so two columns and one calculated field get
  // indexes 0, 1 and 2.
  for (std::size_t i = 0; i < fields_.size(); ++i) fields_[i]->index_ = static_cast<int>(i);
}

bool TDataSet::SameDynamicFields() const {
  if (fields_.size() != static_cast<std::size_t>(field_defs_.Count())) return false;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const TField& field = *fields_[i];
    const TFieldDef& def = field_defs_[static_cast<int>(i)];
    if (!field.dynamic_ || field.FieldName() != def.Name || field.DataType() != def.DataType ||
        field.Size() != def.Size)
      return false;
  }
  return true;
}

// ---------------------------------------------------------------- opening

void TDataSet::Open() {
  if (Active()) return;
  Fire(BeforeOpen);
  // Must come before BindFields, which reads the definitions that the storage fills in here.
  InternalOpen();
  try {
    BindFields();
  } catch (...) {
    try {
      InternalClose();
    } catch (...) {
      // Closing after a failed bind: the bind's error is the one raised.
    }
    // The inner handler has finished by now, so this raises the bind's error again.
    throw;
  }
  modified_ = false;
  // The buffer gets its size only now because BindFields may have changed the number of fields.
  // The state is set directly, so listeners hear of the opening once, through deActiveChange
  // below.
  current_.assign(fields_.size(), TValue());
  active_ = &current_;
  state_ = TDataSetState::dsBrowse;
  try {
    if (InternalFirst()) {
      ReadCurrent();
      bof_ = true;
      // Eof stays false even when this is the only row; it takes a failed Next or a Last to set
      // it.
      eof_ = false;
    } else {
      SetNoRow();
    }
  } catch (...) {
    // The dataset already counts as active here, so the full Close runs, with its events;
    // AfterOpen does not fire.
    Close();
    throw;
  }
  DataEvent(TDataEvent::deActiveChange);
  Fire(AfterOpen);
  // Tested after AfterOpen, so a handler that closes the dataset there also prevents the scroll
  // event.
  if (has_row_) Fire(AfterScroll);
}

void TDataSet::Close() {
  if (!Active()) return;
  Fire(BeforeClose);
  // Remembered before the state is overwritten. Only an edit holds something in the storage; a
  // pending insert is simply dropped with the buffer.
  const bool editing = state_ == TDataSetState::dsEdit;
  state_ = TDataSetState::dsInactive;
  active_ = nullptr;
  current_.clear();
  saved_.clear();
  has_row_ = false;
  bof_ = eof_ = true;
  modified_ = false;
  // The storage is closed whatever the edit's release says.
  try {
    if (editing) InternalCancel();
  } catch (...) {
    // The release failed, but the storage is still closed and the sources are told. The error then
    // goes on to the caller and AfterClose is skipped.
    InternalClose();
    DataEvent(TDataEvent::deActiveChange);
    throw;
  }
  InternalClose();
  DataEvent(TDataEvent::deActiveChange);
  Fire(AfterClose);
}

// ---------------------------------------------------------------- position

void TDataSet::ReadCurrent() {
  // Every slot starts as NULL, so a field that the storage does not fill cannot show the previous
  // row's value.
  current_.assign(fields_.size(), TValue());
  InternalReadRecord(current_);
  has_row_ = true;
  // Runs last because computed fields draw on the data fields just read.
  CalculateFields(current_);
}

void TDataSet::SetNoRow() {
  current_.assign(fields_.size(), TValue());
  has_row_ = false;
  bof_ = eof_ = true;
}

void TDataSet::AfterMove(int distance) {
  DataEvent(TDataEvent::deDataSetScroll, nullptr, distance);
  Fire(AfterScroll);
}

void TDataSet::First() {
  CheckActive();
  // Settled before BeforeScroll and the move, since posting may itself change the current row. If
  // the post raises, the move does not happen.
  CheckBrowseMode();
  Fire(BeforeScroll);
  if (InternalFirst()) {
    ReadCurrent();
    bof_ = true;
    eof_ = false;
  } else {
    SetNoRow();
  }
  AfterMove(0);
}

void TDataSet::Last() {
  CheckActive();
  CheckBrowseMode();
  Fire(BeforeScroll);
  if (InternalLast()) {
    ReadCurrent();
    bof_ = false;
    eof_ = true;
  } else {
    SetNoRow();
  }
  AfterMove(0);
}

// On row 3 of 5, MoveBy(5) steps twice, fails on the third step, sets Eof and returns 2.
// Intermediate rows are not read into the buffer; only the row finally reached is.
int TDataSet::MoveBy(int distance) {
  CheckActive();
  CheckBrowseMode();
  if (distance == 0 || !has_row_) {
    if (!has_row_) bof_ = eof_ = true;
    return 0;
  }
  Fire(BeforeScroll);
  int moved = 0;
  while (distance > 0) {
    if (!InternalNext()) {
      eof_ = true;
      break;
    }
    ++moved;
    --distance;
  }
  while (distance < 0) {
    if (!InternalPrior()) {
      bof_ = true;
      break;
    }
    --moved;
    ++distance;
  }
  // When no step succeeded, only Bof or Eof has changed: the buffer is still right and AfterScroll
  // does not fire, though BeforeScroll did.
  if (moved != 0) {
    ReadCurrent();
    // Only the flag of the side moved away from is cleared; one set by a failed step above must
    // survive.
    if (moved > 0) bof_ = false;
    else eof_ = false;
    AfterMove(moved);
  }
  return moved;
}

void TDataSet::Next() { MoveBy(1); }
void TDataSet::Prior() { MoveBy(-1); }

// A row being inserted counts as content, even when the storage has no visible rows.
bool TDataSet::IsEmpty() const { return !Active() || (!has_row_ && state_ != TDataSetState::dsInsert); }

std::int64_t TDataSet::RecordCount() const {
  CheckActive();
  return const_cast<TDataSet*>(this)->InternalRecordCount();
}

std::int64_t TDataSet::RecNo() const {
  if (!Active() || !has_row_ || state_ == TDataSetState::dsInsert) return 0;
  const std::int64_t index = const_cast<TDataSet*>(this)->InternalGetRowIndex();
  // Place 0 becomes 1, while -1 for an unknown place becomes 0.
  return index < 0 ? 0 : index + 1;
}

void TDataSet::SetRecNo(std::int64_t rec_no) {
  CheckActive();
  CheckBrowseMode();
  if (rec_no < 1) return;
  if (has_row_ && RecNo() == rec_no) return;
  Fire(BeforeScroll);
  // A number past the last row ends here with the current row kept; BeforeScroll has fired by
  // then, AfterScroll does not.
  if (!InternalGotoRow(rec_no - 1)) return;
  ReadCurrent();
  // Both are cleared even on the first or last row, because the flags tell how the position was
  // reached, not where it is.
  bof_ = eof_ = false;
  AfterMove(0);
}

void TDataSet::Resync() {
  if (!Active()) return;
  // In edit or insert state the buffer holds unposted values, which reading again would overwrite.
  if (has_row_ && state_ == TDataSetState::dsBrowse) ReadCurrent();
  DataEvent(TDataEvent::deDataSetChange);
}

// ---------------------------------------------------------------- notifications

void TDataSet::SetState(TDataSetState state) {
  if (state_ == state) return;
  state_ = state;
  DataEvent(TDataEvent::deStateChange);
}

void TDataSet::DataEvent(TDataEvent event, TField* field, int distance) {
  if (disable_count_ > 0) {
    // Only the fact that something happened is kept; the event, field and distance are dropped,
    // and EnableControls works out what to send.
    event_held_ = true;
    return;
  }
  // A handler may detach a data source (or destroy it) while we go.
  const std::vector<TDataSource*> sources = sources_;
  for (TDataSource* source : sources)
    if (std::find(sources_.begin(), sources_.end(), source) != sources_.end())
      source->DataEvent(event, field, distance);
}

void TDataSet::DisableControls() {
  // Only the outermost call records the starting activity and state, so nested calls do not
  // disturb the comparison made at the end.
  if (disable_count_++ == 0) {
    event_held_ = false;
    was_active_ = Active();
    held_state_ = state_;
  }
}

void TDataSet::EnableControls() {
  // After two DisableControls the first call here takes the count from 2 to 1 and returns; the
  // second reaches 0 and sends. A call without a matching disable does nothing.
  if (disable_count_ == 0 || --disable_count_ > 0 || !event_held_) return;
  event_held_ = false;
  // Compares end with start, so closing and reopening in between sends only the data-set change.
  if (Active() != was_active_) DataEvent(TDataEvent::deActiveChange);
  else if (state_ != held_state_) DataEvent(TDataEvent::deStateChange);
  if (Active()) DataEvent(TDataEvent::deDataSetChange);
}

}  // namespace engine
