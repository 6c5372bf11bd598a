// Queries over a remote session in one exchange (QUERYBLOCK, from 3.30),
// frees and closes sent with the next request (BATCH, from 3.31), a grid's
// jump with its block, a filter with its first row and an edit's lock and
// post with their record (from 3.32), and workstations and servers of
// different versions working together.
//
// One script of actions (tables opened together, queries with and without a
// WHERE, a sum, a seek, a filtered table, a write, a query longer than one
// block, a query on a table the session does not hold) runs against a new
// server and a server playing each older version, and from a workstation
// playing each older version against the new server: the results are the
// same, and nobody is sent a request newer than it speaks.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/maintenance/create_table.h"
#include "engine/core/remote/protocol.h"
#include "engine/sql/datasets/engine_database.h"
#include "engine/sql/datasets/engine_query.h"
#include "engine/sql/datasets/engine_session.h"
#include "engine/sql/datasets/engine_table.h"
#include "tests/engine/core/cursor_fixture.h"
#include "tests/engine/core/remote/remote_fixture.h"

namespace engine::remote_testing {
namespace {

constexpr std::int32_t kQueryBlockVehicles = 620;  // more than a block of a grid's rows or of a walk's steps

class RemoteQueryBlockTest : public RemoteFixture {
 protected:
  void SetUp() override {
    RemoteFixture::SetUp();
    InitializeEngine();
    MakeVehicles(kQueryBlockVehicles);
    for (const char* name : {"FLOTA2", "FLOTA3"}) {
      CreateLocal(name, cursor_testing::VehiclesTable());
      auto cursor = OpenLocal(name);
      for (std::int32_t codigo = 11; codigo <= 16; ++codigo) AppendVehicle(*cursor, codigo);
    }
  }
  void TearDown() override {
    FinalizeEngine();
    RemoteFixture::TearDown();
  }

  // A workstation's session (named `name`) speaking `version` (0: its own)
  // to the running server, with the database open.
  struct TStation {
    TEngineSession session;
    TEngineDatabase database;
  };
  std::unique_ptr<TStation> Station(const std::string& name, std::int64_t version) {
    auto station = std::make_unique<TStation>();
    station->session.SetSessionName(name);
    station->session.SetSessionType(TEngineSessionType::stRemote);
    station->session.SetRemotePort(static_cast<std::int32_t>(server_->Port()));
    station->session.SetRemoteUser(kRemoteUser);
    station->session.SetRemotePassword(kRemotePassword);
    station->session.SetRemoteProtocolVersion(version);
    station->database.SetSessionName(name);
    station->database.SetDatabaseName(kRemoteDatabase);
    station->database.SetKeepConnection(true);
    station->database.Open();
    return station;
  }
  // The newest server and workstation, and each with the other one step
  // older (3.31): `run` gets the pair, the workstation's station (named
  // `prefix` and its version) and its name. `requests`: what an action the
  // newest step serves in one request costs that pair.
  struct TVersionPair {
    std::int64_t server_version;
    std::int64_t client_version;
    std::uint64_t requests;
  };
  void ForEachVersionPair(const std::string& prefix,
                          const std::function<void(const TVersionPair&, TStation*, const std::string&)>& run) {
    const TVersionPair pairs[] = {{remote::kServerVersion, 0, 1}, {33100, 0, 2}, {remote::kServerVersion, 33100, 2}};
    for (const TVersionPair& c : pairs) {
      SCOPED_TRACE(std::to_string(c.server_version) + "/" + std::to_string(c.client_version));
      server_.reset();
      StartServer([&](remote::TServerOptions& options) { options.version = c.server_version; });
      const std::string name = prefix + std::to_string(c.client_version);
      std::unique_ptr<TStation> station = Station(name, c.client_version);
      run(c, station.get(), name);
    }
  }
  static void PlaceQueryBlockTable(TEngineTable& table, const std::string& session, const char* name,
                                   const char* index) {
    table.SetSessionName(session);
    table.SetDatabaseName(kRemoteDatabase);
    table.SetTableName(name);
    table.SetIndexName(index);
  }
  // The rows of a query, each as its columns' texts joined by '|'.
  static std::vector<std::string> QueryBlockRows(const std::string& session, const std::string& sql) {
    TEngineQuery query;
    query.SetSessionName(session);
    query.SetDatabaseName(kRemoteDatabase);
    query.SQL().SetText(sql);
    query.Open();
    std::vector<std::string> rows;
    for (query.First(); !query.Eof(); query.Next()) {
      std::string row;
      for (int i = 0; i < query.FieldCount(); ++i) row += query.Fields(i).AsString() + "|";
      rows.push_back(row);
    }
    return rows;
  }
  static std::vector<std::string> TableRows(TEngineTable& table) {
    std::vector<std::string> rows;
    for (table.First(); !table.Eof(); table.Next()) rows.push_back(table.FieldByName("CODIGO").AsString());
    return rows;
  }
  static std::uint64_t Sent(const TRemoteTraffic& before, const TRemoteTraffic& after, std::uint16_t code) {
    return after.ByCode[code] - before.ByCode[code];
  }

