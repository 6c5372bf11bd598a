// Upgrading tables written in the older formats: the log lines, the values
// read back after the upgrade, blob stamps and references, the backups, and
// the tables that are left alone.
#include <gmock/gmock.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/maintenance/upgrade_internal.h"
#include "engine/files/text/bcd.h"
#include "engine/files/text/collation.h"
#include "engine/files/text/sql_text.h"
#include "engine/sql/datasets/display_format.h"
#include "tests/engine/core/maintenance/old_format_writer.h"
#include "tests/engine/core/maintenance/verify_fixture.h"

namespace engine::maintenance_testing {
namespace {

using ::testing::ElementsAreArray;
using ::testing::StartsWith;

// Writes tables in the older formats with WriteOldTable, upgrades them through a cursor, and
// judges the result by the log lines and steps gathered in callbacks, the raw bytes of the data
// file, and the values a normal cursor reads back. Parts supplies the sample table, which a test
// may alter before writing it; Upgrade runs the conversion and ReadParts decodes the rows. Where
// an upgrade is refused, equal snapshots or the absence of backup files show that the table was
// left as it was.
constexpr std::uint16_t kNombre = 2, kPrecio = 3, kStock = 4, kNotasMemo = 5, kFoto = 6;

// PIEZAS: CODIGO AutoInc, NOMBRE String 20, PRECIO BCD(2), STOCK Integer,
// NOTAS Memo, FOTO Graphic; primary CODIGO, INOMBRE on NOMBRE. Record 2 is
// deleted; the notes of record 1 take three 128-byte blocks.
TOldTable Parts(std::uint8_t version, std::uint16_t block_size = 128) {
  TOldTable table;
  table.name = "PIEZAS";
  table.version = version;
  table.blob_block_size = block_size;
  // The last member is the text of the field's default value, empty here; the test of date
  // defaults fills it.
  auto field = [](const char* name, TEngineDataType type, TEngineSubType sub_type = stNone,
                  std::uint8_t size = 0,
                  std::uint8_t decimals = 0) { return TOldField{name, type, sub_type, size, decimals, ""}; };
  table.fields = {field("CODIGO", dtInteger, stAutoInc), field("NOMBRE", dtString, stNone, 20),
                  field("PRECIO", dtBcd, stNone, 0, 2),  field("STOCK", dtInteger),
                  field("NOTAS", dtBlob, stMemo),        field("FOTO", dtBlob, stGraphic)};
  table.indexes = {{"", {1}, true, false}, {"INOMBRE", {kNombre}, false, false}};
  const std::string long_notes(250, 'm');
  // An empty value stands for null: Borrada and Correa have no price, while Bujia's stock of 0 is
  // a real value. The ids are left empty too, and the surviving records come out as 1, 3 and 4
  // after the upgrade.
  table.records = {
      {{{}, std::string("Filtro"), TScaled{12342}, 5, long_notes, std::string("foto1")}, false},
      {{{}, std::string("Borrada"), {}, 1, {}, {}}, true},
      {{{}, std::string("Bujia"), TScaled{-7502}, 0, {}, std::string("foto3")}, false},
      {{{}, std::string("Correa"), {}, 12, std::string("correa nueva"), {}}, false},
  };
  return table;
}

struct TUpgradeLog {
  std::vector<std::string> lines;
  std::vector<std::string> steps;
};

class UpgradeTableTest : public VerifyTableTest {
 protected:
  // Returns what the two callbacks gathered during one upgrade. Afterwards the cursor must be
  // inactive, carry the exclusive setting it was given, and hold no upgrade_log callback.
  TUpgradeLog Upgrade(const std::string& table, bool exclusive = false) {
    TUpgradeLog log;
    auto cursor = NewCursor(table);
    cursor->SetExclusive(exclusive);
    cursor->SetUpgradeLogHandler([&log](TDataCursor&, std::string_view line) {
      log.lines.emplace_back(line);
      return true;
    });
    cursor->SetUpgradeProgressHandler([&log](TDataCursor&, std::string_view step, std::uint16_t) {
      // The same step may be reported many times as its percentage changes; keeping it only when
      // it differs from the last one stored reduces such a run to one entry.
      if (log.steps.empty() || log.steps.back() != step) log.steps.emplace_back(step);
      return true;
    });
    cursor->UpgradeTable(false, false);
    EXPECT_FALSE(cursor->Active());
    EXPECT_EQ(cursor->Exclusive(), exclusive);
    EXPECT_FALSE(cursor->Callbacks().upgrade_log);
    return log;
  }

