// Test entry point shared by every test binary: window tests run offscreen.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // No fsync in the tests nor in the programs they start (they inherit the
  // variable): a process kill leaves the writes in the page cache all the
  // same, and the syncs made most of the tests' wall time
  // (engine/files/disk_sync.h). GARVENTO_SIN_FSYNC=0 in the environment
  // keeps them.
  setenv("GARVENTO_SIN_FSYNC", "1", 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