  // The script: every result in order, and the traffic of the whole run.
  struct TScriptRun {
    std::vector<std::vector<std::string>> results;
    TRemoteTraffic traffic;
  };
  TScriptRun RunScript(std::int64_t client_version) {
    const std::string name = "Puesto" + std::to_string(client_version);
    std::unique_ptr<TStation> station = Station(name, client_version);
    TScriptRun run;
    const TRemoteTraffic start = station->session.RemoteTraffic();
    TEngineTable by_km, second, filtered;
    PlaceQueryBlockTable(by_km, name, "VEHICULOS", "IKMDESC");
    PlaceQueryBlockTable(second, name, "FLOTA2", "");
    TEngineTable::OpenTogether({&by_km, &second}, [](TEngineTable& table) { table.Open(); });
    run.results.push_back({by_km.FieldByName("CODIGO").AsString(), second.FieldByName("CODIGO").AsString()});
    const std::string over_996 = "Select Codigo, Marca, Km Into Memory T from VEHICULOS Where Km > 996 Order By Codigo";
    run.results.push_back(QueryBlockRows(name, over_996));
    run.results.push_back(QueryBlockRows(name, "Select Sum(Km) Into Memory S from VEHICULOS Where Marca = 'M3'"));
    run.results.push_back(QueryBlockRows(name, "Select Codigo, Km Into Memory K from VEHICULOS Where Codigo = 7"));
    run.results.push_back(QueryBlockRows(name, "Select Codigo Into Memory F from FLOTA2"));
    const std::vector<std::string> all = QueryBlockRows(name, "Select Codigo Into Memory A from VEHICULOS");
    run.results.push_back({std::to_string(all.size()), all.front(), all.back()});
    run.results.push_back(QueryBlockRows(name, "Select Codigo Into Memory G from FLOTA3 Where Km > 450"));
    PlaceQueryBlockTable(filtered, name, "VEHICULOS", "");
    filtered.SetFilter("KM < 40");
    filtered.SetFiltered(true);
    filtered.Open();
    run.results.push_back(TableRows(filtered));
    // A write the next query sees; put back afterwards, so that every run
    // starts from the same rows.
    for (const int km : {998, (7 * 37) % 1000}) {
      EXPECT_TRUE(by_km.Locate("CODIGO", TValue(7)));
      by_km.Edit();
      by_km.FieldByName("KM").SetAsInteger(km);
      by_km.Post();
      run.results.push_back(QueryBlockRows(name, over_996));
    }
    filtered.Close();
    by_km.Close();
    second.Close();
    run.traffic = station->session.RemoteTraffic();
    for (std::size_t i = 0; i < TRemoteTraffic::kCodes; ++i) run.traffic.ByCode[i] -= start.ByCode[i];
    station.reset();
    return run;
  }
};

TEST_F(RemoteQueryBlockTest, OlderServersAndOlderWorkstationsGetTheSameResults) {
  struct TCase {
    std::int64_t server_version;
    std::int64_t client_version;
  };
  const TCase cases[] = {
      {remote::kServerVersion, 0}, {33100, 0}, {33000, 0}, {32900, 0}, {32800, 0},
      {remote::kServerVersion, 33100}, {remote::kServerVersion, 33000}, {remote::kServerVersion, 32900},
      {remote::kServerVersion, 32800},
  };
  std::vector<std::vector<std::string>> expected;
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.server_version) + "/" + std::to_string(c.client_version));
    server_.reset();
    StartServer([&](remote::TServerOptions& options) { options.version = c.server_version; });
    const TScriptRun run = RunScript(c.client_version);
    if (expected.empty()) {
      expected = run.results;
      // What the script reads: KM is (codigo * 37) % 1000.
      EXPECT_EQ(expected[1], (std::vector<std::string>{"27|M6|999|", "54|M5|998|", "81|M4|997|"}));
      EXPECT_EQ(expected[3], (std::vector<std::string>{"7|259|"}));
      EXPECT_EQ(expected[5], (std::vector<std::string>{"620", "1|", "620|"}));
      EXPECT_EQ(expected[6], (std::vector<std::string>{"13|", "14|", "15|", "16|"}));
      EXPECT_EQ(expected[8], (std::vector<std::string>{"7|M0|998|", "27|M6|999|", "54|M5|998|", "81|M4|997|"}));
      EXPECT_EQ(expected[9], expected[1]);
    } else {
      EXPECT_EQ(run.results, expected);
    }
    const std::int64_t spoken =
        std::min(c.server_version, c.client_version == 0 ? remote::kClientVersion : c.client_version);
    // Nobody is sent what it does not speak; the newest pair uses it.
    const bool query_blocks = spoken >= remote::kQueryBlockServerVersion;
    const bool opens_ahead = spoken >= remote::kOpenAheadServerVersion;
    EXPECT_EQ(run.traffic.ByCode[remote::REQUEST_QUERYBLOCK] != 0, query_blocks);
    EXPECT_EQ(run.traffic.ByCode[remote::REQUEST_OPENCURSORS] != 0, opens_ahead);
    // Frees and closes go inside batches, or each on its own.
    EXPECT_EQ(run.traffic.ByCode[remote::REQUEST_BATCH] != 0, spoken >= remote::kBatchServerVersion);
    EXPECT_EQ(run.traffic.ByCode[TRemoteTraffic::kCodes - 1], 0u);
  }
}

