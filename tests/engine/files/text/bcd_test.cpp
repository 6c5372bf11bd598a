/*
 * Checks the conversions between TCurrency, an integer count of ten-thousandths, the packed
 * decimal record TBcd, and text. The Try forms report Exact, Rounded, Overflow or Invalid, and the
 * plain forms throw EConvertError when a value cannot be converted. Digits written by
 * CurrencyToBcd are also read straight from the record's nibbles and compared with a separate
 * 128-bit calculation, so an error shared by both directions of a conversion would still show.
 */
#include "engine/files/text/bcd.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace bcd_test {

// In ten-thousandths these limits stand for 922337203685477.5807 and -922337203685477.5808.
constexpr TCurrency kMaxCurrency = std::numeric_limits<TCurrency>::max();
constexpr TCurrency kMinCurrency = std::numeric_limits<TCurrency>::min();

// Digits of a BCD as text, read nibble by nibble, to check the layout
// independently of the conversions.
std::string Nibbles(const TBcd& bcd) {
  std::string digits;
  // The high nibble comes first: digit 4 is the upper half of Fraction[2] and digit 5 its lower
  // half.
  for (int i = 0; i < bcd.Precision; ++i)
    digits.push_back(
        static_cast<char>('0' + ((i % 2 == 0) ? bcd.Fraction[i / 2] >> 4 : bcd.Fraction[i / 2] & 15)));
  return digits;
}

TEST(Bcd, CurrencyToBcdWritesPrecision32WithTheDecimals) {
  const TBcd bcd = CurrencyToBcd(2, -123400);  // -12.34
  EXPECT_EQ(bcd.Precision, 32);
  // The top bit holds the sign and the low bits the number of decimal places.
  EXPECT_EQ(bcd.SignSpecialPlaces, 0x80 | 2);
  EXPECT_EQ(Nibbles(bcd), std::string(28, '0') + "1234");
  EXPECT_EQ(BcdToText(bcd), "-12.34");
  const TBcd zero = CurrencyToBcd(4, 0);
  EXPECT_EQ(zero.SignSpecialPlaces, 4);  // zero is never negative
  EXPECT_EQ(BcdToText(zero), "0.0000");
}

TEST(Bcd, CurrencyRoundTripsThroughEveryScale) {
  const TCurrency values[] = {0, 1, -1, 125000, -123456789, 99999, kMaxCurrency, kMinCurrency, 10000};
  for (TCurrency value : values) {
    // Fewer than 4 decimals could drop digits, so the round trip starts there. At 17 the largest
    // values, of 19 digits, gain 13 zeros and fill the 32 digits exactly.
    for (int decimals : {4, 5, 10, 17}) {
      SCOPED_TRACE(::testing::Message() << value << " with " << decimals);
      TBcd bcd;
      ASSERT_EQ(TryCurrencyToBcd(decimals, value, bcd), TBcdStatus::Exact);
      EXPECT_EQ(BcdPlaces(bcd), decimals);
      EXPECT_EQ(BcdToCurrency(bcd), value);
    }
  }
}

TEST(Bcd, FewerDecimalsRoundHalfAwayFromZero) {
  // The first dropped digit alone decides: 123450 is 12.3450 and gives 12.35, while 123449 is
  // 12.3449 and gives 12.34, with no second rounding through 12.345. A carry may lengthen the
  // number, as 9999.5 becomes 10000, and -0.4999 rounds to a zero without sign.
  const struct {
    int decimals;
    TCurrency value;
    const char* text;
    TBcdStatus status;
  } cases[] = {{2, 123450, "12.35", TBcdStatus::Rounded},   {2, -123450, "-12.35", TBcdStatus::Rounded},
               {2, 123449, "12.34", TBcdStatus::Rounded},   {0, 5000, "1", TBcdStatus::Rounded},
               {0, -4999, "0", TBcdStatus::Rounded},        {2, 123400, "12.34", TBcdStatus::Exact},
               {0, 99995000, "10000", TBcdStatus::Rounded}, {3, 1, "0.000", TBcdStatus::Rounded}};
  for (const auto& c : cases) {
    TBcd bcd;
    EXPECT_EQ(TryCurrencyToBcd(c.decimals, c.value, bcd), c.status) << c.text;
    EXPECT_EQ(BcdToText(bcd), c.text);
  }
}

