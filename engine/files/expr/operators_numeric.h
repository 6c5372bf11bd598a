// Checked integer and currency arithmetic shared by the operators, the
// functions of the evaluator and constant folding. Every routine answers
// std::nullopt where the exact result does not fit its type: the callers turn
// that into a NULL result instead of a wrapped value.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/files/text/sql_text.h"

namespace engine::expr_numeric {

using TWide = __int128;

inline constexpr TWide kCurrencyUnit = kCurrencyScale;

template <class T>
std::optional<T> FitInteger(TWide value) {
  if (value < static_cast<TWide>(std::numeric_limits<T>::min()) ||
      value > static_cast<TWide>(std::numeric_limits<T>::max()))
    return std::nullopt;
  return static_cast<T>(value);
}

// Quotient rounded half away from zero; the divisor must not be 0.
inline TWide RoundedDivide(TWide dividend, TWide divisor) {
  const bool negative = (dividend < 0) != (divisor < 0);
  const TWide a = dividend < 0 ? -dividend : dividend;
  const TWide b = divisor < 0 ? -divisor : divisor;
  TWide q = a / b;
  if ((a % b) * 2 >= b) ++q;
  return negative ? -q : q;
}

// Floor and ceiling of a quotient; the divisor must be positive.
inline TWide FloorDivide(TWide dividend, TWide divisor) {
  TWide q = dividend / divisor;
  if (dividend % divisor != 0 && dividend < 0) --q;
  return q;
}
inline TWide CeilDivide(TWide dividend, TWide divisor) {
  TWide q = dividend / divisor;
  if (dividend % divisor != 0 && dividend > 0) ++q;
  return q;
}

// A double with no fraction that lies within the 64-bit range: its integer.
inline std::optional<TWide> WholeDouble(long double value) {
  if (!std::isfinite(value)) return std::nullopt;
  if (value < -9.3e18L || value > 9.3e18L) return std::nullopt;
  return static_cast<TWide>(value);
}

// A float amount as currency (ten-thousandths, rounded half away from
// zero); nullopt outside the currency range or for NaN and infinities.
inline std::optional<TCurrency> FloatToCurrency(long double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const long double scaled = std::round(value * 10000.0L);
  if (scaled < -9.2233720368547758e18L || scaled >= 9.2233720368547758e18L) return std::nullopt;
  return static_cast<TCurrency>(scaled);
}

}  // namespace engine::expr_numeric
