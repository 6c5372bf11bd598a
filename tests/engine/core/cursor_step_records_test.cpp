// StepRecords, the block form of GetNextRecord and GetPriorRecord that the
// server fills its record blocks with: each step leaves the cursor exactly
// where the same GetNextRecord (GetPriorRecord) would (the result, the
// record, the numbers, the count, the bookmark and both cracks that a
// position block carries), over deleted records, memos, every order, a
// range and a filter, in blocks of any size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "tests/engine/core/cursor_fixture.h"

namespace engine::cursor_step_records_test {

constexpr std::uint16_t kNotas = 4;
constexpr std::int32_t kVehicles = 300;

// What one step left: everything a position block reports, and the record.
struct TStepState {
  TEngineErrorCode result = 0;
  std::vector<std::uint8_t> record;
  std::int32_t logical = 0;
  std::int32_t physical = 0;
  std::int64_t count = 0;
  std::vector<std::uint8_t> bookmark;
  bool bof = false;
  bool eof = false;
  bool operator==(const TStepState&) const = default;
};

TStepState StateOf(TDataCursor& cursor, TEngineErrorCode result, const std::vector<std::uint8_t>& record) {
  return {result,
          record,
          cursor.GetRecordNumber(),
          cursor.GetPhysicalRecordNumber(),
          cursor.GetRecordCount(),
          cursor.GetBookmark(),
          cursor.Bof(),
          cursor.Eof()};
}

// A view of the table: its order, an optional KM range, an optional filter.
struct TView {
  const char* name;
  const char* index;  // nullptr: physical order
  bool km_range;
  const char* filter;  // nullptr: none
};

class CursorStepRecordsTest : public cursor_testing::CursorFixture {
 protected:
  void SetUp() override {
    CursorFixture::SetUp();
    TCreateTableParams params = cursor_testing::VehiclesTable();
    params.fields.push_back(MakeFieldDesc(kNotas, "NOTAS", dtBlob, 0, stMemo));
    Create("VEHICULOS", params);
    auto writer = Open("VEHICULOS");
    for (std::int32_t codigo = 1; codigo <= kVehicles; ++codigo) {
      std::vector<std::uint8_t> record = cursor_testing::NewRecord(*writer);
      cursor_testing::PutInt(*writer, record, cursor_testing::kCodigo, codigo);
      cursor_testing::PutString(*writer, record, cursor_testing::kMarca, codigo % 2 ? "SEAT" : "AUDI");
      cursor_testing::PutInt(*writer, record, cursor_testing::kKm, (codigo * 37) % 1001);
      if (codigo % 3 == 0) cursor_testing::PutMemo(*writer, record, kNotas, "revision " + std::to_string(codigo));
      writer->AppendRecord(record.data(), false);
      writer->FreeAllBlobs(false);
    }
    // Every seventh record deleted: holes in the physical order and in
    // every index.
    writer->SetIndexName("");
    for (std::int32_t codigo = 7; codigo <= kVehicles; codigo += 7) {
      std::vector<std::uint8_t> record = cursor_testing::NewRecord(*writer);
      cursor_testing::PutInt(*writer, record, cursor_testing::kCodigo, codigo);
      ASSERT_TRUE(writer->FindKey(false, record.data(), 1, false, 0, nullptr));
      // Read, then locked: the lock checks the record is still what was read.
      ASSERT_EQ(writer->GetCurrentRecord(record.data()), 0);
      ASSERT_EQ(writer->GetCurrentRecord(record.data(), true), 0);
      writer->DeleteRecord(record.data());
    }
  }

  std::unique_ptr<TDataCursor> OpenView(const TView& view) {
    auto cursor = Open("VEHICULOS");
    if (view.index == nullptr) {
      cursor->SetIndexNumber(kPhysicalOrderIndex);
    } else {
      cursor->SetIndexName(view.index);
    }
    if (view.km_range) {
      std::vector<std::uint8_t> start = cursor_testing::NewRecord(*cursor);
      std::vector<std::uint8_t> end = cursor_testing::NewRecord(*cursor);
      cursor_testing::PutInt(*cursor, start, cursor_testing::kKm, 150);
      cursor_testing::PutInt(*cursor, end, cursor_testing::kKm, 820);
      cursor->SetRange(false, start.data(), 1, end.data(), 1);
    }
    if (view.filter != nullptr) {
      TFilterSpec spec;
      spec.text = view.filter;
      cursor->ActivateFilter(cursor->AddFilter(spec));
    }
    return cursor;
  }

  // Every state GetNextRecord (GetPriorRecord) leaves, from one end to the
  // other, the last one the end's.
  static std::vector<TStepState> OneByOne(TDataCursor& cursor, bool forward) {
    std::vector<TStepState> states;
    std::vector<std::uint8_t> record = cursor_testing::NewRecord(cursor);
    for (;;) {
      const TEngineErrorCode result = forward ? cursor.GetNextRecord(record.data()) : cursor.GetPriorRecord(record.data());
      states.push_back(StateOf(cursor, result, record));
      if (result != 0) return states;
    }
  }

