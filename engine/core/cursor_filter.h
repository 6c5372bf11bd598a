// Cursor filters: what hides the records of a cursor's view that do not
// satisfy a condition.
//
// A cursor holds up to 64 filters (TDataCursor::AddFilter). An expression
// filter carries a prepared expression tree (from a filter text, or a tree
// the SQL engine built); a callback filter asks a function of its owner for
// every record. Only active filters hide records.
//
// On a local cursor every active filter keeps the set of records that pass
// it (Bitmap); the cursor keeps the sets of records inside its range and of
// records not deleted, and the intersection of all of them is the visible
// set its navigation steps through (bitmap mode). Where an index answers a
// condition, the set is built from key ranges of that index instead of by
// reading records (cursor_filter_optimize.cpp, cursor_filter_keys*.cpp).
//
// Invariant (local cursor in bitmap mode, outside a rebuild):
//   visible = (range, when a range is active) AND active records
//             AND the Bitmap of every active filter.
//
// Source files:
//   cursor_filters.cpp           adding, dropping, (de)activating, changing
//   cursor_filter_sets.cpp       the record sets: rebuilds, per-record upkeep
//   cursor_filter_eval.cpp       parsing, type check, record-by-record tests
//   cursor_filter_optimize.cpp   optimiser, AND reordering, node set builder
//   cursor_filter_keys*.cpp      key ranges: bounds, stepping, count, scan
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/files/bitmap.h"
#include "engine/files/expr/tokens.h"

namespace engine {

class TDataCursor;

// Most filters one cursor holds.
inline constexpr int kMaxCursorFilters = 64;

// The test of a callback filter: true keeps the record. `data` is the
// callback data given to AddFilter (the dataset that added the filter).
using TFilterCallback =
    std::function<bool(void* data, TDataCursor& cursor, const std::uint8_t* record, std::int32_t record_no)>;

// What AddFilter is given. Exactly one of text, tree and callback is
// normally set; a text wins over a tree, a tree over a callback.
struct TFilterSpec {
  void* callback_data = nullptr;
  // A filter text in the engine's filter language (Windows-1252).
  const char* text = nullptr;
  // A prepared tree (the SQL engine's); taken over when owns_tree is set.
  TExpToken* tree = nullptr;
  bool owns_tree = false;
  TFilterCallback callback;
  // The filter stands after every filter without the flag and, unless an
  // index answers it fully, tests only what the filters before it left.
  bool after_others = false;
  // The optimiser counts index matches to weigh index ranges against
  // reading records.
  bool estimate_costs = false;
  // An index whose range holds over 90 percent of the table may be
  // refused, and large ranges are read through their complement.
  bool use_threshold = false;
  // Text options: compare without regard to case; no prefix matches for a
  // constant ending in '*'.
  bool case_insensitive = false;
  bool no_partial_compare = false;
  // No index answers any part of the filter: every candidate record is
  // tested (diagnostics, and the comparison of both ways of answering).
  bool no_index = false;
  // Active at once, as AddFilter then ActivateFilter (one request on a
  // remote cursor that can: TCursorBackend::AddsActiveFilter).
  bool activate = false;
};

class TFilter {
 public:
  // An expression filter (`expression` set) is rated by the optimiser and
  // its AND chains reordered, unless `optimize` is clear (then no index
  // answers it). With `owns_expression` the filter takes the tree at once:
  // it is freed also when the construction fails. Local cursors take a
  // bitmap from the pool. The filter starts inactive.
  TFilter(TDataCursor& cursor, TExpToken* expression, bool owns_expression, bool after_others,
          bool estimate_costs, bool use_threshold, void* callback_data, TFilterCallback callback,
          bool optimize = true);
  // Frees the tree when it owns it; gives the bitmap back to the pool.
  ~TFilter();
  TFilter(const TFilter&) = delete;
  TFilter& operator=(const TFilter&) = delete;

  void Activate() { active_ = true; }
  void Deactivate() { active_ = false; }

