// SQL executor: SELECT into a canned result, and the statement entry point.
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>

#include "engine/core/session.h"
#include "engine/core/storage/record_sort.h"
#include "engine/files/expr/operators.h"
#include "engine/files/expr/type_rules.h"
#include "engine/files/text/bcd.h"
#include "engine/files/text/collation.h"
#include "engine/sql/executor.h"
#include "engine/sql/executor_internal.h"

namespace engine {

namespace sql_detail {

std::vector<std::size_t> OrderPositions(const TSqlStatement& statement, const TCheckedQuery& first) {
  std::vector<std::size_t> positions;
  for (const std::string& name : statement.OrderBy()) {
    std::size_t found = first.Items().size();
    if (!name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      const std::size_t number = name.size() > 4 ? 0 : std::stoul(name);
      if (number >= 1 && number <= first.Items().size()) found = number - 1;
    } else {
      for (std::size_t i = 0; i < first.Items().size(); ++i) {
        if (SameTextNoCase(first.Items()[i].name, name)) {
          found = i;
          break;
        }
      }
    }
    if (found == first.Items().size()) RaiseSql("Invalid ORDER BY column '" + name + "' specified in SQL statement");
    positions.push_back(found);
  }
  return positions;
}

void CheckSortable(const std::vector<TEngineFieldDesc>& fields, const std::vector<std::size_t>& positions) {
  for (std::size_t position : positions) {
    const TEngineFieldDesc& field = fields.at(position);
    if (field.DataType == dtBlob) RaiseSql("Blob column '" + GetShortString(field.Name) + "' cannot be sorted");
  }
}

}  // namespace sql_detail

using namespace sql_detail;

namespace {

static_assert(kPhysicalOrderIndex == 255, "TSqlQuery::SeekIndex starts out in physical order");

struct TSelectPart {
  TSqlQuery* query = nullptr;
  std::unique_ptr<TOpenSource> source;
  TCheckedQuery checked;
};

// The statement read lock of a part's table while the part is read, unless
// its source holds it for the whole statement already.
class TPartReadLock {
 public:
  explicit TPartReadLock(TOpenSource& source) {
    if (!source.ReadLocked()) lock_.emplace(source.Cursor());
  }

