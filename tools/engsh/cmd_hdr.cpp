// engsh hdr FILE: every header field of a table file, by its extension
// (.DAT, .IDX, .BLB); each kind is printed by its own command.
#include <algorithm>
#include <cctype>
#include <string>

#include "tools/engsh/engsh.h"

namespace engsh {
namespace {

int Run(const Args& args) {
  if (args.size() != 1) return Usage("hdr");
  std::string ext = args[0].substr(std::min(args[0].size(), args[0].rfind('.') + 1));
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
  if (ext == "DAT") return RunCommand("hdr-dat", args);
  if (ext == "IDX") return RunCommand("hdr-idx", args);
  if (ext == "BLB") return RunCommand("hdr-blb", args);
  return Usage("hdr");
}

}  // namespace
ENGSH_COMMAND("hdr", "hdr FILE.DAT|FILE.IDX|FILE.BLB",
              "prints every header field of a .DAT, .IDX or .BLB file, \"Name: value\" per line", Run);
}  // namespace engsh
