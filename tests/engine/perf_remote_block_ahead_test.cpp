// Record blocks the server prepares while the client reads the previous one:
// a scan in blocks reads what a local cursor reads, in both directions and
// both encodings, and the prepared blocks are the ones sent; a change by
// another user between two blocks is seen in the next block (also one by
// another process that does not wait for a lock: between two blocks the
// server holds no lock of the scan), and a request of another kind between
// two blocks leaves the scan where the client stands (the prepared block is
// dropped). A client that takes longer over a block than the server looks
// for its next request without sleeping still gets the prepared blocks.
// Two scans of one client in turns each read their own blocks (a block is
// kept where it was received, and the next reply goes elsewhere). A prepared
// block whose reply was lost is sent again whole when the client resends
// its request.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "tests/engine/core/remote/remote_fixture.h"
#include "tests/engine/test_support.h"

namespace engine::remote_testing::perf_remote_block_ahead_test {

using namespace cursor_testing;

constexpr std::int32_t kRecords = 100;
constexpr std::int32_t kBlock = 10;

// CODIGO and KM of the next `count` records (fewer at the end of the view).
std::vector<std::pair<std::int32_t, std::int32_t>> Read(TDataCursor& cursor, int count, bool forward = true) {
  std::vector<std::pair<std::int32_t, std::int32_t>> rows;
  std::vector<std::uint8_t> record = NewRecord(cursor);
  for (int i = 0; i < count; ++i) {
    const auto result = forward ? cursor.GetNextRecord(record.data()) : cursor.GetPriorRecord(record.data());
    if (result != 0) break;
    rows.emplace_back(IntOf(cursor, record.data(), kCodigo), IntOf(cursor, record.data(), kKm));
  }
  return rows;
}

// Sets the KM of the record of `codigo` through `cursor` (a local one: another
// user of the table).
void SetKm(TDataCursor& cursor, std::int32_t codigo, std::int32_t km) {
  std::vector<std::uint8_t> key = NewRecord(cursor);
  PutInt(cursor, key, kCodigo, codigo);
  std::vector<std::uint8_t> record = NewRecord(cursor);
  ASSERT_TRUE(cursor.FindKey(false, key.data(), 1, false, 0, record.data()));
  ASSERT_EQ(cursor.GetCurrentRecord(record.data(), true), 0);
  PutInt(cursor, record, kKm, km);
  cursor.ModifyRecord(record.data(), true, false);
}

// Another workstation (its own support library, so its locks are another
// process's) that does not wait for a lock sets the KM of the record of
// `codigo` in the table of `folder`; 0 when it did.
int SetKmWithoutWaiting(const std::string& folder, std::int32_t codigo, std::int32_t km) {
  return testing::AsAnotherWorkstation([&](TDataSession& session) {
    TDataCursor cursor(*session.OpenDirectory("FLOTA", folder));
    cursor.SetTableName("VEHICULOS");
    cursor.Open();
    std::vector<std::uint8_t> key = NewRecord(cursor);
    PutInt(cursor, key, kCodigo, codigo);
    std::vector<std::uint8_t> record = NewRecord(cursor);
    if (!cursor.FindKey(false, key.data(), 1, false, 0, record.data())) return 1;
    if (cursor.GetCurrentRecord(record.data(), true) != 0) return 2;
    PutInt(cursor, record, kKm, km);
    cursor.ModifyRecord(record.data(), true, false);
    return 0;
  });
}

class RemoteBlockAheadTest : public RemoteFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    RemoteFixture::SetUp();
    MakeVehicles(kRecords);
    Remote(GetParam());
  }
  // Ends the connections, so that the server has counted their blocks.
  void StopServer() {
    remote_cursors_.clear();
    remote_.reset();
    server_->Stop();
  }
};

TEST_P(RemoteBlockAheadTest, ScansReadWhatALocalCursorReadsFromPreparedBlocks) {
  TDataCursor& remote = OpenRemote("VEHICULOS");
  remote.SetRemoteBlockSize(kBlock);
  auto local = OpenLocal("VEHICULOS");
  for (const bool forward : {true, false}) {
    SCOPED_TRACE(forward);
    const auto expected = Read(*local, kRecords + 1, forward);
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(kRecords));
    EXPECT_EQ(Read(remote, kRecords + 1, forward), expected);
  }
  StopServer();
  // Each direction: ten full blocks and the block of the end; from the
  // second block on, the next one was ready when asked for.
  EXPECT_GE(server_->ReadAheadBlocksUsed(), 2u * (kRecords / kBlock - 1));
}

TEST_P(RemoteBlockAheadTest, TwoScansInTurnsEachReadTheirOwnBlocks) {
  TDataCursor& first = OpenRemote("VEHICULOS");
  TDataCursor& second = OpenRemote("VEHICULOS");
  first.SetRemoteBlockSize(kBlock);
  second.SetRemoteBlockSize(kBlock + 3);
  auto local_first = OpenLocal("VEHICULOS");
  auto local_second = OpenLocal("VEHICULOS");
  // Steps that do not divide the blocks: each scan asks for its next block
  // while the other still reads a kept one. The second goes backwards.
  for (int turn = 0; turn < 2 * kRecords / 7 + 2; ++turn) {
    SCOPED_TRACE(turn);
    ASSERT_EQ(Read(first, 7), Read(*local_first, 7));
    ASSERT_EQ(Read(second, 5, false), Read(*local_second, 5, false));
  }
}

