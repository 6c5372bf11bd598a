// engsh create DIR TABLE --field NAME:TYPE[:SIZE[:SCALE]] ... [--primary F,...]
//   [--index NAME:F,...[:desc|:nocase|:unique]] [--text F,...] [--lang ID[:SORT]]
//   [--password TEXT] [--description TEXT] [--overwrite]
// Creates the table in the folder DIR.
#include <cstdio>
#include <string>

#include "tools/engsh/table_args.h"

namespace engsh {
namespace {

int Run(const Args& args) {
  if (args.size() < 2) return Usage("create");
  engine::TCreateTableParams params;
  std::string error;
  if (!ParseCreateArgs(args, 2, params, error)) {
    std::fprintf(stderr, "engsh create: %s\n", error.c_str());
    return Usage("create");
  }
  TTableShell shell(args[0], args[1]);
  shell.Cursor().SetExclusive(true);
  engine::CreateTable(shell.Cursor(), params);
  // A table left open by the create writes what it holds now: a failure
  // there is the command's.
  shell.Cursor().Close();
  std::printf("created %s\n", args[1].c_str());
  return 0;
}

}  // namespace
ENGSH_COMMAND(
    "create",
    "create DIR TABLE --field NAME:TYPE[:SIZE[:SCALE]] ... [--primary F,...] "
    "[--index NAME:F,...[:desc|:nocase|:unique]] [--text F,...] [--lang ID[:SORT]] [--password TEXT] "
    "[--description TEXT] [--overwrite]",
              "creates the table in the folder DIR; prints \"created TABLE\"",
    Run);
}  // namespace engsh
