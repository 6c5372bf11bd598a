// TDataCursor: the record sets of the view, brought up to date after a
// change of the table, of the order or of the range.
//
// The range bounds are recomputed from the tree. In bitmap mode (physical
// order, or some filter active) the record sets are rebuilt and the visible
// set recomputed (cursor_filter_sets.cpp). A cursor's own write updates the
// sets for that one record instead.
#include <algorithm>
#include <span>

#include "engine/core/cursor.h"
#include "engine/core/cursor_backend.h"
#include "engine/core/local_cursor.h"
#include "engine/core/open_table.h"

namespace engine {

void TDataCursor::RefreshRecordSets() {
  if (table_ != nullptr) backend_->RefreshRecordSets();
}

void TLocalCursorBackend::RefreshRecordSets() {
  ComputeRangeBounds();
  if (!cursor_.bitmap_mode_ && !cursor_.IsPhysicalOrder()) return;
  RebuildRecordSets();
  UpdateVisibleSet();
}

void TDataCursor::RefreshRecordSetsForRecord(const std::uint8_t* record) {
  if (table_ != nullptr && record != nullptr) backend_->RefreshRecordSetsForRecord(record);
}

void TLocalCursorBackend::RefreshRecordSetsForRecord(const std::uint8_t* record) {
  ComputeRangeBounds();
  if (!cursor_.bitmap_mode_ && !cursor_.IsPhysicalOrder()) return;
  const std::span<const std::uint8_t> bytes(record,
                                            std::max<std::size_t>(cursor_.record_size_, kFirstFieldOffset));
  // An active record's link is its own physical record number.
  if (GetRecordStatus(bytes) != kRecordActive) return;
  UpdateRecordSetsForRecord(GetRecordLink(bytes), record);
  UpdateVisibleSet();
}

void TDataCursor::RemoveRecordFromSets(std::int32_t record_no) {
  if (table_ != nullptr) backend_->RemoveRecordFromSets(record_no);
}

void TLocalCursorBackend::RemoveRecordFromSets(std::int32_t record_no) {
  ComputeRangeBounds();
  if (!cursor_.bitmap_mode_ && !cursor_.IsPhysicalOrder()) return;
  ClearRecordInSets(record_no);
  UpdateVisibleSet();
}

}  // namespace engine
