// The remote client's link: a remote cursor's backend and the table
// requests, and the maker every program that links the client installs
// when it starts.
#include "engine/core/remote/client_link.h"

#include "engine/core/remote/client_tables.h"
#include "engine/core/remote/remote_cursor.h"
#include "engine/core/session.h"

namespace engine::remote {

std::unique_ptr<TCursorBackend> TClientLink::NewCursorBackend(TDataCursor& cursor) {
  return std::make_unique<TRemoteCursorBackend>(cursor);
}

void TClientLink::CreateTable(TDataCursor& cursor, const TCreateTableParams& params) {
  RemoteCreateTable(cursor, params);
}
void TClientLink::DeleteTable(TDataCursor& cursor) { RemoteDeleteTable(cursor); }
void TClientLink::RenameTable(TDataCursor& cursor, std::string_view new_name) {
  RemoteRenameTable(cursor, new_name);
}
void TClientLink::EmptyTable(TDataCursor& cursor) { RemoteEmptyTable(cursor); }
void TClientLink::BackupTableFiles(TDataCursor& cursor) { RemoteBackupTableFiles(cursor); }
bool TClientLink::RepairTable(TDataCursor& cursor, bool verify_only, bool upgrade_mode, bool progress_wanted,
                              bool log_wanted, bool force_rebuild) {
  return RemoteRepairTable(cursor, verify_only, upgrade_mode, progress_wanted, log_wanted, force_rebuild);
}
void TClientLink::UpgradeTable(TDataCursor& cursor, bool progress_wanted, bool log_wanted) {
  RemoteUpgradeTable(cursor, progress_wanted, log_wanted);
}
TDataCursor::TRestructureResult TClientLink::RestructureTable(
    TDataCursor& cursor, const TDataCursor::TRestructureDefinition& definition) {
  return RemoteRestructureTable(cursor, definition);
}
void TClientLink::OptimizeTable(TDataCursor& cursor, std::string_view index_name, bool no_backup) {
  RemoteOptimizeTable(cursor, index_name, no_backup);
}

namespace {

std::unique_ptr<TRemoteLink> MakeClientLink(TDataSession& session) {
  return std::make_unique<TClientLink>(session);
}

}  // namespace

void InstallRemoteClient() { SetRemoteLinkMaker(&MakeClientLink); }

}  // namespace engine::remote

namespace engine {

// Only the client makes a session's link, so the link is a TClientLink.
remote::TRemoteClient& TDataSession::RemoteClient() {
  return static_cast<remote::TClientLink&>(RemoteLink()).Client();
}

}  // namespace engine

// A program that links the client library installs its link when it starts:
// engine/CMakeLists.txt makes every such program's link keep this object by
// naming the symbol below as undefined.
extern "C" {
extern const bool engine_remote_client_installed;
const bool engine_remote_client_installed = (engine::remote::InstallRemoteClient(), true);
}
