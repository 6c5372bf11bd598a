// Data file between two processes: header changes seen through the change
// counter, and the table byte lock.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/storage/data_file.h"
#include "tests/engine/core/storage/data_file_test_util.h"
#include "tests/engine/core/storage/storage_fixture.h"

namespace engine::storage_testing {
namespace {

constexpr int kWaitMs = 10000;

// One byte through a pipe, waiting at most kWaitMs.
bool ReceiveByte(int fd) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, kWaitMs) != 1) return false;
  char c = 0;
  return ::read(fd, &c, 1) == 1;
}
void SendByte(int fd) {
  const char c = 1;
  (void)!::write(fd, &c, 1);
}

// The child's exit code, or -1 after kWaitMs (the child is then killed).
int WaitChild(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  return -1;
}

class DataFileProcessTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    path_ = Path("COMBUSTIBLE.DAT");
    CreateTable(table_, path_, SampleFields());
    ASSERT_EQ(::pipe(to_child_), 0);
    ASSERT_EQ(::pipe(to_parent_), 0);
  }
  void TearDown() override {
    for (int fd : {to_child_[0], to_child_[1], to_parent_[0], to_parent_[1]}) ::close(fd);
    StorageTest::TearDown();
  }
  // Runs `body` in a child process with a support library of its own (its
  // own operating-system handles, so its locks are another process's
  // locks); its result is the exit code, 99 for an exception.
  pid_t Spawn(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    int code = 99;
    try {
      FinalizeSupportLibrary();
      InitializeSupportLibrary();
      code = body();
    } catch (...) {
    }
    ::_exit(code);
  }
  std::unique_ptr<TDataFile> OpenFile(TTableContext& table) {
    auto file = std::make_unique<TDataFile>(table);
    file->SetFileName(path_);
    file->Open();
    return file;
  }

  std::string path_;
  int to_child_[2] = {-1, -1};
  int to_parent_[2] = {-1, -1};
};

TEST_F(DataFileProcessTest, HeaderWrittenByOneProcessIsSeenByTheOther) {
  auto file = OpenFile(table_);
  const std::int32_t before = file->GetChangeCount();
  EXPECT_FALSE(file->ReloadHeaderIfChanged());
  const pid_t pid = Spawn([this] {
    FakeTableContext table;
    auto other = OpenFile(table);
    other->SetLastAutoInc(77);
    TRecordPin pin;
    other->GetRecord(nullptr, 1, false, false, true, pin);  // appends slot 1
    pin->Clear(true);
    SetQty(*other, *pin, 5);
    pin.Release();
    other->WriteRecords();
    return other->WriteHeader(false) ? 0 : 1;
  });
  ASSERT_GT(pid, 0);
  ASSERT_EQ(WaitChild(pid), 0);
  EXPECT_TRUE(file->ReloadHeaderIfChanged());
  EXPECT_EQ(file->GetChangeCount(), before + 1);
  EXPECT_EQ(file->GetLastAutoInc(), 78);
  EXPECT_EQ(file->GetRecordSlotCount(), 1);
  EXPECT_FALSE(file->HeaderChanged());
  EXPECT_FALSE(file->ReloadHeaderIfChanged());
  TRecordPin pin;
  ASSERT_TRUE(file->GetRecord(&cursor_, 1, true, false, true, pin));
  EXPECT_EQ(pin->GetRecordId(), 78);
  EXPECT_EQ(QtyOf(*file, *pin), 5);
}

TEST_F(DataFileProcessTest, TableByteExcludesTheOtherProcess) {
  auto file = OpenFile(table_);
  ASSERT_TRUE(file->LockTableByte());
  const pid_t pid = Spawn([this] {
    FakeTableContext table;
    auto other = OpenFile(table);
    const bool while_held = other->LockTableByte(5);
    const bool record_byte = TDataFile::LockRecordByte(*other, 3);
    SendByte(to_parent_[1]);
    if (!ReceiveByte(to_child_[0])) return 3;
    const bool after_release = other->LockTableByte(3000);  // up to about 9 seconds
    if (while_held) return 1;
    if (!record_byte) return 4;
    if (!after_release) return 2;
    return other->UnlockTableByte() ? 0 : 5;
  });
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(ReceiveByte(to_parent_[0]));
  // The child holds record byte 3 now.
  EXPECT_FALSE(TDataFile::LockRecordByte(*file, 3));
  EXPECT_TRUE(file->UnlockTableByte());
  SendByte(to_child_[1]);
  EXPECT_EQ(WaitChild(pid), 0);
  // The child's locks went with it.
  EXPECT_TRUE(file->LockTableByte(1));
  EXPECT_TRUE(TDataFile::LockRecordByte(*file, 3));
}

}  // namespace
}  // namespace engine::storage_testing