TEST(Bcd, ReadingMorePlacesThanCurrencyHoldsRounds) {
  // The range is checked after rounding. Both long values ending in .58075 round to a magnitude
  // ending in .5808, which fits the negative limit but is one unit past the positive one.
  const struct {
    const char* text;
    TCurrency value;
    TBcdStatus status;
  } cases[] = {{"1.23455", 12346, TBcdStatus::Rounded},
               {"1.23454", 12345, TBcdStatus::Rounded},
               {"-1.99995", -20000, TBcdStatus::Rounded},
               {"1.2345000", 12345, TBcdStatus::Exact},
               {"0.00005", 1, TBcdStatus::Rounded},
               {"0.000049", 0, TBcdStatus::Rounded},
               {"12", 120000, TBcdStatus::Exact},
               {"-922337203685477.58075", kMinCurrency, TBcdStatus::Rounded},
               {"922337203685477.58075", 0, TBcdStatus::Overflow},
               {"999999999999999999999.99995", 0, TBcdStatus::Overflow}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TCurrency currency = 0;
    EXPECT_EQ(TryBcdToCurrency(TextToBcd(c.text), currency), c.status);
    // The output is compared only when the conversion succeeded; after an overflow its content is
    // left open.
    if (c.status != TBcdStatus::Overflow) {
      EXPECT_EQ(currency, c.value);
    }
  }
}

TEST(Bcd, ValuesThatDoNotFitAreRejected) {
  TBcd bcd;
  // 32 digits leave 2 integer digits at 30 decimals: 123.0000 does not fit.
  EXPECT_EQ(TryCurrencyToBcd(30, 1230000, bcd), TBcdStatus::Overflow);
  EXPECT_EQ(TryCurrencyToBcd(30, 990000, bcd), TBcdStatus::Exact);
  // A number of decimals outside the permitted range is Invalid whatever the value, unlike
  // Overflow, where the scale is fine but the digits do not fit.
  EXPECT_EQ(TryCurrencyToBcd(33, 1, bcd), TBcdStatus::Invalid);
  EXPECT_EQ(TryCurrencyToBcd(-1, 1, bcd), TBcdStatus::Invalid);
  EXPECT_THROW(CurrencyToBcd(30, 1230000), EConvertError);
  EXPECT_THROW(CurrencyToBcd(40, 0), EConvertError);
  // Beyond the currency range (more than 15 integer digits).
  TCurrency currency = 0;
  EXPECT_EQ(TryBcdToCurrency(TextToBcd("922337203685477.5808"), currency), TBcdStatus::Overflow);
  // The negative side reaches one ten-thousandth further than the positive one, so the magnitude
  // refused just above is exact here.
  EXPECT_EQ(TryBcdToCurrency(TextToBcd("-922337203685477.5808"), currency), TBcdStatus::Exact);
  EXPECT_EQ(currency, kMinCurrency);
  EXPECT_EQ(TryBcdToCurrency(TextToBcd("1" + std::string(40, '0')), currency), TBcdStatus::Overflow);
  EXPECT_THROW(BcdToCurrency(TextToBcd("10000000000000000")), EConvertError);
}

