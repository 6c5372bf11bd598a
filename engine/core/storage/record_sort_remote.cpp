// The record sort of a remote table: the server sorts its own files. The
// request goes out with the remote client; until then it is refused.
#include "engine/base/errors.h"
#include "engine/core/storage/record_sort_internal.h"

namespace engine {

void RemoteSortRecords(TDataFile& file, const TRecordSortRequest& /*request*/, TRecordSortTable& /*table*/) {
  SignalEngineError(ENGINE_REMOTEINVREQUEST, {.table = file.Table().TableName(), .detail = "not available"});
}

}  // namespace engine
