// Text forms of numbers and dates for display, as fields' DisplayFormat and
// EditFormat give them. The separators come from the process's current
// regional formats (CurrentFormatSettings).
//
// Number formats (FormatFloat):
//   0   a digit, always written          #   a digit, written when significant
//   .   the decimal separator's place   ,   thousand separators in the
//                                            integer part (anywhere in it)
//   E+ E- e+ e-  scientific notation with at least as many exponent digits
//                as zeros follow
//   "x" or 'x'   literal text           ;   separates the sections for
//                                            positive;negative;zero values
//   other characters before or after the digits are written as they are.
//   The value (its 15-digit decimal form) is rounded half away from zero
//   to the decimals the format shows. Negative values get a minus sign
//   unless a negative section is given. An empty format gives the shortest
//   text with up to 15 significant digits.
//
// Date formats (FormatDateTime): d dd ddd dddd, m mm mmm mmmm (m after h or
// hh is minutes), yy yyyy, h hh, n nn, s ss, z zzz, am/pm, "/" the date
// separator, ":" the time separator, quoted literal text; c is the short
// date format followed by the long time format when the time is not
// midnight.
#pragma once

#include <string>
#include <string_view>

#include "engine/sql/datasets/db_values.h"

namespace engine {

std::string FormatFloat(std::string_view format, double value);
std::string FormatDateTime(std::string_view format, TDateTime value);

// The shortest text of `value` with up to 15 significant digits and the
// regional decimal separator ("1234.5" -> "1234,5" with a comma).
std::string FloatToText(double value);
// Reads a number with the regional decimal separator (no thousand
// separators); false when the text is not one.
bool TextToFloat(std::string_view text, double& value);
// Reads a date, a time, or a date and time in the regional formats.
bool TextToDateTime(std::string_view text, TFieldType type, TDateTime& value);

}  // namespace engine
