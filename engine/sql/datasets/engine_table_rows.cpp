// TEngineTable: the rows of the dataset on the cursor's view: moves, the
// row reader, counts, bookmarks, edits and writes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <string>
#include <string_view>
#include <vector>
#include <utility>

#include "engine/core/cursor.h"
#include "engine/core/cursor_filter.h"
#include "engine/core/storage/descriptors.h"
#include "engine/sql/datasets/engine_table.h"

namespace engine {
namespace {

// Puts a cursor back on the record it stood on when this was made (the row
// reader and bookmark tests move it for a while), with its record buffer as
// it was: an edit's change test compares with it.
class TCursorPlace {
 public:
  explicit TCursorPlace(TDataCursor& cursor) : cursor_(cursor), place_(cursor.KeepPlace()) {}
  ~TCursorPlace() {
    if (dismissed_) return;
    try {
      cursor_.ReturnToPlace(place_);
    } catch (...) {
      // The next move or read of the dataset positions the cursor anew.
    }
  }
  void Dismiss() { dismissed_ = true; }
  TCursorPlace(const TCursorPlace&) = delete;
  TCursorPlace& operator=(const TCursorPlace&) = delete;

 private:
  TDataCursor& cursor_;
  TKeptCursorPlace place_;
  bool dismissed_ = false;
};

// Keeps the rows read ahead for the length of a scope; a scope within
// another leaves the flag as it found it.
class TKeepRowBlock {
 public:
  explicit TKeepRowBlock(bool& flag) : flag_(flag), was_(std::exchange(flag, true)) {}
  ~TKeepRowBlock() { flag_ = was_; }
  TKeepRowBlock(const TKeepRowBlock&) = delete;
  TKeepRowBlock& operator=(const TKeepRowBlock&) = delete;

 private:
  bool& flag_;
  bool was_;
};

// A block of the row reader is sized by rows and by bytes: the bytes it
// carries on the wire (the record header and the chosen fields where the
// block carries only those, else whole records) and the whole records it
// fills here (and on the server, which reads whole records). A first block
// is about a screenful of a grid: a grid showing 20 rows reads about what
// it shows. Each block read on from the end of the one before is four
// times the size of that one, up to the byte caps (under the server's: 4 MB
// a reply, four replies' worth of whole records), so a long read of narrow
// rows costs a few large blocks, their number growing with the log of its
// rows until the caps are met; a jump elsewhere starts small again.
constexpr std::int64_t kRowBlockFirstRows = 40;
constexpr std::size_t kRowBlockFirstWireBytes = 256 * 1024;
constexpr std::size_t kRowBlockMostWireBytes = 3u << 20;
constexpr std::size_t kRowBlockFirstRecordBytes = 1u << 20;
constexpr std::size_t kRowBlockMostRecordBytes = 12u << 20;
constexpr std::int64_t kRowBlockGrowth = 4;
// Growth stops counting here: every cap is met long before.
constexpr int kRowBlockMostStep = 12;

// The rows of the block `step` blocks into a read on, of records of
// `record_size` bytes that carry `carried` bytes each.
std::int64_t RowBlockRows(int step, std::size_t carried, std::size_t record_size) {
  std::int64_t rows = kRowBlockFirstRows;
  std::size_t wire = kRowBlockFirstWireBytes;
  std::size_t records = kRowBlockFirstRecordBytes;
  for (int i = 0; i < std::min(step, kRowBlockMostStep); ++i) {
    rows *= kRowBlockGrowth;
    wire = std::min(wire * kRowBlockGrowth, kRowBlockMostWireBytes);
    records = std::min(records * kRowBlockGrowth, kRowBlockMostRecordBytes);
  }
  const std::size_t fit =
      std::min(wire / std::max<std::size_t>(carried, 1), records / std::max<std::size_t>(record_size, 1));
  const auto most = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
  return std::max<std::int64_t>(1, std::min(rows, static_cast<std::int64_t>(std::min(fit, most))));
}

// Sizes a block's records to `bytes`, zero-filled; the room a long read's
// large blocks took is given back once a block far smaller follows.
void FitRowBlockRecords(std::vector<std::uint8_t>& records, std::size_t bytes) {
  if (records.capacity() > 4 * std::max<std::size_t>(bytes, kRowBlockFirstRecordBytes)) {
    std::vector<std::uint8_t>(bytes, 0).swap(records);
    return;
  }
  records.assign(bytes, 0);
}

std::int32_t RecordIdOf(const std::vector<std::uint8_t>& record) {
  std::int32_t id = 0;
  if (record.size() >= kRecordIdOffset + sizeof id)
    std::memcpy(&id, record.data() + kRecordIdOffset, sizeof id);
  return id;
}

// The fields a block read brings, for that read only: every other read of
// the cursor brings whole records.
class TBlockFieldsScope {
 public:
  TBlockFieldsScope(TDataCursor& cursor, std::vector<std::uint16_t> fields) : cursor_(cursor) {
    cursor_.SetBlockFields(std::move(fields));
  }
  ~TBlockFieldsScope() { cursor_.SetBlockFields({}); }
  TBlockFieldsScope(const TBlockFieldsScope&) = delete;
  TBlockFieldsScope& operator=(const TBlockFieldsScope&) = delete;