// A query on a table the session holds open goes in one request: the open,
// the WHERE and the whole result, the cursor freed by the server. On a
// table not held the open goes first; a result longer than one block reads
// on and is freed as before.
TEST_F(RemoteQueryBlockTest, AQueryOnAHeldTableIsOneRequest) {
  StartServer();
  std::unique_ptr<TStation> a = Station("PuestoA", 0);
  TEngineTable held;
  PlaceQueryBlockTable(held, "PuestoA", "VEHICULOS", "");
  held.Open();
  CreateLocal("ANCHA", cursor_testing::WideCodedTable());
  constexpr std::size_t kAnchaRows = 60;
  cursor_testing::AppendCodedRows(*OpenLocal("ANCHA"), static_cast<std::int32_t>(kAnchaRows));
  TEngineTable held_ancha;
  PlaceQueryBlockTable(held_ancha, "PuestoA", "ANCHA", "");
  held_ancha.Open();
  struct TQueryCase {
    const char* sql;
    std::size_t rows;
    std::uint64_t requests;
    std::uint64_t opens;
    std::uint64_t blocks;
    std::uint64_t frees;
  };
  const TQueryCase cases[] = {
      {"Select Codigo Into Memory T from VEHICULOS Where Km > 996", 3, 1, 0, 0, 0},
      {"Select Sum(Km) Into Memory S from VEHICULOS Where Marca = 'M3'", 1, 1, 0, 0, 0},
      {"Select Codigo Into Memory U from FLOTA3 Where Km > 450", 4, 2, 1, 0, 0},
      {"Select Codigo Into Memory V from VEHICULOS", kQueryBlockVehicles, 1, 0, 0, 0},
      // Whole records of 10 KB: more than the walk's first block. Its
      // FREECURSOR waits for the session's next request (BATCH).
      {"Select * Into Memory W from ANCHA", kAnchaRows, 2, 0, 1, 0},
  };
  for (const TQueryCase& c : cases) {
    SCOPED_TRACE(c.sql);
    const TRemoteTraffic before = a->session.RemoteTraffic();
    EXPECT_EQ(QueryBlockRows("PuestoA", c.sql).size(), c.rows);
    const TRemoteTraffic after = a->session.RemoteTraffic();
    EXPECT_EQ(after.Requests - before.Requests, c.requests);
    EXPECT_EQ(Sent(before, after, remote::REQUEST_QUERYBLOCK), 1u);
    EXPECT_EQ(Sent(before, after, remote::REQUEST_OPENCURSOR), c.opens);
    EXPECT_EQ(Sent(before, after, remote::REQUEST_ADDEXPRFILTER), 0u);
    EXPECT_EQ(Sent(before, after, remote::REQUEST_READRECORDBLOCK), c.blocks);
    EXPECT_EQ(Sent(before, after, remote::REQUEST_FREECURSOR), c.frees);
  }
  // Nothing of the queries stayed on the server: a second workstation has
  // FLOTA3 to itself; VEHICULOS, which A holds, it cannot.
  std::unique_ptr<TDataSession> b = NewClient();
  TDataDirectory* b_database = b->OpenDirectory(kRemoteDatabase, "");
  ASSERT_NE(b_database, nullptr);
  TDataCursor flota3(*b_database);
  flota3.SetTableName("FLOTA3");
  flota3.SetExclusive(true);
  EXPECT_NO_THROW(flota3.Open());
  flota3.Close();
  TDataCursor vehicles(*b_database);
  vehicles.SetTableName("VEHICULOS");
  vehicles.SetExclusive(true);
  EXPECT_THROW(vehicles.Open(), EEngineError);
  // A row B adds is in A's next query (the server runs it, nothing kept).
  TDataCursor writer(*b_database);
  writer.SetTableName("VEHICULOS");
  writer.Open();
  std::vector<std::uint8_t> record = cursor_testing::NewRecord(writer);
  cursor_testing::PutInt(writer, record, cursor_testing::kCodigo, 2027);
  cursor_testing::PutString(writer, record, cursor_testing::kMarca, "M5");
  cursor_testing::PutInt(writer, record, cursor_testing::kKm, 999);
  writer.AppendRecord(record.data());
  writer.Close();
  EXPECT_EQ(QueryBlockRows("PuestoA", "Select Codigo Into Memory W from VEHICULOS Where Km > 996 Order By Codigo"),
            (std::vector<std::string>{"27|", "54|", "81|", "2027|"}));
  held.Close();
}

// A query on a table the session does not hold goes on the table state it
// kept from an earlier open: one request too. When a second workstation has
// made the table anew with other fields meanwhile, the server does not read
// it on the old layout: the query runs again from the new state.
TEST_F(RemoteQueryBlockTest, AKeptStateServesUntilTheFieldsChange) {
  StartServer();
  std::unique_ptr<TStation> a = Station("PuestoK", 0);
  const std::string sql = "Select Km Into Memory X from FLOTA3 Where Codigo > 14 Order By Km";
  // KM of 15 and 16: 555, 592.
  EXPECT_EQ(QueryBlockRows("PuestoK", sql), (std::vector<std::string>{"555|", "592|"}));
  const TRemoteTraffic before = a->session.RemoteTraffic();
  EXPECT_EQ(QueryBlockRows("PuestoK", sql), (std::vector<std::string>{"555|", "592|"}));
  EXPECT_EQ(a->session.RemoteTraffic().Requests - before.Requests, 1u);

  std::unique_ptr<TDataSession> b = NewClient();
  TDataDirectory* b_database = b->OpenDirectory(kRemoteDatabase, "");
  ASSERT_NE(b_database, nullptr);
  {
    TDataCursor made(*b_database);
    made.SetTableName("FLOTA3");
    made.SetExclusive(true);
    TCreateTableParams params;
    params.fields = {MakeFieldDesc(1, "CODIGO", dtInteger), MakeFieldDesc(2, "NOTA", dtString, 30),
                     MakeFieldDesc(3, "KM", dtInteger)};
    params.overwrite = true;
    CreateTable(made, params);
  }
  {
    TDataCursor writer(*b_database);
    writer.SetTableName("FLOTA3");
    writer.Open();
    for (const std::int32_t codigo : {20, 21}) {
      std::vector<std::uint8_t> record = cursor_testing::NewRecord(writer);
      cursor_testing::PutInt(writer, record, cursor_testing::kCodigo, codigo);
      cursor_testing::PutString(writer, record, 2, "NUEVA");
      cursor_testing::PutInt(writer, record, 3, codigo * 2);
      writer.AppendRecord(record.data());
    }
  }
  EXPECT_EQ(QueryBlockRows("PuestoK", sql), (std::vector<std::string>{"40|", "42|"}));
  EXPECT_EQ(QueryBlockRows("PuestoK", "Select Nota Into Memory N from FLOTA3 Where Codigo = 21"),
            (std::vector<std::string>{"NUEVA|"}));
}

