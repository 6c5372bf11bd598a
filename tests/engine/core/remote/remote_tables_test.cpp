// Table maintenance of a remote session against the database server started
// in this process: creating, deleting, renaming, emptying, restructuring,
// optimizing, verifying, repairing and upgrading run on the server, and
// their progress, log lines and data-lost questions reach the client's
// handlers. Creating and restructuring are compared with the same
// operation run locally on a twin of the table in a folder of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/maintenance/create_table.h"
#include "tests/engine/core/maintenance/old_format_writer.h"
#include "tests/engine/core/maintenance/table_damage.h"
#include "tests/engine/core/remote/remote_fixture.h"

namespace engine {
namespace {

using maintenance_testing::SnapshotTable;
using remote_testing::ErrorCodeOf;
using remote_testing::TempDir;

constexpr const char* kTable = "FLOTA";
// Field numbers count from 1, as in the first argument of MakeFieldDesc. CODIGO is field 1 and is
// written as a plain 1 where it is needed. Inserting a field before these moves both numbers.
constexpr std::uint16_t kMatricula = 2, kKm = 3;

// FLOTA: CODIGO AutoInc (primary), MATRICULA String 10 (unique IMATRICULA
// and the text index), KM Integer (IKM); its own stop words and space
// characters, so that the text-index settings travel too.
TCreateTableParams FleetParams() {
  TCreateTableParams params;
  params.description = "Flota remota";
  params.user_major_version = 7;
  params.fields = {
      MakeFieldDesc(1, "CODIGO", dtInteger, 0, stAutoInc),
      MakeFieldDesc(kMatricula, "MATRICULA", dtString, 10),
      MakeFieldDesc(kKm, "KM", dtInteger),
  };
  const std::uint16_t primary[] = {1};
  const std::uint16_t plate[] = {kMatricula};
  const std::uint16_t km[] = {kKm};
  // The primary index and the text index each have a slot of their own and are not part of
  // secondary_index_count. The 2 below covers slots 1 and 2 alone, so a test that drops KM must
  // clear slot 2 and lower the count to 1 as well.
  params.indexes[kPrimaryIndexSlot] = MakeIndexDesc("", primary, true);
  params.indexes[1] = MakeIndexDesc("IMATRICULA", plate, true);
  params.indexes[2] = MakeIndexDesc("IKM", km);
  params.indexes[kTextIndexSlot] = MakeIndexDesc(kTextIndexName, plate);
  params.secondary_index_count = 2;
  // Three words, and the hyphen below, are looked for again after the table is emptied; changing
  // them means changing those checks too.
  params.stop_words = std::vector<std::string>{"DE", "LA", "EL"};
  params.space_chars.Include(' ');
  params.space_chars.Include('-');
  return params;
}

// CODIGO is left out because it is the AutoInc field: the tests set just these two values and
// leave the code to the engine.
struct TVehicle {
  std::string plate;
  std::int32_t km;
};
// The KM values are out of step with the insertion order on purpose. By KM the plates run 4444DDD
// (100), 2222BBB (300), 3333CCC (700), 1111AAA (900), so a rewrite in IKM order can be told from
// one that leaves the records where they were.
const std::vector<TVehicle> kVehicles = {{"1111AAA", 900}, {"2222BBB", 300}, {"3333CCC", 700}, {"4444DDD", 100}};

// What a maintenance run reported to the cursor's handlers.
struct TReports {
  std::vector<std::uint16_t> percents;
  std::vector<std::string> lines;
  // The handler receives the context as a string_view, so a copy is stored to keep the text valid
  // after the call returns.
  std::vector<std::pair<TDataLossCause, std::string>> losses;
};

// The served folder is the fixture's (seen locally through local_database_);
// the twin is a local folder of its own.
class RemoteTablesTest : public remote_testing::RemoteFixture {
 protected:
  // The base set-up comes first because local_ and local_database_, used right after it, belong to
  // the fixture. The served folder is thus reachable in two ways: through the server by
  // RemoteCursor, and straight from disk by served_db_, which lets a test check the server's work
  // without asking the server.
  void SetUp() override {
    RemoteFixture::SetUp();
    ASSERT_TRUE(twin_.Ok());
    served_db_ = local_database_;
    twin_db_ = local_->OpenDirectory("GEMELA", twin_.Path() + "/");
    ASSERT_NE(twin_db_, nullptr);
    Remote();
  }

