// engsh convert FROMTYPE TOTYPE VALUE: reads VALUE as an SQL text of
// FROMTYPE, converts it to TOTYPE with the engine's value conversion and
// prints the result as SQL text, followed by " (lossy)" when the value
// changed, or "failed" (exit 1) when it did not convert.
//
// Types: string[:SIZE] (SIZE counts the terminator), smallint, integer,
// word, largeint, float, bcd[:DECIMALS], boolean, date, time, timestamp,
// bytes:SIZE, varbytes:SIZE (bytes print in hexadecimal).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/files/expr/convert.h"
#include "engine/files/text/bcd.h"
#include "engine/files/text/sql_text.h"
#include "tools/engsh/engsh.h"

namespace engsh {
namespace {

using namespace engine;

struct TypeArg {
  TEngineDataType type = dtNone;
  int size = -1;  // -1 when not given
};

bool ParseType(const std::string& arg, TypeArg& out) {
  static const struct {
    const char* name;
    TEngineDataType type;
  } kTypes[] = {{"string", dtString},    {"smallint", dtSmallInt},   {"integer", dtInteger},
                {"word", dtWord},        {"largeint", dtLargeInt},   {"float", dtFloat},
                {"bcd", dtBcd},          {"boolean", dtBoolean},     {"date", dtDate},
                {"time", dtTime},        {"timestamp", dtTimeStamp}, {"bytes", dtBytes},
                {"varbytes", dtVarBytes}};
  const auto colon = arg.find(':');
  const std::string name = arg.substr(0, colon);
  for (const auto& t : kTypes) {
    if (name != t.name) continue;
    out.type = t.type;
    if (colon == std::string::npos) return true;
    if (t.type != dtString && t.type != dtBcd && t.type != dtBytes && t.type != dtVarBytes) return false;
    std::int64_t size = 0;
    if (!TryTextToInt64(arg.substr(colon + 1), size) || size < 0 || size > 251) return false;
    out.size = static_cast<int>(size);
    return true;
  }
  return false;
}

// The value of `type` written by `text` into the buffer; false (with a
// message) when the text is not such a value.
bool ReadSource(const TypeArg& from, const std::string& text, TConvertBuffer& buffer, std::uint8_t& size,
                std::uint8_t& scale) {
  buffer.fill(0);
  scale = 0;
  size = 0;
  auto put = [&buffer, &size](const void* value, std::size_t n) {
    std::memcpy(buffer.data(), value, n);
    size = static_cast<std::uint8_t>(n);
  };
  try {
    switch (from.type) {
      case dtString:
      case dtBytes:
      case dtVarBytes: {
        const std::size_t room = from.type == dtString ? 250 : 251;
        if (text.size() > room)
          throw EConvertError("the value is longer than " + std::to_string(room) + " bytes");
        put(text.data(), text.size());
        const int given =
            from.size >= 0 ? from.size : static_cast<int>(text.size()) + (from.type == dtString ? 1 : 0);
        size = static_cast<std::uint8_t>(given);
        return true;
      }
      case dtSmallInt:
      case dtInteger:
      case dtWord:
      case dtLargeInt: {
        std::int64_t v = 0;
        if (!TryTextToInt64(text, v)) RaiseConvertError("'%s' is not a valid integer", text);
        const std::int64_t lowest = from.type == dtSmallInt  ? -32768
                                    : from.type == dtWord    ? 0
                                    : from.type == dtInteger ? INT32_MIN
                                                             : INT64_MIN;
        const std::int64_t highest = from.type == dtSmallInt  ? 32767
                                     : from.type == dtWord    ? 65535
                                     : from.type == dtInteger ? INT32_MAX
                                                              : INT64_MAX;
        if (v < lowest || v > highest) RaiseConvertError("'%s' is out of the type's range", text);
        const auto s16 = static_cast<std::int16_t>(v);
        const auto u16 = static_cast<std::uint16_t>(v);
        const auto s32 = static_cast<std::int32_t>(v);
        if (from.type == dtSmallInt) put(&s16, 2);
        if (from.type == dtWord) put(&u16, 2);
        if (from.type == dtInteger) put(&s32, 4);
        if (from.type == dtLargeInt) put(&v, 8);
        return true;
      }
      case dtFloat: {
        const double v = SqlTextToFloat(text);
        put(&v, 8);
        return true;
      }
      case dtBcd: {
        TBcd bcd = TextToBcd(text);
        if (from.size >= 0) {
          TBcd scaled;
          if (TryRescaleBcd(bcd, from.size, scaled) != TBcdStatus::Exact)
            RaiseConvertError("'%s' does not fit the BCD decimals", text);
          bcd = scaled;
        }
        put(&bcd, sizeof bcd);
        scale = static_cast<std::uint8_t>(BcdPlaces(bcd));
        return true;
      }
      case dtBoolean: {
        const std::uint16_t v = SqlTextToBoolean(text) ? 1 : 0;
        put(&v, 2);
        return true;
      }
      case dtDate: {
        const std::int32_t v = SqlTextToDate(text);
        put(&v, 4);
        return true;
      }
      case dtTime: {
        const std::int32_t v = SqlTextToTime(text);
        put(&v, 4);
        return true;
      }
      case dtTimeStamp: {
        const double v = SqlTextToTimestamp(text);
        put(&v, 8);
        return true;
      }
      default:
        return false;
    }
  } catch (const EConvertError& e) {
    std::fprintf(stderr, "engsh: %s\n", FromEngine(e.what()).c_str());
    return false;
  }
}

template <typename T>
T Get(const TConvertBuffer& buffer) {
  T v;
  std::memcpy(&v, buffer.data(), sizeof v);
  return v;
}

std::string ResultText(TEngineDataType type, std::size_t size, const TConvertBuffer& buffer) {
  switch (type) {
    case dtString:
      return FromEngine(reinterpret_cast<const char*>(buffer.data()));
    case dtSmallInt:
      return std::to_string(Get<std::int16_t>(buffer));
    case dtWord:
      return std::to_string(Get<std::uint16_t>(buffer));
    case dtInteger:
      return std::to_string(Get<std::int32_t>(buffer));
    case dtLargeInt:
      return std::to_string(Get<std::int64_t>(buffer));
    case dtFloat:
      return FloatToSqlText(Get<double>(buffer));
    case dtBcd:
      return BcdToText(Get<TBcd>(buffer));
    case dtBoolean:
      return BooleanToSqlText(Get<std::uint16_t>(buffer) != 0);
    case dtDate:
      return DateToSqlText(Get<std::int32_t>(buffer));
    case dtTime:
      return TimeToSqlText(Get<std::int32_t>(buffer));
    case dtTimeStamp:
      return TimestampToSqlText(Get<double>(buffer));
    default: {
      std::string hex;
      char pair[4];
      for (std::size_t i = 0; i < size && i < buffer.size(); ++i) {
        std::snprintf(pair, sizeof pair, "%02X", buffer[i]);
        hex += pair;
      }
      return hex;
    }
  }
}

int Run(const Args& args) {
  if (args.size() != 3) return Usage("convert");
  TypeArg from, to;
  if (!ParseType(args[0], from) || !ParseType(args[1], to)) {
    std::fprintf(stderr,
                 "engsh: unknown type; use string[:SIZE], smallint, integer, word, largeint, float, "
                 "bcd[:DECIMALS], boolean, date, time, timestamp, bytes:SIZE or varbytes:SIZE\n");
    return 2;
  }
  TConvertBuffer buffer{};
  std::uint8_t source_size = 0, source_scale = 0;
  if (!ReadSource(from, ToEngine(args[2]), buffer, source_size, source_scale)) return 2;
  std::uint8_t target_size = 0;
  std::uint8_t target_scale = 0;
  if (to.type == dtString) target_size = static_cast<std::uint8_t>(to.size >= 0 ? to.size : 251);
  if (to.type == dtBytes || to.type == dtVarBytes)
    target_size = static_cast<std::uint8_t>(to.size >= 0 ? to.size : 8);
  if (to.type == dtBcd) target_scale = static_cast<std::uint8_t>(to.size >= 0 ? to.size : 4);
  const TConvertResult result =
      ConvertValue(from.type, source_size, source_scale, to.type, target_size, target_scale, buffer);
  if (result == crFailed) {
    std::printf("failed\n");
    return 1;
  }
  std::printf("%s%s\n", ResultText(to.type, target_size, buffer).c_str(),
              result == crLossy ? " (lossy)" : "");
  return 0;
}

}  // namespace
ENGSH_COMMAND("convert", "convert FROMTYPE TOTYPE VALUE",
              "prints the converted value as SQL text, with \" (lossy)\" when it changed; \"failed\" and exit 1 when it does not convert", Run);
}  // namespace engsh
