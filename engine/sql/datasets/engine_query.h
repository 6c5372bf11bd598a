// TEngineQuery: a dataset that runs one SQL statement (engine/sql/statement.h,
// executor.h) on a database of an engine session.
//
// Where it runs: SessionName (empty: the default session) and DatabaseName
// (a database component of that session, else a folder of tables), as for
// TEngineTable. The statement is the SQL text: lines added one at a time
// are joined with line breaks. Every change of the text finds its :Name
// parameters again; a parameter whose name the new text still uses keeps
// its value (letter case ignored), the others are dropped. The text itself
// is parsed only when it is needed (to run, prepare or tell the statement's
// kind), so a statement may be built from lines that are incomplete on
// their own. Changing the text of an open query closes it.
//
// Open runs a SELECT and shows its canned result: a private, read-only
// in-memory table that later changes of the source tables do not alter,
// held until Close. The closed query keeps that table (emptied by the next
// Open of the same text, which fills it anew) until the text changes, the
// query goes or its session closes. Its rows are browsed, counted, located and bookmarked
// like any dataset's; every attempt to edit, insert or delete raises.
// Opening a statement other than a SELECT raises without running it.
// ExecSQL runs an INSERT, UPDATE or DELETE (a SELECT too, whose result is
// dropped at once) and leaves the number of records it touched in
// RowsAffected. Close frees the result; opening again runs the statement
// again with the parameter values of that moment.
//
// Prepare (and FieldDefs.Update on a closed query) parses the text and
// checks it against its tables without running it: the source tables are
// opened, every column and clause is resolved, and a SELECT's result
// columns become the field definitions. A parameter still without a value
// counts as NULL for that check only; running still refuses it.
//
// Filter and Filtered work on the open result as on a table: the text, in
// the engine's filter language over the result's columns, becomes an
// expression filter of the result's cursor, so walks, RecordCount, RecNo,
// Locate and the row reader see only the rows it accepts. Both settings
// stay across Close and Open.
//
// A parameter without a value, a text outside the SQL dialect and every
// other failure of the statement raise the engine's error unchanged
// (EEngineError, 11949 "SQL error - ..." for the statement's own faults).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/sql/datasets/dataset.h"
#include "engine/sql/datasets/engine_dataset.h"
#include "engine/sql/datasets/engine_error.h"
#include "engine/sql/executor.h"
#include "engine/sql/statement.h"

namespace engine {

class TDataCursor;
class TDataDirectory;
class TEngineDatabase;
class TFilter;
class TEngineSession;
class TEngineQuery;

// One named parameter of a query. Dates and times are given in the layer's
// TDateTime form; an empty text is NULL, as every empty engine text.
class TEngineParam {
 public:
  explicit TEngineParam(std::string name) : value_(std::move(name)) {}

  const std::string& Name() const { return value_.Name(); }
  // True while no value was given (the statement then refuses to run).
  bool IsNull() const { return !value_.IsSet(); }
  TSqlParamType DataType() const { return value_.Type(); }

  void SetAsInteger(std::int64_t value) { value_.SetAsInteger(value); }
  void SetAsFloat(double value) { value_.SetAsFloat(value); }
  // The whole-day part of `value`.
  void SetAsDate(TDateTime value);
  void SetAsDateTime(TDateTime value);
  void SetAsBoolean(bool value) { value_.SetAsBoolean(value); }
  void SetAsString(std::string_view value) { value_.SetAsString(value); }
  void Clear() { value_.Clear(); }

  // The value given: NULL when none, dates and times as TDateTime floats.
  TValue Value() const;
  // The value in the statement's form.
  const TSqlParam& EngineParam() const { return value_; }

 private:
  TSqlParam value_;
};

// The query's SQL text, a list of lines.
class TEngineQuerySQL {
 public:
  explicit TEngineQuerySQL(TEngineQuery& owner) : owner_(owner) {}

  void Add(std::string_view line);
  void Clear();
  // Replaces every line: the text is split at its line breaks.
  void SetText(std::string_view text);
  // The lines joined, each ended by a line break.
  std::string Text() const;
  int Count() const { return static_cast<int>(lines_.size()); }
  const std::string& operator[](int index) const { return lines_.at(static_cast<std::size_t>(index)); }

 private:
  TEngineQuery& owner_;
  std::vector<std::string> lines_;
};

class TEngineQuery : public TEngineDataSet {
 public:
  TEngineQuery();
  ~TEngineQuery() override;

  // Where the statement runs (SessionName, DatabaseName) and the filter
  // settings (Filter, FilterOptions, OnFilterRecord): TEngineDataSet.

  // ---- The statement and its parameters
  TEngineQuerySQL& SQL() { return sql_; }
  const TEngineQuerySQL& SQL() const { return sql_; }
  // The parameters in the order the text first names them.
  int ParamCount() const { return static_cast<int>(params_.size()); }
  TEngineParam& Params(int index) { return params_.at(static_cast<std::size_t>(index)); }
  // Letter case ignored; null when the text has no such parameter.
  TEngineParam* FindParam(std::string_view name);
  // "Parameter '%s' not found" when the text has no such parameter.
  TEngineParam& ParamByName(std::string_view name);

