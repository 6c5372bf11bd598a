// A repair never loses what it could keep: it keeps a copy of the files as
// they were, stops at a data header that no longer says where fields lie,
// mends indexes from the records (never ids from an index), builds a new
// index file beside the table and swaps it in whole, and rebuilds a missing
// or unreadable index file only from definitions it is given.
#include <gmock/gmock.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/maintenance/repair_index_file.h"
#include "engine/core/maintenance/table_swap.h"
#include "tests/engine/core/maintenance/verify_fixture.h"
#include "tests/engine/test_support.h"

namespace engine::maintenance_testing {
namespace repair_safety_test {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr const char* kKeptLine = "Table files as they were before the repair kept in ";

// CODIGO (the record id), MATRICULA, KM.
using TRow = std::tuple<std::int32_t, std::string, std::int32_t>;

class RepairSafetyTest : public VerifyTableTest {
 protected:
  // FLOTA with `count` vehicles (plates and kilometres all different),
  // every tenth with notes.
  void CreateFleetOf(int count) {
    VerifyTableTest::CreateFleetOf(
        count, [](int k) { return k % 10 == 0 ? std::string(90, static_cast<char>('a' + k % 26)) : std::string(); });
  }

  // The rows a plain cursor reads in physical order; none when the table
  // does not open, those read before the first error otherwise.
  std::multiset<TRow> ReadableRows() {
    std::multiset<TRow> rows;
    try {
      auto cursor = OpenCursor(kTable);
      cursor->SetIndexNumber(kPhysicalOrderIndex);
      std::vector<std::uint8_t> record(cursor->RecordSize(), 0);
      while (cursor->GetNextRecord(record.data()) == 0) {
        std::int32_t id = 0;
        std::int32_t km = 0;
        bool is_null = false;
        cursor->GetField(1, record.data(), is_null, &id);
        cursor->GetField(kKmField, record.data(), is_null, &km);
        char plate[64] = {};
        cursor->GetField(kMatricula, record.data(), is_null, plate);
        rows.emplace(id, std::string(plate), km);
      }
    } catch (const EEngineError& e) {
      // What was read so far is what was readable.
      last_read_error_ = e.what();
    }
    return rows;
  }

  // The error that ended the last ReadableRows, if any.
  std::string last_read_error_;

  // The kept copy's folder named in the log, or "".
  static std::string KeptFolder(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      if (line.rfind(kKeptLine, 0) == 0) return line.substr(std::string(kKeptLine).size());
    }
    return "";
  }

  bool RepairFromDefinition(TCreateTableParams params) {
    auto cursor = NewCursor(kTable);
    cursor->SetExclusive(true);
    return RepairIndexFile(*cursor, std::move(params));
  }

  // Whether a second vehicle with plate `plate` is refused (the unique
  // index is there and holds the plate).
  bool DuplicatePlateRefused(const std::string& plate) {
    auto cursor = OpenCursor(kTable, true);
    return ErrorCodeOf([&] { AddVehicle(*cursor, plate, 1, ""); }) == ENGINE_KEYVIOL;
  }

  std::vector<std::string> WorkFilesLeft() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
      const std::string name = entry.path().filename().string();
      if (name.find("~WRK") != std::string::npos || name.find(".SWP") != std::string::npos) names.push_back(name);
    }
    return names;
  }
};

// ---- Every single-byte flip of the data header and of the index header page -----------------

struct TFlip {
  const char* extension;
  std::size_t at;
};

