// TDataCursor: appending, modifying and deleting records.
//
// A write keeps every maintained index in step with the data file: the
// primary index 0 (when the table has one of its own), the secondary indexes
// 1 to GetIndexCount(), and the record-id index 31, whose key is the status
// byte followed by the record id (status 0 for an active record, 1 for a
// deleted slot waiting on the free chain). It also keeps the text index and
// the blob chains of the record.
//
// Each write runs in this order:
//   1. checks that ordinary input can fail, before anything changes:
//      validity, the change test and record lock, duplicate keys, and the
//      limits the write could hit part-way (a new data slot, blob blocks, the
//      last auto-increment value);
//   2. the changes, under the table's write journal: no buffer reaches the
//      disk while they run, and a failure anywhere among them (a damaged
//      index, a full index file, a failed read) puts every index page, data
//      slot, blob block and file header back as it was before this write,
//      then raises; earlier uncommitted writes of a transaction stay;
//   3. the journal is committed and FinishWrite writes the buffers;
//   4. the cursor selects its index again and, with the re-position flag,
//      stands on the written record (or, after a delete, on the next one).
// The record lock a write takes for itself and the write lock are released
// on every path.
#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

#include "engine/core/cursor.h"
#include "engine/core/cursor_backend.h"
#include "engine/core/local_cursor.h"
#include "engine/core/open_table.h"
#include "engine/core/session.h"
#include "engine/core/storage/index_file.h"

namespace engine {

namespace {

TDataCursor::TWriteStepHook g_write_step_hook = nullptr;

inline void WriteStep(int step) {
  if (g_write_step_hook != nullptr) g_write_step_hook(step);
}

// Holds the cursor's write bracket: EndWrite on every path; End() lets a
// failure to release the lock reach the caller on the good path.
class TWriteBracketHold {
 public:
  explicit TWriteBracketHold(TDataCursor& cursor) : cursor_(cursor) { cursor.BeginWrite(); }
  ~TWriteBracketHold() {
    if (ended_) return;
    try {
      cursor_.EndWrite();
    } catch (...) {
      // The error of the write itself is what the caller hears about.
    }
  }
  TWriteBracketHold(const TWriteBracketHold&) = delete;
  TWriteBracketHold& operator=(const TWriteBracketHold&) = delete;
  void End() {
    ended_ = true;
    cursor_.EndWrite();
  }

 private:
  TDataCursor& cursor_;
  bool ended_ = false;
};

// Runs the clean-up of a failed write when it goes, unless dismissed. The
// clean-up must not raise: the write's own error is on its way.
template <class F>
class TOnFailure {
 public:
  explicit TOnFailure(F action) : action_(std::move(action)) {}
  ~TOnFailure() {
    if (armed_) action_();
  }
  TOnFailure(const TOnFailure&) = delete;
  TOnFailure& operator=(const TOnFailure&) = delete;
  void Dismiss() { armed_ = false; }

