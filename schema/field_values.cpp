// Field values of the schema library's own rows, as engine bytes.
#include "schema/field_values.h"

#include <cstring>

#include "engine/core/errors.h"
#include "engine/files/text/codepage.h"

namespace schema {

// The alternative held by `value` decides the byte layout; `field` is consulted only for texts. A
// number keeps the width of its own type, so an std::int32_t gives four bytes whatever the field's
// type.
std::vector<std::uint8_t> FieldBytes(const TFieldValue& value, const engine::TEngineFieldDesc& field,
                                     const std::string& table) {
  std::vector<std::uint8_t> bytes;
  if (const auto* text = std::get_if<std::string>(&value)) {
    const std::string ansi = engine::Utf8ToAnsi(*text);
    // Measured after conversion, as one accented letter takes two bytes in UTF-8: "GASÓLEO" is 8
    // bytes there but 7 in Windows-1252, and fits a Size of 7.
    if (field.DataType != engine::dtString || ansi.size() > field.Size) {
      const std::string name = engine::GetShortString(field.Name);
      engine::SignalEngineError(engine::ENGINE_OUTOFRANGE,
                                {.table = table, .field = name, .detail = "text does not fit its field"});
    }
    bytes.assign(ansi.begin(), ansi.end());
    // The closing zero is not counted against Size.
    bytes.push_back(0);
  } else if (const auto* number = std::get_if<std::int32_t>(&value)) {
    bytes.resize(sizeof *number);
    std::memcpy(bytes.data(), number, sizeof *number);
  } else if (const auto* real = std::get_if<double>(&value)) {
    bytes.resize(sizeof *real);
    std::memcpy(bytes.data(), real, sizeof *real);
  } else if (const auto* flag = std::get_if<bool>(&value)) {
    // Booleans go out as a two-byte word.
    const std::uint16_t word = *flag ? 1 : 0;
    bytes.resize(sizeof word);
    std::memcpy(bytes.data(), &word, sizeof word);
  } else {
    const engine::TEngineDate day = std::get<TDay>(value).value;
    bytes.resize(sizeof day);
    std::memcpy(bytes.data(), &day, sizeof day);
  }
  return bytes;
}

}  // namespace schema
