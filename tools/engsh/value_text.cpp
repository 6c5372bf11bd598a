// Field values as shell text and back (forms in value_text.h).
#include "tools/engsh/value_text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/files/text/bcd.h"
#include "engine/files/text/sql_text.h"
#include "tools/engsh/engsh.h"

namespace engsh {
namespace {

// Converts field values between the engine's raw bytes and shell text. On the way out,
// FormatFieldValue and FormatBlobValue pick a form by data type and subtype, reading fixed-size
// values through Load. On the way in, ParseFieldValue and ParseBlobValue check the text against
// the field and build the bytes, with Store laying out fixed-size values. A text that does not fit
// ends in an EValueError that names the field, mostly by way of Refuse. The functions share no
// state and can be called in any order.
template <class T>
T Load(std::span<const std::uint8_t> value) {
  T result{};
  if (value.size() >= sizeof result) std::memcpy(&result, value.data(), sizeof result);
  return result;
}

// Copies the value to the front of a buffer of the field's PhysicalSize. The buffer starts at the
// larger of the two sizes so that memcpy cannot run past its end, and is then brought to
// PhysicalSize: 4 value bytes in an 8-byte field are followed by 4 zeros.
template <class T>
std::vector<std::uint8_t> Store(const engine::TEngineFieldDesc& field, T value) {
  std::vector<std::uint8_t> bytes(std::max<std::size_t>(field.PhysicalSize, sizeof value), 0);
  std::memcpy(bytes.data(), &value, sizeof value);
  bytes.resize(field.PhysicalSize);
  return bytes;
}

// Being noreturn, it lets callers end a branch with Refuse and give no return value.
[[noreturn]] void Refuse(const engine::TEngineFieldDesc& field, const std::string& text, const std::string& why) {
  throw EValueError(FieldName(field) + ": '" + text + "' " + why);
}

// Engine text of a UTF-8 argument; refused when a character has no
// Windows-1252 form (it would silently become '?').
std::string EngineText(const engine::TEngineFieldDesc& field, const std::string& utf8) {
  // The check is a round trip through the engine's code page. A question mark typed by the user
  // comes back unchanged and passes, while one that replaced another character makes the two texts
  // differ.
  const std::string ansi = ToEngine(utf8);
  if (FromEngine(ansi) != utf8) Refuse(field, utf8, "has characters outside Windows-1252");
  return ansi;
}

// Takes digits of either case after an optional "0x": "0x0aFF" gives the bytes 0a and ff. The
// prefix is dropped before the digits are counted, so "0x1" is refused as one digit and "0x" alone
// gives no bytes.
std::vector<std::uint8_t> ParseHex(const engine::TEngineFieldDesc& field, const std::string& text) {
  std::string_view digits = text;
  if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) digits.remove_prefix(2);
  if (digits.size() % 2 != 0) Refuse(field, text, "is not hexadecimal bytes (two digits a byte)");
  std::vector<std::uint8_t> bytes;
  bytes.reserve(digits.size() / 2);
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    unsigned byte = 0;
    const auto [end, ec] = std::from_chars(digits.data() + i, digits.data() + i + 2, byte, 16);
    // from_chars stops without an error at the first character it cannot use, so "1g" would read
    // as 1; comparing the end position refuses it.
    if (ec != std::errc() || end != digits.data() + i + 2) Refuse(field, text, "is not hexadecimal bytes");
    bytes.push_back(static_cast<std::uint8_t>(byte));
  }
  return bytes;
}

// The range is checked in 64 bits, before the caller casts to the field's type: 40000 for a
// SmallInt is refused here, where the cast alone would turn it into another number.
std::int64_t ParseInteger(const engine::TEngineFieldDesc& field, const std::string& text, std::int64_t min,
                          std::int64_t max) {
  std::int64_t value = 0;
  if (!engine::TryTextToInt64(text, value)) Refuse(field, text, "is not an integer");
  if (value < min || value > max) {
    Refuse(field, text, "is outside " + std::to_string(min) + ".." + std::to_string(max));
  }
  return value;
}

