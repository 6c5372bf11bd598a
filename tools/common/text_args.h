// Reading the words of a command line: lists, whole numbers and ids.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tools {

// The parts of `text` between the delimiters, empty ones included ("a,,b"
// gives three parts, "" one empty part).
std::vector<std::string> Split(const std::string& text, char delimiter);

// A whole decimal number no larger than `max`, nothing else in the text.
bool ParseNumber(const std::string& text, unsigned max, unsigned& value);

// A 16-bit id in decimal or 0x-hexadecimal (no sign).
std::optional<std::uint16_t> ParseId(const std::string& text);

}  // namespace tools
