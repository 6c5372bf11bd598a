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

}  // namespace cursor_indexes_test
}  // namespace engine::cursor_testing
