// TDataCursor: adding, dropping, activating and deactivating filters, and
// changing the expression of an active one; TLocalCursorBackend: the record
// sets that follow activating, deactivating and dropping.
//
// The list keeps the filters without AfterOthers first, in the order they
// were added, then those with it: a filter that tests only what the others
// left must stand behind them. Every public operation leaves the cursor on
// its record (Resync) with the visible set recomputed; activating rebuilds
// the filter's own set, dropping and deactivating recompute the
// intersection. The sets of the other filters stay valid, except those of
// filters behind the others that an index does not answer fully: they hold
// only records the filters before them let through, so they are built again
// when one of those goes, is deactivated or changes.
//
// Ownership of trees: a filter made from a text owns the prepared tree it
// made; a tree given by the caller is taken when `owns_tree` is set (freed
// with the filter, or at once when adding fails) and only referenced
// otherwise.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/cursor_backend.h"
#include "engine/core/local_cursor.h"
#include "engine/files/expr/filter_prep.h"

namespace engine {

namespace {

// Every node of the tree below `root` (root included), depth first.
std::vector<TExpToken*> TreeNodes(TExpToken* root) {
  std::vector<TExpToken*> nodes;
  std::vector<TExpToken*> pending;
  if (root != nullptr) pending.push_back(root);
  while (!pending.empty()) {
    TExpToken* node = pending.back();
    pending.pop_back();
    nodes.push_back(node);
    for (TExpToken* child : {node->Left, node->Right, node->Third}) {
      if (child != nullptr) pending.push_back(child);
    }
    for (TExpToken* argument : node->Arguments) {
      if (argument != nullptr) pending.push_back(argument);
    }
  }
  return nodes;
}

// A filter that no index may answer: every node unrated.
void ClearRatings(TExpToken* root) {
  for (TExpToken* node : TreeNodes(root)) {
    node->OptimizeLevel = 0;
    node->OverThreshold = 0;
    node->EstimatedCount = -1;
    node->EstimatedCost = -1;
  }
}

// A copy of another cursor's filter tree for this cursor: its Parent links
// name its own nodes and its columns are read from whoever evaluates it.
TExpTokenPtr CopyFilterTree(const TExpToken* root) {
  TExpTokenPtr copy = CopyExpressionTree(root);
  if (!copy) return copy;
  copy->Parent = nullptr;
  for (TExpToken* node : TreeNodes(copy.get())) {
    node->ColumnSource = nullptr;
    for (TExpToken* child : {node->Left, node->Right, node->Third}) {
      if (child != nullptr) child->Parent = node;
    }
    for (TExpToken* argument : node->Arguments) {
      if (argument != nullptr) argument->Parent = node;
    }
  }
  return copy;
}

}  // namespace

// ---- TFilter ---------------------------------------------------------------------------

TFilter::TFilter(TDataCursor& cursor, TExpToken* expression, bool owns_expression, bool after_others,
                 bool estimate_costs, bool use_threshold, void* callback_data, TFilterCallback callback,
                 bool optimize)
    : cursor_(cursor),
      owns_expression_(owns_expression),
      expression_(expression),
      callback_data_(callback_data),
      callback_(std::move(callback)),
      is_callback_(expression == nullptr),
      after_others_(after_others),
      estimate_costs_(estimate_costs),
      use_threshold_(use_threshold),
      optimize_(optimize) {
  try {
    // Ratings and record sets belong to the cursor that keeps the sets of
    // its view (a remote cursor's server rates and builds its own).
    if (!is_callback_ && cursor.KeepsRecordSets()) {
      if (optimize_) {
        // The threshold belongs to SQL source tables; a table component's
        // filter is rated without it (its set builder still uses it).
        const bool threshold = use_threshold_ && cursor.SourceCursor() && !cursor.ResultCursor();
        TLocalCursorBackend& local = TLocalCursorBackend::Of(cursor);
        optimize_level_ = local.OptimizeFilter(*expression_, estimate_costs_, threshold);
        local.ReorderAndOperands(*expression_);
      } else {
        ClearRatings(expression_);
        optimize_level_ = 0;
      }
    }
    if (cursor.KeepsRecordSets()) bitmap_ = NewRecordsBitmap();
  } catch (...) {
    if (owns_expression_) FreeExpressionTree(expression_);
    throw;
  }
}

TFilter::~TFilter() {
  if (owns_expression_) FreeExpressionTree(expression_);
  if (bitmap_) ReleaseRecordsBitmap(bitmap_);
}

void TFilter::ChangeExpression(TExpToken* tree) {
  if (owns_expression_) FreeExpressionTree(expression_);
  expression_ = tree;
  owns_expression_ = true;
  is_callback_ = false;
  if (!optimize_) {
    ClearRatings(expression_);
    optimize_level_ = 0;
    return;
  }
  optimize_level_ = TLocalCursorBackend::Of(cursor_).OptimizeFilter(*expression_, false, false);
}

// ---- Adding ---------------------------------------------------------------------------------

TExpTokenPtr TDataCursor::PrepareFilterText(const char* text, bool no_partial_compare, bool case_insensitive) {
  TExpTokenPtr parsed = ParseFilterText(text);
  CheckFilterTypes(*parsed);
  NormalizeFilterComparisons(*parsed);
  return PrepareFilterTree(*parsed, this, no_partial_compare, case_insensitive, sort_id_, language_id_);
}

TFilter* TDataCursor::AddFilter(const TFilterSpec& spec) {
  // A tree the caller hands over is this call's from here on.
  TExpToken* given = spec.text == nullptr ? spec.tree : nullptr;
  TExpTokenPtr owned_given;
  if (given != nullptr && spec.owns_tree) owned_given.reset(given);

  if (!active_) Fail(ENGINE_OSEBADF);
  if (static_cast<int>(filters_.size()) >= kMaxCursorFilters) Fail(ENGINE_INTERNALLIMIT);

  TExpToken* expression = nullptr;
  bool owns = false;
  if (spec.text != nullptr) {
    expression = PrepareFilterText(spec.text, spec.no_partial_compare, spec.case_insensitive).release();
    owns = true;
  } else if (given != nullptr) {
    expression = spec.owns_tree ? owned_given.release() : given;
    owns = spec.owns_tree;
  } else if (!spec.callback) {
    Fail(ENGINE_INVALIDFILTER, {.detail = "filter expression is invalid"});
  }

  // The constructor owns an owned tree from here on, also when it fails.
  auto filter = std::make_unique<TFilter>(*this, expression, owns, spec.after_others, spec.estimate_costs,
                                          spec.use_threshold, expression != nullptr ? nullptr : spec.callback_data,
                                          expression != nullptr ? TFilterCallback{} : spec.callback,
                                          !spec.no_index);
  TFilter* added = filter.get();
  auto place = filters_.end();
  if (!spec.after_others) {
    place = std::find_if(filters_.begin(), filters_.end(), [](const auto& f) { return f->AfterOthers(); });
  }
  place = filters_.insert(place, std::move(filter));
  const bool at_once = spec.activate && backend_->AddsActiveFilter(*added);
  try {
    if (at_once) {
      added->Activate();
      UpdateFiltersActive();
      backend_->FilterAddedActive(*added);
    } else {
      backend_->FilterAdded(*added);
    }
  } catch (...) {
    // A filter the server does not know is of no use: it goes again.
    filters_.erase(place);
    if (at_once) UpdateFiltersActive();
    throw;
  }
  if (spec.activate && !at_once) {
    try {
      ActivateFilter(added);
    } catch (...) {
      try {
        DropFilter(added);
      } catch (...) {
        // The cursor drops its filters when it closes.
      }
      throw;
    }
  }
  return added;
}

// ---- Finding, dropping, (de)activating --------------------------------------------------------

int TDataCursor::FilterIndex(const TFilter* filter) const {
  for (std::size_t i = 0; i < filters_.size(); ++i) {
    if (filters_[i].get() == filter) return static_cast<int>(i);
  }
  return -1;
}

void TDataCursor::UpdateFiltersActive() {
  const bool any_active = std::any_of(filters_.begin(), filters_.end(), [](const auto& f) { return f->Active(); });
  bitmap_mode_ = any_active || IsPhysicalOrder();
  if (bitmap_mode_ || !KeepsRecordSets()) return;
  for (TRecordsBitmapPtr* bitmap : {&visible_records_, &range_records_, &active_records_}) {
    if (*bitmap) (*bitmap)->SetRecordCount(0);
  }
  range_.visible_count = 0;
}

void TDataCursor::DropAllFilters() noexcept {
  // From the front, as the list is ordered.
  while (!filters_.empty()) filters_.erase(filters_.begin());
  try {
    UpdateFiltersActive();
  } catch (...) {
    // Only a closed table can fail here; it has no sets to size.
  }
}

void TDataCursor::ActivateAllFilters() {
  for (const auto& filter : filters_) filter->Activate();
}

void TDataCursor::DeactivateAllFilters() {
  for (const auto& filter : filters_) filter->Deactivate();
}

void TDataCursor::DropFilter(TFilter* filter) {
  if (!active_) Fail(ENGINE_OSEBADF);
  backend_->SettleFilters();
  std::int32_t handle = 0;
  std::size_t dependents_from = filters_.size();
  if (filter == nullptr) {
    DropAllFilters();
  } else {
    const int at = FilterIndex(filter);
    if (at < 0) {
      UpdateFiltersActive();
      Fail(ENGINE_NOSUCHFILTER);
    }
    handle = filter->RemoteHandle();
    dependents_from = static_cast<std::size_t>(at);
    filters_.erase(filters_.begin() + at);
    UpdateFiltersActive();
  }
  backend_->FilterDropped(handle, dependents_from);
}

void TLocalCursorBackend::FiltersChanged(std::size_t from) {
  TCursorReadBracket bracket(cursor_);
  RebuildDependentFilters(from);
  UpdateVisibleSet();
  Resync();
}

void TDataCursor::ActivateFilter(TFilter* filter) {
  if (!active_) Fail(ENGINE_OSEBADF);
  backend_->SettleFilters();
  if (filter == nullptr) {
    ActivateAllFilters();
    UpdateFiltersActive();
  } else {
    const int at = FilterIndex(filter);
    if (at >= 0) filter->Activate();
    UpdateFiltersActive();
    if (at < 0) Fail(ENGINE_NOSUCHFILTER);
  }
  backend_->FilterActivated(filter);
}

void TLocalCursorBackend::FilterActivated(TFilter* filter) {
  TCursorReadBracket bracket(cursor_);
  if (filter == nullptr) {
    RebuildRecordSets();
  } else {
    RebuildFilterBitmap(*filter);
  }
  UpdateVisibleSet();
  Resync();
}

void TDataCursor::DeactivateFilter(TFilter* filter) {
  if (!active_) Fail(ENGINE_OSEBADF);
  backend_->SettleFilters();
  std::size_t dependents_from = filters_.size();
  if (filter == nullptr) {
    DeactivateAllFilters();
    UpdateFiltersActive();
  } else {
    const int at = FilterIndex(filter);
    if (at >= 0) filter->Deactivate();
    UpdateFiltersActive();
    if (at < 0) Fail(ENGINE_NOSUCHFILTER);
    dependents_from = static_cast<std::size_t>(at) + 1;
  }
  backend_->FilterDeactivated(filter, dependents_from);
}

void TDataCursor::ChangeFilterExpression(TExpToken* tree, TFilter* filter) {
  if (tree == nullptr) return;
  if (!active_) Fail(ENGINE_OSEBADF);
  backend_->ChangeFilterExpression();
  TCursorReadBracket bracket(*this);
  // Only an active expression filter of this cursor takes a new tree; on
  // 10050 the tree stays the caller's.
  const int at = FilterIndex(filter);
  if (at < 0 || !filter->Active() || filter->IsCallback()) Fail(ENGINE_NOSUCHFILTER);
  filter->ChangeExpression(tree);
  // Only a local cursor comes this far: its backend keeps the record sets.
  TLocalCursorBackend& local = Local();
  local.RebuildFilterBitmap(*filter);
  local.RebuildDependentFilters(static_cast<std::size_t>(at) + 1);
  local.UpdateVisibleSet();
  local.Resync();
}

// ---- Clones ------------------------------------------------------------------------------------

void TDataCursor::CopyFiltersFrom(const TDataCursor& source) {
  for (const auto& filter : source.filters_) {
    TFilterSpec spec;
    spec.after_others = filter->AfterOthers();
    spec.estimate_costs = filter->EstimateCosts();
    spec.use_threshold = filter->UseThreshold();
    spec.no_index = !filter->Optimized();
    if (filter->IsCallback()) {
      spec.callback = filter->Callback();
      spec.callback_data = filter->CallbackData();
    } else {
      spec.tree = CopyFilterTree(filter->Expression()).release();
      spec.owns_tree = true;
    }
    TFilter* copy = AddFilter(spec);
    if (filter->Active()) copy->Activate();
  }
  UpdateFiltersActive();
}

}  // namespace engine
