// SQL executor: INSERT, UPDATE and DELETE.
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/session.h"
#include "engine/files/expr/evaluate.h"
#include "engine/sql/executor.h"
#include "engine/sql/executor_internal.h"

namespace engine::sql_detail {

namespace {

// A transaction around a change of more than one record, when the caller
// runs none: a failure part way then leaves every record as it was.
bool NeedsTransaction(const TDataDirectory& database, std::size_t records) {
  return records > 1 && !database.InTransaction();
}

// Gives back the edit lock of the current record unless the write took it.
class TEditLock {
 public:
  explicit TEditLock(TDataCursor& cursor) : cursor_(cursor) {}
  ~TEditLock() {
    if (!held_) return;
    try {
      cursor_.CancelRecord();
    } catch (...) {
      // The lock goes with the cursor at the latest.
    }
  }
  TEditLock(const TEditLock&) = delete;
  TEditLock& operator=(const TEditLock&) = delete;
  void Held() { held_ = true; }
  void Released() { held_ = false; }

 private:
  TDataCursor& cursor_;
  bool held_ = false;
};

// The new value of column `position` of `target`, computed from `record` of
// `cursor`: 11949 naming the column when it is a value the column cannot be
// given honestly: an arithmetic result beyond its type (which evaluation
// makes NULL) or an infinite or NaN number. Division by zero keeps the NULL
// it gives.
TExpTokenPtr NewColumnValue(const TExpToken& tree, const std::uint8_t* record, TDataCursor* cursor,
                            TDataCursor& target, std::uint16_t position) {
  const TUnfitResultWatch watch;
  TExpTokenPtr value = Evaluate(tree, record, cursor);
  bool unfit = watch.Seen();
  if (!unfit && value->IsNull == 0 && (value->DataType == dtFloat || value->DataType == dtTimeStamp)) {
    double number = 0;
    if (value->Value.size() >= sizeof number) std::memcpy(&number, value->ValueData(), sizeof number);
    unfit = !std::isfinite(number);
  }
  if (unfit) {
    RaiseSql("Arithmetic overflow or a value that is not a number for column '" +
             GetShortString(target.FieldDefs().at(position - 1u).Name) + "'");
  }
  return value;
}

// An auto-increment column holds the value the table gives a record when
// it is added, which no statement sets: an INSERT naming it would have its
// value replaced, an UPDATE dropped. `what` ends the message ("changed",
// "given a value").
void CheckChangeable(TDataCursor& cursor, std::uint16_t position, std::string_view what) {
  const TEngineFieldDesc& field = cursor.FieldDefs().at(position - 1u);
  if (field.DataType == dtInteger && field.SubType == stAutoInc) {
    RaiseSql("Column '" + GetShortString(field.Name) + "' is an auto-increment column and cannot be " +
             std::string(what));
  }
}

}  // namespace

std::uint16_t ColumnPosition(TDataCursor& cursor, const std::string& name) {
  const std::uint16_t position = cursor.GetFieldNumber(name);
  if (position == 0) {
    RaiseSql("Invalid column name '" + name + "' specified in table '" + cursor.TableName() + "'");
  }
  return position;
}

TSqlOutcome RunInsert(TSqlStatement& statement, TDataDirectory& database) {
  TOpenSource target(const_cast<TSqlSourceTable&>(statement.Target()), database);
  TDataCursor& cursor = target.Cursor();
  std::vector<std::uint16_t> positions;
  for (const std::string& name : statement.InsertColumns()) {
    positions.push_back(ColumnPosition(cursor, name));
    CheckChangeable(cursor, positions.back(), "given a value");
  }

  std::vector<TRowValues> records;
  if (statement.Selects().empty()) {
    TRowValues row{target.NewRecord(), {}};
    cursor.InitRecord(row.record.data());
    for (std::size_t i = 0; i < positions.size(); ++i) {
      const TExpTokenPtr checked = CheckExpression(*statement.InsertValues()[i], nullptr, &cursor, "insert values", false);
      const TExpTokenPtr value = NewColumnValue(*checked, nullptr, nullptr, cursor, positions[i]);
      StoreRowValue(cursor, positions[i], row, *value);
    }
    records.push_back(std::move(row));
  } else {
    TSqlQuery& query = *statement.Selects().front();
    const TOpenSource source(query.Source(), database);
    TDataCursor& from = source.Cursor();
    const TCheckedQuery checked = CheckQuery(query, from);
    if (checked.Items().size() != positions.size()) {
      RaiseSql("Number of SELECT columns does not match the number of INSERT columns");
    }
    // Every row is read before the first is written: a table that is both
    // source and target does not read its own new records.
    std::vector<std::uint8_t> read = source.NewRecord();
    const TStatementReadLock lock(from);
    const TWhereFilter filter(from, checked.where.get());
    from.SetToBegin();
    while (from.GetNextRecord(read.data()) == 0) {
      TRowValues row{target.NewRecord(), {}};
      cursor.InitRecord(row.record.data());
      for (std::size_t i = 0; i < positions.size(); ++i) {
        const TExpTokenPtr value =
            NewColumnValue(*checked.Items()[i].expression, read.data(), &from, cursor, positions[i]);
        StoreRowValue(cursor, positions[i], row, *value);
      }
      records.push_back(std::move(row));
    }
  }
  std::optional<TDatabaseTransaction> transaction;
  if (NeedsTransaction(target.Directory(), records.size())) transaction.emplace(target.Directory());
  for (TRowValues& row : records) {
    const TBlobBuffersRelease release(cursor);
    PrepareBlobs(cursor, row);
    cursor.AppendRecord(row.record.data(), false);
  }
  if (transaction) transaction->Commit();
  TSqlOutcome outcome;
  outcome.rows_affected = static_cast<std::int64_t>(records.size());
  return outcome;
}

TSqlOutcome RunChange(TSqlStatement& statement, TDataDirectory& database) {
  const bool remove = statement.Kind() == TSqlStatementKind::Delete;
  TSqlQuery& query = statement.TargetQuery();
  TOpenSource target(query.Source(), database);
  TDataCursor& cursor = target.Cursor();
  TExpTokenPtr where;
  if (query.Where() != nullptr) where = CheckExpression(*query.Where(), &query, &cursor, "WHERE or JOIN clause", true);
  struct TSet {
    std::uint16_t position;
    TExpTokenPtr value;
  };
  std::vector<TSet> sets;
  for (const TSqlAssignment& assignment : statement.Assignments()) {
    const std::uint16_t position = ColumnPosition(cursor, assignment.column);
    CheckChangeable(cursor, position, "changed");
    sets.push_back({position, CheckExpression(*assignment.value, &query, &cursor, "update values", false)});
  }

  // Phase one: the records the WHERE accepts now.
  std::vector<std::int32_t> matches;
  {
    const TStatementReadLock lock(cursor);
    matches = CollectMatches(cursor, where.get());
  }

  // Phase two: each one locked, read again and tested again, then written.
  std::optional<TDatabaseTransaction> transaction;
  if (NeedsTransaction(target.Directory(), matches.size())) transaction.emplace(target.Directory());
  std::vector<std::uint8_t> record = target.NewRecord();
  std::int64_t affected = 0;
  for (std::int32_t physical : matches) {
    if (!GoToRecord(cursor, physical)) continue;  // deleted meanwhile
    TEditLock edit(cursor);
    if (cursor.GetCurrentRecord(nullptr, true) != 0) continue;
    edit.Held();
    // Taking the lock takes up other users' changes; a record deleted
    // meanwhile leaves the cursor on another one.
    if (cursor.PhysicalRecNo() != physical || cursor.GetCurrentRecord(record.data()) != 0) continue;
    if (!Matches(where.get(), record.data(), cursor)) continue;
    if (remove) {
      cursor.DeleteRecord(record.data(), false);
    } else {
      // Every value is computed from the record as it was read.
      std::vector<TExpTokenPtr> values;
      for (const TSet& set : sets) {
        values.push_back(NewColumnValue(*set.value, record.data(), &cursor, cursor, set.position));
      }
      TRowValues row{record, {}};
      for (std::size_t i = 0; i < sets.size(); ++i) StoreRowValue(cursor, sets[i].position, row, *values[i]);
      const TBlobBuffersRelease release(cursor);
      PrepareBlobs(cursor, row);
      cursor.ModifyRecord(row.record.data(), true, false);
    }
    edit.Released();
    ++affected;
  }
  if (transaction) transaction->Commit();
  TSqlOutcome outcome;
  outcome.rows_affected = affected;
  return outcome;
}

}  // namespace engine::sql_detail
