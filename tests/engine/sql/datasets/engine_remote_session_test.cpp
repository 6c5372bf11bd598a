// The dataset components over a remote session: a named session of type
// stRemote logs in to a server started in this process, a database
// component opens the server's "DbGarvento", and tables and queries read
// the rows the server's folder holds. An encrypted table opens once the
// session was given its password, which travels to the server session.
#include <gtest/gtest.h>

#include <atomic>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/maintenance/create_table.h"
#include "engine/core/remote/client.h"
#include "engine/core/remote/protocol.h"
#include "engine/sql/datasets/engine_database.h"
#include "engine/sql/datasets/engine_query.h"
#include "engine/sql/datasets/engine_session.h"
#include "engine/sql/datasets/engine_table.h"
#include "engine/sql/datasets/filter_group.h"
#include "tests/engine/core/cursor_fixture.h"
#include "tests/engine/core/remote/remote_fixture.h"

namespace engine::remote_testing {
namespace {

constexpr const char* kTablePassword = "llave-tabla";

class EngineRemoteSessionTest : public RemoteFixture {
 protected:
  void SetUp() override {
    RemoteFixture::SetUp();
    InitializeEngine();
    MakeVehicles(6);
    StartServer();
    session_.SetSessionName("SesionRemota");
    session_.SetSessionType(TEngineSessionType::stRemote);
    session_.SetRemotePort(static_cast<std::int32_t>(server_->Port()));
    session_.SetRemoteUser(kRemoteUser);
    session_.SetRemotePassword(kRemotePassword);
    database_.SetSessionName("SesionRemota");
    database_.SetDatabaseName(kRemoteDatabase);
  }
  void TearDown() override {
    session_.Close();
    FinalizeEngine();
    RemoteFixture::TearDown();
  }

  // Logs in (opens the remote database) and opens `table` on the server's
  // VEHICULOS.
  void OpenVehicles(TEngineTable& table) {
    database_.Open();
    table.SetSessionName("SesionRemota");
    table.SetDatabaseName(kRemoteDatabase);
    table.SetTableName("VEHICULOS");
    table.Open();
  }

  template <typename TDataSetT>
  static std::vector<std::string> Rows(TDataSetT& dataset) {
    std::vector<std::string> rows;
    for (dataset.First(); !dataset.Eof(); dataset.Next())
      rows.push_back(std::to_string(dataset.FieldByName("CODIGO").AsInteger()) + " " +
                     dataset.FieldByName("MARCA").AsString());
    return rows;
  }
  // What MakeVehicles wrote for CODIGO first..last.
  static std::vector<std::string> Expected(int first, int last) {
    std::vector<std::string> rows;
    for (int codigo = first; codigo <= last; ++codigo)
      rows.push_back(std::to_string(codigo) + " M" + std::to_string(codigo % 7));
    return rows;
  }

