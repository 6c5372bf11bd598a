// Descriptor texts, physical sizes, record layout and field values in record
// buffers.
#include "engine/core/storage/descriptors.h"

#include <atomic>
#include <cstring>

#include "engine/base/errors.h"
#include "engine/files/text/collation.h"

namespace engine {
namespace {

// Field names for error texts.
std::string FieldName(const TEngineFieldDesc& field) { return GetShortString(field.Name); }

// N is taken from the area itself, so the length limit follows the descriptor's array size. On a
// refusal PutShortString has not touched the area, and the error names the table, field or index
// given here.
template <std::size_t N>
void PutOrRaise(char (&area)[N], std::string_view text, TEngineErrorCode code, std::string_view table,
                std::string_view field, std::string_view index = {}) {
  if (!PutShortString(area, text)) SignalEngineError(code, {.table = table, .field = field, .index = index});
}

bool IsSizedType(std::uint8_t data_type) {
  return data_type == dtString || data_type == dtBytes || data_type == dtVarBytes;
}

// The slot must already have passed CheckFieldSlot. With Size 5 (PhysicalSize 6), "abcd  ef" is
// first cut to "abcd " and then trimmed to "abcd"; trimming before the cut would leave the blank
// in place.
void WriteString(const TEngineFieldDesc& field, std::uint8_t* slot, std::span<const std::uint8_t> value,
                 const TFieldWriteOptions& options) {
  // One byte less than the value area, so a zero byte always follows the text. The test for 0
  // keeps the subtraction from wrapping to a huge capacity.
  const std::size_t capacity = field.PhysicalSize > 0 ? field.PhysicalSize - 1u : 0u;
  std::size_t length = 0;
  while (length < value.size() && length < capacity && value[length] != 0) ++length;
  while (length > 0 && value[length - 1] == ' ') --length;

  std::uint8_t* text = slot + 1;
  // Clears the old value first, otherwise a shorter text would leave the tail of the longer one
  // behind it. For the same reason value must not point into this slot.
  std::memset(text, 0, field.PhysicalSize);
  if (length > 0) std::memcpy(text, value.data(), length);
  // The case is changed in the record's copy because value is read-only; the span covers just the
  // text, not the zero filler.
  if (length > 0 && (field.CharCase == ccLower || field.CharCase == ccUpper)) {
    std::span<char> chars(reinterpret_cast<char*>(text), length);
    if (field.CharCase == ccUpper) {
      UpperCaseLocale(options.language_id, options.sort_id, chars);
    } else {
      LowerCaseLocale(options.language_id, options.sort_id, chars);
    }
  }
  // The scan stopped at the first zero byte, so a zero here means no text was left: "" and "   "
  // both become null.
  slot[0] = text[0] != 0 ? 1 : 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Descriptor texts

std::uint64_t NewDescriptorsStamp() {
  // fetch_add returns the old count, so the first stamp is 1 and a holder can use 0 for "none
  // yet". Relaxed order is enough because callers need distinct numbers, not ordering of other
  // memory.
  static std::atomic<std::uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// The refused name itself goes into the error as the field, since the descriptor still holds its
// previous name.
void SetFieldName(TEngineFieldDesc& field, std::string_view name, std::string_view table) {
  PutOrRaise(field.Name, name, ENGINE_INVALIDFIELDNAME, table, name);
}

void SetFieldDescription(TEngineFieldDesc& field, std::string_view text, std::string_view table) {
  PutOrRaise(field.Description, text, ENGINE_INVALIDFLDTYPE, table, FieldName(field));
}

void SetFieldMinValue(TEngineFieldDesc& field, std::string_view text, std::string_view table) {
  PutOrRaise(field.MinValue, text, ENGINE_INVALIDVCHKSTRUCT, table, FieldName(field));
}

void SetFieldMaxValue(TEngineFieldDesc& field, std::string_view text, std::string_view table) {
  PutOrRaise(field.MaxValue, text, ENGINE_INVALIDVCHKSTRUCT, table, FieldName(field));
}

void SetFieldDefaultValue(TEngineFieldDesc& field, std::string_view text, std::string_view table) {
  PutOrRaise(field.DefaultValue, text, ENGINE_INVALIDVCHKSTRUCT, table, FieldName(field));
}

void SetFieldOrigin(TEngineFieldDesc& field, std::string_view origin_name, std::string_view origin_database) {
  PutShortStringCut(field.OriginName, origin_name);
  PutShortStringCut(field.OriginDatabase, origin_database);
}

void SetIndexName(TEngineIndexDesc& index, std::string_view name, std::string_view table) {
  PutOrRaise(index.Name, name, ENGINE_INVALIDINDEXNAME, table, {}, name);
}

// LayOutRecord makes the same choice with its own branches; both must agree or RecordSizeOf and
// the assigned offsets drift apart.
bool IsStoredField(const TEngineFieldDesc& field) { return !IsAutoIncField(field) && field.Computed == 0; }

// ---------------------------------------------------------------------------
// Physical sizes and layout

std::uint16_t PhysicalSizeFor(std::uint8_t data_type, std::uint8_t size) {
  switch (data_type) {
    case dtString:
      // The sum is computed as int, so Size 255 gives 256 instead of wrapping to 0. The extra byte
      // holds the zero after the text.
      return static_cast<std::uint16_t>(size + 1);
    case dtDate:
    case dtInteger:
    case dtTime:
    case 13:
      return 4;
    case dtBlob:
    // A Blob's 8 bytes are the 4-byte reference and the 4-byte stamp.
    case dtFloat:
    case dtTimeStamp:
    case dtLargeInt:
      return 8;
    case dtBoolean:
    case dtSmallInt:
    case dtWord:
      return 2;
    case dtBcd:
      return 34;
    case 14:
      return 10;
    default:  // Bytes, VarBytes and any other code
      return size;
  }
}

void AssignPhysicalSize(TEngineFieldDesc& field, std::string_view table) {
  if (IsSizedType(field.DataType) && (field.Size < 1 || field.Size > kMaxFieldSize)) {
    RaiseInvalidField(field, table);
  }
  const std::uint16_t physical = PhysicalSizeFor(field.DataType, field.Size);
  if (physical > 255) RaiseInvalidField(field, table);
  // Reached after both checks, so a refused field keeps its old physical size.
  field.PhysicalSize = static_cast<std::uint8_t>(physical);
  field.PhysicalDecimals = field.Decimals;
}

// For AutoInc, String of Size 10 and Integer the offsets are 5, 9 and 21 (9 + 11 + 1), and the
// result is 26 (21 + 4 + 1).
std::uint32_t LayOutRecord(std::span<TEngineFieldDesc> fields, std::string_view table) {
  // Held in 32 bits so that an oversized table shows its real size instead of wrapping at 65536.
  std::uint32_t position = kFirstFieldOffset;
  for (TEngineFieldDesc& field : fields) {
    // Must come before the offset step, which adds the PhysicalSize set here.
    AssignPhysicalSize(field, table);
    if (IsAutoIncField(field)) {
      field.Offset = kRecordIdOffset;
    } else if (field.Computed == 0) {
      // Offset 0 lies below kFirstFieldOffset, so CheckFieldSlot refuses such a field if it is
      // ever used.
      field.Offset = position <= kMaxRecordSize ? static_cast<std::uint16_t>(position) : 0;
      position += field.PhysicalSize + 1u;
    }
  }
  return position;
}

// Relies on PhysicalSize being set already; after LayOutRecord on the same fields it gives the
// same number.
std::uint32_t RecordSizeOf(std::span<const TEngineFieldDesc> fields) {
  std::uint32_t size = kFirstFieldOffset;
  for (const TEngineFieldDesc& field : fields) {
    if (IsStoredField(field)) size += field.PhysicalSize + 1u;
  }
  return size;
}

void CheckRecordSize(std::uint32_t record_size, std::string_view table) {
  if (record_size > kMaxRecordSize) SignalEngineError(ENGINE_RECTOOBIG, {.table = table});
}

// ---------------------------------------------------------------------------
// Record header

namespace {

// The link and the id sit at offsets 1 and 5, which are not aligned for an int32, hence memcpy
// instead of a pointer cast.
std::int32_t GetInt32(std::span<const std::uint8_t> record, std::size_t offset) {
  std::int32_t value;
  std::memcpy(&value, record.subspan(offset, 4).data(), 4);
  return value;
}

void SetInt32(std::span<std::uint8_t> record, std::size_t offset, std::int32_t value) {
  std::memcpy(record.subspan(offset, 4).data(), &value, 4);
}

}  // namespace

std::uint8_t GetRecordStatus(std::span<const std::uint8_t> record) { return record[kRecordStatusOffset]; }
void SetRecordStatus(std::span<std::uint8_t> record, std::uint8_t status) {
  record[kRecordStatusOffset] = status;
}
std::int32_t GetRecordLink(std::span<const std::uint8_t> record) {
  return GetInt32(record, kRecordLinkOffset);
}
void SetRecordLink(std::span<std::uint8_t> record, std::int32_t link) {
  SetInt32(record, kRecordLinkOffset, link);
}
std::int32_t GetRecordId(std::span<const std::uint8_t> record) { return GetInt32(record, kRecordIdOffset); }
void SetRecordId(std::span<std::uint8_t> record, std::int32_t id) { SetInt32(record, kRecordIdOffset, id); }

// ---------------------------------------------------------------------------
// Field values

void RaiseInvalidField(const TEngineFieldDesc& field, std::string_view table) {
  // Kept in a local because the error arguments take a view of it.
  const std::string name = FieldName(field);
  SignalEngineError(ENGINE_INVALIDFLDTYPE, {.table = table, .field = name});
}

bool WriteFieldValue(const TEngineFieldDesc& field, std::span<std::uint8_t> record,
                     std::span<const std::uint8_t> value, const TFieldWriteOptions& options) {
  // Tested before the slot check, because LayOutRecord gives computed fields no offset and a
  // skipped write should not raise over that.
  if (field.Computed != 0 && !options.force_computed) return false;
  CheckFieldSlot(field, record.size(), options.table);
  if (IsAutoIncField(field)) {
    if (value.size() != 4) RaiseInvalidField(field, options.table);
    std::memcpy(record.data() + kRecordIdOffset, value.data(), 4);
    return true;
  }

  std::uint8_t* slot = record.data() + field.Offset;
  switch (field.DataType) {
    case dtString:
      WriteString(field, slot, value, options);
      return true;
    case dtBlob: {
      if (value.size() != 4) RaiseInvalidField(field, options.table);
      std::int32_t reference;
      std::memcpy(&reference, value.data(), 4);
      std::memcpy(slot + 1, value.data(), 4);
      // The reference is stored whatever the null byte says: -3 with blob_null set leaves -3 in
      // the value bytes behind a null byte of 0.
      slot[0] = reference > 0 ? 1 : reference == 0 ? 0 : (options.blob_null ? 0 : 1);
      return true;
    }
    case dtBoolean: {
      if (value.size() != 2) RaiseInvalidField(field, options.table);
      // Both bytes count, so 00 01 is true as well and is stored as 01 00.
      const std::uint16_t flag = (value[0] | value[1]) != 0 ? 1 : 0;
      std::memcpy(slot + 1, &flag, 2);
      slot[0] = 1;
      return true;
    }
    case dtBytes:
    case dtVarBytes:
      if (value.size() > field.PhysicalSize) RaiseInvalidField(field, options.table);
      std::memset(slot + 1, 0, field.PhysicalSize);
      std::memcpy(slot + 1, value.data(), value.size());
      // An empty value is stored as zeros but not as null, unlike an empty String.
      slot[0] = 1;
      return true;
    default:
      // The exact match also keeps the copy below from reading past the end of value.
      if (value.size() != field.PhysicalSize) RaiseInvalidField(field, options.table);
      std::memcpy(slot + 1, value.data(), field.PhysicalSize);
      slot[0] = 1;
      return true;
  }
}

// The characters are passed on as raw bytes without conversion: "1234" written to an Integer field
// would pass the 4-byte check and store the character codes, not the number.
bool WriteFieldText(const TEngineFieldDesc& field, std::span<std::uint8_t> record, std::string_view text,
                    const TFieldWriteOptions& options) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  return WriteFieldValue(field, record, std::span<const std::uint8_t>(bytes, text.size()), options);
}

bool WriteFieldNull(const TEngineFieldDesc& field, std::span<std::uint8_t> record,
                    const TFieldWriteOptions& options) {
  if (field.Computed != 0 && !options.force_computed) return false;
  CheckFieldSlot(field, record.size(), options.table);
  // True here means the write was accepted, not that the field is now null.
  if (IsAutoIncField(field)) return true;
  std::uint8_t* slot = record.data() + field.Offset;
  slot[0] = 0;
  // For a Blob the stamp at Offset + 5 survives, as it does in WriteFieldValue.
  std::memset(slot + 1, 0, field.DataType == dtBlob ? 4 : field.PhysicalSize);
  return true;
}

}  // namespace engine
