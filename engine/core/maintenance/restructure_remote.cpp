// Restructuring and optimizing for a remote session: the server does the
// work (RESTRUCTURETABLE, OPTIMIZETABLE) and its progress and data-lost
// notices come back through the server-callback replies. The remote client
// is not there yet: each refuses.
#include "engine/core/cursor.h"
#include "engine/core/maintenance/restructure_internal.h"

namespace engine {

TDataCursor::TRestructureResult RemoteRestructureTable(TDataCursor& cursor,
                                                       const TDataCursor::TRestructureDefinition& /*definition*/) {
  cursor.Fail(ENGINE_REMOTEINVREQUEST, {.detail = "restructure table: not available"});
}

void RemoteOptimizeTable(TDataCursor& cursor, std::string_view /*index_name*/, bool /*no_backup*/) {
  cursor.Fail(ENGINE_REMOTEINVREQUEST, {.detail = "optimize table: not available"});
}

}  // namespace engine
