// Day numbers, times of day and timestamps: their encoding, the calendar
// routines behind EXTRACT, and their SQL text forms.
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/files/text/collation.h"
#include "engine/files/text/sql_text.h"
#include "engine/files/text/sql_text_internal.h"

namespace engine {

using sql_text_detail::ReadUnsigned;

namespace {

// Leap days included: 400 x 365 + 97, 100 x 365 + 24 and 4 x 365 + 1.
constexpr int kDaysPer400Years = 146'097;
constexpr int kDaysPer100Years = 36'524;
constexpr int kDaysPer4Years = 1'461;

// Days of the years before `year` (year 1 has none before it).
int DaysBeforeYear(int year) {
  const int y = year - 1;
  // Adds one leap day for each fourth year, less the centuries, plus every fourth century. For
  // 2000 that is 729635 + 499 - 19 + 4 = 730119, so 1 January 2000 is day 730120.
  return y * 365 + y / 4 - y / 100 + y / 400;
}

// Counts for a common year; TryEncodeDate adds the leap day for months after February.
constexpr std::array<int, 12> kDaysBeforeMonth = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

constexpr const char* kDateError = "'%s' is not a valid date";
constexpr const char* kTimeError = "'%s' is not a valid time";
constexpr const char* kTimestampError = "'%s' is not a valid date and time";

bool TooLong(std::string_view text) { return text.size() > kMaxSqlTextLength; }

}  // namespace

// ---------------------------------------------------------------- numbers

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return kDays[month - 1] + ((month == 2 && IsLeapYear(year)) ? 1 : 0);
}

bool TryEncodeDate(int year, int month, int day, TEngineDate& date) {
  // DaysInMonth gives 0 for a bad month, so every day fails there. This also keeps the index into
  // kDaysBeforeMonth below within bounds.
  if (year < 1 || year > 9999 || day < 1 || day > DaysInMonth(year, month)) return false;
  date = DaysBeforeYear(year) + kDaysBeforeMonth[month - 1] + ((month > 2 && IsLeapYear(year)) ? 1 : 0) + day;
  return true;
}

TEngineDate EncodeDate(int year, int month, int day) {
  TEngineDate date = 0;
  if (!TryEncodeDate(year, month, day, date)) {
    char text[48];
    std::snprintf(text, sizeof text, "%d-%d-%d", year, month, day);
    RaiseConvertError(kDateError, text);
  }
  return date;
}

// Takes off whole 400-year, 100-year, 4-year and single-year blocks, then walks the months. Day
// 693594 leaves 693593 days: four 400-year blocks reach 1601, two centuries 1801, 24 four-year
// blocks 1897 and two years 1899, with 363 days left. The eleven months before December take 334,
// which gives 30 December.
TDateParts DecodeDate(TEngineDate date) {
  if (date < kMinDateDay || date > kMaxDateDay)
    RaiseConvertError("%s is not a valid day number", std::to_string(date));
  int d = date - 1;  // days since 0001-01-01
  int year = 1 + 400 * (d / kDaysPer400Years);
  d %= kDaysPer400Years;
  int centuries = d / kDaysPer100Years;
  // The last day of a 400-year block divides out as a fifth century, because the fourth one is a
  // day longer. Without the cap it would land in the following year.
  if (centuries == 4) centuries = 3;  // 31 December of a year divisible by 400
  year += 100 * centuries;
  d -= centuries * kDaysPer100Years;
  year += 4 * (d / kDaysPer4Years);
  d %= kDaysPer4Years;
  int years = d / 365;
  // The same effect in a four-year block: its last day is number 1460, and 1460 / 365 is 4.
  if (years == 4) years = 3;  // 31 December of a leap year
  year += years;
  d -= years * 365;
  TDateParts parts{year, 1, 0};
  // `d` is now below the length of the year, so the walk stops in December at the latest.
  while (d >= DaysInMonth(year, parts.month)) {
    d -= DaysInMonth(year, parts.month);
    ++parts.month;
  }
  parts.day = d + 1;
  return parts;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TEngineTime& time) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 ||
      msec > 999)
    return false;
  // 13:05:30.250 is 785 minutes, then 47130 seconds, then 47130250. The largest result, 86399999,
  // fits 32 bits.
  time = ((hour * 60 + minute) * 60 + second) * 1000 + msec;
  return true;
}

