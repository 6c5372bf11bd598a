// Helpers of the session, database and open-table tests: a fixture with a
// started support library, a private folder and a local session; a small
// table made through the database; appending records the way a cursor
// does; and running a body in a second process with bounded waits.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/database.h"
#include "engine/base/errors.h"
#include "engine/core/open_table.h"
#include "engine/core/session.h"
#include "engine/core/storage/data_file.h"
#include "engine/core/storage/descriptors.h"
#include "engine/core/storage/index_file.h"
#include "engine/files/support.h"
#include "tests/engine/core/storage/storage_fixture.h"

namespace engine::table_testing {

using storage_testing::ErrorCodeOf;
using storage_testing::TempDir;

// ID (AutoInc), NAME String(20), QTY Integer; with_memo adds NOTES Memo.
inline std::vector<TEngineFieldDesc> TableFields(bool with_memo) {
  auto make = [](std::uint16_t no, const char* name, TEngineDataType type, std::uint8_t size = 0,
                 TEngineSubType sub = stNone) {
    TEngineFieldDesc f{};
    f.FieldNo = no;
    SetFieldName(f, name);
    f.DataType = type;
    f.SubType = sub;
    f.Size = size;
    return f;
  };
  std::vector<TEngineFieldDesc> fields{make(1, "ID", dtInteger, 0, stAutoInc), make(2, "NAME", dtString, 20),
                                       make(3, "QTY", dtInteger)};
  if (with_memo) fields.push_back(make(4, "NOTES", dtBlob, 0, stMemo));
  LayOutRecord(fields);
  return fields;
}

inline constexpr std::uint16_t kQtySlot = 3;

// Creates the table's files through the database and gives the table back.
inline void CreateTable(TDataDirectory& database, const std::string& name, bool in_memory,
                        bool with_memo = false) {
  const std::vector<TEngineFieldDesc> fields = TableFields(with_memo);
  TTableDefinition definition;
  definition.Fields = fields;
  definition.Description = "Flota";
  TDataTable* table = nullptr;
  ASSERT_EQ(database.CreateTableEntry(name, in_memory, false, definition, table), 0);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(database.ReleaseTable(table, false), 0);
}

// Opens the table (shared unless `exclusive`) and checks the result code.
inline TDataTable* OpenShared(TDataDirectory& database, const std::string& name, bool in_memory = false,
                              bool exclusive = false) {
  TDataTable* table = nullptr;
  const std::int32_t result = database.OpenTable(name, table, exclusive, false, in_memory, false);
  EXPECT_EQ(result, 0);
  return result == 0 ? table : nullptr;
}

// Appends `count` records whose QTY is `first_qty`, `first_qty` + 1, ...
// (buffered only: the caller writes).
inline void AppendRecords(TDataTable& table, int count, std::int32_t first_qty = 1) {
  TDataFile& file = table.DataFile();
  const TEngineFieldDesc qty = file.GetFieldDesc(kQtySlot);
  for (int i = 0; i < count; ++i) {
    TRecordPin pin;
    ASSERT_TRUE(file.GetRecord(nullptr, file.GetNextSlot(), false, false, true, pin));
    pin->Clear(true);
    pin->SetRecordId(file.NextAutoInc());
    auto bytes = pin->EditBuffer();
    const std::int32_t value = first_qty + i;
    bytes[qty.Offset] = 1;
    std::memcpy(bytes.data() + qty.Offset + 1, &value, sizeof value);
  }
}

// The way a cursor writes: under the write lock, buffers written at the end.
inline void AppendUnderWriteLock(TDataTable& table, int count, std::int32_t first_qty = 1) {
  TTableWriteLockHold hold(table);
  AppendRecords(table, count, first_qty);
  table.WriteBuffers();
}

// Reads the QTY of every slot (loading the records into the buffers).
inline std::vector<std::int32_t> ReadQuantities(TDataTable& table) {
  std::vector<std::int32_t> values;
  TDataFile& file = table.DataFile();
  const TEngineFieldDesc qty = file.GetFieldDesc(kQtySlot);
  for (std::int32_t slot = 1; slot <= table.GetRecordSlotCount(); ++slot) {
    TRecordPin pin;
    if (!file.GetRecord(nullptr, slot, true, false, true, pin)) break;
    std::int32_t value = 0;
    std::memcpy(&value, pin->GetBuffer().data() + qty.Offset + 1, sizeof value);
    values.push_back(value);
  }
  return values;
}

// Whether the operating system reports the byte at `offset` of the file
// `path` locked, asked through an open file description of the caller's own
// (another process would meet the lock); RecordByteHeldForOthers: the lock
// byte of record `record` of a data file.
inline bool ByteHeldForOthers(const std::string& path, std::int64_t offset) {
  const int fd = ::open(path.c_str(), O_RDWR);
  EXPECT_GE(fd, 0);
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = offset;
  fl.l_len = 1;
  EXPECT_EQ(::fcntl(fd, F_OFD_GETLK, &fl), 0);
  ::close(fd);
  return fl.l_type != F_UNLCK;
}
inline bool RecordByteHeldForOthers(const std::string& path, std::int32_t record) {
  return ByteHeldForOthers(path, 4294967294 - record);
}

// A started support library, a private folder and a local session.
class TableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.Ok());
    InitializeSupportLibrary();
    session_ = std::make_unique<TDataSession>();
    // Tests must not wait the full 32767 attempts for a lock they expect to
    // miss.
    session_->SetFileLockAttempts(20);
    session_->SetLockWaitTime(5);
    session_->SetLockRetryCount(3);
    database_ = session_->OpenDirectory("Flota", dir_.Path());
    ASSERT_NE(database_, nullptr);
  }
  void TearDown() override {
    session_.reset();
    FinalizeSupportLibrary();
  }

  std::string FilePath(const std::string& name) const { return dir_.Path(name); }

  TempDir dir_{"tables"};
  std::unique_ptr<TDataSession> session_;
  TDataDirectory* database_ = nullptr;
};

