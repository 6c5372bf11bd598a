/*
 * Checks the conversions between text and the engine's binary dates, times, timestamps, booleans,
 * numbers and currency, along with calendar, LIKE, string and rounding routines. Most tests run a
 * table of inputs with hand-worked results; where a type has both a writer and a reader, a row is
 * often written as text and read back. Failures show in three ways: Try and IsValid functions
 * return false, plain readers raise EConvertError with the text in its message, and the buffer
 * converter also stores a fallback value. Regional formats are state shared by the whole process,
 * so tests that change them do it through a scoped guard.
 */
#include "engine/files/text/sql_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/files/text/collation.h"

namespace engine {
namespace {

// The message of the EConvertError that `fn` raises, or "(none)".
template <typename F>
std::string ConvertErrorOf(F fn) {
  // Another exception type passes through and fails the test. When nothing is raised, the "(none)"
  // result makes the caller's comparison fail with a readable difference.
  try {
    fn();
  } catch (const EConvertError& e) {
    return e.what();
  }
  return "(none)";
}

// Applies other regional formats for one test and restores the old ones.
class RegionalFormats {
 public:
  // Saving must come before applying, or saved_ would hold the new formats and the destructor
  // would restore nothing. Use a named local: a temporary would put the old formats back at the
  // end of its own statement.
  explicit RegionalFormats(const TLocaleFormatSettings& settings) {
    SaveFormatSettings(saved_);
    ApplyFormatSettings(settings);
  }
  // Runs on an early return from a failed ASSERT too, so later tests don't inherit these formats.
  ~RegionalFormats() { ApplyFormatSettings(saved_); }

 private:
  TLocaleFormatSettings saved_;
};

// Decimal comma, thousands point and day before month: the opposite of the SQL forms, so a routine
// that mixes up regional and SQL rules fails. Fields not set here keep the defaults of the
// settings type.
TLocaleFormatSettings CommaDayFirstFormats() {
  TLocaleFormatSettings s;
  s.DecimalSeparator = ',';
  s.ThousandSeparator = '.';
  s.DateSeparator = '/';
  s.ShortDateFormat = "dd/MM/yyyy";
  s.TimeSeparator = ':';
  return s;
}

// ---------------------------------------------------------------- day numbers

TEST(SqlTextDates, DayNumbersOfKnownDates) {
  // Day 1 is 1 January of year 1, so 31 December of that year is 365. For 1 March of year 4: three
  // years give 1095, January and the leap February give 60, plus 1 makes 1156. The 1900 row shows
  // that year without a 29 February.
  const struct {
    int y, m, d;
    TEngineDate day;
  } cases[] = {
      {1, 1, 1, 1},         {1, 12, 31, 365},      {4, 3, 1, 1156},      {1899, 12, 30, 693594},
      {1900, 3, 1, 693655}, {2000, 2, 29, 730179}, {2000, 3, 1, 730180}, {9999, 12, 31, 3652059},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.y << "-" << c.m << "-" << c.d);
    EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.day);
    EXPECT_EQ(DecodeDate(c.day), (TDateParts{c.y, c.m, c.d}));
  }
}

// The counter grows by one for each calendar day, so a gap or a repeated number shows up at once.
// The range passes 1600 and 2000, which are leap years, and 1700, 1800 and 1900, which are not.
TEST(SqlTextDates, EveryDayDecodesToWhatEncodesIt) {
  // Walk four centuries of days across the 400-year cycle edges.
  TEngineDate expected = EncodeDate(1599, 12, 1);
  for (int y = 1599; y <= 2001; ++y)
    for (int m = (y == 1599 ? 12 : 1); m <= 12; ++m)
      for (int d = 1; d <= DaysInMonth(y, m); ++d) {
        // ASSERT stops at the first mismatch; after one wrong day the rest would probably fail too
        // and flood the log.
        ASSERT_EQ(EncodeDate(y, m, d), expected);
        ASSERT_EQ(DecodeDate(expected), (TDateParts{y, m, d}));
        ++expected;
      }
}

TEST(SqlTextDates, ImpossibleDatesAndDayNumbersAreRejected) {
  // Years run from 1 to 9999, day numbers from 1 to kMaxDateDay and times from 0 to kMSecsPerDay -
  // 1. The Try form reports a bad date by its result, while the decoders throw.
  TEngineDate day = 0;
  EXPECT_FALSE(TryEncodeDate(1900, 2, 29, day));  // not a leap year
  EXPECT_TRUE(TryEncodeDate(2000, 2, 29, day));
  EXPECT_FALSE(TryEncodeDate(2005, 2, 30, day));
  EXPECT_FALSE(TryEncodeDate(0, 1, 1, day));
  EXPECT_FALSE(TryEncodeDate(10000, 1, 1, day));
  EXPECT_FALSE(TryEncodeDate(2005, 13, 1, day));
  EXPECT_THROW(DecodeDate(0), EConvertError);
  EXPECT_THROW(DecodeDate(kMaxDateDay + 1), EConvertError);
  EXPECT_THROW(DecodeTime(kMSecsPerDay), EConvertError);
  EXPECT_THROW(DecodeTime(-1), EConvertError);
}