 private:
  std::optional<TStatementReadLock> lock_;
};

// A remote cursor's walk from its start (the first block's request also
// sets the cursor there): the records come a block per request, not one per
// request; `take` sees each in `record` as a step would give it. The cursor
// stands on the last record read (blob values are read through the record
// buffer, not the position).
//
// A block is sized by bytes, not rows: by the bytes it carries on the wire
// (the record header and the fields read, when the block carries only
// those) and by the whole records it fills here (and on the server, which
// reads whole records). Both grow fourfold from one block to the next, up
// to their caps: a walk that ends early (a seek-like WHERE, a small table)
// costs one small block, and a long walk of narrow rows a few large ones,
// so its requests grow with the log of its rows until the caps are met.
constexpr std::size_t kWalkFirstWireBytes = 256 * 1024;
constexpr std::size_t kWalkMostWireBytes = 3u << 20;
constexpr std::size_t kWalkFirstRecordBytes = 1u << 20;
constexpr std::size_t kWalkMostRecordBytes = 12u << 20;
constexpr std::size_t kWalkBlockGrowth = 4;

// The rows of a block that may carry `wire` and fill `records` bytes.
std::int32_t WalkBlockRows(std::size_t wire, std::size_t records, std::size_t carried, std::size_t record_size) {
  const std::size_t rows =
      std::min(wire / std::max<std::size_t>(carried, 1), records / std::max<std::size_t>(record_size, 1));
  return static_cast<std::int32_t>(std::clamp<std::size_t>(rows, 1, std::numeric_limits<std::int32_t>::max()));
}

template <class F>
void WalkInBlocks(TDataCursor& cursor, std::vector<std::uint8_t>& record, F&& take) {
  const std::size_t record_size = record.size();
  std::size_t carried = record_size;
  if (!cursor.BlockFields().empty()) {
    std::size_t fields = kFirstFieldOffset;
    for (const std::uint16_t number : cursor.BlockFields()) {
      fields += 1 + static_cast<std::size_t>(cursor.FieldDefs().at(number - 1u).PhysicalSize);
    }
    carried = std::min(carried, fields);
  }
  std::size_t wire = kWalkFirstWireBytes;
  std::size_t records = kWalkFirstRecordBytes;
  // Left as allocated: a block's read writes each record it returns whole,
  // and the pages of rows a short walk never reaches are never touched.
  std::unique_ptr<std::uint8_t[]> block;
  std::int32_t room = 0;
  for (bool first = true;; first = false) {
    const std::int32_t rows = WalkBlockRows(wire, records, carried, record_size);
    if (rows > room) {
      block.reset(new std::uint8_t[static_cast<std::size_t>(rows) * record_size]);
      room = rows;
    }
    std::int32_t count = rows;
    const TEngineErrorCode result =
        first ? cursor.ReadRecordBlockFromBegin(count, block.get()) : cursor.ReadRecordBlock(count, block.get());
    for (std::int32_t i = 0; i < count; ++i) {
      std::memcpy(record.data(), block.get() + static_cast<std::size_t>(i) * record_size, record_size);
      take();
    }
    if (result != 0 || count < rows) return;
    wire = std::min(wire * kWalkBlockGrowth, kWalkMostWireBytes);
    records = std::min(records * kWalkBlockGrowth, kWalkMostRecordBytes);
  }
}

// Whether evaluating `node` on a record of `cursor` reads a blob value of
// it (a column of a blob field).
bool ReadsBlobField(const TExpToken& node, const TDataCursor& cursor) {
  if (node.Kind == ekColumn) {
    const std::vector<TEngineFieldDesc>& fields = cursor.FieldDefs();
    return node.FieldNumber == 0 || node.FieldNumber > fields.size() ||
           fields[node.FieldNumber - 1u].DataType == dtBlob;
  }
  for (const TExpToken* child : {node.Left, node.Right, node.Third}) {
    if (child != nullptr && ReadsBlobField(*child, cursor)) return true;
  }
  for (const TExpToken* argument : node.Arguments) {
    if (argument != nullptr && ReadsBlobField(*argument, cursor)) return true;
  }
  return false;
}

// Adds the fields `node` reads of a record (ekColumn) to `fields`; false
// when it names no field of the record (then it may read any).
bool AddFieldsRead(const TExpToken& node, const TDataCursor& cursor, std::vector<std::uint16_t>& fields) {
  if (node.Kind == ekColumn) {
    if (node.FieldNumber == 0 || node.FieldNumber > cursor.FieldDefs().size()) return false;
    if (std::find(fields.begin(), fields.end(), node.FieldNumber) == fields.end()) fields.push_back(node.FieldNumber);
    return true;
  }
  for (const TExpToken* child : {node.Left, node.Right, node.Third}) {
    if (child != nullptr && !AddFieldsRead(*child, cursor, fields)) return false;
  }
  for (const TExpToken* argument : node.Arguments) {
    if (argument != nullptr && !AddFieldsRead(*argument, cursor, fields)) return false;
  }
  return true;
}

// The fields of the part's records that its items read (the WHERE is the
// server's), for a remote walk's blocks to carry only those; empty: the
// whole record (an item without an expression of the record's fields).
std::vector<std::uint16_t> FieldsRead(const TSelectPart& part, const TDataCursor& cursor) {
  std::vector<std::uint16_t> fields;
  for (const TCheckedItem& item : part.checked.Items()) {
    if (item.count_all) continue;
    if (item.expression == nullptr || !AddFieldsRead(*item.expression, cursor, fields)) return {};
  }
  return fields;
}

// Calls `take` for each record the part's WHERE accepts (physical order),
// read into `record`, under the part's read lock: one seek on a unique index
// when the WHERE names a single record of it (PlanIndexSeek; the query notes
// the index for its next run's source), else a walk in physical order
// through the WHERE as the cursor's filter (left on the cursor: the part's
// source closes after it). A WHERE that is exactly the seek's key is kept as
// a plan for the next runs (PlanSeek), which seek without checking it again.
template <class F>
void ForEachAccepted(TSelectPart& part, std::vector<std::uint8_t>& record, F&& take) {
  TDataCursor& cursor = part.source->Cursor();
  const TPartReadLock lock(*part.source);
  if (part.checked.seek != nullptr) {
    part.query->SetSeekIndex(SeekPlanIndex(*part.checked.seek));
    if (RunSeekPlan(*part.checked.seek, part.query->Statement(), cursor, record.data())) take();
    return;
  }
  TExpTokenPtr prepared;
  if (part.checked.where != nullptr) {
    prepared = PrepareWhere(cursor, std::move(part.checked.where));
    if (const std::optional<TIndexSeek> seek = PlanIndexSeek(cursor, *prepared)) {
      part.query->SetSeekIndex(seek->index);
      KeepSeekPlan(*part.query, PlanSeek(part.query->Where(), part.query->Statement(), cursor, *prepared, *seek));
      if (SeekRecord(cursor, *seek, *prepared, record.data())) take();
      return;
    }
  }
  KeepSeekPlan(*part.query, nullptr);
  part.query->SetSeekIndex(kPhysicalOrderIndex);
  if (cursor.IndexNumber() != kPhysicalOrderIndex) cursor.SetIndexNumber(kPhysicalOrderIndex);
  // The WHERE is the server's; only the items read the records here.
  cursor.SetQueryReadsBlobs(std::any_of(part.checked.Items().begin(), part.checked.Items().end(),
                                        [&](const TCheckedItem& item) {
                                          return item.expression == nullptr ||
                                                 ReadsBlobField(*item.expression, cursor);
                                        }));
  const TWhereFilter filter(cursor, std::move(prepared), true);
  if (cursor.IsRemote()) {
    // The fields chosen hold for this walk only: any later block read of
    // the cursor (another statement, an edit's reads) brings whole records.
    struct TWalkFields {
      TDataCursor& cursor;
      ~TWalkFields() { cursor.SetBlockFields({}); }
    } walk_fields{cursor};
    cursor.SetBlockFields(FieldsRead(part, cursor));
    WalkInBlocks(cursor, record, take);
    return;
  }
  cursor.SetToBegin();
  while (cursor.GetNextRecord(record.data()) == 0) take();
}

// The number of the part's accepted records where every item is a COUNT(*)
// and the table is local, without reading a record: the table's record
// count when there is no WHERE, else the entries of the one index range
// that answers the WHERE whole (TDataCursor::CountFromIndex). Nothing where
// no index answers it (or the WHERE names one record of a unique index: the
// seek reads it), and the records are counted as they are read.
std::optional<std::int32_t> CountFromIndex(TSelectPart& part) {
  const std::vector<TCheckedItem>& items = part.checked.Items();
  TDataCursor& cursor = part.source->Cursor();
  if (cursor.IsRemote() || part.checked.seek != nullptr ||
      !std::all_of(items.begin(), items.end(), [](const TCheckedItem& item) { return item.count_all; })) {
    return std::nullopt;
  }
  const TPartReadLock lock(*part.source);
  if (part.checked.where == nullptr) return cursor.GetTableRecordCount();
  TExpTokenPtr prepared = PrepareWhere(cursor, *part.checked.where);
  TFilterSpec spec;
  spec.tree = prepared.get();
  return cursor.CountFromIndex(spec);
}

// One row of SUMs and COUNTs over the part's accepted records.
void AggregatePart(TSelectPart& part, TSqlResult& result, std::vector<TRowValues>& rows) {
  TDataCursor& cursor = part.source->Cursor();
  const std::vector<TCheckedItem>& items = part.checked.Items();
  std::vector<TExpTokenPtr> sums(items.size());
  std::vector<std::int32_t> counts(items.size(), 0);
  std::vector<std::uint8_t> record = part.source->NewRecord();
  if (const std::optional<std::int32_t> counted = CountFromIndex(part)) {
    std::fill(counts.begin(), counts.end(), *counted);
  } else {
    ForEachAccepted(part, record, [&] {
      for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].count_all) {
          ++counts[i];
          continue;
        }
        const TExpToken& node = *items[i].expression;
        const TExpTokenPtr term = Evaluate(*node.GetArgument(0), record.data(), &cursor);
        if (term->IsNull != 0) continue;  // NULL terms are skipped
        if (items[i].count) {
          ++counts[i];
          continue;
        }
        TExpTokenPtr value = ConvertToken(*term, items[i].field, node.DataSize);
        if (!sums[i]) {
          sums[i] = std::move(value);
          continue;
        }
        TExpTokenPtr total = NewExpToken();
        total->Kind = ekConstant;
        total->DataType = node.DataType;
        total->SubType = node.SubType;
        total->SetDataSize(node.DataSize);
        total->Scale = node.Scale;
        EvaluateBinaryOperator(opAdd, *sums[i], *value, cursor.SortId(), cursor.LanguageId(), *total);
        sums[i] = std::move(total);
      }
    });
  }
  TDataCursor& out = result.Cursor();
  TRowValues row{std::vector<std::uint8_t>(out.RecordSize(), 0), {}};
  out.ClearRecordBuffer(row.record.data());
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].count || items[i].count_all) {
      // A count is never NULL: 0 when no row counted.
      TExpTokenPtr count = NewExpToken();
      count->Kind = ekConstant;
      count->SetIntegerValue(counts[i]);
      StoreValue(out, static_cast<std::uint16_t>(i + 1), row.record.data(), *count);
    } else if (sums[i]) {
      StoreValue(out, static_cast<std::uint16_t>(i + 1), row.record.data(), *sums[i]);
    } else {
      out.PutField(static_cast<std::uint16_t>(i + 1), row.record.data(), false, false, nullptr);
    }
  }
  rows.push_back(std::move(row));
}