// TableTest with the table PERSONAL made and opened shared (table_).
class SharedTableTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    CreateTable(*database_, "PERSONAL", false);
    table_ = OpenShared(*database_, "PERSONAL");
    ASSERT_NE(table_, nullptr);
  }

  TDataTable* table_ = nullptr;
};

// ---- Two processes ------------------------------------------------------------

inline constexpr int kProcessWaitMs = 10000;

// A child process driven step by step through two pipes.
class ChildProcess {
 public:
  ChildProcess() { ok_ = ::pipe(to_child_) == 0 && ::pipe(to_parent_) == 0; }
  ~ChildProcess() {
    if (pid_ > 0) Wait();
    for (int fd : {to_child_[0], to_child_[1], to_parent_[0], to_parent_[1]}) {
      if (fd >= 0) ::close(fd);
    }
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Runs `body` in a child with a support library of its own (its own
  // operating-system handles, so its locks are another process's locks).
  // The exit code is the body's result, 99 for an exception.
  bool Start(const std::function<int(ChildProcess&)>& body) {
    if (!ok_) return false;
    pid_ = ::fork();
    if (pid_ < 0) return false;
    if (pid_ != 0) return true;
    int code = 99;
    try {
      FinalizeSupportLibrary();
      InitializeSupportLibrary();
      code = body(*this);
    } catch (...) {
    }
    ::_exit(code);
  }

  // Parent side.
  void Tell() { Send(to_child_[1]); }
  bool Heard() { return Receive(to_parent_[0]); }
  // Child side.
  void Reply() { Send(to_parent_[1]); }
  bool Told() { return Receive(to_child_[0]); }

  // The child's exit code, or -1 after kProcessWaitMs (it is then killed).
  int Wait() {
    if (pid_ <= 0) return exit_code_;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kProcessWaitMs);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = 0;
        exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -2;
        return exit_code_;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = 0;
    exit_code_ = -1;
    return exit_code_;
  }

 private:
  static void Send(int fd) {
    const char c = 1;
    (void)!::write(fd, &c, 1);
  }
  static bool Receive(int fd) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, kProcessWaitMs) != 1) return false;
    char c = 0;
    return ::read(fd, &c, 1) == 1;
  }

  bool ok_ = false;
  pid_t pid_ = 0;
  int exit_code_ = -1;
  int to_child_[2] = {-1, -1};
  int to_parent_[2] = {-1, -1};
};

// A session of the child's own on the same folder, with short lock waits.
struct ChildSession {
  explicit ChildSession(const std::string& folder) : session(std::make_unique<TDataSession>()) {
    session->SetFileLockAttempts(20);
    session->SetLockWaitTime(5);
    session->SetLockRetryCount(3);
    database = session->OpenDirectory("Flota", folder);
  }
  std::unique_ptr<TDataSession> session;
  TDataDirectory* database = nullptr;
};

}  // namespace engine::table_testing
