// Deleting, renaming, backing up and emptying tables through a cursor.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/files/file_layer.h"
#include "tests/engine/core/maintenance/create_table_test_fixture.h"

namespace engine::table_testing {
namespace {

using TableFilesTest = CreateTableTest;

// The memo field gives the table a blob file, so the tests that use this see all three files at
// work.
TCreateTableParams WithMemo() {
  TCreateTableParams params = VehicleTable();
  params.fields.push_back(MakeFieldDesc(4, "NOTAS", dtBlob, 0, stMemo));
  return params;
}

// The bytes of every file of a table, by extension.
std::map<std::string, std::string> TableBytes(const TempDir& dir, const std::string& table) {
  std::map<std::string, std::string> bytes;
  for (const char* ext : {".DAT", ".IDX", ".BLB"}) {
    // A missing file gets no entry. Comparing two maps therefore checks which files exist as well
    // as their bytes, and an empty map means none of the three is there.
    if (DiskFileExists(dir.Path(table + ext))) bytes[ext] = dir.ReadFile(table + ext);
  }
  return bytes;
}

TEST_F(TableFilesTest, DeleteRemovesEveryFile) {
  ASSERT_EQ(Create("AVERIAS", WithMemo()), 0);
  ASSERT_TRUE(Exists("AVERIAS.BLB"));
  auto cursor = NewCursor("AVERIAS", false);
  // The cursor is never opened: deleting needs only its database and table name.
  DeleteTable(*cursor);
  for (const char* ext : {".DAT", ".IDX", ".BLB"}) EXPECT_FALSE(Exists(std::string("AVERIAS") + ext)) << ext;
  // With the files gone, a second delete reports that nothing was found instead of passing
  // silently.
  EXPECT_EQ(ErrorCodeOf([&] { DeleteTable(*cursor); }), ENGINE_OSENOENT);
}

TEST_F(TableFilesTest, TableOpenInTheDatabaseIsNeitherDeletedNorRenamed) {
  ASSERT_EQ(Create("FLOTA", WithMemo()), 0);
  const auto before = TableBytes(dir_, "FLOTA");
  auto reader = NewCursor("FLOTA", false);
  reader->Open();
  auto other = NewCursor("FLOTA", false);
  // The error depends on who holds the table: another cursor's hold gives an access error, while a
  // cursor that is itself open gets the table-open error below.
  EXPECT_EQ(ErrorCodeOf([&] { DeleteTable(*other); }), ENGINE_OSEACCES);
  EXPECT_EQ(ErrorCodeOf([&] { RenameTable(*other, "OTRA"); }), ENGINE_OSEACCES);
  EXPECT_EQ(ErrorCodeOf([&] { DeleteTable(*reader); }), ENGINE_TABLEOPEN);
  reader->Close();
  // Compared after the reader has closed, so a change made by closing it would show as well.
  EXPECT_EQ(TableBytes(dir_, "FLOTA"), before);
  EXPECT_FALSE(Exists("OTRA.DAT"));
}

TEST_F(TableFilesTest, RenameMovesEveryFile) {
  ASSERT_EQ(Create("VIEJA", WithMemo()), 0);
  const auto before = TableBytes(dir_, "VIEJA");
  auto cursor = NewCursor("VIEJA", false);
  RenameTable(*cursor, "NUEVA");
  EXPECT_TRUE(TableBytes(dir_, "VIEJA").empty());
  EXPECT_EQ(TableBytes(dir_, "NUEVA"), before);

  // Equal bytes do not show that the table can be used under its new name, so it is opened too:
  // three vehicle fields plus the memo.
  auto renamed = NewCursor("NUEVA", false);
  renamed->Open();
  EXPECT_EQ(renamed->FieldCount(), 4);
  EXPECT_EQ(renamed->GetBlobFieldCount(), 1);
}

TEST_F(TableFilesTest, RenameOntoAnExistingTableKeepsBothTables) {
  ASSERT_EQ(Create("PRIMERA", WithMemo()), 0);
  TCreateTableParams other = VehicleTable();
  // Both tables end up with four fields, but only the first has a blob field. The blob count is
  // what tells them apart at the end.
  other.fields.push_back(MakeFieldDesc(4, "MARCA", dtString, 30));
  ASSERT_EQ(Create("SEGUNDA", other), 0);
  const auto first = TableBytes(dir_, "PRIMERA");
  const auto second = TableBytes(dir_, "SEGUNDA");

  auto cursor = NewCursor("PRIMERA", false);
  EXPECT_EQ(ErrorCodeOf([&] { RenameTable(*cursor, "SEGUNDA"); }), ENGINE_TABLEEXISTS);
  // A name differing only in letter case counts as the same table.
  EXPECT_EQ(ErrorCodeOf([&] { RenameTable(*cursor, "segunda"); }), ENGINE_TABLEEXISTS);
  EXPECT_EQ(TableBytes(dir_, "PRIMERA"), first);
  EXPECT_EQ(TableBytes(dir_, "SEGUNDA"), second);

  // Both still open as themselves.
  auto one = NewCursor("PRIMERA", false);
  one->Open();
  EXPECT_EQ(one->GetBlobFieldCount(), 1);
  auto two = NewCursor("SEGUNDA", false);
  two->Open();
  EXPECT_EQ(two->GetBlobFieldCount(), 0);
  EXPECT_EQ(two->FieldCount(), 4);
}

TEST_F(TableFilesTest, RenameOntoAStrayFileOfTheNewNameMovesNothing) {
  ASSERT_EQ(Create("ORIGEN", WithMemo()), 0);
  const auto before = TableBytes(dir_, "ORIGEN");
  auto cursor = NewCursor("ORIGEN", false);
  // Each stray is tried alone and without a data file, so a check that looked only for an existing
  // ".DAT" would not pass this test.
  for (const char* ext : {".IDX", ".BLB"}) {
    const std::string stray = std::string("DESTINO") + ext;
    dir_.WriteFile(stray, "not a table file");
    EXPECT_EQ(ErrorCodeOf([&] { RenameTable(*cursor, "DESTINO"); }), ENGINE_TABLEEXISTS) << ext;
    EXPECT_EQ(TableBytes(dir_, "ORIGEN"), before) << ext;
    EXPECT_EQ(dir_.ReadFile(stray), "not a table file") << ext;
    EXPECT_FALSE(Exists("DESTINO.DAT")) << ext;
    // Removed before the next round; otherwise the ".IDX" stray would still cause the refusal when
    // ".BLB" is being tried.
    ASSERT_TRUE(std::filesystem::remove(dir_.Path(stray)));
  }
}

TEST_F(TableFilesTest, RenameFailingPartWayGivesTheFilesTheirNamesBack) {
  ASSERT_EQ(Create("PARCIAL", WithMemo()), 0);
  const auto before = TableBytes(dir_, "PARCIAL");
  // The index file is held open on its own: the data file moves first, the
  // index file then cannot.
  TFileHandler index;
  index.SetFileName(dir_.Path("PARCIAL.IDX"));
  index.Open();
  auto cursor = NewCursor("PARCIAL", false);
  EXPECT_EQ(ErrorCodeOf([&] { RenameTable(*cursor, "MOVIDA"); }), ENGINE_OSEACCES);
  // Released before the comparison, and so that the second rename below can move the index file.
  index.Close();

  EXPECT_EQ(TableBytes(dir_, "PARCIAL"), before);
  EXPECT_TRUE(TableBytes(dir_, "MOVIDA").empty());
  // The same cursor and the same new name now succeed, which shows that the failed attempt left
  // neither a hold on the table nor a leftover file in the way.
  RenameTable(*cursor, "MOVIDA");
  EXPECT_EQ(TableBytes(dir_, "MOVIDA"), before);
}

TEST_F(TableFilesTest, RenameToAnEmptyNameIsRefused) {
  ASSERT_EQ(Create("CON_NOMBRE", VehicleTable()), 0);
  auto cursor = NewCursor("CON_NOMBRE", false);
  // A name of blanks alone is treated as empty.
  EXPECT_EQ(ErrorCodeOf([&] { RenameTable(*cursor, "  "); }), ENGINE_OSENOENT);
  EXPECT_TRUE(Exists("CON_NOMBRE.DAT"));
}

TEST_F(TableFilesTest, BackupNamesReplaceOlderBackups) {
  ASSERT_EQ(Create("COPIA", WithMemo()), 0);
  const auto first = TableBytes(dir_, "COPIA");
  auto cursor = NewCursor("COPIA", false);
  BackupTableFiles(*cursor);
  // The backup moves the files instead of copying them, which frees the name for the second Create
  // below.
  EXPECT_TRUE(TableBytes(dir_, "COPIA").empty());
  EXPECT_EQ(dir_.ReadFile("COPIA.DBK"), first.at(".DAT"));
  EXPECT_EQ(dir_.ReadFile("COPIA.IBK"), first.at(".IDX"));
  EXPECT_EQ(dir_.ReadFile("COPIA.BBK"), first.at(".BLB"));

  // The extra field makes the second data file differ from the first, so finding its bytes in the
  // backup proves that the older backup was replaced.
  TCreateTableParams wider = WithMemo();
  wider.fields.push_back(MakeFieldDesc(5, "MODELO", dtString, 40));
  ASSERT_EQ(Create("COPIA", wider), 0);
  const auto second = TableBytes(dir_, "COPIA");
  BackupTableFiles(*cursor);
  EXPECT_EQ(dir_.ReadFile("COPIA.DBK"), second.at(".DAT"));
  EXPECT_EQ(dir_.ReadFile("COPIA.IBK"), second.at(".IDX"));
}

TEST_F(TableFilesTest, EmptyKeepsStructureAndSettingsAndDropsRecords) {
  TCreateTableParams params = VehicleTable();
  params.stop_words = std::vector<std::string>{"de", "la", "los"};
  ASSERT_EQ(Create("LLENA", params), 0);
  const std::string header_idx = dir_.ReadFile("LLENA.IDX").substr(0, kIndexPageSize);

  auto cursor = NewCursor("LLENA");
  cursor->Open();
  const std::uint16_t record_size = cursor->RecordSize();
  AppendRecords(*cursor->Table(), 25);
  // The record count is kept in the index file and is set by hand here to match the appended
  // records; the reopened table then reports 25.
  cursor->Table()->IndexFile().SetRecordCount(25);
  cursor->Close();
  // Three fields' worth of new file plus 25 slots, measured after Close so that the records have
  // reached the file.
  ASSERT_EQ(Size("LLENA.DAT"), NewDataFileSize(3) + 25u * record_size);

  cursor->Open();
  ASSERT_EQ(cursor->Table()->GetRecordCount(), 25);
  EmptyTable(*cursor);
  EXPECT_EQ(cursor->Table()->GetRecordCount(), 0);
  // Slots must go to zero as well as records: marking the records deleted would leave 25 slots
  // behind.
  EXPECT_EQ(cursor->Table()->GetRecordSlotCount(), 0);
  cursor->Close();

  EXPECT_EQ(Size("LLENA.DAT"), NewDataFileSize(3));
  // Emptying must give back the index pages too, leaving two.
  EXPECT_EQ(Size("LLENA.IDX"), 2u * kIndexPageSize);
  auto reader = NewCursor("LLENA", false);
  reader->Open();
  EXPECT_EQ(reader->FieldCount(), 3);
  EXPECT_EQ(reader->RecordSize(), record_size);
  EXPECT_EQ(reader->Table()->IndexFile().GetIndexCount(), 1);
  const TLanguageStringList& words = reader->GetStopWords();
  ASSERT_EQ(words.Count(), 3u);
  EXPECT_EQ(words[0], "de");
  EXPECT_EQ(words[2], "los");
}

TEST_F(TableFilesTest, EmptyNeedsAnOpenExclusiveWritableCursor) {
  ASSERT_EQ(Create("PROTEGIDA", VehicleTable()), 0);
  auto closed = NewCursor("PROTEGIDA");
  // A closed cursor gets the same error as an open shared one, even though it asks for exclusive
  // access.
  EXPECT_EQ(ErrorCodeOf([&] { EmptyTable(*closed); }), ENGINE_NEEDEXCLACCESS);
  auto shared = NewCursor("PROTEGIDA", false);
  shared->Open();
  EXPECT_EQ(ErrorCodeOf([&] { EmptyTable(*shared); }), ENGINE_NEEDEXCLACCESS);
  shared->Close();
  auto read_only = NewCursor("PROTEGIDA");
  read_only->SetReadOnly(true);
  read_only->Open();
  // Exclusive access alone is not enough: a read-only cursor passes that check and is refused with
  // an access error.
  EXPECT_EQ(ErrorCodeOf([&] { EmptyTable(*read_only); }), ENGINE_OSEACCES);
}


// The heap the process holds now: small blocks and mapped ones alike.
std::size_t HeapInUse() {
  // Large allocations are mapped separately and are missing from uordblks, so hblkhd is added;
  // without it a buffer the size of the table could go unnoticed.
  const struct mallinfo2 info = ::mallinfo2();
  return info.uordblks + info.hblkhd;
}

// A line "VmRSS:" or "VmHWM:" of this process's status, in bytes.
std::size_t StatusBytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The number is in kB. Parsing skips the leading blanks and stops at the unit, so "VmRSS:
    // 2048 kB" gives 2097152.
    if (line.rfind(key, 0) == 0) return std::stoull(line.substr(key.size())) * 1024u;
  }
  // Zero also stands for a status file that cannot be read or has no such line.
  return 0;
}

