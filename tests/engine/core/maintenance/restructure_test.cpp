// Restructuring a table through the cursor: which way a change takes, what
// each way does to the files, the data-lost questions and their answers.
//
// The table FLOTA: CODIGO AutoInc, MATRICULA String(10) primary key, KM
// Integer (index IKM), NOTA String(20), TEXTO Memo.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/local_cursor.h"
#include "engine/core/open_table.h"
#include "tests/engine/core/cursor_fixture.h"

namespace engine::cursor_testing {
namespace restructure_test {

using Way = TDataCursor::TRestructureWay;
using Definition = TDataCursor::TRestructureDefinition;

// One vehicle for MakeFleet to append. CODIGO has no member because the table numbers it itself;
// with kRows the records get 1, 2 and 3, in the order appended.
struct Row {
  std::string matricula;
  std::int32_t km;
  std::string nota;
  std::string texto;  // empty: no memo
};

// One call of the data-lost handler. The context is kept as a string because the handler is handed
// only a view, and the defaulted equality lets a test compare the whole list of questions, so an
// extra or missing one fails as well as a wrong one.
struct Question {
  TDataLossCause cause;
  std::string context;
  bool operator==(const Question&) const = default;
};

// Indexes name their fields by field number, not by place in the vector: {2} is MATRICULA and {3}
// is KM. secondary_index_count leaves the primary index out, so it is 1 here, and a test that adds
// an index in slot 2 must raise it to 2.
TCreateTableParams FleetTable() {
  TCreateTableParams params;
  params.fields = {MakeFieldDesc(1, "CODIGO", dtInteger, 0, stAutoInc), MakeFieldDesc(2, "MATRICULA", dtString, 10),
                   MakeFieldDesc(3, "KM", dtInteger), MakeFieldDesc(4, "NOTA", dtString, 20),
                   MakeFieldDesc(5, "TEXTO", dtBlob, 0, stMemo)};
  const std::uint16_t primary[] = {2};
  const std::uint16_t km[] = {3};
  params.indexes[kPrimaryIndexSlot] = MakeIndexDesc("", primary, true);
  params.indexes[1] = MakeIndexDesc("IKM", km);
  params.secondary_index_count = 1;
  return params;
}

// A test builds FLOTA with MakeFleet, edits what CurrentDefinition returns, hands it to
// Restructure and looks at the result through Read, File and Exists. questions_ and progress_
// collect what the handlers were told and grow over all the Restructure calls of one test.
class RestructureTest : public CursorFixture {
 protected:
  void SetUp() override {
    CursorFixture::SetUp();
    // The private folder is kept apart from the database folder, so what a test finds beside FLOTA
    // is not mixed with work files made there.
    session_->SetPrivateDir(work_.Path());
  }

  // FLOTA with the rows, appended through the cursor.
  void MakeFleet(const std::vector<Row>& rows) {
    // Tests that loop over cases call this again for each case and expect CODIGO to start at 1
    // again, so the table must start out empty every time.
    Create("FLOTA", FleetTable());
    auto cursor = Open("FLOTA", true);
    for (const Row& row : rows) {
      std::vector<std::uint8_t> record(cursor->RecordSize(), 0);
      cursor->InitRecord(record.data());
      Put(*cursor, record, "MATRICULA", row.matricula);
      Put(*cursor, record, "KM", row.km);
      // An empty note is not put at all, so the field stays null and Read gives "NULL" for it, not
      // an empty text.
      if (!row.nota.empty()) Put(*cursor, record, "NOTA", row.nota);
      if (!row.texto.empty()) {
        const std::uint16_t memo = cursor->GetFieldNumber("TEXTO");
        std::int32_t size = 0;
        // The memo is written through the record buffer before the record is appended, and the
        // open blobs are let go only after the append. An ASSERT here leaves MakeFleet alone; the
        // calling test runs on with fewer rows.
        ASSERT_EQ(cursor->OpenBlob(memo, record.data(), 2, false, true, size), 0);
        ASSERT_EQ(cursor->PutBlob(memo, record.data(), 0, row.texto.data(), static_cast<std::int32_t>(row.texto.size())),
                  0);
      }
      cursor->AppendRecord(record.data());
      cursor->FreeAllBlobs(true);
    }
  }