TEngineTime EncodeTime(int hour, int minute, int second, int msec) {
  TEngineTime time = 0;
  if (!TryEncodeTime(hour, minute, second, msec, time)) {
    char text[64];
    std::snprintf(text, sizeof text, "%d:%d:%d.%d", hour, minute, second, msec);
    RaiseConvertError(kTimeError, text);
  }
  return time;
}

TTimeParts DecodeTime(TEngineTime time) {
  if (time < 0 || time >= kMSecsPerDay)
    RaiseConvertError("%s is not a valid time of day in milliseconds", std::to_string(time));
  return TTimeParts{time / 3'600'000, time / 60'000 % 60, time / 1000 % 60, time % 1000};
}

TEngineTimeStamp MakeTimeStamp(TEngineDate date, TEngineTime time) {
  // The product is formed as a double because it exceeds 32 bits. It stays exact, since day
  // numbers up to year 9999 give whole numbers well below 2^53.
  return static_cast<double>(date) * kMSecsPerDay + static_cast<double>(time);
}

// `date` and `time` are written only on success.
bool TrySplitTimeStamp(TEngineTimeStamp stamp, TEngineDate& date, TEngineTime& time) {
  constexpr double kLowest = static_cast<double>(kMinDateDay) * kMSecsPerDay;
  constexpr double kBeyond = (static_cast<double>(kMaxDateDay) + 1) * kMSecsPerDay;
  if (!std::isfinite(stamp)) return false;
  const double ms = std::round(stamp);
  // Compared after rounding, so a stamp less than half a millisecond before the end of year 9999
  // can round onto the bound and be refused. The conversion to an integer needs this check first,
  // as an out-of-range double has no defined result there.
  if (ms < kLowest || ms >= kBeyond) return false;
  // Within the range checked above the value is a whole number below 2^49.
  const auto whole = static_cast<std::int64_t>(ms);
  date = static_cast<TEngineDate>(whole / kMSecsPerDay);
  time = static_cast<TEngineTime>(whole % kMSecsPerDay);
  return true;
}

void SplitTimeStamp(TEngineTimeStamp stamp, TEngineDate& date, TEngineTime& time) {
  if (!TrySplitTimeStamp(stamp, date, time)) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", stamp);
    RaiseConvertError("%s is not a valid timestamp", text);
  }
}

// ---------------------------------------------------------------- calendar

int DayOfWeekIso(TEngineDate date) {
  // Day 1 (1 January of year 1) was a Monday.
  const int r = (date - 1) % 7;
  // C++ remainders take the sign of the dividend, so day numbers below 1 need the shift. Day
  // 693594 leaves 5 and gives 6, a Saturday.
  return (r < 0 ? r + 7 : r) + 1;
}

// DecodeDate also does the range check and raises the error for a bad day number.
int DayOfYear(TEngineDate date) { return date - DaysBeforeYear(DecodeDate(date).year); }

// If 1 January falls on Monday to Thursday, its own week is week 1 and may start in December: 2020
// began on a Wednesday, so its week 1 starts on 30 December 2019. Otherwise the next Monday
// counts, as in 2021, which began on a Friday and starts week 1 on 4 January.
TEngineDate FirstIsoWeekStart(int year) {
  const TEngineDate jan1 = DaysBeforeYear(year) + 1;
  const int dow = DayOfWeekIso(jan1);
  // The Monday of the week that holds 4 January.
  return dow <= 4 ? jan1 - (dow - 1) : jan1 + (8 - dow);
}

int IsoWeekNumber(TEngineDate date) {
  const int year = DecodeDate(date).year;
  const TEngineDate next = FirstIsoWeekStart(year + 1);
  const TEngineDate current = FirstIsoWeekStart(year);
  // Days around New Year can belong to the neighbouring year's weeks. 1 January 2021 lies before
  // that year's first Monday, so it counts from 30 December 2019: d is 369, and 369 / 7 rounded up
  // is week 53.
  const TEngineDate base = date >= next ? next : (date >= current ? current : FirstIsoWeekStart(year - 1));
  const int d = date - base + 1;
  return d / 7 + (d % 7 != 0 ? 1 : 0);
}

// ---------------------------------------------------------------- readers

