// Helpers shared by the SQL text and regional text readers. Private to
// engine/files/text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/files/text/sql_text.h"

namespace engine::sql_text_detail {

// Blanks (spaces) removed from both ends.
std::string_view TrimBlanks(std::string_view text);

// One or more decimal digits and nothing else, at most 999999999.
bool ReadUnsigned(std::string_view text, int& value);

// A decimal number: value = digits x 10^exponent, digits without leading
// zeros (empty for zero).
struct TDecimalNumber {
  bool negative = false;
  std::string digits;
  std::int64_t exponent = 0;
};

// Optional blanks around, optional sign, digits with an optional
// `decimal_separator` part (at least one digit in all), optional exponent
// (E or e, optional sign, digits).
bool ParseDecimalNumber(std::string_view text, char decimal_separator, TDecimalNumber& number);

// The time syntax of SqlTextToTime with the given separator and designators.
bool TryReadTime(std::string_view text, char separator, std::string_view am, std::string_view pm,
                 TEngineTime& time);

// Year, month and day as three numbers split by `separator` in the given
// order (a permutation of "ymd"). Years of one or two digits are taken as
// 1950 to 2049 when `window_short_years` is set.
bool TryReadDate(std::string_view text, char separator, std::string_view order, bool window_short_years,
                 TEngineDate& date);

}  // namespace engine::sql_text_detail
