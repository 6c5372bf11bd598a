// Case mapping of Windows-1252 text: simple (one character to one character)
// Unicode case mapping, the same for every locale.
#include <array>

#include <unicode/uchar.h>

#include "engine/files/text/codepage.h"
#include "engine/files/text/collation.h"

namespace engine {
namespace {

// Upper and lower case mappings are computed once for the 256 byte values, and the functions below
// then only look bytes up. Each entry goes from byte to Unicode, through ICU's simple mapping and
// back to a byte, so a text never changes length.
struct TCaseTables {
  std::array<char, 256> upper{};
  std::array<char, 256> lower{};

  TCaseTables() {
    for (int i = 0; i < 256; ++i) {
      const auto byte = static_cast<unsigned char>(i);
      const UChar32 cp = AnsiToUnicode(byte);
      // Byte 0xFF is U+00FF, whose upper case U+0178 returns as 0x9F. Byte 0xB5 maps to U+039C,
      // which has no byte, so value_or keeps 0xB5.
      upper[i] = static_cast<char>(UnicodeToAnsi(static_cast<char32_t>(u_toupper(cp))).value_or(byte));
      lower[i] = static_cast<char>(UnicodeToAnsi(static_cast<char32_t>(u_tolower(cp))).value_or(byte));
    }
  }
};

const TCaseTables& Tables() {
  // Built on the first call; the language makes this initialisation happen once even when threads
  // race.
  static const TCaseTables tables;
  return tables;
}

void MapInPlace(const std::array<char, 256>& table, std::span<char> text) {
  for (char& c : text) {
    if (c == '\0') break;
    c = table[static_cast<unsigned char>(c)];
  }
}

}  // namespace

char UpperCaseChar(char c) { return Tables().upper[static_cast<unsigned char>(c)]; }
char LowerCaseChar(char c) { return Tables().lower[static_cast<unsigned char>(c)]; }

bool SameTextNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const std::array<char, 256>& upper = Tables().upper;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Identical bytes skip the lookup. Unlike MapInPlace, a zero byte does not end the comparison.
    if (a[i] != b[i] && upper[static_cast<unsigned char>(a[i])] != upper[static_cast<unsigned char>(b[i])]) return false;
  }
  return true;
}

void UpperCaseLocale(std::uint16_t, std::uint16_t, std::span<char> text) { MapInPlace(Tables().upper, text); }
void LowerCaseLocale(std::uint16_t, std::uint16_t, std::span<char> text) { MapInPlace(Tables().lower, text); }

void UpperCaseLocale(std::uint16_t language_id, std::uint16_t sort_id, std::string& text) {
  UpperCaseLocale(language_id, sort_id, std::span<char>(text.data(), text.size()));
}
void LowerCaseLocale(std::uint16_t language_id, std::uint16_t sort_id, std::string& text) {
  LowerCaseLocale(language_id, sort_id, std::span<char>(text.data(), text.size()));
}

}  // namespace engine
