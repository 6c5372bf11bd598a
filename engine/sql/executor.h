// Running SQL statements (statement.h) over engine cursors.
//
// SELECT reads its one source table in physical order while the table's
// statement read lock is held (a WHERE that names one record of a unique
// index reads that record alone, through the index), keeps the records its
// WHERE accepts and cans the result: a private, read-only table of the in-memory database
// "Memory" of a local session, under a unique internal name (the INTO
// MEMORY name is only its display name, so two results of one name never
// clash). The result does not follow later changes of the source and lives
// as long as its TSqlResult. Rows keep the source's physical order; UNION
// appends the rows of each further SELECT (duplicates stay); ORDER BY sorts
// ascending by the named result columns, texts by the source table's
// collation, and equal rows keep their order. A SELECT made only of SUM
// and COUNT items gives exactly one row: each SUM skips NULL terms and is
// NULL when no term was summed; COUNT(*) counts the accepted records,
// COUNT(expression) those where the expression is not NULL (0, never NULL,
// when none). A local table's COUNT(*) items alone are read from the table's
// record count (no WHERE) or from the one index range that answers the
// WHERE whole, without reading a record; every other count reads the
// accepted records.
//
// INSERT appends one record (VALUES) or one per row of its SELECT; the
// target's auto-increment field takes the table's next value. UPDATE and
// DELETE work in two phases: first the records the WHERE accepts are noted,
// then each is visited, locked, read again, tested again against the WHERE
// (another user may have changed it meanwhile), computed from its fresh
// values, written and unlocked. So two users that update one record at the
// same time both count. A statement that changes more than one record runs
// in a transaction of its database when none is running, so a failure part
// way leaves every record as it was.
//
// Values are stored in their columns only when they convert without loss of
// what the column keeps: a text longer than its column, a number outside an
// integer column's range or with a fraction, or a value of another kind
// fails with 11949 naming the column instead of being cut. A memo column
// takes a text or a memo, any other blob column a blob of its own kind;
// blob columns are copied whole into results and can not be sorted.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/storage/descriptors.h"

namespace engine {

class TDataCursor;
class TDataDirectory;
class TDataSession;
class TSqlStatement;

class TSqlResult;

// The in-memory table of a result that was let go, kept closed for the next
// run of the same statement (TSqlResult::Keep): only its files stay, under
// the result's private name, in the process's memory files; it holds no
// table object, cursor, database or session. A run whose result has the same
// columns and locale in the same in-memory folder empties and refills it
// instead of creating a table (and deleting one at the end). Destroying the
// spare deletes its files; never raises.
class TSqlResultSpare {
 public:
  ~TSqlResultSpare();
  TSqlResultSpare(const TSqlResultSpare&) = delete;
  TSqlResultSpare& operator=(const TSqlResultSpare&) = delete;

 private:
  friend class TSqlResult;
  TSqlResultSpare() = default;

  std::string folder_;  // the in-memory folder's path
  std::string table_name_;
  std::vector<TEngineFieldDesc> fields_;  // numbered, as the table was created from them
  std::uint16_t language_id_ = 0;
  std::uint16_t sort_id_ = 0;
};

// A canned SELECT result: an in-memory table and a read-only cursor on it.
class TSqlResult {
 public:
  // Opens the in-memory database of `session` and creates the result table
  // there with `fields` (record order) and the given locale; the fill cursor
  // is then open, exclusive and writable. A `spare` of the same columns and
  // locale in that database is emptied and used instead of a new table
  // (any other spare is deleted).
  TSqlResult(TDataSession& session, std::string display_name, std::vector<TEngineFieldDesc> fields,
             std::uint16_t language_id, std::uint16_t sort_id, std::unique_ptr<TSqlResultSpare> spare = {});
  // Lets the result go but keeps its closed table as a spare for the next run
  // (nullptr when the table could not be closed cleanly: it is deleted then,
  // as the destructor does).
  static std::unique_ptr<TSqlResultSpare> Keep(std::unique_ptr<TSqlResult> result) noexcept;
  // The result of a last run, kept open, taken for a new run of the same
  // statement: when its table has the same columns and locale in the
  // in-memory database of `session`, the fill cursor stands ready, as after
  // the constructor, over the last run's rows (BeginRows writes them over
  // or empties the table first) (the read-only cursor of
  // the last run loses its filters, blob buffers and range and waits,
  // still open, for Seal to take it up again over the new rows); false
  // (nothing changed that matters: the caller destroys the result)
  // otherwise.
  // (`fields` as the constructor takes them, numbered already or not; a
  // list that never changes, so the one the last Refill took is not
  // compared again.)
  bool Refill(TDataSession& session, std::string display_name,
              std::shared_ptr<const std::vector<TEngineFieldDesc>> fields, std::uint16_t language_id,
              std::uint16_t sort_id) noexcept;
  // The session whose in-memory database holds the table.
  TDataSession& Session() const { return session_; }
  // Closes the cursor, deletes the table and releases the database; never
  // raises.
  ~TSqlResult();
  TSqlResult(const TSqlResult&) = delete;
  TSqlResult& operator=(const TSqlResult&) = delete;

