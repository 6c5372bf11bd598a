// Verifying and repairing whole tables: a sound table passes untouched,
// each kind of damage is reported with its line, repaired, and passes the
// next verification.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/core/maintenance/verify_fixture.h"

namespace engine::maintenance_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

// Folds each run of equal step names into one entry, so (A, 0), (A, 100), (B, 0) gives A, B. A
// step that came back after another would be listed twice, which lets ElementsAre check the order
// as well as the names.
std::vector<std::string> Steps(const TRunLog& log) {
  std::vector<std::string> steps;
  for (const auto& [step, percent] : log.progress) {
    if (steps.empty() || steps.back() != step) steps.push_back(step);
  }
  return steps;
}

// Looks at the whole progress list, not just its last entry, so the step may be followed by
// others. The name must match exactly.
bool Reaches100(const TRunLog& log, const std::string& step) {
  return std::any_of(log.progress.begin(), log.progress.end(),
                     [&](const auto& item) { return item.first == step && item.second == 100; });
}

TEST_F(VerifyTableTest, SoundTableVerifiesWithoutChangingAByte) {
  CreateFleetWithRecords();
  // Leaves a deleted record in the table, so the run also shows that such a record is not taken
  // for damage.
  DeleteVehicle(3);
  const auto before = SnapshotTable(Folder(), kTable);

  const TRunLog log = Run(true);
  EXPECT_TRUE(log.sound);
  // Only the started and completed lines are allowed; a reported problem would make a third.
  // ASSERT stops the test here because the next checks index into the lines.
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_THAT(log.lines[0], StartsWith("Verification of table FLOTA started at "));
  EXPECT_THAT(log.lines[1], StartsWith("Verification of table FLOTA completed at "));
  EXPECT_THAT(Steps(log), ElementsAre("Verifying headers", "Verifying record and BLOB data"));
  EXPECT_EQ(log.progress.front(), (std::pair<std::string, std::uint16_t>{"Verifying headers", 0}));
  EXPECT_TRUE(Reaches100(log, "Verifying record and BLOB data"));
  EXPECT_EQ(SnapshotTable(Folder(), kTable), before);
}

TEST_F(VerifyTableTest, RepairOfSoundTableFindsNothing) {
  CreateFleetWithRecords();
  const TRunLog log = Run(false);
  EXPECT_TRUE(log.sound);
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_THAT(log.lines[0], StartsWith("Repair of table FLOTA started at "));
  EXPECT_THAT(log.lines[1], StartsWith("Repair of table FLOTA completed at "));
  // "Rebuilding indexes" is missing from the steps: a repair that finds nothing wrong leaves the
  // indexes alone unless the rebuild is forced, as the next test does.
  EXPECT_THAT(Steps(log), ElementsAre("Repairing headers", "Repairing record and BLOB data"));
  EXPECT_TRUE(Run(true).sound);
}

TEST_F(VerifyTableTest, ForcedRebuildOfSoundTableRebuildsQuietly) {
  CreateFleetWithRecords();
  DeleteVehicle(2);
  // The second argument forces the index rebuild. The log must still count as sound, since
  // rebuilding on request is not a problem found.
  const TRunLog log = Run(false, true);
  EXPECT_TRUE(log.sound);
  EXPECT_TRUE(log.Problems().empty()) << ::testing::PrintToString(log.lines);
  EXPECT_TRUE(Reaches100(log, "Rebuilding indexes"));
  EXPECT_TRUE(Run(true).sound);
  // Four records less the deleted one. The rebuild must neither lose a record nor bring the
  // deleted one back.
  EXPECT_EQ(ActiveRecordCount(), 3);
  // The rebuilt tree finds every remaining plate.
  auto cursor = OpenCursor(kTable);
  cursor->SetIndexName("IMATRICULA");
  std::vector<std::uint8_t> record(cursor->RecordSize(), 0);
  // The search key is passed in a record buffer: only the plate is filled in, and FindKey is told
  // to compare one field.
  ASSERT_TRUE(WriteFieldText(cursor->GetTableFieldDef(kMatricula), record, "4444DDD"));
  EXPECT_TRUE(cursor->FindKey(false, record.data(), 1, false, 0, nullptr));
}

