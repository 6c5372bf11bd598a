// TDataCursor: the cursor's own field definitions (a copy of the table's, or
// the column list of an SQL result with its computed columns laid out after
// the record), their origin texts, and the definition lookups.
//
// A closed cursor has no definitions: its lookups by position, number or
// name raise 9985 and the table-side counts are 0.
#include <atomic>
#include <cstdint>
#include <string>

#include "engine/core/cursor.h"
#include "engine/core/cursor_backend.h"
#include "engine/core/database.h"
#include "engine/core/open_table.h"
#include "engine/core/storage/index_file.h"
#include "engine/core/session.h"

namespace engine {

namespace {

// Holds a cursor's field definitions and keeps the record layout, the summary flags and a change
// serial in step with them. The list is either loaded from the data file or replaced by a checked
// list from the caller, and both ways end in a new serial. Computed columns are placed behind the
// stored record, each taking its physical size plus one byte, and record_size_ grows to cover
// them. Lookups hand out copies, so changing a returned definition leaves the cursor's list alone.
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareTextLocale(0, 0, a, true, 0, b) == 0;
}

}  // namespace

// ---- Loading, replacing, freeing ------------------------------------------------

void TDataCursor::LoadFieldDefs() {
  // The loop below only ever raises these flags, so they must be cleared first or a reload would
  // keep the answers of the previous list.
  has_constraints_ = false;
  has_defaults_ = false;
  has_computed_fields_ = false;
  has_auto_inc_ = false;
  const TDataFile& data = DataFile();
  const std::uint16_t count = data.GetFieldCount();
  std::vector<TEngineFieldDesc> definitions;
  // The bulk copy needs at least count descriptors in the list; with fewer, each one is fetched
  // through GetFieldDesc, whose positions start at 1.
  if (count <= data.FieldDescs().size()) {
    // Copied at once (a descriptor is large), then completed in place.
    definitions.assign(data.FieldDescs().begin(), data.FieldDescs().begin() + count);
  } else {
    definitions.reserve(count);
    for (std::uint16_t position = 1; position <= count; ++position) definitions.push_back(data.GetFieldDesc(position));
  }
  // Built once, outside the loop, to spare a string concatenation per field. It stays empty for a
  // result cursor, which never uses it.
  const std::string origin_prefix = result_cursor_ ? std::string() : table_name_ + ".";
  for (TEngineFieldDesc& definition : definitions) {
    if (IsAutoIncField(definition)) has_auto_inc_ = true;
    // A zero first element in MinValue, MaxValue or DefaultValue counts as no value given.
    if (definition.Required != 0 || definition.MinValue[0] != 0 || definition.MaxValue[0] != 0) {
      has_constraints_ = true;
    }
    if (definition.DefaultValue[0] != 0) has_defaults_ = true;
    if (!result_cursor_) {
      FillOrigins(definition, origin_prefix);
    } else if (!source_cursor_) {
      // A result cursor without a source cursor names its own field number as the origin; with a
      // source cursor the origin is left as loaded.
      definition.OriginFieldNo = definition.FieldNo;
    }
  }
  field_defs_ = std::move(definitions);
  field_count_ = count;
  NoteFieldDefsChanged();
}

void TDataCursor::NoteFieldDefsChanged() {
  static std::atomic<std::uint64_t> last_serial{0};
  // The counter is shared by all cursors in the process, so two lists do not get the same serial
  // even on different cursors. fetch_add returns the old value, hence the + 1, and the first
  // serial is 1. Relaxed order is enough because only distinct numbers matter, and no other data
  // is published through it.
  field_defs_serial_ = last_serial.fetch_add(1, std::memory_order_relaxed) + 1;
}

void TDataCursor::FreeFieldDefs() {
  field_defs_.clear();
  // clear() alone keeps the capacity; this asks for the memory back as well, since a descriptor is
  // large.
  field_defs_.shrink_to_fit();
  NoteFieldDefsChanged();
}

void TDataCursor::FillOrigins(TEngineFieldDesc& definition) const { FillOrigins(definition, table_name_ + "."); }

// Field Id of table orders gets the origin name orders.Id. The origin database is the database
// name on the server side and the directory path otherwise.
void TDataCursor::FillOrigins(TEngineFieldDesc& definition, const std::string& origin_prefix) const {
  const std::string origin_name = origin_prefix + GetShortString(definition.Name);
  const std::string& origin_database =
      Session().ServerSide() ? directory_->DatabaseName() : directory_->DirectoryPath();
  SetFieldOrigin(definition, origin_name, origin_database);
  definition.OriginFieldNo = definition.FieldNo;
}

