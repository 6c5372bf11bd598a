// Reading through damage: a slot that cannot be an active record and a
// blob chain whose stamp the record that names it did not give are
// corruption errors, never a blank record or "changed by another user"
// (a stale record buffer still reads as that: cursor_blobs_test); and
// restructure and optimize
// leave their work files beside the table, where the next open removes
// them.
#include <gmock/gmock.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/maintenance/table_swap.h"
#include "engine/core/storage/blob_file.h"
#include "tests/engine/core/maintenance/verify_fixture.h"
#include "tests/engine/test_support.h"

namespace engine::maintenance_testing {
namespace {

class DamagedReadsTest : public VerifyTableTest {
 protected:
  // Positions the cursor on the vehicle with `plate` through IMATRICULA.
  static bool FindPlate(TDataCursor& cursor, const std::string& plate) {
    cursor.SetIndexName("IMATRICULA");
    std::vector<std::uint8_t> record(cursor.RecordSize(), 0);
    if (!WriteFieldText(cursor.GetTableFieldDef(kMatricula), record, plate)) return false;
    return cursor.FindKey(false, record.data(), 1, false, 0, nullptr);
  }

  // Opens NOTAS of `record` for reading: the engine error, raised or
  // returned (0 when it opened); `size` its length.
  static TEngineErrorCode OpenNotes(TDataCursor& cursor, std::uint8_t* record, std::int32_t& size) {
    TEngineErrorCode returned = 0;
    const TEngineErrorCode raised =
        ErrorCodeOf([&] { returned = cursor.OpenBlob(kNotas, record, 1, false, false, size); });
    if (raised == 0 && returned == 0) cursor.FreeBlob(kNotas, record, false, false);
    return raised != 0 ? raised : returned;
  }

  // Opens NOTAS of the current record; the error, or 0 with `size` set.
  static TEngineErrorCode ReadNotes(TDataCursor& cursor, std::int32_t& size) {
    std::vector<std::uint8_t> record(cursor.RecordSize(), 0);
    EXPECT_EQ(cursor.GetCurrentRecord(record.data()), 0);
    return OpenNotes(cursor, record.data(), size);
  }

  std::vector<std::string> FilesNamed(const std::string& folder, const std::string& part) const {
    std::vector<std::string> names;
    if (!std::filesystem::exists(folder)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (name.find(part) != std::string::npos) names.push_back(name);
    }
    return names;
  }
};

TEST_F(DamagedReadsTest, AZeroedRecordSlotIsACorruptionErrorNotABlankRecord) {
  CreateFleetWithRecords();
  const TDataLayout layout = ReadDataLayout(Folder(), kTable);
  std::vector<std::uint8_t> bytes = ReadTableFile(Folder(), kTable, ".DAT");
  std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(layout.SlotAt(2)), layout.record_size, 0);
  WriteTableFile(Folder(), kTable, ".DAT", bytes);

  auto cursor = OpenCursor(kTable);
  std::vector<std::uint8_t> record(cursor->RecordSize(), 0);
  EXPECT_EQ(ErrorCodeOf([&] {
              FindPlate(*cursor, "2222BBB");
              cursor->GetCurrentRecord(record.data());
            }),
            ENGINE_FILECORRUPT);
  // The records beside it read as they were.
  ASSERT_TRUE(FindPlate(*cursor, "3333CCC"));
  EXPECT_EQ(cursor->GetCurrentRecord(record.data()), 0);
  std::int32_t km = 0;
  bool is_null = true;
  cursor->GetField(kKmField, record.data(), is_null, &km);
  EXPECT_EQ(km, 3000);
}

TEST_F(DamagedReadsTest, ABlobBlockWithAStampNoRecordGaveIsACorruptionError) {
  CreateFleetWithRecords();
  const TDataLayout layout = ReadDataLayout(Folder(), kTable);
  const std::vector<std::uint8_t> data = ReadTableFile(Folder(), kTable, ".DAT");
  std::int32_t first = 0;
  std::memcpy(&first, data.data() + layout.SlotAt(2) + layout.Field(kNotas).Offset + 1, 4);
  ASSERT_GT(first, 0);
  std::vector<std::uint8_t> blobs = ReadTableFile(Folder(), kTable, ".BLB");
  const std::size_t stamp_at = kBlobHeaderSize + static_cast<std::size_t>(first - 1) * layout.blob_block_size + 10;
  blobs[stamp_at] ^= 0x40;
  WriteTableFile(Folder(), kTable, ".BLB", blobs);

  auto cursor = OpenCursor(kTable);
  ASSERT_TRUE(FindPlate(*cursor, "2222BBB"));
  std::int32_t size = -1;
  EXPECT_EQ(ReadNotes(*cursor, size), ENGINE_MEMOCORRUPT);
  ASSERT_TRUE(FindPlate(*cursor, "4444DDD"));
  EXPECT_EQ(ReadNotes(*cursor, size), 0);
  EXPECT_EQ(size, 100);
}

// ---- Work tables -------------------------------------------------------------------------------

int g_kill_step = 0;

void KillAtStep(int step) {
  if (step == g_kill_step) ::kill(::getpid(), SIGKILL);
}

TEST_F(DamagedReadsTest, AKilledOptimizeOrRestructureLeavesItsWorkTableBesideTheTableUntilTheNextOpen) {
  const std::string private_folder = Folder() + "privado/";
  std::filesystem::create_directories(private_folder);
  session_->SetPrivateDir(private_folder);
  CreateFleetWithRecords();
  for (const bool optimize : {true, false}) {
    SCOPED_TRACE(optimize ? "optimize" : "restructure");
    // Killed when the plan is on disk, before any file moved: the new table
    // is whole under its work name.
    g_kill_step = 1;
    const int status = testing::RunForked(
        [&] {
          SetTableSwapStepHook(KillAtStep);
          TDataCursor cursor(*database_);
          cursor.SetTableName(kTable);
          cursor.SetExclusive(true);
          if (optimize) {
            cursor.OptimizeTable("IKM", true);
          } else {
            TDataCursor::TRestructureDefinition definition = cursor.GetTableDefinition();
            definition.fields.push_back(MakeFieldDesc(5, "NOTA", dtString, 10));
            cursor.RestructureTable(definition);
          }
          return 0;
        },
        [] {});
    EXPECT_EQ(status, -1);
    EXPECT_THAT(FilesNamed(Folder(), "FLOTA~WRK"), ::testing::Contains("FLOTA~WRK.DAT"));
    EXPECT_THAT(FilesNamed(private_folder, ""), ::testing::IsEmpty());
    // The next open rolls the swap back and removes the work files.
    EXPECT_EQ(ActiveRecordCount(), 4);
    EXPECT_THAT(FilesNamed(Folder(), "~WRK"), ::testing::IsEmpty());
    EXPECT_THAT(FilesNamed(Folder(), ".SWP"), ::testing::IsEmpty());
  }
  // Unkilled, both leave nothing behind either.
  {
    auto cursor = NewCursor(kTable);
    cursor->SetExclusive(true);
    cursor->OptimizeTable("IKM", true);
  }
  EXPECT_THAT(FilesNamed(Folder(), "~WRK"), ::testing::IsEmpty());
  EXPECT_EQ(ActiveRecordCount(), 4);
  EXPECT_TRUE(Run(true).sound);
}

}  // namespace
}  // namespace engine::maintenance_testing
