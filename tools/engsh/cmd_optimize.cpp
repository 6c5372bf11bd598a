// engsh optimize DIR TABLE --index NAME [--no-backup]
// Rewrites the table in the order of index NAME ("" or "primary": the
// primary index), printing progress; the old files stay as ".DBK", ".IBK"
// and ".BBK" unless --no-backup.
#include <cstdio>
#include <string>

#include "engine/core/session_text.h"
#include "tools/engsh/table_args.h"

namespace engsh {
namespace {

int Run(const Args& args) {
  if (args.size() < 2) return Usage("optimize");
  std::string index;
  bool have_index = false;
  bool no_backup = false;
  for (std::size_t i = 2; i < args.size(); ++i) {
    if (args[i] == "--index" && i + 1 < args.size()) {
      index = args[++i];
      have_index = true;
    } else if (args[i] == "--no-backup") {
      no_backup = true;
    } else {
      std::fprintf(stderr, "engsh optimize: bad option %s\n", args[i].c_str());
      return Usage("optimize");
    }
  }
  if (!have_index) return Usage("optimize");
  if (engine::session_text::SameTextNoCase(index, "primary")) index.clear();

  TTableShell shell(args[0], args[1]);
  engine::TDataCursor& cursor = shell.Cursor();
  cursor.SetExclusive(true);
  cursor.SetOptimizeProgressHandler([](engine::TDataCursor&, std::uint16_t percent) {
    std::printf("progress %u%%\n", static_cast<unsigned>(percent));
    return true;
  });
  cursor.OptimizeTable(ToEngine(index), no_backup);
  std::printf("optimized %s\n", args[1].c_str());
  return 0;
}

}  // namespace
ENGSH_COMMAND("optimize", "optimize DIR TABLE --index NAME [--no-backup]",
              "rewrites the table in the index's order; prints progress, then \"optimized TABLE\"", Run);
}  // namespace engsh
