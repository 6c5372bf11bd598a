// Display texts of numbers and dates (FormatFloat, FormatDateTime) and the
// regional readers the fields use.
#include "engine/sql/datasets/display_format.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/files/string_warnings.h"
#include "engine/files/text/collation.h"

namespace engine {
namespace {

// |value| as integer digits (no leading zeros, empty for zero) and exactly
// `decimals` fraction digits, rounded half away from zero on the value's
// 15-significant-digit decimal form (so 2.675 shows as 2.68, as written).
void SplitDigits(double value, int decimals, std::string& int_part, std::string& frac_part) {
  char buf[64];
  // Gives one digit, a point and 14 more digits: 2.675 becomes 2.67500000000000e+00, so the digits
  // are 267500000000000 and `point` is 1.
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
  std::string digits(1, buf[0]);
  digits.append(buf + 2, 14);
  int point = std::atoi(std::strchr(buf, 'e') + 1) + 1;  // digits before the decimal point
  if (std::fabs(value) == 0.0) point = 1;
  // The number of digits that survive. For 2.675 with 2 decimals it is 3: the next digit is 5, so
  // 267 becomes 268.
  const int keep = point + decimals;
  // The value is too small to round up to the last decimal: 0.0004 with 2 decimals has `point` -3
  // and `keep` -1.
  if (keep < 0) {
    digits.clear();
  } else if (keep < static_cast<int>(digits.size())) {
    const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (up) {
      int i = keep - 1;
      while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') digits[static_cast<std::size_t>(i--)] = '0';
      if (i >= 0) {
        ++digits[static_cast<std::size_t>(i)];
      } else {
        // The carry ran through all kept digits: 9.995 with 2 decimals goes from 999 to 000 to
        // 1000, and `point` moves to 2, giving 10 and 00. It also serves `keep` 0, where 0.006
        // becomes 0.01.
        digits.insert(digits.begin(), '1');
        ++point;
      }
    }
  }
  // Place the digits around the decimal point.
  int_part.clear();
  frac_part.clear();
  for (int i = 0; i < point; ++i)
    int_part += i < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(i)] : '0';
  // Positions before the first digit or after the last one are filled with zeros, so a negative
  // `point` yields the zeros that follow the decimal point.
  for (int i = point; i < point + decimals; ++i)
    frac_part += (i >= 0 && i < static_cast<int>(digits.size())) ? digits[static_cast<std::size_t>(i)] : '0';
  const std::size_t first = int_part.find_first_not_of('0');
  int_part = first == std::string::npos ? std::string() : int_part.substr(first);
}

// A semicolon inside quotes does not separate. The quotes stay in the sections because
// FormatSection interprets them again, and the result has at least one section, even if empty.
std::vector<std::string> SplitSections(std::string_view format) {
  std::vector<std::string> sections(1);
  char quote = 0;
  for (char c : format) {
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ';') {
      sections.emplace_back();
      continue;
    }
    sections.back() += c;
  }
  return sections;
}

