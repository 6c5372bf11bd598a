// Cursor filters as the dataset components and the SQL engine use them:
// adding (limits, texts that fail, list order), dropping, activating,
// deactivating, changing the expression, and filters across clones and
// closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/expr/filter_prep.h"
#include "tests/engine/core/cursor_fixture.h"

namespace engine::cursor_testing {
namespace cursor_filters_test {

// The rows are stored out of CODIGO order, so a walk by slot (30, 10, 50, 20, 40) can be told from
// one by the primary index. KM 1000 and 1001 sit on either side of the limit that "KM > 1000"
// tests.
const Vehicle kFleet[] = {
    {30, "SEAT", 1500}, {10, "AUDI", 300}, {50, "FORD", 1000}, {20, "SEAT", 2500}, {40, "AUDI", 1001},
};

class CursorFiltersTest : public CursorFixture {
 protected:
  // The returned pointer is only borrowed: the cursor's filter list owns the object, so it must
  // not be used after DropFilter or Close.
  static TFilter* AddText(TDataCursor& cursor, const char* text, bool activate = true) {
    TFilterSpec spec;
    spec.text = text;
    spec.estimate_costs = true;
    spec.use_threshold = true;
    TFilter* filter = cursor.AddFilter(spec);
    if (activate) cursor.ActivateFilter(filter);
    return filter;
  }
  // Unlike AddText, this never activates the filter, so its callback has no say in a walk until
  // the test calls ActivateFilter.
  static TFilter* AddCallback(TDataCursor& cursor, bool after_others, TFilterCallback callback) {
    TFilterSpec spec;
    spec.callback = std::move(callback);
    spec.after_others = after_others;
    return cursor.AddFilter(spec);
  }
  // CODIGO of the view from its start.
  std::vector<std::int32_t> Codes(TDataCursor& cursor) {
    // Scan reads on from the current position and leaves the cursor at the end, so without this
    // step a second call would return nothing.
    cursor.SetToBegin();
    return Scan(cursor, true);
  }
};

// Puts the error code before the text, so one string lets a test check both. If the spec is
// accepted, the new filter stays in the cursor.
std::string MessageOf(TDataCursor& cursor, const TFilterSpec& spec) {
  try {
    cursor.AddFilter(spec);
  } catch (const EEngineError& e) {
    return std::to_string(e.ErrorCode()) + " " + e.what();
  }
  return "no error";
}

TEST_F(CursorFiltersTest, SixtyFourFiltersThenTheLimit) {
  auto cursor = OpenVehicles(kFleet);
  // Only the even-numbered filters are activated, which shows that inactive ones count towards the
  // limit too.
  for (int i = 0; i < kMaxCursorFilters; ++i) AddText(*cursor, "KM >= 0", i % 2 == 0);
  TFilterSpec spec;
  spec.text = "KM > 1";
  EXPECT_EQ(ErrorCodeOf([&] { cursor->AddFilter(spec); }), ENGINE_INTERNALLIMIT);
  // With the text cleared, the same spec now describes a callback filter, and the limit must
  // refuse that kind as well.
  spec.text = nullptr;
  spec.callback = [](void*, TDataCursor&, const std::uint8_t*, std::int32_t) { return true; };
  EXPECT_EQ(ErrorCodeOf([&] { cursor->AddFilter(spec); }), ENGINE_INTERNALLIMIT);
  EXPECT_EQ(cursor->Filters().size(), static_cast<std::size_t>(kMaxCursorFilters));
  EXPECT_EQ(Codes(*cursor), (std::vector<std::int32_t>{10, 20, 30, 40, 50}));
}

TEST_F(CursorFiltersTest, FiltersBehindOthersStayAtTheEnd) {
  auto cursor = OpenVehicles(kFleet);
  const auto all = [](void*, TDataCursor&, const std::uint8_t*, std::int32_t) { return true; };
  TFilter* callback1 = AddCallback(*cursor, true, all);
  TFilter* text1 = AddText(*cursor, "KM > 0", false);
  TFilter* callback2 = AddCallback(*cursor, true, all);
  TFilter* text2 = AddText(*cursor, "KM > 1", false);
  TFilter* plain_callback = AddCallback(*cursor, false, all);
  std::vector<TFilter*> order;
  for (const auto& filter : cursor->Filters()) order.push_back(filter.get());
  // plain_callback is added last yet lands third: a filter without after_others goes in ahead of
  // those that have it. Within each group the order of adding is kept.
  EXPECT_EQ(order, (std::vector<TFilter*>{text1, text2, plain_callback, callback1, callback2}));
}

TEST_F(CursorFiltersTest, TextsThatAreNoConditionRaise10051AndAddNothing) {
  auto cursor = OpenVehicles(kFleet);
  struct Case {
    const char* text;
    const char* message_part;
  };
  const Case cases[] = {
      {"KM + 1", "filter expression must be a boolean expression"},
      {"NOEXISTE > 1", "Invalid column name 'NOEXISTE'"},
      {"KM > 1000 ANDD CODIGO = 1", "Unknown or unexpected symbol"},
      {"", "filter expression"},
      {"KM >", "filter expression"},
      {"(KM > 1", "filter expression"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TFilterSpec spec;
    spec.text = c.text;
    const std::string message = MessageOf(*cursor, spec);
    // rfind with position 0 can match only at the very start, so this checks the prefix; the space
    // after 10051 rules out a longer number.
    EXPECT_EQ(message.rfind("10051 ", 0), 0u) << message;
    EXPECT_NE(message.find(c.message_part), std::string::npos) << message;
    EXPECT_NE(message.find("VEHICULOS"), std::string::npos) << message;
  }
  EXPECT_NE(MessageOf(*cursor, TFilterSpec{}).find("filter expression is invalid"), std::string::npos);
  // All the refused specs went to this one cursor, so a filter left behind by any of them would
  // show up here.
  EXPECT_TRUE(cursor->Filters().empty());
  EXPECT_FALSE(cursor->BitmapMode());
}

TEST_F(CursorFiltersTest, ConstantOnTheLeftIsTurnedRoundWhenItIsTheWholeCondition) {
  auto cursor = OpenVehicles(kFleet);
  struct Case {
    const char* text;
    std::vector<std::int32_t> codes;
    std::uint8_t level;  // IKM answers the root comparison
  };
  // The first three texts mean the same: KM 1500, 2500 and 1001 pass, which are codes 30, 20 and
  // 40, while code 50 with exactly 1000 stays out. In the last one the comparison is only one side
  // of an AND, and the expected level falls to 1.
  const Case cases[] = {
      {"1000 < KM", {20, 30, 40}, 2},
      {"KM > 1000", {20, 30, 40}, 2},
      {"NOT (1000 >= KM)", {20, 30, 40}, 2},
      {"1000 < KM AND MARCA = 'SEAT'", {20, 30}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TFilter* filter = AddText(*cursor, c.text);
    EXPECT_EQ(Codes(*cursor), c.codes);
    EXPECT_EQ(filter->OptimizeLevel(), c.level);
    // The cases share a cursor; a filter left active would narrow the result of the next one.
    cursor->DropFilter(filter);
  }
}

TEST_F(CursorFiltersTest, AnotherCursorsFilterIs10050AndChangesNothing) {
  auto owner = OpenVehicles(kFleet);
  // Opened with Open because OpenVehicles would create the table again, overwriting the one that
  // owner has open.
  auto other = Open("VEHICULOS");
  TFilter* filter = AddText(*owner, "KM > 1000");
  TFilter* inactive = AddText(*owner, "MARCA = 'SEAT'", false);
  EXPECT_EQ(ErrorCodeOf([&] { other->DropFilter(filter); }), ENGINE_NOSUCHFILTER);
  EXPECT_EQ(ErrorCodeOf([&] { other->ActivateFilter(filter); }), ENGINE_NOSUCHFILTER);
  EXPECT_EQ(ErrorCodeOf([&] { other->DeactivateFilter(filter); }), ENGINE_NOSUCHFILTER);
  // The test keeps ownership of this tree and passes only get(), as both calls that receive it are
  // expected to be refused.
  TExpTokenPtr tree = owner->ParseFilterText("KM > 0");
  owner->CheckFilterTypes(*tree);
  EXPECT_EQ(ErrorCodeOf([&] { other->ChangeFilterExpression(tree.get(), filter); }), ENGINE_NOSUCHFILTER);
  // Only an active filter takes a new expression.
  EXPECT_EQ(ErrorCodeOf([&] { owner->ChangeFilterExpression(tree.get(), inactive); }), ENGINE_NOSUCHFILTER);
  EXPECT_FALSE(other->BitmapMode());
  EXPECT_EQ(Codes(*other), (std::vector<std::int32_t>{10, 20, 30, 40, 50}));
  // Had the refused calls activated the MARCA filter, code 40 (an AUDI) would be missing here.
  EXPECT_EQ(Codes(*owner), (std::vector<std::int32_t>{20, 30, 40}));
  EXPECT_EQ(owner->Filters().size(), 2u);
}

TEST_F(CursorFiltersTest, ChangedExpressionOfAnActiveFilterIsRebuilt) {
  auto cursor = OpenVehicles(kFleet);
  TFilter* filter = AddText(*cursor, "KM > 1000");
  TExpTokenPtr parsed = cursor->ParseFilterText("MARCA = 'AUDI'");
  cursor->CheckFilterTypes(*parsed);
  TExpTokenPtr prepared = PrepareFilterTree(*parsed, cursor.get(), false, false, 0, 0);
  // release() ends the test's ownership of the prepared tree; the parsed one is a separate object
  // and is still freed here.
  cursor->ChangeFilterExpression(prepared.release(), filter);
  // Codes 10 and 40 prove the condition was replaced: the old one gives 20, 30 and 40, and both
  // together would give only 40.
  EXPECT_EQ(Codes(*cursor), (std::vector<std::int32_t>{10, 40}));
  EXPECT_EQ(filter->OptimizeLevel(), 2);  // IMARCAKM starts with MARCA
  cursor->ChangeFilterExpression(nullptr, filter);  // nothing
  EXPECT_EQ(cursor->GetRecordCount(), 2);
}

TEST_F(CursorFiltersTest, LastFilterDeactivatedInIndexOrderLeavesBitmapMode) {
  auto cursor = OpenVehicles(kFleet);
  for (const bool physical : {false, true}) {
    SCOPED_TRACE(physical ? "physical order" : "primary index");
    cursor->SetIndexNumber(physical ? kPhysicalOrderIndex : 0);
    TFilter* first = AddText(*cursor, "KM > 1000");
    TFilter* second = AddText(*cursor, "MARCA = 'SEAT'");
    EXPECT_TRUE(cursor->BitmapMode());
    EXPECT_EQ(cursor->GetRecordCount(), 2);
    cursor->DeactivateFilter(first);
    EXPECT_EQ(cursor->GetRecordCount(), 2);  // the two SEAT
    cursor->DeactivateFilter(second);
    // With no active filter left, bitmap mode ends under the primary index but stays on in
    // physical order, though all 5 records are visible either way.
    EXPECT_EQ(cursor->BitmapMode(), physical);
    EXPECT_EQ(cursor->GetRecordCount(), 5);
    // Both filters are inactive at this point, so null cannot mean one of them; the count dropping
    // from 5 to 2 shows that the SEAT condition applies again.
    cursor->ActivateFilter(nullptr);
    EXPECT_EQ(cursor->GetRecordCount(), 2);
    cursor->DropFilter(first);
    const std::vector<std::int32_t> seats = physical ? std::vector<std::int32_t>{30, 20} : std::vector<std::int32_t>{20, 30};
    EXPECT_EQ(Codes(*cursor), seats);
    cursor->DropFilter(nullptr);
    EXPECT_TRUE(cursor->Filters().empty());
    EXPECT_EQ(cursor->BitmapMode(), physical);
    EXPECT_EQ(cursor->GetRecordCount(), 5);
  }
}

TEST_F(CursorFiltersTest, CloneHasEveryFilterAndOnlyTheActiveOnesActive) {
  auto cursor = OpenVehicles(kFleet);
  cursor->SetIndexName("IKM");
  std::vector<std::uint8_t> low = NewRecord(*cursor);
  std::vector<std::uint8_t> high = NewRecord(*cursor);
  PutInt(*cursor, low, kKm, 1000);
  PutInt(*cursor, high, kKm, 3000);
  // The range on KM, 1000 to 3000, leaves out only code 10 (KM 300). The MARCA filter then removes
  // the FORD, so the walk in IKM order is 40, 30, 20.
  cursor->SetRange(false, low.data(), 1, high.data(), 1);
  AddText(*cursor, "MARCA <> 'FORD'");
  AddText(*cursor, "KM < 2000", false);
  cursor->SetToBegin();
  std::vector<std::uint8_t> record = NewRecord(*cursor);
  ASSERT_EQ(cursor->GetNextRecord(record.data()), 0);
  ASSERT_EQ(cursor->GetNextRecord(record.data()), 0);  // KM 1500, CODIGO 30

  std::unique_ptr<TDataCursor> clone = cursor->Clone();
  ASSERT_EQ(clone->Filters().size(), 2u);
  EXPECT_TRUE(clone->Filters()[0]->Active());
  EXPECT_FALSE(clone->Filters()[1]->Active());
  EXPECT_NE(clone->Filters()[0].get(), cursor->Filters()[0].get());
  EXPECT_EQ(IntOf(*clone, clone->GetRecordBuffer(), kCodigo), 30);
  // This must come before Codes, which rewinds: it shows that the clone continues after the
  // source's current record, code 30, with just 20 left.
  EXPECT_EQ(Scan(*clone, true), (std::vector<std::int32_t>{20}));
  EXPECT_EQ(Codes(*clone), (std::vector<std::int32_t>{40, 30, 20}));
  // The clone's filters are its own: dropping the source's changes nothing.
  cursor->DropFilter(nullptr);
  EXPECT_EQ(Codes(*clone), (std::vector<std::int32_t>{40, 30, 20}));
  // The filter was copied inactive but with its condition intact: once on, KM < 2000 takes out
  // code 20 with its 2500.
  clone->ActivateFilter(clone->Filters()[1].get());
  EXPECT_EQ(Codes(*clone), (std::vector<std::int32_t>{40, 30}));
}

TEST_F(CursorFiltersTest, CloseDropsEveryFilter) {
  auto cursor = OpenVehicles(kFleet);
  AddText(*cursor, "KM > 1000");
  AddCallback(*cursor, true, [](void*, TDataCursor&, const std::uint8_t*, std::int32_t) { return false; });
  cursor->Close();
  EXPECT_TRUE(cursor->Filters().empty());
  EXPECT_FALSE(cursor->BitmapMode());
  cursor->Open();
  // If "KM > 1000" had survived the closing, codes 10 and 50 would be missing.
  EXPECT_EQ(Codes(*cursor), (std::vector<std::int32_t>{10, 20, 30, 40, 50}));
  // Adding a filter needs an open cursor, so after this second Close the attempt ends in an error.
  EXPECT_EQ(ErrorCodeOf([&] {
              cursor->Close();
              AddText(*cursor, "KM > 1");
            }),
            ENGINE_OSEBADF);
}

}  // namespace cursor_filters_test
}  // namespace engine::cursor_testing