// For each select item, the source field whose bytes its result column
// takes as they are (a plain column of a type the column keeps unchanged:
// reading it as a value and storing that would give the same bytes); 0 for
// an item that is evaluated. A BCD column is copied only where its value
// already has the column's places (BcdKeptAsRead): storing any other value
// rescales it. A blob column of the same kind is evaluated only where it is
// not NULL: a NULL blob leaves the result's column NULL, as storing its
// value would.
struct TCopiedField {
  std::uint16_t field = 0;
  bool bcd = false;
  bool blob = false;
};

std::vector<TCopiedField> CopiedFields(TSelectPart& part, const TDataCursor& out) {
  const TDataCursor& cursor = part.source->Cursor();
  // The source opened fresh on its table: its list is the table's, in order
  // (the data file's definitions, origins aside), so ReadPart reads the
  // fields through it (GetField) without a copy of the table's definition.
  const std::vector<TEngineFieldDesc>& fields = cursor.FieldDefs();
  std::vector<TCopiedField> copied(part.checked.Items().size());
  for (std::size_t i = 0; i < copied.size(); ++i) {
    const TExpToken& item = *part.checked.Items()[i].expression;
    if (item.Kind != ekColumn || item.FieldNumber == 0 || item.FieldNumber > fields.size()) continue;
    const TEngineFieldDesc& source = fields[item.FieldNumber - 1u];
    const TEngineFieldDesc& target = out.FieldDefs().at(i);
    const TEngineDataType type = target.DataType;
    const bool plain = IsIntegerType(type) || type == dtFloat || type == dtDate || type == dtTime ||
                       type == dtTimeStamp || type == dtBoolean || type == dtString || type == dtBcd;
    if (plain && source.DataType == type && source.Size == target.Size && source.PhysicalSize == target.PhysicalSize &&
        source.Decimals == target.Decimals) {
      copied[i] = {item.FieldNumber, type == dtBcd, false};
    } else if (type == dtBlob && source.DataType == dtBlob && source.SubType == target.SubType) {
      copied[i] = {item.FieldNumber, false, true};
    }
  }
  return copied;
}

