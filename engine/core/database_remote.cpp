// Where a database of a remote session sends its requests. The remote
// client is not part of this engine yet: each request reports that it is
// not available.
#include "engine/core/database.h"
#include "engine/core/errors.h"

namespace engine {

namespace {

[[noreturn]] void NotAvailable(const TDataDirectory& database, std::string_view what) {
  SignalEngineError(ENGINE_REMOTEINVREQUEST, {.database = database.GetDisplayName(), .detail = what});
}

}  // namespace

void TDataDirectory::RemoteGetTableNames(std::vector<std::string>&) {
  NotAvailable(*this, "table names: remote access not available");
}

bool TDataDirectory::RemoteTableExists(std::string_view, bool) {
  NotAvailable(*this, "table exists: remote access not available");
}

void TDataDirectory::RemoteStartTransaction() {
  NotAvailable(*this, "start transaction: remote access not available");
}

void TDataDirectory::RemoteCommit(bool, bool) { NotAvailable(*this, "commit: remote access not available"); }

void TDataDirectory::RemoteRollback() { NotAvailable(*this, "rollback: remote access not available"); }

}  // namespace engine
