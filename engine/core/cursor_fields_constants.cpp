// TDataCursor: the SQL constants of the field descriptors at work: the
// defaults a new record starts with (InitRecord) and the required, minimum
// and maximum checks a record passes before it is written (CheckValidity).
//
// The texts are SQL constants of the field's type (sql_text.h): yyyy-mm-dd
// dates, hh:mm:ss.zzz times, "yyyy-mm-dd hh:mm:ss" timestamps, TRUE/FALSE,
// plain decimal numbers. CURRENT_DATE, CURRENT_TIME and CURRENT_TIMESTAMP
// (any letter case) stand for the clock at the moment the text is read: a
// default is read when the record is initialised, not when it is posted. A
// text that does not read as its type raises the conversion error
// (EConvertError), the same whether it is a default or a limit; table
// creation refuses such texts, so only a damaged descriptor holds one.
#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/cursor.h"
#include "engine/core/storage/data_file.h"
#include "engine/files/expr/parser.h"
#include "engine/files/text/bcd.h"
#include "engine/files/text/collation.h"
#include "engine/files/text/sql_text.h"

namespace engine {

namespace {

constexpr const char* kIntegerError = "'%s' is not a valid integer value";

// The clock, read once for all the constants of one record.
class TConstantClock {
 public:
  TEngineTimeStamp Now() {
    if (!now_) now_ = LocalNowTimeStamp();
    return *now_;
  }
  TEngineDate Today() {
    TEngineDate date = 0;
    TEngineTime time = 0;
    SplitTimeStamp(Now(), date, time);
    return date;
  }
  TEngineTime TimeOfDay() {
    TEngineDate date = 0;
    TEngineTime time = 0;
    SplitTimeStamp(Now(), date, time);
    return time;
  }

