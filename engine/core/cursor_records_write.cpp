// TDataCursor and its local backend: appending, modifying and deleting
// records.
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
//   4. the cursor selects its index again (the keys of every index are
//      built, tested, inserted and removed without selecting the index: only
//      an error naming an index, or the text index, selects one) and, with
//      the re-position flag, stands on the written record (or,
//      after a delete, on the next one).
// The record lock a write takes for itself and the write lock are released
// on every path.
#include <algorithm>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/cursor_backend.h"
#include "engine/core/local_cursor.h"
#include "engine/core/open_table.h"
#include "engine/core/session.h"
#include "engine/core/storage/index_file.h"
#include "engine/core/storage/index_tree.h"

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

// The tree walks of a write, one index after the other, while the cursor
// keeps its own index: keys compare by the index Use names, the path is this
// walker's, and the page reads look for other users' changes through the
// cursor. Appends insert each index's key through it, deletes remove them,
// modifies test and replace the keys that change.
class TIndexKeysWalker final : public TPathTreeCursor {
 public:
  TIndexKeysWalker(TDataCursor& cursor, TIndexFile& file) : cursor_(cursor), file_(file) {}
  void Use(const TDataCursor::TIndexKeys& index) { index_ = index; }
  int CompareKeys(const std::uint8_t* a, const std::uint8_t* b, std::uint16_t length) const override {
    return cursor_.CompareKeys(index_, a, b, length);
  }
  bool ComparesBytes(bool& descending) const override { return cursor_.ComparesBytes(index_, descending); }
  TFileCursor* FileCursor() override { return cursor_.FileCursor(); }

  // Inserts `key` with record `record_no` into the index in use; false when
  // `refuse_equal` and the index holds the key already (nothing changed).
  bool Insert(const std::uint8_t* key, std::int32_t record_no, bool refuse_equal) {
    if (record_no <= 0) FailCorrupt();
    for (;;) {
      const TTreeWalk walk = TreeInsertKey(file_, *this, index_.number, key,
                                           static_cast<std::uint32_t>(record_no), refuse_equal);
      if (walk != TTreeWalk::kRestart) return walk == TTreeWalk::kDone;
    }
  }
  // Removes `key` from the index in use; a key that is not there means a
  // damaged index.
  void Remove(const std::uint8_t* key) {
    for (;;) {
      const TTreeWalk walk = TreeRemoveKey(file_, *this, index_.number, key);
      if (walk == TTreeWalk::kRestart) continue;
      if (walk != TTreeWalk::kDone) FailCorrupt();
      return;
    }
  }
  void Replace(const std::uint8_t* old_key, const std::uint8_t* new_key, std::int32_t record_no) {
    Remove(old_key);
    Insert(new_key, record_no, false);
  }
  // The index in use keeps its keys unique and holds `key` already.
  bool HoldsUniqueKey(const std::uint8_t* key) {
    if (!TLocalCursorBackend::KeepsKeysUnique(index_.desc->Unique, index_.number)) return false;
    for (;;) {
      const TTreeSeek seek = TreeSeek(file_, *this, index_.number, key, false);
      if (seek.walk != TTreeWalk::kRestart) return seek.found;
    }
  }

 private:
  [[noreturn]] void FailCorrupt() const {
    cursor_.Fail(ENGINE_INDEXCORRUPT, {.index = ShortStringView(index_.desc->Name)});
  }

  TDataCursor& cursor_;
  TIndexFile& file_;
  TDataCursor::TIndexKeys index_;
};

}  // namespace

void TDataCursor::SetWriteStepHook(TWriteStepHook hook) { g_write_step_hook = hook; }

bool TLocalCursorBackend::SkipsDuplicateTest() const {
  return cursor_.result_cursor_ && !cursor_.source_cursor_;
}

// ---- Shared steps ---------------------------------------------------------------------

void TLocalCursorBackend::UseIndex(std::uint8_t number) {
  if (cursor_.index_.number != number) cursor_.SelectIndex(number);
}