  // The number goes in as four bytes, so this overload suits Integer fields such as KM; a SmallInt
  // field would need a two-byte value.
  static void Put(TDataCursor& cursor, std::vector<std::uint8_t>& record, const char* name, std::int32_t value) {
    cursor.PutField(cursor.GetFieldNumber(name), record.data(), false, false, &value);
  }
  static void Put(TDataCursor& cursor, std::vector<std::uint8_t>& record, const char* name, const std::string& text) {
    // The zero-filled buffer gives the text its terminator. The copy has no length check of its
    // own, so the text must stay under 256 bytes.
    std::vector<char> value(256, '\0');
    std::memcpy(value.data(), text.data(), text.size());
    cursor.PutField(cursor.GetFieldNumber(name), record.data(), false, false, value.data());
  }

  // The cursor is never opened here, and it is gone when the function returns, so nothing holds
  // the table when the restructure comes.
  Definition CurrentDefinition() {
    TDataCursor cursor(*database_);
    cursor.SetTableName("FLOTA");
    cursor.SetExclusive(true);
    return cursor.GetTableDefinition();
  }

  // Runs the restructure; each question is noted and answered by `answer`
  // (question number from 1 -> go on, stop asking).
  TDataCursor::TRestructureResult Restructure(Definition definition,
                                              std::function<std::pair<bool, bool>(int)> answer = nullptr) {
    // A new, closed, exclusive cursor for each run: RestructureTable refuses a shared cursor with
    // ENGINE_NEEDEXCLACCESS and an open one with ENGINE_TABLEOPEN.
    TDataCursor cursor(*database_);
    cursor.SetTableName("FLOTA");
    cursor.SetExclusive(true);
    // Without an answer function no handler is set at all, which is a case of its own: losses are
    // then accepted and questions_ stays as it was.
    if (answer) {
      cursor.SetDataLostHandler([this, answer](TDataCursor&, TDataLossCause cause, std::string_view context,
                                               bool& go_on, bool& stop_asking) {
        // The question is stored before it is answered, so the size is its number counted from 1.
        // The count goes on over several runs in one test unless questions_ is cleared between
        // them.
        questions_.push_back({cause, std::string(context)});
        std::tie(go_on, stop_asking) = answer(static_cast<int>(questions_.size()));
      });
    }
    cursor.SetRestructureProgressHandler([this](TDataCursor&, std::uint16_t percent) {
      progress_.push_back(percent);
      return true;
    });
    return cursor.RestructureTable(definition);
  }

  // Every record in physical order: each named field as text ("NULL" for
  // null, the memo's content for TEXTO).
  std::vector<std::vector<std::string>> Read(const std::vector<std::string>& names) {
    auto cursor = Open("FLOTA", true);
    // Physical order makes the rows come back as they were appended, whatever the change did to
    // the indexes; that is why tests may pick the second vehicle as [1].
    cursor->SetIndexNumber(kPhysicalOrderIndex);
    std::vector<std::vector<std::string>> rows;
    std::vector<std::uint8_t> record(cursor->RecordSize());
    while (cursor->GetNextRecord(record.data()) == 0) {
      std::vector<std::string> row;
      for (const std::string& name : names) {
        const std::uint16_t n = cursor->GetFieldNumber(name);
        // The field number is used as a position. That holds because FleetTable numbers its fields
        // 1 to 5 without gaps and a copied table is renumbered the same way.
        const TEngineFieldDesc field = cursor->GetFieldDefByPosition(n);
        std::vector<std::uint8_t> value(256, 0);
        bool is_null = false;
        cursor->GetField(n, record.data(), is_null, value.data());
        // Null is decided before the type is looked at, so a null memo gives "NULL" and its blob
        // is never opened.
        if (is_null) {
          row.push_back("NULL");
        } else if (field.DataType == dtString) {
          row.emplace_back(reinterpret_cast<const char*>(value.data()));
        } else if (field.DataType == dtBlob) {
          std::int32_t size = 0;
          EXPECT_EQ(cursor->OpenBlob(n, record.data(), 1, false, true, size), 0);
          // The text is made exactly as long as the size OpenBlob gave, as GetBlob writes straight
          // into it. The blob is freed before the next field or record is read.
          std::string text(static_cast<std::size_t>(size), '\0');
          std::int32_t count = 0;
          EXPECT_EQ(cursor->GetBlob(n, record.data(), 0, text.data(), size, count), 0);
          cursor->FreeBlob(n, record.data(), false, true);
          row.push_back(text);
        } else if (field.DataType == dtSmallInt) {
          // A SmallInt fills only two bytes of the zeroed buffer. Read as four bytes, a stored -1
          // (FF FF) would come out as 65535.
          std::int16_t v = 0;
          std::memcpy(&v, value.data(), sizeof v);
          row.push_back(std::to_string(v));
        } else {
          // Whatever is not a string, blob or SmallInt is taken as a 32-bit integer, right for
          // CODIGO and KM. A test that reads a field of another type needs a branch of its own.
          std::int32_t v = 0;
          std::memcpy(&v, value.data(), sizeof v);
          row.push_back(std::to_string(v));
        }
      }
      rows.push_back(row);
    }
    return rows;
  }

