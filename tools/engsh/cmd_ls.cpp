// engsh ls DIR: the tables of the folder, one name a line.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/engsh/table_args.h"

namespace engsh {
namespace {

int Run(const Args& args) {
  if (args.size() != 1) return Usage("ls");
  TTableShell shell(args[0], "");
  std::vector<std::string> names;
  shell.Directory().GetTableNames(names);
  for (const std::string& name : names) std::printf("%s\n", FromEngine(name).c_str());
  return 0;
}

}  // namespace
ENGSH_COMMAND("ls", "ls DIR",
              "prints the tables of the folder (or the server's database), one name a line", Run);
}  // namespace engsh
