// Reads at an offset: the bytes at the offset, the shared position left alone
// (disk and in-memory files alike), short reads as Read has them, and disk
// reads from several threads at once while another thread moves the position.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/files/file_test_fixture.h"

namespace engine::testing {
namespace perf_lock2_file_test {

// Both tests compare what At returns with known contents: one checks a single handle's position
// between reads, the other runs four readers and a mover, each thread on its own handle.
class ReadAtTest : public FileLayerTest {};

// The result is as long as the count ReadAt reports, so a short read shows as a shorter string and
// a negative count as an empty one. Exceptions pass through to the caller.
std::string At(TFileHandler& h, std::int64_t offset, std::int32_t count, bool accept_short = false) {
  std::string bytes(static_cast<std::size_t>(count), '\0');
  const std::int32_t got = h.ReadAt(offset, bytes.data(), count, accept_short);
  bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
  return bytes;
}

TEST_F(ReadAtTest, ReadsAtTheOffsetAndKeepsThePositionOnDiskAndInMemory) {
  for (const bool in_memory : {false, true}) {
    SCOPED_TRACE(in_memory ? "memory" : "disk");
    TFileHandler file;
    file.SetInMemory(in_memory);
    file.SetFileName(in_memory ? "memoria.DAT" : Path("disco.DAT"));
    file.CreateFile();
    file.Write("0123456789", 10);
    ASSERT_EQ(file.Seek(kSeekFromBeginning, 3), 3);
    EXPECT_EQ(At(file, 6, 4), "6789");
    EXPECT_EQ(At(file, 0, 2), "01");
    // Moving by 0 only reports the position: still 3, although the reads above ended at 10 and 2.
    EXPECT_EQ(file.Seek(kSeekFromCurrent, 0), 3);
    EXPECT_EQ(At(file, 8, 4, true), "89");
    EXPECT_EQ(At(file, 20, 4, true), "");
    // Two bytes remain from offset 8, so asking for four throws unless a short read is accepted.
    EXPECT_THROW(At(file, 8, 4), std::exception);
    EXPECT_THROW(At(file, -1, 1), std::exception);
    file.Close();
    EXPECT_THROW(At(file, 0, 1), std::exception);
  }
}

TEST_F(ReadAtTest, ThreadsReadTheirPagesWhileAnotherMovesThePosition) {
  constexpr int kPages = 64;
  constexpr int kPage = 512;
  std::string bytes;
  // Neighbouring pages differ in their letter, so a read starting off a page boundary mixes two
  // and fails the comparison. Letters repeat after 50 pages: page 50 is filled like page 0.
  for (int p = 0; p < kPages; ++p) bytes += std::string(kPage, static_cast<char>('A' + p % 50));
  WriteDiskFile("paginas.DAT", bytes);
  TFileHandler readers[4], mover;
  for (TFileHandler& h : readers) {
    h.SetFileName(Path("paginas.DAT"));
    h.Open();
  }
  mover.SetFileName(Path("paginas.DAT"));
  mover.Open();
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 2000; ++i) {
        // 7 shares no factor with 64, so each thread visits every page once in 64 turns, e.g. i =
        // 10, t = 1 gives page 7.
        const int p = (i * 7 + t) % kPages;
        if (At(readers[t], static_cast<std::int64_t>(p) * kPage, kPage) != bytes.substr(p * kPage, kPage)) ++wrong;
      }
    });
  }
  threads.emplace_back([&] {
    for (int i = 0; i < 2000; ++i) {
      // Held to the end of the turn, so the seek and the read relying on it fall under one lock.
      const TFileObjectLock hold = mover.LockFile();
      mover.Seek(kSeekFromBeginning, (i % kPages) * kPage + 1);
      char byte = 0;
      mover.Read(&byte, 1);
      if (byte != bytes[(i % kPages) * kPage + 1]) ++wrong;
    }
  });
  // The threads use these locals by reference, so they must end before the count is read and the
  // locals go.
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace perf_lock2_file_test
}  // namespace engine::testing