  std::string File(const std::string& name) const { return dir_.ReadFile(name); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir_.Path(name)); }

  // Gives the place in the vector, from 0: NOTA is at 3 though its field number is 4. An absent
  // name gives -1, which callers add to begin() or cast to an unsigned index unchecked, so they
  // must ask for a field that is there.
  static int FieldAt(const Definition& definition, const char* name) {
    for (std::size_t i = 0; i < definition.fields.size(); ++i) {
      if (GetShortString(definition.fields[i].Name) == name) return static_cast<int>(i);
    }
    return -1;
  }

  TempDir work_{"restructure_work"};
  std::vector<Question> questions_;
  std::vector<std::uint16_t> progress_;
};

// The values are picked for the edges: "corto" just fits a size of 5, the second note has 19
// characters and is cut by it, and the third vehicle has no note. The second one has no memo, so a
// null blob goes through each restructure too.
const std::vector<Row> kRows = {
    {"1111AAA", 500, "corto", "aceite"}, {"2222BBB", 100, "una nota algo larga", ""}, {"3333CCC", 300, "", "filtro"}};

TEST_F(RestructureTest, RenamingAFieldRewritesOnlyTheDefinitions) {
  MakeFleet(kRows);
  const std::string data_before = File("FLOTA.DAT");
  const std::string blobs_before = File("FLOTA.BLB");
  Definition definition = CurrentDefinition();
  SetFieldName(definition.fields[static_cast<std::size_t>(FieldAt(definition, "NOTA"))], "OBSERVA");
  definition.description = "Flota nueva";

  // This handler would accept a loss; it is there so that questions_ staying empty proves that
  // none was asked about.
  const auto result = Restructure(definition, [](int) { return std::pair{true, false}; });
  EXPECT_EQ(result.way, Way::kDefinitions);
  EXPECT_FALSE(result.stopped);
  EXPECT_TRUE(questions_.empty());
  // The record bytes after the header and descriptors are untouched.
  const std::size_t records_start = kDataHeaderSize + kFieldDescSize * 5;
  // Renaming keeps the count of five descriptors, so the records start at the same offset in both
  // files and the two tails can be compared directly.
  const std::string data_after = File("FLOTA.DAT");
  ASSERT_EQ(data_after.size(), data_before.size());
  EXPECT_EQ(data_after.substr(records_start), data_before.substr(records_start));
  EXPECT_EQ(File("FLOTA.BLB"), blobs_before);
  // Backups were not declined in the definition, yet none appears: this way leaves no old file
  // behind.
  for (const char* backup : {"FLOTA.DBK", "FLOTA.IBK", "FLOTA.BBK"}) EXPECT_FALSE(Exists(backup)) << backup;
  const Definition after = CurrentDefinition();
  EXPECT_GE(FieldAt(after, "OBSERVA"), 0);
  EXPECT_EQ(after.description, "Flota nueva");
  EXPECT_EQ(Read({"MATRICULA", "OBSERVA"})[1], (std::vector<std::string>{"2222BBB", "una nota algo larga"}));
}

// The cheapest way for each kind of change; the records come through each.
TEST_F(RestructureTest, EachChangeTakesTheCheapestWay) {
  // The change is a function, not a finished definition, because it is applied twice: to the
  // definition of the fresh table and then to the one read back after the restructure.
  struct Case {
    const char* name;
    std::function<void(Definition&)> change;
    Way way;
  };
  const std::vector<Case> cases = {
      {"description", [](Definition& d) { d.description = "otra"; }, Way::kDefinitions},
      {"index name", [](Definition& d) { PutShortString(d.indexes[1].Name, "IKILOM"); }, Way::kDefinitions},
      {"stop words",
       [](Definition& d) {
         d.keep_stop_words = false;
         d.stop_words = {"de", "la"};
       },
       Way::kIndexes},
      {"text index",
       [](Definition& d) {
         // Fields 4 and 5 are NOTA and TEXTO. The text index has a slot of its own, so
         // secondary_index_count stays at 1.
         const std::uint16_t text[] = {4, 5};
         d.indexes[kTextIndexSlot] = MakeIndexDesc("Sys Text", text);
       },
       Way::kIndexes},
      {"key order", [](Definition& d) { d.indexes[1].Descending = 1; }, Way::kIndexes},
      {"required", [](Definition& d) { d.fields[2].Required = 1; }, Way::kRecords},
      {"blob block size", [](Definition& d) { d.blob_block_size = 1024; }, Way::kRecords},
      {"encrypted",
       [](Definition& d) {
         d.encrypted = true;
         d.password = "clave";
       },
       Way::kRecords},
  };
  // The last case encrypts the table with this password, and the cursors that open it afterwards
  // are given none, so the session has to know it beforehand.
  session_->AddPassword("clave");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeFleet(kRows);
    Definition definition = CurrentDefinition();
    c.change(definition);
    EXPECT_EQ(Restructure(definition).way, c.way);
    // The ids and memos must match after every way, whether the records were copied or left in
    // place. The second vehicle's missing memo must stay null.
    EXPECT_EQ(Read({"CODIGO", "MATRICULA", "TEXTO"}),
              (std::vector<std::vector<std::string>>{
                  {"1", "1111AAA", "aceite"}, {"2", "2222BBB", "NULL"}, {"3", "3333CCC", "filtro"}}));
    // The table holds the new definition now: asking for it again changes
    // nothing more.
    Definition again = CurrentDefinition();
    // The same change now asks for what the table already has, for example Required set to 1 where
    // it is 1. A definition that was not stored in full would show up here as a dearer way.
    c.change(again);
    EXPECT_EQ(Restructure(again).way, Way::kDefinitions);
    auto cursor = Open("FLOTA", true);
    cursor->SetIndexNumber(kPhysicalOrderIndex);
    std::vector<std::uint8_t> record(cursor->RecordSize());
    while (cursor->GetNextRecord(record.data()) == 0)
      EXPECT_TRUE(TLocalCursorBackend::Of(*cursor).VerifyRecordText(record.data()));
  }
}

