// TDataCursor: the current index and how its keys compare.
//
// Keys of a table without a locale compare as unsigned bytes (descending
// fields are stored inverted; a descending index inverts the whole order).
// With a locale, string parts compare by the table's collation and the
// cursor applies descending fields itself. The record-id index compares as
// bytes; the text index compares its 3-byte prefix as bytes, its 61-byte
// word by the collation and its 4-byte record id as bytes.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/core/cursor.h"
#include "engine/core/local_cursor.h"
#include "engine/core/open_table.h"
#include "engine/core/storage/index_file.h"
#include "engine/core/storage/key_parts.h"
#include "engine/files/text/keys.h"

namespace engine {

namespace {

constexpr std::uint16_t kTextPrefixBytes = 3;

// The characters of a key's string area: up to `length` bytes, ending at the
// first zero.
std::string_view KeyText(const std::uint8_t* area, std::size_t length) {
  const char* text = reinterpret_cast<const char*>(area);
  std::size_t size = 0;
  while (size < length && text[size] != '\0') ++size;
  return {text, size};
}

// -1, 0 or 1 comparing two string areas of `length` characters by the
// locale's collation; as bytes when the collation cannot be loaded.
int CompareKeyText(std::uint16_t language_id, std::uint16_t sort_id, const std::uint8_t* a, const std::uint8_t* b,
                   std::uint16_t length) {
  if (length == 0) return 0;
  const int result = CompareTextLocale(language_id, sort_id, KeyText(a, length), false, 0, KeyText(b, length));
  if (result == kCompareFailed) return CompareBytes(a, b, length, false);
  return result;
}

}  // namespace

// ---- Selecting ------------------------------------------------------------------------

void TDataCursor::SelectIndex(std::uint8_t number) {
  if (number == kPhysicalOrderIndex) {
    FreeIndexInfo();
    index_.number = kPhysicalOrderIndex;
    bitmap_mode_ = true;
    return;
  }
  LoadIndexInfo(number);
  if (IsPhysicalOrder()) bitmap_mode_ = true;
}

TDataCursor::TLoadedIndex& TDataCursor::LoadedIndex(std::uint8_t number) {
  if (number >= kIndexSlotCount) Fail(ENGINE_INVALIDINDEXNAME, {.index = std::to_string(number)});
  TDataTable& table = OpenTable();
  // Read in place (the header outlives this call; nothing here changes it):
  // a write loads an index for every key.
  const TEngineIndexDesc& desc = table.IndexFile().Header().Slots[number];
  const std::uint64_t stamp = table.DataFile().DescriptorsStamp();
  // The writes use every index for every record: the key fields of an index
  // loaded before are taken back when neither the field definitions nor its
  // own changed since; otherwise they are loaded into its entry, in the
  // storage the entry holds. What may fail (the room, the first time) comes
  // first and changes nothing.
  if (loaded_indexes_.empty()) {
    index_.name.reserve(sizeof desc.Name);  // every name fits from here on
    loaded_indexes_.resize(kIndexSlotCount);
  }
  TLoadedIndex& entry = loaded_indexes_[number];
  if (entry.stamp != stamp || !SameKeyDefinition(entry.desc, desc)) {
    entry.stamp = 0;
    const std::size_t count = std::min<std::size_t>(desc.FieldCount, kMaxIndexFields);
    std::vector<TEngineFieldDesc>& key_fields = entry.key_fields;
    key_fields.reserve(count);
    const std::vector<TEngineFieldDesc>& fields = table.DataFile().FieldDescs();
    std::size_t found = 0;
    for (; found < count; ++found) {
      // The first definition of the field number (its SlotNo is its place).
      const std::uint16_t slot = table.DataFile().FindFieldSlotByNo(desc.FieldNumbers[found]);
      if (slot == 0) break;
      const TEngineFieldDesc& field = fields[slot - 1];
      if (found < key_fields.size()) key_fields[found] = field;
      else key_fields.push_back(field);  // inside the room reserved above
      key_fields[found].SlotNo = slot;
    }
    key_fields.resize(found);
    entry.desc = desc;
    entry.stamp = stamp;
  }
  return entry;
}

void TDataCursor::LoadIndexInfo(std::uint8_t number) {
  TLoadedIndex& entry = LoadedIndex(number);
  const TEngineIndexDesc& desc = OpenTable().IndexFile().Header().Slots[number];
  // The current index's key fields go back to its entry (which kept the
  // definition they were loaded by), the taken ones leave theirs.
  const std::uint8_t current = index_.number;
  if (current < kIndexSlotCount && current != number) {
    TLoadedIndex& parked = loaded_indexes_[current];
    parked.key_fields.swap(index_.key_fields);
    parked.stamp = index_stamp_;
  }
  index_.key_fields.swap(entry.key_fields);
  index_stamp_ = entry.stamp;
  entry.stamp = 0;
  index_.name.assign(ShortStringView(desc.Name));
  index_.number = number;
  index_.desc = desc;
}

TDataCursor::TIndexKeys TDataCursor::IndexKeys(std::uint8_t number) {
  if (number == index_.number) return CurrentIndexKeys();
  const TLoadedIndex& entry = LoadedIndex(number);
  return {number, &entry.desc, &entry.key_fields};
}

void TDataCursor::FreeIndexInfo() {
  index_.number = kPhysicalOrderIndex;
  index_.name.clear();
  index_.desc = TEngineIndexDesc{};
  index_.key_fields.clear();
}

bool TDataCursor::HasNoPrimaryIndex() const {
  return table_ != nullptr && table_->IndexFile().GetNoPrimaryIndex();
}

std::uint8_t TLocalCursorBackend::FirstMaintainedIndex() const { return cursor_.HasNoPrimaryIndex() ? 1 : 0; }

bool TDataCursor::IsPhysicalOrder() const {
  return index_.number == kPhysicalOrderIndex || (index_.number == 0 && HasNoPrimaryIndex());
}

TEngineIndexDesc TDataCursor::GetIndexDef(std::uint8_t number) const {
  if (number == kPhysicalOrderIndex) return TEngineIndexDesc{};
  if (number >= kIndexSlotCount) Fail(ENGINE_INVALIDINDEXNAME, {.index = std::to_string(number)});
  return OpenTable().IndexFile().GetIndexDesc(number);
}

std::uint8_t TDataCursor::GetIndexCount() const { return OpenTable().IndexFile().GetIndexCount(); }

// ---- Comparing keys ----------------------------------------------------------------------

bool TDataCursor::ComparesBytes(bool& descending) const { return ComparesBytes(CurrentIndexKeys(), descending); }

int TDataCursor::CompareKeys(const std::uint8_t* a, const std::uint8_t* b, std::uint16_t length) const {
  return CompareKeys(CurrentIndexKeys(), a, b, length);
}

bool TDataCursor::ComparesBytes(const TIndexKeys& index, bool& descending) const {
  // As CompareKeys decides.
  descending = false;
  if (index.number == kRecordIdIndexSlot) return true;
  if (index.number == kTextIndexSlot) return false;
  descending = index.desc->Descending != 0;
  return language_id_ == 0 || index.key_fields->empty();
}

int TDataCursor::CompareKeys(const TIndexKeys& index, const std::uint8_t* a, const std::uint8_t* b,
                             std::uint16_t length) const {
  if (a == nullptr) return 1;
  if (b == nullptr) return -1;
  if (index.number == kRecordIdIndexSlot) return CompareBytes(a, b, length, false);
  if (index.number == kTextIndexSlot) {
    const std::uint16_t prefix = std::min(length, kTextPrefixBytes);
    if (const int r = CompareBytes(a, b, prefix, false); r != 0) return r;
    if (length <= kTextPrefixBytes) return 0;
    const std::uint16_t word = std::min<std::uint16_t>(length - kTextPrefixBytes, kTextKeyWordSize);
    if (const int r = CompareKeyText(language_id_, sort_id_, a + kTextPrefixBytes, b + kTextPrefixBytes, word);
        r != 0) {
      return r;
    }
    const std::uint16_t tail_at = kTextPrefixBytes + kTextKeyWordSize;
    if (length <= tail_at) return 0;
    return CompareBytes(a + tail_at, b + tail_at, static_cast<std::uint16_t>(length - tail_at), false);
  }

  const std::vector<TEngineFieldDesc>& key_fields = *index.key_fields;
  const bool descending = index.desc->Descending != 0;
  if (language_id_ == 0 || key_fields.empty()) return CompareBytes(a, b, length, descending);

  std::uint16_t at = 0;
  for (std::size_t i = 0; i < key_fields.size() && at < length; ++i) {
    const TEngineFieldDesc& field = key_fields[i];
    const std::uint16_t size = KeyFieldSize(field);
    const std::uint16_t remaining = static_cast<std::uint16_t>(length - at);
    int r = 0;
    if (field.DataType == dtString) {
      r = CompareBytes(a + at, b + at, 1, false);
      if (r == 0) {
        const std::uint16_t chars = std::min<std::uint16_t>(size, static_cast<std::uint16_t>(remaining - 1));
        r = CompareKeyText(language_id_, sort_id_, a + at + 1, b + at + 1, chars);
      }
    } else {
      r = CompareBytes(a + at, b + at, std::min<std::uint16_t>(static_cast<std::uint16_t>(size + 1), remaining),
                       false);
    }
    if (r != 0) return (descending || index.desc->FieldDescending[i] != 0) ? -r : r;
    at = static_cast<std::uint16_t>(at + size + 1);
  }
  if (at >= length) return 0;
  return CompareBytes(a + at, b + at, static_cast<std::uint16_t>(length - at), descending);
}

}  // namespace engine