TEST(SqlTextDates, TimestampsSplitIntoDayAndTime) {
  TEngineDate date = 0;
  TEngineTime time = 0;
  // A timestamp is the day number times 86400000 plus the milliseconds of the day. 10:30:15.005 is
  // 36000000 + 1800000 + 15005 = 37815005. Values of this size are whole numbers that a double
  // holds exactly, so EXPECT_EQ is fine here.
  const TEngineTimeStamp stamp = MakeTimeStamp(693594, EncodeTime(10, 30, 15, 5));
  EXPECT_EQ(stamp, 693594.0 * 86400000 + 37815005);
  ASSERT_TRUE(TrySplitTimeStamp(stamp, date, time));
  EXPECT_EQ(date, 693594);
  EXPECT_EQ(time, 37815005);
  // A fraction of a millisecond rounds to the nearest one, into the next day.
  ASSERT_TRUE(TrySplitTimeStamp(MakeTimeStamp(730180, kMSecsPerDay - 1) + 0.6, date, time));
  // The time part was 86399999.6, which rounds to 86400000, a full day. It must carry into day
  // 730181 at time 0, because 86400000 is not a valid time.
  EXPECT_EQ(date, 730181);
  EXPECT_EQ(time, 0);
  // NaN and infinity have no day, 0.0 and -5.0 fall before day 1, and the last value is midnight
  // just after the final valid day.
  for (double bad :
       {std::nan(""), std::numeric_limits<double>::infinity(), 0.0, -5.0, MakeTimeStamp(kMaxDateDay + 1, 0)})
    EXPECT_FALSE(TrySplitTimeStamp(bad, date, time)) << bad;
}

// ---------------------------------------------------------------- SQL text round trips

TEST(SqlTextDates, DateTextsRoundTrip) {
  // Years are padded to four digits, so 205 becomes "0205". The rows include both ends of the
  // range and two leap days.
  const struct {
    int y, m, d;
    const char* text;
  } cases[] = {{205, 3, 7, "0205-03-07"},   {1, 1, 1, "0001-01-01"},     {1899, 12, 30, "1899-12-30"},
               {2000, 2, 29, "2000-02-29"}, {2004, 2, 29, "2004-02-29"}, {9999, 12, 31, "9999-12-31"}};
  for (const auto& c : cases) {
    const TEngineDate day = EncodeDate(c.y, c.m, c.d);
    EXPECT_EQ(DateToSqlText(day), c.text);
    EXPECT_EQ(SqlTextToDate(c.text), day);
  }
  EXPECT_EQ(DateToSqlText(693594), "1899-12-30");
  // The reader takes a month or day of one digit, although the writer pads them to two.
  EXPECT_EQ(SqlTextToDate("2005-3-7"), SqlTextToDate("2005-03-07"));
}

TEST(SqlTextDates, UnreadableDatesNameTheText) {
  EXPECT_EQ(ConvertErrorOf([] { SqlTextToDate("2005-02-30"); }), "'2005-02-30' is not a valid date");
  // The rows cover missing and extra parts, a wrong separator, signs, year 0, a fifth year digit
  // and a trailing space. The time reader, in contrast, accepts spaces around its text.
  for (const char* bad : {"", "2005", "2005-03", "2005-03-07-1", "2005/03/07", "abc", "1900-02-29", "0-1-1",
                          "10000-01-01", "2005-+3-07", "2005-03-07 ", "-5-1-1"})
    EXPECT_FALSE(IsValidSqlDateText(bad)) << bad;
  EXPECT_THROW(DateToSqlText(0), EConvertError);
}

TEST(SqlTextDates, TimeTextsWriteSecondsAndThreeDigitMilliseconds) {
  // Seconds are left out only when seconds and milliseconds are both zero: 10:30:00.250 must keep
  // its "00". Milliseconds take three digits because the reader sees them as a count, so 5 is
  // written ".005".
  const struct {
    int h, m, s, ms;
    const char* text;
  } cases[] = {
      {10, 30, 0, 0, "10:30"},         {10, 30, 0, 250, "10:30:00.250"}, {0, 5, 9, 0, "00:05:09"},
      {10, 30, 15, 5, "10:30:15.005"}, {10, 30, 15, 50, "10:30:15.050"}, {23, 59, 59, 999, "23:59:59.999"},
      {0, 0, 0, 0, "00:00"},           {0, 0, 0, 1, "00:00:00.001"}};
  for (const auto& c : cases) {
    const TEngineTime time = EncodeTime(c.h, c.m, c.s, c.ms);
    EXPECT_EQ(TimeToSqlText(time), c.text);
    EXPECT_EQ(SqlTextToTime(c.text), time) << c.text;
  }
}

