// SQL statements: the text a program runs, parsed into the parts the executor
// (executor.h) needs, with its named parameters.
//
// The dialect is the one the programs' own statement texts use:
//   SELECT * | item, ...  [INTO MEMORY name]  FROM table [alias]  [WHERE cond]
//     [UNION [ALL] SELECT ... FROM ... [WHERE ...]] ...  [ORDER BY col [ASC], ...]
//     item: expression [[AS] alias] | SUM(expression) [AS] alias | COUNT(*) [AS] alias
//           | COUNT(expression) [AS] alias | alias.*
//   INSERT INTO table [bracketed name] (col, ...) VALUES (expression, ...)
//   INSERT INTO table [bracketed name] (col, ...) SELECT ... FROM ... [WHERE ...]
//   UPDATE table [alias] SET col = expression, ... [WHERE cond]
//   DELETE FROM table [alias] [WHERE cond]
// Keywords and names are case-insensitive. Expressions are the engine's
// expression language (parser.h); '' is the NULL constant. Everything outside
// the dialect (JOIN, a second FROM table, GROUP BY, HAVING, DISTINCT, DESC,
// sub-selects, aggregates other than SUM and COUNT, an aggregate mixed with
// other items)
// raises 11949 "SQL error - ..." when the text is parsed, so that no
// statement runs with a meaning other than the one written.
//
// Parameters are written :Name. Before the text reaches the expression
// parser every :Name outside quotes, brackets and comments becomes the
// parser's ? placeholder; the statement remembers which name each ? stands
// for, so every occurrence of one name takes the one value of that name.
// Changing the text keeps the values of the parameters whose names the new
// text still uses. A parameter without a value makes the statement fail when
// it runs (11949), never run with a guessed value.
//
// Ownership: the statement owns its parser, its queries (through them their
// source tables) and the parsed expression trees; the ? nodes of the
// parameter list belong to those trees.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/database.h"
#include "engine/core/storage/descriptors.h"
#include "engine/files/expr/parser.h"
#include "engine/files/expr/sql_hooks.h"
#include "engine/files/expr/tokens.h"

namespace engine {

class TDataCursor;
class TFilter;
class TSqlStatement;

// ---- Parameters ---------------------------------------------------------------

enum class TSqlParamType : std::uint8_t { Unset, Integer, Float, Date, DateTime, Boolean, String };

// One named parameter and its typed value.
class TSqlParam {
 public:
  explicit TSqlParam(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  TSqlParamType Type() const { return type_; }
  bool IsSet() const { return type_ != TSqlParamType::Unset; }

  void SetAsInteger(std::int64_t value);
  void SetAsFloat(double value);
  void SetAsDate(TEngineDate day_number);
  void SetAsDateTime(TEngineTimeStamp milliseconds);
  void SetAsBoolean(bool value);
  // Windows-1252 text; an empty text is NULL, as every empty engine text.
  void SetAsString(std::string_view text);
  void Clear() { type_ = TSqlParamType::Unset; }

  std::int64_t AsInteger() const { return integer_; }
  double AsFloat() const { return real_; }
  const std::string& AsString() const { return text_; }

  // Gives a ? node this value (type, size, null flag). 11949 when unset.
  void Bind(TExpToken& node) const;

 private:
  std::string name_;
  TSqlParamType type_ = TSqlParamType::Unset;
  std::int64_t integer_ = 0;  // Integer, Date, Boolean
  double real_ = 0;           // Float, DateTime
  std::string text_;          // String
};

// Replaces every :Name outside quotes, brackets and comments with ?, and
// appends each name (in text order) to `names`. A ? written in the text is
// refused (11949): parameters have names here.
std::string ConvertNamedParameters(std::string_view text, std::vector<std::string>& names);

// ---- Parsed parts ---------------------------------------------------------------

// One table a query reads (or an INSERT, UPDATE or DELETE writes).
class TSqlSourceTable : public TSourceTable {
 public:
  void SetTableName(std::string_view name) override;
  const std::string& TableName() const override { return table_name_; }
  const std::string& CorrelationName() const override { return correlation_; }
  void SetCorrelationName(std::string_view name) { correlation_ = name; }
  // The folder a path in the name gave (with its delimiter); empty: the
  // statement's database.
  const std::string& Folder() const { return folder_; }
  bool InMemory() const { return in_memory_; }

  // The open cursor while the statement runs (set by the executor).
  TDataCursor* Cursor() const { return cursor_; }
  void SetCursor(TDataCursor* cursor) { cursor_ = cursor; }
  // Where a SELECT keeps its cursor on this table between runs (the
  // executor's TOpenSource); closed when the statement's text changes or the
  // statement goes.
  TParkedCursor& Parked() { return parked_; }

