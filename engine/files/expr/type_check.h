// Type checking of a parsed expression tree: resolves every column name
// through the owner's resolver, decides which types may meet at each
// operator, predicate and function (the rules of type_rules.h), fills every
// node's DataType, SubType, DataSize, Scale and Parent, and rewrites a few
// nodes: string constants that name columns, date and time texts compared
// with date and time values, and Boolean values standing alone as
// conditions. The first violation raises the caller's error code with a
// message that names the offending part and ends with the clause name.
//
// Also the tree predicates the filter and SQL code ask of checked trees.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "engine/base/errors.h"
#include "engine/files/expr/sql_hooks.h"
#include "engine/files/expr/tokens.h"
#include "engine/files/expr/type_rules.h"

namespace engine {

// Fills FieldNumber, TableName, ColumnSource, DataType, SubType, DataSize
// and Scale of a column node from the owner's columns (the owner is bound
// into the callable); false when the name is unknown.
using TColumnResolver = std::function<bool(TExpToken& column)>;

struct TTypeCheckSettings {
  // Raised for every violation: ENGINE_INVALIDFILTER for cursor filters,
  // ENGINE_SQLPARSE for SQL.
  TEngineErrorCode error_code = ENGINE_INVALIDFILTER;
  std::string_view database = {};
  std::string_view table = {};
  // A string constant whose text names a column becomes that column.
  bool resolve_strings = false;
  // Boolean columns, CASTs, TEXTSEARCH, IF, COALESCE and IFNULL standing
  // alone or directly under NOT, AND or OR become `value = True`.
  bool wrap_booleans = false;
  // Empty: columns are left unresolved (SQL insert values).
  TColumnResolver resolver = {};
  // The SQL query the expression belongs to (LASTAUTOINC and IDENT_CURRENT
  // add their table to its source tables); nullptr for cursor filters.
  TDataQuery* query = nullptr;
  // Ends every message, after " in ": "filter expression", "WHERE or JOIN
  // clause", "HAVING clause", "update values", "insert values", "source
  // columns".
  std::string_view clause = {};

  TTypeErrorContext ErrorContext() const { return {error_code, database, table, clause}; }
};

// Checks the subtree under `node` (whose parent is `parent`, nullptr for a
// root) and raises on the first violation. Nodes already annotated keep
// their annotations; the caller discards the tree. The node may be
// rewritten in place (a Boolean wrap), so the caller's pointer stays the
// root. Trees nested deeper than kMaxExpressionDepth are refused.
void CheckExpressionTypes(const TTypeCheckSettings& settings, TExpToken* parent, TExpToken& node);

// Types IF, COALESCE and IFNULL from their value arguments (from index
// `first` on): at least one must not be the NULL constant, neighbouring
// values must be comparable with =, and the node takes the type of the
// first value that is not the NULL constant. `name` is used in messages.
void CheckCommonArgumentType(const TTypeCheckSettings& settings, std::string_view name, TExpToken& node,
                             std::size_t first);

// Turns the node in place into `copy = True`: the copy holds the node as it
// was (with its children), the right operand is a new Boolean constant.
void WrapBooleanAsComparison(TExpToken& node);

// ---- Tree predicates (no side effects) ----

// The node, looking through any number of NOTs, is an OR (resp. an AND).
bool ContainsOrOperator(const TExpToken* node);
bool ContainsAndOperator(const TExpToken* node);
// Walks from the node up its Parent links while the nodes are binary
// operators: true when the walk reaches a NOT, false when it reaches another
// unary operator, another kind of node, or runs out of parents.
bool HasNotAncestor(const TExpToken* node);
// The subtree holds a column (through operands, partial comparisons and
// function and predicate arguments).
bool ExpressionReferencesColumn(const TExpToken* node);
// The subtree holds SUM, RUNSUM, COUNT, MIN, MAX or AVG (an aggregate's own
// argument is not searched).
bool ContainsAggregate(const TExpToken* node);

}  // namespace engine
