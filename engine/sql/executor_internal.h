// What the parts of the SQL executor share: open source tables, the checked
// copies of a query's expressions, evaluation against a record and the
// conversion of values into columns.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/files/expr/tokens.h"
#include "engine/sql/executor.h"
#include "engine/sql/statement.h"

namespace engine::sql_detail {

// 11949 "SQL error - message".
[[noreturn]] void RaiseSql(std::string_view message);

// A source (or target) table of a query, open for the statement's length.
// A table named Memory\NAME is opened in the in-memory database, any other
// in `database`; a name with any other folder, a drive or ".." is 11949. The
// cursor stands in physical order. The source table's cursor link is set
// while this holds it. With `read_locked` the table's statement read lock is
// taken right after the open and held until this goes, so the statement
// (placing the cursor, its WHERE, its reads) checks the table for other
// users' changes once; never for a table the statement writes. A SELECT's
// table (`select_source`) is opened as a statement source where it is local:
// it opens straight in physical order, instead of on the primary index and
// then switching (each order builds the cursor's record sets over the whole
// table), and a WHERE condition that would take more than nine tenths of the
// table through an index is tested record by record instead (the same rows
// either way). A statement source may open in the order of `source_index`
// instead (where the table has that index): the unique index its last run
// sought the record in, which spares a table-wide view of physical order.
class TOpenSource {
 public:
  TOpenSource(TSqlSourceTable& source, TDataDirectory& database, bool read_locked = false,
              bool select_source = false, std::uint8_t source_index = kPhysicalOrderIndex);
  ~TOpenSource();
  TOpenSource(const TOpenSource&) = delete;
  TOpenSource& operator=(const TOpenSource&) = delete;

  TDataCursor& Cursor() const { return *cursor_; }
  TDataDirectory& Directory() const { return *directory_; }
  TSqlSourceTable& Source() const { return source_; }
  std::vector<std::uint8_t> NewRecord() const { return std::vector<std::uint8_t>(cursor_->RecordSize(), 0); }
  bool ReadLocked() const { return read_locked_; }

 private:
  void ReleaseReadLock() noexcept;

  TSqlSourceTable& source_;
  TDataDirectory* directory_ = nullptr;
  bool own_directory_ = false;
  bool read_locked_ = false;
  bool parkable_ = false;  // a statement source kept open between runs (TParkedCursor)
  std::unique_ptr<TDataCursor> cursor_;
};

// Holds a cursor's statement read lock.
class TStatementReadLock {
 public:
  explicit TStatementReadLock(TDataCursor& cursor) : cursor_(cursor) { cursor_.LockForRead(); }
  ~TStatementReadLock() {
    try {
      cursor_.UnlockForRead();
    } catch (...) {
      // The lock goes with the table's files at the latest.
    }
  }
  TStatementReadLock(const TStatementReadLock&) = delete;
  TStatementReadLock& operator=(const TStatementReadLock&) = delete;

 private:
  TDataCursor& cursor_;
};

// One result column of a checked query.
struct TCheckedItem {
  // Typed; for a SUM or COUNT its node (its argument is summed or counted). Never changed
  // once checked: the runs of a statement share the trees of its cache.
  std::shared_ptr<const TExpToken> expression;
  std::string name;
  bool sum = false;
  bool count = false;      // COUNT(expression): the COUNT node (its argument is counted where not NULL)
  bool count_all = false;  // COUNT(*)
  TEngineFieldDesc field{};  // the column's definition in a result table
};

struct TSeekPlan;

// The typed copies of a query's expressions (the parsed trees stay as they
// are, so the statement can run again with other parameter values).
struct TCheckedQuery {
  TExpTokenPtr where;  // nullptr: every record (a SELECT's reading prepares it in place)
  // Instead of `where`: the WHERE is exactly the key of a unique index,
  // answered by the plan its last run kept (executor_seek_plan.cpp).
  std::shared_ptr<const TSeekPlan> seek;
  // The select items and the result columns they make (numbered,
  // NumberResultFields); never changed once checked, so the runs of a
  // statement share them when its cache kept them.
  struct TItems {
    std::vector<TCheckedItem> items;
    std::vector<TEngineFieldDesc> fields;
  };
  std::shared_ptr<const TItems> checked_items;