  // The INTO MEMORY name (empty when none was given).
  const std::string& DisplayName() const { return display_name_; }
  // The table's unique name in the in-memory database.
  const std::string& TableName() const { return table_name_; }
  TDataCursor& Cursor() const { return *cursor_; }
  const std::vector<TEngineFieldDesc>& Fields() const;
  std::int32_t RowCount() const;

  // Filling (executor): append a record built in the cursor's layout, then
  // seal: a read-only cursor takes over and stands before the first row
  // (the fill cursor stays open beside it, for a Refill).
  // A run announces how many rows it appends (after a Refill the last
  // run's rows are written over where that keeps the table as a fresh fill
  // would leave it); then each row is appended.
  void BeginRows(std::size_t count);
  void Append(std::vector<std::uint8_t>& record);
  void Seal();

 private:
  void Drop() noexcept;
  void CloseCursors();
  // Opens the fill cursor on the spare's table and empties it; false (the
  // spare's files then deleted) when it does not fit or fails.
  bool TakeSpare(std::unique_ptr<TSqlResultSpare> spare) noexcept;
  void OpenFillCursor();
  // Empties the table through the fill cursor (cursor_).
  void EmptyFillTable();
  // Takes from a read-only cursor of the last run what its reader put on it
  // (filters, blob buffers, another order, a range).
  static void ClearReader(TDataCursor& reader);

  TDataSession& session_;
  TDataDirectory* memory_ = nullptr;
  std::string display_name_;
  std::string table_name_;
  std::vector<TEngineFieldDesc> created_fields_;  // numbered, before the table was created from them
  std::uint16_t language_id_ = 0;
  std::uint16_t sort_id_ = 0;
  std::unique_ptr<TDataCursor> cursor_;  // the fill cursor until Seal, then the read-only one
  std::unique_ptr<TDataCursor> fill_;    // after Seal: the fill cursor, kept open
  std::unique_ptr<TDataCursor> reader_;  // after Refill: the last run's read-only cursor, for Seal
  bool fill_holds_text_settings_ = false;  // the fill cursor was emptied once (EmptyFillTable)
  std::size_t rows_ = 0;                  // the rows the table holds (physical records 1..rows_)
  std::size_t overwritten_ = 0;           // of those, the ones this run wrote over
  bool rows_hold_blobs_ = false;          // a blob field of one of those rows is not NULL
  std::shared_ptr<const std::vector<TEngineFieldDesc>> refilled_from_;  // the fields of the last Refill
};

// What a statement gives: a result (SELECT) or the number of records it
// inserted, changed or deleted.
struct TSqlOutcome {
  std::unique_ptr<TSqlResult> result;
  std::int64_t rows_affected = 0;
};

// Runs the parsed statement on `database` (tables without a path in their
// name are its tables). Parameters are bound first (11949 for one without a
// value). Results go to the in-memory database of `result_session` (the
// workstation's local session) when given, else of the database's own
// session, or of the engine's current session when that one is remote. A
// SELECT's result refills `kept` (the open result of the statement's last
// run) when it fits (TSqlResult::Refill), else reuses `spare`; a `kept`
// result that does not fit is destroyed.
TSqlOutcome ExecuteStatement(TSqlStatement& statement, TDataDirectory& database,
                             TDataSession* result_session = nullptr,
                             std::unique_ptr<TSqlResultSpare> spare = {},
                             std::unique_ptr<TSqlResult> kept = {});

// Checks the parsed statement against its tables on `database` without
// running it and without reading a record: the tables are opened, every
// column, clause and ORDER BY name is resolved and typed as when it runs (a
// parameter without a value counts as an untyped NULL). Gives the columns a
// SELECT's result will have (numbered, named as in the result); nothing for
// the other statements. Raises what running would raise for the same
// faults (11949, the engine's error for a missing table).
std::vector<TEngineFieldDesc> CheckStatement(TSqlStatement& statement, TDataDirectory& database);

}  // namespace engine
