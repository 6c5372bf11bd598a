// Positioned writes of the operating-system layer: a write goes to the
// system in pieces that end on 16 KB boundaries; whatever the offset and the
// length, every byte lands where it belongs, the bytes around it stay, and
// the whole count is reported.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "tests/engine/files/file_test_fixture.h"

namespace engine::testing {
namespace {

class FileOsWriteTest : public FileLayerTest {};

struct TWriteCase {
  std::int64_t offset;
  std::int32_t count;
};

// A byte pattern that differs at every position within a piece and between
// neighbouring pieces, so a piece written at the wrong place shows.
std::string Pattern(std::size_t size, std::uint32_t seed) {
  std::string bytes(size, '\0');
  std::uint32_t x = seed;
  for (char& c : bytes) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 23);
  }
  return bytes;
}

TEST_F(FileOsWriteTest, WritesAcrossPieceBoundariesLandInPlace) {
  constexpr std::int64_t kPiece = 16 * 1024;
  constexpr std::size_t kOld = 5 * kPiece + 100;
  const TWriteCase cases[] = {
      {0, 1},                                                   // one byte at the start
      {kPiece - 1, 2},                                          // straddles the first boundary
      {kPiece, static_cast<std::int32_t>(kPiece)},              // exactly one piece
      {100, static_cast<std::int32_t>(3 * kPiece + 7)},         // unaligned, several pieces
      {2 * kPiece - 60, 4096},                                  // a page across a boundary
      {4 * kPiece + 5, static_cast<std::int32_t>(2 * kPiece)},  // past the old end
      {7 * kPiece + 3, static_cast<std::int32_t>(kPiece + 1)},  // beyond the end: a hole before it
  };
  std::uint32_t seed = 1;
  for (const TWriteCase& c : cases) {
    SCOPED_TRACE("offset " + std::to_string(c.offset) + " count " + std::to_string(c.count));
    const std::string old_bytes = Pattern(kOld, 1000);
    WriteDiskFile("w.DAT", old_bytes);
    const std::string fresh = Pattern(static_cast<std::size_t>(c.count), ++seed);
    const int fd = ::open(Path("w.DAT").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(WriteFileHandleAt(fd, fresh.data(), c.count, c.offset), c.count);
    ::close(fd);

    std::string expected = old_bytes;
    const auto end = static_cast<std::size_t>(c.offset) + fresh.size();
    if (expected.size() < end) expected.resize(end, '\0');
    expected.replace(static_cast<std::size_t>(c.offset), fresh.size(), fresh);
    const std::string got = ReadDiskFile("w.DAT");
    ASSERT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected) << "first difference at "
                                 << std::distance(
                                        got.begin(),
                                        std::mismatch(got.begin(), got.end(), expected.begin()).first);
  }
}

}  // namespace
}  // namespace engine::testing
