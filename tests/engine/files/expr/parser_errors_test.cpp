/*
 * Pins down how the expression parser fails: the exact wording, code and context of its errors,
 * the limit on nesting, and the state it leaves behind. The tables pair an input text with the
 * error or printed tree it must give, and loops run them through a parser made for each case, so
 * that no case depends on the one before. Filter texts go through FailureOf or ParseFilter, while
 * SQL texts use a parser given SQL settings or owned by a FakeStatement. Where a test drives the
 * parser by hand, it calls SetExpression, then NextToken to load the first token, then a parse
 * method. The last test feeds random token sequences and checks general rules instead of fixed
 * results.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/files/expr/parser.h"
#include "tests/engine/files/expr/parser_test_support.h"

namespace engine {
namespace {

using parser_test::ParseAndPrint;
using parser_test::ParseFailure;

// One text that must fail, with the wording it must fail with. The flags decide which refusals are
// possible, so the same text can fail differently, or parse, under other flags.
struct ErrorCase {
  const char* text;
  const char* message;  // without the " in <where>" ending
  // Rows that omit this run as plain filters. A row with 0 switches off the extended predicates as
  // well, which is the way to reach the refusal of LIKE, IS NULL and NOT IN.
  TParseFlags flags = kFilterParseFlags;
};

// Parses the text as a filter and hands back what the error carried. It sets only the table name
// and keeps the parser's default code and place name, so the callers are checking those defaults
// too.
ParseFailure FailureOf(std::string_view text, TParseFlags flags) {
  TExpressionParser parser;
  parser.SetErrorTable("VEHICULOS");
  ParseFailure failure;
  const std::string tree = ParseAndPrint(
      parser, text, [flags](TExpressionParser& p) { return p.ParseCompleteExpression(flags); }, &failure);
  // This check does not stop the function. A text that parses by mistake is reported here, and the
  // caller's comparisons then run on a failure that no error filled in.
  EXPECT_EQ(tree, "<error>") << text;
  return failure;
}

TEST(ExprParserErrors, MessagesOfFilterExpressions) {
  // Only aggregates are added to the filter flags, not pfAllColumns. That is why COUNT(*) gets
  // past the function name and is then refused for its star, while SUM(A) alone would be accepted.
  constexpr TParseFlags kAggregates = kFilterParseFlags | pfAggregates;
  // Several rows differ by one token to show where a check sits. "A NOT IN [x]" and "CAST(A AS
  // [INTEGER])" show that a bracketed word is reported without its brackets and does not count as
  // a keyword. Where the text simply ends, the token found is quoted as ''. Function names appear
  // in upper case in most messages even if typed in lower case, but the aggregate messages keep
  // the typed spelling, as "count(A" shows.
  const std::vector<ErrorCase> cases = {
      // constants
      {"1e", "Constant '1e' is not a valid number  in"},
      {"A = 1.2.3", "Constant '1.2.3' is not a valid number  in"},
      {"1e999", "Constant '1e999' is not a valid number  in"},
      {"#256", "Character constants (#) must be within the range of 0 to 255 in"},
      {"# 5", "Character constants (#) must be within the range of 0 to 255 in"},
      {"#99999999999999999999", "Character constants (#) must be within the range of 0 to 255 in"},
      {"'abc", "Missing single quote after 'abc' in"},
      {"\"abc", "Missing double quote after 'abc' in"},
      {"[abc", "Missing right bracket after 'abc' in"},
      {"A = 1 /* note", "Missing ending comment slash and asterisk in"},
      // what a filter does not allow
      {"A IN (SELECT B FROM T)", "Sub-select queries are not allowed in"},
      {"A NOT IN (select B FROM T)", "Sub-select queries are not allowed in"},
      {"SUM(A) > 1", "Aggregate functions are not allowed in"},
      {"MIN > 1", "Aggregate functions are not allowed in"},
      {"A = ?", "Parameters are not allowed in"},
      {"* = 1", "* (all columns) symbol is not allowed in"},
      {"T.* = 1", "* (all columns) symbol is not allowed in"},
      {"A LIKE 'x'", "Extended predicate operators (LIKE, BETWEEN, IN, IS NULL) are not allowed in", 0},
      {"A IS NULL", "Extended predicate operators (LIKE, BETWEEN, IN, IS NULL) are not allowed in", 0},
      {"A NOT IN (1)", "Extended predicate operators (LIKE, BETWEEN, IN, IS NULL) are not allowed in", 0},
      // symbols and names
      {"T. = 1",
       "Symbol or string expression expected after table correlation name separator '.', instead found '=' "
       "in"},
      {"VEH.DATOS.KM", "Unknown or unexpected symbol '.' found in"},
      {"FOO(1)", "Unknown or unexpected function 'FOO' found in"},
      {"A = ", "Unknown or unexpected symbol '' found in"},
      {"A = )", "Unknown or unexpected symbol ')' found in"},
      {"--A", "Unknown or unexpected symbol '-' found in"},
      {"(A = 1", "Right parentheses expected, instead found '' in"},
      {"A | B",
       "Second concatenation symbol '|' expected after first concatentation symbol, instead found 'B' in"},
      // predicates
      {"A IS 5", "Unknown or unexpected symbol '5' found in"},
      {"A IS NOT 5", "Unknown or unexpected symbol '5' found in"},
      {"A NOT = 5", "Unknown or unexpected symbol '=' in"},
      {"A BETWEEN 1 OR 2", "Expected AND operator in BETWEEN operator, instead found 'OR' in"},
      {"A NOT BETWEEN 1, 2", "Expected AND operator in NOT BETWEEN operator, instead found ',' in"},
      {"A IN 1", "Expected left parentheses for IN operator, instead found '1' in"},
      {"A NOT IN [x]", "Expected left parentheses for NOT IN operator, instead found 'x' in"},
      {"A IN (1, 2", "Expected right parentheses after IN operator, instead found '' in"},
      {"A NOT IN (1 2)", "Expected right parentheses after NOT IN operator, instead found '2' in"},
      // functions
      {"UPPER A", "Left parentheses expected after UPPER keyword, instead found 'A' in"},
      {"upper[A]", "Left parentheses expected after UPPER keyword, instead found 'A' in"},
      {"UPPER(A", "Right parentheses expected after UPPER function argument, instead found '' in"},
      {"LOWER(A B)", "Right parentheses expected after LOWER function argument, instead found 'B' in"},
      {"LENGTH(A B)", "Right parentheses expected after LENGTH function argument, instead found 'B' in"},
      {"ABS(A B)", "Right parentheses expected after ABS function argument, instead found 'B' in"},
      {"SUBSTRING(A, 1)",
       "FROM keyword expected after first SUBSTRING function argument, instead found ',' in"},
      {"SUBSTRING(A FROM 1 FOR 2",
       "Right parentheses expected after SUBSTRING function arguments, instead found '' in"},
      {"REPLACE(A B)", "WITH keyword expected after first REPLACE function argument, instead found 'B' in"},
      {"REPLACE(A WITH B C)",
       "IN keyword expected after second REPLACE function argument, instead found 'C' in"},
      {"REPLACE(A WITH B IN C D)",
       "Right parentheses expected after REPLACE function arguments, instead found 'D' in"},
      {"POS(A, B)", "IN keyword expected after first POS function argument, instead found ',' in"},
      {"POS(A IN B C)", "Right parentheses expected after POS function arguments, instead found 'C' in"},
      {"OCCURS(A B)", "IN keyword expected after first OCCURS function argument, instead found 'B' in"},
      {"CAST(A INTEGER)",
       "AS keyword expected after first CAST function argument, instead found 'INTEGER' in"},
      {"CAST(A AS INTEGER", "Right parentheses expected after CAST function arguments, instead found '' in"},
      {"CAST(A AS CHAR)", "Left parentheses expected after CHAR data type, instead found ')' in"},
      {"CAST(A AS FOO)", "SQL data type keyword expected, instead found 'FOO' in"},
      {"CAST(A AS [INTEGER])", "SQL data type keyword expected, instead found 'INTEGER' in"},
      {"CAST(A AS DECIMAL(10 2))", "Comma expected after first DECIMAL argument, instead found '2' in"},
      {"CAST(A AS NUMERIC(10, 2 3))",
       "Right parentheses expected after NUMERIC data type arguments, instead found '3' in"},
      {"CAST(A AS FLOAT(10 2))", "Comma expected after first FLOAT argument, instead found '2' in"},
      {"CAST(A AS FLOAT(10, 2 3))",
       "Right parentheses expected after FLOAT data type arguments, instead found '3' in"},
      {"CAST(A AS BLOB(10))", "Comma expected after first BLOB argument, instead found ')' in"},
      {"CAST(A AS BLOB(1, 2 3))",
       "Right parentheses expected after BLOB data type arguments, instead found '3' in"},
      {"CAST(A AS varchar(10 2))",
       "Right parentheses expected after VARCHAR data type arguments, instead found '2' in"},
      {"CAST(A AS Bytes 5)", "Left parentheses expected after BYTES data type, instead found '5' in"},
      {"TRIM(A FROM B)",
       "LEADING, TRAILING, or BOTH keyword expected after TRIM keyword, instead found 'A' in"},
      {"TRIM(LEADING A B)",
       "FROM keyword expected after second TRIM function argument, instead found 'B' in"},
      {"TRIM(LEADING A FROM B C)",
       "Right parentheses expected after TRIM function arguments, instead found 'C' in"},
      {"EXTRACT(CENTURY FROM A)",
       "YEAR, MONTH, WEEK, DAY, DAYOFWEEK, DAYOFYEAR, HOUR, MINUTE, or SECOND keyword expected after EXTRACT "
       "keyword, instead found 'CENTURY' in"},
      {"EXTRACT(YEAR A)",
       "FROM keyword expected after second EXTRACT function argument, instead found 'A' in"},
      {"EXTRACT(YEAR FROM A B)",
       "Right parentheses expected after EXTRACT function arguments, instead found 'B' in"},
      {"ROUND(A TO 2 3)", "Right parentheses expected after ROUND function arguments, instead found '3' in"},
      {"IF(A = 1 B)",
       "THEN keyword or comma expected after first IF function argument, instead found 'B' in"},
      {"IF(A = 1, 2 3)",
       "ELSE keyword or comma expected after second IF function argument, instead found '3' in"},
      {"IF(A = 1, 2, 3", "Right parentheses expected after IF function arguments, instead found '' in"},
      {"IFNULL(A 1)",
       "THEN keyword or comma expected after first IFNULL function argument, instead found '1' in"},
      {"IFNULL(A, 1 2)",
       "ELSE keyword or comma expected after second IFNULL function argument, instead found '2' in"},
      {"IFNULL(A, 1, 2 3)",
       "Right parentheses expected after IFNULL function arguments, instead found '3' in"},
      {"IFNULL(A LIKE 'x', 1, 2)",
       "Extended predicate operators (LIKE, BETWEEN, IN, IS NULL) are not allowed in", 0},
      {"COALESCE(A, B",
       "Expected right parentheses after COALESCE expression arguments, instead found '' in"},
      {"COALESCE()", "Unknown or unexpected symbol ')' found in"},
      {"TEXTSEARCH('x' A)",
       "IN keyword expected after first TEXTSEARCH function argument, instead found 'A' in"},
      {"TEXTSEARCH('x' IN A B)",
       "Right parentheses expected after TEXTSEARCH function argument, instead found 'B' in"},
      {"TEXTOCCURS('x' IN A",
       "Right parentheses expected after TEXTOCCURS function argument, instead found '' in"},
      {"LASTAUTOINC(A B)",
       "Right parentheses expected after LASTAUTOINC function argument, instead found 'B' in"},
      {"IDENT_CURRENT(A B)",
       "Right parentheses expected after IDENT_CURRENT function argument, instead found 'B' in"},
      {"CURRENT_DATE( = 1",
       "Right parentheses expected after first CURRENT_DATE function parentheses, instead found '=' in"},
      {"CURRENT_TIME(1)",
       "Right parentheses expected after first CURRENT_TIME function parentheses, instead found '1' in"},
      {"CURRENT_TIMESTAMP(",
       "Right parentheses expected after first CURRENT_TIMESTAMP function parentheses, instead found '' in"},
      // aggregates
      {"SUM A", "Left parentheses expected after aggregate function 'SUM', instead found 'A' in",
       kAggregates},
      {"count(A", "Right parentheses expected after aggregate count function argument, instead found '' in",
       kAggregates},
      {"COUNT(*)", "* (all columns) symbol is not allowed in", kAggregates},
      {"AVG(A, B)", "Right parentheses expected after aggregate AVG function argument, instead found ',' in",
       kAggregates},
  };
  for (const ErrorCase& c : cases) {
    const ParseFailure failure = FailureOf(c.text, c.flags);
    // FailureOf sets no error code, so this is the code a parser starts with.
    EXPECT_EQ(failure.code, ENGINE_INVALIDFILTER) << c.text;
    // The texts in the table stop after the word "in", and the place name is added here. For "A =
    // ?" the full detail is "Parameters are not allowed in filter expression".
    EXPECT_EQ(failure.detail, std::string(c.message) + " filter expression") << c.text;
    EXPECT_EQ(failure.table, "VEHICULOS") << c.text;
  }
}

// An owner that parses SQL replaces the code, the place name and the database, and the error must
// carry those values instead of the filter defaults. The message body for "1e" stays the same as
// in the filter table; only its ending changes.
TEST(ExprParserErrors, SqlOwnersRaiseTheirOwnCodeAndWhere) {
  TExpressionParser parser;
  parser.SetErrorCode(ENGINE_SQLPARSE);
  parser.SetErrorWhere("SQL statement");
  parser.SetErrorDatabase("Maestro");
  parser.SetErrorTable("");
  try {
    // Loading the first token is inside the try block along with the parse, so the test holds
    // whether the bad number is noticed while reading the token or while building the tree.
    parser.SetExpression("1e");
    parser.NextToken();
    parser.ParseExpression(pfAggregates | pfAllColumns | pfParameters);
    // Reached only when nothing was thrown. Without it the test would pass without having checked
    // anything.
    ADD_FAILURE() << "no error";
  } catch (const EEngineError& e) {
    EXPECT_EQ(e.ErrorCode(), ENGINE_SQLPARSE);
    EXPECT_EQ(e.ErrorDatabase(), "Maestro");
    EXPECT_EQ(e.ErrorDetail(), "Constant '1e' is not a valid number  in SQL statement");
    // The full text puts the number and a heading in front of the same detail, so a change to the
    // detail wording has to be made in both expectations.
    EXPECT_EQ(std::string(e.what()),
              "Table Engine Error # 11949 SQL error - Constant '1e' is not a valid number  in SQL statement");
  }
}

// The counterpart of the refusals above: the same constructs parse once their flags are set. The
// printed tree is compared as well, to show that they are built correctly and not merely
// tolerated.
TEST(ExprParserErrors, SqlFlagsAllowWhatFiltersRefuse) {
  // Sub-selects are left out, because these parsers have no statement that could hold the query.
  constexpr TParseFlags kAll = pfAggregates | pfAllColumns | pfExtendedPredicates | pfParameters;
  // The printed form shows the structure: each operator adds its own parentheses, so RUNSUM(A * 2)
  // prints a double pair. The last row shows that a parameter is accepted as a data type size too,
  // and that the size becomes the second argument of the CAST node.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"SUM(A) + count(*)", "(SUM(A) + COUNT(*))"},
      {"RUNSUM(A * 2)", "RUNSUM((A * 2))"},
      {"MIN(A) < MAX(B)", "(MIN(A) < MAX(B))"},
      {"AVG(A)", "AVG(A)"},
      {"T.*", "T.*"},
      {"A = ?", "(A = ?)"},
      {"CAST(? AS CHAR(?))", "CAST(?,?)"},
  };
  for (const auto& [text, tree] : cases) {
    TExpressionParser parser;
    ParseFailure failure;
    // The failure is printed with the text so that an unexpected refusal shows its reason, not
    // just "<error>".
    EXPECT_EQ(
        ParseAndPrint(
            parser, text, [](TExpressionParser& p) { return p.ParseCompleteExpression(kAll); }, &failure),
        tree)
        << text << " -> " << failure.detail;
  }
}

// Nesting: parentheses, function arguments and operator chains.
std::string Repeat(const std::string& unit, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += unit;
  return text;
}

// Checks two things that are limited separately: how deep the parser calls itself, and how deep
// the finished tree is. Plain parentheses use up the first without adding to the second, and
// operator chains do the reverse. The rows come in pairs on either side of the limit, so a change
// that moves it by one is noticed.
TEST(ExprParserErrors, NestingIsLimited) {
  const std::string too_deep = "Expression nested too deeply in filter expression";
  struct DepthCase {
    std::string text;
    int depth;  // of the tree; 0 for the error
  };
  // Worked depths: "1" followed by 255 additions is 255 operators over one constant, so 256, which
  // is the deepest tree accepted. "A = 1" is already 2 deep, so only 254 ORs fit: 2 + 254 = 256.
  // Each sign with its parenthesis adds one level to the tree, so 200 of them over a constant give
  // 201.
  const std::vector<DepthCase> cases = {
      // 255 parentheses around a primary: 256 primaries one inside another
      {Repeat("(", 255) + "1" + Repeat(")", 255), 1},
      {Repeat("(", 256) + "1" + Repeat(")", 256), 0},
      // left-associative chains: n operators make a tree n + 1 deep
      {"1" + Repeat(" + 1", 255), 256},
      {"1" + Repeat(" + 1", 256), 0},
      {"A = 1" + Repeat(" OR A = 1", 254), 256},
      {"A = 1" + Repeat(" OR A = 1", 255), 0},
      {"1" + Repeat(" * 1", 300), 0},
      {"A" + Repeat(" || A", 100000), 0},
      // nested functions and signs
      {Repeat("UPPER(", 255) + "A" + Repeat(")", 255), 256},
      {Repeat("UPPER(", 256) + "A" + Repeat(")", 256), 0},
      {Repeat("-(", 127) + "1" + Repeat(")", 127), 128},
      {Repeat("-(", 200) + "1" + Repeat(")", 200), 201},
      {Repeat("-(", 300) + "1" + Repeat(")", 300), 0},
      {Repeat("NOT (", 200) + "A" + Repeat(")", 200), 201},
      {Repeat("NOT (", 300) + "A" + Repeat(")", 300), 0},
      {Repeat("COALESCE(", 256) + "A" + Repeat(")", 256), 0},
      {Repeat("IF(", 256) + "A" + Repeat(", 1, 2)", 256), 0},
      {"CAST(A AS CHAR(" + Repeat("(", 300) + "1" + Repeat(")", 300) + "))", 0},
      // deep input far beyond the limit: an error, never a stack overflow
      {Repeat("(", 200000), 0},
      {Repeat("-(", 100000), 0},
      {Repeat("UPPER(", 100000), 0},
      {Repeat("IF(", 100000), 0},
  };
  for (const DepthCase& c : cases) {
    // A new parser for each row keeps a failed row from influencing the next one.
    TExpressionParser parser;
    try {
      TExpTokenPtr tree = parser.ParseFilter(c.text);
      // A text that parses although an error was due has a depth of at least 1, so comparing with
      // 0 fails as it should. Messages show just the first 60 characters, since some rows are
      // hundreds of thousands of characters long.
      EXPECT_EQ(ExpressionDepth(tree.get()), c.depth) << c.text.substr(0, 60);
    } catch (const EEngineError& e) {
      // The other direction: an error for a row that expected a tree fails here, because its depth
      // is not 0.
      EXPECT_EQ(c.depth, 0) << c.text.substr(0, 60) << ": " << e.ErrorDetail();
      EXPECT_EQ(e.ErrorDetail(), too_deep) << c.text.substr(0, 60);
    }
  }
}

// The nesting count must return to zero when an error unwinds the parser. The first text fails
// deep inside the parentheses and the second fails inside a function call, then the same parser is
// used again.
TEST(ExprParserErrors, AParserIsUsableAfterAnError) {
  TExpressionParser parser;
  EXPECT_THROW(parser.ParseFilter(Repeat("(", 1000)), EEngineError);
  EXPECT_THROW(parser.ParseFilter("UPPER(A"), EEngineError);
  // 200 levels fit within the limit only if counting starts afresh. Levels left over from the
  // failure at 1000 parentheses would push this text over it.
  TExpTokenPtr tree = parser.ParseFilter(Repeat("(", 200) + "A = 1" + Repeat(")", 200));
  // Parentheses only group and leave no node, so the single pair printed here comes from the
  // comparison.
  EXPECT_EQ(parser_test::Print(tree.get()), "(A = 1)");
}

// Characters the grammar has no use for are treated as one-character symbols and quoted unchanged
// in the message, including bytes above 0x7F. "A = 1 ~" shows that the same message is used when
// the stray character follows an expression that is already complete.
TEST(ExprParserErrors, UnsafeBytesAreSymbols) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"A = \x7F", "Unknown or unexpected symbol '\x7F' found in filter expression"},
      {"\xFF = 1", "Unknown or unexpected symbol '\xFF' found in filter expression"},
      {"A = 1 ~", "Unknown or unexpected symbol '~' found in filter expression"},
      {"A = ;", "Unknown or unexpected symbol ';' found in filter expression"},
  };
  for (const auto& [text, message] : cases) {
    EXPECT_EQ(FailureOf(text, kFilterParseFlags).detail, message);
  }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The ? nodes of a tree in text order (operands, then arguments).
void CollectParameters(const TExpToken* node, std::vector<const TExpToken*>& found) {
  // Ends the recursion at missing operands and at empty argument slots. The queries behind
  // sub-select nodes are not entered, so parameters inside a sub-select would not be found. The
  // test below cannot produce any, as its vocabulary has no SELECT.
  if (node == nullptr) return;
  if (node->IsParameter) found.push_back(node);
  CollectParameters(node->Left, found);
  CollectParameters(node->Right, found);
  for (const TExpToken* argument : node->Arguments) CollectParameters(argument, found);
}

// Random token soup: every text either parses into a well-formed tree whose
// parameters are exactly the statement's list, or raises the parser's error
// and leaves the list as it was.
TEST(ExprParserErrors, RandomTextsParseOrFailCleanly) {
  // Whole tokens are mixed with broken ones, such as unclosed quotes and brackets, numbers that
  // are not valid and bytes that are no token. Function names bring their opening parenthesis
  // along, which makes calls likely enough to be tested. Both parentheses are listed twice, so
  // they are drawn twice as often. In the last entry the hex escape ends before the x, because x
  // is not a hex digit.
  const std::vector<std::string> vocabulary = {
      "A",          "[B c]",     "T.",      ".",        "'x'",    "''",      "\"y\"",
      "'un",        "[un",       "#65",     "#999",     "#",      "1",       "2147483648",
      "1.5",        "1e",        ".5",      "?",        "*",      "(",       "(",
      ")",          ")",         ",",       "=",        "<",      ">",       "+",
      "-",          "/",         "|",       "||",       "NOT",    "AND",     "OR",
      "IS",         "NULL",      "LIKE",    "BETWEEN",  "IN",     "TRUE",    "UPPER(",
      "SUBSTRING(", "FROM",      "FOR",     "CAST(",    "AS",     "DECIMAL", "CHAR",
      "BLOB",       "TRIM(",     "LEADING", "EXTRACT(", "YEAR",   "IF(",     "THEN",
      "ELSE",       "COALESCE(", "SUM(",    "COUNT(",   "ROUND(", "TO",      "CURRENT_DATE",
      "/*",         "*/",        "\x01",    "\xFF",     "\x80x"};
  // A fixed seed makes a given build draw the same texts on each run, so a failure can be
  // repeated. Adding or removing a vocabulary entry changes the texts of all rounds.
  std::mt19937 random(20230531);
  constexpr TParseFlags kAll = pfAggregates | pfAllColumns | pfExtendedPredicates | pfParameters;
  int parsed = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    // Between 1 and 24 pieces. There is no empty text among them.
    const int count = 1 + static_cast<int>(random() % 24);
    // A space follows two times out of three on average. Otherwise neighbours run together and
    // form new tokens: "1" followed by "1.5" reads as 11.5.
    for (int i = 0; i < count; ++i)
      text += vocabulary[random() % vocabulary.size()] + (random() % 3 ? " " : "");
    // Even rounds use the filter flags and odd rounds allow more, so half of the rounds refuse
    // parameters, aggregates and the star.
    const TParseFlags flags = round % 2 ? kAll : kFilterParseFlags;
    // A new statement each round starts with an empty parameter list, which lets the checks below
    // compare the whole list.
    parser_test::FakeStatement statement;
    TExpressionParser& parser = statement.Parser();
    try {
      parser.SetExpression(text);
      parser.NextToken();
      // This call may stop before the end of the text, so a valid beginning followed by nonsense
      // counts as parsed.
      TExpTokenPtr tree = parser.ParseExpression(flags);
      // Stops the test at once, since the lines below need a tree.
      ASSERT_NE(tree, nullptr) << text;
      EXPECT_LE(ExpressionDepth(tree.get()), kMaxExpressionDepth) << text;
      std::vector<const TExpToken*> found;
      CollectParameters(tree.get(), found);
      // Compares node addresses, not just a count: the list must hold the nodes of this tree, in
      // text order and without leftovers from attempts that were given up.
      EXPECT_EQ(found,
                std::vector<const TExpToken*>(statement.parameters.begin(), statement.parameters.end()))
          << text;
      ++parsed;
    } catch (const EEngineError& e) {
      EXPECT_EQ(e.ErrorCode(), ENGINE_SQLPARSE) << text;
      EXPECT_TRUE(e.ErrorDetail().ends_with(" in SQL statement")) << text << ": " << e.ErrorDetail();
      // Holds even if some parameters had been read before the error. A leftover entry would point
      // to a node of a tree that was never returned.
      EXPECT_TRUE(statement.parameters.empty()) << text;
    }
  }
  // The soup is not all errors: a fair share parses.
  EXPECT_GT(parsed, 300);
}

}  // namespace
}  // namespace engine
