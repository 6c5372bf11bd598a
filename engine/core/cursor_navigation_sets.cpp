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

void TDataCursor::RefreshRecordSetsLocal() {
  Local().ComputeRangeBounds();
  if (!bitmap_mode_ && !IsPhysicalOrder()) return;
  RebuildRecordSets();
  UpdateVisibleSet();
}

void TDataCursor::RefreshRecordSetsForRecord(const std::uint8_t* record) {
  if (table_ != nullptr && record != nullptr) backend_->RefreshRecordSetsForRecord(record);
}

void TDataCursor::RefreshRecordSetsForRecordLocal(const std::uint8_t* record) {
  Local().ComputeRangeBounds();
  if (!bitmap_mode_ && !IsPhysicalOrder()) return;
  const std::span<const std::uint8_t> bytes(record, std::max<std::size_t>(record_size_, kFirstFieldOffset));
  // An active record's link is its own physical record number.
  if (GetRecordStatus(bytes) != kRecordActive) return;
  UpdateRecordSetsForRecord(GetRecordLink(bytes), record);
  UpdateVisibleSet();
}

void TDataCursor::RemoveRecordFromSets(std::int32_t record_no) {
  if (table_ != nullptr) backend_->RemoveRecordFromSets(record_no);
}

void TDataCursor::RemoveRecordFromSetsLocal(std::int32_t record_no) {
  Local().ComputeRangeBounds();
  if (!bitmap_mode_ && !IsPhysicalOrder()) return;
  ClearRecordInSets(record_no);
  UpdateVisibleSet();
}

}  // namespace engine