 private:
  std::string table_name_;
  std::string correlation_;
  std::string folder_;
  bool in_memory_ = false;
  TDataCursor* cursor_ = nullptr;
  TParkedCursor parked_;
};

// One select-list item.
struct TSqlSelectItem {
  TExpTokenPtr expression;  // nullptr for * (all columns)
  std::string name;         // alias, column name or the expression's text
  bool all_columns = false;
  std::string correlation;  // of alias.*
  bool sum = false;         // SUM(expression): the argument is `expression`
  // COUNT(expression): `expression` is the COUNT node; COUNT(*) (count_all)
  // counts every accepted row, its argument the constant 1.
  bool count = false;
  bool count_all = false;
};

// One SELECT of a statement (the statement's own, or a part after UNION),
// or the target of INSERT, UPDATE and DELETE (no items).
class TSqlQuery : public TDataQuery {
 public:
  explicit TSqlQuery(TSqlStatement& statement) : statement_(statement) {}

  TQueryStatement& Statement() const override;
  std::uint8_t SubSelect() const override { return sub_select_; }
  void SetSubSelect(std::uint8_t flag) override { sub_select_ = flag; }
  // Parses SELECT ... FROM ... [WHERE ...] from the parser's current token
  // (the keyword SELECT) and stops before UNION, ORDER BY or the end.
  void ParseStatement(bool sub_query, std::int32_t value, TDataQuery* outer) override;

  bool ResolveColumn(TExpToken& column) override;
  bool ResolveSourceColumn(TExpToken& column) override;
  bool ResolveResultColumn(TExpToken& column) override;
  void ApplyFilterExpression(const TExpToken& tree) override;

  TDataCursor* ResultCursor() const override { return result_cursor_; }
  std::size_t ResultFieldCount() const override { return result_fields_.size(); }
  std::size_t ResultColumnCount() const override { return result_fields_.size(); }
  std::size_t SourceTableCount() const override { return sources_.size(); }
  TSourceTable& SourceTable(std::size_t index) const override;
  TSourceTable& AddSourceTable() override;

  TSqlSourceTable& Source() const { return static_cast<TSqlSourceTable&>(SourceTable(0)); }
  std::vector<TSqlSelectItem>& Items() { return items_; }
  const std::vector<TSqlSelectItem>& Items() const { return items_; }
  const TExpToken* Where() const { return where_.get(); }
  void SetWhere(TExpTokenPtr where) { where_ = std::move(where); }
  bool IsAggregate() const;

  // Set by the executor: the result cursor and its field definitions (their
  // copy keeps its storage from one run to the next). Let go with no cursor,
  // the copy waits aside: a rerun on the same cursor whose definitions did
  // not change since (its FieldDefsSerial) takes it back without copying.
  void SetResult(TDataCursor* cursor, const std::vector<TEngineFieldDesc>& fields);
  // The executor's checks of the select list kept from one run to the next
  // (executor_internal.h says when they still hold); goes with the text.
  std::shared_ptr<void>& CheckedItemsCache() { return checked_items_cache_; }
  // The index the last run's WHERE was answered through by a seek
  // (executor_internal.h, PlanIndexSeek), for the next run to open its
  // source in; 255 (physical order) when none.
  std::uint8_t SeekIndex() const { return seek_index_; }
  void SetSeekIndex(std::uint8_t number) { seek_index_ = number; }
  // What the session's plans by text (executor_session_plans.cpp) last saw
  // of the two above: whether they were exchanged at all, and whether they
  // changed since.
  bool SessionPlansSeen() const { return plans_seen_ || checked_items_cache_ != nullptr; }
  bool SessionPlansChanged() const {
    return checked_items_cache_.get() != plans_seen_checks_ || seek_index_ != plans_seen_index_;
  }
  void NoteSessionPlans() {
    plans_seen_ = true;
    plans_seen_checks_ = checked_items_cache_.get();
    plans_seen_index_ = seek_index_;
  }

 private:
  void ParseSelectList();
  void ParseFrom();

  TSqlStatement& statement_;
  std::uint8_t sub_select_ = 0;
  std::vector<TSqlSourceTable*> sources_;
  std::vector<TSqlSelectItem> items_;
  TExpTokenPtr where_;
  TDataCursor* result_cursor_ = nullptr;
  TFilter* result_filter_ = nullptr;  // ApplyFilterExpression's, on the result cursor
  std::vector<TEngineFieldDesc> result_fields_;
  // The copy let go by SetResult without a cursor, whose cursor it was and
  // that cursor's FieldDefsSerial when copied (0: none waits).
  std::vector<TEngineFieldDesc> parked_fields_;
  const TDataCursor* parked_cursor_ = nullptr;
  std::uint64_t parked_serial_ = 0;
  std::uint64_t result_serial_ = 0;  // the serial result_fields_ was copied at
  std::shared_ptr<void> checked_items_cache_;
  std::uint8_t seek_index_ = 255;
  bool plans_seen_ = false;
  const void* plans_seen_checks_ = nullptr;
  std::uint8_t plans_seen_index_ = 255;
};

enum class TSqlStatementKind : std::uint8_t { None, Select, Insert, Update, Delete };

// UPDATE's column = expression.
struct TSqlAssignment {
  std::string column;
  TExpTokenPtr value;
};

class TSqlStatement : public TQueryStatement {
 public:
  TSqlStatement();
  ~TSqlStatement() override;
  TSqlStatement(const TSqlStatement&) = delete;
  TSqlStatement& operator=(const TSqlStatement&) = delete;

