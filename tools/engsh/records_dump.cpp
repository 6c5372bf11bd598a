// engsh dump DIR TABLE [--index NAME] [--range LOW..HIGH] [--physical] [--limit N]
//            [--filter EXPR [--nocase] [--explain] [--no-index]]
// engsh find DIR TABLE [--index NAME] KEY...
// Print records as tab-separated lines after a header line of field names
// (value forms in value_text.h). dump walks the table in the order of the
// index (the primary index by default, physical order with --physical),
// optionally within a range of key values: LOW and HIGH are comma-separated
// values of the leading key fields, either may be empty (open), both bounds
// included. find prints the records whose leading key fields equal the KEY
// values; exit code 1 when there is none. dump --filter shows only the
// records that satisfy the filter expression EXPR (records_filter.h).
#include <cstdio>
#include <string>
#include <vector>

#include "tools/engsh/records_filter.h"
#include "tools/engsh/records_shell.h"

namespace engsh {
namespace {

std::vector<std::string> SplitValues(const std::string& text) {
  std::vector<std::string> values;
  if (text.empty()) return values;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    values.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return values;
    start = comma + 1;
  }
}

// Prints the records of the cursor's view; returns how many.
std::size_t PrintRecords(TRecordShell& shell, std::size_t limit) {
  engine::TDataCursor& cursor = shell.Cursor();
  std::vector<std::uint8_t> record = shell.NewBuffer();
  std::printf("%s\n", shell.HeaderLine().c_str());
  std::size_t count = 0;
  cursor.SetToBegin();
  while (count < limit && cursor.GetNextRecord(record.data()) == 0) {
    std::printf("%s\n", shell.RecordLine(record.data()).c_str());
    ++count;
  }
  return count;
}

int Dump(const Args& args) {
  if (args.size() < 2) throw EUsageError("DIR and TABLE wanted");
  const TRecordOptions options = ReadRecordOptions(args, 2, {"--range", "--limit", "--filter"},
                                                   {"--physical", "--nocase", "--explain", "--no-index"});
  if (!options.rest.empty()) throw EUsageError("unexpected argument " + options.rest.front());
  const bool physical = options.Flag("--physical");
  if (physical && (options.index || options.Value("--range") != nullptr)) {
    throw EUsageError("--physical has no index and no range");
  }
  const std::string* filter_text = options.Value("--filter");
  if (filter_text == nullptr && (options.Flag("--nocase") || options.Flag("--explain") || options.Flag("--no-index"))) {
    throw EUsageError("--nocase, --explain and --no-index go with --filter");
  }
  const std::string* limit_text = options.Value("--limit");
  const std::size_t limit = limit_text ? OptionNumber("--limit", *limit_text, SIZE_MAX) : SIZE_MAX;

  TRecordShell shell(args[0], args[1]);
  engine::TDataCursor& cursor = shell.Cursor();
  if (physical) {
    cursor.SetIndexNumber(engine::kPhysicalOrderIndex);
  } else {
    shell.UseIndex(options.index);
  }
  if (const std::string* range = options.Value("--range")) {
    const std::size_t dots = range->find("..");
    if (dots == std::string::npos) throw EUsageError("--range wants LOW..HIGH, not " + *range);
    const std::vector<std::string> low = SplitValues(range->substr(0, dots));
    const std::vector<std::string> high = SplitValues(range->substr(dots + 2));
    if (cursor.IndexNumber() == engine::kPhysicalOrderIndex) throw EUsageError("physical order has no range");
    const std::vector<std::uint8_t> low_key = shell.KeyRecord(low);
    const std::vector<std::uint8_t> high_key = shell.KeyRecord(high);
    cursor.SetRange(false, low.empty() ? nullptr : low_key.data(), static_cast<std::int32_t>(low.size()),
                    high.empty() ? nullptr : high_key.data(), static_cast<std::int32_t>(high.size()));
  }
  if (filter_text != nullptr) {
    ApplyFilter(shell, {.text = *filter_text,
                        .no_case = options.Flag("--nocase"),
                        .explain = options.Flag("--explain"),
                        .no_index = options.Flag("--no-index")});
  }
  PrintRecords(shell, limit);
  return 0;
}

int Find(const Args& args) {
  if (args.size() < 3) throw EUsageError("DIR, TABLE and KEY values wanted");
  const TRecordOptions options = ReadRecordOptions(args, 2, {}, {});
  if (options.rest.empty()) throw EUsageError("KEY values wanted");
  TRecordShell shell(args[0], args[1]);
  shell.UseIndex(options.index);
  shell.RangeOnKey(options.rest);
  if (PrintRecords(shell, SIZE_MAX) > 0) return 0;
  std::fprintf(stderr, "engsh find: no record with that key\n");
  return 1;
}

int RunDump(const Args& args) { return RunRecordCommand("dump", args, Dump); }
int RunFind(const Args& args) { return RunRecordCommand("find", args, Find); }

}  // namespace
ENGSH_COMMAND("dump",
              "dump DIR TABLE [--index NAME] [--range LOW..HIGH] [--physical] [--limit N] "
              "[--filter EXPR [--nocase] [--explain] [--no-index]]",
              "prints a header line of field names and one tab-separated line per record",
              RunDump);
ENGSH_COMMAND("find", "find DIR TABLE [--index NAME] KEY...",
              "prints the records with the key as dump does; exit 1 when there is none", RunFind);
}  // namespace engsh
