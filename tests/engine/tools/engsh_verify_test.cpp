// engsh verify, repair and upgrade end to end: the log lines and progress
// steps come out, the exit code tells a sound table from a damaged one, and
// an old table is upgraded and reads back.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/engine/core/maintenance/old_format_writer.h"
#include "tests/engine/core/maintenance/table_damage.h"
#include "tests/engine/core/storage/storage_fixture.h"
#include "tests/engine/test_support.h"

namespace engine::testing {
namespace {

using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::Not;

class EngshVerifyTest : public ::testing::Test {
 protected:
  // The table stays empty, which the damage test relies on when it appends the first record slot
  // by hand. folder_ is the same folder with a closing slash, the form handed to the maintenance
  // helpers.
  void SetUp() override {
    ASSERT_TRUE(dir_.Ok());
    folder_ = dir_.Path() + "/";
    const EngshRun created = RunEngsh({"create", dir_.Path(), "FLOTA", "--field", "CODIGO:autoinc", "--field",
                                       "MATRICULA:string:10", "--field", "KM:integer", "--primary", "CODIGO",
                                       "--index", "IKM:KM"});
    ASSERT_EQ(created.status, 0) << created.out;
  }

  storage_testing::TempDir dir_{"engsh_verify"};
  std::string folder_;
};

// The steps form a chain on one table: sound, damaged by hand, verified, repaired, verified again
// and rebuilt. Each expects the state left by the one before.
TEST_F(EngshVerifyTest, VerifyAndRepairPrintTheirLinesAndAnswerByExitCode) {
  const EngshRun sound = RunEngsh({"verify", dir_.Path(), "FLOTA"});
  EXPECT_EQ(sound.status, 0) << sound.out;
  EXPECT_THAT(sound.out, ContainsRegex("Verification of table FLOTA started at [0-9-]+ [0-9:]+\n"));
  EXPECT_THAT(sound.out, HasSubstr("progress Verifying headers 0\nprogress Verifying headers 100\n"));
  EXPECT_THAT(sound.out, HasSubstr("progress Verifying record and BLOB data 100\n"));
  // The line breaks on both sides make the word a line of its own, so it cannot match inside a
  // longer message.
  EXPECT_THAT(sound.out, HasSubstr("\nsound\n"));

  // The counter is set before the file is read into data. In the opposite order, writing data back
  // below would undo the change.
  maintenance_testing::SetLastAutoInc(folder_, "FLOTA", 5);
  std::vector<std::uint8_t> data = maintenance_testing::ReadTableFile(folder_, "FLOTA", ".DAT");
  // An active record whose id (9) is above the counter: an empty record
  // slot appended by hand is found by both the counter and the index check.
  const maintenance_testing::TDataLayout layout = maintenance_testing::ReadDataLayout(folder_, "FLOTA");
  // The slot has the record size taken from the table itself, so the file still divides evenly
  // into records. Bytes not set below stay zero.
  std::vector<std::uint8_t> record(layout.record_size, 0);
  record[1] = 1;
  record[5] = 9;
  data.insert(data.end(), record.begin(), record.end());
  // The table held no records, so the appended slot is the first and the next is the second.
  data[13] = 2;  // next slot
  maintenance_testing::WriteTableFile(folder_, "FLOTA", ".DAT", data);

  const EngshRun damaged = RunEngsh({"verify", dir_.Path(), "FLOTA"});
  EXPECT_EQ(damaged.status, 3) << damaged.out;
  EXPECT_THAT(damaged.out, HasSubstr("\nIndexes do not match record data and are invalid\n"));
  EXPECT_THAT(damaged.out, HasSubstr("\nInvalid next available record ID (auto-increment)\n"));
  EXPECT_THAT(damaged.out, HasSubstr("\ndamaged\n"));

  const EngshRun repaired = RunEngsh({"repair", dir_.Path(), "FLOTA"});
  // Repair also answers 3 when it had something to fix, even though all was fixed; the verify that
  // follows gives 0 and shows that the repairs reached the disk.
  EXPECT_EQ(repaired.status, 3) << repaired.out;
  EXPECT_THAT(repaired.out, HasSubstr("\nInvalid indexes fixed\n"));
  EXPECT_THAT(repaired.out, HasSubstr("\nInvalid next available record ID (auto-increment), error fixed\n"));
  EXPECT_THAT(repaired.out, HasSubstr("progress Repairing indexes 100\n"));
  EXPECT_THAT(repaired.out, HasSubstr("\nrepaired\n"));

  const EngshRun again = RunEngsh({"verify", dir_.Path(), "FLOTA"});
  EXPECT_EQ(again.status, 0) << again.out;
  // With --rebuild the indexes are built anew although the table is sound. That alone is no
  // damage, hence status 0 and no message about a mismatch.
  const EngshRun rebuilt = RunEngsh({"repair", dir_.Path(), "FLOTA", "--rebuild"});
  EXPECT_EQ(rebuilt.status, 0) << rebuilt.out;
  EXPECT_THAT(rebuilt.out, HasSubstr("progress Rebuilding indexes 100\n"));
  EXPECT_THAT(rebuilt.out, Not(HasSubstr("Indexes do not match")));
}

TEST_F(EngshVerifyTest, UpgradeConvertsAnOldTableAndLeavesACurrentOne) {
  const EngshRun current = RunEngsh({"upgrade", dir_.Path(), "FLOTA"});
  EXPECT_EQ(current.status, 0) << current.out;
  // The full output is compared, so an upgrade that went on to do any reported work would fail
  // here.
  EXPECT_EQ(current.out, "FLOTA is already at the highest table version of 3.00, upgrade aborted\n");

  maintenance_testing::TOldTable old;
  old.name = "VIEJA";
  old.version = 1;
  old.fields = {{"CODIGO", dtInteger, stAutoInc, 0, 0, ""}, {"NOMBRE", dtString, stNone, 12, 0, ""}};
  old.indexes = {{"", {1}, true, false}};
  // The first value of both records, CODIGO, is left empty; only NOMBRE is filled. The two entries
  // are the "2 records" of the message below.
  old.records = {{{{}, std::string("uno")}, false}, {{{}, std::string("dos")}, false}};
  maintenance_testing::WriteOldTable(folder_, old);
  const EngshRun upgraded = RunEngsh({"upgrade", dir_.Path(), "VIEJA"});
  EXPECT_EQ(upgraded.status, 0) << upgraded.out;
  EXPECT_THAT(upgraded.out, HasSubstr("\n2 records of VIEJA upgraded to latest table version 3.00\n"));
  EXPECT_THAT(upgraded.out, HasSubstr("progress Upgrading records for VIEJA 100\n"));
  // The closing $ ties the match to the end of the output, so the completion line must be the last
  // one.
  EXPECT_THAT(upgraded.out,
              ContainsRegex("Upgrade of table VIEJA to version 3.00 completed at [0-9-]+ [0-9:]+\n$"));
  // An upgraded table must also pass the ordinary check, indexes included.
  EXPECT_EQ(RunEngsh({"verify", dir_.Path(), "VIEJA"}).status, 0);
}

TEST_F(EngshVerifyTest, WrongArgumentsShowTheUsage) {
  // The calls lack the table, carry an unknown option, and have no arguments at all. Each must
  // show the usage of its own command, which is why args[0] is part of the expected text.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"verify", dir_.Path()},
        std::vector<std::string>{"repair", dir_.Path(), "FLOTA", "--x"},
        std::vector<std::string>{"upgrade"}}) {
    const EngshRun run = RunEngsh(args, true);
    EXPECT_EQ(run.status, 2) << args[0];
    EXPECT_THAT(run.out, HasSubstr("usage: engsh " + args[0])) << run.out;
  }
}

}  // namespace
}  // namespace engine::testing
