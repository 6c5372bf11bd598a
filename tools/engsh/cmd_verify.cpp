// engsh verify DIR TABLE: checks the table's three files against each
// other without changing them. Prints every log line and each progress step
// as "progress STEP PERCENT", then "sound" or "damaged"; exit code 0 for a
// sound table, 3 otherwise. The run itself is shared with "engsh repair".
#include <cstdio>
#include <string_view>

#include "engine/core/maintenance/repair_index_file.h"
#include "tools/engsh/table_args.h"

namespace engsh {

// Runs a verification (`verify_only`) or a repair on the closed cursor,
// printing its log and progress; also used by cmd_repair.cpp, which may
// give the table's definition to build the index file from.
int RunVerifyOrRepair(engine::TDataCursor& cursor, bool verify_only, bool rebuild,
                      const engine::TCreateTableParams* definition) {
  cursor.SetExclusive(true);
  cursor.SetRepairLogHandler([](engine::TDataCursor&, std::string_view line) {
    std::printf("%s\n", FromEngine(std::string(line)).c_str());
    return true;
  });
  cursor.SetRepairProgressHandler([](engine::TDataCursor&, std::string_view step, std::uint16_t percent) {
    std::printf("progress %s %u\n", FromEngine(std::string(step)).c_str(), percent);
    return true;
  });
  const bool sound = definition != nullptr ? engine::RepairIndexFile(cursor, *definition)
                                           : cursor.VerifyOrRepairTable(verify_only, false, true, true, rebuild);
  std::printf("%s\n", sound ? "sound" : (verify_only ? "damaged" : "repaired"));
  return sound ? 0 : 3;
}

namespace {

int Run(const Args& args) {
  if (args.size() != 2) return Usage("verify");
  TTableShell shell(args[0], args[1]);
  return RunVerifyOrRepair(shell.Cursor(), true, false, nullptr);
}

}  // namespace
ENGSH_COMMAND("verify", "verify DIR TABLE", Run);
}  // namespace engsh