TEST(SqlTextDates, TimeReaderTakesTwelveHourClockAndMillisecondCounts) {
  // Digits after the point are a count of milliseconds, not a decimal fraction: "10:30:15.5" is 5
  // ms, not 500. On the twelve-hour clock 12 AM is hour 0, 12 PM stays 12, and 1:05 pm becomes
  // 13:05. The suffix may be in either case and needs no space before it.
  const struct {
    const char* text;
    TEngineTime expected;
  } cases[] = {
      {"12:15 AM", EncodeTime(0, 15, 0, 0)},
      {"12:15 PM", EncodeTime(12, 15, 0, 0)},
      {"1:05 pm", EncodeTime(13, 5, 0, 0)},
      {"10:30:15.5", EncodeTime(10, 30, 15, 5)},
      {"  7:08:09  ", EncodeTime(7, 8, 9, 0)},
      {"11:00:00.999am", EncodeTime(11, 0, 0, 999)},
      {"0:0", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(SqlTextToTime(c.text), c.expected) << c.text;
  EXPECT_EQ(ConvertErrorOf([] { SqlTextToTime("10"); }), "'10' is not a valid time");
  // An hour alone is not a time, a millisecond count may not pass 999, and an hour above 12 can't
  // carry a PM suffix.
  for (const char* bad : {"10", "25:00", "10:60", "10:30:60", "10:30:15.1000", "12:00 XM", "1:05 PM PM",
                          "a:b", "10:30:", ":30", "13:00 PM", "10:-5", ""})
    EXPECT_FALSE(IsValidSqlTimeText(bad)) << bad;
}

TEST(SqlTextDates, TimestampTextsRoundTripAndReadPartsAlone) {
  const TEngineDate day = EncodeDate(2005, 3, 7);
  // A text with a time alone falls on kDateTimeZeroDay, and one with a date alone means midnight
  // of that day.
  EXPECT_EQ(SqlTextToTimestamp("2005-03-07 10:30"), MakeTimeStamp(day, EncodeTime(10, 30, 0, 0)));
  EXPECT_EQ(SqlTextToTimestamp("10:30"), MakeTimeStamp(kDateTimeZeroDay, EncodeTime(10, 30, 0, 0)));
  EXPECT_EQ(SqlTextToTimestamp("2005-03-07"), MakeTimeStamp(day, 0));
  EXPECT_EQ(SqlTextToTimestamp(" 2005-03-07 1:05 PM "), MakeTimeStamp(day, EncodeTime(13, 5, 0, 0)));
  // These texts are already in the writer's form, so they must come back character for character.
  // Midnight is written out as "00:00", not dropped.
  for (const char* text : {"2005-03-07 10:30", "0001-01-01 00:00", "1899-12-30 00:00:00.001",
                           "2004-02-29 23:59:59.999", "9999-12-31 12:00:01"})
    EXPECT_EQ(TimestampToSqlText(SqlTextToTimestamp(text)), text);
  // The message quotes the whole text, even though only its time part is wrong.
  EXPECT_EQ(ConvertErrorOf([] { SqlTextToTimestamp("2005-03-07 25:00"); }),
            "'2005-03-07 25:00' is not a valid date and time");
  for (const char* bad : {"2005-02-30 10:00", "x 10:00", "2005-03-07 x", "25:00", "tomorrow", ""})
    EXPECT_FALSE(IsValidSqlTimestampText(bad)) << bad;
  EXPECT_THROW(TimestampToSqlText(0), EConvertError);
}

TEST(SqlTextDates, DateTimeBufferIsOverwrittenByTheBinaryForm) {
  // Only one of the two expected fields counts in a row, chosen by the type; the other is 0.
  struct Case {
    TEngineDataType type;
    const char* text;
    bool ok;
    std::int64_t expected_int;  // dates and times
    double expected_stamp;      // timestamps
  };
  // A failed conversion still overwrites the text: a date becomes kDateTimeZeroDay, a time becomes
  // 0, and a timestamp becomes midnight of kDateTimeZeroDay. Callers must look at the result to
  // tell these from real values.
  const Case cases[] = {
      {dtDate, "2005-03-07", true, EncodeDate(2005, 3, 7), 0},
      {dtDate, "2005-02-30", false, kDateTimeZeroDay, 0},
      {dtTime, "10:30:15.005", true, EncodeTime(10, 30, 15, 5), 0},
      {dtTime, "99:00", false, 0, 0},
      {dtTimeStamp, "2005-03-07 10:30", true, 0,
       MakeTimeStamp(EncodeDate(2005, 3, 7), EncodeTime(10, 30, 0, 0))},
      {dtTimeStamp, "garbage", false, 0, MakeTimeStamp(kDateTimeZeroDay, 0)},
  };
  for (const auto& c : cases) {
    // The zero fill ends the copied text, since strlen leaves out the terminator.
    std::uint8_t buffer[32] = {};
    std::memcpy(buffer, c.text, std::strlen(c.text));
    EXPECT_EQ(SqlTextToDateTimeBuffer(buffer, sizeof buffer, c.type), c.ok) << c.text;
    // Timestamps are stored as an 8-byte double, dates and times as a 4-byte integer. Copying with
    // memcpy avoids reading the byte array through a pointer of another type.
    if (c.type == dtTimeStamp) {
      double stamp = 0;
      std::memcpy(&stamp, buffer, 8);
      EXPECT_EQ(stamp, c.expected_stamp) << c.text;
    } else {
      std::int32_t value = 0;
      std::memcpy(&value, buffer, 4);
      EXPECT_EQ(value, c.expected_int) << c.text;
    }
  }
  // For a type that is not a date or time, the call succeeds and leaves the bytes as they were.
  std::uint8_t untouched[8] = {'4', '2', 0};
  EXPECT_TRUE(SqlTextToDateTimeBuffer(untouched, sizeof untouched, dtInteger));
  EXPECT_EQ(untouched[0], '4');
  // Three bytes can't hold the four-byte time, and "1:" is not a time either, so the call must
  // report failure.
  std::uint8_t tiny[3] = {'1', ':', 0};
  EXPECT_FALSE(SqlTextToDateTimeBuffer(tiny, sizeof tiny, dtTime));
}

// ---------------------------------------------------------------- booleans and numbers

TEST(SqlTextNumbers, BooleansReadIgnoringCase) {
  EXPECT_TRUE(SqlTextToBoolean("true"));
  EXPECT_TRUE(SqlTextToBoolean("TRUE"));
  EXPECT_FALSE(SqlTextToBoolean("False"));
  // Writing gives a fixed spelling, while reading ignores case but takes no surrounding space and
  // no "1".
  EXPECT_EQ(BooleanToSqlText(true), "True");
  EXPECT_EQ(BooleanToSqlText(false), "False");
  EXPECT_EQ(ConvertErrorOf([] { SqlTextToBoolean("yes"); }), "'yes' is not a valid boolean");
  EXPECT_FALSE(IsValidSqlBooleanText(" true"));
  EXPECT_FALSE(IsValidSqlBooleanText("1"));
}

TEST(SqlTextNumbers, IntegerValidityFollowsEachTypesRange) {
  // The rows sit on the edges of the ranges. "32768" fits an unsigned 16-bit word but is one past
  // the signed maximum, and "-1" is the reverse. Spaces around the number and a single plus sign
  // are accepted; a point or a hex prefix is not.
  const struct {
    const char* text;
    bool word, small, integer, large;
  } cases[] = {
      {"0", true, true, true, true},
      {"65535", true, false, true, true},
      {"65536", false, false, true, true},
      {"-1", false, true, true, true},
      {"-32768", false, true, true, true},
      {"32768", true, false, true, true},
      {"2147483647", false, false, true, true},
      {"-2147483649", false, false, false, true},
      {"9223372036854775807", false, false, false, true},
      {"9223372036854775808", false, false, false, false},
      {" +12 ", true, true, true, true},
      {"+-1", false, false, false, false},
      {"1.0", false, false, false, false},
      {"0x10", false, false, false, false},
      {"", false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsValidWordText(c.text), c.word);
    EXPECT_EQ(IsValidSmallIntText(c.text), c.small);
    EXPECT_EQ(IsValidIntegerText(c.text), c.integer);
    EXPECT_EQ(IsValidLargeIntText(c.text), c.large);
  }
}

TEST(SqlTextNumbers, FloatTextsUseAPointWhateverTheRegionalSeparator) {
  // The decimal comma is in force for the whole test, so a writer or reader that used the regional
  // separator would fail on "1.5".
  RegionalFormats comma(CommaDayFirstFormats());
  const struct {
    double value;
    const char* text;
  } cases[] = {{1.5, "1.5"},
               {-0.25, "-0.25"},
               {0, "0"},
               {1e20, "1E20"},
               {1.5e-7, "1.5E-7"},
               {0.0001, "0.0001"},
               {123456789012345.0, "123456789012345"},
               {0.1, "0.1"},
               {2.675, "2.675"}};
  // Exponents are written without a plus sign or padding, as in "1E20", and 0.0001 is still
  // written without one. Reading must give back the same double.
  for (const auto& c : cases) {
    EXPECT_EQ(FloatToSqlText(c.value), c.text);
    EXPECT_EQ(SqlTextToFloat(c.text), c.value) << c.text;
  }
  EXPECT_EQ(FloatToSqlText(1.0 / 3), "0.333333333333333");  // 15 significant digits
  // The sign of a negative zero is dropped, so both zeros have one text.
  EXPECT_EQ(FloatToSqlText(-0.0), "0");
  // This text can be written but not read back: "NAN" is among the rejected inputs below.
  EXPECT_EQ(FloatToSqlText(std::nan("")), "NAN");
  EXPECT_EQ(SqlTextToFloat(" 2.5e3 "), 2500);
  EXPECT_EQ(SqlTextToFloat(".5"), 0.5);
  // A value too small for a double reads as 0, but one too large, such as "1e400", is an error.
  EXPECT_EQ(SqlTextToFloat("1e-400"), 0);
  EXPECT_EQ(ConvertErrorOf([] { SqlTextToFloat("1,5"); }), "'1,5' is not a valid floating point value");
  for (const char* bad : {"1,5", "", ".", "e5", "1e", "1e400", "NAN", "INF", "1.5.2", "1 5", "--1"})
    EXPECT_FALSE(IsValidSqlFloatText(bad)) << bad;
}

TEST(SqlTextNumbers, CurrencyTextsKeepFourDecimals) {
  // A TCurrency is a 64-bit integer that counts ten-thousandths, so 12.5 is 125000. The minimum
  // has a magnitude one above the maximum; a reader that built the positive number first and then
  // negated it would overflow on that row.
  const struct {
    TCurrency value;
    const char* text;
  } cases[] = {{125000, "12.5"},
               {-1, "-0.0001"},
               {0, "0"},
               {10000, "1"},
               {std::numeric_limits<TCurrency>::max(), "922337203685477.5807"},
               {std::numeric_limits<TCurrency>::min(), "-922337203685477.5808"}};
  for (const auto& c : cases) {
    EXPECT_EQ(CurrencyToSqlText(c.value), c.text);
    EXPECT_EQ(SqlTextToCurrency(c.text), c.value) << c.text;
  }
  // 1.23455 is 12345.5 units, a tie, so it goes to 12346; the negative one goes to -12346.
  EXPECT_EQ(SqlTextToCurrency("1.23455"), 12346);  // half away from zero
  EXPECT_EQ(SqlTextToCurrency("-1.23455"), -12346);
  EXPECT_EQ(SqlTextToCurrency("1.5e2"), 1500000);
  // Starts as true so that the exact "2,50" below proves the call clears the flag.
  bool rounded = true;
  TCurrency value = 0;
  ASSERT_TRUE(TryTextToCurrency("2,50", ',', value, &rounded));
  EXPECT_EQ(value, 25000);
  EXPECT_FALSE(rounded);
  // 0.00001 is a tenth of the smallest unit, so digits are lost and the flag must be set.
  ASSERT_TRUE(TryTextToCurrency("0.00001", '.', value, &rounded));
  EXPECT_TRUE(rounded);
  EXPECT_EQ(CurrencyToText(-25000, ','), "-2,5");
  EXPECT_FALSE(IsValidSqlCurrencyText("922337203685477.5808"));
  EXPECT_TRUE(IsValidSqlCurrencyText("-922337203685477.5808"));
  // 10^16 times the scale of 10000 is 10^20, beyond the 64-bit limit of about 9.22 * 10^18.
  EXPECT_FALSE(IsValidSqlCurrencyText("1e16"));
  EXPECT_FALSE(IsValidSqlCurrencyText("12,5"));
}

TEST(SqlTextNumbers, OverlongTextsNeverConvert) {
  // As a number this is about 1.1 * 10^255, which a double could hold, so the float check fails on
  // the length alone.
  const std::string digits(256, '1');
  EXPECT_FALSE(IsValidSqlFloatText(digits));
  EXPECT_FALSE(IsValidLargeIntText(digits));
  EXPECT_FALSE(IsValidSqlDateText("2005-03-07" + std::string(250, ' ')));
  // Spaces around a time are normally fine, so it is the total of 260 characters that rules this
  // one out.
  EXPECT_FALSE(IsValidSqlTimeText("10:30" + std::string(255, ' ')));
}

// ---------------------------------------------------------------- regional forms

TEST(SqlTextLocal, RegionalReadersFollowTheCurrentFormats) {
  RegionalFormats comma(CommaDayFirstFormats());
  TEngineDate date = 0;
  ASSERT_TRUE(TryLocalTextToDate("07/03/2005", date));
  EXPECT_EQ(date, EncodeDate(2005, 3, 7));
  // Two-digit years get a century: 05 reads as 2005 and, below, 60 as 1960. Month and day need no
  // leading zero.
  ASSERT_TRUE(TryLocalTextToDate("7/3/05", date));
  EXPECT_EQ(date, EncodeDate(2005, 3, 7));
  ASSERT_TRUE(TryLocalTextToDate("1/1/60", date));
  EXPECT_EQ(date, EncodeDate(1960, 1, 1));
  EXPECT_FALSE(IsValidLocalDateText("2005-03-07"));
  EXPECT_FALSE(IsValidLocalDateText("31/02/2005"));
  EXPECT_TRUE(IsValidLocalTimeText("10:30:15"));
  EXPECT_TRUE(IsValidLocalTimeText("1:05 PM"));
  TEngineTimeStamp stamp = 0;
  ASSERT_TRUE(TryLocalTextToDateTime("07/03/2005 10:30", stamp));
  EXPECT_EQ(stamp, MakeTimeStamp(EncodeDate(2005, 3, 7), EncodeTime(10, 30, 0, 0)));
  // The regional reader wants both a date and a time, unlike SqlTextToTimestamp, which fills in
  // the missing part.
  EXPECT_FALSE(IsValidLocalDateTimeText("07/03/2005"));
  EXPECT_FALSE(IsValidLocalDateTimeText("10:30"));
}

// Sets no formats of its own, so it relies on the guards in the tests before it having restored
// the initial ones.
TEST(SqlTextLocal, NeutralFormatsReadSqlLikeDates) {
  TEngineDate date = 0;
  ASSERT_TRUE(TryLocalTextToDate("2005-03-07", date));
  EXPECT_EQ(date, EncodeDate(2005, 3, 7));
}

// ---------------------------------------------------------------- calendar

TEST(SqlTextCalendar, IsoWeeksAndDaysOfWeek) {
  // Days are numbered from Monday = 1 to Sunday = 7.
  EXPECT_EQ(DayOfWeekIso(EncodeDate(2005, 1, 1)), 6);  // Saturday
  EXPECT_EQ(DayOfWeekIso(693594), 6);                  // 30 December 1899, a Saturday
  EXPECT_EQ(DayOfWeekIso(1), 1);                       // 1 January of year 1, a Monday
  EXPECT_EQ(DayOfWeekIso(EncodeDate(2024, 6, 16)), 7);
  EXPECT_EQ(DayOfYear(EncodeDate(2005, 1, 1)), 1);
  EXPECT_EQ(DayOfYear(EncodeDate(2004, 12, 31)), 366);
  EXPECT_EQ(DayOfYear(EncodeDate(2005, 12, 31)), 365);
  // Week 1 is the week that holds 4 January. In 2009 that day is a Sunday, so the week starts on
  // Monday 29 December 2008; in 2005 it is a Tuesday, so the week starts on 3 January.
  EXPECT_EQ(FirstIsoWeekStart(2009), EncodeDate(2008, 12, 29));
  EXPECT_EQ(FirstIsoWeekStart(2005), EncodeDate(2005, 1, 3));
  // Days near New Year can belong to a week of the neighbouring year: 1 January 2005 is a Saturday
  // in week 53 of 2004, and 29 December 2008 is already in week 1 of 2009.
  const struct {
    int y, m, d, week;
  } weeks[] = {{2005, 1, 1, 53},   {2008, 12, 31, 1},  {2008, 12, 29, 1}, {2010, 1, 1, 53}, {2005, 1, 3, 1},
               {2004, 12, 31, 53}, {2015, 12, 31, 53}, {2021, 1, 3, 53},  {1, 1, 1, 1}};
  for (const auto& w : weeks)
    EXPECT_EQ(IsoWeekNumber(EncodeDate(w.y, w.m, w.d)), w.week) << w.y << "-" << w.m << "-" << w.d;
  for (int year = 1990; year <= 2030; ++year) EXPECT_EQ(IsoWeekNumber(EncodeDate(year, 1, 4)), 1) << year;
}

// ---------------------------------------------------------------- LIKE

TEST(SqlTextLike, PatternsWithoutALocale) {
  // "%" stands for a run of characters, possibly empty, and "_" for exactly one. For "abcbc" LIKE
  // "%bc" the first "bc" does not reach the end, so the matcher must go on to the later one. "ab"
  // LIKE "%ab%ab" fails because the two parts can't share characters.
  const struct {
    const char* value;
    const char* pattern;
    bool match;
  } cases[] = {
      {"abc", "a%", true},     {"abc", "%c", true},      {"abc", "_b_", true},
      {"abc", "%", true},      {"abc", "abc%", true},    {"abc", "abc%%", true},
      {"abc", "ab", false},    {"abc", "%d", false},     {"abc", "a_", false},
      {"abc", "abcd%", false}, {"", "%", true},          {"", "", true},
      {"", "_", false},        {"", "%_", false},        {"abc", "ABC", false},
      {"abcbc", "%bc", true},  {"aXbXc", "a%b%c", true}, {"abab", "%ab%ab", true},
      {"ab", "%ab%ab", false}, {"abc", "%%b%%", true},   {"mississippi", "m%iss%ppi", true},
      {"abc", "", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LikeMatch(0, 0, c.value, c.pattern), c.match)
        << "'" << c.value << "' LIKE '" << c.pattern << "'";
}

// The first argument picks the collation, and 0 means a plain comparison without a locale. The
// last check gives the length explicitly so that the zero byte and "zz" are inside the value; if
// they counted, "ab" would not match.
TEST(SqlTextLike, CharactersCompareByTheTablesCollation) {
  const std::string cafe_accent = "caf\xE9";  // café in Windows-1252
  EXPECT_FALSE(LikeMatch(0, 0, cafe_accent, "cafe"));
  EXPECT_TRUE(LikeMatch(0x0C0A, 0, cafe_accent, "cafe"));  // accents are ignored
  EXPECT_FALSE(LikeMatch(0x0C0A, 0, "ABC", "abc"));        // case is not
  // A zero byte ends the texts.
  EXPECT_TRUE(LikeMatch(0, 0, std::string_view("ab\0zz", 5), "ab"));
}

// ---------------------------------------------------------------- text routines

TEST(SqlTextRoutines, TrimmingCharacters) {
  // Only runs at the ends go; the "x" inside "axa" stays. A text made up of that character alone
  // becomes empty.
  const struct {
    const char* text;
    char c;
    const char* both;
    const char* left;
    const char* right;
  } cases[] = {{"xxabcxx", 'x', "abc", "abcxx", "xxabc"},
               {"xxxx", 'x', "", "", ""},
               {"", 'x', "", "", ""},
               {"axa", 'x', "axa", "axa", "axa"}};
  for (const auto& c : cases) {
    // The routines change their argument in place, so each one gets its own copy.
    std::string both = c.text, left = c.text, right = c.text;
    TrimChar(both, c.c);
    TrimLeftChar(left, c.c);
    TrimRightChar(right, c.c);
    EXPECT_EQ(both, c.both);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(right, c.right);
  }
}

TEST(SqlTextRoutines, SearchingCountingAndReplacing) {
  // Positions count from 1, which leaves 0 to mean not found; an empty search text also gives 0.
  EXPECT_EQ(TextPosition("b", "abcb"), 2u);
  EXPECT_EQ(TextPosition("B", "abcb"), 0u);
  EXPECT_EQ(TextPosition("", "abc"), 0u);
  EXPECT_EQ(TextPosition("a", ""), 0u);
  EXPECT_EQ(LastPos("b", "abcb"), 4u);
  EXPECT_EQ(LastPos("z", "abcb"), 0u);
  // Matches don't overlap: the search goes on after the end of a match, so "aaa" holds "aa" once.
  EXPECT_EQ(CountOccurrences("aa", "aaaa"), 2u);
  EXPECT_EQ(CountOccurrences("aa", "aaa"), 1u);
  EXPECT_EQ(CountOccurrences("", "aaa"), 0u);
  // Inserted text is not searched again, so replacing "na" with "na" ends, and "aaaa" gives "bb".
  // An empty search text changes nothing.
  const struct {
    const char* search;
    const char* replacement;
    const char* text;
    const char* result;
  } cases[] = {{"aa", "b", "aaaa", "bb"},        {"a", "xyz", "banana", "bxyznxyznxyz"},
               {"an", "", "banana", "ba"},       {"q", "z", "banana", "banana"},
               {"na", "na", "banana", "banana"}, {"", "z", "abc", "abc"},
               {"abc", "x", "ab", "ab"}};
  for (const auto& c : cases) {
    const std::string result = ReplaceAll(c.search, c.replacement, c.text);
    EXPECT_EQ(result, c.result);
    // The computed length must equal the real one: "banana" with "a" replaced by "xyz" is 6 + 3 *
    // 2 = 12.
    EXPECT_EQ(ReplacedLength(c.search, c.replacement, c.text), result.size());
  }
}

TEST(SqlTextRoutines, QuotesLineBreaksPaddingAndSplitting) {
  // Only the quote named by the first argument is collapsed; a space, used further down, selects
  // both kinds.
  EXPECT_EQ(CollapseDoubledQuotes('\'', "it''s \"\"x\"\""), "it's \"\"x\"\"");
  EXPECT_EQ(CollapseDoubledQuotes('"', "it''s \"\"x\"\""), "it''s \"x\"");
  EXPECT_EQ(CollapseDoubledQuotes(' ', "it''s \"\"x\"\""), "it's \"x\"");
  // Quotes are taken in pairs and the result is not scanned again: four become two, and three
  // become one for the pair plus the one left over.
  EXPECT_EQ(CollapseDoubledQuotes('\'', "''''"), "''");
  EXPECT_EQ(CollapseDoubledQuotes('\'', "'''"), "''");
  EXPECT_EQ(RemoveLineBreaks("a\r\nb\nc\r"), "abc");
  EXPECT_EQ(PadLeft("7", 3, '0'), "007");
  // Padding never shortens a text that is already longer than the width.
  EXPECT_EQ(PadLeft("1234", 3, '0'), "1234");
  EXPECT_EQ(LeftStr("abcdef", 2), "ab");
  EXPECT_EQ(LeftStr("ab", 5), "ab");
  EXPECT_EQ(RightStr("abcdef", 2), "ef");
  EXPECT_EQ(RightStr("ab", 5), "ab");
  // The old entry shows that splitting replaces the list's contents. The double space in the text
  // yields an empty item.
  std::vector<std::string> list{"old"};
  SplitBySpaces("a b  c", list);
  EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "", "c"}));
  std::string text = "key=value=x";
  // The token ends at the first separator, which is removed from the text as well. Without a
  // separator the whole text is the token and nothing remains.
  EXPECT_EQ(CutToken(text, "="), "key");
  EXPECT_EQ(text, "value=x");
  text = "alone";
  EXPECT_EQ(CutToken(text, "="), "alone");
  EXPECT_EQ(text, "");
}

