// TLocalCursorBackend: the key bounds of filter conditions on the current
// index.
//
// Key layout (key_parts.h): one part per key field, a flag byte (1 value,
// 0 null) and a value area of KeyFieldSize bytes, then for a non-unique
// index the 4-byte record id. The record-id index (31) keys a status byte
// and the record id; the text index (32) keys 3 prefix bytes (1, the field
// number as a word), a 61-byte word area and the record id.
//
// Two orders matter here. The *value order* of a part is the order of its
// values (a string area's characters by the table's collation). The
// *index order* is the order of the tree (TDataCursor::CompareKeys):
//   - without a language keys compare as bytes, backwards for a descending
//     index; a field that sorts descending on its own has its part stored
//     complemented (flag and value; a String keeps its last area byte), so
//     its values and its NULL run backwards while the bytes run forwards;
//   - with a language each part compares by its type (string areas by the
//     collation) and runs backwards when the index or the field is
//     descending; the record id runs backwards for a descending index.
// A filter bound is therefore written exactly as the key builder writes a
// record's key (same flag byte, same complement, same upper-casing) and
// placed and padded in the index order, so that a range holds the keys of
// exactly the records the evaluator accepts.
//
// LowestKey, HighestKey, PadKeyLow, PadKeyHigh, IncrementKey and
// DecrementKey work in the value order of the bytes; PadKeyInOrder and
// StepKeyInOrder turn them round where the index order runs backwards.
#include <algorithm>
#include <cstring>

#include "engine/core/cursor.h"
#include "engine/core/local_cursor.h"
#include "engine/core/storage/key_parts.h"
#include "engine/files/text/collation.h"
#include "engine/files/text/keys.h"