  TEngineSession session_;
  TEngineDatabase database_;
};

// Both remote types: a local network sends plain bodies, the Internet type
// compressed ones.
TEST_F(EngineRemoteSessionTest, TableAndQueryReadTheServersRows) {
  for (const TEngineRemoteType type : {TEngineRemoteType::rtLAN, TEngineRemoteType::rtInternet}) {
    SCOPED_TRACE(type == TEngineRemoteType::rtLAN ? "LAN" : "Internet");
    session_.Close();
    session_.SetRemoteType(type);
    database_.Open();
    ASSERT_TRUE(session_.Active());
    EXPECT_TRUE(session_.EngineSession().LoggedIn());
    EXPECT_EQ(session_.EngineSession().NoCompression(), type == TEngineRemoteType::rtLAN);

    TEngineTable table;
    table.SetSessionName("SesionRemota");
    table.SetDatabaseName(kRemoteDatabase);
    table.SetTableName("VEHICULOS");
    table.Open();
    EXPECT_EQ(Rows(table), Expected(1, 6));
    table.Close();

    TEngineQuery query;
    query.SetSessionName("SesionRemota");
    query.SetDatabaseName(kRemoteDatabase);
    query.SQL().SetText("Select Codigo, Marca Into Memory T from VEHICULOS Where Codigo > 2 Order By Codigo");
    query.Open();
    EXPECT_EQ(Rows(query), Expected(3, 6));
    query.Close();
  }
}

TEST_F(EngineRemoteSessionTest, ClosingEndsTheServerSessionAndReopeningLogsInAgain) {
  database_.Open();
  session_.Close();
  EXPECT_FALSE(database_.Connected());
  database_.Open();
  TEngineQuery query;
  query.SetSessionName("SesionRemota");
  query.SetDatabaseName(kRemoteDatabase);
  query.SQL().SetText("Select Codigo, Marca Into Memory T from VEHICULOS Where Codigo = 5");
  query.Open();
  EXPECT_EQ(Rows(query), Expected(5, 5));
}

TEST_F(EngineRemoteSessionTest, RefusedLoginAsksOnRemoteLoginThenGivesUp) {
  session_.SetRemotePassword("otra");
  int asked = 0;
  session_.OnRemoteLogin = [&asked](TEngineSession&, std::string& user, std::string& password) {
    ++asked;
    if (asked > 1) return false;  // the user cancels the second prompt
    user = kRemoteUser;
    password = kRemotePassword;
    return true;
  };
  database_.Open();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(session_.EngineSession().LoggedIn());
  database_.Close();
  session_.Close();

  // Wrong again, and this time the prompt is cancelled: nothing stays open.
  EXPECT_THROW(database_.Open(), remote::ERemoteLoginAborted);
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(session_.Active());
  EXPECT_FALSE(database_.Connected());
}

TEST_F(EngineRemoteSessionTest, EncryptedTableOpensWithTheSessionsPassword) {
  TCreateTableParams params = cursor_testing::VehiclesTable();
  params.encrypted = true;
  params.password = kTablePassword;
  local_->AddPassword(kTablePassword);
  CreateLocal("CIFRADA", params);
  {
    auto local = OpenLocal("CIFRADA");
    AppendVehicle(*local, 4);
  }
  session_.AddPassword(kTablePassword);
  database_.Open();
  TEngineQuery query;
  query.SetSessionName("SesionRemota");
  query.SetDatabaseName(kRemoteDatabase);
  query.SQL().SetText("Select Codigo, Marca Into Memory T from CIFRADA");
  query.Open();
  EXPECT_EQ(Rows(query), Expected(4, 4));
}

// Locate over the network finds the row through the cursor (the keys as a
// search filter): the last of 2,000 rows costs a few round trips, not one
// per row before it; the row found is the one the walk finds (the first in
// the current order, under the dataset's own filter), and the search's
// filter is gone once Locate returns.
TEST_F(EngineRemoteSessionTest, LocateFindsTheRowWithoutReadingTheRowsBeforeIt) {
  {
    auto local = OpenLocal("VEHICULOS");
    for (std::int32_t codigo = 7; codigo <= 2000; ++codigo) AppendVehicle(*local, codigo);
  }
  TEngineTable table;
  OpenVehicles(table);
  auto codigo = [&] { return table.FieldByName("CODIGO").AsInteger(); };
  const TRemoteTraffic& traffic = session_.EngineSession().RemoteTraffic();

  const std::uint64_t before = traffic.Requests;
  ASSERT_TRUE(table.Locate("CODIGO", TValue(1999)));
  EXPECT_EQ(codigo(), 1999);
  EXPECT_LT(traffic.Requests - before, 20u);

  ASSERT_TRUE(table.Locate("MARCA", TValue("M3")));  // several rows match
  EXPECT_EQ(codigo(), 3);
  ASSERT_TRUE(table.Locate("MARCA;CODIGO", {TValue("M3"), TValue(1998)}));
  EXPECT_EQ(codigo(), 1998);
  EXPECT_FALSE(table.Locate("CODIGO", TValue(5000)));
  EXPECT_EQ(codigo(), 1998);
  EXPECT_FALSE(table.Locate("MARCA", TValue("M'3")));  // a quote is a character of the key
  EXPECT_TRUE(table.Locate("MARCA", TValue("m3"), loCaseInsensitive));
  EXPECT_EQ(codigo(), 3);

  table.SetFilter("CODIGO > 10");
  table.SetFiltered(true);
  ASSERT_TRUE(table.Locate("MARCA", TValue("M3")));
  EXPECT_EQ(codigo(), 17);
  table.Next();
  EXPECT_EQ(codigo(), 18);
  EXPECT_FALSE(table.Locate("CODIGO", TValue(4)));  // hidden by the filter
  EXPECT_EQ(codigo(), 18);
}

// A query's walk over the network reads the accepted records a block per
// request, not one per record, its first block's request also sets the
// cursor on the first record, and the source's cursor goes with one free,
// or with the block that ends the view (the server frees it): 2,000 rows (and the 286 a WHERE keeps,
// filtered by the server) cost a few requests, and the rows, their order and
// an aggregate are those the walk gives.
TEST_F(EngineRemoteSessionTest, QueryWalkReadsTheRecordsInBlocks) {
  {
    auto local = OpenLocal("VEHICULOS");
    for (std::int32_t codigo = 7; codigo <= 2000; ++codigo) AppendVehicle(*local, codigo);
  }
  database_.Open();
  const TRemoteTraffic& traffic = session_.EngineSession().RemoteTraffic();
  struct TCasoBloques {
    const char* sql;
    int first, last, step;
    std::uint64_t frees;  // one result block: the server frees the cursor with it
  };
  const TCasoBloques casos[] = {
      // 2,000 narrow rows fit the walk's first block: freed with it.
      {"Select Codigo, Marca Into Memory T from VEHICULOS", 1, 2000, 1, 0},
      {"Select * Into Memory T from VEHICULOS Where Marca = 'M3'", 3, 2000, 7, 0},
      {"Select Codigo, Marca Into Memory T from VEHICULOS Where Codigo > 5000", 1, 0, 1, 0},
  };
  for (const TCasoBloques& caso : casos) {
    SCOPED_TRACE(caso.sql);
    std::vector<std::string> esperadas;
    for (int codigo = caso.first; codigo <= caso.last; codigo += caso.step)
      esperadas.push_back(std::to_string(codigo) + " M" + std::to_string(codigo % 7));
    const std::uint64_t before = traffic.Requests;
    TEngineQuery query;
    query.SetSessionName("SesionRemota");
    query.SetDatabaseName(kRemoteDatabase);
    query.SQL().SetText(caso.sql);
    const std::uint64_t al_principio = traffic.ByCode[remote::REQUEST_SETTOBEGIN];
    const std::uint64_t cierres = traffic.ByCode[remote::REQUEST_CLOSECURSOR];
    const std::uint64_t liberados = traffic.ByCode[remote::REQUEST_FREECURSOR];
    query.Open();
    const std::uint64_t peticiones = traffic.Requests - before;
    EXPECT_LE(peticiones, 9u);
    // The first block's request sets the cursor on the first record; the
    // source's cursor is closed by its free (or freed with its last block).
    EXPECT_EQ(traffic.ByCode[remote::REQUEST_SETTOBEGIN], al_principio);
    EXPECT_EQ(traffic.ByCode[remote::REQUEST_CLOSECURSOR], cierres);
    EXPECT_EQ(traffic.ByCode[remote::REQUEST_FREECURSOR], liberados + caso.frees);
    EXPECT_EQ(Rows(query), esperadas);
  }
  TEngineQuery suma;
  suma.SetSessionName("SesionRemota");
  suma.SetDatabaseName(kRemoteDatabase);
  suma.SQL().SetText("Select Sum(Km) as TOTAL Into Memory S from VEHICULOS Where Codigo <= 1000");
  suma.Open();
  std::int64_t total = 0;
  for (std::int32_t codigo = 1; codigo <= 1000; ++codigo) total += (codigo * 37) % 1000;
  EXPECT_EQ(static_cast<std::int64_t>(suma.FieldByName("TOTAL").AsFloat()), total);
}

// A table's First over the network is one request: the step's position
// prefix puts the server's cursor before the first record, no SETTOBEGIN
// goes ahead; it finds the first row from anywhere, under the dataset's
// filter too, and the next rows follow it.
TEST_F(EngineRemoteSessionTest, FirstIsOneRequestFromAnywhere) {
  TEngineTable table;
  OpenVehicles(table);
  auto codigo = [&] { return table.FieldByName("CODIGO").AsInteger(); };
  const TRemoteTraffic& traffic = session_.EngineSession().RemoteTraffic();
  const std::uint64_t al_principio = traffic.ByCode[remote::REQUEST_SETTOBEGIN];
  table.Last();
  ASSERT_EQ(codigo(), 6);
  const std::uint64_t before = traffic.Requests;
  table.First();
  EXPECT_EQ(codigo(), 1);
  EXPECT_EQ(traffic.Requests - before, 1u);
  table.Next();
  EXPECT_EQ(codigo(), 2);
  table.Next();
  table.First();
  EXPECT_EQ(codigo(), 1);
  EXPECT_EQ(Rows(table), Expected(1, 6));
  table.SetFilter("CODIGO > 3");
  table.SetFiltered(true);
  table.First();
  EXPECT_EQ(codigo(), 4);
  EXPECT_EQ(Rows(table), Expected(4, 6));
  EXPECT_EQ(traffic.ByCode[remote::REQUEST_SETTOBEGIN], al_principio);
}

// A grid's rows over the network: a screenful comes in one block (a couple
// of requests, not a few per row) and the dataset stays on its row without
// asking the server. The rows read ahead are dropped by any other call of
// the dataset (here its own post) and, for another workstation's write, by
// the first reply that reports it (here the refresh).
TEST_F(EngineRemoteSessionTest, GridRowsComeInBlocksAndTheCurrentRowStays) {
  {
    auto local = OpenLocal("VEHICULOS");
    for (std::int32_t codigo = 7; codigo <= 300; ++codigo) AppendVehicle(*local, codigo);
  }
  TEngineTable table;
  OpenVehicles(table);
  table.Next();
  table.Next();
  ASSERT_EQ(table.FieldByName("CODIGO").AsInteger(), 3);
  const std::size_t codigo = static_cast<std::size_t>(table.FieldByName("CODIGO").Index());
  const std::size_t marca = static_cast<std::size_t>(table.FieldByName("MARCA").Index());
  TRecordBuffer row;
  auto read = [&](std::int64_t n) {
    EXPECT_TRUE(table.ReadRow(n, row)) << n;
    return std::to_string(row[codigo].Integer()) + " " + row[marca].String();
  };
  const TRemoteTraffic& traffic = session_.EngineSession().RemoteTraffic();

  std::uint64_t before = traffic.Requests;
  for (std::int64_t n = 0; n < 35; ++n) EXPECT_EQ(read(n), Expected(1, 300)[static_cast<std::size_t>(n)]);
  EXPECT_LE(traffic.Requests - before, 3u);
  before = traffic.Requests;
  for (std::int64_t n = 35; n < 120; ++n) EXPECT_EQ(read(n), Expected(1, 300)[static_cast<std::size_t>(n)]);
  EXPECT_LE(traffic.Requests - before, 8u);
  before = traffic.Requests;
  EXPECT_EQ(read(299), "300 M6");
  EXPECT_EQ(read(250), "251 M6");
  EXPECT_EQ(read(249), "250 M5");
  EXPECT_LE(traffic.Requests - before, 4u);
  EXPECT_FALSE(table.ReadRow(300, row));
  EXPECT_EQ(table.FieldByName("CODIGO").AsInteger(), 3);
  EXPECT_EQ(table.RecNo(), 3);
  table.Next();
  EXPECT_EQ(table.FieldByName("CODIGO").AsInteger(), 4);
  table.Prior();
  table.Prior();
  EXPECT_EQ(table.FieldByName("CODIGO").AsInteger(), 2);
  // The row stood on is edited from the record as it is stored.
  table.Edit();
  table.FieldByName("MARCA").SetAsString("Propia");
  table.Post();
  EXPECT_EQ(read(1), "2 Propia");

  // Another workstation writes: the refresh's reply reports it.
  EXPECT_EQ(read(11), "12 M5");
  {
    TDataCursor& station = OpenRemote("VEHICULOS");
    ASSERT_TRUE(station.SetToRecordNumber(12));
    std::vector<std::uint8_t> record = cursor_testing::NewRecord(station);
    cursor_testing::Check(station.GetCurrentRecord(record.data()));
    cursor_testing::Check(station.GetCurrentRecord(record.data(), true));
    cursor_testing::PutString(station, record, cursor_testing::kMarca, "Vecina");
    station.ModifyRecord(record.data());
  }
  table.Refresh();
  EXPECT_EQ(read(11), "12 Vecina");
  EXPECT_EQ(table.FieldByName("CODIGO").AsInteger(), 2);
}

// Two grids on one dataset, each asking the count and the current row
// before it paints: the rows read ahead serve both (one block request), as
// the count and the row number only look; a filter that changes the view
// reads its rows anew, each way.
TEST_F(EngineRemoteSessionTest, TheCountAndTheRowNumberKeepTheRowsReadAhead) {
  {
    auto local = OpenLocal("VEHICULOS");
    for (std::int32_t codigo = 7; codigo <= 300; ++codigo) AppendVehicle(*local, codigo);
  }
  TEngineTable table;
  OpenVehicles(table);
  const std::size_t codigo = static_cast<std::size_t>(table.FieldByName("CODIGO").Index());
  const std::size_t marca = static_cast<std::size_t>(table.FieldByName("MARCA").Index());
  TRecordBuffer row;
  const TRemoteTraffic& traffic = session_.EngineSession().RemoteTraffic();
  // A grid's paint: the count, the current row, then a screenful of rows.
  auto paint = [&] {
    std::vector<std::string> rows;
    const std::int64_t count = table.RecordCount();
    EXPECT_GE(table.RecNo(), 1);
    for (std::int64_t n = 0; n < std::min<std::int64_t>(count, 25); ++n) {
      EXPECT_TRUE(table.ReadRow(n, row)) << n;
      rows.push_back(std::to_string(row[codigo].Integer()) + " " + row[marca].String());
    }
    return rows;
  };
  auto screenful = [](std::vector<std::string> rows) {
    rows.resize(25);
    return rows;
  };
  std::uint64_t before = traffic.Requests;
  const std::vector<std::string> first = paint();
  EXPECT_LE(traffic.Requests - before, 2u);
  EXPECT_EQ(first, screenful(Expected(1, 300)));
  before = traffic.Requests;
  EXPECT_EQ(paint(), first);
  EXPECT_EQ(traffic.Requests - before, 0u);

  table.SetFilter("CODIGO > 100");
  table.SetFiltered(true);
  before = traffic.Requests;
  const std::vector<std::string> filtered = paint();
  EXPECT_LE(traffic.Requests - before, 2u);
  EXPECT_EQ(filtered, screenful(Expected(101, 300)));

  // A change of the view reads the rows anew.
  table.SetFiltered(false);
  before = traffic.Requests;
  EXPECT_EQ(paint(), first);
  EXPECT_LE(traffic.Requests - before, 2u);
  EXPECT_GE(traffic.Requests - before, 1u);
}

// A dataset on the fixture's remote database through the session `sesion`.
std::unique_ptr<TEngineTable> RemoteCloseTestTable(const std::string& sesion, const std::string& base) {
  auto table = std::make_unique<TEngineTable>();
  table->SetSessionName(sesion);
  table->SetDatabaseName(base);
  table->SetTableName("VEHICULOS");
  return table;
}

// Closing a session over a server ends with its logout, which closes there
// everything the session holds: the tables' own closes (with their filters,
// the edit and record lock one holds, and the database) send nothing,
// instead of two requests or more per table. What it held is free for a second workstation
// at once: the whole table exclusively and the row it had locked; the row it
// posted stays.
TEST_F(EngineRemoteSessionTest, ClosingTheSessionClosesItsTablesWithTheLogoutAlone) {
  database_.Open();
  std::vector<std::unique_ptr<TEngineTable>> tables;
  for (int i = 0; i < 6; ++i) {
    tables.push_back(RemoteCloseTestTable("SesionRemota", kRemoteDatabase));
    tables.back()->Open();
  }
  tables[1]->SetFilter("CODIGO > 2");
  tables[1]->SetFiltered(true);
  tables[1]->First();
  tables[2]->Append();
  tables[2]->FieldByName("CODIGO").SetAsInteger(7);
  tables[2]->FieldByName("MARCA").SetAsString("M0");
  tables[2]->Post();
  tables[3]->First();
  tables[3]->Edit();  // holds the first row's lock
  const TRemoteTraffic before = session_.RemoteTraffic();
  session_.Close();
  const TRemoteTraffic after = session_.RemoteTraffic();
  std::string sent;
  for (std::size_t code = 0; code < TRemoteTraffic::kCodes; ++code) {
    if (after.ByCode[code] != before.ByCode[code]) sent += remote::GetRequestName(static_cast<std::uint16_t>(code)) + " ";
  }
  // The logout, and the edited row read back by the dataset's cancel.
  EXPECT_EQ(sent, "REQUEST_LOGOUT REQUEST_GETCURRECORD ");
  EXPECT_EQ(after.Requests - before.Requests, 2u) << sent;
  for (const auto& table : tables) EXPECT_FALSE(table->Active());

  // The second workstation.
  TEngineSession other;
  other.SetSessionName("SesionB");
  other.SetSessionType(TEngineSessionType::stRemote);
  other.SetRemotePort(static_cast<std::int32_t>(server_->Port()));
  other.SetRemoteUser(kRemoteUser);
  other.SetRemotePassword(kRemotePassword);
  TEngineDatabase base;
  base.SetSessionName("SesionB");
  base.SetDatabaseName(kRemoteDatabase);
  base.Open();
  std::unique_ptr<TEngineTable> whole = RemoteCloseTestTable("SesionB", kRemoteDatabase);
  whole->SetExclusive(true);
  whole->Open();
  whole->First();
  whole->Edit();
  whole->FieldByName("MARCA").SetAsString("B1");
  whole->Post();
  EXPECT_EQ(Rows(*whole), (std::vector<std::string>{"1 B1", "2 M2", "3 M3", "4 M4", "5 M5", "6 M6", "7 M0"}));
  whole->Close();

  // The same session opens and works again after its close.
  database_.Open();
  std::unique_ptr<TEngineTable> again = RemoteCloseTestTable("SesionRemota", kRemoteDatabase);
  again->Open();
  EXPECT_EQ(Rows(*again).front(), "1 B1");
  again->Close();
  other.Close();
}

// A grid showing a few columns of wide records reads only those from a
// server that sends part of each record: the same rows and values, fewer
// bytes, the other fields NULL in those rows. An older server sends whole
// records and the rows are the same. A reader of other fields or of whole
// rows (a text search, a lookup), the current record, an edit and a
// dataset computing fields read whole records.
TEST_F(EngineRemoteSessionTest, GridRowsBringOnlyTheirFieldsWhereTheServerSendsThem) {
  {
    auto local = OpenLocal("VEHICULOS");
    for (std::int32_t codigo = 7; codigo <= 300; ++codigo) AppendVehicle(*local, codigo);
  }
  struct TRows {
    std::vector<std::string> codigo_km;
    std::size_t marca_nulls = 0;
    std::uint64_t bytes = 0;
  };
  // `used` null: whole rows.
  const auto read_rows = [&](TEngineTable& table, const std::vector<const TField*>* used) {
    const std::size_t codigo = static_cast<std::size_t>(table.FieldByName("CODIGO").Index());
    const std::size_t km = static_cast<std::size_t>(table.FieldByName("KM").Index());
    const std::size_t marca = static_cast<std::size_t>(table.FieldByName("MARCA").Index());
    const TRemoteTraffic& traffic = session_.EngineSession().RemoteTraffic();
    const std::uint64_t before = traffic.BytesReceived;
    TRows rows;
    TRecordBuffer row;
    for (std::int64_t n = 0; used != nullptr ? table.ReadRow(n, row, *used) : table.ReadRow(n, row); ++n) {
      rows.codigo_km.push_back(std::to_string(row[codigo].Integer()) + " " + std::to_string(row[km].Integer()));
      rows.marca_nulls += row[marca].IsNull() ? 1 : 0;
    }
    rows.bytes = traffic.BytesReceived - before;
    return rows;
  };
  std::vector<std::string> expected;
  for (std::int32_t codigo = 1; codigo <= 300; ++codigo)
    expected.push_back(std::to_string(codigo) + " " + std::to_string((codigo * 37) % 1000));

  for (const bool new_server : {true, false}) {
    SCOPED_TRACE(new_server ? "new server" : "old server");
    session_.Close();
    server_.reset();
    StartServer([&](remote::TServerOptions& options) {
      if (!new_server) options.version = remote::kBlockFieldsServerVersion - 100;
    });
    session_.SetRemotePort(static_cast<std::int32_t>(server_->Port()));
    TEngineTable table;
    OpenVehicles(table);
    const std::vector<const TField*> grid = {&table.FieldByName("CODIGO"), &table.FieldByName("KM")};
    const std::vector<const TField*> other_grid = {&table.FieldByName("CODIGO"), &table.FieldByName("MARCA")};
    const TRows before_list = read_rows(table, &grid);
    table.SetRowFields("CODIGO;KM");
    const TRows chosen = read_rows(table, &grid);
    EXPECT_EQ(before_list.codigo_km, expected);
    EXPECT_EQ(chosen.codigo_km, expected);
    EXPECT_EQ(before_list.marca_nulls, 0u);
    if (new_server) {
      EXPECT_EQ(chosen.marca_nulls, expected.size());
      EXPECT_LT(chosen.bytes, before_list.bytes);
    } else {
      EXPECT_EQ(chosen.marca_nulls, 0u);
      EXPECT_EQ(chosen.bytes, before_list.bytes);
    }
    // Readers of a field outside the list, or of whole rows, get it.
    const TRows whole = read_rows(table, nullptr);
    EXPECT_EQ(whole.codigo_km, expected);
    EXPECT_EQ(whole.marca_nulls, 0u);
    EXPECT_EQ(read_rows(table, &other_grid).marca_nulls, 0u);
    EXPECT_EQ(table.Lookup("CODIGO", {TValue(std::int32_t{17})}, "MARCA").String(), "M3");
    // The current record is whole, and so is the edit that starts from it.
    table.First();
    table.Next();
    EXPECT_EQ(table.FieldByName("MARCA").AsString(), "M2");
    table.Edit();
    table.FieldByName("KM").SetAsInteger(5);
    table.Post();
    EXPECT_EQ(table.FieldByName("MARCA").AsString(), "M2");
    const TRows again = read_rows(table, &grid);
    EXPECT_EQ(again.codigo_km[1], "2 5");
    EXPECT_EQ(again.marca_nulls, new_server ? expected.size() : 0u);
    table.Edit();
    table.FieldByName("KM").SetAsInteger(74);
    table.Post();
    // A handler computing fields may read any field: whole records.
    table.OnCalcFields = [](TDataSet&) {};
    table.Refresh();
    EXPECT_EQ(read_rows(table, &grid).marca_nulls, 0u);
    table.Close();
  }
}

// A grid's rows of a few fields of wide records come as many to a request
// as narrow ones: a block is sized by the bytes it carries, not by the
// whole record.
TEST_F(EngineRemoteSessionTest, GridRowsOfFewFieldsOfWideRecordsComeInFullBlocks) {
  CreateLocal("ANCHA", cursor_testing::WideCodedTable());
  constexpr std::int64_t kRows = 400;
  cursor_testing::AppendCodedRows(*OpenLocal("ANCHA"), kRows, [](std::int32_t) { return std::string("nota"); });
  database_.Open();
  TEngineTable table;
  table.SetSessionName("SesionRemota");
  table.SetDatabaseName(kRemoteDatabase);
  table.SetTableName("ANCHA");
  table.Open();
  table.SetRowFields("CODIGO");
  const std::vector<const TField*> grid = {&table.FieldByName("CODIGO")};
  const std::size_t codigo = static_cast<std::size_t>(table.FieldByName("CODIGO").Index());
  const std::size_t nota = static_cast<std::size_t>(table.FieldByName("NOTA2").Index());
  const TRemoteTraffic& traffic = session_.EngineSession().RemoteTraffic();
  const auto blocks = [&] {
    return traffic.ByCode[remote::REQUEST_READRECORDBLOCK] + traffic.ByCode[remote::REQUEST_READABSOLUTERECORDBLOCK];
  };
  const std::uint64_t before = blocks();
  TRecordBuffer row;
  std::int64_t n = 0;
  for (; table.ReadRow(n, row, grid); ++n) {
    EXPECT_EQ(row[codigo].Integer(), n + 1);
    EXPECT_TRUE(row[nota].IsNull());
  }
  EXPECT_EQ(n, kRows);
  // Whole records of 10 KB would be 25 to a block (16 blocks or more); the
  // chosen field's bytes take the most rows a block holds, 40.
  EXPECT_LE(blocks() - before, static_cast<std::uint64_t>(kRows / 40 + 1));
  table.Close();
}

// A query's walk of many narrow rows: its blocks grow while it goes on (by
// the bytes they carry and the records they fill, not by a count of rows),
// so four times the rows cost one block more, not four times the blocks.
// Rows and their order are the table's, whichever block brought them.
TEST_F(EngineRemoteSessionTest, ALongWalkOfNarrowRowsGrowsItsBlocks) {
  TCreateTableParams params;
  params.fields.push_back(MakeFieldDesc(1, "CODIGO", dtInteger));
  params.fields.push_back(MakeFieldDesc(2, "NOTA", dtString, 12));
  CreateLocal("ESTRECHA", params);
  constexpr std::int32_t kRows = 60000;
  cursor_testing::AppendCodedRows(*OpenLocal("ESTRECHA"), kRows,
                                  [](std::int32_t codigo) { return "n" + std::to_string(codigo % 10); });
  database_.Open();
  const TRemoteTraffic& traffic = session_.EngineSession().RemoteTraffic();
  const auto blocks = [&] {
    return traffic.ByCode[remote::REQUEST_READRECORDBLOCK] + traffic.ByCode[remote::REQUEST_QUERYBLOCK];
  };
  const auto walk = [&](std::int32_t last) {
    const std::uint64_t before = blocks();
    TEngineQuery query;
    query.SetSessionName("SesionRemota");
    query.SetDatabaseName(kRemoteDatabase);
    query.SQL().SetText("Select Codigo, Nota Into Memory T from ESTRECHA Where Codigo <= " + std::to_string(last));
    query.Open();
    std::int32_t expected = 1;
    for (query.First(); !query.Eof(); query.Next(), ++expected) {
      if (query.FieldByName("CODIGO").AsInteger() != expected ||
          query.FieldByName("NOTA").AsString() != "n" + std::to_string(expected % 10)) {
        ADD_FAILURE() << "row " << expected << " reads " << query.FieldByName("CODIGO").AsInteger();
        break;
      }
    }
    EXPECT_EQ(expected, last + 1);
    return blocks() - before;
  };
  const std::uint64_t quarter = walk(kRows / 4);
  const std::uint64_t whole = walk(kRows);
  // At 500 rows a block: 30 and 120 blocks.
  EXPECT_LE(quarter, 3u);
  EXPECT_LE(whole, quarter + 1);
}

// A long read of narrow rows through the row reader (a list read whole, a
// grid scrolled from top to bottom): its blocks grow while it reads on, so
// four times the rows cost a block more, not four times the blocks; a grid's
// screenful afterwards is one block of about a screenful again. Both ways a
// view numbers its rows: the table's order, and a filtered view in index
// order (whose blocks are read on from the one before).
TEST_F(EngineRemoteSessionTest, ALongRowReadOfNarrowRowsGrowsItsBlocks) {
  TCreateTableParams params;
  params.fields.push_back(MakeFieldDesc(1, "CODIGO", dtInteger));
  params.fields.push_back(MakeFieldDesc(2, "NOTA", dtString, 12));
  const std::uint16_t primary[] = {1};
  params.indexes[kPrimaryIndexSlot] = MakeIndexDesc("", primary, true);
  CreateLocal("ESTRECHA", params);
  constexpr std::int32_t kRows = 60000;
  cursor_testing::AppendCodedRows(*OpenLocal("ESTRECHA"), kRows,
                                  [](std::int32_t codigo) { return "n" + std::to_string(codigo % 10); });
  database_.Open();
  const TRemoteTraffic& traffic = session_.EngineSession().RemoteTraffic();
  const auto blocks = [&] {
    return traffic.ByCode[remote::REQUEST_READRECORDBLOCK] + traffic.ByCode[remote::REQUEST_READABSOLUTERECORDBLOCK];
  };
  for (const bool filtered : {false, true}) {
    SCOPED_TRACE(filtered ? "a filtered view in index order" : "the table's order");
    TEngineTable table;
    table.SetSessionName("SesionRemota");
    table.SetDatabaseName(kRemoteDatabase);
    table.SetTableName("ESTRECHA");
    if (filtered) {
      table.SetFilter("NOTA <> 'n3'");
      table.SetFiltered(true);
    }
    table.Open();
    const std::size_t codigo = static_cast<std::size_t>(table.FieldByName("CODIGO").Index());
    std::vector<std::int64_t> expected;
    for (std::int32_t c = 1; c <= kRows; ++c) {
      if (!filtered || c % 10 != 3) expected.push_back(c);
    }
    ASSERT_EQ(table.RecordCount(), static_cast<std::int64_t>(expected.size()));
    TRecordBuffer row;
    // Rows 0 .. rows - 1 in order, each the one expected; the blocks read.
    const auto read = [&](std::size_t rows) {
      const std::uint64_t before = blocks();
      for (std::size_t n = 0; n < rows; ++n) {
        if (!table.ReadRow(static_cast<std::int64_t>(n), row) || row[codigo].Integer() != expected[n]) {
          ADD_FAILURE() << "row " << n;
          break;
        }
      }
      return blocks() - before;
    };
    const std::uint64_t quarter = read(expected.size() / 4);
    const std::uint64_t whole = read(expected.size());
    EXPECT_FALSE(table.ReadRow(static_cast<std::int64_t>(expected.size()), row));
    // At 40 rows a block: 375 and 1,500 blocks (338 and 1,350 filtered).
    EXPECT_LE(quarter, 7u);
    EXPECT_LE(whole, quarter + 1);
    const std::uint64_t bytes = traffic.BytesReceived;
    EXPECT_EQ(read(20), 1u);
    // 40 narrow records and the reply's framing.
    EXPECT_LT(traffic.BytesReceived - bytes, 4096u);
    table.Close();
  }
}

// Filters changed on several tables together (a master row's details): a
// server that takes gathered batches gets every filter with its first row
// in one exchange, the drops of the filters replaced riding along; an older
// server, or a client speaking an older version, one request per filter.
// Either way each table stands on the first row of its new filter, its
// rows are the filter's, and the events come once per table at the end.
TEST_F(EngineRemoteSessionTest, FiltersChangedTogetherTravelInOneExchange) {
  {
    auto local = OpenLocal("VEHICULOS");
    for (std::int32_t codigo = 7; codigo <= 40; ++codigo) AppendVehicle(*local, codigo);
  }
  struct TCase {
    const char* name;
    std::int64_t server_version;
    std::int64_t client_version;  // 0: the client's own
    std::uint64_t requests;       // of each change of the three filters
  };
  const TCase cases[] = {
      {"new client, new server", remote::kServerVersion, 0, 1},
      {"new client, older server", remote::kBatchCursorServerVersion - 100, 0, 3},
      {"older client, new server", remote::kServerVersion, remote::kBatchCursorServerVersion - 100, 3},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    session_.Close();
    server_.reset();
    StartServer([&](remote::TServerOptions& options) { options.version = c.server_version; });
    session_.SetRemotePort(static_cast<std::int32_t>(server_->Port()));
    session_.SetRemoteProtocolVersion(c.client_version);
    database_.Open();
    std::vector<std::unique_ptr<TEngineTable>> tables;
    std::vector<int> scrolls(3, 0);
    for (int i = 0; i < 3; ++i) {
      auto table = std::make_unique<TEngineTable>();
      table->SetSessionName("SesionRemota");
      table->SetDatabaseName(kRemoteDatabase);
      table->SetTableName("VEHICULOS");
      table->Open();
      table->AfterScroll = [&scrolls, i](TDataSet&) { ++scrolls[static_cast<std::size_t>(i)]; };
      tables.push_back(std::move(table));
    }
    const TRemoteTraffic& traffic = session_.EngineSession().RemoteTraffic();
    // The first filters, then their replacements: each change of the three
    // is one group.
    const std::vector<std::vector<std::string>> rounds = {
        {"CODIGO > 30", "CODIGO < 4", "MARCA = 'M2'"},
        {"CODIGO = 12", "CODIGO >= 38", "MARCA = 'M5' and CODIGO > 20"},
    };
    for (const std::vector<std::string>& filters : rounds) {
      scrolls.assign(3, 0);
      const std::uint64_t before = traffic.Requests;
      {
        TFilterGroup together;
        for (std::size_t i = 0; i < 3; ++i) {
          tables[i]->SetFilter(filters[i]);
          tables[i]->SetFiltered(true);
        }
        EXPECT_EQ(scrolls, std::vector<int>(3, 0));
        together.Finish();
      }
      EXPECT_EQ(traffic.Requests - before, c.requests);
      EXPECT_EQ(scrolls, std::vector<int>(3, 1));
    }
    // Each table on its first row, and its rows those of its filter.
    EXPECT_EQ(tables[0]->FieldByName("CODIGO").AsInteger(), 12);
    EXPECT_EQ(tables[1]->FieldByName("CODIGO").AsInteger(), 38);
    EXPECT_EQ(tables[2]->FieldByName("CODIGO").AsInteger(), 26);
    EXPECT_EQ(Rows(*tables[0]), Expected(12, 12));
    EXPECT_EQ(Rows(*tables[1]), Expected(38, 40));
    EXPECT_EQ(Rows(*tables[2]), (std::vector<std::string>{"26 M5", "33 M5", "40 M5"}));
    // A group a dataset leaves early (closed, or gone) finishes the others.
    {
      TFilterGroup together;
      tables[0]->SetFilter("CODIGO > 35");
      tables[1]->SetFilter("CODIGO < 3");
      tables[1]->Close();
      tables[2].reset();
      together.Finish();
    }
    EXPECT_EQ(Rows(*tables[0]), Expected(36, 40));
    tables.clear();
    database_.Close();
  }
}

// A server refusing one of the filters a group holds: the others take
// their new filters and first rows from the same exchange, the refused
// dataset is given back the filter it had (one more request: the server
// dropped it with the replacement), and Finish raises the refusal.
TEST_F(EngineRemoteSessionTest, AFilterTheServerRefusesInAGroupLeavesItsDatasetOnItsFormerFilter) {
  {
    auto local = OpenLocal("VEHICULOS");
    for (std::int32_t codigo = 7; codigo <= 40; ++codigo) AppendVehicle(*local, codigo);
  }
  std::atomic<bool> refusing{false};
  std::atomic<int> adds{0};
  session_.Close();
  server_.reset();
  StartServer([&](remote::TServerOptions& options) {
    options.refuse_request = [&](std::uint16_t code) -> std::uint16_t {
      if (!refusing || code != remote::REQUEST_ADDEXPRFILTER) return 0;
      return ++adds == 2 ? ENGINE_INVALIDFILTER : 0;
    };
  });
  session_.SetRemotePort(static_cast<std::int32_t>(server_->Port()));
  database_.Open();
  std::vector<std::unique_ptr<TEngineTable>> tables;
  std::vector<int> scrolls(3, 0);
  const std::vector<std::string> before = {"CODIGO > 30", "CODIGO < 4", "MARCA = 'M2'"};
  for (int i = 0; i < 3; ++i) {
    auto table = std::make_unique<TEngineTable>();
    table->SetSessionName("SesionRemota");
    table->SetDatabaseName(kRemoteDatabase);
    table->SetTableName("VEHICULOS");
    table->SetFilter(before[static_cast<std::size_t>(i)]);
    table->SetFiltered(true);
    table->Open();
    table->AfterScroll = [&scrolls, i](TDataSet&) { ++scrolls[static_cast<std::size_t>(i)]; };
    tables.push_back(std::move(table));
  }
  const TRemoteTraffic& traffic = session_.EngineSession().RemoteTraffic();
  const std::uint64_t requests = traffic.Requests;
  refusing = true;
  TFilterGroup together;
  tables[0]->SetFilter("CODIGO = 12");
  tables[1]->SetFilter("CODIGO >= 38");
  tables[2]->SetFilter("MARCA = 'M5' and CODIGO > 20");
  try {
    together.Finish();
    ADD_FAILURE() << "the refusal was not raised";
  } catch (const EEngineError& e) {
    EXPECT_EQ(e.ErrorCode(), ENGINE_INVALIDFILTER);
  }
  refusing = false;
  // The group's exchange, and the refused one's former filter added again.
  EXPECT_EQ(adds, 4);
  EXPECT_EQ(traffic.Requests - requests, 2u);
  EXPECT_EQ(tables[1]->Filter(), "CODIGO < 4");
  EXPECT_TRUE(tables[1]->Filtered());
  EXPECT_EQ(tables[0]->FieldByName("CODIGO").AsInteger(), 12);
  EXPECT_EQ(tables[2]->FieldByName("CODIGO").AsInteger(), 26);
  EXPECT_EQ(scrolls[0], 1);
  EXPECT_EQ(scrolls[2], 1);
  EXPECT_EQ(Rows(*tables[0]), Expected(12, 12));
  EXPECT_EQ(Rows(*tables[1]), Expected(1, 3));
  EXPECT_EQ(Rows(*tables[2]), (std::vector<std::string>{"26 M5", "33 M5", "40 M5"}));
  tables.clear();
  database_.Close();
}

// A grid's row reader over a filtered view in index order (blocks of rows,
// without moving) meets the rows a walk meets, down and back up: the rows
// the filter hides take no row numbers.
TEST_F(EngineRemoteSessionTest, AGridReadsTheRowsOfAFilteredViewInIndexOrder) {
  {
    auto local = OpenLocal("VEHICULOS");
    for (std::int32_t codigo = 7; codigo <= 150; ++codigo) AppendVehicle(*local, codigo);
  }
  TEngineTable table;
  table.SetIndexName("IMARCAKM");
  table.SetFilter("CODIGO > 3 and MARCA <> 'M2'");
  table.SetFiltered(true);
  OpenVehicles(table);
  const std::vector<std::string> walked = Rows(table);
  ASSERT_EQ(table.RecordCount(), static_cast<std::int64_t>(walked.size()));
  const auto row = [&](std::int64_t n) {
    TRecordBuffer buffer;
    if (!table.ReadRow(n, buffer)) return std::string("-");
    return std::to_string(buffer[static_cast<std::size_t>(table.FieldByName("CODIGO").Index())].Integer()) + " " +
           buffer[static_cast<std::size_t>(table.FieldByName("MARCA").Index())].String();
  };
  std::vector<std::string> read;
  for (std::int64_t n = 0; n < table.RecordCount(); ++n) read.push_back(row(n));
  EXPECT_EQ(read, walked);
  const auto last = static_cast<std::int64_t>(walked.size()) - 1;
  EXPECT_EQ(row(last), walked.back());
  EXPECT_EQ(row(3), walked[3]);
  EXPECT_EQ(row(last + 1), "-");
}

}  // namespace
}  // namespace engine::remote_testing