  // ---- Running
  // Parses the text (when it changed) and checks it against its tables
  // without running it; a SELECT's field definitions are then filled. On an
  // open query it does nothing.
  void Prepare();
  // The kind of statement the text holds (the text is parsed when it
  // changed; 11949 when it is outside the dialect).
  TSqlStatementKind StatementKind();
  // Runs the statement without a result to browse.
  void ExecSQL();
  // Records the last ExecSQL inserted, changed or deleted (the rows of a
  // SELECT run by ExecSQL); -1 before the first.
  std::int64_t RowsAffected() const { return rows_affected_; }

  // ---- For the layer and tests (Session and DatabaseText in TEngineDataSet)
  // The result's cursor while open, else null.
  TDataCursor* Cursor() const;
  // Lets the result table kept open from the last run go (its session is
  // closing, or the statement changed); never raises.
  void DropKeptResult() noexcept;

 protected:
  void InternalInitFieldDefs() override;
  void InternalOpen() override;
  void InternalClose() override;
  bool InternalFirst() override;
  bool InternalLast() override;
  bool InternalNext() override;
  bool InternalPrior() override;
  void InternalReadRecord(TRecordBuffer& buffer) override;
  bool InternalReadRow(std::int64_t n, TRecordBuffer& buffer) override;
  std::int64_t InternalRecordCount() override;
  std::int64_t InternalGetRowIndex() override;
  bool InternalGotoRow(std::int64_t n) override;
  TBookmark InternalGetBookmark() override;
  bool InternalGotoBookmark(const TBookmark& bookmark) override;
  void InternalEdit() override;
  void InternalInitRecord(TRecordBuffer& buffer) override;
  bool InternalAddRecord(const TRecordBuffer& buffer, bool append) override;
  bool InternalModifyRecord(const TRecordBuffer& buffer) override;
  bool InternalDelete() override;
  bool InternalRefresh() override;
  void InternalFilterChanged() override;
  void FilterRecordToBuffer(std::uint8_t* record, TRecordBuffer& buffer) override;

 private:
  friend class TEngineQuerySQL;

  // The text changed: closes the query and finds the parameters again.
  void SQLChanged();
  // Parses the current text when it changed since the last parse.
  void ParseText();
  // Gives the statement the query's parameter values (an unset one too).
  void PassParams();
  // Parses the current text (when it changed since the last run), gives the
  // statement the parameter values and runs it on the attached database (a
  // SELECT's result reusing `spare` when it fits).
  TSqlOutcome Run(std::unique_ptr<TSqlResultSpare> spare = {}, std::unique_ptr<TSqlResult> kept = {});
  // Takes the kept open result for a run (null when none is kept or it lives
  // in another session than the attached one).
  std::unique_ptr<TSqlResult> TakeKeptResult();
  // At Close: keeps result_ open (kept_result_) or as files (spare_result_).
  void KeepResult() noexcept;
  // Fills FieldDefs from result columns (nothing when it holds them already).
  void LoadFieldDefs(const std::vector<TEngineFieldDesc>& fields);
  bool HoldsFieldDefs(const std::vector<TEngineFieldDesc>& fields) const;
  // The filters of TEngineDataSet on the result's cursor, and their removal.
  void ApplyFilter();
  void DropFilter() noexcept;
  // Reads the record the result's cursor stands on into record_.
  bool ReadCursorRecord();
  // The result's cursor on the current row (back from past the end, where a
  // Next that found no more rows left it).
  TDataCursor& PlacedCursor() const;
  void RecordToBuffer(std::uint8_t* record, TRecordBuffer& buffer);
  [[noreturn]] void RaiseReadOnly() const;
  template <class F>
  decltype(auto) Call(F&& action) const {
    return EngineCall([this] { return DatabaseText(); }, {}, std::forward<F>(action));
  }

  TEngineQuerySQL sql_;
  std::vector<TEngineParam> params_;
  TSqlStatement statement_;
  bool parsed_ = false;  // statement_ holds the current text
  std::int64_t rows_affected_ = -1;

  // The closed table of the last result, for the next Open of the same text
  // (TSqlResultSpare: files only, nothing of a session or database).
  std::unique_ptr<TSqlResultSpare> spare_result_;
  // Or the last result itself, its table left open in the in-memory
  // database of kept_session_'s engine session (which lets it go when it
  // closes): a new run of the same text only empties and refills it.
  std::unique_ptr<TSqlResult> kept_result_;
  TEngineSession* kept_session_ = nullptr;

  // While open.
  std::unique_ptr<TSqlResult> result_;
  std::vector<std::uint8_t> record_;      // the current record as read
  std::vector<std::uint8_t> row_record_;  // scratch of the row reader
  // The values of the first row read since the open, and its physical
  // record number in the result (0: none yet).
  TRecordBuffer first_read_values_;
  std::int32_t first_read_row_ = 0;
  // The physical record the last First read and stood on, while no other
  // move, filter change or run came since (0: none; kBeforeFirstRow: the
  // run just left the cursor before the first row).
  static constexpr std::int32_t kBeforeFirstRow = -1;
  std::int32_t first_row_at_ = 0;
  // A Next found no more rows: the cursor stands past the end, the current
  // row's bookmark noted (PlacedCursor puts it back there).
  mutable bool past_end_ = false;
  std::vector<std::uint8_t> past_end_place_;
};

}  // namespace engine
