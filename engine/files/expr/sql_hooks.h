// What the expression machinery needs from the SQL engine: the statement that
// owns a parser (its queries and its ? parameter list), the queries of a
// statement (sub-selects, column resolvers, the result cursor) and the
// source tables a query reads. The SQL engine implements these interfaces;
// the expression code only calls them.
//
// Ownership: a statement owns its queries and, through them, their source
// tables; expression nodes only refer to queries (TExpToken::SubQuery) and
// source tables (TExpToken::ColumnSource).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/files/expr/tokens.h"

namespace engine {

class TDataCursor;
class TExpressionParser;
class TQueryStatement;

// One table an SQL query reads. Created empty (no columns); the table itself
// is opened when the statement runs.
class TSourceTable {
 public:
  virtual ~TSourceTable() = default;

  // Sets the table name and, unless already set, the correlation name. A
  // name with a path sets the database folder from that path, an in-memory
  // table gets the database "Memory", otherwise the statement's database is
  // used.
  virtual void SetTableName(std::string_view name) = 0;
  virtual const std::string& TableName() const = 0;
  virtual const std::string& CorrelationName() const = 0;
};

// One parsed query of an SQL statement (the statement itself, or a
// sub-select of IN / NOT IN).
class TDataQuery {
 public:
  virtual ~TDataQuery() = default;

  // The statement the query belongs to.
  virtual TQueryStatement& Statement() const = 0;

  // The sub-select flag (a byte of the query; 1 = the query is a sub-select).
  virtual std::uint8_t SubSelect() const = 0;
  virtual void SetSubSelect(std::uint8_t flag) = 0;

  // Parses one statement with the owning statement's parser, starting at
  // that parser's current token, and returns with the parser on the first
  // token after the statement. The expression parser calls it for a
  // sub-select with `sub_query` set, `value` 0 and no outer query, while the
  // current token is SELECT, and relies on it leaving the closing
  // parenthesis of IN ( SELECT ... ) as the current token. Parse errors are
  // raised with the statement parser's error settings.
  virtual void ParseStatement(bool sub_query, std::int32_t value, TDataQuery* outer) = 0;

  // Column resolvers: each fills a column token (FieldNumber, TableName,
  // DataType, SubType, DataSize, Scale and, where the query reads source
  // tables, ColumnSource) and answers false when the query has no such
  // column.
  // From the query's first result column (the sub-select node of IN).
  virtual bool ResolveColumn(TExpToken& column) = 0;
  // From the source table the token's TableName and ColumnName name
  // (WHERE, JOIN, select list, update clauses); TableName becomes the
  // table's correlation name.
  virtual bool ResolveSourceColumn(TExpToken& column) = 0;
  // From the query's result columns (HAVING).
  virtual bool ResolveResultColumn(TExpToken& column) = 0;

  // Prepares the expression for filtering and installs it as an expression
  // filter on the result cursor (added and activated the first time, its
  // expression replaced afterwards). The query keeps its own tree; errors
  // of the cursor filter pass through.
  virtual void ApplyFilterExpression(const TExpToken& tree) = 0;

  // The result cursor (nullptr before the query has run) and its number of
  // fields (a sub-select must deliver exactly one).
  virtual TDataCursor* ResultCursor() const = 0;
  virtual std::size_t ResultFieldCount() const = 0;
  // The result columns (the first is the one ResolveColumn reads).
  virtual std::size_t ResultColumnCount() const = 0;

  // The source tables, in the order they were added. AddSourceTable creates
  // an empty source table owned by the statement, appends it to this query's
  // list and returns it (LASTAUTOINC and IDENT_CURRENT add one).
  virtual std::size_t SourceTableCount() const = 0;
  virtual TSourceTable& SourceTable(std::size_t index) const = 0;
  virtual TSourceTable& AddSourceTable() = 0;
};

// An SQL statement: one text, parsed by one TExpressionParser, holding one or
// more queries.
class TQueryStatement {
 public:
  virtual ~TQueryStatement() = default;

  // The parser the statement and all its queries parse with.
  virtual TExpressionParser& Parser() = 0;

  // A new, empty query that refers to this statement; nothing is parsed and
  // it is not yet one of the statement's queries.
  virtual std::unique_ptr<TDataQuery> CreateQuery() = 0;
  // Appends the query to the statement's queries; from then on the statement
  // owns it and frees it with itself. Returns the query.
  virtual TDataQuery& AddQuery(std::unique_ptr<TDataQuery> query) = 0;

  // The ordered list of the statement's ? parameter nodes (parameter 1 is the
  // first ? of the text). The nodes belong to the expression trees, not to
  // the list: the statement clears the list before it parses a new text, and
  // the parser takes back the entries it added when a parse fails (their
  // nodes are released with the unfinished tree).
  virtual void AddParameter(TExpToken& node) = 0;
  virtual std::size_t ParameterCount() const = 0;
  virtual TExpToken& Parameter(std::size_t index) const = 0;
  // Drops every entry from `count` on.
  virtual void TruncateParameters(std::size_t count) = 0;
};

}  // namespace engine
