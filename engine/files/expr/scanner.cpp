/*
 * Splits the text of an expression into tokens, one per NextToken call, and raises an engine error
 * for an unclosed comment, quote or bracket. SetExpression must come first; it copies the text and
 * resets the positions. NextToken skips blanks and comments, chooses a scan by the first character
 * and records the token's kind, start and end. GetTokenText and TokenIsKeyword then read those
 * fields, so their answers hold only until the next call.
 */
#include "engine/files/expr/scanner.h"

#include "engine/files/string_warnings.h"
#include "engine/files/text/collation.h"
#include "engine/files/text/sql_text.h"

namespace engine {

namespace {

constexpr std::size_t kShortStringLength = 255;

// Zero is left out, so a zero character stops SkipBlanks and reaches NextToken as the end.
bool IsBlank(unsigned char c) { return c >= 1 && c <= 32; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsNameStart(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (c >= 128 && c <= 254);
}
bool IsNameChar(unsigned char c) { return IsNameStart(c) || IsDigit(c) || c == '!' || c == '$' || c == '@'; }
bool IsExponent(char c) { return c == 'E' || c == 'e'; }

std::string ShortString(std::string_view text) { return std::string(text.substr(0, kShortStringLength)); }

}  // namespace

void TExpressionScanner::SetErrorDatabase(std::string_view text) { error_database_ = ShortString(text); }
void TExpressionScanner::SetErrorTable(std::string_view text) { error_table_ = ShortString(text); }
void TExpressionScanner::SetErrorWhere(std::string_view text) { error_where_ = ShortString(text); }

// The scan loops have no exit of their own after calling this, so it must not return to them.
void TExpressionScanner::RaiseParseError(std::string_view message) const {
  SignalEngineError(
      error_code_,
      {.database = error_database_, .table = error_table_, .detail = message.substr(0, kShortStringLength)});
}

// Its "'" + text trips the compiler's false -Wrestrict (string_warnings.h).
GARVENTO_STRING_RESTRICT_OFF
std::string TExpressionScanner::QuotedToken() const { return "'" + GetTokenText() + "'"; }
GARVENTO_STRING_RESTRICT_ON

void TExpressionScanner::Clear() {
  // text_size_ counts one more than the characters, so zero means no expression is set, while an
  // empty one has size 1.
  if (text_size_ == 0) return;
  std::string().swap(text_);
  text_size_ = 0;
  current_ = 0;
  token_start_ = 0;
  token_kind_ = tkEnd;
  token_end_ = 0;
  marked_start_ = 0;
  previous_end_ = 0;
}

void TExpressionScanner::SetExpression(std::string_view text) {
  // This releases the old text before the copy below, so `text` must not view this scanner's own
  // text_.
  Clear();
  // NextToken takes a zero character as the end, so nothing after the first one is kept.
  const std::size_t zero = text.find('\0');
  if (zero != std::string_view::npos) text = text.substr(0, zero);
  text_.assign(text);
  text_size_ = text_.size() + 1;
  current_ = 0;
  token_start_ = 0;
  token_kind_ = tkEnd;
  token_end_ = 0;
  marked_start_ = 0;
  previous_end_ = 0;
}

void TExpressionScanner::SkipBlanks() {
  while (IsBlank(static_cast<unsigned char>(At(current_)))) ++current_;
}

void TExpressionScanner::SkipBlanksAndComments() {
  for (;;) {
    SkipBlanks();
    if (At(current_) != '/' || At(current_ + 1) != '*') return;
    std::size_t position = current_ + 2;
    while (!(At(position) == '*' && At(position + 1) == '/')) {
      if (position >= text_.size())
        RaiseParseError("Missing ending comment slash and asterisk in " + error_where_);
      ++position;
    }
    current_ = position + 2;
  }
}

void TExpressionScanner::ScanNumber(std::size_t& position, std::uint8_t& kind) const {
  while (IsDigit(static_cast<unsigned char>(At(position)))) ++position;
  kind = tkInteger;
  for (;;) {
    const char c = At(position);
    // A sign belongs to the number only straight after an exponent letter: "1.5E+3" is one
    // tkFloat, while "1-2" stops at the minus and yields tkInteger "1".
    const bool sign_after_exponent = (c == '+' || c == '-') && IsExponent(At(position - 1));
    if (!IsDigit(static_cast<unsigned char>(c)) && c != '.' && !IsExponent(c) && !sign_after_exponent) return;
    ++position;
    kind = tkFloat;
  }
}

void TExpressionScanner::ScanQuoted(std::size_t& position, char quote) const {
  const std::size_t start = position;
  ++position;
  for (;;) {
    if (position >= text_.size()) {
      RaiseParseError(
          std::string(quote == '\'' ? "Missing single quote after '" : "Missing double quote after '") +
          text_.substr(start + 1) + "' in " + error_where_);
    }
    if (text_[position] == quote) {
      // A doubled quote is content and is stepped over as a pair; a single one closes the literal,
      // and position ends just past it.
      if (At(position + 1) != quote) {
        ++position;
        return;
      }
      position += 2;
    } else {
      ++position;
    }
  }
}

void TExpressionScanner::ScanBracketed(std::size_t& position) const {
  const std::size_t close = text_.find(']', position + 1);
  if (close == std::string::npos) {
    RaiseParseError("Missing right bracket after '" + text_.substr(position + 1) + "' in " + error_where_);
  }
  position = close + 1;
}

std::uint8_t TExpressionScanner::NextToken() {
  // Taken before blanks are skipped, so it is the end of the preceding token, which GetMarkedText
  // uses.
  previous_end_ = current_;
  SkipBlanksAndComments();
  token_start_ = current_;
  std::size_t position = current_;
  std::uint8_t kind;
  const auto c = static_cast<unsigned char>(At(position));
  if (c == 0) {
    // The position doesn't advance, so further calls return tkEnd again.
    kind = tkEnd;
  } else if (IsNameStart(c)) {
    kind = tkIdentifier;
    while (IsNameChar(static_cast<unsigned char>(At(position)))) ++position;
  } else if (c == '#') {
    kind = tkCharConstant;
    ++position;
    while (IsDigit(static_cast<unsigned char>(At(position)))) ++position;
  } else if (c == '\'' || c == '"') {
    kind = c == '\'' ? tkSingleQuoted : tkDoubleQuoted;
    ScanQuoted(position, static_cast<char>(c));
  } else if (c == '[') {
    kind = tkBracketName;
    ScanBracketed(position);
  } else if (IsDigit(c)) {
    ScanNumber(position, kind);
  } else if (c == '.' && IsDigit(static_cast<unsigned char>(At(position + 1)))) {
    kind = tkFloat;
    ++position;
    // Unlike ScanNumber, a second point ends this token: ".5.2" gives ".5" and then ".2".
    for (;;) {
      const char d = At(position);
      const bool sign_after_exponent = (d == '+' || d == '-') && IsExponent(At(position - 1));
      if (!IsDigit(static_cast<unsigned char>(d)) && !IsExponent(d) && !sign_after_exponent) break;
      ++position;
    }
  } else {
    // Any other character is its own kind, so '(' gives 40 and "<=" arrives as two tokens.
    kind = c;
    ++position;
  }
  token_end_ = position;
  current_ = position;
  token_kind_ = kind;
  return kind;
}

std::string TExpressionScanner::GetTokenText() const {
  switch (token_kind_) {
    case tkEnd:
      return {};
    case tkSingleQuoted:
    case tkDoubleQuoted:
    case tkBracketName: {
      // Drops the two delimiters: 'it''s' spans 7 characters, leaving the 5 of it''s for the quote
      // collapsing.
      const std::string_view inner =
          std::string_view(text_).substr(token_start_ + 1, token_end_ - token_start_ - 2);
      const char quote = token_kind_ == tkSingleQuoted ? '\'' : token_kind_ == tkDoubleQuoted ? '"' : '\0';
      return CollapseDoubledQuotes(quote, inner);
    }
    default:
      return CollapseDoubledQuotes('\0',
                                   std::string_view(text_).substr(token_start_, current_ - token_start_));
  }
}

bool TExpressionScanner::TokenIsKeyword(std::string_view word) const {
  // Quoted and bracketed names have other kinds, so [AND] never matches a keyword.
  if (token_kind_ != tkIdentifier) return false;
  const std::size_t length = current_ - token_start_;
  if (length != word.size()) return false;
  for (std::size_t i = 0; i < length; ++i) {
    if (UpperCaseChar(text_[token_start_ + i]) != UpperCaseChar(word[i])) return false;
  }
  return true;
}

std::string TExpressionScanner::GetMarkedText() const {
  // The current token is left out: with the mark at 0 in "a + b )" and ")" just read,
  // previous_end_ is 5 and the text is "a + b".
  if (previous_end_ <= marked_start_) return {};
  return RemoveLineBreaks(std::string_view(text_).substr(marked_start_, previous_end_ - marked_start_));
}

}  // namespace engine