  // Gives back a closed cursor, exclusive because table maintenance asks for it: EmptyTable on a
  // shared cursor ends in ENGINE_NEEDEXCLACCESS. When the result is used as a temporary, as in
  // CreateTable(*Cursor(database), params), it lives until the whole expression ends, so the
  // reference stays valid for the call.
  static std::unique_ptr<TDataCursor> Cursor(TDataDirectory& database, const std::string& table = kTable) {
    auto cursor = std::make_unique<TDataCursor>(database);
    cursor->SetTableName(table);
    cursor->SetExclusive(true);
    return cursor;
  }
  std::unique_ptr<TDataCursor> RemoteCursor(const std::string& table = kTable) {
    return Cursor(RemoteDatabase(), table);
  }

  // FLOTA with the vehicles, made locally in `database`.
  static void MakeFleet(TDataDirectory& database, const std::vector<TVehicle>& vehicles) {
    TCreateTableParams params = FleetParams();
    // Overwriting lets a test call this again on a folder that already holds FLOTA, as the
    // restructure test does before each of its cases.
    params.overwrite = true;
    CreateTable(*Cursor(database), params);
    auto cursor = Cursor(database);
    cursor->Open();
    for (const TVehicle& vehicle : vehicles) {
      // Each vehicle gets a fresh buffer, initialised by the cursor before any field is written,
      // so no value of the previous vehicle carries over. The plate goes in as text, the KM as the
      // raw integer behind the pointer.
      std::vector<std::uint8_t> record(cursor->RecordSize(), 0);
      cursor->InitRecord(record.data());
      ASSERT_TRUE(WriteFieldText(cursor->GetTableFieldDef(kMatricula), record, vehicle.plate));
      cursor->PutField(kKm, record.data(), false, false, &vehicle.km);
      cursor->AppendRecord(record.data());
    }
    cursor->Close();
  }

  // Plates in physical order and the physical record count.
  static std::vector<std::string> PhysicalPlates(TDataDirectory& database, std::int32_t* physical = nullptr) {
    auto cursor = Cursor(database);
    cursor->Open();
    // Walking without a key order shows how the records lie in the file, which is what optimizing
    // and restructuring change. The loop ends at the first result other than 0.
    cursor->SetIndexNumber(kPhysicalOrderIndex);
    std::vector<std::string> plates;
    std::vector<std::uint8_t> record(cursor->RecordSize());
    cursor->SetToBegin();
    while (cursor->GetNextRecord(record.data()) == 0) {
      // The value is read back as a NUL-terminated string, so the size given by FieldValueSize has
      // to leave room for the terminator after a full ten-character plate.
      std::vector<std::uint8_t> value(FieldValueSize(cursor->GetTableFieldDef(kMatricula)));
      ReadFieldValue(cursor->GetTableFieldDef(kMatricula), record, value);
      plates.emplace_back(reinterpret_cast<const char*>(value.data()));
    }
    if (physical != nullptr) *physical = cursor->GetPhysicalRecordCount();
    cursor->Close();
    return plates;
  }

  // Records every loss and answers it with go_on. The entry is added before the count is compared,
  // so stop_asking_after counts the present question too: with 2, the first call compares 1 and
  // keeps the questions coming, the second compares 2 and ends them. The handlers hold `reports`
  // by reference, so it must outlive the run of the cursor.
  static void CollectRestructure(TDataCursor& cursor, TReports& reports, int stop_asking_after, bool go_on) {
    cursor.SetRestructureProgressHandler([&reports](TDataCursor&, std::uint16_t percent) {
      reports.percents.push_back(percent);
      return true;
    });
    cursor.SetDataLostHandler([&reports, stop_asking_after, go_on](TDataCursor&, TDataLossCause cause,
                                                                    std::string_view context, bool& continue_on,
                                                                    bool& stop_asking) {
      reports.losses.emplace_back(cause, std::string(context));
      continue_on = go_on;
      stop_asking = static_cast<int>(reports.losses.size()) >= stop_asking_after;
    });
  }