// Formats |value| with one section (no section separators left).
std::string FormatSection(const std::string& section, double value, bool with_sign) {
  // Works in two passes. The first counts placeholders and finds the span they cover; then the
  // number is built and put in place of that span. "$ #,##0.00 net" has at least 1 integer digit
  // and exactly 2 decimals, with the text on both sides kept.
  const TLocaleFormatSettings settings = CurrentFormatSettings();
  // Pass 1: the shape of the number.
  int int_digits = 0, int_min = 0, dec_digits = 0, dec_min = 0, exp_digits = 0;
  bool thousands = false, in_decimals = false, seen_zero = false, scientific = false;
  char exp_char = 'E', exp_sign = '+';
  std::size_t first_ph = std::string::npos, last_ph = 0;
  char quote = 0;
  for (std::size_t i = 0; i < section.size(); ++i) {
    const char c = section[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      continue;
    }
    // An E is an exponent only after a placeholder and directly before a sign; otherwise it is
    // ordinary text. The zeros that follow it set the minimum exponent width and are not counted
    // as digits.
    const bool exp_here = (c == 'E' || c == 'e') && i + 1 < section.size() &&
                          (section[i + 1] == '+' || section[i + 1] == '-') && !scientific && first_ph != std::string::npos;
    if (exp_here) {
      scientific = true;
      exp_char = c;
      exp_sign = section[i + 1];
      ++i;
      while (i + 1 < section.size() && section[i + 1] == '0') {
        ++exp_digits;
        ++i;
      }
      last_ph = i;
      continue;
    }
    if (c == '0' || c == '#') {
      if (first_ph == std::string::npos) first_ph = i;
      last_ph = i;
      if (in_decimals) {
        ++dec_digits;
        // Decimals up to the last 0 are fixed and later # ones optional: "0.0#0#" shows 1.5 with
        // three decimals.
        if (c == '0') dec_min = dec_digits;
      } else {
        ++int_digits;
        if (c == '0') seen_zero = true;
        // After the first 0, each further integer placeholder counts as required, so "#0##" gives
        // at least three digits.
        if (seen_zero) ++int_min;
      }
    } else if (c == '.') {
      if (!in_decimals) {
        in_decimals = true;
        if (first_ph == std::string::npos) first_ph = i;
        last_ph = i;
      }
    } else if (c == ',' && !in_decimals && first_ph != std::string::npos) {
      thousands = true;
    }
  }

  // The number itself.
  std::string number;
  const bool has_digits = first_ph != std::string::npos;
  double magnitude = std::fabs(value);
  int exponent = 0;
  // Zero keeps exponent 0, as its logarithm is not finite.
  if (scientific && magnitude != 0.0) {
    // Leaves as many digits before the point as the section has integer placeholders: 12345 with
    // "00.0E+0" gets exponent 3 and shows as 12.3E+3.
    exponent = static_cast<int>(std::floor(std::log10(magnitude))) - (std::max(int_digits, 1) - 1);
    magnitude /= std::pow(10.0, exponent);
  }
  std::string int_part, frac_part;
  SplitDigits(magnitude, dec_digits, int_part, frac_part);
  if (scientific && int_part.size() > static_cast<std::size_t>(std::max(int_digits, 1))) {
    ++exponent;  // rounding carried into one more digit (9.99 -> 10.0)
    SplitDigits(magnitude / 10.0, dec_digits, int_part, frac_part);
  }
  while (static_cast<int>(int_part.size()) < int_min) int_part.insert(int_part.begin(), '0');
  // Comes after the zero padding so that added zeros are grouped too: 12 with "0,000" gives 0012
  // and then 0 and 012 around the separator. Going from right to left keeps the remaining
  // positions valid.
  if (thousands && settings.ThousandSeparator != 0) {
    for (int i = static_cast<int>(int_part.size()) - 3; i > 0; i -= 3)
      int_part.insert(static_cast<std::size_t>(i), 1, settings.ThousandSeparator);
  }
  while (static_cast<int>(frac_part.size()) > dec_min && frac_part.back() == '0') frac_part.pop_back();
  const bool is_zero = int_part.find_first_not_of("0") == std::string::npos &&
                       frac_part.find_first_not_of('0') == std::string::npos;
  // The sign depends on the digits shown: -0.001 with "0.00" gives plain zero without a minus.
  if (with_sign && value < 0 && !is_zero) number += '-';
  number += int_part;
  // When all optional decimals were dropped the separator goes as well: 5 with "0.##" shows as 5.
  if (!frac_part.empty()) number += settings.DecimalSeparator + frac_part;
  if (scientific) {
    number += exp_char;
    if (exponent < 0) number += '-';
    else if (exp_sign == '+') number += '+';
    std::string e = std::to_string(std::abs(exponent));
    while (static_cast<int>(e.size()) < exp_digits) e.insert(e.begin(), '0');
    number += e;
  }

  // Literal text around the digits.
  std::string out;
  // Copies section text without its quotes. Both parts can start unquoted, because the first pass
  // ignores placeholders inside quotes.
  auto literal = [&](std::size_t from, std::size_t to) {
    char q = 0;
    for (std::size_t i = from; i < to; ++i) {
      const char c = section[i];
      if (q != 0) {
        if (c == q) q = 0;
        else out += c;
      } else if (c == '"' || c == '\'') {
        q = c;
      } else {
        out += c;
      }
    }
  };
  if (!has_digits) {  // a section of text alone ("'cero'")
    literal(0, section.size());
    return out;
  }
  // Text between the first and last placeholder is not copied: 12345 with "000-00" gives 12345.
  literal(0, first_ph);
  out += number;
  literal(last_ph + 1, section.size());
  return out;
}

