// The expression parser: turns expression text into a tree of TExpToken
// nodes (tokens.h). A cursor parses the text of a filter with it; an SQL
// statement parses its whole text with one parser, reading its own keywords
// and clauses with the scanner (scanner.h) and calling the grammar below for
// every expression in it.
//
// The grammar is recursive descent with one function per precedence level,
// lowest first: OR, AND, NOT, comparisons and predicates, + - ||, * /,
// unary + -, primaries. Binary operators associate to the left. The parser
// builds nodes only; names are resolved and types checked afterwards
// (type_check.h).
//
// Every grammar function starts at the scanner's current token and leaves the
// scanner on the first token after what it read; the tree it returns belongs
// to the caller. A parse error is raised with the scanner's error settings;
// the nodes built so far are released, and ? parameters the failed call had
// added to the statement's list are taken back out of it.
//
// Nesting is limited to kMaxExpressionDepth: deeper trees, and deeper
// nesting of parentheses and function arguments, raise "Expression nested
// too deeply in ...".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/files/expr/scanner.h"
#include "engine/files/expr/tokens.h"
#include "engine/files/text/sql_text.h"

namespace engine {

class TQueryStatement;

// What the caller allows in an expression (a set held in one byte).
using TParseFlags = std::uint8_t;
inline constexpr TParseFlags pfAggregates = 1;          // SUM RUNSUM AVG MIN MAX COUNT
inline constexpr TParseFlags pfAllColumns = 2;          // * alone or after a correlation name
inline constexpr TParseFlags pfExtendedPredicates = 4;  // LIKE BETWEEN IN IS NULL and NOT forms
inline constexpr TParseFlags pfParameters = 8;          // the ? placeholder
inline constexpr TParseFlags pfSubSelects = 16;         // IN (SELECT ...) and NOT IN (SELECT ...)
// A cursor filter allows the extended predicates alone.
inline constexpr TParseFlags kFilterParseFlags = pfExtendedPredicates;

// The local date and time as a timestamp (day * 86400000 + milliseconds).
TEngineTimeStamp LocalNowTimeStamp();
// Where CURRENT_DATE, CURRENT_TIME and CURRENT_TIMESTAMP take their value,
// once, when the text is parsed.
using TParserClock = std::function<TEngineTimeStamp()>;

class TExpressionParser : public TExpressionScanner {
 public:
  // A filter parser (its owner is a cursor): no parameter list, no
  // sub-selects.
  TExpressionParser();
  // The parser of an SQL statement: ? nodes go to the statement's parameter
  // list, sub-selects become queries of the statement.
  explicit TExpressionParser(TQueryStatement& statement);
  ~TExpressionParser() override;

  // The owning statement; nullptr for a filter parser.
  TQueryStatement* Statement() const { return statement_; }
  // Replaces the clock (LocalNowTimeStamp by default).
  void SetClock(TParserClock clock);

  // ---- grammar ----
  // A whole expression: AND terms joined by OR.
  TExpTokenPtr ParseExpression(TParseFlags flags);
  TExpTokenPtr ParseAnd(TParseFlags flags);
  TExpTokenPtr ParseNot(TParseFlags flags);
  TExpTokenPtr ParseComparison(TParseFlags flags);
  TExpTokenPtr ParseAdditive(TParseFlags flags);
  TExpTokenPtr ParseMultiplicative(TParseFlags flags);
  TExpTokenPtr ParseUnary(TParseFlags flags);
  TExpTokenPtr ParsePrimary(TParseFlags flags);
  // Reads an SQL data type into the node's DataType and SubType, its size
  // arguments (primaries) into arguments 1 and 2 (argument 0 is CAST's
  // operand). With `allow_missing`, a word that is not a data type leaves
  // the node and the scanner as they are. True when a data type was read.
  bool ParseDataType(TExpToken& node, TParseFlags flags, bool allow_missing);

  // An expression that must make up the rest of the text: whatever follows a
  // complete expression raises "Unknown or unexpected symbol '...' found in
  // ...". Cursor filters parse this way; SQL statements, which read on after
  // an expression, call ParseExpression.
  TExpTokenPtr ParseCompleteExpression(TParseFlags flags);
  // The whole text of a cursor filter: SetExpression, the first token, then
  // ParseCompleteExpression(kFilterParseFlags).
  TExpTokenPtr ParseFilter(std::string_view text);

 private:
  // A subtree and its depth (nodes on its longest root path).
  struct TParsed {
    TExpTokenPtr node;
    int depth = 0;
  };
  class TNestingGuard;
  class TParameterRollback;

  // ---- helpers (parser.cpp) ----
  [[noreturn]] void RaiseFound(std::string_view prefix) const;  // prefix + token + "' in " + where
  [[noreturn]] void RaiseTooDeep() const;
  // A fresh node of the kind, code and text, depth 1.
  TParsed NewNode(TExpTokenKind kind, std::uint8_t op, std::string text) const;
  void AttachLeft(TParsed& parent, TParsed child) const;
  void AttachRight(TParsed& parent, TParsed child) const;
  void AttachArgument(TParsed& parent, TParsed child) const;
  void NoteChildDepth(TParsed& parent, int child_depth) const;
  TParsed Binary(TParsed left, std::uint8_t op, std::string text, TParsed right,
                 std::uint8_t data_type) const;
  // The token must be `kind`; then the next token is read.
  void Expect(unsigned char kind, std::string_view prefix);
  void ExpectKeyword(std::string_view word, std::string_view prefix);

  // ---- precedence levels (parser_levels.cpp) ----
  TParsed Expression(TParseFlags flags);
  TParsed AndTerm(TParseFlags flags);
  TParsed NotTerm(TParseFlags flags);
  TParsed Comparison(TParseFlags flags);
  TParsed ExtendedPredicate(TParseFlags flags, TParsed left);
  TParsed InPredicate(TParseFlags flags, TParsed left, bool negated, std::string text);
  TParsed SubSelectPredicate(TParsed left, bool negated, std::string text);
  TParsed Additive(TParseFlags flags);
  TParsed Multiplicative(TParseFlags flags);
  TParsed Unary(TParseFlags flags);

  // ---- primaries (parser_primary.cpp) ----
  TParsed Primary(TParseFlags flags);
  TParsed NumberConstant();
  TParsed CharacterConstant();
  TParsed NameOrString(TParseFlags flags);
  TParsed CorrelatedColumn(TParseFlags flags, const std::string& correlation);
  TParsed Parameter(TParseFlags flags);
  TParsed IdentifierOrKeyword(TParseFlags flags);
  TParsed ClockConstant(std::uint8_t data_type, std::string_view keyword);

  // ---- functions (parser_functions.cpp) ----
  // Whether the current identifier is a function keyword; then `result`
  // holds the parsed function.
  bool TryFunction(TParseFlags flags, TParsed& result);
  TParsed Aggregate(TParseFlags flags);
  TParsed TrimFunction(TParseFlags flags, TParsed node);
  TParsed ExtractFunction(TParseFlags flags, TParsed node);

  // ---- data types (parser_types.cpp) ----
  // Returns false (nothing read) for an unknown word with `allow_missing`;
  // `argument_depth` grows to the deepest size argument read.
  bool ReadDataType(TExpToken& node, TParseFlags flags, bool allow_missing, int& argument_depth);
  int DataTypeArgument(TExpToken& node, std::size_t index, TParseFlags flags);

  TQueryStatement* statement_ = nullptr;
  TParserClock clock_;
  int nesting_ = 0;
};

}  // namespace engine
