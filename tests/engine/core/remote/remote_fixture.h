// The shared fixture of the remote cursor tests: a database server started
// in this process on 127.0.0.1 (a port the system picks) that serves a
// private folder as "DbGarvento", a local session on the same folder to
// build tables and write records straight through the files (as the cursor
// tests do), and a remote session logged in to the server with cursors on
// the same tables.
//
//   StartServer(options)    optional: the server with test switches set
//   Remote(compress)        the logged-in remote session and its database
//   OpenRemote(table)       an open remote cursor
//   local_database_         the folder seen locally (Create, Open, AppendRaw)
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/remote/client.h"
#include "engine/core/remote/server/server.h"
#include "engine/core/session.h"
#include "engine/files/support.h"
#include "tests/engine/core/cursor_fixture.h"

namespace engine::remote_testing {

using cursor_testing::ErrorCodeOf;
using cursor_testing::TempDir;

inline constexpr const char* kRemoteUser = "jefe";
inline constexpr const char* kRemotePassword = "clave-de-prueba";
inline constexpr const char* kRemoteDatabase = "DbGarvento";

class RemoteFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.Ok());
    InitializeSupportLibrary();
    local_ = std::make_unique<TDataSession>();
    local_->SetFileLockAttempts(50);
    local_->SetLockRetryCount(1);
    local_->SetLockWaitTime(1);
    local_database_ = local_->OpenDirectory("FLOTA", dir_.Path() + "/");
    ASSERT_NE(local_database_, nullptr);
  }

  void TearDown() override {
    // Remote cursors first (they free their server cursors), then the
    // remote session, the server and the local session.
    remote_cursors_.clear();
    remote_.reset();
    server_.reset();
    local_.reset();
    FinalizeSupportLibrary();
  }

  // The server on the fixture's folder; `adjust` sets test switches.
  void StartServer(const std::function<void(remote::TServerOptions&)>& adjust = {}) {
    remote::TServerOptions options;
    options.port = 0;
    options.databases = {{kRemoteDatabase, dir_.Path() + "/"}};
    options.login_check = [](const std::string& user, const std::string& password) {
      return user == kRemoteUser && password == kRemotePassword;
    };
    options.login_delay_ms = 0;
    if (adjust) adjust(options);
    server_ = std::make_unique<remote::TEngineServer>(options);
    ASSERT_TRUE(server_->Start());
  }

  // The remote session, logged in, with "DbGarvento" open (the server is
  // started first when it is not running).
  TDataSession& Remote(bool compress = false) {
    if (!server_) StartServer();
    if (!remote_) {
      remote_ = NewClient([compress](TDataSession& session) { session.SetNoCompression(!compress); });
      remote_database_ = remote_->OpenDirectory(kRemoteDatabase, "");
    }
    return *remote_;
  }

  // One more client session of the running server, logged in; `adjust`
  // sets its options (compression, waits, lock settings) before it connects.
  std::unique_ptr<TDataSession> NewClient(const std::function<void(TDataSession&)>& adjust = {}) {
    auto session = std::make_unique<TDataSession>();
    session->SetRemote(true);
    session->SetNoCompression(true);
    session->RemotePort = server_->Port();
    session->RemoteWaitTime = 5;
    session->RemoteUser = kRemoteUser;
    session->RemotePassword = kRemotePassword;
    if (adjust) adjust(*session);
    session->Connect();
    session->Login();
    session->SendSessionParams();
    return session;
  }

  TDataDirectory& RemoteDatabase() {
    Remote();
    return *remote_database_;
  }

  // An open remote cursor on `table`; it lives until the test ends unless
  // the caller takes it (CloseRemote).
  TDataCursor& OpenRemote(const std::string& table, bool exclusive = false) {
    auto cursor = std::make_unique<TDataCursor>(RemoteDatabase());
    cursor->SetTableName(table);
    cursor->SetExclusive(exclusive);
    cursor->Open();
    remote_cursors_.push_back(std::move(cursor));
    return *remote_cursors_.back();
  }

  // Creates `table` through the local session.
  void CreateLocal(const std::string& table, TCreateTableParams params) {
    TDataCursor cursor(*local_database_);
    cursor.SetTableName(table);
    cursor.SetExclusive(true);
    params.overwrite = true;
    CreateTable(cursor, params);
  }

  std::unique_ptr<TDataCursor> OpenLocal(const std::string& table) {
    auto cursor = std::make_unique<TDataCursor>(*local_database_);
    cursor->SetTableName(table);
    cursor->Open();
    return cursor;
  }

  // VEHICULOS (see cursor_fixture.h) made locally with `count` records:
  // CODIGO 1..count, MARCA "M" + CODIGO % 7, KM (CODIGO * 37) % 1000.
  void MakeVehicles(std::int32_t count) {
    CreateLocal("VEHICULOS", cursor_testing::VehiclesTable());
    auto cursor = OpenLocal("VEHICULOS");
    for (std::int32_t codigo = 1; codigo <= count; ++codigo) AppendVehicle(*cursor, codigo);
  }
  // One VEHICULOS record of that CODIGO, written through a local cursor.
  static void AppendVehicle(TDataCursor& cursor, std::int32_t codigo) {
    std::vector<std::uint8_t> record = cursor_testing::NewRecord(cursor);
    cursor_testing::PutInt(cursor, record, cursor_testing::kCodigo, codigo);
    std::string marca = "M";
    marca += std::to_string(codigo % 7);
    cursor_testing::PutString(cursor, record, cursor_testing::kMarca, marca);
    cursor_testing::PutInt(cursor, record, cursor_testing::kKm, (codigo * 37) % 1000);
    cursor_testing::AppendRaw(cursor, record);
  }

  // Every value of `field_no` that GetNextRecord (GetPriorRecord) returns
  // from the cursor's position, with the record numbers it reported.
  struct TScan {
    std::vector<std::int32_t> values;
    std::vector<std::int32_t> record_numbers;
  };
  static TScan Scan(TDataCursor& cursor, bool forward, std::uint16_t field_no = cursor_testing::kCodigo) {
    TScan scan;
    std::vector<std::uint8_t> record = cursor_testing::NewRecord(cursor);
    while ((forward ? cursor.GetNextRecord(record.data()) : cursor.GetPriorRecord(record.data())) == 0) {
      scan.values.push_back(cursor_testing::IntOf(cursor, record.data(), field_no));
      scan.record_numbers.push_back(cursor.GetRecordNumber());
    }
    return scan;
  }

  TempDir dir_{"remote_cursor"};
  std::unique_ptr<TDataSession> local_;
  TDataDirectory* local_database_ = nullptr;
  std::unique_ptr<remote::TEngineServer> server_;
  std::unique_ptr<TDataSession> remote_;
  TDataDirectory* remote_database_ = nullptr;
  std::vector<std::unique_ptr<TDataCursor>> remote_cursors_;
};

}  // namespace engine::remote_testing
