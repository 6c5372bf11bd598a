// A cursor finds the records it has just appended itself by key, on the
// primary index and on a unique secondary one, shared or exclusive, inside a
// transaction or outside, whether the table was empty, the new key sorts
// after every stored key or between two of them, and whether or not the
// append stood the cursor on the new record; a cursor opened afterwards
// finds them as well. Appends and deletes that leave the cursor where it
// was still change what its view counts and walks.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/database.h"
#include "tests/engine/core/cursor_fixture.h"

namespace engine::cursor_testing {
namespace find_after_append_test {

using FindAfterAppendTest = CursorFixture;

// Stored before the cursor under test appends: CODIGO 10..50 step 10, with
// MARCA/KM pairs unique on IMARCAKM.
const Vehicle kStored[] = {
    {10, "AUDI", 100}, {20, "AUDI", 200}, {30, "FORD", 300}, {40, "SEAT", 400}, {50, "SEAT", 500},
};
// Appended by the cursor under test: into the empty table, beyond every
// stored key, or between two stored keys, on both indexes.
const Vehicle kBeyond[] = {{60, "VOLVO", 600}, {70, "VOLVO", 700}};
const Vehicle kInside[] = {{25, "BMW", 250}, {35, "FORD", 350}};

enum class TPlace { kEmpty, kBeyond, kInside };

struct TCase {
  bool exclusive;
  bool transaction;
  std::uint8_t index;  // 0 primary (CODIGO), 1 IMARCAKM
  TPlace place;
  bool reposition;  // the append stands on the written record
};

std::vector<std::uint8_t> VehicleRecord(const TDataCursor& cursor, const Vehicle& v) {
  std::vector<std::uint8_t> record = NewRecord(cursor);
  PutInt(cursor, record, kCodigo, v.codigo);
  PutString(cursor, record, kMarca, v.marca);
  PutInt(cursor, record, kKm, v.km);
  return record;
}

// The CODIGO found under the whole key of `v` on the current index, -1 when
// FindKey reports no record.
std::int32_t FoundCodigo(TDataCursor& cursor, const Vehicle& v) {
  const std::vector<std::uint8_t> search = VehicleRecord(cursor, v);
  std::vector<std::uint8_t> record = NewRecord(cursor);
  const std::int32_t fields = cursor.IndexNumber() == 0 ? 1 : 2;
  if (!cursor.FindKey(false, search.data(), fields, false, 0, record.data())) return -1;
  return IntOf(cursor, record.data(), kCodigo);
}

std::string Describe(const TCase& c) {
  const char* const places[] = {"empty table", "beyond the keys", "inside the keys"};
  return std::string(c.exclusive ? "exclusive" : "shared") + (c.transaction ? ", in transaction" : "") +
         (c.index == 0 ? ", primary" : ", IMARCAKM") + ", " + places[static_cast<int>(c.place)] +
         (c.reposition ? ", repositioned" : "");
}

TEST_F(FindAfterAppendTest, TheAppendingCursorFindsItsNewRecords) {
  std::vector<TCase> cases;
  for (bool exclusive : {false, true})
    for (bool transaction : {false, true})
      for (std::uint8_t index : {0, 1})
        for (TPlace place : {TPlace::kEmpty, TPlace::kBeyond, TPlace::kInside})
          for (bool reposition : {true, false}) cases.push_back({exclusive, transaction, index, place, reposition});

  for (const TCase& c : cases) {
    SCOPED_TRACE(Describe(c));
    Create("VEHICULOS", VehiclesTable());
    const std::int32_t stored = c.place == TPlace::kEmpty ? 0 : static_cast<std::int32_t>(std::size(kStored));
    {
      auto loader = Open("VEHICULOS", true);
      for (const Vehicle& v : std::span(kStored).first(stored)) {
        std::vector<std::uint8_t> record = VehicleRecord(*loader, v);
        loader->AppendRecord(record.data(), false);
      }
    }
    auto cursor = Open("VEHICULOS", c.exclusive);
    cursor->SetIndexNumber(c.index);
    // Some reads first, as a cursor in use has done.
    EXPECT_EQ(FoundCodigo(*cursor, kStored[2]), stored > 0 ? kStored[2].codigo : -1);
    std::unique_ptr<TDatabaseTransaction> transaction;
    if (c.transaction) transaction = std::make_unique<TDatabaseTransaction>(*database_);
    const Vehicle* added = c.place == TPlace::kInside ? kInside : kBeyond;
    for (int i = 0; i < 2; ++i) {
      std::vector<std::uint8_t> record = VehicleRecord(*cursor, added[i]);
      cursor->AppendRecord(record.data(), c.reposition);
    }
    EXPECT_EQ(cursor->GetRecordCount(), stored + 2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(FoundCodigo(*cursor, added[i]), added[i].codigo) << i;
    for (const Vehicle& v : std::span(kStored).first(stored)) EXPECT_EQ(FoundCodigo(*cursor, v), v.codigo);
    if (transaction) transaction->Commit(false);
    transaction.reset();
    for (int i = 0; i < 2; ++i) EXPECT_EQ(FoundCodigo(*cursor, added[i]), added[i].codigo) << i;
    cursor.reset();

    auto fresh = Open("VEHICULOS");
    fresh->SetIndexNumber(c.index);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(FoundCodigo(*fresh, added[i]), added[i].codigo) << i;
  }
}

// Stands on the record `codigo` of the view, walking it from the start.
bool StandOn(TDataCursor& cursor, std::int32_t codigo) {
  std::vector<std::uint8_t> record = NewRecord(cursor);
  cursor.SetToBegin();
  while (cursor.GetNextRecord(record.data()) == 0) {
    if (IntOf(cursor, record.data(), kCodigo) == codigo) return true;
  }
  return false;
}

// Appends and deletes that leave the cursor where it was: the view counts
// and walks exactly what a view opened afresh would, in index order and in
// physical order under a filter.
TEST_F(FindAfterAppendTest, WritesThatLeaveTheCursorInPlaceChangeItsView) {
  struct TViewCase {
    bool physical;  // physical order under "MARCA <> 'FORD'"; else the primary index
    std::int32_t count_before;
    std::int32_t count_after_appends;
    std::vector<std::int32_t> after_deletes;
  };
  const TViewCase cases[] = {
      {false, 5, 7, {10, 25, 30, 40, 60}},
      {true, 4, 5, {10, 40, 60}},
  };
  const Vehicle added[] = {{60, "VOLVO", 600}, {25, "FORD", 250}};
  for (const TViewCase& c : cases) {
    SCOPED_TRACE(c.physical ? "physical order, filtered" : "primary index");
    auto cursor = OpenVehicles(kStored);
    if (c.physical) {
      cursor->SetIndexNumber(kPhysicalOrderIndex);
      TFilterSpec spec;
      spec.text = "MARCA <> 'FORD'";
      cursor->ActivateFilter(cursor->AddFilter(spec));
    }
    EXPECT_EQ(Scan(*cursor, true).size(), static_cast<std::size_t>(c.count_before));
    EXPECT_EQ(cursor->GetRecordCount(), c.count_before);
    for (const Vehicle& v : added) {
      std::vector<std::uint8_t> record = VehicleRecord(*cursor, v);
      cursor->AppendRecord(record.data(), false);
    }
    EXPECT_EQ(cursor->GetRecordCount(), c.count_after_appends);
    for (std::int32_t codigo : {50, 20}) {
      ASSERT_TRUE(StandOn(*cursor, codigo)) << codigo;
      const std::vector<std::uint8_t> record(cursor->GetRecordBuffer(),
                                             cursor->GetRecordBuffer() + cursor->RecordSize());
      cursor->DeleteRecord(record.data(), false);
    }
    EXPECT_EQ(cursor->GetRecordCount(), static_cast<std::int32_t>(c.after_deletes.size()));
    if (!c.physical) {
      EXPECT_EQ(FoundCodigo(*cursor, {50, "", 0}), -1);
    }
    cursor->SetToBegin();
    EXPECT_EQ(Scan(*cursor, true), c.after_deletes);
  }
}

}  // namespace find_after_append_test
}  // namespace engine::cursor_testing
