// TDataFile: record buffering, block reads, run writes and the free slot
// chain.
//
// Buffered records sit in `buffered_`, a hash table by slot number
// (numbered_map.h), and in the recency list from newest_ (last used) to
// oldest_. A record is reusable when it is neither Modified nor in use;
// only reusable records are reloaded, recycled or evicted. A record counts as buffered
// (TRecord::listed_) from LinkNewest to Unlink; reusable_count_ holds how
// many buffered records are reusable and dirty_ lists the Modified ones:
// TRecord reports every change of its Modified flag or use count, so
// neither eviction nor a write walks the whole buffer.
#include <algorithm>
#include <cstring>

#include "engine/core/storage/data_file.h"
#include "engine/files/scrambler.h"

namespace engine {
namespace {

// Longest single write of a run; a longer run is split into several writes.
constexpr std::int64_t kMaxRunBytes = 1 << 20;
// How often TakeInsertRecord starts again when the table changed under it.
constexpr int kInsertAttempts = 16;

// Marks the file range of a block read for its duration.
class TBlockRange {
 public:
  TBlockRange(std::int64_t& start, std::int64_t& length, std::int64_t block_start, std::int64_t block_length)
      : start_(start), length_(length) {
    start_ = block_start;
    length_ = block_length;
  }
  ~TBlockRange() {
    start_ = 0;
    length_ = 0;
  }
  TBlockRange(const TBlockRange&) = delete;
  TBlockRange& operator=(const TBlockRange&) = delete;

