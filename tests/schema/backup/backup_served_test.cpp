// Backups of a folder a server serves while a workstation commits
// transactions over three related tables: a backup is refused while the
// server serves, and one made with serving stopped (as the administration
// program does) restores to one committed state every time: the three
// tables hold the same transactions, none torn.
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
    return user == "puesto" && password == kPassword;
  };
  options.on_serving = [&](bool serving) {
    if (!serving) return claim->Release(), true;
    std::string why;
    return claim->Acquire(datos, why) == engine::TFolderLock::TResult::kTaken;
  };
  engine::remote::TEngineServer server(options);
  ASSERT_TRUE(server.Start());

  // The workstation: one transaction after another over the three tables;
  // when serving stops it logs in again and carries on.
  std::atomic<bool> writing{true};
  std::atomic<int> committed{0};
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
        // Serving stopped under it: whatever was not committed is gone.
        ++next;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
  });

  constexpr int kArchives = 12;
  int consistent = 0;
  std::size_t largest = 0;
  for (int i = 0; i < kArchives; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    const std::string archivo = dir.Path("copia" + std::to_string(i) + ".bck");
    if (i == 0) {
      // While served: refused, nothing written.
      TBackupFile copia;
      EXPECT_FALSE(copia.Backup({datos + "/*.*"}, archivo));
      EXPECT_NE(copia.ErrorDetail().find("en uso por un servidor"), std::string::npos) << copia.ErrorDetail();
      EXPECT_FALSE(fs::exists(archivo));
    }
    server.StopServing();
    TBackupFile copia;
    const bool hecha = copia.Backup({datos + "/*.*"}, archivo);
    server.StartServing();
    ASSERT_TRUE(hecha) << copia.ErrorDetail();
    ASSERT_TRUE(server.Serving());

    const std::string restaurada = dir.Path("restaurada" + std::to_string(i));
    fs::create_directories(restaurada);
    TBackupFile restaura;
    ASSERT_TRUE(restaura.Restore(archivo, restaurada)) << restaura.ErrorDetail();
    const std::set<std::int32_t> headers = Numbers(restaurada, kTables[0]);
    const std::set<std::int32_t> lines = Numbers(restaurada, kTables[1]);
    const std::set<std::int32_t> stock = Numbers(restaurada, kTables[2]);
    EXPECT_EQ(headers, lines) << "archive " << i;
    EXPECT_EQ(headers, stock) << "archive " << i;
    if (headers == lines && headers == stock) ++consistent;
    largest = std::max(largest, headers.size());
    fs::remove_all(restaurada);
  }
  writing = false;
  writer.join();
  EXPECT_EQ(consistent, kArchives);
  // The writer did commit meanwhile, and the archives caught its work.
  EXPECT_GT(committed.load(), kArchives);
  EXPECT_GT(largest, 0u);
  server.Stop();
}

}  // namespace
}  // namespace schema::backup
