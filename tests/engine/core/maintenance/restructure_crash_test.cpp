// A process killed in the middle of the file swap of a restructure or an
// optimize: after the next open the folder holds the old table or the new
// one, whole, never neither.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/maintenance/table_swap.h"
#include "tests/engine/core/cursor_fixture.h"
#include "tests/engine/test_support.h"

namespace engine::cursor_testing {
namespace {

int g_kill_step = 0;

void KillAtStep(int step) {
  if (step == g_kill_step) ::kill(::getpid(), SIGKILL);
}

constexpr int kRecords = 40;

class RestructureCrashTest : public CursorFixture {
 protected:
  void SetUp() override {
    CursorFixture::SetUp();
    session_->SetPrivateDir(work_.Path());
  }

  // LECTURAS (ID AutoInc, VALOR Integer) with VALOR 1000 - k for record k.
  void MakeReadings() {
    Create("LECTURAS", ReadingsTable());
    auto cursor = Open("LECTURAS", true);
    for (int k = 1; k <= kRecords; ++k) {
      std::vector<std::uint8_t> record(cursor->RecordSize(), 0);
      const std::int32_t value = 1000 - k;
      cursor->PutField(2, record.data(), false, false, &value);
      cursor->AppendRecord(record.data());
    }
  }

  // The field count of the table found after the next open, with every
  // record's VALOR checked against what was written.
  std::size_t FieldCountAfterOpen() {
    auto cursor = Open("LECTURAS", true);
    EXPECT_EQ(cursor->GetRecordCount(), kRecords);
    std::vector<std::int32_t> values;
    std::vector<std::uint8_t> record(cursor->RecordSize());
    cursor->SetIndexNumber(kPhysicalOrderIndex);
    while (cursor->GetNextRecord(record.data()) == 0) {
      std::int32_t value = 0;
      bool is_null = false;
      cursor->GetField(2, record.data(), is_null, &value);
      values.push_back(value);
    }
    std::sort(values.begin(), values.end());
    std::vector<std::int32_t> expected;
    for (int k = kRecords; k >= 1; --k) expected.push_back(1000 - k);
    EXPECT_EQ(values, expected);
    return cursor->FieldCount();
  }

  TempDir work_{"crash_work"};
};

TEST_F(RestructureCrashTest, AKilledRestructureLeavesTheOldOrTheNewTable) {
  for (int step = 1; step <= 5; ++step) {
    SCOPED_TRACE(step);
    MakeReadings();
    g_kill_step = step;
    const int status = testing::RunForked(
        [&] {
          SetTableSwapStepHook(KillAtStep);
          TDataCursor cursor(*database_);
          cursor.SetTableName("LECTURAS");
          cursor.SetExclusive(true);
          TDataCursor::TRestructureDefinition definition = cursor.GetTableDefinition();
          definition.fields.push_back(MakeFieldDesc(3, "NOTA", dtString, 10));
          cursor.RestructureTable(definition);
          return 0;
        },
        [] {});
    // Killed (after step 5 too: the swap had ended by then); the marker
    // stays behind until the swap is over.
    EXPECT_EQ(status, -1);
    EXPECT_EQ(std::filesystem::exists(dir_.Path("LECTURAS.SWP")), step <= 4);
    // Steps 1 and 2 leave the swap undone; from step 3 on every new file is
    // in place and the swap is finished.
    EXPECT_EQ(FieldCountAfterOpen(), step <= 2 ? 2u : 3u);
    EXPECT_FALSE(std::filesystem::exists(dir_.Path("LECTURAS.SWP")));
  }
}

TEST_F(RestructureCrashTest, AKilledOptimizeLeavesTheTableWhole) {
  for (int step : {2, 3}) {
    SCOPED_TRACE(step);
    MakeReadings();
    g_kill_step = step;
    testing::RunForked(
        [&] {
          SetTableSwapStepHook(KillAtStep);
          TDataCursor cursor(*database_);
          cursor.SetTableName("LECTURAS");
          cursor.SetExclusive(true);
          cursor.OptimizeTable("", true);
          return 0;
        },
        [] {});
    EXPECT_TRUE(std::filesystem::exists(dir_.Path("LECTURAS.SWP")));
    EXPECT_EQ(FieldCountAfterOpen(), 2u);
    EXPECT_FALSE(std::filesystem::exists(dir_.Path("LECTURAS.SWP")));
    // Undone: the old files back; finished: no backups asked for.
    EXPECT_FALSE(std::filesystem::exists(dir_.Path("LECTURAS.DBK")));
  }
}

}  // namespace
}  // namespace engine::cursor_testing
