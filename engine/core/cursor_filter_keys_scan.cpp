// TLocalCursorBackend: counting and scanning key ranges of the current
// index, the estimates of the filter optimiser, and the cursor's range and
// active-record sets.
//
// A count costs two descents through the tree: the logical position of the
// first entry not below the start key and of the last entry not above the
// end key, from the subtree counts of the inner pages (index_tree.h). An
// index without counts (NoKeyCounts, the text index) is counted by walking
// its leaves. A scan descends to the first entry of the range and collects
// the record numbers of the leaf entries up to the end key, page after page
// along the leaf links.
//
// A page read that notices another user's change returns no page: the walk
// stops with `restart` set and its bitmap undefined, and the caller starts
// again (the cursor has re-synchronised meanwhile).
#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/core/cursor.h"
#include "engine/core/local_cursor.h"
#include "engine/core/open_table.h"
#include "engine/core/storage/index_file.h"
#include "engine/core/storage/key_parts.h"

namespace engine {

namespace {

bool FitsIndexTree(const TPage& page, std::uint8_t slot) {
  return page.IndexNo() == slot && !page.Free() && page.PageType() != ptData &&
         (page.IsLeaf() || page.EntryCount() > 0);
}

// Sets the records of entries `from`..last of `leaf` in `bitmap`; false
// (the set partly done) at a record number outside it.
bool TakeLeafRecords(const TPage& leaf, int from, TRecordsBitmap& bitmap) {
  const auto last_record = static_cast<std::uint32_t>(bitmap.RecordCount());
  for (int at = from; at <= leaf.EntryCount(); ++at) {
    const std::uint32_t record = leaf.GetPointer(at);
    if (record < 1 || record > last_record) return false;
    bitmap.SetBit(static_cast<std::int32_t>(record));
  }
  return true;
}

}  // namespace

bool TLocalCursorBackend::WalkKeyRange(const std::uint8_t* start, const std::uint8_t* end,
                                       TRecordsBitmap* bitmap, std::int64_t& count) {
  count = 0;
  const std::uint16_t key_size = cursor_.index_.desc.KeySize;
  if (cursor_.CompareKeys(start, end, key_size) > 0) return true;
  TIndexFile& file = cursor_.IndexFile();
  const std::uint8_t slot = cursor_.index_.number;
  std::uint32_t page_no = file.GetRootPage(slot);
  if (page_no == 0) return true;
  TPagePin page;
  for (int depth = 1;; ++depth) {
    if (depth > kMaxTreeDepth) cursor_.Fail(ENGINE_INDEXCORRUPT, {.index = cursor_.index_.name});
    TPage* raw = file.GetPage(slot, page_no, &cursor_);
    if (raw == nullptr) return false;
    page = TPagePin(file, raw);
    if (!FitsIndexTree(*page, slot)) cursor_.Fail(ENGINE_INDEXCORRUPT, {.index = cursor_.index_.name});
    if (page->IsLeaf()) break;
    std::int64_t before = 0;
    page_no = page->GetPointer(page->FindLowerBound(cursor_, start, before));
    if (page_no == 0) cursor_.Fail(ENGINE_INDEXCORRUPT, {.index = cursor_.index_.name});
  }
  if (page->EntryCount() == 0) return true;
  std::int64_t before = 0;
  int position = page->FindLowerBound(cursor_, start, before);
  // The leaf ends below the start: the range begins on the next leaf.
  if (cursor_.CompareKeys(page->GetKey(position), start, key_size) < 0) position = page->EntryCount() + 1;
  const std::int32_t page_limit = file.GetPageCount() + 1;
  for (std::int32_t pages = 1;; ++pages) {
    if (pages > page_limit) cursor_.Fail(ENGINE_INDEXCORRUPT, {.index = cursor_.index_.name});
    const int entries = page->EntryCount();
    // A leaf whose last key lies within the range is taken whole, its keys
    // in order: one comparison instead of one per entry.
    if (position <= entries && cursor_.CompareKeys(page->GetKey(entries), end, key_size) <= 0) {
      if (bitmap != nullptr && !TakeLeafRecords(*page, position, *bitmap))
        cursor_.Fail(ENGINE_INDEXCORRUPT, {.index = cursor_.index_.name});
      count += entries - position + 1;
    } else if (position <= entries) {
      if (bitmap != nullptr) {
        int at = position;
        const bool page_ended = page->CollectRange(cursor_, end, at, *bitmap);
        count += (page_ended ? at + 1 : at) - position;
        if (!page_ended) return true;
      } else {
        for (int at = position; at <= entries; ++at) {
          if (cursor_.CompareKeys(page->GetKey(at), end, key_size) > 0) return true;
          ++count;
        }
      }
    }
    const std::uint32_t next = page->NextPage();
    if (next == 0) return true;
    page.Release();
    TPage* raw = file.GetPage(slot, next, &cursor_);
    if (raw == nullptr) return false;
    page = TPagePin(file, raw);
    if (!FitsIndexTree(*page, slot) || !page->IsLeaf())
      cursor_.Fail(ENGINE_INDEXCORRUPT, {.index = cursor_.index_.name});
    position = 1;
  }
}

void TLocalCursorBackend::ScanKeyRange(const std::uint8_t* start, const std::uint8_t* end, bool& restart,
                                       TRecordsBitmap& bitmap) {
  restart = false;
  bitmap.ClearAll();
  std::int64_t count = 0;
  if (!WalkKeyRange(start, end, &bitmap, count)) restart = true;
}

std::int32_t TLocalCursorBackend::CountKeyRange(const std::uint8_t* start, const std::uint8_t* end,
                                                bool& restart, bool any) {
  restart = false;
  const std::uint16_t key_size = cursor_.index_.desc.KeySize;
  if (cursor_.CompareKeys(start, end, key_size) > 0) return 0;
  TIndexFile& file = cursor_.IndexFile();
  const std::uint8_t slot = cursor_.index_.number;
  const std::uint32_t root = file.GetRootPage(slot);
  if (root == 0) return 0;

  // Logical position (1-based) of the first entry not below `key`
  // (`lower`), or of the last entry not above it; 0 when there is none.
  bool counted = true;
  // `any`: whether the first entry not below `start`, found in its leaf, is
  // within the range (-1: not known so).
  int first_within = -1;
  const auto position_of = [&](const std::uint8_t* key, bool lower) -> std::int64_t {
    std::uint32_t page_no = root;
    std::int64_t before = 0;
    for (int depth = 1; depth <= kMaxTreeDepth; ++depth) {
      TPage* raw = file.GetPage(slot, page_no, &cursor_);
      if (raw == nullptr) {
        restart = true;
        return 0;
      }
      TPagePin page(file, raw);
      if (!FitsIndexTree(*page, slot)) cursor_.Fail(ENGINE_INDEXCORRUPT, {.index = cursor_.index_.name});
      if (!page->IsLeaf() && !page->HasCounts()) {
        counted = false;
        return 0;
      }
      const int position =
          lower ? page->FindLowerBound(cursor_, key, before) : page->FindUpperBound(cursor_, key, before);
      if (!page->IsLeaf()) {
        page_no = page->GetPointer(position);
        if (page_no == 0) cursor_.Fail(ENGINE_INDEXCORRUPT, {.index = cursor_.index_.name});
        continue;
      }
      if (page->EntryCount() == 0) return 0;
      const int c = cursor_.CompareKeys(page->GetKey(position), key, key_size);
      if (lower) {
        if (c >= 0) {
          if (any) first_within = cursor_.CompareKeys(page->GetKey(position), end, key_size) <= 0 ? 1 : 0;
          return before + 1;
        }
        // Past this leaf: the next leaf's first entry, when there is one.
        return page->NextPage() != 0 ? before + 2 : 0;
      }
      if (c <= 0) return before + 1;
      return before;  // the entry before this leaf's first (0: none)
    }
    cursor_.Fail(ENGINE_INDEXCORRUPT, {.index = cursor_.index_.name});
  };

  const std::int64_t first = position_of(start, true);
  if (restart) return 0;
  if (first_within >= 0) return first_within;
  std::int64_t last = counted ? position_of(end, false) : 0;
  if (restart) return 0;
  if (!counted) {
    std::int64_t count = 0;
    if (!WalkKeyRange(start, end, nullptr, count)) {
      restart = true;
      return 0;
    }
    return static_cast<std::int32_t>(std::min<std::int64_t>(count, std::numeric_limits<std::int32_t>::max()));
  }
  if (first <= 0 || last <= 0 || last < first) return 0;
  last = last - first + 1;
  return static_cast<std::int32_t>(std::min<std::int64_t>(last, std::numeric_limits<std::int32_t>::max()));
}

std::int32_t TLocalCursorBackend::CountFilterRange(const TFilterKeyRange& range, bool& restart, bool any) {
  // A range with the equal part taken away is counted whole.
  std::int32_t count = CountKeyRange(range.start, range.end, restart, any && !range.minus_equal);
  if (restart || !range.minus_equal) return count;
  count -= CountKeyRange(range.equal_start, range.equal_end, restart);
  return std::max(count, 0);
}

void TLocalCursorBackend::ScanFilterRange(const TFilterKeyRange& range, bool& restart,
                                          TRecordsBitmap& bitmap) {
  ScanKeyRange(range.start, range.end, restart, bitmap);
  if (restart || !range.minus_equal) return;
  TRecordsBitmapPtr equal = NewRecordsBitmap();
  equal->SetRecordCount(bitmap.RecordCount());
  ScanKeyRange(range.equal_start, range.equal_end, restart, *equal);
  if (restart) return;
  equal->Invert();
  bitmap.AndWith(*equal);
}

// ---- Filter ranges ---------------------------------------------------------------------------

void TLocalCursorBackend::MakeFilterKeyRange(TExpOperator op, const TExpToken& column,
                                             std::uint8_t partial_length, const TExpToken* bound,
                                             const TExpToken* high, TFilterKeyRange& range) {
  const TEngineFieldDesc field = cursor_.index_.key_fields.empty()
                                     ? cursor_.GetTableFieldDef(column.FieldNumber)
                                     : cursor_.index_.key_fields.front();
  const std::uint16_t key_field_size = KeyFieldSize(field);
  const bool reversed = FirstKeyFieldReversed();
  const bool null_bound = bound == nullptr || bound->IsNull != 0;
  if (op == opEqual && null_bound) op = opIsNull;
  if (op == opNotEqual && null_bound) op = opIsNotNull;
  if (op == opIsNull || op == opIsNotNull) {
    SetupFilterRange(op, field.DataType, range.end, range.start, reversed, 0, key_field_size);
    return;
  }
  // An ordering comparison with NULL: no key passes (a range whose start
  // lies after its end).
  const auto none = [&] {
    PadKeyInOrder(range.start, 0, true);
    PadKeyInOrder(range.end, 0, false);
  };
  if (null_bound) return none();
  EncodeFilterBound(field, *bound, range.start);
  if (op == opBetween || op == opNotBetween) {
    if (high == nullptr || high->IsNull != 0) return none();
    EncodeFilterBound(field, *high, range.end);
  }
  // A collated text has no "next text": > and < become >= and <= less
  // the texts equal to the constant.
  if ((op == opGreater || op == opLess) && cursor_.language_id_ != 0 && field.DataType == dtString) {
    std::memcpy(range.equal_start, range.start, sizeof range.start);
    SetupFilterRange(opEqual, field.DataType, range.equal_end, range.equal_start, reversed, 0,
                     key_field_size);
    range.minus_equal = true;
    op = op == opGreater ? opGreaterOrEqual : opLessOrEqual;
  }
  SetupFilterRange(op, field.DataType, range.end, range.start, reversed, partial_length, key_field_size);
}

std::int32_t TLocalCursorBackend::EstimateMatches(TExpOperator op, const TExpToken& column,
                                                  std::uint8_t partial_length, const TExpToken* constant) {
  TFilterKeyRange range;
  MakeFilterKeyRange(op, column, partial_length, constant, nullptr, range);
  return CountFilterRangeAgain(range);
}

std::int32_t TLocalCursorBackend::CountFilterRangeAgain(const TFilterKeyRange& range, bool any) {
  // A page read may take the table's read lock to look for changes; one
  // the caller did not hold goes again after each attempt.
  const bool held = cursor_.read_locked_;
  for (;;) {
    bool restart = false;
    std::int32_t count = 0;
    try {
      count = CountFilterRange(range, restart, any);
    } catch (...) {
      try {
        if (!held && cursor_.read_locked_) cursor_.EndRead();
      } catch (...) {
        // The table drops its locks when it closes; the first error counts.
      }
      throw;
    }
    if (!held && cursor_.read_locked_) cursor_.EndRead();
    if (!restart) return count;
  }
}

// ---- The cursor's sets -----------------------------------------------------------------------

void TLocalCursorBackend::BuildRangeBitmap(bool& restart) {
  restart = false;
  TRecordsBitmap& in_range = *cursor_.range_records_;
  if (!cursor_.range_.active) {
    in_range.SetRecordCount(0);
    return;
  }
  in_range.SetRecordCount(cursor_.visible_records_->RecordCount());
  const std::int32_t size = (cursor_.range_.start <= 0 || cursor_.range_.end <= 0)
                                ? 0
                                : cursor_.range_.end - cursor_.range_.start + 1;
  if (cursor_.language_id_ != 0 || cursor_.GetTableRecordCount() - size >= size) {
    ScanKeyRange(cursor_.range_.start_key.data(), cursor_.range_.end_key.data(), restart, in_range);
    return;
  }
  // Most of the table is inside: scan what lies outside and invert.
  const std::uint16_t key_size = cursor_.index_.desc.KeySize;
  TKeyBuffer low{};
  TKeyBuffer high{};
  PadKeyInOrder(low, 0, false);
  std::memcpy(high, cursor_.range_.start_key.data(), key_size);
  if (StepKeyInOrder(high, key_size, false)) {
    ScanKeyRange(low, high, restart, in_range);
    if (restart) return;
  } else {
    in_range.ClearAll();
  }
  std::memcpy(low, cursor_.range_.end_key.data(), key_size);
  if (StepKeyInOrder(low, key_size, true)) {
    PadKeyInOrder(high, 0, true);
    TRecordsBitmapPtr after = NewRecordsBitmap();
    after->SetRecordCount(in_range.RecordCount());
    ScanKeyRange(low, high, restart, *after);
    if (restart) return;
    in_range.OrWith(*after);
  }
  in_range.Invert();
}

void TLocalCursorBackend::BuildActiveBitmap(bool& restart) {
  restart = false;
  TRecordsBitmap& active = *cursor_.active_records_;
  active.SetRecordCount(cursor_.visible_records_->RecordCount());
  if (cursor_.GetTableRecordCount() == cursor_.GetPhysicalRecordCount()) {
    active.SetAll();
    return;
  }
  // The deleted records are the record-id keys of status 1.
  TCursorIndexRestore restore(cursor_);
  cursor_.SelectIndex(static_cast<std::uint8_t>(kRecordIdIndexSlot));
  TKeyBuffer low{};
  TKeyBuffer high{};
  low[0] = kRecordDeleted;
  high[0] = kRecordDeleted;
  std::memset(high + 1, 0xFF, kRecordIdKeySize - 1);
  ScanKeyRange(low, high, restart, active);
  if (restart) return;
  active.Invert();
}

}  // namespace engine
