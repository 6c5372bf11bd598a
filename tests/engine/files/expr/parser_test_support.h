// Test helpers of the expression parser: a compact printed form of a tree,
// a parse-and-catch helper, and fakes of the SQL statement and its queries.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/expr/parser.h"
#include "engine/files/expr/sql_hooks.h"

namespace engine::parser_test {

// Gives each operator code a distinct text, so two different codes never look alike in an expected
// tree. The negated predicates have codes of their own: A NOT LIKE 'x' prints as NOTLIKE(...),
// while NOT A LIKE 'x' prints as NOT(LIKE(...)).
inline std::string OpName(std::uint8_t op) {
  switch (op) {
    case opEqual:
      return "=";
    case opNotEqual:
      return "<>";
    case opGreater:
      return ">";
    case opLess:
      return "<";
    case opGreaterOrEqual:
      return ">=";
    case opLessOrEqual:
      return "<=";
    case opNot:
      return "NOT";
    case opAnd:
      return "AND";
    case opOr:
      return "OR";
    case opNegate:
      return "NEG";
    case opPositive:
      return "POS";
    // Also the printed form of ||, which the parser gives the same code as plus; the operand types
    // tell the two apart.
    case opAdd:
      return "+";
    case opSubtract:
      return "-";
    case opMultiply:
      return "*";
    case opDivide:
      return "/";
    case opSum:
      return "SUM";
    case opRunSum:
      return "RUNSUM";
    case opCount:
      return "COUNT";
    case opMin:
      return "MIN";
    case opMax:
      return "MAX";
    case opAvg:
      return "AVG";
    case opLike:
      return "LIKE";
    case opIn:
      return "IN";
    case opInSelect:
      return "INSELECT";
    case opUpper:
      return "UPPER";
    case opLower:
      return "LOWER";
    case opBetween:
      return "BETWEEN";
    case opNotBetween:
      return "NOTBETWEEN";
    case opNotLike:
      return "NOTLIKE";
    case opNotIn:
      return "NOTIN";
    case opNotInSelect:
      return "NOTINSELECT";
    case opSubstring:
      return "SUBSTRING";
    case opReplace:
      return "REPLACE";
    // Printed as POSITION because POS already stands for the unary plus: POS('a' IN A) gives
    // POSITION('a',A), while +A gives POS(A).
    case opPos:
      return "POSITION";
    case opOccurs:
      return "OCCURS";
    case opTrimLeading:
      return "TRIMLEADING";
    case opTrimTrailing:
      return "TRIMTRAILING";
    case opTrimBoth:
      return "TRIMBOTH";
    case opLength:
      return "LENGTH";
    case opCast:
      return "CAST";
    // EXTRACT has one code per date part, so the part shows up in the name and not as an argument:
    // EXTRACT(YEAR FROM F) prints XYEAR(F).
    case opExtractYear:
      return "XYEAR";
    case opExtractMonth:
      return "XMONTH";
    case opExtractWeek:
      return "XWEEK";
    case opExtractDay:
      return "XDAY";
    case opExtractDayOfWeek:
      return "XDAYOFWEEK";
    case opExtractDayOfYear:
      return "XDAYOFYEAR";
    case opExtractHour:
      return "XHOUR";
    case opExtractMinute:
      return "XMINUTE";
    case opExtractSecond:
      return "XSECOND";
    case opIf:
      return "IF";
    case opCoalesce:
      return "COALESCE";
    case opIfNull:
      return "IFNULL";
    case opAbs:
      return "ABS";
    case opRound:
      return "ROUND";
    case opTextSearch:
      return "TEXTSEARCH";
    case opTextOccurs:
      return "TEXTOCCURS";
    case opLastAutoInc:
      return "LASTAUTOINC";
    case opIdentCurrent:
      return "IDENT_CURRENT";
    default:
      // A code without a case prints its number, so a mismatch in a test shows which code turned
      // up.
      return "op" + std::to_string(op);
  }
}

// Columns print as [table.]name, constants by type (5, 5L, 1.5f, 'text',
// TRUE, NULL, ?, D<day>, T<ms>, TS<ms>), binary nodes as (left op right),
// everything else as NAME(children...).
inline std::string Print(const TExpToken* node) {
  // Ends the recursion at a missing operand and makes it visible in the text instead of crashing
  // the test.
  if (node == nullptr) return "<nil>";
  switch (node->Kind) {
    case ekColumn:
      return node->TableName.empty() ? node->ColumnName : node->TableName + "." + node->ColumnName;
    case ekConstant: {
      // Tested before the null flag and the type, so a parameter prints as ? whatever value it
      // holds.
      if (node->IsParameter) return "?";
      // Must come before the switch on the type: the constant '' is a string with the null flag
      // set and has to print as NULL, not as an empty pair of quotes.
      if (node->IsNull) return "NULL";
      char buffer[64];
      switch (node->DataType) {
        case dtInteger:
          return std::to_string(node->IntegerValue());
        case dtLargeInt:
          // The suffix separates the integer types, which the digits alone would not: 2147483647
          // is an integer, 2147483648L a large integer.
          return std::to_string(node->LargeIntValue()) + "L";
        case dtFloat:
          // 17 significant digits tell any two different doubles apart, at the price of forms such
          // as 0.20000000000000001 for 2e-1. Such a number has at most 24 characters, so the
          // buffer is ample.
          std::snprintf(buffer, sizeof buffer, "%.17gf", node->FloatValue());
          return buffer;
        case dtString:
          // Quotes inside the text are not doubled again, so the constant It's prints as 'It's'.
          return "'" + node->StringValue() + "'";
        case dtBoolean:
          return node->BooleanValue() ? "TRUE" : "FALSE";
        case dtDate:
          return "D" + std::to_string(node->IntegerValue());
        case dtTime:
          return "T" + std::to_string(node->IntegerValue());
        case dtTimeStamp:
          std::snprintf(buffer, sizeof buffer, "TS%.17g", node->FloatValue());
          return buffer;
        default:
          return "const?" + std::to_string(node->DataType);
      }
    }
    case ekSubSelect:
      // Only a marker; what the nested query contains has to be checked on the query itself.
      return "SUBQUERY";
    case ekBinaryOperator:
      return "(" + Print(node->Left) + " " + OpName(node->OpCode) + " " + Print(node->Right) + ")";
    case ekUnaryOperator:
      // Unary nodes keep their single operand in Left.
      return OpName(node->OpCode) + "(" + Print(node->Left) + ")";
    // Predicates and functions land here and hold their operands in an argument list. For a
    // predicate the tested value comes first, so x NOT IN (1, 2) prints NOTIN(x,1,2).
    default: {
      std::string text = OpName(node->OpCode) + "(";
      for (std::size_t i = 0; i < node->ArgumentCount(); ++i) {
        if (i > 0) text += ",";
        text += Print(node->GetArgument(i));
      }
      return text + ")";
    }
  }
}

// The error a parse raised: its code and detail text ("" when none).
struct ParseFailure {
  // Written only when a parse fails, so after a successful one it still holds whatever it held
  // before.
  TEngineErrorCode code = 0;
  std::string detail;
  std::string table;
};

// Parses the text as a filter would (first token, then `parse`), returning
// the printed tree or the failure.
template <typename Parse>
std::string ParseAndPrint(TExpressionParser& parser, std::string_view text, Parse parse,
                          ParseFailure* failure) {
  // Only engine errors become "<error>". Any other exception passes through and fails the running
  // test.
  try {
    parser.SetExpression(text);
    // The parse methods work from the current token, so the first one has to be read before parse
    // runs.
    parser.NextToken();
    TExpTokenPtr tree = parse(parser);
    // Printed while tree still owns the nodes; only text leaves this function.
    return Print(tree.get());
  } catch (const EEngineError& e) {
    if (failure != nullptr) *failure = {e.ErrorCode(), e.ErrorDetail(), e.ErrorTable()};
    return "<error>";
  }
}

// Declared ahead because the query keeps a reference to the statement while the statement creates
// queries. The FakeQuery bodies that use the statement therefore follow both classes.
class FakeStatement;

struct FakeSourceTable : TSourceTable {
  std::string table_name;
  std::string correlation;
  void SetTableName(std::string_view name) override {
    table_name = name;
    // A correlation name set beforehand is kept. Otherwise the first table name fills it, and a
    // later call changes only table_name: VEH and then ORD leaves ORD with the correlation name
    // VEH.
    if (correlation.empty()) correlation = name;
  }
  const std::string& TableName() const override { return table_name; }
  const std::string& CorrelationName() const override { return correlation; }
};

// A query whose ParseStatement reads SELECT item [, item] [FROM name]
// [WHERE expression] with the statement's parser.
class FakeQuery : public TDataQuery {
 public:
  explicit FakeQuery(FakeStatement& statement);
  TQueryStatement& Statement() const override;
  std::uint8_t SubSelect() const override { return sub_select_; }
  void SetSubSelect(std::uint8_t flag) override;
  void ParseStatement(bool sub_query, std::int32_t value, TDataQuery* outer) override;
  // The three resolve methods find nothing, so columns keep just what the parser put into them.
  bool ResolveColumn(TExpToken&) override { return false; }
  bool ResolveSourceColumn(TExpToken&) override { return false; }
  bool ResolveResultColumn(TExpToken&) override { return false; }
  void ApplyFilterExpression(const TExpToken&) override {}
  TDataCursor* ResultCursor() const override { return nullptr; }
  std::size_t ResultFieldCount() const override { return items.size(); }
  std::size_t ResultColumnCount() const override { return items.size(); }
  std::size_t SourceTableCount() const override { return tables_.size(); }
  TSourceTable& SourceTable(std::size_t index) const override { return *tables_.at(index); }
  TSourceTable& AddSourceTable() override {
    tables_.push_back(std::make_unique<FakeSourceTable>());
    // The tables are held by pointer, so this reference stays valid when the vector grows.
    return *tables_.back();
  }

