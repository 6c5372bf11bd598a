// The record sets behind filtered views: what a view shows in both orders
// with its record numbers and counts, writes through the cursor updating
// only their record, changes by another cursor, and empty views.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/engine/core/cursor_fixture.h"

namespace engine::cursor_testing {
namespace cursor_filter_sets_test {

// The rows are CODIGO, MARCA and KM, and their order is the physical order of the records. KM >
// 1000 passes 30, 20 and 40; the values 1000 and 1001 lie on either side of that limit.
const Vehicle kFleet[] = {
    {30, "SEAT", 1500}, {10, "AUDI", 300}, {50, "FORD", 1000}, {20, "SEAT", 2500}, {40, "AUDI", 1001},
};

// The tests combine text filters with a callback that counts its calls in asked_. The count tells
// whether a view tested one record or built its sets again, which the visible records alone cannot
// show.
class CursorFilterSetsTest : public CursorFixture {
 protected:
  // A callback filter "KM > 1000" that counts the records it is asked about.
  TFilter* AddCountingFilter(TDataCursor& cursor) {
    TFilterSpec spec;
    // The callback holds a pointer to the fixture and writes to asked_, so the filter must not be
    // used after the fixture is gone.
    spec.callback = [this](void*, TDataCursor& owner, const std::uint8_t* record, std::int32_t) {
      ++asked_;
      return IntOf(owner, record, kKm) > 1000;
    };
    // Placed behind the other filters, the callback is asked only about records that those let
    // through, and the expected counts depend on this.
    spec.after_others = true;
    TFilter* filter = cursor.AddFilter(spec);
    cursor.ActivateFilter(filter);
    return filter;
  }
  static TFilter* AddText(TDataCursor& cursor, const char* text) {
    TFilterSpec spec;
    spec.text = text;
    TFilter* filter = cursor.AddFilter(spec);
    cursor.ActivateFilter(filter);
    return filter;
  }
  // Moves the cursor: it goes back to the beginning and reads the whole view, so a test that needs
  // its position must not call this in between.
  std::vector<std::int32_t> Codes(TDataCursor& cursor) {
    cursor.SetToBegin();
    return Scan(cursor, true);
  }
  std::vector<std::uint8_t> VehicleRecord(TDataCursor& cursor, const Vehicle& v) {
    std::vector<std::uint8_t> record = NewRecord(cursor);
    PutInt(cursor, record, kCodigo, v.codigo);
    PutString(cursor, record, kMarca, v.marca);
    PutInt(cursor, record, kKm, v.km);
    return record;
  }
  // Activating the filter already asks about records, so tests that check the count set it to zero
  // before adding the filter.
  int asked_ = 0;
};

// Reads each view forwards and backwards and then goes to each record by its number; all three
// must agree on which number belongs to which record.
TEST_F(CursorFilterSetsTest, RecordNumbersAndCountsUnderAFilter) {
  struct Case {
    const char* index;  // nullptr: physical order
    std::vector<std::int32_t> codes;
    std::vector<std::int32_t> numbers;  // in index order every entry counts
  };
  // In physical order only the visible records are numbered, 1 to 3. In index order hidden entries
  // count too: by CODIGO the order is 10, 20, 30, 40, 50, so 20 has number 2. By KM, 300 and 1000
  // come first, so 40 with 1001 has number 3. In descending KM the three visible records lead and
  // get 1 to 3.
  const Case cases[] = {
      {nullptr, {30, 20, 40}, {1, 2, 3}},
      {"", {20, 30, 40}, {2, 3, 4}},
      {"IKM", {40, 30, 20}, {3, 4, 5}},
      {"IKMDESC", {20, 30, 40}, {1, 2, 3}},
  };
  auto cursor = OpenVehicles(kFleet);
  AddText(*cursor, "KM > 1000");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index == nullptr ? "physical order" : c.index);
    if (c.index == nullptr) {
      cursor->SetIndexNumber(kPhysicalOrderIndex);
    } else {
      // The empty name selects the primary index, which is why physical order needs nullptr as its
      // own mark.
      cursor->SetIndexName(c.index);
    }
    EXPECT_EQ(cursor->GetRecordCount(), 3);
    std::vector<std::uint8_t> record = NewRecord(*cursor);
    std::vector<std::int32_t> codes;
    std::vector<std::int32_t> numbers;
    cursor->SetToBegin();
    while (cursor->GetNextRecord(record.data()) == 0) {
      codes.push_back(IntOf(*cursor, record.data(), kCodigo));
      numbers.push_back(cursor->GetRecordNumber());
    }
    EXPECT_EQ(codes, c.codes);
    EXPECT_EQ(numbers, c.numbers);
    codes.clear();
    numbers.clear();
    cursor->SetToEnd();
    while (cursor->GetPriorRecord(record.data()) == 0) {
      codes.push_back(IntOf(*cursor, record.data(), kCodigo));
      numbers.push_back(cursor->GetRecordNumber());
    }
    EXPECT_EQ(codes, std::vector<std::int32_t>(c.codes.rbegin(), c.codes.rend()));
    EXPECT_EQ(numbers, std::vector<std::int32_t>(c.numbers.rbegin(), c.numbers.rend()));
    // SetToRecordNumber has to be the inverse of GetRecordNumber, with hidden entries counted in
    // the same way.
    for (std::size_t i = 0; i < c.numbers.size(); ++i) {
      ASSERT_TRUE(cursor->SetToRecordNumber(c.numbers[i]));
      EXPECT_EQ(IntOf(*cursor, cursor->GetRecordBuffer(), kCodigo), c.codes[i]);
    }
  }
}

