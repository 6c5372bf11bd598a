// TEngineTable: the table header getters, the pending definition lists and
// the maintenance operations, forwarded to the engine's routines on a
// cursor of the closed table (engine/core/maintenance).
#include "engine/sql/datasets/engine_table_maintenance.h"

#include <algorithm>

#include "engine/core/cursor.h"
#include "engine/core/maintenance/create_table.h"
#include "engine/files/text/collation.h"
#include "engine/sql/datasets/engine_table.h"
#include "engine/sql/datasets/engine_table_internal.h"

namespace engine {
namespace {

using table_detail::FieldDescOf;
using table_detail::FieldSizeOf;
using table_detail::FieldTypeOf;
using table_detail::SplitFieldNames;

inline constexpr const char* kSFieldNameMissing = "Field name missing";
inline constexpr const char* kSInvalidFieldSize = "Invalid field size";

// Callers count on this not returning: GetItem goes on to an unchecked operator[] and Delete to an
// erase, so an index that passed here would reach outside the vector.
[[noreturn]] void ListIndexError(int index) {
  DatabaseError("List index out of bounds (" + std::to_string(index) + ")");
}

// The size rules of a field definition.
bool ValidFieldSize(TFieldType type, int size) {
  // For a BCD field the size counts decimals, so 0 is valid there while a string needs at least 1.
  // A type with no case of its own must come with size 0: ftInteger with size 4 is refused,
  // although 4 is its width in bytes.
  switch (type) {
    case TFieldType::ftString:
      return size >= 1 && size <= kMaxFieldSize;
    case TFieldType::ftBCD:
      return size >= 0 && size <= kMaxBcdDecimals;
    default:
      return size == 0;
  }
}

}  // namespace

// ---------------------------------------------------------------- header values

#define ENGINE_TABLE_HEADER_GETTER(Type, Name, Call)                        \
  Type TEngineTable::Name() {                                               \
    Type value{};                                                           \
    WithCursor([&](TDataCursor& cursor) { value = cursor.Call(); }, false); \
    return value;                                                           \
  }

// The three arguments are the return type, the method of this class and the cursor method it
// reads; the last two need not match, as GetFormatVersion reads GetTableVersion. The generated
// body does not ask WithCursor for an opened cursor and makes no CheckInactive call, so an open
// table answers through its own cursor.
ENGINE_TABLE_HEADER_GETTER(std::uint16_t, GetLocaleID, GetLocaleId)
ENGINE_TABLE_HEADER_GETTER(std::uint16_t, GetSortID, GetSortId)
ENGINE_TABLE_HEADER_GETTER(std::uint16_t, GetUserMajorVersion, GetUserMajorVersion)
ENGINE_TABLE_HEADER_GETTER(std::uint16_t, GetUserMinorVersion, GetUserMinorVersion)
ENGINE_TABLE_HEADER_GETTER(std::string, GetDescription, GetDescription)
ENGINE_TABLE_HEADER_GETTER(bool, GetEncrypted, GetEncrypted)
ENGINE_TABLE_HEADER_GETTER(std::string, GetPassword, GetPassword)
ENGINE_TABLE_HEADER_GETTER(std::uint16_t, GetBlobBlockSize, GetBlobBlockSize)
ENGINE_TABLE_HEADER_GETTER(std::string, GetFormatVersion, GetTableVersion)

#undef ENGINE_TABLE_HEADER_GETTER

// ---------------------------------------------------------------- pending field list

void TRestructureFieldDefs::Update() {
  // Add and Delete set stale_, so calling Update after them reads the table's stored definition
  // again and drops the pending changes. A second Update directly after a first one returns here
  // without touching the table.
  if (!stale_) return;
  // The list is built aside and moved in only after WithCursor returns. When the table cannot be
  // opened or read, items_ and both flags stay as they were.
  std::vector<TRestructureFieldDef> items;
  owner_->WithCursor(
      [&](TDataCursor& cursor) {
        for (const TEngineFieldDesc& field : cursor.FieldDefs()) {
          TRestructureFieldDef def;
          def.Name = GetShortString(field.Name);
          def.DataType = FieldTypeOf(field);
          def.Size = FieldSizeOf(field);
          def.Required = field.Required != 0;
          def.DefaultValue = GetShortString(field.DefaultValue);
          def.MinValue = GetShortString(field.MinValue);
          def.MaxValue = GetShortString(field.MaxValue);
          def.Description = GetShortString(field.Description);
          def.CharCase = field.CharCase;
          // RestructureTable copies this number into the new descriptor, and index definitions
          // refer to fields by it, not by their position in the list.
          def.FieldNo = field.FieldNo;
          items.push_back(std::move(def));
        }
      },
      true);
  items_ = std::move(items);
  stale_ = false;
  has_list_ = true;
}

// All checks run before the list changes, so a refused field leaves it intact. Names are compared
// without letter case: "Total" and "TOTAL" collide. To extend the table's existing fields, call
// Update first and Add after it. Add alone already sets has_list_, and the pending list then holds
// just the added fields.
void TRestructureFieldDefs::Add(std::string_view name, TFieldType type, int size, bool required,
                                std::string_view default_value, std::string_view min_value,
                                std::string_view max_value, std::string_view description,
                                std::uint8_t char_case, int field_no) {
  if (name.empty()) DatabaseError(kSFieldNameMissing);
  if (IndexOf(name) >= 0) DatabaseErrorFmt(kSDuplicateFieldName, {name});
  if (!ValidFieldSize(type, size)) DatabaseError(kSInvalidFieldSize);
  items_.push_back({std::string(name), type, size, required, std::string(default_value),
                    std::string(min_value), std::string(max_value), std::string(description), char_case,
                    field_no});
  stale_ = true;
  has_list_ = true;
}

// Later items move down by one. To delete several by position, go from the highest index to the
// lowest: after Delete(0) on A, B, C, index 1 is C, not B.
void TRestructureFieldDefs::Delete(int index) {
  if (index < 0 || index >= GetCount()) ListIndexError(index);
  items_.erase(items_.begin() + index);
  stale_ = true;
  has_list_ = true;
}

// The reference is to the pending item itself, so edits through it skip the checks Add makes on
// name and size. Add, Delete and Update may move or destroy the items; don't keep the reference
// across them.
TRestructureFieldDef& TRestructureFieldDefs::GetItem(int index) {
  if (index < 0 || index >= GetCount()) ListIndexError(index);
  return items_[static_cast<std::size_t>(index)];
}

int TRestructureFieldDefs::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (SameTextNoCase(items_[i].Name, name)) return static_cast<int>(i);
  return -1;
}

