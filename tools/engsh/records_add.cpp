// engsh add DIR TABLE FIELD=VALUE...
// Appends one record: fields not named get their defaults (NULL when they
// have none); value forms in value_text.h. Every value is read before
// anything is written, so a bad value changes nothing (exit code 2); an
// engine error (a duplicate key: 9729) prints its code and message and
// leaves the table as it was (exit code 1). Prints the new record's primary
// key and id: "added CODIGO=4 (record 4)" ("added record 4" for a table
// without a primary index).
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/files/string_warnings.h"
#include "tools/engsh/records_shell.h"

namespace engsh {
namespace {

// (Its string building trips the compiler's false -Wrestrict, string_warnings.h.)
GARVENTO_STRING_RESTRICT_OFF
int Add(const Args& args) {
  if (args.size() < 3) throw EUsageError("DIR, TABLE and FIELD=VALUE wanted");
  TRecordShell shell(args[0], args[1]);
  engine::TDataCursor& cursor = shell.Cursor();
  std::vector<std::uint8_t> record = shell.NewBuffer();
  TBlobRelease release(cursor);
  cursor.InitRecord(record.data());
  for (std::size_t i = 2; i < args.size(); ++i) shell.Assign(record.data(), args[i]);
  cursor.AppendRecord(record.data(), false);
  // The key the record went in under (the auto-increment value the engine
  // gave it included), then its record id.
  shell.UseIndex(std::nullopt);
  std::string key;
  for (const engine::TEngineFieldDesc& field : shell.KeyFields()) {
    key += (key.empty() ? "" : ",") + FieldName(field) + "=" + shell.ValueText(field, record.data());
  }
  const std::int32_t id = engine::GetRecordId(record);
  shell.Close();
  if (key.empty()) {
    std::printf("added record %d\n", id);
  } else {
    std::printf("added %s (record %d)\n", key.c_str(), id);
  }
  return 0;
}
GARVENTO_STRING_RESTRICT_ON

int RunAdd(const Args& args) { return RunRecordCommand("add", args, Add); }

}  // namespace
ENGSH_COMMAND("add", "add DIR TABLE FIELD=VALUE...",
              "appends one record; prints \"added KEY=VALUE,... (record ID)\": its primary key and record id", RunAdd);
}  // namespace engsh
