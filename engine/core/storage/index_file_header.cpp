// The index file's life cycle, its header on disk and the header values.
//
// File layout: page 0 is the header, page n (from 1) occupies bytes n x 4096
// to n x 4096 + 4095. In an encrypted table the header and every page are
// scrambled as whole 4096-byte units with the record key when written and
// unscrambled when read.
//
// Header, 4096 bytes, little-endian:
//     0   4  ChangeCount     int32, raised by one at every header write
//     4   4  -               reserved, zero
//     8   1  Version         5; any other value is refused (12035)
//     9   4  NextPage        int32, page count + 1 (1 for a new file)
//    13   1  IndexCount      secondary indexes, 0..30 (slots 1..IndexCount)
//    14 3960 Slots           33 TEngineIndexDesc of 120 bytes, slot s at 14 + 120 x s:
//                              0      the primary index (empty name, unique)
//                              1..30  the secondary indexes in creation order
//                              31     "Sys Deleted" (KeySize 5, no fields, Compression 0)
//                              32     "Sys Text" (KeySize 68, Compression 3)
//                            slots past IndexCount may park the descriptor
//                            (and free chain) of an index removed earlier
//  3974   4  RecordCount     int32, active records of the table
//  3978   1  NoPrimaryIndex  1: no primary index of its own; slot 0 is empty
//  3979   1  HeaderChanged   the writer's flag when writing; readers ignore it
//  3980 116  -               reserved, zero
//
// Temporary indexes live in the header in memory only: the copy written has
// their slots zeroed and IndexCount lowered.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>

#include "engine/core/storage/index_file.h"
#include "engine/files/scrambler.h"

