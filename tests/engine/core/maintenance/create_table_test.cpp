// Creating tables through a cursor: the files written, the text-index
// settings stored, replacing a table, and what is refused before anything is
// written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/core/maintenance/create_table_test_fixture.h"

namespace engine::table_testing {
namespace {

// Creates tables in the fixture's directory and then reads them back, from the file sizes and
// through a cursor opened afterwards. The fixture's Create returns an error code, with 0 for
// success, while tests that need a cursor in a certain state call CreateTable themselves. Creation
// wants a closed, exclusive and writable cursor; opening comes after it as a separate step. The
// refusal tests also check that old files are unchanged or that no new ones appeared. Word lists
// are copied into vectors here so that they can be compared whole.
std::vector<std::string> Words(const TLanguageStringList& list) {
  std::vector<std::string> words;
  for (std::size_t i = 0; i < list.Count(); ++i) words.push_back(list[i]);
  return words;
}

// Takes the expected words from the engine's own defaults, sorted as a table stores them. The call
// also fills two character sets, which are not needed here.
std::vector<std::string> DefaultStopWords() {
  TLanguageStringList list;
  list.SetSorted(true);
  TCharSet space;
  TCharSet include;
  InitTextIndexDefaults(list, space, include);
  return Words(list);
}

TEST_F(CreateTableTest, VehicleTableFilesHaveTheirSizes) {
  TCreateTableParams params = VehicleTable();
  auto cursor = NewCursor("MATRICULAS");
  CreateTable(*cursor, params);
  // Creating does not open the table, so the same cursor can be switched to shared and opened
  // below.
  EXPECT_FALSE(cursor->Active());

  EXPECT_EQ(Size("MATRICULAS.DAT"), NewDataFileSize(3));
  // The header and the one data page of the text-index settings.
  EXPECT_EQ(Size("MATRICULAS.IDX"), 2u * kIndexPageSize);
  EXPECT_FALSE(Exists("MATRICULAS.BLB"));

  cursor->SetExclusive(false);
  cursor->Open();
  EXPECT_EQ(cursor->FieldCount(), 3);
  // CreateTable has filled in the sizes in params. The next line works out the same figure by
  // hand: 9 + 12 + 5 = 26, with nothing added for the AutoInc field.
  EXPECT_EQ(cursor->RecordSize(), RecordSizeOf(params.fields));
  EXPECT_EQ(cursor->RecordSize(), kFirstFieldOffset + (10 + 1 + 1) + (4 + 1));
  const TIndexFile& index = cursor->Table()->IndexFile();
  EXPECT_FALSE(index.GetNoPrimaryIndex());
  // Counts IKM alone; the primary and the two system indexes are not included.
  EXPECT_EQ(index.GetIndexCount(), 1);
  EXPECT_EQ(+index.GetIndexDesc(0).KeySize, 12);
  EXPECT_EQ(GetShortString(index.GetIndexDesc(1).Name), "IKM");
  // KM takes 4 + 1 bytes, and 4 more hold the record id because IKM is not unique. The unique
  // primary key does without it: 10 + 1 + 1 = 12.
  EXPECT_EQ(+index.GetIndexDesc(1).KeySize, 5 + 4);
  EXPECT_EQ(GetShortString(index.GetIndexDesc(kRecordIdIndexSlot).Name), kRecordIdIndexName);
  EXPECT_EQ(GetShortString(index.GetIndexDesc(kTextIndexSlot).Name), kTextIndexName);
  EXPECT_NE(index.GetDataRootPage(kTextIndexSlot), 0);
  EXPECT_EQ(Words(cursor->GetStopWords()), DefaultStopWords());
  EXPECT_EQ(cursor->GetSpaceChars(), DefaultSpaceChars());
  EXPECT_EQ(cursor->GetIncludeChars(), DefaultIncludeChars());
  cursor->Close();
}

TEST_F(CreateTableTest, ExistingTableIsReplacedOnlyWhenAsked) {
  ASSERT_EQ(Create("VEHICULOS", VehicleTable()), 0);
  // Compared after both refused attempts, which must leave the old file as it was.
  const std::string data_before = dir_.ReadFile("VEHICULOS.DAT");

  TCreateTableParams wider = VehicleTable();
  wider.fields.push_back(MakeFieldDesc(4, "MARCA", dtString, 20));
  EXPECT_EQ(Create("VEHICULOS", wider), ENGINE_TABLEEXISTS);
  EXPECT_EQ(Create("vehiculos", wider), ENGINE_TABLEEXISTS);  // names ignore case
  EXPECT_EQ(dir_.ReadFile("VEHICULOS.DAT"), data_before);

  wider.overwrite = true;
  ASSERT_EQ(Create("VEHICULOS", wider), 0);
  // The expected size depends on the number of fields, so 4 shows that the new definition was
  // written.
  EXPECT_EQ(Size("VEHICULOS.DAT"), NewDataFileSize(4));
  auto cursor = NewCursor("VEHICULOS", false);
  cursor->Open();
  EXPECT_EQ(cursor->FieldCount(), 4);
}

TEST_F(CreateTableTest, ReplacingDropsTheBlobFileOfTheOldTable) {
  TCreateTableParams with_memo = VehicleTable();
  with_memo.fields.push_back(MakeFieldDesc(4, "NOTAS", dtBlob, 0, stMemo));
  ASSERT_EQ(Create("AVERIAS", with_memo), 0);
  EXPECT_TRUE(Exists("AVERIAS.BLB"));

  TCreateTableParams plain = VehicleTable();
  plain.overwrite = true;
  ASSERT_EQ(Create("AVERIAS", plain), 0);
  // The new table has no blob field, so a blob file still here could only be the old one's.
  EXPECT_FALSE(Exists("AVERIAS.BLB"));
  auto cursor = NewCursor("AVERIAS", false);
  cursor->Open();
  EXPECT_EQ(cursor->GetBlobFieldCount(), 0);
}

TEST_F(CreateTableTest, CursorMustBeClosedExclusiveAndWritable) {
  ASSERT_EQ(Create("T1", VehicleTable()), 0);
  TCreateTableParams params = VehicleTable();
  // Set so that the existing T1 is not itself the reason for a refusal.
  params.overwrite = true;

  auto open = NewCursor("T1");
  open->Open();
  EXPECT_EQ(ErrorCodeOf([&] { CreateTable(*open, params); }), ENGINE_TABLEOPEN);
  open->Close();

  // T2 does not exist, so the two refusals that follow come from the state of the cursor.
  auto shared = NewCursor("T2", false);
  EXPECT_EQ(ErrorCodeOf([&] { CreateTable(*shared, params); }), ENGINE_NEEDEXCLACCESS);
  auto read_only = NewCursor("T2");
  read_only->SetReadOnly(true);
  EXPECT_EQ(ErrorCodeOf([&] { CreateTable(*read_only, params); }), ENGINE_OSEACCES);
  EXPECT_FALSE(Exists("T2.DAT"));
}

TEST_F(CreateTableTest, TableInUseIsNotReplaced) {
  ASSERT_EQ(Create("PARTES", VehicleTable()), 0);
  // A shared cursor in the same process is enough to block the replacement. The refusal has to
  // come before the old files are touched, because the table must still open with its three
  // fields.
  auto reader = NewCursor("PARTES", false);
  reader->Open();
  TCreateTableParams params = VehicleTable();
  params.fields.push_back(MakeFieldDesc(4, "EXTRA", dtInteger));
  params.overwrite = true;
  EXPECT_EQ(Create("PARTES", params), ENGINE_OSEACCES);
  reader->Close();
  EXPECT_EQ(Size("PARTES.DAT"), NewDataFileSize(3));
  auto again = NewCursor("PARTES", false);
  again->Open();
  EXPECT_EQ(again->FieldCount(), 3);
}

TEST_F(CreateTableTest, GivenTextIndexSettingsAreStoredSortedWithoutDuplicates) {
  TCreateTableParams params = VehicleTable();
  // Alfa and alfa count as one word, and the spelling given first is the one kept.
  params.stop_words = std::vector<std::string>{"zeta", "Alfa", "alfa", "media"};
  params.space_chars.Include(' ');
  params.space_chars.Include(';');
  ASSERT_EQ(Create("TEXTOS", params), 0);

  auto cursor = NewCursor("TEXTOS", false);
  cursor->Open();
  EXPECT_EQ(Words(cursor->GetStopWords()), (std::vector<std::string>{"Alfa", "media", "zeta"}));
  EXPECT_EQ(cursor->GetSpaceChars(), params.space_chars);
  EXPECT_EQ(cursor->GetIncludeChars(), DefaultIncludeChars());  // an empty set keeps the default
  cursor->Close();

  // An empty list is a list: no stop words at all.
  TCreateTableParams none = VehicleTable();
  none.stop_words = std::vector<std::string>{};
  ASSERT_EQ(Create("SINPALABRAS", none), 0);
  auto other = NewCursor("SINPALABRAS", false);
  other->Open();
  EXPECT_EQ(other->GetStopWords().Count(), 0u);
}

TEST_F(CreateTableTest, ManyStopWordsSpanSeveralPages) {
  TCreateTableParams params = VehicleTable();
  std::vector<std::string> words;
  // Starting at 10000 keeps each number at five digits, so the sorted order equals the order of
  // creation and the list can be compared directly. At 12 characters a word this makes 24,000
  // characters.
  for (int i = 0; i < 2000; ++i) words.push_back("palabra" + std::to_string(10000 + i));
  params.stop_words = words;
  ASSERT_EQ(Create("MUCHAS", params), 0);
  EXPECT_GT(Size("MUCHAS.IDX"), 2u * kIndexPageSize);
  auto cursor = NewCursor("MUCHAS", false);
  cursor->Open();
  EXPECT_EQ(Words(cursor->GetStopWords()), words);
}

TEST_F(CreateTableTest, RefusedDefinitionsWriteNothing) {
  TCreateTableParams bad_field = VehicleTable();
  PutShortString(bad_field.fields[1].Name, "1MATRICULA");
  EXPECT_EQ(Create("MALA", bad_field), ENGINE_INVALIDFIELDNAME);

  TCreateTableParams long_word = VehicleTable();
  // The stop words are checked before anything is written, just like the fields.
  long_word.stop_words = std::vector<std::string>{std::string(256, 'x')};
  EXPECT_EQ(Create("MALA", long_word), ENGINE_INVALIDKEY);

  TCreateTableParams too_big = VehicleTable();
  // Adds 266 Strings of 250 + 1 + 1 bytes, 67,032 in all. The 269 fields stay below the 1024
  // allowed and the size below the 251 that is refused, so just the sum is too large.
  for (std::uint16_t no = 4; no < 270; ++no) {
    std::string name = "F";
    name += std::to_string(no);
    too_big.fields.push_back(MakeFieldDesc(no, name, dtString, 250));
  }
  EXPECT_EQ(Create("MALA", too_big), ENGINE_RECTOOBIG);

  // The three attempts share one name, so a file left by any of them would be found here.
  for (const char* ext : {".DAT", ".IDX", ".BLB"}) EXPECT_FALSE(Exists(std::string("MALA") + ext)) << ext;
}

TEST_F(CreateTableTest, EncryptedTableNeedsNoSessionPasswordToBeCreated) {
  TCreateTableParams params = VehicleTable();
  params.encrypted = true;
  params.password = "  secreto ";
  // The session has no password yet and creating still works. Opening is refused until the session
  // knows the password in its trimmed form.
  ASSERT_EQ(Create("CIFRADA", params), 0);

  auto cursor = NewCursor("CIFRADA", false);
  EXPECT_EQ(ErrorCodeOf([&] { cursor->Open(); }), ENGINE_NOTSUFFTABLERIGHTS);
  session_->AddPassword("secreto");
  cursor->Open();
  EXPECT_TRUE(cursor->GetEncrypted());
  EXPECT_EQ(cursor->GetPassword(), "secreto");
  EXPECT_EQ(Words(cursor->GetStopWords()), DefaultStopWords());
}

TEST_F(CreateTableTest, InMemoryTableLeavesTheDiskAlone) {
  auto cursor = NewCursor("MEMORIA");
  // Has to be set before creating, since it decides where the table is put.
  cursor->SetInMemory(true);
  TCreateTableParams params = VehicleTable();
  CreateTable(*cursor, params);
  EXPECT_FALSE(Exists("MEMORIA.DAT"));
  // The second argument chooses between memory and disk, so the name is found in one and not in
  // the other.
  EXPECT_TRUE(database_->TableExists("MEMORIA", true));
  EXPECT_FALSE(database_->TableExists("MEMORIA", false));
  cursor->SetExclusive(false);
  cursor->Open();
  EXPECT_EQ(cursor->FieldCount(), 3);
  EXPECT_EQ(Words(cursor->GetStopWords()), DefaultStopWords());
}

}  // namespace
}  // namespace engine::table_testing