// ---------------------------------------------------------------- rounding

TEST(SqlTextRounding, RoundFloatHalvesAwayFromZero) {
  // 0.49999999999999994 is the double just below 0.5; adding 0.5 to it gives 1.0, so rounding by
  // add-and-floor would wrongly return 1. 4503599627370497 is 2^52 + 1, where doubles have no
  // fraction and adding 0.5 would move the value to the next even number.
  const struct {
    std::uint8_t decimals;
    double value;
    double expected;
  } cases[] = {{0, 2.5, 3},        {0, -1.5, -2},      {0, 2.4999, 2},
               {2, 3.14159, 3.14}, {2, 0, 0},          {0, -2.5, -3},
               {1, 0.05, 0.1},     {2, -1.125, -1.13}, {0, 0.49999999999999994, 0},
               {4, 1e-5, 0},       {255, 1.5, 1.5},    {0, 4503599627370497.0, 4503599627370497.0}};
  for (const auto& c : cases)
    EXPECT_EQ(RoundFloat(c.decimals, c.value), c.expected) << int(c.decimals) << " " << c.value;
}

TEST(SqlTextRounding, RoundFloatNeverOverflows) {
  // Huge values have no fraction at any scale and come back unchanged.
  for (std::uint8_t decimals : {0, 2, 32, 255}) {
    // Scaling 1e300 by 10^32 or 10^255 would give infinity, so the value has to come back without
    // being multiplied out.
    EXPECT_EQ(RoundFloat(decimals, 1e300), 1e300);
    EXPECT_EQ(RoundFloat(decimals, -1e300), -1e300);
    EXPECT_EQ(RoundFloat(decimals, std::numeric_limits<double>::max()), std::numeric_limits<double>::max());
    EXPECT_EQ(RoundFloat(decimals, std::numeric_limits<double>::infinity()),
              std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(RoundFloat(decimals, std::nan(""))));  // NaN stays NaN
  }
  // Above the 64-bit integer maximum of about 9.22e18, so rounding through such an integer would
  // fail here.
  EXPECT_EQ(RoundFloat(0, 9.3e18), 9.3e18);
  EXPECT_EQ(RoundFloat(2, std::numeric_limits<double>::denorm_min()), 0);
}

