// Primaries: parenthesised expressions, constants, column names (plain,
// bracketed, with a correlation name), the all-columns symbol, parameters and
// the constant keywords. Function keywords are in parser_functions.cpp.
#include <charconv>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/files/expr/parser.h"
#include "engine/files/expr/parser_internal.h"
#include "engine/files/expr/sql_hooks.h"
#include "engine/files/string_warnings.h"
#include "engine/files/support.h"

namespace engine {

namespace {

// The table name of a correlation written as a file name: no directory part,
// no ".DAT" extension.
std::string CorrelationTableName(std::string_view correlation) {
  // Delimiters are normalised before the directory part is cut off; the correlation sub/orders.DAT
  // gives orders.
  return ExtractFileNameNoExt(NormalizePathDelimiters(correlation), ".DAT");
}

}  // namespace

// Its messages built with "+" trip the compiler's false -Wrestrict
// (string_warnings.h).
GARVENTO_STRING_RESTRICT_OFF
TExpressionParser::TParsed TExpressionParser::Primary(TParseFlags flags) {
  // The guard lives until this call returns or throws, so nested parentheses and function
  // arguments add up: ((a)) counts three levels. It has to come before any recursion, so that the
  // limit is met before the stack runs out.
  TNestingGuard nesting(*this);
  switch (TokenKind()) {
    case '(': {
      NextToken();
      // Expression restarts at the loosest level, and its tree is returned as it is: parentheses
      // leave no node of their own, only the grouping.
      TParsed inner = Expression(flags);
      Expect(')', "Right parentheses expected, instead found '");
      return inner;
    }
    case tkInteger:
    case tkFloat:
      return NumberConstant();
    case tkCharConstant:
      return CharacterConstant();
    case tkSingleQuoted:
    case tkDoubleQuoted:
    case tkBracketName:
      return NameOrString(flags);
    // A star gets here only where an operand is expected; after an operand Multiplicative has
    // already taken it as the multiply sign.
    case '*': {
      if ((flags & pfAllColumns) == 0) {
        RaiseParseError("* (all columns) symbol is not allowed in " + ErrorWhere());
      }
      TParsed parsed = NewNode(ekColumn, opNone, "*");
      parsed.node->ColumnName = "*";
      NextToken();
      return parsed;
    }
    case '?':
      return Parameter(flags);
    case tkIdentifier:
      return IdentifierOrKeyword(flags);
    default:
      RaiseParseError("Unknown or unexpected symbol " + QuotedToken() + " found in " + ErrorWhere());
  }
}
GARVENTO_STRING_RESTRICT_ON

TExpressionParser::TParsed TExpressionParser::NumberConstant() {
  const std::string text = GetTokenText();
  TParsed parsed = NewNode(ekConstant, opNone, text);
  const char* first = text.data();
  const char* last = first + text.size();
  bool done = false;
  if (TokenIs(tkInteger)) {
    std::int64_t value = 0;
    // An integer too large for 64 bits, such as 9223372036854775808, sets error and falls through
    // to the float conversion below.
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc() && end == last) {
      // 2147483647 is stored as a 32-bit integer and 2147483648 as a large one. Only the upper
      // bound is tested because Unary takes the minus sign; -2147483648 is therefore a negated
      // large integer.
      if (value <= std::numeric_limits<std::int32_t>::max()) {
        parsed.node->SetIntegerValue(static_cast<std::int32_t>(value));
      } else {
        parsed.node->SetLargeIntValue(value);
      }
      done = true;
    }
  }
  if (!done) {
    double value = 0;
    if (!TryTextToFloat(text, '.', value)) {
      RaiseParseError("Constant '" + text + "' is not a valid number  in " + ErrorWhere());
    }
    parsed.node->SetFloatValue(value);
  }
  NextToken();
  return parsed;
}

TExpressionParser::TParsed TExpressionParser::CharacterConstant() {
  const std::string digits = GetTokenText().substr(1);
  unsigned code = 0;
  bool valid = !digits.empty();
  for (const char c : digits) {
    code = code * 10 + static_cast<unsigned>(c - '0');
    // Testing after each digit keeps code from overflowing on a long run: #256 goes 2, 25, 256 and
    // stops. A lone # has no digits and starts out invalid, while #65 gives the one-character
    // string A.
    if (code > 255) {
      valid = false;
      break;
    }
  }
  if (!valid) {
    RaiseParseError("Character constants (#) must be within the range of 0 to 255 in " + ErrorWhere());
  }
  TParsed parsed = NewNode(ekConstant, opNone, digits);
  parsed.node->SetStringValue(std::string(1, static_cast<char>(code)));
  NextToken();
  return parsed;
}

