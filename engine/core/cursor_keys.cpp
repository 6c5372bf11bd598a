// TDataCursor and its local backend: choosing the index by name or number
// and building the keys of records; the local backend keeps the keys of the
// current index.
//
// A table index key is, per key field in definition order, a flag byte (1
// value, 0 null) and the encoded value (KeyFieldSize bytes, key_parts.h);
// a non-unique index appends the record id (4 bytes) so that every key of
// the tree is distinct. The record-id index (31) keys the status byte and the
// record id. Key maintenance walks the tree from the root of the current
// index (index_tree.h) and walks again when the table changed under it.
#include <algorithm>
#include <cstring>
#include <span>

#include "engine/core/cursor.h"
#include "engine/core/cursor_backend.h"
#include "engine/core/local_cursor.h"
#include "engine/core/open_table.h"
#include "engine/core/session_text.h"
#include "engine/core/storage/index_file.h"
#include "engine/core/storage/index_tree.h"
#include "engine/core/storage/key_parts.h"
#include "engine/files/text/keys.h"

namespace engine {

namespace {

// Names compare trimmed and with letter case ignored.
bool SameIndexName(std::string_view a, std::string_view b) {
  return session_text::SameTextNoCase(session_text::Trim(a), session_text::Trim(b));
}

}  // namespace

// ---- Selecting an index --------------------------------------------------------------

bool TDataCursor::IndexExists(std::string_view name) const {
  // A closed cursor answers false here; going on to IndexFile() would raise ENGINE_OSEBADF through
  // OpenTable().
  if (!active_) return false;
  const TIndexFile& file = IndexFile();
  // Slot 0 is the primary index and is not part of the count, so the bound is inclusive: with a
  // count of 2, slots 0, 1 and 2 are compared. The second test keeps the walk below the internal
  // record-id slot.
  for (std::size_t slot = 0; slot <= file.GetIndexCount() && slot < kRecordIdIndexSlot; ++slot) {
    if (SameIndexName(GetShortString(file.GetIndexDesc(slot).Name), name)) return true;
  }
  return false;
}

std::array<std::uint16_t, kMaxIndexFields> TDataCursor::GetIndexFieldNumbers(std::uint8_t number) const {
  // Physical order has no key fields, so the answer is all zeros and the index file is not needed.
  if (number == kPhysicalOrderIndex) return {};
  if (number >= kIndexSlotCount) Fail(ENGINE_INVALIDINDEXNAME, {.index = std::to_string(number)});
  return IndexFile().GetIndexFields(number);
}

void TDataCursor::SetIndexName(std::string_view name) {
  if (!active_) Fail(ENGINE_OSEBADF);
  // The remembered name counts only while an index is in use; in physical order the call goes on
  // to the backend even if the names match.
  if (index_.number != kPhysicalOrderIndex && SameIndexName(index_.name, name)) return;
  backend_->SetIndexName(name);
}

void TLocalCursorBackend::SetIndexName(std::string_view name) {
  TCursorReadBracket bracket(cursor_, true);
  int found = -1;
  const TIndexFile& file = cursor_.IndexFile();
  for (std::size_t slot = 0; slot <= file.GetIndexCount() && slot < kRecordIdIndexSlot; ++slot) {
    if (SameIndexName(GetShortString(file.GetIndexDesc(slot).Name), name)) {
      found = static_cast<int>(slot);
      break;
    }
  }
  // An unknown name fails before anything is changed, so the old index and its range stay in
  // force.
  if (found < 0) cursor_.Fail(ENGINE_INVALIDINDEXNAME, {.index = name});
  // The range bounds are keys encoded for the index being left, and SeekKey would compare them
  // using the new index's key size. They must go before the switch.
  cursor_.ClearRange();
  cursor_.SelectIndex(static_cast<std::uint8_t>(found));
  // Without active filters an index order needs no bitmaps.
  cursor_.UpdateFiltersActive();
  // The record sets are rebuilt for the new order first; only then is the cursor put back on its
  // record.
  cursor_.RefreshRecordSets();
  Resync();
}

void TDataCursor::SetIndexNumber(std::uint8_t number) {
  if (!active_) Fail(ENGINE_OSEBADF);
  if (number == index_.number) return;
  backend_->SetIndexNumber(number);
}

void TLocalCursorBackend::SetIndexNumber(std::uint8_t number) {
  // The internal slots lie outside the table's own index count, so they are exempt from the check
  // against it: slot 31 is accepted on a table with a count of 2.
  const bool internal = number == kRecordIdIndexSlot || number == kTextIndexSlot;
  if (number != kPhysicalOrderIndex && !internal && number > cursor_.IndexFile().GetIndexCount()) {
    cursor_.Fail(ENGINE_INVALIDINDEXNAME, {.index = std::to_string(number)});
  }
  TCursorReadBracket bracket(cursor_, true);
  cursor_.ClearRange();
  cursor_.SelectIndex(number);
  cursor_.UpdateFiltersActive();
  cursor_.RefreshRecordSets();
  Resync();
}

// ---- Building keys -----------------------------------------------------------------------

void TDataCursor::BuildKey(const std::uint8_t* record, std::uint8_t* key) const {
  BuildKey(CurrentIndexKeys(), record, key);
}

// The caller's buffer must hold KeySize bytes of the given index, which need not be the current
// one.
void TDataCursor::BuildKey(const TIndexKeys& index, const std::uint8_t* record, std::uint8_t* key) const {
  const TEngineIndexDesc& desc = *index.desc;
  const std::vector<TEngineFieldDesc>& key_fields = *index.key_fields;
  const std::uint16_t key_size = desc.KeySize;
  // Keys are compared and copied over their full KeySize, so bytes that no part writes must have a
  // fixed value.
  std::memset(key, 0, key_size);
  const std::span<const std::uint8_t> bytes(record, record_size_);
  const TKeyLocale locale{language_id_, sort_id_};
  std::uint32_t at = 0;
  for (std::size_t i = 0; i < key_fields.size(); ++i) {
    const TEngineFieldDesc& field = key_fields[i];
    // Tested before the part is written, so a descriptor whose fields outgrow KeySize raises an
    // error instead of overrunning the buffer. With KeySize 9, a field of 4 bytes takes 5 with its
    // flag; a second one would need 10 and fails.
    if (at + KeyFieldSize(field) + 1u > key_size) Fail(ENGINE_INVALIDKEY, {.index = ShortStringView(desc.Name)});
    at += BuildKeyPart(field, bytes, key + at, locale, IsFieldDescendingInIndex(desc, i), desc.CaseInsensitive != 0,
                       table_name_);
  }
  // The record id follows the last field part, at offset 5 after a single 4-byte field, making 9
  // bytes. PrefixLength counts field parts only, so a prefix search matches whatever the id is.
  if (desc.Unique == 0) {
    if (at + 4u > key_size) Fail(ENGINE_INVALIDKEY, {.index = ShortStringView(desc.Name)});
    EncodeInt32Key(GetRecordId(bytes), key + at);
  }
}

void TDataCursor::BuildRecordIdKey(const std::uint8_t* record, std::uint8_t* key) const {
  // The span covers at least the record header, even while record_size_ is smaller, as the status
  // and record id are read from there.
  const std::span<const std::uint8_t> bytes(record, std::max<std::size_t>(record_size_, kFirstFieldOffset));
  // The status leads the 5-byte key, so entries group by status first and by record id within it.
  key[0] = GetRecordStatus(bytes);
  EncodeInt32Key(GetRecordId(bytes), key + 1);
}

// ---- Key maintenance -------------------------------------------------------------------------

bool TLocalCursorBackend::KeyExists(const std::uint8_t* key) {
  for (;;) {
    const TTreeSeek seek = TreeSeek(cursor_.IndexFile(), cursor_, cursor_.index_.number, key, false);
    // A restart means the walk's result cannot be used; the next pass searches again from the
    // root.
    if (seek.walk == TTreeWalk::kRestart) continue;
    return seek.found;
  }
}

bool TLocalCursorBackend::KeyAndRecordExist(const std::uint8_t* key, std::int32_t record_no) {
  for (;;) {
    const TTreeSeek seek = TreeSeek(cursor_.IndexFile(), cursor_, cursor_.index_.number, key, false);
    if (seek.walk == TTreeWalk::kRestart) continue;
    if (!seek.found) return false;
    TPage* page = cursor_.IndexFile().GetPage(cursor_.index_.number, seek.page, &cursor_);
    // The page number came from the seek just made; if the page cannot be had, the key is looked
    // up afresh rather than reported missing.
    if (page == nullptr) continue;
    // The pin holds the page while its entry is read.
    TPagePin pin(cursor_.IndexFile(), page);
    return static_cast<std::int32_t>(pin->GetPointer(seek.entry)) == record_no;
  }
}

bool TLocalCursorBackend::IsDuplicateKey(const std::uint8_t* key) {
  // The tree is searched only if the index keeps its keys unique; otherwise the answer is false at
  // no cost.
  return KeepsKeysUnique(cursor_.index_.desc.Unique, cursor_.index_.number) && KeyExists(key);
}

void TLocalCursorBackend::RaiseKeyViolation() const {
  cursor_.Fail(ENGINE_KEYVIOL, {.index = cursor_.index_.name});
}

void TLocalCursorBackend::InsertKey(const std::uint8_t* key, std::int32_t record_no) {
  // Checked before the unsigned cast below, which would turn -1 into 4294967295 and store it as a
  // record pointer.
  if (record_no <= 0) cursor_.Fail(ENGINE_INDEXCORRUPT, {.index = cursor_.index_.name});
  while (TreeInsertKey(cursor_.IndexFile(), cursor_, cursor_.index_.number, key,
                       static_cast<std::uint32_t>(record_no)) == TTreeWalk::kRestart) {
  }
}

bool TLocalCursorBackend::RemoveKey(const std::uint8_t* key) {
  for (;;) {
    const TTreeWalk walk = TreeRemoveKey(cursor_.IndexFile(), cursor_, cursor_.index_.number, key);
    if (walk == TTreeWalk::kRestart) continue;
    // False tells the caller that the key was not removed; DeleteKey and ReplaceKey treat that as
    // a corrupt index.
    return walk == TTreeWalk::kDone;
  }
}

void TLocalCursorBackend::DeleteKey(const std::uint8_t* key) {
  if (!RemoveKey(key)) cursor_.Fail(ENGINE_INDEXCORRUPT, {.index = cursor_.index_.name});
}

void TLocalCursorBackend::ReplaceKey(const std::uint8_t* old_key, const std::uint8_t* new_key,
                                     std::int32_t record_no) {
  // The old key goes first, and if it is missing the new one is not inserted.
  if (!RemoveKey(old_key)) cursor_.Fail(ENGINE_INDEXCORRUPT, {.index = cursor_.index_.name});
  InsertKey(new_key, record_no);
}

void TLocalCursorBackend::GetCurrentKey(std::uint8_t* key) const {
  const std::uint16_t key_size = cursor_.index_.desc.KeySize;
  // The key comes from the cursor's own copy of the leaf, without a tree walk.
  const TPage* leaf = cursor_.position_.leaf.get();
  // The copy may still be of the index selected before.
  if (leaf == nullptr || !leaf->IsLeaf() || leaf->IndexNo() != cursor_.index_.number ||
      cursor_.position_.entry < 1 || cursor_.position_.entry > leaf->EntryCount() ||
      leaf->KeySize() != key_size) {
    // No usable position gives an all-zero key, not an error. Entries count from 1, so entry 0, as
    // set on opening, ends up here; FindKey tests bof and eof before relying on the result.
    std::memset(key, 0, key_size);
    return;
  }
  std::memcpy(key, leaf->GetKey(cursor_.position_.entry), key_size);
}

}  // namespace engine
