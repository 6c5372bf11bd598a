// SQL statements: one query (SELECT ... FROM ... WHERE ...), its source
// table and the column resolvers the type check calls.
#include <string>
#include <utility>

#include "engine/core/cursor.h"
#include "engine/base/errors.h"
#include "engine/files/expr/type_check.h"
#include "engine/files/text/collation.h"
#include "engine/sql/executor_internal.h"
#include "engine/sql/statement.h"

namespace engine {

namespace {

// Select items: SUM, alias.* and parameters; WHERE: parameters and the
// extended predicates.
constexpr TParseFlags kItemFlags = pfAggregates | pfAllColumns | pfParameters | pfExtendedPredicates;
// Leaves out pfAggregates and pfAllColumns, which only the select list asks for.
constexpr TParseFlags kWhereFlags = pfParameters | pfExtendedPredicates;

// Names of result columns are field names (at most 30 characters).
constexpr std::size_t kMaxColumnName = 30;

// Letter case is ignored: memory\Totals gives Totals. A name that is nothing but the prefix is
// returned as it is, so the result is not emptied.
std::string StripMemoryPrefix(std::string name) {
  for (std::string_view prefix : {"Memory\\", "Memory/"}) {
    if (name.size() > prefix.size() && SameTextNoCase(std::string_view(name).substr(0, prefix.size()), prefix)) {
      return name.substr(prefix.size());
    }
  }
  return name;
}

}  // namespace

// ---- Source tables ---------------------------------------------------------------------

void TSqlSourceTable::SetTableName(std::string_view name) {
  parked_.Release();  // a cursor on the table named before
  const std::size_t slash = name.find_last_of("\\/");
  std::string base(slash == std::string_view::npos ? name : name.substr(slash + 1));
  folder_.clear();
  in_memory_ = false;
  if (slash != std::string_view::npos) {
    const std::string_view path = name.substr(0, slash);
    if (SameTextNoCase(path, "Memory")) {
      in_memory_ = true;
    } else {
      folder_ = std::string(name.substr(0, slash + 1));
    }
  }
  // The length test keeps a name that consists only of the extension from becoming empty.
  if (base.size() > 4 && SameTextNoCase(std::string_view(base).substr(base.size() - 4), ".DAT")) {
    base.resize(base.size() - 4);
  }
  table_name_ = base;
  // Without an alias the table goes by its own name. ParseFrom sets an alias after this call and
  // so replaces it; a correlation name already present survives a change of table name.
  if (correlation_.empty()) correlation_ = base;
}

// ---- The query --------------------------------------------------------------------------

TQueryStatement& TSqlQuery::Statement() const { return statement_; }

TSourceTable& TSqlQuery::SourceTable(std::size_t index) const { return *sources_.at(index); }

TSourceTable& TSqlQuery::AddSourceTable() {
  // The statement owns the table; the query keeps only a pointer, valid as long as the statement
  // holds the table.
  TSqlSourceTable& table = statement_.NewSourceTable();
  sources_.push_back(&table);
  return table;
}

bool TSqlQuery::IsAggregate() const {
  // One aggregate item is enough to decide, because ParseSelectList refuses a list that mixes
  // aggregates with other items.
  for (const TSqlSelectItem& item : items_) {
    if (item.sum || item.count) return true;
  }
  return false;
}

void TSqlQuery::SetResult(TDataCursor* cursor, const std::vector<TEngineFieldDesc>& fields) {
  // The former cursor is needed below to note whose definitions the set-aside copy holds.
  const TDataCursor* was = result_cursor_;
  result_cursor_ = cursor;
  // The filter was added to the former result cursor, so the next ApplyFilterExpression must add a
  // new one.
  result_filter_ = nullptr;
  if (cursor == nullptr) {
    // The copy waits aside for a rerun on the same cursor.
    if (was != nullptr && result_serial_ != 0 && fields.empty()) {
      // Swapping instead of copying keeps the storage of both vectors. Clearing afterwards makes
      // the query report no result columns while it has no cursor.
      std::swap(parked_fields_, result_fields_);
      parked_cursor_ = was;
      parked_serial_ = result_serial_;
      result_fields_.clear();
    } else {
      result_fields_ = fields;
      // Zero marks that no copy waits, so the next call with a cursor copies its fields afresh.
      parked_serial_ = 0;
    }
    result_serial_ = 0;
    return;
  }
  // The cursor's own definitions, unchanged since they were copied (every
  // change of them draws a new serial): the waiting copy holds them.
  const std::uint64_t serial = &fields == &cursor->FieldDefs() ? cursor->FieldDefsSerial() : 0;
  // All three must hold: the fields are the cursor's own list, it is the cursor the copy came
  // from, and its serial has not moved. A list from elsewhere has serial 0 here and is always
  // copied.
  if (serial != 0 && cursor == parked_cursor_ && serial == parked_serial_) {
    std::swap(parked_fields_, result_fields_);
  } else {
    result_fields_ = fields;
  }
  // Whichever way was taken, no copy waits any more. The serial kept next decides whether a later
  // call without a cursor may set this copy aside.
  parked_serial_ = 0;
  result_serial_ = serial;
}

void TSqlQuery::ParseStatement(bool sub_query, std::int32_t value, TDataQuery* outer) {
  (void)value, (void)outer;
  TExpressionParser& parser = statement_.Parser();
  // Refused before any token is read.
  if (sub_query) statement_.RaiseSyntax("Sub-select queries are not supported");
  parser.NextToken();  // SELECT
  if (parser.TokenIsKeyword("DISTINCT")) statement_.RaiseSyntax("DISTINCT is not supported");
  if (parser.TokenIsKeyword("TOP")) statement_.RaiseSyntax("TOP is not supported");
  if (parser.TokenIsKeyword("ALL")) parser.NextToken();
  ParseSelectList();
  if (parser.TokenIsKeyword("INTO")) {
    // Passes only while Selects() is empty, so a query must not be entered there before its INTO
    // has been parsed.
    if (!statement_.Selects().empty() || statement_.Kind() != TSqlStatementKind::Select) {
      statement_.RaiseSyntax("INTO is allowed only in the first SELECT");
    }
    parser.NextToken();
    if (parser.TokenIsKeyword("MEMORY")) parser.NextToken();
    // INTO MEMORY Totals and INTO "Memory\Totals" both store Totals: the first loses the keyword
    // above, the second its prefix here.
    statement_.SetIntoName(StripMemoryPrefix(statement_.ReadTableName()));
  }
  if (!parser.TokenIsKeyword("FROM")) statement_.RaiseSyntax("FROM expected, instead found " + parser.QuotedToken());
  parser.NextToken();
  ParseFrom();
  // Without a WHERE the tree stays null, which Where() hands on as a null pointer.
  if (parser.TokenIsKeyword("WHERE")) {
    parser.NextToken();
    where_ = parser.ParseExpression(kWhereFlags);
  }
  // These would otherwise be left as the current token for the caller, as UNION and ORDER BY are;
  // here they get a message of their own.
  if (parser.TokenIsKeyword("GROUP")) statement_.RaiseSyntax("GROUP BY is not supported");
  if (parser.TokenIsKeyword("HAVING")) statement_.RaiseSyntax("HAVING is not supported");
}

void TSqlQuery::ParseSelectList() {
  TExpressionParser& parser = statement_.Parser();
  bool plain = false;
  for (;;) {
    TSqlSelectItem item;
    if (parser.TokenIs('*')) {
      item.all_columns = true;
      parser.NextToken();
    } else {
      // Marks where the item begins, so that its source text can serve as the column name when
      // there is no alias.
      parser.MarkStart();
      item.expression = parser.ParseExpression(kItemFlags);
      const std::string text = parser.GetMarkedText();
      TExpToken& node = *item.expression;
      // The parser hands back alias.* as a column named *. For o.* the item keeps only the
      // correlation o, and the expression is dropped.
      if (node.Kind == ekColumn && node.ColumnName == "*") {
        item.all_columns = true;
        item.correlation = node.TableName;
        item.expression.reset();
      } else if (node.Kind == ekFunction && (node.OpCode == opSum || node.OpCode == opCount)) {
        const TExpToken* argument = node.GetArgument(0);
        if (ContainsAggregate(argument)) statement_.RaiseSyntax("Aggregates cannot be nested");
        item.sum = node.OpCode == opSum;
        item.count = node.OpCode == opCount;
        if (argument != nullptr && argument->Kind == ekColumn && argument->ColumnName == "*") {
          // Refuses SUM(*) and a qualified star such as COUNT(o.*).
          if (item.sum || !argument->TableName.empty()) statement_.RaiseSyntax("Only COUNT(*) takes *");
          // Every row counts: the argument is a constant that is never NULL.
          TExpTokenPtr one = NewExpToken();
          one->Kind = ekConstant;
          one->SetIntegerValue(1);
          node.ReplaceArgument(0, std::move(one));
          item.count_all = true;
        }
      } else if (ContainsAggregate(&node)) {
        statement_.RaiseSyntax("Only SUM(expression), COUNT(*) and COUNT(expression) are supported as aggregates");
      }
      if (!item.all_columns) {
        // After AS the next token is taken as the name without a keyword test. Without AS a clause
        // keyword is no alias, so in Price FROM Items the word FROM ends the item.
        if (parser.TokenIsKeyword("AS")) {
          parser.NextToken();
          item.name = statement_.ReadTableName();
          if (item.name.size() > kMaxColumnName) statement_.RaiseSyntax("Column name '" + item.name + "' is too long");
        } else if ((parser.TokenIs(tkIdentifier) || parser.TokenIs(tkDoubleQuoted)) && !IsClauseKeyword(parser)) {
          item.name = statement_.ReadTableName();
          if (item.name.size() > kMaxColumnName) statement_.RaiseSyntax("Column name '" + item.name + "' is too long");
        } else if (node.Kind == ekColumn) {
          item.name = node.ColumnName;
        } else {
          // An expression's own text is cut to fit a field name, whereas a written alias that is
          // too long raises an error: it must not be changed silently.
          item.name = text.substr(0, kMaxColumnName);
        }
      }
    }
    // A star counts as plain too, so SELECT *, SUM(Price) is refused below. The test waits for the
    // end of the list because the plain item may come after the aggregate.
    if (!item.sum && !item.count) plain = true;
    items_.push_back(std::move(item));
    if (!parser.TokenIs(',')) break;
    parser.NextToken();
  }
  if (plain && IsAggregate()) statement_.RaiseSyntax("SUM or COUNT cannot be mixed with other columns");
}

void TSqlQuery::ParseFrom() {
  TExpressionParser& parser = statement_.Parser();
  TSqlSourceTable& table = static_cast<TSqlSourceTable&>(AddSourceTable());
  table.SetTableName(statement_.ReadTableName());
  if (parser.TokenIsKeyword("AS")) parser.NextToken();
  // The keyword test keeps WHERE in FROM Items WHERE from being read as an alias.
  if (parser.TokenIs(tkIdentifier) && !IsClauseKeyword(parser)) {
    table.SetCorrelationName(parser.GetTokenText());
    parser.NextToken();
  }
  // Tested after the alias, so that both FROM a, b and FROM a x, b are caught.
  if (parser.TokenIs(',')) statement_.RaiseSyntax("Only one table is supported in FROM");
  for (std::string_view word : {"JOIN", "INNER", "LEFT", "RIGHT", "FULL", "CROSS", "OUTER"}) {
    if (parser.TokenIsKeyword(word)) statement_.RaiseSyntax("Joins are not supported");
  }
}

// ---- Column resolvers ----------------------------------------------------------------------

bool TSqlQuery::ResolveSourceColumn(TExpToken& column) {
  for (TSqlSourceTable* source : sources_) {
    // A qualifier may be the alias or the table's own name; an unqualified column fits any source.
    if (!column.TableName.empty() && !SameTextNoCase(column.TableName, source->CorrelationName()) &&
        !SameTextNoCase(column.TableName, source->TableName())) {
      continue;
    }
    TDataCursor* cursor = source->Cursor();
    // Columns can be resolved only after the executor has set the cursor; a source without one is
    // passed over.
    if (cursor == nullptr) continue;
    const std::uint16_t number = cursor->GetFieldNumber(column.ColumnName);
    if (number == 0) continue;
    const TEngineFieldDesc field = cursor->GetTableFieldDef(number);
    column.FieldNumber = number;
    // The qualifier is rewritten to the correlation name: with FROM Orders o, a column written
    // Orders.No becomes o.No.
    column.TableName = source->CorrelationName();
    column.ColumnSource = source;
    column.DataType = field.DataType;
    column.SubType = field.SubType;
    column.SetDataSize(field.PhysicalSize);
    column.Scale = field.Decimals;
    return true;
  }
  return false;
}

bool TSqlQuery::ResolveResultColumn(TExpToken& column) {
  for (std::size_t i = 0; i < result_fields_.size(); ++i) {
    const TEngineFieldDesc& field = result_fields_[i];
    // Only the name is compared, any qualifier is ignored, and the first of several fields with
    // the same name wins.
    if (!SameTextNoCase(GetShortString(field.Name), column.ColumnName)) continue;
    // Field numbers start at 1, since 0 means not found: the field at index 0 gets number 1.
    column.FieldNumber = static_cast<std::uint16_t>(i + 1);
    column.TableName.clear();
    column.DataType = field.DataType;
    column.SubType = field.SubType;
    column.SetDataSize(field.PhysicalSize);
    column.Scale = field.Decimals;
    return true;
  }
  return false;
}

bool TSqlQuery::ResolveColumn(TExpToken& column) {
  // The node's name plays no part here: the first result field supplies the type and size. Without
  // result fields nothing can be resolved.
  if (result_fields_.empty()) return false;
  const TEngineFieldDesc& field = result_fields_.front();
  column.FieldNumber = 1;
  column.TableName.clear();
  column.DataType = field.DataType;
  column.SubType = field.SubType;
  column.SetDataSize(field.PhysicalSize);
  column.Scale = field.Decimals;
  if (!sources_.empty()) column.ColumnSource = sources_.front();
  return true;
}

void TSqlQuery::ApplyFilterExpression(const TExpToken& tree) {
  if (result_cursor_ == nullptr) statement_.RaiseSyntax("The query has no result to filter");
  TExpTokenPtr prepared = sql_detail::PrepareWhere(*result_cursor_, tree);
  // The first call after SetResult adds and activates a filter; later calls only exchange the
  // expression of that same filter, so conditions do not pile up.
  if (result_filter_ == nullptr) {
    TFilterSpec spec;
    // With owns_tree set the filter takes over the tree, which is why the smart pointer gives it
    // up here.
    spec.tree = prepared.release();
    spec.owns_tree = true;
    result_filter_ = result_cursor_->AddFilter(spec);
    result_cursor_->ActivateFilter(result_filter_);
    return;
  }
  // The cursor takes the tree over only when the change succeeds.
  result_cursor_->ChangeFilterExpression(prepared.get(), result_filter_);
  (void)prepared.release();
}

}  // namespace engine
