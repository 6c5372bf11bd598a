// The table-file swap on plain files: the forward path, the way back after
// a failed step, and the recovery of every state a dead process can leave.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/core/maintenance/restructure_internal.h"
#include "engine/core/maintenance/table_swap.h"
#include "tests/engine/core/storage/storage_fixture.h"

namespace engine {
namespace {

using storage_testing::ErrorCodeOf;
using storage_testing::TempDir;

// Drives SwapTableFiles and RecoverTableSwap over real files in two temporary folders, one with
// the table T, the other with its new files. Short texts such as old-DAT and new-DAT tell which
// file ended up under which name. A failing step comes from a hook that raises at the step held in
// this global, while a dead process is imitated by writing a marker and renaming files by hand.
// What counts in the end is that either the old table or the new one is whole.
int g_fail_step = 0;

void FailAtStep(int step) {
  if (step == g_fail_step) SignalEngineError(ENGINE_WRITEERR, {.detail = "step " + std::to_string(step)});
}

class TableSwapTest : public ::testing::Test {
 protected:
  // Runs before each test and is also called by hand inside loops, where it puts back the files an
  // earlier round moved or replaced. T has three files but only DAT and IDX get a new version, so
  // a finished swap has to make T.BLB disappear.
  void SetUp() override {
    ASSERT_TRUE(folder_.Ok() && work_.Ok());
    for (const char* ext : {"DAT", "IDX", "BLB"}) folder_.WriteFile(std::string("T.") + ext, std::string("old-") + ext);
    for (const char* ext : {"DAT", "IDX"}) work_.WriteFile(std::string("N.") + ext, std::string("new-") + ext);
  }
  // The hook and the step number are globals that outlive the fixture, so without this reset a
  // later test in the same process could fail at a step it never chose.
  void TearDown() override {
    SetTableSwapStepHook(nullptr);
    g_fail_step = 0;
  }

  TTableSwapPlan Plan(bool keep_backup) const {
    TTableSwapPlan plan;
    plan.folder = folder_.Path() + "/";
    plan.table = "T";
    plan.files = {{work_.Path("N.DAT"), ".DAT"}, {work_.Path("N.IDX"), ".IDX"}};
    plan.keep_backup = keep_backup;
    return plan;
  }
  std::string Folder() const { return folder_.Path() + "/"; }
  bool Has(const std::string& name) const { return std::filesystem::exists(folder_.Path(name)); }
  std::string Read(const std::string& name) const { return Has(name) ? folder_.ReadFile(name) : "<none>"; }

  // The old table whole, with no swap file left and the new files back
  // where they were.
  void ExpectOldTable() const {
    EXPECT_EQ(Read("T.DAT"), "old-DAT");
    EXPECT_EQ(Read("T.IDX"), "old-IDX");
    EXPECT_EQ(Read("T.BLB"), "old-BLB");
    for (const char* left : {"T.SWP", "T.DBK", "T.IBK", "T.BBK", "T.SWD", "T.SWI"}) EXPECT_FALSE(Has(left)) << left;
    EXPECT_EQ(work_.ReadFile("N.DAT"), "new-DAT");
    EXPECT_EQ(work_.ReadFile("N.IDX"), "new-IDX");
  }
  // The new table whole; the old files under their backup names or gone.
  void ExpectNewTable(bool backups) const {
    EXPECT_EQ(Read("T.DAT"), "new-DAT");
    EXPECT_EQ(Read("T.IDX"), "new-IDX");
    EXPECT_FALSE(Has("T.BLB"));
    EXPECT_FALSE(Has("T.SWP"));
    EXPECT_EQ(Read("T.DBK"), backups ? "old-DAT" : "<none>");
    EXPECT_EQ(Read("T.IBK"), backups ? "old-IDX" : "<none>");
    EXPECT_EQ(Read("T.BBK"), backups ? "old-BLB" : "<none>");
  }

