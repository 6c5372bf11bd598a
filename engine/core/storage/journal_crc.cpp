// Folding CRC-32 (journal_crc.h). The bulk of a buffer, in 16-byte blocks,
// is folded four blocks at a time into four 128-bit remainders with the
// carry-less multiply, which are folded into one, reduced to 64 and then
// 32 bits, and finished with a bit-reflected Barrett reduction. The
// constants are powers of x modulo the polynomial (bit-reflected, shifted
// left by one):
//   fold by 512 bits  x^(4*128+32), x^(4*128-32)
//   fold by 128 bits  x^(128+32),   x^(128-32)
//   64 -> 32 bits     x^64
//   Barrett           floor(x^64 / P) and P itself (33 bits each)
// What is shorter than 64 bytes, and the tail past the last whole block,
// goes eight bytes a step through eight tables (a record's header, a count
// of a few bytes and the tails are most of a flush's checksums: a call
// into zlib cost more than their bytes); without the carry-less multiply
// the whole buffer goes through zlib.
#include "engine/core/storage/journal_crc.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define ENGINE_JOURNAL_CRC_FOLD 1
#endif

namespace engine {

namespace {

std::uint32_t ZlibCrc32(std::uint32_t crc, const std::uint8_t* bytes, std::size_t count) {
  uLong value = crc;
  while (count > 0) {
    const auto piece = static_cast<uInt>(std::min<std::size_t>(count, 1u << 30));
    value = ::crc32(value, bytes, piece);
    bytes += piece;
    count -= piece;
  }
  return static_cast<std::uint32_t>(value);
}

// Below this many bytes the tables beat a call into zlib.
constexpr std::size_t kSlicedMost = 64;

// Table k holds the CRC register's change for a byte followed by k zero
// bytes (the reflected polynomial).
struct TSliceTables {
  std::uint32_t t[8][256];
  constexpr TSliceTables() : t{} {
    for (std::uint32_t b = 0; b < 256; ++b) {
      std::uint32_t crc = b;
      for (int bit = 0; bit < 8; ++bit) crc = (crc & 1u) != 0 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
      t[0][b] = crc;
    }
    for (std::size_t k = 1; k < 8; ++k) {
      for (std::size_t b = 0; b < 256; ++b) t[k][b] = (t[k - 1][b] >> 8) ^ t[0][t[k - 1][b] & 0xFFu];
    }
  }
};

constexpr TSliceTables kSlices;

// As zlib's crc32 for a few bytes.
std::uint32_t SlicedCrc32(std::uint32_t crc, const std::uint8_t* bytes, std::size_t count) {
  const auto& t = kSlices.t;
  crc = ~crc;
  for (; count >= 8; bytes += 8, count -= 8) {
    // The eight bytes as a little-endian word.
    std::uint64_t word;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&word, bytes, sizeof word);
    } else {
      word = 0;
      for (std::size_t i = 0; i < 8; ++i) word |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    }
    word ^= crc;
    crc = t[7][word & 0xFF] ^ t[6][(word >> 8) & 0xFF] ^ t[5][(word >> 16) & 0xFF] ^ t[4][(word >> 24) & 0xFF] ^
          t[3][(word >> 32) & 0xFF] ^ t[2][(word >> 40) & 0xFF] ^ t[1][(word >> 48) & 0xFF] ^ t[0][word >> 56];
  }
  for (; count > 0; ++bytes, --count) crc = (crc >> 8) ^ t[0][(crc ^ *bytes) & 0xFFu];
  return ~crc;
}

#if defined(ENGINE_JOURNAL_CRC_FOLD)

constexpr std::size_t kFoldBlock = 16;
constexpr std::size_t kFoldLeast = 64;

__attribute__((target("pclmul,sse4.1"))) inline __m128i LoadBlock(const std::uint8_t* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// `a` carried over the distance whose constants `k` holds, plus `b`.
__attribute__((target("pclmul,sse4.1"))) inline __m128i FoldInto(__m128i k, __m128i a, __m128i b) {
  return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(a, k, 0x00), _mm_clmulepi64_si128(a, k, 0x11)), b);
}

// The CRC register (not inverted) after `count` bytes: at least kFoldLeast,
// a multiple of kFoldBlock.
__attribute__((target("pclmul,sse4.1"))) std::uint32_t FoldedCrc(std::uint32_t crc, const std::uint8_t* at,
                                                                  std::size_t count) {
  const __m128i by512 = _mm_set_epi64x(0x1c6e41596LL, 0x154442bd4LL);
  const __m128i by128 = _mm_set_epi64x(0x0ccaa009eLL, 0x1751997d0LL);
  const __m128i by64 = _mm_set_epi64x(0, 0x163cd6124LL);
  const __m128i barrett = _mm_set_epi64x(0x1f7011641LL, 0x1db710641LL);
  const __m128i low32 = _mm_set_epi32(0, 0, 0, -1);
  __m128i r1 = _mm_xor_si128(LoadBlock(at), _mm_cvtsi32_si128(static_cast<int>(crc)));
  __m128i r2 = LoadBlock(at + 16);
  __m128i r3 = LoadBlock(at + 32);
  __m128i r4 = LoadBlock(at + 48);
  at += kFoldLeast;
  count -= kFoldLeast;
  for (; count >= kFoldLeast; at += kFoldLeast, count -= kFoldLeast) {
    r1 = FoldInto(by512, r1, LoadBlock(at));
    r2 = FoldInto(by512, r2, LoadBlock(at + 16));
    r3 = FoldInto(by512, r3, LoadBlock(at + 32));
    r4 = FoldInto(by512, r4, LoadBlock(at + 48));
  }
  r1 = FoldInto(by128, r1, r2);
  r1 = FoldInto(by128, r1, r3);
  r1 = FoldInto(by128, r1, r4);
  for (; count >= kFoldBlock; at += kFoldBlock, count -= kFoldBlock) r1 = FoldInto(by128, r1, LoadBlock(at));
  // 128 -> 64 bits.
  r1 = _mm_xor_si128(_mm_srli_si128(r1, 8), _mm_clmulepi64_si128(by128, r1, 0x01));
  // 64 -> 32 bits.
  __m128i high = _mm_srli_si128(r1, 4);
  r1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(r1, low32), by64, 0x00), high);
  // Barrett reduction.
  high = r1;
  r1 = _mm_and_si128(_mm_clmulepi64_si128(_mm_and_si128(r1, low32), barrett, 0x10), low32);
  r1 = _mm_xor_si128(_mm_clmulepi64_si128(r1, barrett, 0x00), high);
  return static_cast<std::uint32_t>(_mm_extract_epi32(r1, 1));
}

bool CanFold() {
  static const bool can = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
  return can;
}

#endif

}  // namespace

std::uint32_t JournalCrc32(std::uint32_t crc, const std::uint8_t* bytes, std::size_t count) {
#if defined(ENGINE_JOURNAL_CRC_FOLD)
  if (CanFold()) {
    if (count >= kFoldLeast) {
      const std::size_t folded = count - count % kFoldBlock;
      crc = ~FoldedCrc(~crc, bytes, folded);
      bytes += folded;
      count -= folded;
    }
    return SlicedCrc32(crc, bytes, count);
  }
#endif
  if (count < kSlicedMost) return SlicedCrc32(crc, bytes, count);
  return ZlibCrc32(crc, bytes, count);
}

}  // namespace engine
