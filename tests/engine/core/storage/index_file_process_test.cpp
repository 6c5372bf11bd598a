// Two processes on one index file: the write lock excludes the other
// process's read lock bytes until it is released, and a header written by
// one process is seen by the other through the change counter. The child is
// forked before anything is opened, so it has descriptors of its own.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/engine/test_support.h"

#include <string>

#include "tests/engine/core/storage/index_file_fixture.h"

namespace engine::storage_testing {
namespace {

using engine::testing::RunForked;
using engine::testing::Signal;

using IndexProcessTest = IndexFileTest;

TEST_F(IndexProcessTest, WriteLockExcludesTheOtherProcessesReadLocksUntilReleased) {
  NewFile()->Close();
  Signal locked, tried, unlocked, done;
  const int status = RunForked(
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
  const int status = RunForked(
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

TEST_F(IndexProcessTest, ReadersOfOneProcessShareOneByteUntilTheLastLetsGo) {
  NewFile()->Close();
  auto file = OpenFile();
  const std::uint16_t first = file->LockRead(10);
  ASSERT_NE(first, 0);
  // The byte is held: no one takes it on its own; the next reader shares it.
  EXPECT_FALSE(file->SetRangeLock(true, IndexReadLockOffset(first), 1));
  const std::uint16_t second = file->LockRead(10);
  EXPECT_EQ(second, first);
  EXPECT_FALSE(file->LockWrite(1));
  file->UnlockRead(first);
  EXPECT_FALSE(file->LockWrite(1));  // the second reader still holds it
  file->UnlockRead(second);
  EXPECT_TRUE(file->LockWrite(1));
  file->UnlockWrite();
}

}  // namespace
}  // namespace engine::storage_testing