  const std::vector<TCheckedItem>& Items() const { return checked_items->items; }
  const std::vector<TEngineFieldDesc>& Fields() const { return checked_items->fields; }
};

// Type-checks the WHERE and the select items (alias.* and * expanded into
// the table's columns) of `query` against its open source table. The
// checked items of a select list without parameters are kept with the query
// (TSqlQuery::CheckedItemsCache) together with the source's field
// definitions and locale; a later run over a source with the same ones (byte
// for byte) shares them instead of checking again. The WHERE is checked
// again (its parameters' values and types change between runs), unless
// `seek_plan` lets a SELECT's reading (ForEachAccepted) take the seek plan
// the kept items hold (KeepSeekPlan) and the plan still holds for the
// source and the bound parameters: the result then carries that plan.
TCheckedQuery CheckQuery(TSqlQuery& query, TDataCursor& cursor, bool seek_plan = false);
// Keeps `plan` (nullptr: none) beside the query's kept items, for the runs
// over the same source; nothing where no items are kept.
void KeepSeekPlan(TSqlQuery& query, std::shared_ptr<const TSeekPlan> plan);
// The session's plans for the statement's text on `database`, taken by a
// statement that has none of its own yet; and handed back after a run that
// changed them (executor_session_plans.cpp).
void TakeSessionPlans(TSqlStatement& statement, TDataDirectory& database);
void KeepSessionPlans(TSqlStatement& statement, TDataDirectory& database);
// A typed copy of `tree`: `query` resolves its columns (nullptr: no
// columns); `clause` ends the messages.
TExpTokenPtr CheckExpression(const TExpToken& tree, TSqlQuery* query, TDataCursor* cursor, std::string_view clause,
                             bool condition);

// The value of `tree` for `record` of `cursor` (nullptr: no record).
TExpTokenPtr Evaluate(const TExpToken& tree, const std::uint8_t* record, TDataCursor* cursor);
// True when the WHERE holds for the record (no WHERE: always).
bool Matches(const TExpToken* where, const std::uint8_t* record, TDataCursor& cursor);

// A record being built for an append or a modify, with the values of its
// blob fields: those go into the record's blob buffers only just before the
// record is written (PrepareBlobs), so that many records can be built first.
struct TRowValues {
  std::vector<std::uint8_t> record;
  std::vector<std::pair<std::uint16_t, std::vector<std::uint8_t>>> blobs;
};

// StoreValue for every kind of field: a blob field keeps its data in
// row.blobs (a memo takes a memo or a text, any other blob a blob of its
// own kind; NULL empties it).
void StoreRowValue(TDataCursor& cursor, std::uint16_t position, TRowValues& row, const TExpToken& value);
// Writes row.blobs into blob buffers of row.record; the write that follows
// stores them. Free the cursor's blob buffers after the write
// (TBlobBuffersRelease).
void PrepareBlobs(TDataCursor& cursor, TRowValues& row);

// Frees every blob buffer of the cursor when it goes.
class TBlobBuffersRelease {
 public:
  explicit TBlobBuffersRelease(TDataCursor& cursor) : cursor_(cursor) {}
  ~TBlobBuffersRelease() {
    try {
      cursor_.FreeAllBlobs(true);
    } catch (...) {
      // Nothing more to give back.
    }
  }
  TBlobBuffersRelease(const TBlobBuffersRelease&) = delete;
  TBlobBuffersRelease& operator=(const TBlobBuffersRelease&) = delete;

 private:
  TDataCursor& cursor_;
};

// Stores `value` into field position `position` (1-based in the cursor's
// list) of `record`, converted to the field's type; 11949 naming the column
// when it does not convert without loss.
void StoreValue(TDataCursor& cursor, std::uint16_t position, std::uint8_t* record, const TExpToken& value);
// A typed constant of the field's type (`data_size` value bytes) holding
// `value` converted; 11949 naming the column as above.
TExpTokenPtr ConvertToken(const TExpToken& value, const TEngineFieldDesc& field, std::int32_t data_size);

// The filter form of a typed condition on the cursor's columns: every
// comparison with its column on the left, constants folded to the column
// types (filter_prep.h), texts compared exactly.
TExpTokenPtr PrepareWhere(TDataCursor& cursor, const TExpToken& where);
// The same made from `where` itself (not null), which it changes.
TExpTokenPtr PrepareWhere(TDataCursor& cursor, TExpTokenPtr where);

// The WHERE installed as the cursor's active expression filter for the
// holder's length: the cursor's view then holds only the records it accepts
// (an index answers the condition where it can, so a selective condition
// reads only the matching records). No WHERE installs nothing. With
// `until_close` the filter stays on the cursor when the holder goes, for a
// cursor that is closed right after (dropping the filter first would only
// make the cursor rebuild its view over the whole table).
class TWhereFilter {
 public:
  TWhereFilter(TDataCursor& cursor, const TExpToken* where, bool until_close = false);
  // The same with the WHERE in filter form already (PrepareWhere); nullptr
  // installs nothing.
  TWhereFilter(TDataCursor& cursor, TExpTokenPtr prepared, bool until_close);
  ~TWhereFilter();
  TWhereFilter(const TWhereFilter&) = delete;
  TWhereFilter& operator=(const TWhereFilter&) = delete;

