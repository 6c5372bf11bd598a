// Value conversion between the engine's data types.
//
// The work buffer holds values in the record's field value forms:
//   String            characters and a zero byte (at most 250 + 1)
//   Boolean, Word     uint16          SmallInt   int16
//   Date, Integer     int32           Time       int32 (ms since midnight)
//   Float, TimeStamp  double          LargeInt   int64
//   BCD               the 34-byte record of engine/files/text/bcd.h
//   Bytes, VarBytes   raw bytes
// all little-endian, starting at byte 0. A conversion reads the source out
// of the buffer, clears it and writes the target.
#include "engine/files/expr/convert.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/files/expr/type_rules.h"
#include "engine/files/text/bcd.h"
#include "engine/files/text/collation.h"
#include "engine/files/text/sql_text.h"

namespace engine {

namespace {

// Converts one value in place in a shared work buffer, and separately checks or rewrites the text
// constants of fields. ConvertValue picks a path from the source type, and the From helpers then
// parse or widen the value and pass it to the Put helper of the target, which checks the range and
// writes. BCD values pass through the scaled integer TCurrency on their way to and from other
// typed values. Outcomes travel along as a TConvertResult, so a loss in an early step survives a
// clean later one, and failures end in Fail. Get and Put copy without a bounds check, which is why
// the largest record must fit the buffer.
static_assert(sizeof(TBcd) <= kConvertBufferSize, "a BCD value fits the work buffer");

// 2^63 as a double: doubles at or above it (or below its negative) do not
// fit a 64-bit integer.
constexpr double kTwoPow63 = 9223372036854775808.0;

// Relies on the order of the enumerators: crExact is below crLossy, which is below crFailed.
// Reordering them would change how the outcomes of two steps combine.
TConvertResult Worse(TConvertResult a, TConvertResult b) { return a > b ? a : b; }

// Copies bytes rather than casting the pointer, because the buffer is a byte array with no
// alignment promise for T. T must be the stored form of the source type: reading an int16 as an
// int32 would take in bytes past the value.
template <typename T>
T Get(const TConvertBuffer& buffer) {
  T value;
  std::memcpy(&value, buffer.data(), sizeof(T));
  return value;
}

// Writes only the bytes of T and leaves the rest alone. Callers run Clear first, so that the value
// is followed by zero bytes and nothing of a longer source stays behind it.
template <typename T>
void Put(TConvertBuffer& buffer, T value) {
  std::memcpy(buffer.data(), &value, sizeof(T));
}

void Clear(TConvertBuffer& buffer) { buffer.fill(0); }

bool IsRawType(TEngineDataType type) { return type == dtBytes || type == dtVarBytes; }

// The width of a fixed-size value; 0 for String, Bytes, VarBytes and types
// without a value form here.
std::size_t FixedWidth(TEngineDataType type) { return static_cast<std::size_t>(FixedValueSize(type)); }

// A size argument as a byte count within the buffer; 0 means the whole
// buffer for texts.
std::size_t SizeInBuffer(TEngineDataType type, std::uint8_t size) {
  // A type of fixed width ignores the size argument, so callers may pass whatever size the field
  // carries.
  if (const std::size_t width = FixedWidth(type); width != 0) return width;
  if (type == dtString && size == 0) return kConvertBufferSize;
  // A size argument can be as high as 255 while the buffer holds 251 bytes, so 255 becomes 251.
  // For Bytes and VarBytes a size of 0 stays 0, unlike for texts.
  return std::min<std::size_t>(size, kConvertBufferSize);
}

// The failed outcome: the target type's zero.
TConvertResult Fail(TEngineDataType target, TConvertBuffer& buffer) {
  Clear(buffer);
  // All-zero bytes already are the zero of the other types, including midnight for a Time. Date
  // and TimeStamp count from another day, so their zero has to be written explicitly.
  if (target == dtDate) Put<std::int32_t>(buffer, kDateTimeZeroDay);
  if (target == dtTimeStamp) Put<double>(buffer, MakeTimeStamp(kDateTimeZeroDay, 0));
  return crFailed;
}

// A text result, cut to the target's size - 1 characters.
TConvertResult PutText(std::string_view text, std::uint8_t target_size, TConvertBuffer& buffer) {
  // The text must not point into the buffer, which is cleared before the copy. A target size of 5
  // leaves room for 4 characters, so "12345" is stored as "1234" and reported as crLossy; size 0
  // allows 250 characters. The terminator is not written separately: it is a byte that Clear left
  // at zero.
  const std::size_t room = SizeInBuffer(dtString, target_size);
  const std::size_t limit = room == 0 ? 0 : room - 1;
  Clear(buffer);
  const std::size_t n = std::min(text.size(), limit);
  std::memcpy(buffer.data(), text.data(), n);
  return text.size() > n ? crLossy : crExact;
}

// Integer targets keep the value or fail: nothing wraps.
TConvertResult PutInteger(TEngineDataType target, std::int64_t value, TConvertResult so_far,
                          TConvertBuffer& buffer) {
  // Clearing at the start is safe for the value because it arrives as an argument, already read
  // out of the buffer. Each narrower type tests its range before the cast: 40000 fails for a
  // SmallInt but fits a Word, and -1 fails for a Word. A value in range returns the loss the
  // caller had already seen.
  Clear(buffer);
  switch (target) {
    case dtSmallInt:
      if (value < std::numeric_limits<std::int16_t>::min() ||
          value > std::numeric_limits<std::int16_t>::max())
        return Fail(target, buffer);
      Put<std::int16_t>(buffer, static_cast<std::int16_t>(value));
      break;
    case dtWord:
      if (value < 0 || value > std::numeric_limits<std::uint16_t>::max()) return Fail(target, buffer);
      Put<std::uint16_t>(buffer, static_cast<std::uint16_t>(value));
      break;
    case dtInteger:
      if (value < std::numeric_limits<std::int32_t>::min() ||
          value > std::numeric_limits<std::int32_t>::max())
        return Fail(target, buffer);
      Put<std::int32_t>(buffer, static_cast<std::int32_t>(value));
      break;
    case dtLargeInt:
      Put<std::int64_t>(buffer, value);
      break;
    default:
      return Fail(target, buffer);
  }
  return so_far;
}

// The currency is an integer scaled by kCurrencyScale, and `scale` is the number of decimals
// wanted in the record. Rounding to that scale is combined with `so_far`, so a value that was
// already rounded stays crLossy even when this step is exact.
TConvertResult PutBcd(TCurrency currency, std::uint8_t scale, TConvertResult so_far, TConvertBuffer& buffer) {
  TBcd bcd;
  const TBcdStatus status = TryCurrencyToBcd(scale, currency, bcd);
  if (status == TBcdStatus::Invalid || status == TBcdStatus::Overflow) return Fail(dtBcd, buffer);
  Clear(buffer);
  Put<TBcd>(buffer, bcd);
  return Worse(so_far, status == TBcdStatus::Rounded ? crLossy : crExact);
}

// Does no check of its own: the caller decides beforehand whether turning the value into a double
// lost anything and passes that in.
TConvertResult PutFloat(double value, TConvertResult so_far, TConvertBuffer& buffer) {
  Clear(buffer);
  Put<double>(buffer, value);
  return so_far;
}

TConvertResult PutBoolean(bool flag, TConvertResult so_far, TConvertBuffer& buffer) {
  Clear(buffer);
  Put<std::uint16_t>(buffer, flag ? 1 : 0);
  return so_far;
}

// The day and the time of day are checked before they are combined, since the resulting double no
// longer keeps them apart. The last valid time is kMSecsPerDay - 1; kMSecsPerDay itself would
// belong to the next day and fails.
TConvertResult PutTimeStamp(TEngineDate date, TEngineTime time, TConvertBuffer& buffer) {
  if (date < kMinDateDay || date > kMaxDateDay || time < 0 || time >= kMSecsPerDay)
    return Fail(dtTimeStamp, buffer);
  Clear(buffer);
  Put<double>(buffer, MakeTimeStamp(date, time));
  return crExact;
}

// Copies the leading bytes of `source` (its significant length `length`)
// into the target, up to the target's size (for a String target its size
// - 1, ending at the first zero byte). Lossy when a nonzero source byte did
// not make it.
TConvertResult PutRaw(const TConvertBuffer& source, std::size_t length, TEngineDataType target,
                      std::uint8_t target_size, TConvertBuffer& buffer) {
  // `source` must be a separate copy, because the buffer is cleared before the bytes are copied
  // over. A fixed-size target takes its own width here, whatever `target_size` says.
  std::size_t n = std::min(length, SizeInBuffer(target, target_size));
  if (target == dtString) {
    // Keeps one byte of the target free for the terminator.
    n = n == 0 ? 0 : std::min(n, SizeInBuffer(dtString, target_size) - 1);
    // A text ends at its first zero byte, so bytes behind it cannot be part of the result. The
    // source 41 42 00 43 gives "AB" and crLossy because 43 is dropped, while 41 42 00 00 gives
    // "AB" and crExact.
    const auto* zero = static_cast<const std::uint8_t*>(std::memchr(source.data(), 0, n));
    if (zero != nullptr) n = static_cast<std::size_t>(zero - source.data());
  }
  const bool lost = std::any_of(source.begin() + static_cast<std::ptrdiff_t>(n),
                                source.begin() + static_cast<std::ptrdiff_t>(length),
                                [](std::uint8_t b) { return b != 0; });
  Clear(buffer);
  std::memcpy(buffer.data(), source.data(), n);
  return lost ? crLossy : crExact;
}

// Float to integer: truncated toward zero; NaN and values beyond 64 bits
// fail, the integer target checks its own range.
TConvertResult FloatToInteger(double value, TEngineDataType target, TConvertBuffer& buffer) {
  if (std::isnan(value)) return Fail(target, buffer);
  const double whole = std::trunc(value);
  // The range is tested before the cast, since casting a double that does not fit is undefined in
  // C++. The upper bound is exclusive because 2^63 is one above the largest 64-bit integer, while
  // -2^63 still fits. Infinities fail here as well.
  if (!(whole >= -kTwoPow63 && whole < kTwoPow63)) return Fail(target, buffer);
  // A dropped fraction is only a loss: -2.7 becomes -2 with crLossy. If the whole part is outside
  // the range of the target, PutInteger turns the outcome into crFailed.
  return PutInteger(target, static_cast<std::int64_t>(whole), whole != value ? crLossy : crExact, buffer);
}

// Scales the value and rounds it to the nearest unit, halves away from zero. On failure `currency`
// is left untouched, so callers must look at the result before using it.
TConvertResult FloatToCurrency(double value, TCurrency& currency) {
  if (std::isnan(value)) return crFailed;
  const double scaled = std::round(value * static_cast<double>(kCurrencyScale));
  if (!(scaled >= -kTwoPow63 && scaled < kTwoPow63)) return crFailed;
  currency = static_cast<TCurrency>(scaled);
  // Loss is found by going back: the stored integer is divided again and compared with the
  // original double. This accepts a decimal fraction that a double holds only approximately, as
  // long as it comes back as the same double.
  return static_cast<double>(currency) / static_cast<double>(kCurrencyScale) == value ? crExact : crLossy;
}

TConvertResult IntegerToCurrency(std::int64_t value, TCurrency& currency) {
  // Compares with the limits divided by the scale, because multiplying first could overflow a
  // signed integer before any test could notice.
  if (value > std::numeric_limits<TCurrency>::max() / kCurrencyScale ||
      value < std::numeric_limits<TCurrency>::min() / kCurrencyScale)
    return crFailed;
  currency = value * kCurrencyScale;
  return crExact;
}

TConvertResult LargeIntToFloat(std::int64_t value, TConvertBuffer& buffer) {
  const double d = static_cast<double>(value);
  // A double has 53 significant bits, so 9007199254740993 becomes 9007199254740992 and is lossy.
  // The first test has to come first: the largest 64-bit integer rounds up to 2^63, and casting
  // that back would be undefined.
  const bool exact = d < kTwoPow63 && static_cast<std::int64_t>(d) == value;
  return PutFloat(d, exact ? crExact : crLossy, buffer);
}

// ---------------------------------------------------------------- by source type

std::string SourceText(const TConvertBuffer& buffer, std::uint8_t source_size) {
  // The length is bounded by the field size, so a text that fills its field without a terminator
  // is still read correctly. The result is a copy, which lets callers clear the buffer while they
  // go on using the text.
  const std::size_t size = SizeInBuffer(dtString, source_size);
  const auto* chars = reinterpret_cast<const char*>(buffer.data());
  return std::string(chars, ::strnlen(chars, size));
}

TConvertResult FromString(std::uint8_t source_size, TEngineDataType target, std::uint8_t target_size,
                          std::uint8_t target_scale, TConvertBuffer& buffer) {
  const std::string text = SourceText(buffer, source_size);
  // The SQL text readers report an unreadable text by raising EConvertError. It is caught here and
  // becomes crFailed, since ConvertValue promises not to raise.
  try {
    switch (target) {
      case dtDate: {
        // The text is parsed before anything is written, so a failed parse goes to Fail without a
        // half-written value.
        const TEngineDate date = SqlTextToDate(text);
        Clear(buffer);
        Put<std::int32_t>(buffer, date);
        return crExact;
      }
      case dtTime: {
        const TEngineTime time = SqlTextToTime(text);
        Clear(buffer);
        Put<std::int32_t>(buffer, time);
        return crExact;
      }
      case dtTimeStamp:
        return PutFloat(SqlTextToTimestamp(text), crExact, buffer);
      case dtBoolean:
        return PutBoolean(SqlTextToBoolean(text), crExact, buffer);
      case dtFloat:
        return PutFloat(SqlTextToFloat(text), crExact, buffer);
      default:
        break;
    }
  } catch (const EConvertError&) {
    return Fail(target, buffer);
  }
  if (IsIntegerType(target)) {
    std::int64_t value = 0;
    // The text is read at 64 bits first and PutInteger then applies the range of the target.
    // "70000" therefore reads as a number but fails for a SmallInt.
    if (!TryTextToInt64(text, value)) return Fail(target, buffer);
    return PutInteger(target, value, crExact, buffer);
  }
  if (target == dtBcd) {
    TCurrency currency = 0;
    // Rounding can happen twice: here, when the text has more decimals than TCurrency keeps, and
    // again in PutBcd when the target scale has fewer. Either one makes the result crLossy.
    bool rounded = false;
    if (!TryTextToCurrency(text, CurrentFormatSettings().DecimalSeparator, currency, &rounded))
      return Fail(target, buffer);
    return PutBcd(currency, target_scale, rounded ? crLossy : crExact, buffer);
  }
  if (IsRawType(target)) {
    TConvertBuffer source{};
    std::memcpy(source.data(), text.data(), text.size());
    return PutRaw(source, text.size() + 1, target, target_size, buffer);
  }
  return Fail(target, buffer);
}

// SmallInt, Integer, Word and LargeInt sources (already widened).
TConvertResult FromInteger(TEngineDataType source, std::int64_t value, TEngineDataType target,
                           std::uint8_t target_size, std::uint8_t target_scale, TConvertBuffer& buffer) {
  // One 64-bit value serves all integer sources, so a single range check per target covers each
  // pair of integer types.
  if (IsIntegerType(target)) return PutInteger(target, value, crExact, buffer);
  switch (target) {
    case dtString:
      return PutText(std::to_string(value), target_size, buffer);
    case dtBoolean:
      // Only the 16-bit types are truth values.
      if (source != dtSmallInt && source != dtWord) return Fail(target, buffer);
      // The stored flag is 1 for any nonzero value. A 7 becomes 1 and is crLossy, because the
      // number cannot be recovered from the flag.
      return PutBoolean(value != 0, (value == 0 || value == 1) ? crExact : crLossy, buffer);
    case dtFloat:
      // Only a LargeInt can exceed the 53 bits of a double. The 16-bit and 32-bit sources always
      // fit, so they are exact without a check.
      if (source == dtLargeInt) return LargeIntToFloat(value, buffer);
      return PutFloat(static_cast<double>(value), crExact, buffer);
    case dtBcd: {
      TCurrency currency = 0;
      if (IntegerToCurrency(value, currency) == crFailed) return Fail(target, buffer);
      return PutBcd(currency, target_scale, crExact, buffer);
    }
    default:
      return Fail(target, buffer);
  }
}

TConvertResult FromFloat(double value, TEngineDataType target, std::uint8_t target_size,
                         std::uint8_t target_scale, TConvertBuffer& buffer) {
  if (IsIntegerType(target)) return FloatToInteger(value, target, buffer);
  switch (target) {
    case dtString: {
      // NaN and the infinities are rejected before the text is made, so they never reach a String
      // field.
      if (!std::isfinite(value)) return Fail(target, buffer);
      const std::string text = FloatToSqlText(value);
      double back = 0;
      // The text is read back with a point, the separator of the SQL form, whatever the regional
      // setting is. A difference from the original value is a loss even if the text fits; a text
      // that is cut short is a loss in any case, through Worse.
      const bool same = TryTextToFloat(text, '.', back) && back == value;
      return Worse(PutText(text, target_size, buffer), same ? crExact : crLossy);
    }
    case dtBcd: {
      TCurrency currency = 0;
      const TConvertResult result = FloatToCurrency(value, currency);
      if (result == crFailed) return Fail(target, buffer);
      return PutBcd(currency, target_scale, result, buffer);
    }
    default:
      return Fail(target, buffer);
  }
}

TConvertResult FromBcd(const TBcd& bcd, TEngineDataType target, std::uint8_t target_size,
                       TConvertBuffer& buffer) {
  // The record is first brought to TCurrency, and all targets are made from that. Digits that
  // TCurrency cannot keep are lost at this step, so `so_far` starts as crLossy even when the
  // target could have held them.
  TCurrency currency = 0;
  const TBcdStatus status = TryBcdToCurrency(bcd, currency);
  if (status == TBcdStatus::Invalid || status == TBcdStatus::Overflow) return Fail(target, buffer);
  const TConvertResult so_far = status == TBcdStatus::Rounded ? crLossy : crExact;
  if (IsIntegerType(target)) {
    // Integer division drops the fraction toward zero, as FloatToInteger does: -2.5 becomes -2.
    // The remainder tells whether anything was dropped.
    const std::int64_t whole = currency / kCurrencyScale;
    return PutInteger(target, whole, Worse(so_far, currency % kCurrencyScale != 0 ? crLossy : crExact),
                      buffer);
  }
  switch (target) {
    case dtString:
      return Worse(so_far, PutText(CurrencyToText(currency, CurrentFormatSettings().DecimalSeparator),
                                   target_size, buffer));
    case dtFloat: {
      const double value = static_cast<double>(currency) / static_cast<double>(kCurrencyScale);
      // A large currency value can have more digits than a double keeps. Converting back and
      // comparing the integers detects this, where comparing doubles would not.
      TCurrency back = 0;
      const bool same = FloatToCurrency(value, back) != crFailed && back == currency;
      return PutFloat(value, Worse(so_far, same ? crExact : crLossy), buffer);
    }
    default:
      return Fail(target, buffer);
  }
}

// BCD into BCD: a value with other places than the target scale is brought
// to the target's scale.
TConvertResult BcdToBcd(std::uint8_t target_scale, TConvertBuffer& buffer) {
  // The record is read out first because each branch clears the buffer before writing. Records
  // with Precision 0, records that are not valid BCD and records that already have the wanted
  // number of places are written back unchanged and count as crExact; only the others are
  // rescaled.
  const TBcd bcd = Get<TBcd>(buffer);
  if (bcd.Precision == 0 || !IsValidBcd(bcd) || BcdPlaces(bcd) == target_scale) {
    Clear(buffer);
    Put<TBcd>(buffer, bcd);
    return crExact;
  }
  TBcd result;
  const TBcdStatus status = TryRescaleBcd(bcd, target_scale, result);
  if (status == TBcdStatus::Invalid || status == TBcdStatus::Overflow) return Fail(dtBcd, buffer);
  Clear(buffer);
  Put<TBcd>(buffer, result);
  return status == TBcdStatus::Rounded ? crLossy : crExact;
}

// Equal types still need work where size or scale may differ: texts and raw bytes are cut to the
// target size and BCD values are rescaled.
TConvertResult SameType(TEngineDataType type, std::uint8_t source_size, std::uint8_t target_size,
                        std::uint8_t target_scale, TConvertBuffer& buffer) {
  if (type == dtString) return PutText(SourceText(buffer, source_size), target_size, buffer);
  if (IsRawType(type)) {
    // PutRaw clears its output before it copies, so it needs a second buffer as its source.
    const TConvertBuffer source = buffer;
    return PutRaw(source, SizeInBuffer(type, source_size), type, target_size, buffer);
  }
  if (type == dtBcd) return BcdToBcd(target_scale, buffer);
  // Every other value stays as it is; the bytes past it are cleared.
  const std::size_t width = FixedWidth(type);
  // A Blob or a type without a value form has width 0 and keeps its whole buffer, since the length
  // of its contents is not known here.
  if (width != 0) std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(width), buffer.end(), 0);
  return crExact;
}

}  // namespace