TEST(Bcd, PrecisionZeroIsZeroAndMalformedRecordsAreRefused) {
  TBcd zero;
  // The byte says negative with 5 places, and the fraction holds a nibble of 15. Neither matters,
  // because a precision of zero is settled before they are looked at.
  zero.SignSpecialPlaces = 0x85;  // whatever follows a zero precision
  zero.Fraction[0] = 0xFF;
  EXPECT_EQ(BcdToCurrency(zero), 0);
  EXPECT_EQ(BcdToText(zero), "0");

  // Each of the four records starts as a valid 1.00 and then breaks one rule, so a refusal can be
  // traced to that rule.
  TBcd bad_digit = CurrencyToBcd(2, 10000);
  bad_digit.Fraction[15] = 0x0A;  // a nibble above 9
  TBcd bad_places = CurrencyToBcd(2, 10000);
  bad_places.Precision = 1;  // 2 places in 1 digit
  TBcd bad_precision = CurrencyToBcd(2, 10000);
  // The fraction has room for 64 digits.
  bad_precision.Precision = 65;
  TBcd special = CurrencyToBcd(2, 10000);
  special.SignSpecialPlaces |= kBcdSpecialBit;
  for (const TBcd& bcd : {bad_digit, bad_places, bad_precision, special}) {
    EXPECT_FALSE(IsValidBcd(bcd));
    TCurrency currency = 0;
    EXPECT_EQ(TryBcdToCurrency(bcd, currency), TBcdStatus::Invalid);
    EXPECT_THROW(BcdToCurrency(bcd), EConvertError);
    EXPECT_THROW(BcdToText(bcd), EConvertError);
  }
}

TEST(Bcd, TextRoundTripsKeepEveryDigit) {
  // Trailing zeros count as places and are kept, leading zeros are not stored. "-0.05" is thus
  // held as 2 digits with 2 places, and the zero before the separator is added again when writing.
  // A plain zero still takes one digit.
  const struct {
    const char* text;
    const char* written;
    int precision;
    int places;
  } cases[] = {{"12.3400", "12.3400", 6, 4},
               {"-0.05", "-0.05", 2, 2},
               {"0", "0", 1, 0},
               {"007", "7", 1, 0},
               {"-0.000", "0.000", 3, 3},
               {" +1.5 ", "1.5", 2, 1},
               {".5", "0.5", 1, 1},
               {"3.14159265358979323846264338327950288", "3.14159265358979323846264338327950288", 36, 35},
               {"123456789012345678901234567890.12345678901234567890123456789012",
                "123456789012345678901234567890.12345678901234567890123456789012", 62, 32}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const TBcd bcd = TextToBcd(c.text);
    EXPECT_EQ(bcd.Precision, c.precision);
    EXPECT_EQ(BcdPlaces(bcd), c.places);
    EXPECT_EQ(BcdToText(bcd), c.written);
    // Writing and reading again must give an equal record, not just an equal number.
    EXPECT_EQ(TextToBcd(BcdToText(bcd)), bcd);
  }
  // The separator is a parameter; with the default one "2,5" is refused, as the list below shows.
  EXPECT_EQ(BcdToText(TextToBcd("2,5", ','), ','), "2,5");
  TBcd scratch;
  for (const char* bad : {"", "-", "1.2.3", "1e5", "abc", "1 2", "2,5"})
    EXPECT_FALSE(TryTextToBcd(bad, scratch)) << bad;
  EXPECT_THROW(TextToBcd(std::string(65, '9')), EConvertError);
  EXPECT_EQ(TextToBcd(std::string(64, '9')).Precision, 64);
}

TEST(Bcd, ManyDecimalsRoundToCurrencyAndRescaleKeepsDigits) {
  TCurrency currency = 0;
  EXPECT_EQ(TryBcdToCurrency(TextToBcd("1.23455"), currency), TBcdStatus::Rounded);
  EXPECT_EQ(currency, 12346);
  EXPECT_EQ(TryBcdToCurrency(TextToBcd("-1.23454"), currency), TBcdStatus::Rounded);
  EXPECT_EQ(currency, -12345);
  // The carry runs through all the nines: 9.99999 becomes 10.0000, stored as 100000.
  EXPECT_EQ(TryBcdToCurrency(TextToBcd("9.99999"), currency), TBcdStatus::Rounded);
  EXPECT_EQ(currency, 100000);
  EXPECT_EQ(TryBcdToCurrency(TextToBcd("1.230000"), currency), TBcdStatus::Exact);
  EXPECT_EQ(currency, 12300);

  TBcd result;
  EXPECT_EQ(TryRescaleBcd(TextToBcd("1.234567"), 5, result), TBcdStatus::Rounded);
  EXPECT_EQ(BcdToText(result), "1.23457");
  EXPECT_EQ(TryRescaleBcd(TextToBcd("-2.5"), 3, result), TBcdStatus::Exact);
  EXPECT_EQ(BcdToText(result), "-2.500");
  // Rescaling writes 32 digits whatever the precision of its source, which here was 2.
  EXPECT_EQ(result.Precision, 32);
  // 31 integer digits and 2 places would need 33 digits, one more than the result holds.
  EXPECT_EQ(TryRescaleBcd(TextToBcd(std::string(31, '9')), 2, result), TBcdStatus::Overflow);
}

