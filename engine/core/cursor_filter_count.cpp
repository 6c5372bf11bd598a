// TDataCursor: counting the records that pass a filter, and asking whether
// any does, without keeping the filter; TLocalCursorBackend: the count read
// from one index range and the search that stops at the first record.
//
// A filter text is counted from an index when, rated without cost
// estimates, indexes answer it whole and it is one condition, or an AND of
// conditions, on the first key field of one index: =, <, <=, >, >= (also
// as a prefix comparison) and BETWEEN. The conditions' key ranges are
// intersected and the entries of that range counted through the subtree
// counts of the index pages (walked entry by entry in an index without
// them); no record is read. What a text rated to is kept per cursor, so a
// text asked again is neither parsed nor rated again. The rating answers a
// condition from an index only where the index gives exactly the records
// the record-by-record test gives, and an index holds keys of live records
// only, so the count is the one the filter's record set would give. The
// cursor must show every record (no other active filter, no range): its
// view is then the table.
//
// An existence check the count cannot answer tests records until one
// passes: only the records of the key range of the AND chain's conditions
// an index answers on one column, when there are such (the leading
// conditions), else every record in physical order.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/local_cursor.h"
#include "engine/core/open_table.h"
#include "engine/core/storage/data_file_peek.h"
#include "engine/files/expr/operators.h"
#include "engine/files/bitmap.h"
#include "engine/files/expr/record_predicate.h"

namespace engine {

namespace {

bool IsRangeOperator(std::uint8_t op) {
  return op == opEqual || op == opGreater || op == opGreaterOrEqual || op == opLess || op == opLessOrEqual;
}

// The operands of an AND chain, left to right.
void AndOperands(const TExpToken& node, std::vector<const TExpToken*>& operands) {
  if (node.Kind == ekBinaryOperator && node.OpCode == opAnd && node.Left != nullptr && node.Right != nullptr) {
    AndOperands(*node.Left, operands);
    AndOperands(*node.Right, operands);
    return;
  }
  operands.push_back(&node);
}

// A condition a single key range answers: a comparison of a column with a
// constant, or a BETWEEN.
bool IsRangeCondition(const TExpToken& node) {
  const bool comparison = (node.Kind == ekBinaryOperator || node.Kind == ekPartialCompare) &&
                          IsRangeOperator(node.OpCode) && node.Right != nullptr &&
                          !(node.Left != nullptr && node.Left->Kind == ekFunction);
  const bool between = node.Kind == ekPredicate && node.OpCode == opBetween && node.ArgumentCount() == 3;
  return comparison || between;
}

// Drops the filter a count added, whatever happens.
class TAddedFilterDrop {
 public:
  TAddedFilterDrop(TDataCursor& cursor, TFilter* filter) : cursor_(cursor), filter_(filter) {}
  ~TAddedFilterDrop() {
    try {
      cursor_.DropFilter(filter_);
    } catch (...) {
      // The cursor drops its filters when it closes.
    }
  }
  TAddedFilterDrop(const TAddedFilterDrop&) = delete;
  TAddedFilterDrop& operator=(const TAddedFilterDrop&) = delete;

