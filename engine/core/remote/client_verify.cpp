// Verify, repair and upgrade for a remote session. The server does the
// work; its progress and log lines come back, while the request runs, as
// server callbacks to this cursor's repair (upgrade) handlers, and only when
// the caller asked for them. Framing: see client_create_table.cpp.
//   REPAIRTABLE (50)   handle (u32), name (text), in-memory (flag), verify
//                      only (flag), upgrade mode (flag), progress wanted
//                      (flag), log wanted (flag); for a server of 3.08 or
//                      later force index rebuild (flag).
//                      Reply: the result (u8, 1: the table was sound).
//   UPGRADETABLE (51)  handle (u32), name (text), in-memory (flag), progress
//                      wanted (flag), log wanted (flag).
//                      Reply: the result code.
#include "engine/core/cursor.h"
#include "engine/core/remote/client.h"
#include "engine/core/remote/client_tables.h"
#include "engine/core/remote/remote_cursor.h"
#include "engine/core/session.h"

namespace engine::remote {

namespace {

// Servers before 3.08 cannot be asked to rebuild sound indexes.
constexpr std::int64_t kForceRebuildServerVersion = 30800;

}  // namespace

bool RemoteRepairTable(TDataCursor& cursor, bool verify_only, bool upgrade_mode, bool progress_wanted,
                       bool log_wanted, bool force_rebuild) {
  TRemoteCursorBackend& backend = TRemoteCursorBackend::Of(cursor);
  TRemoteClient& client = backend.RemoteStartTableRequest(REQUEST_REPAIRTABLE);
  client.WriteBool(verify_only);
  client.WriteBool(upgrade_mode);
  client.WriteBool(progress_wanted);
  client.WriteBool(log_wanted);
  if (cursor.Session().ServerVersion() >= kForceRebuildServerVersion) client.WriteBool(force_rebuild);
  return backend.RemoteExchange(client).ReadU8() == 1;
}

void RemoteUpgradeTable(TDataCursor& cursor, bool progress_wanted, bool log_wanted) {
  TRemoteCursorBackend& backend = TRemoteCursorBackend::Of(cursor);
  TRemoteClient& client = backend.RemoteStartTableRequest(REQUEST_UPGRADETABLE);
  client.WriteBool(progress_wanted);
  client.WriteBool(log_wanted);
  backend.RemoteExchange(client);
}

}  // namespace engine::remote
