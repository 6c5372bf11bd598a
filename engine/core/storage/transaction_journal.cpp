// The transaction journal (transaction_journal.h).
//
// File "TX<16 hex digits>.TXJ" (a random number: no two transactions
// share a name), in the folder of the first table that writes,
// little-endian:
//
//     0   8  magic "GVTXJN\r\n"
//     8   4  format version (1)
//    12   4  k: tables listed
//    16      k times: 2 bytes m, then m bytes, the path of a table's
//            rollback journal (Windows-1252; its file name alone when it
//            lies in this file's folder)
//   end   4  CRC-32 of every byte before
//
// Order of a commit over several tables: the file is written whole (and,
// with the session's forced flush, flushed with its folder) before the
// first table journal that names it; every table's flush runs and its
// files are flushed (forced flush); the file is removed (its folder
// flushed): committed; then each table journal ends. A table journal that
// names a file still there is rolled back; one that names a file gone is
// ended. The file's contents serve only to remove it once no table
// journal it lists names it; a torn file is never removed that way (it is
// harmless: nothing names it, or each table that names it is rolled back).
#include "engine/core/storage/transaction_journal.h"

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>

#include "engine/base/errors.h"
#include "engine/core/storage/rollback_journal_internal.h"
#include "engine/files/file_layer.h"
#include "engine/files/support.h"