// Runs one of the engine's SQL text readers; its conversion error becomes
// the field's value error.
template <class F>
auto ReadSqlText(const engine::TEngineFieldDesc& field, const std::string& text, F read) {
  // Just EConvertError is translated, keeping the reader's own wording after the field name; other
  // exceptions pass through unchanged.
  try {
    return read(text);
  } catch (const engine::EConvertError& e) {
    throw EValueError(FieldName(field) + ": " + e.what());
  }
}

}  // namespace

std::string FieldName(const engine::TEngineFieldDesc& field) {
  return FromEngine(engine::GetShortString(field.Name));
}

std::string FormatFloat(double value) {
  // to_chars has its own lower-case spellings for these values, so they are handled before it is
  // called.
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  char buffer[64];
  // Without a precision argument to_chars writes the fewest digits that read back as the same
  // double, which fits easily in 64 characters.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("NAN");
}

// Going byte by byte does not split UTF-8 characters, because the bytes of multi-byte sequences
// are all 0x80 or above and cannot equal these four. The backslash must be doubled too, or a real
// tab and a typed "\t" would look the same.
std::string EscapeText(std::string_view utf8) {
  std::string text;
  text.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '\\':
        text += "\\\\";
        break;
      case '\t':
        text += "\\t";
        break;
      case '\n':
        text += "\\n";
        break;
      case '\r':
        text += "\\r";
        break;
      default:
        text += c;
    }
  }
  return text;
}

