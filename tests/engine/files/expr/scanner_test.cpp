/*
 * Checks how TExpressionScanner cuts a text into tokens. SetExpression loads the text, and each
 * NextToken moves to one token, whose kind, text and positions can be read until the next call.
 * One table covers kinds and texts and another the errors of unfinished tokens. The remaining
 * tests look at the end of the text, the owner's error settings, keyword matching, positions and
 * Clear.
 */
#include "engine/files/expr/scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace scanner_test {

using TokenList = std::vector<std::pair<int, std::string>>;

// Every token of the text as (kind, GetTokenText), the end token included.
TokenList Scan(std::string_view text) {
  TExpressionScanner scanner;
  scanner.SetExpression(text);
  TokenList tokens;
  // The limit keeps a scanner that never reports the end from hanging the test; the overlong list
  // then fails the comparison.
  for (int guard = 0; guard < 100; ++guard) {
    const int kind = scanner.NextToken();
    tokens.emplace_back(kind, scanner.GetTokenText());
    // Checked after the token is stored, which is why each expected list ends in {0, ""}.
    if (kind == tkEnd) break;
  }
  return tokens;
}

struct ScanCase {
  const char* text;
  TokenList tokens;
};

TEST(ExprScanner, TokensAndTheirTexts) {
  // A symbol's kind is its own character code, taken as unsigned, so the byte FF gives 255. A
  // doubled quote collapses only inside its own kind of quotes, while brackets collapse both
  // kinds. Numbers depend on their first character: "1.2.3" stays one token, but ".5.5" splits
  // into two. A sign belongs to a number only after the exponent letter, so "1-2" is three tokens
  // and "1E+5" is one. Two dashes are two minus signs and start no comment.
  const std::vector<ScanCase> cases = {
      {"KM > 1000", {{1, "KM"}, {'>', ">"}, {6, "1000"}, {0, ""}}},
      {"  \t\r\n", {{0, ""}}},
      {"", {{0, ""}}},
      {"a_1!$@b c", {{1, "a_1!$@b"}, {1, "c"}, {0, ""}}},
      {"_x \xC1rbol", {{1, "_x"}, {1, "\xC1rbol"}, {0, ""}}},
      {"\xFF", {{255, "\xFF"}, {0, ""}}},
      {"[Order Date]", {{2, "Order Date"}, {0, ""}}},
      {"[a''b\"\"c]", {{2, "a'b\"c"}, {0, ""}}},
      {"'It''s'", {{3, "It's"}, {0, ""}}},
      {"'say \"\"hi\"\"'", {{3, "say \"\"hi\"\""}, {0, ""}}},
      {"\"abc\"", {{4, "abc"}, {0, ""}}},
      {"\"a\"\"b''c\"", {{4, "a\"b''c"}, {0, ""}}},
      {"''", {{3, ""}, {0, ""}}},
      {"#65 #", {{5, "#65"}, {5, "#"}, {0, ""}}},
      {"12 1.5 1.5e3 1E+5 2e-3", {{6, "12"}, {7, "1.5"}, {7, "1.5e3"}, {7, "1E+5"}, {7, "2e-3"}, {0, ""}}},
      {"1.2.3", {{7, "1.2.3"}, {0, ""}}},
      {"1e", {{7, "1e"}, {0, ""}}},
      {"1-2", {{6, "1"}, {'-', "-"}, {6, "2"}, {0, ""}}},
      {"12abc", {{6, "12"}, {1, "abc"}, {0, ""}}},
      {".5 .5.5 .e", {{7, ".5"}, {7, ".5"}, {7, ".5"}, {'.', "."}, {1, "e"}, {0, ""}}},
      {".5e+2", {{7, ".5e+2"}, {0, ""}}},
      {"a.b", {{1, "a"}, {'.', "."}, {1, "b"}, {0, ""}}},
      {"<>=(),*?|",
       {{'<', "<"},
        {'>', ">"},
        {'=', "="},
        {'(', "("},
        {')', ")"},
        {',', ","},
        {'*', "*"},
        {'?', "?"},
        {'|', "|"},
        {0, ""}}},
      {"A /* note */ = /**/1", {{1, "A"}, {'=', "="}, {6, "1"}, {0, ""}}},
      {"A /* a */ /* b */ B", {{1, "A"}, {1, "B"}, {0, ""}}},
      {"A / * B", {{1, "A"}, {'/', "/"}, {'*', "*"}, {1, "B"}, {0, ""}}},
      {"A -- B", {{1, "A"}, {'-', "-"}, {'-', "-"}, {1, "B"}, {0, ""}}},
  };
  for (const ScanCase& c : cases) {
    EXPECT_EQ(Scan(c.text), c.tokens) << "text: " << c.text;
  }
}

