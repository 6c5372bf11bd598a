// Reading, writing and locking records through the database server: every
// write is checked against the table files as a local cursor reads them, two
// clients of one server work on one table at the same time, and an append
// whose reply is lost runs exactly once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/errors.h"
#include "engine/core/remote/server/server_session.h"
#include "tests/engine/core/remote/remote_fixture.h"

namespace engine::remote_testing {
namespace {

using namespace cursor_testing;

std::int32_t IdOf(const std::vector<std::uint8_t>& record) { return GetRecordId(record); }

class RemoteRecordsTest : public RemoteFixture {
 protected:
  void SetUp() override {
    RemoteFixture::SetUp();
    // The local cursors that check the files notice the server's writes at
    // every read, not only when they take a lock.
    local_->SetStrictChangeDetection(true);
  }

  // One more client of the running server, with its own lock settings.
  std::unique_ptr<TDataSession> OtherClient(std::uint8_t retry_count = 15, std::uint16_t wait_ms = 100) {
    return NewClient([&](TDataSession& session) {
      session.SetLockRetryCount(retry_count);
      session.SetLockWaitTime(wait_ms);
    });
  }

  static std::unique_ptr<TDataCursor> OpenOn(TDataSession& session, const std::string& table) {
    auto cursor = std::make_unique<TDataCursor>(*session.OpenDirectory(kRemoteDatabase, ""));
    cursor->SetTableName(table);
    cursor->Open();
    return cursor;
  }

  // The stored record of VEHICULOS with that CODIGO, read through the files;
  // empty when there is none.
  std::vector<std::uint8_t> StoredVehicle(std::int32_t codigo) {
    auto local = OpenLocal("VEHICULOS");
    std::vector<std::uint8_t> wanted = NewRecord(*local);
    PutInt(*local, wanted, kCodigo, codigo);
    std::vector<std::uint8_t> found = NewRecord(*local);
    if (!local->FindKey(false, wanted.data(), 1, false, 0, found.data())) return {};
    return found;
  }