std::string HexText(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (std::uint8_t byte : bytes) {
    // High half first: byte 0x1f gives 1 and then 15, written "1f".
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

std::string FormatFieldValue(const engine::TEngineFieldDesc& field, std::span<const std::uint8_t> value) {
  switch (field.DataType) {
    case engine::dtString: {
      // The text ends at the first zero byte or at the field's Size, whichever comes first, so a
      // value that fills the field needs no terminator.
      const std::size_t limit = std::min<std::size_t>(value.size(), field.Size);
      std::size_t length = 0;
      while (length < limit && value[length] != 0) ++length;
      return EscapeText(FromEngine(std::string(reinterpret_cast<const char*>(value.data()), length)));
    }
    case engine::dtSmallInt:
      return std::to_string(Load<std::int16_t>(value));
    case engine::dtWord:
      return std::to_string(Load<std::uint16_t>(value));
    case engine::dtInteger:
      return std::to_string(Load<std::int32_t>(value));
    case engine::dtLargeInt:
      return std::to_string(Load<std::int64_t>(value));
    case engine::dtFloat:
      return FormatFloat(Load<double>(value));
    case engine::dtBoolean:
      // Booleans are stored in 16 bits; a nonzero value reads as True.
      return engine::BooleanToSqlText(Load<std::uint16_t>(value) != 0);
    case engine::dtBcd:
      return engine::BcdToText(Load<engine::TBcd>(value));
    case engine::dtDate:
      return engine::DateToSqlText(Load<engine::TEngineDate>(value));
    case engine::dtTime:
      return engine::TimeToSqlText(Load<engine::TEngineTime>(value));
    case engine::dtTimeStamp:
      return engine::TimestampToSqlText(Load<engine::TEngineTimeStamp>(value));
    default:
      // The count is capped by the value's own length, since first() must not ask for more bytes
      // than the span has.
      return HexText(value.first(std::min<std::size_t>(value.size(), field.PhysicalSize)));
  }
}

// Unlike a String, a memo is taken at its full length and is not cut at a zero byte.
std::string FormatBlobValue(const engine::TEngineFieldDesc& field, std::span<const std::uint8_t> data) {
  if (field.SubType == engine::stMemo) {
    return EscapeText(FromEngine(std::string(reinterpret_cast<const char*>(data.data()), data.size())));
  }
  return HexText(data);
}

// Each case checks first and then builds the bytes, so a refused text yields no partial value.
std::vector<std::uint8_t> ParseFieldValue(const engine::TEngineFieldDesc& field, const std::string& text) {
  switch (field.DataType) {
    case engine::dtString: {
      const std::string ansi = EngineText(field, text);
      // Measured after conversion, in engine characters: an "é" takes two bytes in UTF-8 but
      // counts as one here.
      if (ansi.size() > field.Size) {
        Refuse(field, text, "is longer than the field's " + std::to_string(field.Size) + " characters");
      }
      // FormatFieldValue stops at the first zero, so the text behind one would be lost on reading.
      if (ansi.find('\0') != std::string::npos) Refuse(field, text, "holds a zero character");
      // Reserves at least one byte more than the text, so a text that fills the field is still
      // followed by a zero.
      std::vector<std::uint8_t> bytes(std::max<std::size_t>(field.PhysicalSize, ansi.size() + 1), 0);
      std::memcpy(bytes.data(), ansi.data(), ansi.size());
      return bytes;
    }
    case engine::dtSmallInt:
      return Store(field, static_cast<std::int16_t>(ParseInteger(field, text, -32768, 32767)));
    case engine::dtWord:
      return Store(field, static_cast<std::uint16_t>(ParseInteger(field, text, 0, 65535)));
    case engine::dtInteger:
      return Store(field, static_cast<std::int32_t>(ParseInteger(field, text, std::numeric_limits<std::int32_t>::min(),
                                                                 std::numeric_limits<std::int32_t>::max())));
    case engine::dtLargeInt:
      return Store(field, ParseInteger(field, text, std::numeric_limits<std::int64_t>::min(),
                                       std::numeric_limits<std::int64_t>::max()));
    case engine::dtFloat:
      return Store(field, ReadSqlText(field, text, [](const std::string& t) { return engine::SqlTextToFloat(t); }));
    case engine::dtBoolean: {
      const bool flag = ReadSqlText(field, text, [](const std::string& t) { return engine::SqlTextToBoolean(t); });
      return Store(field, static_cast<std::uint16_t>(flag ? 1 : 0));
    }
    case engine::dtBcd: {
      engine::TBcd bcd;
      if (!engine::TryTextToBcd(text, bcd)) Refuse(field, text, "is not a decimal number");
      engine::TBcd scaled;
      // Brings the number to the field's count of decimals and accepts just an exact result. With
      // two decimals, "12.5" is stored as 12.50 and "12.505" is refused, because it would have to
      // be rounded.
      switch (engine::TryRescaleBcd(bcd, field.Decimals, scaled)) {
        case engine::TBcdStatus::Exact:
          return Store(field, scaled);
        case engine::TBcdStatus::Rounded:
          Refuse(field, text, "has more than the field's " + std::to_string(field.Decimals) + " decimals");
        default:
          Refuse(field, text, "does not fit the field");
      }
    }
    case engine::dtDate:
      return Store(field, ReadSqlText(field, text, [](const std::string& t) { return engine::SqlTextToDate(t); }));
    case engine::dtTime:
      return Store(field, ReadSqlText(field, text, [](const std::string& t) { return engine::SqlTextToTime(t); }));
    case engine::dtTimeStamp:
      return Store(field,
                   ReadSqlText(field, text, [](const std::string& t) { return engine::SqlTextToTimestamp(t); }));
    case engine::dtBytes:
    case engine::dtVarBytes: {
      std::vector<std::uint8_t> bytes = ParseHex(field, text);
      if (bytes.size() > field.Size) {
        Refuse(field, text, "is longer than the field's " + std::to_string(field.Size) + " bytes");
      }
      // Shorter input is filled up with zero bytes: "0aff" in a field of 4 physical bytes becomes
      // 0a ff 00 00.
      bytes.resize(field.PhysicalSize, 0);
      return bytes;
    }
    default:
      // Blob fields end here as well; their text goes through ParseBlobValue.
      Refuse(field, text, "cannot be given as a value of this field's type");
  }
}

// Blob data has no size limit or padding here, and memo text gets no terminator: the length of the
// vector is the length of the data.
std::vector<std::uint8_t> ParseBlobValue(const engine::TEngineFieldDesc& field, const std::string& text) {
  if (field.SubType == engine::stMemo) {
    const std::string ansi = EngineText(field, text);
    return std::vector<std::uint8_t>(ansi.begin(), ansi.end());
  }
  return ParseHex(field, text);
}

}  // namespace engsh