// Pads with zeros but never cuts: 12 at width 1 stays 12.
void AppendPadded(std::string& out, int value, int width) {
  std::string s = std::to_string(value);
  while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
  out += s;
}

}  // namespace

std::string FloatToText(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", value);
  std::string text = buf;
  const std::size_t e = text.find('e');
  if (e != std::string::npos) {
    std::string mantissa = text.substr(0, e);
    // Reading the exponent as a number drops its plus sign and leading zeros: 1e+20 becomes 1E20
    // and 1e-05 becomes 1E-5.
    const int exponent = std::atoi(text.c_str() + e + 1);
    text = mantissa + "E" + std::to_string(exponent);
  }
  const char separator = CurrentFormatSettings().DecimalSeparator;
  for (char& c : text)
    if (c == '.') c = separator;
  return text;
}

bool TextToFloat(std::string_view text, double& value) {
  return TryTextToFloat(text, CurrentFormatSettings().DecimalSeparator, value);
}

// A time field accepts only a time. The other types try a date alone first; a date-time field then
// tries date with time, and last a time alone, which falls on day 0. On failure `value` is left
// untouched.
bool TextToDateTime(std::string_view text, TFieldType type, TDateTime& value) {
  TEngineDate date = 0;
  TEngineTime time = 0;
  TEngineTimeStamp stamp = 0;
  if (type == TFieldType::ftTime) {
    if (!TryLocalTextToTime(text, time)) return false;
    value = EngineTimeToDateTime(time);
    return true;
  }
  if (TryLocalTextToDate(text, date)) {
    value = EngineDateToDateTime(date);
    return true;
  }
  if (type == TFieldType::ftDateTime) {
    if (TryLocalTextToDateTime(text, stamp)) {
      value = EngineTimeStampToDateTime(stamp);
      return true;
    }
    if (TryLocalTextToTime(text, time)) {
      value = EngineTimeToDateTime(time);
      return true;
    }
  }
  return false;
}

std::string FormatFloat(std::string_view format, double value) {
  // NaN and the infinities have no decimal digits for SplitDigits to place, so they bypass the
  // sections.
  if (format.empty() || std::isnan(value) || std::isinf(value)) return FloatToText(value);
  const std::vector<std::string> sections = SplitSections(format);
  // The zero section applies to a value that shows as zero in the first.
  if (sections.size() >= 3 && !sections[2].empty()) {
    const std::string first = FormatSection(sections[0], value, false);
    bool zero = true;
    for (char c : first)
      if (c >= '1' && c <= '9') zero = false;
    // Tested before the negative section, so -0.001 with "0.00;(0.00);'none'" shows none and not
    // (0.00).
    if (zero) return FormatSection(sections[2], value, false);
  }
  // The negative section gets no automatic minus, since it supplies its own marking: -2.5 with
  // "0.00;(0.00)" shows as (2.50). If it is missing or empty, the first section is used with a
  // minus.
  if (value < 0 && sections.size() >= 2 && !sections[1].empty()) return FormatSection(sections[1], value, false);
  return FormatSection(sections[0], value, true);
}

