// TEngineQuery: the rows of an open result: moves, the row reader, counts,
// bookmarks, field values, and the refusal of every change.
//
// The result is a private in-memory table in physical order that nobody
// else writes, so positions and counts need no read bracket; the cursor is
// read-only besides.
#include <algorithm>
#include <cstring>

#include "engine/core/cursor.h"
#include "engine/sql/datasets/engine_query.h"
#include "engine/sql/datasets/engine_table_internal.h"

namespace engine {
namespace {

inline constexpr const char* kSDataSetReadOnly = "Cannot modify a read-only dataset";

}  // namespace

// ---------------------------------------------------------------- values

void TEngineQuery::RecordToBuffer(std::uint8_t* record, TRecordBuffer& buffer) {
  TDataCursor& cursor = result_->Cursor();
  Call([&] {
    const std::vector<TEngineFieldDesc>& defs = cursor.FieldDefs();
    for (int i = 0; i < FieldCount(); ++i) {
      const TField& field = Fields(i);
      const int column = field.FieldNo() - 1;
      if (field.FieldKind() != TFieldKind::fkData || column < 0 ||
          static_cast<std::size_t>(column) >= defs.size())
        continue;
      buffer[static_cast<std::size_t>(i)] =
          table_detail::ReadFieldValue(cursor, defs[static_cast<std::size_t>(column)], record);
    }
  });
}

// ---------------------------------------------------------------- position

// A Next past the last row leaves the cursor after it, the row that stays
// current noted: whatever reads or moves the cursor from there puts it back
// on that row first (a walk to the end does not go back for nothing).
TDataCursor& TEngineQuery::PlacedCursor() const {
  TDataCursor& cursor = result_->Cursor();
  if (past_end_) {
    past_end_ = false;
    cursor.SetToBookmark(past_end_place_.data());
  }
  return cursor;
}

bool TEngineQuery::ReadCursorRecord() {
  return Call([&] { return PlacedCursor().GetCurrentRecord(record_.data()) == 0; });
}

// A First while the cursor still stands where the last First put it (no
// move, filter or reopen since) stays there: record_ holds that row. The
// first First of a run starts from where the run left the cursor, before
// its first row.
bool TEngineQuery::InternalFirst() {
  TDataCursor& cursor = result_->Cursor();
  past_end_ = false;  // placed anew
  if (first_row_at_ > 0 && cursor.PhysicalRecNo() == first_row_at_) return true;
  const bool before_first = first_row_at_ == kBeforeFirstRow;
  first_row_at_ = 0;
  return Call([&] {
    if (!before_first) cursor.SetToBegin();
    if (cursor.GetNextRecord(record_.data()) != 0) return false;
    first_row_at_ = cursor.PhysicalRecNo();
    return true;
  });
}

bool TEngineQuery::InternalLast() {
  first_row_at_ = 0;
  past_end_ = false;  // placed anew
  return Call([&] {
    result_->Cursor().SetToEnd();
    return result_->Cursor().GetPriorRecord(record_.data()) == 0;
  });
}

bool TEngineQuery::InternalNext() {
  first_row_at_ = 0;
  return Call([&] {
    if (past_end_) return false;  // still past the end
    TDataCursor& cursor = result_->Cursor();
    past_end_place_.resize(cursor.GetBookmarkSize());
    cursor.GetBookmark(past_end_place_.data());
    if (cursor.GetNextRecord(record_.data()) == 0) return true;
    // Past the end: the row noted stays current (PlacedCursor).
    past_end_ = true;
    return false;
  });
}

bool TEngineQuery::InternalPrior() {
  first_row_at_ = 0;
  return Call([&] {
    TDataCursor& cursor = PlacedCursor();
    const std::vector<std::uint8_t> place = cursor.GetBookmark();
    if (cursor.GetPriorRecord(record_.data()) == 0) return true;
    cursor.SetToBookmark(place.data());
    return false;
  });
}

// The first row read after the open is kept converted: opening reads it and
// a First right after reads it again (the rows never change while open).
void TEngineQuery::InternalReadRecord(TRecordBuffer& buffer) {
  if (past_end_) Call([&] { PlacedCursor(); });
  const std::int32_t row = result_->Cursor().PhysicalRecNo();
  if (row > 0 && row == first_read_row_ && buffer.size() == first_read_values_.size()) {
    buffer = first_read_values_;
    return;
  }
  RecordToBuffer(record_.data(), buffer);
  if (first_read_row_ == 0 && row > 0) {
    first_read_values_ = buffer;
    first_read_row_ = row;
  }
}

bool TEngineQuery::InternalReadRow(std::int64_t n, TRecordBuffer& buffer) {
  if (n < 0 || n >= InternalRecordCount()) return false;
  row_record_.assign(record_.size(), 0);
  const bool found = Call([&] {
    TDataCursor& cursor = PlacedCursor();
    // A remote result's cursor goes back without a request.
    const TKeptCursorPlace place = cursor.KeepPlace();
    const bool read = cursor.SetToRecordNumber(static_cast<std::int32_t>(n + 1)) &&
                      cursor.GetCurrentRecord(row_record_.data()) == 0;
    cursor.ReturnToPlace(place);
    return read;
  });
  if (found) RecordToBuffer(row_record_.data(), buffer);
  return found;
}

std::int64_t TEngineQuery::InternalRecordCount() {
  return Call([&] { return static_cast<std::int64_t>(result_->RowCount()); });
}

std::int64_t TEngineQuery::InternalGetRowIndex() {
  const std::int32_t number = Call([&] { return PlacedCursor().GetRecordNumber(); });
  return number > 0 ? number - 1 : -1;
}

bool TEngineQuery::InternalGotoRow(std::int64_t n) {
  if (n < 0 || n >= InternalRecordCount()) return false;
  first_row_at_ = 0;
  return Call([&] {
    TDataCursor& cursor = PlacedCursor();
    const std::vector<std::uint8_t> place = cursor.GetBookmark();
    if (cursor.SetToRecordNumber(static_cast<std::int32_t>(n + 1)) &&
        cursor.GetCurrentRecord(record_.data()) == 0)
      return true;
    cursor.SetToBookmark(place.data());
    return false;
  });
}

// ---------------------------------------------------------------- bookmarks

// The cursor's bookmark as it is: the result has one order only.
TBookmark TEngineQuery::InternalGetBookmark() {
  return Call([&] { return TBookmark(PlacedCursor().GetBookmark()); });
}

bool TEngineQuery::InternalGotoBookmark(const TBookmark& bookmark) {
  first_row_at_ = 0;
  return Call([&] {
    TDataCursor& cursor = PlacedCursor();
    if (bookmark.size() != cursor.GetBookmarkSize()) return false;
    const std::vector<std::uint8_t> place = cursor.GetBookmark();
    if (cursor.SetToBookmark(bookmark.data()) && cursor.GetCurrentRecord(record_.data()) == 0) return true;
    cursor.SetToBookmark(place.data());
    return false;
  });
}

// ---------------------------------------------------------------- no changes

void TEngineQuery::RaiseReadOnly() const { DatabaseError(kSDataSetReadOnly); }

void TEngineQuery::InternalEdit() { RaiseReadOnly(); }

void TEngineQuery::InternalInitRecord(TRecordBuffer& buffer) {
  (void)buffer;
  RaiseReadOnly();
}

bool TEngineQuery::InternalAddRecord(const TRecordBuffer& buffer, bool append) {
  (void)buffer;
  (void)append;
  RaiseReadOnly();
}

bool TEngineQuery::InternalModifyRecord(const TRecordBuffer& buffer) {
  (void)buffer;
  RaiseReadOnly();
}

bool TEngineQuery::InternalDelete() { RaiseReadOnly(); }

// The rows are canned: nothing to bring up to date.
bool TEngineQuery::InternalRefresh() { return ReadCursorRecord(); }

}  // namespace engine
