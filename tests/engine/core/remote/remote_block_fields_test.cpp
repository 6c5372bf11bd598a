// A remote cursor's record blocks carrying only the fields chosen (from
// 3.34): the same rows and values of those fields whatever the versions of
// workstation and server, fewer bytes where both speak it, and a server
// that refuses ranges it cannot serve.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/remote/protocol.h"
#include "engine/core/remote/client.h"
#include "tests/engine/core/remote/remote_fixture.h"

namespace engine::remote_testing {
namespace {

using cursor_testing::IntOf;
using cursor_testing::kCodigo;
using cursor_testing::kKm;
using cursor_testing::kMarca;

constexpr std::int32_t kBlockFieldsVehicles = 300;

class RemoteBlockFieldsTest : public RemoteFixture {
 protected:
  void SetUp() override {
    RemoteFixture::SetUp();
    MakeVehicles(kBlockFieldsVehicles);
  }

  // One walk of VEHICULOS in blocks of `block` records with KM chosen,
  // from a workstation speaking `client_version` (0: its own).
  struct TWalk {
    std::vector<std::int32_t> km;
    std::size_t marca_nulls = 0;
    std::size_t codigo_nulls = 0;
    std::uint64_t requests = 0;
    std::uint64_t bytes_received = 0;
    std::size_t record_size = 0;
  };
  TWalk Walk(std::int64_t client_version, std::int32_t block, std::vector<std::uint16_t> fields) {
    std::unique_ptr<TDataSession> session =
        NewClient([client_version](TDataSession& s) { s.RemoteProtocolVersion = client_version; });
    TDataDirectory* database = session->OpenDirectory(kRemoteDatabase, "");
    TDataCursor cursor(*database);
    cursor.SetTableName("VEHICULOS");
    cursor.Open();
    cursor.SetBlockFields(std::move(fields));
    TWalk walk;
    walk.record_size = cursor.RecordSize();
    const TRemoteTraffic before = session->RemoteTraffic();
    std::vector<std::uint8_t> records(static_cast<std::size_t>(block) * cursor.RecordSize());
    for (bool first = true;; first = false) {
      std::int32_t count = block;
      const TEngineErrorCode result = first ? cursor.ReadRecordBlockFromBegin(count, records.data())
                                            : cursor.ReadRecordBlock(count, records.data());
      for (std::int32_t i = 0; i < count; ++i) {
        const std::uint8_t* record = records.data() + static_cast<std::size_t>(i) * cursor.RecordSize();
        walk.km.push_back(IntOf(cursor, record, kKm));
        bool is_null = false;
        std::array<std::uint8_t, 16> value{};
        cursor.GetField(kMarca, record, is_null, value.data());
        walk.marca_nulls += is_null ? 1 : 0;
        cursor.GetField(kCodigo, record, is_null, value.data());
        walk.codigo_nulls += is_null ? 1 : 0;
      }
      if (result != 0 || count < block) break;
    }
    const TRemoteTraffic after = session->RemoteTraffic();
    walk.requests = after.Requests - before.Requests;
    walk.bytes_received = after.BytesReceived - before.BytesReceived;
    return walk;
  }
};

// Old and new workstation against old and new server: the same KM values
// in the same order and the same requests; only the newest pair leaves the
// other fields out (NULL), and receives exactly their bytes fewer.
TEST_F(RemoteBlockFieldsTest, OldAndNewPairsReadTheSameRowsTheNewestFewerBytes) {
  struct TCase {
    std::int64_t server_version;
    std::int64_t client_version;
    bool carries_fields;
  };
  const TCase cases[] = {{remote::kServerVersion, 0, true},
                         {remote::kBlockFieldsServerVersion - 100, 0, false},
                         {remote::kServerVersion, remote::kBlockFieldsServerVersion - 100, false},
                         {remote::kBlockFieldsServerVersion - 100, remote::kBlockFieldsServerVersion - 100, false}};
  std::vector<TWalk> walks;
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.server_version) + "/" + std::to_string(c.client_version));
    server_.reset();
    StartServer([&](remote::TServerOptions& options) { options.version = c.server_version; });
    // Blocks of 120: the walk takes three requests on every pair.
    walks.push_back(Walk(c.client_version, 120, {kKm}));
    const TWalk& walk = walks.back();
    ASSERT_EQ(walk.km.size(), static_cast<std::size_t>(kBlockFieldsVehicles));
    for (std::int32_t codigo = 1; codigo <= kBlockFieldsVehicles; ++codigo) {
      ASSERT_EQ(walk.km[codigo - 1], (codigo * 37) % 1000);
    }
    EXPECT_EQ(walk.requests, 3u);
    EXPECT_EQ(walk.marca_nulls, c.carries_fields ? walk.km.size() : 0u);
    EXPECT_EQ(walk.codigo_nulls, c.carries_fields ? walk.km.size() : 0u);
  }
  // The header (9 bytes) and KM (its null byte and 4) travel per record;
  // the ranges parameter (one range: 4 + 4 bytes) goes with each request.
  const std::size_t left_out = walks[0].record_size - (9 + 1 + 4);
  EXPECT_EQ(walks[1].bytes_received - walks[0].bytes_received, kBlockFieldsVehicles * left_out);
  EXPECT_EQ(walks[1].bytes_received, walks[2].bytes_received);
  EXPECT_EQ(walks[1].bytes_received, walks[3].bytes_received);
}

