// Key parts and whole keys from record buffers.
#include "engine/core/storage/key_parts.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "engine/base/errors.h"
#include "engine/files/text/bcd.h"
#include "engine/files/text/collation.h"
#include "engine/files/text/keys.h"

namespace engine {
namespace {

// Values come from byte buffers that promise no alignment, so the bytes are copied out instead of
// read through a cast pointer. `p` must have sizeof(T) readable bytes.
template <typename T>
T ReadValue(const std::uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void EncodeFloatPart(const std::uint8_t* value, std::uint8_t* area) {
  const double d = ReadValue<double>(value);
  if (std::isnan(d)) {
    std::memset(area, 0, 8);  // every NaN in one place: below -infinity
    return;
  }
  EncodeFloatKey(area, d);
}

// The currency value a BCD is keyed by. Beyond the currency range it
// saturates at the limit of its sign, so such values still sort at the ends;
// a malformed record is refused as a corrupt record buffer.
std::int64_t BcdKeyValue(const std::uint8_t* value) {
  TBcd bcd;
  std::memcpy(&bcd, value, sizeof bcd);
  TCurrency currency = 0;
  // A rounded result is accepted like an exact one: 1.00001 and 1.00002 both become 10000
  // ten-thousandths and so share the same key value.
  switch (TryBcdToCurrency(bcd, currency)) {
    case TBcdStatus::Exact:
    case TBcdStatus::Rounded:
      return currency;
    case TBcdStatus::Overflow:
      return BcdIsNegative(bcd) ? std::numeric_limits<std::int64_t>::min()
                                : std::numeric_limits<std::int64_t>::max();
    // Leaves the switch for the error below. No return follows that call, so the function relies
    // on it not coming back.
    case TBcdStatus::Invalid:
      break;
  }
  SignalEngineError(ENGINE_FILECORRUPT);
}

// Field numbers count from 1, so 0 is refused as well as a number past the end: with three fields,
// 3 gives fields[2] and 4 raises. `position` itself is not checked here; callers must keep it
// within FieldNumbers.
const TEngineFieldDesc& KeyField(const TEngineIndexDesc& index, std::size_t position,
                                 std::span<const TEngineFieldDesc> fields, std::string_view table) {
  const std::uint16_t number = index.FieldNumbers[position];
  if (number == 0 || number > fields.size()) {
    const std::string text = std::to_string(number);
    const std::string name = GetShortString(index.Name);
    SignalEngineError(ENGINE_INVALIDIDXDESC, {.table = table, .field = text, .index = name});
  }
  return fields[number - 1];
}

}  // namespace

// IndexKeySize sums this size and BuildKeyPart advances by it, so each encoder chosen in
// EncodeKeyField must fill exactly this many bytes.
std::uint16_t KeyFieldSize(const TEngineFieldDesc& field) {
  return field.DataType == dtBcd ? 8 : field.PhysicalSize;
}

void EncodeKeyField(const TEngineFieldDesc& field, std::uint8_t* value, std::uint8_t* key_part,
                    std::uint16_t sort_id, std::uint16_t language_id, bool descending,
                    bool case_insensitive) {
  const std::uint16_t size = KeyFieldSize(field);
  std::uint8_t* area = key_part + 1;
  switch (field.DataType) {
    case dtString: {
      // Characters up to the zero, never more than size - 1: the last area
      // byte stays zero whatever the value buffer holds.
      const std::size_t capacity = size > 0 ? size - 1u : 0u;
      std::size_t length = 0;
      while (length < capacity && value[length] != 0) ++length;
      // Only the characters found are upper-cased, before they are copied, so the caller's buffer
      // changes but its terminator does not.
      if (case_insensitive) {
        UpperCaseLocale(language_id, sort_id, std::span<char>(reinterpret_cast<char*>(value), length));
      }
      // Clearing the whole area first makes equal texts give equal bytes: "AB" in a 5-byte area is
      // 41 42 00 00 00, with nothing left from an earlier key.
      std::memset(area, 0, size);
      std::memcpy(area, value, length);
      break;
    }
    case dtDate:
    case dtInteger:
    case dtTime:
      EncodeInt32Key(ReadValue<std::int32_t>(value), area);
      break;
    case dtBoolean:
    case dtWord:
      EncodeWordKey(ReadValue<std::uint16_t>(value), area);
      break;
    case dtSmallInt:
      EncodeSmallIntKey(ReadValue<std::int16_t>(value), area);
      break;
    case dtFloat:
    case dtTimeStamp:
      EncodeFloatPart(value, area);
      break;
    case dtBcd:
      EncodeCurrencyKey(BcdKeyValue(value), area);
      break;
    case dtLargeInt:
      EncodeLargeIntKey(ReadValue<std::int64_t>(value), area);
      break;
    default:
      std::memcpy(area, value, size);
      break;
  }
  // The count starts at the flag byte. A String with a 21-byte area inverts bytes 0 to 20 and
  // leaves its last zero, byte 21; an Integer with a 4-byte area inverts all 5 bytes.
  if (language_id == 0 && descending) {
    InvertBytes(key_part, field.DataType == dtString ? size : size + 1u);
  }
}

// The value is read into a local buffer, so the in-place upper-casing in EncodeKeyField never
// reaches the record.
std::uint16_t BuildKeyPart(const TEngineFieldDesc& field, std::span<const std::uint8_t> record,
                           std::uint8_t* key_part, TKeyLocale locale, bool descending, bool case_insensitive,
                           std::string_view table) {
  // Room for the largest value: a String of 255 characters and its zero.
  std::uint8_t value[256];
  // What EncodeKeyField reads of it (the value, the key part's bytes, a
  // whole BCD or 8-byte number) is all that needs zeros past the value.
  const std::size_t room = std::min(
      sizeof value, std::max<std::size_t>({FieldValueSize(field), KeyFieldSize(field), sizeof(TBcd), 8}));
  const bool has_value = ReadFieldValue(field, record, std::span<std::uint8_t>(value, room), table);
  // All nulls of a field get the same area. A null Integer is encoded as 0, so only the flag byte
  // tells it from a stored 0.
  if (!has_value) std::memset(value, 0, room);
  if (field.DataType == dtBlob) {
    // Keys hold the whole 8-byte blob slot, not only the reference a reader gets.
    std::memcpy(value, record.data() + field.Offset + 1, 8);
    // The copy above has overwritten the earlier zeros with whatever the slot holds, so a null
    // blob is cleared again.
    if (!has_value) std::memset(value, 0, 8);
  }
  key_part[0] = has_value ? 1 : 0;
  EncodeKeyField(field, value, key_part, locale.sort_id, locale.language_id, descending, case_insensitive);
  return static_cast<std::uint16_t>(KeyFieldSize(field) + 1u);
}

// The range test comes first so that FieldDescending is not read past its kMaxIndexFields entries.
bool IsFieldDescendingInIndex(const TEngineIndexDesc& index, std::size_t position) {
  return position < kMaxIndexFields && index.Descending == 0 && index.FieldDescending[position] != 0;
}

std::uint16_t IndexKeySize(const TEngineIndexDesc& index, std::span<const TEngineFieldDesc> fields,
                           std::string_view table) {
  const std::string name = GetShortString(index.Name);
  // Checked before the loop, because KeyField indexes FieldNumbers without a bound of its own.
  if (index.FieldCount > kMaxIndexFields)
    SignalEngineError(ENGINE_INDEXLIMIT, {.table = table, .index = name});
  // Summed in 32 bits and compared with the limit before narrowing, so an oversized key cannot
  // wrap to a small one. A non-unique index over an Integer and a String of 21 bytes takes 4 + 5 +
  // 22 = 31.
  std::uint32_t size = index.Unique != 0 ? 0 : 4;
  for (std::size_t i = 0; i < index.FieldCount; ++i)
    size += KeyFieldSize(KeyField(index, i, fields, table)) + 1u;
  if (size > kMaxKeySize) SignalEngineError(ENGINE_INVALIDKEY, {.table = table, .index = name});
  return static_cast<std::uint16_t>(size);
}

void BuildIndexKey(const TEngineIndexDesc& index, std::span<const TEngineFieldDesc> fields,
                   std::span<const std::uint8_t> record, std::span<std::uint8_t> key, TKeyLocale locale,
                   std::string_view table) {
  // Sizing also checks the field count and every field number, so a bad index description raises
  // before the key buffer is written.
  const std::uint16_t key_size = IndexKeySize(index, fields, table);
  if (key.size() < key_size) {
    const std::string name = GetShortString(index.Name);
    SignalEngineError(ENGINE_INVALIDKEY, {.table = table, .index = name});
  }
  std::memset(key.data(), 0, key_size);
  std::size_t position = 0;
  for (std::size_t i = 0; i < index.FieldCount; ++i) {
    const TEngineFieldDesc& field = KeyField(index, i, fields, table);
    // Each part starts where the last one ended: an Integer fills bytes 0 to 4, and a 21-byte
    // String then fills bytes 5 to 26.
    position += BuildKeyPart(field, record, key.data() + position, locale, IsFieldDescendingInIndex(index, i),
                             index.CaseInsensitive != 0, table);
  }
  // The loop leaves `position` just past the last part, where the 4 bytes counted by IndexKeySize
  // remain. The id is not inverted, even after descending parts.
  if (index.Unique == 0) EncodeInt32Key(GetRecordId(record), key.data() + position);
}

void BuildRecordIdKey(std::span<const std::uint8_t> record, std::uint8_t (&key)[kRecordIdKeySize]) {
  key[0] = GetRecordStatus(record);
  EncodeInt32Key(GetRecordId(record), key + 1);
}

void BuildTextKey(std::uint16_t field_no, std::string_view word, std::int32_t record_id, TKeyLocale locale,
                  std::uint8_t (&key)[kTextKeySize], std::string_view table) {
  // This must precede the copy, which has no bound of its own: a longer word would run into the
  // record id's bytes.
  if (word.size() > kTextKeyWordSize) {
    SignalEngineError(ENGINE_INVALIDKEY, {.table = table, .index = kTextIndexName});
  }
  std::memset(key, 0, kTextKeySize);
  key[0] = 1;
  EncodeWordKey(field_no, key + 1);
  char* text = reinterpret_cast<char*>(key + 3);
  std::memcpy(text, word.data(), word.size());
  // Upper-cased inside the key after copying, so the caller's word stays unchanged.
  UpperCaseLocale(locale.language_id, locale.sort_id, std::span<char>(text, word.size()));
  EncodeInt32Key(record_id, key + 3 + kTextKeyWordSize);
}

}  // namespace engine