// ---- Damage, found and repaired -------------------------------------------------------------

struct DamageCase {
  // Becomes the last part of the test's name, so it has to be unique in the table and made of
  // characters GoogleTest accepts in names.
  const char* name;
  // Takes the base fixture because DamageTest is declared only after this struct. The lambdas cast
  // down to DamageTest, which holds because the one caller passes a DamageTest as *this.
  std::function<void(VerifyTableTest&)> damage;
  // Problem lines of the verifying run, compared whole and in order.
  std::vector<std::string> verify_lines;
  // Problem lines of the repairing run, without the closing line that names the folder of kept
  // files; the test takes that one off before comparing.
  std::vector<std::string> repair_lines;
  // Active records once repaired. It drops below 4 where the repair deletes a record
  // (DuplicateUniqueKey) or the damage itself did (DeletedRecordKeepsBlob).
  std::int32_t records_after;
};

// The damage lambdas are not members of the fixture, so what they need is made public here: two
// helpers by using-declarations, the database through an accessor.
class DamageTest : public VerifyTableTest, public ::testing::WithParamInterface<DamageCase> {
 public:
  using VerifyTableTest::DeleteVehicle;
  using VerifyTableTest::Folder;
  TDataDirectory& Database() { return *database_; }
};

const char* const kMismatch = "Indexes do not match record data and are invalid";
const char* const kFixing = "Indexes do not match record data and are invalid, starting to fix indexes";
const char* const kFixed = "Invalid indexes fixed";

// One injury can give several lines: the broken chain of record 2 is reported both as a bad
// pointer and as a size mismatch. With a duplicated plate the rebuild keeps record 1 and deletes
// record 3, so 4 records become 3.
const DamageCase kDamageCases[] = {
    {"DroppedKey",
     [](VerifyTableTest& t) { DropIndexKey(static_cast<DamageTest&>(t).Database(), "FLOTA", "IKM", 2); },
     {kMismatch},
     {kFixing, kFixed},
     4},
    {"DuplicateUniqueKey",
     [](VerifyTableTest& t) {
       CopyFieldValue(static_cast<DamageTest&>(t).Folder(), "FLOTA", kMatricula, 1, 3);
     },
     {kMismatch},
     {kFixing, "Error rebuilding index keys for physical record # 3, error fixed but physical record deleted",
      kFixed},
     3},
    {"BrokenBlobChain",
     [](VerifyTableTest& t) { BreakBlobChain(static_cast<DamageTest&>(t).Folder(), "FLOTA", kNotas, 2); },
     {"Invalid intra-block pointer in BLOB file for physical record # 2",
      "BLOB size mismatch in BLOB file for physical record # 2"},
     {"Invalid intra-block pointer in BLOB file for physical record # 2, error fixed",
      "BLOB size mismatch in BLOB file for physical record # 2, error fixed"},
     4},
    {"BlobReferencePastFile",
     [](VerifyTableTest& t) {
       SetBlobReference(static_cast<DamageTest&>(t).Folder(), "FLOTA", kNotas, 4, 9999);
     },
     {"Invalid BLOB offset into BLOB file for physical record # 4"},
     {"Invalid BLOB offset into BLOB file for physical record # 4, error fixed"},
     4},
    {"DeletedRecordKeepsBlob",
     [](VerifyTableTest& t) {
       auto& test = static_cast<DamageTest&>(t);
       test.DeleteVehicle(4);
       SetBlobReference(test.Folder(), "FLOTA", kNotas, 4, 1);
     },
     {"Invalid BLOB offset into BLOB file for physical record # 4"},
     {"Invalid BLOB offset into BLOB file for physical record # 4, error fixed"},
     3},
    {"LoweredAutoInc",
     [](VerifyTableTest& t) { SetLastAutoInc(static_cast<DamageTest&>(t).Folder(), "FLOTA", 1); },
     {"Invalid next available record ID (auto-increment)"},
     {"Invalid next available record ID (auto-increment), error fixed"},
     4},
};

