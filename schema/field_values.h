// Field values of rows the schema library writes itself (first-run rows,
// sample data), and their bytes as the engine's PutField takes them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/storage/descriptors.h"
#include "engine/files/text/sql_text.h"

namespace schema {

// A date as the engine stores it (day number), kept apart from integers.
struct TDay {
  engine::TEngineDate value = 0;
};
using TFieldValue = std::variant<std::string, std::int32_t, double, bool, TDay>;
// Field name (UTF-8, case-blind) and value; fields not named stay null.
using TFieldRow = std::vector<std::pair<std::string, TFieldValue>>;

// The bytes PutField takes for `value` in `field` of `table` (texts turned
// to Windows-1252). A text that does not fit its field is refused with
// ENGINE_OUTOFRANGE: the cursor would cut it without a word.
std::vector<std::uint8_t> FieldBytes(const TFieldValue& value, const engine::TEngineFieldDesc& field,
                                     const std::string& table);

}  // namespace schema
