// Windows-1252, the engine's one character set, and its conversion to and
// from Unicode. Engine texts stay single-byte; conversion happens only at the
// boundary (the shell, the windows).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The Unicode code point of a Windows-1252 byte (undefined bytes map to
// themselves, as the platform does).
char16_t AnsiToUnicode(unsigned char c);
// The Windows-1252 byte of a code point, or nothing when it has none.
std::optional<unsigned char> UnicodeToAnsi(char32_t cp);

std::u16string AnsiToUtf16(std::string_view ansi);
std::string AnsiToUtf8(std::string_view ansi);
// Characters without a Windows-1252 form become `replacement`.
std::string Utf16ToAnsi(std::u16string_view text, char replacement = '?');
std::string Utf8ToAnsi(std::string_view utf8, char replacement = '?');
// The text in Windows-1252, or nothing when a character of it has no
// Windows-1252 form (or it is not UTF-8, or it holds a zero character).
std::optional<std::string> Utf8ToAnsiExact(std::string_view utf8);

}  // namespace engine
