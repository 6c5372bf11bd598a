// Two processes contending for one disk file. The child is forked before the
// parent opens anything, so it has descriptors of its own.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/engine/test_support.h"

#include <string>

#include "tests/engine/files/file_test_fixture.h"

namespace engine::testing {
namespace {

using TwoProcessTest = FileLayerTest;

// Three signals keep the two processes in step: the parent locks, the child probes, the parent
// releases, the child asks again. The child reports through its return value, one bit for each
// expectation that failed, so 0 means all held.
TEST_F(TwoProcessTest, ByteRangeLockExcludesTheOtherProcessUntilReleased) {
  WriteDiskFile("tabla.DAT", "contenido");
  // 4294967294 is more than a signed 32-bit offset can hold, so the ranges here have to travel as
  // 64-bit values.
  const std::int64_t top = 0xFFFFFFFELL;
  Signal locked, tried, unlocked;
  const int status = RunForked(
      [&] {
        if (!locked.Wait()) return 10;
        TFileHandler h;
        h.SetFileName(Path("tabla.DAT"));
        h.Open();
        int fails = 0;
        if (h.SetRangeLock(true, top, 1)) fails |= 1;          // taken by the parent
        // Covers top - 5 to top + 4: it starts on a free byte but runs over the parent's byte at
        // top.
        if (h.SetRangeLock(true, top - 5, 10)) fails |= 2;     // overlaps it
        // Ends at top - 91, well short of the parent's byte. It stays held while the child waits
        // for the next signal, because the parent probes it.
        if (!h.SetRangeLock(true, top - 100, 10)) fails |= 4;  // free
        tried.Send();
        if (!unlocked.Wait()) return 11;
        if (!h.SetRangeLock(true, top, 1)) fails |= 8;
        return fails;
      },
      [&] {
        TFileHandler h;
        h.SetFileName(Path("tabla.DAT"));
        h.Open();
        EXPECT_TRUE(h.SetRangeLock(true, top, 1));
        locked.Send();
        EXPECT_TRUE(tried.Wait());
        EXPECT_FALSE(h.SetRangeLock(true, top - 100, 1));  // the child's range
        EXPECT_TRUE(h.SetRangeLock(false, top, 1));
        // Sent only after the unlock, since the child then makes a single attempt and would fail
        // if it came too early.
        unlocked.Send();
      });
  EXPECT_EQ(status, 0)
      << "bits: 1 lock not exclusive, 2 overlap allowed, 4 free range refused, 8 never released";
}

TEST_F(TwoProcessTest, ExclusiveOpenKeepsTheOtherProcessOut) {
  WriteDiskFile("excl.DAT", "abc");
  Signal opened, tried, closed;
  const int status = RunForked(
      [&] {
        if (!opened.Wait()) return 10;
        int fails = 0;
        TFileHandler h;
        h.SetFileName(Path("excl.DAT"));
        // A refused open leaves the handle closed, so the same handle can go on to try creating,
        // deleting and renaming.
        if (ErrorCodeOf([&] { h.Open(); }) != ENGINE_OSEACCES) fails |= 1;
        if (ErrorCodeOf([&] { h.CreateFile(); }) != ENGINE_OSEACCES) fails |= 2;
        if (ErrorCodeOf([&] { h.Delete(); }) != ENGINE_OSEACCES) fails |= 4;
        if (ErrorCodeOf([&] { h.Rename(Path("otro.DAT")); }) != ENGINE_OSEACCES) fails |= 8;
        tried.Send();
        if (!closed.Wait()) return 11;
        // Also relies on the refused rename having left the handle's name as it was.
        if (ErrorCodeOf([&] { h.Open(); }) != 0) fails |= 16;
        return fails;
      },
      [&] {
        TFileHandler h;
        h.SetFileName(Path("excl.DAT"));
        h.SetExclusive(true);
        h.Open();
        opened.Send();
        EXPECT_TRUE(tried.Wait());
        // Closing comes before the signal, as the child's reopen is tried just once.
        h.Close();
        closed.Send();
      });
  EXPECT_EQ(status, 0) << "bits: 1 open, 2 create, 4 delete, 8 rename, 16 reopen";
  // The old bytes under the old name show that the refused create did not empty the file and that
  // neither delete nor rename took effect.
  EXPECT_EQ(ReadDiskFile("excl.DAT"), "abc");
}

TEST_F(TwoProcessTest, SharedOpensCoexistButKeepDeleteOut) {
  WriteDiskFile("compartida.DAT", "abc");
  Signal opened, tried;
  const int status = RunForked(
      [&] {
        if (!opened.Wait()) return 10;
        int fails = 0;
        TFileHandler h, e;
        h.SetFileName(Path("compartida.DAT"));
        if (ErrorCodeOf([&] { h.Open(); }) != 0) fails |= 1;
        e.SetFileName(Path("compartida.DAT"));
        e.SetExclusive(true);
        // With the child's own shared handle closed, only the parent's can stand in the way of the
        // exclusive open.
        h.Close();
        if (ErrorCodeOf([&] { e.Open(); }) != ENGINE_OSEACCES) fails |= 2;
        tried.Send();
        return fails;
      },
      [&] {
        TFileHandler h;
        h.SetFileName(Path("compartida.DAT"));
        h.Open();
        opened.Send();
        // Keeps the parent's handle open until the child has made both attempts.
        EXPECT_TRUE(tried.Wait());
      });
  EXPECT_EQ(status, 0) << "bits: 1 shared open refused, 2 exclusive open allowed";
}

}  // namespace
}  // namespace engine::testing
