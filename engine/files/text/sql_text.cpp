// SQL text forms of numbers and booleans, their validity tests, and the
// conversion error.
#include "engine/files/text/sql_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/files/text/sql_text_internal.h"

namespace engine {

namespace {

// RaiseConvertError fills in the "%s" itself, so these formats do not go through printf and know
// no other placeholder.
constexpr const char* kFloatError = "'%s' is not a valid floating point value";
constexpr const char* kBooleanError = "'%s' is not a valid boolean";

// Only `text` is folded to upper case, so `word` must be given in capitals. Bytes outside a to z
// are compared as they are.
bool EqualsIgnoringAsciiCase(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != word[i]) return false;
  }
  return true;
}

// Blanks are not trimmed, so " True" does not read. `flag` is written only on success.
bool TryReadBoolean(std::string_view text, bool& flag) {
  if (EqualsIgnoringAsciiCase(text, "TRUE")) {
    flag = true;
    return true;
  }
  if (EqualsIgnoringAsciiCase(text, "FALSE")) {
    flag = false;
    return true;
  }
  return false;
}

// The number as a currency value (ten-thousandths), rounded half away from
// zero; false beyond the range. `rounded` tells whether digits were dropped.
bool DecimalToCurrency(const sql_text_detail::TDecimalNumber& number, TCurrency& value, bool& rounded) {
  using U = unsigned __int128;
  constexpr U kLimitPositive = static_cast<U>(std::numeric_limits<std::int64_t>::max());
  // Negative values may go one unit further, as a signed 64-bit integer runs from -2^63 to 2^63 -
  // 1.
  const U limit = number.negative ? kLimitPositive + 1 : kLimitPositive;
  // "12.34567" arrives as digits "1234567" with exponent -5, so scale is -1 and keep is 6: the
  // loop builds 123456, the dropped 7 rounds it up, and 123457 stands for 12.3457.
  const std::int64_t scale = number.exponent + 4;  // value x 10^4 = digits x 10^scale
  const auto& digits = number.digits;
  // Whole part of digits x 10^scale and the first dropped digit.
  std::int64_t keep = static_cast<std::int64_t>(digits.size()) + scale;
  if (keep > 20) return false;  // at least 10^20, far beyond 2^63
  U magnitude = 0;
  // Places past the last digit count as zeros: "5" has keep 5 and becomes 50000.
  for (std::int64_t i = 0; i < keep; ++i) {
    const int digit =
        i < static_cast<std::int64_t>(digits.size()) ? digits[static_cast<std::size_t>(i)] - '0' : 0;
    magnitude = magnitude * 10 + static_cast<U>(digit);
  }
  // With keep 0 the first digit itself decides, so 0.00005 becomes one unit. A negative keep means
  // that a zero comes first among the dropped places, so the result stays 0.
  if (keep >= 0 && keep < static_cast<std::int64_t>(digits.size()) &&
      digits[static_cast<std::size_t>(keep)] >= '5')
    magnitude += 1;
  // Tested after rounding, because the added unit can itself cross the limit.
  if (magnitude > limit) return false;
  // The digits end in a nonzero digit, so any dropped digit makes a change.
  rounded = keep < static_cast<std::int64_t>(digits.size());
  // Negating in unsigned arithmetic lets a magnitude of 2^63 become the lowest value without
  // signed overflow.
  value = number.negative ? static_cast<TCurrency>(0 - static_cast<std::uint64_t>(magnitude))
                          : static_cast<TCurrency>(magnitude);
  return true;
}

}  // namespace

// ---------------------------------------------------------------- errors

void RaiseConvertError(std::string_view format, std::string_view text) {
  std::string message;
  for (std::size_t i = 0; i < format.size(); ++i) {
    // The inserted text is not scanned again, so a "%s" inside it stays as it is.
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
      message.append(text);
      ++i;
    } else {
      message.push_back(format[i]);
    }
  }
  throw EConvertError(message);
}

// ---------------------------------------------------------------- shared readers

namespace sql_text_detail {

// Only the blank character goes; a tab stays and makes the number readers fail. The result points
// into the caller's characters and must not outlive them.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Takes digits alone, with no sign and no blanks, and leaves `value` untouched on failure.
bool ReadUnsigned(std::string_view text, int& value) {
  if (text.empty()) return false;
  std::int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    // Testing after each digit keeps `v` far from overflow however long the text is, and the
    // result fits an int.
    if (v > 999'999'999) return false;
  }
  value = static_cast<int>(v);
  return true;
}

