// Restructuring: which way the new definition needs.
//
// Records are copied when anything about the record layout or its reading
// changes (encryption, blob block size, locale, field count, or a field
// compared position by position). Otherwise indexes are rebuilt when an
// index, the text index or its settings change. Otherwise only the stored
// definitions are rewritten.
#include <cstring>
#include <string>

#include "engine/core/cursor.h"
#include "engine/core/maintenance/restructure_internal.h"
#include "engine/core/open_table.h"
#include "engine/core/session_text.h"
#include "engine/core/storage/data_file.h"
#include "engine/core/storage/index_file.h"
#include "engine/core/storage/key_parts.h"

namespace engine {

using Way = TDataCursor::TRestructureWay;

bool TRestructureRun::FieldChanged(const TEngineFieldDesc& old_field, const TEngineFieldDesc& new_field) {
  // Names, labels and declared sizes do not touch a stored value.
  return old_field.FieldNo != new_field.FieldNo || old_field.DataType != new_field.DataType ||
         old_field.SubType != new_field.SubType || old_field.PhysicalSize != new_field.PhysicalSize ||
         old_field.PhysicalDecimals != new_field.PhysicalDecimals || old_field.Required != new_field.Required ||
         old_field.CharCase != new_field.CharCase ||
         !session_text::SameTextNoCase(GetShortString(old_field.DefaultValue), GetShortString(new_field.DefaultValue)) ||
         !session_text::SameTextNoCase(GetShortString(old_field.MinValue), GetShortString(new_field.MinValue)) ||
         !session_text::SameTextNoCase(GetShortString(old_field.MaxValue), GetShortString(new_field.MaxValue));
}

bool TRestructureRun::IndexChanged(std::size_t slot) const {
  const TIndexFile& file = cursor_.IndexFile();
  TEngineIndexDesc old_index = file.GetIndexDesc(slot);
  const TEngineIndexDesc& new_index = definition_.indexes[slot];
  if (slot == kTextIndexSlot) old_index.KeySize = kTextKeySize;
  if (old_index.KeySize != new_index.KeySize || old_index.FieldCount != new_index.FieldCount ||
      old_index.Descending != new_index.Descending || old_index.CaseInsensitive != new_index.CaseInsensitive ||
      old_index.Unique != new_index.Unique || old_index.Compression != new_index.Compression) {
    return true;
  }
  for (std::size_t i = 0; i < kMaxIndexFields && i < new_index.FieldCount; ++i) {
    if (old_index.FieldNumbers[i] != new_index.FieldNumbers[i]) return true;
    // A key field's own order is part of its key bytes: a change re-sorts
    // the index.
    if ((old_index.FieldDescending[i] != 0) != (new_index.FieldDescending[i] != 0)) return true;
    const std::uint16_t field_no = new_index.FieldNumbers[i];
    const TEngineFieldDesc* new_field = NewFieldByNumber(field_no);
    if (new_field == nullptr) {
      cursor_.Fail(ENGINE_OUTOFRANGE, {.field = std::to_string(field_no)});
    }
    TEngineFieldDesc old_field{};
    if (!OldFieldByNumber(field_no, old_field) || FieldChanged(old_field, *new_field)) return true;
  }
  return false;
}

bool TRestructureRun::TextSettingsChanged() {
  const TLanguageStringList& words = cursor_.GetStopWords();
  if (words.Count() != new_stop_words_.size()) return true;
  // Both lists are sorted by the table's collation: the same words lie at
  // the same places.
  TLanguageStringList sorted(cursor_.LanguageId(), cursor_.SortId());
  sorted.SetSorted(true);
  sorted.SetAcceptDuplicates(false);
  for (const std::string& word : new_stop_words_) sorted.Add(word);
  if (sorted.Count() != words.Count()) return true;
  for (std::size_t i = 0; i < words.Count(); ++i) {
    if (words[i] != sorted[i]) return true;
  }
  return cursor_.GetSpaceChars() != new_space_chars_ || cursor_.GetIncludeChars() != new_include_chars_;
}

TDataCursor::TRestructureWay TRestructureRun::DecideWay() {
  const TDataFile& data = cursor_.DataFile();
  const TIndexFile& index = cursor_.IndexFile();
  if (data.IsEncrypted() != definition_.encrypted || data.GetBlobBlockSize() != definition_.blob_block_size ||
      data.GetLanguageId() != definition_.language_id || data.GetSortId() != definition_.sort_id ||
      old_fields_.size() != definition_.fields.size()) {
    return Way::kRecords;
  }
  for (std::size_t i = 0; i < old_fields_.size(); ++i) {
    if (FieldChanged(old_fields_[i], definition_.fields[i])) return Way::kRecords;
  }

  if (index.GetIndexCount() != definition_.secondary_index_count) return Way::kIndexes;
  const bool table_has_primary = !index.GetNoPrimaryIndex() && index.GetIndexDesc(kPrimaryIndexSlot).FieldCount > 0;
  const bool new_has_primary = definition_.indexes[kPrimaryIndexSlot].FieldCount > 0;
  if (new_has_primary != table_has_primary) return Way::kIndexes;
  if (TextSettingsChanged()) return Way::kIndexes;
  for (std::size_t slot = table_has_primary ? 0 : 1; slot <= definition_.secondary_index_count; ++slot) {
    if (IndexChanged(slot)) return Way::kIndexes;
  }
  if (IndexChanged(kTextIndexSlot)) return Way::kIndexes;
  return Way::kDefinitions;
}

}  // namespace engine
