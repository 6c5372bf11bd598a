// A readers' range with a wait byte lingers after its last share: the next
// reader of the process takes it over with no call, nobody of the process
// waits for it, it goes by itself a moment later, at once when a writer of
// another process holds the wait byte, and before a fork.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "tests/engine/core/held_lock_range.h"
#include "tests/engine/files/file_test_fixture.h"

namespace engine::testing {
namespace file_range_linger_test {

using Clock = std::chrono::steady_clock;

constexpr std::int64_t kWaitByte = 400;

using held_lock_range::HeldForOthers;
using TOtherOwnerLock = held_lock_range::THeldLockRange;

// Waits up to two seconds for the byte to be free for others.
bool FreedForOthers(const std::string& path, std::int64_t offset) {
  const auto limit = Clock::now() + std::chrono::seconds(2);
  while (HeldForOthers(path, offset, 1)) {
    if (Clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

class RangeLingerTest : public FileLayerTest {
 protected:
  void SetUp() override {
    FileLayerTest::SetUp();
    WriteDiskFile("lectores.IDX", "x");
    path_ = Path("lectores.IDX");
  }
  void Bind(TFileHandler& h) {
    h.SetFileName(path_);
    h.Open();
  }
  std::string path_;
};

TEST_F(RangeLingerTest, TheLastSharesRangeStaysForTheNextReaderAndGoesByItself) {
  TFileHandler a;
  TFileHandler b;
  Bind(a);
  Bind(b);
  ASSERT_EQ(a.LockShared(500, 1, kWaitByte), 500);
  ASSERT_TRUE(a.UnlockShared(500, 1));
  // Still held for the process: the next reader takes it over.
  EXPECT_TRUE(HeldForOthers(path_, 500, 1));
  EXPECT_EQ(b.LockShared(510, 1, kWaitByte), 500);
  EXPECT_FALSE(HeldForOthers(path_, 510, 1));
  EXPECT_FALSE(a.UnlockShared(500, 1));  // a's share went with its unlock
  ASSERT_TRUE(b.UnlockShared(500, 1));
  // Nobody comes: it goes a moment later.
  EXPECT_TRUE(FreedForOthers(path_, 500));
  // Without a wait byte a range goes with its last share, as before.
  ASSERT_EQ(a.LockShared(520, 1), 520);
  ASSERT_TRUE(a.UnlockShared(520, 1));
  EXPECT_FALSE(HeldForOthers(path_, 520, 1));
}

TEST_F(RangeLingerTest, ALockOfTheProcessOverlappingALingeringRangeGetsItAtOnce) {
  TFileHandler reader;
  TFileHandler writer;
  Bind(reader);
  Bind(writer);
  // A single attempt: no waiting, no look-after needed.
  ASSERT_EQ(reader.LockShared(500, 1, kWaitByte), 500);
  ASSERT_TRUE(reader.UnlockShared(500, 1));
  EXPECT_TRUE(writer.SetRangeLock(true, 480, 64));
  EXPECT_TRUE(HeldForOthers(path_, 480, 64));
  ASSERT_TRUE(writer.SetRangeLock(false, 480, 64));
  EXPECT_FALSE(HeldForOthers(path_, 480, 64));
  // Through the retries too.
  ASSERT_EQ(reader.LockShared(500, 1, kWaitByte), 500);
  ASSERT_TRUE(reader.UnlockShared(500, 1));
  const auto start = Clock::now();
  EXPECT_TRUE(writer.RetryRangeLock(1, 0, [&] { return writer.SetRangeLock(true, 480, 64); }));
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(100));
  ASSERT_TRUE(writer.SetRangeLock(false, 480, 64));
  // A range not overlapping it leaves it lingering.
  ASSERT_EQ(reader.LockShared(500, 1, kWaitByte), 500);
  ASSERT_TRUE(reader.UnlockShared(500, 1));
  ASSERT_TRUE(writer.SetRangeLock(true, 600, 4));
  EXPECT_TRUE(HeldForOthers(path_, 500, 1));
  ASSERT_TRUE(writer.SetRangeLock(false, 600, 4));
}

TEST_F(RangeLingerTest, AWriterOfAnotherProcessHoldingTheWaitByteEndsTheLingering) {
  TFileHandler reader;
  Bind(reader);
  TOtherOwnerLock waiting(path_, kWaitByte, 1);
  ASSERT_TRUE(waiting.Held());
  ASSERT_EQ(reader.LockShared(500, 1, kWaitByte), 500);
  ASSERT_TRUE(reader.UnlockShared(500, 1));
  // The look-after finds the writer waiting and lets the range go...
  EXPECT_TRUE(FreedForOthers(path_, 500));
  // ... and for a while the readers give their ranges back at once.
  ASSERT_EQ(reader.LockShared(500, 1, kWaitByte), 500);
  ASSERT_TRUE(reader.UnlockShared(500, 1));
  EXPECT_FALSE(HeldForOthers(path_, 500, 1));
}

TEST_F(RangeLingerTest, AWriterThatWaitsForAnotherProcessesReaderHoldsTheWaitByteMeanwhile) {
  TFileHandler writer;
  Bind(writer);
  TOtherOwnerLock reader(path_, 500, 1);
  ASSERT_TRUE(reader.Held());
  bool seen_waiting = false;
  int tries = 0;
  EXPECT_FALSE(writer.RetryRangeLock(
      3, 5,
      [&] {
        if (++tries > 1) seen_waiting = seen_waiting || HeldForOthers(path_, kWaitByte, 1);
        return writer.SetRangeLock(true, 480, 64);
      },
      kWaitByte));
  EXPECT_TRUE(seen_waiting);
  // Given back when the writer stops asking.
  EXPECT_FALSE(HeldForOthers(path_, kWaitByte, 1));
}

TEST_F(RangeLingerTest, AForkedChildDoesNotFindItsParentsLingeringRange) {
  TFileHandler reader;
  Bind(reader);
  ASSERT_EQ(reader.LockShared(500, 1, kWaitByte), 500);
  ASSERT_TRUE(reader.UnlockShared(500, 1));
  ASSERT_TRUE(HeldForOthers(path_, 500, 1));
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Another owner at once, with no wait at all.
    const TOtherOwnerLock child(path_, 480, 64);
    ::_exit(child.Held() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace file_range_linger_test
}  // namespace engine::testing
