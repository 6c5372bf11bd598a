// Where a table of a remote session takes its state from the server's
// replies. The remote client is not part of this engine yet: each reader
// reports that it is not available.
#include "engine/core/errors.h"
#include "engine/core/open_table.h"

namespace engine {

void TDataTable::RemoteNotAvailable() const {
  Fail(ENGINE_REMOTEINVREQUEST, {.detail = "remote access not available"});
}

void TDataTable::ReadRemoteState() { RemoteNotAvailable(); }

void TDataTable::ReadRemoteCounts() { RemoteNotAvailable(); }

void TDataTable::ReadCursorCounts(TDataCursor&) { RemoteNotAvailable(); }

}  // namespace engine
