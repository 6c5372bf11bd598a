// engsh key [--desc] [--nocase] TYPE VALUE...: the index-key part of each
// value, in hex, one line per value (the flag byte first). The value is
// written into a record of a one-field table first, exactly as the engine
// stores it (a String loses its trailing blanks, an empty String is null, a
// Boolean is 0 or 1), and the part is built from that record for a table
// without a locale. The word NULL stands for a null value.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/storage/descriptors.h"
#include "engine/core/storage/key_parts.h"
#include "engine/files/text/bcd.h"
#include "engine/files/text/sql_text.h"
#include "tools/engsh/engsh.h"

namespace engsh {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct TypeName {
  const char* name;
  engine::TEngineDataType type;
};

constexpr TypeName kTypes[] = {
    {"string", engine::dtString}, {"smallint", engine::dtSmallInt},   {"integer", engine::dtInteger},
    {"word", engine::dtWord},     {"largeint", engine::dtLargeInt},   {"float", engine::dtFloat},
    {"bcd", engine::dtBcd},       {"boolean", engine::dtBoolean},     {"date", engine::dtDate},
    {"time", engine::dtTime},     {"timestamp", engine::dtTimeStamp},
};

template <typename T>
Bytes Raw(T value) {
  Bytes b(sizeof value);
  std::memcpy(b.data(), &value, sizeof value);
  return b;
}

template <typename T>
std::optional<Bytes> ParseInteger(const std::string& text) {
  std::int64_t v = 0;
  if (!engine::TryTextToInt64(text, v) || v < std::numeric_limits<T>::min() ||
      v > std::numeric_limits<T>::max()) {
    return std::nullopt;
  }
  return Raw(static_cast<T>(v));
}

std::optional<Bytes> ParseFloat(const std::string& text) {
  // The SQL text form has no NaN or infinity; the shell takes them by name.
  if (text == "nan" || text == "NAN") return Raw(std::numeric_limits<double>::quiet_NaN());
  if (text == "inf" || text == "INF") return Raw(std::numeric_limits<double>::infinity());
  if (text == "-inf" || text == "-INF") return Raw(-std::numeric_limits<double>::infinity());
  return Raw(engine::SqlTextToFloat(text));
}

std::optional<Bytes> ParseBoolean(const std::string& text) {
  if (engine::IsValidSqlBooleanText(text)) {
    return Raw<std::uint16_t>(engine::SqlTextToBoolean(text) ? 1 : 0);
  }
  return ParseInteger<std::uint16_t>(text);  // any non-zero number is stored as 1
}

// The value bytes of `text` for the field, or nothing when it does not read.
std::optional<Bytes> ParseValue(engine::TEngineDataType type, const std::string& text) {
  try {
    switch (type) {
      case engine::dtSmallInt:
        return ParseInteger<std::int16_t>(text);
      case engine::dtInteger:
        return ParseInteger<std::int32_t>(text);
      case engine::dtWord:
        return ParseInteger<std::uint16_t>(text);
      case engine::dtLargeInt:
        return ParseInteger<std::int64_t>(text);
      case engine::dtFloat:
        return ParseFloat(text);
      case engine::dtBcd: {
        const engine::TBcd bcd = engine::TextToBcd(text);
        Bytes b(sizeof bcd);
        std::memcpy(b.data(), &bcd, sizeof bcd);
        return b;
      }
      case engine::dtBoolean:
        return ParseBoolean(text);
      case engine::dtDate:
        return Raw(engine::SqlTextToDate(text));
      case engine::dtTime:
        return Raw(engine::SqlTextToTime(text));
      case engine::dtTimeStamp:
        return Raw(engine::SqlTextToTimestamp(text));
      default:
        return std::nullopt;
    }
  } catch (const engine::EConvertError&) {
    return std::nullopt;
  }
}

std::string Hex(const Bytes& bytes) {
  std::string out;
  char buf[4];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(buf, sizeof buf, i == 0 ? "%02X" : " %02X", bytes[i]);
    out += buf;
  }
  return out;
}