// A grid's jump into the middle of a table (READABSOLUTERECORDBLOCK, from
// 3.32): the move to the row's number and the block after it go in one
// request; older servers and workstations take two and read the same rows.
TEST_F(RemoteQueryBlockTest, AGridsJumpIsOneRequest) {
  ForEachVersionPair("PuestoG", [&](const TVersionPair& c, TStation* station, const std::string& name) {
    TEngineTable table;
    PlaceQueryBlockTable(table, name, "VEHICULOS", "");
    table.Open();
    const auto codigo = static_cast<std::size_t>(table.FieldByName("CODIGO").Index());
    TRecordBuffer row;
    const TRemoteTraffic before = station->session.RemoteTraffic();
    ASSERT_TRUE(table.ReadRow(400, row));
    const TRemoteTraffic after = station->session.RemoteTraffic();
    EXPECT_EQ(row[codigo].Integer(), 401);
    EXPECT_EQ(after.Requests - before.Requests, c.requests);
    EXPECT_EQ(Sent(before, after, remote::REQUEST_READABSOLUTERECORDBLOCK), c.requests == 1 ? 1u : 0u);
    EXPECT_EQ(Sent(before, after, remote::REQUEST_SETTORECNO), c.requests == 1 ? 0u : 1u);
    // The rows around it came with the block; the last row and past it.
    ASSERT_TRUE(table.ReadRow(395, row));
    EXPECT_EQ(row[codigo].Integer(), 396);
    ASSERT_TRUE(table.ReadRow(410, row));
    EXPECT_EQ(row[codigo].Integer(), 411);
    EXPECT_EQ(station->session.RemoteTraffic().Requests, after.Requests);
    ASSERT_TRUE(table.ReadRow(kQueryBlockVehicles - 1, row));
    EXPECT_EQ(row[codigo].Integer(), kQueryBlockVehicles);
    EXPECT_FALSE(table.ReadRow(kQueryBlockVehicles, row));
    // The dataset stays where it was.
    EXPECT_EQ(table.FieldByName("CODIGO").AsInteger(), 1);
    table.Close();
  });
}

// A move to a record brings that record and the rows a grid shows around
// it (from 3.36): a locate and the reading of the rows on screen, on both
// sides of the record whichever way the grid scrolls to it. Every pair of
// workstation and server versions finds the same record and rows (the
// rows carrying the grid's fields); only the newest pair reads them with
// the move, without the current record's read and the block's.
TEST_F(RemoteQueryBlockTest, AMoveBringsTheRowsAGridShowsAroundIt) {
  constexpr std::int64_t kOlder = remote::kRowsAroundServerVersion - 100;
  constexpr int kShown = 8;
  struct TCase {
    std::int64_t server_version;
    std::int64_t client_version;
    std::uint64_t requests;
  };
  const TCase cases[] = {{remote::kServerVersion, 0, 2},
                         {kOlder, 0, 4},
                         {remote::kServerVersion, kOlder, 4},
                         {kOlder, kOlder, 4}};
  std::vector<std::vector<std::string>> seen;
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.server_version) + "/" + std::to_string(c.client_version));
    server_.reset();
    StartServer([&](remote::TServerOptions& options) { options.version = c.server_version; });
    const std::string name = "PuestoR" + std::to_string(c.client_version);
    std::unique_ptr<TStation> station = Station(name, c.client_version);
    TEngineTable table;
    PlaceQueryBlockTable(table, name, "VEHICULOS", "");
    table.SetRowFields("CODIGO;KM");
    table.Open();
    table.ShowsRows(kShown);
    const std::vector<const TField*> columns{&table.FieldByName("CODIGO"), &table.FieldByName("KM")};
    const auto codigo = static_cast<std::size_t>(columns[0]->Index());
    const auto km = static_cast<std::size_t>(columns[1]->Index());
    const TRemoteTraffic before = station->session.RemoteTraffic();
    ASSERT_TRUE(table.Locate("CODIGO", TValue(400)));
    std::vector<std::string> rows{table.FieldByName("CODIGO").AsString() + "/" + table.FieldByName("MARCA").AsString()};
    const std::int64_t at = table.RecNo() - 1;
    TRecordBuffer row;
    for (std::int64_t n = at - (kShown - 1); n <= at + (kShown - 1); ++n) {
      ASSERT_TRUE(table.ReadRow(n, row, columns));
      rows.push_back(std::to_string(row[codigo].Integer()) + ":" + std::to_string(row[km].Integer()));
    }
    const TRemoteTraffic after = station->session.RemoteTraffic();
    EXPECT_EQ(after.Requests - before.Requests, c.requests);
    const bool newest = c.requests == 2;
    EXPECT_EQ(Sent(before, after, remote::REQUEST_GETCURRECORD), newest ? 0u : 1u);
    EXPECT_EQ(Sent(before, after, remote::REQUEST_READABSOLUTERECORDBLOCK), newest ? 0u : 1u);
    // The dataset stays on the record found.
    EXPECT_EQ(table.FieldByName("CODIGO").AsInteger(), 400);
    seen.push_back(rows);
    table.Close();
  }
  ASSERT_EQ(seen[0].size(), 2u * kShown);
  EXPECT_EQ(seen[0][0], "400/M1");
  for (std::int32_t i = 1; i < 2 * kShown; ++i) {
    const std::int32_t number = 400 - kShown + i;
    EXPECT_EQ(seen[0][static_cast<std::size_t>(i)],
              std::to_string(number) + ":" + std::to_string((number * 37) % 1000));
  }
  for (const auto& rows : seen) EXPECT_EQ(rows, seen[0]);
}