void TLocalCursorBackend::ShowWrittenRecord(bool stand_on) {
  // The view takes the written record in (its range bounds and record sets:
  // the record count, and what a find or a walk reaches) whether or not the
  // cursor moves: the write's change counters are the cursor's own, so no
  // later read bracket would notice the change.
  if (stand_on) {
    // The written record is the cursor's record now, wherever the cursor
    // stood before (a crack included); Resync finds it in the view, or the
    // nearest.
    cursor_.position_.bof = false;
    cursor_.position_.eof = false;
  }
  cursor_.RefreshRecordSetsForRecord(cursor_.record_buffer_.data());
  if (stand_on) Resync();
}

void TLocalCursorBackend::SaveBlobWriteStates() {
  write_blob_states_.clear();
  for (const auto& buffer : cursor_.blob_buffers_) {
    write_blob_states_.push_back({buffer->changed, buffer->stamp, buffer->record_slot, buffer->first_block,
                                  buffer->stored_size});
  }
}

void TLocalCursorBackend::RestoreAfterFailedWrite(bool record_buffer) {
  // Buffers opened by the write itself (a delete empties every blob of the
  // record) go; the others get back what writing them changed, so that a
  // second post writes them again.
  const std::size_t kept = std::min(write_blob_states_.size(), cursor_.blob_buffers_.size());
  if (cursor_.blob_buffers_.size() > kept) cursor_.blob_buffers_.resize(kept);
  for (std::size_t i = 0; i < kept; ++i) {
    TBlobBuffer& buffer = *cursor_.blob_buffers_[i];
    const TBlobWriteState& state = write_blob_states_[i];
    buffer.changed = state.changed;
    buffer.stamp = state.stamp;
    buffer.record_slot = state.record_slot;
    buffer.first_block = state.first_block;
    buffer.stored_size = state.stored_size;
  }
  if (record_buffer && write_backup_.size() == cursor_.record_buffer_.size()) {
    std::memcpy(cursor_.record_buffer_.data(), write_backup_.data(), cursor_.record_buffer_.size());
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

void TDataCursor::ModifyRecordAsRead(const std::uint8_t* read, std::uint8_t* record, bool reposition) {
  CheckWritable();
  if (has_constraints_) CheckValidity(record);
  if (backend_->ModifyRecordAsRead(read, record, reposition)) return;
  // The two steps: the lock with the change test, then the write; a failed
  // write gives the lock back.
  std::vector<std::uint8_t> copy(read, read + record_size_);
  const TEngineErrorCode result = GetCurrentRecord(copy.data(), true);
  if (result != 0) Fail(result);
  try {
    backend_->ModifyRecord(record, true, reposition);
  } catch (...) {
    try {
      CancelRecord();
    } catch (...) {
      // The write's failure is what the caller must hear about.
    }
    throw;
  }
}

void TDataCursor::DeleteRecord(const std::uint8_t* record, bool reposition) {
  CheckWritable();
  backend_->DeleteRecord(record, reposition);
}

// ---- Append -------------------------------------------------------------------------------

void TLocalCursorBackend::AppendRecord(std::uint8_t* record, bool reposition) {
  TDataTable& table = cursor_.OpenTable();
  TDataFile& data = table.DataFile();
  TWriteBracketHold bracket(cursor_);

  // The slot the record will take, locked for the write; an edit lock the
  // cursor holds on another record stays its own.
  const std::int32_t slot = data.GetInsertSlot();
  const bool new_slot = slot == data.GetNextSlot();
  const std::int32_t held = cursor_.locked_record_;
  const std::uint8_t noted = cursor_.index_.number;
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
        cursor_.UnlockRecord(slot);
      } catch (...) {
        // The lock byte stays until the table closes, which releases every
        // lock; the write's own error is the one the caller hears.
      }
      cursor_.locked_record_ = held;
    }
  });
  cursor_.LockRecord(slot);
  slot_locked = true;

  SetStatus(record, kRecordActive);
  std::int32_t id = RecordIdOf(record);
  if (!cursor_.suppress_auto_inc_) {
    if (data.GetLastAutoInc() >= kMaxAutoIncValue) cursor_.Fail(ENGINE_FLDLIMIT);
    id = data.GetLastAutoInc() + 1;
    SetRecordIdOf(record, id);
  }

  const std::uint8_t first = FirstMaintainedIndex();
  const std::uint8_t last = cursor_.GetIndexCount();
  std::uint8_t* key = write_key_.data();
  std::uint8_t* old_key = write_old_key_.data();
  const bool test = !SkipsDuplicateTest();
  TIndexKeysWalker walker(cursor_, cursor_.IndexFile());
  // True, with its index selected, when a key of the record is in its
  // index already (the first such index); a test that fails answers false.
  auto duplicate_found = [&]() noexcept {
    try {
      for (std::uint8_t i = first; i <= last; ++i) {
        const TDataCursor::TIndexKeys index = cursor_.IndexKeys(i);
        cursor_.BuildKey(index, record, key);
        walker.Use(index);
        if (walker.HoldsUniqueKey(key)) {
          UseIndex(i);
          return true;
        }
      }
      if (cursor_.suppress_auto_inc_) {
        cursor_.BuildRecordIdKey(record, key);
        walker.Use(cursor_.IndexKeys(kRecordIdIndexSlot));
        if (walker.HoldsUniqueKey(key)) {
          UseIndex(kRecordIdIndexSlot);
          return true;
        }
      }
    } catch (...) {
      // The write's own error stands.
    }
    return false;
  };

  // The keys of the unique indexes are tested by their own inserts (a
  // duplicate is met before its index changes, and the journal undoes the
  // indexes written before it); a failure of any kind reports the first
  // duplicate of the record instead, when it has one, as a test made before
  // any change would.
  bool blobs_written = false;
  try {
    if (test && cursor_.suppress_auto_inc_) {
      cursor_.BuildRecordIdKey(record, key);
      walker.Use(cursor_.IndexKeys(kRecordIdIndexSlot));
      if (walker.HoldsUniqueKey(key)) {
        UseIndex(kRecordIdIndexSlot);  // the error names it
        RaiseKeyViolation();
      }
    }
    CheckWriteLimits(new_slot, !cursor_.suppress_auto_inc_);
    SaveBlobWriteStates();
    started = true;

    TTableWriteJournal journal(table);
    for (std::uint8_t i = first; i <= last; ++i) {
      const TDataCursor::TIndexKeys index = cursor_.IndexKeys(i);
      cursor_.BuildKey(index, record, key);
      walker.Use(index);
      const bool refuse_equal = test && index.desc->Unique != 0;
      if (!walker.Insert(key, slot, refuse_equal)) {
        UseIndex(i);  // the error names it
        RaiseKeyViolation();
      }
    }
    WriteStep(1);

    TRecordPin pin = data.TakeInsertRecord(&cursor_);
    if (!pin || pin->RecordNo() != slot) cursor_.Fail(ENGINE_FILECORRUPT);
    cursor_.BuildRecordIdKey(record, key);
    walker.Use(cursor_.IndexKeys(kRecordIdIndexSlot));
    if (new_slot) {
      walker.Insert(key, slot, false);
    } else {
      // The deleted slot's key (status 1, its old record id) becomes the
      // new record's; the slot's old bytes go.
      cursor_.BuildRecordIdKey(pin->GetBuffer().data(), old_key);
      walker.Replace(old_key, key, slot);
      pin->Clear(false);
    }
    // A new slot's buffer comes cleared. The auto-increment value taken is
    // the record's id (set below).
    if (!cursor_.suppress_auto_inc_) data.NextAutoInc();
    if (cursor_.suppress_auto_inc_ && id > data.GetLastAutoInc()) data.SetLastAutoInc(id);
    pin->CopyFields(std::span<const std::uint8_t>(record, cursor_.record_size_));
    pin->SetRecordId(id);
    cursor_.IncRecordCount();
    WriteStep(2);

    std::uint8_t* stored = pin->EditBuffer().data();
    if (HasTextIndexFields(table.IndexFile())) IndexNewRecordText(stored);
    if (!cursor_.blob_buffers_.empty()) {
      AssignBlobStamps(stored, true);
      blobs_written = WriteChangedBlobs();
      UpdateBlobFields(stored, true);
    }
    WriteStep(3);

    journal.Commit();
    committed = true;
    const std::size_t size = std::min<std::size_t>(pin->Size(), cursor_.record_buffer_.size());
    std::memcpy(cursor_.record_buffer_.data(), stored, size);
    cursor_.position_.physical_rec_no = slot;
  } catch (...) {
    // Not after a write that could not be undone: the buffers hold it.
    if (test && !committed && !table.Suspect() && duplicate_found()) RaiseKeyViolation();
    throw;
  }
  cursor_.FinishWrite(false, false, true, true, blobs_written);
  UseIndex(noted);
  ShowWrittenRecord(reposition);
  cleanup.Dismiss();
  cursor_.UnlockRecord(slot);
  cursor_.locked_record_ = held;
  bracket.End();
}

