// Field kinds, date-time conversions and the layer's errors.
#include "engine/sql/datasets/db_values.h"

#include <cmath>

namespace engine {

// Names and groups the field types, converts between TDateTime and the engine's date, time and
// time-stamp forms, and raises the layer's errors. The conversions shift by kDateTimeBaseDay and
// scale by kMSecsPerDay, and keep no state. DatabaseErrorFmt builds its text with FormatMessage
// before throwing, and neither error function returns.
const char* FieldTypeName(TFieldType type) {
  switch (type) {
    case TFieldType::ftString: return "String";
    case TFieldType::ftSmallint: return "SmallInt";
    case TFieldType::ftInteger: return "Integer";
    case TFieldType::ftWord: return "Word";
    case TFieldType::ftLargeint: return "LargeInt";
    case TFieldType::ftAutoInc: return "AutoInc";
    case TFieldType::ftFloat: return "Float";
    case TFieldType::ftCurrency: return "Currency";
    case TFieldType::ftBCD: return "BCD";
    case TFieldType::ftBoolean: return "Boolean";
    case TFieldType::ftDate: return "Date";
    case TFieldType::ftTime: return "Time";
    case TFieldType::ftDateTime: return "DateTime";
    case TFieldType::ftMemo: return "Memo";
    case TFieldType::ftBlob: return "Blob";
    case TFieldType::ftGraphic: return "Graphic";
    case TFieldType::ftUnknown: break;
  }
  return "Unknown";
}

bool IsIntegerType(TFieldType type) {
  return type == TFieldType::ftSmallint || type == TFieldType::ftInteger || type == TFieldType::ftWord ||
         type == TFieldType::ftLargeint || type == TFieldType::ftAutoInc;
}

bool IsFloatType(TFieldType type) {
  return type == TFieldType::ftFloat || type == TFieldType::ftCurrency || type == TFieldType::ftBCD;
}

bool IsDateTimeType(TFieldType type) {
  return type == TFieldType::ftDate || type == TFieldType::ftTime || type == TFieldType::ftDateTime;
}

bool IsBlobType(TFieldType type) {
  return type == TFieldType::ftMemo || type == TFieldType::ftBlob || type == TFieldType::ftGraphic;
}

bool IsTextType(TFieldType type) { return type == TFieldType::ftString || type == TFieldType::ftMemo; }

TDateTime EngineDateToDateTime(TEngineDate date) { return static_cast<double>(date - kDateTimeBaseDay); }

TDateTime EngineTimeToDateTime(TEngineTime time) { return static_cast<double>(time) / kMSecsPerDay; }

TDateTime EngineTimeStampToDateTime(TEngineTimeStamp stamp) {
  // The cast to double keeps the product out of integer arithmetic, as it is far beyond 32 bits.
  // Noon on the base day leaves half a day of milliseconds, which gives 0.5.
  return (stamp - static_cast<double>(kDateTimeBaseDay) * kMSecsPerDay) / kMSecsPerDay;
}

TEngineDate DateTimeToEngineDate(TDateTime value) {
  // Floor, not truncation: -0.25 belongs to the day before the base day, and DateTimeToEngineTime
  // gives 18:00 for it.
  return static_cast<TEngineDate>(std::floor(value)) + kDateTimeBaseDay;
}

TEngineTime DateTimeToEngineTime(TDateTime value) {
  const double ms = std::round((value - std::floor(value)) * kMSecsPerDay);
  // Rounding can reach a full day just before midnight. The cap gives 23:59:59.999, so the time
  // still belongs to the day DateTimeToEngineDate returns.
  return ms >= kMSecsPerDay ? kMSecsPerDay - 1 : static_cast<TEngineTime>(ms);
}

TEngineTimeStamp DateTimeToEngineTimeStamp(TDateTime value) {
  // Has no such cap: a value within half a millisecond of midnight rounds to the start of the next
  // day.
  return std::round(value * kMSecsPerDay) + static_cast<double>(kDateTimeBaseDay) * kMSecsPerDay;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec) {
  return EngineDateToDateTime(EncodeDate(year, month, day)) +
         EngineTimeToDateTime(EncodeTime(hour, minute, second, msec));
}

std::string FormatMessage(std::string_view format, std::initializer_list<std::string_view> args) {
  std::string out;
  auto arg = args.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
      // With too few arguments the extra "%s" disappears; surplus arguments are ignored. Inserted
      // text is not scanned again, so a "%s" inside a field name stays as it is.
      if (arg != args.end()) out += *arg++;
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

void DatabaseError(const std::string& message) { throw EDatabaseError(message); }

void DatabaseErrorFmt(std::string_view format, std::initializer_list<std::string_view> args) {
  throw EDatabaseError(FormatMessage(format, args));
}

}  // namespace engine