  struct TPart {
    std::int32_t id;
    std::string name;
    std::optional<TCurrency> price;
    std::int32_t stock;
    std::string notes;
    std::string photo;
    bool operator==(const TPart&) const = default;
  };

  // Opens the blob to learn its size, copies the content when there is any, and frees it. The size
  // starts at -1 and is clamped to 0, so an open that fails without setting it gives an empty
  // text. The checks are EXPECT because ASSERT needs a function returning void; FreeBlob therefore
  // runs after a failed check too.
  std::string BlobText(TDataCursor& cursor, std::vector<std::uint8_t>& record, std::uint16_t field) {
    std::int32_t size = -1;
    EXPECT_EQ(cursor.OpenBlob(field, record.data(), 1, false, false, size), 0);
    std::string text(static_cast<std::size_t>(std::max(size, 0)), '\0');
    std::int32_t count = 0;
    if (size > 0) {
      EXPECT_EQ(cursor.GetBlob(field, record.data(), 0, text.data(), size, count), 0);
    }
    EXPECT_EQ(cursor.FreeBlob(field, record.data(), false, false), 0);
    return text;
  }

  std::vector<TPart> ReadParts() {
    std::vector<TPart> parts;
    auto cursor = OpenCursor("PIEZAS");
    std::vector<std::uint8_t> record(cursor->RecordSize(), 0);
    cursor->SetToBegin();
    // Any nonzero result ends the walk, an error as well as the end of the table, so a read
    // failure shows up as missing parts in the caller's comparison.
    while (cursor->GetNextRecord(record.data()) == 0) {
      TPart part;
      part.id = GetRecordId(record);
      const TEngineFieldDesc name = cursor->GetTableFieldDef(kNombre);
      // The byte at Offset is the null flag and the value follows it. The name is taken up to its
      // first zero byte, without looking at the flag.
      part.name = std::string(reinterpret_cast<const char*>(record.data() + name.Offset + 1));
      const TEngineFieldDesc price = cursor->GetTableFieldDef(kPrecio);
      // A zero flag leaves the price without a value, which keeps null apart from a price of 0.
      if (record[price.Offset] != 0) {
        TBcd bcd;
        std::memcpy(&bcd, record.data() + price.Offset + 1, sizeof bcd);
        part.price = BcdToCurrency(bcd);
      }
      const TEngineFieldDesc stock = cursor->GetTableFieldDef(kStock);
      std::memcpy(&part.stock, record.data() + stock.Offset + 1, 4);
      part.notes = BlobText(*cursor, record, kNotasMemo);
      part.photo = BlobText(*cursor, record, kFoto);
      parts.push_back(part);
    }
    return parts;
  }
};

// Blocks count from 1 after a 512-byte header, and offset 0 stays 0. Offset 896 with blocks of 128
// gives (896 - 512) / 128 + 1 = 4; offset 612 lies inside the first block and gives 1. A block
// size of 0 counts as 512, so offset 1536 gives 3.
TEST(UpgradeBlobOffsets, ByteOffsetsBecomeBlockNumbers) {
  struct Case {
    std::int32_t offset;
    std::uint16_t block_size;
    std::int32_t block;
  } cases[] = {
      {512 + 3 * 128, 128, 4}, {0, 128, 0}, {512, 64, 1}, {512 + 2 * 512, 0, 3}, {512 + 100, 128, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(upgrade_detail::BlobOffsetToBlock(c.offset, c.block_size), c.block)
        << c.offset << " / " << c.block_size;
  }
}

class UpgradeVersionTest : public UpgradeTableTest, public ::testing::WithParamInterface<int> {};

TEST_P(UpgradeVersionTest, ConvertsEveryFileAndReadsBackTheSameValues) {
  const auto version = static_cast<std::uint8_t>(GetParam());
  WriteOldTable(Folder(), Parts(version));
  const TUpgradeLog log = Upgrade("PIEZAS");

  ASSERT_EQ(log.lines.size(), 9u) << ::testing::PrintToString(log.lines);
  EXPECT_THAT(log.lines[0], StartsWith("Upgrade of table PIEZAS to version 3.00 started at "));
  EXPECT_EQ(log.lines[1], "Field definitions of PIEZAS upgraded to latest table version 3.00");
  // The deleted record is counted too, so 4 are reported though only 3 can be read back.
  EXPECT_EQ(log.lines[2], "4 records of PIEZAS upgraded to latest table version 3.00");
  EXPECT_EQ(log.lines[3], version <= 2 ? "Index definitions of PIEZAS upgraded to latest table version 3.00"
                                       : "Index header of PIEZAS upgraded to latest table version 3.00");
  EXPECT_EQ(log.lines[4], "BLOB header of PIEZAS upgraded to latest table version 3.00");
  // Six blocks: three for the long notes of record 1 and one each for foto1, foto3 and correa
  // nueva.
  EXPECT_EQ(log.lines[5], "6 BLOB blocks of PIEZAS upgraded to latest table version 3.00");
  EXPECT_THAT(log.lines[6], StartsWith("Repair of table PIEZAS started at "));
  EXPECT_THAT(log.lines[7], StartsWith("Repair of table PIEZAS completed at "));
  EXPECT_THAT(log.lines[8], StartsWith("Upgrade of table PIEZAS to version 3.00 completed at "));
  std::vector<std::string> steps = {"Upgrading field definitions for PIEZAS", "Upgrading records for PIEZAS"};
  // Up to version 2 the index definitions are converted in a step of their own; from version 3 on
  // the log speaks only of the index header, and no step is reported for it.
  if (version <= 2) steps.push_back("Upgrading index definitions for PIEZAS");
  for (const char* step : {"Upgrading BLOB blocks for PIEZAS", "Repairing headers",
                           "Repairing record and BLOB data", "Rebuilding indexes"}) {
    steps.push_back(step);
  }
  EXPECT_THAT(log.steps, ElementsAreArray(steps));

  const std::vector<TPart> expected = {
      {1, "Filtro", 123400, 5, std::string(250, 'm'), "foto1"},
      {3, "Bujia", -75000, 0, "", "foto3"},
      {4, "Correa", std::nullopt, 12, "correa nueva", ""},
  };
  EXPECT_EQ(ReadParts(), expected);
  for (const char* backup : {".DUP", ".IUP", ".BUP"}) {
    EXPECT_TRUE(std::filesystem::exists(Folder() + "PIEZAS" + backup)) << backup;
  }
  // The upgraded table is sound, and its secondary index was rebuilt.
  auto cursor = OpenCursor("PIEZAS");
  cursor->SetIndexName("INOMBRE");
  EXPECT_EQ(cursor->GetRecordCount(), 3);
  // Run asks for exclusive use of the table, so this cursor has to be closed first.
  cursor->Close();
  // The second Run is evaluated only when the check fails, to print the problems found.
  EXPECT_TRUE(Run(true, false, "PIEZAS").sound) << ::testing::PrintToString(Run(true, false, "PIEZAS").lines);
}

INSTANTIATE_TEST_SUITE_P(Versions, UpgradeVersionTest, ::testing::Values(0, 1, 2, 3, 4),
                         [](const auto& info) { return "Version" + std::to_string(info.param); });

std::int32_t StampOf(const TDataLayout& layout, const std::vector<std::uint8_t>& data, std::int32_t record,
                     std::uint16_t field) {
  std::int32_t stamp = 0;
  // Skips the null flag and the four bytes after it; the stamp takes the next four.
  std::memcpy(&stamp, data.data() + layout.SlotAt(record) + layout.Field(field).Offset + 5, 4);
  return stamp;
}

TEST_F(UpgradeTableTest, StampsAreNumberedPerRecordAndBlobFieldBeforeVersion4) {
  WriteOldTable(Folder(), Parts(3));
  Upgrade("PIEZAS");
  const TDataLayout layout = ReadDataLayout(Folder(), "PIEZAS");
  const std::vector<std::uint8_t> data = ReadTableFile(Folder(), "PIEZAS", ".DAT");
  // Each record takes two numbers, one per blob field, filled or not: record 3 gets (3 - 1) * 2 +
  // 1 = 5 for NOTAS, which is null there, and 6 for FOTO.
  EXPECT_EQ(StampOf(layout, data, 3, kNotasMemo), 5);
  EXPECT_EQ(StampOf(layout, data, 3, kFoto), 6);
  std::int32_t counter = 0;
  std::memcpy(&counter, data.data() + 112, 4);
  // The stored counter ends at the last stamp given: four records, the deleted one included, times
  // two blob fields.
  EXPECT_EQ(counter, 2 * 4);
}

TEST_F(UpgradeTableTest, Version4KeepsItsStamps) {
  WriteOldTable(Folder(), Parts(4));
  Upgrade("PIEZAS");
  const TDataLayout layout = ReadDataLayout(Folder(), "PIEZAS");
  const std::vector<std::uint8_t> data = ReadTableFile(Folder(), "PIEZAS", ".DAT");
  EXPECT_EQ(StampOf(layout, data, 1, kNotasMemo), static_cast<std::int32_t>(TOldTable::kFirstStamp));
  // The expected value fits stamps given only to blobs with content: notes and photo of record 1,
  // then the photo of record 3, hence the first stamp plus 2.
  EXPECT_EQ(StampOf(layout, data, 3, kFoto), static_cast<std::int32_t>(TOldTable::kFirstStamp) + 2);
}

TEST_F(UpgradeTableTest, HeaderWithoutBlobBlockSizeReadsAs512) {
  WriteOldTable(Folder(), Parts(1, 0));
  Upgrade("PIEZAS");
  EXPECT_EQ(ReadParts().front().notes, std::string(250, 'm'));
  EXPECT_TRUE(Run(true, false, "PIEZAS").sound);
}

TEST_F(UpgradeTableTest, TableWithoutRecordsStillReportsItsRecords) {
  TOldTable table = Parts(2);
  table.records.clear();
  WriteOldTable(Folder(), table);
  const TUpgradeLog log = Upgrade("PIEZAS", true);
  EXPECT_NE(std::find(log.lines.begin(), log.lines.end(),
                      "0 records of PIEZAS upgraded to latest table version 3.00"),
            log.lines.end());
  EXPECT_TRUE(ReadParts().empty());
}

TEST_F(UpgradeTableTest, CurrentAndNewerTablesAreLeftAlone) {
  CreateFleetWithRecords();
  const auto before = SnapshotTable(Folder(), kTable);
  EXPECT_EQ(
      Upgrade(kTable).lines,
      std::vector<std::string>{"FLOTA is already at the highest table version of 3.00, upgrade aborted"});
  EXPECT_EQ(SnapshotTable(Folder(), kTable), before);

  std::vector<std::uint8_t> data = ReadTableFile(Folder(), kTable, ".DAT");
  // A 6 in this byte makes the table count as newer than the engine, while the rest of the file
  // stays as it was.
  data[8] = 6;
  WriteTableFile(Folder(), kTable, ".DAT", data);
  const auto newer = SnapshotTable(Folder(), kTable);
  EXPECT_EQ(
      Upgrade(kTable).lines,
      std::vector<std::string>{
          "FLOTA is already at a higher table version then the current engine version, upgrade aborted"});
  EXPECT_EQ(SnapshotTable(Folder(), kTable), newer);
  EXPECT_FALSE(std::filesystem::exists(Folder() + "FLOTA.DUP"));
}

TEST_F(UpgradeTableTest, DefaultDateInTheLocalFormBecomesSqlText) {
  constexpr std::uint16_t kSpanish = 0x0C0A;
  const TEngineDate date = EncodeDate(2024, 3, 15);
  std::string local;
  {
    // The scope limits the Spanish formats to the building of this one text, the form in which the
    // old table holds its default. Subtracting kDateTimeZeroDay turns the engine's date into the
    // day count FormatDateTime takes.
    TLocaleFormatScope formats(kSpanish, 0);
    local = FormatDateTime(CurrentFormatSettings().ShortDateFormat, date - kDateTimeZeroDay);
  }
  const std::string sql = DateToSqlText(date);
  // If both forms were the same text, the final check would pass without any conversion.
  ASSERT_NE(local, sql);
  TOldTable table = Parts(2);
  table.language_id = kSpanish;
  table.fields.push_back({"FECHA", dtDate, stNone, 0, 0, local});
  WriteOldTable(Folder(), table);
  Upgrade("PIEZAS");
  auto cursor = OpenCursor("PIEZAS");
  EXPECT_EQ(GetShortString(cursor->GetTableFieldDef(7).DefaultValue), sql);
}

TEST_F(UpgradeTableTest, EncryptedTableNeedsItsPasswordAndStaysEncrypted) {
  for (std::uint8_t version : {2, 4}) {
    TOldTable table = Parts(version);
    table.password = "clave";
    WriteOldTable(Folder(), table);
    auto refused = NewCursor("PIEZAS");
    int asked = 0;
    // The comparison is false for any count reached here, so the handler refuses and only counts;
    // a total of 1 shows that the upgrade does not ask again.
    refused->SetPasswordHandler([&asked](TDataCursor&) { return ++asked < 0; });
    EXPECT_EQ(ErrorCodeOf([&] { refused->UpgradeTable(false, false); }), ENGINE_NOTSUFFTABLERIGHTS);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(std::filesystem::exists(Folder() + "PIEZAS.DUP"));

    session_->AddPassword("clave");
    Upgrade("PIEZAS");
    EXPECT_EQ(ReadParts().front().notes, std::string(250, 'm')) << int{version};
    EXPECT_EQ(ReadParts().back().name, "Correa");
    EXPECT_TRUE(Run(true, false, "PIEZAS").sound);
    // Once the session has forgotten the password, opening has to fail, which shows that the
    // upgraded table is still protected by it.
    session_->RemoveAllPasswords();
    EXPECT_EQ(ErrorCodeOf([&] { OpenCursor("PIEZAS"); }), ENGINE_NOTSUFFTABLERIGHTS);
    // Clears the table and its backups before the next version is written under the same names.
    for (const char* extension : {".DAT", ".IDX", ".BLB", ".DUP", ".IUP", ".BUP"}) {
      std::filesystem::remove(Folder() + "PIEZAS" + extension);
    }
  }
}

struct HeaderDamage {
  const char* name;
  std::size_t at;
  std::int32_t delta;  // added to the u16 (i32 for the next slot) there
};

class DamagedOldHeaderTest : public UpgradeTableTest, public ::testing::WithParamInterface<HeaderDamage> {};

TEST_P(DamagedOldHeaderTest, IsRefusedAndLeavesNothingBehind) {
  const HeaderDamage& d = GetParam();
  // A private folder of its own lets the test check at the end that the refused upgrade left no
  // working file there.
  const std::string private_folder = Folder() + "privado/";
  std::filesystem::create_directory(private_folder);
  session_->SetPrivateDir(private_folder);
  WriteOldTable(Folder(), Parts(2));
  std::vector<std::uint8_t> data = ReadTableFile(Folder(), "PIEZAS", ".DAT");
  // The value at offset 13 is four bytes wide and the others two, so the width of the patch
  // follows the offset; writing four bytes at 21 would also touch the value at 23.
  if (d.at == 13) {
    std::int32_t value = 0;
    std::memcpy(&value, data.data() + d.at, 4);
    value += d.delta;
    std::memcpy(data.data() + d.at, &value, 4);
  } else {
    std::uint16_t value = 0;
    std::memcpy(&value, data.data() + d.at, 2);
    value = static_cast<std::uint16_t>(value + d.delta);
    std::memcpy(data.data() + d.at, &value, 2);
  }
  WriteTableFile(Folder(), "PIEZAS", ".DAT", data);
  // Taken after the damage, so that it holds the file the upgrade is given.
  const auto before = SnapshotTable(Folder(), "PIEZAS");

  auto cursor = NewCursor("PIEZAS");
  EXPECT_EQ(ErrorCodeOf([&] { cursor->UpgradeTable(false, false); }), ENGINE_HEADERCORRUPT);
  EXPECT_EQ(SnapshotTable(Folder(), "PIEZAS"), before);
  EXPECT_FALSE(std::filesystem::exists(Folder() + "PIEZAS.DUP"));
  EXPECT_TRUE(std::filesystem::is_empty(private_folder));
}

// The record size too small for the last field, more records than the file
// holds, a blob field count that does not match the descriptors, more
// fields than a table may have.
INSTANTIATE_TEST_SUITE_P(Headers, DamagedOldHeaderTest,
                         ::testing::Values(HeaderDamage{"RecordSizeTooSmall", 21, -3},
                                           HeaderDamage{"RecordsPastTheFile", 13, 1000},
                                           HeaderDamage{"BlobFieldCount", 25, 1},
                                           HeaderDamage{"FieldCount", 23, 2000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpgradeTableTest, OpenTableIsNotUpgraded) {
  CreateFleetWithRecords();
  auto open = OpenCursor(kTable);
  EXPECT_EQ(ErrorCodeOf([&] { open->UpgradeTable(false, false); }), ENGINE_TABLEOPEN);
}

}  // namespace
}  // namespace engine::maintenance_testing
