// Reading a rollback journal back: the rollback of a failed flush and the
// recovery of a journal a dead writer left (layout: rollback_journal.cpp).

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "engine/base/errors.h"
#include "engine/core/storage/index_file.h"
#include "engine/core/storage/journal_crc.h"
#include "engine/core/storage/rollback_journal_internal.h"
#include "engine/core/storage/transaction_journal.h"
#include "engine/files/file_names.h"
#include "engine/files/support.h"

namespace engine {
namespace journal_detail {

std::uint32_t Checksum(std::uint32_t seed, const std::uint8_t* bytes, std::size_t count) {
  return JournalCrc32(seed, bytes, count);
}

namespace {

// Reads up to `count` bytes at `position`; how many came.
std::int32_t ReadAt(TFileHandler& file, std::int64_t position, std::uint8_t* bytes, std::int32_t count) {
  TFileObjectLock hold = file.LockFile();
  if (file.Seek(kSeekFromBeginning, position) != position) return 0;
  return std::max(file.Read(bytes, count, true), 0);
}

void WriteAt(TFileHandler& file, std::int64_t position, const std::uint8_t* bytes, std::int32_t count) {
  TFileObjectLock hold = file.LockFile();
  if (file.Seek(kSeekFromBeginning, position) != position) SignalEngineError(ENGINE_WRITEERR, {.table = file.FileName()});
  file.Write(bytes, count);
}

}  // namespace

bool ParseJournalHeader(const std::uint8_t* bytes, std::size_t got, TJournalHeader& header) {
  if (got < kFixedHeaderSize + 2 + 4) return false;
  if (!std::equal(kMagic.begin(), kMagic.end(), bytes)) return false;
  if (GetU32(&bytes[8]) != kVersion) return false;
  const std::size_t name_length = bytes[48] | (static_cast<std::size_t>(bytes[49]) << 8);
  const std::size_t transaction_length = bytes[40] | (static_cast<std::size_t>(bytes[41]) << 8);
  const std::size_t size = kFixedHeaderSize + 2 + name_length + transaction_length + 4;
  if (name_length > kMaxNameLength || transaction_length > kMaxTransactionNameLength || got < size) return false;
  if (GetU32(&bytes[size - 4]) != Checksum(0, bytes, size - 4)) return false;
  header.nonce = GetU32(&bytes[12]);
  for (std::size_t i = 0; i < kJournalFileCount; ++i) header.old_lengths[i] = GetI64(&bytes[16 + 8 * i]);
  header.table_name.assign(reinterpret_cast<const char*>(&bytes[50]), name_length);
  header.transaction.assign(reinterpret_cast<const char*>(&bytes[50 + name_length]), transaction_length);
  header.size = static_cast<std::int64_t>(size);
  return true;
}

bool ReadJournalHeader(TFileHandler& journal, TJournalHeader& header, std::int64_t size) {
  std::array<std::uint8_t, kMostHeaderBytes> bytes{};
  // A file shorter than the largest header is read for what it holds: a
  // read asking for more would take a second call to find the end.
  const auto wanted = static_cast<std::int32_t>(
      size >= 0 ? std::min<std::int64_t>(size, static_cast<std::int64_t>(bytes.size())) : bytes.size());
  const std::int32_t got = wanted > 0 ? ReadAt(journal, 0, bytes.data(), wanted) : 0;
  return ParseJournalHeader(bytes.data(), static_cast<std::size_t>(got), header);
}

namespace {

using TJournalReader = std::function<std::int32_t(std::int64_t position, std::uint8_t* bytes, std::int32_t count)>;

void ApplyImages(const TJournalReader& read, const std::string& journal_name, const TJournalHeader& header,
                 const TJournalFiles& files);

}  // namespace

void ApplyJournal(TFileHandler& journal, const TJournalHeader& header, const TJournalFiles& files) {
  ApplyImages([&journal](std::int64_t position, std::uint8_t* bytes,
                         std::int32_t count) { return ReadAt(journal, position, bytes, count); },
              journal.FileName(), header, files);
}

void ApplyJournalBytes(const std::vector<std::uint8_t>& journal, const TJournalHeader& header,
                       const TJournalFiles& files) {
  ApplyImages(
      [&journal](std::int64_t position, std::uint8_t* bytes, std::int32_t count) {
        const auto size = static_cast<std::int64_t>(journal.size());
        if (position < 0 || position >= size) return 0;
        const auto got = static_cast<std::int32_t>(std::min<std::int64_t>(count, size - position));
        std::memcpy(bytes, journal.data() + position, static_cast<std::size_t>(got));
        return got;
      },
      "(memory)", header, files);
}

namespace {

TFileHandler& CoveredFile(const TJournalFiles& files, std::size_t which, const std::string& journal_name) {
  if (which >= kJournalFileCount || files[which] == nullptr || !files[which]->IsOpen()) {
    SignalEngineError(ENGINE_READERR, {.table = journal_name, .detail = "a table file of the journal is missing"});
  }
  return *files[which];
}

void ApplyImages(const TJournalReader& read, const std::string& journal_name, const TJournalHeader& header,
                 const TJournalFiles& files) {
  std::array<bool, kJournalFileCount> changed{};
  std::vector<std::uint8_t> image(kImageHeaderSize + kMaxImageBytes);
  std::int64_t at = header.size;
  for (;;) {
    std::uint8_t* record = image.data();
    if (read(at, record, kImageHeaderSize) != static_cast<std::int32_t>(kImageHeaderSize)) break;
    const std::size_t which = record[0];
    const std::int64_t position = GetI64(record + 4);
    const std::uint32_t count = GetU32(record + 12);
    if (which >= kJournalFileCount || count == 0 || count > static_cast<std::uint32_t>(kMaxImageBytes) ||
        position < 0) {
      break;
    }
    const auto length = static_cast<std::int32_t>(count);
    if (read(at + kImageHeaderSize, record + kImageHeaderSize, length) != length) break;
    std::uint32_t crc = Checksum(header.nonce, record, 16);
    crc = Checksum(crc, record + kImageHeaderSize, count);
    if (crc != GetU32(record + 16)) break;
    WriteAt(CoveredFile(files, which, journal_name), position, record + kImageHeaderSize, length);
    changed[which] = true;
    at += static_cast<std::int64_t>(kImageHeaderSize) + length;
  }
  for (std::size_t i = 0; i < kJournalFileCount; ++i) {
    if (header.old_lengths[i] < 0) continue;
    TFileHandler& file = CoveredFile(files, i, journal_name);
    if (file.GetSize() != header.old_lengths[i]) {
      TFileObjectLock hold = file.LockFile();
      file.Seek(kSeekFromBeginning, header.old_lengths[i]);
      file.Write(nullptr, 0);
      changed[i] = true;
    }
  }
  for (std::size_t i = 0; i < kJournalFileCount; ++i) {
    if (changed[i]) files[i]->Flush();
  }
}

}  // namespace

}  // namespace journal_detail

namespace {

constexpr int kLockSleepMs = 3;

// Holds the index file's write lock through a handle of its own.
class TRecoveryLock {
 public:
  TRecoveryLock(TFileHandler& index, int attempts) : index_(index) {
    for (int attempt = 0; attempt < std::max(attempts, 1); ++attempt) {
      if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(kLockSleepMs));
      if (index_.SetRangeLock(true, kIndexWriteLockOffset, kIndexWriteLockLength)) {
        held_ = true;
        return;
      }
    }
  }
  ~TRecoveryLock() {
    if (held_) index_.SetRangeLock(false, kIndexWriteLockOffset, kIndexWriteLockLength);
  }
  TRecoveryLock(const TRecoveryLock&) = delete;
  TRecoveryLock& operator=(const TRecoveryLock&) = delete;
  bool Held() const { return held_; }

