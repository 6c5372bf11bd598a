// TEngineDatabase: the registry of database components, opening and
// transactions.
#include "engine/sql/datasets/engine_database.h"

#include <algorithm>

#include "engine/core/database.h"
#include "engine/core/session.h"
#include "engine/files/text/collation.h"
#include "engine/sql/datasets/dataset.h"
#include "engine/sql/datasets/engine_error.h"
#include "engine/sql/datasets/engine_session.h"

namespace engine {
namespace {

// Every constructed component enters a process-wide list, which Find searches by name and session.
// Open obtains a directory handle from the engine session, and a non-null handle is what counts as
// connected; the name, session, folder and remote-name setters refuse to run until it is null
// again. The transaction calls fetch the handle through Handle, so they open the database on
// demand. Close and RemoveDataSet can each lead to the other, and keep_connection_ stops that
// recursion.
inline constexpr const char* kSDatabaseOpen = "Cannot perform this operation on an open database";
inline constexpr const char* kSDatabaseNameMissing = "Missing DatabaseName property";

std::vector<TEngineDatabase*>& Databases() {
  static std::vector<TEngineDatabase*> databases;
  return databases;
}

}  // namespace

TEngineDatabase::TEngineDatabase() { Databases().push_back(this); }

TEngineDatabase::~TEngineDatabase() {
  try {
    Close();
  } catch (...) {
    // A destructor cannot report; the engine database is released either way.
  }
  // Reached even when Close failed, so Find cannot return a destroyed component.
  auto& databases = Databases();
  databases.erase(std::remove(databases.begin(), databases.end(), this), databases.end());
}

// Sessions are compared by address after the stored name is resolved. If two components share name
// and session, the one constructed first wins.
TEngineDatabase* TEngineDatabase::Find(const TEngineSession& session, std::string_view database_name) {
  if (database_name.empty()) return nullptr;
  for (TEngineDatabase* database : Databases()) {
    if (!SameTextNoCase(database->database_name_, database_name)) continue;
    if (TEngineSession::Find(database->session_name_) == &session) return database;
  }
  return nullptr;
}

void TEngineDatabase::CheckInactive() const {
  if (Connected()) DatabaseError(kSDatabaseOpen);
}

void TEngineDatabase::SetDatabaseName(std::string_view name) {
  CheckInactive();
  database_name_ = name;
}

void TEngineDatabase::SetSessionName(std::string_view name) {
  CheckInactive();
  session_name_ = name;
}

void TEngineDatabase::SetDirectory(std::string_view folder) {
  CheckInactive();
  directory_ = folder;
}

void TEngineDatabase::SetRemoteDatabase(std::string_view name) {
  CheckInactive();
  remote_database_ = name;
}

TEngineSession& TEngineDatabase::Session() const {
  return session_ != nullptr ? *session_ : TEngineSession::Get(session_name_);
}

void TEngineDatabase::Open() {
  if (Connected()) return;
  if (database_name_.empty()) DatabaseError(kSDatabaseNameMissing);
  TEngineSession& session = Session();
  TEngineSessionLock lock(session);
  TDataSession& engine_session = session.EngineSession();
  // With database_name_ "db1" and remote_database_ "sales", a remote session opens "sales" and a
  // local one "db1".
  const std::string& name =
      engine_session.IsRemote() && !remote_database_.empty() ? remote_database_ : database_name_;
  TDataDirectory* handle =
      EngineCall(name, {}, [&] { return engine_session.OpenDirectory(name, directory_); });
  if (handle == nullptr) SignalEngineError(ENGINE_OSENOENT, {.database = name});
  // Set only once the directory is open, so a failure above leaves the component closed.
  directory_handle_ = handle;
  session_ = &session;
  session.AddDatabase(*this);
}

void TEngineDatabase::Close() {
  if (!Connected()) return;
  TEngineSession& session = *session_;
  TEngineSessionLock lock(session);
  // Each table's close removes it from the list (and must not close the
  // database again meanwhile).
  const bool keep = keep_connection_;
  keep_connection_ = true;
  try {
    // The list is read afresh on each pass because closing a dataset can shrink it through
    // RemoveDataSet. The erase then finds nothing, but for a dataset still listed it guarantees
    // that the loop advances.
    while (!datasets_.empty()) {
      TDataSet* dataset = datasets_.back();
      dataset->Close();
      datasets_.erase(std::remove(datasets_.begin(), datasets_.end(), dataset), datasets_.end());
    }
  } catch (...) {
    // The handle is still set here, so the component stays connected with its remaining tables and
    // Close can be called again.
    keep_connection_ = keep;
    throw;
  }
  keep_connection_ = keep;
  // The members are cleared before the calls below, so Connected() is already false while they run
  // and a failure in them leaves the component closed.
  TDataDirectory* handle = directory_handle_;
  directory_handle_ = nullptr;
  session_ = nullptr;
  session.RemoveDatabase(*this);
  if (session.Active()) session.EngineSession().CloseDirectory(handle);
}

TDataDirectory& TEngineDatabase::Handle() {
  Open();
  return *directory_handle_;
}

void TEngineDatabase::StartTransaction() {
  TDataDirectory& handle = Handle();
  EngineCall(database_name_, {}, [&] { handle.StartTransaction(); });
}

void TEngineDatabase::Commit() {
  TDataDirectory& handle = Handle();
  EngineCall(database_name_, {}, [&] { handle.Commit(); });
}

void TEngineDatabase::Rollback() {
  TDataDirectory& handle = Handle();
  EngineCall(database_name_, {}, [&] { handle.Rollback(); });
}

// Reads the handle directly instead of through Handle(), so asking never opens the database.
bool TEngineDatabase::InTransaction() const {
  return directory_handle_ != nullptr && directory_handle_->InTransaction();
}

void TEngineDatabase::AddDataSet(TDataSet& dataset) {
  if (std::find(datasets_.begin(), datasets_.end(), &dataset) == datasets_.end())
    datasets_.push_back(&dataset);
}

void TEngineDatabase::RemoveDataSet(TDataSet& dataset) {
  const auto it = std::find(datasets_.begin(), datasets_.end(), &dataset);
  // A dataset that is not listed returns here, so a repeated removal cannot close the database.
  if (it == datasets_.end()) return;
  datasets_.erase(it);
  if (datasets_.empty() && !keep_connection_) Close();
}

}  // namespace engine
