// Keys of the current index: key maintenance against a model, finds on
// whole keys, field prefixes and string prefixes, nearest finds, ranges,
// and choosing indexes by name.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <vector>

#include "engine/core/local_cursor.h"
#include "engine/files/text/keys.h"
#include "tests/engine/core/cursor_fixture.h"

namespace engine::cursor_testing {
namespace cursor_keys_test {

using CursorKeysTest = CursorFixture;

const Vehicle kFleet[] = {
    {30, "SEAT", 500}, {10, "AUDI", 300}, {50, "FORD", 100}, {20, "SEAT", 200}, {40, "AUDI", 400},
};

std::int32_t CodigoAt(TDataCursor& cursor) { return IntOf(cursor, cursor.GetRecordBuffer(), kCodigo); }

// The primary index key (flag + CODIGO) of a value.
std::vector<std::uint8_t> PrimaryKey(std::int32_t codigo) {
  std::vector<std::uint8_t> key(5, 1);
  EncodeInt32Key(codigo, key.data() + 1);
  return key;
}

// Inserts and removes random keys of the primary index straight through
// InsertKey/RemoveKey, keeping a map of key -> record slot beside it; the
// tree grows several pages deep and shrinks again. Every scan, record number
// and positioning by number must agree with the map.
TEST_F(CursorKeysTest, KeyMaintenanceAgreesWithAModel) {
  Create("VEHICULOS", VehiclesTable());
  auto cursor = Open("VEHICULOS", true);
  constexpr std::int32_t kSlots = 64;  // record slots the keys point at
  {
    TDataFile& data = cursor->Table()->DataFile();
    for (std::int32_t i = 0; i < kSlots; ++i) {
      TRecordPin pin;
      ASSERT_TRUE(data.GetRecord(nullptr, data.GetNextSlot(), false, false, true, pin));
      pin->Clear(true);
    }
  }
  std::map<std::int32_t, std::int32_t> model;
  std::mt19937 random(20261212);
  std::uniform_int_distribution<std::int32_t> value(-3000, 3000);
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 6000; ++i) {
      const std::int32_t codigo = value(random);
      const std::vector<std::uint8_t> key = PrimaryKey(codigo);
      const bool remove = round == 1 ? (i % 4 != 0) : (i % 3 == 0);
      if (remove) {
        EXPECT_EQ(TLocalCursorBackend::Of(*cursor).RemoveKey(key.data()), model.erase(codigo) == 1) << codigo;
      } else if (model.count(codigo) == 0) {
        EXPECT_FALSE(TLocalCursorBackend::Of(*cursor).IsDuplicateKey(key.data()));
        const std::int32_t slot = 1 + (codigo + 3000) % kSlots;
        TLocalCursorBackend::Of(*cursor).InsertKey(key.data(), slot);
        model[codigo] = slot;
      } else {
        EXPECT_TRUE(TLocalCursorBackend::Of(*cursor).IsDuplicateKey(key.data()));
      }
    }
    SCOPED_TRACE(round);
    cursor->SetIndexRecordCount(static_cast<std::int32_t>(model.size()));
    cursor->Refresh();
    const std::int32_t n = static_cast<std::int32_t>(model.size());
    ASSERT_EQ(cursor->GetRecordCount(), n);

    std::vector<std::pair<std::int32_t, std::int32_t>> expected(model.begin(), model.end());
    std::vector<std::pair<std::int32_t, std::int32_t>> forward;
    cursor->SetToBegin();
    while (cursor->GetNextRecord(nullptr) == 0) {
      const std::vector<std::uint8_t> key = cursor->GetBookmark();
      forward.emplace_back(DecodeInt32Key(key.data() + 1), cursor->GetPhysicalRecordNumber());
      ASSERT_EQ(cursor->GetRecordNumber(), static_cast<std::int32_t>(forward.size()));
    }
    EXPECT_EQ(forward, expected);
    std::vector<std::pair<std::int32_t, std::int32_t>> backward;
    while (cursor->GetPriorRecord(nullptr) == 0) {
      const std::vector<std::uint8_t> key = cursor->GetBookmark();
      backward.emplace_back(DecodeInt32Key(key.data() + 1), cursor->GetPhysicalRecordNumber());
      ASSERT_EQ(cursor->GetRecordNumber(), n - static_cast<std::int32_t>(backward.size()) + 1);
    }
    EXPECT_EQ(backward, decltype(backward)(expected.rbegin(), expected.rend()));