// Starts the count of this process's peak resident memory again; false
// where the system does not allow it.
bool ResetPeakResident() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  // The flush makes the write happen now, so that a refusal by the kernel shows in the stream's
  // state.
  clear.flush();
  return static_cast<bool>(clear);
}

// Fills a table far larger than the memory allowed, empties it, and checks memory in two ways: the
// heap still held afterwards, and the peak of resident memory during the call.
TEST_F(TableFilesTest, EmptyingALargeTableHoldsLittleMemoryWhateverItsSize) {
  TCreateTableParams params = VehicleTable();
  params.fields.push_back(MakeFieldDesc(4, "NOTAS", dtString, 250));
  params.fields.push_back(MakeFieldDesc(5, "OTRAS", dtString, 150));
  ASSERT_EQ(Create("LISTA", params), 0);
  auto cursor = NewCursor("LISTA");
  cursor->Open();
  const auto put = [&](std::vector<std::uint8_t>& record, std::uint16_t field_no, const void* bytes,
                       std::size_t size) {
    const TEngineFieldDesc& field = cursor->FieldDefs().at(field_no - 1u);
    // Sets the null marker to 1, meaning a value is present; the value itself starts one byte
    // later.
    record.at(field.Offset) = 1;
    std::memcpy(record.data() + field.Offset + 1, bytes, size);
  };
  constexpr std::int32_t kRows = 40000;
  std::vector<std::uint8_t> record(cursor->RecordSize());
  const std::string notas(200, 'n');
  for (std::int32_t row = 0; row < kRows; ++row) {
    // The one buffer serves all rows, so it is cleared each time and unused bytes after a short
    // value are zero.
    std::fill(record.begin(), record.end(), std::uint8_t{0});
    char matricula[11];
    std::snprintf(matricula, sizeof matricula, "M%08d", static_cast<int>(row));
    // Nine characters, the letter and eight digits: row 39999 gives "M00039999". The buffer's 11
    // bytes also hold the terminator.
    put(record, 2, matricula, 9);
    put(record, 3, &row, sizeof row);
    put(record, 4, notas.data(), notas.size());
    cursor->AppendRecord(record.data(), false);
  }
  cursor->Close();
  // About 17 MB of records and 3 MB of index pages.
  const std::uintmax_t table_bytes = Size("LISTA.DAT") + Size("LISTA.IDX");
  // The table must be well above both limits below, 4 MiB of heap and 8 MiB resident, or an
  // implementation that loads it whole could still pass.
  ASSERT_GT(table_bytes, 16u << 20);

  cursor->Open();
  // Taken after Open, so what the open table itself needs is part of the baseline. The limits are
  // added to the baselines, not tested on a difference, because an unsigned difference would wrap
  // if usage fell.
  const std::size_t heap_before = HeapInUse();
  const std::size_t resident_before = StatusBytes("VmRSS:");
  // Reset directly before the call; otherwise the peak reached while filling the table could hide
  // or outweigh that of emptying it.
  const bool peak_counted = ResetPeakResident();
  EmptyTable(*cursor);
  // What the rollback journal held of the table's old bytes it keeps as
  // room for the next flush: the heap left shows the most it held.
  EXPECT_LT(HeapInUse(), heap_before + (4u << 20)) << "of a table of " << table_bytes << " bytes";
  // Where the peak cannot be reset, the heap check above stands alone.
  if (peak_counted) {
    EXPECT_LT(StatusBytes("VmHWM:"), resident_before + (8u << 20)) << "of a table of " << table_bytes << " bytes";
  }
  EXPECT_EQ(cursor->Table()->GetRecordCount(), 0);
  cursor->Close();
  EXPECT_EQ(Size("LISTA.DAT"), NewDataFileSize(5));
  EXPECT_EQ(Size("LISTA.IDX"), 2u * kIndexPageSize);
  // No rollback journal may remain once the cursor is closed.
  EXPECT_FALSE(Exists("LISTA.JNL"));
}

}  // namespace
}  // namespace engine::table_testing
