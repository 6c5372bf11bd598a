// A settings file of sections and name=value lines ("[Server Parameters]",
// "Server Port=12005"). Names and sections compare ignoring case; lines
// starting with ';' or '#' are comments; spaces around names and values are
// dropped. Unknown lines are ignored.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace enginesrv {

class TIniFile {
 public:
  // False when the file cannot be read (the settings are then empty).
  bool Load(const std::string& path);
  std::string Read(const std::string& section, const std::string& name, const std::string& fallback) const;
  // The value as a number in [low, high]; the fallback otherwise.
  long ReadNumber(const std::string& section, const std::string& name, long fallback, long low,
                  long high) const;
  // Every name=value of a section, in file order.
  std::vector<std::pair<std::string, std::string>> Section(const std::string& section) const;

 private:
  struct TEntry {
    std::string section, name, value;
  };
  std::vector<TEntry> entries_;
};

}  // namespace enginesrv
