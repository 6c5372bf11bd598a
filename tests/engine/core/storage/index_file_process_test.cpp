// Two processes on one index file: the write lock excludes the other
// process's read lock bytes until it is released, and a header written by
// one process is seen by the other through the change counter. The child is
// forked before anything is opened, so it has descriptors of its own.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/core/storage/index_file_fixture.h"

namespace engine::storage_testing {
namespace {

// A one-way pipe carrying single bytes, with a bounded wait.
class Signal {
 public:
  Signal() { EXPECT_EQ(::pipe(fds_), 0); }
  ~Signal() {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  void Send() { EXPECT_EQ(::write(fds_[1], "x", 1), 1); }
  bool Wait() {
    pollfd p{fds_[0], POLLIN, 0};
    if (::poll(&p, 1, 10000) != 1) return false;
    char c;
    return ::read(fds_[0], &c, 1) == 1;
  }

 private:
  int fds_[2] = {-1, -1};
};

class IndexProcessTest : public IndexFileTest {
 protected:
  // Runs `child` in a forked process (its result is the exit status, 0 for
  // success) while `parent` runs here; returns the child's status.
  template <class Child, class Parent>
  int Run(Child child, Parent parent) {
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
      ::alarm(20);
      int result = 100;
      try {
        result = child();
      } catch (...) {
        result = 101;
      }
      ::_exit(result);
    }
    parent();
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }
};

TEST_F(IndexProcessTest, WriteLockExcludesTheOtherProcessesReadLocksUntilReleased) {
  NewFile()->Close();
  Signal locked, tried, unlocked, done;
  const int status = Run(
      [&] {
        if (!locked.Wait()) return 10;
        auto file = OpenFile();
        int fails = 0;
        // Every read lock byte lies in the write range: a few draws all fail.
        if (file->LockRead(5) != 0) fails |= 1;
        if (file->SetRangeLock(true, IndexReadLockOffset(1), 1)) fails |= 2;
        if (file->SetRangeLock(true, IndexReadLockOffset(kMaxIndexReadLockNo), 1)) fails |= 4;
        if (file->LockWrite(3)) fails |= 8;
        tried.Send();
        if (!unlocked.Wait()) return 11;
        {
          TIndexReadLock lock(*file, 5);
          if (!lock.Held()) fails |= 16;
          done.Send();
          // Held until the parent tried its write lock.
          if (!unlocked.Wait()) return 12;
        }
        return fails;
      },
      [&] {
        auto file = OpenFile();
        {
          TIndexWriteLock lock(*file, 1);
          EXPECT_TRUE(lock.Held());
          locked.Send();
          EXPECT_TRUE(tried.Wait());
        }
        unlocked.Send();
        EXPECT_TRUE(done.Wait());
        // The child's read lock now keeps the writer out.
        EXPECT_FALSE(file->LockWrite(3));
        unlocked.Send();
      });
  EXPECT_EQ(status, 0);
}

TEST_F(IndexProcessTest, HeaderWrittenByOneProcessIsSeenByTheOther) {
  NewFile()->Close();
  Signal opened, written, checked;
  const int status = Run(
      [&] {
        auto file = OpenFile();
        if (file->ReloadHeaderIfChanged()) return 1;  // nothing changed yet
        opened.Send();
        if (!written.Wait()) return 10;
        int fails = 0;
        if (!file->ReloadHeaderIfChanged()) fails |= 2;
        if (file->GetRecordCount() != 42) fails |= 4;
        if (file->GetIndexCount() != 1) fails |= 8;
        if (file->ReloadHeaderIfChanged()) fails |= 16;  // seen once
        checked.Send();
        return fails;
      },
      [&] {
        EXPECT_TRUE(opened.Wait());
        auto file = OpenFile();
        file->SetRecordCount(42);
        file->AddIndex(MakeIndex(table_, "PorNombre", {name_}));
        EXPECT_TRUE(file->WriteHeader(false));
        written.Send();
        EXPECT_TRUE(checked.Wait());
      });
  EXPECT_EQ(status, 0);
}

TEST_F(IndexProcessTest, ReadLocksOfOneProcessExcludeEachOtherOnlyOnTheSameByte) {
  NewFile()->Close();
  auto file = OpenFile();
  const std::uint16_t first = file->LockRead(10);
  ASSERT_NE(first, 0);
  // The same byte again is refused, another one is granted.
  EXPECT_FALSE(file->SetRangeLock(true, IndexReadLockOffset(first), 1));
  const std::uint16_t second = file->LockRead(10);
  EXPECT_NE(second, 0);
  EXPECT_NE(second, first);
  EXPECT_FALSE(file->LockWrite(1));
  file->UnlockRead(first);
  file->UnlockRead(second);
  EXPECT_TRUE(file->LockWrite(1));
  file->UnlockWrite();
}

}  // namespace
}  // namespace engine::storage_testing