  // Serves verifying as well as repairing, since both go through VerifyOrRepairTable. Calling it
  // again on the same cursor points the handlers at another TReports, which is how one cursor is
  // used for several runs with separate results. The step name passed with the progress is
  // dropped.
  static void CollectRepair(TDataCursor& cursor, TReports& reports) {
    cursor.SetRepairLogHandler([&reports](TDataCursor&, std::string_view line) {
      reports.lines.emplace_back(line);
      return true;
    });
    cursor.SetRepairProgressHandler([&reports](TDataCursor&, std::string_view, std::uint16_t percent) {
      reports.percents.push_back(percent);
      return true;
    });
  }

  bool Served(const std::string& file) const { return std::filesystem::exists(dir_.Path(file)); }
  // One byte vector per file of the table, read from disk; element 0 is the data file, the one
  // whose header the create test adjusts.
  std::vector<std::vector<std::uint8_t>> ServedFiles(const std::string& table = kTable) const {
    return SnapshotTable(dir_.Path() + "/", table);
  }

  TempDir twin_{"remote_tables_twin"};
  TDataDirectory* served_db_ = nullptr;
  TDataDirectory* twin_db_ = nullptr;
};

TEST_F(RemoteTablesTest, CreateWritesTheFilesOfALocalCreate) {
  TCreateTableParams remote_params = FleetParams();
  CreateTable(*RemoteCursor(), remote_params);
  TCreateTableParams local_params = FleetParams();
  CreateTable(*Cursor(*twin_db_), local_params);
  // Descriptors, headers, indexes and text-index settings, byte for byte,
  // but for the time of the last update in the data file header.
  auto served = ServedFiles();
  auto twin = SnapshotTable(twin_.Path() + "/", kTable);
  // Both data files must hold a full header before the time stamp is overwritten below; on a
  // shorter file the fill would write past the end of the vector.
  ASSERT_GE(served[0].size(), kDataHeaderSize);
  ASSERT_GE(twin[0].size(), kDataHeaderSize);
  constexpr std::size_t kLastUpdated = offsetof(TDataFileHeader, LastUpdated);
  for (auto* files : {&served, &twin}) {
    std::fill_n((*files)[0].begin() + kLastUpdated, sizeof(TDataFileHeader::LastUpdated), 0);
  }
  EXPECT_EQ(served, twin);

  // Overwrite is still at its default here, so the existing table makes the call fail. The second
  // attempt starts from fresh parameters and drops KM together with its index: three fields become
  // two and two secondary indexes become one. The field count read at the end proves that the old
  // table was really replaced.
  TCreateTableParams again = FleetParams();
  EXPECT_EQ(ErrorCodeOf([&] { CreateTable(*RemoteCursor(), again); }), ENGINE_TABLEEXISTS);
  again = FleetParams();
  again.fields.pop_back();
  again.indexes[2] = {};
  again.secondary_index_count = 1;
  again.overwrite = true;
  CreateTable(*RemoteCursor(), again);
  auto check = Cursor(*served_db_);
  check->Open();
  EXPECT_EQ(check->FieldCount(), 2);
}

TEST_F(RemoteTablesTest, RenameAndDeleteMoveTheServersFiles) {
  MakeFleet(*served_db_, kVehicles);
  // This cursor is never opened: the rename works from its table name alone. After it a new cursor
  // is made under the new name for the deletion, and a second deletion reports that the file is
  // not there.
  auto cursor = RemoteCursor();
  RenameTable(*cursor, "CAMIONES");
  EXPECT_FALSE(Served("FLOTA.DAT"));
  EXPECT_TRUE(Served("CAMIONES.DAT") && Served("CAMIONES.IDX"));

  DeleteTable(*RemoteCursor("CAMIONES"));
  EXPECT_FALSE(Served("CAMIONES.DAT") || Served("CAMIONES.IDX"));
  EXPECT_EQ(ErrorCodeOf([&] { DeleteTable(*RemoteCursor("CAMIONES")); }), ENGINE_OSENOENT);
}

TEST_F(RemoteTablesTest, ServerRefusesNewNamesOutsideItsFolder) {
  MakeFleet(*served_db_, kVehicles);
  const auto before = ServedFiles();
  // One name climbs out of the folder, one goes down into another, one uses a backslash and one a
  // drive prefix. All four must be refused on whatever platform the server runs, so none of them
  // depends on how the local file system reads the name.
  for (const char* name : {"../FUERA", "sub/FUERA", "..\\FUERA", "C:FUERA"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ErrorCodeOf([&] { RenameTable(*RemoteCursor(), name); }), ENGINE_REMOTEINVREQUEST);
  }
  EXPECT_EQ(ServedFiles(), before);
  // This is where ../FUERA would have landed had the server joined the name to its folder
  // unchecked.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir_.Path()).parent_path() / "FUERA.DAT"));
}

// Requests no client of this engine sends: a name that leaves the folder,
// more index descriptors than slots, a stop-word count the request cannot
// hold. Each is an error reply; the server goes on serving.
TEST_F(RemoteTablesTest, ServerRefusesMalformedCreateRequests) {
  // The cursor is made by hand because the requests below need just its server handle. Each
  // exchange keeps one order: start, write the values, end, send, check the reply for an error,
  // and only then read from the reply.
  remote::TRemoteClient& client = Remote().RemoteClient();
  client.CheckConnected();
  client.StartRequest(remote::REQUEST_CREATECURSOR);
  client.WriteU32(RemoteDatabase().RemoteHandle);
  client.EndRequest();
  client.SendAndReceive();
  client.CheckReplyError();
  const std::uint32_t handle = client.Reply().ReadU32();

  struct TCase {
    const char* name;
    std::uint8_t secondary_indexes;
    std::int32_t stop_words;
    const char* refusal;
  };
  // Each case breaks one thing, and the refusal text tells which check stopped it, as the error
  // code is the same for the three. The last claims 1 << 30, that is 1,073,741,824 stop words,
  // while the request that follows is a few hundred bytes or so of ordinary fields.
  for (const TCase& test : {TCase{"../FUERA", 0, -1, "invalid table name"},
                            TCase{"FUERA", 40, -1, "malformed index descriptors"},
                            TCase{"FUERA", 0, 1 << 30, "malformed stop word list"}}) {
    SCOPED_TRACE(test.name);
    TCreateTableParams params = FleetParams();
    // The values carry no names, so their order and widths are the contract with the server: one
    // left out or written wider shifts everything after it, and the request would then fail for
    // another reason than the one under test.
    client.StartRequest(remote::REQUEST_CREATETABLE);
    client.WriteU32(handle);
    client.WriteText(test.name);
    client.WriteBool(false);  // in memory
    client.WriteBool(false);  // temporary
    for (int i = 0; i < 4; ++i) client.WriteU16(0);
    client.WriteBool(false);
    client.WriteText("");
    client.WriteText("");
    client.WriteU16(512);
    client.WriteU16(static_cast<std::uint16_t>(params.fields.size()));
    for (const TEngineFieldDesc& field : params.fields) client.WriteRequestParam(&field, sizeof field);
    client.WriteU8(test.secondary_indexes);
    // FleetParams fills slots 1 and 2 only, hence the cap. With 0 secondary indexes the loop
    // writes slot 0 alone; with 40 it writes slots 0 to 2, three descriptors against the 40
    // announced.
    for (std::size_t slot = 0; slot <= std::min<std::size_t>(test.secondary_indexes, 2); ++slot) {
      client.WriteRequestParam(&params.indexes[slot], sizeof(TEngineIndexDesc));
    }
    client.WriteRequestParam(&params.indexes[kTextIndexSlot], sizeof(TEngineIndexDesc));
    client.WriteRequestParam(&test.stop_words, sizeof test.stop_words);
    client.WriteText("");
    client.WriteText("");
    client.WriteBool(true);
    client.WriteBool(false);
    client.EndRequest();
    client.SendAndReceive();
    // The exception is caught here instead of through ErrorCodeOf because the detail text is
    // compared too. ADD_FAILURE does not throw, so an accepted request is reported and the
    // remaining cases still run.
    try {
      client.CheckReplyError();
      ADD_FAILURE() << "accepted";
    } catch (const EEngineError& e) {
      EXPECT_EQ(e.ErrorCode(), ENGINE_REMOTEINVREQUEST);
      EXPECT_EQ(e.ErrorDetail(), test.refusal);
    }
  }
  EXPECT_FALSE(Served("FUERA.DAT"));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir_.Path()).parent_path() / "FUERA.DAT"));
  // An ordinary creation over the same session shows that the three refusals left the connection
  // usable for what comes next.
  TCreateTableParams params = FleetParams();
  CreateTable(*RemoteCursor(), params);
  EXPECT_TRUE(Served("FLOTA.DAT"));
}

