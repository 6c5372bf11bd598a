// Filters of a remote cursor against the database server started in this
// process: the server filters, so the remote view must be the one a local
// cursor on the same table shows, with the level the server's optimiser
// gave; activating, deactivating and dropping change the server's view; a
// filter the server refuses leaves nothing behind; callback filters ask the
// client about each record.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/remote/protocol.h"
#include "tests/engine/core/remote/remote_fixture.h"

namespace engine::remote_testing {
namespace {

using cursor_testing::IntOf;
using cursor_testing::kCodigo;
using cursor_testing::kKm;
using cursor_testing::Vehicle;

const Vehicle kFleet[] = {
    {30, "SEAT", 1500}, {10, "AUDI", 300},  {50, "FORD", 1000}, {20, "Seat", 2500}, {40, "AUDI", 1001},
    {60, "seat", 700},  {70, "SEATB", 4000}, {80, "FORD", 2000}, {90, "Audi", 10},  {100, "OPEL", 1000},
};

// VEHICULOS (cursor_fixture.h) with the fleet above, written locally in
// this order (record numbers 1 to 10); a local cursor on it, and remote
// cursors through the server.
class RemoteFiltersTest : public RemoteFixture {
 protected:
  void SetUp() override {
    RemoteFixture::SetUp();
    CreateLocal("VEHICULOS", cursor_testing::VehiclesTable());
    local_cursor_ = OpenLocal("VEHICULOS");
    for (const Vehicle& v : kFleet) {
      std::vector<std::uint8_t> record = cursor_testing::NewRecord(*local_cursor_);
      cursor_testing::PutInt(*local_cursor_, record, kCodigo, v.codigo);
      cursor_testing::PutString(*local_cursor_, record, cursor_testing::kMarca, v.marca);
      cursor_testing::PutInt(*local_cursor_, record, kKm, v.km);
      cursor_testing::AppendRaw(*local_cursor_, record);
    }
  }
  void TearDown() override {
    local_cursor_.reset();
    RemoteFixture::TearDown();
  }

  TDataCursor& OpenVehicles() { return OpenRemote("VEHICULOS"); }

  static TFilter* AddText(TDataCursor& cursor, const char* text, bool no_case = false) {
    TFilterSpec spec;
    spec.text = text;
    spec.case_insensitive = no_case;
    spec.estimate_costs = true;
    spec.use_threshold = true;
    return cursor.AddFilter(spec);
  }

  // CODIGO of the whole view from its start (from its end backwards).
  static std::vector<std::int32_t> Codes(TDataCursor& cursor) {
    cursor.SetToBegin();
    return Scan(cursor, true).values;
  }
  static TScan Backwards(TDataCursor& cursor) {
    cursor.SetToEnd();
    return Scan(cursor, false);
  }

  static void ExpectSameScan(const TScan& remote, const TScan& local) {
    EXPECT_EQ(remote.values, local.values);
    EXPECT_EQ(remote.record_numbers, local.record_numbers);
  }

  // CODIGO of the fleet's vehicles that `keep` lets through, in CODIGO order.
  static std::vector<std::int32_t> FleetWhere(const std::function<bool(const Vehicle&)>& keep) {
    std::vector<std::int32_t> codes;
    for (const Vehicle& v : kFleet) {
      if (keep(v)) codes.push_back(v.codigo);
    }
    std::sort(codes.begin(), codes.end());
    return codes;
  }

