// The scanner under the expression parser: the parser's private copy of the
// expression text, the current token, and the error settings with which every
// parse error is raised.
//
// Token kinds: 0 the end of the text, 1 an identifier, 2 a bracketed name
// [...], 3 a string in apostrophes, 4 a string in double-quote characters,
// 5 a character constant #n, 6 an integer number, 7 a floating-point number;
// any other kind is a single symbol character and the kind is its code
// ("(" is 40, "*" 42, "?" 63 ...). Numbers are only scanned here; whether a
// token such as 1.2.3 or 1e is a valid number is decided by the parser.
//
// Blanks are the characters 1 to 32; comments run from /* to */. Text is
// Windows-1252 bytes and ends at its first zero byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/errors.h"

namespace engine {

enum TScanTokenKind : std::uint8_t {
  tkEnd = 0,
  tkIdentifier = 1,
  tkBracketName = 2,
  tkSingleQuoted = 3,
  tkDoubleQuoted = 4,
  tkCharConstant = 5,
  tkInteger = 6,
  tkFloat = 7,
};

class TExpressionScanner {
 public:
  TExpressionScanner() = default;
  TExpressionScanner(const TExpressionScanner&) = delete;
  TExpressionScanner& operator=(const TExpressionScanner&) = delete;
  virtual ~TExpressionScanner() = default;

  // ---- error settings (set by the owner before parsing) ----
  // The code raised for every parse error: 10051 for filters, 11949 for SQL.
  TEngineErrorCode ErrorCode() const { return error_code_; }
  void SetErrorCode(TEngineErrorCode code) { error_code_ = code; }
  const std::string& ErrorDatabase() const { return error_database_; }
  void SetErrorDatabase(std::string_view text);
  const std::string& ErrorTable() const { return error_table_; }
  void SetErrorTable(std::string_view text);
  // The words that end every message after " in ": "filter expression",
  // "SQL statement".
  const std::string& ErrorWhere() const { return error_where_; }
  void SetErrorWhere(std::string_view text);

  // Raises the parse error: ErrorCode with ErrorDatabase, ErrorTable and the
  // message (cut to 255 characters) as the detail text.
  [[noreturn]] void RaiseParseError(std::string_view message) const;
  // The quoted token text of a message: "'" + GetTokenText() + "'".
  std::string QuotedToken() const;

  // ---- text ----
  // Drops the held text and puts the scanner back to its start.
  void Clear();
  // Takes a private copy of the text (up to its first zero byte) and puts the
  // scanner at its start with token kind 0; the owner then calls NextToken.
  void SetExpression(std::string_view text);
  // Size of the held text with its terminating zero; 0 when none is held.
  std::size_t TextSize() const { return text_size_; }
  const std::string& Text() const { return text_; }

  // ---- scanner ----
  // Reads the next token and returns its kind.
  std::uint8_t NextToken();
  // The current token's text: quoted strings and bracketed names without
  // their delimiters; a doubled apostrophe in an apostrophe string, a doubled
  // double quote in a double-quote string, and both kinds of doubled quote in
  // every other token reduced to one. Empty at the end of the text.
  std::string GetTokenText() const;
  bool TokenIs(unsigned char kind) const { return token_kind_ == kind; }
  bool TokenIsName() const { return token_kind_ >= tkIdentifier && token_kind_ <= tkDoubleQuoted; }
  // An identifier (never a bracketed or quoted word) equal to `word`,
  // ignoring case.
  bool TokenIsKeyword(std::string_view word) const;
  void SkipBlanks();
  // Blanks and /* ... */ comments; an unfinished comment raises.
  void SkipBlanksAndComments();
  void MarkStart() { marked_start_ = token_start_; }
  // The text from the marked token's start to the end of the token before the
  // current one, without carriage returns and line feeds.
  std::string GetMarkedText() const;

  std::uint8_t TokenKind() const { return token_kind_; }
  std::size_t Current() const { return current_; }
  std::size_t TokenStart() const { return token_start_; }
  std::size_t TokenEnd() const { return token_end_; }
  std::size_t MarkedStart() const { return marked_start_; }
  std::size_t PreviousEnd() const { return previous_end_; }

 private:
  char At(std::size_t position) const { return position < text_.size() ? text_[position] : '\0'; }
  void ScanNumber(std::size_t& position, std::uint8_t& kind) const;
  void ScanQuoted(std::size_t& position, char quote) const;
  void ScanBracketed(std::size_t& position) const;

  TEngineErrorCode error_code_ = ENGINE_INVALIDFILTER;
  std::string error_database_;
  std::string error_table_;
  std::string error_where_ = "filter expression";

  std::string text_;
  std::size_t text_size_ = 0;
  std::size_t current_ = 0;
  std::size_t token_start_ = 0;
  std::uint8_t token_kind_ = tkEnd;
  std::size_t token_end_ = 0;
  std::size_t marked_start_ = 0;
  std::size_t previous_end_ = 0;
};

}  // namespace engine