namespace engine {

using namespace journal_detail;

namespace {

constexpr std::array<std::uint8_t, 8> kTransactionMagic = {'G', 'V', 'T', 'X', 'J', 'N', '\r', '\n'};
constexpr std::uint32_t kTransactionVersion = 1;
constexpr std::int64_t kMostTransactionBytes = 1 << 20;

std::string NewTransactionName() {
  static thread_local std::mt19937_64 generator{std::random_device{}()};
  // The process and the clock mixed in: a forked process that inherited
  // the generator's state still makes names of its own.
  const auto mixed = generator() ^ (static_cast<std::uint64_t>(::getpid()) << 40) ^
                     static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  char name[32];
  std::snprintf(name, sizeof name, "TX%016llX.TXJ", static_cast<unsigned long long>(mixed));
  return name;
}

// The folder part of `path`, delimiter included ("" for none).
std::string FolderOf(const std::string& path) {
  const std::size_t cut = path.find_last_of("/\\:");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string NameIn(const std::string& folder, const std::string& path) {
  return !folder.empty() && path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                 path.find_first_of("/\\:", folder.size()) == std::string::npos
             ? path.substr(folder.size())
             : path;
}

std::vector<std::uint8_t> TransactionBytes(const std::string& folder, const std::vector<std::string>& journals) {
  std::vector<std::uint8_t> bytes(kTransactionMagic.begin(), kTransactionMagic.end());
  bytes.resize(16);
  PutU32(&bytes[8], kTransactionVersion);
  PutU32(&bytes[12], static_cast<std::uint32_t>(journals.size()));
  for (const std::string& journal : journals) {
    const std::string name = NameIn(folder, journal);
    bytes.push_back(static_cast<std::uint8_t>(name.size() & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(name.size() >> 8));
    bytes.insert(bytes.end(), name.begin(), name.end());
  }
  const std::size_t end = bytes.size();
  bytes.resize(end + 4);
  PutU32(&bytes[end], Checksum(0, bytes.data(), end));
  return bytes;
}

// The table journals a whole transaction journal lists, as paths; false
// for a torn or unknown file.
bool ReadTransactionList(const std::string& path, std::vector<std::string>& journals) {
  TFileHandler file;
  file.SetFileName(path);
  file.Open();
  const std::int64_t size = file.GetSize();
  if (size < 20 || size > kMostTransactionBytes) return false;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (file.ReadAt(0, bytes.data(), static_cast<std::int32_t>(size), true) != size) return false;
  if (!std::equal(kTransactionMagic.begin(), kTransactionMagic.end(), bytes.begin())) return false;
  if (GetU32(&bytes[8]) != kTransactionVersion) return false;
  const std::size_t end = bytes.size() - 4;
  if (GetU32(&bytes[end]) != Checksum(0, bytes.data(), end)) return false;
  const std::string folder = FolderOf(path);
  std::size_t at = 16;
  for (std::uint32_t count = GetU32(&bytes[12]); count > 0; --count) {
    if (at + 2 > end) return false;
    const std::size_t length = bytes[at] | (static_cast<std::size_t>(bytes[at + 1]) << 8);
    at += 2;
    if (at + length > end) return false;
    const std::string name(reinterpret_cast<const char*>(&bytes[at]), length);
    at += length;
    journals.push_back(name.find_first_of("/\\:") == std::string::npos ? folder + name : name);
  }
  return at == end;
}

// Whether the table journal at `journal` may still name the transaction
// journal at `path`: it holds a running journal that names it, or it
// cannot be looked at.
bool StillNames(const std::string& journal, const std::string& path) {
  if (DiskFileSizeAsNamed(journal) <= 0) return false;
  TFileHandler file;
  file.SetFileName(journal);
  try {
    file.Open();
  } catch (const EEngineError&) {
    return DiskFileSizeAsNamed(journal) > 0;
  }
  TJournalHeader header;
  if (!ReadJournalHeader(file, header)) return false;
  return !header.transaction.empty() && TransactionJournalPath(journal, header.transaction) == path;
}

}  // namespace

TTransactionJournal::TTransactionJournal(std::string folder, std::vector<std::string> table_journals)
    : folder_(std::move(folder)), table_journals_(std::move(table_journals)) {}

std::string TTransactionJournal::Reference(const std::string& table_journal, bool sync) {
  if (!made_) {
    name_ = NewTransactionName();
    path_ = IncludeTrailingBackslash(folder_) + name_;
    const std::vector<std::uint8_t> bytes = TransactionBytes(FolderOf(path_), table_journals_);
    TFileHandler file;
    file.SetFileName(path_);
    file.CreateFile();
    // From here on a failure leaves nothing behind that names the file:
    // it goes again.
    made_ = true;
    try {
      file.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
      if (sync) file.Flush();
      file.Close();
      if (sync && !FlushDiskFolder(path_)) SignalEngineError(ENGINE_WRITEERR, {.table = path_});
    } catch (...) {
      file.Close();
      Abandon();
      throw;
    }
  }
  return FolderOf(table_journal) == FolderOf(path_) ? name_ : path_;
}

void TTransactionJournal::Commit(bool sync) {
  if (!made_) return;
  TFileHandler file;
  file.SetFileName(path_);
  file.Delete();
  made_ = false;
  if (sync && !FlushDiskFolder(path_)) SignalEngineError(ENGINE_WRITEERR, {.table = path_});
}

void TTransactionJournal::Abandon() noexcept {
  if (!made_) return;
  made_ = false;
  try {
    TFileHandler file;
    file.SetFileName(path_);
    file.Delete();
  } catch (const EEngineError&) {
    // Left: no table journal names it any more.
  }
}

std::string TransactionJournalPath(const std::string& table_journal, const std::string& reference) {
  return reference.find_first_of("/\\:") == std::string::npos ? FolderOf(table_journal) + reference : reference;
}

bool TransactionJournalStands(const std::string& path) { return DiskFileSizeAsNamed(path) >= 0; }

void TidyTransactionJournal(const std::string& path) noexcept {
  try {
    std::vector<std::string> journals;
    if (!ReadTransactionList(path, journals)) return;
    for (const std::string& journal : journals) {
      if (StillNames(journal, path)) return;
    }
    TFileHandler file;
    file.SetFileName(path);
    file.Delete();
  } catch (...) {
    // Kept: a later recovery of a sibling tidies it.
  }
}

}  // namespace engine