// The data header whole, and in each field descriptor the number, the
// start of the name, type, subtype, size, decimals, physical size and
// decimals, offset, required, case, the first byte of the value checks and
// the computed flag. The index header page: the counts, the primary and
// both secondary slots and the record-id and text slots whole, the record
// count and the no-primary flag.
std::vector<TFlip> HeaderFlips(std::size_t step) {
  std::vector<TFlip> flips;
  for (std::size_t at = 0; at < kDataHeaderSize; at += step) flips.push_back({".DAT", at});
  const std::size_t descriptor_bytes[] = {0, 1, 2, 3, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 145, 196, 247};
  for (std::size_t field = 0; field < 4; ++field) {
    for (std::size_t i = 0; i < std::size(descriptor_bytes); i += step)
      flips.push_back({".DAT", kDataHeaderSize + field * kFieldDescSize + descriptor_bytes[i]});
  }
  constexpr std::size_t kSlotsAt = 14;
  constexpr std::size_t kSlotSize = sizeof(TEngineIndexDesc);
  for (std::size_t at = 0; at < kSlotsAt; at += step) flips.push_back({".IDX", at});
  for (std::size_t slot : {std::size_t{0}, std::size_t{1}, std::size_t{2}, kRecordIdIndexSlot, kTextIndexSlot}) {
    for (std::size_t i = 0; i < kSlotSize; i += step) flips.push_back({".IDX", kSlotsAt + slot * kSlotSize + i});
  }
  for (std::size_t at = 3974; at < 3980; ++at) flips.push_back({".IDX", at});
  return flips;
}

TEST_F(RepairSafetyTest, NoFlippedHeaderByteMakesRepairLoseAReadableRow) {
  CreateFleetOf(2000);
  const auto sound = SnapshotTable(Folder(), kTable);
  const std::vector<std::string> extensions = {".DAT", ".IDX", ".BLB"};
  // The sanitizer build takes every third byte: the same kinds of damage,
  // in a time CI can spend.
#if defined(__SANITIZE_ADDRESS__)
  constexpr std::size_t step = 3;
#else
  constexpr std::size_t step = 1;
#endif
  int stopped = 0;
  for (const TFlip& flip : HeaderFlips(step)) {
    SCOPED_TRACE(std::string(flip.extension) + " byte " + std::to_string(flip.at));
    for (std::size_t i = 0; i < extensions.size(); ++i) WriteTableFile(Folder(), kTable, extensions[i], sound[i]);
    std::vector<std::uint8_t> bytes = sound[flip.extension == std::string(".DAT") ? 0 : 1];
    bytes[flip.at] ^= 0x5A;
    WriteTableFile(Folder(), kTable, flip.extension, bytes);
    const std::multiset<TRow> before = ReadableRows();
    const auto damaged = SnapshotTable(Folder(), kTable);

    TEngineErrorCode error = 0;
    const std::vector<std::string> lines = RepairLines(false, error);
    const std::string kept = KeptFolder(lines);
    if (error != 0 && kept.empty()) {
      // Stopped before it changed anything.
      ++stopped;
      EXPECT_EQ(SnapshotTable(Folder(), kTable), damaged);
    }
    if (!kept.empty()) {
      EXPECT_EQ(SnapshotTable(kept, kTable), damaged);
      std::filesystem::remove_all(kept);
    }
    last_read_error_.clear();
    const std::multiset<TRow> after = ReadableRows();
    EXPECT_TRUE(std::includes(after.begin(), after.end(), before.begin(), before.end()))
        << before.size() << " rows readable before, " << after.size() << " after; repair error " << error << ": "
        << ::testing::PrintToString(lines) << "; then " << last_read_error_;
    if (HasFailure()) break;
  }
  // The layout checks did stop some runs (a flipped type, size or offset).
  EXPECT_GT(stopped, 0);
}

// ---- Layout damage stops the repair ----------------------------------------------------------

TEST_F(RepairSafetyTest, AFlippedFieldTypeStopsTheRepairBeforeAnyChange) {
  CreateFleetOf(50);
  std::vector<std::uint8_t> bytes = ReadTableFile(Folder(), kTable, ".DAT");
  // MATRICULA (String 10, 11 bytes) becomes an Integer (4 bytes): every
  // later field and the record length would move.
  bytes[kDataHeaderSize + kFieldDescSize + 84] = dtInteger;
  WriteTableFile(Folder(), kTable, ".DAT", bytes);
  const auto damaged = SnapshotTable(Folder(), kTable);

  TEngineErrorCode error = 0;
  const std::vector<std::string> lines = RepairLines(false, error);
  EXPECT_EQ(error, ENGINE_HEADERCORRUPT);
  EXPECT_THAT(lines, Contains(StartsWith("Invalid field offset for field KM in table header")));
  EXPECT_THAT(lines, Contains(StartsWith("Invalid physical record length in table header")));
  EXPECT_THAT(lines, Contains(HasSubstr("repair stopped before changing the table")));
  EXPECT_EQ(SnapshotTable(Folder(), kTable), damaged);
  // A verification still reports the damage the same way, unchanged.
  EXPECT_FALSE(Run(true).sound);
  EXPECT_EQ(SnapshotTable(Folder(), kTable), damaged);
}