// ---- Modify -------------------------------------------------------------------------------

void TLocalCursorBackend::ModifyRecord(std::uint8_t* record, bool unlock, bool reposition) {
  TDataTable& table = cursor_.OpenTable();
  TDataFile& data = table.DataFile();
  const bool shared = !cursor_.exclusive_ && !cursor_.read_only_files_;
  const bool optimistic = cursor_.Session().LockProtocol() != kLockPessimistic;
  if (optimistic && shared && cursor_.changed_mark_) cursor_.Fail(ENGINE_KEYORRECDELETED);
  // Optimistic: the reference of the change test, the record as the cursor
  // held it before the write lock.
  write_backup_.assign(cursor_.record_buffer_.begin(), cursor_.record_buffer_.end());
  TWriteBracketHold bracket(cursor_);

  const std::int32_t held = cursor_.locked_record_;
  const std::uint8_t noted = cursor_.index_.number;
  std::int32_t write_lock = 0;  // the lock this write took for itself
  bool keys_touched = false;    // from the duplicate test on, re-position
  bool started = false;         // the changes began: the cursor's side is undone too
  bool committed = false;
  TOnFailure cleanup([&]() noexcept {
    if (started && !committed) RestoreAfterFailedWrite(true);
    if (write_lock != 0) {
      try {
        cursor_.UnlockRecord(write_lock);
      } catch (...) {
        // The lock byte stays until the table closes, which releases every
        // lock; the write's own error is the one the caller hears.
      }
      cursor_.locked_record_ = held;
    }
    try {
      UseIndex(noted);
      if (keys_touched && reposition) {
        cursor_.RefreshRecordSetsForRecord(cursor_.record_buffer_.data());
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
      if (e.ErrorCode() == ENGINE_KEYORRECDELETED) cursor_.changed_mark_ = true;
      throw;
    }
    const std::int32_t slot = cursor_.position_.physical_rec_no;
    cursor_.LockRecord(slot);
    write_lock = slot;
  } else {
    if (cursor_.position_.bof || cursor_.position_.eof || cursor_.position_.physical_rec_no <= 0)
      cursor_.Fail(ENGINE_NOCURRREC);
    LoadCurrentRecord(true);
    write_backup_.assign(cursor_.record_buffer_.begin(), cursor_.record_buffer_.end());
  }
  const std::int32_t slot = cursor_.position_.physical_rec_no;
  std::uint8_t* current = cursor_.record_buffer_.data();

  // Auto-increment values cannot change unless the cursor keeps them.
  SetStatus(record, kRecordActive);
  if (!cursor_.suppress_auto_inc_) std::memcpy(record + kRecordIdOffset, current + kRecordIdOffset, 4);
  const std::int32_t id = RecordIdOf(record);

  // Duplicates among the keys that change, before anything changes.
  keys_touched = true;
  const std::uint8_t first = FirstMaintainedIndex();
  const std::uint8_t last = cursor_.GetIndexCount();
  std::uint8_t* key = write_key_.data();
  std::uint8_t* old_key = write_old_key_.data();
  std::uint32_t changed_keys = 0;  // bit i: index i
  bool id_changed = false;
  const bool test = !SkipsDuplicateTest();
  TIndexKeysWalker walker(cursor_, cursor_.IndexFile());
  for (std::uint8_t i = first; i <= last; ++i) {
    const TDataCursor::TIndexKeys index = cursor_.IndexKeys(i);
    cursor_.BuildKey(index, record, key);
    cursor_.BuildKey(index, current, old_key);
    if (cursor_.CompareKeys(index, key, old_key, index.desc->KeySize) == 0) continue;
    changed_keys |= 1u << i;
    walker.Use(index);
    if (test && walker.HoldsUniqueKey(key)) {
      UseIndex(i);  // the error names it
      RaiseKeyViolation();
    }
  }
  if (cursor_.suppress_auto_inc_ && id != RecordIdOf(current)) {
    id_changed = true;
    cursor_.BuildRecordIdKey(record, key);
    walker.Use(cursor_.IndexKeys(kRecordIdIndexSlot));
    if (test && walker.HoldsUniqueKey(key)) {
      UseIndex(kRecordIdIndexSlot);
      RaiseKeyViolation();
    }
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
      const TDataCursor::TIndexKeys index = cursor_.IndexKeys(i);
      cursor_.BuildKey(index, current, old_key);
      cursor_.BuildKey(index, record, key);
      walker.Use(index);
      walker.Replace(old_key, key, slot);
      indexes_changed = true;
    }
    if (id_changed) {
      cursor_.BuildRecordIdKey(current, old_key);
      cursor_.BuildRecordIdKey(record, key);
      walker.Use(cursor_.IndexKeys(kRecordIdIndexSlot));
      walker.Replace(old_key, key, slot);
      indexes_changed = true;
    }
    if (cursor_.suppress_auto_inc_ && id > data.GetLastAutoInc()) data.SetLastAutoInc(id);
    WriteStep(11);

    if (HasTextIndexFields(table.IndexFile()) && UpdateRecordText(record, current)) indexes_changed = true;
    const std::size_t stored_size =
        std::min<std::size_t>(data.GetRecordSize(), cursor_.record_buffer_.size());
    if (stored_size > kFirstFieldOffset) {
      std::memcpy(current + kFirstFieldOffset, record + kFirstFieldOffset, stored_size - kFirstFieldOffset);
    }
    SetRecordIdOf(current, id);
    if (!cursor_.blob_buffers_.empty()) {
      AssignBlobStamps(current, true);
      blobs_written = WriteChangedBlobs();
      UpdateBlobFields(current, true);
    }
    WriteStep(12);

    TRecordPin pin;
    data.GetRecord(nullptr, slot, false, false, true, pin);
    if (!pin) cursor_.Fail(ENGINE_FILECORRUPT);
    const std::span<std::uint8_t> bytes = pin->EditBuffer();
    std::memcpy(bytes.data(), current, std::min(bytes.size(), cursor_.record_buffer_.size()));
    WriteStep(13);
    journal.Commit();
    committed = true;
  }
  cursor_.FinishWrite(false, false, true, indexes_changed, blobs_written);
  cleanup.Dismiss();
  // The locks go first, then the cursor takes its index and position back.
  if (!optimistic && unlock && cursor_.locked_record_ == slot) cursor_.UnlockRecord(slot);
  if (write_lock != 0) {
    cursor_.UnlockRecord(write_lock);
    cursor_.locked_record_ = held;
  }
  UseIndex(noted);
  ShowWrittenRecord(reposition);
  bracket.End();
}

// ---- Delete -------------------------------------------------------------------------------

void TLocalCursorBackend::DeleteRecord(const std::uint8_t* record, bool reposition) {
  TDataTable& table = cursor_.OpenTable();
  TDataFile& data = table.DataFile();
  TWriteBracketHold bracket(cursor_);
  if (cursor_.position_.bof || cursor_.position_.eof || cursor_.position_.physical_rec_no <= 0)
    cursor_.Fail(ENGINE_KEYORRECDELETED);
  const std::int32_t slot = cursor_.position_.physical_rec_no;
  const std::int32_t held = cursor_.locked_record_;
  const std::uint8_t noted = cursor_.index_.number;
  bool write_lock = false;  // the lock this write took for itself
  bool started = false;
  bool committed = false;
  TOnFailure cleanup([&]() noexcept {
    if (started && !committed) RestoreAfterFailedWrite(true);
    if (write_lock) {
      try {
        cursor_.UnlockRecord(slot);
      } catch (...) {
        // The lock byte stays until the table closes, which releases every
        // lock; the write's own error is the one the caller hears.
      }
      cursor_.locked_record_ = held;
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
    if (cursor_.locked_record_ != slot) cursor_.Fail(ENGINE_RECLOCKFAILED);
    cursor_.FreeAllBlobs(true);
    LoadCurrentRecord(true);
  } else {
    if (!cursor_.exclusive_ && !cursor_.read_only_files_) {
      ChangeTest(record);
    } else {
      LoadCurrentRecord(true);
    }
    cursor_.LockRecord(slot);
    write_lock = true;
  }
  std::uint8_t* current = cursor_.record_buffer_.data();
  write_backup_.assign(cursor_.record_buffer_.begin(), cursor_.record_buffer_.end());
  SaveBlobWriteStates();
  started = true;

  const std::uint8_t first = FirstMaintainedIndex();
  const std::uint8_t last = cursor_.GetIndexCount();
  std::uint8_t* key = write_key_.data();
  std::uint8_t* old_key = write_old_key_.data();
  bool blobs_written = false;
  {
    TTableWriteJournal journal(table);
    TIndexKeysWalker walker(cursor_, cursor_.IndexFile());
    for (std::uint8_t i = first; i <= last; ++i) {
      const TDataCursor::TIndexKeys index = cursor_.IndexKeys(i);
      cursor_.BuildKey(index, current, key);
      walker.Use(index);
      walker.Remove(key);
    }
    WriteStep(21);

    // The slot stays findable as free: its record-id key takes status 1.
    cursor_.BuildRecordIdKey(current, old_key);
    SetStatus(current, kRecordDeleted);
    cursor_.BuildRecordIdKey(current, key);
    SetStatus(current, kRecordActive);
    walker.Use(cursor_.IndexKeys(kRecordIdIndexSlot));
    walker.Replace(old_key, key, slot);
    cursor_.DecRecordCount();
    const bool text_index = HasTextIndexFields(table.IndexFile());
    if (table.HasBlobFields()) {
      // Emptying every blob makes the following write free every chain, and
      // leaves the old values for the text index to take out.
      ClearRecordBlobs(current);
      if (text_index) UnindexRecordText(current);
      blobs_written = WriteChangedBlobs();
      UpdateBlobFields(current, true);
    } else if (text_index) {
      UnindexRecordText(current);
    }
    WriteStep(22);

    TRecordPin pin;
    data.GetRecord(nullptr, slot, false, false, true, pin);
    if (!pin) cursor_.Fail(ENGINE_FILECORRUPT);
    const std::span<std::uint8_t> bytes = pin->EditBuffer();
    std::memcpy(bytes.data(), current, std::min(bytes.size(), cursor_.record_buffer_.size()));
    data.DeleteSlot(*pin);
    WriteStep(23);
    journal.Commit();
    committed = true;
    // The buffers the delete opened to empty the blobs are written; they go.
    if (cursor_.blob_buffers_.size() > write_blob_states_.size())
      cursor_.blob_buffers_.resize(write_blob_states_.size());
  }
  cursor_.FinishWrite(false, false, true, true, blobs_written);
  UseIndex(noted);
  // As after an append: the view drops the record, moving the cursor or not.
  cursor_.RemoveRecordFromSets(slot);
  if (reposition) Resync();
  cleanup.Dismiss();
  cursor_.UnlockRecord(slot);
  if (write_lock) cursor_.locked_record_ = held;
  bracket.End();
}

}  // namespace engine