TEST_P(DamageTest, IsFoundRepairedAndPassesAgain) {
  const DamageCase& c = GetParam();
  CreateFleetWithRecords();
  c.damage(*this);
  // Taken after the damage: it is the reference both for verification writing nothing and for the
  // copy that the repair keeps.
  const auto damaged = SnapshotTable(Folder(), kTable);

  const TRunLog verify = Run(true);
  EXPECT_FALSE(verify.sound);
  EXPECT_EQ(verify.Problems(), c.verify_lines);
  EXPECT_EQ(SnapshotTable(Folder(), kTable), damaged);

  const TRunLog repair = Run(false);
  // The result tells what the run found, not the state it left, so a repair that succeeds still
  // answers false. Only the next verification shows that the table is mended.
  EXPECT_FALSE(repair.sound);
  // The last problem line says where the files as they were are kept.
  std::vector<std::string> repair_problems = repair.Problems();
  ASSERT_FALSE(repair_problems.empty());
  EXPECT_THAT(repair_problems.back(),
              StartsWith("Table files as they were before the repair kept in " + Folder() + "FLOTA.RPR-"));
  // The folder is cut out of the message, from where Folder() begins to the end of the line, so
  // nothing may follow the path. Equality with the damaged snapshot proves the copy was made
  // before the repair changed anything.
  EXPECT_EQ(SnapshotTable(repair_problems.back().substr(repair_problems.back().find(Folder())), kTable), damaged);
  repair_problems.pop_back();
  EXPECT_EQ(repair_problems, c.repair_lines);

  const TRunLog again = Run(true);
  EXPECT_TRUE(again.sound);
  // front() on an empty list would be undefined, but GoogleTest evaluates the streamed message
  // only when the expectation fails, and then there is a first problem.
  EXPECT_TRUE(again.Problems().empty()) << again.Problems().front();
  EXPECT_EQ(ActiveRecordCount(), c.records_after);
  // Checked for each case, since ids up to 4 were handed out: a lower value would let a new record
  // reuse one. It matters most for LoweredAutoInc, which sets the value to 1.
  EXPECT_GE(LastAutoInc(), 4);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamageTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The records read through each index, as a dump reads them; -1 when a
// walk fails.
std::int32_t ReadThroughEveryIndex(TDataCursor& cursor) {
  std::vector<std::uint8_t> record(cursor.RecordSize());
  // Starts at the maximum so that the first walk's count replaces it.
  std::int32_t least = INT32_MAX;
  try {
    // The bound is inclusive: with a count of 2, numbers 0, 1 and 2 are walked.
    for (std::uint8_t index = 0; index <= cursor.GetIndexCount(); ++index) {
      cursor.SetIndexNumber(index);
      cursor.SetToBegin();
      std::int32_t read = 0;
      while (cursor.GetNextRecord(record.data()) == 0) ++read;
      // Keeps the smallest count, so one index that misses records shows: walks of 40, 40 and 38
      // give 38.
      least = std::min(least, read);
    }
  } catch (const EEngineError&) {
    return -1;
  }
  return least;
}

// A table whose index file is of a later moment than its data file (a copy
// torn between them): every record's keys are found, but the walk through
// an index meets entries of records the data file does not hold. Verify
// says so; repair rebuilds the indexes and the table reads through again.
TEST_F(VerifyTableTest, ATableItsIndexesCannotBeReadThroughIsNeverSoundAndRepairMendsIt) {
  CreateFleetOf(40, [](int) { return std::string(); });
  // The data file as it stands with 40 records, to be put back once the indexes have moved on.
  const std::vector<std::uint8_t> data = ReadTableFile(Folder(), kTable, ".DAT");
  {
    auto cursor = OpenCursor(kTable, true);
    for (int k = 41; k <= 80; ++k) AddVehicle(*cursor, "X" + std::to_string(k), 90000 + k, "");
    cursor->Close();
  }
  // Now the data file holds 40 records while the index file also has entries for 41 to 80.
  WriteTableFile(Folder(), kTable, ".DAT", data);
  {
    auto cursor = OpenCursor(kTable);
    EXPECT_EQ(ReadThroughEveryIndex(*cursor), -1) << "the torn table reads through";
  }
  const TRunLog verified = Run(true);
  EXPECT_FALSE(verified.sound);
  const TRunLog repaired = Run(false);
  EXPECT_FALSE(repaired.sound);
  EXPECT_TRUE(Run(true).sound);
  auto cursor = OpenCursor(kTable);
  // Exactly 40: the entries of the missing records are gone and no original record was lost with
  // them.
  EXPECT_EQ(ReadThroughEveryIndex(*cursor), 40);
}

TEST_F(VerifyTableTest, RepairRaisesTheAutoIncToTheLargestId) {
  CreateFleetWithRecords();
  SetLastAutoInc(Folder(), kTable, 2);
  EXPECT_FALSE(Run(false).sound);
  // Exact here, where the damage cases accept 4 or more: the value goes from 2 to the largest id
  // in use, not beyond it.
  EXPECT_EQ(LastAutoInc(), 4);
}

// ---- Refusals --------------------------------------------------------------------------------

TEST_F(VerifyTableTest, NeedsAClosedExclusiveCursorAndWritesOnlyWhenAllowed) {
  CreateFleetWithRecords();
  // This cursor is exclusive, so the refusal comes from its being open and not from the kind of
  // access.
  auto open = OpenCursor(kTable, true);
  EXPECT_EQ(ErrorCodeOf([&] { open->VerifyOrRepairTable(true, false, false, false, false); }),
            ENGINE_TABLEOPEN);
  open->Close();

  auto shared = NewCursor(kTable);
  EXPECT_EQ(ErrorCodeOf([&] { shared->VerifyOrRepairTable(true, false, false, false, false); }),
            ENGINE_NEEDEXCLACCESS);

  auto read_only = NewCursor(kTable);
  read_only->SetExclusive(true);
  read_only->SetReadOnly(true);
  EXPECT_EQ(ErrorCodeOf([&] { read_only->VerifyOrRepairTable(false, false, false, false, false); }),
            ENGINE_OSEACCES);
  // The same cursor may verify, as that writes nothing; the refused repair before it has not left
  // the cursor unusable.
  EXPECT_TRUE(read_only->VerifyOrRepairTable(true, false, false, false, false));
}

TEST_F(VerifyTableTest, TableThatCannotOpenRaisesWithoutCompletedLine) {
  CreateFleet();
  std::filesystem::remove(Folder() + "FLOTA.DAT");
  TRunLog log;
  auto cursor = NewCursor(kTable);
  cursor->SetExclusive(true);
  // The handler holds a reference to log, which is declared before the cursor and therefore
  // outlives it.
  cursor->SetRepairLogHandler([&log](TDataCursor&, std::string_view line) {
    log.lines.emplace_back(line);
    return true;
  });
  EXPECT_NE(ErrorCodeOf([&] { cursor->VerifyOrRepairTable(true, false, false, false, false); }), 0);
  // Not even the started line is logged when the table cannot be opened.
  EXPECT_TRUE(log.lines.empty());
  // The failed run must also put the cursor back: neither open nor still marked for repair.
  EXPECT_FALSE(cursor->Active());
  EXPECT_FALSE(cursor->ForRepair());
}

// ---- Damaged bytes never crash ---------------------------------------------------------------

struct ByteDamage {
  const char* name;
  const char* extension;
  // File position to spoil; negative: cut the file to -at bytes.
  std::int64_t at;
};

class ByteDamageTest : public VerifyTableTest, public ::testing::WithParamInterface<ByteDamage> {};

TEST_P(ByteDamageTest, VerifyAndRepairReportOrRaiseButNeverCrash) {
  const ByteDamage& d = GetParam();
  CreateFleetWithRecords();
  std::vector<std::uint8_t> bytes = ReadTableFile(Folder(), kTable, d.extension);
  if (d.at < 0) {
    // min keeps the resize from lengthening a shorter file with zeros. An entry of -6000 keeps the
    // first 6000 bytes.
    bytes.resize(std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(-d.at)));
  } else {
    ASSERT_LT(static_cast<std::size_t>(d.at), bytes.size());
    // XOR with a nonzero value changes the byte whatever it held: 0x00 becomes 0xA5, 0x01 becomes
    // 0xA4.
    bytes[static_cast<std::size_t>(d.at)] ^= 0xA5;
  }
  WriteTableFile(Folder(), kTable, d.extension, bytes);

  // Each run either answers (the damage found) or raises an engine error;
  // a second repair after a first one that answered finds the table sound.
  bool verified_sound = true;
  const TEngineErrorCode verify_error = ErrorCodeOf([&] { verified_sound = Run(true).sound; });
  // When Run raises, verified_sound keeps its initial true, so the error code has to count as a
  // finding of its own.
  EXPECT_TRUE(verify_error != 0 || !verified_sound);
  bool repaired = false;
  // repaired is set only if Run returns. A repair that raises is accepted, and nothing more is
  // asked of the table.
  const TEngineErrorCode repair_error = ErrorCodeOf([&] {
    Run(false);
    repaired = true;
  });
  if (repaired) {
    EXPECT_EQ(repair_error, 0);
    const TRunLog again = Run(false);
    EXPECT_TRUE(again.sound) << ::testing::PrintToString(again.lines);
  }
}

