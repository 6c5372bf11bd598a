// Reading BCD values into currency, which a scan does for every value it
// tallies: the word-at-a-time checks and the skipping of leading zero bytes
// must answer exactly what one digit at a time answers, for every alignment
// of the first digit and for a bad nibble in any place.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

#include "engine/files/text/bcd.h"

namespace engine::perf_scan_bcd_test {
namespace {

int DigitAt(const TBcd& bcd, int i) {
  const std::uint8_t pair = bcd.Fraction[i / 2];
  return i % 2 == 0 ? pair >> 4 : pair & 0x0F;
}

void SetDigit(TBcd& bcd, int i, int digit) {
  std::uint8_t& pair = bcd.Fraction[i / 2];
  pair = i % 2 == 0 ? static_cast<std::uint8_t>((pair & 0x0F) | (digit << 4))
                    : static_cast<std::uint8_t>((pair & 0xF0) | digit);
}

// One digit at a time, in 128 bits: the value in ten-thousandths, half away
// from zero.
TBcdStatus Reference(const TBcd& bcd, TCurrency& currency) {
  if (bcd.Precision == 0) {
    currency = 0;
    return TBcdStatus::Exact;
  }
  const int places = bcd.SignSpecialPlaces & kBcdPlacesMask;
  if (bcd.Precision > kBcdMaxDigits || places > bcd.Precision || (bcd.SignSpecialPlaces & kBcdSpecialBit) != 0)
    return TBcdStatus::Invalid;
  for (int i = 0; i < bcd.Precision; ++i) {
    if (DigitAt(bcd, i) > 9) return TBcdStatus::Invalid;
  }
  const int kept = bcd.Precision - places + std::min(places, 4);
  unsigned __int128 magnitude = 0;
  const unsigned __int128 too_big = static_cast<unsigned __int128>(std::numeric_limits<std::uint64_t>::max()) + 1;
  for (int i = 0; i < kept; ++i) {
    magnitude = magnitude * 10 + static_cast<unsigned>(DigitAt(bcd, i));
    if (magnitude >= too_big) return TBcdStatus::Overflow;
  }
  bool rounded = false;
  if (kept < bcd.Precision) {
    for (int i = kept; i < bcd.Precision; ++i) rounded = rounded || DigitAt(bcd, i) != 0;
    if (DigitAt(bcd, kept) >= 5) ++magnitude;
  }
  for (int i = places; i < 4; ++i) magnitude *= 10;
  const bool negative = (bcd.SignSpecialPlaces & kBcdSignBit) != 0;
  const unsigned __int128 limit =
      static_cast<unsigned __int128>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
  if (magnitude > limit) return TBcdStatus::Overflow;
  currency = negative ? static_cast<TCurrency>(0 - static_cast<std::uint64_t>(magnitude))
                      : static_cast<TCurrency>(magnitude);
  return rounded ? TBcdStatus::Rounded : TBcdStatus::Exact;
}

void ExpectSameAsReference(const TBcd& bcd) {
  TCurrency expected = 0;
  TCurrency got = 0;
  const TBcdStatus want = Reference(bcd, expected);
  const TBcdStatus status = TryBcdToCurrency(bcd, got);
  ASSERT_EQ(status, want) << "precision " << int{bcd.Precision} << " flags " << int{bcd.SignSpecialPlaces};
  ASSERT_EQ(IsValidBcd(bcd), want != TBcdStatus::Invalid);
  if (want == TBcdStatus::Exact || want == TBcdStatus::Rounded) {
    ASSERT_EQ(got, expected);
  }
}

TEST(PerfScanBcd, EveryFirstDigitPlaceReadsAsOneDigitAtATime) {
  // A single nonzero run of digits starting at every place of a value of
  // each precision: the zero bytes before it are skipped whole, the first
  // digit may be a low nibble, and the run may cross the 16-digit words.
  for (int precision = 1; precision <= kBcdMaxDigits; ++precision) {
    for (int places : {0, 2, 4, 7}) {
      if (places > precision) continue;
      for (int first = 0; first < precision; ++first) {
        for (int length : {1, 2, 9, 19, 20}) {
          TBcd bcd;
          bcd.Precision = static_cast<std::uint8_t>(precision);
          bcd.SignSpecialPlaces = static_cast<std::uint8_t>(places | (first % 3 == 0 ? kBcdSignBit : 0));
          for (int i = first; i < precision && i < first + length; ++i) SetDigit(bcd, i, 1 + (i * 7) % 9);
          ExpectSameAsReference(bcd);
        }
      }
    }
  }
}

TEST(PerfScanBcd, ABadNibbleAnywhereInTheDigitsIsInvalid) {
  for (int precision : {1, 15, 16, 17, 31, 32, 33, 63, 64}) {
    for (int at = 0; at < precision; ++at) {
      for (int bad = 10; bad <= 15; ++bad) {
        TBcd bcd;
        bcd.Precision = static_cast<std::uint8_t>(precision);
        bcd.SignSpecialPlaces = 2 <= precision ? 2 : 0;
        SetDigit(bcd, at, bad);
        TCurrency currency = 0;
        EXPECT_EQ(TryBcdToCurrency(bcd, currency), TBcdStatus::Invalid) << precision << " " << at << " " << bad;
        EXPECT_FALSE(IsValidBcd(bcd));
      }
    }
    // A nibble past the precision is not one of the digits.
    if (precision % 2 == 1) {
      TBcd bcd;
      bcd.Precision = static_cast<std::uint8_t>(precision);
      SetDigit(bcd, precision, 0x0F);
      EXPECT_TRUE(IsValidBcd(bcd));
    }
  }
}

TEST(PerfScanBcd, RandomValuesReadAsOneDigitAtATime) {
  std::mt19937 random(20261214);
  for (int n = 0; n < 20000; ++n) {
    TBcd bcd;
    bcd.Precision = static_cast<std::uint8_t>(random() % (kBcdMaxDigits + 1));
    const int places = bcd.Precision == 0 ? 0 : static_cast<int>(random() % (bcd.Precision + 1u));
    bcd.SignSpecialPlaces = static_cast<std::uint8_t>(places | (random() % 2 ? kBcdSignBit : 0));
    // Mostly leading zeros, as stored values have; now and then a bad digit.
    const int zeros = static_cast<int>(random() % (bcd.Precision + 1u));
    for (int i = zeros; i < bcd.Precision; ++i) SetDigit(bcd, i, static_cast<int>(random() % 10));
    if (random() % 50 == 0 && bcd.Precision > 0) SetDigit(bcd, static_cast<int>(random() % bcd.Precision), 12);
    ExpectSameAsReference(bcd);
  }
}

TEST(PerfScanBcd, CurrencyComesBackThroughEveryScale) {
  const TCurrency values[] = {0, 1, -1, 99, 12345, -1234567890, 999999999999999, -999999999999999,
                              std::numeric_limits<TCurrency>::max() / 10000 * 10000};
  for (const int decimals : {0, 1, 2, 4, 8, 14}) {
    for (const TCurrency value : values) {
      TBcd bcd;
      if (TryCurrencyToBcd(decimals, value, bcd) == TBcdStatus::Overflow) continue;
      ExpectSameAsReference(bcd);
    }
  }
}

}  // namespace
}  // namespace engine::perf_scan_bcd_test
