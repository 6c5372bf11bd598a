// TDataCursor: one field value in a record buffer (by the cursor's field
// list or by the table's), the table-side definition lookups, and the small
// forwards to the table's files that table maintenance and the writers use.
//
// The null conventions of a record buffer (descriptors.h): every stored
// field has a null byte in front of its value (1 value, 0 null); an AutoInc
// field has none, its value is the record id and it is never null. A String
// is kept without trailing blanks, so a text of blanks only is stored as
// null; a Boolean is 0 or 1.
//
// While the cursor is restructuring, a field is addressed by its field
// number instead of its position, in both lists: restructuring renumbers
// the fields and the old numbers are what the copy loop knows.
#include <cstring>
#include <limits>
#include <span>
#include <string>

#include "engine/core/cursor.h"
#include "engine/core/open_table.h"
#include "engine/core/storage/blob_file.h"
#include "engine/core/storage/index_file.h"

namespace engine {

namespace {

// The bytes a caller's value holds for a write: a String is text up to its
// zero byte, at most Size characters (the rest would be cut anyway); every
// other type has its fixed width.
std::size_t WriteValueSize(const TEngineFieldDesc& field, const void* value) {
  if (IsAutoIncField(field)) return 4;
  switch (field.DataType) {
    case dtString: {
      const std::size_t capacity = field.PhysicalSize > 0 ? field.PhysicalSize - 1u : 0u;
      return ::strnlen(static_cast<const char*>(value), capacity);
    }
    case dtBlob:
      return 4;
    case dtBoolean:
      return 2;
    default:
      return field.PhysicalSize;
  }
}

}  // namespace

// ---- Field values ------------------------------------------------------------------

// Inline here (its only callers are in this file): by position is the case
// of every read and write of a row, the search by number only restructuring's.
inline const TEngineFieldDesc& TDataCursor::CursorFieldFor(std::uint16_t field) const {
  // Compared as places in the list: its length would be a division by the
  // descriptor's size.
  const TEngineFieldDesc* at = field_defs_.data() + (field - 1);
  if (!restructuring_ && field >= 1 && at < field_defs_.data() + field_defs_.size()) [[likely]] {
    return *at;
  }
  if (restructuring_) {
    for (const TEngineFieldDesc& definition : field_defs_) {
      if (definition.FieldNo == field) return definition;
    }
  }
  Fail(ENGINE_OUTOFRANGE, {.field = std::to_string(field)});
}

namespace {

// ReadFieldValue's work, inline for GetField (a scan reads every field of
// every row through it).
inline void ReadValue(const TEngineFieldDesc& field, std::span<const std::uint8_t> record, bool& is_null,
                      void* value, std::string_view table) {
  if (value == nullptr) {
    is_null = IsFieldNull(field, record, table);
    return;
  }
  std::span<std::uint8_t> out(static_cast<std::uint8_t*>(value), FieldValueSize(field));
  is_null = !engine::ReadFieldValue(field, record, out, table);
}

}  // namespace

void TDataCursor::ReadFieldValue(const TEngineFieldDesc& field, const std::uint8_t* record, bool& is_null,
                                 void* value) const {
  ReadValue(field, {record, record_size_}, is_null, value, table_name_);
}

void TDataCursor::WriteFieldValue(const TEngineFieldDesc& field, std::uint8_t* record, bool blob_null, bool force,
                                  const void* value) {
  const TFieldWriteOptions options{.language_id = language_id_,
                                   .sort_id = sort_id_,
                                   .force_computed = force,
                                   .blob_null = blob_null,
                                   .table = table_name_};
  const std::span<std::uint8_t> bytes(record, record_size_);
  if (value == nullptr) {
    WriteFieldNull(field, bytes, options);
    return;
  }
  const std::span<const std::uint8_t> given(static_cast<const std::uint8_t*>(value), WriteValueSize(field, value));
  engine::WriteFieldValue(field, bytes, given, options);
  // A write changes only its field. No field list this engine builds
  // carries an expression for the cursor to evaluate: the SQL executor
  // evaluates a result's select-list expressions itself and writes them into
  // plain columns of the result table, so there is nothing to recompute here.
}

void TDataCursor::GetField(std::uint16_t field, const std::uint8_t* record, bool& is_null, void* value) const {
  const TEngineFieldDesc& definition = CursorFieldFor(field);
  // The common read, a stored value (neither AutoInc nor Blob) whose place
  // lies inside the record, with the place read once (a write through
  // `value` could otherwise alias it); anything else takes ReadValue's
  // way, which also raises 10000 for a place outside the record.
  const std::size_t offset = definition.Offset;
  const std::size_t size = definition.PhysicalSize;
  if (value != nullptr && definition.DataType != dtBlob && !IsAutoIncField(definition) &&
      offset >= kFirstFieldOffset && offset + 1 + size <= record_size_) [[likely]] {
    is_null = record[offset] == 0;
    CopyValueBytes(static_cast<std::uint8_t*>(value), record + offset + 1, size);
    return;
  }
  ReadValue(definition, {record, record_size_}, is_null, value, table_name_);
}

void TDataCursor::PutField(std::uint16_t field, std::uint8_t* record, bool blob_null, bool force,
                           const void* value) {
  const TEngineFieldDesc& definition = CursorFieldFor(field);
  // The common write, a value of fixed size (no text, blob, boolean or byte
  // run, neither AutoInc nor computed) whose place lies inside the record:
  // its bytes as given, marked present, which is all WriteFieldValue does
  // for it; anything else takes that way.
  const std::size_t offset = definition.Offset;
  const std::size_t size = definition.PhysicalSize;
  const TEngineDataType type = definition.DataType;
  if (value != nullptr && definition.Computed == 0 && type != dtString && type != dtBlob && type != dtBoolean &&
      type != dtBytes && type != dtVarBytes && !IsAutoIncField(definition) && offset >= kFirstFieldOffset &&
      offset + 1 + size <= record_size_) [[likely]] {
    std::memcpy(record + offset + 1, value, size);
    record[offset] = 1;
    return;
  }
  WriteFieldValue(definition, record, blob_null, force, value);
}

void TDataCursor::GetTableField(std::uint16_t field, const std::uint8_t* record, bool& is_null,
                                void* value) const {
  ReadFieldValue(GetTableFieldDef(field), record, is_null, value);
}

void TDataCursor::PutTableField(std::uint16_t field, std::uint8_t* record, bool blob_null, const void* value) {
  WriteFieldValue(GetTableFieldDef(field), record, blob_null, false, value);
}

void TDataCursor::ClearRecordBuffer(std::uint8_t* record) const { std::memset(record, 0, record_size_); }

// ---- The table's definitions ---------------------------------------------------------

TEngineFieldDesc TDataCursor::GetTableFieldDefByPosition(std::uint16_t n) const {
  const TDataFile& data = DataFile();
  if (n == 0 || n > data.GetFieldCount()) Fail(ENGINE_OUTOFRANGE, {.field = std::to_string(n)});
  TEngineFieldDesc definition = data.GetFieldDesc(n);
  definition.SlotNo = n;
  return definition;
}

bool TDataCursor::GetTableFieldDefByNumber(std::uint16_t field_no, TEngineFieldDesc& definition) const {
  return DataFile().FindFieldDescByNo(field_no, definition);
}

bool TDataCursor::FindTableFieldDef(std::string_view name, TEngineFieldDesc& definition) const {
  return DataFile().FindFieldDescByName(name, definition);
}

bool TDataCursor::GetFieldDefByName(std::string_view name, TEngineFieldDesc& definition) const {
  definition = FindFieldDefByName(name);
  if (definition.OriginFieldNo == 0) return false;
  definition = GetTableFieldDef(definition.OriginFieldNo);
  return true;
}

void TDataCursor::SetTableFieldDef(std::uint16_t n, const TEngineFieldDesc& definition) {
  TDataFile& data = DataFile();
  if (n == 0 || n > data.GetFieldCount()) Fail(ENGINE_OUTOFRANGE, {.field = std::to_string(n)});
  data.UpdateFieldDesc(n, definition);
}

// ---- Blob sizes ------------------------------------------------------------------------

std::int32_t TDataCursor::GetBlobBlockCount() const {
  TDataTable& table = OpenTable();
  return table.BlobFileInUse() ? table.BlobFile().GetBlockCount() : 0;
}

std::int32_t TDataCursor::BlobBlocksFor(std::int64_t length) {
  // A stored size of 0 stands for the default size (a closed cursor reports
  // the stored value); one without a data area is a damaged header.
  std::uint16_t block_size = GetBlobBlockSize();
  if (block_size == 0) block_size = kDefaultBlobBlockSize;
  if (block_size <= kBlobBlockHeaderSize) Fail(ENGINE_HEADERCORRUPT);
  if (length <= 0) return 0;
  const std::int64_t per_block = block_size - kBlobBlockHeaderSize;
  const std::int64_t blocks = (length - 1) / per_block + 1;
  // No blob reaches this; a larger answer would only wrap.
  if (blocks > std::numeric_limits<std::int32_t>::max()) Fail(ENGINE_INVALIDBLOBLEN);
  return static_cast<std::int32_t>(blocks);
}

void TDataCursor::CheckBlobError(TEngineErrorCode code, std::string_view field_name) const {
  if (code != 0) Fail(code, {.field = field_name});
}

// ---- Forwards for table maintenance and the writers ----------------------------------

void TDataCursor::SetNoPrimaryIndexFlag(bool value) { IndexFile().SetNoPrimaryIndex(value); }

void TDataCursor::DiscardBuffers() { OpenTable().DiscardBuffers(true, true); }

void TDataCursor::SetIndexRecordCount(std::int32_t count) { IndexFile().SetRecordCount(count); }

void TDataCursor::IncRecordCount() { IndexFile().IncRecordCount(); }

void TDataCursor::DecRecordCount() { IndexFile().DecRecordCount(); }

}  // namespace engine