TEST_F(RemoteTablesTest, EmptyKeepsStructureAndTextSettings) {
  MakeFleet(*served_db_, kVehicles);
  auto shared = RemoteCursor();
  shared->SetExclusive(false);
  shared->Open();
  EXPECT_EQ(ErrorCodeOf([&] { EmptyTable(*shared); }), ENGINE_NEEDEXCLACCESS);
  // The shared open has to end before the exclusive one below can be had.
  shared->Close();

  auto cursor = RemoteCursor();
  cursor->Open();
  EXPECT_EQ(cursor->GetRecordCount(), static_cast<std::int32_t>(kVehicles.size()));
  EmptyTable(*cursor);
  // The same cursor stays open across the emptying, so its count and position must follow without
  // a new open. The local cursor further down then checks what is on the server's disk.
  EXPECT_EQ(cursor->GetRecordCount(), 0);
  EXPECT_TRUE(cursor->Eof());
  cursor->Close();

  auto check = Cursor(*served_db_);
  check->Open();
  EXPECT_EQ(check->GetRecordCount(), 0);
  EXPECT_EQ(check->FieldCount(), 3);
  EXPECT_EQ(check->GetStopWords().Count(), 3u);
  EXPECT_TRUE(check->GetSpaceChars().Contains('-'));
}

