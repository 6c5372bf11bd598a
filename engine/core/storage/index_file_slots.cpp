// Index definitions in the header's descriptor slots: reading and storing
// descriptors, the primary index, adding and removing secondary indexes, and
// finding an index by name.
#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/storage/index_file.h"
#include "engine/core/storage/index_file_internal.h"
#include "engine/files/string_warnings.h"
#include "engine/files/text/collation.h"

namespace engine {

namespace index_file_detail {

// Keeps index definitions packed in a fixed slot array, with the primary in its own slot and the
// secondaries in slots 1 to IndexCount. Definitions are checked first, then SaveWholeHeader runs,
// then the slot is overwritten and MarkChanged called. Removal parks the dropped descriptor just
// past the last live slot, where the next addition picks up its page chains. Pages of temporary
// indexes go to a separate page file, created when the first such index is added. The small text
// and field helpers are also used by the header checks.
std::string TrimText(std::string_view text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
  return std::string(text.substr(first, last - first));
}

std::string UpperText(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = UpperCaseChar(c);
  return result;
}

// Blanks and control characters before the name do not count: "  abc" is judged by its 'A'. A name
// made only of them trims to nothing and is refused.
bool ValidIndexNameStart(std::string_view name) {
  std::string upper = UpperText(TrimText(name));
  return !upper.empty() && IsIdentStartChar(static_cast<unsigned char>(upper[0]));
}

std::string IndexName(const TEngineIndexDesc& desc) { return GetShortString(desc.Name); }

const TEngineFieldDesc* KeyField(const TTableContext& table, std::uint16_t field_no) {
  // Number 0 marks an unused entry in a field list, so it never reaches the lookup. Callers get
  // null both for it and for a number the table does not have.
  if (field_no == 0) return nullptr;
  return table.FindFieldByNo(field_no);
}

// ("_" + name trips the compiler's false -Wrestrict, string_warnings.h.)
GARVENTO_STRING_RESTRICT_OFF
std::string RepairedIndexName(std::string_view name) {
  std::string repaired = "_" + std::string(name);
  // A name already at kMaxNameLength loses its last character to make room for the underscore.
  if (repaired.size() > kMaxNameLength) repaired.resize(kMaxNameLength);
  return repaired;
}
GARVENTO_STRING_RESTRICT_ON

}  // namespace index_file_detail

using namespace index_file_detail;

namespace {

// The field's name for an error text, or its number when it does not exist.
std::string FieldText(const TEngineFieldDesc* field, std::uint16_t field_no) {
  return field != nullptr ? GetShortString(field->Name) : std::to_string(field_no);
}

}  // namespace

TEngineIndexDesc TIndexFile::GetIndexDesc(std::size_t slot) const { return Slot(slot); }

std::array<std::uint16_t, kMaxIndexFields> TIndexFile::GetIndexFields(std::size_t slot) const {
  std::array<std::uint16_t, kMaxIndexFields> fields;
  std::memcpy(fields.data(), Slot(slot).FieldNumbers, sizeof Slot(slot).FieldNumbers);
  return fields;
}

void TIndexFile::SetIndexDesc(std::size_t slot, const TEngineIndexDesc& desc) {
  SaveWholeHeader();
  TEngineIndexDesc& target = Slot(slot);
  // Starting from the stored descriptor keeps what is not assigned below, such as FreePage and
  // DataRootPage.
  TEngineIndexDesc updated = target;
  PutShortStringCut(updated.Name, IndexName(desc));
  updated.KeySize = desc.KeySize;
  updated.Descending = desc.Descending;
  updated.CaseInsensitive = desc.CaseInsensitive;
  updated.Unique = desc.Unique;
  updated.NoKeyCounts = desc.NoKeyCounts;
  updated.Compression = desc.Compression;
  updated.FieldCount = desc.FieldCount;
  std::memcpy(updated.FieldDescending, desc.FieldDescending, sizeof updated.FieldDescending);
  std::memcpy(updated.FieldNumbers, desc.FieldNumbers, sizeof updated.FieldNumbers);
  updated.Temporary = desc.Temporary;
  // The old tree does not fit the new definition, so the slot no longer points to its root.
  updated.RootPage = 0;
  updated.Reserved94 = 0;
  std::memset(updated.Reserved102, 0, sizeof updated.Reserved102);
  target = updated;
  MarkChanged();
}

// Leaves KeySize, FieldCount and the flags as they are, so the new field list must have as many
// fields and the same key size; otherwise ValidateHeader would refuse the header.
void TIndexFile::SetIndexNameAndFields(std::size_t slot, const TEngineIndexDesc& desc) {
  SaveWholeHeader();
  TEngineIndexDesc& target = Slot(slot);
  PutShortStringCut(target.Name, IndexName(desc));
  std::memcpy(target.FieldNumbers, desc.FieldNumbers, sizeof target.FieldNumbers);
  MarkChanged();
}

void TIndexFile::SetPrimaryIndex(const TEngineIndexDesc& desc) {
  TEngineIndexDesc& slot = header_.Slots[kPrimaryIndexSlot];
  // A nonzero key size means a primary index is already defined.
  if (slot.KeySize != 0) table_.Fail(ENGINE_PRIMARYKEYREDEFINE);
  if (desc.FieldCount > kMaxIndexFields) table_.Fail(ENGINE_INDEXLIMIT);
  if (desc.FieldCount == 0) {
    SetNoPrimaryIndex(true);
    return;
  }
  // All fields are checked before the header is touched, so a refused definition changes nothing.
  for (std::size_t i = 0; i < desc.FieldCount; ++i) {
    const std::uint16_t field_no = desc.FieldNumbers[i];
    const TEngineFieldDesc* field = KeyField(table_, field_no);
    if (field == nullptr || field->DataType == dtBlob) {
      std::string field_text = FieldText(field, field_no);
      table_.Fail(ENGINE_SEARCHCOLREQD, {.field = field_text, .index = "Primary"});
    }
  }
  SetNoPrimaryIndex(false);
  SaveWholeHeader();
  TEngineIndexDesc updated = slot;
  PutShortString(updated.Name, "");
  updated.KeySize = desc.KeySize;
  updated.Descending = desc.Descending;
  updated.CaseInsensitive = desc.CaseInsensitive;
  updated.NoKeyCounts = desc.NoKeyCounts;
  updated.Compression = desc.Compression;
  updated.FieldCount = desc.FieldCount;
  std::memcpy(updated.FieldNumbers, desc.FieldNumbers, sizeof updated.FieldNumbers);
  std::memcpy(updated.FieldDescending, desc.FieldDescending, sizeof updated.FieldDescending);
  // The primary is unique whatever the caller's descriptor says; ValidateHeader refuses any other
  // value while a primary exists.
  updated.Unique = 1;
  slot = updated;
  MarkChanged();
}

void TIndexFile::AddIndex(const TEngineIndexDesc& desc) {
  const std::string name = IndexName(desc);
  if (header_.IndexCount >= kMaxSecondaryIndexes || desc.FieldCount > kMaxIndexFields) {
    table_.Fail(ENGINE_INDEXLIMIT, {.index = name});
  }
  // Only a zero-length name fails here; a name of blanks gets past this and fails the next check.
  if (name.empty()) table_.Fail(ENGINE_INDEXNAMEREQUIRED);
  if (!ValidIndexNameStart(name)) table_.Fail(ENGINE_INVALIDINDEXNAME, {.index = name});
  const std::string trimmed = TrimText(name);
  // Names are compared trimmed and without regard to case, so "ByName " clashes with "BYNAME".
  for (std::size_t s = 1; s <= header_.IndexCount; ++s) {
    if (SameTextNoCase(TrimText(IndexName(header_.Slots[s])), trimmed)) {
      table_.Fail(ENGINE_INDEXEXISTS, {.index = name});
    }
  }
  for (std::size_t i = 0; i < desc.FieldCount; ++i) {
    const TEngineFieldDesc* field = KeyField(table_, desc.FieldNumbers[i]);
    if (field != nullptr && field->DataType == dtBlob) {
      std::string field_text = FieldText(field, desc.FieldNumbers[i]);
      table_.Fail(ENGINE_SEARCHCOLREQD, {.field = field_text, .index = name});
    }
  }
  // Done after the checks and before the header changes: a refused definition creates no file, and
  // a failed creation leaves the slots alone. Later temporary indexes share the same file.
  if (desc.Temporary != 0 && !temp_file_) CreateTempFile();

  SaveWholeHeader();
  // With two secondary indexes in slots 1 and 2, the new one takes slot 3, which may hold a parked
  // descriptor.
  const std::size_t s = static_cast<std::size_t>(header_.IndexCount) + 1;
  TEngineIndexDesc& slot = header_.Slots[s];
  TEngineIndexDesc added{};
  PutShortStringCut(added.Name, name);
  added.KeySize = desc.KeySize;
  added.Descending = desc.Descending;
  added.CaseInsensitive = desc.CaseInsensitive;
  added.Unique = desc.Unique;
  added.NoKeyCounts = desc.NoKeyCounts;
  added.Compression = desc.Compression;
  added.FieldCount = desc.FieldCount;
  std::memcpy(added.FieldNumbers, desc.FieldNumbers, sizeof added.FieldNumbers);
  std::memcpy(added.FieldDescending, desc.FieldDescending, sizeof added.FieldDescending);
  added.RootPage = 0;
  added.Temporary = desc.Temporary;
  added.FreePage = slot.FreePage;  // a removed index parked here leaves its free chain
  added.DataRootPage = slot.DataRootPage;
  // A temporary index's pages live in its own page file: a chain parked in
  // the slot belongs to the index file and must not be taken over.
  if (added.Temporary != 0) {
    added.FreePage = 0;
    added.DataRootPage = 0;
  }
  slot = added;
  ++header_.IndexCount;
  MarkChanged();
}

// Removing the primary only sets the no-primary flag. For a secondary index, `remove` false or a
// slot out of range moves nothing and just marks the header changed.
void TIndexFile::RemoveIndex(std::size_t slot, bool remove) {
  if (slot == kPrimaryIndexSlot) {
    SetNoPrimaryIndex(true);
    MarkChanged();
    return;
  }
  const std::size_t count = header_.IndexCount;
  if (remove && slot >= 1 && slot <= count && count <= kMaxSecondaryIndexes) {
    // The buffered pages of the slots that move are written and dropped:
    // a page carries its slot number.
    SettleSlots(slot, count);
    SaveWholeHeader();
    TEngineIndexDesc removed = header_.Slots[slot];
    // With four indexes and slot 2 removed, slots 3 and 4 move down to 2 and 3, the removed
    // descriptor goes to slot 4 and the count becomes 3. Its page chains stay reachable there for
    // AddIndex. Slot numbers above the removed one change, so callers must not keep them.
    for (std::size_t s = slot; s < count; ++s) header_.Slots[s] = header_.Slots[s + 1];
    header_.Slots[count] = removed;
    --header_.IndexCount;
  }
  MarkChanged();
}

bool TIndexFile::FindIndexByName(std::string_view name) const { return FindIndexSlot(name) >= 0; }

int TIndexFile::FindIndexSlot(std::string_view name) const {
  // A damaged header may hold too large a count; the cap keeps the search inside the secondary
  // slots.
  const std::size_t top = std::min<std::size_t>(header_.IndexCount, kMaxSecondaryIndexes);
  // Slot 0, the primary, is searched too, so a result of 0 is a match and only -1 means not found.
  for (std::size_t s = 0; s <= top; ++s) {
    if (SameTextNoCase(IndexName(header_.Slots[s]), name)) return static_cast<int>(s);
  }
  return -1;
}

// ---- Temporary page file -----------------------------------------------------

void TIndexFile::CreateTempFile() {
  std::string folder = table_.Settings().PrivateDir;
  if (folder.empty()) folder = GetTempDirText();
  auto file = std::make_unique<TFileHandler>();
  file->SetFileName(MakeUniqueFileName(folder, ".IDX", true));
  file->SetInMemory(true);
  file->CreateFile();
  // The member is set only once the file exists, so an exception above leaves no half-made
  // temporary file behind.
  temp_file_ = std::move(file);
  // Numbering starts at 1 because 0 in a page pointer means no page.
  temp_next_page_ = 1;
}

void TIndexFile::DiscardTempFile() {
  if (temp_file_) {
    // Closed first, so that this handle does not itself stand in the way of the delete.
    temp_file_->Close();
    try {
      temp_file_->Delete();
    } catch (const EEngineError&) {
      // Another handle still has it: it goes with the registry.
    }
    // Reached even when the delete failed, so the next temporary index gets a new file.
    temp_file_.reset();
  }
  temp_next_page_ = 1;
}

}  // namespace engine
