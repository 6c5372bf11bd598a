// engsh repair DIR TABLE [--rebuild] [--schema]: fixes what a verification
// would report; --rebuild rebuilds every index even when they match the
// records; --schema rebuilds the index file from the data file with the
// index definitions the schema gives for TABLE (main database first, then
// the local one): for a table whose index file is missing or whose index
// header cannot be read. Prints the log lines (among them where the copy
// of the files as they were is kept) and progress steps as "engsh verify"
// does, then "sound" (nothing was found) or "repaired"; exit code 0 or 3
// alike.
#include <cstdio>
#include <optional>

#include "engine/core/maintenance/create_table.h"
#include "schema/crear_base_datos.h"
#include "schema/schema.h"
#include "tools/engsh/table_args.h"

namespace engsh {

// cmd_verify.cpp.
int RunVerifyOrRepair(engine::TDataCursor& cursor, bool verify_only, bool rebuild,
                      const engine::TCreateTableParams* definition);

namespace {

const schema::TTableDef* SchemaTable(const std::string& name) {
  const schema::TTableDef* table = schema::FindTable(schema::TDatabaseKind::Main, name);
  return table != nullptr ? table : schema::FindTable(schema::TDatabaseKind::Local, name);
}

int Run(const Args& args) {
  if (args.size() < 2) return Usage("repair");
  bool rebuild = false;
  bool from_schema = false;
  for (std::size_t i = 2; i < args.size(); ++i) {
    if (args[i] == "--rebuild") {
      rebuild = true;
    } else if (args[i] == "--schema") {
      from_schema = true;
    } else {
      return Usage("repair");
    }
  }
  std::optional<engine::TCreateTableParams> definition;
  if (from_schema) {
    const schema::TTableDef* table = SchemaTable(args[1]);
    if (table == nullptr) {
      std::fprintf(stderr, "engsh: the schema has no table %s\n", args[1].c_str());
      return 2;
    }
    // The password only completes the definition: the index file keeps none.
    definition = schema::CreateParamsOf(*table, schema::kDefaultTablePassword);
  }
  TTableShell shell(args[0], args[1]);
  return RunVerifyOrRepair(shell.Cursor(), false, rebuild, definition ? &*definition : nullptr);
}

}  // namespace
ENGSH_COMMAND("repair", "repair DIR TABLE [--rebuild] [--schema]", Run);
}  // namespace engsh