TEST_P(ByteDamageTest, VerifyChangesNoByteAndGivesTheSameVerdictTwice) {
  const ByteDamage& d = GetParam();
  CreateFleetWithRecords();
  std::vector<std::uint8_t> bytes = ReadTableFile(Folder(), kTable, d.extension);
  if (d.at < 0) {
    bytes.resize(std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(-d.at)));
  } else {
    bytes[static_cast<std::size_t>(d.at)] ^= 0xA5;
  }
  WriteTableFile(Folder(), kTable, d.extension, bytes);
  const auto damaged = SnapshotTable(Folder(), kTable);

  TRunLog first;
  // If Run raises, the log stays empty; the comparison of the error codes below then carries the
  // test.
  const TEngineErrorCode first_error = ErrorCodeOf([&] { first = Run(true); });
  // Compared after each run, so a run that ends in an error must not have written either.
  EXPECT_EQ(SnapshotTable(Folder(), kTable), damaged);
  TRunLog second;
  const TEngineErrorCode second_error = ErrorCodeOf([&] { second = Run(true); });
  EXPECT_EQ(SnapshotTable(Folder(), kTable), damaged);
  EXPECT_EQ(second_error, first_error);
  EXPECT_EQ(second.sound, first.sound);
  EXPECT_EQ(second.Problems(), first.Problems());
}

