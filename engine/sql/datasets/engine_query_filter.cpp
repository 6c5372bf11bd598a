// TEngineQuery: Filter/Filtered on the open result, as an expression filter
// of the result's cursor (engine/core/cursor_filter.h).
//
// The result is an in-memory table with no indexes, so the filter tests
// every row once, when it is installed; from then on the cursor's view holds
// only the rows it accepted, and counts, record numbers and the row reader
// work on that view. The filter is rebuilt whenever the settings change on
// the open query, and goes with the result when the query closes.
#include "engine/core/cursor.h"
#include "engine/sql/datasets/engine_query.h"

namespace engine {

void TEngineQuery::ApplyFilter() {
  if (!Filtered() || Filter().empty() || result_ == nullptr) return;
  TDataCursor& cursor = result_->Cursor();
  TFilterSpec settings;
  settings.callback_data = this;
  settings.text = Filter().c_str();
  settings.estimate_costs = true;
  settings.use_threshold = true;
  Call([&] {
    filter_ = cursor.AddFilter(settings);
    cursor.ActivateFilter(filter_);
  });
}

void TEngineQuery::DropFilter() noexcept {
  if (filter_ != nullptr && result_ != nullptr) {
    try {
      result_->Cursor().DropFilter(filter_);
    } catch (...) {
      // The cursor frees its filters when it closes in any case.
    }
  }
  filter_ = nullptr;
}

void TEngineQuery::InternalFilterChanged() {
  DropFilter();
  ApplyFilter();
}

}  // namespace engine
