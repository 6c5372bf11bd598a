// The cursor's field definitions, the table header values it reports open
// and closed, and how it compares the keys of its current index.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/storage/key_parts.h"
#include "engine/files/text/collation.h"
#include "tests/engine/core/cursor_test_tables.h"

namespace engine::cursor_testing {
namespace {

using CursorDefsTest = CursorTest;

TEST_F(CursorDefsTest, FieldDefinitionsCarryTheirOrigins) {
  Write();
  auto cursor = OpenCursor();
  ASSERT_EQ(cursor->FieldDefs().size(), 5u);
  const char* names[] = {"ID", "MATRICULA", "KM", "FECHA", "ACTIVO"};
  for (std::uint16_t n = 1; n <= 5; ++n) {
    const TEngineFieldDesc def = cursor->GetFieldDefByPosition(n);
    EXPECT_EQ(GetShortString(def.Name), names[n - 1]);
    EXPECT_EQ(+def.FieldNo, n);
    EXPECT_EQ(+def.OriginFieldNo, n);
    EXPECT_EQ(GetShortString(def.OriginName), std::string("VEHICULOS.") + names[n - 1]);
    EXPECT_EQ(GetShortString(def.OriginDatabase), database_->DirectoryPath());
    EXPECT_EQ(std::memcmp(def.Name, cursor->GetTableFieldDef(n).Name, sizeof def.Name), 0);
  }
  EXPECT_EQ(+cursor->FindFieldDefByName("matricula").FieldNo, 2);
  EXPECT_EQ(+cursor->FindFieldDefByNumber(4).FieldNo, 4);
  EXPECT_EQ(cursor->GetFieldNumber("Km"), 3);
  EXPECT_EQ(cursor->GetFieldNumber("NADA"), 0);
  EXPECT_EQ(cursor->GetFieldCount(), 5);

  const struct {
    const char* what;
    std::function<void()> lookup;
  } failing[] = {
      {"position 0", [&] { cursor->GetFieldDefByPosition(0); }},
      {"position 6", [&] { cursor->GetFieldDefByPosition(6); }},
      {"number 9", [&] { cursor->FindFieldDefByNumber(9); }},
      {"name", [&] { cursor->FindFieldDefByName("MARCA"); }},
  };
  for (const auto& f : failing) EXPECT_EQ(ErrorCodeOf(f.lookup), ENGINE_OUTOFRANGE) << f.what;
}

TEST_F(CursorDefsTest, ClosedCursorHasNoDefinitions) {
  Write();
  auto cursor = OpenCursor();
  cursor->Close();
  EXPECT_EQ(cursor->GetFieldCount(), 0);
  EXPECT_EQ(cursor->FieldCount(), 0);
  EXPECT_TRUE(cursor->FieldDefs().empty());
  EXPECT_EQ(ErrorCodeOf([&] { cursor->GetFieldDefByPosition(1); }), ENGINE_OUTOFRANGE);
  EXPECT_EQ(ErrorCodeOf([&] { cursor->FindFieldDefByName("ID"); }), ENGINE_OUTOFRANGE);
  EXPECT_FALSE(cursor->HasAutoInc());
}

// The serial stands for one list of one cursor: reading it changes
// nothing; every replacement, close and reopen gives a number no list had
// before, and another cursor's list never shares it.
TEST_F(CursorDefsTest, FieldDefsSerialIsNewForEveryList) {
  Write();
  auto cursor = OpenCursor();
  auto other = OpenCursor();
  std::vector<std::uint64_t> seen = {cursor->FieldDefsSerial()};
  EXPECT_NE(seen.back(), 0u);
  EXPECT_EQ(cursor->FieldDefsSerial(), seen.back());  // unchanged list, same number
  EXPECT_NE(other->FieldDefsSerial(), seen.back());
  seen.push_back(other->FieldDefsSerial());
  const std::vector<TEngineFieldDesc> same = cursor->FieldDefs();
  cursor->SetFieldDefs(same);  // even the same definitions make a new list
  seen.push_back(cursor->FieldDefsSerial());
  cursor->Close();
  seen.push_back(cursor->FieldDefsSerial());
  cursor->Open();
  seen.push_back(cursor->FieldDefsSerial());
  auto clone = cursor->Clone();
  seen.push_back(clone->FieldDefsSerial());
  std::vector<std::uint64_t> distinct = seen;
  std::sort(distinct.begin(), distinct.end());
  EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end());
  ASSERT_EQ(cursor->FieldDefs().size(), same.size());  // the list itself as it was
  EXPECT_EQ(std::memcmp(cursor->FieldDefs().data(), same.data(), same.size() * sizeof same[0]), 0);
}

TEST_F(CursorDefsTest, ComputedColumnsFollowTheRecord) {
  Write();
  auto cursor = OpenCursor();
  const std::uint16_t record_size = cursor->RecordSize();
  std::vector<TEngineFieldDesc> list = cursor->FieldDefs();
  TEngineFieldDesc total = Field(6, "TOTAL", dtFloat);
  total.Computed = 1;
  TEngineFieldDesc label = Field(7, "ETIQUETA", dtString, 20);
  label.Computed = 1;
  list.push_back(total);
  list.push_back(label);

  for (int round = 0; round < 2; ++round) {  // replacing the list again lays it out the same way
    cursor->SetFieldDefs(list);
    ASSERT_EQ(cursor->FieldCount(), 7);
    EXPECT_TRUE(cursor->HasComputedFields());
    EXPECT_EQ(+cursor->GetFieldDefByPosition(6).Offset, record_size);
    EXPECT_EQ(+cursor->GetFieldDefByPosition(7).Offset, record_size + 8 + 1);
    EXPECT_EQ(cursor->RecordSize(), record_size + (8 + 1) + (21 + 1));
    EXPECT_EQ(cursor->RecordBuffer().size(), cursor->RecordSize());
  }

  // A clone takes the same list.
  auto clone = cursor->Clone();
  EXPECT_EQ(clone->FieldCount(), 7);
  EXPECT_EQ(clone->RecordSize(), cursor->RecordSize());
  EXPECT_EQ(+clone->GetFieldDefByPosition(7).Offset, +cursor->GetFieldDefByPosition(7).Offset);

  // An invalid list is refused before anything changes.
  std::vector<TEngineFieldDesc> bad = list;
  bad[1].Size = 0;  // a string of size 0
  EXPECT_EQ(ErrorCodeOf([&] { cursor->SetFieldDefs(bad); }), ENGINE_INVALIDFLDTYPE);
  EXPECT_EQ(cursor->FieldCount(), 7);
}

// ---- Header values ----------------------------------------------------------------

TEST_F(CursorDefsTest, HeaderValuesOpenAndClosed) {
  TestTable layout;
  layout.blob_block_size = 0;
  layout.user_major = 31;
  layout.user_minor = 7;
  layout.description = "Vehiculos de la flota";
  Write(layout);
  auto cursor = NewCursor();
  // Closed: the stored header as it is.
  EXPECT_EQ(cursor->GetBlobBlockSize(), 0);
  EXPECT_EQ(cursor->GetBlobBlockDataSize(), 0);
  EXPECT_EQ(cursor->GetLastAutoIncValue(), 3);
  EXPECT_EQ(cursor->GetUserMajorVersion(), 31);
  EXPECT_EQ(cursor->GetUserMinorVersion(), 7);
  EXPECT_EQ(cursor->GetLocaleId(), 0);
  EXPECT_EQ(cursor->GetSortId(), 0);
  EXPECT_EQ(cursor->GetTableVersion(), "3.00");
  EXPECT_EQ(cursor->GetDescription(), "Vehiculos de la flota");
  EXPECT_FALSE(cursor->GetEncrypted());
  EXPECT_EQ(cursor->GetPassword(), "");
  // Open: the table's values.
  cursor->Open();
  EXPECT_EQ(cursor->GetBlobBlockSize(), 512);
  EXPECT_EQ(cursor->GetBlobBlockDataSize(), 512 - 18);
  EXPECT_EQ(cursor->GetLastAutoIncValue(), 3);
  EXPECT_EQ(cursor->GetUserMajorVersion(), 31);
  EXPECT_EQ(cursor->GetTableVersion(), "3.00");
  EXPECT_EQ(cursor->GetDescription(), "Vehiculos de la flota");
}

TEST_F(CursorDefsTest, ClosedHeaderOfAnotherFormatKeepsOnlyItsVersion) {
  Write();
  storage_testing::TempDir& dir = dir_;
  std::string bytes = dir.ReadFile("VEHICULOS.DAT");
  bytes[8] = 3;  // format version 3 ("1.08")
  dir.WriteFile("VEHICULOS.DAT", bytes);
  auto cursor = NewCursor();
  EXPECT_EQ(cursor->GetTableVersion(), "1.08");
  EXPECT_EQ(cursor->GetLastAutoIncValue(), 0);
  EXPECT_EQ(cursor->GetUserMajorVersion(), 0);
  EXPECT_EQ(cursor->GetDescription(), "");
  EXPECT_EQ(ErrorCodeOf([&] { NewCursor("NOEXISTE")->GetTableVersion(); }), ENGINE_OSENOENT);
}

// ---- Key comparison ------------------------------------------------------------------

// A key of one string field of size 12: its flag and its characters.
std::vector<std::uint8_t> StringKey(const char* text) {
  std::vector<std::uint8_t> key(14, 0);
  key[0] = 1;
  std::memcpy(key.data() + 1, text, std::strlen(text));
  return key;
}

TEST_F(CursorDefsTest, KeysCompareByTheTableCollation) {
  const std::uint16_t spanish = MakeLanguageId(0x0A, 3);
  if (!IsLocaleInstalled(MakeLocaleId(spanish, 0))) GTEST_SKIP() << "no collation for the test locale";
  struct Case {
    std::uint16_t language_id;
    bool descending;
    const char* a;
    const char* b;
    int expected;
  } cases[] = {
      {0, false, "B", "a", -1},       // bytes: 'B' before 'a'
      {0, false, "abc", "abd", -1},
      {0, true, "abc", "abd", 1},     // a descending index inverts
      {spanish, false, "B", "a", 1},  // collation: a before B
      {spanish, false, "e", "\xE9", 0},  // accents are ignored
      {spanish, true, "B", "a", -1},
      {spanish, false, "abc", "abc", 0},
  };
  for (const Case& c : cases) {
    TestTable layout;
    layout.name = "CLAVES";
    layout.primary = {2};
    layout.language_id = c.language_id;
    layout.primary_descending = c.descending;
    Write(layout);
    auto cursor = OpenCursor("CLAVES");
    ASSERT_EQ(cursor->IndexNumber(), 0);
    ASSERT_EQ(cursor->KeySize(), 14);
    const auto a = StringKey(c.a);
    const auto b = StringKey(c.b);
    EXPECT_EQ(cursor->CompareKeys(a.data(), b.data(), 14), c.expected)
        << c.language_id << " " << c.a << " " << c.b << (c.descending ? " desc" : "");
    EXPECT_EQ(cursor->CompareKeys(b.data(), a.data(), 14), -c.expected);
    // A null value sorts first (last when descending).
    std::vector<std::uint8_t> null_key(14, 0);
    EXPECT_EQ(cursor->CompareKeys(null_key.data(), a.data(), 14), c.descending ? 1 : -1);
    cursor.reset();
  }
}

TEST_F(CursorDefsTest, InternalIndexesCompareTheirOwnWay) {
  const std::uint16_t spanish = MakeLanguageId(0x0A, 3);
  if (!IsLocaleInstalled(MakeLocaleId(spanish, 0))) GTEST_SKIP() << "no collation for the test locale";
  TestTable layout;
  layout.language_id = spanish;
  Write(layout);
  auto cursor = OpenCursor();
  // Record ids: bytes.
  cursor->SelectIndex(static_cast<std::uint8_t>(kRecordIdIndexSlot));
  const std::uint8_t id_a[5] = {0, 0x80, 0, 0, 1};
  const std::uint8_t id_b[5] = {1, 0x80, 0, 0, 0};
  EXPECT_EQ(cursor->CompareKeys(id_a, id_b, 5), -1);
  // Text index: prefix as bytes, the word by collation, then the record id.
  cursor->SelectIndex(static_cast<std::uint8_t>(kTextIndexSlot));
  std::vector<std::uint8_t> word_a(68, 0), word_b(68, 0);
  word_a[0] = word_b[0] = 1;
  std::memcpy(word_a.data() + 3, "B", 1);
  std::memcpy(word_b.data() + 3, "a", 1);
  EXPECT_EQ(cursor->CompareKeys(word_a.data(), word_b.data(), 68), 1);
  word_b[2] = 1;  // the field number in the prefix decides before the word
  EXPECT_EQ(cursor->CompareKeys(word_a.data(), word_b.data(), 68), -1);
  word_b[2] = 0;
  std::memcpy(word_b.data() + 3, "\xC9", 1);  // E acute against B
  std::memcpy(word_a.data() + 3, "E", 1);
  word_a[67] = 2;
  word_b[67] = 1;
  EXPECT_EQ(cursor->CompareKeys(word_a.data(), word_b.data(), 68), 1);  // equal words: the record id
  EXPECT_EQ(cursor->CompareKeys(word_a.data(), word_b.data(), 64), 0);  // within the first 64 bytes
}

}  // namespace
}  // namespace engine::cursor_testing