// Fields chosen that cover the record (or none) read whole records: the
// values are all there, as before.
TEST_F(RemoteBlockFieldsTest, FieldsCoveringTheRecordReadItWhole) {
  StartServer();
  for (const std::vector<std::uint16_t>& fields :
       {std::vector<std::uint16_t>{}, std::vector<std::uint16_t>{kKm, kCodigo, kMarca}}) {
    const TWalk walk = Walk(0, 500, fields);
    EXPECT_EQ(walk.km.size(), static_cast<std::size_t>(kBlockFieldsVehicles));
    EXPECT_EQ(walk.marca_nulls + walk.codigo_nulls, 0u);
  }
}

// The server refuses ranges out of order, overlapping, empty or past the
// record, and serves sound ones (requests built here as no client would).
TEST_F(RemoteBlockFieldsTest, TheServerRefusesRangesItCannotServe) {
  StartServer();
  std::unique_ptr<TDataSession> session = NewClient();
  remote::TRemoteClient& client = session->RemoteClient();
  const auto send = [&] {
    client.EndRequest();
    client.SendRequest();
    client.ReceiveReply();
    return client.GetReplyCode();
  };
  client.StartRequest(remote::REQUEST_OPENDATADIR);
  client.WriteText(kRemoteDatabase);
  ASSERT_EQ(send(), 0);
  const std::uint32_t database = client.Reply().ReadU32();
  client.StartRequest(remote::REQUEST_CREATECURSOR);
  client.WriteU32(database);
  ASSERT_EQ(send(), 0);
  const std::uint32_t cursor = client.Reply().ReadU32();
  client.StartRequest(remote::REQUEST_OPENCURSOR);
  client.WriteU32(cursor);
  client.WriteText("VEHICULOS");
  client.WriteBool(false);
  client.WriteBool(false);
  client.WriteBool(false);
  ASSERT_EQ(send(), 0);
  struct TRangesCase {
    std::vector<std::uint8_t> ranges;
    std::uint32_t carried;  // bytes per record when served
  };
  const TRangesCase cases[] = {
      {{0, 0, 9, 0}, 9},
      {{0, 0, 9, 0, 14, 0, 5, 0}, 14},
      {{14, 0, 5, 0, 0, 0, 9, 0}, 0},  // out of order
      {{0, 0, 10, 0, 9, 0, 5, 0}, 0},  // overlapping
      {{0, 0, 0xFF, 0x7F}, 0},         // past the record
      {{0, 0, 0, 0}, 0},               // empty
      {{0, 0, 9}, 0},                  // not whole ranges
  };
  for (const TRangesCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.ranges));
    client.StartRequest(remote::REQUEST_READRECORDBLOCK);
    client.WriteU32(cursor);
    client.WriteRequestParam(nullptr, 0);
    client.WriteBool(true);  // before the first record
    client.WriteBool(false);
    client.WriteU32(10);
    client.WriteRequestParam(c.ranges.data(), c.ranges.size());
    const std::uint16_t code = send();
    EXPECT_EQ(code == 0, c.carried != 0);
    if (code != 0) continue;
    remote::TParamReader& reply = client.Reply();
    EXPECT_EQ(reply.ReadU16(), 0u);
    for (int i = 0; i < 10; ++i) reply.SkipParam();  // the position block
    EXPECT_EQ(reply.ReadU32(), 10u);
    EXPECT_EQ(reply.SkipParam(), 10u * c.carried);
  }
}

}  // namespace
}  // namespace engine::remote_testing
