// Crash harness: each command of the table below runs as an engsh process
// that the file layer kills (SIGKILL) at its k-th change on disk (write,
// cut, flush, rename, delete, create), for every k up to the command's last
// change (sampled when a command makes many). After each kill the next
// opener finds the table exactly as before the command or exactly as after
// it: the same rows and memos in the order of every index; verify calls it
// sound and repair finds nothing to mend.
//
// A new command is one more line of kCommands; "{dir}" stands for the
// table's folder.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/session.h"
#include "engine/files/fault_points.h"
#include "engine/files/support.h"
#include "tests/engine/core/storage/storage_fixture.h"
#include "tests/engine/test_support.h"

namespace engine::testing {
namespace {

using storage_testing::TempDir;

constexpr const char* kTable = "FLOTA";
// The order of every index is compared: primary, unique and non-unique.
const std::vector<std::string> kIndexes = {"", "IMAT", "IKM"};

struct TCrashCommand {
  const char* name;
  int filled_rows;  // rows generated into the table before the command
  std::vector<std::string> args;
  bool changes_rows = true;  // false: the table reads the same after it
};

const std::vector<TCrashCommand> kCommands = {
    {"gen into an empty table", 0, {"gen", "{dir}", kTable, "--n", "3000", "--seed", "3"}},
    {"gen into a filled table", 3000, {"gen", "{dir}", kTable, "--n", "3000", "--seed", "4"}},
    {"multi-row update", 3000, {"sql", "{dir}", "UPDATE FLOTA SET KM = KM + 1 WHERE KM < 500000"}},
    // One row outside a transaction: a flush of a record, the data header
    // and a leaf path in every index, its images sent ahead in one write.
    {"single-row delete", 300, {"sql", "{dir}", "DELETE FROM FLOTA WHERE CODIGO = 17"}},
    // One field no index holds: the record and the data header's counter,
    // with no journal file (the counter first, the record last).
    {"single-row update of an unindexed field", 300,
     {"sql", "{dir}", "UPDATE FLOTA SET COSTE = -7 WHERE CODIGO = 17"}},
    {"transaction of appends and deletes", 3000,
     {"gen", "{dir}", kTable, "--n", "300", "--seed", "5", "--delete-every", "7"}},
    // Its memos take several of the steps a table file is cut back in.
    {"empty of a filled table", 8000, {"empty", "{dir}", kTable}},
    {"repair of a sound table", 3000, {"repair", "{dir}", kTable}, false},
    {"repair rebuilding the indexes", 3000, {"repair", "{dir}", kTable, "--rebuild"}, false},
};

// Kill points per command at most (the first and last ones always among
// them); fewer under the sanitizers, whose runs are slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::int64_t kMostPoints = 2;
constexpr std::int64_t kEdgePoints = 1;
#else
constexpr std::int64_t kMostPoints = 16;
constexpr std::int64_t kEdgePoints = 4;
#endif

std::vector<std::string> FleetCreate(const std::string& dir) {
  return {"create",  dir,          kTable,  "--field", "CODIGO:autoinc", "--field", "MATRICULA:string:10",
          "--field", "KM:integer", "--field", "NOTAS:memo", "--field", "COSTE:integer", "--primary",
          "CODIGO",  "--index",    "IMAT:MATRICULA:unique", "--index", "IKM:KM"};
}

// Runs engsh with `args` ("{dir}" replaced) in a child process, armed
// through the environment (each pair a variable and its value); its output
// is dropped. The child's exit status, -1 when it was killed.
int RunArmed(const std::vector<std::string>& args, const std::string& dir,
             const std::vector<std::pair<std::string, std::string>>& environment) {
  std::vector<std::string> words = {ENGSH_PATH};
  for (const std::string& arg : args) words.push_back(arg == "{dir}" ? dir : arg);
  return RunForked(
      [&] {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        for (const auto& [variable, value] : environment) ::setenv(variable.c_str(), value.c_str(), 1);
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        return 127;
      },
      [] {});
}

// The table as an opener sees it: its rows with their memos in the order
// of each index.
std::string TableState(const std::string& dir) {
  std::string state;
  for (const std::string& index : kIndexes) {
    std::vector<std::string> args = {"dump", dir, kTable};
    if (!index.empty()) args.insert(args.end(), {"--index", index});
    const EngshRun dump = RunEngsh(args, true);
    state += "== " + index + " (exit " + std::to_string(dump.status) + ")\n" + dump.out;
  }
  return state;
}

void CopyTable(const std::string& from, const std::string& to) {
  std::filesystem::remove_all(to);
  std::filesystem::copy(from, to);
}

std::int64_t ReadCount(const std::string& count_file) {
  std::ifstream in(count_file);
  std::int64_t changes = 0;
  in >> changes;
  return changes;
}

std::int64_t ChangesOf(const TCrashCommand& command, const std::string& dir, const std::string& count_file) {
  const int status = RunArmed(command.args, dir, {{"GARVENTO_FAULT_COUNT", count_file}});
  EXPECT_EQ(status, 0) << command.name;
  return ReadCount(count_file);
}

bool IsKillPoint(std::int64_t k, std::int64_t changes) {
  if (k <= kEdgePoints || k > changes - kEdgePoints) return true;
  const std::int64_t stride = std::max<std::int64_t>(1, (changes - 2 * kEdgePoints) / kMostPoints);
  return k % stride == 0;
}

class RollbackJournalCrashTest : public ::testing::TestWithParam<TCrashCommand> {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.Ok()); }
  std::string Folder(const std::string& name) const { return dir_.Path(name); }

