// engsh search DIR TABLE FIELD WORDS...
// Prints (as dump does) the records whose String or Memo field FIELD holds
// every one of the words, under the table's word rules (stop words, space
// and include characters): a word ending in "*" matches the words it
// begins, a stop word matches any text. Exit code 1 when no record matches.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/engsh/records_shell.h"

namespace engsh {
namespace {

// The engine text of a String or Memo field (empty for NULL).
std::string FieldText(TRecordShell& shell, const engine::TEngineFieldDesc& field, std::uint8_t* record) {
  if (field.DataType == engine::dtBlob) {
    const std::vector<std::uint8_t> data = shell.ReadBlob(field, record);
    return std::string(data.begin(), data.end());
  }
  std::vector<char> value(field.PhysicalSize + 1u, 0);
  bool is_null = true;
  shell.Cursor().GetField(field.FieldNo, record, is_null, value.data());
  return is_null ? std::string() : std::string(value.data());
}

int Search(const Args& args) {
  if (args.size() < 4) throw EUsageError("DIR, TABLE, FIELD and WORDS wanted");
  std::string words;
  for (std::size_t i = 3; i < args.size(); ++i) words += (i == 3 ? "" : " ") + args[i];
  const std::string search = ToEngine(words);
  if (FromEngine(search) != words) throw EUsageError("the words must use Windows-1252 characters only");

  TRecordShell shell(args[0], args[1]);
  engine::TDataCursor& cursor = shell.Cursor();
  const engine::TEngineFieldDesc& field = shell.Field(args[2]);
  if (field.DataType != engine::dtString && !(field.DataType == engine::dtBlob && field.SubType == engine::stMemo)) {
    throw EUsageError(args[2] + " is neither a String nor a Memo field");
  }
  std::vector<std::uint8_t> record = shell.NewBuffer();
  std::printf("%s\n", shell.HeaderLine().c_str());
  std::size_t found = 0;
  cursor.SetToBegin();
  while (cursor.GetNextRecord(record.data()) == 0) {
    if (!cursor.TextSearch(search, FieldText(shell, field, record.data()))) continue;
    std::printf("%s\n", shell.RecordLine(record.data()).c_str());
    ++found;
  }
  return found > 0 ? 0 : 1;
}

int RunSearch(const Args& args) { return RunRecordCommand("search", args, Search); }

}  // namespace
ENGSH_COMMAND("search", "search DIR TABLE FIELD WORDS...",
              "prints the records whose field holds every word, as dump does; exit 1 when none", RunSearch);
}  // namespace engsh