// A move near the first or last record brings the rows the view has there;
// a move to a row by number (a grid's click) brings the record alone, and
// a table no grid shows asks for no rows.
TEST_F(RemoteQueryBlockTest, AMoveNearTheEndsBringsTheRowsTheViewHas) {
  StartServer();
  std::unique_ptr<TStation> station = Station("PuestoE", 0);
  TEngineTable table;
  PlaceQueryBlockTable(table, "PuestoE", "VEHICULOS", "");
  table.Open();
  const auto codigo = static_cast<std::size_t>(table.FieldByName("CODIGO").Index());
  TRecordBuffer row;
  const auto requests = [&] { return station->session.RemoteTraffic().Requests; };
  // No grid told its rows: the record comes with the move, no rows.
  const TRemoteTraffic located = station->session.RemoteTraffic();
  ASSERT_TRUE(table.Locate("CODIGO", TValue(300)));
  EXPECT_EQ(Sent(located, station->session.RemoteTraffic(), remote::REQUEST_GETCURRECORD), 0u);
  std::uint64_t mark = requests();
  ASSERT_TRUE(table.ReadRow(299, row));
  EXPECT_EQ(requests(), mark + 1);
  table.ShowsRows(10);
  for (const std::int32_t target : {2, kQueryBlockVehicles - 1}) {
    SCOPED_TRACE(target);
    ASSERT_TRUE(table.Locate("CODIGO", TValue(target)));
    mark = requests();
    const std::int64_t first = std::max(0, target - 1 - 9);
    const std::int64_t last = std::min(kQueryBlockVehicles - 1, target - 1 + 9);
    for (std::int64_t n = first; n <= last; ++n) {
      ASSERT_TRUE(table.ReadRow(n, row));
      EXPECT_EQ(row[codigo].Integer(), n + 1);
    }
    EXPECT_EQ(requests(), mark);
    EXPECT_FALSE(table.ReadRow(kQueryBlockVehicles, row));
  }
  // A move by number: the record with it; the rows it had stay in the
  // grid that moved it, none come.
  const TRemoteTraffic before = station->session.RemoteTraffic();
  table.SetRecNo(451);
  EXPECT_EQ(table.FieldByName("CODIGO").AsInteger(), 451);
  const TRemoteTraffic after = station->session.RemoteTraffic();
  EXPECT_EQ(after.Requests - before.Requests, 1u);
  EXPECT_EQ(Sent(before, after, remote::REQUEST_SETTORECNO), 1u);
  table.Close();
}

// A filter replacement brings the first row of the new view with it (from
// 3.32): the old filter's drop waits for it (BATCH) and no read follows.
// Older servers and workstations read the first row apart, the same rows.
TEST_F(RemoteQueryBlockTest, AFilterReplacementBringsItsFirstRow) {
  ForEachVersionPair("PuestoF", [&](const TVersionPair& c, TStation* station, const std::string& name) {
    TEngineTable table;
    PlaceQueryBlockTable(table, name, "VEHICULOS", "");
    table.SetFilter("KM < 40");
    table.SetFiltered(true);
    table.Open();
    // KM is (codigo * 37) % 1000: the first of KM > 996 is 27, of an empty
    // view none.
    struct TStep {
      const char* filter;
      std::string first;
    };
    for (const TStep& step : {TStep{"KM > 996", "27"}, TStep{"MARCA = 'M3' AND KM < 20", "514"},
                              TStep{"KM > 5000", ""}}) {
      SCOPED_TRACE(step.filter);
      const TRemoteTraffic before = station->session.RemoteTraffic();
      table.SetFilter(step.filter);
      const TRemoteTraffic after = station->session.RemoteTraffic();
      EXPECT_EQ(after.Requests - before.Requests, c.requests);
      EXPECT_EQ(Sent(before, after, remote::REQUEST_GETNEXTRECORD), c.requests - 1);
      EXPECT_EQ(table.Eof(), step.first.empty());
      if (!step.first.empty()) {
        EXPECT_EQ(table.FieldByName("CODIGO").AsString(), step.first);
      }
    }
    table.SetFilter("KM > 990");
    EXPECT_EQ(TableRows(table),
              (std::vector<std::string>{"27", "54", "81", "108", "135", "162", "189", "216", "243"}));
    table.Close();
  });
}