// What follows decides the meaning, so the text is kept while the parser moves one token on.
// Before a dot, quoted or bracketed text is a correlation name; otherwise brackets make a column
// and quotes of either kind a string constant.
TExpressionParser::TParsed TExpressionParser::NameOrString(TParseFlags flags) {
  const bool bracketed = TokenIs(tkBracketName);
  std::string text = GetTokenText();
  NextToken();
  if (TokenIs('.')) return CorrelatedColumn(flags, text);
  if (bracketed) {
    TParsed parsed = NewNode(ekColumn, opNone, text);
    parsed.node->ColumnName = std::move(text);
    return parsed;
  }
  TParsed parsed = NewNode(ekConstant, opNone, text);
  parsed.node->SetStringValue(text);
  // The empty string is the NULL constant.
  if (text.empty()) parsed.node->IsNull = 1;
  return parsed;
}

// Entered on the dot. The node's text keeps the correlation as written, ColumnName gets the bare
// name or *, and TableName the reduced file name. Only one dot is read, so a further one is left
// for the caller.
TExpressionParser::TParsed TExpressionParser::CorrelatedColumn(TParseFlags flags,
                                                               const std::string& correlation) {
  NextToken();  // the dot
  std::string name;
  if (TokenIsName()) {
    name = GetTokenText();
  } else if (TokenIs('*')) {
    if ((flags & pfAllColumns) == 0) {
      RaiseParseError("* (all columns) symbol is not allowed in " + ErrorWhere());
    }
    name = "*";
  } else {
    RaiseFound(
        "Symbol or string expression expected after table correlation name separator '.', instead found '");
  }
  NextToken();
  TParsed parsed = NewNode(ekColumn, opNone, correlation + "." + name);
  parsed.node->ColumnName = std::move(name);
  parsed.node->TableName = CorrelationTableName(correlation);
  return parsed;
}

TExpressionParser::TParsed TExpressionParser::Parameter(TParseFlags flags) {
  if ((flags & pfParameters) == 0) RaiseParseError("Parameters are not allowed in " + ErrorWhere());
  TParsed parsed = NewNode(ekConstant, opNone, "?");
  parsed.node->IsParameter = 1;
  // Parameters are registered in the order their signs are read. Without a statement the node is
  // still built, but it is registered nowhere.
  if (statement_ != nullptr) statement_->AddParameter(*parsed.node);
  NextToken();
  return parsed;
}

// The order of the tests matters: functions, then constant keywords, then columns. A bare NULL or
// TRUE is thus never a column, while [NULL] is one.
TExpressionParser::TParsed TExpressionParser::IdentifierOrKeyword(TParseFlags flags) {
  TParsed parsed;
  if (TryFunction(flags, parsed)) return parsed;

  if (TokenIsKeyword("TRUE") || TokenIsKeyword("FALSE")) {
    parsed = NewNode(ekConstant, opNone, GetTokenText());
    parsed.node->SetBooleanValue(TokenIsKeyword("TRUE"));
    NextToken();
    return parsed;
  }
  if (TokenIsKeyword("NULL")) {
    parsed = NewNode(ekConstant, opNone, GetTokenText());
    parsed.node->IsNull = 1;
    NextToken();
    return parsed;
  }
  if (TokenIsKeyword("CURRENT_DATE")) return ClockConstant(dtDate, "CURRENT_DATE");
  if (TokenIsKeyword("CURRENT_TIME")) return ClockConstant(dtTime, "CURRENT_TIME");
  if (TokenIsKeyword("CURRENT_TIMESTAMP")) return ClockConstant(dtTimeStamp, "CURRENT_TIMESTAMP");

  std::string name = GetTokenText();
  NextToken();
  // TryFunction has already dealt with the known functions, so a parenthesis after any other word
  // means an unknown one.
  if (TokenIs('(')) RaiseParseError("Unknown or unexpected function '" + name + "' found in " + ErrorWhere());
  if (TokenIs('.')) return CorrelatedColumn(flags, name);
  parsed = NewNode(ekColumn, opNone, name);
  parsed.node->ColumnName = std::move(name);
  return parsed;
}

// The clock is read during parsing and its value stored in the node, so the constant carries the
// moment of the parse, not of the evaluation. Each such keyword reads clock_ anew.
TExpressionParser::TParsed TExpressionParser::ClockConstant(std::uint8_t data_type,
                                                            std::string_view keyword) {
  TParsed parsed = NewNode(ekConstant, opNone, GetTokenText());
  const TEngineTimeStamp now = clock_();
  TEngineDate date = 0;
  TEngineTime time = 0;
  TrySplitTimeStamp(now, date, time);
  if (data_type == dtDate) {
    parsed.node->SetDateValue(date);
  } else if (data_type == dtTime) {
    parsed.node->SetTimeValue(time);
  } else {
    parsed.node->SetTimeStampValue(MakeTimeStamp(date, time));
  }
  NextToken();
  // Empty parentheses are optional: CURRENT_DATE and CURRENT_DATE() give the same kind of
  // constant.
  if (TokenIs('(')) {
    NextToken();
    Expect(')', "Right parentheses expected after first " + std::string(keyword) +
                    " function parentheses, instead found '");
  }
  return parsed;
}

}  // namespace engine
