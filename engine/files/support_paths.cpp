// Path and file-name routines. The platform delimiter is "/".
#include <string>

#include "engine/files/file_names.h"
#include "engine/files/support.h"

namespace engine {
namespace {
// Pure text work: each routine takes a view and returns a new string or a flag, without looking at
// the disk. Only NormalizePathDelimiters recognises the backslash, so a foreign path must pass
// through it before the others can split it. The extension routines share ExtensionDot, which
// keeps a dot in a folder name from counting as an extension.
constexpr char kDelimiter = '/';
constexpr char kForeignDelimiter = '\\';
constexpr char kDrive = ':';
constexpr char kDot = '.';

// Position of the extension's dot, or npos when the last dot is not after
// the last delimiter.
std::size_t ExtensionDot(std::string_view name) {
  const std::size_t dot = name.find_last_of(kDot);
  if (dot == std::string_view::npos) return dot;
  const std::size_t delim = name.find_last_of(kDelimiter);
  // In "a.b/c" the dot is at 1 and the delimiter at 3, so there is no extension. In "d/.x" the dot
  // directly follows the delimiter and still counts, leaving "d/" as the name.
  if (delim != std::string_view::npos && delim > dot) return std::string_view::npos;
  return dot;
}
}  // namespace

std::string PathDelimiterText() { return std::string(1, kDelimiter); }
std::string AltPathDelimiterText() { return std::string(1, kForeignDelimiter); }
std::string DriveDelimiterText() { return std::string(1, kDrive); }
std::string ExtensionDelimiterText() { return std::string(1, kDot); }

std::string NormalizePathDelimiters(std::string_view path) {
  std::string out(path);
  for (char& c : out) {
    if (c == kForeignDelimiter) c = kDelimiter;
  }
  return out;
}

std::string IncludeTrailingBackslash(std::string_view path) {
  std::string out = TrimBlanks(path);
  // An empty path stays empty; adding the delimiter would turn it into the root folder.
  if (!out.empty() && out.back() != kDelimiter) out += kDelimiter;
  return out;
}

std::string StripOneTrailingBackslash(std::string_view path) {
  std::string out = TrimBlanks(path);
  // The root "/" alone becomes empty here.
  if (!out.empty() && out.back() == kDelimiter) out.pop_back();
  return out;
}

std::string StripOneLeadingBackslash(std::string_view path) {
  std::string out = TrimBlanks(path);
  if (!out.empty() && out.front() == kDelimiter) out.erase(0, 1);
  return out;
}

std::string StripTrailingBackslashes(std::string_view path) {
  std::string out = TrimBlanks(path);
  while (!out.empty() && out.back() == kDelimiter) out.pop_back();
  return out;
}

std::string StripLeadingBackslashes(std::string_view path) {
  std::string out = TrimBlanks(path);
  const std::size_t first = out.find_first_not_of(kDelimiter);
  // A path of delimiters only gives npos, which substr would answer with an exception.
  return first == std::string::npos ? std::string() : out.substr(first);
}

std::string StripBackslashes(std::string_view path) {
  return StripTrailingBackslashes(StripLeadingBackslashes(path));
}

bool IsQualifiedPath(std::string_view path) {
  return path.empty() || path.find(kDrive) != std::string_view::npos ||
         path.find(kDelimiter) != std::string_view::npos;
}

std::string RemoveFileExt(std::string_view name, std::string_view extension) {
  const std::size_t dot = ExtensionDot(name);
  if (dot == std::string_view::npos) return std::string(name);
  // The compared part starts at the dot, so "txt" never matches "a.txt" but ".TXT" does.
  if (!extension.empty() && !SameTextIgnoringCase(name.substr(dot), extension)) return std::string(name);
  return std::string(name.substr(0, dot));
}

std::string ChangeOrAddFileExt(std::string_view name, std::string_view old_ext, std::string_view new_ext) {
  const std::string trimmed = TrimBlanks(name);
  const std::size_t dot = ExtensionDot(trimmed);
  // With ".dat" to ".idx", "a.dat" gives "a.idx" while "a.b" gives "a.b.idx".
  if (dot != std::string::npos && SameTextIgnoringCase(std::string_view(trimmed).substr(dot), old_ext))
    return trimmed.substr(0, dot) + std::string(new_ext);
  return trimmed + std::string(new_ext);
}

std::string ExtractFileNameNoExt(std::string_view path, std::string_view extension) {
  const std::size_t cut = path.find_last_of("/:");
  // A path ending in a delimiter gives an empty name. Cutting at ":" first matters because
  // ExtensionDot looks only for "/".
  const std::string_view name = cut == std::string_view::npos ? path : path.substr(cut + 1);
  return RemoveFileExt(name, extension);
}

}  // namespace engine
