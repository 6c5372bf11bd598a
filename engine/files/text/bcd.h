// The packed decimal (BCD) value of BCD fields and its conversions to
// currency and text.
//
// Layout (34 bytes, the same in records, keys' sources and on the wire):
//   byte 0      Precision: the number of digits held, 0 to 64 (0 is zero)
//   byte 1      bit 7 the sign (set: negative), bits 0-5 the decimal places
//               (0 to Precision); bit 6 is always clear
//   bytes 2-33  the digits, two per byte, most significant first, the high
//               nibble before the low one; digit i is in byte 2 + i / 2.
//               The last `places` of the Precision digits follow the decimal
//               point; nibbles past Precision are zero.
//
// Conversions go through currency (a 64-bit count of ten-thousandths) where
// the engine computes; rounding is always half away from zero. Problems are
// raised as EConvertError (engine/files/text/sql_text.h); the Try forms
// report them as a status instead.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/files/text/sql_text.h"

namespace engine {

struct TBcd {
  std::uint8_t Precision = 0;
  std::uint8_t SignSpecialPlaces = 0;
  std::uint8_t Fraction[32] = {};

  bool operator==(const TBcd&) const = default;
};
static_assert(sizeof(TBcd) == 34, "a BCD value is 34 bytes");

inline constexpr int kBcdMaxDigits = 64;
inline constexpr int kBcdCurrencyPrecision = 32;  // the precision CurrencyToBcd writes
inline constexpr std::uint8_t kBcdSignBit = 0x80;
inline constexpr std::uint8_t kBcdSpecialBit = 0x40;
inline constexpr std::uint8_t kBcdPlacesMask = 0x3F;

enum class TBcdStatus : std::uint8_t {
  Exact,     // the value is the same
  Rounded,   // digits beyond the wanted places were rounded away
  Overflow,  // the value does not fit the target
  Invalid,   // a malformed BCD record, or decimals out of range
};

int BcdPlaces(const TBcd& bcd);
bool BcdIsNegative(const TBcd& bcd);
// Precision at most 64, places at most Precision, bit 6 clear, every digit
// nibble within Precision 0 to 9.
bool IsValidBcd(const TBcd& bcd);

// The value in ten-thousandths; places beyond 4 round. A BCD of precision 0
// is 0. EConvertError for a malformed record or a value beyond the currency
// range (more than 15 integer digits).
TCurrency BcdToCurrency(const TBcd& bcd);
TBcdStatus TryBcdToCurrency(const TBcd& bcd, TCurrency& currency);

// Sixteen BCD digits (eight bytes, the first digit in the high nibble of the
// first byte) as a number; false when a nibble is above 9.
[[gnu::always_inline]] inline bool BcdSixteenDigits(const std::uint8_t* bytes, std::uint64_t& value) {
  std::uint64_t x = 0;
  std::memcpy(&x, bytes, sizeof x);
  value = 0;
  if (x == 0) return true;  // leading zeros
  if (((x >> 3) & ((x >> 2) | (x >> 1)) & 0x1111111111111111ull) != 0) return false;
  x = __builtin_bswap64(x);
  // Pairs of digits, then of pairs, and so on: each lane holds the value of
  // its digits.
  x = (x & 0x0F0F0F0F0F0F0F0Full) + ((x >> 4) & 0x0F0F0F0F0F0F0F0Full) * 10;
  x = (x & 0x00FF00FF00FF00FFull) + ((x >> 8) & 0x00FF00FF00FF00FFull) * 100;
  x = (x & 0x0000FFFF0000FFFFull) + ((x >> 16) & 0x0000FFFF0000FFFFull) * 10000;
  value = (x & 0xFFFFFFFFull) + (x >> 32) * 100000000ull;
  return true;
}

// TryBcdToCurrency of the 34 bytes of a BCD at `bytes` (any alignment), for
// a reader of many stored values, when they have the shape CurrencyToBcd
// writes for an everyday amount: precision 32, at most four places, the
// first sixteen digits zero, the currency within range. True with the
// currency (what TryBcdToCurrency gives, Exact); false for any other shape,
// `currency` unset (TryBcdToCurrency answers it).
[[gnu::always_inline]] inline bool TryShortBcdToCurrency(const std::uint8_t* bytes, TCurrency& currency) {
  static constexpr std::int64_t kScale[] = {10000, 1000, 100, 10, 1};
  // The places with the special bit: any value above 4 leaves the shape.
  const unsigned places = bytes[1] & static_cast<std::uint8_t>(~kBcdSignBit);
  if (bytes[0] != kBcdCurrencyPrecision || places > 4) return false;
  std::uint64_t high = 0;
  std::memcpy(&high, bytes + 2, sizeof high);
  std::uint64_t low = 0;
  if (high != 0 || !BcdSixteenDigits(bytes + 10, low)) return false;
  std::int64_t magnitude = 0;
  if (__builtin_mul_overflow(static_cast<std::int64_t>(low), kScale[places], &magnitude)) return false;
  currency = (bytes[1] & kBcdSignBit) != 0 ? -magnitude : magnitude;
  return true;
}

// Precision 32 with `decimals` places (0 to 32): fewer than 4 places round,
// more add zeros. EConvertError when the decimals are out of range or the
// integer digits do not fit the 32 - decimals that remain.
TBcd CurrencyToBcd(int decimals, TCurrency currency);
TBcdStatus TryCurrencyToBcd(int decimals, TCurrency currency, TBcd& bcd);

// The same value with `decimals` places (0 to 32) and precision 32, rounded
// when it had more places; digits beyond 4 places are kept, unlike a trip
// through currency.
TBcdStatus TryRescaleBcd(const TBcd& bcd, int decimals, TBcd& result);

// Every digit of the value with all its places ("-12.3400", "0.05"; "0" for
// precision 0), `decimal_separator` before the places. EConvertError for a
// malformed record.
std::string BcdToText(const TBcd& bcd, char decimal_separator = '.');
// Optional blanks around, optional sign, digits with an optional decimal
// part; precision = the digits kept (leading integer zeros dropped, at least
// one), places = the digits after the separator. False for other texts and
// for more than 64 digits.
bool TryTextToBcd(std::string_view text, TBcd& bcd, char decimal_separator = '.');
TBcd TextToBcd(std::string_view text, char decimal_separator = '.');  // "'%s' is not a valid BCD value"

}  // namespace engine
