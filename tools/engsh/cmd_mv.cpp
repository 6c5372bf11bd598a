// engsh mv DIR TABLE NEW: gives the table's files a new name; an existing
// table of the new name is never replaced, and neither name may lead out of
// the folder (11013).
#include <cstdio>
#include <string>

#include "tools/engsh/table_args.h"

namespace engsh {
namespace {

int Run(const Args& args) {
  if (args.size() != 3) return Usage("mv");
  TTableShell shell(args[0], args[1]);
  for (const std::string& name : {args[1], args[2]}) engine::CheckPlainTableName(ToEngine(name), ToEngine(args[0]));
  engine::RenameTable(shell.Cursor(), ToEngine(args[2]));
  std::printf("renamed %s to %s\n", args[1].c_str(), args[2].c_str());
  return 0;
}

}  // namespace
ENGSH_COMMAND("mv", "mv DIR TABLE NEW",
              "renames the table's files; prints \"renamed TABLE to NEW\"", Run);
}  // namespace engsh
