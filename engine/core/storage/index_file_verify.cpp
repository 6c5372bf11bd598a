// The index file header's checks: the strict one at a table's first open
// (ValidateHeader, any failure refuses the table) and the verify/repair pass
// (VerifyHeader), which logs each problem through the cursor and, when
// repairing, mends the in-memory header.
#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/storage/index_file.h"
#include "engine/core/storage/index_file_internal.h"
#include "engine/core/storage/key_parts.h"

namespace engine {

using namespace index_file_detail;

namespace {

bool IsTextIndexFieldType(const TEngineFieldDesc& field) {
  return field.DataType == dtString || (field.DataType == dtBlob && field.SubType == stMemo);
}

// Key bytes a field adds to a key: its key part and the flag byte.
std::uint32_t KeyPartBytes(const TEngineFieldDesc& field) { return static_cast<std::uint32_t>(KeyFieldSize(field)) + 1; }

// The flags of an index definition are 0 or 1; any other byte is damage
// (parts of the engine test them as "set", others as "equal to 1").
bool FlagsAreBoolean(const TEngineIndexDesc& desc) {
  if (desc.Descending > 1 || desc.CaseInsensitive > 1 || desc.Unique > 1) return false;
  for (std::size_t i = 0; i < kMaxIndexFields; ++i) {
    if (desc.FieldDescending[i] > 1) return false;
  }
  return true;
}

}  // namespace

// ---- At first open ---------------------------------------------------------------

void TIndexFile::ValidateHeader() const {
  CheckVersion();
  const auto corrupt = [this]() { table_.Fail(ENGINE_HEADERCORRUPT); };
  if (header_.IndexCount > kMaxSecondaryIndexes) corrupt();
  if (header_.NextPage < 1 || header_.NextPage > kMaxIndexPageNo + 1) corrupt();
  const bool no_primary = header_.NoPrimaryIndex != 0;

  for (std::size_t s = 0; s <= header_.IndexCount; ++s) {
    const TEngineIndexDesc& desc = header_.Slots[s];
    const std::string name = IndexName(desc);
    // 2. Names.
    if (s == kPrimaryIndexSlot) {
      if (!name.empty()) corrupt();
      if (!no_primary && desc.Unique != 1) corrupt();
    } else {
      if (!ValidIndexNameStart(name)) corrupt();
      const std::string trimmed = TrimText(name);
      for (std::size_t other = 1; other <= header_.IndexCount; ++other) {
        if (other != s && SameTextNoCase(trimmed, TrimText(IndexName(header_.Slots[other])))) corrupt();
      }
    }
    // 3. Key fields.
    if (desc.FieldCount > kMaxIndexFields) corrupt();
    std::uint32_t key_total = 0;
    std::size_t listed = 0;
    bool ended = false;
    for (std::size_t i = 0; i < kMaxIndexFields; ++i) {
      const std::uint16_t field_no = desc.FieldNumbers[i];
      if (field_no == 0) {
        ended = true;
        continue;
      }
      if (ended) corrupt();  // a hole before a later field
      if (s == kPrimaryIndexSlot && no_primary) corrupt();
      const TEngineFieldDesc* field = KeyField(table_, field_no);
      if (field == nullptr || field->DataType == dtBlob) corrupt();
      key_total += KeyPartBytes(*field);
      ++listed;
    }
    if (listed != desc.FieldCount) corrupt();
    // 4. Key size.
    const bool empty_primary = s == kPrimaryIndexSlot && no_primary;
    if (key_total > kMaxKeySize || (key_total == 0 && !empty_primary)) corrupt();
    const bool with_record_id = s != kPrimaryIndexSlot && desc.Unique == 0;
    if (desc.KeySize > kMaxKeyBufferSize || desc.KeySize != key_total + (with_record_id ? 4 : 0)) corrupt();
    if (desc.Compression > icFull) corrupt();
    if (!FlagsAreBoolean(desc)) corrupt();
    // 5. Page numbers.
    if (!ValidPageNo(s, desc.RootPage) || !ValidPageNo(s, desc.FreePage) || !ValidPageNo(s, desc.DataRootPage)) {
      corrupt();
    }
  }

  // The two internal indexes keep their fixed shapes.
  const TEngineIndexDesc& record_ids = header_.Slots[kRecordIdIndexSlot];
  if (record_ids.KeySize != kRecordIdKeySize || record_ids.Compression > icFull) corrupt();
  if (!ValidPageNo(kRecordIdIndexSlot, record_ids.RootPage) || !ValidPageNo(kRecordIdIndexSlot, record_ids.FreePage) ||
      !ValidPageNo(kRecordIdIndexSlot, record_ids.DataRootPage)) {
    corrupt();
  }

  // 6. The text index.
  const TEngineIndexDesc& text = header_.Slots[kTextIndexSlot];
  if (text.KeySize != kTextKeySize || text.Compression > icFull) corrupt();
  if (text.FieldCount > kMaxIndexFields) corrupt();
  std::size_t listed = 0;
  bool ended = false;
  for (std::size_t i = 0; i < kMaxIndexFields; ++i) {
    const std::uint16_t field_no = text.FieldNumbers[i];
    if (field_no == 0) {
      ended = true;
      continue;
    }
    if (ended) corrupt();
    const TEngineFieldDesc* field = KeyField(table_, field_no);
    if (field == nullptr || !IsTextIndexFieldType(*field)) corrupt();
    ++listed;
  }
  if (listed != text.FieldCount) corrupt();
  if (!ValidPageNo(kTextIndexSlot, text.RootPage) || !ValidPageNo(kTextIndexSlot, text.FreePage) ||
      !ValidPageNo(kTextIndexSlot, text.DataRootPage)) {
    corrupt();
  }
}

// ---- Verify and repair --------------------------------------------------------------

namespace {

// One pass over the header: logs each problem in the form of its mode and
// reports whether the header was sound.
class THeaderCheck {
 public:
  THeaderCheck(TFileCursor& cursor, bool verify_only) : cursor_(cursor), verify_only_(verify_only) {}