// Dropping KM (and its index) loses a value per record; the remote run must
// ask, report and end exactly as the local run on the twin does.
TEST_F(RemoteTablesTest, RestructureAsksAndReportsAsLocally) {
  MakeFleet(*served_db_, kVehicles);
  // Taken once, from the full table, and edited into the target: KM, its index and the index count
  // go together. Each run below gets a copy, so whatever a restructure does to its argument cannot
  // reach the next run.
  auto definition = Cursor(*served_db_)->GetTableDefinition();
  definition.fields.pop_back();
  definition.indexes[2] = {};
  definition.secondary_index_count = 1;
  definition.no_backup = true;

  struct TCase {
    int stop_asking_after;
    bool go_on;
  };
  // The first case accepts the losses and stops the questions at the second one; the other refuses
  // at the very first. Both tables are made again on each pass, because the case that goes on
  // leaves them without KM.
  for (const TCase& test : {TCase{2, true}, TCase{1, false}}) {
    SCOPED_TRACE(test.go_on ? "going on" : "stopping");
    MakeFleet(*served_db_, kVehicles);
    MakeFleet(*twin_db_, kVehicles);
    const auto served_before = ServedFiles();
    TReports remote_reports, local_reports;
    auto remote = RemoteCursor();
    CollectRestructure(*remote, remote_reports, test.stop_asking_after, test.go_on);
    auto remote_definition = definition;
    const auto remote_result = remote->RestructureTable(remote_definition);
    auto local = Cursor(*twin_db_);
    CollectRestructure(*local, local_reports, test.stop_asking_after, test.go_on);
    auto local_definition = definition;
    const auto local_result = local->RestructureTable(local_definition);

    EXPECT_EQ(remote_result.way, local_result.way);
    EXPECT_EQ(remote_result.stopped, local_result.stopped);
    EXPECT_EQ(remote_result.losses, local_result.losses);
    EXPECT_EQ(remote_reports.losses, local_reports.losses);
    // Whole sequences are compared, not just the last value: a progress step lost, repeated or
    // reordered on its way from the server shows up here.
    EXPECT_EQ(remote_reports.percents, local_reports.percents);
    ASSERT_FALSE(remote_reports.losses.empty());
    EXPECT_EQ(remote_reports.losses[0], std::make_pair(TDataLossCause::dlFieldDeletion, std::string("KM")));
    if (test.go_on) {
      EXPECT_EQ(Cursor(*served_db_)->GetTableDefinition().fields.size(), 2u);
      EXPECT_EQ(PhysicalPlates(*served_db_), PhysicalPlates(*twin_db_));
    } else {
      EXPECT_TRUE(remote_result.stopped);
      // A run stopped by the answer must leave every file of the table byte for byte as the
      // snapshot, which was taken after the table was remade.
      EXPECT_EQ(ServedFiles(), served_before);
    }
  }
}

