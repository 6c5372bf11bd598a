// engsh rm DIR TABLE: deletes the table's files.
#include <cstdio>

#include "tools/engsh/table_args.h"

namespace engsh {
namespace {

int Run(const Args& args) {
  if (args.size() != 2) return Usage("rm");
  TTableShell shell(args[0], args[1]);
  engine::DeleteTable(shell.Cursor());
  std::printf("deleted %s\n", args[1].c_str());
  return 0;
}

}  // namespace
ENGSH_COMMAND("rm", "rm DIR TABLE",
              "deletes the table's files; prints \"deleted TABLE\"", Run);
}  // namespace engsh