TEST_F(RestructureTest, DroppingAFieldAsksForEveryRecordUntilStopAsking) {
  MakeFleet(kRows);
  Definition definition = CurrentDefinition();
  // Only the descriptor is taken out; the others keep their numbers, so TEXTO is still field 5 in
  // this definition and the indexes on fields 2 and 3 still point at the right ones.
  definition.fields.erase(definition.fields.begin() + FieldAt(definition, "NOTA"));

  // Second answer: go on and ask no more.
  const auto result = Restructure(definition, [](int n) { return std::pair{true, n == 2}; });
  EXPECT_EQ(result.way, Way::kRecords);
  EXPECT_FALSE(result.stopped);
  // All three records count as losses though only two were asked about: the second answer silences
  // the third question, not the counting. The third vehicle has no note and counts all the same.
  EXPECT_EQ(result.losses, 3);
  const Question drop{TDataLossCause::dlFieldDeletion, "NOTA"};
  EXPECT_EQ(questions_, (std::vector<Question>{drop, drop}));
  EXPECT_EQ(Read({"CODIGO", "MATRICULA", "KM", "TEXTO"}),
            (std::vector<std::vector<std::string>>{
                {"1", "1111AAA", "500", "aceite"}, {"2", "2222BBB", "100", "NULL"}, {"3", "3333CCC", "300", "filtro"}}));
  EXPECT_EQ(CurrentDefinition().fields.size(), 4u);
  // Copying the records replaces all three files, so each old one is kept as a backup; the .SWP
  // marker must be gone once the swap is over.
  for (const char* backup : {"FLOTA.DBK", "FLOTA.IBK", "FLOTA.BBK"}) EXPECT_TRUE(Exists(backup)) << backup;
  EXPECT_FALSE(Exists("FLOTA.SWP"));
  ASSERT_FALSE(progress_.empty());
  EXPECT_EQ(progress_.back(), 100);
}