  // Puts `cursor` on the VEHICULOS record of that CODIGO and returns it.
  static std::vector<std::uint8_t> GoToVehicle(TDataCursor& cursor, std::int32_t codigo) {
    std::vector<std::uint8_t> record = NewRecord(cursor);
    PutInt(cursor, record, kCodigo, codigo);
    EXPECT_TRUE(cursor.FindKey(false, record.data(), 1, false, 0, record.data()));
    return record;
  }
};

TEST_F(RemoteRecordsTest, AppendModifyDeleteReachTheTableFiles) {
  MakeVehicles(3);
  TDataCursor& remote = OpenRemote("VEHICULOS");

  std::vector<std::uint8_t> record = NewRecord(remote);
  PutInt(remote, record, kCodigo, 10);
  PutString(remote, record, kMarca, "R");
  PutInt(remote, record, kKm, 5);
  remote.AppendRecord(record.data());
  std::vector<std::uint8_t> stored = StoredVehicle(10);
  ASSERT_FALSE(stored.empty());
  // The client learns the id the server gave the record, and stands on it.
  EXPECT_EQ(IdOf(record), IdOf(stored));
  EXPECT_GT(IdOf(record), 3);
  std::vector<std::uint8_t> current = NewRecord(remote);
  ASSERT_EQ(remote.GetCurrentRecord(current.data()), 0);
  EXPECT_EQ(current, stored);

  // A copy for an insert is the same as a local cursor makes it.
  std::vector<std::uint8_t> remote_clone = NewRecord(remote);
  ASSERT_EQ(remote.CloneCurrentRecord(remote_clone.data()), 0);
  auto local = OpenLocal("VEHICULOS");
  GoToVehicle(*local, 10);
  std::vector<std::uint8_t> local_clone = NewRecord(*local);
  ASSERT_EQ(local->CloneCurrentRecord(local_clone.data()), 0);
  EXPECT_EQ(remote_clone, local_clone);

  // Edit: locked while it lasts, the id kept whatever the buffer says.
  ASSERT_EQ(remote.GetCurrentRecord(current.data(), true), 0);
  EXPECT_NE(remote.LockedRecord(), 0);
  PutInt(remote, current, kKm, 777);
  std::memset(current.data() + kRecordIdOffset, 0x7F, 4);
  remote.ModifyRecord(current.data());
  EXPECT_EQ(remote.LockedRecord(), 0);
  stored = StoredVehicle(10);
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(IntOf(remote, stored.data(), kKm), 777);
  EXPECT_EQ(IdOf(stored), IdOf(record));
  EXPECT_EQ(IdOf(current), IdOf(record));

  ASSERT_EQ(remote.GetCurrentRecord(current.data()), 0);
  remote.DeleteRecord(current.data());
  EXPECT_TRUE(StoredVehicle(10).empty());
  EXPECT_EQ(OpenLocal("VEHICULOS")->GetRecordCount(), 3);
  EXPECT_EQ(remote.GetRecordCount(), 3);
}

TEST_F(RemoteRecordsTest, FailedWritesReportTheEngineErrorAndChangeNothing) {
  MakeVehicles(3);
  TDataCursor& remote = OpenRemote("VEHICULOS");
  std::vector<std::uint8_t> duplicate = NewRecord(remote);
  PutInt(remote, duplicate, kCodigo, 2);
  PutString(remote, duplicate, kMarca, "X");
  EXPECT_EQ(ErrorCodeOf([&] { remote.AppendRecord(duplicate.data()); }), ENGINE_KEYVIOL);
  EXPECT_EQ(OpenLocal("VEHICULOS")->GetRecordCount(), 3);

  // Someone else changed the record since this client read it.
  std::vector<std::uint8_t> seen = GoToVehicle(remote, 2);
  {
    auto local = OpenLocal("VEHICULOS");
    std::vector<std::uint8_t> record = GoToVehicle(*local, 2);
    PutInt(*local, record, kKm, 999);
    local->ModifyRecord(record.data());
  }
  EXPECT_EQ(ErrorCodeOf([&] { remote.DeleteRecord(seen.data()); }), ENGINE_KEYORRECDELETED);
  EXPECT_EQ(ErrorCodeOf([&] { remote.GetCurrentRecord(seen.data(), true); }), ENGINE_KEYORRECDELETED);
  EXPECT_EQ(remote.LockedRecord(), 0);
  EXPECT_EQ(IntOf(remote, StoredVehicle(2).data(), kKm), 999);

  // With the record as it is now the delete goes through.
  remote.DeleteRecord(StoredVehicle(2).data());
  EXPECT_EQ(OpenLocal("VEHICULOS")->GetRecordCount(), 2);
}

TEST_F(RemoteRecordsTest, AutoIncrementIdsFollowTheTableAcrossLocalAndRemoteWriters) {
  CreateLocal("LECTURAS", ReadingsTable());
  TDataCursor& remote = OpenRemote("LECTURAS");
  auto local = OpenLocal("LECTURAS");
  std::vector<std::int32_t> ids;
  for (std::int32_t valor = 1; valor <= 4; ++valor) {
    std::vector<std::uint8_t> record = NewRecord(remote);
    PutInt(remote, record, kValor, valor);
    if (valor == 3) {
      local->AppendRecord(record.data());
    } else {
      remote.AppendRecord(record.data());
    }
    ids.push_back(IdOf(record));
  }
  for (std::size_t i = 1; i < ids.size(); ++i) EXPECT_EQ(ids[i], ids[i - 1] + 1);
  local->Refresh();
  EXPECT_EQ(local->GetLastAutoIncValue(), ids.back());
}

TEST_F(RemoteRecordsTest, TwoClientsAppendingAtOnceGetDistinctIds) {
  CreateLocal("LECTURAS", ReadingsTable());
  StartServer();
  constexpr int kPerClient = 40;
  std::vector<std::int32_t> ids[2];
  std::thread workers[2];
  for (int c = 0; c < 2; ++c) {
    workers[c] = std::thread([&, c] {
      auto session = OtherClient();
      auto cursor = OpenOn(*session, "LECTURAS");
      for (int i = 0; i < kPerClient; ++i) {
        std::vector<std::uint8_t> record = NewRecord(*cursor);
        PutInt(*cursor, record, kValor, c * 1000 + i);
        cursor->AppendRecord(record.data());
        ids[c].push_back(IdOf(record));
      }
    });
  }
  for (auto& worker : workers) worker.join();

  std::set<std::int32_t> all(ids[0].begin(), ids[0].end());
  all.insert(ids[1].begin(), ids[1].end());
  EXPECT_EQ(all.size(), 2u * kPerClient);
  // What the clients were told is what the file holds.
  auto local = OpenLocal("LECTURAS");
  EXPECT_EQ(local->GetRecordCount(), 2 * kPerClient);
  std::set<std::int32_t> stored;
  std::vector<std::uint8_t> record = NewRecord(*local);
  local->SetToBegin();
  while (local->GetNextRecord(record.data()) == 0) stored.insert(IdOf(record));
  EXPECT_EQ(stored, all);
}

TEST_F(RemoteRecordsTest, ConcurrentDecrementsUnderRecordLocksLoseNothing) {
  constexpr int kPerClient = 15;
  CreateLocal("VEHICULOS", VehiclesTable());
  {
    auto local = OpenLocal("VEHICULOS");
    std::vector<std::uint8_t> record = NewRecord(*local);
    PutInt(*local, record, kCodigo, 1);
    PutString(*local, record, kMarca, "C");
    PutInt(*local, record, kKm, 2 * kPerClient);
    AppendRaw(*local, record);
  }
  StartServer();
  std::thread workers[2];
  for (int c = 0; c < 2; ++c) {
    workers[c] = std::thread([&, c] {
      auto session = OtherClient(2, 5);
      auto cursor = OpenOn(*session, "VEHICULOS");
      for (int done = 0; done < kPerClient;) {
        std::vector<std::uint8_t> record = GoToVehicle(*cursor, 1);
        // Locked by the other client (10258) or changed since it was read
        // (8708): read again and retry, as the program's retry question does.
        const TEngineErrorCode code = ErrorCodeOf([&] { cursor->GetCurrentRecord(record.data(), true); });
        if (code != 0) {
          EXPECT_TRUE(code == ENGINE_RECLOCKFAILED || code == ENGINE_KEYORRECDELETED) << code;
          continue;
        }
        PutInt(*cursor, record, kKm, IntOf(*cursor, record.data(), kKm) - 1);
        cursor->ModifyRecord(record.data());
        ++done;
      }
    });
  }
  for (auto& worker : workers) worker.join();
  EXPECT_EQ(IntOf(*OpenLocal("VEHICULOS"), StoredVehicle(1).data(), kKm), 0);
}

TEST_F(RemoteRecordsTest, RecordLockedByAnotherClientIsRefusedAfterTheRetries) {
  MakeVehicles(2);
  TDataCursor& holder = OpenRemote("VEHICULOS");
  std::vector<std::uint8_t> held = GoToVehicle(holder, 1);
  ASSERT_EQ(holder.GetCurrentRecord(held.data(), true), 0);

  // A second cursor of the same client is refused at once.
  TDataCursor& same_client = OpenRemote("VEHICULOS");
  std::vector<std::uint8_t> record = GoToVehicle(same_client, 1);
  EXPECT_EQ(ErrorCodeOf([&] { same_client.GetCurrentRecord(record.data(), true); }), ENGINE_RECLOCKFAILED);

  // Another client tries the lock byte 1 + 3 times, 100 ms apart.
  auto other = OtherClient(3, 100);
  auto cursor = OpenOn(*other, "VEHICULOS");
  record = GoToVehicle(*cursor, 1);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(ErrorCodeOf([&] { cursor->GetCurrentRecord(record.data(), true); }), ENGINE_RECLOCKFAILED);
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(250));
  EXPECT_EQ(cursor->LockedRecord(), 0);
  // Another record is free.
  std::vector<std::uint8_t> second = GoToVehicle(*cursor, 2);
  ASSERT_EQ(cursor->GetCurrentRecord(second.data(), true), 0);
  cursor->CancelRecord();
  EXPECT_EQ(cursor->LockedRecord(), 0);

