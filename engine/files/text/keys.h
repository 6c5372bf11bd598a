// Index key bytes. Field values become key parts whose bytes compare as
// unsigned byte strings in value order (for tables without a locale):
// integers big-endian with the sign bit inverted, floats with the sign bit set
// (non-negative) or every byte complemented (negative), strings as
// zero-terminated characters. Also the byte comparison and the two measures
// that index-page key compression uses.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

void EncodeInt32Key(std::int32_t value, std::uint8_t* dest);      // 4 bytes
void EncodeSmallIntKey(std::int16_t value, std::uint8_t* dest);   // 2 bytes
void EncodeWordKey(std::uint16_t value, std::uint8_t* dest);      // 2 bytes
void EncodeLargeIntKey(std::int64_t value, std::uint8_t* dest);   // 8 bytes
void EncodeCurrencyKey(std::int64_t value, std::uint8_t* dest);   // 8 bytes, ten-thousandths
void EncodeFloatKey(std::uint8_t* dest, double value);            // 8 bytes

// Complements `count` bytes (1..255).
void InvertBytes(std::uint8_t* buffer, std::size_t count);

// -1, 0 or 1 comparing unsigned bytes over `length`; signs swapped when
// `descending`. A missing first buffer compares greater whatever the flag.
int CompareBytes(const std::uint8_t* first, const std::uint8_t* second, std::uint16_t length, bool descending);

// Equal leading bytes of two buffers, at most `count` and at most 254.
std::uint16_t CommonPrefixLength(const std::uint8_t* first, const std::uint8_t* second, std::uint16_t count);

// Zero bytes ending a buffer, counted back from `last` (its last byte), at
// most `count` and at most 254.
std::uint16_t TrailingZeroCount(const std::uint8_t* last, std::uint16_t count);

// Decoders, the exact inverses of the encoders (used to print and check keys).
std::int32_t DecodeInt32Key(const std::uint8_t* src);
std::int16_t DecodeSmallIntKey(const std::uint8_t* src);
std::uint16_t DecodeWordKey(const std::uint8_t* src);
std::int64_t DecodeLargeIntKey(const std::uint8_t* src);
double DecodeFloatKey(const std::uint8_t* src);

}  // namespace engine
