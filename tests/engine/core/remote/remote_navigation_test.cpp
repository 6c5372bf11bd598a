// Navigation of remote cursors compared with local cursors on the same
// table: scans in both directions with their record numbers, record blocks
// of several sizes, positioning by number and on another cursor, block
// reads, a connection the server drops in the middle of a scan, and both
// body encodings.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <tuple>
#include <vector>

#include "engine/base/errors.h"
#include "tests/engine/core/remote/remote_fixture.h"

namespace engine::remote_testing {
namespace {

using namespace cursor_testing;

// Checks that moving through a table over the server gives the records, numbers and end flags that
// a local cursor gives. Scans and positioning run the same calls on both kinds of cursor, while
// the block test counts the requests the server executed to see when records come from a block
// already fetched. CODIGO runs from 1 in step with the record number in these tables, so expected
// values can be written down directly. The last test restarts the server for each way of losing a
// request.
constexpr std::int32_t kScanRecords = 1000;

// (compress, block size)
class RemoteScanTest : public RemoteFixture, public ::testing::WithParamInterface<std::tuple<bool, std::int32_t>> {};

TEST_P(RemoteScanTest, ScansMatchALocalCursorInBothDirections) {
  const auto [compress, block_size] = GetParam();
  MakeVehicles(kScanRecords);
  Remote(compress);
  TDataCursor& remote = OpenRemote("VEHICULOS");
  auto local = OpenLocal("VEHICULOS");
  // Set before the first read, so the whole scan uses blocks of this size.
  remote.SetRemoteBlockSize(block_size);

  const TScan local_forward = Scan(*local, true);
  const TScan remote_forward = Scan(remote, true);
  // Stops here if the local scan is short; otherwise two empty scans would count as a match.
  ASSERT_EQ(local_forward.values.size(), static_cast<std::size_t>(kScanRecords));
  EXPECT_EQ(remote_forward.values, local_forward.values);
  EXPECT_EQ(remote_forward.record_numbers, local_forward.record_numbers);
  EXPECT_TRUE(remote.Eof());
  EXPECT_EQ(remote.GetRecordCount(), local->GetRecordCount());

  // Both cursors have just run forward to the end, so the backward scans begin from equal states.
  const TScan local_backward = Scan(*local, false);
  const TScan remote_backward = Scan(remote, false);
  EXPECT_EQ(remote_backward.values, local_backward.values);
  EXPECT_EQ(remote_backward.record_numbers, local_backward.record_numbers);
  EXPECT_TRUE(remote.Bof());
}

// Sizes around the 1000 records: 1 fetches singly, 37 leaves a last block of one record (27 * 37 =
// 999), 50 divides evenly into 20 blocks, and 2000 is larger than the table.
INSTANTIATE_TEST_SUITE_P(BlocksAndEncodings, RemoteScanTest,
                         ::testing::Values(std::make_tuple(false, 1), std::make_tuple(false, 37),
                                           std::make_tuple(true, 50), std::make_tuple(true, 2000)));

class RemoteNavigationTest : public RemoteFixture {};

TEST_F(RemoteNavigationTest, EmptyTableGivesBothCracksAndEndResults) {
  CreateLocal("VEHICULOS", VehiclesTable());
  TDataCursor& cursor = OpenRemote("VEHICULOS");
  cursor.SetToBegin();
  EXPECT_TRUE(cursor.Bof());
  EXPECT_TRUE(cursor.Eof());
  // Filled with a nonzero pattern, so the check for zeros below proves that the failed read
  // cleared the buffer.
  std::vector<std::uint8_t> record(cursor.RecordSize(), 0xAB);
  EXPECT_EQ(cursor.GetNextRecord(record.data()), ENGINE_EOF);
  EXPECT_TRUE(std::all_of(record.begin(), record.end(), [](std::uint8_t b) { return b == 0; }));
  EXPECT_EQ(cursor.GetPriorRecord(record.data()), ENGINE_BOF);
  EXPECT_EQ(cursor.GetRecordNumber(), 0);
  EXPECT_EQ(cursor.GetRecordCount(), 0);
}

TEST_F(RemoteNavigationTest, RecordNumbersAndCracksMatchALocalCursor) {
  MakeVehicles(20);
  TDataCursor& remote = OpenRemote("VEHICULOS");
  auto local = OpenLocal("VEHICULOS");
  // First, middle and last record, then numbers outside 1 to 20 on both sides. The cursors are not
  // reset in between, so each step also starts from where the previous one left them.
  for (std::int32_t number : {0, 1, 7, 20, 21, -3}) {
    EXPECT_EQ(remote.SetToRecordNumber(number), local->SetToRecordNumber(number)) << number;
    EXPECT_EQ(remote.GetRecordNumber(), local->GetRecordNumber()) << number;
    EXPECT_EQ(remote.GetPhysicalRecordNumber(), local->GetPhysicalRecordNumber()) << number;
    EXPECT_EQ(remote.Bof(), local->Bof()) << number;
    EXPECT_EQ(remote.Eof(), local->Eof()) << number;
  }
  remote.SetToEnd();
  local->SetToEnd();
  EXPECT_EQ(remote.GetRecordNumber(), local->GetRecordNumber());
  EXPECT_TRUE(remote.Eof());
  std::vector<std::uint8_t> record = NewRecord(remote);
  // From behind the last record, one step back gives that last record, number 20.
  ASSERT_EQ(remote.GetPriorRecord(record.data()), 0);
  EXPECT_EQ(IntOf(remote, record.data(), kCodigo), 20);
}

TEST_F(RemoteNavigationTest, BlockServesConsecutiveCallsAndAnyOtherRequestEndsIt) {
  MakeVehicles(30);
  TDataCursor& cursor = OpenRemote("VEHICULOS");
  cursor.SetRemoteBlockSize(10);
  std::vector<std::uint8_t> record = NewRecord(cursor);
  cursor.SetToBegin();
  // Taken after SetToBegin, so that only the reads are counted: ten of them cost one request.
  const auto before = server_->ExecutedRequests();
  for (int i = 1; i <= 10; ++i) ASSERT_EQ(cursor.GetNextRecord(record.data()), 0);
  EXPECT_EQ(server_->ExecutedRequests() - before, 1u);
  EXPECT_EQ(cursor.GetRecordNumber(), 10);
  // The header request leaves the block alone; a move in the other
  // direction starts from the position the block reached.
  cursor.GetDataHeader();
  // The position is 10, the last record handed out, so the prior record is 9 and the next one 10
  // again.
  ASSERT_EQ(cursor.GetPriorRecord(record.data()), 0);
  EXPECT_EQ(IntOf(cursor, record.data(), kCodigo), 9);
  ASSERT_EQ(cursor.GetNextRecord(record.data()), 0);
  EXPECT_EQ(IntOf(cursor, record.data(), kCodigo), 10);
  // A positioning request ends the block: the next call asks again.
  const auto middle = server_->ExecutedRequests();
  ASSERT_EQ(cursor.GetNextRecord(record.data()), 0);
  EXPECT_EQ(IntOf(cursor, record.data(), kCodigo), 11);
  cursor.SetToRecordNumber(5);
  ASSERT_EQ(cursor.GetNextRecord(record.data()), 0);
  EXPECT_EQ(IntOf(cursor, record.data(), kCodigo), 6);
  EXPECT_EQ(server_->ExecutedRequests() - middle, 2u);
}

TEST_F(RemoteNavigationTest, SetToCursorFollowsAnotherRemoteCursor) {
  MakeVehicles(12);
  TDataCursor& leader = OpenRemote("VEHICULOS");
  TDataCursor& follower = OpenRemote("VEHICULOS");
  leader.SetToRecordNumber(8);
  EXPECT_EQ(follower.SetToCursor(leader), 0);
  EXPECT_EQ(follower.GetRecordNumber(), 8);
  std::vector<std::uint8_t> record = NewRecord(follower);
  // Reading on from 8 to 9 shows that the follower really stands there and does not merely report
  // the number.
  ASSERT_EQ(follower.GetNextRecord(record.data()), 0);
  EXPECT_EQ(IntOf(follower, record.data(), kCodigo), 9);
}

TEST_F(RemoteNavigationTest, ReadRecordBlockMatchesALocalCursor) {
  MakeVehicles(13);
  TDataCursor& remote = OpenRemote("VEHICULOS");
  auto local = OpenLocal("VEHICULOS");
  for (std::int32_t wanted : {5, 10}) {
    // The count goes in as the number of records wanted and comes back as the number read, so each
    // cursor needs its own variable.
    std::int32_t remote_count = wanted;
    std::int32_t local_count = wanted;
    std::vector<std::uint8_t> remote_records(static_cast<std::size_t>(wanted) * remote.RecordSize());
    std::vector<std::uint8_t> local_records(remote_records.size());
    EXPECT_EQ(remote.ReadRecordBlock(remote_count, remote_records.data()),
              local->ReadRecordBlock(local_count, local_records.data()));
    EXPECT_EQ(remote_count, local_count);
    // Whole buffers are compared. The second pass reads 8 of 10 records, as 13 - 5 = 8 remain, so
    // the unused tail must agree too.
    EXPECT_EQ(remote_records, local_records);
    EXPECT_EQ(remote.GetRecordNumber(), local->GetRecordNumber());
  }
  // 5 + 10 asked of 13: the second block stops at the end.
  EXPECT_TRUE(remote.Eof());
}

TEST_F(RemoteNavigationTest, DroppedConnectionInTheMiddleOfAScanYieldsEveryRecordOnce) {
  MakeVehicles(200);
  // Request 12 (login 1, session parameters 2, database 3, cursor 4 and 5,
  // then the record blocks) is lost before it runs, or after it ran with
  // only its reply lost; the client reconnects and resends it.
  for (bool executes : {false, true}) {
    SCOPED_TRACE(executes);
    // Cursors go first, then the client session, then the server, each before what it depends on.
    // The next pass then starts with fresh request numbers, which keeps 12 in the middle of the
    // scan.
    remote_cursors_.clear();
    remote_.reset();
    server_.reset();
    StartServer([executes](remote::TServerOptions& options) {
      // Counting as above, blocks start at request 6, so 12 is the seventh block of 25: records
      // 151 to 175 of 200.
      options.drop_at_request = 12;
      options.drop_executes = executes;
    });
    TDataCursor& cursor = OpenRemote("VEHICULOS");
    cursor.SetRemoteBlockSize(25);
    const TScan scan = Scan(cursor, true);
    // The exact sequence 1 to 200 is required: a lost block would leave a gap of 25 values, and
    // one delivered twice would repeat them.
    std::vector<std::int32_t> expected(200);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(scan.values, expected);
    // Record numbers are checked separately, because the right records could still arrive with a
    // position that slipped during the reconnection.
    std::vector<std::int32_t> numbers(200);
    std::iota(numbers.begin(), numbers.end(), 1);
    EXPECT_EQ(scan.record_numbers, numbers);
  }
}

}  // namespace
}  // namespace engine::remote_testing
