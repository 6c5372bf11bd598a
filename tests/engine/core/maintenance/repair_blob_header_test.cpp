// A repair of a table whose data header lost the truth about its blobs or
// its language: the memos a sound blob file holds are never emptied, and a
// language id that does not load is reported by verify and mended by repair.
#include <gmock/gmock.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/engine/core/maintenance/table_damage.h"
#include "tests/engine/core/maintenance/verify_fixture.h"

namespace engine::maintenance_testing {
namespace repair_blob_header_test {

class RepairBlobHeaderTest : public VerifyTableTest {
 protected:
  // FLOTA with `count` vehicles, every third with notes of 1 to 3 blocks.
  void CreateFleetWithNotes(int count) {
    CreateFleetOf(count, [](int k) {
      return k % 3 == 0 ? std::string(20 + k % 150, static_cast<char>('a' + k % 26)) : std::string();
    });
  }

  // The notes of every record that has some, by plate; what does not read
  // is missing.
  std::map<std::string, std::string> Notes() {
    std::map<std::string, std::string> notes;
    try {
      auto cursor = OpenCursor(kTable);
      cursor->SetIndexNumber(kPhysicalOrderIndex);
      std::vector<std::uint8_t> record(cursor->RecordSize(), 0);
      while (cursor->GetNextRecord(record.data()) == 0) {
        bool is_null = false;
        char plate[64] = {};
        cursor->GetField(kMatricula, record.data(), is_null, plate);
        std::int32_t size = -1;
        if (cursor->OpenBlob(kNotas, record.data(), 1, false, false, size) != 0) continue;
        std::string text(static_cast<std::size_t>(std::max(size, 0)), '\0');
        std::int32_t read = 0;
        if (size > 0 && cursor->GetBlob(kNotas, record.data(), 0, text.data(), size, read) != 0) text = "?";
        cursor->FreeBlob(kNotas, record.data(), false, false);
        if (!text.empty()) notes[plate] = text;
      }
    } catch (const EEngineError& e) {
      read_error_ = e.what();
    }
    return notes;
  }

