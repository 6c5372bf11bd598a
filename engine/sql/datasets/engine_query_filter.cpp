// TEngineQuery: Filter/Filtered, FilterOptions and OnFilterRecord on the open
// result, as filters of the result's cursor (TEngineDataSet,
// engine_dataset.cpp).
//
// The result is an in-memory table with no indexes, so the filters test
// every row once, when they are installed; from then on the cursor's view
// holds only the rows they accepted, and counts, record numbers and the row
// reader work on that view. The filters are rebuilt whenever the settings
// change on the open query, and go with the result when the query closes.
#include "engine/core/cursor.h"
#include "engine/sql/datasets/engine_query.h"

namespace engine {

void TEngineQuery::ApplyFilter() {
  first_row_at_ = 0;
  if (result_ == nullptr) return;
  if (past_end_) Call([&] { PlacedCursor(); });
  ApplyFilters(result_->Cursor(), {});
}

void TEngineQuery::DropFilter() noexcept {
  first_row_at_ = 0;
  DropFilters(result_ != nullptr ? &result_->Cursor() : nullptr);
}

void TEngineQuery::FilterRecordToBuffer(std::uint8_t* record, TRecordBuffer& buffer) { RecordToBuffer(record, buffer); }

void TEngineQuery::InternalFilterChanged() {
  DropFilter();
  ApplyFilter();
}

}  // namespace engine