namespace engine {

namespace {

// The seed of a table object's lock-number draws: from a generator of the
// thread, seeded once from the system's entropy (opening the entropy device
// for every table object cost as much as opening the table's files).
std::uint32_t NextLockSeed() {
  thread_local std::mt19937 seeds(std::random_device{}());
  return static_cast<std::uint32_t>(seeds());
}

}  // namespace

TIndexFile::TIndexFile(TTableContext& table) : table_(table), pool_(*this), lock_random_(NextLockSeed()) {
  for (auto& slot : slots_) slot.capacity = BufferLimit();
}

TIndexFile::~TIndexFile() { Close(); }

// ---- Life cycle -------------------------------------------------------------

void TIndexFile::Open() {
  if (IsOpen()) return;
  TFileHandler::Open();
  try {
    ReadHeader();
    CheckVersion();
    if (header_.IndexCount > kMaxIndexCountInHeader) table_.Fail(ENGINE_HEADERCORRUPT);
  } catch (...) {
    TFileHandler::Close();
    throw;
  }
}

void TIndexFile::Close() {
  if (!IsOpen()) return;
  SaveWholeHeader();
  for (int s = header_.IndexCount; s >= 0; --s) {
    if (s < static_cast<int>(kIndexSlotCount) && header_.Slots[s].Temporary != 0) {
      header_.Slots[s] = TEngineIndexDesc{};
      if (header_.IndexCount > 0) --header_.IndexCount;
    }
  }
  DropPages(true);
  DiscardTempFile();
  DropPages(false);
  TFileHandler::Close();
}

void TIndexFile::CreateFile() {
  TFileHandler::CreateFile();
  InitNewHeader();
}

void TIndexFile::InitNewHeader() {
  SaveWholeHeader();
  header_ = TIndexFileHeader{};
  header_.Version = kIndexFileVersion;
  header_.NextPage = 1;
  PutShortString(header_.Slots[kRecordIdIndexSlot].Name, kRecordIdIndexName);
  header_.Slots[kRecordIdIndexSlot].KeySize = 5;
  header_.Slots[kRecordIdIndexSlot].Compression = icNone;
  PutShortString(header_.Slots[kTextIndexSlot].Name, kTextIndexName);
  header_.Slots[kTextIndexSlot].KeySize = 68;
  header_.Slots[kTextIndexSlot].Compression = icFull;
  header_.RecordCount = 0;
  MarkChanged();
}

// ---- Header I/O ----------------------------------------------------------------

void TIndexFile::ReadHeaderBytes(TIndexFileHeader& into) {
  ResizeBuffer(kIndexHeaderSize, kIndexHeaderSize, read_buffer_);
  {
    TFileObjectLock hold = LockFile();
    Seek(kSeekFromBeginning, 0);
    Read(read_buffer_.data(), kIndexHeaderSize);
  }
  if (table_.IsEncrypted()) UnscrambleBlock(read_buffer_.data(), kIndexHeaderSize, kRecordScrambleKey);
  std::memcpy(&into, read_buffer_.data(), kIndexHeaderSize);
}

void TIndexFile::ReadHeader() {
  ReadHeaderBytes(header_);
  header_changed_ = false;
  if (journal_.Active()) journal_.RetakeHeader(JournalHeaderNow());
}

bool TIndexFile::ReloadHeaderIfChanged() {
  TIndexFileHeader fresh;
  ReadHeaderBytes(fresh);
  if (fresh.ChangeCount == header_.ChangeCount) return false;
  // Temporary indexes are this process's own: they survive a reload.
  SaveWholeHeader();
  TIndexFileHeader old = header_;
  header_ = fresh;
  if (header_.IndexCount <= kMaxSecondaryIndexes) {
    for (std::size_t s = 1; s <= kMaxSecondaryIndexes; ++s) {
      if (old.Slots[s].Temporary != 0 && s == static_cast<std::size_t>(header_.IndexCount) + 1) {
        header_.Slots[s] = old.Slots[s];
        ++header_.IndexCount;
      }
    }
  }
  header_changed_ = false;
  return true;
}

void TIndexFile::ZeroTemporarySlots(TIndexFileHeader& header) const {
  int top = std::min<int>(header.IndexCount, kIndexSlotCount - 1);
  for (int s = top; s >= 0; --s) {
    if (header.Slots[s].Temporary != 0) {
      header.Slots[s] = TEngineIndexDesc{};
      if (header.IndexCount > 0) --header.IndexCount;
    }
  }
}

bool TIndexFile::WriteHeader(bool force) {
  if (!force && !header_changed_) return false;
  if (journal_.Active()) return false;  // a write journal keeps every change in memory
  ++header_.ChangeCount;
  header_.HeaderChanged = header_changed_ ? 1 : 0;
  // Temporary slots are not written: only a header that has one, or a
  // scrambled one, goes through a copy; else the header is written from
  // itself.
  const int top = std::min<int>(header_.IndexCount, kIndexSlotCount - 1);
  bool temporary = false;
  for (int s = 0; s <= top && !temporary; ++s) temporary = header_.Slots[s].Temporary != 0;
  const std::uint8_t* bytes = reinterpret_cast<const std::uint8_t*>(&header_);
  if (temporary || table_.IsEncrypted()) {
    ResizeBuffer(kIndexHeaderSize, kIndexHeaderSize, write_buffer_);
    if (temporary) {
      TIndexFileHeader copy = header_;
      ZeroTemporarySlots(copy);
      std::memcpy(write_buffer_.data(), &copy, kIndexHeaderSize);
    } else {
      std::memcpy(write_buffer_.data(), &header_, kIndexHeaderSize);
    }
    if (table_.IsEncrypted()) ScrambleBlock(write_buffer_.data(), kIndexHeaderSize, kRecordScrambleKey);
    bytes = write_buffer_.data();
  }
  {
    TFileObjectLock hold = LockFile();
    Seek(kSeekFromBeginning, 0);
    // Neither the buffer nor the header changes before the flush's writes
    // are made (a flush writes the header once, after its pages).
    WriteHeld(bytes, kIndexHeaderSize);
  }
  table_.SetWritten();
  header_changed_ = false;
  return true;
}

void TIndexFile::BumpChangeCount() {
  SaveWholeHeader();
  ++header_.ChangeCount;
  MarkChanged();
  table_.SetWritten();
}


namespace {

// A header of this version whose indexes hold no page and no record: the
// definitions stay.
void EmptyTrees(TIndexFileHeader& header) {
  header.Version = kIndexFileVersion;
  header.NextPage = 1;
  header.RecordCount = 0;
  for (auto& slot : header.Slots) {
    slot.RootPage = 0;
    slot.FreePage = 0;
    slot.DataRootPage = 0;
  }
}

}  // namespace

void TIndexFile::Truncate() {
  {
    TFileObjectLock hold = LockFile();
    Seek(kSeekFromBeginning, kIndexHeaderSize);
    Write(nullptr, 0);
  }
  if (table_.Settings().ForceBufferFlush) Flush();
  SaveWholeHeader();
  EmptyTrees(header_);
  MarkChanged();
}

void TIndexFile::AdoptDefinitions(const TIndexFileHeader& header) {
  SaveWholeHeader();
  const std::int32_t change_count = header_.ChangeCount;
  header_ = header;
  header_.ChangeCount = change_count;
  EmptyTrees(header_);
  MarkChanged();
}

void TIndexFile::CheckVersion() const {
  if (header_.Version != kIndexFileVersion) table_.Fail(ENGINE_OLDVERSION);
}

void TIndexFile::ReadRemoteHeader(std::span<const std::uint8_t> bytes) {
  if (bytes.size() != kIndexHeaderSize) table_.Fail(ENGINE_HEADERCORRUPT);
  SaveWholeHeader();
  std::memcpy(&header_, bytes.data(), kIndexHeaderSize);
  header_changed_ = false;
}

void TIndexFile::ReadRemoteRecordCount(std::int32_t record_count) { header_.RecordCount = record_count; }

// ---- Header values --------------------------------------------------------------

TEngineIndexDesc& TIndexFile::Slot(std::size_t slot) {
  if (slot >= kIndexSlotCount) table_.Fail(ENGINE_INDEXCORRUPT);
  return header_.Slots[slot];
}

const TEngineIndexDesc& TIndexFile::Slot(std::size_t slot) const {
  if (slot >= kIndexSlotCount) table_.Fail(ENGINE_INDEXCORRUPT);
  return header_.Slots[slot];
}

// The header's fields are packed: they are compared and assigned by value,
// never bound to references.
#define ENGINE_SET_IF_DIFFERENT(field, value)   \
  do {                                          \
    const auto new_value_ = (value);            \
    if ((field) != new_value_) {                \
      (field) = new_value_;                     \
      MarkChanged();                            \
    }                                           \
  } while (false)
// The same for a field a write journal saves only with the whole header.
#define ENGINE_SET_SAVED_IF_DIFFERENT(field, value) \
  do {                                              \
    const auto new_value_ = (value);                \
    if ((field) != new_value_) {                    \
      SaveWholeHeader();                            \
      (field) = new_value_;                         \
      MarkChanged();                                \
    }                                               \
  } while (false)

void TIndexFile::SetRecordCount(std::int32_t count) { ENGINE_SET_IF_DIFFERENT(header_.RecordCount, count); }

void TIndexFile::IncRecordCount() {
  ++header_.RecordCount;
  MarkChanged();
}

void TIndexFile::DecRecordCount() {
  --header_.RecordCount;
  MarkChanged();
}

void TIndexFile::SetIndexCount(std::uint8_t count) { ENGINE_SET_SAVED_IF_DIFFERENT(header_.IndexCount, count); }

void TIndexFile::SetNoPrimaryIndex(bool no_primary_index) {
  const std::uint8_t flag = no_primary_index ? 1 : 0;
  ENGINE_SET_SAVED_IF_DIFFERENT(header_.NoPrimaryIndex, flag);
  if (!no_primary_index) return;
  // Clear slot 0's definition; its free chain and data pages stay.
  TEngineIndexDesc& slot = header_.Slots[kPrimaryIndexSlot];
  TEngineIndexDesc cleared{};
  std::memcpy(cleared.Name + 1, slot.Name + 1, sizeof slot.Name - 1);  // only the length byte goes
  cleared.FreePage = slot.FreePage;
  cleared.DropFlag = slot.DropFlag;
  cleared.DataRootPage = slot.DataRootPage;
  if (std::memcmp(&cleared, &slot, sizeof slot) != 0) {
    SaveWholeHeader();
    slot = cleared;
    MarkChanged();
  }
}

std::uint32_t TIndexFile::GetRootPage(std::uint8_t slot) const {
  return static_cast<std::uint32_t>(Slot(slot).RootPage);
}

void TIndexFile::SetRootPage(std::uint8_t slot, std::uint32_t page_no) {
  ENGINE_SET_SAVED_IF_DIFFERENT(Slot(slot).RootPage, static_cast<std::int32_t>(page_no));
}

std::int32_t TIndexFile::GetDataRootPage(std::size_t slot) const { return Slot(slot).DataRootPage; }

void TIndexFile::SetDataRootPage(std::size_t slot, std::int32_t page_no) {
  ENGINE_SET_SAVED_IF_DIFFERENT(Slot(slot).DataRootPage, page_no);
}

std::int32_t TIndexFile::GetFreePage(std::size_t slot) const {
  std::int32_t head = Slot(slot).FreePage;
  return head != 0 ? head : GetNextPage(slot);
}

void TIndexFile::SetFreePage(std::size_t slot, std::int32_t page_no) {
  ENGINE_SET_SAVED_IF_DIFFERENT(Slot(slot).FreePage, page_no);
}

bool TIndexFile::IsTemporarySlot(std::size_t slot) const { return Slot(slot).Temporary != 0; }

std::int32_t TIndexFile::GetNextPage(std::size_t slot) const {
  return IsTemporarySlot(slot) ? temp_next_page_ : header_.NextPage;
}

void TIndexFile::SetNextPage(std::size_t slot, std::int32_t page_no) {
  if (IsTemporarySlot(slot)) {
    temp_next_page_ = page_no;
    return;
  }
  ENGINE_SET_IF_DIFFERENT(header_.NextPage, page_no);
}

#undef ENGINE_SET_SAVED_IF_DIFFERENT
#undef ENGINE_SET_IF_DIFFERENT

bool TIndexFile::ValidPageNo(std::size_t slot, std::int32_t page_no) const {
  return page_no == 0 || (page_no >= 1 && page_no < GetNextPage(slot));
}

}  // namespace engine