void TDataCursor::SetFieldDefs(const std::vector<TEngineFieldDesc>& definitions) {
  if (definitions.size() > kMaxCursorFields) Fail(ENGINE_FLDLIMIT);
  // Checks and offsets are worked out on this copy and on a local record size, so field_defs_ and
  // record_size_ still hold the old list if a check fails.
  std::vector<TEngineFieldDesc> checked = definitions;
  ValidateCursorFieldDefs(checked);

  // Computed columns of the present list go, the new ones follow the record.
  std::uint32_t record_size = record_size_;
  for (const TEngineFieldDesc& old : field_defs_) {
    // With a record size of 100 and one old computed column of 10 bytes, 89 remains; a new column
    // of 20 bytes then gets offset 89 and the size becomes 110. The comparison keeps the unsigned
    // subtraction from wrapping below zero.
    if (old.Computed != 0 && record_size >= old.PhysicalSize + 1u) record_size -= old.PhysicalSize + 1u;
  }
  has_computed_fields_ = false;
  for (TEngineFieldDesc& definition : checked) {
    if (definition.Computed == 0) continue;
    // The sum is taken in 32 bits and tested before the casts to 16 bits, which would otherwise
    // cut off an oversized value unnoticed.
    if (record_size + definition.PhysicalSize + 1u > kMaxRecordSize) {
      Fail(ENGINE_RECTOOBIG, {.field = GetShortString(definition.Name)});
    }
    has_computed_fields_ = true;
    definition.Offset = static_cast<std::uint16_t>(record_size);
    record_size += definition.PhysicalSize + 1u;
  }
  FreeFieldDefs();
  field_defs_ = std::move(checked);
  NoteFieldDefsChanged();
  field_count_ = static_cast<std::uint16_t>(field_defs_.size());
  record_size_ = static_cast<std::uint16_t>(record_size);
  // Told last, when the list, count and record size already agree.
  if (active_) backend_->FieldDefsReplaced();
}

// Unlike SetFieldDefs, this does not take old computed columns off first, so record_size_ must
// cover only the stored record on entry. From 40, computed columns of 4 and 8 bytes get offsets 40
// and 45, and the size ends at 54.
void TDataCursor::InitFieldOrigins() {
  std::uint32_t record_size = record_size_;
  has_computed_fields_ = false;
  for (TEngineFieldDesc& definition : field_defs_) {
    if (definition.Computed != 0) {
      if (record_size + definition.PhysicalSize + 1u > kMaxRecordSize) {
        Fail(ENGINE_RECTOOBIG, {.field = GetShortString(definition.Name)});
      }
      has_computed_fields_ = true;
      definition.Offset = static_cast<std::uint16_t>(record_size);
      record_size += definition.PhysicalSize + 1u;
    }
    FillOrigins(definition);
  }
  NoteFieldDefsChanged();
  record_size_ = static_cast<std::uint16_t>(record_size);
}

// ---- The cursor's definitions ------------------------------------------------------

TEngineFieldDesc TDataCursor::GetFieldDef(std::uint16_t n) const {
  // During a restructure n is a field number, otherwise a position from 1. With field numbers 1
  // and 3 in the list, asking for 3 finds the second definition in the first case and raises an
  // error in the second.
  if (restructuring_) return FindFieldDefByNumber(n);
  return GetFieldDefByPosition(n);
}

TEngineFieldDesc TDataCursor::GetFieldDefByPosition(std::uint16_t n) const {
  if (n == 0 || n > field_defs_.size()) Fail(ENGINE_OUTOFRANGE, {.field = std::to_string(n)});
  return field_defs_[n - 1];
}

TEngineFieldDesc TDataCursor::FindFieldDefByNumber(std::uint16_t field_no) const {
  for (const TEngineFieldDesc& definition : field_defs_) {
    if (definition.FieldNo == field_no) return definition;
  }
  Fail(ENGINE_OUTOFRANGE, {.field = std::to_string(field_no)});
}

TEngineFieldDesc TDataCursor::FindFieldDefByName(std::string_view name) const {
  for (const TEngineFieldDesc& definition : field_defs_) {
    if (SameNameIgnoringCase(GetShortString(definition.Name), name)) return definition;
  }
  Fail(ENGINE_OUTOFRANGE, {.field = name});
}

// ---- The table's definitions ---------------------------------------------------------

TEngineFieldDesc TDataCursor::GetTableFieldDef(std::uint16_t n) const {
  const TDataFile& data = DataFile();
  if (restructuring_) {
    TEngineFieldDesc definition{};
    if (!data.FindFieldDescByNo(n, definition)) Fail(ENGINE_OUTOFRANGE, {.field = std::to_string(n)});
    return definition;
  }
  if (n == 0 || n > data.GetFieldCount()) Fail(ENGINE_OUTOFRANGE, {.field = std::to_string(n)});
  return data.GetFieldDesc(n);
}

std::uint16_t TDataCursor::GetFieldNumber(std::string_view name) const {
  return table_ == nullptr ? 0 : table_->DataFile().FindFieldSlotByName(name);
}

std::uint16_t TDataCursor::GetFieldCount() const {
  return table_ == nullptr ? 0 : table_->DataFile().GetFieldCount();
}

std::uint16_t TDataCursor::GetBlobFieldCount() const {
  return table_ == nullptr ? 0 : table_->DataFile().GetBlobFieldCount();
}

std::uint16_t TDataCursor::GetPhysicalRecordSize() const {
  return table_ == nullptr ? 0 : table_->DataFile().GetRecordSize();
}

}  // namespace engine