  // Parses the text (11949 with the parser's message when it is outside the
  // dialect; the statement is then empty). The parameters become those the
  // text names, keeping the values of names used before.
  void SetText(std::string_view text);
  const std::string& Text() const { return text_; }
  TSqlStatementKind Kind() const { return kind_; }

  // ---- Parameters ----
  std::size_t ParamCount() const { return params_.size(); }
  TSqlParam& Param(std::size_t index) { return params_.at(index); }
  // Letter case ignored; nullptr when the text has no such parameter.
  TSqlParam* FindParam(std::string_view name);
  // 11949 "Parameter 'name' not found" when the text has no such parameter.
  TSqlParam& ParamByName(std::string_view name);
  // Gives every ? node the value of its parameter; 11949 for a parameter
  // without a value.
  void BindParameters();
  // The same for checking the statement without running it: a parameter
  // without a value becomes an untyped NULL (as the NULL keyword), so the
  // columns and clauses can be resolved before the values are known.
  // Running binds every node again.
  void BindParametersForCheck();

  // Closes the cursors its SELECTs keep open between runs
  // (TSqlSourceTable::Parked); never raises.
  void ReleaseParkedCursors() noexcept;

  // ---- Parsed parts ----
  // SELECT: the statement's query and the UNION parts, in text order;
  // INSERT ... SELECT: the select; UPDATE, DELETE: one query holding the
  // target table and the WHERE.
  const std::vector<TSqlQuery*>& Selects() const { return selects_; }
  // INSERT: the target table.
  const TSqlSourceTable& Target() const { return *target_; }
  TSqlQuery& TargetQuery() const { return *target_query_; }
  const std::string& IntoName() const { return into_name_; }
  void SetIntoName(std::string name) { into_name_ = std::move(name); }
  // ORDER BY: result column names (a correlation name before a dot is
  // dropped) or 1-based column numbers as text.
  const std::vector<std::string>& OrderBy() const { return order_by_; }
  const std::vector<std::string>& InsertColumns() const { return insert_columns_; }
  const std::vector<TExpTokenPtr>& InsertValues() const { return insert_values_; }
  const std::vector<TSqlAssignment>& Assignments() const { return assignments_; }

  // ---- TQueryStatement ----
  TExpressionParser& Parser() override { return parser_; }
  std::unique_ptr<TDataQuery> CreateQuery() override;
  TDataQuery& AddQuery(std::unique_ptr<TDataQuery> query) override;
  void AddParameter(TExpToken& node) override { parameter_nodes_.push_back(&node); }
  std::size_t ParameterCount() const override { return parameter_nodes_.size(); }
  TExpToken& Parameter(std::size_t index) const override { return *parameter_nodes_.at(index); }
  void TruncateParameters(std::size_t count) override;

  // ---- Used by the statement parser ----
  TSqlSourceTable& NewSourceTable();
  [[noreturn]] void RaiseSyntax(std::string_view message) const;
  // "Unknown or unexpected symbol 'token' found in SQL statement".
  [[noreturn]] void RaiseUnexpected() const;
  // The current token as a table name (identifier, quoted or bracketed);
  // reads it.
  std::string ReadTableName();

 private:
  void Reset();
  void Parse();
  void ParseSelectStatement();
  void ParseInsert();
  void ParseUpdate();
  void ParseDelete();
  void ParseOrderBy();
  TSqlQuery& NewQuery();
  void ReadTargetTable(TSqlQuery& query, bool allow_alias);

  TExpressionParser parser_;
  std::string text_;
  TSqlStatementKind kind_ = TSqlStatementKind::None;
  std::vector<std::unique_ptr<TDataQuery>> queries_;
  std::vector<std::unique_ptr<TSqlSourceTable>> source_tables_;
  std::vector<TExpToken*> parameter_nodes_;
  std::vector<std::string> parameter_names_;  // the name of each ? node
  std::vector<TSqlParam> params_;             // one per distinct name
  std::vector<TSqlQuery*> selects_;
  TSqlSourceTable* target_ = nullptr;
  TSqlQuery* target_query_ = nullptr;
  std::string into_name_;
  std::vector<std::string> order_by_;
  std::vector<std::string> insert_columns_;
  std::vector<TExpTokenPtr> insert_values_;
  std::vector<TSqlAssignment> assignments_;
};

// True when the word ends a FROM table without an alias: a keyword that
// may follow a table name.
bool IsClauseKeyword(const TExpressionScanner& scanner);

}  // namespace engine