namespace sql_text_detail {

// `time` is set only when the whole text reads. The designators are matched ignoring case, and an
// empty one is never looked for.
bool TryReadTime(std::string_view text, char separator, std::string_view am, std::string_view pm,
                 TEngineTime& time) {
  if (TooLong(text)) return false;
  std::string work(text);
  std::string upper = work;
  // Folding one character at a time keeps both strings the same length, so a position found in
  // `upper` also fits `work`.
  for (char& c : upper) c = UpperCaseChar(c);
  auto find_designator = [&](std::string_view designator) -> std::size_t {
    if (designator.empty()) return std::string::npos;
    std::string up(designator);
    for (char& c : up) c = UpperCaseChar(c);
    return upper.find(up);
  };
  bool twelve_hour = false;
  int offset = 0;
  // The designator is cut out where it first occurs, and the blanks left at the ends are trimmed
  // afterwards. AM is tried first; PM is looked for only when AM is absent.
  if (const auto at = find_designator(am); at != std::string::npos) {
    work.erase(at, am.size());
    twelve_hour = true;
  } else if (const auto pt = find_designator(pm); pt != std::string::npos) {
    work.erase(pt, pm.size());
    twelve_hour = true;
    offset = 12;
  }
  const std::string_view body = sql_text_detail::TrimBlanks(work);
  const auto first = body.find(separator);
  if (first == std::string_view::npos) return false;
  int hour = 0, minute = 0, second = 0, msec = 0;
  if (!ReadUnsigned(body.substr(0, first), hour)) return false;
  const std::string_view rest = body.substr(first + 1);
  if (const auto second_sep = rest.find(separator); second_sep != std::string_view::npos) {
    if (!ReadUnsigned(rest.substr(0, second_sep), minute)) return false;
    const std::string_view tail = rest.substr(second_sep + 1);
    if (const auto dot = tail.find('.'); dot != std::string_view::npos) {
      // The part after the dot is a count and not a decimal fraction: "10:00:00.5" means 5
      // milliseconds.
      if (!ReadUnsigned(tail.substr(0, dot), second) || !ReadUnsigned(tail.substr(dot + 1), msec))
        return false;
    } else if (!ReadUnsigned(tail, second)) {
      return false;
    }
  } else if (!ReadUnsigned(rest, minute)) {
    return false;
  }
  // 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13. "13:00 PM" comes to 25, which
  // TryEncodeTime refuses.
  if (twelve_hour) hour = (hour == 12) ? (offset == 0 ? 0 : 12) : hour + offset;
  return TryEncodeTime(hour, minute, second, msec, time);
}

// `order` needs three characters, one for each field from left to right; any letter other than 'y'
// and 'm' stands for the day. Fields are not trimmed, so a blank beside a number makes the text
// fail.
bool TryReadDate(std::string_view text, char separator, std::string_view order, bool window_short_years,
                 TEngineDate& date) {
  if (TooLong(text)) return false;
  std::string_view fields[3];
  std::string_view rest = text;
  for (int i = 0; i < 2; ++i) {
    const auto at = rest.find(separator);
    if (at == std::string_view::npos) return false;
    fields[i] = rest.substr(0, at);
    rest = rest.substr(at + 1);
  }
  // The last field takes all that remains, so a fourth part fails in ReadUnsigned on the extra
  // separator.
  fields[2] = rest;
  int year = 0, month = 0, day = 0;
  for (int i = 0; i < 3; ++i) {
    int value = 0;
    if (!ReadUnsigned(fields[i], value)) return false;
    switch (order[i]) {
      case 'y':
        year = value;
        // The width of the field decides, not its value: "49" becomes 2049 and "50" becomes 1950,
        // while "0049" stays year 49.
        if (window_short_years && fields[i].size() <= 2) year += value < 50 ? 2000 : 1900;
        break;
      case 'm':
        month = value;
        break;
      default:
        day = value;
        break;
    }
  }
  return TryEncodeDate(year, month, day, date);
}

}  // namespace sql_text_detail

// ---------------------------------------------------------------- SQL text

std::string DateToSqlText(TEngineDate date) {
  const TDateParts p = DecodeDate(date);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", p.year, p.month, p.day);
  return text;
}

TEngineDate SqlTextToDate(std::string_view text) {
  TEngineDate date = 0;
  if (!sql_text_detail::TryReadDate(text, '-', "ymd", false, date)) RaiseConvertError(kDateError, text);
  return date;
}

std::string TimeToSqlText(TEngineTime time) {
  const TTimeParts p = DecodeTime(time);
  char text[24];
  // Milliseconds force the seconds to be written even when these are zero, as in "10:30:00.005",
  // because the reader looks for the dot only after a second separator.
  if (p.msec != 0)
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", p.hour, p.minute, p.second, p.msec);
  else if (p.second != 0)
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", p.hour, p.minute, p.second);
  else
    std::snprintf(text, sizeof text, "%02d:%02d", p.hour, p.minute);
  return text;
}

