// Rounding of floats and currency values, integer powers, and the scaled
// integers of old table formats.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/files/string_warnings.h"
#include "engine/files/text/sql_text.h"

namespace engine {

namespace {

constexpr TCurrency kPowersOfTen[] = {1, 10, 100, 1000, 10000};

[[noreturn]] void RaiseCurrencyOverflow(const std::string& what) {
  RaiseConvertError("%s is out of the currency range", what);
}

}  // namespace

double RoundFloat(std::uint8_t decimals, double value) {
  if (value == 0 || !std::isfinite(value)) return value;
  // The scaled value is held in the 64-bit mantissa of long double, where
  // 10^255 is representable and no double times it overflows; nothing here
  // is ever cast to an integer type.
  const long double scale = std::pow(10.0L, static_cast<long double>(decimals));
  const long double scaled = static_cast<long double>(value) * scale;
  // At this magnitude the scaled value has no fraction left to round.
  if (std::fabs(scaled) >= 9.223372036854775808e18L) return value;
  const long double whole = std::trunc(value > 0 ? scaled + 0.5L : scaled - 0.5L);
  // Both exact as doubles: one correctly rounded division gives the nearest
  // double to the decimal result (3.14, not a neighbour of it).
  if (decimals <= 22 && std::fabs(whole) < 9007199254740992.0L)
    return static_cast<double>(whole) / static_cast<double>(scale);
  return static_cast<double>(whole / scale);
}

TCurrency RoundCurrency(int decimals, TCurrency value) {
  if (decimals < 0) decimals = 0;
  if (decimals >= 4 || value == 0) return value;
  const TCurrency unit = kPowersOfTen[4 - decimals];
  TCurrency whole = value / unit;  // toward zero
  const TCurrency rest = value % unit;
  if (rest >= unit - rest && rest > 0) ++whole;
  if (-rest >= unit + rest && rest < 0) --whole;
  if (whole > std::numeric_limits<TCurrency>::max() / unit ||
      whole < std::numeric_limits<TCurrency>::min() / unit)
    RaiseCurrencyOverflow(CurrencyToSqlText(value) + " rounded");
  return whole * unit;
}

double FloatIntPower(int exponent, double base) {
  double result = 1;
  for (int i = 0; i < exponent; ++i) result *= base;
  return result;
}

TCurrency CurrencyIntPower(int exponent, TCurrency base) {
  // Currency multiplication: (a x b) / 10^4 in ten-thousandths, rounded
  // half away from zero.
  TCurrency result = kCurrencyScale;
  for (int i = 0; i < exponent; ++i) {
    const __int128 product = static_cast<__int128>(result) * base;
    __int128 quotient = product / kCurrencyScale;
    const __int128 rest = product % kCurrencyScale;
    if (rest * 2 >= kCurrencyScale) ++quotient;
    if (rest * 2 <= -kCurrencyScale) --quotient;
    if (quotient > std::numeric_limits<TCurrency>::max() || quotient < std::numeric_limits<TCurrency>::min())
      RaiseCurrencyOverflow(CurrencyToSqlText(base) + " to the power " + std::to_string(exponent));
    result = static_cast<TCurrency>(quotient);
  }
  return result;
}

TCurrency TruncCurrency(TCurrency value) { return value / kCurrencyScale * kCurrencyScale; }

// (Its string building trips the compiler's false -Wrestrict, string_warnings.h.)
GARVENTO_STRING_RESTRICT_OFF
TCurrency ScaledIntToCurrency(std::int64_t value) {
  const bool negative = value < 0;
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const int scale = static_cast<int>(magnitude % 10);
  std::string digits = std::to_string(magnitude / 10);
  // The number's point goes `scale` digits from the right, with zeros in
  // front when it has fewer digits and a "0" before the point when it has
  // exactly `scale`.
  if (static_cast<int>(digits.size()) <= scale)
    digits.insert(0, static_cast<std::size_t>(scale) + 1 - digits.size(), '0');
  std::string text = negative ? "-" : "";
  text += digits.substr(0, digits.size() - static_cast<std::size_t>(scale));
  if (scale > 0) text += "." + digits.substr(digits.size() - static_cast<std::size_t>(scale));
  TCurrency result = 0;
  if (!TryTextToCurrency(text, '.', result)) RaiseCurrencyOverflow(text);
  return result;
}
GARVENTO_STRING_RESTRICT_ON

}  // namespace engine