namespace engine {

namespace {

constexpr std::uint16_t kTextPrefixSize = 3;
constexpr std::uint16_t kTextWordEnd = kTextPrefixSize + kTextKeyWordSize;  // first record-id byte

}  // namespace

// ---- Characters of the collation ----------------------------------------------------------

bool TLocalCursorBackend::IsLowestChar(std::uint8_t ch) const {
  return CompareCharLocale(cursor_.language_id_, cursor_.sort_id_, ch, cursor_.collation_map_[0]) == 0;
}

bool TLocalCursorBackend::IsHighestChar(std::uint8_t ch) const {
  return CompareCharLocale(cursor_.language_id_, cursor_.sort_id_, ch, cursor_.collation_map_[255]) == 0;
}

std::uint8_t TLocalCursorBackend::CharOrderIndex(std::uint8_t ch) const {
  for (int i = 0; i < 256; ++i) {
    if (cursor_.collation_map_[static_cast<std::size_t>(i)] == ch) return static_cast<std::uint8_t>(i);
  }
  return 0;
}

std::uint8_t TLocalCursorBackend::NextChar(std::uint8_t ch) const {
  for (int i = CharOrderIndex(ch) + 1; i <= 255; ++i) {
    const std::uint8_t candidate = cursor_.collation_map_[static_cast<std::size_t>(i)];
    if (CompareCharLocale(cursor_.language_id_, cursor_.sort_id_, candidate, ch) != 0) return candidate;
  }
  return cursor_.collation_map_[255];
}

std::uint8_t TLocalCursorBackend::PriorChar(std::uint8_t ch) const {
  for (int i = CharOrderIndex(ch) - 1; i >= 0; --i) {
    const std::uint8_t candidate = cursor_.collation_map_[static_cast<std::size_t>(i)];
    if (CompareCharLocale(cursor_.language_id_, cursor_.sort_id_, candidate, ch) != 0) return candidate;
  }
  return cursor_.collation_map_[0];
}

// ---- Key layout -----------------------------------------------------------------------------

std::uint8_t TLocalCursorBackend::KeyByteFieldType(std::uint16_t position) const {
  if (cursor_.index_.number == kTextIndexSlot) {
    if (position < kTextPrefixSize) return dtWord;
    return position < kTextWordEnd ? dtString : dtInteger;
  }
  if (cursor_.index_.number == kRecordIdIndexSlot) return position == 0 ? dtNone : dtInteger;
  std::uint16_t at = 0;
  for (const TEngineFieldDesc& field : cursor_.index_.key_fields) {
    const std::uint16_t part_end = static_cast<std::uint16_t>(at + KeyFieldSize(field) + 1);
    if (position < part_end) return position == at ? dtNone : field.DataType;
    at = part_end;
  }
  return dtInteger;
}

bool TLocalCursorBackend::FirstKeyFieldReversed() const {
  return cursor_.index_.desc.Descending != 0 || cursor_.index_.desc.FieldDescending[0] != 0;
}

bool TLocalCursorBackend::FirstKeyFieldInverted() const {
  return cursor_.language_id_ == 0 && IsFieldDescendingInIndex(cursor_.index_.desc, 0);
}

// ---- Bounds and padding ---------------------------------------------------------------------

void TLocalCursorBackend::FillKeyArea(std::uint8_t* key, std::uint16_t from, bool high, bool in_order) const {
  const std::uint16_t key_size = cursor_.index_.desc.KeySize;
  if (from >= key_size) return;
  const std::uint8_t byte = high ? 0xFF : 0x00;
  if (cursor_.index_.number == kTextIndexSlot) {
    // `from` counts the word characters kept, plus one.
    const std::uint16_t word_from =
        std::max<std::uint16_t>(static_cast<std::uint16_t>(from + 2), kTextPrefixSize);
    if (word_from < kTextWordEnd) {
      // In the index order a word area is lowest where it ends: the zero.
      const std::uint8_t fill =
          high ? cursor_.collation_map_[255] : (in_order ? 0 : cursor_.collation_map_[0]);
      std::memset(key + word_from, fill, kTextWordEnd - word_from);
    }
    if (key_size > kTextWordEnd) std::memset(key + kTextWordEnd, byte, key_size - kTextWordEnd);
    return;
  }
  const bool descending = cursor_.index_.desc.Descending != 0;
  if (cursor_.language_id_ == 0 || cursor_.index_.number == kRecordIdIndexSlot ||
      cursor_.index_.key_fields.empty()) {
    const bool flip = in_order && descending && cursor_.index_.number != kRecordIdIndexSlot;
    std::memset(key + from, (high != flip) ? 0xFF : 0x00, key_size - from);
    return;
  }
  std::uint16_t at = 0;
  for (std::size_t i = 0; i < cursor_.index_.key_fields.size(); ++i) {
    const TEngineFieldDesc& field = cursor_.index_.key_fields[i];
    const std::uint16_t part_end = static_cast<std::uint16_t>(at + KeyFieldSize(field) + 1);
    if (part_end > key_size) break;
    if (part_end > from) {
      const bool part_high =
          in_order && (descending || cursor_.index_.desc.FieldDescending[i] != 0) ? !high : high;
      for (std::uint16_t j = std::max(at, from); j < part_end; ++j) {
        if (j != at && field.DataType == dtString) {
          key[j] = part_high ? cursor_.collation_map_[255] : (in_order ? 0 : cursor_.collation_map_[0]);
        } else {
          key[j] = part_high ? 0xFF : 0x00;
        }
      }
    }
    at = part_end;
  }
  const bool tail_high = in_order && descending ? !high : high;
  const std::uint16_t tail = std::max(at, from);
  if (tail < key_size) std::memset(key + tail, tail_high ? 0xFF : 0x00, key_size - tail);
}

void TLocalCursorBackend::PadKeyLow(std::uint8_t* key, std::uint16_t length) const {
  FillKeyArea(key, length, false, false);
}

void TLocalCursorBackend::PadKeyHigh(std::uint8_t* key, std::uint16_t length) const {
  FillKeyArea(key, length, true, false);
}

void TLocalCursorBackend::PadKeyInOrder(std::uint8_t* key, std::uint16_t from, bool high) const {
  FillKeyArea(key, from, high, true);
}

void TLocalCursorBackend::LowestKey(std::uint8_t* key) const {
  const std::uint16_t key_size = cursor_.index_.desc.KeySize;
  if (cursor_.index_.number == kTextIndexSlot) {
    std::memset(key, 0, key_size);
    std::memset(key + kTextPrefixSize, cursor_.collation_map_[0], kTextKeyWordSize);
    return;
  }
  if (cursor_.language_id_ == 0 || cursor_.index_.number == kRecordIdIndexSlot ||
      cursor_.index_.key_fields.empty()) {
    std::memset(key, 0, key_size);
    return;
  }
  // Every part null with the lowest value; nothing after the last part.
  FillKeyArea(key, 0, false, false);
}

void TLocalCursorBackend::HighestKey(std::uint8_t* key) const {
  const std::uint16_t key_size = cursor_.index_.desc.KeySize;
  if (cursor_.index_.number == kTextIndexSlot) {
    std::memset(key, 0xFF, key_size);
    std::memset(key + kTextPrefixSize, cursor_.collation_map_[255], kTextKeyWordSize);
    return;
  }
  if (cursor_.language_id_ == 0 || cursor_.index_.number == kRecordIdIndexSlot ||
      cursor_.index_.key_fields.empty()) {
    std::memset(key, 0xFF, key_size);
    return;
  }
  FillKeyArea(key, 0, true, false);
  // A part's flag byte says "value present".
  std::uint16_t at = 0;
  for (const TEngineFieldDesc& field : cursor_.index_.key_fields) {
    const std::uint16_t part_end = static_cast<std::uint16_t>(at + KeyFieldSize(field) + 1);
    if (part_end > key_size) break;
    key[at] = 1;
    at = part_end;
  }
}

// ---- Stepping -------------------------------------------------------------------------------

void TLocalCursorBackend::IncrementKey(std::uint8_t* key, std::uint16_t length) const {
  if (length == 0) return;
  int n = length - 1;
  const bool by_bytes = cursor_.language_id_ == 0 || cursor_.index_.number == kRecordIdIndexSlot;
  const auto is_text = [&](int at) {
    return !by_bytes && KeyByteFieldType(static_cast<std::uint16_t>(at)) == dtString;
  };
  const auto needs_carry = [&](int at) { return is_text(at) ? IsHighestChar(key[at]) : key[at] == 0xFF; };
  if (!needs_carry(n)) {
    key[n] = is_text(n) ? NextChar(key[n]) : static_cast<std::uint8_t>(key[n] + 1);
    return;
  }
  while (n > 0 && needs_carry(n)) {
    key[n] = is_text(n) ? cursor_.collation_map_[0] : 0x00;
    --n;
  }
  if (is_text(n)) {
    if (IsHighestChar(key[n])) {
      PadKeyHigh(key, length);
    } else {
      key[n] = NextChar(key[n]);
    }
  } else if (key[n] == 0xFF) {
    std::memset(key, 0xFF, length);
  } else {
    ++key[n];
  }
}

void TLocalCursorBackend::DecrementKey(std::uint8_t* key, std::uint16_t length) const {
  if (length == 0) return;
  int n = length - 1;
  const bool by_bytes = cursor_.language_id_ == 0 || cursor_.index_.number == kRecordIdIndexSlot;
  const auto is_text = [&](int at) {
    return !by_bytes && KeyByteFieldType(static_cast<std::uint16_t>(at)) == dtString;
  };
  const auto needs_borrow = [&](int at) { return is_text(at) ? IsLowestChar(key[at]) : key[at] == 0x00; };
  if (!needs_borrow(n)) {
    key[n] = is_text(n) ? PriorChar(key[n]) : static_cast<std::uint8_t>(key[n] - 1);
    return;
  }
  while (n > 0 && needs_borrow(n)) {
    key[n] = is_text(n) ? cursor_.collation_map_[255] : 0xFF;
    --n;
  }
  if (is_text(n)) {
    if (IsLowestChar(key[n])) {
      PadKeyLow(key, length);
    } else {
      key[n] = PriorChar(key[n]);
    }
  } else if (key[n] == 0x00) {
    std::memset(key, 0x00, length);
  } else {
    --key[n];
  }
}

bool TLocalCursorBackend::StepKeyInOrder(std::uint8_t* key, std::uint16_t length, bool forward) const {
  if (length == 0) return false;
  // Bytes whose order the index turns round: the whole key of a descending
  // index without a language; the first part of a backwards first field
  // with one (string areas of those are never stepped here).
  bool backwards = cursor_.index_.desc.Descending != 0;
  if (cursor_.language_id_ != 0 && cursor_.index_.number != kRecordIdIndexSlot &&
      cursor_.index_.number != kTextIndexSlot) {
    backwards = FirstKeyFieldReversed();
  }
  if (cursor_.index_.number == kRecordIdIndexSlot || cursor_.index_.number == kTextIndexSlot)
    backwards = false;
  const bool up = forward != backwards;
  const std::uint8_t edge = up ? 0xFF : 0x00;
  if (std::all_of(key, key + length, [edge](std::uint8_t b) { return b == edge; })) return false;
  if (up) {
    IncrementKey(key, length);
  } else {
    DecrementKey(key, length);
  }
  return true;
}

// ---- Filter bounds ---------------------------------------------------------------------------

void TLocalCursorBackend::EncodeFilterBound(const TEngineFieldDesc& field, const TExpToken& constant,
                                            std::uint8_t* key) const {
  // The value in the record layout of the field: room for any key value.
  std::uint8_t value[kMaxKeyBufferSize] = {};
  if (field.DataType == dtString) {
    const std::string text = constant.StringValue();
    const std::size_t capacity = KeyFieldSize(field) > 0 ? KeyFieldSize(field) - 1u : 0u;
    std::memcpy(value, text.data(), std::min(text.size(), capacity));
  } else {
    const std::size_t size =
        std::min<std::size_t>({static_cast<std::size_t>(std::max<std::int32_t>(constant.ValueCapacity(), 0)),
                               sizeof value, static_cast<std::size_t>(field.PhysicalSize)});
    if (size > 0) std::memcpy(value, constant.ValueData(), size);
  }
  key[0] = 1;
  EncodeKeyField(field, value, key, cursor_.sort_id_, cursor_.language_id_,
                 IsFieldDescendingInIndex(cursor_.index_.desc, 0), cursor_.index_.desc.CaseInsensitive != 0);
}

void TLocalCursorBackend::SetupFilterRange(TExpOperator op, std::uint8_t field_type, std::uint8_t* end,
                                           std::uint8_t* start, bool descending, std::uint8_t partial_length,
                                           std::uint16_t key_field_size) {
  const std::uint16_t key_size = cursor_.index_.desc.KeySize;
  const bool inverted = FirstKeyFieldInverted();
  const std::uint8_t value_flag = inverted ? 0xFE : 0x01;
  const std::uint8_t null_flag = inverted ? 0xFF : 0x00;

  if (op == opIsNull || op == opIsNotNull) {
    const std::uint8_t flag = op == opIsNull ? null_flag : value_flag;
    std::memset(start, 0, key_size);
    start[0] = flag;
    std::memcpy(end, start, key_size);
    PadKeyInOrder(start, 1, false);
    PadKeyInOrder(end, 1, true);
    return;
  }

  // Bytes a step changes (a String's last area byte is always zero) and
  // bytes compared.
  const std::uint16_t step =
      field_type == dtString ? key_field_size : static_cast<std::uint16_t>(key_field_size + 1);
  const std::uint16_t compared = partial_length > 0 ? static_cast<std::uint16_t>(partial_length + 1)
                                                    : static_cast<std::uint16_t>(key_field_size + 1);

  // The bounds in value order: the lowest and highest value that pass.
  enum class TBound { kEdge, kInclusive, kStrict };
  TKeyBuffer low_key{};
  TKeyBuffer high_key{};
  std::memcpy(low_key, start, key_size);
  std::memcpy(high_key, (op == opBetween || op == opNotBetween) ? end : start, key_size);
  TBound low = TBound::kInclusive;
  TBound high = TBound::kInclusive;
  switch (op) {
    case opGreater:
      low = TBound::kStrict;
      high = TBound::kEdge;
      break;
    case opLess:
      low = TBound::kEdge;
      high = TBound::kStrict;
      break;
    case opGreaterOrEqual:
      high = TBound::kEdge;
      break;
    case opLessOrEqual:
      low = TBound::kEdge;
      break;
    default:  // =, <>, BETWEEN, NOT BETWEEN
      break;
  }

  // In the index order a backwards first field starts at its highest value.
  bool empty = false;
  const auto place = [&](std::uint8_t* out, TBound bound, const std::uint8_t* value, bool range_end) {
    std::memset(out, 0, key_size);
    if (bound == TBound::kEdge) {
      out[0] = value_flag;
      PadKeyInOrder(out, 1, range_end);
      return;
    }
    std::memcpy(out, value, static_cast<std::size_t>(key_field_size) + 1);
    // Strict: the first key past every key of that value.
    if (bound == TBound::kStrict && !StepKeyInOrder(out, step, !range_end)) empty = true;
    PadKeyInOrder(out, compared, range_end);
  };
  if (descending) {
    place(start, high, high_key, false);
    place(end, low, low_key, true);
  } else {
    place(start, low, low_key, false);
    place(end, high, high_key, true);
  }
  if (empty) {
    // Nothing lies past the last value: a range whose start is after its end.
    PadKeyInOrder(start, 0, true);
    PadKeyInOrder(end, 0, false);
  }
}

}  // namespace engine
