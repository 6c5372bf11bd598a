// SQL text forms of values and the small value routines of the expression
// evaluator.
//
// The engine writes and reads dates, times, timestamps, booleans, floats and
// currency in one text form that does not depend on regional settings:
//   date       yyyy-mm-dd (read as three decimal integers, no width rules)
//   time       hh:mm, hh:mm:ss or hh:mm:ss.zzz on the 24-hour clock; seconds
//              only when seconds or milliseconds are not zero, milliseconds
//              (always three digits) only when they are not zero; read with
//              an optional AM or PM, the part after "." as a count of
//              milliseconds
//   timestamp  date, one blank, time
//   boolean    True / False (read ignoring case)
//   float      up to 15 significant digits, "." as decimal point
//   currency   up to 4 decimals, "." as decimal point, no thousand separators
//
// Binary forms: a date is the day number (1 January of year 1 is day 1,
// 30 December 1899 day 693594), a time the milliseconds since midnight, a
// timestamp the milliseconds day * 86400000 + time as a double, currency a
// 64-bit count of ten-thousandths.
//
// Readers raise EConvertError (not an engine error) with the offending text
// in the message; the IsValid... tests never raise. Texts longer than 255
// characters never convert. Engine texts are Windows-1252 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/types.h"

namespace engine {

// ---------------------------------------------------------------- errors

// A text that does not read as the wanted value, or a value that has no text
// or binary form (out of range). Not an engine error: callers to whom a
// failed conversion is an ordinary outcome catch it.
class EConvertError : public std::runtime_error {
 public:
  explicit EConvertError(const std::string& message) : std::runtime_error(message) {}
};

// Raises EConvertError with `format`, every "%s" replaced by `text`.
[[noreturn]] void RaiseConvertError(std::string_view format, std::string_view text);

inline constexpr std::size_t kMaxSqlTextLength = 255;

// ---------------------------------------------------------------- binary forms

using TEngineDate = std::int32_t;  // day number, 1 January of year 1 = 1
using TEngineTime = std::int32_t;  // milliseconds since midnight
using TEngineTimeStamp = double;   // day * kMSecsPerDay + time
using TCurrency = std::int64_t;    // ten-thousandths

inline constexpr std::int32_t kMSecsPerDay = 86'400'000;
inline constexpr TEngineDate kMinDateDay = 1;             // 0001-01-01
inline constexpr TEngineDate kMaxDateDay = 3'652'059;     // 9999-12-31
inline constexpr TEngineDate kDateTimeZeroDay = 693'594;  // 1899-12-30, the date of a time alone
inline constexpr TCurrency kCurrencyScale = 10'000;

struct TDateParts {
  int year = 0;
  int month = 0;
  int day = 0;
  bool operator==(const TDateParts&) const = default;
};

struct TTimeParts {
  int hour = 0;
  int minute = 0;
  int second = 0;
  int msec = 0;
  bool operator==(const TTimeParts&) const = default;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);  // 0 for a month outside 1..12

// False when the date does not exist (years 1 to 9999).
bool TryEncodeDate(int year, int month, int day, TEngineDate& date);
// EConvertError when the date does not exist.
TEngineDate EncodeDate(int year, int month, int day);
// EConvertError for a day number outside kMinDateDay..kMaxDateDay.
TDateParts DecodeDate(TEngineDate date);

bool TryEncodeTime(int hour, int minute, int second, int msec, TEngineTime& time);
TEngineTime EncodeTime(int hour, int minute, int second, int msec);
// EConvertError outside 0..kMSecsPerDay-1.
TTimeParts DecodeTime(TEngineTime time);

TEngineTimeStamp MakeTimeStamp(TEngineDate date, TEngineTime time);
// Splits a timestamp (rounded to whole milliseconds) into its day and time of
// day. False for NaN, infinities and timestamps outside years 1 to 9999.
bool TrySplitTimeStamp(TEngineTimeStamp stamp, TEngineDate& date, TEngineTime& time);
// EConvertError where TrySplitTimeStamp gives false.
void SplitTimeStamp(TEngineTimeStamp stamp, TEngineDate& date, TEngineTime& time);

// ---------------------------------------------------------------- SQL text conversions

// The writers raise EConvertError for a value outside its type's valid
// range (a day number outside years 1 to 9999, a time outside one day).
std::string DateToSqlText(TEngineDate date);
TEngineDate SqlTextToDate(std::string_view text);  // "'%s' is not a valid date"

std::string TimeToSqlText(TEngineTime time);
TEngineTime SqlTextToTime(std::string_view text);  // "'%s' is not a valid time"

std::string TimestampToSqlText(TEngineTimeStamp stamp);
// A text with a blank is date and time; without a blank, a text with ":" is a
// time alone (placed on 30 December 1899) and any other a date at midnight.
// Blanks around the whole text are ignored. "'%s' is not a valid date and time".
TEngineTimeStamp SqlTextToTimestamp(std::string_view text);

std::string BooleanToSqlText(bool flag);
bool SqlTextToBoolean(std::string_view text);  // "'%s' is not a valid boolean"

// NaN and infinities are written "NAN", "INF" and "-INF"; no reader accepts
// them back.
std::string FloatToSqlText(double value);
// Optional blanks around, optional sign, digits with an optional "." part,
// optional exponent. A magnitude beyond the double range does not read; one
// below it reads as zero. "'%s' is not a valid floating point value".
double SqlTextToFloat(std::string_view text);

std::string CurrencyToSqlText(TCurrency value);
// The number syntax of SqlTextToFloat, rounded half away from zero to four
// decimals; a value beyond the currency range does not read.
TCurrency SqlTextToCurrency(std::string_view text);

// The same number forms with another decimal separator (the regional ones).
// `rounded`, when given, tells whether digits beyond four decimals were
// rounded away.
std::string CurrencyToText(TCurrency value, char decimal_separator);
bool TryTextToCurrency(std::string_view text, char decimal_separator, TCurrency& value,
                       bool* rounded = nullptr);
bool TryTextToFloat(std::string_view text, char decimal_separator, double& value);

// Decimal integers: optional blanks around, optional sign, digits; false when
// the text is not such an integer or is out of the 64-bit range.
bool TryTextToInt64(std::string_view text, std::int64_t& value);

// The buffer (of `size` bytes) holds a zero-terminated SQL date (dtDate),
// time (dtTime) or timestamp (dtTimeStamp) text, which is overwritten in
// place by the binary form (4, 4 or 8 bytes). When the text does not read,
// the binary form of 30 December 1899 midnight is written and the result is
// false. Other types leave the buffer as it is and give true. A buffer too
// small for the binary form gives false and is left as it is.
bool SqlTextToDateTimeBuffer(std::uint8_t* buffer, std::size_t size, TEngineDataType data_type);

// ---------------------------------------------------------------- validity tests

bool IsValidWordText(std::string_view text);      // 0 to 65535
bool IsValidSmallIntText(std::string_view text);  // -32768 to 32767
bool IsValidIntegerText(std::string_view text);   // signed 32-bit
bool IsValidLargeIntText(std::string_view text);  // signed 64-bit
bool IsValidSqlBooleanText(std::string_view text);
bool IsValidSqlFloatText(std::string_view text);
bool IsValidSqlCurrencyText(std::string_view text);
bool IsValidSqlDateText(std::string_view text);
bool IsValidSqlTimeText(std::string_view text);
bool IsValidSqlTimestampText(std::string_view text);

// ---------------------------------------------------------------- regional forms

// Readers of the process's current regional formats (CurrentFormatSettings):
// a date is three numbers split by the date separator in the order of the
// short date format (a year of one or two digits is taken as 1950 to 2049);
// a time is hours, minutes, optional seconds and optional "." milliseconds
// split by the time separator, with an optional AM or PM designator; a date
// and time is a date, blanks, and a time; numbers use the decimal separator.
bool TryLocalTextToDate(std::string_view text, TEngineDate& date);
bool TryLocalTextToTime(std::string_view text, TEngineTime& time);
bool TryLocalTextToDateTime(std::string_view text, TEngineTimeStamp& stamp);
bool IsValidLocalDateText(std::string_view text);
bool IsValidLocalTimeText(std::string_view text);
bool IsValidLocalDateTimeText(std::string_view text);

// ---------------------------------------------------------------- calendar

// Date arguments are day numbers; callers pass the date part of a timestamp.
// EConvertError for a day number outside years 1 to 9999.
int DayOfWeekIso(TEngineDate date);  // Monday 1 to Sunday 7
int DayOfYear(TEngineDate date);     // 1 for 1 January
// The Monday that starts ISO week 1 of the year.
TEngineDate FirstIsoWeekStart(int year);
int IsoWeekNumber(TEngineDate date);  // 1 to 53

// ---------------------------------------------------------------- pattern match

// SQL LIKE: "%" any run of characters (also none), "_" one character, any
// other pattern character one character equal by CompareCharLocale (the
// table's collation, case-sensitive; bytes without a language). No escape
// character. The texts end at their first zero byte.
bool LikeMatch(std::uint16_t language_id, std::uint16_t sort_id, std::string_view value,
               std::string_view pattern);

// ---------------------------------------------------------------- text routines

// Remove every `c` from both ends, from the start, or from the end.
void TrimChar(std::string& text, char c);
void TrimLeftChar(std::string& text, char c);
void TrimRightChar(std::string& text, char c);

// 1-based place of the first occurrence of `part` in `text`, case-sensitive;
// 0 when absent or when either is empty.
std::size_t TextPosition(std::string_view part, std::string_view text);
// Non-overlapping occurrences, searching on after each; 0 for an empty part.
std::size_t CountOccurrences(std::string_view part, std::string_view text);
// The length of ReplaceAll's result.
std::size_t ReplacedLength(std::string_view search, std::string_view replacement, std::string_view text);
// Every non-overlapping occurrence of `search`, left to right, replaced; an
// empty search, or one equal to the replacement, gives a plain copy.
std::string ReplaceAll(std::string_view search, std::string_view replacement, std::string_view text);

// Every pair of the quote character becomes one: with "'" single quotes, with
// '"' double quotes, with any other character both kinds.
std::string CollapseDoubledQuotes(char quote, std::string_view text);
// Without carriage returns and line feeds.
std::string RemoveLineBreaks(std::string_view text);
// `c` put in front until the text has `width` characters.
std::string PadLeft(std::string_view text, std::size_t width, char c);
std::string LeftStr(std::string_view text, std::size_t count);
std::string RightStr(std::string_view text, std::size_t count);
// 1-based place of the last occurrence of `part`, 0 when absent or empty.
std::size_t LastPos(std::string_view part, std::string_view text);
// The parts between single blanks, in order (two blanks give an empty part).
void SplitBySpaces(std::string_view text, std::vector<std::string>& list);
// The part of `text` before the first `separator`; `text` keeps what follows
// the separator. Without a separator the whole text is the token and `text`
// becomes empty.
std::string CutToken(std::string& text, std::string_view separator);

// ---------------------------------------------------------------- rounding and currency

// Half away from zero to `decimals` places. Never overflows: a value too
// large to have a fraction at that scale comes back unchanged, and so do
// NaN (stays NaN), infinities and zero.
double RoundFloat(std::uint8_t decimals, double value);
// Half away from zero to `decimals` places (above 4 count as 4).
// EConvertError when rounding up leaves the currency range.
TCurrency RoundCurrency(int decimals, TCurrency value);
// `base` multiplied by itself `exponent` times (1 for exponent 0).
double FloatIntPower(int exponent, double base);
// The same in currency arithmetic; EConvertError when it leaves the range.
TCurrency CurrencyIntPower(int exponent, TCurrency base);
// Whole units (the fraction dropped toward zero).
TCurrency TruncCurrency(TCurrency value);
// An old-format scaled integer: the last decimal digit is the number of
// decimals of the other digits (12345 is 0.01234 and reads as 0.0123;
// 12502 is 12.50). EConvertError when the value leaves the currency range.
TCurrency ScaledIntToCurrency(std::int64_t value);

}  // namespace engine
