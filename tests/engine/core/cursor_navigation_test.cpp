// Moving through a cursor's view: begin and end, next and prior, BOF and
// EOF, record numbers and counts in physical and index order, ranges,
// record blocks, bookmarks and positioning on another cursor's record.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/core/cursor_fixture.h"
#include "tests/engine/core/open_table_test_support.h"

namespace engine::cursor_testing {
namespace cursor_navigation_test {

using CursorNavigationTest = CursorFixture;

const Vehicle kFleet[] = {
    {30, "SEAT", 500}, {10, "AUDI", 300}, {50, "FORD", 100}, {20, "SEAT", 200}, {40, "AUDI", 400},
};

// The KM bounds of a range on the current index (all fields given).
void SetKmRange(TDataCursor& cursor, std::int32_t from, std::int32_t to) {
  std::vector<std::uint8_t> start = NewRecord(cursor);
  std::vector<std::uint8_t> end = NewRecord(cursor);
  PutInt(cursor, start, kKm, from);
  PutInt(cursor, end, kKm, to);
  cursor.SetRange(false, start.data(), 1, end.data(), 1);
}

TEST_F(CursorNavigationTest, EdgesOfEveryKindOfView) {
  struct Case {
    const char* what;
    std::vector<Vehicle> fleet;
    const char* index;  // nullptr: physical order
    bool range;
    std::int32_t from, to;                // KM bounds of the range
    std::vector<std::int32_t> expected;  // CODIGO in view order
  };
  const std::vector<Vehicle> fleet(std::begin(kFleet), std::end(kFleet));
  const Case cases[] = {
      {"empty, index order", {}, "", false, 0, 0, {}},
      {"empty, physical order", {}, nullptr, false, 0, 0, {}},
      {"one record", {{7, "OPEL", 70}}, "", false, 0, 0, {7}},
      {"primary index", fleet, "", false, 0, 0, {10, 20, 30, 40, 50}},
      {"physical order", fleet, nullptr, false, 0, 0, {30, 10, 50, 20, 40}},
      {"range inside a non-unique index", fleet, "IKM", true, 200, 400, {20, 10, 40}},
      {"range on a descending index", fleet, "IKMDESC", true, 400, 200, {40, 10, 20}},
      {"range between two entries", fleet, "IKM", true, 201, 299, {}},
      {"range start above its end", fleet, "IKM", true, 400, 200, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto cursor = OpenVehicles(c.fleet);
    if (c.index != nullptr) {
      cursor->SetIndexName(c.index);
    } else {
      cursor->SetIndexNumber(kPhysicalOrderIndex);
    }
    if (c.range) SetKmRange(*cursor, c.from, c.to);
    const std::int32_t n = static_cast<std::int32_t>(c.expected.size());

    // Forward: every record with its number, then 8706 with a cleared buffer.
    cursor->SetToBegin();
    EXPECT_EQ(cursor->GetRecordCount(), n);
    EXPECT_TRUE(cursor->Bof());
    EXPECT_EQ(cursor->Eof(), n == 0);
    std::vector<std::uint8_t> record = NewRecord(*cursor);
    std::vector<std::int32_t> codes;
    std::vector<std::int32_t> numbers;
    while (cursor->GetNextRecord(record.data()) == 0) {
      codes.push_back(IntOf(*cursor, record.data(), kCodigo));
      numbers.push_back(cursor->GetRecordNumber());
    }
    EXPECT_EQ(codes, c.expected);
    std::vector<std::int32_t> ascending(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) ascending[static_cast<std::size_t>(i)] = i + 1;
    EXPECT_EQ(numbers, ascending);
    EXPECT_TRUE(cursor->Eof());
    EXPECT_EQ(cursor->GetNextRecord(record.data()), ENGINE_EOF);
    EXPECT_TRUE(std::all_of(record.begin(), record.end(), [](std::uint8_t b) { return b == 0; }));

    // Backward from EOF: the last record again first, then 8705.
    codes.clear();
    numbers.clear();
    while (cursor->GetPriorRecord(record.data()) == 0) {
      codes.push_back(IntOf(*cursor, record.data(), kCodigo));
      numbers.push_back(cursor->GetRecordNumber());
    }
    EXPECT_EQ(codes, std::vector<std::int32_t>(c.expected.rbegin(), c.expected.rend()));
    EXPECT_EQ(numbers, std::vector<std::int32_t>(ascending.rbegin(), ascending.rend()));
    EXPECT_EQ(cursor->GetPriorRecord(record.data()), ENGINE_BOF);
    if (n == 0) {
      EXPECT_TRUE(cursor->Bof() && cursor->Eof());
      EXPECT_EQ(cursor->GetRecordNumber(), 0);
      EXPECT_EQ(cursor->GetPhysicalRecordNumber(), 0);
      continue;
    }

    // By record number: outside the view the cursor stays on its edge.
    EXPECT_FALSE(cursor->SetToRecordNumber(0));
    EXPECT_TRUE(cursor->Bof());
    EXPECT_EQ(IntOf(*cursor, cursor->GetRecordBuffer(), kCodigo), c.expected.front());
    EXPECT_FALSE(cursor->SetToRecordNumber(n + 1));
    EXPECT_TRUE(cursor->Eof());
    EXPECT_EQ(IntOf(*cursor, cursor->GetRecordBuffer(), kCodigo), c.expected.back());
    for (std::int32_t k = n; k >= 1; --k) {
      ASSERT_TRUE(cursor->SetToRecordNumber(k));
      EXPECT_EQ(IntOf(*cursor, cursor->GetRecordBuffer(), kCodigo), c.expected[static_cast<std::size_t>(k - 1)]);
    }

    // A bookmark survives a record inserted before it (by another writer:
    // first by CODIGO, outside the ranges, last in physical order);
    // a bookmark of a record deleted meanwhile lands on the one after it.
    ASSERT_TRUE(cursor->SetToRecordNumber(n));
    const std::vector<std::uint8_t> last = cursor->GetBookmark();
    ASSERT_TRUE(cursor->SetToRecordNumber(1));
    const std::vector<std::uint8_t> first = cursor->GetBookmark();
    const std::int32_t first_slot = cursor->GetPhysicalRecordNumber();
    AppendVehicle(*cursor, {1, "AAA", 1000});
    EXPECT_TRUE(cursor->SetToBookmark(last.data()));
    EXPECT_EQ(IntOf(*cursor, cursor->GetRecordBuffer(), kCodigo), c.expected.back());
    if (n >= 2 && c.index != nullptr) {
      DeleteRaw(*cursor, first_slot);
      EXPECT_FALSE(cursor->SetToBookmark(first.data()));
      EXPECT_FALSE(cursor->Bof() || cursor->Eof());
      EXPECT_EQ(IntOf(*cursor, cursor->GetRecordBuffer(), kCodigo), c.expected[1]);
    }
  }
}

TEST_F(CursorNavigationTest, ReadRecordBlockStopsAtTheEndWithTheCountRead) {
  auto cursor = OpenVehicles(kFleet);
  cursor->SetToBegin();
  ASSERT_EQ(cursor->GetNextRecord(nullptr), 0);
  ASSERT_EQ(cursor->GetNextRecord(nullptr), 0);
  std::vector<std::uint8_t> block(10u * cursor->RecordSize(), 0xAA);
  std::int32_t count = 10;
  EXPECT_EQ(cursor->ReadRecordBlock(count, block.data()), ENGINE_EOF);
  ASSERT_EQ(count, 3);
  for (std::int32_t i = 0; i < 3; ++i)
    EXPECT_EQ(IntOf(*cursor, block.data() + i * cursor->RecordSize(), kCodigo), 30 + 10 * i);
  // The slot after the last one read is zero-filled.
  const auto slot = block.begin() + 3 * cursor->RecordSize();
  EXPECT_TRUE(std::all_of(slot, slot + cursor->RecordSize(), [](std::uint8_t b) { return b == 0; }));
}

TEST_F(CursorNavigationTest, PhysicalBookmarksAndAnotherCursorsRecord) {
  auto cursor = OpenVehicles(kFleet);
  cursor->SetIndexNumber(kPhysicalOrderIndex);
  ASSERT_TRUE(cursor->SetToRecordNumber(3));
  EXPECT_EQ(cursor->GetBookmarkSize(), 4);
  // Record 0 leaves the cursor where it is; a negative one goes to the first.
  const std::int32_t zero = 0;
  const std::int32_t negative = -5;
  EXPECT_FALSE(cursor->SetToBookmark(reinterpret_cast<const std::uint8_t*>(&zero)));
  EXPECT_EQ(cursor->GetPhysicalRecordNumber(), 3);
  EXPECT_FALSE(cursor->SetToBookmark(reinterpret_cast<const std::uint8_t*>(&negative)));
  EXPECT_EQ(cursor->GetPhysicalRecordNumber(), 1);

  // Another cursor in index order goes to the same record by its key.
  auto other = Open("VEHICULOS");
  other->SetIndexName("IKM");
  ASSERT_TRUE(cursor->SetToRecordNumber(4));  // CODIGO 20
  EXPECT_EQ(other->SetToCursor(*cursor), 0);
  EXPECT_EQ(IntOf(*other, other->GetRecordBuffer(), kCodigo), 20);
  EXPECT_EQ(other->GetRecordNumber(), 2);
  // Outside the other cursor's range: 8710.
  SetKmRange(*other, 400, 500);
  EXPECT_EQ(other->SetToCursor(*cursor), ENGINE_RECNOTFOUND);
  // And back: the physical cursor arrives on the other's record.
  ASSERT_TRUE(other->SetToRecordNumber(2));  // CODIGO 30
  EXPECT_EQ(cursor->SetToCursor(*other), 0);
  EXPECT_EQ(IntOf(*cursor, cursor->GetRecordBuffer(), kCodigo), 30);
}

TEST_F(CursorNavigationTest, ChangesOfAnotherWriterAreNoticedOnTheNextRead) {
  for (bool strict : {false, true}) {
    SCOPED_TRACE(strict);
    session_->SetStrictChangeDetection(strict);
    auto cursor = OpenVehicles(kFleet);
    auto writer = Open("VEHICULOS");
    cursor->SetIndexName("IKM");
    cursor->SetToBegin();
    ASSERT_EQ(cursor->GetNextRecord(nullptr), 0);  // KM 100
    ASSERT_EQ(cursor->GetNextRecord(nullptr), 0);  // KM 200
    AppendVehicle(*writer, {60, "KIA", 150});
    // The next read re-reads the tree: from KM 200 back to the new KM 150.
    std::vector<std::uint8_t> record = NewRecord(*cursor);
    ASSERT_EQ(cursor->GetPriorRecord(record.data()), 0);
    EXPECT_EQ(IntOf(*cursor, record.data(), kCodigo), 60);
    EXPECT_EQ(cursor->GetRecordNumber(), 2);
    EXPECT_EQ(cursor->GetRecordCount(), 6);

    // At BOF in physical order, a new record does not move it off the crack.
    cursor->SetIndexNumber(kPhysicalOrderIndex);
    cursor->SetToBegin();
    AppendVehicle(*writer, {70, "KIA", 170});
    ASSERT_EQ(cursor->GetNextRecord(record.data()), 0);
    EXPECT_EQ(IntOf(*cursor, record.data(), kCodigo), 30);
    EXPECT_EQ(cursor->GetRecordCount(), 7);
    EXPECT_FALSE(cursor->Table()->IsReadLocked());
  }
}

// RefreshToBegin takes up another writer's records and stands before the
// first record of the view, wherever the cursor stood (its old record
// deleted meanwhile included), in index and physical order.
TEST_F(CursorNavigationTest, RefreshToBeginTakesUpChangesAndStandsBeforeTheFirstRecord) {
  for (bool strict : {false, true}) {
    SCOPED_TRACE(strict);
    session_->SetStrictChangeDetection(strict);
    auto cursor = OpenVehicles(kFleet);
    auto writer = Open("VEHICULOS");
    cursor->SetIndexName("IKM");
    cursor->SetToBegin();
    ASSERT_EQ(cursor->GetNextRecord(nullptr), 0);  // KM 100
    ASSERT_EQ(cursor->GetNextRecord(nullptr), 0);  // KM 200
    AppendVehicle(*writer, {60, "KIA", 50});
    writer->SetIndexName("");
    std::vector<std::uint8_t> key = NewRecord(*writer);
    PutInt(*writer, key, kCodigo, 20);  // the record the cursor stands on
    ASSERT_TRUE(writer->FindKey(false, key.data(), 1, false, 0, nullptr));
    std::vector<std::uint8_t> record = NewRecord(*writer);
    ASSERT_EQ(writer->GetCurrentRecord(record.data()), 0);
    writer->DeleteRecord(record.data());

    cursor->RefreshToBegin();
    EXPECT_TRUE(cursor->Bof());
    EXPECT_FALSE(cursor->TableChanged());
    EXPECT_FALSE(cursor->Table()->IsReadLocked());
    EXPECT_EQ(Scan(*cursor, true), (std::vector<std::int32_t>{60, 50, 10, 40, 30}));

    cursor->SetIndexNumber(kPhysicalOrderIndex);
    cursor->SetToEnd();
    AppendVehicle(*writer, {70, "KIA", 170});
    cursor->RefreshToBegin();
    auto fresh = Open("VEHICULOS");
    fresh->SetIndexNumber(kPhysicalOrderIndex);
    fresh->SetToBegin();
    const std::vector<std::int32_t> physical = Scan(*fresh, true);
    EXPECT_EQ(physical.size(), 6u);
    EXPECT_EQ(Scan(*cursor, true), physical);
    EXPECT_EQ(cursor->GetRecordCount(), 6);
  }
}

// Index order over slots scattered through a data file larger than its
// buffers: the walk buffers the records of the entries ahead of it in the
// leaf under one read lock. Every record still comes once, in key order,
// both ways, the range's bounds hold and no read lock is left behind.
TEST_F(CursorNavigationTest, IndexWalksOverScatteredSlotsReadEveryRecordOnce) {
  session_->SetMaxDataBufferSize(2048);
  auto cursor = OpenVehicles();
  constexpr std::int32_t kCount = 1200;
  constexpr std::int32_t kModulus = 1201;  // prime: KM runs over 1..1200 once
  std::vector<std::pair<std::int32_t, std::int32_t>> by_km;  // (KM, CODIGO)
  for (std::int32_t codigo = 1; codigo <= kCount; ++codigo) {
    const std::int32_t km = codigo * 37 % kModulus;
    AppendVehicle(*cursor, {codigo, "SEAT", km});
    by_km.emplace_back(km, codigo);
  }
  std::sort(by_km.begin(), by_km.end());
  auto codigos = [&](std::int32_t from_km, std::int32_t to_km, bool forward) {
    std::vector<std::int32_t> wanted;
    for (const auto& [km, codigo] : by_km)
      if (km >= from_km && km <= to_km) wanted.push_back(codigo);
    if (!forward) std::reverse(wanted.begin(), wanted.end());
    return wanted;
  };
  cursor->SetIndexName("IKM");
  struct Case {
    bool ranged;
    std::int32_t from, to;
    bool forward;
  };
  const Case cases[] = {{false, 1, kCount, true}, {false, 1, kCount, false}, {true, 300, 340, true},
                        {true, 300, 340, false}, {true, 1190, 5000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.ranged << " " << c.from << ".." << c.to << " " << c.forward);
    if (c.ranged) {
      SetKmRange(*cursor, c.from, c.to);
    } else {
      cursor->ResetRange();
    }
    if (c.forward) {
      cursor->SetToBegin();
    } else {
      cursor->SetToEnd();
    }
    EXPECT_EQ(Scan(*cursor, c.forward), codigos(c.from, c.to, c.forward));
    EXPECT_FALSE(cursor->Table()->IsReadLocked());
  }
  // A block read walks the same way.
  cursor->ResetRange();
  cursor->SetToBegin();
  std::vector<std::uint8_t> block(100u * cursor->RecordSize(), 0);
  std::int32_t count = 100;
  ASSERT_EQ(cursor->ReadRecordBlock(count, block.data()), 0);
  ASSERT_EQ(count, 100);
  const std::vector<std::int32_t> all = codigos(1, kCount, true);
  for (std::int32_t i = 0; i < count; ++i)
    EXPECT_EQ(IntOf(*cursor, block.data() + i * cursor->RecordSize(), kCodigo), all[static_cast<std::size_t>(i)]);
}

// CODIGO 1..9 with KM 100..900: one leaf of IKM.
std::vector<Vehicle> OneLeafFleet() {
  std::vector<Vehicle> fleet;
  for (std::int32_t codigo = 1; codigo <= 9; ++codigo) fleet.push_back({codigo, "SEAT", codigo * 100});
  return fleet;
}

// Steps in index order keep their copy of the leaf while the buffered page
// stays as it was; a change another cursor makes to that very leaf between
// two steps must show at the next step, going either way.
TEST_F(CursorNavigationTest, AStepSeesAnotherCursorsChangeOfItsLeaf) {
  enum class Change { kInsert, kDelete, kNewKm };
  struct Case {
    const char* what;
    bool forward;
    Change change;
    std::int32_t codigo;  // the record inserted, deleted or given a new KM
    std::int32_t km;      // its (new) KM
    std::vector<std::int32_t> rest;  // CODIGO of the steps after the change
  };
  // The reader stands on KM 400 (forward) or KM 600 (backward) of
  // OneLeafFleet when the change comes.
  const Case cases[] = {
      {"an entry inserted ahead", true, Change::kInsert, 45, 450, {45, 5, 6, 7, 8, 9}},
      {"the next entry deleted", true, Change::kDelete, 5, 0, {6, 7, 8, 9}},
      {"the next key moved behind", true, Change::kNewKm, 5, 50, {6, 7, 8, 9}},
      {"a key moved just ahead", true, Change::kNewKm, 9, 450, {9, 5, 6, 7, 8}},
      {"an entry inserted behind", false, Change::kInsert, 55, 550, {55, 5, 4, 3, 2, 1}},
      {"the prior entry deleted", false, Change::kDelete, 5, 0, {4, 3, 2, 1}},
      {"a key moved just behind", false, Change::kNewKm, 1, 550, {1, 5, 4, 3, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto reader = OpenVehicles(OneLeafFleet());
    auto writer = Open("VEHICULOS");
    reader->SetIndexName("IKM");
    if (c.forward) {
      reader->SetToBegin();
    } else {
      reader->SetToEnd();
    }
    std::vector<std::uint8_t> record = NewRecord(*reader);
    for (int i = 0; i < 4; ++i)
      ASSERT_EQ(c.forward ? reader->GetNextRecord(record.data()) : reader->GetPriorRecord(record.data()), 0);
    ASSERT_EQ(IntOf(*reader, record.data(), kCodigo), c.forward ? 4 : 6);

    if (c.change == Change::kInsert) {
      AppendVehicle(*writer, {c.codigo, "KIA", c.km});
    } else {
      std::vector<std::uint8_t> target = NewRecord(*writer);
      PutInt(*writer, target, kCodigo, c.codigo);
      ASSERT_TRUE(writer->FindKey(false, target.data(), 1, false, 0, nullptr));
      // The lock compares the stored record with the copy read.
      ASSERT_EQ(writer->GetCurrentRecord(target.data()), 0);
      ASSERT_EQ(writer->GetCurrentRecord(target.data(), true), 0);
      if (c.change == Change::kDelete) {
        writer->DeleteRecord(target.data());
      } else {
        PutInt(*writer, target, kKm, c.km);
        writer->ModifyRecord(target.data());
      }
    }
    EXPECT_EQ(Scan(*reader, c.forward), c.rest);
    EXPECT_FALSE(reader->Table()->IsReadLocked());
  }
}

// The same between two processes: the reader's leaf copy is current for its
// own buffers only, and a read bracket that finds the other process's new
// entry brings it into the next step.
TEST_F(CursorNavigationTest, AStepSeesAnotherProcessesEntryInItsLeaf) {
  {
    OpenVehicles(OneLeafFleet());  // closed again: the child inherits no open file
  }
  table_testing::ChildProcess child;
  ASSERT_TRUE(child.Start([this, folder = dir_.Path() + "/"](table_testing::ChildProcess& self) {
    table_testing::ChildSession other(folder);
    TDataCursor writer(*other.database);
    writer.SetTableName("VEHICULOS");
    writer.Open();
    if (!self.Told()) return 1;
    AppendVehicle(writer, {45, "KIA", 450});
    self.Reply();
    if (!self.Told()) return 2;  // open until the parent has read
    return 0;
  }));
  session_->SetStrictChangeDetection(true);
  auto reader = Open("VEHICULOS");
  reader->SetIndexName("IKM");
  reader->SetToBegin();
  std::vector<std::uint8_t> record = NewRecord(*reader);
  for (int i = 0; i < 4; ++i) ASSERT_EQ(reader->GetNextRecord(record.data()), 0);
  ASSERT_EQ(IntOf(*reader, record.data(), kCodigo), 4);
  child.Tell();
  ASSERT_TRUE(child.Heard());
  EXPECT_EQ(Scan(*reader, true), (std::vector<std::int32_t>{45, 5, 6, 7, 8, 9}));
  EXPECT_EQ(reader->GetRecordCount(), 10);
  child.Tell();
  EXPECT_EQ(child.Wait(), 0);
}

}  // namespace cursor_navigation_test
}  // namespace engine::cursor_testing