// ---------------------------------------------------------------- pending index list

void TRestructureIndexDefs::Update() {
  // Unlike the field list, this one is read again on each call, and pending additions and
  // deletions are replaced. The owner's definitions are refreshed before items_ is cleared, so a
  // failure there leaves the pending list as it was.
  owner_->IndexDefs().Update();
  items_.clear();
  for (const TEngineIndexDef& index : owner_->IndexDefs())
    items_.push_back({index.Name, index.Fields, index.Options, index.Compression});
  has_list_ = true;
}

void TRestructureIndexDefs::Add(std::string_view name, std::string_view fields, unsigned options,
                                std::uint8_t compression) {
  // The primary index has an empty name, and the empty name takes part in this test like any
  // other, so a second unnamed index is refused as a duplicate. Field names are not checked here;
  // an unknown one is found when RestructureTable resolves it.
  if (IndexOf(name) >= 0) DatabaseErrorFmt(kSDuplicateIndexName, {name});
  items_.push_back({std::string(name), std::string(fields), options, compression});
  has_list_ = true;
}

void TRestructureIndexDefs::Delete(int index) {
  if (index < 0 || index >= GetCount()) ListIndexError(index);
  items_.erase(items_.begin() + index);
  has_list_ = true;
}

int TRestructureIndexDefs::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (SameTextNoCase(items_[i].Name, name)) return static_cast<int>(i);
  return -1;
}

