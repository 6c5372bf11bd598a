// The journal's CRC-32 against zlib's over the lengths where the folding
// path starts, ends and leaves a tail, and where the eight-byte steps of
// short ones end, at unaligned starts and running seeds: a wrong constant
// or a lost tail byte changes the value.
#include "engine/core/storage/journal_crc.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <vector>

namespace engine::journal_crc_test {
namespace {

std::uint32_t Reference(std::uint32_t seed, const std::uint8_t* bytes, std::size_t count) {
  return static_cast<std::uint32_t>(::crc32(seed, bytes, static_cast<uInt>(count)));
}

std::vector<std::uint8_t> RandomBytes(std::size_t count) {
  std::mt19937 generator(20261214);
  std::vector<std::uint8_t> bytes(count);
  for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(generator());
  return bytes;
}

TEST(JournalCrcTest, EqualsZlibForEveryLengthStartAndSeed) {
  const std::vector<std::uint8_t> bytes = RandomBytes(70000);
  const std::size_t lengths[] = {0,  1,  2,  7,  8,   9,   15,  16,  17,  20,   23,   24,    31,
                                 40, 47, 48, 63, 64, 65, 79, 80, 127, 128, 129, 143, 4096, 4116, 12288, 65556};
  const std::size_t starts[] = {0, 1, 3, 8, 13};
  const std::uint32_t seeds[] = {0, 1, 0xdeadbeef, 0xffffffff};
  for (std::size_t length : lengths) {
    for (std::size_t start : starts) {
      for (std::uint32_t seed : seeds) {
        SCOPED_TRACE("length " + std::to_string(length) + " start " + std::to_string(start) + " seed " +
                     std::to_string(seed));
        EXPECT_EQ(JournalCrc32(seed, bytes.data() + start, length), Reference(seed, bytes.data() + start, length));
      }
    }
  }
}

TEST(JournalCrcTest, RunsOnAcrossPiecesAndSeesEveryByte) {
  std::vector<std::uint8_t> bytes = RandomBytes(4096 + 20);
  const std::uint32_t whole = JournalCrc32(0, bytes.data(), bytes.size());
  // A header of 20 bytes and its image, checksummed one after the other.
  EXPECT_EQ(JournalCrc32(JournalCrc32(0, bytes.data(), 20), bytes.data() + 20, 4096), whole);
  // A single flipped bit anywhere moves the value: the first byte, one in
  // the folded bulk, the last of the bulk and one of the tail.
  for (std::size_t at : {std::size_t{0}, std::size_t{777}, std::size_t{4111}, std::size_t{4115}}) {
    bytes[at] ^= 0x10;
    EXPECT_NE(JournalCrc32(0, bytes.data(), bytes.size()), whole) << at;
    EXPECT_EQ(JournalCrc32(0, bytes.data(), bytes.size()), Reference(0, bytes.data(), bytes.size())) << at;
    bytes[at] ^= 0x10;
  }
}

}  // namespace
}  // namespace engine::journal_crc_test