 private:
  F action_;
  bool armed_ = true;
};

void SetStatus(std::uint8_t* record, std::uint8_t status) { record[kRecordStatusOffset] = status; }

std::int32_t RecordIdOf(const std::uint8_t* record) {
  std::int32_t id = 0;
  std::memcpy(&id, record + kRecordIdOffset, sizeof id);
  return id;
}

void SetRecordIdOf(std::uint8_t* record, std::int32_t id) { std::memcpy(record + kRecordIdOffset, &id, sizeof id); }

// The table's text index covers some field (most tables have none: their
// writes skip the text-index steps).
bool HasTextIndexFields(const TIndexFile& index_file) {
  return index_file.Header().Slots[kTextIndexSlot].FieldCount != 0;
}

}  // namespace

void TDataCursor::SetWriteStepHook(TWriteStepHook hook) { g_write_step_hook = hook; }

// ---- Shared steps ---------------------------------------------------------------------

void TDataCursor::UseIndex(std::uint8_t number) {
  if (index_.number != number) SelectIndex(number);
}

void TDataCursor::StandOnWrittenRecord() {
  // The written record is the cursor's record now, wherever the cursor stood
  // before (a crack included); Resync finds it in the view, or the nearest.
  position_.bof = false;
  position_.eof = false;
  RefreshRecordSetsForRecord(record_buffer_.data());
  Resync();
}

void TDataCursor::SaveBlobWriteStates() {
  write_blob_states_.clear();
  for (const auto& buffer : blob_buffers_) {
    write_blob_states_.push_back({buffer->changed, buffer->stamp, buffer->record_slot, buffer->first_block,
                                  buffer->stored_size});
  }
}

void TDataCursor::RestoreAfterFailedWrite(bool record_buffer) {
  // Buffers opened by the write itself (a delete empties every blob of the
  // record) go; the others get back what writing them changed, so that a
  // second post writes them again.
  const std::size_t kept = std::min(write_blob_states_.size(), blob_buffers_.size());
  if (blob_buffers_.size() > kept) blob_buffers_.resize(kept);
  for (std::size_t i = 0; i < kept; ++i) {
    TBlobBuffer& buffer = *blob_buffers_[i];
    const TBlobWriteState& state = write_blob_states_[i];
    buffer.changed = state.changed;
    buffer.stamp = state.stamp;
    buffer.record_slot = state.record_slot;
    buffer.first_block = state.first_block;
    buffer.stored_size = state.stored_size;
  }
  if (record_buffer && write_backup_.size() == record_buffer_.size()) {
    std::memcpy(record_buffer_.data(), write_backup_.data(), record_buffer_.size());
  }
}

// ---- Public operations ------------------------------------------------------------------

void TDataCursor::AppendRecord(std::uint8_t* record, bool reposition) {
  CheckWritable();
  if (has_constraints_) CheckValidity(record);
  backend_->AppendRecord(record, reposition);
}

void TDataCursor::ModifyRecord(std::uint8_t* record, bool unlock, bool reposition) {
  CheckWritable();
  if (has_constraints_) CheckValidity(record);
  backend_->ModifyRecord(record, unlock, reposition);
}

void TDataCursor::DeleteRecord(const std::uint8_t* record, bool reposition) {
  CheckWritable();
  backend_->DeleteRecord(record, reposition);
}

// ---- Append -------------------------------------------------------------------------------

void TDataCursor::AppendRecordLocal(std::uint8_t* record, bool reposition) {
  TDataTable& table = OpenTable();
  TDataFile& data = table.DataFile();
  TWriteBracketHold bracket(*this);

  // The slot the record will take, locked for the write; an edit lock the
  // cursor holds on another record stays its own.
  const std::int32_t slot = data.GetInsertSlot();
  const bool new_slot = slot == data.GetNextSlot();
  const std::int32_t held = locked_record_;
  const std::uint8_t noted = index_.number;
  bool slot_locked = false;
  bool started = false;  // the changes began: the cursor's side is undone too
  bool committed = false;
  TOnFailure cleanup([&]() noexcept {
    if (started && !committed) RestoreAfterFailedWrite(false);
    try {
      UseIndex(noted);
    } catch (...) {
      // The index was current when the write began and cannot vanish
      // meanwhile; the write's own error is the one the caller hears.
    }
    if (slot_locked) {
      try {
        UnlockRecord(slot);
      } catch (...) {
        // The lock byte stays until the table closes, which releases every
        // lock; the write's own error is the one the caller hears.
      }
      locked_record_ = held;
    }
  });
  LockRecord(slot);
  slot_locked = true;

  SetStatus(record, kRecordActive);
  std::int32_t id = RecordIdOf(record);
  if (!suppress_auto_inc_) {
    if (data.GetLastAutoInc() >= kMaxAutoIncValue) Fail(ENGINE_FLDLIMIT);
    id = data.GetLastAutoInc() + 1;
    SetRecordIdOf(record, id);
  }

  // Duplicates, before anything changes.
  const std::uint8_t first = FirstMaintainedIndex();
  const std::uint8_t last = GetIndexCount();
  std::uint8_t* key = write_key_.data();
  std::uint8_t* old_key = write_old_key_.data();
  if (!SkipsDuplicateTest()) {
    for (std::uint8_t i = first; i <= last; ++i) {
      UseIndex(i);
      BuildKey(record, key);
      if (Local().IsDuplicateKey(key)) Local().RaiseKeyViolation();
    }
    if (suppress_auto_inc_) {
      UseIndex(kRecordIdIndexSlot);
      BuildRecordIdKey(record, key);
      if (Local().IsDuplicateKey(key)) Local().RaiseKeyViolation();
    }
  }
  CheckWriteLimits(new_slot, !suppress_auto_inc_);
  SaveBlobWriteStates();
  started = true;

  bool blobs_written = false;
  {
    TTableWriteJournal journal(table);
    for (std::uint8_t i = first; i <= last; ++i) {
      UseIndex(i);
      BuildKey(record, key);
      Local().InsertKey(key, slot);
    }
    WriteStep(1);

    UseIndex(kRecordIdIndexSlot);
    TRecordPin pin = data.TakeInsertRecord(this);
    if (!pin || pin->RecordNo() != slot) Fail(ENGINE_FILECORRUPT);
    BuildRecordIdKey(record, key);
    if (new_slot) {
      Local().InsertKey(key, slot);
    } else {
      // The deleted slot's key (status 1, its old record id) becomes the
      // new record's.
      BuildRecordIdKey(pin->GetBuffer().data(), old_key);
      Local().ReplaceKey(old_key, key, slot);
    }
    pin->Clear(!suppress_auto_inc_);
    if (suppress_auto_inc_ && id > data.GetLastAutoInc()) data.SetLastAutoInc(id);
    pin->CopyFields(std::span<const std::uint8_t>(record, record_size_));
    pin->SetRecordId(id);
    IncRecordCount();
    WriteStep(2);

    std::uint8_t* stored = pin->EditBuffer().data();
    if (HasTextIndexFields(table.IndexFile())) Local().IndexNewRecordText(stored);
    if (!blob_buffers_.empty()) {
      Local().AssignBlobStamps(stored, true);
      blobs_written = WriteChangedBlobs();
      Local().UpdateBlobFields(stored, true);
    }
    WriteStep(3);

    journal.Commit();
    committed = true;
    const std::size_t size = std::min<std::size_t>(pin->Size(), record_buffer_.size());
    std::memcpy(record_buffer_.data(), stored, size);
    position_.physical_rec_no = slot;
  }
  FinishWrite(false, false, true, true, blobs_written);
  UseIndex(noted);
  if (reposition) StandOnWrittenRecord();
  cleanup.Dismiss();
  UnlockRecord(slot);
  locked_record_ = held;
  bracket.End();
}

// ---- Modify -------------------------------------------------------------------------------

void TDataCursor::ModifyRecordLocal(std::uint8_t* record, bool unlock, bool reposition) {
  TDataTable& table = OpenTable();
  TDataFile& data = table.DataFile();
  const bool shared = !exclusive_ && !read_only_files_;
  const bool optimistic = Session().LockProtocol() != kLockPessimistic;
  if (optimistic && shared && changed_mark_) Fail(ENGINE_KEYORRECDELETED);
  // Optimistic: the reference of the change test, the record as the cursor
  // held it before the write lock.
  write_backup_.assign(record_buffer_.begin(), record_buffer_.end());
  TWriteBracketHold bracket(*this);

  const std::int32_t held = locked_record_;
  const std::uint8_t noted = index_.number;
  std::int32_t write_lock = 0;  // the lock this write took for itself
  bool keys_touched = false;    // from the duplicate test on, re-position
  bool started = false;         // the changes began: the cursor's side is undone too
  bool committed = false;
  TOnFailure cleanup([&]() noexcept {
    if (started && !committed) RestoreAfterFailedWrite(true);
    if (write_lock != 0) {
      try {
        UnlockRecord(write_lock);
      } catch (...) {
        // The lock byte stays until the table closes, which releases every
        // lock; the write's own error is the one the caller hears.
      }
      locked_record_ = held;
    }
    try {
      UseIndex(noted);
      if (keys_touched && reposition) {
        RefreshRecordSetsForRecord(record_buffer_.data());
        Resync();
      }
    } catch (...) {
      // The cursor may stay on the write's index or off its record; the
      // next read's bracket or Refresh puts it back. The write's own error
      // is the one the caller hears.
    }
  });

  if (optimistic && shared) {
    try {
      ChangeTest(write_backup_.data());
    } catch (const EEngineError& e) {
      if (e.ErrorCode() == ENGINE_KEYORRECDELETED) changed_mark_ = true;
      throw;
    }
    const std::int32_t slot = position_.physical_rec_no;
    LockRecord(slot);
    write_lock = slot;
  } else {
    if (position_.bof || position_.eof || position_.physical_rec_no <= 0) Fail(ENGINE_NOCURRREC);
    LoadCurrentRecord(true);
    write_backup_.assign(record_buffer_.begin(), record_buffer_.end());
  }
  const std::int32_t slot = position_.physical_rec_no;
  std::uint8_t* current = record_buffer_.data();

  // Auto-increment values cannot change unless the cursor keeps them.
  SetStatus(record, kRecordActive);
  if (!suppress_auto_inc_) std::memcpy(record + kRecordIdOffset, current + kRecordIdOffset, 4);
  const std::int32_t id = RecordIdOf(record);

  // Duplicates among the keys that change, before anything changes.
  keys_touched = true;
  const std::uint8_t first = FirstMaintainedIndex();
  const std::uint8_t last = GetIndexCount();
  std::uint8_t* key = write_key_.data();
  std::uint8_t* old_key = write_old_key_.data();
  std::uint32_t changed_keys = 0;  // bit i: index i
  bool id_changed = false;
  const bool test = !SkipsDuplicateTest();
  for (std::uint8_t i = first; i <= last; ++i) {
    UseIndex(i);
    BuildKey(record, key);
    BuildKey(current, old_key);
    if (CompareKeys(key, old_key, KeySize()) == 0) continue;
    changed_keys |= 1u << i;
    if (test && Local().IsDuplicateKey(key)) Local().RaiseKeyViolation();
  }
  if (suppress_auto_inc_ && id != RecordIdOf(current)) {
    id_changed = true;
    UseIndex(kRecordIdIndexSlot);
    BuildRecordIdKey(record, key);
    if (test && Local().IsDuplicateKey(key)) Local().RaiseKeyViolation();
  }
  CheckWriteLimits(false, false);
  SaveBlobWriteStates();
  started = true;

  bool indexes_changed = false;
  bool blobs_written = false;
  {
    TTableWriteJournal journal(table);
    for (std::uint8_t i = first; i <= last; ++i) {
      if ((changed_keys & (1u << i)) == 0) continue;
      UseIndex(i);
      BuildKey(current, old_key);
      BuildKey(record, key);
      Local().ReplaceKey(old_key, key, slot);
      indexes_changed = true;
    }
    if (id_changed) {
      UseIndex(kRecordIdIndexSlot);
      BuildRecordIdKey(current, old_key);
      BuildRecordIdKey(record, key);
      Local().ReplaceKey(old_key, key, slot);
      indexes_changed = true;
    }
    if (suppress_auto_inc_ && id > data.GetLastAutoInc()) data.SetLastAutoInc(id);
    WriteStep(11);

    if (HasTextIndexFields(table.IndexFile()) && Local().UpdateRecordText(record, current))
      indexes_changed = true;
    const std::size_t stored_size = std::min<std::size_t>(data.GetRecordSize(), record_buffer_.size());
    if (stored_size > kFirstFieldOffset) {
      std::memcpy(current + kFirstFieldOffset, record + kFirstFieldOffset, stored_size - kFirstFieldOffset);
    }
    SetRecordIdOf(current, id);
    if (!blob_buffers_.empty()) {
      Local().AssignBlobStamps(current, true);
      blobs_written = WriteChangedBlobs();
      Local().UpdateBlobFields(current, true);
    }
    WriteStep(12);

    TRecordPin pin;
    data.GetRecord(nullptr, slot, false, false, true, pin);
    if (!pin) Fail(ENGINE_FILECORRUPT);
    const std::span<std::uint8_t> bytes = pin->EditBuffer();
    std::memcpy(bytes.data(), current, std::min(bytes.size(), record_buffer_.size()));
    WriteStep(13);
    journal.Commit();
    committed = true;
  }
  FinishWrite(false, false, true, indexes_changed, blobs_written);
  cleanup.Dismiss();
  // The locks go first, then the cursor takes its index and position back.
  if (!optimistic && unlock && locked_record_ == slot) UnlockRecord(slot);
  if (write_lock != 0) {
    UnlockRecord(write_lock);
    locked_record_ = held;
  }
  UseIndex(noted);
  if (reposition) StandOnWrittenRecord();
  bracket.End();
}

// ---- Delete -------------------------------------------------------------------------------

void TDataCursor::DeleteRecordLocal(const std::uint8_t* record, bool reposition) {
  TDataTable& table = OpenTable();
  TDataFile& data = table.DataFile();
  TWriteBracketHold bracket(*this);
  if (position_.bof || position_.eof || position_.physical_rec_no <= 0) Fail(ENGINE_KEYORRECDELETED);
  const std::int32_t slot = position_.physical_rec_no;
  const std::int32_t held = locked_record_;
  const std::uint8_t noted = index_.number;
  bool write_lock = false;  // the lock this write took for itself
  bool started = false;
  bool committed = false;
  TOnFailure cleanup([&]() noexcept {
    if (started && !committed) RestoreAfterFailedWrite(true);
    if (write_lock) {
      try {
        UnlockRecord(slot);
      } catch (...) {
        // The lock byte stays until the table closes, which releases every
        // lock; the write's own error is the one the caller hears.
      }
      locked_record_ = held;
    }
    try {
      UseIndex(noted);
    } catch (...) {
      // The index was current when the write began and cannot vanish
      // meanwhile; the write's own error is the one the caller hears.
    }
  });

  if (table.IsRecordLocked(slot)) {
    // Locked by this program: only this cursor's own edit may delete it.
    if (locked_record_ != slot) Fail(ENGINE_RECLOCKFAILED);
    FreeAllBlobs(true);
    LoadCurrentRecord(true);
  } else {
    if (!exclusive_ && !read_only_files_) {
      ChangeTest(record);
    } else {
      LoadCurrentRecord(true);
    }
    LockRecord(slot);
    write_lock = true;
  }
  std::uint8_t* current = record_buffer_.data();
  write_backup_.assign(record_buffer_.begin(), record_buffer_.end());
  SaveBlobWriteStates();
  started = true;

  const std::uint8_t first = FirstMaintainedIndex();
  const std::uint8_t last = GetIndexCount();
  std::uint8_t* key = write_key_.data();
  std::uint8_t* old_key = write_old_key_.data();
  bool blobs_written = false;
  {
    TTableWriteJournal journal(table);
    for (std::uint8_t i = first; i <= last; ++i) {
      UseIndex(i);
      BuildKey(current, key);
      Local().DeleteKey(key);
    }
    WriteStep(21);

    // The slot stays findable as free: its record-id key takes status 1.
    UseIndex(kRecordIdIndexSlot);
    BuildRecordIdKey(current, old_key);
    SetStatus(current, kRecordDeleted);
    BuildRecordIdKey(current, key);
    SetStatus(current, kRecordActive);
    Local().ReplaceKey(old_key, key, slot);
    DecRecordCount();
    const bool text_index = HasTextIndexFields(table.IndexFile());
    if (table.HasBlobFields()) {
      // Emptying every blob makes the following write free every chain, and
      // leaves the old values for the text index to take out.
      Local().ClearRecordBlobs(current);
      if (text_index) Local().UnindexRecordText(current);
      blobs_written = WriteChangedBlobs();
      Local().UpdateBlobFields(current, true);
    } else if (text_index) {
      Local().UnindexRecordText(current);
    }
    WriteStep(22);

    TRecordPin pin;
    data.GetRecord(nullptr, slot, false, false, true, pin);
    if (!pin) Fail(ENGINE_FILECORRUPT);
    const std::span<std::uint8_t> bytes = pin->EditBuffer();
    std::memcpy(bytes.data(), current, std::min(bytes.size(), record_buffer_.size()));
    data.DeleteSlot(*pin);
    WriteStep(23);
    journal.Commit();
    committed = true;
    // The buffers the delete opened to empty the blobs are written; they go.
    if (blob_buffers_.size() > write_blob_states_.size()) blob_buffers_.resize(write_blob_states_.size());
  }
  FinishWrite(false, false, true, true, blobs_written);
  UseIndex(noted);
  if (reposition) {
    RemoveRecordFromSets(slot);
    Resync();
  }
  cleanup.Dismiss();
  UnlockRecord(slot);
  if (write_lock) locked_record_ = held;
  bracket.End();
}

}  // namespace engine
