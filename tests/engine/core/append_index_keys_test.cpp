// An append puts the record's key into every index while the cursor stays
// on its own index (any of them, or physical order): every index comes out
// in the order the keys take when each index is made current in turn to
// insert them (AppendRaw), for a table with a collation and a descending
// index too, also when the append takes a deleted record's slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/cursor.h"
#include "tests/engine/core/cursor_fixture.h"

namespace engine::cursor_testing {
namespace append_index_keys_test {

constexpr std::uint16_t kId = 1, kName = 2, kAge = 3;

// Spanish collation: letter case and accents do not split the names.
TCreateTableParams StaffTable() {
  TCreateTableParams params;
  params.language_id = kSpanishLanguageId;
  params.fields = {MakeFieldDesc(kId, "CODIGO", dtInteger), MakeFieldDesc(kName, "NOMBRE", dtString, 20),
                   MakeFieldDesc(kAge, "EDAD", dtInteger)};
  const std::uint16_t primary[] = {kId};
  const std::uint16_t name_age[] = {kName, kAge};
  const std::uint16_t age[] = {kAge};
  params.indexes[kPrimaryIndexSlot] = MakeIndexDesc("", primary, true);
  params.indexes[1] = MakeIndexDesc("INOMBRE", name_age);
  params.indexes[2] = MakeIndexDesc("IEDADDESC", age, false, true);
  params.secondary_index_count = 2;
  return params;
}

// Windows-1252 text: "\xC1ngel" is Ángel, "\xF3scar" is óscar.
const char* const kNames[] = {"Zoe",   "alvaro", "Beatriz", "Ana",     "bruno",
                              "Carmen", "\xC1ngel", "\xF3scar", "Oscar", "ana"};

struct Person {
  std::int32_t id;
  const char* name;
  std::int32_t age;
};

std::vector<Person> People(int count, int salt) {
  std::vector<Person> people;
  for (int i = 0; i < count; ++i) {
    people.push_back({(i * 37 + salt) % 997 + 1, kNames[(i * 7 + salt) % 10], (i * 13 + salt) % 50});
  }
  return people;
}

class AppendIndexKeysTest : public CursorFixture {
 protected:
  std::vector<std::uint8_t> RecordOf(TDataCursor& cursor, const Person& p) {
    std::vector<std::uint8_t> record = NewRecord(cursor);
    PutInt(cursor, record, kId, p.id);
    PutString(cursor, record, kName, p.name);
    PutInt(cursor, record, kAge, p.age);
    return record;
  }
  // Deletes the record of CODIGO `id` through the primary index, then
  // selects `stand` again.
  void Delete(TDataCursor& cursor, std::int32_t id, std::uint8_t stand) {
    cursor.SetIndexNumber(kPrimaryIndexSlot);
    ASSERT_TRUE(FindInt(cursor, kId, id)) << id;
    cursor.DeleteRecord(cursor.GetRecordBuffer());
    cursor.SetIndexNumber(stand);
  }
  // The CODIGOs in the order of every index (and physical order).
  std::map<std::uint8_t, std::vector<std::int32_t>> Orders(TDataCursor& cursor) {
    std::map<std::uint8_t, std::vector<std::int32_t>> orders;
    for (const std::uint8_t index : {std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{2}, kPhysicalOrderIndex}) {
      cursor.SetIndexNumber(index);
      cursor.SetToBegin();
      orders[index] = Scan(cursor, true, kId);
    }
    return orders;
  }
};

TEST_F(AppendIndexKeysTest, EveryIndexKeepsItsOrderWhicheverIndexTheCursorStandsOn) {
  const std::vector<Person> first = People(300, 0);
  const std::vector<Person> again = People(40, 500);
  const std::int32_t deleted[] = {first[3].id, first[150].id, first[299].id};

  // The reference: each index made current to take its key, every record
  // in a fresh slot (the deletes last). The record ids, which end the keys
  // of the non-unique indexes, follow the appends in both.
  Create("REFERENCIA", StaffTable());
  std::map<std::uint8_t, std::vector<std::int32_t>> expected;
  {
    auto cursor = Open("REFERENCIA");
    for (const Person& p : first) AppendRaw(*cursor, RecordOf(*cursor, p));
    for (const Person& p : again) AppendRaw(*cursor, RecordOf(*cursor, p));
    cursor->Refresh();
    for (const std::int32_t id : deleted) Delete(*cursor, id, kPrimaryIndexSlot);
    expected = Orders(*cursor);
  }
  ASSERT_EQ(expected[0].size(), 337u);
  // The names sort by the collation: "bruno" right after "Beatriz", the
  // accented ones among the others.
  {
    std::vector<std::string> names;
    auto cursor = Open("REFERENCIA");
    cursor->SetIndexName("INOMBRE");
    cursor->SetToBegin();
    std::vector<std::uint8_t> record = NewRecord(*cursor);
    while (cursor->GetNextRecord(record.data()) == 0) {
      const std::string name = StringOf(*cursor, record.data(), kName);
      if (names.empty() || names.back() != name) names.push_back(name);
    }
    const auto at = [&](const std::string& name) { return std::find(names.begin(), names.end(), name); };
    EXPECT_EQ(at("bruno") - at("Beatriz"), 1);
    EXPECT_LT(at("alvaro"), at("\xC1ngel"));
    EXPECT_LT(at("\xC1ngel"), at("Beatriz"));
    EXPECT_LT(at("Carmen"), at("\xF3scar"));
    EXPECT_EQ(names.back(), "Zoe");
  }

  for (const std::uint8_t stand : {std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{2}, kPhysicalOrderIndex}) {
    SCOPED_TRACE(static_cast<int>(stand));
    const std::string table = "PERSONAL" + std::to_string(stand);
    Create(table, StaffTable());
    auto cursor = Open(table);
    cursor->SetIndexNumber(stand);
    for (const Person& p : first) {
      std::vector<std::uint8_t> record = RecordOf(*cursor, p);
      cursor->AppendRecord(record.data(), false);
    }
    for (const std::int32_t id : deleted) Delete(*cursor, id, stand);
    for (const Person& p : again) {
      std::vector<std::uint8_t> record = RecordOf(*cursor, p);
      cursor->AppendRecord(record.data());
      ASSERT_EQ(IntOf(*cursor, cursor->GetRecordBuffer(), kId), p.id);
    }
    EXPECT_EQ(cursor->IndexNumber(), stand);
    // The last appends took the deleted slots: physical order differs from
    // the reference's and is compared as a set.
    std::map<std::uint8_t, std::vector<std::int32_t>> orders = Orders(*cursor);
    for (const std::uint8_t index : {std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{2}})
      EXPECT_EQ(orders[index], expected[index]) << static_cast<int>(index);
    std::vector<std::int32_t> physical = orders[kPhysicalOrderIndex];
    std::sort(physical.begin(), physical.end());
    EXPECT_EQ(physical, expected[0]);
  }
}

}  // namespace append_index_keys_test
}  // namespace engine::cursor_testing