// The number read is digits x 10^exponent, with neither leading nor trailing zeros in the digits.
// "-120.50e1" collects "12050" with two fraction digits and exponent 1; dropping the last zero
// gives "1205" and exponent 2, and taking off the fraction digits leaves exponent 0, so -1205.
bool ParseDecimalNumber(std::string_view text, char decimal_separator, TDecimalNumber& number) {
  if (text.size() > kMaxSqlTextLength) return false;
  std::string_view s = TrimBlanks(text);
  // `number` is reset here and filled step by step, so after a false result its content means
  // nothing.
  number = TDecimalNumber{};
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) number.negative = s[i++] == '-';
  std::string digits;
  std::size_t mantissa_digits = 0;
  std::int64_t fraction_digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    digits.push_back(s[i++]);
    ++mantissa_digits;
  }
  if (i < s.size() && s[i] == decimal_separator) {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      digits.push_back(s[i++]);
      ++mantissa_digits;
      ++fraction_digits;
    }
  }
  // One digit on either side of the separator is enough: ".5" and "5." read, "." and "-" do not.
  if (mantissa_digits == 0) return false;
  std::int64_t exponent = 0;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    bool negative_exponent = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative_exponent = s[i++] == '-';
    std::size_t exponent_digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      // The exponent stops growing once it reaches 100000, which prevents overflow. With at most
      // 255 characters of text, the mantissa cannot bring such an exponent back into range.
      if (exponent < 100'000) exponent = exponent * 10 + (s[i] - '0');
      ++i;
      ++exponent_digits;
    }
    if (exponent_digits == 0) return false;
    if (negative_exponent) exponent = -exponent;
  }
  if (i != s.size()) return false;
  const auto first = digits.find_first_not_of('0');
  number.digits = first == std::string::npos ? std::string() : digits.substr(first);
  // Trailing zeros move into the exponent.
  while (!number.digits.empty() && number.digits.back() == '0') {
    number.digits.pop_back();
    ++exponent;
  }
  number.exponent = exponent - fraction_digits;
  // Zero has one form, empty digits and exponent 0, so "0e500" is not mistaken for a huge number.
  if (number.digits.empty()) number.exponent = 0;
  return true;
}

}  // namespace sql_text_detail

// ---------------------------------------------------------------- numbers

bool TryTextToInt64(std::string_view text, std::int64_t& value) {
  if (text.size() > kMaxSqlTextLength) return false;
  std::string_view s = sql_text_detail::TrimBlanks(text);
  // std::from_chars takes a minus but no plus, so the plus is removed first. Without the second
  // test "+-5" would read as -5.
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (s.empty() || s.front() == '-') return false;
  }
  std::int64_t v = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
  // The end test refuses trailing characters, as in "12a". An empty text fails through the error
  // code.
  if (error != std::errc() || end != s.data() + s.size()) return false;
  value = v;
  return true;
}

bool TryTextToFloat(std::string_view text, char decimal_separator, double& value) {
  sql_text_detail::TDecimalNumber number;
  if (!sql_text_detail::ParseDecimalNumber(text, decimal_separator, number)) return false;
  if (number.digits.empty()) {
    value = number.negative ? -0.0 : 0.0;
    return true;
  }
  // Far outside the double range either way: decide without reading.
  const std::int64_t magnitude = static_cast<std::int64_t>(number.digits.size()) + number.exponent;
  // The value lies from 10^(magnitude - 1) up to 10^magnitude: "1.5e300" has digits "15" and
  // exponent 299, so magnitude 301.
  if (magnitude > 400) return false;
  if (magnitude < -400) {
    value = number.negative ? -0.0 : 0.0;
    return true;
  }
  // Rebuilt without any decimal separator, so the caller's choice no longer matters: "2,5" read
  // with ',' becomes "25e-1".
  const std::string normal = number.digits + "e" + std::to_string(number.exponent);
  double v = 0;
  const auto [end, error] = std::from_chars(normal.data(), normal.data() + normal.size(), v);
  // Overflow and underflow share this error code; the sign of `magnitude` tells them apart.
  if (error == std::errc::result_out_of_range) {
    if (magnitude > 0) return false;  // overflow
    v = 0;                            // underflow
  } else if (error != std::errc() || end != normal.data() + normal.size()) {
    return false;
  }
  value = number.negative ? -v : v;
  return true;
}

