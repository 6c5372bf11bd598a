// Values of the dataset layer: field kinds, the date-time form, one field
// value (TValue), record buffers, bookmarks, and the layer's own errors.
//
// Dates and times travel as TDateTime: a double counting days since
// 30 December 1899, the fraction being the time of day (0.5 is noon). This is
// the form the programs compute with (a date plus 30 is thirty days later);
// the engine's binary forms (day numbers from 1 January of year 1 and
// milliseconds since midnight) convert with the helpers below.
//
// Text is Windows-1252 bytes in std::string, as in the engine; conversion to
// UTF-8/16 happens in the user-interface layer.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/errors.h"
#include "engine/files/text/sql_text.h"

namespace engine {

// ---------------------------------------------------------------- field kinds

enum class TFieldType : std::uint8_t {
  ftUnknown,
  ftString,    // text of at most Size characters
  ftSmallint,  // -32768..32767
  ftInteger,   // signed 32-bit
  ftWord,      // 0..65535
  ftLargeint,  // signed 64-bit
  ftAutoInc,   // signed 32-bit, given by the table when an appended row is posted
  ftFloat,     // double
  ftCurrency,  // double shown as money, kept to 4 decimals
  ftBCD,       // double, Size decimals
  ftBoolean,
  ftDate,      // TDateTime, whole days
  ftTime,      // TDateTime, fraction of a day only
  ftDateTime,  // TDateTime
  ftMemo,      // text blob
  ftBlob,      // binary blob (bytes in std::string)
  ftGraphic,   // picture blob (bytes in std::string)
};

// Where a field's value comes from.
enum class TFieldKind : std::uint8_t {
  fkData,        // stored in the table
  fkCalculated,  // set by the dataset's OnCalcFields handler
  fkLookup,      // looked up in another dataset by key fields
};

const char* FieldTypeName(TFieldType type);  // "String", "Integer", ...
bool IsIntegerType(TFieldType type);         // smallint, integer, word, largeint, autoinc
bool IsFloatType(TFieldType type);           // float, currency, BCD
bool IsDateTimeType(TFieldType type);        // date, time, datetime
bool IsBlobType(TFieldType type);            // memo, blob, graphic
bool IsTextType(TFieldType type);            // string, memo

// ---------------------------------------------------------------- dates

using TDateTime = double;
// TDateTime 0.0 is this engine day number (30 December 1899).
inline constexpr TEngineDate kDateTimeBaseDay = kDateTimeZeroDay;

TDateTime EngineDateToDateTime(TEngineDate date);
TDateTime EngineTimeToDateTime(TEngineTime time);
TDateTime EngineTimeStampToDateTime(TEngineTimeStamp stamp);
// The whole-day part (towards minus infinity) as an engine day number.
TEngineDate DateTimeToEngineDate(TDateTime value);
// The time of day rounded to whole milliseconds.
TEngineTime DateTimeToEngineTime(TDateTime value);
TEngineTimeStamp DateTimeToEngineTimeStamp(TDateTime value);
// EConvertError when the date does not exist.
TDateTime EncodeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                         int msec = 0);

// ---------------------------------------------------------------- values

// One field value or a key value: null, an integer, a float (also dates), a
// boolean or a text (also blob bytes).
class TValue {
 public:
  enum class Kind : std::uint8_t { Null, Integer, Float, Boolean, String };

  TValue() = default;  // null
  template <std::integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, char>)
  TValue(I value) : v_(static_cast<std::int64_t>(value)) {}  // NOLINT(implicit)
  TValue(double value) : v_(value) {}                        // NOLINT(implicit)
  TValue(bool value) : v_(value) {}                          // NOLINT(implicit)
  TValue(const char* value) : v_(std::string(value)) {}      // NOLINT(implicit)
  TValue(std::string value) : v_(std::move(value)) {}        // NOLINT(implicit)
  TValue(std::string_view value) : v_(std::string(value)) {} // NOLINT(implicit)

  Kind GetKind() const { return static_cast<Kind>(v_.index()); }
  bool IsNull() const { return v_.index() == 0; }
  // The held value; each requires the matching kind.
  std::int64_t Integer() const { return std::get<std::int64_t>(v_); }
  double Float() const { return std::get<double>(v_); }
  bool Boolean() const { return std::get<bool>(v_); }
  const std::string& String() const { return std::get<std::string>(v_); }

  // Same kind and same value (nulls are equal).
  bool operator==(const TValue&) const = default;

 private:
  std::variant<std::monostate, std::int64_t, double, bool, std::string> v_;
};

// One row: a value per field of the dataset, in the order of its field list
// (data, calculated and lookup fields alike).
using TRecordBuffer = std::vector<TValue>;

// The identity of a row, opaque to everyone but the dataset that gave it.
// Empty means no row.
using TBookmark = std::vector<std::uint8_t>;

// ---------------------------------------------------------------- errors

// Raises the generic database error EDatabaseError with `message`.
[[noreturn]] void DatabaseError(const std::string& message);
// The same with every "%s" of `format` replaced, in order, by `args`.
[[noreturn]] void DatabaseErrorFmt(std::string_view format, std::initializer_list<std::string_view> args);
std::string FormatMessage(std::string_view format, std::initializer_list<std::string_view> args);

// The layer's messages.
inline constexpr const char* kSNotEditing = "Table is not in edit or insert mode.";
inline constexpr const char* kSFieldNotFound = "Field '%s' not found";
inline constexpr const char* kSDataSetClosed = "Cannot perform this operation on a closed dataset";
inline constexpr const char* kSDataSetOpen = "Cannot perform this operation on an open dataset";
inline constexpr const char* kSDataSetEmpty = "Cannot perform this operation on an empty dataset";
inline constexpr const char* kSFieldReadOnly = "Field '%s' cannot be modified";
inline constexpr const char* kSFieldRequired = "Field '%s' must have a value";
inline constexpr const char* kSRecordNotFound = "Record not found";
inline constexpr const char* kSBookmarkNotFound = "Bookmark not found";
inline constexpr const char* kSIndexNotFound = "Index '%s' not found";
inline constexpr const char* kSDuplicateIndexName = "Duplicate index name '%s'";
inline constexpr const char* kSDuplicateFieldName = "Duplicate field name '%s'";
inline constexpr const char* kSFieldAccessType = "Cannot access field '%s' as type %s";
inline constexpr const char* kSInvalidIntegerValue = "'%s' is not a valid integer value for field '%s'";
inline constexpr const char* kSInvalidFloatValue = "'%s' is not a valid floating point value for field '%s'";
inline constexpr const char* kSInvalidBoolValue = "'%s' is not a valid boolean value for field '%s'";
inline constexpr const char* kSInvalidDateValue = "'%s' is not a valid date and time for field '%s'";
inline constexpr const char* kSFieldRangeError = "%s is not a valid value for field '%s'. The allowed range is %s to %s";
inline constexpr const char* kSFieldTooLong = "'%s' is too long for field '%s' (at most %s characters)";
inline constexpr const char* kSFieldCountMismatch = "Number of key values does not match the key fields (%s)";
inline constexpr const char* kSCircularDataLink = "Circular datalinks are not allowed";

// Raised by an error handler's abort action: an exception that ends the
// operation silently (the global handler does not show it).
class EAbort : public std::exception {
 public:
  const char* what() const noexcept override { return "Operation aborted"; }
};

}  // namespace engine