// Activation asks about 4 records, and after that each append or change must add exactly one to
// asked_. A higher count would mean that the write made the view test other records as well.
TEST_F(CursorFilterSetsTest, WritesThroughTheCursorTestOnlyTheirRecord) {
  for (const bool physical : {true, false}) {
    SCOPED_TRACE(physical ? "physical order" : "IKM");
    auto cursor = OpenVehicles(kFleet);
    if (physical) {
      cursor->SetIndexNumber(kPhysicalOrderIndex);
    } else {
      cursor->SetIndexName("IKM");
    }
    AddText(*cursor, "MARCA <> 'FORD'");
    asked_ = 0;
    AddCountingFilter(*cursor);
    EXPECT_EQ(asked_, 4);  // behind the text filter: FORD is not asked about
    EXPECT_EQ(cursor->GetRecordCount(), 3);

    // Appended: hidden, then shown; one test each, no rebuild.
    std::vector<std::uint8_t> low = VehicleRecord(*cursor, {60, "OPEL", 500});
    cursor->AppendRecord(low.data());
    EXPECT_EQ(asked_, 5);
    EXPECT_EQ(cursor->GetRecordCount(), 3);
    std::vector<std::uint8_t> high = VehicleRecord(*cursor, {70, "OPEL", 5000});
    cursor->AppendRecord(high.data());
    EXPECT_EQ(asked_, 6);
    EXPECT_EQ(cursor->GetRecordCount(), 4);
    EXPECT_EQ(IntOf(*cursor, cursor->GetRecordBuffer(), kCodigo), 70);  // stands on it

    // Modified so that it fails: hidden.
    std::vector<std::uint8_t> changed = VehicleRecord(*cursor, {70, "OPEL", 900});
    cursor->ModifyRecord(changed.data());
    EXPECT_EQ(asked_, 7);
    EXPECT_EQ(cursor->GetRecordCount(), 3);

    // Deleted: gone without a test.
    cursor->SetToBegin();
    // The change above hid the record the cursor stood on, so the cursor moves to a visible one
    // first. This is 30 in physical order and 40 by KM.
    ASSERT_EQ(cursor->GetNextRecord(nullptr), 0);
    // DeleteRecord gets a copy of the record, not the cursor's own buffer.
    const std::vector<std::uint8_t> current(cursor->GetRecordBuffer(),
                                            cursor->GetRecordBuffer() + cursor->RecordSize());
    const std::int32_t deleted = IntOf(*cursor, current.data(), kCodigo);
    cursor->DeleteRecord(current.data());
    EXPECT_EQ(asked_, 7);
    EXPECT_EQ(cursor->GetRecordCount(), 2);

    // The sets kept record by record equal sets built afresh.
    std::vector<std::int32_t> kept = Codes(*cursor);
    EXPECT_EQ(kept.size(), 2u);
    EXPECT_EQ(std::count(kept.begin(), kept.end(), deleted), 0);
    // The second cursor builds its sets from the table as it is now, with both conditions in one
    // text. Comparing the code lists also compares their order, so it needs the same index as the
    // first cursor.
    auto fresh = Open("VEHICULOS");
    if (physical) fresh->SetIndexNumber(kPhysicalOrderIndex);
    if (!physical) fresh->SetIndexName("IKM");
    AddText(*fresh, "MARCA <> 'FORD' AND KM > 1000");
    EXPECT_EQ(Codes(*fresh), kept);
  }
}

TEST_F(CursorFilterSetsTest, ModifiedSoThatItPassesAnAppendedRecordShows) {
  auto cursor = OpenVehicles(kFleet);
  cursor->SetIndexNumber(kPhysicalOrderIndex);
  asked_ = 0;
  AddCountingFilter(*cursor);
  // Puts the cursor on a visible record before the append, which is told not to re-position.
  ASSERT_EQ(cursor->GetNextRecord(nullptr), 0);
  // Without re-positioning the appended record is the current one.
  std::vector<std::uint8_t> record = VehicleRecord(*cursor, {60, "OPEL", 500});
  cursor->AppendRecord(record.data(), false);
  // The view tests the appended record although the cursor stays put.
  EXPECT_EQ(asked_, 6);
  std::vector<std::uint8_t> changed = VehicleRecord(*cursor, {60, "OPEL", 6000});
  cursor->ModifyRecord(changed.data());
  EXPECT_EQ(asked_, 7);
  // The appended record is physically the last, so it shows up at the end once its KM of 6000
  // passes.
  EXPECT_EQ(Codes(*cursor), (std::vector<std::int32_t>{30, 20, 40, 60}));
}