  TDataCursor& Cursor() const { return cursor_; }
  bool Active() const { return active_; }
  bool IsCallback() const { return is_callback_; }
  bool OwnsExpression() const { return owns_expression_; }
  const TExpToken* Expression() const { return expression_; }
  TExpToken* Expression() { return expression_; }
  void* CallbackData() const { return callback_data_; }
  const TFilterCallback& Callback() const { return callback_; }
  // What the indexes answer of the expression: 0 nothing, 1 part, 2 all.
  std::uint8_t OptimizeLevel() const { return optimize_level_; }
  bool AfterOthers() const { return after_others_; }
  bool EstimateCosts() const { return estimate_costs_; }
  bool UseThreshold() const { return use_threshold_; }
  std::int32_t RemoteHandle() const { return remote_handle_; }
  void SetRemoteHandle(std::int32_t handle) { remote_handle_ = handle; }
  // The records that pass (local cursors; valid while active in bitmap mode).
  TRecordsBitmap& Bitmap() const { return *bitmap_; }

  // ---- Record sets (cursor_filter_sets.cpp) ----
  // Fills Bitmap, which holds the candidate records on entry. `restart` is
  // set when the table changed under a read: the caller starts again.
  void BuildBitmap(bool& restart);
  // Grows Bitmap to cover `record_no`, sets its bit, clears it again when
  // the record fails the filter.
  void UpdateRecord(std::int32_t record_no, const std::uint8_t* record);
  void ClearRecord(std::int32_t record_no);
  // Takes over `tree` (the old one is freed) and rates it again without
  // estimates, threshold or reordering.
  void ChangeExpression(TExpToken* tree);
  // Whether the optimiser rates the tree (see the constructor).
  bool Optimized() const { return optimize_; }

  // ---- Building sets through indexes (cursor_filter_optimize.cpp) ----
  // The level to use for a node rated `level` with `cost`, against testing
  // `candidates` records: 0 means evaluate record by record.
  std::uint8_t UseIndex(std::uint8_t level, std::int32_t cost, std::int32_t candidates) const;
  // Narrows or replaces `bitmap` with the records that satisfy `node`;
  // `parent_op` is the operator of the node above (opAnd at the root).
  void BuildNodeBitmap(TRecordsBitmap& bitmap, const TExpToken& node, bool& restart, TExpOperator parent_op);
  // Record-by-record evaluation of `node` (or of the callback) over `bitmap`.
  void EvaluateRecords(TRecordsBitmap& bitmap, const TExpToken* node, bool& restart, TExpOperator parent_op);

  // ---- Key-range sets (cursor_filter_keys*.cpp) ----
  // Each works on the cursor's current index, which the caller selected.
  void BuildComparisonBitmap(TRecordsBitmap& bitmap, TExpOperator op, bool& restart, std::uint8_t partial_length,
                             const TExpToken* constant, const TExpToken& column);
  void BuildBetweenBitmap(TRecordsBitmap& bitmap, TExpOperator op, bool& restart, const TExpToken& high,
                          const TExpToken& low, const TExpToken& column);
  // The complement form: scans the keys outside [start, end] and inverts.
  void BuildKeyRangeBitmap(TRecordsBitmap& bitmap, TExpOperator op, bool& restart, const std::uint8_t* start,
                           const std::uint8_t* end, bool descending, std::uint8_t partial_length,
                           std::uint16_t key_field_size, std::uint8_t field_type);
  void BuildTextSearchBitmap(TRecordsBitmap& bitmap, std::uint16_t field_no, bool& restart,
                             std::string_view text);

 private:
  friend class TDataCursor;
  friend class TRemoteCursorBackend;

  TDataCursor& cursor_;
  bool owns_expression_ = false;
  TExpToken* expression_ = nullptr;
  void* callback_data_ = nullptr;
  TFilterCallback callback_;
  TRecordsBitmapPtr bitmap_;
  bool active_ = false;
  bool is_callback_ = false;
  std::uint8_t optimize_level_ = 0;
  bool after_others_ = false;
  bool estimate_costs_ = false;
  bool use_threshold_ = false;
  std::int32_t remote_handle_ = 0;
  bool optimize_ = true;
};

}  // namespace engine
