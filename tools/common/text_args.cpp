/*
 * Turns command-line words into lists and numbers, rejecting a malformed number as a whole instead
 * of using its valid beginning.
 */
#include "tools/common/text_args.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>

namespace tools {

std::vector<std::string> Split(const std::string& text, char delimiter) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(delimiter, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

bool ParseNumber(const std::string& text, unsigned max, unsigned& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Requiring ptr == end rejects "12x". A number above max has already been stored in value when
  // false is returned.
  return !text.empty() && ec == std::errc() && ptr == end && value <= max;
}

std::optional<std::uint16_t> ParseId(const std::string& text) {
  // strtoul accepts signs itself, so they are refused first.
  if (text.empty() || text[0] == '-' || text[0] == '+') return std::nullopt;
  errno = 0;
  char* end = nullptr;
  // Base 0 lets the prefix choose: "0x10" gives 16.
  const unsigned long value = std::strtoul(text.c_str(), &end, 0);
  if (errno != 0 || *end != '\0' || value > 0xFFFF) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

}  // namespace tools