// True when storing the BCD in a column of `places` keeps its bytes (what
// the conversion into the column leaves as it is).
bool BcdKeptAsRead(const std::uint8_t* bytes, std::uint8_t places) {
  TBcd bcd;
  std::memcpy(&bcd, bytes, sizeof bcd);
  return bcd.Precision == 0 || !IsValidBcd(bcd) || BcdPlaces(bcd) == places;
}

// The part's accepted records as result rows, in physical order.
void ReadPart(TSelectPart& part, TSqlResult& result, std::vector<TRowValues>& rows) {
  TDataCursor& cursor = part.source->Cursor();
  TDataCursor& out = result.Cursor();
  std::vector<std::uint8_t> record = part.source->NewRecord();
  const std::vector<TCopiedField> copied = CopiedFields(part, out);
  std::array<std::uint8_t, 256> bytes{};  // a field's value: PhysicalSize is one byte
  ForEachAccepted(part, record, [&] {
    TRowValues row{std::vector<std::uint8_t>(out.RecordSize(), 0), {}};
    out.ClearRecordBuffer(row.record.data());
    for (std::size_t i = 0; i < part.checked.Items().size(); ++i) {
      const auto position = static_cast<std::uint16_t>(i + 1);
      if (copied[i].field != 0) {
        bool is_null = true;
        cursor.GetField(copied[i].field, record.data(), is_null, bytes.data());
        if (copied[i].blob) {
          if (is_null) continue;  // the cleared row holds NULL
        } else if (is_null || !copied[i].bcd || BcdKeptAsRead(bytes.data(), out.FieldDefs()[i].Decimals)) {
          out.PutField(position, row.record.data(), false, false, is_null ? nullptr : bytes.data());
          continue;
        }
      }
      const TExpTokenPtr value = Evaluate(*part.checked.Items()[i].expression, record.data(), &cursor);
      StoreRowValue(out, position, row, *value);
    }
    rows.push_back(std::move(row));
  });
}

