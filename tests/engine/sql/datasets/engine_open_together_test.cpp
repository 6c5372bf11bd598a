// Opening many tables together over a remote session: the server opens them
// in one request and each table's own open takes what it prepared. The
// tables read exactly as when opened one by one (rows, order, index); a
// table the server cannot open fails on its own open with the usual error;
// a second cursor on a table whose prepared open is still waiting, or a
// table opened for another index, opens as usual; and nothing prepared is
// left on the server.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/remote/protocol.h"
#include "engine/sql/datasets/engine_database.h"
#include "engine/sql/datasets/engine_query.h"
#include "engine/sql/datasets/engine_session.h"
#include "engine/sql/datasets/engine_table.h"
#include "tests/engine/core/remote/remote_fixture.h"

namespace engine::remote_testing {
namespace {

class EngineOpenTogetherTest : public RemoteFixture {
 protected:
  void SetUp() override {
    RemoteFixture::SetUp();
    InitializeEngine();
    MakeVehicles(6);
    CreateLocal("FLOTA2", cursor_testing::VehiclesTable());
    {
      auto cursor = OpenLocal("FLOTA2");
      for (std::int32_t codigo = 11; codigo <= 14; ++codigo) AppendVehicle(*cursor, codigo);
    }
    StartServer();
    session_.SetSessionName("SesionJunta");
    session_.SetSessionType(TEngineSessionType::stRemote);
    session_.SetRemotePort(static_cast<std::int32_t>(server_->Port()));
    session_.SetRemoteUser(kRemoteUser);
    session_.SetRemotePassword(kRemotePassword);
    database_.SetSessionName("SesionJunta");
    database_.SetDatabaseName(kRemoteDatabase);
    database_.SetKeepConnection(true);
    database_.Open();
  }
  void TearDown() override {
    session_.Close();
    FinalizeEngine();
    RemoteFixture::TearDown();
  }

  void Place(TEngineTable& table, const char* name, const char* index) {
    table.SetSessionName("SesionJunta");
    table.SetDatabaseName(kRemoteDatabase);
    table.SetTableName(name);
    table.SetIndexName(index);
  }
  // CODIGO of every row from the first, and the row the table stood on.
  static std::vector<std::int32_t> OpenTogetherRows(TEngineTable& table) {
    std::vector<std::int32_t> rows{static_cast<std::int32_t>(table.FieldByName("CODIGO").AsInteger())};
    for (table.First(); !table.Eof(); table.Next())
      rows.push_back(static_cast<std::int32_t>(table.FieldByName("CODIGO").AsInteger()));
    return rows;
  }
  const TRemoteTraffic& Traffic() { return session_.EngineSession().RemoteTraffic(); }

