// TDataCursor: the record locks a cursor holds.
#include "engine/core/cursor.h"
#include "engine/core/open_table.h"

namespace engine {

// ---- Record locks ------------------------------------------------------------------

void TDataCursor::LockRecord(std::int32_t record_no) {
  if (!active_) Fail(ENGINE_RECLOCKFAILED);
  if (exclusive_ || read_only_files_) return;
  if (record_no == 0) record_no = position_.physical_rec_no;
  TDataTable& table = OpenTable();
  if (record_no == 0 || table.IsCursorLocked(record_no)) Fail(ENGINE_RECLOCKFAILED);
  const bool changed = table.LockRecord(record_no);
  table.SetCursorLock(record_no);
  locked_record_ = record_no;
  if (!IsRemote() && (changed || TableChanged())) {
    SaveChangeCounters();
    RefreshRecordSets();
  }
}

void TDataCursor::UnlockRecord(std::int32_t record_no, bool local_only) {
  if (!active_) Fail(ENGINE_UNLOCKFAILED);
  if (exclusive_ || read_only_files_) return;
  if (IsRemote() && !local_only) RemoteUnlockRecord(record_no);
  if (record_no == 0) record_no = position_.physical_rec_no;
  TDataTable& table = OpenTable();
  table.ClearCursorLock(record_no);
  table.UnlockRecord(record_no);
  if (record_no == locked_record_ || locked_record_ == 0) locked_record_ = 0;
}

}  // namespace engine