// The digits CurrencyToBcd must write, worked out in 128-bit integers: the
// value (in ten-thousandths) at `decimals` places, rounded half away from
// zero when places are dropped, as the 32 nibbles read from the left, and
// whether nonzero digits were dropped.
std::string ExpectedNibbles(int decimals, TCurrency value, bool& negative, bool& rounded) {
  // The value is widened before it is negated, since the magnitude of kMinCurrency does not fit in
  // a TCurrency.
  unsigned __int128 magnitude = value < 0 ? 0 - static_cast<unsigned __int128>(static_cast<__int128>(value))
                                          : static_cast<unsigned __int128>(value);
  rounded = false;
  // With 2 decimals, 123450 first loses its 0 and becomes 12345, then loses the 5 and rounds up to
  // 1235. With 123449 the 9 merely sets the flag and the 4 leaves 1234.
  for (int d = decimals; d < 4; ++d) {
    rounded = rounded || magnitude % 10 != 0;
    magnitude = magnitude / 10 + (d == 3 && magnitude % 10 >= 5 ? 1 : 0);
  }
  // (Only the first digit dropped, seen on the last step, decides the
  // rounding.)
  for (int d = 4; d < decimals; ++d) magnitude *= 10;
  // The sign is decided after rounding, so -5 at 2 decimals is a zero without sign.
  negative = value < 0 && magnitude != 0;
  std::string digits(32, '0');
  for (int i = 31; magnitude != 0; --i, magnitude /= 10)
    digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + magnitude % 10);
  return digits;
}

TEST(Bcd, CurrencyToBcdWritesTheDigitsOfEveryScaleThatFits) {
  std::vector<TCurrency> values = {0, 1, -1, 4, 5, -5, 49, 50, -50, 99995, 99994, -99995, 123450, 1234567890123,
                                   kMaxCurrency, kMinCurrency, kMaxCurrency - 4999, kMinCurrency + 5000};
  // A fixed nonzero seed repeats the same sequence on each run, so a failure can be reproduced.
  // Zero would stay zero under these shifts.
  std::uint64_t state = 88172645463325252ull;
  for (int i = 0; i < 300; ++i) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    // The varying shift spreads the magnitudes, from nearly the full range down to a few bits.
    values.push_back(static_cast<TCurrency>(state) >> (state % 60));
  }
  for (TCurrency value : values) {
    for (int decimals = 0; decimals <= 17; ++decimals) {
      SCOPED_TRACE(::testing::Message() << value << " with " << decimals);
      bool negative = false;
      bool rounded = false;
      std::string expected = ExpectedNibbles(decimals, value, negative, rounded);
      TBcd bcd;
      ASSERT_EQ(TryCurrencyToBcd(decimals, value, bcd), rounded ? TBcdStatus::Rounded : TBcdStatus::Exact);
      EXPECT_EQ(bcd.Precision, 32);
      EXPECT_EQ(BcdPlaces(bcd), decimals);
      EXPECT_EQ(BcdIsNegative(bcd), negative);
      EXPECT_EQ(Nibbles(bcd), expected);
      EXPECT_TRUE(IsValidBcd(bcd));
      // From 4 decimals on no digit was dropped, so the original value must come back.
      if (decimals >= 4) {
        EXPECT_EQ(BcdToCurrency(bcd), value);
      }
    }
  }
}

}  // namespace bcd_test
}  // namespace engine
