// Conversion of one value between the engine's data types (CAST, IF,
// COALESCE and IFNULL, result fields of SQL statements, and restructuring
// when a field changes its type), and the checks and rewrites of the SQL
// constants that field definitions hold as default, minimum and maximum.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/types.h"

namespace engine {

// The work buffer of a conversion: a text of at most 250 characters and its
// terminator, or any fixed-size value (a BCD is 34 bytes).
inline constexpr std::size_t kConvertBufferSize = 251;
using TConvertBuffer = std::array<std::uint8_t, kConvertBufferSize>;

enum TConvertResult : std::uint8_t {
  crExact,   // the target holds the source's value
  crLossy,   // converted, but the value changed: a text cut to the target
             // size, a fraction dropped or rounded, digits beyond a BCD's
             // places rounded, a float whose text does not read back the
             // same, a timestamp's date or time of day dropped, a number
             // other than 0 and 1 turned into a Boolean; the caller stores
             // the result and decides whether to report the loss
  crFailed,  // not converted: the pair cannot convert, the text does not
             // read as the target type, or the number is NaN or outside the
             // target's range (never wrapped); the buffer holds the target
             // type's zero (30 December 1899 midnight for dates and times,
             // an empty text for texts)
};

// Converts the value in `buffer` from the source type to the target type in
// place. Sizes are bytes: a String's size counts its terminator (0 stands for
// the whole buffer), Bytes and VarBytes sizes are their lengths; a scale is a
// BCD's number of decimals (0 to 32). On return the buffer holds the target
// value followed by zero bytes; a String result is cut to size - 1
// characters and terminated. Texts are read and written in the SQL text
// forms (engine/files/text/sql_text.h) except BCD values, which use the
// process's regional decimal separator (CurrentFormatSettings). Blob values
// are left as they are (crExact): their callers move blob data themselves.
// Never raises.
TConvertResult ConvertValue(TEngineDataType source_type, std::uint8_t source_size, std::uint8_t source_scale,
                            TEngineDataType target_type, std::uint8_t target_size, std::uint8_t target_scale,
                            TConvertBuffer& buffer);

// True when the text is acceptable as a default, minimum or maximum value of
// a field of the type: the empty text always; CURRENT_DATE, CURRENT_TIME and
// CURRENT_TIMESTAMP (any case) where they fit; otherwise a valid SQL text of
// the type; any text for String, Bytes, VarBytes and types without a text
// form.
bool IsValidSqlConstant(std::string_view text, TEngineDataType data_type);

// Rewrites a constant kept in the old regional form into SQL text: DATE,
// TIME and NOW become CURRENT_DATE, CURRENT_TIME and CURRENT_TIMESTAMP where
// they fit, regional dates and times their SQL texts, regional Float and BCD
// numbers SQL numbers; other texts and types stay as they are. EConvertError
// (engine/files/text/sql_text.h) for a Float or BCD text that is not a
// regional number.
std::string LocalTextToSqlText(std::string_view text, TEngineDataType data_type);

// 0 and 1 as they are, every other value 1.
constexpr std::uint16_t NormalizeBooleanWord(std::uint16_t value) { return value == 0 ? 0 : 1; }

}  // namespace engine
