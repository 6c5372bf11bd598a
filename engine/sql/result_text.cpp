// The text form of result values (result_text.h).
#include "engine/sql/result_text.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/files/expr/convert.h"
#include "engine/files/text/sql_text.h"

namespace engine {

namespace {

// Copies the bytes out instead of casting the pointer, since a byte vector promises neither the
// type nor the alignment of T. The vector must hold at least sizeof(T) bytes; ResultValueText
// makes its buffer nine bytes or longer for this.
template <class T>
T ReadAs(const std::vector<std::uint8_t>& value) {
  T out{};
  std::memcpy(&out, value.data(), sizeof out);
  return out;
}

std::string TimeText(TEngineTime time) {
  const TTimeParts parts = DecodeTime(time);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", parts.hour, parts.minute, parts.second);
  return text;
}

std::string DateText(TEngineDate date) {
  const TDateParts parts = DecodeDate(date);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", parts.year, parts.month, parts.day);
  return text;
}

// Two digits per byte, high half first: 0x3F gives "3f". No bytes give an empty text.
std::string HexText(const std::uint8_t* data, std::size_t size) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < size; ++i) {
    out += kHex[data[i] >> 4];
    out += kHex[data[i] & 15];
  }
  return out;
}

// The whole value of a blob field, through a buffer opened and freed here.
std::vector<std::uint8_t> BlobData(TDataCursor& cursor, std::uint16_t position, std::uint8_t* record,
                                   const std::string& name) {
  constexpr std::uint8_t kBlobOpenRead = 1;
  // OpenBlob reports the blob's length here. A negative length counts as zero, and an empty blob
  // skips the read, so count stays 0 and the result is empty.
  std::int32_t size = 0;
  cursor.CheckBlobError(cursor.OpenBlob(position, record, kBlobOpenRead, false, false, size), name);
  std::vector<std::uint8_t> data(static_cast<std::size_t>(std::max(size, 0)));
  std::int32_t count = 0;
  const TEngineErrorCode read = data.empty() ? 0 : cursor.GetBlob(position, record, 0, data.data(), size, count);
  // The buffer goes whatever the read gave; the read's error comes first.
  const TEngineErrorCode freed = cursor.FreeBlob(position, record, false, false);
  cursor.CheckBlobError(read, name);
  cursor.CheckBlobError(freed, name);
  // Cut to what the read delivered, which may be less than the length reported at opening.
  data.resize(static_cast<std::size_t>(std::max(count, 0)));
  return data;
}

// Stops at the first zero byte or at size, whichever comes first, so the zero fill behind a short
// string never reaches the output.
std::string EscapedText(const char* data, std::size_t size) {
  std::string out;
  for (std::size_t i = 0; i < size && data[i] != '\0'; ++i) {
    switch (data[i]) {
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += data[i];
    }
  }
  return out;
}

}  // namespace

std::string ShortestFloatText(double value) {
  char text[64];
  // Without a format argument to_chars picks the shorter of plain and scientific notation, so 1e22
  // comes out as "1e+22". It ignores the locale, so the decimal sign is a point everywhere.
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : std::string();
}

std::string ResultValueText(TDataCursor& cursor, std::uint16_t position, std::uint8_t* record) {
  // A position of 0 wraps to a huge index, which at() answers with std::out_of_range, as it does
  // for one past the last field.
  const TEngineFieldDesc& field = cursor.FieldDefs().at(position - 1u);
  if (field.DataType == dtBlob) {
    bool is_null = true;
    // Asked without a value buffer: only the null flag is wanted here, and the content comes
    // through BlobData.
    cursor.GetField(position, record, is_null, nullptr);
    if (is_null) return {};
    const std::vector<std::uint8_t> data = BlobData(cursor, position, record, GetShortString(field.Name));
    if (field.SubType == stMemo) return EscapedText(reinterpret_cast<const char*>(data.data()), data.size());
    return HexText(data.data(), data.size());
  }
  // Zero-filled and at least nine bytes, so the widest ReadAs (eight bytes) stays inside it even
  // for a two-byte field; a 20-byte field gets 21.
  std::vector<std::uint8_t> value(std::max<std::size_t>(field.PhysicalSize, 8) + 1, 0);
  bool is_null = true;
  cursor.GetField(position, record, is_null, value.data());
  if (is_null) return {};
  switch (field.DataType) {
    case dtString:
      return EscapedText(reinterpret_cast<const char*>(value.data()), field.PhysicalSize);
    case dtSmallInt:
      return std::to_string(ReadAs<std::int16_t>(value));
    case dtWord:
      return std::to_string(ReadAs<std::uint16_t>(value));
    case dtInteger:
      return std::to_string(ReadAs<std::int32_t>(value));
    case dtLargeInt:
      return std::to_string(ReadAs<std::int64_t>(value));
    case dtFloat:
      return ShortestFloatText(ReadAs<double>(value));
    case dtBoolean:
      return ReadAs<std::uint16_t>(value) != 0 ? "True" : "False";
    case dtDate:
      return DateText(ReadAs<std::int32_t>(value));
    case dtTime:
      return TimeText(ReadAs<std::int32_t>(value));
    case dtTimeStamp: {
      TEngineDate date = 0;
      TEngineTime time = 0;
      // A timestamp that cannot be split gives an empty text, the same as NULL.
      if (!TrySplitTimeStamp(ReadAs<double>(value), date, time)) return {};
      return DateText(date) + " " + TimeText(time);
    }
    case dtBytes:
    case dtVarBytes:
      return HexText(value.data(), std::min<std::size_t>(field.Size, value.size()));
    default: {
      // BCD and anything else with a text conversion.
      TConvertBuffer buffer{};
      // ConvertValue works in place: the raw value goes in and the text replaces it. The copy is
      // limited by the smaller of the two buffers, and a failed conversion gives an empty text.
      std::memcpy(buffer.data(), value.data(), std::min(value.size(), buffer.size()));
      if (ConvertValue(field.DataType, field.PhysicalSize, field.Decimals, dtString, 0, 0, buffer) == crFailed) {
        return {};
      }
      return EscapedText(reinterpret_cast<const char*>(buffer.data()), buffer.size());
    }
  }
}

std::string ResultHeaderLine(const TDataCursor& cursor) {
  std::string line;
  for (const TEngineFieldDesc& field : cursor.FieldDefs()) {
    if (!line.empty()) line += '\t';
    line += GetShortString(field.Name);
  }
  return line;
}

std::string ResultRowLine(TDataCursor& cursor, std::uint8_t* record) {
  std::string line;
  for (std::size_t i = 0; i < cursor.FieldDefs().size(); ++i) {
    // Goes by the index and not by whether the line is empty, because a first value may be empty
    // itself: NULL and 5 must give a tab and then "5", or the columns would shift.
    if (i != 0) line += '\t';
    line += ResultValueText(cursor, static_cast<std::uint16_t>(i + 1), record);
  }
  return line;
}

}  // namespace engine
