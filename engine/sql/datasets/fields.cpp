// Field definitions and fields: conversions between a field's kind and the
// As... accessors, and the writes into the dataset's active buffer.
#include "engine/sql/datasets/fields.h"

#include <cmath>
#include <limits>

#include "engine/files/text/collation.h"
#include "engine/sql/datasets/dataset.h"
#include "engine/sql/datasets/display_format.h"

namespace engine {
namespace {

// Both bounds are inclusive, so a value equal to min or max is accepted.
struct TRange {
  std::int64_t min;
  std::int64_t max;
};

// Only the 16-bit and 64-bit types have cases of their own; every other type passed in gets the
// signed 32-bit range. A new integer type of another width needs its own case here, or Convert
// will check it against the wrong limits.
TRange IntegerRange(TFieldType type) {
  switch (type) {
    case TFieldType::ftSmallint: return {-32768, 32767};
    case TFieldType::ftWord: return {0, 65535};
    case TFieldType::ftLargeint:
      return {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()};
    default: return {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
  }
}

// Nearest integer, halves to the even neighbour; false outside the 64-bit
// range (NaN and infinities included).
bool RoundHalfEven(double value, std::int64_t& result) {
  // The upper bound is exclusive because 2^63 is exact as a double but one more than the largest
  // int64, and casting it would be undefined. Writing the test as a negated "inside" check also
  // refuses NaN, for which every comparison is false.
  if (!(value >= -9.2233720368547758e18 && value < 9.2233720368547758e18)) return false;
  double whole = std::floor(value);
  const double fraction = value - whole;
  // Since floor rounds down, the fraction is never negative, and one rule serves both signs: 2.5
  // has the even floor 2 and stays 2, 3.5 goes from 3 to 4, and -2.5 has the odd floor -3 and goes
  // to -2.
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  result = static_cast<std::int64_t>(whole);
  return true;
}

// Strips spaces only, so tabs and line breaks stay and reach the parsers. Text made of nothing but
// spaces comes back empty, which Convert treats as NULL for number, date and Boolean fields.
std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

// ---------------------------------------------------------------- definitions

TFieldDef& TFieldDefs::Add(std::string_view name, TFieldType type, int size, bool required) {
  // The check runs before anything is appended, so a refused duplicate leaves the list as it was.
  // IndexOf ignores case, so "Name" and "NAME" count as the same field.
  if (IndexOf(name) >= 0) DatabaseErrorFmt(kSDuplicateFieldName, {name});
  TFieldDef def;
  def.Name = std::string(name);
  def.DataType = type;
  def.Size = size;
  def.Required = required;
  // Numbers start at 1 and follow the order of adding: the third definition gets 3. The table code
  // subtracts 1 again to index its column descriptions.
  def.FieldNo = static_cast<int>(items_.size()) + 1;
  items_.push_back(std::move(def));
  return items_.back();
}

// A linear search that ignores case; returns a position from 0, or -1 when no name matches.
int TFieldDefs::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (SameTextNoCase(items_[i].Name, name)) return static_cast<int>(i);
  return -1;
}

const TFieldDef* TFieldDefs::Find(std::string_view name) const {
  const int i = IndexOf(name);
  return i < 0 ? nullptr : &items_[static_cast<std::size_t>(i)];
}

void TFieldDefs::Update() { owner_->InternalInitFieldDefs(); }

// ---------------------------------------------------------------- fields

TField::TField(TDataSet& dataset, std::string_view name, TFieldType type, int size, TFieldKind kind)
    : dataset_(&dataset), name_(name), type_(type), size_(size), kind_(kind) {}

// A width that was set wins. Otherwise a string field takes its size, or 20 if it has none, and
// other types get a fixed default.
int TField::DisplayWidth() const {
  if (display_width_ > 0) return display_width_;
  if (type_ == TFieldType::ftString) return size_ > 0 ? size_ : 20;
  if (type_ == TFieldType::ftBoolean) return 5;
  return 10;
}

TAlignment TField::Alignment() const {
  if (alignment_set_) return alignment_;
  return (IsIntegerType(type_) || IsFloatType(type_)) ? TAlignment::taRightJustify : TAlignment::taLeftJustify;
}

// Hands out a reference into the active buffer, or to a shared null when there is no buffer or the
// field has no slot in it. Reading a field without a current record therefore gives NULL instead
// of raising.
const TValue& TField::Value() const {
  static const TValue null_value;
  const TRecordBuffer* buffer = dataset_->ActiveBuffer();
  if (buffer == nullptr || index_ < 0 || static_cast<std::size_t>(index_) >= buffer->size()) return null_value;
  return (*buffer)[static_cast<std::size_t>(index_)];
}

bool TField::IsNull() const { return Value().IsNull(); }

void TField::AccessError(const char* type_name) const { DatabaseErrorFmt(kSFieldAccessType, {name_, type_name}); }

// Turns any value into the kind this field's type stores, or raises. Store sends each write
// through here, so the size, range and format rules sit in one place. NULL passes for every type;
// whether a field is required is not checked here.
TValue TField::Convert(const TValue& value) const {
  using K = TValue::Kind;
  if (value.IsNull()) return value;
  const K kind = value.GetKind();
  if (type_ == TFieldType::ftString || IsBlobType(type_)) {
    std::string text;
    switch (kind) {
      case K::String: text = value.String(); break;
      case K::Integer:
        // Of the blob types, only those that count as text accept numbers and Booleans as text;
        // the others take strings alone.
        if (!IsTextType(type_)) AccessError("Integer");
        text = std::to_string(value.Integer());
        break;
      case K::Float:
        if (!IsTextType(type_)) AccessError("Float");
        text = FloatToText(value.Float());
        break;
      case K::Boolean:
        if (!IsTextType(type_)) AccessError("Boolean");
        text = value.Boolean() ? "True" : "False";
        break;
      case K::Null: break;
    }
    if (type_ == TFieldType::ftString) {
      // This applies to string fields only: a text blob keeps an empty string as a value distinct
      // from NULL.
      if (text.empty()) return TValue();  // an empty text is stored as NULL
      // The length is counted in bytes, and longer text is refused, not cut. A size of 0 or less
      // means no limit.
      if (size_ > 0 && text.size() > static_cast<std::size_t>(size_))
        DatabaseErrorFmt(kSFieldTooLong, {text, name_, std::to_string(size_)});
    }
    return TValue(std::move(text));
  }
  if (IsIntegerType(type_)) {
    std::int64_t number = 0;
    switch (kind) {
      case K::Integer: number = value.Integer(); break;
      case K::Float:
        // This fails only outside the 64-bit range; the field's own narrower range is tested
        // further down, after rounding. So 32767.4 fits a smallint as 32767, while 32767.5 rounds
        // to 32768 and is refused there.
        if (!RoundHalfEven(value.Float(), number))
          DatabaseErrorFmt(kSFieldRangeError, {FloatToText(value.Float()), name_,
                                               std::to_string(IntegerRange(type_).min),
                                               std::to_string(IntegerRange(type_).max)});
        break;
      case K::String: {
        const std::string text = Trimmed(value.String());
        if (text.empty()) return TValue();
        if (!TryTextToInt64(text, number)) DatabaseErrorFmt(kSInvalidIntegerValue, {value.String(), name_});
        break;
      }
      case K::Boolean: AccessError("Boolean");
      case K::Null: break;
    }
    const TRange range = IntegerRange(type_);
    // Values from every source kind meet here, so -1 is refused for a word field whether it came
    // as a number or as the text "-1".
    if (number < range.min || number > range.max)
      DatabaseErrorFmt(kSFieldRangeError,
                       {std::to_string(number), name_, std::to_string(range.min), std::to_string(range.max)});
    return TValue(number);
  }
  if (IsFloatType(type_) || IsDateTimeType(type_)) {
    double number = 0;
    switch (kind) {
      case K::Integer: number = static_cast<double>(value.Integer()); break;
      case K::Float: number = value.Float(); break;
      case K::String: {
        const std::string text = Trimmed(value.String());
        if (text.empty()) return TValue();
        if (IsDateTimeType(type_)) {
          if (!TextToDateTime(text, type_, number)) DatabaseErrorFmt(kSInvalidDateValue, {value.String(), name_});
        } else if (!TextToFloat(text, number)) {
          DatabaseErrorFmt(kSInvalidFloatValue, {value.String(), name_});
        }
        break;
      }
      case K::Boolean: AccessError("Boolean");
      case K::Null: break;
    }
    // Infinities and NaN are stopped before the adjustments below, whichever kind of value they
    // came from.
    if (!std::isfinite(number)) DatabaseErrorFmt(kSInvalidFloatValue, {FloatToText(number), name_});
    if (type_ == TFieldType::ftCurrency) number = RoundFloat(4, number);
    // Dates keep the whole days and times the part of a day: 45000.75 is stored as 45000 in a date
    // field and as 0.75 in a time field.
    if (type_ == TFieldType::ftDate) number = std::floor(number);
    if (type_ == TFieldType::ftTime) number -= std::floor(number);
    return TValue(number);
  }
  if (type_ == TFieldType::ftBoolean) {
    switch (kind) {
      case K::Boolean: return value;
      case K::Integer: return TValue(value.Integer() != 0);
      case K::String: {
        const std::string text = Trimmed(value.String());
        if (text.empty()) return TValue();
        // Only these four words are taken, in any case. This is stricter than AsBoolean, which
        // judges text by its first letter and also accepts Y.
        if (SameTextNoCase(text, "True") || SameTextNoCase(text, "T")) return TValue(true);
        if (SameTextNoCase(text, "False") || SameTextNoCase(text, "F")) return TValue(false);
        DatabaseErrorFmt(kSInvalidBoolValue, {value.String(), name_});
      }
      case K::Float: AccessError("Float");
      case K::Null: break;
    }
  }
  AccessError(FieldTypeName(type_));
}

// The single way into the active buffer for all setters and Assign. State and read-only rules are
// checked first, then the value is converted, stored and announced to the dataset.
void TField::Store(TValue value) {
  const TDataSetState state = dataset_->State();
  const bool editing = state == TDataSetState::dsEdit || state == TDataSetState::dsInsert;
  // Data fields can be written only while editing or inserting. Fields of other kinds may also be
  // filled while the dataset computes calculated fields, and in that state the read-only flag
  // below is ignored, so that a read-only calculated field can still get its value.
  const bool allowed = kind_ == TFieldKind::fkData ? editing : (editing || state == TDataSetState::dsCalcFields);
  if (!allowed || dataset_->active_ == nullptr) DatabaseError(kSNotEditing);
  if (read_only_ && state != TDataSetState::dsCalcFields) DatabaseErrorFmt(kSFieldReadOnly, {name_});
  // Conversion comes before the buffer is touched: if it raises, the old value stays and no change
  // is announced.
  TValue converted = Convert(value);
  TRecordBuffer& buffer = *dataset_->active_;
  if (index_ < 0 || static_cast<std::size_t>(index_) >= buffer.size()) DatabaseErrorFmt(kSFieldNotFound, {name_});
  buffer[static_cast<std::size_t>(index_)] = std::move(converted);
  // Comes after the write, so whatever reacts to the change reads the new value.
  dataset_->FieldChanged(*this);
}

void TField::SetValue(const TValue& value) { Store(value); }
void TField::SetAsInteger(int value) { Store(TValue(value)); }
void TField::SetAsLargeInt(std::int64_t value) { Store(TValue(value)); }
void TField::SetAsFloat(double value) { Store(TValue(value)); }
void TField::SetAsString(std::string_view value) { Store(TValue(value)); }
void TField::SetAsBoolean(bool value) { Store(TValue(value)); }

void TField::SetAsDateTime(TDateTime value) {
  // Unlike the other setters, this one checks the type itself: Store would see only a number, and
  // a float field would take it. A text field gets the formatted date instead of the day number.
  if (!IsDateTimeType(type_) && !IsTextType(type_)) AccessError("DateTime");
  Store(IsTextType(type_) ? TValue(FormatDateTime("c", value)) : TValue(value));
}

// NULL reads as 0 here, as it does in AsFloat and AsDateTime, so callers that must tell the two
// apart need IsNull.
std::int64_t TField::AsLargeInt() const {
  const TValue& value = Value();
  switch (value.GetKind()) {
    case TValue::Kind::Null: return 0;
    case TValue::Kind::Integer: return value.Integer();
    case TValue::Kind::Float: {
      if (IsDateTimeType(type_)) AccessError("Integer");
      std::int64_t result = 0;
      if (!RoundHalfEven(value.Float(), result))
        DatabaseErrorFmt(kSFieldRangeError, {FloatToText(value.Float()), name_, "-9223372036854775808",
                                             "9223372036854775807"});
      return result;
    }
    case TValue::Kind::Boolean: return value.Boolean() ? 1 : 0;
    case TValue::Kind::String: {
      // Among blobs, only a memo has its content parsed as a number.
      if (IsBlobType(type_) && type_ != TFieldType::ftMemo) AccessError("Integer");
      std::int64_t result = 0;
      if (!TryTextToInt64(Trimmed(value.String()), result))
        DatabaseErrorFmt(kSInvalidIntegerValue, {value.String(), name_});
      return result;
    }
  }
  return 0;
}

int TField::AsInteger() const {
  // Reads through AsLargeInt and so shares its rounding and errors. The range is tested before
  // narrowing: 3000000000 raises instead of wrapping to a negative number.
  const std::int64_t value = AsLargeInt();
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    DatabaseErrorFmt(kSFieldRangeError, {std::to_string(value), name_, "-2147483648", "2147483647"});
  return static_cast<int>(value);
}

double TField::AsFloat() const {
  const TValue& value = Value();
  switch (value.GetKind()) {
    case TValue::Kind::Null: return 0;
    case TValue::Kind::Integer: return static_cast<double>(value.Integer());
    // A date or time field gives its day number here, although AsLargeInt refuses such fields.
    case TValue::Kind::Float: return value.Float();
    case TValue::Kind::Boolean: AccessError("Float");
    case TValue::Kind::String: {
      if (IsBlobType(type_) && type_ != TFieldType::ftMemo) AccessError("Float");
      double result = 0;
      if (!TextToFloat(Trimmed(value.String()), result)) DatabaseErrorFmt(kSInvalidFloatValue, {value.String(), name_});
      return result;
    }
  }
  return 0;
}

std::string TField::AsString() const { return TextOf(Value(), false); }

bool TField::AsBoolean() const {
  const TValue& value = Value();
  switch (value.GetKind()) {
    case TValue::Kind::Null: return false;
    case TValue::Kind::Boolean: return value.Boolean();
    case TValue::Kind::Integer: return value.Integer() != 0;
    case TValue::Kind::Float: AccessError("Boolean");
    case TValue::Kind::String: {
      if (!IsTextType(type_)) AccessError("Boolean");
      // Only the first character counts, so "Yes" and "true" are true and " True" with a leading
      // space is false. Empty text gives the null terminator and reads as false.
      const char c = value.String()[0];
      return c == 'T' || c == 't' || c == 'Y' || c == 'y';
    }
  }
  return false;
}

TDateTime TField::AsDateTime() const {
  const TValue& value = Value();
  switch (value.GetKind()) {
    case TValue::Kind::Null: return 0;
    case TValue::Kind::Float:
      // A plain float is not taken as a date, even though both are stored as the same kind of
      // value.
      if (!IsDateTimeType(type_)) AccessError("DateTime");
      return value.Float();
    case TValue::Kind::String: {
      if (!IsTextType(type_)) AccessError("DateTime");
      TDateTime result = 0;
      if (!TextToDateTime(Trimmed(value.String()), TFieldType::ftDateTime, result))
        DatabaseErrorFmt(kSInvalidDateValue, {value.String(), name_});
      return result;
    }
    default: AccessError("DateTime");
  }
}

void TField::Assign(const TField& source) {
  TValue value = source.Value();
  // Text copied from another field is cut to fit, where Store alone would raise: "Backup" going
  // into a field of size 5 becomes "Backu". Date text made below is not cut, so it still raises
  // when it is too long.
  if (value.GetKind() == TValue::Kind::String && type_ == TFieldType::ftString && size_ > 0 &&
      value.String().size() > static_cast<std::size_t>(size_))
    value = TValue(value.String().substr(0, static_cast<std::size_t>(size_)));
  // Dates keep their number; a date copied into a text field takes its text.
  if (IsDateTimeType(source.DataType()) && IsTextType(type_) && !value.IsNull())
    value = TValue(source.TextOf(value, false));
  // Going through Store means the edit state, read-only flag and type conversion apply to a copied
  // value too.
  Store(std::move(value));
}

// Takes the value as a parameter, so Assign can have the source field format a value it already
// holds. The flag picks the display or the edit format; AsString uses the edit one.
std::string TField::TextOf(const TValue& value, bool display) const {
  const std::string& format = display ? display_format_ : edit_format_;
  switch (value.GetKind()) {
    case TValue::Kind::Null: return {};
    case TValue::Kind::String: return value.String();
    case TValue::Kind::Integer:
      return format.empty() ? std::to_string(value.Integer()) : FormatFloat(format, static_cast<double>(value.Integer()));
    case TValue::Kind::Boolean:
      if (display && !display_format_.empty()) {
        // "Yes;No": the text before the ";" for true, after it for false.
        const std::size_t semi = display_format_.find(';');
        // Without a ";" the search gives npos: true then shows the whole format and false shows
        // nothing.
        if (value.Boolean()) return display_format_.substr(0, semi);
        return semi == std::string::npos ? std::string() : display_format_.substr(semi + 1);
      }
      return value.Boolean() ? "True" : "False";
    case TValue::Kind::Float: {
      const double number = value.Float();
      if (IsDateTimeType(type_)) {
        // A format set on the field wins; otherwise dates and times use the current locale
        // settings, read anew on each call, so the text can change when those settings do.
        if (!format.empty()) return FormatDateTime(format, number);
        const TLocaleFormatSettings settings = CurrentFormatSettings();
        if (type_ == TFieldType::ftDate) return FormatDateTime(settings.ShortDateFormat, number);
        if (type_ == TFieldType::ftTime) return FormatDateTime(settings.LongTimeFormat, number);
        return FormatDateTime("c", number);
      }
      return format.empty() ? FloatToText(number) : FormatFloat(format, number);
    }
  }
  return {};
}

}  // namespace engine