    for (std::int32_t k : {1, n / 3, n / 2, n - 1, n}) {
      ASSERT_TRUE(cursor->SetToRecordNumber(k)) << k;
      const std::vector<std::uint8_t> key = cursor->GetBookmark();
      EXPECT_EQ(DecodeInt32Key(key.data() + 1), expected[static_cast<std::size_t>(k - 1)].first) << k;
      EXPECT_TRUE(TLocalCursorBackend::Of(*cursor).KeyAndRecordExist(
          key.data(), expected[static_cast<std::size_t>(k - 1)].second));
    }
  }
  // A key that is not there cannot be deleted.
  const std::vector<std::uint8_t> missing = PrimaryKey(99999);
  EXPECT_EQ(ErrorCodeOf([&] { TLocalCursorBackend::Of(*cursor).DeleteKey(missing.data()); }),
            ENGINE_INDEXCORRUPT);
  EXPECT_EQ(
      ErrorCodeOf([&] { TLocalCursorBackend::Of(*cursor).ReplaceKey(missing.data(), missing.data(), 1); }),
      ENGINE_INDEXCORRUPT);
}

TEST_F(CursorKeysTest, FindsOnWholeKeysPrefixesAndNearest) {
  auto cursor = OpenVehicles(kFleet);
  AppendVehicle(*cursor, {60, "FIAT", 300});  // a second KM 300
  std::vector<std::uint8_t> record = NewRecord(*cursor);
  struct Case {
    const char* what;
    const char* index;
    const char* marca;
    std::int32_t km;
    std::int32_t field_count;
    std::uint8_t partial;
    bool nearest;
    bool found;
    std::int32_t codigo;  // where the cursor stands afterwards
  };
  const Case cases[] = {
      {"first field of a two-field unique index", "IMARCAKM", "SEAT", 0, 1, 0, false, true, 20},
      {"whole key of a two-field unique index", "IMARCAKM", "SEAT", 500, 2, 0, false, true, 30},
      {"three characters of a string", "IMARCAKM", "FORx", 0, 0, 3, false, true, 50},
      {"prefix that matches nothing: on the next key", "IMARCAKM", "BMW", 0, 1, 0, false, false, 60},
      {"first of equal keys of a non-unique index", "IKM", "", 300, 0, 0, false, true, 10},
      {"nearest below every key", "IKM", "", 5, 0, 0, true, false, 50},
      {"nearest between keys", "IKM", "", 350, 0, 0, true, false, 40},
      {"nearest above every key: last record, EOF clear", "IKM", "", 900, 0, 0, true, false, 30},
      {"descending index", "IKMDESC", "", 400, 0, 0, false, true, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cursor->SetIndexName(c.index);
    cursor->SetToBegin();
    ASSERT_EQ(cursor->GetNextRecord(nullptr), 0);
    std::vector<std::uint8_t> search = NewRecord(*cursor);
    PutString(*cursor, search, kMarca, c.marca);
    PutInt(*cursor, search, kKm, c.km);
    std::fill(record.begin(), record.end(), 0);
    EXPECT_EQ(cursor->FindKey(false, search.data(), c.field_count, c.nearest, c.partial, record.data()), c.found);
    EXPECT_EQ(CodigoAt(*cursor), c.codigo);
    EXPECT_EQ(IntOf(*cursor, record.data(), kCodigo), c.codigo);
    EXPECT_FALSE(cursor->Eof());
  }
  // A whole-key find of a unique index that fails leaves the cursor.
  cursor->SetIndexName("");
  ASSERT_TRUE(cursor->FindKey(true, PrimaryKey(40).data(), 1, false, 0, nullptr));
  EXPECT_FALSE(cursor->FindKey(true, PrimaryKey(45).data(), 1, false, 0, nullptr));
  EXPECT_EQ(CodigoAt(*cursor), 40);
  // Physical order finds nothing.
  cursor->SetIndexNumber(kPhysicalOrderIndex);
  EXPECT_FALSE(cursor->FindKey(true, PrimaryKey(40).data(), 1, false, 0, nullptr));
}

TEST_F(CursorKeysTest, RangesOnPrefixesAndTheirLife) {
  auto cursor = OpenVehicles(kFleet);
  cursor->SetIndexName("IMARCAKM");
  std::vector<std::uint8_t> seat = NewRecord(*cursor);
  PutString(*cursor, seat, kMarca, "SEAT");
  // One field of two: every SEAT, whatever its KM.
  cursor->SetRange(false, seat.data(), 1, seat.data(), 1);
  cursor->SetToBegin();
  EXPECT_EQ(Scan(*cursor, true), (std::vector<std::int32_t>{20, 30}));
  EXPECT_TRUE(cursor->RangeActive());
  // Selecting the current index again keeps the range; another clears it.
  cursor->SetIndexName("imarcakm");
  EXPECT_EQ(cursor->GetRecordCount(), 2);
  cursor->SetIndexName("IKM");
  EXPECT_FALSE(cursor->RangeActive());
  EXPECT_EQ(cursor->GetRecordCount(), 5);
  // An open end: from KM 300 on.
  std::vector<std::uint8_t> from = NewRecord(*cursor);
  PutInt(*cursor, from, kKm, 300);
  cursor->SetRange(false, from.data(), 0, nullptr, 0);
  cursor->SetToBegin();
  EXPECT_EQ(Scan(*cursor, true), (std::vector<std::int32_t>{10, 40, 30}));
  cursor->ResetRange();
  cursor->SetToBegin();
  EXPECT_EQ(Scan(*cursor, true), (std::vector<std::int32_t>{50, 20, 10, 40, 30}));
  EXPECT_EQ(ErrorCodeOf([&] { cursor->SetIndexName("NOEXISTE"); }), ENGINE_INVALIDINDEXNAME);
  EXPECT_TRUE(cursor->IndexExists("ikmdesc"));
  EXPECT_FALSE(cursor->IndexExists("IKMX"));
}

TEST_F(CursorKeysTest, StringKeysOfALocaleTable) {
  Create("PERSONAL", PeopleTable());
  auto cursor = Open("PERSONAL");
  ASSERT_EQ(cursor->LanguageId(), kSpanishLanguageId);
  const char* names[] = {"Zoe", "alvaro", "Beatriz", "Ana", "bruno", "Carmen"};
  std::int32_t age = 20;
  for (const char* name : names) {
    std::vector<std::uint8_t> record = NewRecord(*cursor);
    PutString(*cursor, record, kNombre, name);
    PutInt(*cursor, record, kEdad, age++);
    AppendRaw(*cursor, record);
  }
  cursor->SetToBegin();
  std::vector<std::string> order;
  std::vector<std::uint8_t> record = NewRecord(*cursor);
  while (cursor->GetNextRecord(record.data()) == 0) order.push_back(StringOf(*cursor, record.data(), kNombre));
  ASSERT_EQ(order.size(), 6u);
  EXPECT_EQ(order.back(), "Zoe");
  // Letter case does not split the names starting with B.
  const auto b = std::find(order.begin(), order.end(), "Beatriz");
  ASSERT_NE(b, order.end());
  EXPECT_EQ(*(b + 1), "bruno");

  // Two characters of the name: the first name starting so (the index is
  // not case-insensitive: "Br" is not "br").
  std::vector<std::uint8_t> search = NewRecord(*cursor);
  PutString(*cursor, search, kNombre, "brx");
  EXPECT_TRUE(cursor->FindKey(false, search.data(), 0, false, 2, nullptr));
  EXPECT_EQ(StringOf(*cursor, cursor->GetRecordBuffer(), kNombre), "bruno");
  PutString(*cursor, search, kNombre, "Brx");
  EXPECT_FALSE(cursor->FindKey(false, search.data(), 0, false, 2, nullptr));
  // A range over names from "B" to "C" by their first character.
  std::vector<std::uint8_t> to = NewRecord(*cursor);
  PutString(*cursor, search, kNombre, "B");
  PutString(*cursor, to, kNombre, "C");
  cursor->SetRange(false, search.data(), 0, to.data(), 0);
  cursor->SetToBegin();
  order.clear();
  while (cursor->GetNextRecord(record.data()) == 0) order.push_back(StringOf(*cursor, record.data(), kNombre));
  EXPECT_EQ(order, (std::vector<std::string>{"Beatriz", "bruno"}));
}

}  // namespace cursor_keys_test
}  // namespace engine::cursor_testing
