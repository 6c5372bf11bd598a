// Windows-1252 <-> Unicode.
#include "engine/files/text/codepage.h"

namespace engine {
namespace {

// 0x80..0x9F; the five undefined bytes map to themselves.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The range of the code point picks the sequence length; the lead byte carries the top bits and
// each following byte six more. For 0x20AC the three-byte branch writes 0xE2, 0x82, 0xAC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

char16_t AnsiToUnicode(unsigned char c) {
  // Outside 0x80..0x9F the byte value already is the code point, so 0xE9 returns 0xE9 while 0x80
  // returns kHigh[0], 0x20AC.
  if (c >= 0x80 && c < 0xA0) return kHigh[c - 0x80];
  return c;
}

std::optional<unsigned char> UnicodeToAnsi(char32_t cp) {
  // Code points 0x80..0x9F must go through the table search: 0x81 is found there at index 1, but
  // 0x80 is not in the table and so has no byte.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == cp) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

std::u16string AnsiToUtf16(std::string_view ansi) {
  std::u16string out;
  out.reserve(ansi.size());
  for (char c : ansi) out += AnsiToUnicode(static_cast<unsigned char>(c));
  return out;
}

std::string AnsiToUtf8(std::string_view ansi) {
  std::string out;
  // This is only a lower bound, since a byte from 0x80 up becomes two or three bytes of UTF-8.
  out.reserve(ansi.size());
  for (char c : ansi) AppendUtf8(out, AnsiToUnicode(static_cast<unsigned char>(c)));
  return out;
}

std::string Utf16ToAnsi(std::u16string_view text, char replacement) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    // A high surrogate followed by a low one is joined and both units are consumed, so the pair
    // yields one replacement, not two: 0xD83D 0xDE00 becomes 0x1F600. A lone surrogate stays as it
    // is, finds no byte and is replaced too.
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    auto b = UnicodeToAnsi(cp);
    out += b ? static_cast<char>(*b) : replacement;
  }
  return out;
}

std::string Utf8ToAnsi(std::string_view s, char replacement) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    std::size_t len;
    if (c < 0x80) {
      cp = c, len = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F, len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F, len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07, len = 4;
    } else {
      out += replacement;
      ++i;
      continue;
    }
    // A sequence running past the end fails here, before the loop could read beyond the view.
    bool ok = i + len <= s.size();
    for (std::size_t k = 1; ok && k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out += replacement;
      // Only the lead byte is skipped, so the bytes after it are examined afresh: 0xE2 followed by
      // "A" gives the replacement and then "A".
      ++i;
      continue;
    }
    auto b = UnicodeToAnsi(cp);
    out += b ? static_cast<char>(*b) : replacement;
    i += len;
  }
  return out;
}

std::optional<std::string> Utf8ToAnsiExact(std::string_view utf8) {
  // No character converts to the zero byte but the zero character itself.
  if (utf8.find('\0') != std::string_view::npos) return std::nullopt;
  // Zero serves as the failure mark: the input holds no zero byte, so a zero in the result means a
  // malformed sequence or a character without a form.
  std::string ansi = Utf8ToAnsi(utf8, '\0');
  if (ansi.find('\0') != std::string::npos) return std::nullopt;
  return ansi;
}

}  // namespace engine