  std::unique_ptr<TDataCursor> local_cursor_;
};

TEST_F(RemoteFiltersTest, ExpressionFiltersShowTheLocalViewWithTheServersLevel) {
  struct Case {
    const char* text;
    bool no_case;
  };
  const Case cases[] = {
      {"KM > 1000", false},                       // IKM answers it
      {"1000 < KM", false},                       // turned round, then as above
      {"KM >= 1000 AND MARCA = 'FORD'", false},   // an index answers a part
      {"MARCA = 'seat'", true},                   // any case
      {"MARCA = 'SEAT*'", false},                 // leading characters
      {"MARCA = 'se*'", true},
      {"KM < 500 OR CODIGO = 100", false},
      {"MARCA <> 'AUDI' AND NOT (KM = 1000)", false},
  };
  TDataCursor& remote = OpenVehicles();
  bool some_level_two = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TFilter* local_filter = AddText(*local_cursor_, c.text, c.no_case);
    local_cursor_->ActivateFilter(local_filter);
    TFilter* remote_filter = AddText(remote, c.text, c.no_case);
    EXPECT_NE(remote_filter->RemoteHandle(), 0);
    EXPECT_EQ(remote_filter->OptimizeLevel(), local_filter->OptimizeLevel());
    some_level_two = some_level_two || remote_filter->OptimizeLevel() == 2;
    remote.ActivateFilter(remote_filter);

    const std::vector<std::int32_t> expected = Codes(*local_cursor_);
    EXPECT_FALSE(expected.empty());
    EXPECT_LT(expected.size(), std::size(kFleet));
    EXPECT_EQ(Codes(remote), expected);
    ExpectSameScan(Backwards(remote), Backwards(*local_cursor_));
    EXPECT_EQ(remote.GetRecordCount(), local_cursor_->GetRecordCount());
    local_cursor_->DropFilter(local_filter);
    remote.DropFilter(remote_filter);
  }
  // The level travels: the server's optimiser answered a filter fully.
  EXPECT_TRUE(some_level_two);
  EXPECT_EQ(Codes(remote), FleetWhere([](const Vehicle&) { return true; }));
}

TEST_F(RemoteFiltersTest, ActivatingDeactivatingAndDroppingChangeTheServersView) {
  TDataCursor& remote = OpenVehicles();
  TDataCursor& other = OpenVehicles();
  const auto all = FleetWhere([](const Vehicle&) { return true; });
  const auto high = FleetWhere([](const Vehicle& v) { return v.km > 1000; });
  const auto ford = FleetWhere([](const Vehicle& v) { return std::string(v.marca) == "FORD"; });
  const auto both = FleetWhere([](const Vehicle& v) { return v.km > 1000 && std::string(v.marca) == "FORD"; });

  TFilter* km = AddText(remote, "KM > 1000");
  TFilter* marca = AddText(remote, "MARCA = 'FORD'");
  EXPECT_EQ(Codes(remote), all);  // added filters are inactive
  EXPECT_NE(km->RemoteHandle(), marca->RemoteHandle());

  remote.ActivateFilter(km);
  EXPECT_EQ(Codes(remote), high);
  EXPECT_EQ(remote.GetRecordCount(), static_cast<std::int64_t>(high.size()));
  remote.ActivateFilter(nullptr);
  EXPECT_EQ(Codes(remote), both);
  EXPECT_EQ(remote.GetRecordCount(), static_cast<std::int64_t>(both.size()));
  remote.DeactivateFilter(km);
  EXPECT_EQ(Codes(remote), ford);
  EXPECT_EQ(remote.GetRecordCount(), static_cast<std::int64_t>(ford.size()));
  // Another cursor's filters are not this cursor's: 10050, nothing changes.
  TFilter* foreign = AddText(other, "KM < 0");
  EXPECT_EQ(ErrorCodeOf([&] { remote.DropFilter(foreign); }), ENGINE_NOSUCHFILTER);
  EXPECT_EQ(ErrorCodeOf([&] { remote.ActivateFilter(foreign); }), ENGINE_NOSUCHFILTER);
  EXPECT_EQ(Codes(remote), ford);
  EXPECT_EQ(Codes(other), all);

  remote.DropFilter(marca);
  EXPECT_EQ(Codes(remote), all);  // km is still there, inactive
  ASSERT_EQ(remote.Filters().size(), 1u);
  remote.ActivateFilter(km);
  EXPECT_EQ(Codes(remote), high);
  remote.DeactivateFilter(nullptr);
  EXPECT_EQ(Codes(remote), all);
  remote.ActivateFilter(nullptr);
  remote.DropFilter(nullptr);
  EXPECT_TRUE(remote.Filters().empty());
  EXPECT_EQ(Codes(remote), all);
  EXPECT_EQ(remote.GetRecordCount(), static_cast<std::int64_t>(all.size()));
}

TEST_F(RemoteFiltersTest, AFilterChangeMovesTheRemoteCursorAsItMovesALocalOne) {
  TDataCursor& remote = OpenVehicles();
  // Both cursors stand on the same record, then the same filter hides it.
  std::vector<std::uint8_t> record = cursor_testing::NewRecord(*local_cursor_);
  for (TDataCursor* cursor : {local_cursor_.get(), &remote}) {
    cursor->SetToBegin();
    for (int i = 0; i < 2; ++i) ASSERT_EQ(cursor->GetNextRecord(record.data()), 0);
    ASSERT_EQ(IntOf(*cursor, record.data(), kCodigo), 20);
  }
  TFilter* local_filter = AddText(*local_cursor_, "KM < 2000");
  TFilter* remote_filter = AddText(remote, "KM < 2000");
  local_cursor_->ActivateFilter(local_filter);
  remote.ActivateFilter(remote_filter);
  ExpectSameScan(Scan(remote, true), Scan(*local_cursor_, true));
  local_cursor_->DropFilter(local_filter);
  remote.DropFilter(remote_filter);
  ExpectSameScan(Scan(remote, false), Scan(*local_cursor_, false));
}

TEST_F(RemoteFiltersTest, AFilterTheServerRefusesLeavesNoStub) {
  TDataCursor& remote = OpenVehicles();
  TFilter* km = AddText(remote, "KM > 1000");
  remote.ActivateFilter(km);
  // A tree naming field 99, which the client does not check but the server
  // does.
  TExpTokenPtr column = NewExpToken();
  column->Kind = ekColumn;
  column->ColumnName = "NOEXISTE";
  column->FieldNumber = 99;
  column->DataType = dtInteger;
  TExpTokenPtr constant = NewExpToken();
  constant->Kind = ekConstant;
  constant->SetIntegerValue(1);
  TExpTokenPtr root = NewExpToken();
  root->Kind = ekBinaryOperator;
  root->OpCode = opEqual;
  root->DataType = dtBoolean;
  root->SetLeft(std::move(column));
  root->SetRight(std::move(constant));
  TFilterSpec spec;
  spec.tree = root.release();
  spec.owns_tree = true;
  EXPECT_EQ(ErrorCodeOf([&] { remote.AddFilter(spec); }), ENGINE_INVALIDFILTER);
  ASSERT_EQ(remote.Filters().size(), 1u);
  EXPECT_EQ(remote.Filters().front().get(), km);
  EXPECT_EQ(Codes(remote), FleetWhere([](const Vehicle& v) { return v.km > 1000; }));

  // Dropping every filter afterwards reaches only what the server has.
  remote.DropFilter(nullptr);
  EXPECT_TRUE(remote.Filters().empty());
  EXPECT_EQ(Codes(remote), FleetWhere([](const Vehicle&) { return true; }));
  TFilter* ford = AddText(remote, "MARCA = 'FORD'");
  remote.ActivateFilter(ford);
  EXPECT_EQ(Codes(remote), FleetWhere([](const Vehicle& v) { return std::string(v.marca) == "FORD"; }));
}

// A filter made active as it is added travels in one request, and the view
// and position are those of adding, then activating; a refused one leaves
// the server's view as it was.
TEST_F(RemoteFiltersTest, AFilterAddedActiveIsOneRequestWithTheViewOfTwoSteps) {
  TDataCursor& remote = OpenVehicles();
  const char* const texts[] = {"KM < 2000", "MARCA = 'FORD'", "KM > 1000 AND MARCA <> 'AUDI'"};
  std::vector<std::uint8_t> record = cursor_testing::NewRecord(*local_cursor_);
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    for (TDataCursor* cursor : {local_cursor_.get(), &remote}) {
      cursor->SetToBegin();
      for (int i = 0; i < 2; ++i) ASSERT_EQ(cursor->GetNextRecord(record.data()), 0);
    }
    TFilterSpec spec;
    spec.text = text;
    spec.estimate_costs = true;
    spec.use_threshold = true;
    spec.activate = true;
    TFilter* local_filter = local_cursor_->AddFilter(spec);
    const TRemoteTraffic before = Remote().RemoteTraffic();
    TFilter* remote_filter = remote.AddFilter(spec);
    const TRemoteTraffic& after = Remote().RemoteTraffic();
    EXPECT_EQ(after.Requests - before.Requests, 1u);
    EXPECT_EQ(after.ByCode[remote::REQUEST_ADDEXPRFILTER] - before.ByCode[remote::REQUEST_ADDEXPRFILTER], 1u);
    EXPECT_TRUE(remote_filter->Active());
    EXPECT_EQ(remote_filter->OptimizeLevel(), local_filter->OptimizeLevel());
    EXPECT_EQ(remote.GetRecordCount(), local_cursor_->GetRecordCount());
    ExpectSameScan(Scan(remote, true), Scan(*local_cursor_, true));
    EXPECT_EQ(Codes(remote), Codes(*local_cursor_));
    local_cursor_->DropFilter(local_filter);
    remote.DropFilter(remote_filter);
  }
  // Refused by the server (a field it does not have): nothing stays.
  TExpTokenPtr column = NewExpToken();
  column->Kind = ekColumn;
  column->ColumnName = "NOEXISTE";
  column->FieldNumber = 99;
  column->DataType = dtInteger;
  TExpTokenPtr constant = NewExpToken();
  constant->Kind = ekConstant;
  constant->SetIntegerValue(1);
  TExpTokenPtr root = NewExpToken();
  root->Kind = ekBinaryOperator;
  root->OpCode = opEqual;
  root->DataType = dtBoolean;
  root->SetLeft(std::move(column));
  root->SetRight(std::move(constant));
  TFilterSpec refused;
  refused.tree = root.release();
  refused.owns_tree = true;
  refused.activate = true;
  EXPECT_EQ(ErrorCodeOf([&] { remote.AddFilter(refused); }), ENGINE_INVALIDFILTER);
  EXPECT_TRUE(remote.Filters().empty());
  EXPECT_EQ(Codes(remote), FleetWhere([](const Vehicle&) { return true; }));
}