TEngineTime SqlTextToTime(std::string_view text) {
  TEngineTime time = 0;
  if (!sql_text_detail::TryReadTime(text, ':', "AM", "PM", time)) RaiseConvertError(kTimeError, text);
  return time;
}

std::string TimestampToSqlText(TEngineTimeStamp stamp) {
  TEngineDate date = 0;
  TEngineTime time = 0;
  SplitTimeStamp(stamp, date, time);
  return DateToSqlText(date) + " " + TimeToSqlText(time);
}

namespace {

bool TryReadSqlTimestamp(std::string_view text, TEngineTimeStamp& stamp) {
  if (TooLong(text)) return false;
  // Trimming comes before the search for a blank, or a leading blank would be taken as the split
  // between date and time.
  const std::string_view body = sql_text_detail::TrimBlanks(text);
  TEngineDate date = kDateTimeZeroDay;
  TEngineTime time = 0;
  // The text splits at the first blank, and further blanks before the time are trimmed by
  // TryReadTime. A time alone must therefore hold no blank: "10:30PM" reads, but in "10:30 PM" the
  // first part is tried as a date and fails.
  if (const auto blank = body.find(' '); blank != std::string_view::npos) {
    if (!sql_text_detail::TryReadDate(body.substr(0, blank), '-', "ymd", false, date) ||
        !sql_text_detail::TryReadTime(body.substr(blank + 1), ':', "AM", "PM", time))
      return false;
  } else if (body.find(':') != std::string_view::npos) {
    if (!sql_text_detail::TryReadTime(body, ':', "AM", "PM", time)) return false;
  } else if (!sql_text_detail::TryReadDate(body, '-', "ymd", false, date)) {
    return false;
  }
  stamp = MakeTimeStamp(date, time);
  return true;
}

}  // namespace

TEngineTimeStamp SqlTextToTimestamp(std::string_view text) {
  TEngineTimeStamp stamp = 0;
  if (!TryReadSqlTimestamp(text, stamp)) RaiseConvertError(kTimestampError, text);
  return stamp;
}

bool SqlTextToDateTimeBuffer(std::uint8_t* buffer, std::size_t size, TEngineDataType data_type) {
  std::size_t width = 0;
  switch (data_type) {
    case dtDate:
    case dtTime:
      width = 4;
      break;
    case dtTimeStamp:
      width = 8;
      break;
    default:
      return true;
  }
  if (buffer == nullptr || size < width) return false;
  const auto* chars = reinterpret_cast<const char*>(buffer);
  // The text is copied first because the binary form overwrites the same bytes. strnlen stops at
  // `size` when there is no zero byte.
  const std::string text(chars, ::strnlen(chars, size));
  bool ok = false;
  std::int32_t whole = 0;
  double stamp = MakeTimeStamp(kDateTimeZeroDay, 0);
  if (data_type == dtDate) {
    // TryReadDate works directly on `whole`, which is possible because TEngineDate is the same
    // 32-bit type; the time branch does likewise.
    whole = kDateTimeZeroDay;
    ok = sql_text_detail::TryReadDate(text, '-', "ymd", false, whole);
    if (!ok) whole = kDateTimeZeroDay;
  } else if (data_type == dtTime) {
    ok = sql_text_detail::TryReadTime(text, ':', "AM", "PM", whole);
    if (!ok) whole = 0;
  } else {
    ok = TryReadSqlTimestamp(text, stamp);
    if (!ok) stamp = MakeTimeStamp(kDateTimeZeroDay, 0);
  }
  // Copied as bytes, since the buffer need not be aligned for an integer or a double. This also
  // happens after a failed read, so the text is replaced either way.
  if (width == 4)
    std::memcpy(buffer, &whole, 4);
  else
    std::memcpy(buffer, &stamp, 8);
  return ok;
}

bool IsValidSqlDateText(std::string_view text) {
  TEngineDate date = 0;
  return sql_text_detail::TryReadDate(text, '-', "ymd", false, date);
}

bool IsValidSqlTimeText(std::string_view text) {
  TEngineTime time = 0;
  return sql_text_detail::TryReadTime(text, ':', "AM", "PM", time);
}

// Shares its reader with SqlTextToTimestamp, so a text passes here exactly when that conversion
// does not raise an error over it.
bool IsValidSqlTimestampText(std::string_view text) {
  TEngineTimeStamp stamp = 0;
  return TryReadSqlTimestamp(text, stamp);
}

}  // namespace engine