int Run(const Args& args) {
  bool descending = false;
  bool nocase = false;
  std::vector<std::string> rest;
  for (const std::string& a : args) {
    if (a == "--desc") {
      descending = true;
    } else if (a == "--nocase") {
      nocase = true;
    } else {
      rest.push_back(a);
    }
  }
  if (rest.size() < 2) return Usage("key");

  // TYPE, with an optional size for string.
  std::string type_name = rest[0];
  std::optional<int> size;
  if (const auto colon = type_name.find(':'); colon != std::string::npos) {
    std::int64_t n = 0;
    if (!engine::TryTextToInt64(type_name.substr(colon + 1), n) || n < 1 || n > engine::kMaxFieldSize) {
      std::fprintf(stderr, "engsh key: the string size must be 1 to %d\n", engine::kMaxFieldSize);
      return 2;
    }
    size = static_cast<int>(n);
    type_name.resize(colon);
  }
  const TypeName* type = nullptr;
  for (const TypeName& t : kTypes) {
    if (type_name == t.name) type = &t;
  }
  if (type == nullptr || (size && type->type != engine::dtString)) {
    std::fprintf(stderr, "engsh key: unknown type '%s'\n", rest[0].c_str());
    return Usage("key");
  }
  if (nocase && type->type != engine::dtString) {
    std::fprintf(stderr, "engsh key: --nocase applies to string only\n");
    return 2;
  }

  std::vector<std::string> values(rest.begin() + 1, rest.end());
  if (type->type == engine::dtString && !size) {
    // Without a size the field is as wide as the longest value.
    std::size_t longest = 1;
    for (const std::string& v : values) {
      if (v != "NULL") longest = std::max(longest, ToEngine(v).size());
    }
    size = static_cast<int>(std::min<std::size_t>(longest, engine::kMaxFieldSize));
  }

  std::vector<engine::TEngineFieldDesc> fields(1);
  engine::TEngineFieldDesc& field = fields[0];
  field = engine::TEngineFieldDesc{};
  field.FieldNo = 1;
  engine::SetFieldName(field, "Value");
  field.DataType = type->type;
  field.Size = static_cast<std::uint8_t>(size.value_or(0));
  Bytes record(engine::LayOutRecord(fields), 0);

  // Every value is checked before anything is printed.
  std::vector<std::optional<Bytes>> parsed;
  for (const std::string& v : values) {
    if (v == "NULL") {
      parsed.emplace_back(std::nullopt);
      continue;
    }
    if (type->type == engine::dtString) {
      const std::string text = ToEngine(v);
      if (text.size() > field.Size) {
        std::fprintf(stderr, "engsh key: '%s' is longer than %d characters\n", v.c_str(), field.Size);
        return 1;
      }
      parsed.emplace_back(Bytes(text.begin(), text.end()));
      continue;
    }
    std::optional<Bytes> bytes = ParseValue(type->type, v);
    if (!bytes) {
      std::fprintf(stderr, "engsh key: '%s' is not a valid %s value\n", v.c_str(), type->name);
      return 1;
    }
    parsed.push_back(std::move(bytes));
  }

  for (const std::optional<Bytes>& value : parsed) {
    std::fill(record.begin(), record.end(), 0);
    if (value) {
      engine::WriteFieldValue(field, record, *value);
    } else {
      engine::WriteFieldNull(field, record);
    }
    Bytes part(engine::KeyFieldSize(field) + 1u);
    engine::BuildKeyPart(field, record, part.data(), {}, descending, nocase);
    std::printf("%s\n", Hex(part).c_str());
  }
  return 0;
}

}  // namespace
ENGSH_COMMAND("key",
              "key [--desc] [--nocase] TYPE VALUE...  (TYPE: string[:SIZE] smallint integer word largeint "
              "float bcd boolean date time timestamp; NULL for null)",
              "prints the index-key bytes of each value in hexadecimal, one line per value",
              Run);
}  // namespace engsh