 private:
  std::int64_t& start_;
  std::int64_t& length_;
};

}  // namespace

void TDataFile::RequireRecordSize() const {
  if (!pool_) table_->Fail(ENGINE_FILECORRUPT);  // a remote table buffers no records
  if (header_.RecordSize < kFirstFieldOffset) table_->Fail(ENGINE_HEADERCORRUPT);
}

void TDataFile::CheckAppendAllowed(std::int32_t slot) const {
  if (slot > kMaxRecordSlots || DescriptorAreaEnd() + static_cast<std::int64_t>(slot) * header_.RecordSize > kMaxDataFileBytes)
    table_->Fail(ENGINE_TABLEFULL);
}

// ---- Recency list, hash map and changed records ----------------------------------------

void TDataFile::NoteDirty(TRecord* record, bool dirty) {
  if (dirty) dirty_.Add(record);
  else dirty_.Remove(record);
  SetSlotBit(changed_bits_, record->RecordNo(), dirty);
}

void TDataFile::LinkNewest(TRecord* record) {
  if (!record->listed_) {
    record->listed_ = true;
    if (record->Reusable()) ++reusable_count_;
    if (record->Modified()) NoteDirty(record, true);
  }
  record->newer_ = nullptr;
  record->older_ = newest_;
  if (newest_ != nullptr) newest_->newer_ = record;
  newest_ = record;
  if (oldest_ == nullptr) oldest_ = record;
}

void TDataFile::Unlink(TRecord* record) {
  if (record->older_ != nullptr) record->older_->newer_ = record->newer_;
  else if (oldest_ == record) oldest_ = record->newer_;
  if (record->newer_ != nullptr) record->newer_->older_ = record->older_;
  else if (newest_ == record) newest_ = record->older_;
  record->older_ = record->newer_ = nullptr;
  if (record->listed_) {
    record->listed_ = false;
    if (record->Reusable()) --reusable_count_;
    NoteDirty(record, false);
  }
}

void TDataFile::TouchNewest(TRecord* record) {
  if (newest_ == record) return;
  // Moved within the list: it stays buffered (listed, counted, dirty or not).
  if (record->older_ != nullptr) record->older_->newer_ = record->newer_;
  else if (oldest_ == record) oldest_ = record->newer_;
  if (record->newer_ != nullptr) record->newer_->older_ = record->older_;
  record->newer_ = nullptr;
  record->older_ = newest_;
  if (newest_ != nullptr) newest_->newer_ = record;
  newest_ = record;
  if (oldest_ == nullptr) oldest_ = record;
}

void TDataFile::SetSlotBit(std::vector<std::uint64_t>& bits, std::int32_t slot, bool set) {
  if (slot < 0) return;  // never looked up by its bit
  const auto word = static_cast<std::size_t>(slot) / 64;
  const std::uint64_t bit = std::uint64_t{1} << (slot % 64);
  if (word >= bits.size()) {
    if (!set) return;
    bits.resize(std::max(word + 1, bits.size() * 2), 0);
  }
  if (set) bits[word] |= bit;
  else bits[word] &= ~bit;
}

void TDataFile::MarkBuffered(std::int32_t slot, bool buffered) { SetSlotBit(buffered_bits_, slot, buffered); }

TRecord* TDataFile::FindBuffered(std::int32_t slot) {
  if (newest_ != nullptr && newest_->RecordNo() == slot) return newest_;
  if (slot >= 0 && !SlotBit(buffered_bits_, slot)) return nullptr;
  const auto it = buffered_.find(slot);
  return it != buffered_.end() ? it->second.get() : nullptr;
}

std::unique_ptr<TRecord> TDataFile::RemoveBuffered(TRecord* record) {
  const auto it = buffered_.find(record->RecordNo());
  if (it == buffered_.end() || it->second.get() != record) table_->Fail(ENGINE_FILECORRUPT);
  Unlink(record);
  std::unique_ptr<TRecord> owned = std::move(it->second);
  buffered_.erase(it);
  MarkBuffered(owned->RecordNo(), false);
  return owned;
}

TRecord* TDataFile::NewBufferedRecord(std::int32_t slot, bool loading) {
  if (FindBuffered(slot) != nullptr) table_->Fail(ENGINE_FILECORRUPT);
  std::unique_ptr<TRecord> record;
  if (static_cast<std::int64_t>(buffered_.size()) >= buffer_limit_) {
    // A full buffer gives up its oldest reusable record, whose object (and
    // buffer) the new one takes over as it is.
    record = TakeOldestReusable();
    if (!record && !table_->TransactionLockHeld()) {
      WriteRecords();
      record = TakeOldestReusable();
    }
    // Every buffered record is changed or in use (a transaction): grow.
    if (static_cast<std::int64_t>(buffered_.size()) >= buffer_limit_) buffer_limit_ += kBufferLimitStep;
  }
  bool cleared = false;
  if (record) {
    record->SetSize(GetRecordSize());
    record->ClearUse();
  } else {
    record = pool_->Pop();
    cleared = true;
  }
  record->record_no_ = slot;
  // A pooled record comes cleared: a new slot's only needs its link.
  if (!loading) {
    if (cleared) record->SetRecordNo(slot);
    else record->Clear(false);
  }
  TRecord* raw = record.get();
  buffered_.emplace(slot, std::move(record));
  MarkBuffered(slot, true);
  LinkNewest(raw);
  return raw;
}

std::unique_ptr<TRecord> TDataFile::TakeOldestReusable() {
  if (reusable_count_ == 0) return nullptr;
  for (TRecord* record = oldest_; record != nullptr; record = record->newer_) {
    if (record->Reusable()) return RemoveBuffered(record);
  }
  return nullptr;
}

std::size_t TDataFile::EvictOldest(std::size_t count) {
  // No record can go (a transaction or bulk insert keeps them all changed):
  // answer at once instead of walking the whole buffer.
  count = std::min(count, reusable_count_);
  std::size_t evicted = 0;
  for (TRecord* record = oldest_; record != nullptr && evicted < count;) {
    TRecord* newer = record->newer_;
    if (record->Reusable()) {
      std::unique_ptr<TRecord> owned = RemoveBuffered(record);
      pool_->Push(owned);
      ++evicted;
    }
    record = newer;
  }
  return evicted;
}

// ---- Reading ---------------------------------------------------------------------------------

bool TDataFile::GetRecord(TFileCursor* cursor, std::int32_t slot, bool read_ahead, bool cursor_order, bool forward,
                          TRecordPin& pin) {
  pin.Release();
  RequireRecordSize();
  if (slot <= 0) table_->Fail(ENGINE_FILECORRUPT);
  if (slot == header_.NextSlot) {
    CheckAppendAllowed(slot);
    if (journal_.Active()) JournalNewSlot(slot);
    TRecord* record = NewBufferedRecord(slot, false);
    record->AddUse();
    pin = TRecordPin(*this, record);
    ++header_.NextSlot;
    MarkHeaderChanged();
    return true;
  }
  if (TRecord* record = FindBuffered(slot)) {
    if (journal_.Active()) JournalRecord(*record);
    TouchNewest(record);
    record->AddUse();
    pin = TRecordPin(*this, record);
    return true;
  }
  if (!table_->Settings().StrictChangeDetection && cursor != nullptr && cursor->BeginReadLocked()) return false;
  const std::int32_t count = BlockReadCount(cursor, slot, read_ahead, cursor_order, forward, records_per_block_);
  TRecord* record = ReadBlock(slot, count, forward);
  if (record == nullptr || record->RecordNo() != slot) table_->Fail(ENGINE_FILECORRUPT);
  if (journal_.Active()) JournalRecord(*record);
  TouchNewest(record);
  record->AddUse();
  pin = TRecordPin(*this, record);
  return true;
}

bool TDataFile::PeekRecord(TFileCursor* cursor, std::int32_t slot, bool forward,
                           std::span<const std::uint8_t>& bytes, bool read_ahead) {
  RequireRecordSize();
  if (slot <= 0) table_->Fail(ENGINE_FILECORRUPT);
  // A write journal saves every record taken and an append creates its
  // slot: those take the buffered way.
  if (journal_.Active() || slot >= header_.NextSlot) {
    TRecordPin pin;
    if (!GetRecord(cursor, slot, read_ahead, true, forward, pin)) return false;
    bytes = pin->GetBuffer();  // stays buffered after the pin goes: nothing runs in between
    return true;
  }
  const std::int32_t size = header_.RecordSize;
  std::uint8_t* kept = KeptSlot(slot);
  // A slot of the kept block is taken from the block unless its buffered
  // record holds a change: the others hold what the block holds.
  if (kept == nullptr || SlotBit(changed_bits_, slot)) {
    if (TRecord* record = FindBuffered(slot)) {
      TouchNewest(record);
      bytes = record->GetBuffer();
      return true;
    }
  }
  if (kept == nullptr) {
    if (!table_->Settings().StrictChangeDetection && cursor != nullptr && cursor->BeginReadLocked()) return false;
    std::int32_t first = 0;
    // A walk that goes on from the block read before reads more at once;
    // its first read is a block, as any read. Going on includes passing
    // over a few slots the walk does not show (a filter's hidden records):
    // less than a block beyond the one read before.
    const std::int32_t gap = forward ? slot - (kept_first_ + kept_count_) : kept_first_ - 1 - slot;
    const bool follows = kept_count_ > 0 && gap >= 0 && gap < records_per_block_;
    const std::int32_t most = follows ? RecordsPerWalkRead() : records_per_block_;
    const std::int32_t count = BlockReadCount(cursor, slot, read_ahead, true, forward, most);
    const std::int32_t whole = ReadBlockBytes(slot, count, forward, first);
    if (slot - first >= whole) table_->Fail(ENGINE_FILECORRUPT);
    kept = block_buffer_.data() + static_cast<std::ptrdiff_t>(slot - first) * size;
    // The record the reader stands on is buffered, as a read buffers it.
    NewBufferedRecord(slot, true)->LoadUnscrambled(kept);
  }
  // As a record loads: an active record's link is its own slot.
  const std::span<std::uint8_t> slot_bytes(kept, static_cast<std::size_t>(size));
  if (GetRecordStatus(slot_bytes) == kRecordActive) SetRecordLink(slot_bytes, slot);
  bytes = slot_bytes;
  return true;
}

std::int32_t TDataFile::RecordsPerWalkRead() const {
  // A copy: the header is packed, and std::max binds references.
  const std::int32_t record_size = header_.RecordSize;
  return std::max(records_per_block_, static_cast<std::int32_t>(kWalkReadBytes / std::max(1, record_size)));
}

std::int32_t TDataFile::BlockReadCount(TFileCursor* cursor, std::int32_t slot, bool read_ahead, bool cursor_order,
                                       bool forward, std::int32_t most) const {
  std::int32_t count = 1;
  if (read_ahead) {
    count = cursor_order && cursor != nullptr ? cursor->ReadAheadCount(most, forward)
                                              : std::min(most, header_.NextSlot - slot);
  }
  // Never more than `most`, never before slot 1, never past the last slot
  // the header knows (when the asked slot is one of them).
  count = std::clamp(count, 1, std::max(1, most));
  if (forward) {
    if (slot < header_.NextSlot) count = std::min(count, header_.NextSlot - slot);
  } else {
    count = std::min(count, slot);
  }
  return count;
}

std::uint8_t* TDataFile::KeptSlot(std::int32_t slot) {
  if (slot < kept_first_ || slot - kept_first_ >= kept_count_ || slot >= header_.NextSlot) return nullptr;
  return block_buffer_.data() + static_cast<std::ptrdiff_t>(slot - kept_first_) * header_.RecordSize;
}

std::int32_t TDataFile::ReadBlockBytes(std::int32_t slot, std::int32_t count, bool forward, std::int32_t& first) {
  const std::int32_t size = header_.RecordSize;
  first = forward ? slot : slot - count + 1;
  const std::int32_t bytes = count * size;  // at most max(kWalkReadBytes, 65535)
  kept_count_ = 0;
  ResizeBuffer(bytes, kIoBufferStep, block_buffer_);
  const TBlockRange range(block_start_, block_length_, SlotPosition(first), bytes);

  const std::int32_t got = ReadAt(block_start_, block_buffer_.data(), bytes, true);
  if (got < 0) table_->Fail(ENGINE_READERR);
  if (got < bytes) {
    // Slots past the end of the file exist only in the buffers (appended, not
    // written yet). The short read is accepted when the asked slot came whole.
    const std::int64_t asked_end = static_cast<std::int64_t>(slot - first + 1) * size;
    const bool accepted = ((InMemory() || table_->TransactionLockHeld()) && table_->IsWritten()) || got >= asked_end;
    if (!accepted) table_->Fail(ENGINE_READERR);
  }
  const std::int32_t whole = got / size;
  if (IsEncrypted()) {
    for (std::int32_t i = 0; i < whole; ++i)
      UnscrambleBlock(block_buffer_.data() + static_cast<std::ptrdiff_t>(i) * size, static_cast<std::uint32_t>(size),
                      kRecordScrambleKey);
    unscrambled_ += static_cast<std::size_t>(whole);
  }
  kept_first_ = first;
  kept_count_ = whole;
  return whole;
}

TRecord* TDataFile::ReadBlock(std::int32_t slot, std::int32_t count, bool forward) {
  const std::int32_t size = header_.RecordSize;
  std::int32_t first = 0;
  const std::int32_t whole = ReadBlockBytes(slot, count, forward, first);

  // Load from the far end of the block back to the asked slot, so that the
  // asked slot is loaded last and no other load of this block recycles it,
  // and the slots nearest to it are the ones that stay buffered.
  TRecord* asked = nullptr;
  for (std::int32_t step = 0; step < count; ++step) {
    const std::int32_t index = forward ? count - 1 - step : step;
    if (index >= whole) continue;
    const std::int32_t n = first + index;
    std::uint8_t* bytes_of_slot = block_buffer_.data() + static_cast<std::ptrdiff_t>(index) * size;
    TRecord* record = FindBuffered(n);
    if (record == nullptr) {
      record = NewBufferedRecord(n, true);
      record->LoadUnscrambled(bytes_of_slot);
    } else if (record->Reusable()) {
      record->LoadUnscrambled(bytes_of_slot);
    }
    if (n == slot) asked = record;
  }
  return asked;
}

void TDataFile::ReleaseRecord(TRecord* record) {
  if (record == nullptr) return;
  record->ReleaseUse();
  if (!record->detached_ || record->UseCount() > 0) return;
  const auto it = std::find_if(detached_.begin(), detached_.end(),
                               [record](const std::unique_ptr<TRecord>& r) { return r.get() == record; });
  if (it == detached_.end()) return;
  std::unique_ptr<TRecord> owned = std::move(*it);
  detached_.erase(it);
  owned->detached_ = false;
  pool_->Push(owned);
}

// ---- Writing -----------------------------------------------------------------------------------

bool TDataFile::WriteRecords() {
  if (!pool_) return false;
  if (journal_.Active()) return false;  // a write journal keeps every change in memory
  const std::int64_t size = header_.RecordSize;
  write_list_.clear();
  // Room for every changed record at once: a commit after a bulk insert
  // lists 100,000 of them, and a list grown by doubling touches twice the
  // fresh memory of the last size.
  write_list_.reserve(dirty_.size());
  for (TRecord* record : dirty_) {
    if (record->UseCount() > 0) continue;
    const std::int64_t start = SlotPosition(record->RecordNo());
    const bool in_block = block_length_ > 0 && start < block_start_ + block_length_ && start + size > block_start_;
    if (!in_block) write_list_.push_back(record);
  }
  if (write_list_.empty()) return false;
  // Appended records were changed in slot order: a flush after a bulk
  // insert finds them sorted already.
  const auto by_slot = [](const TRecord* a, const TRecord* b) { return a->RecordNo() < b->RecordNo(); };
  if (!std::is_sorted(write_list_.begin(), write_list_.end(), by_slot))
    std::sort(write_list_.begin(), write_list_.end(), by_slot);
  const std::size_t per_write = static_cast<std::size_t>(std::max<std::int64_t>(1, kMaxRunBytes / std::max<std::int64_t>(size, 1)));
  std::size_t i = 0;
  while (i < write_list_.size()) {
    std::size_t j = i + 1;
    while (j < write_list_.size() && j - i < per_write && write_list_[j]->RecordNo() == write_list_[j - 1]->RecordNo() + 1)
      ++j;
    const std::int64_t bytes = static_cast<std::int64_t>(j - i) * size;
    TEngineBuffer& run = table_->RunBuffer();
    ResizeBuffer(bytes, kIoBufferStep, run);
    for (std::size_t k = i; k < j; ++k) {
      TRecord* record = write_list_[k];
      if (record->Size() != size) record->SetSize(static_cast<std::uint16_t>(size));
      record->StoreTo(run.data() + static_cast<std::ptrdiff_t>(k - i) * size);
    }
    WriteAt(SlotPosition(write_list_[i]->RecordNo()), run.data(), static_cast<std::int32_t>(bytes));
    table_->SetWritten();
    i = j;
  }
  write_list_.clear();
  return true;
}

void TDataFile::DiscardRecords() {
  kept_count_ = 0;
  // Only the bits of buffered slots are set: clearing theirs clears the
  // whole bitmap without writing every word of it (a table of 100,000
  // slots has 1,563, and a change by another user discards every time).
  // The walk and the clear stop at the last buffered record: the table of
  // them, grown for a full buffer, often holds a few.
  auto it = buffered_.begin();
  for (std::size_t left = buffered_.size(); left > 0; --left) {
    // The next entry is looked for only while one is left.
    if (left < buffered_.size()) ++it;
    auto& [slot, record] = *it;
    MarkBuffered(static_cast<std::int32_t>(slot), false);
    // A changed record is always buffered: its bit goes with it.
    SetSlotBit(changed_bits_, static_cast<std::int32_t>(slot), false);
    record->older_ = record->newer_ = nullptr;
    record->listed_ = false;
    record->dirty_index_ = -1;
    if (record->UseCount() > 0) {
      // Still held by a caller: it leaves the buffers now and returns to the
      // pool when the caller gives it back.
      record->detached_ = true;
      detached_.push_back(std::move(record));
    } else if (pool_) {
      pool_->Push(record);
    }
  }
  buffered_.clear();
  dirty_.clear();
  reusable_count_ = 0;
  newest_ = oldest_ = nullptr;
  if (journal_.Active()) journal_.Restart(header_);
}

std::int64_t TDataFile::SettingsBufferLimit() const {
  const TStorageSettings& settings = table_->Settings();
  const std::uint32_t by_size =
      header_.RecordSize == 0 ? settings.MaxDataBufferCount : settings.MaxDataBufferSize / header_.RecordSize;
  return std::max<std::int64_t>(1, std::min(by_size, settings.MaxDataBufferCount));
}

bool TDataFile::BuffersOutgrown() const {
  if (!pool_) return false;
  const std::int64_t limit = SettingsBufferLimit();
  return static_cast<std::int64_t>(buffered_.size()) > limit + std::max<std::int64_t>(kBufferLimitStep, limit / 4);
}

void TDataFile::TrimBuffers() {
  if (!pool_) return;
  const std::int64_t limit = SettingsBufferLimit();
  // The oldest reusable records go first; outside a transaction the
  // changed ones are then written and the oldest of those go too.
  for (int round = 0; round < 2 && static_cast<std::int64_t>(buffered_.size()) > limit; ++round) {
    if (round == 1) {
      if (table_->TransactionLockHeld()) break;
      WriteRecords();
    }
    EvictOldest(static_cast<std::size_t>(static_cast<std::int64_t>(buffered_.size()) - limit));
  }
  buffer_limit_ = static_cast<std::int32_t>(std::max<std::int64_t>(static_cast<std::int64_t>(buffered_.size()), limit));
}

// ---- Free slots --------------------------------------------------------------------------------

std::int32_t TDataFile::GetInsertSlot() const {
  return header_.FreeSlot != 0 && table_->HasOwnPrimaryIndex() ? header_.FreeSlot : header_.NextSlot;
}

TRecordPin TDataFile::TakeInsertRecord(TFileCursor* cursor) {
  TRecordPin pin;
  for (int attempt = 0; attempt < kInsertAttempts; ++attempt) {
    const std::int32_t slot = GetInsertSlot();
    const bool reuse = slot != header_.NextSlot;
    // A free chain that points outside the slots is damaged.
    if (reuse && (slot < 1 || slot >= header_.NextSlot)) table_->Fail(ENGINE_FILECORRUPT);
    if (!GetRecord(cursor, slot, false, false, true, pin)) continue;  // changed: look again
    if (reuse) {
      // Only a deleted slot may be on the chain, and its link must stay
      // inside the slots; this also ends a loop in the chain.
      const std::int32_t next = pin->GetNextFree();
      if (!pin->IsDeleted() || next < 0 || next >= header_.NextSlot || next == slot)
        table_->Fail(ENGINE_FILECORRUPT);
    }
    header_.FreeSlot = pin->GetNextFree();
    MarkHeaderChanged();
    return pin;
  }
  table_->Fail(ENGINE_FILECORRUPT);
}

void TDataFile::DeleteSlot(TRecord& record) {
  const std::int32_t slot = record.RecordNo();
  if (slot < 1 || slot >= header_.NextSlot) table_->Fail(ENGINE_FILECORRUPT);
  // Deleting a slot twice would link it to itself.
  if (record.IsDeleted()) table_->Fail(ENGINE_KEYORRECDELETED);
  if (journal_.Active()) JournalRecord(record);  // taken before the journal began
  const std::int32_t insert_slot = GetInsertSlot();
  record.SetDeleted();
  record.SetNextFree(insert_slot != header_.NextSlot ? insert_slot : 0);
  header_.FreeSlot = slot;
  MarkHeaderChanged();
}

}  // namespace engine