TEST_F(RemoteTablesTest, OptimizeRewritesInIndexOrderWithProgress) {
  MakeFleet(*served_db_, kVehicles);
  {
    auto cursor = Cursor(*served_db_);
    cursor->Open();
    cursor->SetIndexNumber(kPhysicalOrderIndex);
    ASSERT_TRUE(cursor->SetToRecordNumber(1));
    std::vector<std::uint8_t> record(cursor->RecordSize());
    // The record is read before it is deleted, as DeleteRecord is given the buffer with its
    // contents. Record 1 is 1111AAA, so the other three remain.
    ASSERT_EQ(cursor->GetCurrentRecord(record.data()), 0);
    cursor->DeleteRecord(record.data());
    cursor->Close();
  }
  TReports reports;
  auto remote = RemoteCursor();
  remote->SetOptimizeProgressHandler([&reports](TDataCursor&, std::uint16_t percent) {
    reports.percents.push_back(percent);
    return true;
  });
  remote->OptimizeTable("IKM", true);
  ASSERT_FALSE(reports.percents.empty());
  EXPECT_EQ(reports.percents.back(), 100);

  std::int32_t physical = 0;
  // By KM, without the deleted first vehicle and its slot.
  EXPECT_EQ(PhysicalPlates(*served_db_, &physical), (std::vector<std::string>{"4444DDD", "2222BBB", "3333CCC"}));
  // Four slots less the deleted one. Without this count, a rewrite that sorted the records but
  // kept the dead slot would pass, since the walk above returns live records only.
  EXPECT_EQ(physical, 3);
  EXPECT_FALSE(Served("FLOTA.DBK"));
}

