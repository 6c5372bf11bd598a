// Several requests that each want their reply in one exchange (BATCH, from
// 3.33): a closed cursor asks many tables' headers at once, the server's
// cursor made in the same exchange, and workstations and servers of
// different versions get the same answers; the record counts of many
// tables in one exchange. The free of a cursor closed before waits for the
// next request.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/remote/protocol.h"
#include "engine/core/remote_link.h"
#include "tests/engine/core/remote/remote_fixture.h"

namespace engine::remote_testing {
namespace remote_batch_test {

class RemoteBatchTest : public RemoteFixture {
 protected:
  void SetUp() override {
    RemoteFixture::SetUp();
    for (std::uint16_t version = 1; version <= 4; ++version) {
      TCreateTableParams params = cursor_testing::VehiclesTable();
      params.user_major_version = static_cast<std::uint16_t>(version * 10);
      CreateLocal("TABLA" + std::to_string(version), params);
    }
  }
};

TEST_F(RemoteBatchTest, ManyHeadersGoInOneExchangeAndOlderPeersReadTheSame) {
  // A missing table among them answers nothing and spoils nothing.
  const std::vector<std::string> tables = {"TABLA1", "TABLA2", "NOESTA", "TABLA3", "tabla4.dat"};
  const std::vector<std::optional<std::uint16_t>> expected = {10, 20, std::nullopt, 30, 40};
  struct TCase {
    std::int64_t server_version;
    std::int64_t client_version;
    // The first read (the server's cursor made with it), then the second.
    std::uint64_t first, second;
  };
  const std::uint64_t one_each = tables.size();
  const TCase cases[] = {{remote::kServerVersion, 0, 1, 1},
                         {33200, 0, 1 + one_each, one_each},
                         {33000, 0, 1 + one_each, one_each},
                         {remote::kServerVersion, 33200, 1 + one_each, one_each}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.server_version) + "/" + std::to_string(c.client_version));
    server_.reset();
    StartServer([&](remote::TServerOptions& options) { options.version = c.server_version; });
    auto session = NewClient([&](TDataSession& s) { s.RemoteProtocolVersion = c.client_version; });
    TDataDirectory* database = session->OpenDirectory(kRemoteDatabase, "");
    ASSERT_NE(database, nullptr);
    {
      TDataCursor cursor(*database);
      cursor.SetTableName("TABLA2");
      const TRemoteTraffic before = session->RemoteTraffic();
      EXPECT_EQ(cursor.GetUserMajorVersions(tables), expected);
      const TRemoteTraffic middle = session->RemoteTraffic();
      EXPECT_EQ(middle.Requests - before.Requests, c.first);
      EXPECT_EQ(cursor.GetUserMajorVersions(tables), expected);
      EXPECT_EQ(session->RemoteTraffic().Requests - middle.Requests, c.second);
      // The cursor's own table is the one it had, and opens as before.
      EXPECT_EQ(cursor.GetUserMajorVersion(), 20);
      cursor.Open();
      EXPECT_EQ(cursor.TableName(), "TABLA2");
    }
    session.reset();
  }
}

TEST_F(RemoteBatchTest, ARequestNamingACursorNoneMadeIsRefusedAloneInItsBatch) {
  TDataSession& session = Remote();
  TDataCursor& open = OpenRemote("TABLA3");
  ASSERT_GT(open.GetRecordCount(), -1);
  remote::TRemoteClient& client = session.RemoteClient();
  for (const char* table : {"TABLA1", "TABLA3"}) {
    client.StartRequest(remote::REQUEST_GETDATAHEADER);
    client.WriteU32(remote::kBatchMadeCursor);
    client.WriteText(table);
    client.WriteBool(false);
    client.Gather();
  }
  client.StartRequest(remote::REQUEST_CREATECURSOR);
  client.WriteU32(RemoteDatabase().RemoteHandle);
  client.Gather();
  client.StartRequest(remote::REQUEST_GETDATAHEADER);
  client.WriteU32(remote::kBatchMadeCursor);
  client.WriteText("TABLA3");
  client.WriteBool(false);
  client.Gather();
  // An open of a missing table makes nothing: the marker then names none,
  // not the cursor made before it.
  client.StartRequest(remote::REQUEST_OPENCURSOR);
  client.WriteU32(0);
  client.WriteText("NOESTA");
  client.WriteBool(false);
  client.WriteBool(true);
  client.WriteBool(false);
  client.WriteI64(0);
  client.WriteU32(RemoteDatabase().RemoteHandle);
  client.Gather();
  client.StartRequest(remote::REQUEST_GETDATAHEADER);
  client.WriteU32(remote::kBatchMadeCursor);
  client.WriteText("TABLA3");
  client.WriteBool(false);
  client.Gather();
  const std::vector<remote::TRemoteClient::TGatheredReply> replies = client.ExchangeGathered();
  ASSERT_EQ(replies.size(), 6u);
  EXPECT_NE(replies[4].code, 0);
  EXPECT_EQ(replies[5].code, ENGINE_REMOTEINVREQUEST);
  // Before any cursor was made the marker names none.
  EXPECT_EQ(replies[0].code, ENGINE_REMOTEINVREQUEST);
  EXPECT_EQ(replies[1].code, ENGINE_REMOTEINVREQUEST);
  ASSERT_EQ(replies[2].code, 0);
  ASSERT_EQ(replies[3].code, 0);
  TDataFileHeader header{};
  remote::TParamReader(replies[3].body).ReadExact(&header, sizeof header);
  EXPECT_EQ(static_cast<std::uint16_t>(header.UserMajorVersion), 30);  // a packed field: copied, not bound
  // The session goes on as before.
  EXPECT_EQ(open.GetUserMajorVersion(), 30);
}