TEST(SqlTextRounding, RoundCurrencyAndCurrencyArithmetic) {
  EXPECT_EQ(RoundCurrency(3, 12346), 12350);   // 1.2346 -> 1.235
  EXPECT_EQ(RoundCurrency(6, 12346), 12346);   // more than 4 decimals count as 4
  EXPECT_EQ(RoundCurrency(0, -5000), -10000);  // -0.5 -> -1
  EXPECT_EQ(RoundCurrency(0, 4999), 0);
  // Two decimals means steps of 100 units; the remainder of 45 is under half a step, so the value
  // moves toward zero.
  EXPECT_EQ(RoundCurrency(2, -12345), -12300);
  EXPECT_EQ(RoundCurrency(0, 0), 0);
  // The remainder of 4999 is just under half, so a value close to the minimum still rounds inside
  // the range.
  EXPECT_EQ(RoundCurrency(0, -9223372036854770000 - 4999), -9223372036854770000);
  // Rounding up past the ends of the range is an error, not a wrap.
  EXPECT_THROW(RoundCurrency(0, std::numeric_limits<TCurrency>::max()), EConvertError);
  // The last four digits are 5808 here and 5807 for the maximum, both over half, so rounding would
  // need a value outside 64 bits.
  EXPECT_THROW(RoundCurrency(0, std::numeric_limits<TCurrency>::min()), EConvertError);
  // Truncation drops the fraction toward zero for both signs: -1.2345 becomes -1.
  EXPECT_EQ(TruncCurrency(-12345), -10000);
  EXPECT_EQ(TruncCurrency(19999), 10000);
  // The exponent comes first and the currency base second. Exponent 0 gives 1, which is
  // kCurrencyScale units.
  EXPECT_EQ(CurrencyIntPower(0, 123), kCurrencyScale);
  EXPECT_EQ(CurrencyIntPower(3, 100000), 10000000);  // 10^3 = 1000
  EXPECT_EQ(CurrencyIntPower(2, 1000), 100);         // 0.1^2 = 0.01
  EXPECT_THROW(CurrencyIntPower(20, 100000), EConvertError);
  EXPECT_DOUBLE_EQ(FloatIntPower(3, 2.0), 8.0);
  EXPECT_DOUBLE_EQ(FloatIntPower(0, 7.0), 1.0);
}

TEST(SqlTextRounding, ScaledIntegersOfOldTables) {
  // The last decimal digit gives the number of decimals and the digits before it give the value:
  // 12502 is 1250 with 2 decimals, or 12.50. Digits past the fourth decimal round half away from
  // zero, so 123455 is 0.12345 and gives 1235 units.
  const struct {
    std::int64_t scaled;
    TCurrency expected;
  } cases[] = {{12345, 123},       // 0.01234 -> 0.0123
               {12502, 125000},    // 12.50
               {-12502, -125000},  // -12.50
               {12344, 1234},      // 0.1234 with a leading 0
               {1230, 1230000},    // 123 with no decimals
               {6, 0},             // no digits at all
               {99994, 9999},      // 0.9999
               {123455, 1235}};    // 0.12345 -> 0.1235
  for (const auto& c : cases) EXPECT_EQ(ScaledIntToCurrency(c.scaled), c.expected) << c.scaled;
  // Ends in 0, so it is a whole number of about 9.2 * 10^17, which no longer fits once multiplied
  // by 10000.
  EXPECT_THROW(ScaledIntToCurrency(std::numeric_limits<std::int64_t>::max() / 10 * 10), EConvertError);
}

}  // namespace
}  // namespace engine
