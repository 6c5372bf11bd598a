// engsh repair DIR TABLE [--rebuild]: fixes what a verification would
// report; --rebuild rebuilds every index even when they match the records.
// Prints the log lines and progress steps as "engsh verify" does, then
// "sound" (nothing was found) or "repaired"; exit code 0 or 3 alike.
#include "tools/engsh/table_args.h"

namespace engsh {

// cmd_verify.cpp.
int RunVerifyOrRepair(engine::TDataCursor& cursor, bool verify_only, bool rebuild);

namespace {

int Run(const Args& args) {
  const bool rebuild = args.size() == 3 && args[2] == "--rebuild";
  if (args.size() != 2 && !rebuild) return Usage("repair");
  TTableShell shell(args[0], args[1]);
  return RunVerifyOrRepair(shell.Cursor(), false, rebuild);
}

}  // namespace
ENGSH_COMMAND("repair", "repair DIR TABLE [--rebuild]",
              "prints the log lines and progress, then \"sound\" or \"repaired\"", Run);
}  // namespace engsh
