// The engine's syncs to disk and the tests' switch that skips them: in
// either mode an open descriptor syncs and a closed one fails as fsync
// fails, so a flush of a closed file reports its error under the tests too.
#include "engine/files/disk_sync.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/files/file_layer.h"
#include "tests/engine/core/storage/storage_fixture.h"
#include "tests/engine/test_support.h"

namespace engine::testing {
namespace disk_sync_test {

TEST(DiskSyncTest, TheSwitchFollowsTheEnvironment) {
  const char* text = std::getenv("GARVENTO_SIN_FSYNC");
  EXPECT_EQ(DiskSyncSkipped(), text != nullptr && std::strcmp(text, "1") == 0);
}

TEST(DiskSyncTest, OpenDescriptorsSyncAndClosedOnesFail) {
  storage_testing::TempDir dir("disk_sync");
  ASSERT_TRUE(dir.Ok());
  const std::string file = dir.Path("datos");
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "abc", 3), 3);
  const int folder = ::open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  struct TCase {
    const char* what;
    int (*sync)(int);
  };
  for (const TCase& c : {TCase{"fsync", SyncToDisk}, TCase{"syncfs", SyncFileSystemToDisk}}) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.sync(fd), 0);
    EXPECT_EQ(c.sync(folder), 0);
    errno = 0;
    EXPECT_EQ(c.sync(-1), -1);
    EXPECT_EQ(errno, EBADF);
  }
  EXPECT_TRUE(FlushFileHandle(fd));
  EXPECT_TRUE(FlushDiskFolder(file));
  ASSERT_EQ(::close(fd), 0);
  ASSERT_EQ(::close(folder), 0);
  errno = 0;
  EXPECT_EQ(SyncToDisk(fd), -1);
  EXPECT_EQ(errno, EBADF);
  EXPECT_FALSE(FlushFileHandle(fd));
}

// The cases above once more in a process of the other mode.
TEST(DiskSyncTest, TheOtherModeBehavesAlike) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string other = DiskSyncSkipped() ? "0" : "1";
  const garvento::testing::TProgramRun run = garvento::testing::RunShellLine(
      "GARVENTO_SIN_FSYNC=" + other + " " + ShellQuote(self) +
      " --gtest_filter='DiskSyncTest.TheSwitchFollowsTheEnvironment:DiskSyncTest.OpenDescriptorsSyncAndClosedOnesFail'"
      " 2>&1");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("[  PASSED  ] 2 tests"), std::string::npos) << run.output;
}

}  // namespace disk_sync_test
}  // namespace engine::testing