TEST(ExprScanner, TextEndsAtTheFirstZeroByte) {
  // The length is passed explicitly, because a view made from the literal alone would already end
  // at the zero byte.
  EXPECT_EQ(Scan(std::string_view("A\0B", 3)), (TokenList{{1, "A"}, {0, ""}}));
  TExpressionScanner scanner;
  scanner.SetExpression(std::string_view("AB\0CD", 5));
  // Two characters before the zero byte plus the terminator; CD is not counted.
  EXPECT_EQ(scanner.TextSize(), 3u);
}

TEST(ExprScanner, EndOfTextDoesNotMove) {
  TExpressionScanner scanner;
  scanner.SetExpression("x ");
  scanner.NextToken();
  EXPECT_EQ(scanner.NextToken(), tkEnd);
  // Taken after the first end token, so skipping the trailing blank does not count as movement.
  const std::size_t at = scanner.Current();
  EXPECT_EQ(scanner.NextToken(), tkEnd);
  EXPECT_EQ(scanner.NextToken(), tkEnd);
  EXPECT_EQ(scanner.Current(), at);
  EXPECT_EQ(scanner.GetTokenText(), "");
}

struct ErrorCase {
  const char* text;
  const char* message;
};

TEST(ExprScanner, UnfinishedTokensRaiseTheParseError) {
  const std::vector<ErrorCase> cases = {
      {"'abc", "Missing single quote after 'abc' in filter expression"},
      {"x = 'ab''", "Missing single quote after 'ab''' in filter expression"},
      {"\"abc", "Missing double quote after 'abc' in filter expression"},
      {"[Order Date", "Missing right bracket after 'Order Date' in filter expression"},
      {"A = 1 /* note", "Missing ending comment slash and asterisk in filter expression"},
      {"A /*/", "Missing ending comment slash and asterisk in filter expression"},
      {"A /* *", "Missing ending comment slash and asterisk in filter expression"},
  };
  for (const ErrorCase& c : cases) {
    TExpressionScanner scanner;
    scanner.SetErrorTable("VEHICULOS");
    scanner.SetExpression(c.text);
    try {
      // The work is done in the condition. Reaching the end token or the limit without an
      // exception leads to the failure below.
      for (int guard = 0; guard < 20 && scanner.NextToken() != tkEnd; ++guard) {
      }
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const EEngineError& e) {
      EXPECT_EQ(e.ErrorCode(), ENGINE_INVALIDFILTER) << c.text;
      EXPECT_EQ(e.ErrorDetail(), c.message);
      EXPECT_EQ(e.ErrorTable(), "VEHICULOS");
      // The full message puts the error number and the table name in front of the detail.
      EXPECT_EQ(
          std::string(e.what()),
          std::string("Table Engine Error # 10051 Filter error for the table 'VEHICULOS' - ") + c.message);
    }
  }
}

TEST(ExprScanner, ErrorSettingsOfAnSqlOwner) {
  TExpressionScanner scanner;
  scanner.SetErrorCode(ENGINE_SQLPARSE);
  scanner.SetErrorWhere("SQL statement");
  scanner.SetErrorDatabase("Maestro");
  scanner.SetExpression("SELECT 'x");
  // Reads SELECT outside the try block, so only the unfinished literal may raise the expected
  // error.
  scanner.NextToken();
  try {
    scanner.NextToken();
    ADD_FAILURE() << "no error";
  } catch (const EEngineError& e) {
    EXPECT_EQ(e.ErrorCode(), ENGINE_SQLPARSE);
    EXPECT_EQ(e.ErrorDatabase(), "Maestro");
    EXPECT_EQ(e.ErrorDetail(), "Missing single quote after 'x' in SQL statement");
  }
}

