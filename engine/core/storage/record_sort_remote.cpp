// The record sort of a remote table. The sort serves the SQL engine, which
// runs in the client and sorts only the result tables it made itself (local,
// exclusive, in memory); the protocol has no sort request, so a remote
// table's sort is refused.
#include "engine/base/errors.h"
#include "engine/core/storage/record_sort_internal.h"

namespace engine {

void RemoteSortRecords(TDataFile& file, const TRecordSortRequest& /*request*/, TRecordSortTable& /*table*/) {
  SignalEngineError(ENGINE_REMOTEINVREQUEST, {.table = file.Table().TableName(), .detail = "not available"});
}

}  // namespace engine