  std::vector<TExpTokenPtr> items;
  // Stays null when the statement has no WHERE.
  TExpTokenPtr where;
  std::string from;

 private:
  // Not owned; the statement must outlive its queries.
  FakeStatement& statement_;
  std::uint8_t sub_select_ = 0;
  std::vector<std::unique_ptr<FakeSourceTable>> tables_;
};

// Stands in for the SQL side of the parser: it owns the shared parser and the added queries, and
// logs creating, adding, flagging and parsing in events, so a test can check the order of these
// calls.
class FakeStatement : public TQueryStatement {
 public:
  FakeStatement() : parser_(*this) {
    // Errors raised by this parser then carry the SQL code and end in "SQL statement" rather than
    // the filter wording.
    parser_.SetErrorCode(ENGINE_SQLPARSE);
    parser_.SetErrorWhere("SQL statement");
  }
  TExpressionParser& Parser() override { return parser_; }
  std::unique_ptr<TDataQuery> CreateQuery() override {
    events.push_back("create");
    return std::make_unique<FakeQuery>(*this);
  }
  TDataQuery& AddQuery(std::unique_ptr<TDataQuery> query) override {
    events.push_back("add");
    queries.push_back(std::move(query));
    // Takes over the query and returns a reference that stays valid as more queries are added,
    // since the vector holds pointers.
    return *queries.back();
  }
  // Keeps only the node's address. The tree owns the node and must live as long as the list is
  // read.
  void AddParameter(TExpToken& node) override { parameters.push_back(&node); }
  std::size_t ParameterCount() const override { return parameters.size(); }
  TExpToken& Parameter(std::size_t index) const override { return *parameters.at(index); }
  void TruncateParameters(std::size_t count) override {
    // Only ever shortens the list: with three parameters a count of 1 keeps the first, and a count
    // of 5 changes nothing. Without the test, resize would append null pointers.
    if (count < parameters.size()) parameters.resize(count);
  }

