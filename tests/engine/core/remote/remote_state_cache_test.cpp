// A table's state (headers and descriptors) over the network: the session
// keeps what an open read, the next open of the table offers its stamp, and
// the server sends the state again only when its own differs. Opening an
// unchanged table again costs its position, not its descriptors; what a
// second workstation changed (an index, a record) reaches the first at its
// next open. The open makes the server's cursor as well (one round trip).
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

  // Unchanged: the kept state serves, and the cursor reads as before.
  TStateCacheOpen again = OpenCounted(a, RemoteDatabase());
  EXPECT_LT(again.received + kIndexHeaderSize, first.received);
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
  EXPECT_GT(changed.received, again.received + kIndexHeaderSize);
  EXPECT_EQ(changed.cursor->GetIndexCount(), 4);
  ASSERT_TRUE(changed.cursor->IndexExists("IMARCA"));
  changed.cursor->SetIndexName("IMARCA");
  changed.cursor->SetToBegin();
  EXPECT_EQ(Scan(*changed.cursor, true).values, (std::vector<std::int32_t>{7, 1, 2, 3, 4, 5}));
  changed.cursor.reset();

  // And the state kept is now the new one.
  TStateCacheOpen settled = OpenCounted(a, RemoteDatabase());
  EXPECT_LT(settled.received + kIndexHeaderSize, changed.received);
  EXPECT_EQ(settled.cursor->GetIndexCount(), 4);
  std::vector<std::int32_t> all = Codes(1, 5);
  all.push_back(7);
  EXPECT_EQ(Scan(*settled.cursor, true).values, all);
}

}  // namespace
}  // namespace engine::remote_testing
