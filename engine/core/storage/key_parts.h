// Key parts: how one field value becomes one part of an index or sort key,
// and how whole keys are put together.
//
// A key part is a flag byte (1 value, 0 null) followed by a value area of
// KeyFieldSize bytes:
//   String                the characters and their zero, zero-filled
//                         (upper-cased by the table's locale first when the
//                         index is case-insensitive)
//   Date, Integer, Time   EncodeInt32Key
//   Boolean, Word         EncodeWordKey
//   SmallInt              EncodeSmallIntKey
//   Float, TimeStamp      EncodeFloatKey; every NaN is keyed as eight zero
//                         bytes: below every number, -infinity included,
//                         and above NULL in ascending order
//   BCD                   its currency value (ten-thousandths), then
//                         EncodeCurrencyKey; a BCD beyond the currency range
//                         is keyed as the nearest currency limit, so BCD keys
//                         order at four decimals and saturate at the ends;
//                         a malformed BCD record raises 8962
//   LargeInt              EncodeLargeIntKey
//   others (Blob, Bytes, VarBytes)  the value bytes unchanged
// A null value is encoded from zero value bytes.
//
// In a table without a locale (language id 0) a field that sorts descending
// on its own has its part inverted: for a String the flag and all but the
// last area byte, for every other type the whole part. Nothing is inverted
// for a descending index as a whole, nor in a table with a locale: there the
// key comparison reverses the order.
//
// Index keys: the parts in key-field order, then for a non-unique index the
// record id (EncodeInt32Key), 4 bytes.
// "Sys Deleted" keys, 5 bytes: the record's status byte, the record id.
// "Sys Text" keys, 68 bytes: byte 0 = 1, bytes 1-2 the field number
// (EncodeWordKey), bytes 3-63 the word upper-cased by the table's locale and
// zero-filled, bytes 64-67 the record id (EncodeInt32Key).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/storage/descriptors.h"

namespace engine {

inline constexpr std::uint16_t kRecordIdKeySize = 5;
inline constexpr std::uint16_t kTextKeySize = 68;
inline constexpr std::size_t kTextKeyWordSize = 61;

// Bytes of a field's value area in a key: 8 for BCD, PhysicalSize otherwise.
std::uint16_t KeyFieldSize(const TEngineFieldDesc& field);

// Writes the value area of a key part at key_part + 1 from the field's value
// bytes (PhysicalSize bytes; for a String the text up to its zero), then
// inverts the part when `language_id` is 0 and `descending` is set. The flag
// byte at key_part[0] is the caller's and must be written before (it takes
// part in the inversion). For a String in a case-insensitive key the value
// buffer is upper-cased in place.
void EncodeKeyField(const TEngineFieldDesc& field, std::uint8_t* value, std::uint8_t* key_part,
                    std::uint16_t sort_id, std::uint16_t language_id, bool descending, bool case_insensitive);

// The table's locale as keys need it.
struct TKeyLocale {
  std::uint16_t language_id = 0;
  std::uint16_t sort_id = 0;
};

// One whole key part of a field of a record: the flag from the record, then
// the encoded value (the record is not changed). `key_part` receives
// KeyFieldSize + 1 bytes, which the function returns. Raises 10000 when the
// field's slot lies outside the record.
std::uint16_t BuildKeyPart(const TEngineFieldDesc& field, std::span<const std::uint8_t> record,
                           std::uint8_t* key_part, TKeyLocale locale, bool descending, bool case_insensitive,
                           std::string_view table = {});

// Whether key field `position` (0-based) of an index sorts descending on its
// own: its FieldDescending byte set while the index's Descending flag is
// clear. This is the `descending` argument of the encoders.
bool IsFieldDescendingInIndex(const TEngineIndexDesc& index, std::size_t position);

// The key size of an index over the table's fields (`fields[n - 1]` is field
// number n): KeyFieldSize + 1 per key field, plus 4 when not unique. Raises
// 9487 for more than 16 key fields, 10023 for a field number outside the
// table's fields, and 10026 for a key above 522 bytes.
std::uint16_t IndexKeySize(const TEngineIndexDesc& index, std::span<const TEngineFieldDesc> fields,
                           std::string_view table = {});

// Builds the key of a record for an index: the buffer is zero-filled over the
// key size, the parts follow in key-field order and, unless the index is
// unique, the record id. Raises as IndexKeySize does, and 10026 when `key` is
// shorter than the key size.
void BuildIndexKey(const TEngineIndexDesc& index, std::span<const TEngineFieldDesc> fields,
                   std::span<const std::uint8_t> record, std::span<std::uint8_t> key, TKeyLocale locale,
                   std::string_view table = {});

// The "Sys Deleted" key of a record: status byte, then the record id.
void BuildRecordIdKey(std::span<const std::uint8_t> record, std::uint8_t (&key)[kRecordIdKeySize]);

// A "Sys Text" key. A word of more than 61 characters (the word splitter
// never gives one) raises 10026 for the index "Sys Text".
void BuildTextKey(std::uint16_t field_no, std::string_view word, std::int32_t record_id, TKeyLocale locale,
                  std::uint8_t (&key)[kTextKeySize], std::string_view table = {});

}  // namespace engine