// An edit's lock brings the record as stored, and a post the record as
// written (from 3.32): one request each, where older servers and
// workstations take two. The edit sees what another workstation wrote since
// the row was read.
TEST_F(RemoteQueryBlockTest, AnEditsLockAndItsPostBringTheRecord) {
  ForEachVersionPair("PuestoE", [&](const TVersionPair& c, TStation* a, const std::string& name) {
    std::unique_ptr<TStation> b = Station("Otro" + name, 0);
    TEngineTable table, other;
    PlaceQueryBlockTable(table, name, "VEHICULOS", "");
    PlaceQueryBlockTable(other, "Otro" + name, "VEHICULOS", "");
    table.Open();
    other.Open();
    ASSERT_TRUE(table.Locate("CODIGO", TValue(7)));
    ASSERT_TRUE(other.Locate("CODIGO", TValue(7)));
    other.Edit();
    other.FieldByName("MARCA").SetAsString("OTRA");
    other.Post();

    TRemoteTraffic before = a->session.RemoteTraffic();
    table.Edit();
    TRemoteTraffic after = a->session.RemoteTraffic();
    EXPECT_EQ(after.Requests - before.Requests, c.requests);
    EXPECT_EQ(Sent(before, after, remote::REQUEST_GETCURRECORD), c.requests);
    EXPECT_EQ(table.FieldByName("MARCA").AsString(), "OTRA");
    table.FieldByName("KM").SetAsInteger(4321);
    before = a->session.RemoteTraffic();
    table.Post();
    after = a->session.RemoteTraffic();
    EXPECT_EQ(after.Requests - before.Requests, c.requests);
    EXPECT_EQ(Sent(before, after, remote::REQUEST_MODIFYRECORD), 1u);
    EXPECT_EQ(table.FieldByName("KM").AsInteger(), 4321);
    EXPECT_EQ(table.FieldByName("MARCA").AsString(), "OTRA");
    // The lock went with the post: the other workstation edits the record.
    other.Edit();
    EXPECT_EQ(other.FieldByName("KM").AsInteger(), 4321);
    other.FieldByName("KM").SetAsInteger((7 * 37) % 1000);
    other.FieldByName("MARCA").SetAsString("M0");
    other.Post();
    table.Close();
    other.Close();
  });
}

// A walk that edits the records it passes keeps reading them in blocks: the
// lock and the post of a record that stays in its place leave the block
// standing, so each record costs its lock and its post. A post that moves
// the record in the walk's order ends the block: the walk follows the
// record, as on a local table.
TEST_F(RemoteQueryBlockTest, AWalkThatEditsItsRecordsKeepsItsBlock) {
  StartServer();
  std::unique_ptr<TStation> a = Station("PuestoW", 0);
  TEngineTable table;
  PlaceQueryBlockTable(table, "PuestoW", "VEHICULOS", "");
  table.Open();
  const TRemoteTraffic before = a->session.RemoteTraffic();
  std::int32_t walked = 0;
  for (table.First(); !table.Eof(); table.Next()) {
    table.Edit();
    table.FieldByName("MARCA").SetAsString("W" + table.FieldByName("CODIGO").AsString());
    table.Post();
    ++walked;
  }
  const TRemoteTraffic after = a->session.RemoteTraffic();
  EXPECT_EQ(walked, kQueryBlockVehicles);
  EXPECT_EQ(Sent(before, after, remote::REQUEST_GETCURRECORD), static_cast<std::uint64_t>(kQueryBlockVehicles));
  EXPECT_EQ(Sent(before, after, remote::REQUEST_MODIFYRECORD), static_cast<std::uint64_t>(kQueryBlockVehicles));
  EXPECT_LT(after.Requests - before.Requests, 2u * kQueryBlockVehicles + kQueryBlockVehicles / 10);
  EXPECT_TRUE(QueryBlockRows("PuestoW", "Select Codigo Into Memory C from VEHICULOS Where Marca < 'W'").empty());
  EXPECT_EQ(QueryBlockRows("PuestoW", "Select Codigo, Marca Into Memory M from VEHICULOS Where Codigo > 618"),
            (std::vector<std::string>{"619|W619|", "620|W620|"}));
  table.Close();

  // A record posted past the end of the walk's order takes the cursor with
  // it, as on a local table: the block's records after its old place are
  // not served, the walk is at its end.
  TEngineTable moved;
  PlaceQueryBlockTable(moved, "PuestoW", "FLOTA2", "");
  moved.Open();
  std::vector<std::string> met;
  for (moved.First(); !moved.Eof(); moved.Next()) {
    met.push_back(moved.FieldByName("CODIGO").AsString());
    moved.Edit();
    moved.FieldByName("CODIGO").SetAsInteger(moved.FieldByName("CODIGO").AsInteger() + 100);
    moved.Post();
  }
  EXPECT_EQ(met, (std::vector<std::string>{"11"}));
  EXPECT_EQ(TableRows(moved), (std::vector<std::string>{"12", "13", "14", "15", "16", "111"}));
  moved.Close();
}

// An edit whose lock goes with its post (from 3.35): a walk that writes the
// records it passes costs one request per record, none for the edit; an
// older server or workstation locks at the edit, and every pair leaves the
// same rows.
TEST_F(RemoteQueryBlockTest, AnEditWhoseLockGoesWithItsPostIsOneRequest) {
  struct TCase {
    std::int64_t server_version;
    std::int64_t client_version;
    std::uint64_t locks, writes;  // GETCURRECORD and MODIFYRECORD of the walk
  };
  const TCase cases[] = {{remote::kServerVersion, 0, 0, 6}, {33300, 0, 6, 6}, {remote::kServerVersion, 33300, 6, 6}};
  std::int32_t added = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.server_version) + "/" + std::to_string(c.client_version));
    server_.reset();
    StartServer([&](remote::TServerOptions& options) { options.version = c.server_version; });
    const std::string name = "PuestoL" + std::to_string(c.client_version);
    std::unique_ptr<TStation> station = Station(name, c.client_version);
    TEngineTable table;
    PlaceQueryBlockTable(table, name, "FLOTA3", "");
    table.Open();
    table.SetLockAtPost(true);
    const TRemoteTraffic before = station->session.RemoteTraffic();
    for (table.First(); !table.Eof(); table.Next()) {
      table.Edit();
      table.FieldByName("KM").SetAsInteger(table.FieldByName("KM").AsInteger() + 1000);
      table.Post();
    }
    const TRemoteTraffic after = station->session.RemoteTraffic();
    EXPECT_EQ(Sent(before, after, remote::REQUEST_GETCURRECORD), c.locks);
    EXPECT_EQ(Sent(before, after, remote::REQUEST_MODIFYRECORD), c.writes);
    EXPECT_LE(after.Requests - before.Requests, c.locks + c.writes + 3);  // and the walk's reads
    table.Close();
    added += 1000;
    // Every pair wrote every record once: KM is (codigo * 37) % 1000 plus
    // a thousand per pair so far.
    std::vector<std::string> expected;
    for (std::int32_t codigo = 11; codigo <= 16; ++codigo)
      expected.push_back(std::to_string(codigo) + "|" + std::to_string((codigo * 37) % 1000 + added) + "|");
    EXPECT_EQ(QueryBlockRows(name, "Select Codigo, Km Into Memory R from FLOTA3 Order By Codigo"), expected);
    station.reset();
  }
}