// The order of the tests matters. Once the switch is reached, the source has a fixed width,
// differs from the target type, and the target is not raw, so the cases handle only typed pairs.
// The source scale is not used because a BCD record carries its own number of places.
TConvertResult ConvertValue(TEngineDataType source_type, std::uint8_t source_size,
                            std::uint8_t /*source_scale*/, TEngineDataType target_type,
                            std::uint8_t target_size, std::uint8_t target_scale, TConvertBuffer& buffer) {
  if (source_type == target_type)
    return SameType(source_type, source_size, target_size, target_scale, buffer);
  if (source_type == dtString) return FromString(source_size, target_type, target_size, target_scale, buffer);
  if (IsRawType(source_type)) {
    // Rejects targets without a value form. Their width is 0, so PutRaw would otherwise take
    // `target_size` as the number of bytes to copy.
    if (target_type == dtBlob ||
        (FixedWidth(target_type) == 0 && target_type != dtString && !IsRawType(target_type)))
      return Fail(target_type, buffer);
    const TConvertBuffer source = buffer;
    // The bytes are taken as the stored form of the target and not interpreted: 01 00 00 00
    // becomes the Integer 1. A source longer than the target is crLossy only if one of the bytes
    // left over is nonzero.
    const TConvertResult result =
        PutRaw(source, SizeInBuffer(source_type, source_size), target_type, target_size, buffer);
    // Raw bytes that do not form a BCD record would be read as garbage later.
    if (target_type == dtBcd && !IsValidBcd(Get<TBcd>(buffer))) return Fail(target_type, buffer);
    return result;
  }
  if (FixedWidth(source_type) == 0) return crExact;  // Blob and unknown sources stay as they are

  // Every typed source copies raw into Bytes and VarBytes.
  if (IsRawType(target_type)) {
    TConvertBuffer source = buffer;
    std::fill(source.begin() + static_cast<std::ptrdiff_t>(FixedWidth(source_type)), source.end(), 0);
    // The width of the source is its significant length. The Integer 258 is stored as 02 01 00 00:
    // into Bytes of size 2 it gives 02 01 and is exact, into size 1 it loses the 01 and is
    // crLossy.
    return PutRaw(source, FixedWidth(source_type), target_type, target_size, buffer);
  }

  try {
    switch (source_type) {
      case dtSmallInt:
        // Each integer source is read at its own width and signedness before it is widened. The
        // bytes FF FF are -1 as a SmallInt but 65535 as a Word.
        return FromInteger(source_type, Get<std::int16_t>(buffer), target_type, target_size, target_scale,
                           buffer);
      case dtInteger:
        return FromInteger(source_type, Get<std::int32_t>(buffer), target_type, target_size, target_scale,
                           buffer);
      case dtWord:
        return FromInteger(source_type, Get<std::uint16_t>(buffer), target_type, target_size, target_scale,
                           buffer);
      case dtLargeInt:
        return FromInteger(source_type, Get<std::int64_t>(buffer), target_type, target_size, target_scale,
                           buffer);
      case dtBoolean: {
        // Any nonzero word counts as true, so a stored 5 is converted as 1 and still reported as
        // crExact.
        const bool flag = Get<std::uint16_t>(buffer) != 0;
        if (target_type == dtString) return PutText(BooleanToSqlText(flag), target_size, buffer);
        if (IsIntegerType(target_type)) return PutInteger(target_type, flag ? 1 : 0, crExact, buffer);
        // kCurrencyScale is the number 1 in the scaled form of TCurrency.
        if (target_type == dtBcd) return PutBcd(flag ? kCurrencyScale : 0, target_scale, crExact, buffer);
        return Fail(target_type, buffer);
      }
      case dtFloat:
        return FromFloat(Get<double>(buffer), target_type, target_size, target_scale, buffer);
      case dtBcd:
        return FromBcd(Get<TBcd>(buffer), target_type, target_size, buffer);
      case dtDate: {
        const TEngineDate date = Get<std::int32_t>(buffer);
        if (target_type == dtString) return PutText(DateToSqlText(date), target_size, buffer);
        // A date alone becomes midnight of that day. PutTimeStamp rejects a day number outside the
        // valid range.
        if (target_type == dtTimeStamp) return PutTimeStamp(date, 0, buffer);
        return Fail(target_type, buffer);
      }
      case dtTime: {
        const TEngineTime time = Get<std::int32_t>(buffer);
        if (target_type == dtString) return PutText(TimeToSqlText(time), target_size, buffer);
        // A time alone is placed on the zero day. The Time case of a TimeStamp source treats that
        // same day as no date, so a time stored this way converts back as crExact.
        if (target_type == dtTimeStamp) return PutTimeStamp(kDateTimeZeroDay, time, buffer);
        return Fail(target_type, buffer);
      }
      case dtTimeStamp: {
        const TEngineTimeStamp stamp = Get<double>(buffer);
        if (target_type == dtString) return PutText(TimestampToSqlText(stamp), target_size, buffer);
        TEngineDate date = 0;
        TEngineTime time = 0;
        // The target is tested first, so the stamp is split only for a Date or a Time. A stamp
        // that cannot be split fails, and so does any other target, Float included, although both
        // are stored as doubles.
        if ((target_type != dtDate && target_type != dtTime) || !TrySplitTimeStamp(stamp, date, time))
          return Fail(target_type, buffer);
        Clear(buffer);
        // A stamp holds two parts and the target takes one. The result is lossy only when the part
        // left out says something: a time other than midnight, or below, a day other than the zero
        // day.
        if (target_type == dtDate) {
          Put<std::int32_t>(buffer, date);
          return time == 0 ? crExact : crLossy;
        }
        Put<std::int32_t>(buffer, time);
        return date == kDateTimeZeroDay ? crExact : crLossy;
      }
      default:
        return Fail(target_type, buffer);
    }
  } catch (const EConvertError&) {
    // A value without a text form (a day number or time out of range).
    return Fail(target_type, buffer);
  }
}