TEST_F(RemoteTablesTest, VerifyFindsDamageAndRepairMendsIt) {
  MakeFleet(*served_db_, kVehicles);
  TReports sound;
  auto cursor = RemoteCursor();
  CollectRepair(*cursor, sound);
  // The first argument chooses verifying (true) or repairing (false); the third asks for progress
  // and the fourth for log lines. The calls below vary these to show that the server sends just
  // what was asked for.
  EXPECT_TRUE(cursor->VerifyOrRepairTable(true, false, true, true, false));
  ASSERT_GE(sound.lines.size(), 2u);
  // rfind with position 0 is a starts-with test. The rest of the line is the time of the run, so
  // it is not compared.
  EXPECT_EQ(sound.lines.front().rfind("Verification of table FLOTA started at ", 0), 0u);
  EXPECT_EQ(sound.lines.back().rfind("Verification of table FLOTA completed at ", 0), 0u);
  EXPECT_FALSE(sound.percents.empty());

  // Nothing asked, nothing sent back.
  TReports quiet;
  CollectRepair(*cursor, quiet);
  EXPECT_TRUE(cursor->VerifyOrRepairTable(true, false, false, false, false));
  EXPECT_TRUE(quiet.lines.empty() && quiet.percents.empty());

  // The key is taken out of IKM on disk while the records stay whole, so only the index disagrees
  // with the data. The snapshot that follows is taken after the damage, to show that verifying
  // reports it and writes nothing.
  maintenance_testing::DropIndexKey(*served_db_, kTable, "IKM", 2);
  const auto damaged = ServedFiles();
  TReports verify;
  CollectRepair(*cursor, verify);
  EXPECT_FALSE(cursor->VerifyOrRepairTable(true, false, false, true, false));
  EXPECT_NE(std::find(verify.lines.begin(), verify.lines.end(), "Indexes do not match record data and are invalid"),
            verify.lines.end());
  EXPECT_EQ(ServedFiles(), damaged);

  TReports repair;
  CollectRepair(*cursor, repair);
  // The repair is judged by its log line and by the clean verification after it, not by its return
  // value.
  cursor->VerifyOrRepairTable(false, false, false, true, false);
  EXPECT_NE(std::find(repair.lines.begin(), repair.lines.end(), "Invalid indexes fixed"), repair.lines.end());
  EXPECT_TRUE(cursor->VerifyOrRepairTable(true, false, false, false, false));
}

TEST_F(RemoteTablesTest, UpgradeConvertsAnOldTableOnTheServer) {
  maintenance_testing::TOldTable old;
  old.name = "VIEJA";
  old.version = 2;
  old.fields = {{"CODIGO", dtInteger, stAutoInc, 0, 0, ""}, {"NOMBRE", dtString, stNone, 12, 0, ""}};
  old.indexes = {{"", {1}, true, false}};
  // Each row leaves CODIGO empty and fills NOMBRE; two rows go in, and the same number is counted
  // after the upgrade.
  old.records = {{{{}, std::string("Filtro")}, false}, {{{}, std::string("Bujia")}, false}};
  maintenance_testing::WriteOldTable(dir_.Path() + "/", old);

  TReports reports;
  std::vector<std::string> steps;
  auto cursor = RemoteCursor("VIEJA");
  cursor->SetUpgradeLogHandler([&reports](TDataCursor&, std::string_view line) {
    reports.lines.emplace_back(line);
    return true;
  });
  cursor->SetUpgradeProgressHandler([&steps](TDataCursor&, std::string_view step, std::uint16_t) {
    steps.emplace_back(step);
    return true;
  });
  cursor->UpgradeTable(true, true);
  // The cursor must not keep a log callback once the run is over; the test's own handler captures
  // a local by reference.
  EXPECT_FALSE(cursor->Callbacks().upgrade_log);
  ASSERT_GE(reports.lines.size(), 2u);
  EXPECT_EQ(reports.lines.front().rfind("Upgrade of table VIEJA to version 3.00 started at ", 0), 0u);
  EXPECT_EQ(reports.lines.back().rfind("Upgrade of table VIEJA to version 3.00 completed at ", 0), 0u);
  EXPECT_FALSE(steps.empty());
  EXPECT_TRUE(Served("VIEJA.DUP"));

  // The version is read while the cursor is still closed; the open that follows shows that the
  // converted files work as a current table.
  auto check = Cursor(*served_db_, "VIEJA");
  EXPECT_EQ(check->GetTableVersion(), "3.00");
  check->Open();
  EXPECT_EQ(check->GetRecordCount(), 2);
}

}  // namespace
}  // namespace engine
