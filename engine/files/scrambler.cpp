// Scrambled byte form of encrypted tables.
//
// For the byte at offset i (unsigned 32-bit) of a block, with key bytes a, b,
// all arithmetic modulo 2^32:
//   x := i * 0x9E3779B1 + (a * 256 + b) * 0x85EBCA77 + 0x6A09E667
//   x := x xor (x >> 15);  x := x * 0x2C1B3C6D
//   x := x xor (x >> 12);  x := x * 0x297A2D39
//   x := x xor (x >> 15)
//   mask := bits 0..7 of x, turn := bits 8..10 of x, add := bits 16..23 of x
//   scrambled := (rotate-left-8(plain xor mask, turn) + add) mod 256
//   plain     := rotate-right-8((scrambled - add) mod 256, turn) xor mask
// The form is part of every encrypted table file: it must never change.
#include "engine/files/scrambler.h"

#include <array>
#include <cassert>

namespace engine {
namespace {

struct TByteMix {
  std::uint8_t mask;
  unsigned turn;
  std::uint8_t add;
};

std::uint32_t MixWord(std::uint32_t offset, std::uint32_t seed) {
  std::uint32_t x = offset * 0x9E3779B1u + seed;
  x ^= x >> 15;
  x *= 0x2C1B3C6Du;
  x ^= x >> 12;
  x *= 0x297A2D39u;
  x ^= x >> 15;
  return x;
}

TByteMix MixOf(std::uint32_t x) {
  return {static_cast<std::uint8_t>(x), (x >> 8) & 7u, static_cast<std::uint8_t>(x >> 16)};
}

std::uint32_t Seed(std::uint8_t key1, std::uint8_t key2) {
  return (static_cast<std::uint32_t>(key1) * 256u + key2) * 0x85EBCA77u + 0x6A09E667u;
}

std::uint8_t RotateLeft(std::uint8_t v, unsigned n) {
  return static_cast<std::uint8_t>((v << n) | (v >> ((8 - n) & 7)));
}

std::uint8_t RotateRight(std::uint8_t v, unsigned n) {
  return static_cast<std::uint8_t>((v >> n) | (v << ((8 - n) & 7)));
}

// The record key scrambles every record slot, index page and blob block: the
// mix words of its first offsets (a whole index page and the records of
// nearly every table) are worked out once, the first time a block asks for
// them, and looked up from then on. Offsets past them are worked out byte
// by byte, as with the other keys.
constexpr std::uint32_t kTabledOffsets = 8192;

const std::array<std::uint32_t, kTabledOffsets>& RecordKeyMixes() {
  static const std::array<std::uint32_t, kTabledOffsets> mixes = [] {
    std::array<std::uint32_t, kTabledOffsets> words{};
    const std::uint32_t seed = Seed(kRecordScrambleKey.first, kRecordScrambleKey.second);
    for (std::uint32_t i = 0; i < kTabledOffsets; ++i) words[i] = MixWord(i, seed);
    return words;
  }();
  return mixes;
}

// Calls `apply(i, mix)` for every offset of a block of `length` bytes.
template <typename Apply>
void ForEachMix(std::uint32_t length, std::uint8_t key1, std::uint8_t key2, Apply apply) {
  const std::uint32_t seed = Seed(key1, key2);
  std::uint32_t i = 0;
  if (key1 == kRecordScrambleKey.first && key2 == kRecordScrambleKey.second) {
    const std::array<std::uint32_t, kTabledOffsets>& mixes = RecordKeyMixes();
    const std::uint32_t tabled = length < kTabledOffsets ? length : kTabledOffsets;
    for (; i < tabled; ++i) apply(i, MixOf(mixes[i]));
  }
  for (; i < length; ++i) apply(i, MixOf(MixWord(i, seed)));
}

}  // namespace

void ScrambleBlock(void* buffer, std::uint32_t length, std::uint8_t key1, std::uint8_t key2) {
  if (length == 0) return;
  assert(buffer != nullptr);
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  ForEachMix(length, key1, key2, [bytes](std::uint32_t i, TByteMix mix) {
    bytes[i] = static_cast<std::uint8_t>(RotateLeft(bytes[i] ^ mix.mask, mix.turn) + mix.add);
  });
}

void UnscrambleBlock(void* buffer, std::uint32_t length, std::uint8_t key1, std::uint8_t key2) {
  if (length == 0) return;
  assert(buffer != nullptr);
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  ForEachMix(length, key1, key2, [bytes](std::uint32_t i, TByteMix mix) {
    bytes[i] = static_cast<std::uint8_t>(
        RotateRight(static_cast<std::uint8_t>(bytes[i] - mix.add), mix.turn) ^ mix.mask);
  });
}

}  // namespace engine
