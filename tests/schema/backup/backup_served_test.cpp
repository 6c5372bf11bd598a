// Backups of a folder a server serves while a workstation commits
// transactions over three related tables: a backup is refused while the
// server serves unless the server holds its writes for it (its
// administration port's HOLDCOMMITS, as mant_bd and the administration
// program ask); every archive made so restores to one committed state (the
// three tables hold the same transactions, none torn, each table sound),
// and the workstation's commits wait for the copy instead of failing.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/remote/server/server.h"
#include "engine/core/session.h"
#include "engine/files/folder_lock.h"
#include "engine/files/support.h"
#include "schema/backup/backup_file.h"
#include "tests/engine/core/cursor_fixture.h"

namespace schema::backup {
namespace {

namespace fs = std::filesystem;
namespace ct = engine::cursor_testing;
using engine::TDataCursor;
using engine::TDataSession;
using engine::storage_testing::TempDir;

constexpr const char* kPassword = "clave-de-prueba";
// A header, its lines and the stock they move: one transaction writes a
// record of the same number to each.
const char* const kTables[] = {"CABECERAS", "LINEAS", "EXISTENCIAS"};

void AppendNumbered(TDataCursor& cursor, std::int32_t number) {
  auto record = ct::NewRecord(cursor);
  ct::PutInt(cursor, record, ct::kCodigo, number);
  ct::PutString(cursor, record, ct::kMarca, "M" + std::to_string(number));
  ct::PutInt(cursor, record, ct::kKm, number);
  cursor.AppendRecord(record.data());
}

// The numbers a table of `folder` holds.
std::set<std::int32_t> Numbers(const std::string& folder, const char* table) {
  TDataSession local;
  TDataCursor cursor(*local.OpenDirectory("COPIA", folder + "/"));
  cursor.SetTableName(table);
  cursor.Open();
  std::vector<std::uint8_t> record(cursor.RecordSize());
  std::set<std::int32_t> numbers;
  cursor.SetToBegin();
  while (cursor.GetNextRecord(record.data()) == 0) numbers.insert(ct::IntOf(cursor, record.data(), ct::kCodigo));
  return numbers;
}

// Each table of `folder` verified by the engine.
bool TablesSound(const std::string& folder) {
  TDataSession local;
  bool sound = true;
  for (const char* table : kTables) {
    TDataCursor cursor(*local.OpenDirectory("COPIA", folder + "/"));
    cursor.SetTableName(table);
    cursor.SetExclusive(true);
    sound = cursor.VerifyOrRepairTable(true, false, false, false, false) && sound;
  }
  return sound;
}

TEST(BackupServedTest, EveryBackupUnderACommittingWriterRestoresOneCommittedState) {
  TempDir dir("backup_served");
  ASSERT_TRUE(dir.Ok());
  engine::InitializeSupportLibrary();
  const std::string datos = dir.Path("Datos");
  fs::create_directories(datos);
  {
    TDataSession local;
    for (const char* table : kTables) {
      TDataCursor cursor(*local.OpenDirectory("DATOS", datos + "/"));
      cursor.SetTableName(table);
      cursor.SetExclusive(true);
      engine::TCreateTableParams params = ct::VehiclesTable();
      engine::CreateTable(cursor, params);
    }
  }
  // The server holds the folder's claim while it serves, as EngineSrv does.
  auto claim = std::make_unique<engine::TFolderLock>();
  std::string error;
  ASSERT_EQ(claim->Acquire(datos, error), engine::TFolderLock::TResult::kTaken) << error;
  engine::remote::TServerOptions options;
  options.port = 0;
  options.local_channel = false;
  options.login_delay_ms = 0;
  options.databases = {{"DbGarvento", datos}};
  options.login_check = [](const std::string& user, const std::string& password) {
    return (user == "puesto" || user == "jefe") && password == kPassword;
  };
  options.administration = true;
  options.admin_port = 0;
  options.user_lookup = [](const std::string& name) -> std::optional<engine::remote::TServerUser> {
    if (name != "jefe" && name != "puesto") return std::nullopt;
    return engine::remote::TServerUser{.description = name, .administrator = name == "jefe"};
  };
  options.on_serving = [&](bool serving) {
    if (!serving) return claim->Release(), true;
    std::string why;
    return claim->Acquire(datos, why) == engine::TFolderLock::TResult::kTaken;
  };
  engine::remote::TEngineServer server(options);
  ASSERT_TRUE(server.Start());

  // The workstation: one transaction after another over the three tables;
  // should a commit fail, it logs in again and carries on (and the failure
  // is counted).
  std::atomic<bool> writing{true};
  std::atomic<int> committed{0};
  std::atomic<int> failed{0};
  std::thread writer([&] {
    std::int32_t next = 1;
    while (writing) {
      try {
        TDataSession session;
        session.SetRemote(true);
        session.RemotePort = server.Port();
        session.RemoteWaitTime = 2;
        session.RemoteUser = "puesto";
        session.RemotePassword = kPassword;
        session.Connect();
        session.Login();
        engine::TDataDirectory* database = session.OpenDirectory("DbGarvento", "");
        std::vector<std::unique_ptr<TDataCursor>> cursors;
        for (const char* table : kTables) {
          cursors.push_back(std::make_unique<TDataCursor>(*database));
          cursors.back()->SetTableName(table);
          cursors.back()->Open();
        }
        while (writing) {
          database->StartTransaction();
          for (auto& cursor : cursors) AppendNumbered(*cursor, next);
          database->Commit();
          ++next;
          ++committed;
        }
      } catch (const std::exception&) {
        // Whatever was not committed is gone.
        ++failed;
        ++next;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
  });

  // The administrator's session on the administration port.
  TDataSession admin;
  admin.SetRemote(true);
  admin.RemotePort = server.AdminPort();
  admin.RemoteWaitTime = 5;
  admin.RemoteUser = "jefe";
  admin.RemotePassword = kPassword;
  admin.Connect();
  admin.Login();

  constexpr int kArchives = 20;
  int consistent = 0;
  std::size_t largest = 0;
  for (int i = 0; i < kArchives; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    const std::string archivo = dir.Path("copia" + std::to_string(i) + ".bck");
    if (i == 0) {
      // While served: refused, nothing written.
      TBackupFile copia;
      EXPECT_FALSE(copia.Backup({datos + "/*.*"}, archivo));
      EXPECT_NE(copia.ErrorDetail().find("en uso por un servidor"), std::string::npos) << copia.ErrorDetail();
      EXPECT_FALSE(fs::exists(archivo));
    }
    admin.HoldRemoteCommits(5000);
    TBackupFile copia;
    copia.ServerWritesHeld = true;
    const bool hecha = copia.Backup({datos + "/*.*"}, archivo);
    EXPECT_TRUE(admin.ReleaseRemoteCommits());
    ASSERT_TRUE(hecha) << copia.ErrorDetail();

    const std::string restaurada = dir.Path("restaurada" + std::to_string(i));
    fs::create_directories(restaurada);
    TBackupFile restaura;
    ASSERT_TRUE(restaura.Restore(archivo, restaurada)) << restaura.ErrorDetail();
    const std::set<std::int32_t> headers = Numbers(restaurada, kTables[0]);
    const std::set<std::int32_t> lines = Numbers(restaurada, kTables[1]);
    const std::set<std::int32_t> stock = Numbers(restaurada, kTables[2]);
    EXPECT_EQ(headers, lines) << "archive " << i;
    EXPECT_EQ(headers, stock) << "archive " << i;
    EXPECT_TRUE(TablesSound(restaurada)) << "archive " << i;
    if (headers == lines && headers == stock) ++consistent;
    largest = std::max(largest, headers.size());
    fs::remove_all(restaurada);
  }
  writing = false;
  writer.join();
  EXPECT_EQ(consistent, kArchives);
  EXPECT_EQ(failed.load(), 0) << "a commit failed instead of waiting for the copy";
  // Only the holder lets go; a session that holds nothing is told so.
  EXPECT_FALSE(admin.ReleaseRemoteCommits());
  // The writer did commit meanwhile, and the archives caught its work.
  EXPECT_GT(committed.load(), kArchives);
  EXPECT_GT(largest, 0u);
  server.Stop();
}

}  // namespace
}  // namespace schema::backup