 private:
  TFileHandler& index_;
  bool held_ = false;
};

// Opens the existing file; false when it is in use elsewhere against the
// flags or gone meanwhile.
bool TryOpen(TFileHandler& file, const std::string& path, bool exclusive) {
  file.SetFileName(path);
  file.SetExclusive(exclusive);
  try {
    file.Open();
  } catch (const EEngineError& e) {
    if (e.ErrorCode() == ENGINE_OSEACCES || e.ErrorCode() == ENGINE_OSENOENT) return false;
    throw;
  }
  return true;
}

// Empties a journal that holds nothing (more) to roll back; the file stays
// (only a writer under the write lock removes it).
void Discard(TFileHandler& journal) {
  TFileObjectLock hold = journal.LockFile();
  journal.Seek(kSeekFromBeginning, 0);
  journal.Write(nullptr, 0);
}

}  // namespace

TJournalRecovery RecoverRollbackJournal(const std::string& journal_path, std::string_view table_name,
                                        const std::array<std::string, kJournalFileCount>& paths, bool exclusive,
                                        bool write_locked, int lock_attempts) {
  using namespace journal_detail;
  if (DiskFileSizeAsNamed(journal_path) <= 0) return TJournalRecovery::kNone;

  // The index file's write lock first: a live writer holds it for as long
  // as its journal runs (it need not hold the journal file itself), so no
  // byte of the journal is judged, emptied or taken before it is ours; and
  // a writer that needs the journal file (to make it anew) already holds
  // the lock, so the recovery never holds the file while it waits for the
  // lock. The index file is opened also when the journal does not cover it
  // (a new one was written beside it), and so is the data file, which every
  // journal covers: a table opened exclusively elsewhere (whose writer
  // takes no range) keeps the recovery out there.
  std::array<TFileHandler, kJournalFileCount> handles;
  TFileHandler& index = handles[kJournalIndexFile];
  if (!paths[kJournalIndexFile].empty() && !TryOpen(index, paths[kJournalIndexFile], exclusive)) {
    // A table opened exclusively to build its missing index file needs no
    // lock: no one else can have it open.
    if (!exclusive || FileExistsEx(paths[kJournalIndexFile], false)) return TJournalRecovery::kBusy;
  }
  if (!index.IsOpen() && !exclusive) return TJournalRecovery::kBusy;
  if (!paths[0].empty() && !TryOpen(handles[0], paths[0], exclusive)) return TJournalRecovery::kBusy;
  std::optional<TRecoveryLock> lock;
  if (!write_locked && index.IsOpen()) {
    lock.emplace(index, lock_attempts);
    if (!lock->Held()) return TJournalRecovery::kBusy;
  }

  TFileHandler journal;
  if (!TryOpen(journal, journal_path, true)) {
    return DiskFileSizeAsNamed(journal_path) > 0 ? TJournalRecovery::kBusy : TJournalRecovery::kNone;
  }
  if (journal.ReadOnly()) return TJournalRecovery::kBusy;

  TJournalHeader header;
  if (!ReadJournalHeader(journal, header)) {
    Discard(journal);
    return TJournalRecovery::kNone;
  }
  if (!SameTextIgnoringCase(header.table_name, table_name)) return TJournalRecovery::kForeign;
  // A flush of a transaction over several tables: rolled back while its
  // transaction journal stands, else (committed) only ended.
  std::string transaction;
  if (!header.transaction.empty()) {
    transaction = TransactionJournalPath(journal_path, header.transaction);
    if (!TransactionJournalStands(transaction)) {
      Discard(journal);
      journal.Flush();
      return TJournalRecovery::kKept;
    }
  }

  TJournalFiles files{};
  for (std::size_t i = 0; i < kJournalFileCount; ++i) {
    const bool covered = header.old_lengths[i] >= 0;
    if (paths[i].empty() || (!covered && i != kJournalIndexFile)) continue;
    if (!handles[i].IsOpen()) {
      if (i == kJournalIndexFile) {
        if (!covered) continue;
        return TJournalRecovery::kBusy;
      }
      if (!TryOpen(handles[i], paths[i], exclusive)) return TJournalRecovery::kBusy;
    }
    // Files that cannot be written cannot be put back: the journal waits.
    if (handles[i].ReadOnly()) return TJournalRecovery::kBusy;
    if (covered) files[i] = &handles[i];
  }
  ApplyJournal(journal, header, files);
  Discard(journal);
  journal.Flush();
  if (!transaction.empty()) {
    journal.Close();
    TidyTransactionJournal(transaction);
  }
  return TJournalRecovery::kRolledBack;
}

}  // namespace engine
