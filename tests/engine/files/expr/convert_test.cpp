/*
 * Checks how engine values change type in place, how constants are validated and rewritten as SQL
 * text, and what the shell's convert command prints. Small builders produce a Val, a zero-filled
 * buffer with a value at its front plus type, size and scale. The table test copies a source
 * buffer, runs ConvertValue on the copy and compares both the outcome and the whole buffer with
 * the expected Val. Tests that switch the regional format settings save them first and put them
 * back, because the conversions read them from shared state.
 */
#include "engine/files/expr/convert.h"

#include <gtest/gtest.h>

#include "tests/engine/test_support.h"
#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/files/text/bcd.h"
#include "engine/files/text/collation.h"
#include "engine/files/text/sql_text.h"

namespace engine::convert_test {
namespace {

// A typed value in the work buffer's form.
struct Val {
  TEngineDataType type = dtNone;
  // For text the size includes the terminating zero, so String(11) holds ten characters and
  // String(4) holds three.
  std::uint8_t size = 0;
  std::uint8_t scale = 0;
  // Starts as zeros, so a comparison of whole buffers also proves that a conversion left no stale
  // bytes behind the new value.
  TConvertBuffer bytes{};
};

template <typename T>
Val Fixed(TEngineDataType type, T value, std::uint8_t scale = 0) {
  // The size comes from T, so the argument's C++ type has to have the width of the engine type:
  // Fixed(dtTime, 0) passes an int and gets 4 bytes, Fixed(dtTimeStamp, 0.0) passes a double and
  // gets 8.
  Val v{type, static_cast<std::uint8_t>(sizeof(T)), scale, {}};
  std::memcpy(v.bytes.data(), &value, sizeof(T));
  return v;
}

// Size is the declared column size and is not checked against the text. No terminator is copied;
// the zero-filled buffer supplies it.
Val Str(std::string_view text, std::uint8_t size = 251) {
  Val v{dtString, size, 0, {}};
  std::memcpy(v.bytes.data(), text.data(), text.size());
  return v;
}
// A string_view built from a plain literal ends at its first zero byte. Bytes that contain a zero
// need an explicit length, as in the three-byte source of the last table case.
Val Raw(TEngineDataType type, std::string_view bytes, std::uint8_t size) {
  Val v{type, size, 0, {}};
  std::memcpy(v.bytes.data(), bytes.data(), bytes.size());
  return v;
}
Val Small(std::int16_t x) { return Fixed(dtSmallInt, x); }
Val Int(std::int32_t x) { return Fixed(dtInteger, x); }
Val WordV(std::uint16_t x) { return Fixed(dtWord, x); }
Val Large(std::int64_t x) { return Fixed(dtLargeInt, x); }
Val Flt(double x) { return Fixed(dtFloat, x); }
Val Bool(std::uint16_t x) { return Fixed(dtBoolean, x); }
Val BcdText(const char* text) {
  const TBcd bcd = TextToBcd(text);
  // The scale is taken from the parsed number rather than from the caller, so the source is
  // declared with the places its BCD reports.
  return Fixed(dtBcd, bcd, static_cast<std::uint8_t>(BcdPlaces(bcd)));
}
// A BCD as the conversion writes it: precision 32 with `scale` places.
Val BcdOf(std::uint8_t scale, TCurrency currency) {
  // Currency counts ten-thousandths: 25000 stands for 2.5 and 70000 for 7, whatever scale is asked
  // for.
  return Fixed(dtBcd, CurrencyToBcd(scale, currency), scale);
}
Val BcdZero(std::uint8_t scale) { return Val{dtBcd, 34, scale, {}}; }  // a failed BCD: all zero bytes
Val DateV(int y, int m, int d) { return Fixed(dtDate, EncodeDate(y, m, d)); }
// Takes a raw day number, which lets a case use day 0 or kDateTimeZeroDay without going through
// EncodeDate.
Val DayV(std::int32_t day) { return Fixed(dtDate, day); }
Val TimeV(int h, int m, int s = 0, int ms = 0) { return Fixed(dtTime, EncodeTime(h, m, s, ms)); }
Val Stamp(TEngineDate day, TEngineTime time) { return Fixed(dtTimeStamp, MakeTimeStamp(day, time)); }

// Renders only the first 40 bytes, to give a readable difference when a case fails. Equality of
// the full buffer has to be checked separately.
std::string Hex(const TConvertBuffer& b) {
  std::string s;
  char pair[4];
  for (std::size_t i = 0; i < 40; ++i) {
    std::snprintf(pair, sizeof pair, "%02X", b[i]);
    s += pair;
  }
  return s + "...";
}

struct Case {
  const char* name;
  Val from;
  Val to;  // target type, size and scale, and the whole buffer expected
  TConvertResult result;
};

// A failed conversion still has to write a defined value, not leave the source bytes in place:
// zero for numbers, Booleans, times and blobs, an empty text for strings, and kDateTimeZeroDay for
// dates and timestamps. The failing rows therefore spell out a target value as well.
TEST(ConvertValue, ConversionTable) {
  // A time without a date is stamped on kDateTimeZeroDay. Turning such a stamp back into a time is
  // exact, while a stamp on this day loses its date and is lossy. In the other direction, a stamp
  // gives an exact date only at midnight.
  const TEngineDate day = EncodeDate(2005, 3, 7);
  const TEngineTime half_past_ten = EncodeTime(10, 30, 0, 0);
  // BCD conversions pass through currency, which keeps four places in 64 bits. So 1.23456 becomes
  // 1.2346 as a float, and 1e15 fails because 1e15 * 10000 = 1e19 exceeds the 64-bit range. Halves
  // round away from zero: 2.50 with no places gives 3, and 1.005 with two places gives 1.01. The
  // largest LargeInt, 2^63 - 1, becomes 2^63 as a double, which no longer fits a LargeInt, so its
  // loss cannot be found by simply casting back.
  const Case cases[] = {
      // Text into integers: out of range fails instead of keeping the low bits.
      {"'70000' to SmallInt", Str("70000"), Small(0), crFailed},
      {"'70000' to Word", Str("70000"), WordV(0), crFailed},
      {"'70000' to Integer", Str("70000"), Int(70000), crExact},
      {"'-32768' to SmallInt", Str("-32768"), Small(-32768), crExact},
      {"'65535' to Word", Str("65535"), WordV(65535), crExact},
      {"'-1' to Word", Str("-1"), WordV(0), crFailed},
      {"'12.5' to Integer", Str("12.5"), Int(0), crFailed},
      {"2^63 text to LargeInt", Str("9223372036854775808"), Large(0), crFailed},
      {"'-9223372036854775808' to LargeInt", Str("-9223372036854775808"),
       Large(std::numeric_limits<std::int64_t>::min()), crExact},
      // Integers narrowed.
      {"Integer 70000 to SmallInt", Int(70000), Small(0), crFailed},
      {"Integer -1 to Word", Int(-1), WordV(0), crFailed},
      {"SmallInt -1 to Word", Small(-1), WordV(0), crFailed},
      {"Word 40000 to SmallInt", WordV(40000), Small(0), crFailed},
      {"Word 40000 to Integer", WordV(40000), Int(40000), crExact},
      {"LargeInt 3e9 to Integer", Large(3'000'000'000), Int(0), crFailed},
      {"LargeInt -5 to Integer", Large(-5), Int(-5), crExact},
      {"LargeInt 70000 to Word", Large(70000), WordV(0), crFailed},
      {"SmallInt -3 to LargeInt", Small(-3), Large(-3), crExact},
      // Floats truncated toward zero; the fraction is a loss, range and NaN fail.
      {"Float -2.7 to Integer", Flt(-2.7), Int(-2), crLossy},
      {"Float 2.0 to SmallInt", Flt(2.0), Small(2), crExact},
      {"Float 40000 to SmallInt", Flt(40000), Small(0), crFailed},
      {"Float -1 to Word", Flt(-1), WordV(0), crFailed},
      {"Float 1e300 to Integer", Flt(1e300), Int(0), crFailed},
      {"Float 9.3e18 to LargeInt", Flt(9.3e18), Large(0), crFailed},
      {"Float NaN to LargeInt", Flt(std::nan("")), Large(0), crFailed},
      {"Float -inf to Integer", Flt(-std::numeric_limits<double>::infinity()), Int(0), crFailed},
      // BCD through currency.
      {"BCD 123.4567 to Integer", BcdText("123.4567"), Int(123), crLossy},
      {"BCD 123.0000 to Integer", BcdText("123.0000"), Int(123), crExact},
      {"BCD 40000 to SmallInt", BcdText("40000"), Small(0), crFailed},
      {"BCD beyond currency to LargeInt", BcdText("1000000000000000"), Large(0), crFailed},
      {"BCD 1.23456 to Float", BcdText("1.23456"), Flt(1.2346), crLossy},
      {"BCD 2.5 to Float", BcdText("2.5"), Flt(2.5), crExact},
      {"BCD 2.50 to BCD(0)", BcdText("2.50"), BcdOf(0, 30000), crLossy},
      {"BCD 2.50 to BCD(4)", BcdText("2.50"), BcdOf(4, 25000), crExact},
      {"BCD 2.50 to BCD(2) unchanged", BcdText("2.50"), BcdText("2.50"), crExact},
      // Numbers into BCD.
      {"Integer 7 to BCD(2)", Int(7), BcdOf(2, 70000), crExact},
      {"LargeInt 1e15 to BCD", Large(1'000'000'000'000'000), BcdZero(2), crFailed},
      {"Float 1.25 to BCD(2)", Flt(1.25), BcdOf(2, 12500), crExact},
      {"Float 1.1 to BCD(4)", Flt(1.1), BcdOf(4, 11000), crExact},
      {"Float 1.005 to BCD(2)", Flt(1.005), BcdOf(2, 10100), crLossy},
      {"Float 0.00001 to BCD(4)", Flt(0.00001), BcdOf(4, 0), crLossy},
      {"Float 1e20 to BCD", Flt(1e20), BcdZero(4), crFailed},
      {"Float NaN to BCD", Flt(std::nan("")), BcdZero(4), crFailed},
      {"'12.5' to BCD(4)", Str("12.5"), BcdOf(4, 125000), crExact},
      {"'12.3456' to BCD(2)", Str("12.3456"), BcdOf(2, 123500), crLossy},
      {"'12.34567' to BCD(4)", Str("12.34567"), BcdOf(4, 123457), crLossy},
      {"'1e16' to BCD", Str("1e16"), BcdZero(4), crFailed},
      {"'x' to BCD", Str("x"), BcdZero(4), crFailed},
      {"Boolean to BCD(2)", Bool(1), BcdOf(2, 10000), crExact},
      // Booleans.
      {"'true' to Boolean", Str("true"), Bool(1), crExact},
      {"'yes' to Boolean", Str("yes"), Bool(0), crFailed},
      {"SmallInt 5 to Boolean", Small(5), Bool(1), crLossy},
      {"SmallInt 1 to Boolean", Small(1), Bool(1), crExact},
      {"Word 0 to Boolean", WordV(0), Bool(0), crExact},
      {"Integer 1 to Boolean", Int(1), Bool(0), crFailed},
      {"LargeInt 1 to Boolean", Large(1), Bool(0), crFailed},
      {"Float 1 to Boolean", Flt(1), Bool(0), crFailed},
      {"Boolean to SmallInt", Bool(1), Small(1), crExact},
      {"Boolean to LargeInt", Bool(0), Large(0), crExact},
      {"Boolean to Float", Bool(1), Flt(0), crFailed},
      {"Boolean to String", Bool(1), Str("True"), crExact},
      // Dates and times.
      {"Date to Integer", DateV(2005, 3, 7), Int(0), crFailed},
      {"Date to TimeStamp", DateV(2005, 3, 7), Stamp(day, 0), crExact},
      {"Date 0 to TimeStamp", DayV(0), Stamp(kDateTimeZeroDay, 0), crFailed},
      {"Time 10:00 to TimeStamp", TimeV(10, 0), Stamp(kDateTimeZeroDay, EncodeTime(10, 0, 0, 0)), crExact},
      {"Time to Date", TimeV(10, 0), DayV(kDateTimeZeroDay), crFailed},
      {"TimeStamp to Date", Stamp(day, half_past_ten), DayV(day), crLossy},
      {"TimeStamp at midnight to Date", Stamp(day, 0), DayV(day), crExact},
      {"TimeStamp to Time", Stamp(day, half_past_ten), TimeV(10, 30), crLossy},
      {"TimeStamp of a time alone to Time", Stamp(kDateTimeZeroDay, half_past_ten), TimeV(10, 30), crExact},
      {"TimeStamp 0 to Date", Fixed(dtTimeStamp, 0.0), DayV(kDateTimeZeroDay), crFailed},
      {"'abc' to Date", Str("abc"), DayV(kDateTimeZeroDay), crFailed},
      {"'abc' to Time", Str("abc"), Fixed(dtTime, 0), crFailed},
      {"'abc' to TimeStamp", Str("abc"), Stamp(kDateTimeZeroDay, 0), crFailed},
      {"'2005-3-7' to Date", Str("2005-3-7"), DayV(day), crExact},
      {"'10:30' to TimeStamp", Str("10:30"), Stamp(kDateTimeZeroDay, half_past_ten), crExact},
      // Texts out.
      {"20 characters to String(11)", Str("abcdefghijklmnopqrst"), Str("abcdefghij", 11), crLossy},
      {"'abc' to String(11)", Str("abc", 4), Str("abc", 11), crExact},
      {"10 characters to String(11)", Str("abcdefghij"), Str("abcdefghij", 11), crExact},
      {"Date to String", DateV(205, 3, 7), Str("0205-03-07"), crExact},
      {"Date to String(5)", DateV(2005, 3, 7), Str("2005", 5), crLossy},
      {"Date 0 to String", DayV(0), Str(""), crFailed},
      {"Time to String", TimeV(10, 30, 15, 5), Str("10:30:15.005"), crExact},
      {"TimeStamp to String", Stamp(day, half_past_ten), Str("2005-03-07 10:30"), crExact},
      {"Integer to String(4)", Int(123456), Str("123", 4), crLossy},
      {"LargeInt to String", Large(-9'000'000'000), Str("-9000000000"), crExact},
      {"Float 0.1 to String", Flt(0.1), Str("0.1"), crExact},
      {"Float 1/3 to String", Flt(1.0 / 3), Str("0.333333333333333"), crLossy},
      {"Float NaN to String", Flt(std::nan("")), Str(""), crFailed},
      {"BCD to String", BcdText("12.5000"), Str("12.5"), crExact},
      {"BCD 1.23456 to String", BcdText("1.23456"), Str("1.2346"), crLossy},
      // Widening.
      {"Word 7 to Float", WordV(7), Flt(7), crExact},
      {"LargeInt 2^53+1 to Float", Large(9007199254740993), Flt(9007199254740992.0), crLossy},
      {"LargeInt max to Float", Large(std::numeric_limits<std::int64_t>::max()), Flt(9223372036854775808.0),
       crLossy},
      // Raw bytes.
      {"Integer 258 to Bytes(4)", Int(258), Raw(dtBytes, "\x02\x01", 4), crExact},
      {"Integer 258 to Bytes(1)", Int(258), Raw(dtBytes, "\x02", 1), crLossy},
      {"Integer 2 to VarBytes(1)", Int(2), Raw(dtVarBytes, "\x02", 1), crExact},
      {"Bytes to Integer", Raw(dtBytes, "\x02\x01", 2), Int(258), crExact},
      {"Bytes(6) to String(4)", Raw(dtBytes, "abcdef", 6), Str("abc", 4), crLossy},
      {"Bytes(3) to Bytes(2)", Raw(dtBytes, "abc", 3), Raw(dtBytes, "ab", 2), crLossy},
      {"String to Bytes(3)", Str("abcdef"), Raw(dtBytes, "abc", 3), crLossy},
      {"Bytes to Blob", Raw(dtBytes, "ab", 2), Val{dtBlob, 8, 0, {}}, crFailed},
      {"Bytes to BCD, not a BCD record", Raw(dtBytes, std::string_view("\x05\x00\xFF", 3), 3), BcdZero(0),
       crFailed},
  };
  for (const auto& c : cases) {
    // Adds the case name to any failure below, since the checks themselves show only codes and
    // bytes.
    SCOPED_TRACE(c.name);
    // ConvertValue overwrites its buffer with the result, so it works on a copy and the table
    // stays constant.
    TConvertBuffer buffer = c.from.bytes;
    const TConvertResult result =
        ConvertValue(c.from.type, c.from.size, c.from.scale, c.to.type, c.to.size, c.to.scale, buffer);
    // Lossy means a value was written but part of it was dropped. Dropping only zero bytes is
    // exact: Integer 2 fits Bytes of size 1, whereas 258, stored low byte first as 02 01, keeps 02
    // and is lossy.
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(Hex(buffer), Hex(c.to.bytes));
    // Covers the bytes behind the 40 that the hex text shows.
    EXPECT_EQ(buffer, c.to.bytes);
  }
}

// With equal type, size and scale on both sides the conversion has nothing to change and must
// report crExact.
TEST(ConvertValue, SameTypeValuesAndBlobsStayAsTheyAre) {
  for (const Val& v : {Int(-7), Flt(2.5), Small(3), DateV(2005, 3, 7), Stamp(730180, 5), Large(1)}) {
    TConvertBuffer buffer = v.bytes;
    EXPECT_EQ(ConvertValue(v.type, v.size, 0, v.type, v.size, 0, buffer), crExact);
    EXPECT_EQ(buffer, v.bytes);
  }
  TConvertBuffer blob{};
  // A non-zero fill makes any write visible, even one that only clears bytes. A blob as source is
  // left alone and reported as exact, in contrast to Bytes converted to a blob, which fails in the
  // table above.
  blob.fill(0xAB);
  const TConvertBuffer before = blob;
  EXPECT_EQ(ConvertValue(dtBlob, 8, 0, dtString, 20, 0, blob), crExact);
  EXPECT_EQ(blob, before);
}

// Both directions between BCD and text must use the separator in force, here a comma, and not a
// fixed point.
TEST(ConvertValue, BcdTextFollowsTheRegionalDecimalSeparator) {
  TLocaleFormatSettings saved;
  SaveFormatSettings(saved);
  TLocaleFormatSettings comma = saved;
  comma.DecimalSeparator = ',';
  ApplyFormatSettings(comma);
  // TextToBcd runs while the comma is in force, so the test relies on it reading a point
  // regardless of the regional settings.
  TConvertBuffer buffer = BcdText("12.5").bytes;
  const auto to_text = ConvertValue(dtBcd, 34, 1, dtString, 20, 0, buffer);
  // Keeps the first result, because the buffer is reused for the opposite direction.
  const TConvertBuffer text = buffer;
  // 7,25 with two places is 72500 ten-thousandths, the value expected below.
  buffer = Str("7,25").bytes;
  const auto to_bcd = ConvertValue(dtString, 20, 0, dtBcd, 34, 2, buffer);
  // Restored before the checks, so that they and the tests that follow run under the settings
  // found at the start.
  ApplyFormatSettings(saved);
  EXPECT_EQ(to_text, crExact);
  EXPECT_EQ(text, Str("12,5").bytes);
  EXPECT_EQ(to_bcd, crExact);
  EXPECT_EQ(buffer, BcdOf(2, 72500).bytes);
}

// SQL constants use a point as decimal separator and year-month-day dates. An empty text is
// accepted for the date and SmallInt rows. The CURRENT_ words match in any letter case but depend
// on the type: a timestamp takes all three, a date only CURRENT_DATE among those tried. The BCD
// limit is the currency limit: 922337203685477.5807 is 2^63 - 1 ten-thousandths, and one more
// fails.
TEST(SqlConstants, ValidityByType) {
  const struct {
    const char* text;
    TEngineDataType type;
    bool valid;
  } cases[] = {
      {"32768", dtSmallInt, false},
      {"32767", dtSmallInt, true},
      {"", dtDate, true},
      {"", dtSmallInt, true},
      {"CURRENT_DATE", dtTimeStamp, true},
      {"current_time", dtTimeStamp, true},
      {"Current_Timestamp", dtTimeStamp, true},
      {"CURRENT_TIMESTAMP", dtDate, false},
      {"current_date", dtDate, true},
      {"CURRENT_TIME", dtTime, true},
      {"CURRENT_DATE", dtTime, false},
      {"2005-03-07", dtTimeStamp, true},
      {"10:30", dtTimeStamp, true},
      {"2005-03-07 10:30", dtTimeStamp, true},
      {"2005-02-30", dtDate, false},
      {"25:00", dtTime, false},
      {"true", dtBoolean, true},
      {"1", dtBoolean, false},
      {"65535", dtWord, true},
      {"65536", dtWord, false},
      {"-2147483648", dtInteger, true},
      {"2147483648", dtInteger, false},
      {"2147483648", dtLargeInt, true},
      {"1.5E3", dtFloat, true},
      {"1,5", dtFloat, false},
      {"922337203685477.5807", dtBcd, true},
      {"922337203685477.5808", dtBcd, false},
      {"anything at all", dtString, true},
      {"anything", dtBytes, true},
      {"anything", dtBlob, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsValidSqlConstant(c.text, c.type), c.valid) << c.text << " " << int(c.type);
}

// Date and time texts that cannot be read come back unchanged, such as 31/02/2005 or soon, and the
// word now is translated for a timestamp but not for a date. Numbers are rewritten in their
// shortest form, so -2,50 becomes -2.5. Types without a regional form, such as strings and
// integers, pass through.
TEST(SqlConstants, RegionalTextsBecomeSqlTexts) {
  TLocaleFormatSettings saved;
  SaveFormatSettings(saved);
  TLocaleFormatSettings regional = saved;
  regional.DecimalSeparator = ',';
  regional.DateSeparator = '/';
  // Day before month makes 07/03/2005 the 7th of March, hence 2005-03-07 in the results.
  regional.ShortDateFormat = "dd/MM/yyyy";
  ApplyFormatSettings(regional);
  const struct {
    const char* text;
    TEngineDataType type;
    const char* result;
  } cases[] = {
      {"now", dtTimeStamp, "CURRENT_TIMESTAMP"},
      {"Date", dtTimeStamp, "CURRENT_DATE"},
      {"TIME", dtTimeStamp, "CURRENT_TIME"},
      {"date", dtDate, "CURRENT_DATE"},
      {"time", dtTime, "CURRENT_TIME"},
      {"now", dtDate, "now"},
      {"07/03/2005", dtDate, "2005-03-07"},
      {"31/02/2005", dtDate, "31/02/2005"},
      {"1:05 PM", dtTime, "13:05"},
      {"07/03/2005 10:30", dtTimeStamp, "2005-03-07 10:30"},
      {"07/03/2005", dtTimeStamp, "2005-03-07"},
      {"10:30:15", dtTimeStamp, "10:30:15"},
      {"soon", dtTimeStamp, "soon"},
      {"1,5", dtFloat, "1.5"},
      {"-2,50", dtBcd, "-2.5"},
      {"", dtFloat, ""},
      {"07/03/2005", dtString, "07/03/2005"},
      {"1,5", dtInteger, "1,5"},
  };
  for (const auto& c : cases) EXPECT_EQ(LocalTextToSqlText(c.text, c.type), c.result) << c.text;
  // Unlike unreadable dates, unreadable floats and BCDs throw. With a comma as decimal separator,
  // even 1.5 is not a number.
  EXPECT_THROW(LocalTextToSqlText("1.5", dtFloat), EConvertError);
  EXPECT_THROW(LocalTextToSqlText("abc", dtBcd), EConvertError);
  ApplyFormatSettings(saved);
}

// Any non-zero word counts as true and is reduced to 1, including 0xFFFF with all bits set.
TEST(SqlConstants, NormalizeBooleanWord) {
  EXPECT_EQ(NormalizeBooleanWord(0), 0);
  EXPECT_EQ(NormalizeBooleanWord(1), 1);
  EXPECT_EQ(NormalizeBooleanWord(2), 1);
  EXPECT_EQ(NormalizeBooleanWord(0xFFFF), 1);
}

// The shell's convert command, end to end.
std::string RunConvert(const std::string& args, int& exit_code) {
  // The arguments are joined into one command line, so a value containing a space needs its own
  // quotes, as the timestamp case has. The exit status is handed back through exit_code and the
  // output as the return value.
  const auto run = engine::testing::RunEngshLine("convert " + args);
  exit_code = run.status;
  return run.out;
}

// Exit code 0 covers exact and lossy conversions, 1 a conversion that failed, and 2 arguments that
// make no sense, in which case nothing is printed. Thus 70000 is a valid string that fails as a
// smallint, whereas 12x is not an integer to begin with. A suffix on the type gives its places or
// size, as in bcd:2 and bytes:4.
TEST(ConvertValue, ShellCommandPrintsSqlTextAndOutcome) {
  const struct {
    const char* args;
    const char* output;
    int exit_code;
  } cases[] = {
      {"string smallint 70000", "failed\n", 1},
      {"float integer -2.7", "-2 (lossy)\n", 0},
      {"time timestamp 10:00", "1899-12-30 10:00\n", 0},
      {"string bcd:2 12.3456", "12.35 (lossy)\n", 0},
      {"timestamp string '2005-03-07 10:30:15.005'", "2005-03-07 10:30:15.005\n", 0},
      {"integer bytes:4 258", "02010000\n", 0},
      {"float kilograms 1", "", 2},
      {"integer float 12x", "", 2},
  };
  for (const auto& c : cases) {
    int exit_code = -1;
    // This call fills exit_code, so it has to come before the check of the code.
    EXPECT_EQ(RunConvert(c.args, exit_code), c.output) << c.args;
    EXPECT_EQ(exit_code, c.exit_code) << c.args;
  }
}

}  // namespace
}  // namespace engine::convert_test
