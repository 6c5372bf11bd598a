// TEngineTable: Filter/Filtered and OnFilterRecord as filters of the cursor
// (engine/core/cursor_filter.h).
//
// The filter text becomes an expression filter the cursor's optimiser may
// answer through indexes (costs estimated, the 90 percent threshold on),
// the texts compared as FilterOptions says. OnFilterRecord becomes a
// callback filter that stands after the expression filter, so it is asked
// only about records the text let through. Both are rebuilt whenever the
// filter settings change on the open table.
#include "engine/core/cursor.h"
#include "engine/sql/datasets/engine_table.h"

namespace engine {

void TEngineTable::DropFilters() noexcept {
  if (cursor_ == nullptr) {
    expression_filter_ = record_filter_ = nullptr;
    return;
  }
  // The callback filter goes first: dropping the text filter before it would
  // make the cursor rebuild it, asking OnFilterRecord about every record.
  for (TFilter** filter : {&record_filter_, &expression_filter_}) {
    if (*filter == nullptr) continue;
    try {
      cursor_->DropFilter(*filter);
    } catch (...) {
      // The cursor frees its filters when it closes in any case.
    }
    *filter = nullptr;
  }
}

void TEngineTable::ApplyFilters() {
  if (!Filtered()) return;
  if (!Filter().empty()) {
    TFilterSpec settings;
    settings.callback_data = this;
    settings.text = Filter().c_str();
    settings.estimate_costs = true;
    settings.use_threshold = true;
    settings.case_insensitive = (filter_options_ & kFilterCaseInsensitive) != 0;
    settings.no_partial_compare = (filter_options_ & kFilterNoPartialCompare) != 0;
    Call([&] {
      expression_filter_ = cursor_->AddFilter(settings);
      cursor_->ActivateFilter(expression_filter_);
    });
  }
  if (OnFilterRecord) {
    TFilterSpec settings;
    settings.callback_data = this;
    settings.after_others = true;
    settings.estimate_costs = true;
    settings.use_threshold = true;
    settings.callback = [this](void*, TDataCursor& cursor, const std::uint8_t* record, std::int32_t) {
      // The fields read a copy: blob reads open buffers on the record.
      std::vector<std::uint8_t> copy(record, record + cursor.RecordSize());
      filter_row_.assign(static_cast<std::size_t>(FieldCount()), TValue());
      RecordToBuffer(copy.data(), filter_row_);
      return TestRow(filter_row_, [this](TDataSet& dataset) {
        bool accept = true;
        OnFilterRecord(dataset, accept);
        return accept;
      });
    };
    Call([&] {
      record_filter_ = cursor_->AddFilter(settings);
      cursor_->ActivateFilter(record_filter_);
    });
  }
}

void TEngineTable::InternalFilterChanged() {
  DropFilters();
  ApplyFilters();
}

}  // namespace engine
