// The engine session: settings, table passwords and the database registry.
#include "engine/core/session.h"

#include <algorithm>
#include <utility>

#include "engine/base/errors.h"
#include "engine/core/database.h"
#include "engine/core/remote_link.h"
#include "engine/core/session_text.h"
#include "engine/files/support.h"

namespace engine {

using session_text::CanonicalFolderKey;
using session_text::SameTextNoCase;
using session_text::Trim;

namespace {

// Servers from this version on take the lock protocol among the session
// parameters.
constexpr std::int64_t kLockProtocolServerVersion = 30400;

}  // namespace

// The process's current folder is read once, here. Later changes to it do not reach the session,
// whose own copy moves only through SetCurrentDir.
TDataSession::TDataSession(bool server_side)
    : server_side_(server_side), current_dir_(IncludeTrailingBackslash(GetCurrentDirText())) {
  settings_.PrivateDir = GetTempDirText();
}

TDataSession::~TDataSession() {
  if (!remote_) passwords_.clear();
  // A remote session would drop its connection here (no logout).
  FreeAllDirectories();
}

// ---- Settings ------------------------------------------------------------------

void TDataSession::SettingChanged() {
  // Before a login the new value only stays in its field and nothing is sent. The setters store
  // the value before calling this, so what goes out is already current.
  if (remote_ && logged_in_) RemoteSendSessionParams();
}

// Matters to later local opens that give no folder. Databases already in the registry keep the
// path and key they were opened with.
void TDataSession::SetCurrentDir(std::string_view folder) {
  current_dir_ = IncludeTrailingBackslash(NormalizePathDelimiters(Trim(folder)));
}

std::string TDataSession::GetPrivateDir() const {
  return settings_.PrivateDir.empty() ? current_dir_ : settings_.PrivateDir;
}

void TDataSession::SetPrivateDir(std::string_view folder) {
  const std::string trimmed = Trim(folder);
  // Empty text bypasses the delimiter step, because GetPrivateDir tests for an empty value to fall
  // back to current_dir_.
  const std::string value =
      trimmed.empty() ? std::string() : IncludeTrailingBackslash(NormalizePathDelimiters(trimmed));
  // Compared after normalizing, so the same folder with and without its trailing delimiter counts
  // as unchanged. Unlike the lock and buffer setters, this one sends nothing to a server.
  if (value != settings_.PrivateDir) settings_.PrivateDir = value;
}

void TDataSession::SetProgressSteps(std::uint16_t steps) {
  if (steps == settings_.ProgressSteps) return;
  settings_.ProgressSteps = steps;
  SettingChanged();
}

std::uint16_t TDataSession::GetProgressPercentStep() const {
  // The division drops the remainder: 30 steps give 3, and more than 100 steps give 0. Zero steps
  // is answered apart to avoid dividing by zero.
  return settings_.ProgressSteps == 0 ? 100 : static_cast<std::uint16_t>(100 / settings_.ProgressSteps);
}

void TDataSession::SetForceBufferFlush(bool value) {
  if (value == settings_.ForceBufferFlush) return;
  settings_.ForceBufferFlush = value;
  SettingChanged();
}

void TDataSession::SetStrictChangeDetection(bool value) {
  if (value == settings_.StrictChangeDetection) return;
  settings_.StrictChangeDetection = value;
  SettingChanged();
}

void TDataSession::SetLockRetryCount(std::uint8_t value) {
  if (value == lock_retry_count_) return;
  lock_retry_count_ = value;
  SettingChanged();
}

void TDataSession::SetLockWaitTime(std::uint16_t milliseconds) {
  if (milliseconds == lock_wait_time_) return;
  lock_wait_time_ = milliseconds;
  SettingChanged();
}

void TDataSession::SetLockProtocol(std::uint8_t protocol) {
  if (protocol == lock_protocol_) return;
  lock_protocol_ = protocol;
  // The value is stored whatever the server is; only the sending depends on the version, which is
  // 0 until a server's version is known.
  if (server_version_ >= kLockProtocolServerVersion) SettingChanged();
}

void TDataSession::SetRemote(bool remote) {
  // The flag picks between local code and the server in the password and database calls, so it
  // must not flip under a live connection.
  if (connected_ || remote == remote_) return;
  remote_ = remote;
}

void TDataSession::SetNoCompression(bool value) {
  if (connected_ || value == no_compression_) return;
  no_compression_ = value;
}

// ---- Passwords -------------------------------------------------------------------

void TDataSession::AddPassword(std::string_view password) {
  if (remote_) return RemoteAddPassword(password);
  // Keeps the local list free of empty entries and duplicates, which is why RemovePassword can
  // stop at the first match.
  if (password.empty() || HasPassword(password)) return;
  passwords_.emplace_back(password);
}

void TDataSession::RemovePassword(std::string_view password) {
  if (remote_) return RemoteRemovePassword(password);
  auto found = std::find(passwords_.begin(), passwords_.end(), password);
  if (found != passwords_.end()) passwords_.erase(found);
}

void TDataSession::RemoveAllPasswords() {
  if (remote_) return RemoteRemoveAllPasswords();
  while (!passwords_.empty()) passwords_.pop_back();
}

bool TDataSession::HasPassword(std::string_view password) const {
  return std::find(passwords_.begin(), passwords_.end(), password) != passwords_.end();
}

// ---- Database registry --------------------------------------------------------

TDataDirectory* TDataSession::FindByName(std::string_view database_name) const {
  // Local databases are keyed by folder, so two of them may carry the same name; the one opened
  // first wins. The session keeps ownership of the result.
  const std::string name = Trim(database_name);
  for (const auto& directory : directories_) {
    if (SameTextNoCase(Trim(directory->DatabaseName()), name)) return directory.get();
  }
  return nullptr;
}

// Does not look for an existing entry, so the caller must have searched by key or name first. The
// reference added here belongs to that caller. The returned pointer stays valid as the vector
// grows, since only the owning pointers move.
TDataDirectory* TDataSession::AddDirectory(std::string_view database_name, std::string_view path,
                                           std::string key) {
  auto directory = std::make_unique<TDataDirectory>(*this);
  directory->SetIdentity(database_name, path, std::move(key));
  directory->AddRef();
  directories_.push_back(std::move(directory));
  return directories_.back().get();
}

TDataDirectory* TDataSession::OpenDirectory(std::string_view database_name, std::string_view folder,
                                            bool no_request) {
  if (remote_) return RemoteOpenDirectory(database_name, no_request);

  // The name alone does not make a database in-memory: "memory" without a folder leaves the path
  // empty, while "Memory" with a folder is keyed by that folder like any other name.
  const bool memory = SameTextNoCase(Trim(database_name), kMemoryDatabaseName);
  const std::string folder_text = Trim(folder);
  std::string path;
  if (!folder_text.empty()) {
    path = IncludeTrailingBackslash(NormalizePathDelimiters(folder_text));
  } else if (!memory) {
    path = current_dir_;
  }
  // The in-memory database without a folder has the empty key; every folder
  // is keyed by its canonical form, so that spellings of one folder meet.
  std::string key = path.empty() ? std::string() : CanonicalFolderKey(path);
  for (const auto& directory : directories_) {
    // The key alone decides. Opening "B" on a folder already open as "A" returns A's database,
    // still named "A", with its count raised from 1 to 2.
    if (directory->FolderKey() == key) {
      directory->AddRef();
      return directory.get();
    }
  }
  return AddDirectory(database_name, path, std::move(key));
}

void TDataSession::CloseDirectory(TDataDirectory* directory, bool no_request) {
  if (directory == nullptr) return;
  // Matches by address alone, so the pointer is not dereferenced until it is known to be in the
  // registry.
  auto found = std::find_if(directories_.begin(), directories_.end(),
                            [directory](const auto& held) { return held.get() == directory; });
  if (found == directories_.end()) return;
  if (directory->RefCount() == 0) return;
  // Statement cursors parked in the database go with its last reference.
  if (directory->RefCount() == 1) directory->DropParkedCursors();
  // Tested before Release, so after the error the reference and the entry are still there and the
  // caller can close again once its cursors are destroyed.
  if (directory->RefCount() == 1 && !directory->Cursors().empty()) {
    SignalEngineError(ENGINE_OSEACCES, {.database = directory->GetDisplayName(),
                                        .detail = "the database still has cursors"});
  }
  directory->Release();
  if (directory->RefCount() > 0) return;
  if (remote_ && !no_request) {
    try {
      // The entry stays listed with a count of zero during this request, and the iterator is used
      // again afterwards, so nothing called from here may add or remove registry entries.
      RemoteCloseDirectory(*directory);
    } catch (...) {
      // The database is freed whatever the server answered.
    }
  }
  // Taken out of the list before it is destroyed, so code run by its destructor no longer finds it
  // there.
  std::unique_ptr<TDataDirectory> owned = std::move(*found);
  directories_.erase(found);
  owned.reset();
}

// Ignores reference counts and sends no close requests; every pointer handed out by OpenDirectory
// is dangling afterwards.
void TDataSession::FreeAllDirectories() {
  // First to last; a database's destruction may not find itself in the list.
  std::vector<std::unique_ptr<TDataDirectory>> taken = std::move(directories_);
  directories_.clear();
  // Resetting one by one fixes the order, which the vector's own destruction would not promise.
  for (auto& directory : taken) directory.reset();
}

// ---- Host hooks ------------------------------------------------------------------

void TDataSession::DoGetMemoryDirectory(std::string& folder) const {
  // Calling an empty std::function throws, hence the test here and in the hooks below. With no
  // hook the buffer keeps its content, so the caller must put its default there first.
  if (OnGetMemoryDirectory) OnGetMemoryDirectory(folder);
}

void TDataSession::DoGetDatabaseDirectory(std::string_view database_name, std::string& folder) const {
  if (OnGetDatabaseDirectory) OnGetDatabaseDirectory(database_name, folder);
}

void TDataSession::DoGetDatabaseOption(std::string_view database_name, std::uint8_t& option) const {
  if (OnGetDatabaseOption) OnGetDatabaseOption(database_name, option);
}

void TDataSession::DoStatementNotify(TDataDirectory& database, int kind) const {
  if (OnStatementNotify) OnStatementNotify(database, kind);
}

}  // namespace engine
