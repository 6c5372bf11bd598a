// SQL statements: the statement object, its text and the statement-level
// grammar (the SELECT of one query is read by TSqlQuery, statement_query.cpp).
#include "engine/sql/statement.h"

#include <utility>

#include "engine/base/errors.h"
#include "engine/files/text/collation.h"

namespace engine {

namespace {

// Expressions of VALUES and SET: parameters, no aggregates.
constexpr TParseFlags kValueFlags = pfParameters | pfExtendedPredicates;

}  // namespace

// Tells a clause from an alias: in UPDATE Orders SET ..., SET is an identifier like any other to
// the scanner's token type, and without this test ReadTargetTable would take it as the table's
// correlation name. A word added here can no longer serve as an unquoted alias there.
bool IsClauseKeyword(const TExpressionScanner& scanner) {
  static constexpr std::string_view kWords[] = {"WHERE", "UNION", "ORDER", "GROUP", "HAVING", "JOIN",
                                                "INNER", "LEFT",  "RIGHT", "FULL",  "CROSS",  "OUTER",
                                                "SET",   "INTO",  "FROM",  "VALUES", "SELECT", "TOP"};
  for (std::string_view word : kWords) {
    if (scanner.TokenIsKeyword(word)) return true;
  }
  return false;
}

TSqlStatement::TSqlStatement() : parser_(*this) {
  parser_.SetErrorCode(ENGINE_SQLPARSE);
  // RaiseSyntax ends its messages with this text, as in "Only one table is supported in SQL
  // statement".
  parser_.SetErrorWhere("SQL statement");
}

TSqlStatement::~TSqlStatement() {
  // Trees first: they refer to queries, never the other way round.
  Reset();
}

// The order matters: expressions go before the queries they refer to, the plain pointers in
// selects_, target_ and target_query_ before the queries they point into, and the source tables
// last. Neither text_ nor params_ is touched; SetText relies on that when it puts the old
// parameters back.
void TSqlStatement::Reset() {
  parameter_nodes_.clear();
  parameter_names_.clear();
  insert_values_.clear();
  assignments_.clear();
  insert_columns_.clear();
  order_by_.clear();
  into_name_.clear();
  selects_.clear();
  target_ = nullptr;
  target_query_ = nullptr;
  queries_.clear();
  source_tables_.clear();
  kind_ = TSqlStatementKind::None;
  parser_.Clear();
}

// Parses new text and carries parameter values over by name, ignoring letter case. If :Id was set
// and the new text uses :id, its value stays; parameters the new text lacks are dropped. When
// parsing fails, the parsed state is emptied, the former parameters return and the error goes on
// to the caller.
void TSqlStatement::SetText(std::string_view text) {
  std::vector<TSqlParam> previous = std::move(params_);
  params_.clear();
  Reset();
  text_ = text;
  std::vector<std::string> names;
  try {
    const std::string converted = ConvertNamedParameters(text, names);
    parser_.SetExpression(converted);
    parser_.NextToken();
    Parse();
    // Each name found in the text must have become a parameter node in an expression. A parameter
    // elsewhere, for instance in place of a table name, leaves the two counts different.
    if (parameter_nodes_.size() != names.size()) RaiseSyntax("Parameters are allowed only in expressions");
  } catch (...) {
    Reset();
    params_ = std::move(previous);
    throw;
  }
  parameter_names_ = std::move(names);
  for (const std::string& name : parameter_names_) {
    // A name used several times gets a single parameter, while parameter_names_ keeps every entry
    // of the list.
    if (FindParam(name) != nullptr) continue;
    params_.emplace_back(name);
    for (const TSqlParam& old : previous) {
      if (SameTextNoCase(old.Name(), name)) {
        TSqlParam kept = old;
        params_.back() = std::move(kept);
        break;
      }
    }
  }
}

void TSqlStatement::ReleaseParkedCursors() noexcept {
  for (const std::unique_ptr<TSqlSourceTable>& source : source_tables_) source->Parked().Release();
}

std::unique_ptr<TDataQuery> TSqlStatement::CreateQuery() { return std::make_unique<TSqlQuery>(*this); }

// The statement owns the query until Reset. Queries are held by pointer, so the returned reference
// stays valid when the vector grows, which target_query_ and selects_ depend on.
TDataQuery& TSqlStatement::AddQuery(std::unique_ptr<TDataQuery> query) {
  queries_.push_back(std::move(query));
  return *queries_.back();
}

TSqlSourceTable& TSqlStatement::NewSourceTable() {
  source_tables_.push_back(std::make_unique<TSqlSourceTable>());
  return *source_tables_.back();
}

TSqlQuery& TSqlStatement::NewQuery() {
  // The cast holds only as long as CreateQuery makes a TSqlQuery.
  return static_cast<TSqlQuery&>(AddQuery(CreateQuery()));
}

// Must not return: callers go straight on after it as if the checked condition held.
void TSqlStatement::RaiseSyntax(std::string_view message) const {
  parser_.RaiseParseError(std::string(message) + " in " + parser_.ErrorWhere());
}

void TSqlStatement::RaiseUnexpected() const {
  RaiseSyntax("Unknown or unexpected symbol " + parser_.QuotedToken() + " found");
}

// Reads one name, bare, quoted or bracketed, and moves past it. Column names in ORDER BY, INSERT
// and SET are read with it too. An empty quoted name is refused.
std::string TSqlStatement::ReadTableName() {
  if (!parser_.TokenIs(tkIdentifier) && !parser_.TokenIs(tkSingleQuoted) && !parser_.TokenIs(tkDoubleQuoted) &&
      !parser_.TokenIs(tkBracketName)) {
    RaiseSyntax("Table name expected, instead found " + parser_.QuotedToken());
  }
  std::string name = parser_.GetTokenText();
  if (name.empty()) RaiseSyntax("Table name expected, instead found ''");
  parser_.NextToken();
  return name;
}

// ---- Statement grammar -------------------------------------------------------------

void TSqlStatement::Parse() {
  if (parser_.TokenIsKeyword("SELECT")) {
    kind_ = TSqlStatementKind::Select;
    ParseSelectStatement();
  } else if (parser_.TokenIsKeyword("INSERT")) {
    kind_ = TSqlStatementKind::Insert;
    ParseInsert();
  } else if (parser_.TokenIsKeyword("UPDATE")) {
    kind_ = TSqlStatementKind::Update;
    ParseUpdate();
  } else if (parser_.TokenIsKeyword("DELETE")) {
    kind_ = TSqlStatementKind::Delete;
    ParseDelete();
  } else {
    RaiseSyntax("SELECT, INSERT, UPDATE or DELETE expected, instead found " + parser_.QuotedToken());
  }
  if (parser_.TokenIs(';')) parser_.NextToken();
  // The statement parsers stop at the first token they have no use for, so leftovers surface here:
  // after one optional semicolon a second statement is an error.
  if (!parser_.TokenIs(tkEnd)) RaiseUnexpected();
}

void TSqlStatement::ParseSelectStatement() {
  TSqlQuery& first = NewQuery();
  first.ParseStatement(false, 0, nullptr);
  selects_.push_back(&first);
  while (parser_.TokenIsKeyword("UNION")) {
    parser_.NextToken();
    if (parser_.TokenIsKeyword("ALL")) parser_.NextToken();
    if (!parser_.TokenIsKeyword("SELECT")) {
      RaiseSyntax("SELECT expected after UNION, instead found " + parser_.QuotedToken());
    }
    TSqlQuery& part = NewQuery();
    part.ParseStatement(false, 0, nullptr);
    if (!part.Items().empty() && part.IsAggregate()) RaiseSyntax("SUM or COUNT is not supported with UNION");
    selects_.push_back(&part);
  }
  // The first SELECT can be judged only now, since an aggregate is allowed when no UNION follows.
  // Later parts are known to belong to a UNION and are checked as they are read.
  if (selects_.size() > 1 && first.IsAggregate()) RaiseSyntax("SUM or COUNT is not supported with UNION");
  if (parser_.TokenIsKeyword("ORDER")) ParseOrderBy();
}

// Fills order_by_ with one text per column. A column number stays as its digits and a qualifier is
// dropped: ORDER BY 2, c.Name gives "2" and "Name".
void TSqlStatement::ParseOrderBy() {
  parser_.NextToken();
  if (!parser_.TokenIsKeyword("BY")) RaiseSyntax("BY expected after ORDER, instead found " + parser_.QuotedToken());
  parser_.NextToken();
  for (;;) {
    std::string name;
    if (parser_.TokenIs(tkInteger)) {
      name = parser_.GetTokenText();
      parser_.NextToken();
    } else {
      name = ReadTableName();
      if (parser_.TokenIs('.')) {
        parser_.NextToken();
        name = ReadTableName();
      }
    }
    if (parser_.TokenIsKeyword("DESC") || parser_.TokenIsKeyword("DESCENDING")) {
      RaiseSyntax("Descending order is not supported");
    }
    // Ascending is the only order accepted, so the word is skipped and nothing is recorded.
    if (parser_.TokenIsKeyword("ASC") || parser_.TokenIsKeyword("ASCENDING")) parser_.NextToken();
    if (parser_.TokenIsKeyword("COLLATE") || parser_.TokenIsKeyword("NOCASE")) RaiseUnexpected();
    order_by_.push_back(std::move(name));
    if (!parser_.TokenIs(',')) break;
    parser_.NextToken();
  }
}

// Gives the query its single source table. It must run before the caller takes Source() as
// target_, because the table is added here.
void TSqlStatement::ReadTargetTable(TSqlQuery& query, bool allow_alias) {
  TSqlSourceTable& table = static_cast<TSqlSourceTable&>(query.AddSourceTable());
  table.SetTableName(ReadTableName());
  if (allow_alias && parser_.TokenIs(tkIdentifier) && !IsClauseKeyword(parser_)) {
    table.SetCorrelationName(parser_.GetTokenText());
    parser_.NextToken();
  }
  if (parser_.TokenIs(',')) RaiseSyntax("Only one table is supported");
  // Of the clause words only those that can continue an INSERT, UPDATE or DELETE pass, so UPDATE A
  // JOIN B stops at JOIN. Whether the word fits the particular statement is for the caller to
  // check.
  if (IsClauseKeyword(parser_) && !parser_.TokenIsKeyword("WHERE") && !parser_.TokenIsKeyword("SET") &&
      !parser_.TokenIsKeyword("SELECT") && !parser_.TokenIsKeyword("VALUES")) {
    RaiseUnexpected();
  }
}

// The target gets a query of its own that is not put in selects_. That list holds the source query
// for INSERT ... SELECT and stays empty for VALUES.
void TSqlStatement::ParseInsert() {
  parser_.NextToken();
  if (!parser_.TokenIsKeyword("INTO")) RaiseSyntax("INTO expected after INSERT, instead found " + parser_.QuotedToken());
  parser_.NextToken();
  target_query_ = &NewQuery();
  ReadTargetTable(*target_query_, false);
  target_ = &target_query_->Source();
  // A bracketed name after the table (the programs write [In DbTabla]) is
  // read and ignored.
  if (parser_.TokenIs(tkBracketName)) parser_.NextToken();
  if (!parser_.TokenIs('(')) RaiseSyntax("Left parentheses expected before column names, instead found " + parser_.QuotedToken());
  parser_.NextToken();
  for (;;) {
    std::string column = ReadTableName();
    if (parser_.TokenIs('.')) {
      parser_.NextToken();
      column = ReadTableName();
    }
    insert_columns_.push_back(std::move(column));
    if (!parser_.TokenIs(',')) break;
    parser_.NextToken();
  }
  if (!parser_.TokenIs(')')) RaiseSyntax("Right parentheses expected after column names, instead found " + parser_.QuotedToken());
  parser_.NextToken();
  if (parser_.TokenIsKeyword("VALUES")) {
    parser_.NextToken();
    if (!parser_.TokenIs('(')) RaiseSyntax("Left parentheses expected after VALUES, instead found " + parser_.QuotedToken());
    parser_.NextToken();
    for (;;) {
      insert_values_.push_back(parser_.ParseExpression(kValueFlags));
      if (!parser_.TokenIs(',')) break;
      parser_.NextToken();
    }
    if (!parser_.TokenIs(')')) RaiseSyntax("Right parentheses expected after values, instead found " + parser_.QuotedToken());
    parser_.NextToken();
    // Values and columns are paired by position, so three columns with two values are refused
    // here.
    if (insert_values_.size() != insert_columns_.size()) {
      RaiseSyntax("Number of values does not match the number of columns");
    }
  } else if (parser_.TokenIsKeyword("SELECT")) {
    TSqlQuery& select = NewQuery();
    select.ParseStatement(false, 0, nullptr);
    if (select.IsAggregate()) RaiseSyntax("SUM or COUNT is not supported in INSERT ... SELECT");
    selects_.push_back(&select);
  } else {
    RaiseSyntax("VALUES or SELECT expected, instead found " + parser_.QuotedToken());
  }
}

// One query serves as both target and row source: its WHERE picks the rows, so it goes into
// selects_ as well as target_query_.
void TSqlStatement::ParseUpdate() {
  parser_.NextToken();
  target_query_ = &NewQuery();
  ReadTargetTable(*target_query_, true);
  target_ = &target_query_->Source();
  if (!parser_.TokenIsKeyword("SET")) RaiseSyntax("SET expected, instead found " + parser_.QuotedToken());
  parser_.NextToken();
  for (;;) {
    std::string column = ReadTableName();
    if (parser_.TokenIs('.')) {
      parser_.NextToken();
      column = ReadTableName();
    }
    if (!parser_.TokenIs('=')) RaiseSyntax("= expected after column name, instead found " + parser_.QuotedToken());
    parser_.NextToken();
    // The expression ends at a comma or at WHERE, which the parser leaves as the current token for
    // the tests below.
    assignments_.push_back({std::move(column), parser_.ParseExpression(kValueFlags)});
    if (!parser_.TokenIs(',')) break;
    parser_.NextToken();
  }
  if (parser_.TokenIsKeyword("WHERE")) {
    parser_.NextToken();
    target_query_->SetWhere(parser_.ParseExpression(kValueFlags));
  }
  selects_.push_back(target_query_);
}

// Built like UPDATE, with the target query also in selects_, but without assignments. FROM is
// required, and without WHERE the query simply gets no condition.
void TSqlStatement::ParseDelete() {
  parser_.NextToken();
  if (!parser_.TokenIsKeyword("FROM")) RaiseSyntax("FROM expected after DELETE, instead found " + parser_.QuotedToken());
  parser_.NextToken();
  target_query_ = &NewQuery();
  ReadTargetTable(*target_query_, true);
  target_ = &target_query_->Source();
  if (parser_.TokenIsKeyword("WHERE")) {
    parser_.NextToken();
    target_query_->SetWhere(parser_.ParseExpression(kValueFlags));
  }
  selects_.push_back(target_query_);
}

}  // namespace engine