// The set of the filter behind depends on the filters before it, so it has to follow when one of
// them is switched off, on again, dropped, added or given another expression. KM > 1000 passes 20,
// 30 and 40; SEAT leaves 20 and 30, and AUDI leaves 40.
TEST_F(CursorFilterSetsTest, FilterBehindOthersFollowsTheFiltersBeforeIt) {
  auto cursor = OpenVehicles(kFleet);
  TFilter* seat = AddText(*cursor, "MARCA = 'SEAT'");
  AddCountingFilter(*cursor);  // KM > 1000, tests only what stands before it
  EXPECT_EQ(Codes(*cursor), (std::vector<std::int32_t>{20, 30}));
  cursor->DeactivateFilter(seat);
  EXPECT_EQ(Codes(*cursor), (std::vector<std::int32_t>{20, 30, 40}));
  cursor->ActivateFilter(seat);
  EXPECT_EQ(Codes(*cursor), (std::vector<std::int32_t>{20, 30}));
  cursor->DropFilter(seat);
  EXPECT_EQ(Codes(*cursor), (std::vector<std::int32_t>{20, 30, 40}));
  TFilter* audi = AddText(*cursor, "MARCA = 'AUDI'");
  EXPECT_EQ(Codes(*cursor), (std::vector<std::int32_t>{40}));
  TExpTokenPtr tree = cursor->ParseFilterText("MARCA <> 'AUDI'");
  cursor->CheckFilterTypes(*tree);
  // The filter takes over the tree through release(), so the test must not use or free it
  // afterwards. The types are checked first, while the tree still belongs to the test.
  cursor->ChangeFilterExpression(tree.release(), audi);
  EXPECT_EQ(Codes(*cursor), (std::vector<std::int32_t>{20, 30}));
}

// An empty view stands at both ends at once: Bof and Eof both hold, reading either way reports the
// end at once, and the record number is 0 because there is no current record.
TEST_F(CursorFilterSetsTest, FilterThatPassesNothingGivesAnEmptyView) {
  for (const bool physical : {true, false}) {
    SCOPED_TRACE(physical ? "physical order" : "primary index");
    auto cursor = OpenVehicles(kFleet);
    if (physical) cursor->SetIndexNumber(kPhysicalOrderIndex);
    TFilterSpec spec;
    spec.callback = [](void*, TDataCursor&, const std::uint8_t*, std::int32_t) { return false; };
    cursor->ActivateFilter(cursor->AddFilter(spec));
    EXPECT_EQ(cursor->GetRecordCount(), 0);
    cursor->SetToBegin();
    EXPECT_TRUE(cursor->Bof());
    EXPECT_TRUE(cursor->Eof());
    EXPECT_EQ(cursor->GetNextRecord(nullptr), ENGINE_EOF);
    EXPECT_EQ(cursor->GetPriorRecord(nullptr), ENGINE_BOF);
    EXPECT_FALSE(cursor->SetToRecordNumber(1));
    EXPECT_EQ(cursor->GetRecordNumber(), 0);
  }
}

TEST_F(CursorFilterSetsTest, ChangesByAnotherCursorAreNoticed) {
  auto cursor = OpenVehicles(kFleet);
  AddText(*cursor, "KM > 1000");
  asked_ = 0;
  AddCountingFilter(*cursor);
  EXPECT_EQ(Codes(*cursor), (std::vector<std::int32_t>{20, 30, 40}));
  auto writer = Open("VEHICULOS");
  std::vector<std::uint8_t> record = VehicleRecord(*writer, {5, "OPEL", 7000});
  writer->AppendRecord(record.data());
  writer->SetToBegin();
  ASSERT_EQ(writer->GetNextRecord(record.data()), 0);
  // The new CODIGO 5 now comes first in the primary index, so the second read is the one that
  // reaches 10.
  ASSERT_EQ(writer->GetNextRecord(record.data()), 0);  // CODIGO 10
  PutInt(*writer, record, kKm, 1200);
  writer->ModifyRecord(record.data());
  EXPECT_EQ(Codes(*cursor), (std::vector<std::int32_t>{5, 10, 20, 30, 40}));
  EXPECT_EQ(cursor->GetRecordCount(), 5);
  // The callback stands behind the text filter. It was asked about 3 records for the first set and
  // about 5 after the two writes, so both writes led to a single rebuild, and GetRecordCount did
  // not cause another.
  EXPECT_EQ(asked_, 3 + 5);  // the sets were built again once
}

}  // namespace cursor_filter_sets_test
}  // namespace engine::cursor_testing
