// TDataFile: the write journal of the data file (write_journal.h). A record
// slot is saved the first time GetRecord hands it out while the journal is
// active: its Size bytes as they are in the buffer and its Modified flag, or
// "created" when GetRecord appends it at NextSlot. The header (NextSlot,
// FreeSlot, LastAutoInc, LastBlobStamp, HeaderChanged...) is saved whole at
// Begin.
#include <algorithm>
#include <cstring>

#include "engine/core/storage/data_file.h"

namespace engine {

void TDataFile::CheckInsertAllowed() const {
  if (remote_) return;  // the server checks its own files
  RequireRecordSize();
  const std::int32_t slot = GetInsertSlot();
  if (slot == header_.NextSlot) CheckAppendAllowed(slot);
}

void TDataFile::BeginJournal() noexcept { journal_.Begin(header_); }

void TDataFile::CommitJournal() noexcept { journal_.End(); }

void TDataFile::JournalNewSlot(std::int32_t slot) {
  const auto key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(slot));
  if (journal_.Saved(key)) return;
  TSavedRecord& image = journal_.Spare();
  image.created = true;
  image.modified = false;
  image.bytes.clear();
  journal_.KeepSpare(key);
}

void TDataFile::JournalRecord(const TRecord& record) {
  const auto key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(record.RecordNo()));
  if (journal_.Saved(key)) return;
  const std::span<const std::uint8_t> bytes = record.GetBuffer();
  TSavedRecord& image = journal_.Spare();  // its byte buffer is reused
  image.created = false;
  image.modified = record.Modified();
  image.bytes.assign(bytes.begin(), bytes.end());
  journal_.KeepSpare(key);
}

void TDataFile::RollbackJournal() {
  if (!journal_.Active()) return;
  // The journal ends whatever happens here: a failed restore is the open
  // table's to handle (it drops the buffers).
  struct TEndJournal {
    TWriteJournal<TDataFileHeader, TSavedRecord>& journal;
    ~TEndJournal() { journal.End(); }
  } end{journal_};

  journal_.ForEach([this](std::uint64_t key, TSavedRecord& image) {
    const auto slot = static_cast<std::int32_t>(key);
    TRecord* record = FindBuffered(slot);
    if (record == nullptr) return;  // saved clean and evicted since: the disk holds it
    if (image.created) {
      std::unique_ptr<TRecord> owned = RemoveBuffered(record);
      if (owned->UseCount() > 0) {
        // Still pinned by the failed write: it goes to the pool at its last
        // release, as after DiscardRecords.
        owned->detached_ = true;
        detached_.push_back(std::move(owned));
      } else {
        pool_->Push(owned);
      }
      return;
    }
    if (record->capacity_ < image.bytes.size()) table_->Fail(ENGINE_FILECORRUPT);
    std::memcpy(record->bytes_, image.bytes.data(), image.bytes.size());
    record->size_ = static_cast<std::uint16_t>(image.bytes.size());
    record->SetModified(image.modified);
  });
  header_ = journal_.Header();
}

}  // namespace engine