TEST_F(RemoteBatchTest, RecordCountsOfManyTablesGoInOneExchangeAndLeaveNothingOpen) {
  {
    auto filled = OpenLocal("TABLA2");
    for (std::int32_t codigo = 1; codigo <= 3; ++codigo) AppendVehicle(*filled, codigo);
  }
  // A server before the step: nothing is sent, the caller counts alone.
  StartServer([](remote::TServerOptions& options) { options.version = 33200; });
  {
    std::unique_ptr<TDataSession> older = NewClient();
    TDataDirectory* database = older->OpenDirectory(kRemoteDatabase, "");
    ASSERT_NE(database, nullptr);
    const TRemoteTraffic before = older->RemoteTraffic();
    EXPECT_FALSE(older->RemoteLink().CountRecords(*database, {"TABLA2"}));
    EXPECT_EQ(older->RemoteTraffic().Requests, before.Requests);
  }
  server_.reset();
  StartServer();
  TDataSession& session = Remote();
  const TRemoteTraffic before = session.RemoteTraffic();
  const auto counts = session.RemoteLink().CountRecords(RemoteDatabase(), {"TABLA1", "TABLA2", "NOESTA", "tabla2"});
  ASSERT_TRUE(counts);
  EXPECT_EQ(*counts, (std::vector<std::optional<std::int32_t>>{0, 3, std::nullopt, 3}));
  const TRemoteTraffic after = session.RemoteTraffic();
  EXPECT_EQ(after.Requests - before.Requests, 1u);
  // No table's layout came with them: four counts weigh less than the
  // opens of the four tables (a layout goes packed to this client).
  OpenRemote("TABLA1");
  const TRemoteTraffic opened = session.RemoteTraffic();
  EXPECT_LT(after.BytesReceived - before.BytesReceived, 4 * (opened.BytesReceived - after.BytesReceived));
  // Every cursor the counts made was freed: another session takes the
  // table alone.
  std::unique_ptr<TDataSession> other = NewClient();
  TDataDirectory* other_database = other->OpenDirectory(kRemoteDatabase, "");
  ASSERT_NE(other_database, nullptr);
  TDataCursor alone(*other_database);
  alone.SetTableName("TABLA2");
  alone.SetExclusive(true);
  EXPECT_NO_THROW(alone.Open());
}

TEST_F(RemoteBatchTest, TheFreeOfACursorClosedBeforeWaitsForTheNextRequest) {
  TDataSession& session = Remote();
  std::unique_ptr<TDataSession> other = NewClient();
  TDataDirectory* other_database = other->OpenDirectory(kRemoteDatabase, "");
  ASSERT_NE(other_database, nullptr);
  const auto other_takes_it_alone = [&] {
    TDataCursor alone(*other_database);
    alone.SetTableName("TABLA1");
    alone.SetExclusive(true);
    try {
      alone.Open();
    } catch (const EEngineError&) {
      return false;
    }
    return true;
  };
  auto cursor = std::make_unique<TDataCursor>(RemoteDatabase());
  cursor->SetTableName("TABLA1");
  cursor->Open();
  EXPECT_FALSE(other_takes_it_alone());
  // The session's only hold of the table: its close goes at once.
  TRemoteTraffic before = session.RemoteTraffic();
  cursor->Close();
  EXPECT_EQ(session.RemoteTraffic().Requests - before.Requests, 1u);
  EXPECT_TRUE(other_takes_it_alone());
  // The free holds nothing: it goes with the next request.
  before = session.RemoteTraffic();
  cursor.reset();
  EXPECT_EQ(session.RemoteTraffic().Requests, before.Requests);
  TDataCursor& next = OpenRemote("TABLA2");
  EXPECT_EQ(next.GetUserMajorVersion(), 20);
  const TRemoteTraffic after = session.RemoteTraffic();
  EXPECT_EQ(after.Requests - before.Requests, 1u);
  EXPECT_EQ(after.ByCode[remote::REQUEST_BATCH] - before.ByCode[remote::REQUEST_BATCH], 1u);
  EXPECT_EQ(after.ByCode[remote::REQUEST_FREECURSOR], before.ByCode[remote::REQUEST_FREECURSOR]);
  // A cursor destroyed open still frees its table at once.
  auto open = std::make_unique<TDataCursor>(RemoteDatabase());
  open->SetTableName("TABLA1");
  open->Open();
  EXPECT_FALSE(other_takes_it_alone());
  open.reset();
  EXPECT_TRUE(other_takes_it_alone());
}

}  // namespace remote_batch_test
}  // namespace engine::remote_testing