  bool VerifyOnly() const { return verify_only_; }
  bool Passed() const { return passed_; }
  // A problem that has no line of its own.
  void Unsound() { passed_ = false; }

  // `fixed` is the ending of the repair form.
  void Problem(const std::string& line, const std::string& fixed = ", error fixed") {
    passed_ = false;
    cursor_.DoRepairLog(verify_only_ ? line : line + fixed);
  }

 private:
  TFileCursor& cursor_;
  bool verify_only_;
  bool passed_ = true;
};

// Takes entry i out of the field list: later numbers move down, the last
// becomes 0 (and its descending flag with it).
void RemoveKeyField(TEngineIndexDesc& desc, std::size_t i) {
  for (std::size_t j = i; j + 1 < kMaxIndexFields; ++j) {
    desc.FieldNumbers[j] = desc.FieldNumbers[j + 1];
    desc.FieldDescending[j] = desc.FieldDescending[j + 1];
  }
  desc.FieldNumbers[kMaxIndexFields - 1] = 0;
  desc.FieldDescending[kMaxIndexFields - 1] = 0;
}

bool LaterFieldListed(const TEngineIndexDesc& desc, std::size_t i) {
  for (std::size_t j = i + 1; j < kMaxIndexFields; ++j) {
    if (desc.FieldNumbers[j] != 0) return true;
  }
  return false;
}

struct TKeyFields {
  std::uint32_t key_total = 0;
  std::size_t valid = 0;
};

// Checks the field list of a slot: holes and fields that do not exist.
// `stop_at_missing`: a missing field silently ends the list.
TKeyFields CheckKeyFields(THeaderCheck& check, const TTableContext& table, TEngineIndexDesc& desc,
                          const std::string& name, bool stop_at_missing) {
  TKeyFields result;
  std::size_t i = 0;
  while (i < kMaxIndexFields) {
    const std::uint16_t field_no = desc.FieldNumbers[i];
    const TEngineFieldDesc* field = KeyField(table, field_no);
    if (field != nullptr) {
      result.key_total += KeyPartBytes(*field);
      ++result.valid;
      ++i;
      continue;
    }
    if (field_no == 0 && !LaterFieldListed(desc, i)) break;
    if (field_no != 0 && stop_at_missing) break;
    check.Problem("Invalid field number " + std::to_string(field_no) + " in index " + name,
                  ", error fixed and field removed from index");
    if (check.VerifyOnly()) {
      ++i;
    } else {
      RemoveKeyField(desc, i);  // the same position is looked at again
    }
  }
  return result;
}

void CheckFieldCount(THeaderCheck& check, TEngineIndexDesc& desc, const std::string& name, std::size_t valid) {
  if (desc.FieldCount == valid) return;
  check.Problem("Invalid key field count of " + std::to_string(desc.FieldCount) + " for index " + name);
  if (!check.VerifyOnly()) desc.FieldCount = static_cast<std::uint8_t>(valid);
}

}  // namespace

bool TIndexFile::VerifyHeader(TFileCursor& cursor, bool verify_only) {
  if (!verify_only) SaveWholeHeader();  // a repair may change any field
  THeaderCheck check(cursor, verify_only);
  const auto page_checks = [&](std::size_t s, const std::string& name) {
    const TEngineIndexDesc& desc = header_.Slots[s];
    if (!ValidPageNo(s, desc.RootPage)) check.Problem("Invalid root page pointer for index " + name);
    if (!ValidPageNo(s, desc.FreePage)) check.Problem("Invalid free page pointer for index " + name);
    if (!ValidPageNo(s, desc.DataRootPage)) check.Problem("Invalid data root page pointer for index " + name);
  };

  // More secondary slots than the header can hold: only the first 30 are
  // looked at, and a repair keeps only those.
  if (header_.IndexCount > kMaxSecondaryIndexes) check.Unsound();
  const std::size_t top = std::min<std::size_t>(header_.IndexCount, kMaxSecondaryIndexes);
  for (std::size_t s = 0; s <= top; ++s) {
    TEngineIndexDesc& desc = header_.Slots[s];
    desc.DropFlag = 0;
    std::string name = IndexName(desc);

    if (s != kPrimaryIndexSlot) {
      if (!ValidIndexNameStart(name)) {
        check.Problem("Invalid index name for index " + name);
        if (!verify_only) {
          name = RepairedIndexName(name);
          PutShortStringCut(desc.Name, name);
        }
      }
      const std::string trimmed = TrimText(name);
      for (std::size_t other = 1; other <= top; ++other) {
        if (other == s || !SameTextNoCase(trimmed, TrimText(IndexName(header_.Slots[other])))) continue;
        check.Problem("Duplicate index name for index " + name);
        if (!verify_only) {
          name = RepairedIndexName(name);
          PutShortStringCut(desc.Name, name);
        }
        break;
      }
    } else if (!verify_only && (!name.empty() || (header_.NoPrimaryIndex == 0 && desc.Unique == 0))) {
      PutShortString(desc.Name, "");
      desc.Unique = 1;
      name.clear();
    }

    if (!FlagsAreBoolean(desc)) {
      check.Problem("Invalid index flags for index " + name);
      if (!verify_only) {
        // A byte that is not 0 reads as set: it stays set.
        desc.Descending = desc.Descending != 0 ? 1 : 0;
        desc.CaseInsensitive = desc.CaseInsensitive != 0 ? 1 : 0;
        desc.Unique = desc.Unique != 0 ? 1 : 0;
        for (std::size_t i = 0; i < kMaxIndexFields; ++i)
          desc.FieldDescending[i] = desc.FieldDescending[i] != 0 ? 1 : 0;
      }
    }
    const bool primary = s == kPrimaryIndexSlot;
    TKeyFields fields = CheckKeyFields(check, table_, desc, name, primary && header_.NoPrimaryIndex != 0);

    if (primary && header_.NoPrimaryIndex != 0 && fields.valid > 0) {
      check.Problem("Invalid internal primary index flag in header");
      if (!verify_only) header_.NoPrimaryIndex = 0;
    }
    if (fields.key_total > kMaxKeySize || (fields.key_total == 0 && !primary)) {
      check.Problem("Invalid key size of " + std::to_string(fields.key_total) + " for index " + name,
                    ", error fixed and index removed");
      if (!verify_only) desc.DropFlag = 1;
    } else if (fields.key_total == 0 && primary && header_.NoPrimaryIndex == 0) {
      check.Problem("Invalid internal primary index flag in header");
      if (!verify_only) SetNoPrimaryIndex(true);
    }
    if (desc.DropFlag == 0) {
      const bool with_record_id = !primary && desc.Unique == 0;
      const std::uint32_t expected = fields.key_total + (with_record_id ? 4 : 0);
      if (desc.KeySize != expected) {
        check.Problem("Invalid key size of " + std::to_string(desc.KeySize) + " for index " + name);
        if (!verify_only) desc.KeySize = static_cast<std::uint16_t>(expected);
      }
    }
    CheckFieldCount(check, desc, name, fields.valid);
    page_checks(s, name);
  }

  // The text index: field existence, field count and its pages.
  {
    TEngineIndexDesc& text = header_.Slots[kTextIndexSlot];
    const std::string name = IndexName(text);
    TKeyFields fields = CheckKeyFields(check, table_, text, name, false);
    CheckFieldCount(check, text, name, fields.valid);
    page_checks(kTextIndexSlot, name);
  }

  if (!verify_only) {
    if (header_.IndexCount > kMaxSecondaryIndexes) header_.IndexCount = kMaxSecondaryIndexes;
    for (std::size_t s = header_.IndexCount + 1; s-- > 0;) {
      if (header_.Slots[s].DropFlag == 0) continue;
      header_.Slots[s].DropFlag = 0;
      if (s == kPrimaryIndexSlot) {
        SetNoPrimaryIndex(true);
      } else {
        RemoveIndex(s, true);
      }
    }
    TEngineIndexDesc& record_ids = header_.Slots[kRecordIdIndexSlot];
    PutShortString(record_ids.Name, kRecordIdIndexName);
    record_ids.KeySize = kRecordIdKeySize;
    record_ids.Compression = icNone;
    record_ids.FieldCount = 0;
    std::memset(record_ids.FieldNumbers, 0, sizeof record_ids.FieldNumbers);
    std::memset(record_ids.FieldDescending, 0, sizeof record_ids.FieldDescending);
    TEngineIndexDesc& text = header_.Slots[kTextIndexSlot];
    PutShortString(text.Name, kTextIndexName);
    text.KeySize = kTextKeySize;
    text.Compression = icFull;
    header_.Version = kIndexFileVersion;
    MarkChanged();
  }
  return check.Passed();
}

}  // namespace engine