  // The same by StepRecords in blocks of `block` steps.
  static std::vector<TStepState> InBlocks(TDataCursor& cursor, bool forward, std::int32_t block) {
    std::vector<TStepState> states;
    std::vector<std::uint8_t> record = cursor_testing::NewRecord(cursor);
    for (;;) {
      const std::size_t before = states.size();
      const std::int32_t steps = cursor.StepRecords(forward, block, record.data(), [&](TEngineErrorCode result) {
        states.push_back(StateOf(cursor, result, record));
      });
      EXPECT_EQ(static_cast<std::size_t>(steps), states.size() - before);
      EXPECT_GE(steps, 1);
      EXPECT_LE(steps, block);
      if (states.empty() || states.back().result != 0) return states;
      EXPECT_EQ(steps, block);  // only the end cuts a block short
    }
  }
};

TEST_F(CursorStepRecordsTest, BlocksLeaveEveryStateTheSingleStepsLeave) {
  const TView views[] = {
      {"physical", nullptr, false, nullptr},
      {"primary", "", false, nullptr},
      {"km", "IKM", false, nullptr},
      {"km range", "IKM", true, nullptr},
      {"km range filtered", "IKM", true, "MARCA = 'SEAT'"},
      {"physical filtered", nullptr, false, "KM >= 400"},
      {"descending km filtered", "IKMDESC", false, "KM >= 400"},
  };
  for (const TView& view : views) {
    for (const bool forward : {true, false}) {
      auto single = OpenView(view);
      if (forward) {
        single->SetToBegin();
      } else {
        single->SetToEnd();
      }
      const std::vector<TStepState> expected = OneByOne(*single, forward);
      ASSERT_GT(expected.size(), 20u) << view.name;
      for (const std::int32_t block : {1, 7, 1000}) {
        auto blocks = OpenView(view);
        if (forward) {
          blocks->SetToBegin();
        } else {
          blocks->SetToEnd();
        }
        EXPECT_TRUE(InBlocks(*blocks, forward, block) == expected)
            << view.name << (forward ? " forward" : " backward") << ", blocks of " << block;
      }
    }
  }
}

// A block that starts in the middle goes on from there, and one asked for
// at the end reports the end again as a single step does.
TEST_F(CursorStepRecordsTest, BlocksGoOnFromTheCursorsPlaceAndStopAtTheEnd) {
  const TView view{"km", "IKM", false, nullptr};
  auto single = OpenView(view);
  auto blocks = OpenView(view);
  std::vector<std::uint8_t> record = cursor_testing::NewRecord(*single);
  for (TDataCursor* cursor : {single.get(), blocks.get()}) {
    ASSERT_TRUE(cursor->SetToRecordNumber(100));
  }
  const std::vector<TStepState> expected = OneByOne(*single, false);
  EXPECT_TRUE(InBlocks(*blocks, false, 30) == expected);
  ASSERT_TRUE(blocks->Bof());
  std::vector<TStepState> again;
  EXPECT_EQ(blocks->StepRecords(false, 5, record.data(),
                                [&](TEngineErrorCode result) { again.push_back(StateOf(*blocks, result, record)); }),
            1);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].result, ENGINE_BOF);
  const TEngineErrorCode result = single->GetPriorRecord(record.data());
  EXPECT_TRUE(again[0] == StateOf(*single, result, record));
}

// GetPositionNumbers, which the server writes each record's position block
// with, reports exactly what the single getters report, wherever the cursor
// stands: on every record of every view in both directions, at both ends,
// and in a view without records (both cracks at once).
TEST_F(CursorStepRecordsTest, PositionNumbersAreTheSingleGettersAnswers) {
  const TView views[] = {
      {"physical", nullptr, false, nullptr},
      {"primary", "", false, nullptr},
      {"km range", "IKM", true, nullptr},
      {"physical filtered", nullptr, false, "KM >= 400"},
      {"descending km filtered", "IKMDESC", false, "KM >= 400"},
      {"empty", "IKM", false, "KM > 5000"},
  };
  for (const TView& view : views) {
    auto cursor = OpenView(view);
    std::vector<std::uint8_t> record = cursor_testing::NewRecord(*cursor);
    int checked = 0;
    const auto check = [&](const std::string& where) {
      std::vector<std::uint8_t> bookmark(cursor->GetBookmarkSize(), 0xA5);
      const TCursorPositionNumbers numbers = cursor->GetPositionNumbers(bookmark.data());
      EXPECT_EQ(numbers.record_number, cursor->GetRecordNumber()) << view.name << ", " << where;
      EXPECT_EQ(numbers.physical_record_number, cursor->GetPhysicalRecordNumber()) << view.name << ", " << where;
      EXPECT_EQ(numbers.record_count, cursor->GetRecordCount()) << view.name << ", " << where;
      EXPECT_EQ(bookmark, cursor->GetBookmark()) << view.name << ", " << where;
      ++checked;
    };
    cursor->SetToBegin();
    check("at the beginning");
    while (cursor->GetNextRecord(record.data()) == 0) check("forward at " + std::to_string(cursor->GetRecordNumber()));
    check("at the end");
    while (cursor->GetPriorRecord(record.data()) == 0) check("backward at " + std::to_string(cursor->GetRecordNumber()));
    check("back at the beginning");
    if (std::string(view.name) == "empty") {
      EXPECT_TRUE(cursor->Bof() && cursor->Eof()) << view.name;
    } else {
      EXPECT_GT(checked, 40) << view.name;
    }
  }
}

}  // namespace engine::cursor_step_records_test
