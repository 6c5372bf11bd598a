/*
 * Pins the byte layout of key parts and index keys with worked values, then checks with random
 * ones that comparing the bytes gives the order of the values. A value travels from a small record
 * through the field writers into BuildKeyPart, and the resulting marker byte and fixed-width
 * coding are compared with literal bytes or with another part. Records have to be laid out before
 * a value is written, since the writers and readers go by the offsets and sizes set then. Index
 * keys join such parts and, when not unique, end in the record id. With ENGSH_PATH defined, the
 * same codings are also read from the shell's key command.
 */
#include "tests/engine/core/storage/field_desc_test_support.h"
#include "tests/engine/test_support.h"
#include "engine/core/storage/key_parts.h"

#include <gtest/gtest.h>

#include "tests/engine/test_support.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/files/text/bcd.h"
#include "engine/files/text/collation.h"
#include "engine/files/text/keys.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

using testing::ErrorCodeOf;
using testing::MakeField;

// Gives the object's bytes in memory order, the form in which WriteFieldValue takes a number. The
// key coding turns that order round, so the expected parts below are written out high byte first.
// T has to be trivially copyable for the memcpy.
template <typename T>
Bytes Raw(T value) {
  Bytes b(sizeof value);
  std::memcpy(b.data(), &value, sizeof value);
  return b;
}

Bytes BcdBytes(const TBcd& bcd) {
  Bytes b(sizeof bcd);
  std::memcpy(b.data(), &bcd, sizeof bcd);
  return b;
}

// A one-field table: lays out the field, writes a value (or null) and gives
// the key part.
struct OneField {
  // The constructor copies the descriptor here and lays out this copy, so offsets and sizes must
  // be read from field(), not from the descriptor passed in.
  std::vector<TEngineFieldDesc> fields;
  Bytes record;

  // LayOutRecord returns the record's size, and the record starts as zeros, so bytes a writer
  // leaves alone are the same in every fresh OneField.
  explicit OneField(TEngineFieldDesc f) : fields{f} { record.assign(LayOutRecord(fields), 0); }
  const TEngineFieldDesc& field() const { return fields[0]; }

  void Set(const Bytes& value) { WriteFieldValue(fields[0], record, value); }
  void SetText(std::string_view text) { WriteFieldText(fields[0], record, text); }
  void SetNull() { WriteFieldNull(fields[0], record); }
  // The value starts one byte past the field's Offset. The string is read up to its first zero, so
  // this suits only text that is stored with one.
  std::string Text() const {
    return std::string(reinterpret_cast<const char*>(record.data()) + field().Offset + 1);
  }

  // One byte more than KeyFieldSize makes room for the marker in front: 1 for a value, 0 for null,
  // both complemented when the part is descending. The 0xCC filling makes a byte that BuildKeyPart
  // fails to write show up in the comparisons.
  Bytes Part(bool descending = false, std::uint16_t language = 0, bool nocase = false) const {
    Bytes part(KeyFieldSize(fields[0]) + 1, 0xCC);
    const auto n =
        BuildKeyPart(fields[0], record, part.data(), {.language_id = language}, descending, nocase);
    EXPECT_EQ(n, part.size());
    return part;
  }
};

// Complementing each byte reverses unsigned byte order: 0x01 < 0x02 becomes 0xFE > 0xFD. The
// marker is turned too, which moves null from first to last.
Bytes Inverted(Bytes b) {
  for (auto& c : b) c = static_cast<std::uint8_t>(~c);
  return b;
}