  TempDir dir_{"journal_crash"};
};

TEST_P(RollbackJournalCrashTest, AKilledCommandLeavesTheTableAsBeforeOrAsAfter) {
  const TCrashCommand& command = GetParam();
  const std::string start = Folder("start");
  const std::string work = Folder("work");
  std::filesystem::create_directory(start);
  ASSERT_EQ(RunEngsh(FleetCreate(start)).status, 0);
  if (command.filled_rows > 0) {
    const EngshRun gen =
        RunEngsh({"gen", start, kTable, "--n", std::to_string(command.filled_rows), "--seed", "1"}, true);
    ASSERT_EQ(gen.status, 0) << gen.out;
  }
  const std::string before = TableState(start);

  CopyTable(start, work);
  const std::int64_t changes = ChangesOf(command, work, Folder("changes"));
  ASSERT_GT(changes, 0);
  const std::string after = TableState(work);
  ASSERT_EQ(before != after, command.changes_rows);
  EXPECT_FALSE(std::filesystem::exists(work + "/FLOTA.JNL")) << "the journal outlived its table's close";

  int as_before = 0;
  int as_after = 0;
  for (std::int64_t k = 1; k <= changes; ++k) {
    if (!IsKillPoint(k, changes)) continue;
    SCOPED_TRACE(std::string(command.name) + ", killed at change " + std::to_string(k) + " of " +
                 std::to_string(changes));
    CopyTable(start, work);
    // The data header's last-update stamp reads the clock, and a flush
    // saves only the header bytes it changes: a run whose flushes cross a
    // tick of the stamp the counting run did not cross (or the reverse)
    // saves an image more or fewer. A point past this run's own last change
    // lets it end whole.
    const std::string count_file = Folder("changes");
    std::filesystem::remove(count_file);
    const int status = RunArmed(command.args, work,
                                {{"GARVENTO_FAULT_AT", std::to_string(k)}, {"GARVENTO_FAULT_COUNT", count_file}});
    if (status == 0) {
      ASSERT_LT(ReadCount(count_file), k) << "not killed";
    } else {
      ASSERT_EQ(status, -1) << "neither killed nor whole";
    }
    const std::string state = TableState(work);
    const bool is_before = state == before;
    const bool is_after = state == after;
    EXPECT_TRUE(is_before || is_after) << state.substr(0, 2000);
    as_before += is_before;
    as_after += is_after;
    const EngshRun verify = RunEngsh({"verify", work, kTable});
    EXPECT_EQ(verify.status, 0) << verify.out;
    const EngshRun repair = RunEngsh({"repair", work, kTable});
    EXPECT_EQ(repair.status, 0) << repair.out;
    EXPECT_TRUE(repair.out.ends_with("\nsound\n")) << repair.out;
    if (::testing::Test::HasFailure()) break;
  }
  // Kills early in the command leave it undone; the last change is the
  // journal's end, after which the command is whole.
  EXPECT_GT(as_before, 0);
  if (command.changes_rows) {
    EXPECT_GT(as_after, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, RollbackJournalCrashTest, ::testing::ValuesIn(kCommands),
                         [](const ::testing::TestParamInfo<TCrashCommand>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c != '\0'; ++c) {
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           }
                           return name;
                         });

// The fleet table with 300 generated rows, in the new folder `start`.
bool MakeFilledFleet(const std::string& start) {
  std::filesystem::create_directory(start);
  return RunEngsh(FleetCreate(start)).status == 0 &&
         RunEngsh({"gen", start, kTable, "--n", "300", "--seed", "1"}).status == 0;
}

// Appends a row of that MATRICULA and KM 7 through `cursor`.
void AppendFleetRow(TDataCursor& cursor, const char* matricula) {
  std::vector<std::uint8_t> record(cursor.RecordSize(), 0);
  cursor.InitRecord(record.data());
  const std::int32_t km = 7;
  cursor.PutField(cursor.GetFieldNumber("MATRICULA"), record.data(), false, false, matricula);
  cursor.PutField(cursor.GetFieldNumber("KM"), record.data(), false, false, &km);
  cursor.AppendRecord(record.data(), false);
}

// Another process has the table open when a writer dies with its journal
// complete but not yet ended: the survivor's next write rolls the dead
// flush back before it writes, and both processes then see the table as it
// was plus the survivor's record.
TEST(RollbackJournalSurvivorTest, TheNextWriterRollsBackADeadWritersFlush) {
  TempDir dir("journal_survivor");
  ASSERT_TRUE(dir.Ok());
  const std::string start = dir.Path("start");
  const std::string work = dir.Path("work");
  ASSERT_TRUE(MakeFilledFleet(start));
  const std::string before = RunEngsh({"dump", start, kTable}).out;
  const TCrashCommand update{"update", 0, {"sql", "{dir}", "UPDATE FLOTA SET KM = KM + 1"}};
  CopyTable(start, work);
  const std::int64_t changes = ChangesOf(update, work, dir.Path("changes"));
  ASSERT_GT(changes, 2);
  CopyTable(start, work);

  InitializeSupportLibrary();
  {
    TDataSession session;
    TDataDirectory* database = session.OpenDirectory("FLOTA", work + "/");
    ASSERT_NE(database, nullptr);
    TDataCursor cursor(*database);
    cursor.SetTableName(kTable);
    cursor.Open();
    // The last two changes end the journal and remove it: killed before
    // them, every table byte of the update is written and its journal hot.
    ASSERT_EQ(RunArmed(update.args, work, {{"GARVENTO_FAULT_AT", std::to_string(changes - 1)}}), -1);
    EXPECT_GT(std::filesystem::file_size(work + "/FLOTA.JNL"), 0u);

    AppendFleetRow(cursor, "ZZZZZZZZZZ");
    cursor.Close();
  }
  FinalizeSupportLibrary();

  const std::string now = RunEngsh({"dump", work, kTable}).out;
  EXPECT_EQ(std::count(now.begin(), now.end(), '\n'), 302);
  EXPECT_EQ(now.substr(0, before.size()), before);
  EXPECT_NE(now.find("\tZZZZZZZZZZ\t7\t"), std::string::npos) << now.substr(before.size());
  EXPECT_EQ(RunEngsh({"verify", work, kTable}).status, 0);
}

// A table keeps its files' lengths from one flush to its next. Another
// writer (another session here) grows the table in between: the table's
// next flush must take the grown lengths (its change counters moved), so
// that a writer dying in that flush leaves the other writer's rows whole.
// The child appends one row, lets the other session append 200, and dies
// in its next append right before the journal ends (`kill_at` 0: counts
// the changes of that append and returns them).
int AppendAfterAnotherWriter(const std::string& dir, std::int64_t kill_at);

TEST(RollbackJournalSurvivorTest, AWriterDyingAfterAnotherGrewTheTableKeepsTheOthersRows) {
  TempDir dir("journal_grown");
  ASSERT_TRUE(dir.Ok());
  const std::string start = dir.Path("start");
  const std::string work = dir.Path("work");
  ASSERT_TRUE(MakeFilledFleet(start));

  CopyTable(start, work);
  const int changes = RunForked([&] { return AppendAfterAnotherWriter(work, 0); }, [] {});
  ASSERT_GT(changes, 2);
  ASSERT_LT(changes, 100);
  const std::string whole = RunEngsh({"dump", work, kTable}).out;
  ASSERT_EQ(std::count(whole.begin(), whole.end(), '\n'), 503);  // a heading and 502 rows

  CopyTable(start, work);
  // Killed at the append's last change, the end of its journal.
  EXPECT_EQ(RunForked([&] { return AppendAfterAnotherWriter(work, changes); }, [] {}), -1);
  ASSERT_GT(std::filesystem::file_size(work + "/FLOTA.JNL"), 0u);
  const std::string now = RunEngsh({"dump", work, kTable}).out;
  EXPECT_EQ(std::count(now.begin(), now.end(), '\n'), 502);
  EXPECT_NE(now.find("\tB1000199\t7\t"), std::string::npos);
  EXPECT_EQ(now.find("\tZZZZZZZZZZ\t"), std::string::npos);
  const EngshRun verify = RunEngsh({"verify", work, kTable});
  EXPECT_EQ(verify.status, 0) << verify.out;
}

// A writer (a child process) commits an append, which ends its journal and
// keeps the file with that journal's bytes, lets `meanwhile` run and dies
// at change `kill_at` of its next append: before it takes the ended file
// back, before and after its header goes over the void one, between its
// table writes, before its own commit (`kill_at` 0: counts that append's
// changes and returns them; -1: stops before it). With `in_transaction`
// the next append runs in a transaction of its own.
int AppendTwice(const std::string& dir, const std::function<void()>& meanwhile, std::int64_t kill_at,
                bool in_transaction = false) {
  FinalizeSupportLibrary();
  InitializeSupportLibrary();
  TDataSession session;
  TDataDirectory* database = session.OpenDirectory("FLOTA", dir + "/");
  TDataCursor cursor(*database);
  cursor.SetTableName(kTable);
  cursor.Open();
  AppendFleetRow(cursor, "AAAAAAAAAA");
  meanwhile();
  if (kill_at < 0) return 0;
  SetFaultPoint(kill_at);
  if (in_transaction) database->StartTransaction();
  AppendFleetRow(cursor, "ZZZZZZZZZZ");
  if (in_transaction) database->Commit();
  return static_cast<int>(FaultPointsPassed());
}

int AppendAfterAnotherWriter(const std::string& dir, std::int64_t kill_at) {
  return AppendTwice(
      dir,
      [&dir] {
        TDataSession other_session;
        TDataDirectory* other_database = other_session.OpenDirectory("FLOTA", dir + "/");
        TDataCursor other(*other_database);
        other.SetTableName(kTable);
        other.Open();
        for (int i = 0; i < 200; ++i) AppendFleetRow(other, ("B" + std::to_string(1000000 + i)).c_str());
        other.Close();
      },
      kill_at);
}

// Whichever change of the second append the writer dies at, the next
// process finds the table as the first append's commit left it: the ended
// journal's images, still in the file behind the new header, are never
// taken.
TEST(RollbackJournalSurvivorTest, AWriterDyingInTheFlushAfterACommitLeavesThatCommit) {
  TempDir dir("journal_after_commit");
  ASSERT_TRUE(dir.Ok());
  const std::string start = dir.Path("start");
  ASSERT_TRUE(MakeFilledFleet(start));
  const std::string work = dir.Path("work");
  // A fresh copy of the table, then the writer (killed at `kill_at`).
  const auto run_writer = [&](std::int64_t kill_at) {
    CopyTable(start, work);
    return RunForked([&] { return AppendTwice(work, [] {}, kill_at); }, [] {});
  };
  ASSERT_EQ(run_writer(-1), 0);
  const std::string committed = RunEngsh({"dump", work, kTable}).out;
  ASSERT_EQ(std::count(committed.begin(), committed.end(), '\n'), 302);  // a heading and 301 rows

  const int changes = run_writer(0);
  ASSERT_GT(changes, 2);
  ASSERT_LT(changes, 100);
  for (int k = 1; k <= changes; ++k) {
    SCOPED_TRACE("killed at change " + std::to_string(k) + " of " + std::to_string(changes));
    ASSERT_EQ(run_writer(k), -1) << "not killed";
    // The first append's ended journal, or the second one's over it.
    EXPECT_GT(std::filesystem::file_size(work + "/FLOTA.JNL"), 0u);
    EXPECT_EQ(RunEngsh({"dump", work, kTable}).out, committed);
    const EngshRun verify = RunEngsh({"verify", work, kTable});
    EXPECT_EQ(verify.status, 0) << verify.out;
    if (::testing::Test::HasFailure()) break;
  }
}

// The table's rows in primary order (engsh dump).
std::string Rows(const std::string& dir) { return RunEngsh({"dump", dir, kTable}).out; }

// True when the file named `path` starts with a journal's magic: a journal
// running, or left by a dead writer (an ended one starts with zeros).
bool HoldsRunningJournal(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic(6, '\0');
  return in.read(magic.data(), 6) && magic == "GVJRNL";
}

// Another engsh process updates every row of the table in `dir` and is
// killed once its flush has written the table bytes but before its journal
// ends (its changes counted on a copy in `scratch`); false when it did not
// leave its journal running.
bool LeaveDeadWritersJournal(const std::string& dir, const std::string& scratch) {
  const TCrashCommand update{"update", 0, {"sql", "{dir}", "UPDATE FLOTA SET KM = KM + 1"}};
  CopyTable(dir, scratch);
  const std::int64_t changes = ChangesOf(update, scratch, scratch + ".count");
  return changes > 2 && RunArmed(update.args, dir, {{"GARVENTO_FAULT_AT", std::to_string(changes - 1)}}) == -1 &&
         HoldsRunningJournal(dir + "/FLOTA.JNL");
}

// What another process does to the kept journal file between the writer's
// two appends; a false return (the file not left as the case says) makes
// the writer stop with exit code 90. `in_transaction`: the second append
// runs in a transaction (whose lock looks at the journal file without the
// index write range).
struct TBetweenAppends {
  const char* name;
  bool (*meanwhile)(const std::string& dir);
  bool in_transaction = false;
};

bool DeadWritersJournalLeft(const std::string& dir) { return LeaveDeadWritersJournal(dir, dir + ".scratch"); }

const TBetweenAppends kBetweenAppends[] = {
    {"a dead writer's journal in the kept file", DeadWritersJournalLeft},
    {"a dead writer's journal in the kept file, then a transaction", DeadWritersJournalLeft, true},
    // The opener empties the journal, and its close removes the emptied file.
    {"that journal rolled back by another opener",
     [](const std::string& dir) {
       return LeaveDeadWritersJournal(dir, dir + ".scratch") && RunEngsh({"dump", dir, kTable}).status == 0 &&
              !std::filesystem::exists(dir + "/FLOTA.JNL");
     }},
    {"another writer closing the table removed the name",
     [](const std::string& dir) {
       return RunEngsh({"sql", dir, "INSERT INTO FLOTA (MATRICULA, KM) VALUES ('BBBBBBBBBB', 8)"}).status == 0 &&
              !std::filesystem::exists(dir + "/FLOTA.JNL");
     }},
    {"the name given to a new file",
     [](const std::string& dir) {
       std::filesystem::rename(dir + "/FLOTA.JNL", dir + "/OLD.JNL");
       std::ofstream(dir + "/FLOTA.JNL").close();
       return std::filesystem::exists(dir + "/OLD.JNL");
     }},
};

// The write lock takes the writer's kept, ended journal file as idle after
// one look at its name and one at its header (in the file's mapping).
// Whatever another process did to that file between two appends of a
// writer, the second append takes it as it then is: it rolls back a dead
// writer's flush found there before it writes, and it journals into the
// file the name leads to, so that, killed at any change of that append, it
// leaves the table as the first append and the other process left it.
TEST(RollbackJournalSurvivorTest, TheKeptJournalFileIsTakenAsAnotherProcessLeftIt) {
  TempDir dir("journal_kept_taken");
  ASSERT_TRUE(dir.Ok());
  const std::string start = dir.Path("start");
  ASSERT_TRUE(MakeFilledFleet(start));
  const std::string work = dir.Path("work");
  // The first append alone.
  CopyTable(start, work);
  ASSERT_EQ(RunForked([&] { return AppendTwice(work, [] {}, -1); }, [] {}), 0);
  const std::string first_rows = Rows(work);
  ASSERT_EQ(std::count(first_rows.begin(), first_rows.end(), '\n'), 302);  // a heading and 301 rows
  for (const TBetweenAppends& between : kBetweenAppends) {
    SCOPED_TRACE(between.name);
    const auto run_writer = [&](std::int64_t kill_at) {
      CopyTable(start, work);
      return RunForked(
          [&] {
            int status = 0;
            const int passed =
                AppendTwice(work, [&] { status = between.meanwhile(work) ? 0 : 90; }, kill_at, between.in_transaction);
            return status != 0 ? status : passed;
          },
          [] {});
    };
    ASSERT_EQ(run_writer(-1), 0);
    const std::string before = TableState(work);
    const std::string before_rows = Rows(work);
    // A dead writer's update never shows (another writer's row follows).
    ASSERT_EQ(before_rows.substr(0, first_rows.size()), first_rows);

    const int changes = run_writer(0);
    ASSERT_GT(changes, 2);
    ASSERT_LT(changes, 200);
    // Not killed: the second append is the only change.
    const std::string after_rows = Rows(work);
    EXPECT_EQ(after_rows.substr(0, before_rows.size()), before_rows);
    EXPECT_EQ(std::count(after_rows.begin(), after_rows.end(), '\n'),
              std::count(before_rows.begin(), before_rows.end(), '\n') + 1);
    EXPECT_NE(after_rows.find("\tZZZZZZZZZZ\t7\t"), std::string::npos);
    for (int k = 1; k <= changes; ++k) {
      if (!IsKillPoint(k, changes)) continue;
      SCOPED_TRACE("killed at change " + std::to_string(k) + " of " + std::to_string(changes));
      ASSERT_EQ(run_writer(k), -1) << "not killed";
      EXPECT_EQ(TableState(work), before);
      const EngshRun verify = RunEngsh({"verify", work, kTable});
      EXPECT_EQ(verify.status, 0) << verify.out;
      if (::testing::Test::HasFailure()) break;
    }
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
}  // namespace engine::testing
