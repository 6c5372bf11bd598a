// TDataCursor: adding, dropping, activating and deactivating filters.
#include <utility>

#include "engine/core/cursor.h"

namespace engine {

TFilter::TFilter(TDataCursor& cursor, TExpToken* expression, bool owns_expression, bool after_others,
                 bool estimate_costs, bool use_threshold, void* callback_data, TFilterCallback callback)
    : cursor_(cursor),
      owns_expression_(owns_expression),
      expression_(expression),
      callback_data_(callback_data),
      callback_(std::move(callback)),
      is_callback_(expression == nullptr),
      after_others_(after_others),
      estimate_costs_(estimate_costs),
      use_threshold_(use_threshold) {}

TFilter::~TFilter() {
  if (owns_expression_) FreeExpressionTree(expression_);
  if (bitmap_) ReleaseRecordsBitmap(bitmap_);
}

}  // namespace engine
