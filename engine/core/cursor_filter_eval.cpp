// TDataCursor: filter texts (parse, type check, operand order) and the
// column reader the evaluator uses for filters and computed fields;
// TLocalCursorBackend: the record-by-record tests of filter sets.
//
// A filter text is parsed with the extended predicates only (LIKE, BETWEEN,
// IN, IS NULL), must make up the whole text, must type-check against the
// table's fields (string constants may name columns, Boolean columns may
// stand alone) and must give a Boolean. Every failure raises 10051 with the
// database and table names and a message ending in "filter expression".
//
// Column values: a String column's DataSize is its length + 1; a Blob
// column holds the whole value (a Memo with a terminating zero, DataSize
// length + 1; any other blob its length); IsNull follows the field's null
// flag.
#include <bit>
#include <cstring>
#include <optional>
#include <string>

#include "engine/core/cursor.h"
#include "engine/core/local_cursor.h"
#include "engine/core/open_table.h"
#include "engine/core/storage/data_file_peek.h"
#include "engine/files/expr/convert.h"
#include "engine/files/expr/filter_prep.h"
#include "engine/files/expr/parser.h"
#include "engine/files/expr/record_predicate.h"
#include "engine/files/expr/type_check.h"

namespace engine {

namespace {

constexpr std::string_view kFilterClause = "filter expression";
constexpr std::uint8_t kBlobModeRead = 0;

}  // namespace

// ---- Filter texts -------------------------------------------------------------------------

TExpTokenPtr TDataCursor::ParseFilterText(std::string_view text) {
  TExpressionParser parser;
  parser.SetErrorCode(ENGINE_INVALIDFILTER);
  parser.SetErrorDatabase(GetDatabaseName());
  parser.SetErrorTable(table_name_);
  parser.SetErrorWhere(kFilterClause);
  return parser.ParseFilter(text);
}

bool TDataCursor::ResolveFilterColumn(TExpToken& column) {
  const std::uint16_t number = GetFieldNumber(column.ColumnName);
  if (number == 0) return false;
  const TEngineFieldDesc field = GetTableFieldDef(number);
  column.FieldNumber = number;
  column.TableName.clear();
  column.DataType = field.DataType;
  column.SubType = field.SubType;
  column.SetDataSize(field.PhysicalSize);
  column.Scale = field.Decimals;
  return true;
}

void TDataCursor::CheckFilterTypes(TExpToken& tree) {
  const std::string database = GetDatabaseName();
  TTypeCheckSettings settings;
  settings.error_code = ENGINE_INVALIDFILTER;
  settings.database = database;
  settings.table = table_name_;
  settings.resolve_strings = true;
  settings.wrap_booleans = true;
  settings.resolver = [this](TExpToken& column) { return ResolveFilterColumn(column); };
  settings.clause = kFilterClause;
  CheckExpressionTypes(settings, nullptr, tree);
  if (tree.DataType != dtBoolean) {
    Fail(ENGINE_INVALIDFILTER, {.detail = "filter expression must be a boolean expression"});
  }
}

void TDataCursor::NormalizeFilterComparisons(TExpToken& tree) {
  TExpToken* node = &tree;
  while (node->Kind == ekUnaryOperator && node->Left != nullptr) node = node->Left;
  if (node->Kind != ekBinaryOperator || node->OpCode < opEqual || node->OpCode > opLessOrEqual) return;
  if (node->Left == nullptr || node->Right == nullptr) return;
  if (!ExpressionReferencesColumn(node->Left) && ExpressionReferencesColumn(node->Right)) {
    ReverseComparison(*node);
  }
}

// ---- Column values -----------------------------------------------------------------------------

void TDataCursor::ReadColumn(const std::uint8_t* record, TExpToken& column) {
  if (column.ColumnSource == nullptr) column.ColumnSource = this;
  const TEngineFieldDesc field = GetTableFieldDef(column.FieldNumber);
  if (record == nullptr) record = record_buffer_.data();
  if (field.DataType == dtBlob) {
    ReadBlobColumn(field, record, column);
    return;
  }
  column.SetValueCapacity(field.PhysicalSize + 1);
  bool is_null = false;
  ReadFieldValue(field, record, is_null, column.ValueData());
  column.IsNull = is_null ? 1 : 0;
  if (field.DataType == dtString) {
    column.DataSize = static_cast<std::int32_t>(column.StringValue().size()) + 1;
  }
}

bool TDataCursor::StoredColumn(const TExpToken& column, TColumnLayout& layout, std::uint32_t& record_size) {
  if (column.Kind != ekColumn || restructuring_ || table_ == nullptr) return false;
  if (column.ColumnSource != nullptr && column.ColumnSource != this) return false;
  if (column.FieldNumber == 0 || column.FieldNumber > DataFile().GetFieldCount()) return false;
  const TEngineFieldDesc field = GetTableFieldDef(column.FieldNumber);
  if (field.DataType == dtBlob) return false;
  // As ReadFieldValue reads it; a slot outside the record is left to it (it
  // raises the error).
  if (IsAutoIncField(field)) {
    constexpr auto kIdOffset = static_cast<std::uint32_t>(kRecordIdOffset);
    layout = {.flag_offset = kIdOffset, .value_offset = kIdOffset, .value_size = 4, .never_null = true};
  } else {
    if (field.Offset < kFirstFieldOffset) return false;
    layout = {.flag_offset = field.Offset,
              .value_offset = field.Offset + 1u,
              .value_size = FieldValueSize(field),
              .never_null = false};
  }
  if (layout.value_offset + layout.value_size > record_size_) return false;
  record_size = record_size_;
  return true;
}

void TDataCursor::ReadBlobColumn(const TEngineFieldDesc& field, const std::uint8_t* record, TExpToken& column) {
  // Opening a blob writes the buffer's handle into the record: the caller's
  // record stays as it is, a copy is opened instead.
  filter_scratch_.assign(record, record + record_size_);
  std::uint8_t* copy = filter_scratch_.data();
  const std::string name = GetShortString(field.Name);
  const bool memo = field.SubType == stMemo;
  std::int32_t size = 0;
  if (const TEngineErrorCode result = OpenBlob(column.FieldNumber, copy, kBlobModeRead, true, true, size);
      result != 0) {
    Fail(result, {.field = name});
  }
  TEngineErrorCode read_result = 0;
  try {
    column.SetValueCapacity(size + 1);
    std::memset(column.ValueData(), 0, static_cast<std::size_t>(column.ValueCapacity()));
    std::int32_t count = 0;
    if (size > 0) read_result = GetBlob(column.FieldNumber, copy, 0, column.ValueData(), size, count, true);
  } catch (...) {
    (void)FreeBlob(column.FieldNumber, copy, true, true);
    throw;
  }
  const TEngineErrorCode free_result = FreeBlob(column.FieldNumber, copy, true, true);
  if (read_result != 0) Fail(read_result, {.field = name});
  if (free_result != 0) Fail(free_result, {.field = name});
  column.DataSize = memo ? size + 1 : size;
  column.IsNull = size == 0 ? 1 : 0;
}

// ---- Record source of the evaluator --------------------------------------------------------------

TExprRecordSource* TDataCursor::SourceFor(void* /*column_source*/) { return this; }

bool TDataCursor::TextSearch(std::uint16_t /*field_number*/, std::string_view search,
                             std::string_view column_text) {
  return TextSearch(search, column_text);
}

std::uint32_t TDataCursor::TextOccurs(std::uint16_t /*field_number*/, std::string_view search,
                                      std::string_view column_text) {
  return static_cast<std::uint32_t>(TextOccurs(search, column_text));
}

std::int64_t TDataCursor::GetRecordCount() { return static_cast<const TDataCursor&>(*this).GetRecordCount(); }

// ---- Testing records ----------------------------------------------------------------------------------

bool TLocalCursorBackend::TestFilterRecord(const std::uint8_t* record, std::int32_t record_no,
                                           const TFilterCallback* callback, void* callback_data,
                                           const TExpToken* expression) {
  if (callback != nullptr && *callback) return (*callback)(callback_data, cursor_, record, record_no);
  if (expression == nullptr) return false;
  const TExpTokenPtr result =
      EvaluateExpression(*expression, record, &cursor_, cursor_.language_id_, cursor_.sort_id_);
  return NormalizeBooleanWord(result->WordValue()) != 0;
}

bool TLocalCursorBackend::EvaluateFilterRecord(const std::uint8_t* record, std::int32_t record_no,
                                               const TFilterCallback* callback, void* callback_data,
                                               const TExpToken* expression, TRecordsBitmap& bitmap) {
  const bool passes = TestFilterRecord(record, record_no, callback, callback_data, expression);
  if (!passes) bitmap.ClearBit(record_no);
  return passes;
}

void TLocalCursorBackend::EvaluateFilterRecords(TRecordsBitmap& bitmap, const TExpToken* expression,
                                                bool& restart, const TFilterCallback* callback,
                                                void* callback_data, TExpOperator parent_op) {
  restart = false;
  TDataFile& data = cursor_.DataFile();
  // The expression is prepared once for the whole pass.
  std::optional<TRecordPredicate> predicate;
  if (expression != nullptr && (callback == nullptr || !*callback)) {
    predicate.emplace(*expression, cursor_, cursor_.language_id_, cursor_.sort_id_);
  }
  TRecordPeek peek;
  // The record a callback is given stays pinned while it runs (the
  // expression's pass takes no pins).
  TRecordPin pin;
  const bool candidates_only = parent_op == opAnd;
  if (!candidates_only) bitmap.SetAll();
  // Word by word: the records to test in a word are taken before its first
  // test, and the ones that fail cleared after its last (each test only
  // clears its own record).
  const std::int32_t count = bitmap.RecordCount();
  const std::int32_t words = (count + 31) / 32;
  for (std::int32_t w = 0; w < words; ++w) {
    std::uint32_t pending = candidates_only ? bitmap.Bits()[w] : ~std::uint32_t{0};
    if (w == words - 1 && count % 32 != 0) pending &= (std::uint32_t{1} << (count % 32)) - 1;
    std::uint32_t failed = 0;
    for (; pending != 0; pending &= pending - 1) {
      const int bit = std::countr_zero(pending);
      const std::int32_t record_no = w * 32 + bit + 1;
      const std::uint32_t mask = std::uint32_t{1} << bit;
      // Slots past the end of the file are no records (the file shrank: the
      // next read bracket rebuilds the sets). Reading the slot after the
      // last one would append it.
      if (record_no > data.GetRecordSlotCount()) {
        if (candidates_only) failed |= mask;
        continue;
      }
      // An expression test only looks at the records: they are not buffered
      // (a pass over a table larger than the buffers would only push out
      // what they hold).
      std::span<const std::uint8_t> bytes;
      const bool read = predicate ? data.PeekRecord(&cursor_, record_no, peek, bytes)
                                  : data.GetRecord(&cursor_, record_no, true, false, true, pin);
      if (!read) {
        restart = true;
        return;
      }
      if (!predicate) bytes = pin->GetBuffer();
      if (GetRecordStatus(bytes) != kRecordActive) {
        // A deleted record passes no filter; outside an AND its bit stays
        // (the active-record set removes it).
        if (!predicate) pin.Release();
        if (candidates_only) failed |= mask;
        continue;
      }
      const std::uint8_t* record = bytes.data();
      if (bytes.size() < cursor_.record_size_) {
        filter_record_.assign(bytes.begin(), bytes.end());
        filter_record_.resize(cursor_.record_size_, 0);
        pin.Release();
        record = filter_record_.data();
      }
      const bool passes = predicate ? predicate->Holds(record)
                                    : TestFilterRecord(record, record_no, callback, callback_data, expression);
      if (!predicate) pin.Release();
      if (!passes) failed |= mask;
    }
    if (failed != 0) bitmap.ClearBitsOfWord(w, failed);
  }
}

void TFilter::EvaluateRecords(TRecordsBitmap& bitmap, const TExpToken* node, bool& restart, TExpOperator parent_op) {
  if (is_callback_) {
    TLocalCursorBackend::Of(cursor_).EvaluateFilterRecords(bitmap, nullptr, restart, &callback_,
                                                           callback_data_, parent_op);
  } else {
    TLocalCursorBackend::Of(cursor_).EvaluateFilterRecords(bitmap, node, restart, nullptr, nullptr,
                                                           parent_op);
  }
}

}  // namespace engine