  std::string read_error_;
};

TEST_F(RepairBlobHeaderTest, AFlippedBlobBlockSizeIsMendedFromTheBlobFileAndNoMemoIsLost) {
  CreateFleetWithNotes(300);
  const auto sound = SnapshotTable(Folder(), kTable);
  const auto notes = Notes();
  ASSERT_EQ(notes.size(), 100u);
  // The size's low byte and second byte (the others are not read), and the
  // blob field count, each flipped in a few ways.
  for (std::size_t at : {4u, 5u, 25u, 26u}) {
    for (std::uint8_t flip : {0x01, 0x20, 0x5A, 0x80}) {
      SCOPED_TRACE("byte " + std::to_string(at) + " xor " + std::to_string(flip));
      for (int k = 0; k < 3; ++k) WriteTableFile(Folder(), kTable, k == 0 ? ".DAT" : k == 1 ? ".IDX" : ".BLB", sound[k]);
      std::vector<std::uint8_t> bytes = sound[0];
      bytes[at] ^= flip;
      WriteTableFile(Folder(), kTable, ".DAT", bytes);
      const TRunLog verify = Run(true);
      EXPECT_FALSE(verify.sound);
      if (at < 8) {
        EXPECT_THAT(verify.Problems(), ::testing::Contains("Invalid BLOB block size in table header"));
      }
      const TRunLog repair = Run(false);
      if (at < 8) {
        EXPECT_THAT(repair.Problems(), ::testing::Contains("Invalid BLOB block size in table header, error fixed"));
      }
      for (const std::string& line : repair.Problems()) EXPECT_THAT(line, ::testing::Not(::testing::HasSubstr("BLOB offset")));
      read_error_.clear();
      EXPECT_EQ(Notes(), notes) << read_error_;
      EXPECT_TRUE(Run(true).sound);
      EXPECT_EQ(NewCursor(kTable)->GetBlobBlockSize(), 64);
      for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
        if (entry.path().filename().string().find(".RPR-") != std::string::npos) std::filesystem::remove_all(entry.path());
      }
    }
  }
}

// Blocks of 512 bytes holding short memos (the rest of each block zeros),
// the size read as 768: at that stride the zeros look like block headers
// too, but the blob file cannot hold the blocks it counts at 768 while 512
// fits its length and count exactly. Repair mends the size and keeps every
// memo.
TEST_F(RepairBlobHeaderTest, AFlipToALargerSizeShortMemosFitIsMendedAndNoMemoIsLost) {
  TCreateTableParams params = FleetDefinition();
  params.blob_block_size = 512;
  {
    auto creator = NewCursor(kTable);
    creator->SetExclusive(true);
    CreateTable(*creator, params);
    auto cursor = OpenCursor(kTable, true);
    for (int k = 1; k <= 120; ++k) {
      char plate[16];
      std::snprintf(plate, sizeof plate, "%04dABC", k);
      AddVehicle(*cursor, plate, 1000 + 7 * k, std::string(8 + k % 20, static_cast<char>('a' + k % 26)));
    }
    cursor->Close();
  }
  const auto notes = Notes();
  ASSERT_EQ(notes.size(), 120u);
  std::vector<std::uint8_t> bytes = ReadTableFile(Folder(), kTable, ".DAT");
  ASSERT_EQ(bytes[4] | (bytes[5] << 8), 512);
  bytes[5] ^= 0x01;  // 512 -> 768
  WriteTableFile(Folder(), kTable, ".DAT", bytes);
  EXPECT_THAT(Run(true).Problems(), ::testing::Contains("Invalid BLOB block size in table header"));
  const TRunLog repair = Run(false);
  EXPECT_THAT(repair.Problems(), ::testing::Contains("Invalid BLOB block size in table header, error fixed"));
  read_error_.clear();
  EXPECT_EQ(Notes(), notes) << read_error_;
  EXPECT_TRUE(Run(true).sound);
  EXPECT_EQ(NewCursor(kTable)->GetBlobBlockSize(), 512);
}

TEST_F(RepairBlobHeaderTest, HeaderDamageTheOtherFilesCannotMendStopsTheRepairBeforeAnyChange) {
  CreateFleetWithNotes(60);
  const auto sound = SnapshotTable(Folder(), kTable);
  struct TCase {
    const char* what;
    std::size_t dat_at;
    std::size_t blb_at;  // also flipped when not 0
    const char* line;
  };
  const TCase cases[] = {
      {"blob block size and the blob file's block count", 4, 13, "Invalid BLOB block size in table header"},
      {"language", 103, 0, "The language driver of the table is not available or installed"},
      {"language, second byte", 104, 0, "The language driver of the table is not available or installed"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (int k = 0; k < 3; ++k) WriteTableFile(Folder(), kTable, k == 0 ? ".DAT" : k == 1 ? ".IDX" : ".BLB", sound[k]);
    std::vector<std::uint8_t> dat = sound[0];
    dat[c.dat_at] ^= 0x5A;
    WriteTableFile(Folder(), kTable, ".DAT", dat);
    if (c.blb_at != 0) {
      std::vector<std::uint8_t> blb = sound[2];
      blb[c.blb_at] ^= 0x03;
      WriteTableFile(Folder(), kTable, ".BLB", blb);
    }
    const auto damaged = SnapshotTable(Folder(), kTable);
    const TRunLog verify = Run(true);
    EXPECT_FALSE(verify.sound);
    EXPECT_THAT(verify.Problems(), ::testing::Contains(::testing::StartsWith(c.line)));
    TEngineErrorCode error = 0;
    const std::vector<std::string> lines = RepairLines(false, error);
    EXPECT_EQ(error, ENGINE_HEADERCORRUPT);
    EXPECT_THAT(lines, ::testing::Contains(::testing::AllOf(::testing::StartsWith(c.line),
                                                             ::testing::EndsWith("error cannot be fixed"))));
    EXPECT_THAT(lines, ::testing::Contains(::testing::HasSubstr("repair stopped before changing the table")));
    EXPECT_EQ(SnapshotTable(Folder(), kTable), damaged);
  }
}

}  // namespace repair_blob_header_test
}  // namespace engine::maintenance_testing
