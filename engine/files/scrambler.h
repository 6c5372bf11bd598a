// The scrambler of encrypted tables: a reversible, position-dependent
// byte-wise transformation of a block in memory.
//
// Each output byte depends only on the input byte, its offset from the start
// of the block and the two key bytes, so a block must be unscrambled from the
// same start and with the same key it was scrambled with; callers always work
// on whole units (a record slot, a page, a header text). Lengths never change.
#pragma once

#include <cstdint>

namespace engine {

struct TScrambleKey {
  std::uint8_t first;
  std::uint8_t second;
};

// The two fixed keys, the same for every table and process. Stored tables
// depend on these values: never change them.
// Header key: the description and password characters of the data file header.
inline constexpr TScrambleKey kHeaderScrambleKey{0xA7, 0x3C};
// Record key: everything else that is scrambled (descriptor area, record
// slots, index header and pages, blob header and blocks).
inline constexpr TScrambleKey kRecordScrambleKey{0x5E, 0xD1};

// Scrambles `length` bytes at `buffer` in place. A length of 0 does nothing.
void ScrambleBlock(void* buffer, std::uint32_t length, std::uint8_t key1, std::uint8_t key2);
// Restores, in place, a block scrambled with the same key bytes.
void UnscrambleBlock(void* buffer, std::uint32_t length, std::uint8_t key1, std::uint8_t key2);

inline void ScrambleBlock(void* buffer, std::uint32_t length, TScrambleKey key) {
  ScrambleBlock(buffer, length, key.first, key.second);
}
inline void UnscrambleBlock(void* buffer, std::uint32_t length, TScrambleKey key) {
  UnscrambleBlock(buffer, length, key.first, key.second);
}

}  // namespace engine