  // Writes a marker for a swap of Plan(keep_backup) that moved nothing yet.
  void WriteMarker(std::uint8_t phase, bool keep_backup, std::size_t cut = 0) const {
    swap_detail::TSwapMarker marker;
    marker.phase = phase;
    marker.keep_backup = keep_backup;
    marker.old_files = 7;
    // These paths are where the new files came from; the cases that are undone expect them back at
    // those places.
    marker.new_files = {{0, work_.Path("N.DAT")}, {1, work_.Path("N.IDX")}};
    std::vector<std::uint8_t> bytes = swap_detail::EncodeMarker(marker);
    // Dropping the last bytes imitates a marker whose write was interrupted; cut must not exceed
    // the encoded size, or the unsigned subtraction wraps.
    bytes.resize(bytes.size() - cut);
    folder_.WriteFile("T.SWP", std::string(bytes.begin(), bytes.end()));
  }
  void Move(const std::string& from, const std::string& to) const {
    std::filesystem::rename(from, to);
  }

  TempDir folder_{"swap_table"};
  TempDir work_{"swap_work"};
};

TEST_F(TableSwapTest, TheNewFilesGoInAndTheOldOnesToBackupsOrAway) {
  for (bool keep : {true, false}) {
    SCOPED_TRACE(keep);
    SetUp();
    SwapTableFiles(Plan(keep));
    ExpectNewTable(keep);
    // The new file has left the work folder, so the next round needs SetUp to write it again.
    EXPECT_FALSE(std::filesystem::exists(work_.Path("N.DAT")));
    for (const char* ext : {"DBK", "IBK", "BBK"}) std::filesystem::remove(folder_.Path(std::string("T.") + ext));
  }
  // An upgrade keeps the old files under its own names; an older backup of
  // that kind is replaced.
  SetUp();
  folder_.WriteFile("T.DUP", "older");
  TTableSwapPlan plan = Plan(true);
  plan.backup_kind = TSwapBackupKind::kUpgrade;
  SwapTableFiles(plan);
  EXPECT_EQ(Read("T.DAT"), "new-DAT");
  EXPECT_EQ(Read("T.DUP"), "old-DAT");
  EXPECT_EQ(Read("T.IUP"), "old-IDX");
  EXPECT_EQ(Read("T.BUP"), "old-BLB");
  EXPECT_FALSE(Has("T.DBK"));
}

TEST_F(TableSwapTest, AFailedStepPutsTheOldFilesBack) {
  SetTableSwapStepHook(FailAtStep);
  // No SetUp between the rounds: ExpectOldTable has just shown that the rollback restored both
  // folders, so the next step fails from the same start. Plan(false) keeps no backups, yet the old
  // content has to return, so the old files must survive up to step 3.
  for (int step : {1, 2, 3}) {
    SCOPED_TRACE(step);
    g_fail_step = step;
    EXPECT_EQ(ErrorCodeOf([&] { SwapTableFiles(Plan(false)); }), ENGINE_WRITEERR);
    ExpectOldTable();
  }
}

// Past step 3 the new table is in place: a failure leaves the marker, and
// the next recovery finishes the swap.
TEST_F(TableSwapTest, AFailureAfterTheNewFilesAreInIsFinishedByRecovery) {
  SetTableSwapStepHook(FailAtStep);
  g_fail_step = 4;
  EXPECT_EQ(ErrorCodeOf([&] { SwapTableFiles(Plan(false)); }), ENGINE_WRITEERR);
  EXPECT_TRUE(Has("T.SWP"));
  EXPECT_EQ(Read("T.DAT"), "new-DAT");
  RecoverTableSwap(Folder(), "T");
  ExpectNewTable(false);
}

// Every state between the marker and its removal, built by hand as a dead
// process leaves it: the recovery brings back the old table or the new one.
TEST_F(TableSwapTest, RecoveryFinishesOrUndoesWhatADeadSwapLeft) {
  struct Case {
    const char* name;
    std::function<void()> leave;
    bool new_table;
    bool backups;
  };
  const std::string dir = folder_.Path() + "/";
  // The turning point is the last new file: with N.DAT moved in but N.IDX not, the old table
  // returns; with both in, the new one stays. The lambdas run later, after SetUp has laid out
  // fresh files.
  const std::vector<Case> cases = {
      {"marker only", [&] { WriteMarker(1, true); }, false, false},
      {"torn marker", [&] { WriteMarker(1, true, 3); }, false, false},
      {"data file aside",
       [&] {
         WriteMarker(1, true);
         Move(dir + "T.DAT", dir + "T.DBK");
       },
       false, false},
      {"one new file in",
       [&] {
         WriteMarker(1, true);
         // The backup name takes the first letter of the extension, so T.DAT moves to T.DBK and
         // T.BLB to T.BBK.
         for (const char* ext : {"DAT", "IDX", "BLB"})
           Move(dir + "T." + ext, dir + "T." + std::string(ext).substr(0, 1) + "BK");
         Move(work_.Path("N.DAT"), dir + "T.DAT");
       },
       false, false},
      {"every new file in",
       [&] {
         WriteMarker(1, true);
         for (const char* ext : {"DAT", "IDX", "BLB"})
           Move(dir + "T." + ext, dir + "T." + std::string(ext).substr(0, 1) + "BK");
         Move(work_.Path("N.DAT"), dir + "T.DAT");
         Move(work_.Path("N.IDX"), dir + "T.IDX");
       },
       true, true},
      {"backups half deleted",
       [&] {
         WriteMarker(2, false);
         for (const char* ext : {"DAT", "IDX", "BLB"})
           Move(dir + "T." + ext, dir + "T." + std::string(ext).substr(0, 1) + "BK");
         Move(work_.Path("N.DAT"), dir + "T.DAT");
         Move(work_.Path("N.IDX"), dir + "T.IDX");
         // With T.DBK gone the old table can no longer be rebuilt, so the only way is forward, and
         // the two remaining backups have to go as well.
         std::filesystem::remove(dir + "T.DBK");
       },
       true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.leave();
    RecoverTableSwap(Folder(), "T");
    if (c.new_table) {
      ExpectNewTable(c.backups);
    } else {
      ExpectOldTable();
    }
    for (const char* ext : {"DBK", "IBK", "BBK"}) std::filesystem::remove(folder_.Path(std::string("T.") + ext));
  }
}

TEST_F(TableSwapTest, ASwapStillRunningKeepsRecoveryOut) {
  WriteMarker(1, true);
  Move(folder_.Path("T.DAT"), folder_.Path("T.DBK"));
  {
    // While this object holds the marker, recovery must refuse and move nothing; the inner block
    // ends its life, and the same call then succeeds.
    swap_detail::TMarkerHold live;
    ASSERT_TRUE(live.Acquire(folder_.Path("T.SWP"), false, Folder(), "T"));
    EXPECT_EQ(ErrorCodeOf([&] { RecoverTableSwap(Folder(), "T"); }), ENGINE_OSEACCES);
    EXPECT_TRUE(Has("T.SWP"));
    EXPECT_TRUE(Has("T.DBK"));
  }
  RecoverTableSwap(Folder(), "T");
  ExpectOldTable();
}

TEST_F(TableSwapTest, APlanWithoutItsNewFilesChangesNothing) {
  TTableSwapPlan plan = Plan(true);
  // N.DAT is present and comes first in the list, so finding it still in the work folder shows
  // that the missing second file leaves no half-done move.
  plan.files[1].new_path = work_.Path("MISSING.IDX");
  EXPECT_EQ(ErrorCodeOf([&] { SwapTableFiles(plan); }), ENGINE_OSENOENT);
  ExpectOldTable();
  // Here the listed file exists, but a plan without a .DAT entry is refused with the same code.
  plan.files = {{work_.Path("N.IDX"), ".IDX"}};
  EXPECT_EQ(ErrorCodeOf([&] { SwapTableFiles(plan); }), ENGINE_OSENOENT);
  ExpectOldTable();
}

}  // namespace
}  // namespace engine