TEST_F(RestructureTest, WithoutAHandlerEveryLossIsAccepted) {
  MakeFleet(kRows);
  Definition definition = CurrentDefinition();
  definition.fields.erase(definition.fields.begin() + FieldAt(definition, "NOTA"));
  // With backups declined, the absence of the three backup files is due to this flag; the same
  // field drop without it leaves all of them.
  definition.no_backup = true;
  const auto result = Restructure(definition);
  EXPECT_FALSE(result.stopped);
  EXPECT_EQ(Read({"MATRICULA"}).size(), 3u);
  for (const char* backup : {"FLOTA.DBK", "FLOTA.IBK", "FLOTA.BBK"}) EXPECT_FALSE(Exists(backup)) << backup;
}

// Each change meets its first loss and is stopped there: all three files
// stay as they were, byte for byte, and no backup or copy is left.
TEST_F(RestructureTest, StoppingAtTheFirstLossLeavesTheFilesByteIdentical) {
  // first is the single question expected before the stop; way is checked too, as the result still
  // tells it for a run that was stopped.
  struct Case {
    const char* name;
    std::function<void(Definition&)> change;
    Way way;
    Question first;
  };
  const std::vector<Case> cases = {
      {"drop", [](Definition& d) { d.fields.erase(d.fields.begin() + FieldAt(d, "NOTA")); }, Way::kRecords,
       {TDataLossCause::dlFieldDeletion, "NOTA"}},
      {"shorten", [](Definition& d) { d.fields[static_cast<std::size_t>(FieldAt(d, "NOTA"))].Size = 5; }, Way::kRecords,
       {TDataLossCause::dlFieldConversion, "NOTA"}},
      {"unique index",
       [](Definition& d) {
         const std::uint16_t km[] = {3};
         d.secondary_index_count = 2;
         d.indexes[2] = MakeIndexDesc("IKMU", km, true);
       },
       Way::kIndexes, {TDataLossCause::dlKeyViolation, "IKMU"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture lives through all the cases, so the questions of the one before must go or the
    // comparison would see both.
    questions_.clear();
    // Both rows lose something in every case: each has a note longer than 5 characters, and they
    // share KM 100, which the unique index cannot hold twice. Going on after the refusal would
    // therefore ask a second question.
    MakeFleet({{"1111AAA", 100, "una nota algo larga", "aceite"}, {"2222BBB", 100, "otra nota larga", "x"}});
    const std::string dat = File("FLOTA.DAT"), idx = File("FLOTA.IDX"), blb = File("FLOTA.BLB");
    Definition definition = CurrentDefinition();
    c.change(definition);
    // The first value refuses the loss. The second is false, so a single question means that the
    // run ended there, not that the asking was switched off.
    const auto result = Restructure(definition, [](int) { return std::pair{false, false}; });
    EXPECT_EQ(result.way, c.way);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(questions_, (std::vector<Question>{c.first}));
    EXPECT_EQ(File("FLOTA.DAT"), dat);
    EXPECT_EQ(File("FLOTA.IDX"), idx);
    EXPECT_EQ(File("FLOTA.BLB"), blb);
    for (const char* left : {"FLOTA.DBK", "FLOTA.IBK", "FLOTA.BBK", "FLOTA.SWP"}) EXPECT_FALSE(Exists(left)) << left;
  }
}

TEST_F(RestructureTest, ShorteningAStringCutsTheValuesThatDoNotFit) {
  MakeFleet(kRows);
  Definition definition = CurrentDefinition();
  definition.fields[static_cast<std::size_t>(FieldAt(definition, "NOTA"))].Size = 5;
  const auto result = Restructure(definition, [](int) { return std::pair{true, false}; });
  EXPECT_FALSE(result.stopped);
  // "corto" fits in 5; the long note is cut and asked about once.
  EXPECT_EQ(questions_, (std::vector<Question>{{TDataLossCause::dlFieldConversion, "NOTA"}}));
  // "una nota algo larga" keeps its first five characters, the space included: "una n". The null
  // note stays null and raises no question.
  EXPECT_EQ(Read({"NOTA"}), (std::vector<std::vector<std::string>>{{"corto"}, {"una n"}, {"NULL"}}));
}

TEST_F(RestructureTest, ANumberThatDoesNotFitIsAskedAboutAndStoredAsNull) {
  // SmallInt holds -32768 to 32767, so 500 fits while 100000 is too large and -40000 too small.
  // That gives two questions, one for each end of the range.
  MakeFleet({{"1111AAA", 500, "", ""}, {"2222BBB", 100000, "", ""}, {"3333CCC", -40000, "", ""}});
  Definition definition = CurrentDefinition();
  TEngineFieldDesc& km = definition.fields[static_cast<std::size_t>(FieldAt(definition, "KM"))];
  km.DataType = dtSmallInt;
  const auto result = Restructure(definition, [](int) { return std::pair{true, false}; });
  EXPECT_FALSE(result.stopped);
  const Question lost{TDataLossCause::dlFieldConversion, "KM"};
  EXPECT_EQ(questions_, (std::vector<Question>{lost, lost}));
  EXPECT_EQ(Read({"MATRICULA", "KM"}), (std::vector<std::vector<std::string>>{
                                           {"1111AAA", "500"}, {"2222BBB", "NULL"}, {"3333CCC", "NULL"}}));
}

TEST_F(RestructureTest, AUniqueIndexOverDuplicatesReportsEachDuplicateAndRemovesIt) {
  // A, B and D share KM 5. A comes first and keeps the key, B and D are the two violations, and C
  // with 7 is not touched.
  MakeFleet({{"A", 5, "", "uno"}, {"B", 5, "", "dos"}, {"C", 7, "", ""}, {"D", 5, "", "cuatro"}});
  Definition definition = CurrentDefinition();
  const std::uint16_t km[] = {3};
  definition.secondary_index_count = 2;
  definition.indexes[2] = MakeIndexDesc("IKMU", km, true);
  const auto result = Restructure(definition, [](int) { return std::pair{true, false}; });
  EXPECT_EQ(result.way, Way::kIndexes);
  const Question violation{TDataLossCause::dlKeyViolation, "IKMU"};
  EXPECT_EQ(questions_, (std::vector<Question>{violation, violation}));
  // Records B and D are removed from the table, yet only the index file has a backup, as this way
  // does not replace the data file.
  EXPECT_TRUE(Exists("FLOTA.IBK"));
  EXPECT_FALSE(Exists("FLOTA.DBK"));
  EXPECT_EQ(Read({"MATRICULA", "TEXTO"}), (std::vector<std::vector<std::string>>{{"A", "uno"}, {"C", "NULL"}}));
  auto cursor = Open("FLOTA", true);
  EXPECT_EQ(cursor->GetRecordCount(), 2);
  cursor->SetIndexName("IKMU");
  cursor->SetToBegin();
  // Reading through the new index shows that it holds the two remaining keys and no entry of a
  // removed record.
  EXPECT_EQ(Scan(*cursor, true, kKm), (std::vector<std::int32_t>{5, 7}));
  // The freed slots take new records again.
  std::vector<std::uint8_t> record(cursor->RecordSize(), 0);
  cursor->InitRecord(record.data());
  Put(*cursor, record, "MATRICULA", std::string("E"));
  Put(*cursor, record, "KM", 9);
  cursor->AppendRecord(record.data());
  EXPECT_EQ(cursor->GetRecordCount(), 3);
}

TEST_F(RestructureTest, ACopyKeepsIdsCounterAndBlobsAndRenumbersTheFields) {
  MakeFleet(kRows);
  {
    // The block closes this cursor before CurrentDefinition and Restructure take the table
    // exclusively.
    auto cursor = Open("FLOTA", true);
    cursor->SetIndexNumber(kPhysicalOrderIndex);
    cursor->SetToBegin();
    std::vector<std::uint8_t> record(cursor->RecordSize());
    ASSERT_EQ(cursor->GetNextRecord(record.data()), 0);
    cursor->DeleteRecord(record.data());  // ids 2 and 3 stay, the counter stays 3
  }
  Definition definition = CurrentDefinition();
  // Field numbers 1, 2, 3, 5 and a new field 9 with a default.
  definition.fields.erase(definition.fields.begin() + FieldAt(definition, "NOTA"));
  // The number 9 leaves gaps on purpose: the definition has 1, 2, 3, 5 and 9, and the new table
  // must have 1 to 5, which makes TEXTO 4 and ESTADO 5.
  TEngineFieldDesc estado = MakeFieldDesc(9, "ESTADO", dtString, 3);
  PutShortString(estado.DefaultValue, "OK");
  definition.fields.push_back(estado);
  // The key is given in the numbers of this definition, ESTADO (9) and then KM (3). It must be
  // stored as 5 and 3, or the index would point at a field that no longer exists.
  const std::uint16_t by_estado[] = {9, 3};
  definition.secondary_index_count = 2;
  definition.indexes[2] = MakeIndexDesc("IESTADO", by_estado);
  Restructure(definition);

  // The ids stay 2 and 3 after the first record is gone; they are copied, not given out again. The
  // records that were there before take the default "OK" for the new field.
  EXPECT_EQ(Read({"CODIGO", "MATRICULA", "TEXTO", "ESTADO"}),
            (std::vector<std::vector<std::string>>{{"2", "2222BBB", "NULL", "OK"}, {"3", "3333CCC", "filtro", "OK"}}));
  const Definition after = CurrentDefinition();
  ASSERT_EQ(after.fields.size(), 5u);
  // Packed descriptors: each number is copied out before it is compared.
  for (std::size_t i = 0; i < after.fields.size(); ++i) EXPECT_EQ(std::size_t{after.fields[i].FieldNo}, i + 1);
  EXPECT_EQ(int{after.indexes[2].FieldNumbers[0]}, 5);
  EXPECT_EQ(int{after.indexes[2].FieldNumbers[1]}, 3);
  {
    auto cursor = Open("FLOTA", true);
    // Two records are left but the counter is still 3, so the next one appended gets 4 and no id
    // in use is given twice.
    EXPECT_EQ(cursor->GetLastAutoIncValue(), 3);
    std::vector<std::uint8_t> record(cursor->RecordSize(), 0);
    cursor->InitRecord(record.data());
    Put(*cursor, record, "MATRICULA", std::string("4444DDD"));
    cursor->AppendRecord(record.data());
  }
  EXPECT_EQ(Read({"CODIGO", "MATRICULA"}).back(), (std::vector<std::string>{"4", "4444DDD"}));
}

TEST_F(RestructureTest, StateAndDefinitionErrorsComeBeforeAnyChange) {
  MakeFleet(kRows);
  const std::string dat = File("FLOTA.DAT");
  Definition duplicate_names = CurrentDefinition();
  // fields[3] is NOTA, so KM now stands twice in the definition.
  SetFieldName(duplicate_names.fields[3], "KM");
  Definition missing_key_field = CurrentDefinition();
  // The IKM key is pointed at field 4 first, and then that field, NOTA at place 3, is taken out,
  // which leaves the key naming a number that no field has.
  missing_key_field.indexes[1].FieldNumbers[0] = 4;
  missing_key_field.fields.erase(missing_key_field.fields.begin() + 3);

  struct Case {
    const char* name;
    bool exclusive;
    bool open;
    Definition definition;
    TEngineErrorCode code;
  };
  const std::vector<Case> cases = {
      {"shared", false, false, CurrentDefinition(), ENGINE_NEEDEXCLACCESS},
      {"open", true, true, CurrentDefinition(), ENGINE_TABLEOPEN},
      {"duplicate names", true, false, duplicate_names, ENGINE_INVALIDFIELDNAME},
      {"key field gone", true, false, missing_key_field, ENGINE_INVALIDIDXDESC},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDataCursor cursor(*database_);
    cursor.SetTableName("FLOTA");
    cursor.SetExclusive(c.exclusive);
    if (c.open) cursor.Open();
    // The cases are const, so each run gets a copy of its own to pass on.
    Definition definition = c.definition;
    EXPECT_EQ(ErrorCodeOf([&] { cursor.RestructureTable(definition); }), c.code);
    cursor.Close();
    EXPECT_EQ(File("FLOTA.DAT"), dat);
  }
}

TEST_F(RestructureTest, AnInMemoryTableIsCopiedInMemory) {
  TDataCursor create(*database_);
  create.SetTableName("MEMO");
  create.SetExclusive(true);
  // Both cursors carry the in-memory flag: this one to create the table, the other to open and
  // restructure it.
  create.SetInMemory(true);
  TCreateTableParams params = FleetTable();
  CreateTable(create, params);
  TDataCursor cursor(*database_);
  cursor.SetTableName("MEMO");
  cursor.SetExclusive(true);
  cursor.SetInMemory(true);
  cursor.Open();
  std::vector<std::uint8_t> record(cursor.RecordSize(), 0);
  cursor.InitRecord(record.data());
  Put(cursor, record, "MATRICULA", std::string("1111AAA"));
  // 70000 is beyond SmallInt's 32767, so the change below must turn it into null; no handler is
  // set, so the loss is accepted.
  Put(cursor, record, "KM", 70000);
  cursor.AppendRecord(record.data());
  // The cursor has to be closed for the restructure, which an open one refuses; the same cursor is
  // opened again afterwards and must then show the new field type.
  cursor.Close();
  Definition definition = cursor.GetTableDefinition();
  definition.fields[2].DataType = dtSmallInt;
  EXPECT_EQ(cursor.RestructureTable(definition).way, Way::kRecords);
  cursor.Open();
  EXPECT_EQ(cursor.FieldDefs()[2].DataType, dtSmallInt);
  ASSERT_EQ(cursor.GetNextRecord(record.data()), 0);
  bool is_null = false;
  // Only the null flag is wanted, so no buffer is passed for the value.
  cursor.GetField(3, record.data(), is_null, nullptr);
  EXPECT_TRUE(is_null);
  EXPECT_FALSE(std::filesystem::exists(dir_.Path("MEMO.DAT")));
}

// The work folder on another file system (tmpfs): the new files are copied
// in and flushed, then their work copies go.
TEST_F(RestructureTest, NewFilesFromAnotherFileSystemAreCopiedIn) {
  if (!std::filesystem::is_directory("/dev/shm")) GTEST_SKIP() << "no tmpfs folder";
  char pattern[] = "/dev/shm/restructure_XXXXXX";
  // mkdtemp writes the folder's real name over the X's, which is why pattern is a writable array
  // and is copied into shm only afterwards.
  if (::mkdtemp(pattern) == nullptr) GTEST_SKIP() << "tmpfs folder not writable";
  const std::string shm = pattern;
  // Takes the place of the private folder chosen in SetUp, so the new files are made on tmpfs and
  // cannot simply be renamed into the database folder.
  session_->SetPrivateDir(shm);
  MakeFleet(kRows);
  Definition definition = CurrentDefinition();
  // A wider field changes the record layout without cutting any value, so the long note must come
  // back whole.
  definition.fields[static_cast<std::size_t>(FieldAt(definition, "NOTA"))].Size = 30;
  definition.no_backup = true;
  Restructure(definition);
  EXPECT_EQ(Read({"NOTA", "TEXTO"})[1], (std::vector<std::string>{"una nota algo larga", "NULL"}));
  EXPECT_TRUE(std::filesystem::is_empty(shm));
  // This folder is not one of the fixture's TempDir members, so the test has to remove it itself.
  std::filesystem::remove_all(shm);
}

}  // namespace restructure_test
}  // namespace engine::cursor_testing

