// The hold of the data port's writes a backup takes: it waits for the
// running entries (requests, open transactions) and gives up in time, new
// entries wait for its release within their own wait, and only the holder
// releases it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "engine/core/remote/server/server_commit_hold.h"

namespace engine::remote {
namespace server_commit_hold_test {

using std::chrono::milliseconds;

TEST(CommitHoldTest, AHoldWaitsForEntriesAndEntriesWaitForItsRelease) {
  TCommitHold hold;
  ASSERT_TRUE(hold.Enter(milliseconds(0)));
  // A transaction still open: the hold gives up, and holds nothing.
  EXPECT_FALSE(hold.Hold(7, milliseconds(30)));
  EXPECT_FALSE(hold.Held());
  ASSERT_TRUE(hold.Enter(milliseconds(0)));
  hold.Leave();
  // The entry leaves while the hold waits: the hold is taken.
  auto leaving = std::async(std::launch::async, [&] {
    std::this_thread::sleep_for(milliseconds(30));
    hold.Leave();
  });
  EXPECT_TRUE(hold.Hold(7, milliseconds(5000)));
  leaving.get();
  EXPECT_TRUE(hold.Held());
  // Another session neither holds nor releases it.
  EXPECT_FALSE(hold.Hold(8, milliseconds(0)));
  EXPECT_FALSE(hold.Release(8));
  // A request longer held than it waits fails; one that waits long enough
  // gets in once the holder lets go.
  EXPECT_FALSE(hold.Enter(milliseconds(20)));
  auto waiting = std::async(std::launch::async, [&] { return hold.Enter(milliseconds(5000)); });
  EXPECT_EQ(waiting.wait_for(milliseconds(30)), std::future_status::timeout);
  EXPECT_TRUE(hold.Release(7));
  EXPECT_TRUE(waiting.get());
  EXPECT_FALSE(hold.Held());
  EXPECT_FALSE(hold.Release(7));
  hold.Leave();
  EXPECT_TRUE(hold.Hold(8, milliseconds(0)));
  EXPECT_TRUE(hold.Release(8));
}

// Entries come and go without a lock while no hold is on: racing them
// against holds taken again and again, no entry is ever inside a hold in
// force, and every hold is taken.
TEST(CommitHoldTest, EntriesRacingHoldsNeverGetInsideOne) {
  TCommitHold hold;
  std::atomic<bool> held{false};
  std::atomic<bool> done{false};
  std::atomic<int> inside{0};
  std::atomic<int> seen_inside_hold{0};
  std::vector<std::thread> entries;
  for (int i = 0; i < 3; ++i) {
    entries.emplace_back([&] {
      while (!done) {
        if (!hold.Enter(milliseconds(5000))) continue;
        ++inside;
        if (held) ++seen_inside_hold;
        --inside;
        hold.Leave();
      }
    });
  }
  int taken = 0;
  for (int i = 0; i < 100; ++i) {
    if (!hold.Hold(1, milliseconds(5000))) continue;
    ++taken;
    held = true;
    if (inside != 0) ++seen_inside_hold;
    std::this_thread::yield();
    if (inside != 0) ++seen_inside_hold;
    held = false;
    hold.Release(1);
  }
  done = true;
  for (std::thread& entry : entries) entry.join();
  EXPECT_EQ(taken, 100);
  EXPECT_EQ(seen_inside_hold, 0);
  // Nothing is left counted: a hold is taken at once.
  EXPECT_TRUE(hold.Hold(2, milliseconds(0)));
}

}  // namespace server_commit_hold_test
}  // namespace engine::remote
