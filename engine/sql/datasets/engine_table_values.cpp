// TEngineTable: field values between the engine's record bytes and the
// layer's record buffers (kinds as listed in engine_table.h).
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "engine/core/cursor.h"
#include "engine/files/text/bcd.h"
#include "engine/sql/datasets/engine_table.h"
#include "engine/sql/datasets/engine_table_internal.h"

namespace engine {
namespace {

constexpr std::uint8_t kBlobRead = 1;
constexpr std::uint8_t kBlobWrite = 2;

template <class T>
T Load(const std::uint8_t* bytes) {
  T value{};
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

}  // namespace

// Digits that make a whole number below 2^53 (exact in a double, leading
// zeros aside) with at most 22 places (a power of ten that is exact too)
// need one division, which IEEE rounds exactly as reading the value's text
// does. Longer values, and malformed ones (BcdToText raises), go through the
// text.
double table_detail::BcdToDouble(const TBcd& bcd) {
  constexpr std::uint64_t kExactLimit = std::uint64_t{1} << 53;
  constexpr int kExactPowers = 22;
  static constexpr auto kPowers = [] {
    std::array<double, kExactPowers + 1> powers{};
    double power = 1;
    for (double& one : powers) {
      one = power;
      power *= 10;
    }
    return powers;
  }();
  const int places = BcdPlaces(bcd);
  bool exact = IsValidBcd(bcd) && places <= kExactPowers;
  // Two digits a byte. The number only grows digit by digit, so testing the
  // limit after each pair decides as testing it after each digit would (and
  // below the limit, one more pair can not overflow).
  std::uint64_t digits = 0;
  const int precision = bcd.Precision;
  int i = 0;
  for (; exact && i + 1 < precision; i += 2) {
    const std::uint8_t pair = bcd.Fraction[i / 2];
    digits = digits * 100 + static_cast<std::uint64_t>((pair >> 4) * 10 + (pair & 0x0F));
    exact = digits < kExactLimit / 10;
  }
  if (exact && i < precision) {
    digits = digits * 10 + static_cast<std::uint64_t>(bcd.Fraction[i / 2] >> 4);
    exact = digits < kExactLimit / 10;
  }
  if (exact) {
    if (digits == 0) return 0;  // the text of a zero has no sign
    const double value = static_cast<double>(digits) / kPowers[static_cast<std::size_t>(places)];
    return BcdIsNegative(bcd) ? -value : value;
  }
  const std::string text = BcdToText(bcd);
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

TValue table_detail::ReadFieldValue(TDataCursor& cursor, const TEngineFieldDesc& field, std::uint8_t* record) {
  bool is_null = true;
  if (field.DataType == dtBlob) {
    cursor.GetField(field.FieldNo, record, is_null, nullptr);
    if (is_null) return TValue();
    return TValue(ReadBlobValue(cursor, field, record));
  }
  // PhysicalSize is one byte: 255 at most.
  std::uint8_t value[256] = {};
  cursor.GetField(field.FieldNo, record, is_null, value);
  if (is_null) return TValue();
  switch (field.DataType) {
    case dtString: {
      const char* text = reinterpret_cast<const char*>(value);
      return TValue(std::string(text, ::strnlen(text, field.Size)));
    }
    case dtSmallInt:
      return TValue(Load<std::int16_t>(value));
    case dtWord:
      return TValue(Load<std::uint16_t>(value));
    case dtInteger:
      return TValue(Load<std::int32_t>(value));
    case dtLargeInt:
      return TValue(Load<std::int64_t>(value));
    case dtFloat:
      return TValue(Load<double>(value));
    case dtBcd:
      return TValue(BcdToDouble(Load<TBcd>(value)));
    case dtBoolean:
      return TValue(Load<std::uint16_t>(value) != 0);
    case dtDate:
      return TValue(EngineDateToDateTime(Load<TEngineDate>(value)));
    case dtTime:
      return TValue(EngineTimeToDateTime(Load<TEngineTime>(value)));
    case dtTimeStamp:
      return TValue(EngineTimeStampToDateTime(Load<TEngineTimeStamp>(value)));
    default:
      return TValue(std::string(reinterpret_cast<const char*>(value), field.PhysicalSize));
  }
}

TValue TEngineTable::ReadValue(const TEngineFieldDesc& field, std::uint8_t* record) {
  return table_detail::ReadFieldValue(*cursor_, field, record);
}

void TEngineTable::WriteValue(const TEngineFieldDesc& field, const TValue& value, std::uint8_t* record) {
  if (field.DataType == dtBlob) {
    // An empty value is no value: the blob is emptied, the field NULL.
    WriteBlob(field, record, value.IsNull() ? std::string() : value.String());
    return;
  }
  if (value.IsNull() || (field.DataType == dtString && value.String().empty())) {
    cursor_->PutField(field.FieldNo, record, false, false, nullptr);
    return;
  }
  std::uint8_t bytes[256] = {};
  const auto store = [&](auto v) { std::memcpy(bytes, &v, sizeof v); };
  switch (field.DataType) {
    case dtString: {
      // The field's Convert refused longer texts already.
      const std::string& text = value.String();
      std::memcpy(bytes, text.data(), std::min<std::size_t>(text.size(), field.Size));
      break;
    }
    case dtSmallInt:
      store(static_cast<std::int16_t>(value.Integer()));
      break;
    case dtWord:
      store(static_cast<std::uint16_t>(value.Integer()));
      break;
    case dtInteger:
      store(static_cast<std::int32_t>(value.Integer()));
      break;
    case dtLargeInt:
      store(value.Integer());
      break;
    case dtFloat:
      store(value.Float());
      break;
    case dtBcd: {
      char text[400];
      std::snprintf(text, sizeof text, "%.*f", static_cast<int>(field.Decimals), value.Float());
      TBcd bcd;
      TBcd scaled;
      const bool read = TryTextToBcd(text, bcd);
      const TBcdStatus status = read ? TryRescaleBcd(bcd, field.Decimals, scaled) : TBcdStatus::Invalid;
      if (status == TBcdStatus::Overflow || status == TBcdStatus::Invalid)
        DatabaseErrorFmt(kSInvalidFloatValue, {text, GetShortString(field.Name)});
      store(scaled);
      break;
    }
    case dtBoolean:
      store(static_cast<std::uint16_t>(value.Boolean() ? 1 : 0));
      break;
    case dtDate:
      store(DateTimeToEngineDate(value.Float()));
      break;
    case dtTime:
      store(DateTimeToEngineTime(value.Float()));
      break;
    case dtTimeStamp:
      store(DateTimeToEngineTimeStamp(value.Float()));
      break;
    default: {
      const std::string& data = value.String();
      std::memcpy(bytes, data.data(), std::min<std::size_t>(data.size(), field.PhysicalSize));
      break;
    }
  }
  cursor_->PutField(field.FieldNo, record, false, false, bytes);
}

std::string table_detail::ReadBlobValue(TDataCursor& cursor, const TEngineFieldDesc& field, std::uint8_t* record) {
  const std::string name = GetShortString(field.Name);
  std::int32_t size = 0;
  cursor.CheckBlobError(cursor.OpenBlob(field.FieldNo, record, kBlobRead, false, false, size), name);
  std::string data(static_cast<std::size_t>(std::max(size, 0)), '\0');
  std::int32_t count = 0;
  const TEngineErrorCode read =
      data.empty() ? 0 : cursor.GetBlob(field.FieldNo, record, 0, data.data(), size, count);
  // The buffer goes whatever the read gave; the read's error comes first.
  const TEngineErrorCode freed = cursor.FreeBlob(field.FieldNo, record, false, false);
  cursor.CheckBlobError(read, name);
  cursor.CheckBlobError(freed, name);
  data.resize(static_cast<std::size_t>(std::max(count, 0)));
  return data;
}

std::string TEngineTable::ReadBlob(const TEngineFieldDesc& field, std::uint8_t* record) {
  return table_detail::ReadBlobValue(*cursor_, field, record);
}

void TEngineTable::WriteBlob(const TEngineFieldDesc& field, std::uint8_t* record, const std::string& data) {
  const std::string name = GetShortString(field.Name);
  if (data.size() > static_cast<std::size_t>(INT32_MAX))
    DatabaseErrorFmt(kSFieldTooLong, {"", name, "2147483647"});
  std::int32_t size = 0;
  cursor_->CheckBlobError(cursor_->OpenBlob(field.FieldNo, record, kBlobWrite, false, false, size), name);
  cursor_->CheckBlobError(cursor_->TruncateBlob(field.FieldNo, record, 0), name);
  if (!data.empty())
    cursor_->CheckBlobError(
        cursor_->PutBlob(field.FieldNo, record, 0, data.data(), static_cast<std::int32_t>(data.size())),
        name);
}

void TEngineTable::RecordToBuffer(std::uint8_t* record, TRecordBuffer& buffer) {
  Call([&] {
    const std::vector<TEngineFieldDesc>& defs = cursor_->FieldDefs();
    for (int i = 0; i < FieldCount(); ++i) {
      const TField& field = Fields(i);
      const int column = field.FieldNo() - 1;
      if (field.FieldKind() != TFieldKind::fkData || column < 0 ||
          static_cast<std::size_t>(column) >= defs.size())
        continue;
      buffer[static_cast<std::size_t>(i)] = ReadValue(defs[static_cast<std::size_t>(column)], record);
    }
  });
}

void TEngineTable::BufferToRecord(const TRecordBuffer& buffer, std::uint8_t* record, bool new_record) {
  Call([&] {
    const std::vector<TEngineFieldDesc>& defs = cursor_->FieldDefs();
    for (int i = 0; i < FieldCount(); ++i) {
      const TField& field = Fields(i);
      const int column = field.FieldNo() - 1;
      if (field.FieldKind() != TFieldKind::fkData || column < 0 ||
          static_cast<std::size_t>(column) >= defs.size())
        continue;
      const TEngineFieldDesc& desc = defs[static_cast<std::size_t>(column)];
      // The table gives auto-increment values; an edit keeps the stored one.
      if (IsAutoIncField(desc) || desc.Computed != 0) continue;
      const TValue& value = buffer[static_cast<std::size_t>(i)];
      if (desc.DataType == dtBlob) {
        // A blob is written only when its value changed (a new row: when
        // it has one).
        const bool empty = value.IsNull() || value.String().empty();
        if (new_record ? empty : ReadValue(desc, record) == value) continue;
      }
      WriteValue(desc, value, record);
    }
  });
}

}  // namespace engine