// A record another workstation changed after it was read, or holds locked,
// fails the post whose lock goes with it: nothing is written, no lock is
// left behind, and the edit made the usual way then writes it.
TEST_F(RemoteQueryBlockTest, APostWhoseLockGoesWithItFailsOnARecordChangedOrLocked) {
  StartServer();
  std::unique_ptr<TStation> a = Station("PuestoC", 0);
  std::unique_ptr<TStation> b = Station("OtroC", 0);
  TEngineTable table, other;
  PlaceQueryBlockTable(table, "PuestoC", "VEHICULOS", "");
  PlaceQueryBlockTable(other, "OtroC", "VEHICULOS", "");
  table.Open();
  other.Open();
  table.SetLockAtPost(true);
  ASSERT_TRUE(table.Locate("CODIGO", TValue(7)));
  ASSERT_TRUE(other.Locate("CODIGO", TValue(7)));
  other.Edit();
  other.FieldByName("MARCA").SetAsString("OTRA");
  other.Post();

  const auto km_de_7 = [&] {
    return QueryBlockRows("OtroC", "Select Marca, Km Into Memory K from VEHICULOS Where Codigo = 7");
  };
  table.Edit();
  table.FieldByName("KM").SetAsInteger(4321);
  try {
    table.Post();
    ADD_FAILURE() << "a changed record was written";
  } catch (const EEngineError& e) {
    EXPECT_EQ(e.ErrorCode(), ENGINE_KEYORRECDELETED);
  }
  table.Cancel();
  EXPECT_EQ(km_de_7(), (std::vector<std::string>{"OTRA|259|"}));
  // No lock was left: the other workstation locks it and holds it.
  other.Edit();
  ASSERT_TRUE(table.Locate("CODIGO", TValue(7)));
  table.Edit();
  table.FieldByName("KM").SetAsInteger(4321);
  EXPECT_THROW(table.Post(), EEngineError);
  table.Cancel();
  other.Cancel();
  EXPECT_EQ(km_de_7(), (std::vector<std::string>{"OTRA|259|"}));
  // The usual edit reads the record as stored now and writes it.
  table.SetLockAtPost(false);
  table.Edit();
  table.FieldByName("KM").SetAsInteger(4321);
  table.Post();
  EXPECT_EQ(km_de_7(), (std::vector<std::string>{"OTRA|4321|"}));
  table.Close();
  other.Close();
}

// A write whose lock goes with it sends, between peers that both speak it
// (from 3.38), the digest of the record as read and what the edit changed
// instead of both records; an older server or workstation sends both, as
// before. Every pair leaves the same rows and refuses a write over a record
// another workstation changed since it was read, writing nothing.
TEST_F(RemoteQueryBlockTest, AWriteSendsWhatItChangedNotTheRecordItRead) {
  constexpr std::int64_t kOlder = remote::kRecordChangesServerVersion - 100;
  constexpr std::int32_t kRecords = 6;
  struct TCase {
    std::int64_t server_version;
    std::int64_t client_version;
    bool changes_only;
  };
  const TCase cases[] = {{remote::kServerVersion, 0, true},
                         {kOlder, 0, false},
                         {remote::kServerVersion, kOlder, false},
                         {kOlder, kOlder, false}};
  // A wide record (about 1.5 KB), as a vehicle's is.
  TCreateTableParams wide;
  wide.fields = {MakeFieldDesc(1, "CODIGO", dtInteger), MakeFieldDesc(2, "KM", dtInteger)};
  for (std::uint16_t n = 3; n <= 8; ++n)
    wide.fields.push_back(MakeFieldDesc(n, "NOTA" + std::to_string(n), dtString, 250));
  const std::uint16_t primary[] = {1};
  wide.indexes[kPrimaryIndexSlot] = MakeIndexDesc("", primary, true);
  CreateLocal("ANCHA", wide);
  {
    auto cursor = OpenLocal("ANCHA");
    for (std::int32_t codigo = 1; codigo <= kRecords; ++codigo) {
      std::vector<std::uint8_t> record = cursor_testing::NewRecord(*cursor);
      cursor_testing::PutInt(*cursor, record, 1, codigo);
      cursor_testing::PutInt(*cursor, record, 2, codigo);
      for (std::uint16_t n = 3; n <= 8; ++n)
        cursor_testing::PutString(*cursor, record, n, "nota " + std::to_string(n) + " de " + std::to_string(codigo));
      cursor->AppendRecord(record.data());
    }
  }
  std::uint64_t sent_changes = 0;
  std::uint64_t sent_whole = 0;
  std::int32_t added = 0;
  for (const TCase& c : cases) {
    const std::string pair = std::to_string(c.server_version) + "/" + std::to_string(c.client_version);
    SCOPED_TRACE(pair);
    server_.reset();
    StartServer([&](remote::TServerOptions& options) { options.version = c.server_version; });
    const std::string name = "PuestoW" + std::to_string(c.client_version);
    std::unique_ptr<TStation> station = Station(name, c.client_version);
    std::unique_ptr<TStation> other = Station("OtroW", 0);
    TEngineTable table, theirs;
    PlaceQueryBlockTable(table, name, "ANCHA", "");
    PlaceQueryBlockTable(theirs, "OtroW", "ANCHA", "");
    table.Open();
    theirs.Open();
    table.SetLockAtPost(true);

    const TRemoteTraffic before = station->session.RemoteTraffic();
    for (table.First(); !table.Eof(); table.Next()) {
      table.Edit();
      table.FieldByName("KM").SetAsInteger(table.FieldByName("KM").AsInteger() + 1000);
      table.Post();
    }
    const TRemoteTraffic after = station->session.RemoteTraffic();
    EXPECT_EQ(Sent(before, after, remote::REQUEST_MODIFYRECORD), static_cast<std::uint64_t>(kRecords));
    (c.changes_only ? sent_changes : sent_whole) = after.BytesSent - before.BytesSent;
    added += 1000;

    // Another workstation changes record 3 after this one read it: the
    // write over it is refused and changes nothing.
    ASSERT_TRUE(table.Locate("CODIGO", TValue(3)));
    ASSERT_TRUE(theirs.Locate("CODIGO", TValue(3)));
    theirs.Edit();
    theirs.FieldByName("NOTA3").SetAsString("otra " + pair);
    theirs.Post();
    table.Edit();
    table.FieldByName("KM").SetAsInteger(-1);
    try {
      table.Post();
      ADD_FAILURE() << "a changed record was written";
    } catch (const EEngineError& e) {
      EXPECT_EQ(e.ErrorCode(), ENGINE_KEYORRECDELETED);
    }
    table.Cancel();
    table.Close();
    theirs.Close();

    std::vector<std::string> expected;
    for (std::int32_t codigo = 1; codigo <= kRecords; ++codigo) {
      const std::string nota = codigo == 3 ? "otra " + pair : "nota 3 de " + std::to_string(codigo);
      expected.push_back(std::to_string(codigo) + "|" + std::to_string(codigo + added) + "|" + nota + "|nota 8 de " +
                         std::to_string(codigo) + "|");
    }
    EXPECT_EQ(QueryBlockRows(name, "Select Codigo, Km, Nota3, Nota8 Into Memory W from ANCHA Order By Codigo"),
              expected);
    station.reset();
    other.reset();
  }
  // The walk's requests with both new weigh under a tenth of the older ones.
  EXPECT_GT(sent_changes, 0u);
  EXPECT_LT(10 * sent_changes, sent_whole);
}