 private:
  TDataCursor& cursor_;
  TFilter* filter_ = nullptr;
  bool until_close_ = false;
};

// A WHERE that fixes every field of a unique index by `column = constant`
// (executor_seek.cpp says when exactly): the index and a record holding the
// constants, whose key names the only record the WHERE can accept.
struct TIndexSeek {
  std::uint8_t index = 0;
  std::vector<std::uint8_t> key_record;
};
// The seek that answers the prepared WHERE on the cursor's table, if any.
std::optional<TIndexSeek> PlanIndexSeek(TDataCursor& cursor, const TExpToken& prepared);
// Switches the cursor to the seek's index and reads the record its key
// names into `record`; true when there is one and the WHERE accepts it.
bool SeekRecord(TDataCursor& cursor, const TIndexSeek& seek, const TExpToken& prepared, std::uint8_t* record);
// Writes the constant into the record's field (position in the table's
// list, its definition); false when the field can not hold it as it is (a
// type that no key holds exactly, another type, a longer text).
bool PutConstant(TDataCursor& cursor, std::uint16_t position, const TEngineFieldDesc& field,
                 const TExpToken& constant, std::uint8_t* record);

// A WHERE made only of `column = :parameter` for each field of the unique
// index `seek` took, kept for later runs (executor_seek_plan.cpp).
// `where` is the parse tree (its ? nodes are bound again each run),
// `prepared` its filter form of this run; nullptr when the WHERE is
// anything else.
std::shared_ptr<const TSeekPlan> PlanSeek(const TExpToken* where, const TQueryStatement& statement,
                                          TDataCursor& cursor, const TExpToken& prepared, const TIndexSeek& seek);
// True when the plan answers this run of `statement` (the plan's text): the
// cursor's table keeps the index as it was and the bound parameters are
// values of the planned types.
bool SeekPlanHolds(const TSeekPlan& plan, const TQueryStatement& statement, TDataCursor& cursor);
std::uint8_t SeekPlanIndex(const TSeekPlan& plan);
// Switches the cursor to the plan's index and reads the record the
// parameters' key names into `record`; true when there is one and the WHERE
// accepts it.
bool RunSeekPlan(const TSeekPlan& plan, const TQueryStatement& statement, TDataCursor& cursor,
                 std::uint8_t* record);

// The records the WHERE accepts (physical order), as physical record
// numbers.
std::vector<std::int32_t> CollectMatches(TDataCursor& cursor, const TExpToken* where);
// Stands on the physical record; false when it is gone.
bool GoToRecord(TDataCursor& cursor, std::int32_t physical_record);

// True when both lists hold the same field definitions, byte for byte.
bool SameFieldDescs(const std::vector<TEngineFieldDesc>& a, const std::vector<TEngineFieldDesc>& b);

// The result column definition of a checked expression named `name`.
TEngineFieldDesc ResultFieldOf(const TExpToken& node, std::string_view name, TDataCursor& source);

// The result positions ORDER BY names (a name of the first SELECT's items,
// or a 1-based number); 11949 for any other.
std::vector<std::size_t> OrderPositions(const TSqlStatement& statement, const TCheckedQuery& first);
// 11949 when a sorted column is a blob.
void CheckSortable(const std::vector<TEngineFieldDesc>& fields, const std::vector<std::size_t>& positions);
// Numbers result columns 1, 2, ... and makes their names unique (letter
// case ignored): a repeated name gets "_1", "_2", ..., cut to fit.
void NumberResultFields(std::vector<TEngineFieldDesc>& fields);
// The position of a target column (1-based); 11949 when the table has none.
std::uint16_t ColumnPosition(TDataCursor& cursor, const std::string& name);

// The statements that change tables (executor_write.cpp).
TSqlOutcome RunInsert(TSqlStatement& statement, TDataDirectory& database);
TSqlOutcome RunChange(TSqlStatement& statement, TDataDirectory& database);

}  // namespace engine::sql_detail
