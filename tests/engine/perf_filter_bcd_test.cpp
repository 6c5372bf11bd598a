// Reading packed decimals a word and a digit pair at a time gives what a
// plain digit-by-digit reading gives, for every precision, scale, sign,
// run of leading zeros and malformed nibble.
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>

#include "engine/files/text/bcd.h"

namespace engine {
namespace perf_filter_bcd_test {

int DigitAt(const TBcd& bcd, int i) {
  const std::uint8_t pair = bcd.Fraction[i / 2];
  return i % 2 == 0 ? pair >> 4 : pair & 0x0F;
}

// The slow reading: every digit on its own.
bool ValidByDigits(const TBcd& bcd) {
  if (bcd.Precision == 0) return true;
  if (bcd.Precision > kBcdMaxDigits || (bcd.SignSpecialPlaces & kBcdPlacesMask) > bcd.Precision ||
      (bcd.SignSpecialPlaces & kBcdSpecialBit) != 0)
    return false;
  for (int i = 0; i < bcd.Precision; ++i) {
    if (DigitAt(bcd, i) > 9) return false;
  }
  return true;
}

// The currency (value times 10,000) of the digits: the integer digits and
// four places, rounded half away from zero on the fifth.
TBcdStatus CurrencyByDigits(const TBcd& bcd, TCurrency& currency) {
  if (bcd.Precision == 0) {
    currency = 0;
    return TBcdStatus::Exact;
  }
  if (!ValidByDigits(bcd)) return TBcdStatus::Invalid;
  const int places = bcd.SignSpecialPlaces & kBcdPlacesMask;
  const int integer_digits = bcd.Precision - places;
  unsigned __int128 magnitude = 0;
  const unsigned __int128 too_big = static_cast<unsigned __int128>(1) << 64;
  for (int i = 0; i < integer_digits + 4; ++i) {
    const int digit = i < bcd.Precision ? DigitAt(bcd, i) : 0;
    magnitude = magnitude * 10 + static_cast<unsigned>(digit);
    if (magnitude >= too_big) return TBcdStatus::Overflow;
  }
  bool dropped = false;
  for (int i = integer_digits + 4; i < bcd.Precision; ++i) dropped = dropped || DigitAt(bcd, i) != 0;
  if (integer_digits + 4 < bcd.Precision && DigitAt(bcd, integer_digits + 4) >= 5) ++magnitude;
  const bool negative = (bcd.SignSpecialPlaces & kBcdSignBit) != 0;
  const unsigned __int128 limit =
      static_cast<unsigned __int128>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
  if (magnitude > limit) return TBcdStatus::Overflow;
  const auto bits = static_cast<std::uint64_t>(magnitude);
  currency = negative ? static_cast<TCurrency>(0 - bits) : static_cast<TCurrency>(bits);
  return dropped ? TBcdStatus::Rounded : TBcdStatus::Exact;
}

TBcd RandomBcd(std::mt19937_64& random) {
  TBcd bcd;
  bcd.Precision = static_cast<std::uint8_t>(1 + random() % kBcdMaxDigits);
  bcd.SignSpecialPlaces = static_cast<std::uint8_t>(random() % (bcd.Precision + 1u));
  if (random() % 2 == 0) bcd.SignSpecialPlaces |= kBcdSignBit;
  // Mostly short values behind long runs of zeros, as stored fields hold.
  const int significant = static_cast<int>(random() % (bcd.Precision + 1u));
  for (int i = bcd.Precision - significant; i < bcd.Precision; ++i) {
    const auto digit = static_cast<std::uint8_t>(random() % 10);
    bcd.Fraction[i / 2] |= static_cast<std::uint8_t>(i % 2 == 0 ? digit << 4 : digit);
  }
  // Now and then a malformed nibble anywhere, inside the precision or past it.
  if (random() % 8 == 0) {
    const auto i = static_cast<int>(random() % 64);
    const auto bad = static_cast<std::uint8_t>(10 + random() % 6);
    bcd.Fraction[i / 2] = static_cast<std::uint8_t>(i % 2 == 0 ? (bcd.Fraction[i / 2] & 0x0F) | (bad << 4)
                                                               : (bcd.Fraction[i / 2] & 0xF0) | bad);
  }
  return bcd;
}

TEST(PerfFilterBcd, WordwiseReadingAgreesWithDigitByDigitReading) {
  std::mt19937_64 random(20261214);
  int valid = 0;
  int overflowed = 0;
  int rounded = 0;
  for (int round = 0; round < 200000; ++round) {
    const TBcd bcd = RandomBcd(random);
    ASSERT_EQ(IsValidBcd(bcd), ValidByDigits(bcd)) << round;
    TCurrency expected = 0;
    TCurrency got = 0;
    const TBcdStatus expected_status = CurrencyByDigits(bcd, expected);
    ASSERT_EQ(TryBcdToCurrency(bcd, got), expected_status) << round;
    if (expected_status == TBcdStatus::Exact || expected_status == TBcdStatus::Rounded) {
      ASSERT_EQ(got, expected) << round;
    }
    valid += expected_status != TBcdStatus::Invalid ? 1 : 0;
    overflowed += expected_status == TBcdStatus::Overflow ? 1 : 0;
    rounded += expected_status == TBcdStatus::Rounded ? 1 : 0;
  }
  // The mix reached every outcome often.
  EXPECT_GT(valid, 100000);
  EXPECT_GT(overflowed, 10000);
  EXPECT_GT(rounded, 10000);
}

TEST(PerfFilterBcd, AMalformedNibbleIsFoundAtEveryPosition) {
  for (int precision : {1, 2, 15, 16, 17, 31, 32, 33, 63, 64}) {
    for (int i = 0; i < 64; ++i) {
      for (const bool high : {true, false}) {
        TBcd bcd;
        bcd.Precision = static_cast<std::uint8_t>(precision);
        bcd.Fraction[i / 2] = high ? 0xA0 : 0x0F;
        const int digit = i / 2 * 2 + (high ? 0 : 1);
        SCOPED_TRACE(::testing::Message() << "precision " << precision << " digit " << digit);
        EXPECT_EQ(IsValidBcd(bcd), digit >= precision);
      }
    }
  }
}

}  // namespace perf_filter_bcd_test
}  // namespace engine