 private:
  TDataCursor& cursor_;
};

}  // namespace

// While a reader within the chosen fields reads.
class TEngineTable::TChosenRows {
 public:
  explicit TChosenRows(TEngineTable& table) : table_(table), was_(table.chosen_rows_) { table.chosen_rows_ = true; }
  ~TChosenRows() { table_.chosen_rows_ = was_; }
  TChosenRows(const TChosenRows&) = delete;
  TChosenRows& operator=(const TChosenRows&) = delete;

 private:
  TEngineTable& table_;
  bool was_;
};

// ---------------------------------------------------------------- position

bool TEngineTable::ReadCursorRecord() {
  return Call([&] { return cursor_->GetCurrentRecord(record_.data()) == 0; });
}

bool TEngineTable::SettleOnRecord() {
  return Call([&] {
    const TEngineErrorCode code = cursor_->GetCurrentRecord(record_.data());
    if (code == 0) return true;
    if (code != ENGINE_EOF && cursor_->GetNextRecord(record_.data()) == 0) return true;
    return cursor_->GetPriorRecord(record_.data()) == 0;
  });
}

bool TEngineTable::InternalFirst() {
  return Call([&] { return cursor_->GetFirstRecord(record_.data()) == 0; });
}

bool TEngineTable::InternalLast() {
  return Call([&] {
    cursor_->SetToEnd();
    return cursor_->GetPriorRecord(record_.data()) == 0;
  });
}

bool TEngineTable::InternalNext() {
  return Call([&] {
    TCursorPlace place(*cursor_);
    if (cursor_->GetNextRecord(record_.data()) != 0) return false;
    place.Dismiss();
    return true;
  });
}

bool TEngineTable::InternalPrior() {
  return Call([&] {
    TCursorPlace place(*cursor_);
    if (cursor_->GetPriorRecord(record_.data()) != 0) return false;
    place.Dismiss();
    return true;
  });
}

void TEngineTable::InternalReadRecord(TRecordBuffer& buffer) { RecordToBuffer(record_.data(), buffer); }

bool TEngineTable::InternalReadRow(std::int64_t n, TRecordBuffer& buffer) {
  TKeepRowBlock keep(keep_row_block_);
  if (n < 0 || n >= InternalRecordCount()) return false;
  if (Call([&] { return cursor_->IsRemote() || ViewNumbersSkipRows(); })) {
    if (!RowBlockHolds(n) && !(TakeRowsAround() && RowBlockHolds(n)) && !ReadRowBlock(n)) return false;
    const std::size_t size = record_.size();
    row_record_.assign(row_block_.records.begin() + static_cast<std::ptrdiff_t>((n - row_block_.first) * size),
                       row_block_.records.begin() + static_cast<std::ptrdiff_t>((n - row_block_.first + 1) * size));
    RecordToBuffer(row_record_.data(), buffer);
    return true;
  }
  row_record_.assign(record_.size(), 0);
  return Call([&] {
    TCursorPlace place(*cursor_);
    if (!cursor_->SetToRecordNumber(static_cast<std::int32_t>(n + 1))) return false;
    if (cursor_->GetCurrentRecord(row_record_.data()) != 0) return false;
    RecordToBuffer(row_record_.data(), buffer);
    return true;
  });
}

void TEngineTable::StampRowBlock(TRowBlock& block) const {
  const TDataCursor& cursor = *cursor_;
  block.cursor = &cursor;
  block.index = cursor.IndexNumber();
  block.view_count = cursor.GetRecordCount();
  const TTableStamp table = cursor.KnownTableStamp();
  block.table_count = table.record_count;
  block.slot_count = table.slot_count;
  block.last_update = table.last_update;
}

std::vector<std::uint16_t> TEngineTable::RowFieldNumbers() const {
  if (row_fields_.empty() || !chosen_rows_ || OnCalcFields) return {};
  std::vector<std::uint16_t> numbers;
  const auto add = [&](std::string_view names) {
    for (const TField* field : FieldList(names)) {
      if (field->FieldKind() != TFieldKind::fkData || field->FieldNo() <= 0) return false;
      numbers.push_back(static_cast<std::uint16_t>(field->FieldNo()));
    }
    return true;
  };
  try {
    if (!add(row_fields_)) return {};
    for (int i = 0; i < FieldCount(); ++i) {
      const TField& field = Fields(i);
      if (field.FieldKind() == TFieldKind::fkLookup && !add(field.LookupSpec().KeyFields)) return {};
    }
  } catch (const std::exception&) {
    return {};  // a name the table does not have
  }
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

void TEngineTable::SetRowFields(std::string_view names) {
  row_fields_ = std::string(names);
  row_block_.valid = false;
}

bool TEngineTable::InternalReadRowFields(std::int64_t n, TRecordBuffer& buffer,
                                         const std::vector<const TField*>& fields) {
  std::vector<std::uint16_t> carried;
  {
    const TChosenRows chosen(*this);
    carried = RowFieldNumbers();
  }
  bool inside = !carried.empty();
  for (const TField* field : fields) {
    if (!inside) break;
    if (field == nullptr) continue;
    if (field->FieldKind() == TFieldKind::fkData) {
      inside = std::binary_search(carried.begin(), carried.end(), static_cast<std::uint16_t>(field->FieldNo()));
    } else {
      // A lookup field's keys come with the chosen fields; a calculated
      // one has no handler here (else nothing is chosen).
      inside = field->FieldKind() == TFieldKind::fkLookup || field->FieldKind() == TFieldKind::fkCalculated;
    }
  }
  if (!inside) return InternalReadRow(n, buffer);
  const TChosenRows chosen(*this);
  return InternalReadRow(n, buffer);
}

bool TEngineTable::RowBlockHolds(std::int64_t n) const {
  if (!row_block_.valid || n < row_block_.first || n >= row_block_.first + row_block_.count) return false;
  if (row_block_.fields != RowFieldNumbers()) return false;
  TRowBlock now;
  StampRowBlock(now);
  return now.cursor == row_block_.cursor && now.index == row_block_.index &&
         now.view_count == row_block_.view_count && now.table_count == row_block_.table_count &&
         now.slot_count == row_block_.slot_count && now.last_update == row_block_.last_update;
}

bool TEngineTable::ReadRowBlock(std::int64_t n) {
  row_block_.valid = false;
  std::vector<std::uint16_t> fields = RowFieldNumbers();
  const std::size_t size = record_.size();
  // The rows as many as the block's bytes allow: the record header and the
  // chosen fields where the block carries only those, else whole records.
  std::size_t carried = size;
  if (!fields.empty()) {
    const std::vector<TEngineFieldDesc>& defs = cursor_->FieldDefs();
    carried = kFirstFieldOffset;
    for (const std::uint16_t number : fields) {
      if (number == 0 || number > defs.size()) continue;
      carried += 1 + static_cast<std::size_t>(defs[number - 1u].PhysicalSize);
    }
    carried = std::min(size, carried);
  }
  if (ViewNumbersSkipRows()) return ReadRowBlockOnward(n, carried, std::move(fields));
  // Reading on down from the block's end starts the next, larger block
  // there; a jump elsewhere reads a first block, with a few rows above the
  // row asked for, for a step back up.
  const bool onward = row_block_.count > 0 && n == row_block_.first + row_block_.count;
  const int step = onward ? std::min(row_block_.step + 1, kRowBlockMostStep) : 0;
  const std::int64_t rows = RowBlockRows(step, carried, size);
  const std::int64_t first = onward ? n : std::max<std::int64_t>(0, n - rows / 4);
  FitRowBlockRecords(row_block_.records, static_cast<std::size_t>(rows) * size);
  auto count = static_cast<std::int32_t>(rows);
  const bool placed = Call([&] {
    TCursorPlace place(*cursor_);
    const TBlockFieldsScope block_fields(*cursor_, fields);
    if (first == 0) {
      cursor_->ReadRecordBlockFromBegin(count, row_block_.records.data());
      return true;
    }
    return cursor_->ReadRecordBlockAfter(static_cast<std::int32_t>(first), count, row_block_.records.data());
  });
  if (!placed || n >= first + count) return false;
  row_block_.first = first;
  row_block_.count = count;
  row_block_.step = step;
  row_block_.last_number = 0;
  row_block_.fields = std::move(fields);
  StampRowBlock(row_block_);
  row_block_.valid = true;
  return true;
}

bool TEngineTable::ViewNumbersSkipRows() const {
  if (cursor_ == nullptr || cursor_->IsPhysicalOrder()) return false;
  const auto& filters = cursor_->Filters();
  return std::any_of(filters.begin(), filters.end(), [](const auto& f) { return f->Active(); });
}

bool TEngineTable::ReadRowBlockOnward(std::int64_t n, std::size_t carried, std::vector<std::uint16_t> fields) {
  // On from the block held when it ends above row `n` and the view is as
  // it was, else from the first row; each block on is larger.
  std::int64_t first = 0;
  std::int32_t after = 0;
  int step = 0;
  if (row_block_.count > 0 && row_block_.last_number > 0 && n >= row_block_.first + row_block_.count &&
      row_block_.fields == fields) {
    TRowBlock now;
    StampRowBlock(now);
    if (now.cursor == row_block_.cursor && now.index == row_block_.index && now.view_count == row_block_.view_count &&
        now.table_count == row_block_.table_count && now.slot_count == row_block_.slot_count &&
        now.last_update == row_block_.last_update) {
      first = row_block_.first + row_block_.count;
      after = row_block_.last_number;
      step = std::min(row_block_.step + 1, kRowBlockMostStep);
    }
  }
  row_block_.valid = false;
  const std::size_t size = record_.size();
  for (;; step = std::min(step + 1, kRowBlockMostStep)) {
    const std::int64_t rows = RowBlockRows(step, carried, size);
    FitRowBlockRecords(row_block_.records, static_cast<std::size_t>(rows) * size);
    auto count = static_cast<std::int32_t>(rows);
    std::int32_t last = 0;
    Call([&] {
      TCursorPlace place(*cursor_);
      const TBlockFieldsScope block_fields(*cursor_, fields);
      if (after == 0) {
        cursor_->ReadRecordBlockFromBegin(count, row_block_.records.data());
      } else if (!cursor_->ReadRecordBlockAfter(after, count, row_block_.records.data())) {
        count = 0;
      }
      if (count > 0) last = cursor_->GetRecordNumber();
    });
    if (count <= 0 || last <= 0) return false;
    if (n < first + count) {
      row_block_.first = first;
      row_block_.count = count;
      row_block_.step = step;
      row_block_.last_number = last;
      row_block_.fields = std::move(fields);
      StampRowBlock(row_block_);
      row_block_.valid = true;
      return true;
    }
    first += count;
    after = last;
  }
}

std::int32_t TEngineTable::GetTableRecordCount() {
  CheckActive();
  if (!cursor_) return 0;
  return Call([&] { return cursor_->GetTableRecordCount(); });
}

// The count and the row number only look: the rows read ahead stay (their
// stamp still tells whether the view changed meanwhile).
std::int64_t TEngineTable::InternalRecordCount() {
  TKeepRowBlock keep(keep_row_block_);
  return Call([&] {
    // Another user's writes count: the read bracket takes them up.
    TCursorReadBracket bracket(*cursor_);
    return static_cast<std::int64_t>(cursor_->GetRecordCount());
  });
}

std::int64_t TEngineTable::InternalGetRowIndex() {
  TKeepRowBlock keep(keep_row_block_);
  const std::int32_t number = Call([&] { return cursor_->GetRecordNumber(); });
  return number > 0 ? number - 1 : -1;
}

bool TEngineTable::InternalGotoRow(std::int64_t n) {
  if (n < 0 || n >= InternalRecordCount()) return false;
  return Call([&] {
    TCursorPlace place(*cursor_);
    // A remote table brings the record with the move (the grid that moved
    // it has the rows around already).
    if (cursor_->IsRemote()) cursor_->WantRowsAround(0, 0);
    if (!cursor_->SetToRecordNumber(static_cast<std::int32_t>(n + 1)) ||
        cursor_->GetCurrentRecord(record_.data()) != 0)
      return false;
    place.Dismiss();
    return true;
  });
}

// ---------------------------------------------------------------- bookmarks

// The index number, then the cursor's bookmark in that index.
TBookmark TEngineTable::InternalGetBookmark() {
  return Call([&] {
    TBookmark bookmark{cursor_->IndexNumber()};
    const std::vector<std::uint8_t> place = cursor_->GetBookmark();
    bookmark.insert(bookmark.end(), place.begin(), place.end());
    return bookmark;
  });
}

bool TEngineTable::InternalGotoBookmark(const TBookmark& bookmark) {
  std::vector<std::uint16_t> fields;
  bool rows = false;
  const bool moved = Call([&] {
    if (bookmark.size() != 1u + cursor_->GetBookmarkSize() || bookmark[0] != cursor_->IndexNumber())
      return false;
    TCursorPlace place(*cursor_);
    // A remote table brings the record with the move, and the rows a grid
    // shows around it (their fields as the grid reads them).
    rows = WantRowsAround(fields);
    const TBlockFieldsScope block_fields(*cursor_, rows ? fields : std::vector<std::uint16_t>{});
    if (!cursor_->SetToBookmark(bookmark.data() + 1) || cursor_->GetCurrentRecord(record_.data()) != 0)
      return false;
    place.Dismiss();
    return true;
  });
  // The rows stay with the cursor until the row reader takes them
  // (TakeRowsAround) or the cursor sends another request; what they carry
  // and the table's stamp are noted now.
  moved_rows_ = TRowBlock{};
  if (moved && rows) {
    moved_rows_.fields = std::move(fields);
    StampRowBlock(moved_rows_);
    moved_rows_.valid = true;
  }
  return moved;
}

bool TEngineTable::WantRowsAround(std::vector<std::uint16_t>& fields) {
  if (!cursor_->IsRemote()) return false;
  const int shown = RowsShown();
  // Rows numbered by their place in the whole index are read on from the
  // first (ReadRowBlockOnward): the record alone.
  if (shown <= 0 || ViewNumbersSkipRows()) {
    cursor_->WantRowsAround(0, 0);
    return false;
  }
  {
    const TChosenRows chosen(*this);
    fields = RowFieldNumbers();
  }
  // Whichever way the grid scrolls to the row, the rows it then shows.
  cursor_->WantRowsAround(shown, 2 * shown + 1);
  return true;
}

bool TEngineTable::TakeRowsAround() {
  if (!std::exchange(moved_rows_.valid, false)) return false;
  std::int64_t first = 0;
  std::int32_t count = 0;
  std::vector<std::uint8_t> records;
  if (!cursor_->TakeRowsAround(first, count, records) || count <= 0 ||
      records.size() != static_cast<std::size_t>(count) * record_.size()) {
    return false;
  }
  row_block_ = std::move(moved_rows_);
  row_block_.records = std::move(records);
  row_block_.first = first;
  row_block_.count = count;
  row_block_.last_number = 0;
  row_block_.valid = true;
  moved_rows_ = TRowBlock{};
  return true;
}

// ---------------------------------------------------------------- edits

void TEngineTable::InternalEdit() {
  // The lock goes with the post (SetLockAtPost).
  edit_unlocked_ = lock_at_post_;
  if (edit_unlocked_) return;
  const std::int32_t id = RecordIdOf(record_);
  Call([&] {
    // Pessimistic: the lock, then the record as stored now (another user
    // may have changed it since it was read); optimistic: the read alone.
    cursor_->GetCurrentRecord(nullptr, true);
    if (cursor_->GetCurrentRecord(record_.data()) != 0 || RecordIdOf(record_) != id) {
      // Deleted meanwhile (the cursor moved on to another record).
      cursor_->CancelRecord();
      cursor_->Fail(ENGINE_KEYORRECDELETED);
    }
  });
}

void TEngineTable::InternalCancel() {
  ReleaseBlobs();
  if (std::exchange(edit_unlocked_, false)) return;
  Call([&] { cursor_->CancelRecord(); });
  ReadCursorRecord();
}

void TEngineTable::InternalInitRecord(TRecordBuffer& buffer) {
  std::vector<std::uint8_t> record(record_.size(), 0);
  Call([&] { cursor_->InitRecord(record.data()); });
  RecordToBuffer(record.data(), buffer);
  // The table gives the value when the row is posted.
  for (int i = 0; i < FieldCount(); ++i)
    if (Fields(i).DataType() == TFieldType::ftAutoInc) buffer[static_cast<std::size_t>(i)] = TValue();
}

bool TEngineTable::InternalAddRecord(const TRecordBuffer& buffer, bool append) {
  (void)append;  // the table's order places the row
  std::vector<std::uint8_t> record(record_.size(), 0);
  try {
    Call([&] { cursor_->ClearRecordBuffer(record.data()); });
    BufferToRecord(buffer, record.data(), true);
    Call([&] { cursor_->AppendRecord(record.data(), true); });
  } catch (...) {
    ReleaseBlobs();
    throw;
  }
  ReleaseBlobs();
  return SettleOnRecord();
}

bool TEngineTable::InternalModifyRecord(const TRecordBuffer& buffer) {
  std::vector<std::uint8_t> record = record_;
  try {
    BufferToRecord(buffer, record.data(), false);
    Call([&] {
      if (edit_unlocked_) {
        cursor_->ModifyRecordAsRead(record_.data(), record.data(), true);
      } else {
        cursor_->ModifyRecord(record.data(), true, true);
      }
    });
    edit_unlocked_ = false;
  } catch (...) {
    ReleaseBlobs();
    throw;
  }
  ReleaseBlobs();
  return SettleOnRecord();
}

bool TEngineTable::InternalDelete() {
  try {
    Call([&] { cursor_->DeleteRecord(record_.data(), true); });
  } catch (...) {
    ReleaseBlobs();
    throw;
  }
  ReleaseBlobs();
  return SettleOnRecord();
}

bool TEngineTable::InternalRefresh() {
  Call([&] { cursor_->Refresh(); });
  return SettleOnRecord();
}

void TEngineTable::ReleaseBlobs() noexcept {
  if (cursor_ == nullptr) return;
  try {
    cursor_->FreeAllBlobs(true);
  } catch (...) {
    // The buffers go with the cursor at the latest.
  }
}

}  // namespace engine