bool TryTextToCurrency(std::string_view text, char decimal_separator, TCurrency& value, bool* rounded) {
  sql_text_detail::TDecimalNumber number;
  bool dropped = false;
  if (!sql_text_detail::ParseDecimalNumber(text, decimal_separator, number) ||
      !DecimalToCurrency(number, value, dropped))
    return false;
  if (rounded != nullptr) *rounded = dropped;
  return true;
}

std::string CurrencyToText(TCurrency value, char decimal_separator) {
  const bool negative = value < 0;
  // Unsigned negation also covers the lowest value, whose magnitude has no signed 64-bit form.
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::string text = negative ? "-" : "";
  text += std::to_string(magnitude / kCurrencyScale);
  std::uint64_t fraction = magnitude % kCurrencyScale;
  if (fraction != 0) {
    char digits[8];
    // The leading zeros carry the place value: 10500 splits into 1 and 500, written "0500", and
    // gives "1.05" once the trailing zeros go.
    std::snprintf(digits, sizeof digits, "%04llu", static_cast<unsigned long long>(fraction));
    std::string f = digits;
    while (f.back() == '0') f.pop_back();
    text.push_back(decimal_separator);
    text += f;
  }
  return text;
}

std::string FloatToSqlText(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  // Negative zero also compares equal to 0 and is written without its sign.
  if (value == 0) return "0";
  char raw[40];
  // At 15 digits neighbouring doubles can share one text, so reading it back need not give the
  // identical value: 0.1 + 0.2 is written "0.3".
  std::snprintf(raw, sizeof raw, "%.15G", value);
  // "1.5E-07" -> "1.5E-7", "1E+20" -> "1E20".
  std::string text = raw;
  if (const auto e = text.find('E'); e != std::string::npos) {
    std::string mantissa = text.substr(0, e);
    std::string exponent = text.substr(e + 1);
    std::string sign;
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
      if (exponent[0] == '-') sign = "-";
      exponent.erase(0, 1);
    }
    const auto nz = exponent.find_first_not_of('0');
    exponent = nz == std::string::npos ? "0" : exponent.substr(nz);
    text = mantissa + "E" + sign + exponent;
  }
  return text;
}

double SqlTextToFloat(std::string_view text) {
  double value = 0;
  if (!TryTextToFloat(text, '.', value)) RaiseConvertError(kFloatError, text);
  return value;
}

std::string CurrencyToSqlText(TCurrency value) { return CurrencyToText(value, '.'); }

TCurrency SqlTextToCurrency(std::string_view text) {
  TCurrency value = 0;
  if (!TryTextToCurrency(text, '.', value)) RaiseConvertError(kFloatError, text);
  return value;
}

std::string BooleanToSqlText(bool flag) { return flag ? "True" : "False"; }

bool SqlTextToBoolean(std::string_view text) {
  bool flag = false;
  if (!TryReadBoolean(text, flag)) RaiseConvertError(kBooleanError, text);
  return flag;
}

// ---------------------------------------------------------------- validity tests

namespace {

// The text is read as 64 bits before the limits apply, so "70000" is refused as a word instead of
// wrapping round.
bool IntegerTextInRange(std::string_view text, std::int64_t lowest, std::int64_t highest) {
  std::int64_t value = 0;
  return TryTextToInt64(text, value) && value >= lowest && value <= highest;
}

}  // namespace

bool IsValidWordText(std::string_view text) { return IntegerTextInRange(text, 0, 65535); }
bool IsValidSmallIntText(std::string_view text) { return IntegerTextInRange(text, -32768, 32767); }
bool IsValidIntegerText(std::string_view text) {
  return IntegerTextInRange(text, std::numeric_limits<std::int32_t>::min(),
                            std::numeric_limits<std::int32_t>::max());
}
bool IsValidLargeIntText(std::string_view text) {
  std::int64_t value = 0;
  return TryTextToInt64(text, value);
}
bool IsValidSqlBooleanText(std::string_view text) {
  bool flag = false;
  return TryReadBoolean(text, flag);
}
bool IsValidSqlFloatText(std::string_view text) {
  double value = 0;
  return TryTextToFloat(text, '.', value);
}
// Extra decimals do not make a text invalid, since they are rounded: "1.23456" passes.
bool IsValidSqlCurrencyText(std::string_view text) {
  TCurrency value = 0;
  return TryTextToCurrency(text, '.', value);
}

}  // namespace engine
