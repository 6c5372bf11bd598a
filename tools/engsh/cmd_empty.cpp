// engsh empty DIR TABLE: removes every record, keeping the structure.
#include <cstdio>

#include "tools/engsh/table_args.h"

namespace engsh {
namespace {

int Run(const Args& args) {
  if (args.size() != 2) return Usage("empty");
  TTableShell shell(args[0], args[1]);
  engine::TDataCursor& cursor = shell.Cursor();
  cursor.SetExclusive(true);
  cursor.Open();
  engine::EmptyTable(cursor);
  cursor.Close();
  std::printf("emptied %s\n", args[1].c_str());
  return 0;
}

}  // namespace
ENGSH_COMMAND("empty", "empty DIR TABLE",
              "removes every record, keeping the structure; prints \"emptied TABLE\"", Run);
}  // namespace engsh