  TEngineSession session_;
  TEngineDatabase database_;
};

TEST_F(EngineOpenTogetherTest, TablesOpenAsOneByOneInOneRequestAndAMissingOneFailsOnItsOwn) {
  // The same three tables opened one by one, then together.
  struct TOpened {
    std::vector<std::vector<std::int32_t>> rows;
    int failure = 0;
    std::uint64_t opens = 0;
    std::uint64_t index_changes = 0;
    std::uint64_t first_reads = 0;
  };
  const auto run = [&](bool together) {
    TEngineTable by_km, second, missing;
    Place(by_km, "VEHICULOS", "IKMDESC");
    Place(second, "FLOTA2", "");
    Place(missing, "NOHAY", "");
    TOpened opened;
    const TRemoteTraffic before = Traffic();
    const auto open_one = [&](TEngineTable& table) {
      try {
        table.Open();
      } catch (const EEngineError& e) {
        opened.failure = e.ErrorCode();
      }
    };
    if (together) {
      TEngineTable::OpenTogether({&by_km, &second, &missing}, open_one);
    } else {
      for (TEngineTable* table : {&by_km, &second, &missing}) open_one(*table);
    }
    const TRemoteTraffic& after = Traffic();
    // The lot's open may ride in one batch with the frees queued before it.
    opened.opens = after.ByCode[remote::REQUEST_OPENCURSOR] - before.ByCode[remote::REQUEST_OPENCURSOR] +
                   after.ByCode[remote::REQUEST_OPENCURSORS] - before.ByCode[remote::REQUEST_OPENCURSORS] +
                   after.ByCode[remote::REQUEST_BATCH] - before.ByCode[remote::REQUEST_BATCH];
    opened.index_changes = after.ByCode[remote::REQUEST_SETINDEXNAME] - before.ByCode[remote::REQUEST_SETINDEXNAME];
    opened.first_reads = after.ByCode[remote::REQUEST_GETNEXTRECORD] - before.ByCode[remote::REQUEST_GETNEXTRECORD];
    EXPECT_FALSE(missing.Active());
    opened.rows = {OpenTogetherRows(by_km), OpenTogetherRows(second)};
    EXPECT_EQ(by_km.IndexName(), "IKMDESC");
    return opened;
  };
  const TOpened alone = run(false);
  const TOpened together = run(true);
  EXPECT_EQ(together.rows, alone.rows);
  // KM is (codigo * 37) % 1000: descending, 6 first; the table stands on it.
  EXPECT_EQ(alone.rows[0], (std::vector<std::int32_t>{6, 6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(alone.rows[1], (std::vector<std::int32_t>{11, 11, 12, 13, 14}));
  EXPECT_NE(alone.failure, 0);
  EXPECT_EQ(together.failure, alone.failure);
  // One by one: three opens, the index and each table's first row;
  // together: one request for the lot (first rows included) and the
  // missing table's own open, which reports its error.
  EXPECT_EQ(alone.opens, 3u);
  EXPECT_EQ(alone.index_changes, 1u);
  EXPECT_EQ(alone.first_reads, 2u);
  EXPECT_EQ(together.opens, 2u);
  EXPECT_EQ(together.index_changes, 0u);
  EXPECT_EQ(together.first_reads, 0u);
}

TEST_F(EngineOpenTogetherTest, AnotherOpenOfAWaitingTableOpensAsUsualAndNothingPreparedStays) {
  TEngineTable skipped, by_km_desc, other_order;
  Place(skipped, "FLOTA2", "");
  Place(by_km_desc, "VEHICULOS", "IKMDESC");
  Place(other_order, "VEHICULOS", "IMARCAKM");
  TEngineTable::OpenTogether({&skipped, &by_km_desc}, [&](TEngineTable& table) {
    // FLOTA2 is not opened after all; instead, before VEHICULOS takes its
    // prepared open, another table of VEHICULOS opens in another order.
    if (&table == &skipped) {
      other_order.Open();
      return;
    }
    table.Open();
  });
  EXPECT_FALSE(skipped.Active());
  // MARCA is "M" + codigo % 7 and KM (codigo * 37) % 1000: 1..6 both ways.
  EXPECT_EQ(OpenTogetherRows(other_order), (std::vector<std::int32_t>{1, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(OpenTogetherRows(by_km_desc), (std::vector<std::int32_t>{6, 6, 5, 4, 3, 2, 1}));
  by_km_desc.Close();
  other_order.Close();
  // Nothing prepared stayed open on the server: a second workstation has
  // both tables to itself.
  std::unique_ptr<TDataSession> b = NewClient();
  TDataDirectory* b_database = b->OpenDirectory(kRemoteDatabase, "");
  ASSERT_NE(b_database, nullptr);
  for (const char* name : {"FLOTA2", "VEHICULOS"}) {
    TDataCursor exclusive(*b_database);
    exclusive.SetTableName(name);
    exclusive.SetExclusive(true);
    EXPECT_NO_THROW(exclusive.Open()) << name;
  }
  // While A holds VEHICULOS, B cannot have it to itself (the check bites).
  by_km_desc.Open();
  TDataCursor exclusive(*b_database);
  exclusive.SetTableName("VEHICULOS");
  exclusive.SetExclusive(true);
  EXPECT_THROW(exclusive.Open(), EEngineError);
}

// A query over a remote table: its cursor opens already in the order it
// reads and its WHERE filter goes active with its first block (the table is
// not held otherwise: the open goes first), so neither the order nor the
// filter costs a request of its own, nor does the free; the rows are the
// query's.
TEST_F(EngineOpenTogetherTest, AQuerysOpenAndFilterAskNoMoreThanNeeded) {
  TEngineQuery query;
  query.SetSessionName("SesionJunta");
  query.SetDatabaseName(kRemoteDatabase);
  query.SQL().SetText("Select Codigo Into Memory T from VEHICULOS Where Km > 100 Order By Codigo");
  const TRemoteTraffic before = Traffic();
  query.Open();
  const TRemoteTraffic& after = Traffic();
  const auto sent = [&](std::uint16_t code) { return after.ByCode[code] - before.ByCode[code]; };
  EXPECT_EQ(sent(remote::REQUEST_OPENCURSOR), 1u);
  EXPECT_EQ(sent(remote::REQUEST_SETINDEXNAME), 0u);
  EXPECT_EQ(sent(remote::REQUEST_ADDEXPRFILTER), 0u);
  EXPECT_EQ(sent(remote::REQUEST_ACTIVATEFILTER), 0u);
  EXPECT_EQ(sent(remote::REQUEST_QUERYBLOCK), 1u);
  EXPECT_EQ(sent(remote::REQUEST_FREECURSOR), 0u);
  EXPECT_EQ(after.Requests - before.Requests, 2u);
  std::vector<std::int32_t> rows;
  for (query.First(); !query.Eof(); query.Next())
    rows.push_back(static_cast<std::int32_t>(query.FieldByName("CODIGO").AsInteger()));
  // KM: 37, 74, 111, 148, 185, 222.
  EXPECT_EQ(rows, (std::vector<std::int32_t>{3, 4, 5, 6}));
}

}  // namespace
}  // namespace engine::remote_testing