// A close needs no answer: while the session holds the table through
// another cursor, it waits for the session's next request and goes with it
// in one frame (BATCH), the request's own reply read as usual. The close of
// the session's last hold of a table goes at once: the table is free for
// other sessions when the close returns.
TEST_F(RemoteQueryBlockTest, AClosedTableGoesWithTheNextRequest) {
  StartServer();
  std::unique_ptr<TStation> a = Station("PuestoC", 0);
  TEngineTable held, first, second;
  PlaceQueryBlockTable(held, "PuestoC", "VEHICULOS", "");
  PlaceQueryBlockTable(first, "PuestoC", "FLOTA2", "");
  PlaceQueryBlockTable(second, "PuestoC", "FLOTA2", "");
  held.Open();
  first.Open();
  second.Open();
  std::unique_ptr<TDataSession> b = NewClient();
  TDataDirectory* b_database = b->OpenDirectory(kRemoteDatabase, "");
  ASSERT_NE(b_database, nullptr);
  const auto b_has_flota2 = [&] {
    TDataCursor flota2(*b_database);
    flota2.SetTableName("FLOTA2");
    flota2.SetExclusive(true);
    try {
      flota2.Open();
    } catch (const EEngineError&) {
      return false;
    }
    flota2.Close();
    return true;
  };

  TRemoteTraffic before = a->session.RemoteTraffic();
  second.Close();
  EXPECT_EQ(a->session.RemoteTraffic().Requests, before.Requests);
  EXPECT_EQ(QueryBlockRows("PuestoC", "Select Codigo Into Memory T from VEHICULOS Where Km > 996 Order By Codigo"),
            (std::vector<std::string>{"27|", "54|", "81|"}));
  TRemoteTraffic after = a->session.RemoteTraffic();
  EXPECT_EQ(after.Requests - before.Requests, 1u);
  EXPECT_EQ(Sent(before, after, remote::REQUEST_BATCH), 1u);
  EXPECT_EQ(Sent(before, after, remote::REQUEST_CLOSECURSOR), 0u);

  // Opened again after a close still queued: the close goes first.
  second.Open();
  second.Close();
  second.Open();
  EXPECT_EQ(TableRows(second), (std::vector<std::string>{"11", "12", "13", "14", "15", "16"}));
  // The request carried last fails: its error reaches the caller, and the
  // close carried before it was done all the same.
  second.Close();
  TEngineTable missing;
  PlaceQueryBlockTable(missing, "PuestoC", "NOEXISTE", "");
  EXPECT_THROW(missing.Open(), EEngineError);
  EXPECT_EQ(TableRows(first), (std::vector<std::string>{"11", "12", "13", "14", "15", "16"}));

  // The last hold of FLOTA2 closes at once.
  EXPECT_FALSE(b_has_flota2());
  before = a->session.RemoteTraffic();
  first.Close();
  after = a->session.RemoteTraffic();
  EXPECT_EQ(Sent(before, after, remote::REQUEST_CLOSECURSOR), 1u);
  EXPECT_TRUE(b_has_flota2());
  held.Close();
}

}  // namespace
}  // namespace engine::remote_testing
