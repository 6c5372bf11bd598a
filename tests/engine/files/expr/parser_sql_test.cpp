/*
 * Tests the parser in its role inside an SQL statement, where a parse also changes the owner:
 * parameters join the statement's list and sub-selects become queries it holds. ParseIn runs a
 * text through the parser that belongs to a FakeStatement, and the tests then compare the returned
 * tree with the statement's lists, often by node address. The data type tests call ParseDataType
 * directly on a node and need no statement. Direct calls first need SetExpression and NextToken,
 * because the parse methods start from the current token.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/expr/parser.h"
#include "engine/files/expr/sql_hooks.h"
#include "tests/engine/files/expr/parser_test_support.h"

namespace engine {
namespace {

using parser_test::FakeQuery;
using parser_test::FakeStatement;
using parser_test::Print;

// What a WHERE condition may contain here: aggregates and the star stay off, while sub-selects are
// on.
constexpr TParseFlags kWhere = pfExtendedPredicates | pfParameters | pfSubSelects;

// Repeated calls on one statement add to the same parameter and query lists, which the tests on
// failed parses rely on. Text left over after the expression is an error.
TExpTokenPtr ParseIn(FakeStatement& statement, std::string_view text, TParseFlags flags = kWhere) {
  TExpressionParser& parser = statement.Parser();
  parser.SetExpression(text);
  parser.NextToken();
  return parser.ParseCompleteExpression(flags);
}

TEST(ExprParserSql, ParametersJoinTheStatementListInTextOrder) {
  FakeStatement statement;
  TExpTokenPtr tree = ParseIn(statement, "A = ? AND B IN (?, 1, ?)");
  EXPECT_EQ(Print(tree.get()), "((A = ?) AND IN(B,?,1,?))");
  ASSERT_EQ(statement.parameters.size(), 3u);
  // The list holds the nodes of the tree itself, not copies. Argument 0 of IN is the operand B, so
  // the values start at 1 and the two parameters around the constant are arguments 1 and 3.
  EXPECT_EQ(statement.parameters[0], tree->Left->Right);
  EXPECT_EQ(statement.parameters[1], tree->Right->GetArgument(1));
  EXPECT_EQ(statement.parameters[2], tree->Right->GetArgument(3));
  for (const TExpToken* node : statement.parameters) {
    EXPECT_EQ(node->Kind, ekConstant);
    EXPECT_EQ(node->IsParameter, 1);
    EXPECT_EQ(node->Text, "?");
    EXPECT_EQ(node->IsNull, 0);
  }
}

// After an error the list must be as long as it was before that parse, not empty. Entries that
// stayed behind would point into a tree that was given up, while clearing the whole list would
// lose those of earlier expressions.
TEST(ExprParserSql, AFailedParseTakesItsParametersBack) {
  FakeStatement statement;
  TExpTokenPtr first = ParseIn(statement, "X = ?");
  ASSERT_EQ(statement.parameters.size(), 1u);
  // The errors come at different stages: at the end of the text inside a parenthesis, inside an IN
  // list, at the nesting limit, and at a stray word after a complete expression.
  const std::vector<std::string> failing = {
      "A = ? AND B = ? AND (",
      "A = ? AND B IN (?, ?",
      "UPPER(?) = ? OR " + std::string(300, '('),
      "A = ? ANDD B = ?",
  };
  for (const std::string& text : failing) {
    EXPECT_THROW(ParseIn(statement, text), EEngineError) << text;
    ASSERT_EQ(statement.parameters.size(), 1u) << text;
    // The surviving entry is still the node of the first tree, which is kept alive for this check.
    EXPECT_EQ(statement.parameters[0], first->Right);
  }
  // Direct calls of the grammar levels take theirs back too.
  TExpressionParser& parser = statement.Parser();
  parser.SetExpression("? + ? +");
  parser.NextToken();
  EXPECT_THROW(parser.ParseAdditive(pfParameters), EEngineError);
  EXPECT_EQ(statement.parameters.size(), 1u);
  parser.SetExpression("? + ?");
  parser.NextToken();
  // The successful call keeps both of its parameters: 1 from the first text plus 2 gives 3.
  TExpTokenPtr sum = parser.ParseAdditive(pfParameters);
  EXPECT_EQ(statement.parameters.size(), 3u);
}

// With no statement there is nowhere to list a parameter, yet the node is still marked as one,
// provided the flag allows it.
TEST(ExprParserSql, FilterParsersKeepNoParameterList) {
  TExpressionParser parser;
  parser.SetExpression("A = ?");
  parser.NextToken();
  TExpTokenPtr tree = parser.ParseExpression(pfParameters);
  EXPECT_EQ(tree->Right->IsParameter, 1);
  EXPECT_EQ(parser.Statement(), nullptr);
}

// Follows both spellings of IN from the text to the query objects. The nodes keep the words as
// typed, so "not in" stays in lower case, and each sub-select node points to the query that the
// statement holds.
TEST(ExprParserSql, SubSelectsBecomeQueriesOfTheStatement) {
  FakeStatement statement;
  TExpTokenPtr tree =
      ParseIn(statement, "A IN (SELECT B FROM T WHERE C = ?) AND D not in (select E, F FROM U) OR G = ?");
  EXPECT_EQ(Print(tree.get()), "((INSELECT(A,SUBQUERY) AND NOTINSELECT(D,SUBQUERY)) OR (G = ?))");
  ASSERT_EQ(statement.queries.size(), 2u);
  const TExpToken* in = tree->Left->Left;
  const TExpToken* not_in = tree->Left->Right;
  EXPECT_EQ(in->Text, "IN");
  EXPECT_EQ(not_in->Text, "not in");
  EXPECT_EQ(in->DataType, dtBoolean);
  const TExpToken* first_sub = in->GetArgument(1);
  const TExpToken* second_sub = not_in->GetArgument(1);
  EXPECT_EQ(first_sub->Kind, ekSubSelect);
  EXPECT_EQ(first_sub->Text, "SELECT");
  EXPECT_EQ(second_sub->Text, "select");
  EXPECT_EQ(first_sub->SubQuery, statement.queries[0].get());
  EXPECT_EQ(second_sub->SubQuery, statement.queries[1].get());
  for (const auto& query : statement.queries) {
    EXPECT_EQ(query->SubSelect(), 1);
    EXPECT_EQ(&query->Statement(), &statement);
  }
  // The cast relies on the statement creating FakeQuery objects, which record what they parsed.
  auto& q1 = static_cast<FakeQuery&>(*statement.queries[0]);
  auto& q2 = static_cast<FakeQuery&>(*statement.queries[1]);
  EXPECT_EQ(q1.from, "T");
  EXPECT_EQ(Print(q1.where.get()), "(C = ?)");
  EXPECT_EQ(q2.items.size(), 2u);
  // Created, flagged and added before it is parsed, from SELECT on.
  const std::vector<std::string> events = {"create", "flag 1", "add", "parse SELECT 1 0 none",
                                           "create", "flag 1", "add", "parse select 1 0 none"};
  EXPECT_EQ(statement.events, events);
  // The sub-select's ? comes between the outer ones in text order.
  ASSERT_EQ(statement.parameters.size(), 2u);
  // The parameter inside the first sub-select is read before G = ?, so it comes first, although it
  // belongs to another query's tree.
  EXPECT_EQ(statement.parameters[0], q1.where->Right);
  EXPECT_EQ(statement.parameters[1], tree->Right->Right);
}

// The outer query is added before its text is parsed, so it takes position 0 and the inner one
// position 1, even though the inner one is finished first.
TEST(ExprParserSql, NestedSubSelects) {
  FakeStatement statement;
  TExpTokenPtr tree = ParseIn(statement, "A IN (SELECT B FROM T WHERE B IN (SELECT C FROM U))");
  EXPECT_EQ(Print(tree.get()), "INSELECT(A,SUBQUERY)");
  ASSERT_EQ(statement.queries.size(), 2u);
  auto& outer = static_cast<FakeQuery&>(*statement.queries[0]);
  EXPECT_EQ(Print(outer.where.get()), "INSELECT(B,SUBQUERY)");
  EXPECT_EQ(outer.where->GetArgument(1)->SubQuery, statement.queries[1].get());
}

TEST(ExprParserSql, SubSelectErrors) {
  struct Case {
    const char* text;
    TParseFlags flags;
    const char* message;
  };
  // In the row with ORDER the sub-select stops at a word it does not take, and the IN operator
  // then misses its closing parenthesis. The row ending in WHERE fails earlier, inside the
  // sub-select's own condition. The last row lacks the sub-select flag and is refused although a
  // statement is present.
  const std::vector<Case> cases = {
      {"A IN (SELECT B FROM T", kWhere,
       "Expected right parentheses for IN operator, instead found '' in SQL statement"},
      {"A NOT IN (SELECT B FROM T WHERE", kWhere, "Unknown or unexpected symbol '' found in SQL statement"},
      {"A NOT IN (SELECT B FROM T ORDER", kWhere,
       "Expected right parentheses for NOT IN operator, instead found 'ORDER' in SQL statement"},
      {"A IN (SELECT B)", pfExtendedPredicates | pfParameters,
       "Sub-select queries are not allowed in SQL statement"},
  };
  for (const Case& c : cases) {
    FakeStatement statement;
    try {
      ParseIn(statement, c.text, c.flags);
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const EEngineError& e) {
      EXPECT_EQ(e.ErrorCode(), ENGINE_SQLPARSE) << c.text;
      EXPECT_EQ(e.ErrorDetail(), c.message) << c.text;
    }
  }
  // A filter parser has no statement to hold a sub-select, whatever the flags.
  TExpressionParser filter;
  filter.SetExpression("A IN (SELECT B FROM T)");
  filter.NextToken();
  try {
    filter.ParseExpression(kWhere);
    ADD_FAILURE() << "no error";
  } catch (const EEngineError& e) {
    EXPECT_EQ(e.ErrorDetail(), "Sub-select queries are not allowed in filter expression");
  }
}

// The marked text runs from the token current at MarkStart to the end of the parsed expression,
// without the space before the next token. A line break with its neighbouring space becomes one
// space, so "KM *\r\n 2" gives "KM * 2", while the spaces inside the parentheses stay.
TEST(ExprParserSql, MarkedTextNamesAResultColumn) {
  FakeStatement statement;
  TExpressionParser& parser = statement.Parser();
  parser.SetExpression("SELECT KM *\r\n 2, UPPER( [Nombre] ) AS N FROM T");
  parser.NextToken();
  // The first call loads SELECT and this one moves on to KM, which must be the current token when
  // the mark is set.
  parser.NextToken();
  parser.MarkStart();
  TExpTokenPtr first = parser.ParseExpression(pfAllColumns);
  EXPECT_EQ(parser.GetMarkedText(), "KM * 2");
  ASSERT_TRUE(parser.TokenIs(','));
  parser.NextToken();
  parser.MarkStart();
  TExpTokenPtr second = parser.ParseExpression(pfAllColumns);
  EXPECT_EQ(parser.GetMarkedText(), "UPPER( [Nombre] )");
  EXPECT_TRUE(parser.TokenIsKeyword("AS"));
}

// A data type text with the type, subtype and size arguments it must leave on the node.
struct TypeCase {
  const char* text;
  std::uint8_t data_type;
  std::uint8_t sub_type;
  std::vector<std::int32_t> arguments;  // integer values of arguments 1, 2
};

TEST(ExprParserSql, DataTypeWords) {
  // Synonyms must give the same pair of types, as INTEGER and INT do. BLOB is a special case: its
  // subtype without arguments differs from the one it gets with them.
  const std::vector<TypeCase> cases = {
      {"SMALLINT", dtSmallInt, stNone, {}},
      {"word", dtWord, stNone, {}},
      {"INTEGER", dtInteger, stNone, {}},
      {"Int", dtInteger, stNone, {}},
      {"LARGEINT", dtLargeInt, stNone, {}},
      {"AUTOINC", dtInteger, stAutoInc, {}},
      {"DECIMAL", dtBcd, stNone, {}},
      {"DECIMAL(10)", dtBcd, stNone, {10}},
      {"NUMERIC(10, 2)", dtBcd, stNone, {10, 2}},
      {"FLOAT", dtFloat, stNone, {}},
      {"FLOAT(15, 4)", dtFloat, stNone, {15, 4}},
      {"MONEY", dtFloat, stMoney, {}},
      {"CHARACTER(5)", dtString, stNone, {5}},
      {"CHAR(1)", dtString, stNone, {1}},
      {"VARCHAR(250)", dtString, stNone, {250}},
      {"BYTES(4)", dtBytes, stNone, {4}},
      {"VARBYTES(4)", dtBytes, stNone, {4}},
      {"BINARY(4)", dtBytes, stNone, {4}},
      {"VARBINARY(4)", dtBytes, stNone, {4}},
      {"DATE", dtDate, stNone, {}},
      {"TIME", dtTime, stNone, {}},
      {"TIMESTAMP", dtTimeStamp, stNone, {}},
      {"BOOLEAN", dtBoolean, stNone, {}},
      {"BOOL", dtBoolean, stNone, {}},
      {"BIT", dtBoolean, stNone, {}},
      {"BLOB", dtBlob, 23, {}},
      {"BLOB(10, 1)", dtBlob, stNone, {10, 1}},
      {"LONGVARBINARY", dtBlob, 23, {}},
      {"LONGVARCHAR", dtBlob, stMemo, {}},
      {"MEMO", dtBlob, stMemo, {}},
      {"GRAPHIC", dtBlob, stGraphic, {}},
  };
  for (const TypeCase& c : cases) {
    TExpressionParser parser;
    // The added words stand for what follows a type in a column definition. The parser has to stop
    // right before NOT, which is checked below.
    parser.SetExpression(std::string(c.text) + " NOT NULL");
    parser.NextToken();
    TExpTokenPtr node = NewExpToken();
    EXPECT_TRUE(parser.ParseDataType(*node, 0, false));
    EXPECT_EQ(node->DataType, c.data_type) << c.text;
    EXPECT_EQ(node->SubType, c.sub_type) << c.text;
    EXPECT_TRUE(parser.TokenIsKeyword("NOT")) << c.text;
    // Sizes start at slot 1, because slot 0 is kept for the operand of a CAST. NUMERIC(10, 2)
    // therefore gives three arguments with the first one null, and a type without sizes gives
    // none.
    ASSERT_EQ(node->ArgumentCount(), c.arguments.empty() ? 0u : c.arguments.size() + 1) << c.text;
    if (!c.arguments.empty()) {
      EXPECT_EQ(node->GetArgument(0), nullptr) << c.text;
    }
    for (std::size_t i = 0; i < c.arguments.size(); ++i) {
      ASSERT_NE(node->GetArgument(i + 1), nullptr) << c.text;
      EXPECT_EQ(node->GetArgument(i + 1)->IntegerValue(), c.arguments[i]) << c.text;
    }
  }
}

TEST(ExprParserSql, DataTypeOfCast) {
  TExpressionParser parser;
  TExpTokenPtr tree = parser.ParseFilter("CAST(A AS MONEY)");
  EXPECT_EQ(tree->OpCode, opCast);
  EXPECT_EQ(tree->DataType, dtFloat);
  EXPECT_EQ(tree->SubType, stMoney);
  EXPECT_EQ(tree->ArgumentCount(), 1u);
  // The inner parentheses turn the sum into a single primary, which is what a size has to be.
  // Without them the size ends after 3 and the plus sign is an error.
  tree = parser.ParseFilter("CAST(A || 'x' AS CHAR((3 + 4)))");
  EXPECT_EQ(parser_test::Print(tree.get()), "CAST((A + 'x'),(3 + 4))");
  EXPECT_EQ(tree->DataType, dtString);
  // Size arguments are primaries.
  EXPECT_THROW(parser.ParseFilter("CAST(A AS CHAR(3 + 4))"), EEngineError);
}

// A caller that can do without a type gets false and finds both the node and the current token
// untouched, so it can keep its defaults and read the word as something else.
TEST(ExprParserSql, MissingDataTypeMayBeAllowed) {
  TExpressionParser parser;
  parser.SetExpression("FOO(10)");
  parser.NextToken();
  TExpTokenPtr node = NewExpToken();
  node->DataType = dtInteger;
  node->SubType = stAutoInc;
  EXPECT_FALSE(parser.ParseDataType(*node, 0, true));
  EXPECT_EQ(node->DataType, dtInteger);
  EXPECT_EQ(node->SubType, stAutoInc);
  EXPECT_EQ(node->ArgumentCount(), 0u);
  EXPECT_TRUE(parser.TokenIsKeyword("FOO"));
  // A bracketed word is no data type keyword either.
  parser.SetExpression("[DATE]");
  parser.NextToken();
  parser.ParseDataType(*node, 0, true);
  EXPECT_EQ(node->DataType, dtInteger);
  // The bracketed name is still current after the refusal, so the last call meets the same token
  // and throws only because a missing type is no longer allowed.
  EXPECT_TRUE(parser.TokenIs(tkBracketName));
  // Without allow missing the word is an error.
  EXPECT_THROW(parser.ParseDataType(*node, 0, false), EEngineError);
}

}  // namespace
}  // namespace engine
