// Adding and removing indexes of an open table: the build over existing
// records, the refusal of a unique index over duplicate
// values (no record lost), and removal by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "tests/engine/core/cursor_fixture.h"

namespace engine::cursor_testing {
namespace cursor_indexes_test {

using CursorIndexesTest = CursorFixture;

const Vehicle kFleet[] = {
    {30, "SEAT", 500}, {10, "AUDI", 300}, {50, "FORD", 100}, {20, "SEAT", 300}, {40, "AUDI", 400},
};

TEngineIndexDesc KmIndex(const char* name, bool unique) {
  const std::uint16_t km[] = {kKm};
  return MakeIndexDesc(name, km, unique);
}

TEST_F(CursorIndexesTest, AddedIndexIsBuiltOverTheRecordsAndCanBeRemoved) {
  OpenVehicles(kFleet).reset();
  auto cursor = Open("VEHICULOS", true);
  ASSERT_TRUE(cursor->SetToRecordNumber(3));
  const std::uint16_t marca[] = {kMarca};
  cursor->AddIndex(MakeIndexDesc("IMARCA", marca));
  EXPECT_TRUE(cursor->Bof());
  EXPECT_EQ(cursor->GetIndexCount(), 4);
  cursor->SetIndexName("IMARCA");
  cursor->SetToBegin();
  EXPECT_EQ(Scan(*cursor, true), (std::vector<std::int32_t>{10, 40, 50, 30, 20}));

  cursor->DeleteIndex("imarca");
  EXPECT_EQ(cursor->IndexNumber(), 0);
  EXPECT_FALSE(cursor->IndexExists("IMARCA"));
  EXPECT_EQ(cursor->GetIndexCount(), 3);
  EXPECT_EQ(ErrorCodeOf([&] { cursor->DeleteIndex("IMARCA"); }), ENGINE_INVALIDINDEXNAME);
  // Its pages went to the free chain: adding it again takes no new page.
  const std::int32_t pages = cursor->Table()->IndexFile().GetPageCount();
  cursor->AddIndex(MakeIndexDesc("IMARCA", marca));
  EXPECT_EQ(cursor->Table()->IndexFile().GetPageCount(), pages);

}

TEST_F(CursorIndexesTest, UniqueIndexOverDuplicateValuesIsRefusedAndNoRecordIsLost) {
  OpenVehicles(kFleet).reset();
  auto cursor = Open("VEHICULOS", true);
  const std::int32_t pages = cursor->Table()->IndexFile().GetPageCount();
  try {
    cursor->AddIndex(KmIndex("IKMUNICO", true));
    ADD_FAILURE() << "a unique index over two KM 300 was added";
  } catch (const EEngineError& e) {
    EXPECT_EQ(e.ErrorCode(), ENGINE_KEYVIOL);
    EXPECT_EQ(e.ErrorIndex(), "IKMUNICO");
  }
  // The half-built index is gone: no definition, its page on the free chain.
  EXPECT_EQ(cursor->GetIndexCount(), 3);
  EXPECT_FALSE(cursor->IndexExists("IKMUNICO"));
  EXPECT_EQ(cursor->IndexNumber(), 0);
  // Every record is still there, in every index.
  EXPECT_EQ(cursor->GetTableRecordCount(), 5);
  for (const char* index : {"", "IKM", "IMARCAKM"}) {
    SCOPED_TRACE(index);
    cursor->SetIndexName(index);
    cursor->SetToBegin();
    EXPECT_EQ(Scan(*cursor, true).size(), 5u);
  }
  // The same fields without uniqueness build fine, on the freed page.
  cursor->AddIndex(KmIndex("IKM2", false));
  EXPECT_EQ(cursor->Table()->IndexFile().GetPageCount(), pages + 1);
  cursor->SetIndexName("IKM2");
  cursor->SetToBegin();
  EXPECT_EQ(Scan(*cursor, true), (std::vector<std::int32_t>{50, 10, 20, 40, 30}));
  // The table closes and opens with the same indexes.
  cursor->Close();
  cursor = Open("VEHICULOS");
  EXPECT_EQ(cursor->GetIndexCount(), 4);
  cursor->SetIndexName("IKM2");
  cursor->SetToBegin();
  EXPECT_EQ(Scan(*cursor, true), (std::vector<std::int32_t>{50, 10, 20, 40, 30}));
}

TEST_F(CursorIndexesTest, IndexChangesNeedAnExclusiveCursorAndAValidKey) {
  auto cursor = OpenVehicles(kFleet);
  EXPECT_EQ(ErrorCodeOf([&] { cursor->AddIndex(KmIndex("IKM2", false)); }), ENGINE_NEEDEXCLACCESS);
  EXPECT_EQ(ErrorCodeOf([&] { cursor->DeleteIndex("IKM"); }), ENGINE_NEEDEXCLACCESS);
  cursor.reset();
  cursor = Open("VEHICULOS", true);
  EXPECT_EQ(ErrorCodeOf([&] { cursor->AddIndex(MakeIndexDesc("IVACIO", {})); }), ENGINE_INVALIDKEY);
  EXPECT_EQ(ErrorCodeOf([&] { cursor->AddIndex(KmIndex("IKM", false)); }), ENGINE_INDEXEXISTS);
  EXPECT_EQ(cursor->GetIndexCount(), 3);
}

TEST_F(CursorIndexesTest, AMissingIndexFileKeepsEveryCursorOut) {
  auto cursor = OpenVehicles(kFleet);
  DeleteRaw(*cursor, 2);
  cursor.reset();
  ASSERT_TRUE(std::filesystem::remove(dir_.Path("VEHICULOS.IDX")));
  // No index file is made up without the table's index definitions: the
  // first and every later opener are refused, and the records stay.
  const std::string data_before = dir_.ReadFile("VEHICULOS.DAT");
  EXPECT_EQ(ErrorCodeOf([&] { Open("VEHICULOS"); }), ENGINE_OSENOENT);
  EXPECT_EQ(ErrorCodeOf([&] { Open("VEHICULOS", true); }), ENGINE_OSENOENT);
  EXPECT_FALSE(std::filesystem::exists(dir_.Path("VEHICULOS.IDX")));
  EXPECT_EQ(dir_.ReadFile("VEHICULOS.DAT"), data_before);
}

// An index selected before and taken back by a cursor (the writes switch
// indexes for every record) follows what changed meanwhile: the field
// definitions its numbers name, or the index defined at its slot.
TEST_F(CursorIndexesTest, IndexTakenBackFollowsChangedDefinitions) {
  enum class Change { kFieldNumbersSwapped, kIndexRedefined };
  for (const Change change : {Change::kFieldNumbersSwapped, Change::kIndexRedefined}) {
    SCOPED_TRACE(static_cast<int>(change));
    OpenVehicles(kFleet).reset();
    auto cursor = Open("VEHICULOS", true);
    std::vector<std::uint8_t> record(cursor->RecordSize(), 0);
    cursor->InitRecord(record.data());
    const std::int32_t codigo = 7, km = 900;
    cursor->PutField(kCodigo, record.data(), false, false, &codigo);
    const char seat[11] = "SEAT";
    cursor->PutField(kMarca, record.data(), false, false, seat);
    cursor->PutField(kKm, record.data(), false, false, &km);
    const auto key_of = [&](std::uint8_t index) {
      cursor->SelectIndex(index);
      std::vector<std::uint8_t> key(cursor->GetIndexDef(index).KeySize, 0xFF);
      cursor->BuildKey(record.data(), key.data());
      return key;
    };
    const auto part = [](const std::vector<std::uint8_t>& key, std::size_t size) {
      return std::vector<std::uint8_t>(key.begin(), key.begin() + static_cast<std::ptrdiff_t>(size));
    };
    constexpr std::size_t kIntegerPart = 5;  // flag byte and value
    const std::vector<std::uint8_t> primary = key_of(0);  // CODIGO
    const std::vector<std::uint8_t> by_km = key_of(2);    // KM and the record id
    const std::vector<std::uint8_t> marca_km = key_of(1);
    const std::vector<std::uint8_t> km_desc = key_of(3);
    ASSERT_NE(part(primary, kIntegerPart), part(by_km, kIntegerPart));
    key_of(0);  // the others wait, loaded
    if (change == Change::kFieldNumbersSwapped) {
      // CODIGO and KM trade numbers: the primary index keys KM, IKM CODIGO.
      TEngineFieldDesc first = cursor->Table()->DataFile().GetFieldDesc(1);
      TEngineFieldDesc third = cursor->Table()->DataFile().GetFieldDesc(3);
      std::swap(first.FieldNo, third.FieldNo);
      cursor->SetTableFieldDef(1, first);
      cursor->SetTableFieldDef(3, third);
      EXPECT_EQ(part(key_of(2), kIntegerPart), part(primary, kIntegerPart));
      EXPECT_EQ(part(key_of(0), kIntegerPart), part(by_km, kIntegerPart));
    } else {
      // Slot 3 keys MARCA now, under the same name.
      cursor->DeleteIndex("IKMDESC");
      const std::uint16_t marca[] = {kMarca};
      cursor->AddIndex(MakeIndexDesc("IKMDESC", marca));
      ASSERT_EQ(ShortStringView(cursor->GetIndexDef(3).Name), "IKMDESC");
      const std::vector<std::uint8_t> now = key_of(3);
      const std::size_t marca_part = now.size() - 4;  // before the record id
      EXPECT_NE(now, km_desc);
      EXPECT_EQ(part(now, marca_part), part(marca_km, marca_part));
    }
  }
}

}  // namespace cursor_indexes_test
}  // namespace engine::cursor_testing