// Sorts the rows by the columns, ascending; equal rows keep their order.
void SortRows(TDataCursor& out, const std::vector<std::size_t>& positions, std::uint16_t language_id,
              std::uint16_t sort_id, std::vector<TRowValues>& rows) {
  CheckSortable(out.FieldDefs(), positions);
  std::vector<const TEngineFieldDesc*> fields;
  for (std::size_t position : positions) fields.push_back(&out.FieldDefs().at(position));
  const TSortKeys keys(fields, TKeyLocale{language_id, sort_id}, false, out.RecordSize(), out.TableName());
  std::vector<std::vector<std::uint8_t>> built(rows.size(), std::vector<std::uint8_t>(keys.KeySize(), 0));
  for (std::size_t i = 0; i < rows.size(); ++i) keys.Build(rows[i].record, built[i].data());
  std::vector<std::size_t> order(rows.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return keys.Compare(built[a].data(), built[b].data(), false) < 0;
  });
  std::vector<TRowValues> sorted;
  sorted.reserve(rows.size());
  for (std::size_t i : order) sorted.push_back(std::move(rows[i]));
  rows = std::move(sorted);
}

TSqlOutcome RunSelect(TSqlStatement& statement, TDataDirectory& database, TDataSession* result_session,
                      std::unique_ptr<TSqlResultSpare> spare, std::unique_ptr<TSqlResult> kept) {
  std::vector<TSelectPart> parts;
  // A single SELECT holds its table's read lock from the open to the last
  // read; the parts of a UNION take theirs one at a time, while each is read.
  const bool one_part = statement.Selects().size() == 1;
  TakeSessionPlans(statement, database);
  for (TSqlQuery* query : statement.Selects()) {
    TSelectPart part;
    part.query = query;
    part.source = std::make_unique<TOpenSource>(query->Source(), database, one_part, true, query->SeekIndex());
    part.checked = CheckQuery(*query, part.source->Cursor(), true);
    if (!parts.empty() && part.checked.Items().size() != parts.front().checked.Items().size()) {
      RaiseSql("Number of columns of the UNION SELECT does not match the first SELECT");
    }
    parts.push_back(std::move(part));
  }
  const TCheckedQuery& first = parts.front().checked;
  const std::vector<std::size_t> order = OrderPositions(statement, first);
  const std::vector<TEngineFieldDesc>& fields = first.Fields();
  TDataCursor& source = parts.front().source->Cursor();
  const std::uint16_t language_id = source.LanguageId();
  const std::uint16_t sort_id = source.SortId();
  TDataSession& session = result_session != nullptr       ? *result_session
                          : database.Session().IsRemote() ? GetEngineSession()
                                                          : database.Session();
  std::unique_ptr<TSqlResult> result;
  // (The list lives as long as the checked items that hold it.)
  std::shared_ptr<const std::vector<TEngineFieldDesc>> shared_fields(first.checked_items, &fields);
  if (kept != nullptr &&
      kept->Refill(session, statement.IntoName(), std::move(shared_fields), language_id, sort_id)) {
    result = std::move(kept);
  } else {
    kept.reset();
    result = std::make_unique<TSqlResult>(session, statement.IntoName(), fields, language_id, sort_id,
                                          std::move(spare));
  }

  std::vector<TRowValues> rows;
  const bool aggregate = statement.Selects().front()->IsAggregate();
  for (TSelectPart& part : parts) {
    if (aggregate) {
      AggregatePart(part, *result, rows);
    } else {
      ReadPart(part, *result, rows);
    }
  }
  if (!order.empty()) SortRows(result->Cursor(), order, language_id, sort_id, rows);
  result->BeginRows(rows.size());
  for (TRowValues& row : rows) {
    const TBlobBuffersRelease release(result->Cursor());
    PrepareBlobs(result->Cursor(), row);
    result->Append(row.record);
  }
  result->Seal();
  KeepSessionPlans(statement, database);
  statement.Selects().front()->SetResult(&result->Cursor(), result->Fields());
  TSqlOutcome outcome;
  outcome.rows_affected = result->RowCount();
  outcome.result = std::move(result);
  return outcome;
}

}  // namespace

TSqlOutcome ExecuteStatement(TSqlStatement& statement, TDataDirectory& database, TDataSession* result_session,
                             std::unique_ptr<TSqlResultSpare> spare, std::unique_ptr<TSqlResult> kept) {
  statement.BindParameters();
  switch (statement.Kind()) {
    case TSqlStatementKind::Select:
      try {
        return RunSelect(statement, database, result_session, std::move(spare), std::move(kept));
      } catch (const ERemoteLayoutChanged&) {
        // Once more, with the table's new fields read at the open.
        return RunSelect(statement, database, result_session, {}, {});
      }
    case TSqlStatementKind::Insert:
      return RunInsert(statement, database);
    case TSqlStatementKind::Update:
    case TSqlStatementKind::Delete:
      return RunChange(statement, database);
    case TSqlStatementKind::None:
      break;
  }
  RaiseSql("No SQL statement to run");
}

}  // namespace engine