TRestructureIndexDef& TRestructureIndexDefs::GetItem(int index) {
  if (index < 0 || index >= GetCount()) ListIndexError(index);
  return items_[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------- operations

void TEngineTable::InstallMaintenanceHandlers(TDataCursor& cursor) {
  // Each handler looks at its event when it is called, not when it is installed, so an event may
  // be set or cleared while the operation runs. The events return nothing, hence the fixed true.
  // The handlers capture this table, so the cursor must not call them after the table is gone.
  cursor.SetRepairProgressHandler([this](TDataCursor&, std::string_view step, std::uint16_t percent) {
    if (OnRepairProgress) OnRepairProgress(*this, step, percent);
    return true;
  });
  cursor.SetRepairLogHandler([this](TDataCursor&, std::string_view line) {
    if (OnRepairLog) OnRepairLog(*this, line);
    return true;
  });
  cursor.SetUpgradeProgressHandler([this](TDataCursor&, std::string_view step, std::uint16_t percent) {
    if (OnUpgradeProgress) OnUpgradeProgress(*this, step, percent);
    return true;
  });
  cursor.SetUpgradeLogHandler([this](TDataCursor&, std::string_view line) {
    if (OnUpgradeLog) OnUpgradeLog(*this, line);
    return true;
  });
  cursor.SetOptimizeProgressHandler([this](TDataCursor&, std::uint16_t percent) {
    if (OnOptimizeProgress) OnOptimizeProgress(*this, percent);
    return true;
  });
  cursor.SetRestructureProgressHandler([this](TDataCursor&, std::uint16_t percent) {
    if (OnRestructureProgress) OnRestructureProgress(*this, percent);
    return true;
  });
  // This handler is installed only if the event is set now, and it calls the event without testing
  // it again. OnDataLost must therefore stay set until the operation ends.
  if (OnDataLost) {
    cursor.SetDataLostHandler(
        [this](TDataCursor&, TDataLossCause cause, std::string_view context, bool& continue_restructure,
               bool& stop_asking) { OnDataLost(*this, cause, context, continue_restructure, stop_asking); });
  }
}

bool TEngineTable::RestructureTable(std::uint16_t locale_id, std::uint16_t sort_id, std::uint16_t user_major,
                                    std::uint16_t user_minor, bool encrypted, std::string_view password,
                                    std::string_view description, std::uint16_t blob_block_size,
                                    std::int32_t last_auto_inc, bool discard) {
  CheckInactive();
  // A list that was loaded or edited is used as it stands; otherwise the table's own definition is
  // loaded, so that side of the table is rebuilt unchanged.
  if (!restructure_fields_.HasList()) restructure_fields_.Update();
  if (!restructure_indexes_.HasList()) restructure_indexes_.Update();
  // The new field list, in the pending list's order.
  std::vector<TEngineFieldDesc> fields;
  for (const TRestructureFieldDef& def : restructure_fields_.Items()) {
    TFieldDef layer;
    layer.Name = def.Name;
    layer.DataType = def.DataType;
    layer.Size = def.Size;
    layer.Required = def.Required;
    layer.FieldNo = def.FieldNo;
    TEngineFieldDesc field = FieldDescOf(layer);
    // Run through Call so that a default, limit or description the engine refuses is reported with
    // this table's database and name.
    Call([&] {
      SetFieldDefaultValue(field, def.DefaultValue, table_name_);
      SetFieldMinValue(field, def.MinValue, table_name_);
      SetFieldMaxValue(field, def.MaxValue, table_name_);
      SetFieldDescription(field, def.Description, table_name_);
    });
    // The layer definition above is not given the letter-case setting, so it goes straight into
    // the descriptor.
    field.CharCase = def.CharCase;
    fields.push_back(field);
  }
  // Names are looked up in the new field list, not in the stored table. An index that still names
  // a deleted field raises kSFieldNotFound before the cursor starts to restructure.
  const auto field_number = [&](const std::string& name) -> std::uint16_t {
    for (const TEngineFieldDesc& field : fields)
      if (SameTextNoCase(GetShortString(field.Name), name)) return field.FieldNo;
    DatabaseErrorFmt(kSFieldNotFound, {name});
  };
  // A primary index goes first; the others keep their order.
  std::vector<const TRestructureIndexDef*> indexes;
  // Pending indexes A, P, B with P primary become P, A, B.
  for (const TRestructureIndexDef& index : restructure_indexes_.Items())
    if (index.Options & kIndexPrimary)
      indexes.insert(indexes.begin(), &index);
    else
      indexes.push_back(&index);

  bool completed = false;
  WithCursor(
      [&](TDataCursor& cursor) {
        // Starting from the stored definition keeps whatever is not assigned below.
        TDataCursor::TRestructureDefinition definition = cursor.GetTableDefinition();
        definition.language_id = locale_id;
        definition.sort_id = sort_id;
        definition.user_major_version = user_major;
        definition.user_minor_version = user_minor;
        definition.encrypted = encrypted;
        definition.password = std::string(password);
        definition.description = std::string(description);
        definition.blob_block_size = blob_block_size;
        definition.last_auto_inc = last_auto_inc;
        definition.no_backup = discard;
        definition.fields = fields;
        // Slots are emptied first; otherwise an index deleted from the pending list would survive
        // from the stored definition.
        definition.indexes = {};
        std::uint8_t secondary = 0;
        for (const TRestructureIndexDef* index : indexes) {
          std::vector<std::uint16_t> numbers;
          for (const std::string& name : SplitFieldNames(index->Fields))
            numbers.push_back(field_number(name));
          TEngineIndexDesc desc = MakeIndexDesc(index->Name, numbers, (index->Options & kIndexUnique) != 0,
                                                (index->Options & kIndexDescending) != 0,
                                                (index->Options & kIndexCaseInsensitive) != 0);
          desc.Compression = index->Compression;
          if (index->Options & kIndexPrimary) {
            // A primary index is made unique whether or not its options include kIndexUnique.
            desc.Unique = 1;
            definition.indexes[kPrimaryIndexSlot] = desc;
          } else {
            // Tested before the increment: secondary indexes fill slots 1 to kMaxSecondaryIndexes,
            // and the next one fails under its own name.
            if (secondary >= kMaxSecondaryIndexes)
              cursor.Fail(ENGINE_INVALIDINDEXNAME, {.index = index->Name});
            definition.indexes[++secondary] = desc;
          }
        }
        definition.secondary_index_count = secondary;
        InstallMaintenanceHandlers(cursor);
        completed = !cursor.RestructureTable(definition).stopped;
      },
      false, true);
  return completed;
}

bool TEngineTable::RepairTable(bool force_index_rebuild) {
  // The table must be closed because WithCursor would otherwise run the action on the open cursor
  // instead of a temporary exclusive one.
  CheckInactive();
  bool sound = false;
  WithCursor(
      [&](TDataCursor& cursor) {
        InstallMaintenanceHandlers(cursor);
        // The handlers are installed even without events, so these two flags tell the cursor
        // whether progress and log are wanted.
        sound = cursor.VerifyOrRepairTable(false, false, bool(OnRepairProgress), bool(OnRepairLog),
                                           force_index_rebuild);
      },
      false, true);
  return sound;
}

bool TEngineTable::VerifyTable() {
  CheckInactive();
  bool sound = false;
  WithCursor(
      [&](TDataCursor& cursor) {
        InstallMaintenanceHandlers(cursor);
        // The leading true is what makes this a check without changes; RepairTable passes false
        // there.
        sound = cursor.VerifyOrRepairTable(true, false, bool(OnRepairProgress), bool(OnRepairLog), false);
      },
      false, true);
  return sound;
}

void TEngineTable::OptimizeTable(std::string_view index_name, bool no_backup) {
  CheckInactive();
  WithCursor(
      [&](TDataCursor& cursor) {
        InstallMaintenanceHandlers(cursor);
        cursor.OptimizeTable(index_name, no_backup);
      },
      false, true);
}

void TEngineTable::UpgradeTable() {
  CheckInactive();
  WithCursor(
      [&](TDataCursor& cursor) {
        InstallMaintenanceHandlers(cursor);
        cursor.UpgradeTable(bool(OnUpgradeProgress), bool(OnUpgradeLog));
      },
      false, true);
}

void TEngineTable::RenameTable(std::string_view new_name) {
  CheckInactive();
  WithCursor(
      [&](TDataCursor& cursor) {
        // The check needs the cursor's database name, so it runs inside the action, ahead of the
        // rename.
        CheckPlainTableName(new_name, cursor.GetDatabaseName());
        engine::RenameTable(cursor, new_name);
      },
      false, true);
  // Reached only when the rename succeeded; after an error the component still names the existing
  // table.
  table_name_ = new_name;
  restructure_fields_.Invalidate();
  restructure_indexes_.Invalidate();
}

}  // namespace engine