// ---- Ids come from the records -------------------------------------------------------------

TEST_F(RepairSafetyTest, ARecordSharingAnIdTakesANewOneAndKeepsItsData) {
  CreateFleetWithRecords();
  // Record 3 carries record 1's id in the data file.
  CopyFieldValue(Folder(), kTable, 1, 1, 3);
  const TRunLog repair = Run(false);
  EXPECT_FALSE(repair.sound);
  EXPECT_THAT(repair.Problems(), Contains("Logical record ID for physical record # 3 is invalid, error fixed"));
  EXPECT_TRUE(Run(true).sound);
  const std::multiset<TRow> rows = ReadableRows();
  ASSERT_EQ(rows.size(), 4u);
  std::set<std::int32_t> ids;
  for (const TRow& row : rows) ids.insert(std::get<0>(row));
  EXPECT_EQ(ids, (std::set<std::int32_t>{1, 2, 4, 5}));
  EXPECT_THAT(rows, Contains(TRow{5, "3333CCC", 3000}));
}

// ---- The kept copy ---------------------------------------------------------------------------

TEST_F(RepairSafetyTest, ARepairThatChangesSomethingKeepsTheFilesAsTheyWere) {
  CreateFleetWithRecords();
  SetLastAutoInc(Folder(), kTable, 1);
  const auto damaged = SnapshotTable(Folder(), kTable);
  const TRunLog repair = Run(false);
  const std::string kept = KeptFolder(repair.lines);
  ASSERT_THAT(kept, StartsWith(Folder() + "FLOTA.RPR-"));
  EXPECT_EQ(SnapshotTable(kept, kTable), damaged);
  // The copy opens as a database holding the table as it was.
  TDataDirectory* copy = session_->OpenDirectory("COPIA", kept);
  ASSERT_NE(copy, nullptr);
  TDataCursor cursor(*copy);
  cursor.SetTableName(kTable);
  EXPECT_EQ(cursor.GetLastAutoIncValue(), 1);

  // A repair that finds nothing keeps nothing.
  const TRunLog again = Run(false);
  EXPECT_TRUE(again.sound);
  EXPECT_EQ(KeptFolder(again.lines), "");
}

// ---- A rebuild killed at every step of the swap -------------------------------------------------

int g_kill_step = 0;

void KillAtStep(int step) {
  if (step == g_kill_step) ::kill(::getpid(), SIGKILL);
}

TEST_F(RepairSafetyTest, AKilledRebuildLeavesEveryRowReadable) {
  CreateFleetOf(300);
  const std::multiset<TRow> rows = ReadableRows();
  ASSERT_EQ(rows.size(), 300u);
  for (int step = 1; step <= 5; ++step) {
    SCOPED_TRACE(step);
    g_kill_step = step;
    const int status = testing::RunForked(
        [&] {
          SetTableSwapStepHook(KillAtStep);
          TEngineErrorCode error = 0;
          RepairLines(true, error);
          return 0;
        },
        [] {});
    EXPECT_EQ(status, -1);
    EXPECT_EQ(ReadableRows(), rows);
    EXPECT_TRUE(Run(true).sound);
    EXPECT_TRUE(DuplicatePlateRefused("0007ABC"));
    EXPECT_THAT(WorkFilesLeft(), ::testing::IsEmpty());
    for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
      if (entry.is_directory()) std::filesystem::remove_all(entry.path());
    }
  }
}