// ---------------------------------------------------------------- SQL constants

namespace {

// Only `text` is brought to upper case, so `word` must be given in capitals or nothing would
// match.
bool SameWord(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (UpperCaseChar(text[i]) != word[i]) return false;
  return true;
}

}  // namespace

// Judges the text only and converts nothing. For each date and time type it accepts the CURRENT_
// words that LocalTextToSqlText can return for that type, so the two functions must be changed
// together.
bool IsValidSqlConstant(std::string_view text, TEngineDataType data_type) {
  if (text.empty()) return true;
  switch (data_type) {
    case dtDate:
      return SameWord(text, "CURRENT_DATE") || IsValidSqlDateText(text);
    case dtTime:
      return SameWord(text, "CURRENT_TIME") || IsValidSqlTimeText(text);
    case dtTimeStamp:
      // A TimeStamp field also accepts a date alone or a time alone, as a word or as a text.
      return SameWord(text, "CURRENT_TIMESTAMP") || SameWord(text, "CURRENT_DATE") ||
             SameWord(text, "CURRENT_TIME") || IsValidSqlDateText(text) || IsValidSqlTimestampText(text) ||
             IsValidSqlTimeText(text);
    case dtBoolean:
      return IsValidSqlBooleanText(text);
    case dtSmallInt:
      return IsValidSmallIntText(text);
    case dtWord:
      return IsValidWordText(text);
    case dtInteger:
      return IsValidIntegerText(text);
    case dtLargeInt:
      return IsValidLargeIntText(text);
    case dtFloat:
      return IsValidSqlFloatText(text);
    case dtBcd:
      // The SQL form applies here, whereas FromString reads a BCD text with the regional decimal
      // separator.
      return IsValidSqlCurrencyText(text);
    default:
      return true;
  }
}

