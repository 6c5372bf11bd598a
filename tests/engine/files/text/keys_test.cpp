/*
 * Checks the encoders that turn integers, currency and doubles into fixed-width keys, whose plain
 * byte order must equal the order of the values. Fixed examples pin the exact bytes, random pairs
 * check the order through CompareBytes, and the decoders must give the value back. The last test
 * covers the byte helpers, including the cap on the lengths they report.
 */
#include "engine/files/text/keys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Gives the encoder n zeroed bytes to fill; n must be at least the width that the encoder writes.
template <typename F>
Bytes Key(std::size_t n, F encode) {
  Bytes b(n);
  encode(b.data());
  return b;
}

TEST(KeyEncoding, FixedExamples) {
  // The sign bit is flipped and the high byte comes first, so -1 (0xFFFFFFFF) becomes 7F FF FF FF,
  // just below the key of 0.
  EXPECT_EQ(Key(4, [](auto* d) { EncodeInt32Key(-1, d); }), (Bytes{0x7F, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(Key(4, [](auto* d) { EncodeInt32Key(0, d); }), (Bytes{0x80, 0, 0, 0}));
  EXPECT_EQ(Key(4, [](auto* d) { EncodeInt32Key(INT32_MIN, d); }), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(Key(2, [](auto* d) { EncodeSmallIntKey(-2, d); }), (Bytes{0x7F, 0xFE}));
  // An unsigned value has no sign bit to flip, so its bytes are only put high byte first.
  EXPECT_EQ(Key(2, [](auto* d) { EncodeWordKey(65535, d); }), (Bytes{0xFF, 0xFF}));
  // 125000 is 0x1E848; the flipped sign bit adds the leading 0x80.
  EXPECT_EQ(Key(8, [](auto* d) { EncodeCurrencyKey(125000, d); }), (Bytes{0x80, 0, 0, 0, 0, 0x01, 0xE8, 0x48}));
  EXPECT_EQ(Key(8, [](auto* d) { EncodeCurrencyKey(-125000, d); }),
            (Bytes{0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x17, 0xB8}));
  // A negative double has all its bits inverted, since a larger magnitude must sort lower: -2.0 is
  // C0 00 and becomes 3F FF, below -1.0 at 40 0F. Others only get the sign bit set.
  EXPECT_EQ(Key(8, [](auto* d) { EncodeFloatKey(d, -2.0); }), (Bytes{0x3F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(Key(8, [](auto* d) { EncodeFloatKey(d, -1.0); }), (Bytes{0x40, 0x0F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(Key(8, [](auto* d) { EncodeFloatKey(d, 0.0); }), (Bytes{0x80, 0, 0, 0, 0, 0, 0, 0}));
  // Both zeros need one key because they compare equal; inverting the bits of -0.0 would give 7F
  // FF instead.
  EXPECT_EQ(Key(8, [](auto* d) { EncodeFloatKey(d, -0.0); }), (Bytes{0x80, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Key(8, [](auto* d) { EncodeFloatKey(d, 1.0); }), (Bytes{0xBF, 0xF0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Key(8, [](auto* d) { EncodeFloatKey(d, 2.0); }), (Bytes{0xC0, 0, 0, 0, 0, 0, 0, 0}));
}

// Byte order of keys equals value order, for random values of each width.
template <typename T, typename Enc>
void CheckOrder(std::mt19937_64& rng, std::size_t width, Enc encode) {
  std::uniform_int_distribution<T> dist(std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
  for (int i = 0; i < 2000; ++i) {
    T a = dist(rng), b = dist(rng);
    // Random wide values would hardly ever be equal, so every seventh pair is made so.
    if (i % 7 == 0) b = a;
    Bytes ka(width), kb(width);
    encode(a, ka.data());
    encode(b, kb.data());
    const int expect = a < b ? -1 : (a > b ? 1 : 0);
    ASSERT_EQ(CompareBytes(ka.data(), kb.data(), width, false), expect) << a << " vs " << b;
    // The last argument reverses the order, as for a descending key.
    ASSERT_EQ(CompareBytes(ka.data(), kb.data(), width, true), -expect);
  }
}

TEST(KeyEncoding, ByteOrderFollowsValueOrder) {
  std::mt19937_64 rng(42);
  CheckOrder<std::int32_t>(rng, 4, [](auto v, auto* d) { EncodeInt32Key(v, d); });
  CheckOrder<std::int16_t>(rng, 2, [](auto v, auto* d) { EncodeSmallIntKey(v, d); });
  CheckOrder<std::uint16_t>(rng, 2, [](auto v, auto* d) { EncodeWordKey(v, d); });
  CheckOrder<std::int64_t>(rng, 8, [](auto v, auto* d) { EncodeLargeIntKey(v, d); });

  std::uniform_real_distribution<double> real(-1e12, 1e12);
  std::uniform_int_distribution<int> exp(-300, 300);
  for (int i = 0; i < 4000; ++i) {
    // The exponent runs from -30 to 30. Every fifth pair is a value and its negation, which differ
    // only in sign.
    double a = std::ldexp(real(rng), exp(rng) / 10), b = (i % 5 == 0) ? -a : real(rng);
    Bytes ka(8), kb(8);
    EncodeFloatKey(ka.data(), a);
    EncodeFloatKey(kb.data(), b);
    const int expect = a < b ? -1 : (a > b ? 1 : 0);
    ASSERT_EQ(CompareBytes(ka.data(), kb.data(), 8, false), expect) << a << " vs " << b;
    ASSERT_EQ(DecodeFloatKey(ka.data()), a);
  }
}

TEST(KeyEncoding, DecodersInvertEncoders) {
  for (std::int32_t v : {INT32_MIN, -1, 0, 1, INT32_MAX}) {
    std::uint8_t k[4];
    EncodeInt32Key(v, k);
    EXPECT_EQ(DecodeInt32Key(k), v);
  }
  for (std::int64_t v : {INT64_MIN, std::int64_t{-5}, std::int64_t{0}, INT64_MAX}) {
    std::uint8_t k[8];
    EncodeLargeIntKey(v, k);
    EXPECT_EQ(DecodeLargeIntKey(k), v);
  }
}

TEST(KeyEncoding, CompareAndCompressionMeasures) {
  std::uint8_t a[300], b[300];
  std::memset(a, 7, sizeof a);
  std::memset(b, 7, sizeof b);
  EXPECT_EQ(CompareBytes(a, b, 300, false), 0);
  EXPECT_EQ(CompareBytes(a, b, 300, true), 0);
  // A null first key gives 1 in both directions; the descending flag does not turn it round.
  EXPECT_EQ(CompareBytes(nullptr, b, 4, false), 1);
  EXPECT_EQ(CompareBytes(nullptr, b, 4, true), 1);
  // All 300 bytes match, but the reported length stops at 254.
  EXPECT_EQ(CommonPrefixLength(a, b, 300), 254);
  EXPECT_EQ(CommonPrefixLength(a, b, 10), 10);
  b[3] = 9;
  EXPECT_EQ(CommonPrefixLength(a, b, 300), 3);
  EXPECT_EQ(CompareBytes(a, b, 300, false), -1);

  std::uint8_t z[300] = {};
  // The pointer is to the last byte, and the count runs backwards from there.
  EXPECT_EQ(TrailingZeroCount(z + 299, 300), 254);
  std::uint8_t t[6] = {1, 2, 3, 0, 0, 0};
  EXPECT_EQ(TrailingZeroCount(t + 5, 6), 3);
  // The limit of 2 ends the count before the third zero.
  EXPECT_EQ(TrailingZeroCount(t + 5, 2), 2);

  std::uint8_t inv[3] = {0x00, 0xFF, 0x0F};
  InvertBytes(inv, 3);
  EXPECT_EQ(inv[0], 0xFF);
  EXPECT_EQ(inv[1], 0x00);
  EXPECT_EQ(inv[2], 0xF0);
}

}  // namespace
}  // namespace engine
