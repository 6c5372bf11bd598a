// SQL executor: source tables, checked expressions, evaluation and the
// conversion of values into columns.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>

#include "engine/base/errors.h"
#include "engine/core/maintenance/create_table.h"
#include "engine/core/session.h"
#include "engine/core/session_text.h"
#include "engine/files/expr/convert.h"
#include "engine/files/expr/evaluate.h"
#include "engine/files/expr/filter_prep.h"
#include "engine/files/expr/operators.h"
#include "engine/files/expr/type_check.h"
#include "engine/files/expr/type_rules.h"
#include "engine/files/text/collation.h"
#include "engine/sql/executor_internal.h"

namespace engine::sql_detail {

namespace {

constexpr std::size_t kMaxDetailLength = 255;
constexpr std::uint8_t kMaxStringColumn = 250;

bool IsTextLike(TEngineDataType type) { return type == dtString || type == dtBytes || type == dtVarBytes; }

}  // namespace

void RaiseSql(std::string_view message) {
  SignalEngineError(ENGINE_SQLPARSE, {.detail = message.substr(0, kMaxDetailLength)});
}

// ---- Source tables ------------------------------------------------------------------------

TOpenSource::TOpenSource(TSqlSourceTable& source, TDataDirectory& database, bool read_locked,
                         bool select_source, std::uint8_t source_index)
    : source_(source) {
  TDataSession& session = database.Session();
  // A statement's tables live in its database (or in memory): a name that
  // leads to another folder is refused, as the server refuses it.
  if (!source.InMemory() && (!source.Folder().empty() || session_text::NamesAFolder(source.TableName()))) {
    RaiseSql("Invalid table name '" + source.Folder() + source.TableName() +
             "': a table name cannot lead out of the database's folder");
  }
  if (source.InMemory()) {
    directory_ = session.OpenDirectory(kMemoryDatabaseName, "");
    own_directory_ = true;
  } else {
    directory_ = &database;
  }
  // A statement source of a local database may take the cursor its last run
  // parked (TParkedCursor): still open on the table, where the run left it.
  parkable_ = select_source && !source.InMemory() && !directory_->IsRemote();
  try {
    if (parkable_) cursor_ = source.Parked().Take(*directory_);
    if (cursor_ == nullptr) {
      cursor_ = std::make_unique<TDataCursor>(*directory_);
      cursor_->SetTableName(source.TableName());
      if (source.InMemory()) cursor_->SetInMemory(true);
      if (select_source && !directory_->IsRemote()) {
        cursor_->SetSourceCursor(true);
        cursor_->SetSourceIndex(source_index);
      } else {
        // A remote cursor reads in physical order from its open on; a
        // SELECT's source is read once from its start and let go.
        cursor_->SetIndexNumberAfterOpen(kPhysicalOrderIndex);
        if (select_source && directory_->IsRemote()) cursor_->SetQueryRead(true);
      }
      cursor_->Open();
    }
    if (read_locked) {
      cursor_->LockForRead();
      read_locked_ = true;
    }
    const std::uint8_t order = cursor_->SourceCursor() ? source_index : kPhysicalOrderIndex;
    if (cursor_->IndexNumber() != kPhysicalOrderIndex && cursor_->IndexNumber() != order) {
      cursor_->SetIndexNumber(kPhysicalOrderIndex);
    }
  } catch (...) {
    ReleaseReadLock();
    cursor_.reset();
    if (own_directory_) session.CloseDirectory(directory_);
    throw;
  }
  source_.SetCursor(cursor_.get());
}

void TOpenSource::ReleaseReadLock() noexcept {
  if (!read_locked_) return;
  read_locked_ = false;
  try {
    cursor_->UnlockForRead();
  } catch (...) {
    // The lock goes with the table's files at the latest.
  }
}

TOpenSource::~TOpenSource() {
  source_.SetCursor(nullptr);
  ReleaseReadLock();
  try {
    // Parked for the next run where the run ended well and left nothing on
    // the cursor that a later run would have to take off again (a WHERE
    // walked as its filter stays until the close).
    if (parkable_ && std::uncaught_exceptions() == 0 && cursor_->Filters().empty()) {
      cursor_->FreeAllBlobs(true);
      source_.Parked().Park(cursor_);
    }
    // A remote cursor's close goes with its free (one request, not two).
    if (cursor_ != nullptr && !cursor_->IsRemote()) cursor_->Close();
  } catch (...) {
    // Destruction closes whatever is left.
  }
  cursor_.reset();
  if (own_directory_) directory_->Session().CloseDirectory(directory_);
}

// ---- Checked expressions --------------------------------------------------------------------

TExpTokenPtr CheckExpression(const TExpToken& tree, TSqlQuery* query, TDataCursor* cursor, std::string_view clause,
                             bool condition) {
  TExpTokenPtr copy = CopyExpressionTree(&tree);
  const std::string database = cursor != nullptr ? cursor->GetDatabaseName() : std::string();
  TTypeCheckSettings settings;
  settings.error_code = ENGINE_SQLPARSE;
  settings.database = database;
  settings.wrap_booleans = condition;
  settings.query = query;
  settings.clause = clause;
  if (query != nullptr) settings.resolver = [query](TExpToken& column) { return query->ResolveSourceColumn(column); };
  CheckExpressionTypes(settings, nullptr, *copy);
  if (condition && copy->DataType != dtBoolean) {
    RaiseSql(std::string("Boolean expression expected in ") + std::string(clause));
  }
  return copy;
}

namespace {

TExpTokenPtr ColumnNode(const std::string& name, const std::string& correlation) {
  TExpTokenPtr node = NewExpToken();
  node->Kind = ekColumn;
  node->Text = name;
  node->ColumnName = name;
  node->TableName = correlation;
  return node;
}

}  // namespace

bool SameFieldDescs(const std::vector<TEngineFieldDesc>& a, const std::vector<TEngineFieldDesc>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
}

TEngineFieldDesc ResultFieldOf(const TExpToken& node, std::string_view name, TDataCursor& source) {
  TEngineFieldDesc field{};
  const auto type = static_cast<TEngineDataType>(node.DataType);
  if (node.Kind == ekColumn && node.FieldNumber != 0) {
    field = source.GetTableFieldDef(node.FieldNumber);
  } else if (type == dtString) {
    const auto size = static_cast<std::uint8_t>(std::clamp<std::int32_t>(node.DataSize - 1, 1, kMaxStringColumn));
    field = MakeFieldDesc(1, name, dtString, size);
  } else if (type == dtBytes || type == dtVarBytes) {
    field = MakeFieldDesc(1, name, type, static_cast<std::uint8_t>(std::clamp<std::int32_t>(node.DataSize, 1, 250)));
  } else if (type == dtBlob) {
    field = MakeFieldDesc(1, name, dtBlob, 0, static_cast<TEngineSubType>(node.SubType));
  } else if (type == dtNone) {
    RaiseSql("The type of result column '" + std::string(name) + "' is unknown");
  } else {
    field = MakeFieldDesc(1, name, type, 0, static_cast<TEngineSubType>(node.SubType), node.Scale);
  }
  // A result column keeps the value it is given: no auto-increment, no
  // constraints, defaults or computation of the source field.
  TEngineFieldDesc clean = MakeFieldDesc(1, name, field.DataType, field.Size,
                                         field.SubType == stAutoInc ? stNone : field.SubType, field.Decimals);
  return clean;
}

namespace {

// The checked select items of a query's last run and what they were checked
// against.
struct TCheckedItemsCache {
  std::vector<TEngineFieldDesc> source_fields;
  // The source cursor's FieldDefsSerial for source_fields: a run on the same
  // cursor with the list unchanged needs no comparison.
  std::uint64_t source_serial = 0;
  std::uint16_t language_id = 0;
  std::uint16_t sort_id = 0;
  std::shared_ptr<const TCheckedQuery::TItems> items;
  std::shared_ptr<const TSeekPlan> seek;  // KeepSeekPlan
};

bool HoldsParameter(const TExpToken* node, int depth) {
  if (node == nullptr || depth > kMaxExpressionDepth) return node != nullptr;  // too deep: not kept
  if (node->Kind == ekConstant && node->IsParameter != 0) return true;
  if (HoldsParameter(node->Left, depth + 1) || HoldsParameter(node->Right, depth + 1)) return true;
  for (const TExpToken* argument : node->Arguments) {
    if (HoldsParameter(argument, depth + 1)) return true;
  }
  return false;
}

}  // namespace

void KeepSeekPlan(TSqlQuery& query, std::shared_ptr<const TSeekPlan> plan) {
  // Kept checks are never changed in place: the session's other statements
  // of the text may share them (executor_session_plans.cpp).
  const auto* kept = static_cast<const TCheckedItemsCache*>(query.CheckedItemsCache().get());
  if (kept == nullptr || kept->seek == plan) return;
  auto changed = std::make_shared<TCheckedItemsCache>(*kept);
  changed->seek = std::move(plan);
  query.CheckedItemsCache() = std::move(changed);
}

TCheckedQuery CheckQuery(TSqlQuery& query, TDataCursor& cursor, bool seek_plan) {
  TCheckedQuery checked;
  const auto* kept = static_cast<const TCheckedItemsCache*>(query.CheckedItemsCache().get());
  const bool same_source = kept != nullptr && kept->language_id == cursor.LanguageId() &&
                           kept->sort_id == cursor.SortId() &&
                           ((kept->source_serial != 0 && kept->source_serial == cursor.FieldDefsSerial()) ||
                            SameFieldDescs(kept->source_fields, cursor.FieldDefs()));
  if (seek_plan && same_source && kept->seek != nullptr && query.Where() != nullptr &&
      SeekPlanHolds(*kept->seek, query.Statement(), cursor)) {
    checked.seek = kept->seek;
  } else if (query.Where() != nullptr) {
    checked.where = CheckExpression(*query.Where(), &query, &cursor, "WHERE or JOIN clause", true);
  }
  if (same_source) {
    checked.checked_items = kept->items;
    return checked;
  }
  auto made = std::make_shared<TCheckedQuery::TItems>();
  std::vector<TCheckedItem>& items = made->items;
  for (const TSqlSelectItem& item : query.Items()) {
    if (item.all_columns) {
      const TSqlSourceTable& source = query.Source();
      if (!item.correlation.empty() && !SameTextNoCase(item.correlation, source.CorrelationName()) &&
          !SameTextNoCase(item.correlation, source.TableName())) {
        RaiseSql("Invalid table correlation name '" + item.correlation + "' specified in source columns");
      }
      for (std::uint16_t n = 1; n <= cursor.GetFieldCount(); ++n) {
        const std::string name = GetShortString(cursor.GetTableFieldDef(n).Name);
        TExpTokenPtr column = ColumnNode(name, {});
        TCheckedItem out;
        out.expression = CheckExpression(*column, &query, &cursor, "source columns", false);
        out.name = name;
        items.push_back(std::move(out));
      }
      continue;
    }
    TCheckedItem out;
    out.expression = CheckExpression(*item.expression, &query, &cursor, "source columns", false);
    out.name = item.name;
    out.sum = item.sum;
    out.count = item.count;
    out.count_all = item.count_all;
    items.push_back(std::move(out));
  }
  made->fields.reserve(items.size());
  for (TCheckedItem& item : items) {
    item.field = ResultFieldOf(*item.expression, item.name, cursor);
    made->fields.push_back(item.field);
  }
  NumberResultFields(made->fields);
  checked.checked_items = made;
  const bool keep = std::none_of(query.Items().begin(), query.Items().end(), [](const TSqlSelectItem& item) {
    return HoldsParameter(item.expression.get(), 1);
  });
  if (keep) {
    auto cache = std::make_shared<TCheckedItemsCache>();
    cache->source_fields = cursor.FieldDefs();
    cache->source_serial = cursor.FieldDefsSerial();
    cache->language_id = cursor.LanguageId();
    cache->sort_id = cursor.SortId();
    cache->items = std::move(made);
    query.CheckedItemsCache() = std::move(cache);
  } else {
    query.CheckedItemsCache().reset();
  }
  return checked;
}

// ---- Evaluation -----------------------------------------------------------------------------

TExpTokenPtr Evaluate(const TExpToken& tree, const std::uint8_t* record, TDataCursor* cursor) {
  if (cursor == nullptr) return EvaluateExpression(tree, record, nullptr, 0, 0);
  return EvaluateExpression(tree, record, cursor, cursor->LanguageId(), cursor->SortId());
}

bool Matches(const TExpToken* where, const std::uint8_t* record, TDataCursor& cursor) {
  if (where == nullptr) return true;
  const TExpTokenPtr value = Evaluate(*where, record, &cursor);
  return value->IsNull == 0 && value->BooleanValue();
}

// ---- Values into columns ----------------------------------------------------------------------

namespace {

// The value converted to the field's type in `buffer` (the bytes a field
// write takes).
void ConvertInto(const TExpToken& value, const TEngineFieldDesc& field, TConvertBuffer& buffer) {
  const std::string column = GetShortString(field.Name);
  const auto source_type = static_cast<TEngineDataType>(value.DataType);
  const TEngineDataType target_type = field.DataType;
  if (target_type == dtBlob || source_type == dtBlob) {
    RaiseSql("Blob values are not supported in column '" + column + "'");
  }
  buffer.fill(0);
  const std::size_t have = std::min<std::size_t>(std::max(value.DataSize, 0), value.Value.size());
  if (source_type == dtString) {
    const std::string text = value.StringValue();
    if (text.size() >= kConvertBufferSize) RaiseSql("Value too long for column '" + column + "'");
    std::memcpy(buffer.data(), text.data(), text.size());
  } else {
    std::memcpy(buffer.data(), value.ValueData(), std::min(have, kConvertBufferSize));
  }
  if (source_type == target_type && target_type != dtString && target_type != dtBcd) return;
  const auto source_size = static_cast<std::uint8_t>(std::min<std::size_t>(
      source_type == dtString ? value.StringValue().size() + 1 : have, kConvertBufferSize));
  const std::uint8_t target_size = target_type == dtString ? static_cast<std::uint8_t>(field.Size + 1) : field.Size;
  const TConvertResult result = ConvertValue(source_type, source_size, value.Scale, target_type, target_size,
                                             field.Decimals, buffer);
  if (result == crFailed) {
    RaiseSql("Value '" + value.Text + "' cannot be stored in column '" + column + "'");
  }
  // A text cut to its column, or a number that an integer or Boolean column
  // would change, is refused; dates keep their day and floats round as
  // floats do.
  if (result == crLossy && (IsTextLike(target_type) || IsIntegerType(target_type) || target_type == dtBoolean)) {
    RaiseSql("Value does not fit column '" + column + "'");
  }
}

}  // namespace

void StoreValue(TDataCursor& cursor, std::uint16_t position, std::uint8_t* record, const TExpToken& value) {
  const TEngineFieldDesc& field = cursor.FieldDefs().at(position - 1u);
  if (value.IsNull != 0 || value.DataType == dtNone) {
    if (field.DataType == dtBlob) RaiseSql("Blob values are not supported in column '" + GetShortString(field.Name) + "'");
    cursor.PutField(position, record, false, false, nullptr);
    return;
  }
  TConvertBuffer buffer{};
  ConvertInto(value, field, buffer);
  cursor.PutField(position, record, false, false, buffer.data());
}

namespace {

constexpr std::uint8_t kBlobOpenWrite = 2;

// The data a blob field takes from a value: a memo a text or another memo's
// text, any other blob the bytes of a blob of its own kind.
std::vector<std::uint8_t> BlobDataOf(const TExpToken& value, const TEngineFieldDesc& field) {
  const std::string column = GetShortString(field.Name);
  const bool memo = IsMemoType(field.DataType, field.SubType);
  if (value.DataType == dtString && memo) {
    const std::string text = value.StringValue();
    return std::vector<std::uint8_t>(text.begin(), text.end());
  }
  if (value.DataType == dtBlob && IsMemoType(dtBlob, static_cast<TEngineSubType>(value.SubType)) == memo) {
    std::size_t size = std::min<std::size_t>(std::max(value.DataSize, 0), value.Value.size());
    if (memo && size > 0 && value.Value[size - 1] == 0) --size;  // a memo value ends in a zero byte
    return std::vector<std::uint8_t>(value.Value.begin(), value.Value.begin() + static_cast<std::ptrdiff_t>(size));
  }
  RaiseSql("Value cannot be stored in blob column '" + column + "'");
}

}  // namespace

void StoreRowValue(TDataCursor& cursor, std::uint16_t position, TRowValues& row, const TExpToken& value) {
  const TEngineFieldDesc& field = cursor.FieldDefs().at(position - 1u);
  if (field.DataType != dtBlob) {
    StoreValue(cursor, position, row.record.data(), value);
    return;
  }
  std::vector<std::uint8_t> data;
  if (value.IsNull == 0 && value.DataType != dtNone) data = BlobDataOf(value, field);
  for (auto& [at, held] : row.blobs) {
    if (at == position) {
      held = std::move(data);
      return;
    }
  }
  row.blobs.emplace_back(position, std::move(data));
}

void PrepareBlobs(TDataCursor& cursor, TRowValues& row) {
  for (const auto& [position, data] : row.blobs) {
    const std::string name = GetShortString(cursor.FieldDefs().at(position - 1u).Name);
    bool is_null = true;
    cursor.GetField(position, row.record.data(), is_null, nullptr);
    if (data.empty() && is_null) continue;  // NULL already
    if (data.size() > static_cast<std::size_t>(INT32_MAX)) RaiseSql("Value too long for column '" + name + "'");
    std::int32_t size = 0;
    cursor.CheckBlobError(cursor.OpenBlob(position, row.record.data(), kBlobOpenWrite, false, false, size), name);
    cursor.CheckBlobError(cursor.TruncateBlob(position, row.record.data(), 0), name);
    if (!data.empty()) {
      cursor.CheckBlobError(
          cursor.PutBlob(position, row.record.data(), 0, data.data(), static_cast<std::int32_t>(data.size())), name);
    }
  }
}

TExpTokenPtr ConvertToken(const TExpToken& value, const TEngineFieldDesc& field, std::int32_t data_size) {
  TExpTokenPtr out = NewExpToken();
  out->Kind = ekConstant;
  if (value.IsNull != 0 || value.DataType == dtNone) {
    out->DataType = field.DataType;
    out->SetNullValue();
    return out;
  }
  TConvertBuffer buffer{};
  ConvertInto(value, field, buffer);
  const std::size_t size = field.DataType == dtString ? std::strlen(reinterpret_cast<const char*>(buffer.data())) + 1
                                                      : static_cast<std::size_t>(std::max(data_size, 1));
  out->SetValueBytes(field.DataType, buffer.data(), std::min(size, kConvertBufferSize));
  out->SubType = field.SubType;
  out->Scale = field.Decimals;
  return out;
}

// ---- Records ----------------------------------------------------------------------------------

namespace {

// Every comparison gets its column on the left, as filter preparation and
// the index optimiser expect (a < b becomes b > a).
void ColumnsToTheLeft(TExpToken& node, int depth) {
  if (depth > kMaxExpressionDepth) return;
  if (node.Kind == ekBinaryOperator && IsComparisonOperator(node.OpCode) && node.Left != nullptr &&
      node.Right != nullptr && !ExpressionReferencesColumn(node.Left) && ExpressionReferencesColumn(node.Right)) {
    ReverseComparison(node);
  }
  for (TExpToken* child : {node.Left, node.Right}) {
    if (child != nullptr) ColumnsToTheLeft(*child, depth + 1);
  }
  for (TExpToken* argument : node.Arguments) {
    if (argument != nullptr) ColumnsToTheLeft(*argument, depth + 1);
  }
}

// `column >= bound` or `column <= bound` (as ColumnsToTheLeft leaves it)
// with a bound that is a constant or a parameter value, not NULL.
bool IsColumnBound(const TExpToken* node, TExpOperator op) {
  return node != nullptr && node->Kind == ekBinaryOperator && node->OpCode == op && node->Left != nullptr &&
         node->Right != nullptr && node->Left->Kind == ekColumn && node->Left->FieldNumber != 0 &&
         node->Right->Kind == ekConstant && node->Right->IsNull == 0 && node->Right->DataType != dtNone;
}

// The conjunct pairs `c >= low AND c <= high` (either order) on one column
// of a number or date type become `c BETWEEN low AND high` in place: one
// key range of an index on c answers that, where the pair took two (the
// wider one read through its complement) or tested the records one leaves
// one by one. Only in the chain of ANDs from the root, where a conjunct
// counts only when it holds, and with bounds that are not NULL: there both
// forms accept the same records (a NULL value fails both).
void BoundPairsToBetween(TExpToken& node, int depth) {
  if (depth > kMaxExpressionDepth || node.Kind != ekBinaryOperator || node.OpCode != opAnd ||
      node.Left == nullptr || node.Right == nullptr) {
    return;
  }
  BoundPairsToBetween(*node.Left, depth + 1);
  BoundPairsToBetween(*node.Right, depth + 1);
  TExpToken* low = node.Left;
  TExpToken* high = node.Right;
  if (IsColumnBound(high, opGreaterOrEqual)) std::swap(low, high);
  if (!IsColumnBound(low, opGreaterOrEqual) || !IsColumnBound(high, opLessOrEqual)) return;
  const TExpToken& column = *low->Left;
  const auto type = static_cast<TEngineDataType>(column.DataType);
  if (high->Left->FieldNumber != column.FieldNumber || !SameTextNoCase(high->Left->TableName, column.TableName) ||
      !(IsIntegerType(type) || type == dtFloat || type == dtBcd || type == dtDate || type == dtTime ||
        type == dtTimeStamp)) {
    return;
  }
  // The AND node becomes the predicate (its type is Boolean already) and
  // takes the column and both bounds; the rest of the pair goes.
  node.Kind = ekPredicate;
  node.OpCode = opBetween;
  node.Text = "BETWEEN";
  node.Left = nullptr;
  node.Right = nullptr;
  node.Arguments = {low->Left, low->Right, high->Right};
  low->Left = nullptr;
  low->Right = nullptr;
  high->Right = nullptr;
  FreeExpressionTree(low);
  FreeExpressionTree(high);
}

}  // namespace

TExpTokenPtr PrepareWhere(TDataCursor& cursor, const TExpToken& where) {
  return PrepareWhere(cursor, CopyExpressionTree(&where));
}

TExpTokenPtr PrepareWhere(TDataCursor& cursor, TExpTokenPtr tree) {
  ColumnsToTheLeft(*tree, 1);
  BoundPairsToBetween(*tree, 1);
  // SQL compares texts exactly: a trailing '*' is an ordinary character.
  return PrepareFilterTree(*tree, &cursor, true, false, cursor.SortId(), cursor.LanguageId());
}

TWhereFilter::TWhereFilter(TDataCursor& cursor, const TExpToken* where, bool until_close)
    : TWhereFilter(cursor, where != nullptr ? PrepareWhere(cursor, *where) : TExpTokenPtr(), until_close) {}

TWhereFilter::TWhereFilter(TDataCursor& cursor, TExpTokenPtr prepared, bool until_close)
    : cursor_(cursor), until_close_(until_close) {
  if (prepared == nullptr) return;
  TFilterSpec spec;
  spec.tree = prepared.release();
  spec.owns_tree = true;
  spec.estimate_costs = true;
  spec.use_threshold = true;
  // Active at once: a filter that cannot be made active is not kept.
  spec.activate = true;
  filter_ = cursor.AddFilter(spec);
}

TWhereFilter::~TWhereFilter() {
  if (filter_ == nullptr || until_close_) return;
  try {
    cursor_.DropFilter(filter_);
  } catch (...) {
    // The cursor drops its filters when it closes.
  }
}

std::vector<std::int32_t> CollectMatches(TDataCursor& cursor, const TExpToken* where) {
  std::vector<std::int32_t> records;
  std::vector<std::uint8_t> record(cursor.RecordSize(), 0);
  const TWhereFilter filter(cursor, where);
  cursor.SetToBegin();
  while (cursor.GetNextRecord(record.data()) == 0) records.push_back(cursor.PhysicalRecNo());
  return records;
}

bool GoToRecord(TDataCursor& cursor, std::int32_t physical_record) {
  if (cursor.IndexNumber() != kPhysicalOrderIndex) cursor.SetIndexNumber(kPhysicalOrderIndex);
  std::uint8_t bookmark[sizeof physical_record];
  std::memcpy(bookmark, &physical_record, sizeof physical_record);
  return cursor.SetToBookmark(bookmark) && cursor.PhysicalRecNo() == physical_record;
}

}  // namespace engine::sql_detail