std::string LocalTextToSqlText(std::string_view text, TEngineDataType data_type) {
  // Starts as a copy of the input, so the branches that recognise nothing can return the text
  // unchanged.
  std::string result(text);
  if (text.empty()) return result;
  switch (data_type) {
    case dtDate: {
      TEngineDate date = 0;
      // The old words are tested before the text is parsed as a date. A text that is neither is
      // returned as it is and raises no error, unlike an unreadable number.
      if (SameWord(text, "DATE")) return "CURRENT_DATE";
      if (TryLocalTextToDate(text, date)) return DateToSqlText(date);
      return result;
    }
    case dtTime: {
      TEngineTime time = 0;
      if (SameWord(text, "TIME")) return "CURRENT_TIME";
      if (TryLocalTextToTime(text, time)) return TimeToSqlText(time);
      return result;
    }
    case dtTimeStamp: {
      if (SameWord(text, "NOW")) return "CURRENT_TIMESTAMP";
      if (SameWord(text, "DATE")) return "CURRENT_DATE";
      if (SameWord(text, "TIME")) return "CURRENT_TIME";
      TEngineTimeStamp stamp = 0;
      TEngineDate date = 0;
      TEngineTime time = 0;
      // The fullest form is tried first, then a date alone, then a time alone. The result keeps
      // the form that matched: a text read only as a date becomes a date text and gains no
      // midnight.
      if (TryLocalTextToDateTime(text, stamp)) return TimestampToSqlText(stamp);
      if (TryLocalTextToDate(text, date)) return DateToSqlText(date);
      if (TryLocalTextToTime(text, time)) return TimeToSqlText(time);
      return result;
    }
    case dtFloat: {
      double value = 0;
      // Numbers are strict: a text that does not read with the regional separator raises an error
      // and is not passed through. With a decimal comma, "1,5" is read as 1.5 and written back in
      // the SQL form.
      if (!TryTextToFloat(text, CurrentFormatSettings().DecimalSeparator, value))
        RaiseConvertError("'%s' is not a valid floating point value", text);
      return FloatToSqlText(value);
    }
    case dtBcd: {
      TCurrency value = 0;
      if (!TryTextToCurrency(text, CurrentFormatSettings().DecimalSeparator, value))
        RaiseConvertError("'%s' is not a valid floating point value", text);
      return CurrencyToSqlText(value);
    }
    default:
      return result;
  }
}

}  // namespace engine
