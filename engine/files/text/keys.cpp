// Index key byte codings.
#include "engine/files/text/keys.h"

#include <cstring>

namespace engine {
namespace {

// Turns integers and doubles into byte strings whose unsigned byte order matches value order, and
// back again. Each encoder first adjusts the sign in an unsigned integer and then writes it most
// significant byte first; the decoders undo the two steps in reverse. The remaining functions work
// on finished key bytes: inverting them, comparing them and measuring shared prefixes or trailing
// zeros.
template <typename U>
void PutBigEndian(U value, std::uint8_t* dest) {
  // The shift starts at the top byte: 0x1234 is written as 12 34 on a host of either byte order.
  for (std::size_t i = 0; i < sizeof(U); ++i) dest[i] = static_cast<std::uint8_t>(value >> (8 * (sizeof(U) - 1 - i)));
}

template <typename U>
U GetBigEndian(const std::uint8_t* src) {
  U value = 0;
  for (std::size_t i = 0; i < sizeof(U); ++i) value = static_cast<U>((value << 8) | src[i]);
  return value;
}

constexpr std::uint16_t kMaxCompressionCount = 254;

}  // namespace

void EncodeInt32Key(std::int32_t value, std::uint8_t* dest) {
  // Flipping the sign bit puts negatives first: -1 becomes 7F FF FF FF, 0 becomes 80 00 00 00 and
  // 1 becomes 80 00 00 01.
  PutBigEndian<std::uint32_t>(static_cast<std::uint32_t>(value) ^ 0x80000000u, dest);
}

void EncodeSmallIntKey(std::int16_t value, std::uint8_t* dest) {
  PutBigEndian<std::uint16_t>(static_cast<std::uint16_t>(static_cast<std::uint16_t>(value) ^ 0x8000u), dest);
}

void EncodeWordKey(std::uint16_t value, std::uint8_t* dest) { PutBigEndian<std::uint16_t>(value, dest); }

void EncodeLargeIntKey(std::int64_t value, std::uint8_t* dest) {
  PutBigEndian<std::uint64_t>(static_cast<std::uint64_t>(value) ^ 0x8000000000000000ull, dest);
}

void EncodeCurrencyKey(std::int64_t value, std::uint8_t* dest) { EncodeLargeIntKey(value, dest); }

void EncodeFloatKey(std::uint8_t* dest, double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  if (value >= 0.0) {
    // Non-negative values (minus zero included) above every negative one.
    if (value == 0.0) bits = 0;  // -0.0 keys as 0.0
    // 1.0 (3FF0...) becomes BFF0..., above every negative number's key, whose top bit ends up
    // clear.
    bits |= 0x8000000000000000ull;
  } else {
    // Negative values and NaN: every byte complemented.
    bits = ~bits;
  }
  PutBigEndian<std::uint64_t>(bits, dest);
}

void InvertBytes(std::uint8_t* buffer, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) buffer[i] = static_cast<std::uint8_t>(~buffer[i]);
}

int CompareBytes(const std::uint8_t* first, const std::uint8_t* second, std::uint16_t length, bool descending) {
  if (first == nullptr) return 1;
  const int c = std::memcmp(first, second, length);
  if (c == 0) return 0;
  // memcmp promises only the sign of its result, so it is reduced to -1 or 1 before any negation.
  const int sign = c < 0 ? -1 : 1;
  return descending ? -sign : sign;
}

std::uint16_t CommonPrefixLength(const std::uint8_t* first, const std::uint8_t* second, std::uint16_t count) {
  const std::uint16_t limit = count < kMaxCompressionCount ? count : kMaxCompressionCount;
  std::uint16_t n = 0;
  while (n < limit && first[n] == second[n]) ++n;
  return n;
}

std::uint16_t TrailingZeroCount(const std::uint8_t* last, std::uint16_t count) {
  // The scan runs backwards from `last`, so `count` must not exceed the bytes available up to it;
  // 05 00 00 with a count of 3 gives 2.
  const std::uint16_t limit = count < kMaxCompressionCount ? count : kMaxCompressionCount;
  std::uint16_t n = 0;
  while (n < limit && *(last - n) == 0) ++n;
  return n;
}

std::int32_t DecodeInt32Key(const std::uint8_t* src) {
  return static_cast<std::int32_t>(GetBigEndian<std::uint32_t>(src) ^ 0x80000000u);
}

std::int16_t DecodeSmallIntKey(const std::uint8_t* src) {
  return static_cast<std::int16_t>(GetBigEndian<std::uint16_t>(src) ^ 0x8000u);
}

std::uint16_t DecodeWordKey(const std::uint8_t* src) { return GetBigEndian<std::uint16_t>(src); }

std::int64_t DecodeLargeIntKey(const std::uint8_t* src) {
  return static_cast<std::int64_t>(GetBigEndian<std::uint64_t>(src) ^ 0x8000000000000000ull);
}

double DecodeFloatKey(const std::uint8_t* src) {
  std::uint64_t bits = GetBigEndian<std::uint64_t>(src);
  // A set top bit marks a non-negative value, so only that bit is cleared; otherwise the
  // complement is undone. A key made from -0.0 comes back as 0.0.
  bits = (bits & 0x8000000000000000ull) ? (bits & ~0x8000000000000000ull) : ~bits;
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace engine