 private:
  std::optional<TEngineTimeStamp> now_;
};

bool SameWord(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (UpperCaseChar(text[i]) != word[i]) return false;
  }
  return true;
}

TEngineDate ConstantDate(std::string_view text, TConstantClock& clock) {
  return SameWord(text, "CURRENT_DATE") ? clock.Today() : SqlTextToDate(text);
}

TEngineTime ConstantTime(std::string_view text, TConstantClock& clock) {
  return SameWord(text, "CURRENT_TIME") ? clock.TimeOfDay() : SqlTextToTime(text);
}

TEngineTimeStamp ConstantTimeStamp(std::string_view text, TConstantClock& clock) {
  if (SameWord(text, "CURRENT_TIMESTAMP")) return clock.Now();
  if (SameWord(text, "CURRENT_DATE")) return MakeTimeStamp(clock.Today(), 0);
  if (SameWord(text, "CURRENT_TIME")) return MakeTimeStamp(kDateTimeZeroDay, clock.TimeOfDay());
  return SqlTextToTimestamp(text);
}

// An integer constant within the range of the field's type; a number the
// field cannot hold is refused, never wrapped.
std::int64_t ConstantInteger(std::string_view text, TEngineDataType type) {
  std::int64_t value = 0;
  if (!TryTextToInt64(text, value)) RaiseConvertError(kIntegerError, text);
  std::int64_t low = std::numeric_limits<std::int64_t>::min();
  std::int64_t high = std::numeric_limits<std::int64_t>::max();
  switch (type) {
    case dtSmallInt:
      low = std::numeric_limits<std::int16_t>::min();
      high = std::numeric_limits<std::int16_t>::max();
      break;
    case dtWord:
      low = 0;
      high = std::numeric_limits<std::uint16_t>::max();
      break;
    case dtInteger:
      low = std::numeric_limits<std::int32_t>::min();
      high = std::numeric_limits<std::int32_t>::max();
      break;
    default:
      break;
  }
  if (value < low || value > high) RaiseConvertError(kIntegerError, text);
  return value;
}

template <class T>
T ValueAs(const std::uint8_t* bytes) {
  T value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

template <class T>
int Compare(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// The value bytes of a field, zero for a null one. Wide enough for any
// physical size a descriptor can give.
using TFieldBytes = std::array<std::uint8_t, 256>;

}  // namespace

// ---- Defaults ---------------------------------------------------------------------------

void TDataCursor::InitRecord(std::uint8_t* record) {
  ClearRecordBuffer(record);
  if (!has_defaults_) return;
  const TDataFile& data = DataFile();
  TConstantClock clock;
  for (std::uint16_t position = 1; position <= data.GetFieldCount(); ++position) {
    const TEngineFieldDesc field = data.GetFieldDesc(position);
    const std::string text = GetShortString(field.DefaultValue);
    if (text.empty()) continue;
    switch (field.DataType) {
      case dtString:
        WriteFieldValue(field, record, false, false, text.c_str());
        break;
      case dtDate: {
        const TEngineDate value = ConstantDate(text, clock);
        WriteFieldValue(field, record, false, false, &value);
        break;
      }
      case dtTime: {
        const TEngineTime value = ConstantTime(text, clock);
        WriteFieldValue(field, record, false, false, &value);
        break;
      }
      case dtTimeStamp: {
        const TEngineTimeStamp value = ConstantTimeStamp(text, clock);
        WriteFieldValue(field, record, false, false, &value);
        break;
      }
      case dtBoolean: {
        const std::uint16_t value = SqlTextToBoolean(text) ? 1 : 0;
        WriteFieldValue(field, record, false, false, &value);
        break;
      }
      case dtSmallInt: {
        const auto value = static_cast<std::int16_t>(ConstantInteger(text, dtSmallInt));
        WriteFieldValue(field, record, false, false, &value);
        break;
      }
      case dtWord: {
        const auto value = static_cast<std::uint16_t>(ConstantInteger(text, dtWord));
        WriteFieldValue(field, record, false, false, &value);
        break;
      }
      case dtInteger: {
        const auto value = static_cast<std::int32_t>(ConstantInteger(text, dtInteger));
        WriteFieldValue(field, record, false, false, &value);
        break;
      }
      case dtLargeInt: {
        const std::int64_t value = ConstantInteger(text, dtLargeInt);
        WriteFieldValue(field, record, false, false, &value);
        break;
      }
      case dtFloat: {
        const double value = SqlTextToFloat(text);
        WriteFieldValue(field, record, false, false, &value);
        break;
      }
      case dtBcd: {
        const TBcd value = CurrencyToBcd(field.Decimals, SqlTextToCurrency(text));
        WriteFieldValue(field, record, false, false, &value);
        break;
      }
      default:
        // Blob, Bytes and VarBytes have no constant form: nothing to store.
        break;
    }
  }
}

// ---- Validity ---------------------------------------------------------------------------

void TDataCursor::CheckValidity(const std::uint8_t* record) {
  if (!has_constraints_) return;
  const TDataFile& data = DataFile();
  for (std::uint16_t position = 1; position <= data.GetFieldCount(); ++position) {
    const TEngineFieldDesc field = data.GetFieldDesc(position);
    const std::string minimum = GetShortString(field.MinValue);
    const std::string maximum = GetShortString(field.MaxValue);
    if (field.Required == 0 && minimum.empty() && maximum.empty()) continue;
    const std::string name = GetShortString(field.Name);
    bool is_null = false;
    ReadFieldValue(field, record, is_null, nullptr);
    if (field.Required != 0 && is_null) Fail(ENGINE_REQDERR, {.field = name});
    if (!minimum.empty() && !CheckFieldLimit(field, record, minimum, true)) Fail(ENGINE_MINVALERR, {.field = name});
    if (!maximum.empty() && !CheckFieldLimit(field, record, maximum, false)) Fail(ENGINE_MAXVALERR, {.field = name});
  }
}

bool TDataCursor::CheckFieldLimit(const TEngineFieldDesc& field, const std::uint8_t* record, std::string_view limit,
                                  bool minimum) const {
  // A null value takes part as its zero bytes.
  TFieldBytes bytes{};
  bool is_null = false;
  ReadFieldValue(field, record, is_null, bytes.data());
  TConstantClock clock;
  int order = 0;  // the value against the limit
  switch (field.DataType) {
    case dtString: {
      const std::string_view text(reinterpret_cast<const char*>(bytes.data()),
                                  ::strnlen(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
      order = CompareTextLocale(language_id_, sort_id_, text, false, 0, limit);
      // A collation that cannot be loaded leaves the byte order.
      if (order == kCompareFailed) order = CompareTextLocale(0, 0, text, false, 0, limit);
      break;
    }
    case dtDate:
      order = Compare(ValueAs<TEngineDate>(bytes.data()), ConstantDate(limit, clock));
      break;
    case dtTime:
      order = Compare(ValueAs<TEngineTime>(bytes.data()), ConstantTime(limit, clock));
      break;
    case dtTimeStamp:
      order = Compare(ValueAs<TEngineTimeStamp>(bytes.data()), ConstantTimeStamp(limit, clock));
      break;
    case dtSmallInt:
      order = Compare<std::int64_t>(ValueAs<std::int16_t>(bytes.data()), ConstantInteger(limit, dtSmallInt));
      break;
    case dtWord:
      order = Compare<std::int64_t>(ValueAs<std::uint16_t>(bytes.data()), ConstantInteger(limit, dtWord));
      break;
    case dtInteger:
      order = Compare<std::int64_t>(ValueAs<std::int32_t>(bytes.data()), ConstantInteger(limit, dtInteger));
      break;
    case dtLargeInt:
      order = Compare(ValueAs<std::int64_t>(bytes.data()), ConstantInteger(limit, dtLargeInt));
      break;
    case dtFloat:
      order = Compare(ValueAs<double>(bytes.data()), SqlTextToFloat(limit));
      break;
    case dtBcd:
      order = Compare(BcdToCurrency(ValueAs<TBcd>(bytes.data())), SqlTextToCurrency(limit));
      break;
    default:
      // Boolean, Blob, Bytes and VarBytes have no order to check.
      return true;
  }
  return minimum ? order >= 0 : order <= 0;
}

}  // namespace engine
