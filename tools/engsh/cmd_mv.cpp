// engsh mv DIR TABLE NEW: gives the table's files a new name; an existing
// table of the new name is never replaced.
#include <cstdio>

#include "tools/engsh/table_args.h"

namespace engsh {
namespace {

int Run(const Args& args) {
  if (args.size() != 3) return Usage("mv");
  TTableShell shell(args[0], args[1]);
  engine::RenameTable(shell.Cursor(), ToEngine(args[2]));
  std::printf("renamed %s to %s\n", args[1].c_str(), args[2].c_str());
  return 0;
}

}  // namespace
ENGSH_COMMAND("mv", "mv DIR TABLE NEW", Run);
}  // namespace engsh
