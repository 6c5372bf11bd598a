// The parser's life, its public entries and the helpers every grammar level
// shares.
#include "engine/files/expr/parser.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <exception>
#include <utility>

#include "engine/files/expr/parser_internal.h"
#include "engine/files/expr/sql_hooks.h"

namespace engine {

// Reads the system clock once and derives both the seconds and the milliseconds from that reading,
// so the two cannot fall on different sides of a second.
TEngineTimeStamp LocalNowTimeStamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  TEngineDate date = 0;
  TEngineTime time = 0;
  // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
  TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, date);
  // A leap second (tm_sec 60) counts as the last millisecond of its minute.
  const int second = std::min(local.tm_sec, 59);
  TryEncodeTime(local.tm_hour, local.tm_min, second, static_cast<int>(milliseconds < 0 ? 0 : milliseconds),
                time);
  return MakeTimeStamp(date, time);
}

TExpressionParser::TExpressionParser() : clock_(LocalNowTimeStamp) {}

TExpressionParser::TExpressionParser(TQueryStatement& statement)
    : statement_(&statement), clock_(LocalNowTimeStamp) {}

TExpressionParser::~TExpressionParser() { Clear(); }

void TExpressionParser::SetClock(TParserClock clock) {
  // Calling an empty std::function throws, so an empty clock brings back the default one.
  clock_ = clock ? std::move(clock) : TParserClock(LocalNowTimeStamp);
}

// ---- public entries ----

#define ENGINE_PARSER_ENTRY(Name, Level)                    \
  TExpTokenPtr TExpressionParser::Name(TParseFlags flags) { \
    TParameterRollback rollback(*this);                     \
    return Level(flags).node;                               \
  }

// Each entry sets up the parameter rollback before running its grammar level, so it covers a
// failure anywhere below. The depth is dropped on return; only the private levels pass it on.
ENGINE_PARSER_ENTRY(ParseExpression, Expression)
ENGINE_PARSER_ENTRY(ParseAnd, AndTerm)
ENGINE_PARSER_ENTRY(ParseNot, NotTerm)
ENGINE_PARSER_ENTRY(ParseComparison, Comparison)
ENGINE_PARSER_ENTRY(ParseAdditive, Additive)
ENGINE_PARSER_ENTRY(ParseMultiplicative, Multiplicative)
ENGINE_PARSER_ENTRY(ParseUnary, Unary)
ENGINE_PARSER_ENTRY(ParsePrimary, Primary)

#undef ENGINE_PARSER_ENTRY

bool TExpressionParser::ParseDataType(TExpToken& node, TParseFlags flags, bool allow_missing) {
  // The depth of the size arguments is discarded, as no parent subtree is being measured here.
  TParameterRollback rollback(*this);
  int argument_depth = 0;
  return ReadDataType(node, flags, allow_missing, argument_depth);
}

TExpTokenPtr TExpressionParser::ParseCompleteExpression(TParseFlags flags) {
  TParameterRollback rollback(*this);
  TParsed parsed = Expression(flags);
  // Checked while the rollback is still in scope, so parameters of an expression that parsed well
  // are also withdrawn when something follows it, as in "a = 1 b".
  if (!TokenIs(tkEnd))
    RaiseParseError("Unknown or unexpected symbol " + QuotedToken() + " found in " + ErrorWhere());
  return std::move(parsed.node);
}

TExpTokenPtr TExpressionParser::ParseFilter(std::string_view text) {
  // The grammar starts at the current token, so the text must be set and its first token read
  // beforehand.
  SetExpression(text);
  NextToken();
  return ParseCompleteExpression(kFilterParseFlags);
}

// ---- helpers ----

void TExpressionParser::RaiseFound(std::string_view prefix) const {
  // Only the closing quote is added here; the caller's prefix has to end with the opening one.
  RaiseParseError(std::string(prefix) + GetTokenText() + "' in " + ErrorWhere());
}

void TExpressionParser::RaiseTooDeep() const {
  RaiseParseError("Expression nested too deeply in " + ErrorWhere());
}

TExpressionParser::TParsed TExpressionParser::NewNode(TExpTokenKind kind, std::uint8_t op,
                                                      std::string text) const {
  TParsed parsed{NewExpToken(), 1};
  parsed.node->Kind = kind;
  parsed.node->OpCode = op;
  parsed.node->Text = std::move(text);
  return parsed;
}

// Keeps the parent one deeper than its deepest child: children of depth 3 and 1 give 4. A child
// already at kMaxExpressionDepth raises, since its parent would exceed the limit.
void TExpressionParser::NoteChildDepth(TParsed& parent, int child_depth) const {
  if (child_depth >= kMaxExpressionDepth) RaiseTooDeep();
  parent.depth = std::max(parent.depth, child_depth + 1);
}

void TExpressionParser::AttachLeft(TParsed& parent, TParsed child) const {
  // Checked before the child is attached; if this raises, the by-value child is released with the
  // call.
  NoteChildDepth(parent, child.depth);
  parent.node->SetLeft(std::move(child.node));
}

void TExpressionParser::AttachRight(TParsed& parent, TParsed child) const {
  NoteChildDepth(parent, child.depth);
  parent.node->SetRight(std::move(child.node));
}

void TExpressionParser::AttachArgument(TParsed& parent, TParsed child) const {
  NoteChildDepth(parent, child.depth);
  parent.node->AddArgument(std::move(child.node));
}

// Every operator adds a level above its operands. With plain names, a + b has depth 2 and a + b +
// c, grouped to the left, has depth 3, so a long chain without parentheses also uses up the
// nesting limit.
TExpressionParser::TParsed TExpressionParser::Binary(TParsed left, std::uint8_t op, std::string text,
                                                     TParsed right, std::uint8_t data_type) const {
  TParsed parsed = NewNode(ekBinaryOperator, op, std::move(text));
  parsed.node->DataType = data_type;
  AttachLeft(parsed, std::move(left));
  AttachRight(parsed, std::move(right));
  return parsed;
}

void TExpressionParser::Expect(unsigned char kind, std::string_view prefix) {
  // RaiseFound does not return, and the scanner has not moved yet, so the message names the
  // offending token.
  if (!TokenIs(kind)) RaiseFound(prefix);
  NextToken();
}

void TExpressionParser::ExpectKeyword(std::string_view word, std::string_view prefix) {
  if (!TokenIsKeyword(word)) RaiseFound(prefix);
  NextToken();
}

}  // namespace engine
