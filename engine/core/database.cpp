// A database: its identity, references, the tables it holds and the names
// of its table files.
#include "engine/core/database.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "engine/base/errors.h"
#include "engine/core/cursor.h"
#include "engine/core/open_table.h"
#include "engine/core/remote_link.h"
#include "engine/core/session.h"
#include "engine/core/session_text.h"
#include "engine/files/file_layer.h"
#include "engine/files/support.h"

namespace engine {

using session_text::SameTextNoCase;
using session_text::Trim;

namespace {

constexpr std::string_view kDataExt = ".DAT";
// Digits of the thread id that start a work-table name.
constexpr std::size_t kTempPrefixDigits = 5;
// A folder with this many taken work names is not worth searching further.
constexpr std::int64_t kMaxTempNameAttempts = 10000000;

}  // namespace

TDataDirectory::TDataDirectory(TDataSession& session) : session_(session) {}

TDataDirectory::~TDataDirectory() {
  // Parked cursors go first because closing them runs through ReleaseTable, which still needs the
  // table list. The rollback follows while the tables it works on exist.
  DropParkedCursors();
  if (!IsRemote()) {
    try {
      Rollback(false);
    } catch (...) {
      // Pending changes are discarded either way.
    }
  }
  cursors_.clear();
  statements_.clear();
  // The tables go first to last; each closes its files.
  std::vector<std::unique_ptr<TDataTable>> tables = std::move(tables_);
  tables_.clear();
  // Reset one by one because the order in which a vector destroys its elements is not something to
  // rely on.
  for (auto& table : tables) table.reset();
}

bool TDataDirectory::IsRemote() const { return session_.IsRemote(); }

bool TDataDirectory::IsMemoryDatabase() const {
  return SameTextNoCase(Trim(database_name_), kMemoryDatabaseName);
}

// File names are built by plain concatenation, as in directory_path_ + "*" + ".DAT", so a folder
// path must already end with its separator.
void TDataDirectory::SetIdentity(std::string_view database_name, std::string_view directory_path,
                                 std::string folder_key) {
  database_name_ = std::string(database_name);
  directory_path_ = std::string(directory_path);
  folder_key_ = std::move(folder_key);
}

// Stops at 65535 instead of wrapping round to zero, which would look like an unused directory.
void TDataDirectory::AddRef() {
  if (ref_count_ < 0xFFFF) ++ref_count_;
}

// Only counts, and stays at zero on a surplus call; destroying the directory is not done here.
void TDataDirectory::Release() {
  if (ref_count_ > 0) --ref_count_;
}

// The list holds plain pointers and owns nothing. Duplicates are not filtered, and RemoveCursor
// takes out one entry per call, so adds and removes must pair up.
void TDataDirectory::AddCursor(TDataCursor* cursor) {
  if (cursor != nullptr) cursors_.push_back(cursor);
}

void TDataDirectory::RemoveCursor(TDataCursor* cursor) {
  auto found = std::find(cursors_.begin(), cursors_.end(), cursor);
  if (found != cursors_.end()) cursors_.erase(found);
}

// Outside a server-side session nothing is recorded, and the matching RemoveStatement then finds
// no entry and does nothing.
void TDataDirectory::AddStatement(TQueryStatement* statement) {
  if (session_.ServerSide() && statement != nullptr) statements_.push_back(statement);
}

void TDataDirectory::RemoveStatement(TQueryStatement* statement) {
  auto found = std::find(statements_.begin(), statements_.end(), statement);
  if (found != statements_.end()) statements_.erase(found);
}

// Either condition selects the name, so the folder path is shown only by a local session that is
// not server-side.
const std::string& TDataDirectory::GetDisplayName() const {
  return session_.IsRemote() || session_.ServerSide() ? database_name_ : directory_path_;
}

// ---- Table names ------------------------------------------------------------------------

void TDataDirectory::GetTableNames(std::vector<std::string>& list) {
  list.clear();
  if (IsRemote()) return session_.RemoteLink().GetTableNames(*this, list);
  ListFiles(list, directory_path_ + "*" + std::string(kDataExt), IsMemoryDatabase(), false);
}

bool TDataDirectory::TableExists(std::string_view table_name, bool in_memory) {
  if (IsRemote()) return session_.RemoteLink().TableExists(*this, table_name, in_memory);
  return FileExistsEx(directory_path_ + ChangeOrAddFileExt(table_name, kDataExt, kDataExt), in_memory);
}

// Returns a name with its extension, already claimed by an empty file or a memory registration
// that stays behind. Thread id 123456 gives the prefix 12345 and the candidates 123450.DAT,
// 123451.DAT and so on. Thread 123457 shares that prefix, so the claim, not the name, keeps two
// threads apart.
std::string TDataDirectory::GetTempTableName(bool in_memory) {
  // The id is cut to 32 signed bits, then widened before llabs, because the smallest 32-bit value
  // has no positive counterpart in 32 bits.
  std::string prefix = std::to_string(
      std::llabs(static_cast<long long>(static_cast<std::int32_t>(GetCurrentThreadIdValue()))));
  if (prefix.size() > kTempPrefixDigits) prefix.resize(kTempPrefixDigits);
  for (std::int64_t n = 0; n < kMaxTempNameAttempts; ++n) {
    std::string candidate = prefix + std::to_string(n) + std::string(kDataExt);
    // Just a quick filter; another user can still take the name before the create below.
    if (TableExists(candidate, in_memory)) continue;
    const std::string path = directory_path_ + candidate;
    // The name is ours only once its data file is: an exclusive create
    // (disk) or a registration (memory) fails for everyone who comes second.
    if (in_memory) {
      if (FileRegistry() != nullptr && FileRegistry()->ReserveMemoryFile(path)) return candidate;
      continue;
    }
    const int handle = CreateFileHandle(path, true);
    if (handle >= 0) {
      CloseFileHandle(handle);
      return candidate;
    }
    // Only a name taken in the meantime is worth trying the next number. Any other failure is
    // signalled at once.
    if (GetLastOSError() == EEXIST) continue;
    SignalEngineError(static_cast<TEngineErrorCode>(OSErrorToEngineError()),
                      {.database = GetDisplayName(), .table = candidate});
  }
  SignalEngineError(ENGINE_OSEACCES, {.database = GetDisplayName(), .table = prefix});
}

// ---- Table registry -----------------------------------------------------------------------

TDataTable* TDataDirectory::FindTable(std::string_view table_name, bool in_memory) const {
  // A disk table and a memory table of the same name are separate entries, so both the name and
  // the storage kind must match.
  const std::string name = Trim(table_name);
  for (const auto& table : tables_) {
    if (table->InMemory() == in_memory && SameTextNoCase(Trim(table->TableName()), name)) return table.get();
  }
  return nullptr;
}

// The list's size stands for "not found", and callers compare against it before using the index.
std::size_t TDataDirectory::IndexOf(const TDataTable* table) const {
  for (std::size_t i = 0; i < tables_.size(); ++i) {
    if (tables_[i].get() == table) return i;
  }
  return tables_.size();
}

namespace {

// Plain table cursors and live SQL results count as users of the table.
bool CountsAsUse(bool result, bool source) { return result == source; }

// A table with no openers left still counts as used while it is in a transaction, which keeps its
// entry alive in ReleaseTable.
bool InUse(const TDataTable& table) { return table.OpenCount() > 0 || table.InTransaction(); }

}  // namespace

// Three cases: a table in use is shared, an idle entry is reopened with the new settings, and
// otherwise an entry is created. A shared table keeps its own flags, and the ones passed in are
// not applied. Refusals come back as negative error codes.
std::int32_t TDataDirectory::OpenTable(std::string_view table_name, TDataTable*& table, bool exclusive,
                                       bool clone, bool in_memory, bool temporary, bool result, bool source,
                                       const TTableDefinition* index_to_build) {
  // Parked cursors count as openers, so left in place they could make an exclusive open or an
  // index build fail although nobody is using the table.
  if (exclusive || index_to_build != nullptr) DropParkedOn(table_name, in_memory);
  TDataTable* match = FindTable(table_name, in_memory);
  if (match != nullptr && InUse(*match)) {
    if (index_to_build != nullptr) return -ENGINE_OSEACCES;
    // A table held only by its transaction has an open count of 0 and may be taken exclusively.
    // With one opener, an exclusive request on either side is refused unless the caller is a
    // clone.
    if ((match->Exclusive() || exclusive) && (match->OpenCount() != 0 || !match->InTransaction()) && !clone) {
      return -ENGINE_OSEACCES;
    }
    table = match;
    match->Open();
    if (CountsAsUse(result, source)) match->IncUseCount();
    return 0;
  }
  if (match != nullptr) {
    table = match;
    match->SetExclusive(exclusive);
    match->SetInMemory(in_memory);
    match->SetTemporary(temporary);
    match->SetIndexFileToBuild(index_to_build);
    match->Open();
    if (CountsAsUse(result, source)) match->IncUseCount();
    if (in_transaction_) match->StartTransaction();
    return 0;
  }
  auto created = std::make_unique<TDataTable>(*this);
  created->SetTableName(table_name);
  created->SetExclusive(exclusive);
  created->SetInMemory(in_memory);
  created->SetTemporary(temporary);
  created->SetIndexFileToBuild(index_to_build);
  // The entry joins the list only after opening has succeeded, so an exception here leaves nothing
  // half-open behind. The pointer handed out survives the later move, since only ownership
  // changes.
  created->Open();
  if (CountsAsUse(result, source)) created->IncUseCount();
  if (in_transaction_) created->StartTransaction();
  table = created.get();
  tables_.push_back(std::move(created));
  return 0;
}

// Gives back one open. When it was the last and no transaction holds the table, the entry is
// destroyed, and the caller's pointer must not be used again.
std::int32_t TDataDirectory::ReleaseTable(TDataTable* table, bool discard, bool result, bool source) {
  const std::size_t index = IndexOf(table);
  if (index == tables_.size()) return -ENGINE_OSENOENT;
  if (table->OpenCount() > 0) table->Close(discard);
  if (table->OpenCount() == 0 && !table->InTransaction()) {
    // Taken off the list before it is destroyed, so no search of the list can meet a table that is
    // being torn down.
    std::unique_ptr<TDataTable> owned = std::move(tables_[index]);
    tables_.erase(tables_.begin() + static_cast<std::ptrdiff_t>(index));
    owned.reset();
  } else {
    if (CountsAsUse(result, source)) table->DecUseCount();
    // Parked cursors alone never keep the table open (TParkedCursor).
    const std::size_t parked = ParkedOn(table);
    // With 3 opens of which 2 are parked, the close above leaves 2, and both parked cursors are
    // dropped. Their closes come back into this method and may destroy the table, so it must not
    // be touched afterwards.
    if (parked > 0 && table->OpenCount() <= parked) DropParked(table);
  }
  return 0;
}

// An idle entry is reused, otherwise a new one is built. If creating the files throws, a new entry
// vanishes with its owner and never reaches the list. The output pointer is set only on success.
std::int32_t TDataDirectory::CreateTableEntry(std::string_view table_name, bool in_memory, bool temporary,
                                              const TTableDefinition& definition, TDataTable*& table) {
  DropParkedOn(table_name, in_memory);
  TDataTable* match = FindTable(table_name, in_memory);
  if (match != nullptr && InUse(*match)) return -ENGINE_OSEACCES;
  TDataTable* target = match;
  std::unique_ptr<TDataTable> created;
  if (target == nullptr) {
    created = std::make_unique<TDataTable>(*this);
    created->SetTableName(table_name);
    target = created.get();
  }
  target->SetExclusive(true);
  target->SetInMemory(in_memory);
  target->SetTemporary(temporary);
  target->CreateFiles(definition);
  if (created) tables_.push_back(std::move(created));
  table = target;
  return 0;
}

std::int32_t TDataDirectory::RenameTableFiles(std::string_view table_name, std::string_view new_name,
                                              bool in_memory, bool to_backup) {
  DropParkedOn(table_name, in_memory);
  TDataTable* match = FindTable(table_name, in_memory);
  if (match != nullptr && match->OpenCount() > 0) return -ENGINE_OSEACCES;
  if (match != nullptr) {
    match->RenameFiles(new_name, to_backup);
    return 0;
  }
  // Without an entry, a temporary table object supplies the file handling. It is never registered
  // and ends with this call.
  TDataTable scratch(*this);
  scratch.SetTableName(table_name);
  scratch.SetInMemory(in_memory);
  scratch.RenameFiles(new_name, to_backup);
  return 0;
}

std::int32_t TDataDirectory::DeleteTableFiles(std::string_view table_name, bool in_memory) {
  DropParkedOn(table_name, in_memory);
  TDataTable* match = FindTable(table_name, in_memory);
  if (match != nullptr && match->OpenCount() > 0) return -ENGINE_OSEACCES;
  if (match != nullptr) {
    match->DeleteFiles();
    const std::size_t index = IndexOf(match);
    // The entry goes together with its files, leaving the list first and being destroyed at the
    // end of this block.
    std::unique_ptr<TDataTable> owned = std::move(tables_[index]);
    tables_.erase(tables_.begin() + static_cast<std::ptrdiff_t>(index));
    return 0;
  }
  TDataTable scratch(*this);
  scratch.SetTableName(table_name);
  scratch.SetInMemory(in_memory);
  scratch.DeleteFiles();
  return 0;
}

// ---- Parked statement cursors ------------------------------------------------------

std::size_t TDataDirectory::ParkedOn(const TDataTable* table) const {
  // Reads through each place's cursor, so everything in parked_ must hold one; that is why places
  // are unlinked before their cursor is closed or handed over.
  return static_cast<std::size_t>(std::count_if(parked_.begin(), parked_.end(), [table](const TParkedCursor* place) {
    return place->cursor_->Table() == table;
  }));
}

// Only unlinks the place; the cursor stays in it for the caller to close or move. A null
// directory_ is what marks a place as empty.
void TDataDirectory::Unpark(TParkedCursor& place) noexcept {
  auto found = std::find(parked_.begin(), parked_.end(), &place);
  if (found != parked_.end()) parked_.erase(found);
  place.directory_ = nullptr;
}

void TDataDirectory::DropParked(const TDataTable* table) noexcept {
  // Taken out of the list first: each close gives its table back through
  // ReleaseTable, which looks at the parked cursors left.
  std::vector<std::unique_ptr<TDataCursor>> closing;
  // A null table selects every parked cursor. Going backwards keeps the indexes still to be
  // visited valid after an erase.
  for (std::size_t i = parked_.size(); i-- > 0;) {
    TParkedCursor& place = *parked_[i];
    if (table != nullptr && place.cursor_->Table() != table) continue;
    parked_.erase(parked_.begin() + static_cast<std::ptrdiff_t>(i));
    // Marks the place as empty, so that its owner's later Release or Take does nothing.
    place.directory_ = nullptr;
    closing.push_back(std::move(place.cursor_));
  }
  for (std::unique_ptr<TDataCursor>& cursor : closing) {
    try {
      cursor->Close();
    } catch (...) {
      // The cursor's destruction releases what is left.
    }
    cursor.reset();
  }
}

void TDataDirectory::DropParkedOn(std::string_view table_name, bool in_memory) noexcept {
  if (parked_.empty()) return;
  if (const TDataTable* table = FindTable(table_name, in_memory)) DropParked(table);
}

void TDataDirectory::DropParkedCursors() noexcept { DropParked(nullptr); }

TParkedCursor::~TParkedCursor() { Release(); }

// Whatever was parked here before is closed first, even if the new cursor is then refused. On
// false the caller still owns its cursor. With 1 cursor parked already, an open count of 2 is
// refused, as nobody else has the table open, while 3 is accepted.
bool TParkedCursor::Park(std::unique_ptr<TDataCursor>& cursor) {
  Release();
  if (cursor == nullptr || !cursor->Active() || cursor->Table() == nullptr) return false;
  TDataDirectory& directory = cursor->Directory();
  const TDataTable* table = cursor->Table();
  if (directory.IsRemote() || directory.IndexOf(table) == directory.tables_.size()) return false;
  // Another opener besides this cursor and the ones parked already.
  if (table->OpenCount() <= directory.ParkedOn(table) + 1) return false;
  // Registered before ownership moves: if growing the list throws, the caller still has its
  // cursor.
  directory.parked_.push_back(this);
  directory_ = &directory;
  cursor_ = std::move(cursor);
  return true;
}

// Hands back the cursor still open, now owned by the caller, or null when the place is empty. One
// parked for another directory is closed, not returned.
std::unique_ptr<TDataCursor> TParkedCursor::Take(TDataDirectory& directory) {
  if (directory_ == nullptr) return nullptr;
  if (directory_ != &directory) {
    Release();
    return nullptr;
  }
  directory_->Unpark(*this);
  return std::move(cursor_);
}

void TParkedCursor::Release() noexcept {
  if (directory_ == nullptr) return;
  // Must come before Close, which leads to ReleaseTable: a place still listed there would be
  // counted as parked and could be dropped a second time.
  directory_->Unpark(*this);
  try {
    cursor_->Close();
  } catch (...) {
    // The cursor's destruction releases what is left.
  }
  cursor_.reset();
}

}  // namespace engine
