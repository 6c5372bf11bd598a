// The table operations of a remote session: each sends its request to the
// server (CREATETABLE, DELETETABLE, RENAMETABLE, EMPTYTABLE) once every
// local check has passed. The remote client is not there yet: each refuses.
#include "engine/core/cursor.h"
#include "engine/core/maintenance/create_table_internal.h"

namespace engine {
namespace {

[[noreturn]] void NotAvailable(const TDataCursor& cursor, std::string_view operation) {
  cursor.Fail(ENGINE_REMOTEINVREQUEST, {.detail = operation});
}

}  // namespace

void RemoteCreateTable(TDataCursor& cursor, const TCreateTableParams& /*params*/) {
  NotAvailable(cursor, "create table: not available");
}

void RemoteDeleteTable(TDataCursor& cursor) { NotAvailable(cursor, "delete table: not available"); }

void RemoteRenameTable(TDataCursor& cursor, std::string_view /*new_name*/) {
  NotAvailable(cursor, "rename table: not available");
}

void RemoteEmptyTable(TDataCursor& cursor) { NotAvailable(cursor, "empty table: not available"); }

// Backups are made by the server itself; a client never asks for them.
void RemoteBackupTableFiles(TDataCursor& cursor) {
  NotAvailable(cursor, "backup table files: not available");
}

}  // namespace engine
