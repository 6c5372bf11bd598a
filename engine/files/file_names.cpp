/*
 * Folds, compares and matches file names one byte at a time, with case rules taken from a fixed
 * Windows-1252 mapping and not from the process's locale. The comparisons and the mask matcher all
 * fold through AnsiUpperByte, so they agree on which letters are equal. Blanks are trimmed only in
 * SameFileNameText; the mask matcher takes its name and mask as they come. The functions share no
 * state.
 */
#include "engine/files/file_names.h"

#include <cstdint>
#include <vector>

namespace engine {

std::string TrimBlanks(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return std::string(text.substr(begin, end - begin));
}

unsigned char AnsiUpperByte(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  switch (c) {
    case 0x9A:
      return 0x8A;  // s caron
    case 0x9C:
      return 0x8C;  // oe
    case 0x9E:
      return 0x8E;  // z caron
    case 0xFF:
      return 0x9F;  // y diaeresis
    default:
      break;
  }
  // These letters lie 32 above their capitals, as 0xE9 does above 0xC9. 0xF7 is the division sign,
  // and subtracting 32 would turn it into the multiplication sign.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
  return c;
}

std::string AnsiUpperText(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(AnsiUpperByte(static_cast<unsigned char>(c)));
  return out;
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AnsiUpperByte(static_cast<unsigned char>(a[i])) != AnsiUpperByte(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

bool SameFileNameText(std::string_view a, std::string_view b) {
  return SameTextIgnoringCase(TrimBlanks(a), TrimBlanks(b));
}

bool MatchFileMask(std::string_view name, std::string_view mask, bool question_mark_wild) {
  if (mask == "*") return true;
  // memo[i * (m + 1) + j]: 0 unknown, 1 no, 2 yes for name[i..] against mask[j..].
  const std::size_t n = name.size();
  const std::size_t m = mask.size();
  // The extra row and column stand for the used-up name and mask. Both loops run downwards, so the
  // cells a step reads, at i + 1 or j + 1, are already filled.
  std::vector<std::uint8_t> memo((n + 1) * (m + 1), 0);
  // Iterative evaluation from the ends, so a long mask of stars cannot blow
  // the stack or take exponential time.
  for (std::size_t i = n + 1; i-- > 0;) {
    for (std::size_t j = m + 1; j-- > 0;) {
      bool result;
      const std::string_view rest_mask = mask.substr(j);
      if (rest_mask == "*") {
        result = true;
      } else if (i == n) {
        result = (j == m);
      } else if (j < m && mask[j] == '*') {
        // The star either ends here (next mask character, same name position) or swallows one
        // character and stays. For "ab.c" against "*.C" it swallows "a" and "b", then ends at the
        // dot.
        result = memo[i * (m + 1) + j + 1] == 2 || memo[(i + 1) * (m + 1) + j] == 2;
      } else if (j < m && ((question_mark_wild && mask[j] == '?') ||
                           AnsiUpperByte(static_cast<unsigned char>(name[i])) ==
                               AnsiUpperByte(static_cast<unsigned char>(mask[j])))) {
        result = memo[(i + 1) * (m + 1) + j + 1] == 2;
      } else {
        result = false;
      }
      memo[i * (m + 1) + j] = result ? 2 : 1;
    }
  }
  return memo[0] == 2;
}

}  // namespace engine