// The uncut message would have 28 characters up to the opening quote, 400 for the text and 22
// after it, 450 in all. The cut keeps the beginning, so the first 30 characters are the 28 and two
// z's.
TEST(ExprScanner, LongMessagesAreCutTo255Characters) {
  TExpressionScanner scanner;
  scanner.SetExpression("'" + std::string(400, 'z'));
  try {
    scanner.NextToken();
    ADD_FAILURE() << "no error";
  } catch (const EEngineError& e) {
    EXPECT_EQ(e.ErrorDetail().size(), 255u);
    EXPECT_EQ(e.ErrorDetail().substr(0, 30), "Missing single quote after 'zz");
  }
}

// Keywords match without regard to case, but only for a whole unquoted word: SELECTED does not
// match. Brackets turn the same word into a plain name, so a column may be called SELECT.
TEST(ExprScanner, KeywordsAndNames) {
  TExpressionScanner scanner;
  scanner.SetExpression("sElEcT [SELECT] 'SELECT' SELECTED");
  scanner.NextToken();
  EXPECT_TRUE(scanner.TokenIsKeyword("SELECT"));
  EXPECT_TRUE(scanner.TokenIsName());
  scanner.NextToken();
  EXPECT_FALSE(scanner.TokenIsKeyword("SELECT"));
  EXPECT_TRUE(scanner.TokenIsName());
  scanner.NextToken();
  EXPECT_FALSE(scanner.TokenIsKeyword("SELECT"));
  EXPECT_TRUE(scanner.TokenIs(tkSingleQuoted));
  scanner.NextToken();
  EXPECT_FALSE(scanner.TokenIsKeyword("SELECT"));
  scanner.NextToken();
  EXPECT_FALSE(scanner.TokenIsName());
  EXPECT_TRUE(scanner.TokenIs(tkEnd));
}

TEST(ExprScanner, PositionsAndMarkedText) {
  TExpressionScanner scanner;
  scanner.SetExpression("SELECT KM\r\n +  1 AS X");
  scanner.NextToken();  // SELECT
  scanner.NextToken();  // KM
  EXPECT_EQ(scanner.TokenStart(), 7u);
  EXPECT_EQ(scanner.Current(), 9u);
  EXPECT_EQ(scanner.PreviousEnd(), 6u);
  scanner.MarkStart();
  scanner.NextToken();  // +
  scanner.NextToken();  // 1
  scanner.NextToken();  // AS
  // The marked text runs from the start of the token current at MarkStart to the end of the token
  // before the current one, so AS is left out. The line break is dropped, while the two blanks
  // before 1 stay.
  EXPECT_EQ(scanner.GetMarkedText(), "KM +  1");
  scanner.SetExpression("'a''b' x");
  scanner.NextToken();
  // Positions count source characters, with the enclosing quotes and both halves of the doubled
  // one: 'a''b' covers 6, though its text has only 3.
  EXPECT_EQ(scanner.TokenEnd(), 6u);
  EXPECT_EQ(scanner.Current(), 6u);
}

TEST(ExprScanner, ClearDropsTheText) {
  TExpressionScanner scanner;
  EXPECT_EQ(scanner.TextSize(), 0u);
  scanner.SetExpression("abc");
  // Three characters plus the terminator. A scanner without a text reports 0 instead, before
  // SetExpression as well as after Clear.
  EXPECT_EQ(scanner.TextSize(), 4u);
  scanner.NextToken();
  scanner.Clear();
  EXPECT_EQ(scanner.TextSize(), 0u);
  EXPECT_EQ(scanner.Current(), 0u);
  EXPECT_EQ(scanner.TokenKind(), tkEnd);
  // Asking for a token without a text is allowed and gives the end token.
  EXPECT_EQ(scanner.NextToken(), tkEnd);
}

}  // namespace scanner_test
}  // namespace engine
