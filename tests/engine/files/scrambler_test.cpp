#include "engine/files/scrambler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <set>
#include <vector>

namespace engine {
namespace scrambler_test {

using Bytes = std::vector<std::uint8_t>;

Bytes RandomBytes(std::size_t n, std::uint32_t seed) {
  std::mt19937 gen(seed);
  Bytes out(n);
  for (auto& b : out) b = static_cast<std::uint8_t>(gen());
  return out;
}

Bytes Scrambled(Bytes block, TScrambleKey key) {
  ScrambleBlock(block.data(), static_cast<std::uint32_t>(block.size()), key);
  return block;
}

TEST(TableScrambler, RoundTripsBlocksOfEveryUnitSizeWithEveryKey) {
  const TScrambleKey keys[] = {kHeaderScrambleKey, kRecordScrambleKey, {0, 0}, {255, 255}, {1, 0}};
  const std::uint32_t lengths[] = {1, 2, 31, 255, 768, 4096, 65536, 196608};
  std::uint32_t seed = 1;
  for (const TScrambleKey key : keys) {
    for (const std::uint32_t length : lengths) {
      SCOPED_TRACE(::testing::Message()
                   << "key " << int(key.first) << "," << int(key.second) << " length " << length);
      const Bytes original = RandomBytes(length, seed++);
      Bytes block = original;
      ScrambleBlock(block.data(), length, key.first, key.second);
      if (length >= 16) {
        EXPECT_NE(block, original);
      }
      UnscrambleBlock(block.data(), length, key.first, key.second);
      EXPECT_EQ(block, original);
    }
  }
}

TEST(TableScrambler, EveryOffsetIsAPermutationOfTheByteValues) {
  for (const TScrambleKey key : {kHeaderScrambleKey, kRecordScrambleKey}) {
    for (const std::uint32_t offset : {0u, 1u, 7u, 4095u, 196607u}) {
      std::set<std::uint8_t> images;
      for (int v = 0; v < 256; ++v) {
        Bytes block(offset + 1, 0);
        block[offset] = static_cast<std::uint8_t>(v);
        images.insert(Scrambled(block, key)[offset]);
      }
      EXPECT_EQ(images.size(), 256u) << "offset " << offset;
    }
  }
}

TEST(TableScrambler, ResultDependsOnOffsetAndKeyOnly) {
  const Bytes zeros(4096, 0);
  const Bytes scrambled = Scrambled(zeros, kRecordScrambleKey);
  // The same byte at different offsets scrambles differently.
  EXPECT_GT(std::set<std::uint8_t>(scrambled.begin(), scrambled.end()).size(), 200u);

  // Equal content gives equal results, block after block.
  const Bytes record = RandomBytes(300, 11);
  EXPECT_EQ(Scrambled(record, kRecordScrambleKey), Scrambled(record, kRecordScrambleKey));

  // A block scrambled from another start is not the same as the tail of a
  // longer block: units must be unscrambled from their own start.
  const Bytes head = Scrambled(record, kRecordScrambleKey);
  const Bytes tail(record.begin() + 100, record.end());
  EXPECT_NE(Scrambled(tail, kRecordScrambleKey), Bytes(head.begin() + 100, head.end()));

  // The two engine keys differ, and so do their results.
  EXPECT_NE(Scrambled(record, kHeaderScrambleKey), Scrambled(record, kRecordScrambleKey));
  EXPECT_NE(Scrambled(record, {kRecordScrambleKey.second, kRecordScrambleKey.first}),
            Scrambled(record, kRecordScrambleKey));

  // Unscrambling with the wrong key does not restore the block.
  Bytes block = Scrambled(record, kRecordScrambleKey);
  UnscrambleBlock(block.data(), static_cast<std::uint32_t>(block.size()), kHeaderScrambleKey);
  EXPECT_NE(block, record);
}

TEST(TableScrambler, LengthZeroChangesNothing) {
  Bytes block = RandomBytes(16, 12);
  const Bytes original = block;
  ScrambleBlock(block.data(), 0, kRecordScrambleKey);
  EXPECT_EQ(block, original);
  UnscrambleBlock(block.data(), 0, kRecordScrambleKey);
  EXPECT_EQ(block, original);
  ScrambleBlock(nullptr, 0, 1, 2);
  UnscrambleBlock(nullptr, 0, 1, 2);
}

// Encrypted table files hold these bytes: the stored form must never drift.
TEST(TableScrambler, StoredFormIsStable) {
  const Bytes plain = {'G', 'a', 'r', 'v', 'e', 'n', 't', 'o', 0, 0, 0, 0, 0, 0, 0, 0};
  struct Case {
    TScrambleKey key;
    Bytes stored;
  };
  const Case cases[] = {
      {kHeaderScrambleKey,
       {0x2B, 0x82, 0xF1, 0x85, 0x42, 0xA1, 0x26, 0x66, 0xFC, 0x0C, 0xE7, 0x10, 0xB8, 0x5F, 0xE5, 0x24}},
      {kRecordScrambleKey,
       {0x36, 0xF9, 0xD2, 0x22, 0x4E, 0x9F, 0x56, 0x5A, 0x5F, 0x38, 0x14, 0xC7, 0x59, 0x57, 0x53, 0xFC}},
      {{0, 0},
       {0xD0, 0x30, 0xAE, 0x03, 0x70, 0x54, 0x56, 0x73, 0x39, 0x6F, 0xE6, 0xF9, 0xAC, 0xF3, 0x34, 0xD2}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Scrambled(plain, c.key), c.stored);
    Bytes restored = c.stored;
    UnscrambleBlock(restored.data(), static_cast<std::uint32_t>(restored.size()), c.key);
    EXPECT_EQ(restored, plain);
  }
  EXPECT_EQ(kHeaderScrambleKey.first, 0xA7);
  EXPECT_EQ(kHeaderScrambleKey.second, 0x3C);
  EXPECT_EQ(kRecordScrambleKey.first, 0x5E);
  EXPECT_EQ(kRecordScrambleKey.second, 0xD1);
}

// The stored form byte by byte, as the scrambler's own comment writes it.
std::uint8_t ScrambledByte(std::uint8_t plain, std::uint32_t offset, TScrambleKey key) {
  std::uint32_t x = offset * 0x9E3779B1u + (key.first * 256u + key.second) * 0x85EBCA77u + 0x6A09E667u;
  x ^= x >> 15;
  x *= 0x2C1B3C6Du;
  x ^= x >> 12;
  x *= 0x297A2D39u;
  x ^= x >> 15;
  const std::uint8_t mask = static_cast<std::uint8_t>(x);
  const unsigned turn = (x >> 8) & 7u;
  const std::uint8_t add = static_cast<std::uint8_t>(x >> 16);
  const std::uint8_t mixed = static_cast<std::uint8_t>(plain ^ mask);
  const std::uint8_t turned = static_cast<std::uint8_t>((mixed << turn) | (mixed >> ((8 - turn) & 7)));
  return static_cast<std::uint8_t>(turned + add);
}

// Every offset of a long block, for the record key (whose first offsets the
// scrambler looks up) and for others, across the end of what it looks up.
TEST(TableScrambler, EveryOffsetFollowsTheStoredForm) {
  for (const TScrambleKey key : {kRecordScrambleKey, kHeaderScrambleKey, TScrambleKey{0x5E, 0x00}}) {
    SCOPED_TRACE(::testing::Message() << "key " << int(key.first) << "," << int(key.second));
    const Bytes plain = RandomBytes(20000, 21);
    const Bytes stored = Scrambled(plain, key);
    std::size_t wrong = 0;
    for (std::uint32_t i = 0; i < plain.size(); ++i) {
      if (stored[i] != ScrambledByte(plain[i], i, key)) ++wrong;
    }
    EXPECT_EQ(wrong, 0u);
    // A block that starts at any length restores whole, the part past the
    // looked-up offsets included.
    for (const std::uint32_t length : {8191u, 8192u, 8193u, 20000u}) {
      Bytes block(stored.begin(), stored.begin() + length);
      UnscrambleBlock(block.data(), length, key);
      EXPECT_TRUE(std::equal(block.begin(), block.end(), plain.begin())) << "length " << length;
    }
  }
}

}  // namespace scrambler_test
}  // namespace engine
