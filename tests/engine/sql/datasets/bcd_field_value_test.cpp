// A BCD field's value in a dataset is the double its text reads as: the
// short way (digits over a power of ten) must give that very double, bit for
// bit, for every precision, scale, sign and run of leading zeros; values too
// long for it and malformed ones still take (or raise through) the text.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>

#include "engine/files/text/bcd.h"
#include "engine/sql/datasets/engine_table_internal.h"

namespace engine::testing::bcd_field_value_test {
namespace {

// The reference: the value's text, read as a double.
double ByText(const TBcd& bcd) {
  const std::string text = BcdToText(bcd);
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

void ExpectSameBits(double expected, double actual, const std::string& what) {
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  std::memcpy(&a, &expected, sizeof a);
  std::memcpy(&b, &actual, sizeof b);
  EXPECT_EQ(a, b) << what << ": " << expected << " read as " << actual;
}

TEST(BcdFieldValueTest, StoredValuesReadAsTheirText) {
  // As fields hold them (precision 32 with the field's places) and as
  // texts give them (just their digits), at the edges of the short way:
  // 2^53 and beyond, 22 places and beyond, zeros of either sign.
  const char* const texts[] = {"0",
                               "-0.00",
                               "0.1",
                               "-0.3",
                               "1234.56",
                               "-98765.4321",
                               "900719925474099.1",
                               "9007199254740991",
                               "9007199254740993",
                               "-9007199254740993",
                               "12345678901234567890.12",
                               "0.0000000000000000000001",
                               "0.00000000000000000000001",
                               "3.1415926535897932384626433832795",
                               "99999999999999999999999999999999"};
  for (const char* text : texts) {
    const TBcd plain = TextToBcd(text);
    ExpectSameBits(ByText(plain), table_detail::BcdToDouble(plain), text);
    for (int decimals : {0, 2, 4, 8, 22, 30}) {
      TBcd stored;
      if (TryRescaleBcd(plain, decimals, stored) == TBcdStatus::Overflow) continue;
      ExpectSameBits(ByText(stored), table_detail::BcdToDouble(stored),
                     std::string(text) + " at " + std::to_string(decimals) + " places");
    }
  }
}

TEST(BcdFieldValueTest, RandomValuesReadAsTheirTextAndMalformedOnesRaise) {
  std::mt19937_64 random(20261214);
  for (int round = 0; round < 20000; ++round) {
    TBcd bcd;
    bcd.Precision = static_cast<std::uint8_t>(random() % (kBcdMaxDigits + 1));
    bcd.SignSpecialPlaces = static_cast<std::uint8_t>(random() % (bcd.Precision + 1u));
    if (random() % 2 == 0) bcd.SignSpecialPlaces |= kBcdSignBit;
    // Mostly short values behind runs of leading zeros.
    const int significant = static_cast<int>(random() % (std::min(bcd.Precision, std::uint8_t{20}) + 1u));
    for (int i = bcd.Precision - significant; i < bcd.Precision; ++i) {
      const auto digit = static_cast<std::uint8_t>(random() % 10);
      bcd.Fraction[i / 2] |= static_cast<std::uint8_t>(i % 2 == 0 ? digit << 4 : digit);
    }
    // Now and then a nibble above 9 (places of 64 set the reserved bit
    // already): the text raises, and so must the short way.
    if (bcd.Precision > 0 && random() % 16 == 0) {
      const int i = static_cast<int>(random() % bcd.Precision);
      const auto bad = static_cast<std::uint8_t>(10 + random() % 6);
      bcd.Fraction[i / 2] = static_cast<std::uint8_t>(i % 2 == 0 ? (bcd.Fraction[i / 2] & 0x0F) | (bad << 4)
                                                                 : (bcd.Fraction[i / 2] & 0xF0) | bad);
    }
    if (!IsValidBcd(bcd)) {
      EXPECT_ANY_THROW(table_detail::BcdToDouble(bcd)) << "precision " << int{bcd.Precision};
      continue;
    }
    ExpectSameBits(ByText(bcd), table_detail::BcdToDouble(bcd), BcdToText(bcd));
  }
}

}  // namespace
}  // namespace engine::testing::bcd_field_value_test
