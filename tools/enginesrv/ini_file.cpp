// Reading EngineSrv.ini (format in ini_file.h).
#include "tools/enginesrv/ini_file.h"

#include <strings.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

namespace enginesrv {

namespace {

// Parses a settings file into a flat list of section, name and value entries, which the lookups
// then scan from the start. Load must run first and replaces what an earlier one read. This helper
// strips blanks and the '\r' of CRLF line ends, and gives an empty string for a blank line.
std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

bool Same(const std::string& a, const std::string& b) { return ::strcasecmp(a.c_str(), b.c_str()) == 0; }

}  // namespace

bool TIniFile::Load(const std::string& path) {
  entries_.clear();
  std::ifstream in(path);
  if (!in) return false;
  std::string line, section;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      // A line passing the test has at least two characters, so size() - 2 cannot wrap; "[]" gives
      // an empty section name.
      section = Trim(line.substr(1, line.size() - 2));
      continue;
    }
    // Only the first '=' splits, so "A=b=c" is name "A" with value "b=c".
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    entries_.push_back({section, Trim(line.substr(0, equals)), Trim(line.substr(equals + 1))});
  }
  return true;
}

std::string TIniFile::Read(const std::string& section, const std::string& name,
                           const std::string& fallback) const {
  for (const auto& entry : entries_) {
    // The first match wins when a name is repeated.
    if (Same(entry.section, section) && Same(entry.name, name)) return entry.value;
  }
  return fallback;
}

long TIniFile::ReadNumber(const std::string& section, const std::string& name, long fallback, long low,
                          long high) const {
  const std::string text = Read(section, name, {});
  // Needed because strtol would read an empty text as a valid 0.
  if (text.empty()) return fallback;
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it, so an old error would otherwise reject a
  // good number.
  errno = 0;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || value < low || value > high) return fallback;
  return value;
}

std::vector<std::pair<std::string, std::string>> TIniFile::Section(const std::string& section) const {
  std::vector<std::pair<std::string, std::string>> values;
  for (const auto& entry : entries_) {
    if (Same(entry.section, section)) values.emplace_back(entry.name, entry.value);
  }
  return values;
}

}  // namespace enginesrv
