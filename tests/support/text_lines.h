// Reading a program's output in tests: its lines, and the columns of a
// tab-separated line.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace garvento::testing {

// The lines of `text` without their line ends (no empty last line for a
// text that ends with one).
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// The tab-separated columns of `line`, empty ones included.
inline std::vector<std::string> Columns(const std::string& line) {
  std::vector<std::string> columns;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    columns.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return columns;
    start = tab + 1;
  }
}

}  // namespace garvento::testing
