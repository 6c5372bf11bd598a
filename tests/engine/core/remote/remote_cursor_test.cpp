// Remote cursors over a database server in this process: creation and
// opening, the table state and definitions the open block carries, clones,
// refresh, settings the server keeps, header and text-index values, and the
// failures a remote open reports.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/core/open_table.h"
#include "engine/core/storage/data_file.h"
#include "engine/files/text/words.h"
#include "tests/engine/core/remote/remote_fixture.h"

namespace engine::remote_testing {
namespace {

using namespace cursor_testing;

class RemoteCursorTest : public RemoteFixture {};

TEST_F(RemoteCursorTest, OpenBringsTheTablesDefinitionsAndPosition) {
  MakeVehicles(5);
  auto local = OpenLocal("VEHICULOS");
  TDataCursor& cursor = OpenRemote("VEHICULOS");

  ASSERT_TRUE(cursor.Active());
  EXPECT_EQ(cursor.FieldCount(), local->FieldCount());
  EXPECT_EQ(cursor.RecordSize(), local->RecordSize());
  for (std::uint16_t n = 1; n <= local->FieldCount(); ++n) {
    EXPECT_STREQ(cursor.GetFieldDefByPosition(n).Name, local->GetFieldDefByPosition(n).Name);
    EXPECT_EQ(cursor.GetFieldDefByPosition(n).Offset, local->GetFieldDefByPosition(n).Offset);
  }
  EXPECT_EQ(cursor.GetIndexCount(), local->GetIndexCount());
  EXPECT_EQ(cursor.IndexNumber(), local->IndexNumber());
  EXPECT_EQ(cursor.KeySize(), local->KeySize());
  EXPECT_EQ(cursor.GetRecordCount(), 5);
  EXPECT_EQ(cursor.GetTableRecordCount(), 5);
  EXPECT_EQ(cursor.GetPhysicalRecordCount(), 5);
  // Opened before the first record, as a local cursor is.
  EXPECT_TRUE(cursor.Bof());
  EXPECT_EQ(cursor.Bof(), local->Bof());
  EXPECT_EQ(cursor.Eof(), local->Eof());
  EXPECT_EQ(cursor.GetDataHeader(), local->GetDataHeader());
}

// The part of an open both kinds of cursor share: a table with a language
// and one without give a remote cursor the local cursor's layout.
TEST_F(RemoteCursorTest, OpenTakesTheLocalCursorsLayout) {
  CreateLocal("VEHICULOS", VehiclesTable());
  CreateLocal("PERSONAS", PeopleTable());
  for (const char* table : {"VEHICULOS", "PERSONAS"}) {
    SCOPED_TRACE(table);
    auto local = OpenLocal(table);
    TDataCursor& cursor = OpenRemote(table);
    EXPECT_TRUE(cursor.IsRemote());
    EXPECT_FALSE(local->IsRemote());
    EXPECT_FALSE(cursor.KeepsRecordSets());
    EXPECT_TRUE(local->KeepsRecordSets());
    EXPECT_EQ(cursor.LanguageId(), local->LanguageId());
    EXPECT_EQ(cursor.SortId(), local->SortId());
    EXPECT_EQ(cursor.CollationMap(), local->CollationMap());
    EXPECT_EQ(cursor.FieldCount(), local->FieldCount());
    EXPECT_EQ(cursor.RecordSize(), local->RecordSize());
    EXPECT_EQ(cursor.RecordBuffer().size(), local->RecordBuffer().size());
    EXPECT_EQ(cursor.ReadOnly(), local->ReadOnly());
    EXPECT_EQ(cursor.IndexNumber(), local->IndexNumber());
  }
  // The language table really differs from the one without.
  EXPECT_NE(OpenLocal("PERSONAS")->LanguageId(), OpenLocal("VEHICULOS")->LanguageId());
}

TEST_F(RemoteCursorTest, SecondCursorSharesTheTableStateAndSeesNewCounts) {
  MakeVehicles(3);
  // The server's cursors notice another session's writes at their read
  // lock.
  Remote().SetStrictChangeDetection(true);
  TDataCursor& first = OpenRemote("VEHICULOS");
  auto local = OpenLocal("VEHICULOS");
  AppendVehicle(*local, 4);
  // The second open carries no table state, only its position block.
  TDataCursor& second = OpenRemote("VEHICULOS");
  EXPECT_EQ(second.Table(), first.Table());
  EXPECT_EQ(second.Table()->UseCount(), 2);
  EXPECT_EQ(second.FieldCount(), 3);
  EXPECT_EQ(second.GetRecordCount(), 4);
  EXPECT_EQ(first.GetTableRecordCount(), 4);
}

TEST_F(RemoteCursorTest, MissingTableFailsAndLeavesTheCursorClosed) {
  auto cursor = std::make_unique<TDataCursor>(RemoteDatabase());
  cursor->SetTableName("VEHICULOS");
  EXPECT_EQ(ErrorCodeOf([&] { cursor->Open(); }), ENGINE_OSENOENT);
  EXPECT_FALSE(cursor->Active());
  EXPECT_EQ(cursor->Table(), nullptr);
  // The same cursor opens once the table is there.
  MakeVehicles(1);
  cursor->Open();
  EXPECT_EQ(cursor->GetRecordCount(), 1);
}

TEST_F(RemoteCursorTest, TableNamesThatLeaveTheFolderAreRefused) {
  MakeVehicles(1);
  remote::TRemoteClient& client = Remote().RemoteClient();
  client.StartRequest(remote::REQUEST_CREATECURSOR);
  client.WriteU32(RemoteDatabase().RemoteHandle);
  client.EndRequest();
  client.SendAndReceive();
  ASSERT_EQ(client.GetReplyCode(), 0);
  const std::uint32_t handle = client.Reply().ReadU32();
  // The client sends only file names; a peer that sends more is refused.
  for (const char* name : {"../VEHICULOS", "sub/VEHICULOS", "C:VEHICULOS", ""}) {
    client.StartRequest(remote::REQUEST_OPENCURSOR);
    client.WriteU32(handle);
    client.WriteText(name);
    for (int flag = 0; flag < 3; ++flag) client.WriteBool(false);
    client.EndRequest();
    client.SendAndReceive();
    EXPECT_EQ(client.GetReplyCode(), ENGINE_REMOTEINVREQUEST) << name;
  }
}

TEST_F(RemoteCursorTest, CloneStandsOnTheSameRecordAndMovesIndependently) {
  MakeVehicles(10);
  TDataCursor& cursor = OpenRemote("VEHICULOS");
  cursor.SetRemoteBlockSize(4);
  std::vector<std::uint8_t> record = NewRecord(cursor);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(cursor.GetNextRecord(record.data()), 0);
  ASSERT_EQ(IntOf(cursor, record.data(), kCodigo), 3);

  std::unique_ptr<TDataCursor> clone = cursor.Clone();
  ASSERT_TRUE(clone->Active());
  EXPECT_EQ(clone->GetRecordNumber(), 3);
  EXPECT_EQ(clone->RemoteBlockSize(), 4);
  EXPECT_EQ(clone->Table(), cursor.Table());
  ASSERT_EQ(clone->GetNextRecord(record.data()), 0);
  EXPECT_EQ(IntOf(*clone, record.data(), kCodigo), 4);
  // The original goes on from its own place, served from its block.
  ASSERT_EQ(cursor.GetNextRecord(record.data()), 0);
  EXPECT_EQ(IntOf(cursor, record.data(), kCodigo), 4);
  clone.reset();
  ASSERT_EQ(cursor.GetNextRecord(record.data()), 0);
  EXPECT_EQ(IntOf(cursor, record.data(), kCodigo), 5);
}

TEST_F(RemoteCursorTest, RefreshTakesTheServersViewOfTheTable) {
  MakeVehicles(2);
  TDataCursor& cursor = OpenRemote("VEHICULOS");
  std::vector<std::uint8_t> record = NewRecord(cursor);
  ASSERT_EQ(cursor.GetNextRecord(record.data()), 0);
  ASSERT_EQ(cursor.GetNextRecord(record.data()), 0);
  EXPECT_EQ(cursor.GetRecordCount(), 2);
  auto local = OpenLocal("VEHICULOS");
  AppendVehicle(*local, 3);
  AppendVehicle(*local, 4);
  cursor.Refresh();
  EXPECT_EQ(cursor.GetRecordCount(), 4);
  EXPECT_EQ(cursor.GetPhysicalRecordCount(), 4);
  EXPECT_EQ(cursor.GetRecordNumber(), 2);
  EXPECT_EQ(Scan(cursor, true).values, (std::vector<std::int32_t>{3, 4}));
}

TEST_F(RemoteCursorTest, ClosedCursorReadsTheStoredHeader) {
  MakeVehicles(7);
  auto local = std::make_unique<TDataCursor>(*local_database_);
  local->SetTableName("VEHICULOS");
  auto cursor = std::make_unique<TDataCursor>(RemoteDatabase());
  cursor->SetTableName("VEHICULOS");
  EXPECT_EQ(cursor->GetDataHeader(), local->GetDataHeader());
  EXPECT_EQ(cursor->GetLastAutoIncValue(), 7);
  EXPECT_EQ(cursor->GetLocaleId(), local->GetLocaleId());
}

TEST_F(RemoteCursorTest, TextIndexSettingsComeFromTheServer) {
  MakeVehicles(1);
  TDataCursor& cursor = OpenRemote("VEHICULOS");
  auto local = OpenLocal("VEHICULOS");
  const TLanguageStringList& remote_words = cursor.GetStopWords();
  const TLanguageStringList& local_words = local->GetStopWords();
  ASSERT_EQ(remote_words.Count(), local_words.Count());
  ASSERT_GT(local_words.Count(), 0u);
  for (std::size_t i = 0; i < local_words.Count(); ++i) {
    EXPECT_EQ(remote_words.Items()[i].text, local_words.Items()[i].text);
  }
  EXPECT_EQ(CharSetToText(cursor.GetSpaceChars()), CharSetToText(local->GetSpaceChars()));
  EXPECT_EQ(CharSetToText(cursor.GetIncludeChars()), CharSetToText(local->GetIncludeChars()));
}

TEST_F(RemoteCursorTest, SuppressAutoIncReachesTheServerOnlyForAutoIncTables) {
  CreateLocal("LECTURAS", ReadingsTable());
  MakeVehicles(1);
  TDataCursor& readings = OpenRemote("LECTURAS");
  TDataCursor& vehicles = OpenRemote("VEHICULOS");
  readings.SetSuppressAutoInc(true);
  EXPECT_TRUE(readings.SuppressAutoInc());
  vehicles.SetSuppressAutoInc(true);
  EXPECT_FALSE(vehicles.SuppressAutoInc());
}

TEST_F(RemoteCursorTest, UnknownCursorHandleIsAnErrorReplyNotACrash) {
  MakeVehicles(1);
  TDataCursor& cursor = OpenRemote("VEHICULOS");
  // A second session's handle numbers mean nothing in this session: a
  // request with a handle never given out is refused.
  remote::TRemoteClient& client = Remote().RemoteClient();
  client.StartRequest(remote::REQUEST_SETTOBEGIN);
  client.WriteU32(0x7FFFFFF0u);
  client.EndRequest();
  client.SendAndReceive();
  EXPECT_EQ(client.GetReplyCode(), ENGINE_REMOTEINVREQUEST);
  // The session goes on.
  cursor.SetToEnd();
  EXPECT_TRUE(cursor.Eof());
}

}  // namespace
}  // namespace engine::remote_testing
