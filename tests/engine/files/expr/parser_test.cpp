/*
 * Feeds small expression texts to TExpressionParser and checks the tree it returns. Most checks
 * are tables: one loop parses each text and compares the printed tree, the root node's fields or
 * the error with what the row expects. Texts go in through ParseFilter, or through SetExpression
 * and a first NextToken followed by one of the parse methods, which start from the token already
 * read. Later tests call single grammar levels directly, to see where each one stops and which
 * token it leaves current. Tests that depend on the time set a fixed clock or bracket the parse
 * between two readings of the local one.
 */
#include "engine/files/expr/parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/files/expr/parser_test_support.h"

namespace engine {
namespace {

using parser_test::ParseAndPrint;
using parser_test::ParseFailure;
using parser_test::Print;

// 31 May 2023 10:20:30.456, the clock of these tests.
TEngineTimeStamp FixedClock() { return MakeTimeStamp(EncodeDate(2023, 5, 31), EncodeTime(10, 20, 30, 456)); }

// Prints the tree of one text, or "<error>" when the parse raises. ParseAndPrint reads the first
// token before it runs the lambda, so the lambda must not call NextToken itself. A null failure is
// fine; the error details are then dropped.
std::string ParseFilterText(std::string_view text, TParseFlags flags = kFilterParseFlags,
                            ParseFailure* failure = nullptr) {
  // A new parser for each call, so no text, token or setting carries over from one case to the
  // next.
  TExpressionParser parser;
  parser.SetClock(FixedClock);
  return ParseAndPrint(
      parser, text, [flags](TExpressionParser& p) { return p.ParseCompleteExpression(flags); }, failure);
}

struct TreeCase {
  const char* text;
  std::string tree;
  // Rows that leave this out parse as a filter does. The row IF(A IN (1, 2), 1, 2) passes 0, which
  // shows that IN with a value list works without any flag set.
  TParseFlags flags = kFilterParseFlags;
};

// Compares whole trees in the printed form of Print. Each binary node prints its own parentheses,
// so grouping is visible: "1 - 2 - 3" must give ((1 - 2) - 3), and a right-leaning tree would
// print differently.
TEST(ExprParser, TreesOfFilterExpressions) {
  // Built from the same EncodeDate call as the clock, so the expected day number follows the
  // engine's own date encoding.
  const std::string today = "D" + std::to_string(EncodeDate(2023, 5, 31));
  // Two-character operators arrive as two tokens, which is why "< =" and "| |" parse like "<=" and
  // "||". In NOT BETWEEN 1 AND 2 AND B = 1 the first AND belongs to the range and only the second
  // joins conditions. A sign stays a node of its own, as in NEG(5). The time row is 10:20:30.456
  // in milliseconds: 36000000 + 1200000 + 30000 + 456 = 37230456. Integers widen by size:
  // 2147483648 becomes a large integer, 9223372036854775808 a float.
  const std::vector<TreeCase> cases = {
      // precedence and associativity
      {"KM > 1000 AND NOT X = 1 OR Y = 2", "(((KM > 1000) AND NOT((X = 1))) OR (Y = 2))"},
      {"km > 1000 and not x = 1 or y = 2", "(((km > 1000) AND NOT((x = 1))) OR (y = 2))"},
      {"A OR B AND C", "(A OR (B AND C))"},
      {"A AND B AND C", "((A AND B) AND C)"},
      {"(A OR B) AND C", "((A OR B) AND C)"},
      {"1 + 2 * 3 - 4 / 5", "((1 + (2 * 3)) - (4 / 5))"},
      {"1 - 2 - 3", "((1 - 2) - 3)"},
      {"A || B | | C", "((A + B) + C)"},
      {"-5 * +A", "(NEG(5) * POS(A))"},
      {"-(-5)", "NEG(NEG(5))"},
      {"NOT NOT = 1", "NOT((NOT = 1))"},
      {"A + 1 > B * 2", "((A + 1) > (B * 2))"},
      // comparisons
      {"A <> 1", "(A <> 1)"},
      {"A < > 1", "(A <> 1)"},
      {"A < = 1", "(A <= 1)"},
      {"A<=1", "(A <= 1)"},
      {"A >= 1", "(A >= 1)"},
      {"A > = 1", "(A >= 1)"},
      {"A < 1", "(A < 1)"},
      {"A > -1", "(A > NEG(1))"},
      // constants
      {"'It''s'", "'It's'"},
      {"''", "NULL"},
      {"\"abc\" = 'abc'", "('abc' = 'abc')"},
      {"\"a\"\"b\"", "'a\"b'"},
      {"#65", "'A'"},
      {"#065 + #0", "('A' + '')"},
      {"2147483647", "2147483647"},
      {"2147483648", "2147483648L"},
      {"9223372036854775807", "9223372036854775807L"},
      {"9223372036854775808", "9.2233720368547758e+18f"},
      {"1.5e3", "1500f"},
      {".5", "0.5f"},
      {"5.", "5f"},
      {"1E+2 + 2e-1", "(100f + 0.20000000000000001f)"},
      {"TRUE AND false", "(TRUE AND FALSE)"},
      {"NULL", "NULL"},
      {"[Order Date] = CURRENT_DATE()", "(Order Date = " + today + ")"},
      {"CURRENT_DATE", today},
      {"CURRENT_TIME()", "T37230456"},
      // names
      {"[MIN] > 1", "(MIN > 1)"},
      {"T.KM = 1", "(T.KM = 1)"},
      {"[my table].[my col]", "my table.my col"},
      {"'c:\\data\\Veh.Dat'.KM", "Veh.KM"},
      {"\"/srv/data/VEH.DAT\".\"KM\"", "VEH.KM"},
      // predicates
      {"x IS NOT NULL", "(x <> NULL)"},
      {"x is null", "(x = NULL)"},
      {"x NOT IN (1, 2)", "NOTIN(x,1,2)"},
      {"x IN (1)", "IN(x,1)"},
      {"x IN (A + 1, 'b')", "IN(x,(A + 1),'b')"},
      {"A LIKE 'x%'", "LIKE(A,'x%')"},
      {"A NOT LIKE 'x%' || B", "NOTLIKE(A,('x%' + B))"},
      {"A BETWEEN 1 AND 2", "BETWEEN(A,1,2)"},
      {"A NOT BETWEEN 1 AND 2 AND B = 1", "(NOTBETWEEN(A,1,2) AND (B = 1))"},
      {"NOT A LIKE 'x'", "NOT(LIKE(A,'x'))"},
      // functions
      {"UPPER(NOMBRE) = 'X'", "(UPPER(NOMBRE) = 'X')"},
      {"lower(A)", "LOWER(A)"},
      {"LENGTH(A || 'x')", "LENGTH((A + 'x'))"},
      {"SUBSTRING(A FROM 1 FOR 2)", "SUBSTRING(A,1,2)"},
      {"SUBSTRING(A FROM B + 1)", "SUBSTRING(A,(B + 1))"},
      {"REPLACE('a' WITH 'b' IN A)", "REPLACE('a','b',A)"},
      {"POS('a' IN A)", "POSITION('a',A)"},
      {"OCCURS('a' IN A)", "OCCURS('a',A)"},
      {"TRIM(LEADING ' ' FROM A)", "TRIMLEADING(' ',A)"},
      {"TRIM(trailing '0' FROM A)", "TRIMTRAILING('0',A)"},
      {"TRIM(BOTH #32 FROM A)", "TRIMBOTH(' ',A)"},
      {"EXTRACT(YEAR FROM F)", "XYEAR(F)"},
      {"EXTRACT(month FROM F)", "XMONTH(F)"},
      {"EXTRACT(WEEK FROM F)", "XWEEK(F)"},
      {"EXTRACT(DAY FROM F)", "XDAY(F)"},
      {"EXTRACT(DAYOFWEEK FROM F)", "XDAYOFWEEK(F)"},
      {"EXTRACT(DAYOFYEAR FROM F)", "XDAYOFYEAR(F)"},
      {"EXTRACT(HOUR FROM F)", "XHOUR(F)"},
      {"EXTRACT(MINUTE FROM F)", "XMINUTE(F)"},
      {"EXTRACT(SECOND FROM F)", "XSECOND(F)"},
      {"ABS(-A)", "ABS(NEG(A))"},
      {"ROUND(A TO 2)", "ROUND(A,2)"},
      {"ROUND(A)", "ROUND(A)"},
      {"IF(A > 1 THEN 'x' ELSE 'y')", "IF((A > 1),'x','y')"},
      {"IF(A IN (1, 2), 1, 2)", "IF(IN(A,1,2),1,2)", 0},
      {"IFNULL(A THEN 1 ELSE 2)", "IFNULL(A,1,2)"},
      {"IFNULL(A OR B, 1, 2)", "IFNULL((A OR B),1,2)"},
      {"COALESCE(A, B, 0)", "COALESCE(A,B,0)"},
      {"COALESCE(A)", "COALESCE(A)"},
      {"TEXTSEARCH('x' IN A)", "TEXTSEARCH('x',A)"},
      {"TEXTOCCURS('x' IN [A])", "TEXTOCCURS('x',A)"},
      {"LASTAUTOINC(VEH)", "LASTAUTOINC(VEH)"},
      {"IDENT_CURRENT('VEH')", "IDENT_CURRENT('VEH')"},
      {"CAST(A AS INTEGER)", "CAST(A)"},
      {"CAST(A AS DECIMAL(10))", "CAST(A,10)"},
      {"CAST(A AS DECIMAL(10, 2))", "CAST(A,10,2)"},
      {"CAST(A AS VARCHAR(20))", "CAST(A,20)"},
      {"CAST(A AS BLOB(1, 2))", "CAST(A,1,2)"},
      // blanks and comments
      {"  KM  /* note */ > /**/ 1  ", "(KM > 1)"},
      {"A = 1 /* note */", "(A = 1)"},
  };
  for (const TreeCase& c : cases) {
    // Declared inside the loop so that a failing row reports its own error detail and not that of
    // an earlier row.
    ParseFailure failure;
    EXPECT_EQ(ParseFilterText(c.text, c.flags, &failure), c.tree) << c.text << " -> " << failure.detail;
  }
}

// Text keeps the spelling of the source while the operator code is normalized, so "and" stays
// lower case here although the printed tree shows AND. Operators read as two tokens are joined
// with one blank, "<>" giving "< >", but "||" is joined without one. Literals lose their quotes,
// doubled quotes and the # sign. A quoted table path stays whole in Text, whereas the printed
// TableName is cut to the bare file name.
TEST(ExprParser, NodeTextsAndKinds) {
  struct TextCase {
    const char* text;
    const char* root_text;
    std::uint8_t kind;
  };
  const std::vector<TextCase> cases = {
      {"A <> 1", "< >", ekBinaryOperator},
      {"A <= 1", "< =", ekBinaryOperator},
      {"A >= 1", "> =", ekBinaryOperator},
      {"A = 1", "=", ekBinaryOperator},
      {"A and B", "and", ekBinaryOperator},
      {"A || B", "||", ekBinaryOperator},
      {"x is not null", "is not null", ekBinaryOperator},
      {"x IS NULL", "IS NULL", ekBinaryOperator},
      {"A not between 1 and 2", "not between", ekPredicate},
      {"A NOT LIKE 'x'", "NOT LIKE", ekPredicate},
      {"A NOT IN (1)", "NOT IN", ekPredicate},
      {"A in (1)", "in", ekPredicate},
      {"not A", "not", ekUnaryOperator},
      {"-A", "-", ekUnaryOperator},
      {"Upper(A)", "Upper", ekFunction},
      {"TRIM(BOTH 'x' FROM A)", "TRIM", ekFunction},
      {"[Order Date]", "Order Date", ekColumn},
      {"T.[Order Date]", "T.Order Date", ekColumn},
      {"'c:\\data\\veh.dat'.KM", "c:\\data\\veh.dat.KM", ekColumn},
      {"#65", "65", ekConstant},
      {"'It''s'", "It's", ekConstant},
      {"1.50", "1.50", ekConstant},
      {"true", "true", ekConstant},
      {"current_date", "current_date", ekConstant},
  };
  for (const TextCase& c : cases) {
    TExpressionParser parser;
    TExpTokenPtr tree = parser.ParseFilter(c.text);
    // An ASSERT, because the next lines dereference the tree; a null one ends the test here.
    ASSERT_NE(tree, nullptr) << c.text;
    EXPECT_EQ(tree->Text, c.root_text) << c.text;
    EXPECT_EQ(tree->Kind, c.kind) << c.text;
  }
  TExpressionParser parser;
  TExpTokenPtr tree = parser.ParseFilter("x IS NULL");
  // IS NULL has no node kind of its own. It becomes an equality whose right side is a NULL
  // constant, and IS NOT NULL becomes the matching inequality, so code that evaluates comparisons
  // has to look at IsNull on the constant.
  EXPECT_EQ(tree->Right->Kind, ekConstant);
  EXPECT_EQ(tree->Right->Text, "NULL");
  EXPECT_EQ(tree->Right->IsNull, 1);
  EXPECT_EQ(tree->Left->ColumnName, "x");
}

// For strings DataSize includes the terminating zero: 'abc' takes 4, #65 takes 2 and '' takes 1.
// The empty literal is null yet keeps the string type, while the word NULL has neither type nor
// size.
TEST(ExprParser, ConstantValuesAndTypes) {
  struct ValueCase {
    const char* text;
    std::uint8_t data_type;
    std::int32_t data_size;
    std::uint8_t is_null;
  };
  const std::vector<ValueCase> cases = {
      {"7", dtInteger, 4, 0},
      {"2147483648", dtLargeInt, 8, 0},
      {"99999999999999999999", dtFloat, 8, 0},
      {"1.5", dtFloat, 8, 0},
      {"'abc'", dtString, 4, 0},
      {"#65", dtString, 2, 0},
      {"''", dtString, 1, 1},
      {"TRUE", dtBoolean, 2, 0},
      {"NULL", dtNone, 0, 1},
      {"CURRENT_DATE", dtDate, 4, 0},
      {"CURRENT_TIME", dtTime, 4, 0},
      {"CURRENT_TIMESTAMP", dtTimeStamp, 8, 0},
  };
  for (const ValueCase& c : cases) {
    TExpressionParser parser;
    TExpTokenPtr tree = parser.ParseFilter(c.text);
    EXPECT_EQ(tree->Kind, ekConstant) << c.text;
    EXPECT_EQ(tree->DataType, c.data_type) << c.text;
    EXPECT_EQ(tree->DataSize, c.data_size) << c.text;
    EXPECT_EQ(tree->IsNull, c.is_null) << c.text;
    EXPECT_EQ(tree->IsParameter, 0) << c.text;
  }
  TExpressionParser parser;
  TExpTokenPtr tree = parser.ParseFilter("#0");
  // A zero character is still a one-character string: one byte for the character and one for the
  // terminator. The size is asserted first because the next two lines read both bytes.
  ASSERT_EQ(tree->DataSize, 2);
  EXPECT_EQ(tree->Value[0], 0);
  EXPECT_EQ(tree->Value[1], 0);
  tree = parser.ParseFilter("FALSE");
  EXPECT_EQ(tree->Value[0], 0);
  tree = parser.ParseFilter("true");
  // A boolean takes two bytes with the low one first, so TRUE is stored as 1, 0.
  EXPECT_EQ(tree->Value[0], 1);
  EXPECT_EQ(tree->Value[1], 0);
}

// 300 characters are more than the 255 a one-byte length can count, so a shortened constant or
// column name would show up here. The expected size is 300 plus the terminator, 301.
TEST(ExprParser, LongStringConstantsKeepTheirFullSize) {
  const std::string long_text(300, 'x');
  TExpressionParser parser;
  TExpTokenPtr tree = parser.ParseFilter("A = '" + long_text + "'");
  // A plain pointer into the tree, so it is used only before tree is assigned again below.
  const TExpToken* constant = tree->Right;
  EXPECT_EQ(constant->DataSize, 301);
  EXPECT_GE(constant->ValueCapacity(), 301);
  EXPECT_EQ(constant->StringValue(), long_text);
  tree = parser.ParseFilter("[" + std::string(300, 'c') + "] = 1");
  EXPECT_EQ(tree->Left->ColumnName, std::string(300, 'c'));
}

// Columns have no type yet when the parser runs. Arithmetic takes the type of its left operand, so
// "1 + A" is an integer but "A + 1" stays dtNone. Comparisons and logical operators are boolean
// whatever their operands, and CAST takes its target type. IF stays dtNone even when both results
// are integers.
TEST(ExprParser, DataTypesTheParserSets) {
  struct TypeCase {
    const char* text;
    std::uint8_t data_type;
  };
  const std::vector<TypeCase> cases = {
      {"A = 1", dtBoolean},
      {"A OR B", dtBoolean},
      {"NOT A", dtBoolean},
      {"A LIKE 'x'", dtBoolean},
      {"A + 1", dtNone},
      {"1 + A", dtInteger},
      {"1.5 * A", dtFloat},
      {"'a' || A", dtString},
      {"-1.5", dtFloat},
      {"UPPER(A)", dtString},
      {"LOWER(A)", dtString},
      {"LENGTH(A)", dtInteger},
      {"SUBSTRING(A FROM 1)", dtString},
      {"REPLACE(A WITH B IN C)", dtString},
      {"POS(A IN B)", dtInteger},
      {"OCCURS(A IN B)", dtInteger},
      {"TRIM(BOTH A FROM B)", dtString},
      {"EXTRACT(DAY FROM A)", dtInteger},
      {"TEXTSEARCH(A IN B)", dtBoolean},
      {"TEXTOCCURS(A IN B)", dtWord},
      {"LASTAUTOINC(T)", dtInteger},
      {"IDENT_CURRENT(T)", dtInteger},
      {"ABS(A)", dtNone},
      {"IF(A THEN 1 ELSE 2)", dtNone},
      {"CAST(A AS DATE)", dtDate},
      {"ROUND(1.5 TO 1)", dtFloat},
  };
  for (const TypeCase& c : cases) {
    TExpressionParser parser;
    TExpTokenPtr tree = parser.ParseFilter(c.text);
    EXPECT_EQ(tree->DataType, c.data_type) << c.text;
  }
  TExpressionParser parser;
  // ROUND takes over type and size from its first argument, here 6 characters plus the terminator.
  // The node's own buffer must have room for that size, hence the capacity check.
  TExpTokenPtr tree = parser.ParseFilter("ROUND('abcdef' TO 1)");
  EXPECT_EQ(tree->DataType, dtString);
  EXPECT_EQ(tree->DataSize, 7);
  EXPECT_GE(tree->ValueCapacity(), tree->DataSize);
}

// The parser turns these words into ordinary constants that hold the clock's value, so evaluating
// the tree later does not read the clock again.
TEST(ExprParser, ClockKeywordsAreTakenOnceAtParseTime) {
  TExpressionParser parser;
  parser.SetClock(FixedClock);
  TExpTokenPtr tree = parser.ParseFilter("CURRENT_TIMESTAMP");
  // Exact equality of floating values is right here, since both sides come from the same
  // FixedClock computation.
  EXPECT_EQ(tree->FloatValue(), FixedClock());
  tree = parser.ParseFilter("CURRENT_TIME");
  EXPECT_EQ(tree->IntegerValue(), EncodeTime(10, 20, 30, 456));
  tree = parser.ParseFilter("current_date()");
  EXPECT_EQ(tree->IntegerValue(), EncodeDate(2023, 5, 31));

  // The default clock is the local date and time.
  TExpressionParser local;
  // One reading before and one after the parse enclose the expected day, so the check also holds
  // when midnight passes in between.
  TEngineDate before = 0, after = 0, unused = 0;
  TrySplitTimeStamp(LocalNowTimeStamp(), before, unused);
  tree = local.ParseFilter("CURRENT_DATE");
  TrySplitTimeStamp(LocalNowTimeStamp(), after, unused);
  EXPECT_GE(tree->IntegerValue(), before);
  EXPECT_LE(tree->IntegerValue(), after);
  const TEngineTimeStamp now = LocalNowTimeStamp();
  tree = local.ParseFilter("CURRENT_TIMESTAMP");
  EXPECT_GE(tree->FloatValue(), now);
  // Timestamps count milliseconds, so this leaves one minute for a slow run.
  EXPECT_LT(tree->FloatValue(), now + 60000.0);
}

// ParseExpression stops at the first token that cannot continue the expression and leaves it
// current. Callers that parse lists or clauses rely on this to see the comma or keyword that
// follows.
TEST(ExprParser, ExpressionLeavesWhatFollowsForTheCaller) {
  TExpressionParser parser;
  // Comparisons do not chain: after (a = b) the second equals sign ends the expression instead of
  // starting another comparison.
  parser.SetExpression("a = b = c");
  parser.NextToken();
  TExpTokenPtr tree = parser.ParseExpression(kFilterParseFlags);
  EXPECT_EQ(Print(tree.get()), "(a = b)");
  EXPECT_TRUE(parser.TokenIs('='));

  parser.SetExpression("A = 1 B");
  parser.NextToken();
  tree = parser.ParseExpression(kFilterParseFlags);
  EXPECT_EQ(Print(tree.get()), "(A = 1)");
  EXPECT_TRUE(parser.TokenIsKeyword("B"));

  parser.SetExpression("X + 1, Y");
  parser.NextToken();
  // The additive level takes X + 1 and stops at the comma. The caller must step over the comma
  // itself before it asks for the next item.
  tree = parser.ParseAdditive(0);
  EXPECT_EQ(Print(tree.get()), "(X + 1)");
  EXPECT_TRUE(parser.TokenIs(','));
  parser.NextToken();
  tree = parser.ParsePrimary(0);
  EXPECT_EQ(Print(tree.get()), "Y");
  EXPECT_TRUE(parser.TokenIs(tkEnd));

  parser.SetExpression("-A * B");
  parser.NextToken();
  // A sign binds tighter than multiplication, so only -A is taken and the asterisk is left for the
  // level above.
  tree = parser.ParseUnary(0);
  EXPECT_EQ(Print(tree.get()), "NEG(A)");
  EXPECT_TRUE(parser.TokenIs('*'));
}

// ParseCompleteExpression differs from ParseExpression in that any token left over is an error. "a
// = b = c" and "A = 1 B" parse in part in the test above but must fail here. The message quotes
// the token's text without its own quotes, so the literal 'x' is reported like a plain x.
TEST(ExprParser, WholeFilterTextMustBeOneExpression) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"KM > 1000 ANDD X = 1", "Unknown or unexpected symbol 'ANDD' found in filter expression"},
      {"A = 1 B", "Unknown or unexpected symbol 'B' found in filter expression"},
      {"a = b = c", "Unknown or unexpected symbol '=' found in filter expression"},
      {"(A = 1))", "Unknown or unexpected symbol ')' found in filter expression"},
      {"A = 1 'x'", "Unknown or unexpected symbol 'x' found in filter expression"},
  };
  for (const auto& [text, message] : cases) {
    ParseFailure failure;
    EXPECT_EQ(ParseFilterText(text, kFilterParseFlags, &failure), "<error>") << text;
    EXPECT_EQ(failure.code, ENGINE_INVALIDFILTER) << text;
    EXPECT_EQ(failure.detail, message) << text;
  }
}

}  // namespace
}  // namespace engine
