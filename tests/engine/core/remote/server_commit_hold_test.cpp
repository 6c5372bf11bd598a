// The hold of the data port's writes a backup takes: it waits for the
// running entries (requests, open transactions) and gives up in time, new
// entries wait for its release within their own wait, and only the holder
// releases it.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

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

}  // namespace server_commit_hold_test
}  // namespace engine::remote
