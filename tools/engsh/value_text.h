// The text forms in which the shell shows and reads field values, shared by
// the record commands (dump, find, add, ...) and the statement output.
//
// Output (UTF-8, one value per column, columns separated by tabs):
//   NULL                     empty
//   String, Memo             the text; "\" "\t" "\n" "\r" written as \\ \t \n \r
//                            so that a value never breaks its line or column
//   SmallInt .. LargeInt,    decimal
//   AutoInc, Word
//   Float, Money             the shortest text that reads back as the same
//                            double ("0.1", "1e+300"); NAN, INF, -INF
//   BCD                      every digit with all the field's places ("12.50")
//   Boolean                  True / False
//   Date                     yyyy-mm-dd
//   Time                     hh:mm[:ss[.zzz]] (seconds and milliseconds only
//                            when not zero)
//   TimeStamp                date, one blank, time
//   Bytes, VarBytes, Blob    lower-case hexadecimal, two digits a byte
//   (not Memo)
//
// Input (command arguments, taken literally: no escapes): the same forms,
// letter case ignored for True/False; hexadecimal may start with "0x"; an
// empty text is NULL. A value is refused rather than changed: a String
// longer than its field, text outside Windows-1252, a number outside the
// field's range, a BCD with more places than the field has.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/storage/descriptors.h"

namespace engsh {

// A value text the field cannot take; the message names the field.
class EValueError : public std::runtime_error {
 public:
  explicit EValueError(const std::string& message) : std::runtime_error(message) {}
};

// ---- Output ----------------------------------------------------------------

// The shortest decimal text of a double that reads back exactly.
std::string FormatFloat(double value);

// Backslash, tab, line feed and carriage return as two-character escapes.
std::string EscapeText(std::string_view utf8);

std::string HexText(std::span<const std::uint8_t> bytes);

// A non-null value of a field that is not a Blob: `value` holds the bytes a
// field read gives (FieldValueSize). Engine text is converted to UTF-8.
std::string FormatFieldValue(const engine::TEngineFieldDesc& field, std::span<const std::uint8_t> value);

// The value of a Blob field: a Memo's text (converted and escaped), any other
// blob's bytes in hexadecimal.
std::string FormatBlobValue(const engine::TEngineFieldDesc& field, std::span<const std::uint8_t> data);

// ---- Input -------------------------------------------------------------------

// The bytes a field write takes (PhysicalSize of them; a String's text is
// zero-terminated) for a field that is not a Blob. EValueError when the text
// does not fit the field; an empty text is not given here (it is NULL).
std::vector<std::uint8_t> ParseFieldValue(const engine::TEngineFieldDesc& field, const std::string& utf8);

// The data of a Blob field: a Memo's text in Windows-1252, any other blob's
// bytes from hexadecimal. EValueError when it cannot be read.
std::vector<std::uint8_t> ParseBlobValue(const engine::TEngineFieldDesc& field, const std::string& utf8);

// The field's name in UTF-8.
std::string FieldName(const engine::TEngineFieldDesc& field);

}  // namespace engsh