TEST(KeyParts, Sizes) {
  struct Case {
    TEngineFieldDesc field;
    std::uint16_t key_size;
  };
  // A string takes its length plus a terminating zero, so 250 gives 251, while a Bytes field takes
  // just its length. These sizes leave out the marker byte.
  const Case cases[] = {{MakeField(1, dtString, 250), 251}, {MakeField(1, dtBcd), 8},
                        {MakeField(1, dtInteger), 4},       {MakeField(1, dtBlob), 8},
                        {MakeField(1, dtBytes, 17), 17},    {MakeField(1, dtBoolean), 2},
                        {MakeField(1, dtTimeStamp), 8},     {MakeField(1, dtInteger, 0, stAutoInc), 4}};
  // The case is copied because AssignPhysicalSize writes into the descriptor, and the table is
  // const.
  for (Case c : cases) {
    AssignPhysicalSize(c.field);
    EXPECT_EQ(KeyFieldSize(c.field), c.key_size) << int(c.field.DataType);
  }
  // The part is as wide for "x" as for 250 characters: 1 + 251 = 252. The fixed width is what lets
  // parts be joined and compared without storing lengths.
  OneField s(MakeField(1, dtString, 250));
  s.SetText("x");
  EXPECT_EQ(s.Part().size(), 252u);
  OneField b(MakeField(1, dtBcd));
  EXPECT_EQ(b.Part().size(), 9u);
}