// File positions: data header, descriptors, record slots (slot 1 starts
// after 127 + 4 x 768 bytes, 35 bytes each: MATRICULA at 9, KM at 21, NOTAS
// at 26); index header, pages; blob header and blocks.
const ByteDamage kByteDamages[] = {
    {"DataNextSlot", ".DAT", 13},
    {"DataRecordSize", ".DAT", 21},
    {"DataBlobFieldCount", ".DAT", 25},
    {"DataFieldOffset", ".DAT", 127 + 768 + 90},
    {"DataFieldType", ".DAT", 127 + 2 * 768 + 84},
    {"DataRecordStatus", ".DAT", 127 + 4 * 768 + 35},
    {"DataRecordId", ".DAT", 127 + 4 * 768 + 35 + 5},
    {"DataPlate", ".DAT", 127 + 4 * 768 + 10},
    {"DataCutInRecord", ".DAT", -(127 + 4 * 768 + 35 + 20)},
    {"IndexRecordCount", ".IDX", 3974},
    {"IndexRootPage", ".IDX", 14 + 120 + 86},
    {"IndexCut", ".IDX", -6000},
    {"BlobNextBlock", ".BLB", 13},
    {"BlobFreeBlock", ".BLB", 9},
    {"BlobBlockUsed", ".BLB", 512 + 8},
    {"BlobBlockTotal", ".BLB", 512 + 14},
    {"BlobCut", ".BLB", -(512 + 64 * 2 + 7)},
};

// Each of the 17 entries runs through both ByteDamageTest bodies, giving 34 tests. Slot 1 starts
// at 127 + 4 x 768 = 3199 and slot 2 at 3234, so DataRecordStatus spoils the first byte of slot 2,
// and DataCutInRecord keeps 3254 bytes, ending 20 bytes into that slot.
INSTANTIATE_TEST_SUITE_P(Bytes, ByteDamageTest, ::testing::ValuesIn(kByteDamages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::maintenance_testing