// (Its " " + text trips the compiler's false -Wrestrict, string_warnings.h.)
GARVENTO_STRING_RESTRICT_OFF
std::string FormatDateTime(std::string_view format, TDateTime value) {
  const TLocaleFormatSettings settings = CurrentFormatSettings();
  TEngineDate day = DateTimeToEngineDate(value);
  TEngineTime ms = DateTimeToEngineTime(value);
  // Days outside the calendar range cannot be decoded, so the value is shown as a plain number.
  if (day < kMinDateDay || day > kMaxDateDay) return FloatToText(value);
  const TDateParts date = DecodeDate(day);
  const TTimeParts time = DecodeTime(ms);
  const int weekday = DayOfWeekIso(day) % 7;  // Sunday 0
  std::string out;
  bool last_was_hour = false;
  // With an am/pm marker the hours run 1 to 12.
  std::string lowered(format);
  for (char& ch : lowered) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  // Found before the main loop because the marker usually follows the hours it affects. Hour 0
  // then shows as 12 and 13 as 1.
  const bool twelve_hour = lowered.find("am/pm") != std::string::npos;
  const int hour = twelve_hour ? (time.hour % 12 == 0 ? 12 : time.hour % 12) : time.hour;
  std::size_t i = 0;
  // Length of the run of one letter from `i`, in either case; `c` must be lower case.
  auto count = [&](char c) {
    std::size_t n = 0;
    while (i + n < format.size() && std::tolower(static_cast<unsigned char>(format[i + n])) == c) ++n;
    return n;
  };
  while (i < format.size()) {
    const char c = format[i];
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c == '"' || c == '\'') {
      const std::size_t end = format.find(c, i + 1);
      // An unclosed quote takes the rest of the format as text.
      const std::size_t stop = end == std::string_view::npos ? format.size() : end;
      out.append(format.substr(i + 1, stop - i - 1));
      i = stop + 1;
      continue;
    }
    if (lower == 'a' && (format.substr(i, 5) == "am/pm" || format.substr(i, 5) == "AM/PM")) {
      const bool pm = time.hour >= 12;
      out += format[i] == 'a' ? (pm ? "pm" : "am") : (pm ? "PM" : "AM");
      i += 5;
      continue;
    }
    std::size_t n = 1;
    switch (lower) {
      case 'c':
        // Both parts recurse with the regional formats, which must not contain "c" themselves or
        // the calls would not end. At midnight the time is left out.
        out += FormatDateTime(settings.ShortDateFormat, value);
        if (ms != 0) out += " " + FormatDateTime(settings.LongTimeFormat, value);
        break;
      case 'd':
        n = count('d');
        if (n == 1) AppendPadded(out, date.day, 1);
        else if (n == 2) AppendPadded(out, date.day, 2);
        else if (n == 3) out += settings.ShortDayNames[static_cast<std::size_t>(weekday)];
        else out += settings.LongDayNames[static_cast<std::size_t>(weekday)];
        // Only four letters are consumed: "ddddd" gives the long day name and then the day number.
        n = std::min<std::size_t>(n, 4);
        break;
      case 'm':
        n = std::min<std::size_t>(count('m'), 4);
        // One or two m mean minutes right after the hours, as in "hh:mm", and the month elsewhere,
        // as in "dd/mm".
        if (last_was_hour && n <= 2) AppendPadded(out, time.minute, static_cast<int>(n));
        else if (n <= 2) AppendPadded(out, date.month, static_cast<int>(n));
        else if (n == 3) out += settings.ShortMonthNames[static_cast<std::size_t>(date.month - 1)];
        else out += settings.LongMonthNames[static_cast<std::size_t>(date.month - 1)];
        break;
      case 'y':
        n = count('y');
        // Up to two y give the last two digits, so 2005 shows as 05; three or more give four
        // digits.
        if (n <= 2) AppendPadded(out, date.year % 100, 2);
        else AppendPadded(out, date.year, 4);
        break;
      case 'h':
        n = std::min<std::size_t>(count('h'), 2);
        AppendPadded(out, hour, static_cast<int>(n));
        break;
      case 'n':
        n = std::min<std::size_t>(count('n'), 2);
        AppendPadded(out, time.minute, static_cast<int>(n));
        break;
      case 's':
        n = std::min<std::size_t>(count('s'), 2);
        AppendPadded(out, time.second, static_cast<int>(n));
        break;
      case 'z':
        n = count('z');
        // 7 milliseconds show as 007 from three z on, otherwise as 7.
        AppendPadded(out, time.msec, n >= 3 ? 3 : 1);
        break;
      case '/':
        out += settings.DateSeparator;
        break;
      case ':':
        out += settings.TimeSeparator;
        break;
      default:
        out += c;
        break;
    }
    // Spaces and colons keep the flag. Quoted text and the am/pm marker continue the loop before
    // this step, so in "hh'h'mm" the m still means minutes.
    if (lower == 'h') last_was_hour = true;
    else if (lower != ' ' && lower != ':') last_was_hour = false;
    i += n;
  }
  return out;
}
GARVENTO_STRING_RESTRICT_ON

}  // namespace engine