TEST(KeyParts, FixedCodings) {
  struct Case {
    TEngineFieldDesc field;
    Bytes value;  // empty: null
    bool descending;
    std::uint16_t language;
    Bytes part;
  };
  // Signed numbers get their top bit flipped and are written high byte first, so negatives sort
  // below zero: -1 is FF FF FF FF and becomes 7F FF FF FF, 0 becomes 80 00 00 00. Descending
  // complements the whole part: 5 goes from 01 80 00 00 05 to FE 7F FF FF FA. Null carries marker
  // 0 and the coding of zero. Both signs of NaN share one all-zero coding, and -0.0 is coded as
  // +0.0. Bcd is coded as a count of ten-thousandths: 12.5 is 125000, or 0x01E848.
  const Case cases[] = {
      {MakeField(1, dtInteger), Raw<std::int32_t>(-1), false, 0, {0x01, 0x7F, 0xFF, 0xFF, 0xFF}},
      {MakeField(1, dtInteger), Raw<std::int32_t>(0), false, 0, {0x01, 0x80, 0, 0, 0}},
      {MakeField(1, dtInteger), Raw<std::int32_t>(1), false, 0, {0x01, 0x80, 0, 0, 1}},
      {MakeField(1, dtInteger), {}, false, 0, {0x00, 0x80, 0, 0, 0}},
      {MakeField(1, dtInteger), Raw<std::int32_t>(5), true, 0, {0xFE, 0x7F, 0xFF, 0xFF, 0xFA}},
      {MakeField(1, dtInteger), Raw<std::int32_t>(5), true, 1033, {0x01, 0x80, 0, 0, 5}},
      {MakeField(1, dtInteger), {}, true, 0, {0xFF, 0x7F, 0xFF, 0xFF, 0xFF}},
      {MakeField(1, dtDate), Raw<std::int32_t>(693594), false, 0, {0x01, 0x80, 0x0A, 0x95, 0x5A}},
      {MakeField(1, dtSmallInt), Raw<std::int16_t>(-2), false, 0, {0x01, 0x7F, 0xFE}},
      {MakeField(1, dtWord), Raw<std::uint16_t>(65535), false, 0, {0x01, 0xFF, 0xFF}},
      {MakeField(1, dtBoolean), Raw<std::uint16_t>(5), false, 0, {0x01, 0x00, 0x01}},  // stored as 1
      {MakeField(1, dtLargeInt),
       Raw<std::int64_t>(-1),
       false,
       0,
       {0x01, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {MakeField(1, dtFloat), Raw(-0.0), false, 0, {0x01, 0x80, 0, 0, 0, 0, 0, 0, 0}},
      {MakeField(1, dtFloat), Raw(1.0), false, 0, {0x01, 0xBF, 0xF0, 0, 0, 0, 0, 0, 0}},
      {MakeField(1, dtFloat),
       Raw(std::numeric_limits<double>::quiet_NaN()),
       false,
       0,
       {0x01, 0, 0, 0, 0, 0, 0, 0, 0}},
      {MakeField(1, dtFloat),
       Raw(-std::numeric_limits<double>::quiet_NaN()),
       false,
       0,
       {0x01, 0, 0, 0, 0, 0, 0, 0, 0}},
      {MakeField(1, dtBcd),
       BcdBytes(CurrencyToBcd(2, 125000)),
       false,
       0,
       {0x01, 0x80, 0, 0, 0, 0, 0x01, 0xE8, 0x48}},
      {MakeField(1, dtBcd),
       BcdBytes(CurrencyToBcd(2, -125000)),
       false,
       0,
       {0x01, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x17, 0xB8}},
      {MakeField(1, dtBytes, 3), {0xFF, 0x00, 0x7F}, true, 0, {0xFE, 0x00, 0xFF, 0x80}},
  };
  for (const Case& c : cases) {
    OneField t(c.field);
    if (c.value.empty()) {
      t.SetNull();
    } else {
      t.Set(c.value);
    }
    EXPECT_EQ(t.Part(c.descending, c.language), c.part) << int(c.field.DataType);
  }
}

// With a language id the descending flag changes nothing, so such a part sorts upwards under a
// plain byte comparison whichever direction was asked for.
TEST(KeyParts, DescendingIntegerComplementOnlyWithoutLocale) {
  OneField t(MakeField(1, dtInteger));
  t.Set(Raw<std::int32_t>(1));
  EXPECT_EQ(t.Part(true, 0), Inverted(t.Part(false, 0)));
  EXPECT_EQ(t.Part(true, 1033), t.Part(false, 1033));
  EXPECT_EQ(t.Part(false, 1033), t.Part(false, 0));
}

TEST(KeyParts, CaseInsensitiveStrings) {
  // Directly through EncodeKeyField: the value buffer is upper-cased in place.
  TEngineFieldDesc f = MakeField(1, dtString, 10);
  // EncodeKeyField is called here without a laid out record, so the descriptor needs its sizes
  // filled in by hand first.
  AssignPhysicalSize(f);
  std::uint8_t value[11] = {'a', 'b', 'c'};
  Bytes part(12, 0xCC);
  // The marker belongs to the caller at this level. EncodeKeyField gets the start of the part, and
  // the expected bytes still begin with the 1 set here.
  part[0] = 1;
  EncodeKeyField(f, value, part.data(), 0, 0, false, true);
  EXPECT_EQ(part, (Bytes{1, 'A', 'B', 'C', 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(value)), "ABC");

  OneField t(f);
  t.SetText("abc");
  const Bytes asc = t.Part(false, 0, true);
  EXPECT_EQ(asc, (Bytes{1, 'A', 'B', 'C', 0, 0, 0, 0, 0, 0, 0, 0}));
  // Marker and ten characters are complemented, but the eleventh area byte, where the terminating
  // zero goes, stays 0. It is the same in each part of this field, so it never decides the order.
  Bytes desc = Inverted(asc);
  desc.back() = 0;  // the last area byte stays as written
  EXPECT_EQ(t.Part(true, 0, true), desc);
  EXPECT_EQ(t.Text(), "abc");  // the record itself keeps its case

  // Case-sensitive: the stored characters; accented letters map by US rules.
  t.SetText("\xE9t\xE9");
  // Index 1 is the first character, right after the marker: 0xE9 stays as stored, or becomes 0xC9
  // when case is ignored.
  EXPECT_EQ(t.Part(false, 0, false)[1], 0xE9);
  EXPECT_EQ(t.Part(false, 0, true)[1], 0xC9);

  // A value buffer without its zero never runs into the last area byte.
  std::uint8_t full[11];
  // All eleven bytes are 'x', with no zero. The ten characters land in part[1] to part[10], and
  // part[11] must still be 0.
  std::memset(full, 'x', sizeof full);
  EncodeKeyField(f, full, part.data(), 0, 0, false, false);
  EXPECT_EQ(part[10], 'x');
  EXPECT_EQ(part[11], 0);
}

TEST(KeyParts, IndexKeys) {
  std::vector<TEngineFieldDesc> fields{MakeField(1, dtInteger), MakeField(2, dtString, 4),
                                       MakeField(3, dtInteger, 0, stAutoInc), MakeField(4, dtString, 250)};
  Bytes record(LayOutRecord(fields), 0);
  // 258 is 0x0102, so the id shows up in keys as 80 00 01 02, with two different low bytes that
  // would reveal a swapped order.
  SetRecordId(record, 258);
  WriteFieldValue(fields[0], record, Raw<std::int32_t>(1));
  WriteFieldText(fields[1], record, "ab");

  TEngineIndexDesc index{};
  index.FieldCount = 1;
  index.FieldNumbers[0] = 1;
  // An integer part takes 1 + 4 bytes. A key that need not be unique adds the four-byte record id,
  // which keeps equal values apart: 9 bytes against 5.
  EXPECT_EQ(IndexKeySize(index, fields), 9);
  index.Unique = 1;
  EXPECT_EQ(IndexKeySize(index, fields), 5);

  // Two fields, the second descending on its own, not unique.
  index.Unique = 0;
  index.FieldCount = 2;
  index.FieldNumbers[1] = 2;
  index.FieldDescending[1] = 1;
  // The key takes 5 + 6 + 4 = 15 bytes: the integer part, the part of a four-character string and
  // the record id. The three spare bytes must keep their 0xCC, which shows that BuildIndexKey
  // writes no further than IndexKeySize says.
  Bytes key(IndexKeySize(index, fields) + 3, 0xCC);
  BuildIndexKey(index, fields, record, key, {});
  EXPECT_EQ(key, (Bytes{1, 0x80, 0, 0, 1, 0xFE, 0x9E, 0x9D, 0xFF, 0xFF, 0, 0x80, 0, 1, 2, 0xCC, 0xCC, 0xCC}));

  // A descending index stores ascending parts; so does a table with a locale.
  index.Descending = 1;
  BuildIndexKey(index, fields, record, key, {});
  // Bytes 5 to 10 are the second part: its marker, four characters and the closing zero.
  EXPECT_EQ(Bytes(key.begin() + 5, key.begin() + 11), (Bytes{1, 'a', 'b', 0, 0, 0}));
  index.Descending = 0;
  BuildIndexKey(index, fields, record, key, {.language_id = 1033});
  EXPECT_EQ(Bytes(key.begin() + 5, key.begin() + 11), (Bytes{1, 'a', 'b', 0, 0, 0}));

  // The AutoInc field keys its record id and is never null.
  index.FieldCount = 1;
  index.FieldNumbers[0] = 3;
  index.Unique = 1;
  // The buffer still has its 18 bytes from the earlier keys, so only the first five, the whole of
  // this unique key, are compared.
  BuildIndexKey(index, fields, record, key, {});
  EXPECT_EQ(Bytes(key.begin(), key.begin() + 5), (Bytes{1, 0x80, 0, 1, 2}));

  // Refusals.
  TEngineIndexDesc bad = index;
  // Field numbers count from 1 and the table has four fields, so 9 and 0 both name no field.
  bad.FieldNumbers[0] = 9;
  EXPECT_EQ(ErrorCodeOf([&] { IndexKeySize(bad, fields); }), ENGINE_INVALIDIDXDESC);
  bad.FieldNumbers[0] = 0;
  EXPECT_EQ(ErrorCodeOf([&] { IndexKeySize(bad, fields); }), ENGINE_INVALIDIDXDESC);
  bad = index;
  // The unused slots of FieldNumbers hold 0, which alone would give ENGINE_INVALIDIDXDESC. Getting
  // ENGINE_INDEXLIMIT means the count is checked before the fields are looked up.
  bad.FieldCount = 17;
  EXPECT_EQ(ErrorCodeOf([&] { IndexKeySize(bad, fields); }), ENGINE_INDEXLIMIT);
  bad = index;
  bad.FieldCount = 3;
  // Three parts make 756 bytes and are refused, while the two below make 504 and pass. The index
  // is unique here, so no record id is added to either sum.
  for (int i = 0; i < 3; ++i) bad.FieldNumbers[i] = 4;  // 3 x 252 bytes
  EXPECT_EQ(ErrorCodeOf([&] { IndexKeySize(bad, fields); }), ENGINE_INVALIDKEY);
  bad.FieldCount = 2;  // 504 bytes, unique
  EXPECT_EQ(IndexKeySize(bad, fields), 504);
  // A buffer shorter than the key is refused, not filled with a cut-off key.
  Bytes small(5);
  EXPECT_EQ(ErrorCodeOf([&] { BuildIndexKey(bad, fields, record, small, {}); }), ENGINE_INVALIDKEY);
}

TEST(KeyParts, InternalIndexKeys) {
  // The record needs only its status and id here, as no field is read. A deleted record still gets
  // marker 1, and id -1 becomes 7F FF FF FF, below the ids from 0 up.
  Bytes record(9, 0);
  SetRecordStatus(record, kRecordDeleted);
  SetRecordId(record, -1);
  std::uint8_t deleted[kRecordIdKeySize];
  BuildRecordIdKey(record, deleted);
  EXPECT_EQ(Bytes(deleted, deleted + 5), (Bytes{1, 0x7F, 0xFF, 0xFF, 0xFF}));

  std::uint8_t text[kTextKeySize];
  std::memset(text, 0xCC, sizeof text);
  BuildTextKey(0x0102, "cami\xF3n", 7, {}, text);
  // The layout is marker, two-byte number with the high byte first, 61 bytes for the upper-cased
  // word padded with zeros, then the record id from byte 64. The number has no flipped bit: 0x0102
  // stays 01 02.
  Bytes expected(68, 0);
  expected[0] = 1;
  expected[1] = 0x01;
  expected[2] = 0x02;
  std::memcpy(expected.data() + 3, "CAMI\xD3N", 6);
  expected[64] = 0x80;
  expected[67] = 7;
  EXPECT_EQ(Bytes(text, text + 68), expected);

  BuildTextKey(1, std::string(61, 'w'), 7, {}, text);  // exactly fills the word area
  // The word starts at byte 3, so 61 letters end at byte 63 and the id follows at once. A word of
  // full length has no zero after it.
  EXPECT_EQ(text[63], 'W');
  EXPECT_EQ(text[64], 0x80);
  EXPECT_EQ(ErrorCodeOf([&] { BuildTextKey(1, std::string(62, 'w'), 7, {}, text); }), ENGINE_INVALIDKEY);
}

TEST(KeyParts, BcdAtFourDecimalsAndSaturated) {
  // Returns the finished part, so that two decimals of different precision can be compared by the
  // key they produce.
  auto part = [](const TBcd& bcd) {
    OneField t(MakeField(1, dtBcd));
    t.Set(BcdBytes(bcd));
    return t.Part();
  };
  auto text = [&](std::string_view s) { return part(TextToBcd(s)); };
  // Decimals beyond the fourth take no part (they round half away from zero).
  EXPECT_EQ(text("1.23454"), text("1.2345"));
  // The fifth decimal is a 5, so 1.23455 moves up to 1.2346 and -1.23455 moves down to -1.2346.
  EXPECT_EQ(text("1.23455"), text("1.2346"));
  EXPECT_EQ(text("-1.23455"), text("-1.2346"));
  // Nine bytes are the marker and the eight-byte number.
  EXPECT_LT(CompareBytes(text("1.2345").data(), text("1.2346").data(), 9, false), 0);
  EXPECT_EQ(text("12.5"), part(CurrencyToBcd(4, 125000)));
  EXPECT_EQ(part(TBcd{}), text("0"));  // precision 0 is zero

  // Beyond the currency range: the limits of the sign.
  const Bytes top{1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  const Bytes bottom{1, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(text("100000000000000000000"), top);
  // This is the largest signed 64-bit number in ten-thousandths, so it shares its part with the
  // values beyond it. Keys cannot tell them apart, but one ten-thousandth less still sorts below.
  EXPECT_EQ(text("922337203685477.5807"), top);
  EXPECT_EQ(text("-100000000000000000000.5"), bottom);
  EXPECT_LT(CompareBytes(text("922337203685477.5806").data(), top.data(), 9, false), 0);

  TBcd bad = TextToBcd("12");
  bad.Fraction[0] = 0xA2;  // a nibble that is no digit
  EXPECT_EQ(ErrorCodeOf([&] { part(bad); }), ENGINE_FILECORRUPT);
}

// ---------------------------------------------------------------------------
// Order property: for a table without a locale, the byte order of key parts
// is the value order, NULL first; descending parts give the exact reverse,
// NULL last.

int Sign(int v) { return (v > 0) - (v < 0); }

template <typename T>
T As(const Bytes& b) {
  T v;
  std::memcpy(&v, b.data(), sizeof v);
  return v;
}

// Gives exactly -1, 0 or 1. With a NaN both comparisons are false and the result would be 0, so
// floats go through CompareFloat first.
template <typename T>
int Cmp(T a, T b) {
  return (a > b) - (a < b);
}

// One field type with its own source of values and its own idea of order. The order must not come
// from the key code, or the test would only compare that code with itself.
struct OrderCase {
  const char* name;
  TEngineFieldDesc field;
  std::function<void(OneField&, std::mt19937_64&)> set;    // writes a random value
  // Must return exactly -1, 0 or 1, because the test compares the result for equality with that of
  // CompareBytes.
  std::function<int(const Bytes&, const Bytes&)> compare;  // stored values
  bool nocase = false;
};

// A NaN is below every number and equal to any other NaN: for NaN and 1.0 the flags are 0 and 1,
// giving -1. This matches the single all-zero coding of NaN.
int CompareFloat(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return Cmp<int>(!std::isnan(a), !std::isnan(b));  // NaN lowest
  return Cmp(a, b);                                                                     // -0.0 == 0.0
}

double RandomDouble(std::mt19937_64& rng) {
  static const double edge_values[] = {0.0,
                                       -0.0,
                                       1.0,
                                       -1.0,
                                       std::numeric_limits<double>::infinity(),
                                       -std::numeric_limits<double>::infinity(),
                                       std::numeric_limits<double>::quiet_NaN(),
                                       -std::numeric_limits<double>::quiet_NaN(),
                                       std::numeric_limits<double>::denorm_min(),
                                       -std::numeric_limits<double>::denorm_min(),
                                       std::numeric_limits<double>::max(),
                                       std::numeric_limits<double>::lowest()};
  // A third of the values come from the edges, a third are eighths from -125 to 125, and the rest
  // are raw bit patterns, which reach all exponents, subnormals and NaNs with other payloads.
  switch (rng() % 3) {
    case 0:
      return edge_values[rng() % std::size(edge_values)];
    case 1:
      // The cast to a signed type has to come before the subtraction. In unsigned arithmetic, 0 -
      // 1000 would wrap to a huge number.
      return static_cast<double>(static_cast<std::int64_t>(rng() % 2001) - 1000) / 8;
    default: {
      const std::uint64_t bits = rng();
      double d;
      std::memcpy(&d, &bits, sizeof d);
      return d;
    }
  }
}

std::vector<OrderCase> OrderCases() {
  // The tag argument only carries the type: a value such as std::int16_t{} picks T, and its
  // content is not used.
  auto ints = [](auto tag) {
    using T = decltype(tag);
    // For an unsigned T the small values wrap when 3 is taken off, so 0 turns into 65533 in 16
    // bits. That gives ties at the top of the range as well as at the bottom.
    return [](OneField& t, std::mt19937_64& rng) {
      // Small values collide (ties), extremes sit at the ends of the range.
      T v = rng() % 4 == 0 ? static_cast<T>(rng() % 7) - 3 : static_cast<T>(rng());
      if (rng() % 16 == 0) v = rng() % 2 ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
      t.Set(Raw(v));
    };
  };
  auto cmp_as = [](auto tag) {
    using T = decltype(tag);
    return [](const Bytes& a, const Bytes& b) { return Cmp(As<T>(a), As<T>(b)); };
  };
  auto text = [](OneField& t, std::mt19937_64& rng) {
    // Holds characters on both sides of the letters: 0x01 and the space below, 0xE9 and 0xFF
    // above. The high ones would sort first if bytes were compared as signed. There is no closing
    // zero, so sizeof counts just the eight characters.
    static const char alphabet[] = {'a', 'b', 'B', ' ', '\xE9', '\xFF', '\x01', 'z'};
    // Lengths run from 0 to 8 while the fields hold six characters. The order is judged on what
    // the record stored, not on this string.
    std::string s(rng() % 9, ' ');
    for (auto& c : s) c = alphabet[rng() % sizeof alphabet];
    t.SetText(s);
  };
  // Compares the full stored width as unsigned bytes. memcmp promises only the sign of its result,
  // so Sign brings it to -1, 0 or 1.
  auto bytes_cmp = [](const Bytes& a, const Bytes& b) {
    return Sign(std::memcmp(a.data(), b.data(), a.size()));
  };
  auto upper_cmp = [](const Bytes& a, const Bytes& b) {
    std::string x(reinterpret_cast<const char*>(a.data())), y(reinterpret_cast<const char*>(b.data()));
    UpperCaseLocale(0, 0, x);
    UpperCaseLocale(0, 0, y);
    // The extra byte takes in the zero that ends the shorter string: "AB" against "ABC" compares
    // three bytes, and 0 against 'C' puts the shorter one first.
    return Sign(std::memcmp(x.c_str(), y.c_str(), std::min(x.size(), y.size()) + 1));
  };

  return {
      {"SmallInt", MakeField(1, dtSmallInt), ints(std::int16_t{}), cmp_as(std::int16_t{})},
      {"Integer", MakeField(1, dtInteger), ints(std::int32_t{}), cmp_as(std::int32_t{})},
      {"Date", MakeField(1, dtDate), ints(std::int32_t{}), cmp_as(std::int32_t{})},
      {"Time", MakeField(1, dtTime), ints(std::int32_t{}), cmp_as(std::int32_t{})},
      {"Word", MakeField(1, dtWord), ints(std::uint16_t{}), cmp_as(std::uint16_t{})},
      {"LargeInt", MakeField(1, dtLargeInt), ints(std::int64_t{}), cmp_as(std::int64_t{})},
      {"Boolean", MakeField(1, dtBoolean), ints(std::uint16_t{}), cmp_as(std::uint16_t{})},
      {"Float", MakeField(1, dtFloat),
       [](OneField& t, std::mt19937_64& rng) { t.Set(Raw(RandomDouble(rng))); },
       [](const Bytes& a, const Bytes& b) { return CompareFloat(As<double>(a), As<double>(b)); }},
      {"TimeStamp", MakeField(1, dtTimeStamp),
       [](OneField& t, std::mt19937_64& rng) { t.Set(Raw(RandomDouble(rng))); },
       [](const Bytes& a, const Bytes& b) { return CompareFloat(As<double>(a), As<double>(b)); }},
      {"Bcd", MakeField(1, dtBcd),
       [](OneField& t, std::mt19937_64& rng) {
         // The right shift by 0 to 63 bits spreads the values over all magnitudes, where plain
         // 64-bit numbers would nearly all be huge. The other third stays within 0.1 of zero, in
         // steps of one ten-thousandth.
         std::int64_t c = rng() % 3 == 0 ? static_cast<std::int64_t>(rng() % 2001) - 1000
                                         : static_cast<std::int64_t>(rng() >> (rng() % 64));
         if (rng() % 2) c = -c;
         t.Set(BcdBytes(CurrencyToBcd(4, c)));
       },
       [](const Bytes& a, const Bytes& b) {
         TBcd x, y;
         std::memcpy(&x, a.data(), sizeof x);
         std::memcpy(&y, b.data(), sizeof y);
         return Cmp(BcdToCurrency(x), BcdToCurrency(y));
       }},
      {"String", MakeField(1, dtString, 6), text, bytes_cmp},
      {"StringNoCase", MakeField(1, dtString, 6), text, upper_cmp, true},
      {"Bytes", MakeField(1, dtBytes, 3),
       [](OneField& t, std::mt19937_64& rng) {
         // The first byte has only three values and the last is constant, so the comparison often
         // has to go on to the middle byte.
         t.Set({std::uint8_t(rng() % 3), std::uint8_t(rng()), 0xFF});
       },
       bytes_cmp},
  };
}

TEST(KeyPartsOrder, ByteOrderIsValueOrder) {
  // The fixed seed gives the same values on each run, so a failing pair can be found again.
  std::mt19937_64 rng(20240601);
  for (const OrderCase& c : OrderCases()) {
    SCOPED_TRACE(c.name);
    struct Item {
      bool has;
      Bytes value, asc, desc;
    };
    std::vector<Item> items;
    for (int i = 0; i < 160; ++i) {
      OneField t(c.field);
      // Eight of the 160 items are null, enough to compare null with null as well as with values.
      if (i % 20 == 0) {
        t.SetNull();
      } else {
        c.set(t, rng);
      }
      Item item;
      item.value.resize(FieldValueSize(t.field()));
      // The value is read back from the record because storing can change it: a Boolean given 5
      // holds 1, so it has to tie with one given 7.
      item.has = ReadFieldValue(t.field(), t.record, item.value);
      item.asc = t.Part(false, 0, c.nocase);
      item.desc = t.Part(true, 0, c.nocase);
      items.push_back(std::move(item));
    }
    // One length serves for all items, as the parts of a field have the same width whatever the
    // value.
    const auto n = static_cast<std::uint16_t>(items[0].asc.size());
    for (const Item& a : items) {
      // Pairs are taken in both orders and with themselves, so equality and the reversed result
      // are checked too.
      for (const Item& b : items) {
        // With a null on either side only the flags count: null against a value gives -1, two
        // nulls give 0.
        const int expected = !a.has || !b.has ? Cmp<int>(a.has, b.has) : c.compare(a.value, b.value);
        ASSERT_EQ(CompareBytes(a.asc.data(), b.asc.data(), n, false), expected);
        // The same plain byte comparison is used, so the reversal has to come from the
        // complemented bytes alone. Equal values must still give equal parts.
        ASSERT_EQ(CompareBytes(a.desc.data(), b.desc.data(), n, false), -expected);
      }
    }
  }
}

#ifdef ENGSH_PATH
// The shell's key command: output lines and exit status.
std::pair<std::string, int> Engsh(const std::string& args) {
  const auto run = engine::testing::RunEngshLine("key " + args);
  return {run.out, run.status};
}

TEST(KeyPartsShell, PrintsOnePartPerValue) {
  struct Case {
    const char* args;
    const char* out;
    int status;
  };
  // In the --nocase --desc row, "ab" becomes 41 42 00, which complements to BE BD FF, with the
  // untouched zero at the end. Status 1 stands for a value the type does not accept, 2 for an
  // unknown type.
  const Case cases[] = {
      {"integer -1 NULL", "01 7F FF FF FF\n00 80 00 00 00\n", 0},
      {"--desc integer 5", "FE 7F FF FF FA\n", 0},
      {"--nocase --desc string:3 ab", "FE BE BD FF 00\n", 0},
      {"string 'ab  ' ''", "01 61 62 00 00 00\n00 00 00 00 00 00\n", 0},  // as wide as the longest
      {"bcd 12.5", "01 80 00 00 00 00 01 E8 48\n", 0},
      {"time 00:00:01.5", "01 80 00 03 ED\n", 0},
      {"float nan -0", "01 00 00 00 00 00 00 00 00\n01 80 00 00 00 00 00 00 00\n", 0},
      {"smallint 1 40000", "", 1},  // nothing printed when a value does not read
      {"string:2 abc", "", 1},
      {"bogus 1", "", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(Engsh(c.args), std::pair(std::string(c.out), c.status)) << c.args;
}
#endif

}  // namespace
}  // namespace engine
