// Threads of one process waiting for each other's byte-range locks: a
// waiter is woken by the release of a range overlapping its own (and by no
// other) once nothing else holds any of its bytes, one at a time where the
// ranges exclude each other, and the time its retries are allowed stays
// what the attempts and the pause give. A newcomer gives way to an earlier
// waiter for an overlapping range for one pause at most. What the process
// holds, the operating system holds for it: threads locking and releasing
// at once leave no byte held there that the process let go, and none
// missing that it holds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/core/held_lock_range.h"
#include "tests/engine/files/file_test_fixture.h"

namespace engine::testing {
namespace perf_files_range_waits_test {

using Clock = std::chrono::steady_clock;

long long MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// One thread's retried lock of [offset, offset + length), counting its attempts.
struct Waiter {
  TFileHandler handle;
  std::atomic<int> attempts{0};
  std::future<bool> locked;

  void Start(std::int64_t offset, std::int64_t length, int tries, int pause_ms) {
    locked = std::async(std::launch::async, [=, this] {
      return handle.RetryRangeLock(tries, pause_ms, [&] {
        ++attempts;
        return handle.SetRangeLock(true, offset, length);
      });
    });
  }
  // Until its first call was refused (bounded), and a little longer so that
  // it sits in the queue.
  void AwaitFirstRefusal() {
    for (int i = 0; i < 1000 && attempts == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  bool LockedWithin(int ms) {
    return locked.wait_for(std::chrono::milliseconds(ms)) == std::future_status::ready && locked.get();
  }
  bool Waiting() { return locked.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready; }
  // Started, refused once and in the queue.
  void Queue(std::int64_t offset, std::int64_t length, int tries, int pause_ms) {
    Start(offset, length, tries, pause_ms);
    AwaitFirstRefusal();
  }
};

class RangeWaitTest : public FileLayerTest {
 protected:
  void SetUp() override {
    FileLayerTest::SetUp();
    WriteDiskFile("colas.DAT", "x");
  }
  void Bind(TFileHandler& h) {
    h.SetFileName(Path("colas.DAT"));
    h.Open();
  }
  // `holder` bound and holding [offset, offset + length).
  void Hold(TFileHandler& holder, std::int64_t offset, std::int64_t length) {
    Bind(holder);
    ASSERT_TRUE(holder.SetRangeLock(true, offset, length));
  }
  // `waiter` bound, refused once and in the queue.
  void Queue(Waiter& waiter, std::int64_t offset, std::int64_t length, int tries, int pause_ms) {
    Bind(waiter.handle);
    waiter.Queue(offset, length, tries, pause_ms);
  }
};

using held_lock_range::HeldForOthers;

TEST_F(RangeWaitTest, OnlyAReleaseOverlappingTheRangeWakesAWaiterAndItsTimeIsKept) {
  TFileHandler holder, other;
  Bind(holder);
  Bind(other);
  ASSERT_TRUE(holder.SetRangeLock(true, 1000, 10));
  // Another range is locked and released over and over meanwhile.
  std::atomic<bool> stop{false};
  std::thread churn([&] {
    while (!stop) {
      if (other.SetRangeLock(true, 2000, 1)) other.SetRangeLock(false, 2000, 1);
      std::this_thread::yield();
    }
  });
  // The time allowed is that of the attempts a pause apart, spent once:
  // one call at the start, one when it is over (never woken by the other
  // range), and no round of the remaining calls after it.
  for (const int tries : {3, 101}) {
    SCOPED_TRACE(tries);
    const int pause_ms = tries == 3 ? 60 : 3;
    Waiter waiter;
    Bind(waiter.handle);
    const auto start = Clock::now();
    waiter.Start(1005, 1, tries, pause_ms);
    const bool locked = waiter.locked.get();
    const long long waited = MillisecondsSince(start);
    EXPECT_FALSE(locked);
    EXPECT_EQ(waiter.attempts, 2);
    EXPECT_GE(waited, (tries - 1) * pause_ms);
  }
  stop = true;
  churn.join();

  // Released during a long pause: tried again at once, and granted.
  Waiter patient;
  Bind(patient.handle);
  patient.Start(1009, 1, 2, 20000);
  patient.AwaitFirstRefusal();
  ASSERT_TRUE(holder.SetRangeLock(false, 1000, 10));
  EXPECT_TRUE(patient.LockedWithin(5000));
  EXPECT_EQ(patient.attempts, 2);
}

TEST_F(RangeWaitTest, AReleaseWakesOneOfTwoWritersButEveryReaderOfAByteOfItsOwn) {
  TFileHandler holder;
  Bind(holder);
  ASSERT_TRUE(holder.SetRangeLock(true, 100, 10));
  Waiter first, second;
  Bind(first.handle);
  Bind(second.handle);
  first.Start(100, 10, 2, 20000);
  second.Start(100, 10, 2, 20000);
  first.AwaitFirstRefusal();
  second.AwaitFirstRefusal();
  ASSERT_TRUE(holder.SetRangeLock(false, 100, 10));
  // One of them gets the range; the other is not woken to fight for it.
  Waiter* winner = nullptr;
  for (int i = 0; i < 500 && winner == nullptr; ++i) {
    for (Waiter* w : {&first, &second}) {
      if (w->locked.wait_for(std::chrono::milliseconds(5)) == std::future_status::ready) winner = w;
    }
  }
  ASSERT_NE(winner, nullptr);
  ASSERT_TRUE(winner->locked.get());
  Waiter* loser = winner == &first ? &second : &first;
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(loser->attempts, 1);
  // Its turn comes with the winner's release.
  ASSERT_TRUE(winner->handle.SetRangeLock(false, 100, 10));
  EXPECT_TRUE(loser->LockedWithin(5000));

  // Readers of distinct bytes of a held range all wake at its release.
  Waiter readers[3];
  for (int i = 0; i < 3; ++i) {
    Bind(readers[i].handle);
    readers[i].Start(101 + 3 * i, 1, 2, 20000);
  }
  for (Waiter& reader : readers) reader.AwaitFirstRefusal();
  ASSERT_TRUE(loser->handle.SetRangeLock(false, 100, 10));
  for (Waiter& reader : readers) EXPECT_TRUE(reader.LockedWithin(5000));
}

TEST_F(RangeWaitTest, RetriesOfARangeHeldElsewhereOrInvalidSpendTheirCallsAndTime) {
  TFileHandler h;
  Bind(h);
  struct TCase {
    int attempts;
    int pause_ms;
    int calls;
    long long at_least_ms;
  };
  // A length of 0 is never granted: the calls and pauses are all spent.
  for (const TCase& c : {TCase{0, 50, 0, 0}, TCase{1, 500, 1, 0}, TCase{4, 0, 4, 0}, TCase{3, 40, 3, 80}}) {
    SCOPED_TRACE(std::to_string(c.attempts) + " x " + std::to_string(c.pause_ms));
    int calls = 0;
    const auto start = Clock::now();
    EXPECT_FALSE(h.RetryRangeLock(c.attempts, c.pause_ms, [&] {
      ++calls;
      return h.SetRangeLock(true, 10, 0);
    }));
    EXPECT_EQ(calls, c.calls);
    EXPECT_GE(MillisecondsSince(start), c.at_least_ms);
  }
}

TEST_F(RangeWaitTest, AWriterIsWokenOnlyOnceEveryReaderOfItsRangeHasGoneAndNewReadersQueueBehindIt) {
  TFileHandler reader_one, reader_two;
  Hold(reader_one, 101, 1);
  Hold(reader_two, 104, 1);
  Waiter writer;
  Queue(writer, 100, 10, 2, 20000);
  // A reader of a free byte of the range comes after the writer: it waits.
  Waiter newcomer;
  Queue(newcomer, 107, 1, 2, 20000);
  EXPECT_TRUE(newcomer.Waiting());
  // One reader goes: the other still holds a byte, the writer sleeps on.
  ASSERT_TRUE(reader_one.SetRangeLock(false, 101, 1));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(writer.attempts, 1);
  EXPECT_TRUE(newcomer.Waiting());
  // The last one goes: the writer first, then the newcomer once it is done.
  ASSERT_TRUE(reader_two.SetRangeLock(false, 104, 1));
  ASSERT_TRUE(writer.LockedWithin(5000));
  EXPECT_EQ(writer.attempts, 2);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_TRUE(newcomer.Waiting());
  ASSERT_TRUE(writer.handle.SetRangeLock(false, 100, 10));
  EXPECT_TRUE(newcomer.LockedWithin(5000));
}

TEST_F(RangeWaitTest, ANewcomerGivesWayToAnEarlierWaiterForOnePauseAtMost) {
  // The reader holding the writer's byte could be the newcomer's own thread
  // through another handle: the newcomer must not wait for the writer for
  // ever.
  TFileHandler reader;
  Hold(reader, 101, 1);
  Waiter writer;
  Queue(writer, 100, 10, 2, 20000);
  Waiter newcomer;
  Bind(newcomer.handle);
  const auto start = Clock::now();
  newcomer.Start(107, 1, 3, 80);
  ASSERT_TRUE(newcomer.LockedWithin(5000));
  EXPECT_GE(MillisecondsSince(start), 80);
  EXPECT_EQ(newcomer.attempts, 2);
  EXPECT_TRUE(writer.Waiting());
  // The writer's turn comes when both have gone.
  ASSERT_TRUE(newcomer.handle.SetRangeLock(false, 107, 1));
  ASSERT_TRUE(reader.SetRangeLock(false, 101, 1));
  EXPECT_TRUE(writer.LockedWithin(5000));
}

TEST_F(RangeWaitTest, AWaiterSleepsUntilAReleaseAndOneLeavingTheQueueLetsThoseBehindItGo) {
  // A range held in this process: the waiter does not try again at every
  // pause, only when it is released.
  TFileHandler holder;
  Hold(holder, 100, 1);
  Waiter sleeper;
  Queue(sleeper, 100, 1, 1000, 5);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_EQ(sleeper.attempts, 1);
  ASSERT_TRUE(holder.SetRangeLock(false, 100, 1));
  ASSERT_TRUE(sleeper.LockedWithin(5000));
  EXPECT_EQ(sleeper.attempts, 2);

  // A waiter gives up its wait for [100, 110): the newcomer that gave way
  // to it is let go at once, not after its own (long) pause.
  Waiter quitter;
  Queue(quitter, 100, 10, 2, 150);
  Waiter newcomer;
  Bind(newcomer.handle);
  const auto start = Clock::now();
  newcomer.Start(105, 1, 2, 20000);
  EXPECT_FALSE(quitter.locked.get());
  EXPECT_TRUE(newcomer.LockedWithin(5000));
  EXPECT_LT(MillisecondsSince(start), 5000);
  ASSERT_TRUE(sleeper.handle.SetRangeLock(false, 100, 1));
}

TEST_F(RangeWaitTest, WaitersLetGoInsideAWakeBatchAreWokenWhenItEnds) {
  // Two ranges released one after the other while a batch lives (as a
  // table gives back its write lock): their waiters stay asleep until the
  // batch ends, then both go on. The same holds for releases under an
  // engine lock's guard, nested in the batch.
  TFileHandler holder;
  Bind(holder);
  ASSERT_TRUE(holder.SetRangeLock(true, 100, 10));
  ASSERT_TRUE(holder.SetRangeLock(true, 200, 10));
  Waiter writer, reader;
  Queue(writer, 100, 10, 2, 20000);
  Queue(reader, 205, 1, 2, 20000);
  {
    const TRangeWakeBatch batch;
    ASSERT_TRUE(holder.SetRangeLock(false, 100, 10));
    {
      TEngineLock lock;
      const TEngineLockHold nested(lock);
      ASSERT_TRUE(holder.SetRangeLock(false, 200, 10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(writer.attempts, 1);
    EXPECT_EQ(reader.attempts, 1);
  }
  EXPECT_TRUE(writer.LockedWithin(5000));
  EXPECT_TRUE(reader.LockedWithin(5000));
  EXPECT_EQ(writer.attempts, 2);
  EXPECT_EQ(reader.attempts, 2);
}

TEST_F(RangeWaitTest, AThreadSendsTheWakeUpsItOwesBeforeItWaitsItself) {
  // The waiter holds what the releasing thread asks for next, and lets it
  // go only once it has its own range: had the releasing thread slept
  // owing the waiter's wake-up, each would wait for the other until its
  // time ran out.
  TFileHandler releaser;
  Hold(releaser, 100, 10);
  TFileHandler waiter_handle;
  Bind(waiter_handle);
  ASSERT_TRUE(waiter_handle.SetRangeLock(true, 300, 1));
  std::atomic<int> attempts{0};
  auto waiter = std::async(std::launch::async, [&] {
    const bool locked = waiter_handle.RetryRangeLock(2, 20000, [&] {
      ++attempts;
      return waiter_handle.SetRangeLock(true, 100, 10);
    });
    return locked && waiter_handle.SetRangeLock(false, 300, 1);
  });
  for (int i = 0; i < 1000 && attempts == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  const auto start = Clock::now();
  bool locked = false;
  {
    const TRangeWakeBatch batch;
    ASSERT_TRUE(releaser.SetRangeLock(false, 100, 10));
    locked = releaser.RetryRangeLock(2, 10000, [&] { return releaser.SetRangeLock(true, 300, 1); });
  }
  EXPECT_TRUE(locked);
  EXPECT_LT(MillisecondsSince(start), 5000);
  EXPECT_TRUE(waiter.get());
}

TEST_F(RangeWaitTest, AParkedRangeStaysHeldUntilItsThreadTakesItBackOrTheParkingEnds) {
  // A write lock handed from one table to the next by a lane's thread: the
  // first handle parks it and closes, another handle of the same thread
  // takes it back without a call, parks it again, and the parking ends.
  // Meanwhile the process and the operating system hold it throughout: a
  // waiter of another thread goes on only at the end.
  const std::string path = Path("colas.DAT");
  TFileHandler first;
  Hold(first, 100, 10);
  TFileHandler next;
  Bind(next);
  Waiter waiter;
  Queue(waiter, 100, 10, 2, 20000);
  const std::uint64_t taken_before = TRangeParking::TakenBack();
  bool keep = true;
  {
    TRangeParking parking([&keep] { return keep; });
    ASSERT_TRUE(first.ParkRange(100, 10));
    EXPECT_TRUE(parking.Holds());
    first.Close();  // a closing handle leaves a parked range alone
    EXPECT_TRUE(HeldForOthers(path, 100, 10));
    EXPECT_FALSE(next.SetRangeLock(true, 100, 9));  // only the range itself is taken back
    ASSERT_TRUE(next.SetRangeLock(true, 100, 10));
    EXPECT_FALSE(parking.Holds());
    EXPECT_EQ(TRangeParking::TakenBack() - taken_before, 1u);
    // Not kept: nothing is parked and the range is still held.
    keep = false;
    EXPECT_FALSE(next.ParkRange(100, 10));
    EXPECT_FALSE(next.SetRangeLock(true, 100, 10));
    keep = true;
    ASSERT_TRUE(next.ParkRange(100, 10));
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_TRUE(waiter.Waiting());
    EXPECT_EQ(waiter.attempts, 1);
    EXPECT_TRUE(HeldForOthers(path, 100, 10));
  }
  EXPECT_TRUE(waiter.LockedWithin(5000));
  EXPECT_EQ(waiter.attempts, 2);
  ASSERT_TRUE(waiter.handle.SetRangeLock(false, 100, 10));
  EXPECT_FALSE(HeldForOthers(path, 100, 10));
  // Outside a parking a range is not parked.
  ASSERT_TRUE(next.SetRangeLock(true, 100, 10));
  EXPECT_FALSE(next.ParkRange(100, 10));
  EXPECT_TRUE(next.SetRangeLock(false, 100, 10));
}

TEST_F(RangeWaitTest, AThreadLetsGoOfWhatItParkedBeforeItWaits) {
  // The lane's thread parked a table's write range and now asks for a
  // reader's byte inside it, and for a range another thread holds while
  // that one waits for the parked range: it waits for neither itself nor
  // the other thread, because the parked ranges go first.
  TFileHandler table;
  Hold(table, 100, 10);
  TFileHandler other;
  Hold(other, 300, 1);
  std::atomic<int> other_attempts{0};
  std::future<bool> other_locked;
  {
    TRangeParking parking([] { return true; });
    ASSERT_TRUE(table.ParkRange(100, 10));
    const auto start = Clock::now();
    EXPECT_TRUE(table.RetryRangeLock(2, 10000, [&] { return table.SetRangeLock(true, 105, 1); }));
    EXPECT_LT(MillisecondsSince(start), 5000);
    EXPECT_FALSE(parking.Holds());
    ASSERT_TRUE(table.SetRangeLock(false, 105, 1));

    ASSERT_TRUE(table.SetRangeLock(true, 100, 10));
    ASSERT_TRUE(table.ParkRange(100, 10));
    other_locked = std::async(std::launch::async, [&] {
      const bool locked = other.RetryRangeLock(2, 20000, [&] {
        ++other_attempts;
        return other.SetRangeLock(true, 100, 10);
      });
      return locked && other.SetRangeLock(false, 300, 1) && other.SetRangeLock(false, 100, 10);
    });
    for (int i = 0; i < 1000 && other_attempts == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const auto asked = Clock::now();
    EXPECT_TRUE(table.RetryRangeLock(2, 10000, [&] { return table.SetRangeLock(true, 300, 1); }));
    EXPECT_LT(MillisecondsSince(asked), 5000);
    ASSERT_TRUE(table.SetRangeLock(false, 300, 1));
  }
  EXPECT_TRUE(other_locked.get());
}

TEST_F(RangeWaitTest, ReadersOfTheProcessShareTheFirstReadersRangeUntilItsLastShareGoes) {
  const std::string path = Path("colas.DAT");
  TFileHandler a;
  TFileHandler b;
  TFileHandler writer;
  Bind(a);
  Bind(b);
  Bind(writer);
  EXPECT_EQ(a.LockShared(500, 1), 500);
  EXPECT_EQ(b.LockShared(510, 1), 500);  // joined, with no byte of its own
  EXPECT_TRUE(HeldForOthers(path, 500, 1));
  EXPECT_FALSE(HeldForOthers(path, 510, 1));
  EXPECT_FALSE(writer.SetRangeLock(true, 480, 64));
  EXPECT_FALSE(b.SetRangeLock(false, 500, 1));  // a shared range goes with its last share only
  EXPECT_TRUE(a.UnlockShared(500, 1));
  EXPECT_FALSE(a.UnlockShared(500, 1));  // a holds no share now
  EXPECT_TRUE(HeldForOthers(path, 500, 1));
  EXPECT_FALSE(writer.SetRangeLock(true, 480, 64));
  // The owner's close hands the range to the share left, a sharer's close
  // takes its share away.
  EXPECT_EQ(a.LockShared(520, 1), 500);
  b.Close();
  EXPECT_TRUE(HeldForOthers(path, 500, 1));
  EXPECT_FALSE(writer.SetRangeLock(true, 480, 64));
  Bind(b);
  EXPECT_EQ(b.LockShared(530, 1), 500);
  b.Close();
  EXPECT_TRUE(a.UnlockShared(500, 1));
  EXPECT_FALSE(HeldForOthers(path, 500, 1));
  ASSERT_TRUE(writer.SetRangeLock(true, 480, 64));
  EXPECT_EQ(a.LockShared(540, 1), -1);
  ASSERT_TRUE(writer.SetRangeLock(false, 480, 64));
  // With the shared range gone the next reader places its own.
  EXPECT_EQ(a.LockShared(540, 1), 540);
  EXPECT_TRUE(HeldForOthers(path, 540, 1));
  EXPECT_TRUE(a.UnlockShared(540, 1));
  EXPECT_FALSE(HeldForOthers(path, 540, 1));
}

TEST_F(RangeWaitTest, AReaderDoesNotJoinTheSharedRangeAheadOfAWriterThatWaitsForIt) {
  TFileHandler reader;
  Bind(reader);
  ASSERT_EQ(reader.LockShared(500, 1), 500);
  Waiter writer;
  Queue(writer, 480, 64, 2, 20000);
  // The writer has waited longer than a newcomer goes ahead of it.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // (A writer thread slow to reach the queue on a busy machine lets a
  // reader in: it gives its share back and the reader asks again.)
  TFileHandler late;
  Bind(late);
  std::int64_t joined = -2;
  for (int i = 0; i < 100; ++i) {
    if (!late.RetryRangeLock(1, 0, [&] { return (joined = late.LockShared(510, 1)) >= 0; })) break;
    ASSERT_TRUE(late.UnlockShared(joined, 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(joined, -1);
  EXPECT_TRUE(writer.Waiting());
  ASSERT_TRUE(reader.UnlockShared(500, 1));
  EXPECT_TRUE(writer.LockedWithin(5000));
  ASSERT_TRUE(writer.handle.SetRangeLock(false, 480, 64));
}

TEST_F(RangeWaitTest, ThreadsLockingAtOnceLeaveTheOperatingSystemHoldingWhatTheProcessHolds) {
  // Readers take bytes inside a writer's range (of their own, or sharing
  // the process's) while a writer takes the whole range, four threads at
  // once; the writer checks on each turn that no reader is in and that
  // another descriptor is refused the range, and a reader that its byte is
  // refused there too.
  constexpr std::int64_t kStart = 1000;
  constexpr std::int64_t kLength = 64;
  constexpr int kTurns = 150;
  const std::string path = Path("colas.DAT");
  for (const bool shared : {false, true}) {
    SCOPED_TRACE(shared ? "shared readers' bytes" : "readers' bytes of their own");
    std::atomic<int> readers_in{0};
    std::atomic<bool> writer_in{false};
    std::atomic<int> faults{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
      threads.emplace_back([&, t] {
        TFileHandler handle;
        Bind(handle);
        std::mt19937 random(static_cast<std::uint32_t>(t + 1));
        for (int turn = 0; turn < kTurns; ++turn) {
          const bool write = t == 0 || (turn % 10 == t);
          std::int64_t offset = write ? kStart : kStart + 1 + static_cast<std::int64_t>(random() % (kLength - 1));
          const std::int64_t length = write ? kLength : 1;
          const bool share = shared && !write;
          const auto attempt = [&] {
            if (!share) return handle.SetRangeLock(true, offset, length);
            const std::int64_t held = handle.LockShared(offset, length);
            if (held >= 0) offset = held;
            return held >= 0;
          };
          if (!handle.RetryRangeLock(200, 20, attempt)) {
            ++faults;
            continue;
          }
          if (write) {
            if (writer_in.exchange(true) || readers_in != 0) ++faults;
          } else {
            ++readers_in;
            if (writer_in) ++faults;
          }
          if (turn % 25 == 0 && !HeldForOthers(path, offset, length)) ++faults;
          if (write) {
            writer_in = false;
          } else {
            --readers_in;
          }
          if (!(share ? handle.UnlockShared(offset, length) : handle.SetRangeLock(false, offset, length))) ++faults;
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(faults, 0);
    // Everything was released, for the operating system too.
    EXPECT_FALSE(HeldForOthers(path, kStart, kLength));
    TFileHandler last;
    Bind(last);
    EXPECT_TRUE(last.SetRangeLock(true, kStart, kLength));
  }
}

}  // namespace perf_files_range_waits_test
}  // namespace engine::testing
