// A table's state (headers and descriptors) over the network: the session
// keeps what an open read, the next open of the table offers its stamp, and
// the server sends the state again only when its own differs. Opening an
// unchanged table again costs its position, not its descriptors; what a
// second workstation changed (an index, a record) reaches the first at its
// next open. The open makes the server's cursor as well (one round trip).
// Between peers that both speak it, a state goes packed.
#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/remote/protocol.h"
#include "tests/engine/core/remote/remote_fixture.h"

namespace engine::remote_testing {
namespace {

using namespace cursor_testing;

class RemoteStateCacheTest : public RemoteFixture {
 protected:
  // An open VEHICULOS cursor of `database` and the bytes its open received.
  struct TStateCacheOpen {
    std::unique_ptr<TDataCursor> cursor;
    std::uint64_t received = 0;
    std::uint64_t requests = 0;
  };
  static TStateCacheOpen OpenCounted(TDataSession& session, TDataDirectory& database, bool exclusive = false) {
    const std::uint64_t before = session.RemoteTraffic().BytesReceived;
    const std::uint64_t requests = session.RemoteTraffic().Requests;
    TStateCacheOpen open;
    open.cursor = std::make_unique<TDataCursor>(database);
    open.cursor->SetTableName("VEHICULOS");
    open.cursor->SetExclusive(exclusive);
    open.cursor->Open();
    open.received = session.RemoteTraffic().BytesReceived - before;
    open.requests = session.RemoteTraffic().Requests - requests;
    return open;
  }
  static std::vector<std::int32_t> Codes(int first, int last) {
    std::vector<std::int32_t> codes(static_cast<std::size_t>(last - first + 1));
    std::iota(codes.begin(), codes.end(), first);
    return codes;
  }
};

TEST_F(RemoteStateCacheTest, AReopenedTableCostsNoStateAndASecondWorkstationsChangeArrives) {
  MakeVehicles(5);
  TDataSession& a = Remote();
  TStateCacheOpen first = OpenCounted(a, RemoteDatabase());
  // The open makes the server's cursor too: one round trip.
  EXPECT_EQ(first.requests, 1u);
  EXPECT_EQ(first.cursor->GetIndexCount(), 3);
  EXPECT_EQ(Scan(*first.cursor, true).values, Codes(1, 5));
  const std::uint16_t fields = first.cursor->GetFieldCount();
  first.cursor.reset();

  // Unchanged: the kept state serves, and the cursor reads as before (the
  // open then weighs less than half of one that brings the state, packed
  // as it is or not).
  TStateCacheOpen again = OpenCounted(a, RemoteDatabase());
  EXPECT_LT(2 * again.received, first.received);
  EXPECT_EQ(again.cursor->GetIndexCount(), 3);
  EXPECT_EQ(again.cursor->GetFieldCount(), fields);
  EXPECT_EQ(Scan(*again.cursor, true).values, Codes(1, 5));
  again.cursor.reset();

  // Workstation B adds an index and a record while A has the table closed.
  std::unique_ptr<TDataSession> b = NewClient();
  TDataDirectory* b_database = b->OpenDirectory(kRemoteDatabase, "");
  ASSERT_NE(b_database, nullptr);
  {
    TStateCacheOpen b_open = OpenCounted(*b, *b_database, true);
    const std::uint16_t marca[] = {kMarca};
    b_open.cursor->AddIndex(MakeIndexDesc("IMARCA", marca));
    std::vector<std::uint8_t> record = NewRecord(*b_open.cursor);
    PutInt(*b_open.cursor, record, kCodigo, 7);
    PutString(*b_open.cursor, record, kMarca, "M0");  // first by MARCA
    b_open.cursor->AppendRecord(record.data());
  }

  // A's next open gets the new state whole: the index is there to use.
  TStateCacheOpen changed = OpenCounted(a, RemoteDatabase());
  EXPECT_GT(changed.received, 2 * again.received);
  EXPECT_EQ(changed.cursor->GetIndexCount(), 4);
  ASSERT_TRUE(changed.cursor->IndexExists("IMARCA"));
  changed.cursor->SetIndexName("IMARCA");
  changed.cursor->SetToBegin();
  EXPECT_EQ(Scan(*changed.cursor, true).values, (std::vector<std::int32_t>{7, 1, 2, 3, 4, 5}));
  changed.cursor.reset();

  // And the state kept is now the new one.
  TStateCacheOpen settled = OpenCounted(a, RemoteDatabase());
  EXPECT_LT(2 * settled.received, changed.received);
  EXPECT_EQ(settled.cursor->GetIndexCount(), 4);
  std::vector<std::int32_t> all = Codes(1, 5);
  all.push_back(7);
  EXPECT_EQ(Scan(*settled.cursor, true).values, all);
}

// Old and new server and workstation: the same table whatever the pair; a
// state goes packed only when both ends speak the step, and then weighs a
// fraction of its plain form. A state kept from a packed open serves the
// next open as one kept from a plain open does.
TEST_F(RemoteStateCacheTest, AStateGoesPackedOnlyBetweenPeersThatSpeakIt) {
  MakeVehicles(5);
  struct TPair {
    std::int64_t server_version;
    std::int64_t client_version;  // 0: its own
    bool packed;
  };
  const std::int64_t older = remote::kPackedStateServerVersion - 100;
  const TPair pairs[] = {{remote::kServerVersion, 0, true},
                         {older, 0, false},
                         {remote::kServerVersion, older, false},
                         {older, older, false}};
  std::uint64_t packed = 0;
  std::uint64_t plain = 0;
  std::uint16_t fields = 0;
  for (const TPair& pair : pairs) {
    SCOPED_TRACE(std::to_string(pair.server_version) + "/" + std::to_string(pair.client_version));
    server_.reset();
    StartServer([&](remote::TServerOptions& options) { options.version = pair.server_version; });
    std::unique_ptr<TDataSession> station =
        NewClient([&](TDataSession& session) { session.RemoteProtocolVersion = pair.client_version; });
    TDataDirectory* database = station->OpenDirectory(kRemoteDatabase, "");
    ASSERT_NE(database, nullptr);
    TStateCacheOpen first = OpenCounted(*station, *database);
    EXPECT_EQ(first.requests, 1u);
    EXPECT_EQ(first.cursor->GetIndexCount(), 3);
    EXPECT_TRUE(first.cursor->IndexExists("IMARCAKM"));
    if (fields == 0) fields = first.cursor->GetFieldCount();
    EXPECT_EQ(first.cursor->GetFieldCount(), fields);
    EXPECT_EQ(Scan(*first.cursor, true).values, Codes(1, 5));
    first.cursor.reset();
    (pair.packed ? packed : plain) = first.received;

    TStateCacheOpen again = OpenCounted(*station, *database);
    EXPECT_LT(again.received, first.received);
    EXPECT_EQ(again.cursor->GetIndexCount(), 3);
    EXPECT_EQ(again.cursor->GetFieldCount(), fields);
    EXPECT_EQ(Scan(*again.cursor, true).values, Codes(1, 5));
  }
  EXPECT_LT(4 * packed, plain);
}

}  // namespace
}  // namespace engine::remote_testing