namespace engine::cursor_testing {
namespace restructure_test {

// A kept index slot takes a new definition while its name moves on to a
// slot that is new: the indexes are rebuilt, each under its new name.
TEST_F(RestructureTest, AnIndexNameMayMoveToANewSlot) {
  MakeFleet(kRows);
  Definition definition = CurrentDefinition();
  const std::uint16_t nota[] = {4};
  const std::uint16_t km[] = {3};
  // Slot 1 held IKM over KM and now becomes INOTA over NOTA, while slot 2, empty until now, takes
  // over the name IKM with a descending key. For a moment both the old slot 1 and the new slot 2
  // lay claim to that name.
  definition.indexes[1] = MakeIndexDesc("INOTA", nota);
  definition.indexes[2] = MakeIndexDesc("IKM", km, false, true);
  definition.secondary_index_count = 2;
  EXPECT_EQ(Restructure(definition).way, Way::kIndexes);
  auto cursor = Open("FLOTA", true);
  EXPECT_EQ(GetShortString(cursor->GetIndexDef(1).Name), "INOTA");
  EXPECT_EQ(GetShortString(cursor->GetIndexDef(2).Name), "IKM");
  EXPECT_EQ(cursor->GetIndexDef(2).Descending, 1);
  // Selecting by name must reach the index in slot 2, and the count of 3 shows that the rebuilt
  // index leads to every record. The order of the rows is not checked here.
  cursor->SetIndexName("IKM");
  std::vector<std::uint8_t> record(cursor->RecordSize());
  int rows = 0;
  while (cursor->GetNextRecord(record.data()) == 0) ++rows;
  EXPECT_EQ(rows, 3);
}

}  // namespace restructure_test
}  // namespace engine::cursor_testing