TEST_F(RemoteFiltersTest, CallbackFiltersAskTheClientAboutEachRecord) {
  TDataCursor& remote = OpenVehicles();
  int dummy_data = 0;
  std::vector<std::int32_t> asked;
  TFilterSpec spec;
  spec.callback_data = &dummy_data;
  spec.after_others = true;
  spec.callback = [&](void* data, TDataCursor& cursor, const std::uint8_t* record, std::int32_t record_no) {
    EXPECT_EQ(data, &dummy_data);
    EXPECT_EQ(&cursor, &remote);
    asked.push_back(record_no);
    return IntOf(cursor, record, kKm) % 1000 == 0;
  };
  TFilter* callback = remote.AddFilter(spec);
  EXPECT_EQ(callback->OptimizeLevel(), 0);
  EXPECT_NE(callback->RemoteHandle(), 0);
  remote.ActivateFilter(callback);
  const auto round = FleetWhere([](const Vehicle& v) { return v.km % 1000 == 0; });
  EXPECT_EQ(Codes(remote), round);
  EXPECT_EQ(remote.GetRecordCount(), static_cast<std::int64_t>(round.size()));
  // Every record was asked about once, by its record number.
  std::sort(asked.begin(), asked.end());
  std::vector<std::int32_t> slots(std::size(kFleet));
  std::iota(slots.begin(), slots.end(), 1);
  EXPECT_EQ(asked, slots);

  // Behind an active expression filter it is asked only about the records
  // that one let through.
  remote.DeactivateFilter(callback);
  TFilter* high = AddText(remote, "KM > 1000");
  remote.ActivateFilter(high);
  asked.clear();
  remote.ActivateFilter(callback);
  EXPECT_EQ(Codes(remote), FleetWhere([](const Vehicle& v) { return v.km > 1000 && v.km % 1000 == 0; }));
  std::vector<std::int32_t> high_slots;
  for (std::size_t i = 0; i < std::size(kFleet); ++i) {
    if (kFleet[i].km > 1000) high_slots.push_back(static_cast<std::int32_t>(i) + 1);
  }
  std::sort(asked.begin(), asked.end());
  EXPECT_EQ(asked, high_slots);
}

}  // namespace
}  // namespace engine::remote_testing