  std::vector<std::unique_ptr<TDataQuery>> queries;
  std::vector<TExpToken*> parameters;
  std::vector<std::string> events;

 private:
  // Declared last, so the lists above already exist when the parser receives the statement, and
  // they outlive it on destruction.
  TExpressionParser parser_;
};

inline FakeQuery::FakeQuery(FakeStatement& statement) : statement_(statement) {}
inline TQueryStatement& FakeQuery::Statement() const { return statement_; }
inline void FakeQuery::SetSubSelect(std::uint8_t flag) {
  statement_.events.push_back("flag " + std::to_string(flag));
  sub_select_ = flag;
}

// Expects SELECT to be the current token and reads from the statement's one parser, so a nested
// query goes on at the point its caller has reached. The token after the last clause is left
// current for the caller.
inline void FakeQuery::ParseStatement(bool sub_query, std::int32_t value, TDataQuery* outer) {
  TExpressionParser& parser = statement_.Parser();
  // Logged before the SELECT check, so a rejected statement still leaves its entry. A top-level
  // call with value 0 gives "parse SELECT 0 0 none".
  statement_.events.push_back("parse " + parser.GetTokenText() + " " + std::to_string(sub_query) + " " +
                              std::to_string(value) + " " + (outer == nullptr ? "none" : "outer"));
  if (!parser.TokenIsKeyword("SELECT")) parser.RaiseParseError("SELECT expected");
  constexpr TParseFlags kFlags = pfAllColumns | pfParameters | pfSubSelects | pfExtendedPredicates;
  do {
    // Steps over SELECT on the first pass and over the comma on later ones, so at least one item
    // is required.
    parser.NextToken();
    items.push_back(parser.ParseExpression(kFlags));
  } while (parser.TokenIs(','));
  if (parser.TokenIsKeyword("FROM")) {
    parser.NextToken();
    // The name is only remembered as text; no source table is added for it.
    from = parser.GetTokenText();
    parser.NextToken();
  }
  if (parser.TokenIsKeyword("WHERE")) {
    parser.NextToken();
    where = parser.ParseExpression(kFlags);
  }
}

}  // namespace engine::parser_test
