// TDataCursor and its local backend: creation and destruction, the settings
// of a closed cursor, opening, closing, cloning and refreshing.
#include <exception>
#include <utility>

#include "engine/core/cursor.h"
#include "engine/core/cursor_backend.h"
#include "engine/core/database.h"
#include "engine/core/local_cursor.h"
#include "engine/core/open_table.h"
#include "engine/core/storage/index_file.h"
#include "engine/core/session.h"
#include "engine/files/support.h"

namespace engine {

// ---- Creation and destruction --------------------------------------------------

TDataCursor::TDataCursor(TDataDirectory& directory, bool no_create) : TCursorState(directory) {
  directory.AddCursor(this);
  stop_words_.SetSorted(true);
  stop_words_.SetAcceptDuplicates(false);
  try {
    backend_ = NewCursorBackend(*this, directory);
    backend_->Create(no_create);
  } catch (...) {
    directory.RemoveCursor(this);
    throw;
  }
}

void TLocalCursorBackend::Create(bool /*no_create*/) {
  cursor_.visible_records_ = NewRecordsBitmap();
  cursor_.range_records_ = NewRecordsBitmap();
  cursor_.active_records_ = NewRecordsBitmap();
}

void TLocalCursorBackend::Destroy() noexcept {}

TDataCursor::~TDataCursor() {
  backend_->Destroying();
  try {
    Close(true);
  } catch (...) {
    // A destructor cannot report; Close has released what it could.
  }
  backend_->Destroy();
  ReleaseRecordsBitmap(visible_records_);
  ReleaseRecordsBitmap(range_records_);
  ReleaseRecordsBitmap(active_records_);
  directory_->RemoveCursor(this);
}

TDataSession& TDataCursor::Session() const { return directory_->Session(); }

// ---- Settings of a closed cursor ------------------------------------------------

void TDataCursor::SetTableName(std::string_view name) {
  CheckClosed();
  std::string value = ExtractFileNameNoExt(name, ".DAT");
  if (value != table_name_) table_name_ = std::move(value);
}

void TDataCursor::SetExclusive(bool value) {
  CheckClosed();
  exclusive_ = value;
}

void TDataCursor::SetExclusiveClone(bool value) {
  CheckClosed();
  exclusive_clone_ = value;
}

void TDataCursor::SetReadOnly(bool value) {
  CheckClosed();
  read_only_ = value;
}

void TDataCursor::SetInMemory(bool value) {
  CheckClosed();
  in_memory_ = value;
}

void TDataCursor::SetSourceCursor(bool value) {
  CheckClosed();
  source_cursor_ = value;
}

void TDataCursor::SetSourceIndex(std::uint8_t number) {
  CheckClosed();
  source_index_ = number;
}

void TDataCursor::SetTemporary(bool value) {
  CheckClosed();
  temporary_ = value;
}

void TDataCursor::SetSuppressAutoInc(bool value) {
  if (!has_auto_inc_ || value == suppress_auto_inc_) return;
  backend_->SetSuppressAutoInc(value);
  suppress_auto_inc_ = value;
}

// ---- Checks ---------------------------------------------------------------------------

void TDataCursor::Fail(TEngineErrorCode code, const TEngineErrorTexts& extra) const {
  TEngineErrorTexts texts = extra;
  texts.database = directory_->GetDisplayName();
  texts.table = table_name_;
  SignalEngineError(code, texts);
}

void TDataCursor::CheckError(TEngineErrorCode code, std::string_view context) const {
  if (code != 0) Fail(code, {.detail = context});
}

void TDataCursor::CheckClosed() const {
  if (active_) Fail(ENGINE_TABLEOPEN);
}

void TDataCursor::CheckExclusive() const {
  if (!exclusive_) Fail(ENGINE_NEEDEXCLACCESS);
}

void TDataCursor::CheckWritable() const {
  if (read_only_) Fail(ENGINE_OSEACCES);
  // A write the table could not undo left it suspect (open_table.h).
  if (Table() != nullptr && Table()->Suspect()) Fail(ENGINE_FILECORRUPT);
}

// ---- Information ------------------------------------------------------------------------

std::string TDataCursor::GetDatabaseName() const { return directory_->GetDisplayName(); }

std::int64_t TDataCursor::GetServerVersion() const { return Session().ServerVersion(); }

std::uint16_t TDataCursor::GetProgressPercentStep() const { return Session().GetProgressPercentStep(); }

TDataTable& TDataCursor::OpenTable() const {
  if (table_ == nullptr) Fail(ENGINE_OSEBADF);
  return *table_;
}

TDataFile& TDataCursor::DataFile() const { return OpenTable().DataFile(); }

TIndexFile& TDataCursor::IndexFile() const { return OpenTable().IndexFile(); }

// ---- Opening -------------------------------------------------------------------------------

void TDataCursor::Open(bool already_open) {
  if (active_) return;
  field_defs_.clear();
  NoteFieldDefsChanged();
  TDataTable* table = nullptr;
  const std::int32_t result = directory_->OpenTable(table_name_, table, exclusive_, exclusive_clone_, in_memory_,
                                                    temporary_, result_cursor_, source_cursor_, index_to_build_);
  if (result < 0) Fail(static_cast<TEngineErrorCode>(-result));
  table_ = table;
  active_ = true;
  try {
    backend_->AttachTable(already_open);
    TakeTableLayout();
    backend_->FinishOpen();
  } catch (...) {
    try {
      Close(true);
    } catch (...) {
      // The open's own error is the one to report.
    }
    throw;
  }
}

// What every open takes from the open table, whatever its backend.
void TDataCursor::TakeTableLayout() {
  const TDataTable& table = *table_;
  if (table.ReadOnly()) read_only_ = true;
  read_only_files_ = table.ReadOnlyFiles();
  if (read_only_files_) read_only_ = true;
  const TDataFile& data = table.DataFile();
  language_id_ = data.GetLanguageId();
  sort_id_ = data.GetSortId();
  GetCollationMap(language_id_, sort_id_, collation_map_.data());
  field_count_ = data.GetFieldCount();
  record_size_ = data.GetRecordSize();
  LoadFieldDefs();
  record_buffer_.assign(record_size_, 0);
}

void TLocalCursorBackend::AttachTable(bool /*already_open*/) {
  TDataTable& table = *cursor_.table_;
  // The first opener checks the file headers (a table written in a running
  // transaction holds them in memory only).
  if (!cursor_.for_repair_ && !cursor_.restructuring_ && table.OpenCount() == 1 &&
      (!table.InTransaction() || !table.Written())) {
    TTableReadLockHold hold(table);
    table.ValidateHeaders();
  }

  if (table.DataFile().IsEncrypted()) CheckTablePassword();
  cursor_.SaveChangeCounters();
}

void TLocalCursorBackend::FinishOpen() {
  walk_leaf_ = std::make_unique<TPage>();
  cursor_.position_.leaf = std::make_unique<TPage>();
  cursor_.position_.entry = 0;
  cursor_.position_.logical = 0;
  cursor_.position_.physical_rec_no = 0;
  cursor_.ClearRange();
  cursor_.bitmap_mode_ = false;
  cursor_.range_.visible_count = 0;
  cursor_.position_.bof = true;
  cursor_.position_.eof = false;

  if (!cursor_.for_repair_) {
    cursor_.SelectIndex(cursor_.source_cursor_ ? SourceOpenIndex() : 0);
    cursor_.UpdateFiltersActive();
    cursor_.RefreshRecordSets();
    // Before the first record of the view. A statement source stands there
    // as set above, without reading its first leaf: its statement places it
    // (a seek, or a walk from the start) before it reads.
    if (!cursor_.source_cursor_) cursor_.SetToBegin();
  }
}

std::uint8_t TLocalCursorBackend::SourceOpenIndex() const {
  const std::uint8_t named = cursor_.source_index_;
  if (named == kPhysicalOrderIndex || named >= kRecordIdIndexSlot) return kPhysicalOrderIndex;
  const TIndexFile& file = cursor_.IndexFile();
  if (named > file.GetIndexCount() || (named == 0 && file.GetNoPrimaryIndex())) return kPhysicalOrderIndex;
  return file.GetIndexDesc(named).KeySize != 0 ? named : kPhysicalOrderIndex;
}

void TLocalCursorBackend::CheckTablePassword() {
  const std::string password = cursor_.table_->DataFile().GetPassword();
  while (!cursor_.Session().HasPassword(password)) {
    if (!cursor_.DoPasswordRequest()) cursor_.Fail(ENGINE_NOTSUFFTABLERIGHTS);
  }
}

// ---- Closing -------------------------------------------------------------------------------

void TDataCursor::Close(bool discard) {
  if (!active_) return;
  std::exception_ptr failure;
  // Open blob values go with the cursor; changes not posted are lost. So do
  // the filters.
  FreeAllBlobs(true);
  DropAllFilters();
  try {
    backend_->DetachTable(discard);
  } catch (...) {
    failure = std::current_exception();
  }
  // The record this cursor holds locked goes with it: otherwise it would
  // stay locked for every other cursor while the table stays open.
  ReleaseLockedRecord();
  if (read_locked_ && table_ != nullptr) {
    try {
      EndRead();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  std::int32_t released = 0;
  if (table_ != nullptr) {
    released = directory_->ReleaseTable(table_, discard, result_cursor_, source_cursor_);
    table_ = nullptr;
  }
  ResetClosedState();
  if (failure) std::rethrow_exception(failure);
  if (released < 0) Fail(static_cast<TEngineErrorCode>(-released));
}

void TLocalCursorBackend::DetachTable(bool /*discard*/) {
  walk_leaf_.reset();
  count_plans_.clear();
  cursor_.bitmap_mode_ = false;
  for (TRecordsBitmapPtr* bitmap :
       {&cursor_.visible_records_, &cursor_.range_records_, &cursor_.active_records_}) {
    if (*bitmap) (*bitmap)->SetRecordCount(0);
  }
  cursor_.range_.active = false;
  std::vector<std::uint8_t>().swap(cursor_.range_.start_key);
  std::vector<std::uint8_t>().swap(cursor_.range_.end_key);
  std::vector<std::uint8_t>().swap(cursor_.record_buffer_);
  cursor_.position_.leaf.reset();
  cursor_.position_.entry = 0;
  cursor_.position_.logical = 0;
  cursor_.position_.physical_rec_no = 0;
  cursor_.range_.start = 0;
  cursor_.range_.end = 0;
  cursor_.range_.visible_count = 0;
  cursor_.position_.bof = false;
  cursor_.position_.eof = false;
  if (cursor_.text_index_changed_ && cursor_.table_ != nullptr) WriteTextIndexPages();
}

void TDataCursor::ReleaseLockedRecord() noexcept {
  if (locked_record_ == 0 || table_ == nullptr) {
    locked_record_ = 0;
    return;
  }
  const std::int32_t record_no = locked_record_;
  locked_record_ = 0;
  try {
    table_->ClearCursorLock(record_no);
    if (!exclusive_ && !read_only_files_ && table_->IsRecordLocked(record_no)) table_->UnlockRecord(record_no);
  } catch (...) {
    // The table releases every remaining lock byte when it closes.
  }
}

void TDataCursor::ResetClosedState() {
  language_id_ = 0;
  sort_id_ = 0;
  FreeFieldDefs();
  FreeIndexInfo();
  field_count_ = 0;
  record_size_ = 0;
  has_constraints_ = false;
  has_defaults_ = false;
  has_computed_fields_ = false;
  has_auto_inc_ = false;
  callbacks_.Clear();
  path_.Reset();
  active_ = false;
}

// ---- Cloning -------------------------------------------------------------------------------

void TDataCursor::CopySettingsTo(TDataCursor& other) const {
  other.table_name_ = table_name_;
  other.exclusive_ = exclusive_;
  other.exclusive_clone_ = exclusive_;
  other.read_only_ = read_only_;
  other.in_memory_ = in_memory_;
  other.result_cursor_ = result_cursor_;
  other.source_cursor_ = source_cursor_;
  other.source_index_ = source_index_;
}

std::unique_ptr<TDataCursor> TDataCursor::Clone() { return backend_->Clone(); }

std::unique_ptr<TDataCursor> TLocalCursorBackend::Clone() {
  TCursorReadBracket bracket(cursor_);
  auto clone = std::make_unique<TDataCursor>(*cursor_.directory_);
  cursor_.CopySettingsTo(*clone);
  clone->Open();
  if (cursor_.active_) {
    clone->SetFieldDefs(cursor_.field_defs_);
    clone->SelectIndex(cursor_.index_.number);
    clone->range_.active = cursor_.range_.active;
    clone->range_.start_key = cursor_.range_.start_key;
    clone->range_.end_key = cursor_.range_.end_key;
    clone->CopyFiltersFrom(cursor_);
    clone->RefreshRecordSets();
    clone->position_.logical = cursor_.position_.logical;
    clone->position_.entry = cursor_.position_.entry;
    clone->position_.physical_rec_no = cursor_.position_.physical_rec_no;
    clone->position_.bof = cursor_.position_.bof;
    clone->position_.eof = cursor_.position_.eof;
    if (cursor_.position_.leaf && clone->position_.leaf) {
      clone->position_.leaf->Assign(*cursor_.position_.leaf);
    }
    clone->record_buffer_ = cursor_.record_buffer_;
  }
  return clone;
}

// ---- Refreshing -----------------------------------------------------------------------------

void TDataCursor::Refresh() {
  if (active_) backend_->Refresh();
}

void TDataCursor::RefreshToBegin() {
  if (!active_) Fail(ENGINE_OSEBADF);
  {
    // The refresh rebuilds the record sets but does not put the cursor back
    // on its old record (a seek and a record read for nothing): the cursor
    // goes to the start right after.
    struct TNoResync {
      bool& running;
      const bool outer = running;
      ~TNoResync() { running = outer; }
    } no_resync{resync_running_};
    no_resync.running = true;
    backend_->Refresh();
  }
  SetToBegin();
}

void TLocalCursorBackend::Refresh() {
  // A change noticed by the bracket re-synchronises already; otherwise the
  // record sets are rebuilt here and the cursor goes back to its bookmark.
  cursor_.GetBookmark(cursor_.sync_bookmark_.data());
  TCursorReadBracket bracket(cursor_, true);
  if (!bracket.Changed()) {
    cursor_.RefreshRecordSets();
    ResyncOnNotedBookmark();
  }
}

}  // namespace engine
