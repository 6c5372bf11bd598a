// Verify, repair and upgrade for a remote session. The server does the
// work: REPAIRTABLE (50) carries the cursor handle, the table name, the
// in-memory flag and the verify-only, upgrade-mode, progress-wanted and
// log-wanted bytes (and, for servers from 3.08 on, force-rebuild), and
// answers one byte (1: sound); UPGRADETABLE (51) carries the handle, name,
// in-memory flag and the two wanted bytes. The remote client is not there
// yet: both refuse.
#include "engine/core/cursor.h"

namespace engine {

bool TDataCursor::RemoteRepairTable(bool /*verify_only*/, bool /*upgrade_mode*/, bool /*progress_wanted*/,
                                    bool /*log_wanted*/, bool /*force_rebuild*/) {
  Fail(ENGINE_REMOTEINVREQUEST, {.detail = "repair table: remote access not available"});
}

void TDataCursor::RemoteUpgradeTable(bool /*progress_wanted*/, bool /*log_wanted*/) {
  Fail(ENGINE_REMOTEINVREQUEST, {.detail = "upgrade table: remote access not available"});
}

}  // namespace engine
