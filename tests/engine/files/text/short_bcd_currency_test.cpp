// The short reading of a stored BCD (TryShortBcdToCurrency) answers only the
// shape CurrencyToBcd writes for an everyday amount, and then with what the
// general reading (TryBcdToCurrency) gives; every other shape is left to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "engine/files/text/bcd.h"

namespace engine {
namespace short_bcd_currency_test {

// Precision 32 with `sign_places`, the digits from the first one given.
TBcd Bcd32(std::uint8_t sign_places, std::vector<std::uint8_t> digit_bytes) {
  TBcd bcd;
  bcd.Precision = kBcdCurrencyPrecision;
  bcd.SignSpecialPlaces = sign_places;
  std::copy(digit_bytes.begin(), digit_bytes.end(), bcd.Fraction);
  return bcd;
}

// The 34 bytes as a record holds them, one byte off any alignment.
bool ShortOf(const TBcd& bcd, TCurrency& currency) {
  std::uint8_t stored[sizeof(TBcd) + 1] = {};
  std::memcpy(stored + 1, &bcd, sizeof bcd);
  return TryShortBcdToCurrency(stored + 1, currency);
}

TEST(ShortBcdCurrency, TakesEveryEverydayAmountAsTheGeneralReadingDoes) {
  std::mt19937_64 random(20261214);
  // Below 10^16 ten-thousandths the digits of every scale fit the last sixteen.
  const TCurrency edges[] = {0, 1, -1, 10000, -10000, 999999999999999, -999999999999999,
                             9999999999999999, -9999999999999999};
  for (int decimals = 0; decimals <= 4; ++decimals) {
    std::vector<TCurrency> values(std::begin(edges), std::end(edges));
    for (int i = 0; i < 2000; ++i) values.push_back(static_cast<TCurrency>(random() % 2000000000000) - 1000000000000);
    for (const TCurrency value : values) {
      SCOPED_TRACE(::testing::Message() << decimals << " places, " << value);
      TBcd bcd;
      if (TryCurrencyToBcd(decimals, value, bcd) == TBcdStatus::Overflow) continue;
      TCurrency expected = 0;
      ASSERT_EQ(TryBcdToCurrency(bcd, expected), TBcdStatus::Exact);
      TCurrency got = 0;
      ASSERT_TRUE(ShortOf(bcd, got));
      EXPECT_EQ(got, expected);
    }
  }
}

TEST(ShortBcdCurrency, LeavesEveryOtherShapeToTheGeneralReading) {
  TBcd sixteen_nines = Bcd32(0, {});
  std::fill(sixteen_nines.Fraction + 8, sixteen_nines.Fraction + 16, std::uint8_t{0x99});
  TBcd high_digit = Bcd32(4, {0x01});
  TBcd bad_low_nibble = Bcd32(2, {});
  bad_low_nibble.Fraction[15] = 0x0C;
  TBcd bad_high_nibble = Bcd32(2, {});
  bad_high_nibble.Fraction[3] = 0xA0;
  TBcd first_beyond = Bcd32(0, {});  // 922,337,203,685,478: times 10,000 past the range
  const std::uint8_t beyond_digits[] = {0x09, 0x22, 0x33, 0x72, 0x03, 0x68, 0x54, 0x78};
  std::copy(std::begin(beyond_digits), std::end(beyond_digits), first_beyond.Fraction + 8);
  TBcd negative_sixteen = first_beyond;  // -92,233,720,368.5478
  negative_sixteen.SignSpecialPlaces = kBcdSignBit | 4;
  const struct {
    const char* shape;
    TBcd bcd;
  } cases[] = {
      {"five places", CurrencyToBcd(5, 123456)},
      {"special bit", Bcd32(kBcdSpecialBit | 2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x12, 0x34})},
      {"precision 31", [] { TBcd b = CurrencyToBcd(2, 1234500); b.Precision = 31; return b; }()},
      {"precision 0", TBcd{}},
      {"a digit in the first sixteen", high_digit},
      {"a malformed last digit", bad_low_nibble},
      {"a malformed leading digit", bad_high_nibble},
      {"sixteen nines, no places", sixteen_nines},
      {"just past the range", first_beyond},
      {"sixteen digits at four places, negative", negative_sixteen},
      {"negative zero", Bcd32(kBcdSignBit | 2, {})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    TCurrency general = 0;
    const TBcdStatus status = TryBcdToCurrency(c.bcd, general);
    TCurrency got = 0;
    if (ShortOf(c.bcd, got)) {
      // Only an exact reading may be given here.
      EXPECT_EQ(status, TBcdStatus::Exact);
      EXPECT_EQ(got, general);
    } else {
      // Declined: what is declined must be more than an everyday amount.
      const bool everyday = c.bcd.Precision == kBcdCurrencyPrecision && BcdPlaces(c.bcd) <= 4 &&
                            (c.bcd.SignSpecialPlaces & kBcdSpecialBit) == 0 && status == TBcdStatus::Exact &&
                            std::all_of(c.bcd.Fraction, c.bcd.Fraction + 8, [](std::uint8_t b) { return b == 0; });
      EXPECT_FALSE(everyday) << "declined an everyday amount";
    }
  }
  // The largest amount without places is taken; one more digit unit is past the range.
  TCurrency largest = 0;
  EXPECT_TRUE(ShortOf(CurrencyToBcd(0, 9223372036854770000), largest));
  EXPECT_EQ(largest, 9223372036854770000);
  // The shapes past the range and the malformed ones are declined.
  for (const TBcd& declined : {first_beyond, bad_low_nibble, bad_high_nibble, sixteen_nines, high_digit}) {
    TCurrency got = 0;
    EXPECT_FALSE(ShortOf(declined, got));
  }
}

}  // namespace short_bcd_currency_test
}  // namespace engine
