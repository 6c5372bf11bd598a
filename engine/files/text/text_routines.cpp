// Text routines behind TRIM, POS, OCCURS and REPLACE, the LIKE match, and
// the small text helpers of the expression scanner and the upgrade.
#include <cstring>

#include "engine/files/text/collation.h"
#include "engine/files/text/sql_text.h"

namespace engine {

namespace {

// A view ends at its first zero byte, like the zero-terminated texts the
// evaluator passes.
std::string_view TextBeforeZero(std::string_view text) {
  const auto zero = text.find('\0');
  return zero == std::string_view::npos ? text : text.substr(0, zero);
}

}  // namespace

// ---------------------------------------------------------------- LIKE

bool LikeMatch(std::uint16_t language_id, std::uint16_t sort_id, std::string_view value,
               std::string_view pattern) {
  value = TextBeforeZero(value);
  pattern = TextBeforeZero(pattern);
  constexpr std::size_t kUnset = std::string_view::npos;
  std::size_t v = 0, p = 0;
  std::size_t star_p = kUnset, star_v = kUnset;  // the remembered "%" and value place
  for (;;) {
    // 1. The rest of the pattern is only "%" characters.
    if (p < pattern.size() && pattern.find_first_not_of('%', p) == std::string_view::npos) return true;
    bool mismatch = false;
    if (v == value.size()) {
      // 2. The value is used up.
      if (p == pattern.size()) return true;
      if (star_p == kUnset || star_v >= value.size()) return false;
      mismatch = true;
    } else if (p == pattern.size()) {
      mismatch = true;  // the pattern ended before the value
    } else if (pattern[p] == '%') {
      // 3. Remember the place and let "%" take nothing for now.
      star_p = p;
      star_v = v;
      ++p;
      continue;
    } else if (pattern[p] == '_' ||
               CompareCharLocale(language_id, sort_id, static_cast<std::uint8_t>(pattern[p]),
                                 static_cast<std::uint8_t>(value[v])) == 0) {
      // 4. One character matched.
      ++p;
      ++v;
      continue;
    } else {
      mismatch = true;
    }
    // 5. Let the remembered "%" take one more character, or fail.
    if (mismatch) {
      if (star_p == kUnset) return false;
      p = star_p;
      v = star_v + 1;
      star_p = star_v = kUnset;
    }
  }
}

// ---------------------------------------------------------------- trimming

void TrimLeftChar(std::string& text, char c) {
  const auto first = text.find_first_not_of(c);
  text.erase(0, first == std::string::npos ? text.size() : first);
}

void TrimRightChar(std::string& text, char c) {
  const auto last = text.find_last_not_of(c);
  text.erase(last == std::string::npos ? 0 : last + 1);
}

void TrimChar(std::string& text, char c) {
  TrimRightChar(text, c);
  TrimLeftChar(text, c);
}

// ---------------------------------------------------------------- searching and replacing

std::size_t TextPosition(std::string_view part, std::string_view text) {
  if (part.empty() || text.empty()) return 0;
  const auto at = text.find(part);
  return at == std::string_view::npos ? 0 : at + 1;
}

std::size_t CountOccurrences(std::string_view part, std::string_view text) {
  if (part.empty()) return 0;
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size()))
    ++count;
  return count;
}

std::size_t ReplacedLength(std::string_view search, std::string_view replacement, std::string_view text) {
  const std::size_t count = CountOccurrences(search, text);
  // Computed without unsigned wrap-around when the replacement is shorter.
  return text.size() - count * search.size() + count * replacement.size();
}

std::string ReplaceAll(std::string_view search, std::string_view replacement, std::string_view text) {
  if (search.empty() || search == replacement) return std::string(text);
  std::string result;
  result.reserve(ReplacedLength(search, replacement, text));
  std::size_t from = 0;
  for (auto at = text.find(search); at != std::string_view::npos; at = text.find(search, from)) {
    result.append(text.substr(from, at - from));
    result.append(replacement);
    from = at + search.size();
  }
  result.append(text.substr(from));
  return result;
}

std::size_t LastPos(std::string_view part, std::string_view text) {
  if (part.empty() || text.empty()) return 0;
  const auto at = text.rfind(part);
  return at == std::string_view::npos ? 0 : at + 1;
}

// ---------------------------------------------------------------- small helpers

std::string CollapseDoubledQuotes(char quote, std::string_view text) {
  auto collapses = [quote](char c) {
    if (quote == '\'' || quote == '"') return c == quote;
    return c == '\'' || c == '"';
  };
  std::string result(text);
  // From the end: a pair becomes one and the scan goes on before the pair,
  // so a run of four quotes gives two.
  std::size_t i = result.size();
  while (i >= 2) {
    if (collapses(result[i - 1]) && result[i - 2] == result[i - 1]) {
      result.erase(i - 1, 1);
      i -= 2;
    } else {
      --i;
    }
  }
  return result;
}

std::string RemoveLineBreaks(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (char c : text)
    if (c != '\r' && c != '\n') result.push_back(c);
  return result;
}

std::string PadLeft(std::string_view text, std::size_t width, char c) {
  std::string result;
  if (text.size() < width) result.assign(width - text.size(), c);
  result.append(text);
  return result;
}

std::string LeftStr(std::string_view text, std::size_t count) { return std::string(text.substr(0, count)); }

std::string RightStr(std::string_view text, std::size_t count) {
  return std::string(count >= text.size() ? text : text.substr(text.size() - count));
}

void SplitBySpaces(std::string_view text, std::vector<std::string>& list) {
  list.clear();
  std::size_t from = 0;
  for (auto at = text.find(' '); at != std::string_view::npos; at = text.find(' ', from)) {
    list.emplace_back(text.substr(from, at - from));
    from = at + 1;
  }
  list.emplace_back(text.substr(from));
}

std::string CutToken(std::string& text, std::string_view separator) {
  const auto at = separator.empty() ? std::string::npos : text.find(separator);
  std::string token;
  if (at == std::string::npos) {
    token.swap(text);
  } else {
    token = text.substr(0, at);
    text.erase(0, at + separator.size());
  }
  return token;
}

}  // namespace engine