TEST_P(RemoteBlockAheadTest, ASlowReaderStillGetsThePreparedBlocks) {
  TDataCursor& remote = OpenRemote("VEHICULOS");
  remote.SetRemoteBlockSize(kBlock);
  auto local = OpenLocal("VEHICULOS");
  // Each block read takes far longer than the server's wait without
  // sleeping: every later request is taken by the sleeping wait.
  for (int block = 0; block < kRecords / kBlock; ++block) {
    SCOPED_TRACE(block);
    ASSERT_EQ(Read(remote, kBlock), Read(*local, kBlock));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(Read(remote, 1).empty());
  StopServer();
  EXPECT_GE(server_->ReadAheadBlocksUsed(), static_cast<std::uint64_t>(kRecords / kBlock - 2));
  EXPECT_EQ(server_->ReadAheadBlocksDropped(), 0u);
}

TEST_P(RemoteBlockAheadTest, AChangeBetweenTwoBlocksIsSeenInTheNextBlock) {
  TDataCursor& remote = OpenRemote("VEHICULOS");
  remote.SetRemoteBlockSize(kBlock);
  // Three blocks and half of the fourth read: the fifth (41 to 50) is
  // prepared on the server.
  ASSERT_EQ(Read(remote, 35).size(), 35u);
  auto local = OpenLocal("VEHICULOS");
  SetKm(*local, 45, 123456);
  const auto rest = Read(remote, kRecords);
  ASSERT_EQ(rest.size(), static_cast<std::size_t>(kRecords - 35));
  EXPECT_EQ(rest[45 - 36], std::make_pair(45, 123456));
  StopServer();
  EXPECT_GE(server_->ReadAheadBlocksDropped(), 1u);
}

TEST_P(RemoteBlockAheadTest, AnotherProcessWritesBetweenTwoBlocksWithoutWaiting) {
  TDataCursor& remote = OpenRemote("VEHICULOS");
  remote.SetRemoteBlockSize(kBlock);
  // Blocks three and four came prepared, the fifth is prepared.
  ASSERT_EQ(Read(remote, 35).size(), 35u);
  const int child = testing::RunForked([&] { return SetKmWithoutWaiting(dir_.Path() + "/", 45, 654321); }, [] {});
  EXPECT_EQ(child, 0);
  const auto rest = Read(remote, kRecords);
  ASSERT_EQ(rest.size(), static_cast<std::size_t>(kRecords - 35));
  EXPECT_EQ(rest[45 - 36], std::make_pair(45, 654321));
  StopServer();
  EXPECT_GE(server_->ReadAheadBlocksUsed(), 2u);
  EXPECT_GE(server_->ReadAheadBlocksDropped(), 1u);
}

TEST_P(RemoteBlockAheadTest, AnotherRequestBetweenTwoBlocksLeavesTheScanWhereTheClientStands) {
  TDataCursor& remote = OpenRemote("VEHICULOS");
  remote.SetRemoteBlockSize(kBlock);
  auto local = OpenLocal("VEHICULOS");
  ASSERT_EQ(Read(remote, 25), Read(*local, 25));
  // A lookup moves both cursors elsewhere; the scan goes on from there.
  for (TDataCursor* cursor : {&remote, local.get()}) {
    ASSERT_TRUE(FindInt(*cursor, kCodigo, 60));
  }
  const auto expected = Read(*local, kRecords);
  ASSERT_EQ(expected.size(), static_cast<std::size_t>(kRecords - 60));
  EXPECT_EQ(Read(remote, kRecords), expected);
  StopServer();
  EXPECT_GE(server_->ReadAheadBlocksDropped(), 1u);
}

TEST_P(RemoteBlockAheadTest, APreparedBlockWhoseReplyWasLostComesAgainWhole) {
  // Count the requests up to the scan on this server...
  OpenRemote("VEHICULOS");
  const std::uint64_t before_scan = server_->ExecutedRequests();
  remote_cursors_.clear();
  remote_.reset();
  server_.reset();
  // ... then lose the reply of the scan's fourth block, one prepared while
  // the client read the third: the connection drops once that block is the
  // session's last reply, before it is sent.
  StartServer([&](remote::TServerOptions& options) {
    options.drop_at_request = static_cast<std::uint32_t>(before_scan + 4);
    options.drop_executes = true;
  });
  Remote(GetParam());
  TDataCursor& remote = OpenRemote("VEHICULOS");
  remote.SetRemoteBlockSize(kBlock);
  auto local = OpenLocal("VEHICULOS");
  const auto expected = Read(*local, kRecords + 1);
  ASSERT_EQ(expected.size(), static_cast<std::size_t>(kRecords));
  EXPECT_EQ(Read(remote, kRecords + 1), expected);
  StopServer();
  EXPECT_GE(server_->ReplayedRequests(), 1u);
  EXPECT_GE(server_->ReadAheadBlocksUsed(), 2u);
}

INSTANTIATE_TEST_SUITE_P(PlainAndCompressed, RemoteBlockAheadTest, ::testing::Bool());

}  // namespace engine::remote_testing::perf_remote_block_ahead_test