// ---- A missing or unreadable index file ---------------------------------------------------------

TEST_F(RepairSafetyTest, AMissingIndexFileRefusesTheOpenNamingTheFile) {
  CreateFleetWithRecords();
  ASSERT_TRUE(std::filesystem::remove(Folder() + "FLOTA.IDX"));
  try {
    OpenCursor(kTable);
    ADD_FAILURE() << "opened without its index file";
  } catch (const EEngineError& e) {
    EXPECT_EQ(e.ErrorCode(), ENGINE_OSENOENT);
    EXPECT_THAT(e.what(), HasSubstr("FLOTA.IDX"));
  }
  EXPECT_FALSE(std::filesystem::exists(Folder() + "FLOTA.IDX"));
  // Neither verify nor a plain repair makes one up.
  EXPECT_EQ(ErrorCodeOf([&] { Run(true); }), ENGINE_OSENOENT);
  EXPECT_EQ(ErrorCodeOf([&] { Run(false, true); }), ENGINE_OSENOENT);
  EXPECT_FALSE(std::filesystem::exists(Folder() + "FLOTA.IDX"));
}

struct TIndexLoss {
  const char* name;
  // Leaves the table's index file unusable.
  void (*damage)(const std::string& folder);
  TEngineErrorCode open_error;
};

const TIndexLoss kIndexLosses[] = {
    {"Missing", [](const std::string& folder) { std::filesystem::remove(folder + "FLOTA.IDX"); }, ENGINE_OSENOENT},
    {"ZeroedHeaderPage",
     [](const std::string& folder) {
       std::vector<std::uint8_t> bytes = ReadTableFile(folder, "FLOTA", ".IDX");
       std::fill(bytes.begin(), bytes.begin() + kIndexHeaderSize, 0);
       WriteTableFile(folder, "FLOTA", ".IDX", bytes);
     },
     ENGINE_OLDVERSION},
};

class IndexLossTest : public RepairSafetyTest, public ::testing::WithParamInterface<TIndexLoss> {};

TEST_P(IndexLossTest, IsRebuiltFromTheDataFileWithTheGivenDefinitions) {
  CreateFleetOf(200);
  const std::multiset<TRow> rows = ReadableRows();
  GetParam().damage(Folder());
  EXPECT_EQ(ErrorCodeOf([&] { OpenCursor(kTable); }), GetParam().open_error);
  // Without definitions even a forced rebuild cannot read the indexes' shape.
  EXPECT_EQ(ErrorCodeOf([&] { Run(false, true); }), GetParam().open_error);

  EXPECT_FALSE(RepairFromDefinition(FleetDefinition()));
  EXPECT_EQ(ReadableRows(), rows);
  EXPECT_TRUE(Run(true).sound);
  EXPECT_TRUE(DuplicatePlateRefused("0150ABC"));
  EXPECT_THAT(WorkFilesLeft(), ::testing::IsEmpty());
  auto cursor = OpenCursor(kTable);
  EXPECT_EQ(cursor->GetIndexCount(), 2);
  EXPECT_FALSE(cursor->HasNoPrimaryIndex());
}

INSTANTIATE_TEST_SUITE_P(Losses, IndexLossTest, ::testing::ValuesIn(kIndexLosses),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RepairSafetyTest, DefinitionsOfOtherFieldsAreRefusedAndChangeNothing) {
  CreateFleetWithRecords();
  std::filesystem::remove(Folder() + "FLOTA.IDX");
  const auto before = SnapshotTable(Folder(), kTable);
  TCreateTableParams other = FleetDefinition();
  other.fields[1] = MakeFieldDesc(kMatricula, "MATRICULA", dtString, 12);
  EXPECT_EQ(ErrorCodeOf([&] { RepairFromDefinition(other); }), ENGINE_INVALIDFLDTYPE);
  EXPECT_EQ(SnapshotTable(Folder(), kTable), before);
  EXPECT_THAT(WorkFilesLeft(), ::testing::IsEmpty());
}

}  // namespace repair_safety_test
}  // namespace engine::maintenance_testing
