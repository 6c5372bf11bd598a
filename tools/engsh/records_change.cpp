// engsh set DIR TABLE [--index NAME] KEY... FIELD=VALUE...
// engsh del DIR TABLE [--index NAME] KEY...
// engsh edit DIR TABLE [--index NAME] KEY... [FIELD=VALUE...] [--hold SECONDS]
// The records whose leading key fields (of the named index, the primary
// index by default) equal the KEY values: set changes the named fields of
// each, del deletes each; more than one record change as one transaction,
// so a failure leaves every one as it was. edit locks the first such record
// for editing (pessimistic lock, the lock a dataset's edit takes), prints
// "locked", keeps it that long, then posts the assignments or cancels. The
// KEY values end at the first argument of the form FIELD=VALUE that names a
// field. Exit code 1 when no record has the key.
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/database.h"
#include "tools/engsh/records_shell.h"

namespace engsh {
namespace {

struct TKeyAndAssignments {
  std::vector<std::string> keys;
  std::vector<std::string> assignments;
};

TKeyAndAssignments SplitKeys(const TRecordShell& shell, const std::vector<std::string>& rest) {
  TKeyAndAssignments split;
  for (const std::string& arg : rest) {
    if (split.assignments.empty() && !shell.IsAssignment(arg)) {
      split.keys.push_back(arg);
    } else if (shell.IsAssignment(arg)) {
      split.assignments.push_back(arg);
    } else {
      throw EUsageError("FIELD=VALUE wanted after the first assignment, not " + arg);
    }
  }
  if (split.keys.empty()) throw EUsageError("KEY values wanted");
  return split;
}

// Reads every assignment once into a scratch record: a value that does not
// fit is refused before the first record changes.
void CheckAssignments(TRecordShell& shell, const std::vector<std::string>& assignments) {
  std::vector<std::uint8_t> scratch = shell.NewBuffer();
  TBlobRelease release(shell.Cursor());
  for (const std::string& assignment : assignments) shell.Assign(scratch.data(), assignment);
}

// Changes (or deletes) each record of the key; the count changed.
std::size_t ChangeRecords(TRecordShell& shell, const TKeyAndAssignments& split, bool remove) {
  engine::TDataCursor& cursor = shell.Cursor();
  const std::vector<std::int32_t> records = CollectRecords(cursor);
  std::unique_ptr<engine::TDatabaseTransaction> transaction;
  if (records.size() > 1) transaction = std::make_unique<engine::TDatabaseTransaction>(shell.Directory());
  std::vector<std::uint8_t> record = shell.NewBuffer();
  std::size_t changed = 0;
  for (std::int32_t physical : records) {
    if (!GoToRecord(cursor, physical)) continue;
    TBlobRelease release(cursor);
    if (remove) {
      if (!ReadCurrent(cursor, record.data(), false)) continue;
      cursor.DeleteRecord(record.data(), false);
    } else {
      if (!ReadCurrent(cursor, record.data(), true)) continue;
      try {
        for (const std::string& assignment : split.assignments) shell.Assign(record.data(), assignment);
      } catch (...) {
        cursor.CancelRecord();
        throw;
      }
      cursor.ModifyRecord(record.data(), true, false);
    }
    ++changed;
  }
  if (transaction) transaction->Commit();
  return changed;
}

int Change(const Args& args, bool remove) {
  if (args.size() < 3) throw EUsageError("DIR, TABLE and KEY values wanted");
  const TRecordOptions options = ReadRecordOptions(args, 2, {}, {});
  TRecordShell shell(args[0], args[1]);
  const TKeyAndAssignments split = SplitKeys(shell, options.rest);
  if (remove && !split.assignments.empty()) throw EUsageError("del takes no FIELD=VALUE");
  if (!remove && split.assignments.empty()) throw EUsageError("FIELD=VALUE wanted");
  CheckAssignments(shell, split.assignments);
  shell.UseIndex(options.index);
  shell.RangeOnKey(split.keys);
  const std::size_t changed = ChangeRecords(shell, split, remove);
  if (changed == 0) {
    std::fprintf(stderr, "engsh %s: no record with that key\n", remove ? "del" : "set");
    return 1;
  }
  shell.Close();
  std::printf("%s %zu\n", remove ? "deleted" : "changed", changed);
  return 0;
}

int Edit(const Args& args) {
  if (args.size() < 3) throw EUsageError("DIR, TABLE and KEY values wanted");
  const TRecordOptions options = ReadRecordOptions(args, 2, {"--hold"}, {});
  const std::string* hold_text = options.Value("--hold");
  const auto seconds = static_cast<unsigned>(hold_text ? OptionNumber("--hold", *hold_text, 86400) : 0);
  TRecordShell shell(args[0], args[1]);
  engine::TDataCursor& cursor = shell.Cursor();
  const TKeyAndAssignments split = SplitKeys(shell, options.rest);
  CheckAssignments(shell, split.assignments);
  shell.UseIndex(options.index);
  shell.RangeOnKey(split.keys);
  const std::vector<std::int32_t> records = CollectRecords(cursor, 1);
  std::vector<std::uint8_t> record = shell.NewBuffer();
  if (records.empty() || !GoToRecord(cursor, records.front()) || !ReadCurrent(cursor, record.data(), true)) {
    std::fprintf(stderr, "engsh edit: no record with that key\n");
    return 1;
  }
  std::printf("locked\n");
  std::fflush(stdout);
  ::sleep(seconds);
  if (split.assignments.empty()) {
    cursor.CancelRecord();
    std::printf("cancelled\n");
    return 0;
  }
  TBlobRelease release(cursor);
  try {
    for (const std::string& assignment : split.assignments) shell.Assign(record.data(), assignment);
  } catch (...) {
    cursor.CancelRecord();
    throw;
  }
  cursor.ModifyRecord(record.data(), true, false);
  shell.Close();
  std::printf("changed 1\n");
  return 0;
}

int RunSet(const Args& args) {
  return RunRecordCommand("set", args, [](const Args& a) { return Change(a, false); });
}
int RunDel(const Args& args) {
  return RunRecordCommand("del", args, [](const Args& a) { return Change(a, true); });
}
int RunEdit(const Args& args) { return RunRecordCommand("edit", args, Edit); }

}  // namespace
ENGSH_COMMAND("set", "set DIR TABLE [--index NAME] KEY... FIELD=VALUE...",
              "changes the fields of every record with the key; prints how many changed", RunSet);
ENGSH_COMMAND("del", "del DIR TABLE [--index NAME] KEY...",
              "deletes every record with the key; prints how many were deleted", RunDel);
ENGSH_COMMAND("edit", "edit DIR TABLE [--index NAME] KEY... [FIELD=VALUE...] [--hold SECONDS]",
              "locks the first record with the key, prints \"locked\", holds it, then posts or cancels", RunEdit);
}  // namespace engsh