 private:
  TDataCursor& cursor_;
  TFilter* filter_;
};

}  // namespace

// ---- The cursor's side ------------------------------------------------------------------------

std::int32_t TDataCursor::CountFiltered(const TFilterSpec& spec) {
  if (!active_) Fail(ENGINE_OSEBADF);
  if (const std::optional<std::int32_t> counted = backend_->CountFromIndex(spec, false)) return *counted;
  TFilterSpec added = spec;
  added.activate = false;
  TFilter* filter = AddFilter(added);
  const TAddedFilterDrop drop(*this, filter);
  ActivateFilter(filter);
  return GetRecordCount();
}

std::optional<std::int32_t> TDataCursor::CountFromIndex(const TFilterSpec& spec) {
  if (!active_) Fail(ENGINE_OSEBADF);
  return backend_->CountFromIndex(spec, false);
}

bool TDataCursor::AnyFiltered(const TFilterSpec& spec) {
  if (!active_) Fail(ENGINE_OSEBADF);
  if (const std::optional<std::int32_t> counted = backend_->CountFromIndex(spec, true)) return *counted > 0;
  if (const std::optional<bool> found = backend_->AnyRecordPasses(spec)) return *found;
  return CountFiltered(spec) > 0;
}

// ---- The local backend's side -------------------------------------------------------------------

bool TLocalCursorBackend::ShowsWholeTable() const {
  if (cursor_.table_ == nullptr || !cursor_.KeepsRecordSets() || cursor_.range_.active) return false;
  return std::none_of(cursor_.filters_.begin(), cursor_.filters_.end(), [](const auto& f) { return f->Active(); });
}

namespace {

// Plans kept per cursor: a screen counts and checks a handful of texts again
// and again.
constexpr std::size_t kKeptCountPlans = 8;

// A text that may name the clock (CURRENT_DATE, a 'NOW' or 'DATE' read as
// one) takes its value when parsed: its plan is never kept.
bool MayNameTheClock(std::string_view text) {
  for (const std::string_view word : {"CURRENT_", "NOW", "DATE", "TIME"}) {
    const auto it = std::search(text.begin(), text.end(), word.begin(), word.end(),
                                [](char a, char b) { return (a >= 'a' && a <= 'z' ? a - 32 : a) == b; });
    if (it != text.end()) return true;
  }
  return false;
}

}  // namespace

std::optional<std::int32_t> TLocalCursorBackend::CountFromIndex(const TFilterSpec& spec, bool any) {
  if ((spec.text == nullptr && spec.tree == nullptr) || spec.callback || spec.no_index || !ShowsWholeTable())
    return std::nullopt;
  TCursorReadBracket bracket(cursor_);
  TCursorIndexRestore restore(cursor_);
  if (spec.text == nullptr) {
    // A prepared tree (the SQL executor's WHERE) is rated on the spot: it is
    // made anew for every run, so there is no text to keep its plan by.
    TCountPlan plan;
    if (!PlanTreeRange(*spec.tree, plan)) return std::nullopt;
    return CountFilterRangeAgain(plan.whole, any);
  }
  const TCountPlan& plan = CountPlanFor(spec);
  if (!plan.indexed) return std::nullopt;
  // An existence check stops at the range's first entry.
  return CountFilterRangeAgain(plan.whole, any);
}

const TLocalCursorBackend::TCountPlan& TLocalCursorBackend::CountPlanFor(const TFilterSpec& spec) {
  const std::uint64_t stamp = cursor_.DataFile().DescriptorsStamp();
  const auto same_text = [&](const TCountPlan& plan) {
    return plan.text == spec.text && plan.no_partial_compare == spec.no_partial_compare &&
           plan.case_insensitive == spec.case_insensitive && plan.descriptors_stamp == stamp &&
           plan.language_id == cursor_.language_id_ && plan.sort_id == cursor_.sort_id_;
  };
  const auto found = std::find_if(count_plans_.begin(), count_plans_.end(), same_text);
  if (found != count_plans_.end()) {
    // A kept range counts while its index is the one it was made on.
    if (!found->indexed) return *found;
    if (cursor_.SelectIndexForField(found->field_no, found->key_case_insensitive, false) &&
        cursor_.index_.number == found->index_number &&
        SameKeyDefinition(cursor_.index_.desc, found->index_desc)) {
      return *found;
    }
    found->text.clear();  // made again below, in its place
  }
  // The plan is made where it stays: a text that may name the clock in its
  // place of its own, else in a free place or over the oldest plan.
  TCountPlan* place = &latest_plan_;
  if (!MayNameTheClock(spec.text)) {
    const auto free = std::find_if(count_plans_.begin(), count_plans_.end(),
                                   [](const TCountPlan& plan) { return plan.text.empty(); });
    if (free != count_plans_.end()) {
      place = &*free;
    } else if (count_plans_.size() < kKeptCountPlans) {
      place = &count_plans_.emplace_back();
    } else {
      place = &count_plans_[next_count_plan_];
      next_count_plan_ = (next_count_plan_ + 1) % kKeptCountPlans;
    }
  }
  TCountPlan& plan = *place;
  plan.text.clear();
  plan.no_partial_compare = spec.no_partial_compare;
  plan.case_insensitive = spec.case_insensitive;
  plan.descriptors_stamp = stamp;
  plan.language_id = cursor_.language_id_;
  plan.sort_id = cursor_.sort_id_;
  plan.indexed = PlanMakeRange(spec, plan);
  // Named last: a plan whose making failed is never found.
  plan.text = spec.text;
  return plan;
}

// Rates the text and, where one key range answers it, selects the index and
// fills the plan's range.
bool TLocalCursorBackend::PlanMakeRange(const TFilterSpec& spec, TCountPlan& plan) {
  TExpTokenPtr tree = cursor_.PrepareFilterText(spec.text, spec.no_partial_compare, spec.case_insensitive);
  return PlanTreeRange(*tree, plan);
}

bool TLocalCursorBackend::PlanTreeRange(TExpToken& tree_root, TCountPlan& plan) {
  TExpToken* const tree = &tree_root;
  if (OptimizeFilter(*tree, false, false) != 2) return false;
  std::vector<const TExpToken*> conditions;
  AndOperands(*tree, conditions);
  if (!std::all_of(conditions.begin(), conditions.end(), [](const TExpToken* c) { return IsRangeCondition(*c); }))
    return false;
  if (!IndexKeyRange(conditions, plan.whole)) return false;
  plan.field_no = cursor_.index_.desc.FieldNumbers[0];
  plan.key_case_insensitive = cursor_.index_.desc.CaseInsensitive != 0;
  plan.index_number = cursor_.index_.number;
  plan.index_desc = cursor_.index_.desc;
  return true;
}

bool TLocalCursorBackend::IndexKeyRange(const std::vector<const TExpToken*>& conditions, TFilterKeyRange& whole) {
  if (conditions.empty()) return false;
  bool case_insensitive = false;
  const TExpToken* column = FilterIndexColumn(*conditions.front(), case_insensitive);
  if (column == nullptr) return false;
  for (const TExpToken* condition : conditions) {
    bool same_case = false;
    const TExpToken* other = FilterIndexColumn(*condition, same_case);
    if (other == nullptr || other->FieldNumber != column->FieldNumber || same_case != case_insensitive)
      return false;
  }

  if (!cursor_.SelectIndexForField(column->FieldNumber, case_insensitive, false)) return false;
  const std::uint16_t key_size = cursor_.index_.desc.KeySize;
  for (std::size_t i = 0; i < conditions.size(); ++i) {
    const TExpToken& node = *conditions[i];
    TFilterKeyRange range;
    if (node.Kind == ekPredicate) {
      MakeFilterKeyRange(opBetween, *column, 0, node.GetArgument(1), node.GetArgument(2), range);
    } else {
      const std::uint8_t partial = node.Kind == ekPartialCompare
                                       ? static_cast<std::uint8_t>(std::clamp(node.PartialLength, 0, 255))
                                       : 0;
      MakeFilterKeyRange(static_cast<TExpOperator>(node.OpCode), *column, partial, node.Right, nullptr, range);
    }
    // A range with a hole in it counts alone.
    if (range.minus_equal && conditions.size() > 1) return false;
    if (i == 0) {
      whole = range;
      continue;
    }
    if (cursor_.CompareKeys(range.start, whole.start, key_size) > 0)
      std::memcpy(whole.start, range.start, key_size);
    if (cursor_.CompareKeys(range.end, whole.end, key_size) < 0)
      std::memcpy(whole.end, range.end, key_size);
  }
  return true;
}

// The records of the key range the AND chain's conditions on the column of
// its first condition an index answers (rated so) give, when there is one:
// every record that passes the filter is among them.
bool TLocalCursorBackend::LeadingRangeRecords(const TExpToken& tree, TRecordsBitmap& candidates) {
  std::vector<const TExpToken*> operands;
  AndOperands(tree, operands);
  std::vector<const TExpToken*> conditions;
  std::uint16_t field_no = 0;
  bool field_case = false;
  for (const TExpToken* operand : operands) {
    if (operand->OptimizeLevel != 2 || !IsRangeCondition(*operand)) continue;
    bool case_insensitive = false;
    const TExpToken* column = FilterIndexColumn(*operand, case_insensitive);
    if (column == nullptr) continue;
    if (conditions.empty()) {
      field_no = column->FieldNumber;
      field_case = case_insensitive;
    } else if (column->FieldNumber != field_no || case_insensitive != field_case) {
      continue;
    }
    conditions.push_back(operand);
  }
  TFilterKeyRange range;
  if (!IndexKeyRange(conditions, range)) return false;
  for (;;) {
    bool restart = false;
    candidates.SetRecordCount(std::max(cursor_.DataFile().GetRecordSlotCount(), 1));
    ScanFilterRange(range, restart, candidates);
    if (!restart) return true;
  }
}

std::optional<bool> TLocalCursorBackend::AnyRecordPasses(const TFilterSpec& spec) {
  if (spec.text == nullptr || spec.callback || !ShowsWholeTable()) return std::nullopt;
  TExpTokenPtr tree = cursor_.PrepareFilterText(spec.text, spec.no_partial_compare, spec.case_insensitive);
  TCursorReadBracket bracket(cursor_);
  // Where an index answers leading conditions, only the records of their
  // range are read (the whole filter is tested on each).
  TRecordsBitmapPtr candidates;
  if (!spec.no_index && OptimizeFilter(*tree, false, false) >= 1) {
    const TCursorIndexRestore restore(cursor_);
    candidates = NewRecordsBitmap();
    if (!LeadingRangeRecords(*tree, *candidates)) candidates.reset();
  }
  TRecordPredicate predicate(*tree, cursor_, cursor_.language_id_, cursor_.sort_id_);
  TDataFile& data = cursor_.DataFile();
  TRecordPeek peek;
  // A read that finds the table changed by another user starts again, from
  // the range's records as they are then.
  for (bool again = true; again;) {
    again = false;
    const std::int32_t slots = data.GetRecordSlotCount();
    std::int32_t record_no = 0;
    for (;;) {
      std::int32_t passed = 0;
      if (candidates != nullptr ? !candidates->FindNext(record_no, 1, passed) : ++record_no > slots) break;
      if (record_no > slots) break;
      std::span<const std::uint8_t> bytes;
      if (!data.PeekRecord(&cursor_, record_no, peek, bytes)) {
        again = true;
        if (candidates != nullptr) {
          const TCursorIndexRestore restore(cursor_);
          if (!LeadingRangeRecords(*tree, *candidates)) candidates.reset();
        }
        break;
      }
      if (GetRecordStatus(bytes) != kRecordActive) continue;
      const std::uint8_t* record = bytes.data();
      if (bytes.size() < cursor_.record_size_) {
        filter_record_.assign(bytes.begin(), bytes.end());
        filter_record_.resize(cursor_.record_size_, 0);
        record = filter_record_.data();
      }
      if (predicate.Holds(record)) return true;
    }
  }
  return false;
}

}  // namespace engine
