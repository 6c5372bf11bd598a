// Sort keys of the record sort: building and comparing them.
#include <cstring>
#include <string>

#include "engine/base/errors.h"
#include "engine/core/storage/record_sort.h"
#include "engine/files/text/collation.h"
#include "engine/files/text/keys.h"

namespace engine {
namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

int CompareRaw(const std::uint8_t* a, const std::uint8_t* b, std::size_t count) {
  return Sign(std::memcmp(a, b, count));
}

}  // namespace

TSortKeys::TSortKeys(std::span<const TEngineFieldDesc* const> fields, TKeyLocale locale,
                     bool case_insensitive, std::uint16_t record_size, std::string_view table)
    : locale_(locale), case_insensitive_(case_insensitive), table_(table) {
  if (fields.size() > kMaxSortFields) SignalEngineError(ENGINE_FLDLIMIT, {.table = table});
  parts_.reserve(fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const TEngineFieldDesc* field = fields[i];
    if (field == nullptr) {
      const std::string number = std::to_string(i + 1);
      SignalEngineError(ENGINE_INVALIDFLDTYPE, {.table = table, .field = number});
    }
    // A computed column has no place in a stored record.
    if (field->Computed != 0) {
      const std::string name = GetShortString(field->Name);
      SignalEngineError(ENGINE_INVALIDFLDTYPE, {.table = table, .field = name});
    }
    TPart part{};
    part.field = *field;
    part.area_size = KeyFieldSize(*field);
    part.descending = field->SortDescending != 0;
    part.is_string = field->DataType == dtString;
    parts_.push_back(part);
    key_size_ += part.area_size + 1u;
  }
  // Every field must lie inside a record: a zero record finds those that
  // do not before any record is touched.
  const std::vector<std::uint8_t> probe(record_size, 0);
  std::vector<std::uint8_t> key(key_size_);
  Build(probe, key.data());
}

void TSortKeys::Build(std::span<const std::uint8_t> record, std::uint8_t* key) const {
  std::uint8_t* part = key;
  for (const TPart& p : parts_) {
    part += BuildKeyPart(p.field, record, part, locale_, p.descending, case_insensitive_, table_);
  }
  EncodeInt32Key(record.size() >= kFirstFieldOffset ? GetRecordId(record) : 0, part);
}

int TSortKeys::Compare(const std::uint8_t* a, const std::uint8_t* b, bool with_record_id) const {
  if (locale_.language_id == 0) {
    // Descending parts are inverted already: the whole key is one byte string.
    return CompareRaw(a, b, with_record_id ? key_size_ : key_size_ - 4);
  }
  std::size_t position = 0;
  for (const TPart& p : parts_) {
    const std::uint8_t* pa = a + position;
    const std::uint8_t* pb = b + position;
    int result;
    if (p.is_string) {
      result = Sign(static_cast<int>(pa[0]) - static_cast<int>(pb[0]));
      if (result == 0) {
        const std::string_view ta(reinterpret_cast<const char*>(pa + 1), p.area_size);
        const std::string_view tb(reinterpret_cast<const char*>(pb + 1), p.area_size);
        result = CompareTextLocale(locale_.language_id, locale_.sort_id, ta, false, p.area_size, tb);
        // A collation that cannot be loaded leaves the byte order.
        if (result == kCompareFailed) result = CompareRaw(pa + 1, pb + 1, p.area_size);
      }
    } else {
      result = CompareRaw(pa, pb, p.area_size + 1u);
    }
    if (result != 0) return p.descending ? -result : result;
    position += p.area_size + 1u;
  }
  return with_record_id ? CompareRaw(a + position, b + position, 4) : 0;
}

}  // namespace engine