  // Cancelling the edit frees the record for the others.
  holder.CancelRecord();
  EXPECT_EQ(holder.LockedRecord(), 0);
  record = GoToVehicle(*cursor, 1);
  ASSERT_EQ(cursor->GetCurrentRecord(record.data(), true), 0);
  EXPECT_NE(cursor->LockedRecord(), 0);
  cursor->UnlockRecord(0);
  EXPECT_EQ(cursor->LockedRecord(), 0);
  ASSERT_EQ(same_client.GetCurrentRecord(record.data(), true), 0);
}

TEST_F(RemoteRecordsTest, AppendWhoseReplyIsLostRunsOnce) {
  CreateLocal("LECTURAS", ReadingsTable());
  // Count the requests up to the append on a server without the switch...
  StartServer();
  OpenRemote("LECTURAS");
  const std::uint64_t before_append = server_->ExecutedRequests();
  remote_cursors_.clear();
  remote_.reset();
  server_.reset();
  // ... then drop the connection after running the append, before its reply.
  StartServer([&](remote::TServerOptions& options) {
    options.drop_at_request = static_cast<std::uint32_t>(before_append + 1);
    options.drop_executes = true;
  });
  TDataCursor& remote = OpenRemote("LECTURAS");
  std::vector<std::uint8_t> record = NewRecord(remote);
  PutInt(remote, record, kValor, 42);
  remote.AppendRecord(record.data());

  EXPECT_EQ(server_->ReplayedRequests(), 1u);
  auto local = OpenLocal("LECTURAS");
  EXPECT_EQ(local->GetRecordCount(), 1);
  std::vector<std::uint8_t> stored = NewRecord(*local);
  local->SetToBegin();
  ASSERT_EQ(local->GetNextRecord(stored.data()), 0);
  EXPECT_EQ(IdOf(stored), IdOf(record));
  EXPECT_EQ(IntOf(*local, stored.data(), kValor), 42);
}

// A copy for an insert carries a memo of its own: appended over the server
// it stores the same text under a new chain, the original untouched.
TEST_F(RemoteRecordsTest, CopiedRecordWithAMemoAppendsItsOwnValue) {
  constexpr std::uint16_t kNumero = 1, kTexto = 2;
  constexpr std::uint8_t kRead = 1, kWrite = 2;
  TCreateTableParams params;
  params.fields = {MakeFieldDesc(kNumero, "NUMERO", dtInteger), MakeFieldDesc(kTexto, "TEXTO", dtBlob, 0, stMemo)};
  const std::uint16_t primary[] = {kNumero};
  params.indexes[kPrimaryIndexSlot] = MakeIndexDesc("", primary, true);
  CreateLocal("NOTAS", params);
  const std::string text(3000, 'v');
  auto memo_of = [&](TDataCursor& cursor, std::vector<std::uint8_t> record) {
    std::int32_t size = -1;
    EXPECT_EQ(cursor.OpenBlob(kTexto, record.data(), kRead, false, false, size), 0);
    std::string value(static_cast<std::size_t>(std::max(size, 0)), '\0');
    std::int32_t count = -1;
    EXPECT_EQ(cursor.GetBlob(kTexto, record.data(), 0, value.data(), size, count), 0);
    EXPECT_EQ(cursor.FreeBlob(kTexto, record.data(), false, false), 0);
    return value;
  };
  {
    auto local = OpenLocal("NOTAS");
    std::vector<std::uint8_t> record = NewRecord(*local);
    PutInt(*local, record, kNumero, 1);
    std::int32_t size = -1;
    ASSERT_EQ(local->OpenBlob(kTexto, record.data(), kWrite, false, false, size), 0);
    ASSERT_EQ(local->PutBlob(kTexto, record.data(), 0, text.data(), static_cast<std::int32_t>(text.size())), 0);
    local->AppendRecord(record.data());
    ASSERT_EQ(local->FreeBlob(kTexto, record.data(), false, false), 0);
  }
  TDataCursor& remote = OpenRemote("NOTAS");
  remote.SetToBegin();
  std::vector<std::uint8_t> copy = NewRecord(remote);
  ASSERT_EQ(remote.GetNextRecord(copy.data()), 0);
  ASSERT_EQ(remote.CloneCurrentRecord(copy.data()), 0);
  EXPECT_EQ(memo_of(remote, copy), text);
  PutInt(remote, copy, kNumero, 2);
  remote.AppendRecord(copy.data());

  auto local = OpenLocal("NOTAS");
  std::vector<std::uint8_t> stored[2] = {NewRecord(*local), NewRecord(*local)};
  local->SetToBegin();
  ASSERT_EQ(local->GetNextRecord(stored[0].data()), 0);
  ASSERT_EQ(local->GetNextRecord(stored[1].data()), 0);
  EXPECT_EQ(IntOf(*local, stored[1].data(), kNumero), 2);
  const TEngineFieldDesc& memo = FieldOf(*local, kTexto);
  // Two chains: the first block numbers differ.
  EXPECT_NE(std::memcmp(stored[0].data() + memo.Offset + 1, stored[1].data() + memo.Offset + 1, 4), 0);
  EXPECT_EQ(memo_of(*local, stored[0]), text);
  EXPECT_EQ(memo_of(*local, stored[1]), text);
}

// Requests the server must refuse whole: run straight through the server's
// request handling on a session of its own, each answered with an error
// reply and the table untouched.
TEST_F(RemoteRecordsTest, MalformedRecordAndKeyRequestsAreRefusedBeforeTheTableChanges) {
  MakeVehicles(3);
  remote::TServerSession session;
  session.engine = std::make_unique<TDataSession>();
  session.logged_in = true;
  TDataDirectory* database = session.engine->OpenDirectory(kRemoteDatabase, dir_.Path() + "/");
  // As OPENDATADIR leaves it for a user with every right.
  session.grants[database] = {kRemoteDatabase, remote::kRightsAll};
  auto owned = std::make_unique<TDataCursor>(*database);
  TDataCursor& cursor = *owned;
  cursor.SetTableName("VEHICULOS");
  cursor.Open();
  constexpr std::uint32_t kHandle = 7;
  session.cursors[kHandle] = std::move(owned);

  const std::size_t size = cursor.RecordSize();
  std::vector<std::uint8_t> fresh = NewRecord(cursor);
  PutInt(cursor, fresh, kCodigo, 100);
  PutString(cursor, fresh, kMarca, "N");
  TEngineIndexDesc bad_name{};
  bad_name.Name[0] = static_cast<char>(200);
  bad_name.FieldNumbers[0] = kKm;
  const std::vector<std::uint8_t> key(cursor.KeySize() + 1u, 0);

  struct TCase {
    const char* what;
    std::uint16_t code;
    std::function<void(remote::TFrameBuilder&)> parameters;  // after the position prefix
    TEngineErrorCode expected;
  };
  const TCase cases[] = {
      {"short record", remote::REQUEST_APPENDRECORD,
       [&](auto& b) {
         b.WriteParam(fresh.data(), size - 1);
         b.WriteBool(true);
       },
       ENGINE_REMOTEINVREQUEST},
      {"record too long", remote::REQUEST_APPENDRECORD,
       [&](auto& b) {
         std::vector<std::uint8_t> longer = fresh;
         longer.push_back(0);
         b.WriteParam(longer.data(), longer.size());
         b.WriteBool(true);
       },
       ENGINE_UNCOMPRESS},
      {"unknown blob handle", remote::REQUEST_APPENDRECORD,
       [&](auto& b) {
         b.WriteParam(fresh.data(), size);
         b.WriteBool(true);
         b.WriteU32(1);
         b.WriteU32(99);
         b.WriteBool(true);
         b.WriteU32(0);
       },
       ENGINE_INVALIDBLOBHANDLE},
      {"lock flag missing", remote::REQUEST_GETCURRECORD, [&](auto& b) { b.WriteParam(fresh.data(), size); },
       ENGINE_UNCOMPRESS},
      {"search key of the wrong size", remote::REQUEST_FIND,
       [&](auto& b) {
         b.WriteParam(key.data(), key.size());
         b.WriteU32(0);
         b.WriteBool(false);
         b.WriteU8(0);
         b.WriteBool(true);
       },
       ENGINE_REMOTEINVREQUEST},
      {"range bound of the wrong size", remote::REQUEST_SETRANGE,
       [&](auto& b) {
         b.WriteParam(key.data(), 3);
         b.WriteU32(0);
         b.WriteParam(nullptr, 0);
         b.WriteU32(0);
       },
       ENGINE_REMOTEINVREQUEST},
      {"index name longer than its place", remote::REQUEST_ADDSECONDARYINDEX,
       [&](auto& b) {
         b.WriteParam(&bad_name, sizeof bad_name);
         b.WriteU8(0);
       },
       ENGINE_REMOTEINVREQUEST},
  };
  const auto run = [&](const TCase& c) {
    remote::TFrameBuilder request;
    request.Begin(c.code);
    request.WriteU32(kHandle);
    const std::vector<std::uint8_t> position(cursor.GetBookmarkSize(), 0);
    request.WriteParam(position.data(), position.size());
    request.WriteBool(true);
    request.WriteBool(false);
    c.parameters(request);
    request.End(false);
    remote::TParamReader reader(request.Frame().subspan(remote::kFrameHeaderSize));
    remote::TFrameBuilder reply;
    remote::ExecuteRequest(session, {}, c.code, reader, reply);
    return reply.Code();
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run(c), c.expected);
    EXPECT_EQ(OpenLocal("VEHICULOS")->GetRecordCount(), 3);
    EXPECT_EQ(cursor.GetIndexCount(), 3);
  }
  // The same append, well formed, goes through.
  const TCase sound{"sound append", remote::REQUEST_APPENDRECORD,
                    [&](auto& b) {
                      b.WriteParam(fresh.data(), size);
                      b.WriteBool(true);
                      b.WriteU32(0);
                    },
                    0};
  EXPECT_EQ(run(sound), 0);
  EXPECT_EQ(OpenLocal("VEHICULOS")->GetRecordCount(), 4);
  session.Close();
}

}  // namespace
}  // namespace engine::remote_testing
