// engsh upgrade DIR TABLE: converts a table of an older file format to the
// current one (the old files stay as .DUP, .IUP, .BUP). Prints every log
// line and progress step of the upgrade and of the repair that ends it.
#include <cstdio>
#include <string_view>

#include "tools/engsh/table_args.h"

namespace engsh {
namespace {

int Run(const Args& args) {
  if (args.size() != 2) return Usage("upgrade");
  TTableShell shell(args[0], args[1]);
  engine::TDataCursor& cursor = shell.Cursor();
  cursor.SetExclusive(true);
  cursor.SetUpgradeLogHandler([](engine::TDataCursor&, std::string_view line) {
    std::printf("%s\n", FromEngine(std::string(line)).c_str());
    return true;
  });
  cursor.SetUpgradeProgressHandler([](engine::TDataCursor&, std::string_view step, std::uint16_t percent) {
    std::printf("progress %s %u\n", FromEngine(std::string(step)).c_str(), percent);
    return true;
  });
  cursor.UpgradeTable(true, true);
  return 0;
}

}  // namespace
ENGSH_COMMAND("upgrade", "upgrade DIR TABLE",
              "prints the log lines and progress of the upgrade and of the repair that ends it", Run);
}  // namespace engsh
