// Name helpers shared by the file layer and the support routines: blank
// trimming, Windows-1252 case folding of file names, and file-mask matching.
// Private to engine/files.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// The text without leading and trailing blanks and control characters.
std::string TrimBlanks(std::string_view text);

// Upper case of one Windows-1252 byte (letters with an upper form only).
unsigned char AnsiUpperByte(unsigned char c);
std::string AnsiUpperText(std::string_view text);

// Equal ignoring case by the Windows-1252 rules.
bool SameTextIgnoringCase(std::string_view a, std::string_view b);

// Equal after trimming both and ignoring case: how file names are compared.
bool SameFileNameText(std::string_view a, std::string_view b);

// How the in-memory registry matches a name against a mask: "*" alone matches
// anything; otherwise "*" matches any run of characters (an empty name only
// matches an empty mask) and other characters match themselves ignoring case.
// With `question_mark_wild` a "?" matches any one character as well (disk
// listings follow the operating system's masks).
bool MatchFileMask(std::string_view name, std::string_view mask, bool question_mark_wild = false);

}  // namespace engine
