// Field descriptors, index descriptors and the record buffer: the three
// shapes that the data file, the index file, the cursor and the wire share
// byte for byte.
//
// Every multi-byte number below is little-endian. The engine runs only on
// little-endian machines (asserted below), so these structs are read from and
// written to files and requests as they lie in memory. A short string is one
// length byte followed by that many Windows-1252 characters; the rest of its
// area is filler that every writer of this engine leaves zero.
//
// TEngineFieldDesc, 768 bytes:
//   0   2  FieldNo           1-based field number, equal to the position
//   2  31  Name              short string, at most 30
//  33  51  Description       short string, at most 50 (the label)
//  84   1  DataType          TEngineDataType
//  85   1  SubType           TEngineSubType
//  86   1  Size              characters/bytes of String, Bytes, VarBytes (1..250); else 0
//  87   1  Decimals          BCD only
//  88   1  PhysicalSize      value bytes in the record buffer
//  89   1  PhysicalDecimals  copy of Decimals
//  90   2  Offset            position of the null byte in the record (5 for AutoInc)
//  92   1  Required          1: a value is required
//  93   1  CharCase          String only: 0 keep, 1 lower, 2 upper
//  94  51  MinValue          short string, at most 50 (SQL constant text)
// 145  51  MaxValue          short string, at most 50
// 196  51  DefaultValue      short string, at most 50
// 247   1  Computed          1: computed column, no place in a stored record
// 248   4  Expression        in memory only: handle of the parsed expression
// 252   1  -                 reserved, zero
// 253   1  SortDescending    record sort: this field sorts descending
// 254 101  OriginName        short string, at most 100: "table.field"
// 355   2  OriginFieldNo     field number in the origin table
// 357   2  SlotNo            1-based slot in the data file's descriptor list
// 359 101  OriginDatabase    short string, at most 100
// 460 308  -                 reserved, zero
//
// TEngineIndexDesc, 120 bytes:
//   0  31  Name              short string, at most 30; empty for the primary index
//  31   2  KeySize           bytes of one key, at most 522
//  33   1  Descending        1: the whole index sorts descending
//  34   1  CaseInsensitive   1: String parts upper-cased by the table's locale
//  35   1  Unique            1: keys are unique (always for the primary index)
//  36   1  Compression       0 none, 1 dup-byte, 2 trail-byte, 3 full
//  37   1  FieldCount        0..16
//  38  16  FieldDescending   per key field: 1 descending
//  54  32  FieldNumbers      16 x uint16 field numbers, unused ones 0
//  86   4  RootPage          int32, 0 when empty
//  90   4  FreePage          int32, first free page of this index, 0 when none
//  94   1  -                 reserved, zero
//  95   1  DropFlag          set while a repair runs: index to be removed
//  96   4  DataRootPage      int32, first data page (text index), 0 when none
// 100   1  NoKeyCounts       1: inner pages keep no subtree key counts
// 101   1  Temporary         1: temporary index, never in the file header
// 102  18  -                 reserved, zero
//
// Record buffer (a data file record, the cursor's buffer and a record on the
// wire), RecordSize bytes:
//   0   1  status            0 active, 1 deleted
//   1   4  int32 link        active: own physical record number;
//                            deleted: next free slot, 0 at the end
//   5   4  int32 record id   also the value of an AutoInc field
//   9 ...  per stored field, in descriptor order: null byte (1 value, 0 null)
//          at the field's Offset, then PhysicalSize value bytes
// A field is stored unless it is AutoInc or Computed; the cursor places
// computed columns after the stored fields itself.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/base/types.h"

namespace engine {

static_assert(std::endian::native == std::endian::little,
              "descriptors and records are little-endian and copied as they lie in memory");

// ---------------------------------------------------------------------------
// Short strings

// The text of a short-string area. A length byte larger than the area can
// hold (damaged input) is read as the whole area, never beyond it.
// The view lies in the area.
template <std::size_t N>
std::string_view ShortStringView(const char (&area)[N]) {
  static_assert(N >= 1 && N <= 256);
  std::size_t length = static_cast<unsigned char>(area[0]);
  if (length > N - 1) length = N - 1;
  return {area + 1, length};
}
template <std::size_t N>
std::string GetShortString(const char (&area)[N]) {
  return std::string(ShortStringView(area));
}

// Stores `text` when it fits (at most N - 1 characters) and returns true; the
// filler after it is zeroed. A text that does not fit leaves the area
// unchanged and returns false.
template <std::size_t N>
bool PutShortString(char (&area)[N], std::string_view text) {
  static_assert(N >= 1 && N <= 256);
  if (text.size() > N - 1) return false;
  area[0] = static_cast<char>(text.size());
  if (!text.empty()) std::memcpy(area + 1, text.data(), text.size());
  std::memset(area + 1 + text.size(), 0, N - 1 - text.size());
  return true;
}

// Stores at most the first N - 1 characters of `text`: for texts that are
// only informative (origins), where a shortened text is better than none.
template <std::size_t N>
void PutShortStringCut(char (&area)[N], std::string_view text) {
  PutShortString(area, text.substr(0, N - 1));
}

// ---------------------------------------------------------------------------
// Descriptors

inline constexpr std::uint8_t kMaxFieldSize = 250;        // String, Bytes, VarBytes
inline constexpr std::size_t kMaxNameLength = 30;         // field and index names
inline constexpr std::size_t kMaxDescriptionLength = 50;  // label, min, max, default
inline constexpr std::size_t kMaxOriginLength = 100;      // origin name and database

enum TEngineCharCase : std::uint8_t { ccKeep = 0, ccLower = 1, ccUpper = 2 };

#pragma pack(push, 1)
struct TEngineFieldDesc {
  std::uint16_t FieldNo;
  char Name[31];
  char Description[51];
  TEngineDataType DataType;
  TEngineSubType SubType;
  std::uint8_t Size;
  std::uint8_t Decimals;
  std::uint8_t PhysicalSize;
  std::uint8_t PhysicalDecimals;
  std::uint16_t Offset;
  std::uint8_t Required;
  std::uint8_t CharCase;  // TEngineCharCase
  char MinValue[51];
  char MaxValue[51];
  char DefaultValue[51];
  std::uint8_t Computed;
  // A pointer does not fit in 4 bytes on a 64-bit build: the owner of the
  // parsed expression keeps its own table and stores a handle here. Files and
  // requests carry garbage in it; every receiver clears it.
  std::uint32_t Expression;
  std::uint8_t Reserved252;
  std::uint8_t SortDescending;
  char OriginName[101];
  std::uint16_t OriginFieldNo;
  std::uint16_t SlotNo;
  char OriginDatabase[101];
  std::uint8_t Reserved460[308];
};

enum TEngineIndexCompression : std::uint8_t {
  icNone = 0,       // "NONE"
  icDupByte = 1,    // "DUPBYTE": leading bytes shared with the previous key
  icTrailByte = 2,  // "TRAILBYTE": trailing zero bytes
  icFull = 3,       // "FULL": both
};

inline constexpr std::size_t kMaxIndexFields = 16;
inline constexpr std::uint16_t kMaxKeySize = 522;

struct TEngineIndexDesc {
  char Name[31];
  std::uint16_t KeySize;
  std::uint8_t Descending;
  std::uint8_t CaseInsensitive;
  std::uint8_t Unique;
  std::uint8_t Compression;  // TEngineIndexCompression
  std::uint8_t FieldCount;
  std::uint8_t FieldDescending[kMaxIndexFields];
  std::uint16_t FieldNumbers[kMaxIndexFields];
  std::int32_t RootPage;
  std::int32_t FreePage;
  std::uint8_t Reserved94;
  std::uint8_t DropFlag;
  std::int32_t DataRootPage;
  std::uint8_t NoKeyCounts;
  std::uint8_t Temporary;
  std::uint8_t Reserved102[18];
};
#pragma pack(pop)

static_assert(sizeof(TEngineFieldDesc) == 768);
static_assert(std::is_trivially_copyable_v<TEngineFieldDesc> && std::is_standard_layout_v<TEngineFieldDesc>);
static_assert(offsetof(TEngineFieldDesc, FieldNo) == 0);
static_assert(offsetof(TEngineFieldDesc, Name) == 2);
static_assert(offsetof(TEngineFieldDesc, Description) == 33);
static_assert(offsetof(TEngineFieldDesc, DataType) == 84);
static_assert(offsetof(TEngineFieldDesc, SubType) == 85);
static_assert(offsetof(TEngineFieldDesc, Size) == 86);
static_assert(offsetof(TEngineFieldDesc, Decimals) == 87);
static_assert(offsetof(TEngineFieldDesc, PhysicalSize) == 88);
static_assert(offsetof(TEngineFieldDesc, PhysicalDecimals) == 89);
static_assert(offsetof(TEngineFieldDesc, Offset) == 90);
static_assert(offsetof(TEngineFieldDesc, Required) == 92);
static_assert(offsetof(TEngineFieldDesc, CharCase) == 93);
static_assert(offsetof(TEngineFieldDesc, MinValue) == 94);
static_assert(offsetof(TEngineFieldDesc, MaxValue) == 145);
static_assert(offsetof(TEngineFieldDesc, DefaultValue) == 196);
static_assert(offsetof(TEngineFieldDesc, Computed) == 247);
static_assert(offsetof(TEngineFieldDesc, Expression) == 248);
static_assert(offsetof(TEngineFieldDesc, Reserved252) == 252);
static_assert(offsetof(TEngineFieldDesc, SortDescending) == 253);
static_assert(offsetof(TEngineFieldDesc, OriginName) == 254);
static_assert(offsetof(TEngineFieldDesc, OriginFieldNo) == 355);
static_assert(offsetof(TEngineFieldDesc, SlotNo) == 357);
static_assert(offsetof(TEngineFieldDesc, OriginDatabase) == 359);
static_assert(offsetof(TEngineFieldDesc, Reserved460) == 460);

// The part of an index's definition its keys depend on: the name and the key
// fields (RootPage and what follows change with the tree).
inline bool SameKeyDefinition(const TEngineIndexDesc& a, const TEngineIndexDesc& b) {
  return std::memcmp(&a, &b, offsetof(TEngineIndexDesc, RootPage)) == 0;
}

static_assert(sizeof(TEngineIndexDesc) == 120);
static_assert(std::is_trivially_copyable_v<TEngineIndexDesc> && std::is_standard_layout_v<TEngineIndexDesc>);
static_assert(offsetof(TEngineIndexDesc, Name) == 0);
static_assert(offsetof(TEngineIndexDesc, KeySize) == 31);
static_assert(offsetof(TEngineIndexDesc, Descending) == 33);
static_assert(offsetof(TEngineIndexDesc, CaseInsensitive) == 34);
static_assert(offsetof(TEngineIndexDesc, Unique) == 35);
static_assert(offsetof(TEngineIndexDesc, Compression) == 36);
static_assert(offsetof(TEngineIndexDesc, FieldCount) == 37);
static_assert(offsetof(TEngineIndexDesc, FieldDescending) == 38);
static_assert(offsetof(TEngineIndexDesc, FieldNumbers) == 54);
static_assert(offsetof(TEngineIndexDesc, RootPage) == 86);
static_assert(offsetof(TEngineIndexDesc, FreePage) == 90);
static_assert(offsetof(TEngineIndexDesc, Reserved94) == 94);
static_assert(offsetof(TEngineIndexDesc, DropFlag) == 95);
static_assert(offsetof(TEngineIndexDesc, DataRootPage) == 96);
static_assert(offsetof(TEngineIndexDesc, NoKeyCounts) == 100);
static_assert(offsetof(TEngineIndexDesc, Temporary) == 101);
static_assert(offsetof(TEngineIndexDesc, Reserved102) == 102);

// The index file's descriptor slots.
inline constexpr std::size_t kPrimaryIndexSlot = 0;
inline constexpr std::size_t kMaxSecondaryIndexes = 30;  // slots 1..30
inline constexpr std::size_t kRecordIdIndexSlot = 31;    // "Sys Deleted"
inline constexpr std::size_t kTextIndexSlot = 32;        // "Sys Text"
inline constexpr std::size_t kIndexSlotCount = 33;
inline constexpr std::string_view kRecordIdIndexName = "Sys Deleted";
inline constexpr std::string_view kTextIndexName = "Sys Text";

// Descriptor texts. Names, labels and the min/max/default texts are refused
// when too long (10038 for a field name, 10022 for an index name, 10000 for a
// label, 10006 for min/max/default), leaving the descriptor unchanged; the
// origin texts are informative and are cut to 100 characters.
void SetFieldName(TEngineFieldDesc& field, std::string_view name, std::string_view table = {});
// A value no earlier call returned (in this process): what a holder of field
// definitions takes each time they change, so that a copy can tell whether
// it is still current.
std::uint64_t NewDescriptorsStamp();
void SetFieldDescription(TEngineFieldDesc& field, std::string_view text, std::string_view table = {});
void SetFieldMinValue(TEngineFieldDesc& field, std::string_view text, std::string_view table = {});
void SetFieldMaxValue(TEngineFieldDesc& field, std::string_view text, std::string_view table = {});
void SetFieldDefaultValue(TEngineFieldDesc& field, std::string_view text, std::string_view table = {});
void SetFieldOrigin(TEngineFieldDesc& field, std::string_view origin_name, std::string_view origin_database);
void SetIndexName(TEngineIndexDesc& index, std::string_view name, std::string_view table = {});

// An Integer field of subtype AutoInc: its value is the record id.
inline bool IsAutoIncField(const TEngineFieldDesc& field) {
  return field.DataType == dtInteger && field.SubType == stAutoInc;
}
// A field with a place of its own in a stored record: neither AutoInc nor Computed.
bool IsStoredField(const TEngineFieldDesc& field);

// ---------------------------------------------------------------------------
// Physical sizes, offsets and the record size

// PhysicalSize of a type: String Size + 1; Date, Integer, Time, code 13: 4;
// Blob, Float, TimeStamp, LargeInt: 8; Boolean, SmallInt, Word: 2; BCD: 34;
// code 14: 10; Bytes, VarBytes and any other code: Size. Wider than a byte
// so that a String of Size 255 shows as the 256 it would need.
std::uint16_t PhysicalSizeFor(std::uint8_t data_type, std::uint8_t size);

// Sets PhysicalSize (by the rule above) and PhysicalDecimals (= Decimals).
// Raises 10000 when String, Bytes or VarBytes has a Size outside 1..250, or
// when the physical size would not fit its byte.
void AssignPhysicalSize(TEngineFieldDesc& field, std::string_view table = {});

inline constexpr std::uint32_t kMaxRecordSize = 65535;

// Assigns physical sizes and offsets to a table's descriptors in order: an
// AutoInc field gets Offset 5, a Computed field is skipped (its Offset is
// left alone), every other field gets the running position, which starts at 9
// and grows by PhysicalSize + 1. Returns the record size that results, also
// when it is above 65535; the creator then refuses the table (see
// CheckRecordSize). A field that would start beyond 65535 gets Offset 0,
// which is no field's place.
std::uint32_t LayOutRecord(std::span<TEngineFieldDesc> fields, std::string_view table = {});

// 9 plus PhysicalSize + 1 over the stored fields, as the descriptors say.
std::uint32_t RecordSizeOf(std::span<const TEngineFieldDesc> fields);

// Raises 9477 (record too big) for a record size above 65535.
void CheckRecordSize(std::uint32_t record_size, std::string_view table = {});

// ---------------------------------------------------------------------------
// Record buffer

inline constexpr std::size_t kRecordStatusOffset = 0;
inline constexpr std::size_t kRecordLinkOffset = 1;
inline constexpr std::size_t kRecordIdOffset = 5;
inline constexpr std::size_t kFirstFieldOffset = 9;  // also the size of the record header
inline constexpr std::uint8_t kRecordActive = 0;
inline constexpr std::uint8_t kRecordDeleted = 1;

// Header values of a record (the buffer must hold at least 9 bytes).
std::uint8_t GetRecordStatus(std::span<const std::uint8_t> record);
void SetRecordStatus(std::span<std::uint8_t> record, std::uint8_t status);
std::int32_t GetRecordLink(std::span<const std::uint8_t> record);
void SetRecordLink(std::span<std::uint8_t> record, std::int32_t link);
std::int32_t GetRecordId(std::span<const std::uint8_t> record);
void SetRecordId(std::span<std::uint8_t> record, std::int32_t id);

// A Blob field's value bytes: the int32 blob reference at Offset + 1 and the
// uint32 stamp at Offset + 5 (the null byte at Offset is the caller's). The
// caller makes sure the field lies inside the record.
inline std::int32_t GetBlobReference(const TEngineFieldDesc& field, const std::uint8_t* record) {
  std::int32_t reference = 0;
  std::memcpy(&reference, record + field.Offset + 1, sizeof reference);
  return reference;
}
inline void SetBlobReference(const TEngineFieldDesc& field, std::uint8_t* record, std::int32_t reference) {
  std::memcpy(record + field.Offset + 1, &reference, sizeof reference);
}
inline std::uint32_t GetBlobStamp(const TEngineFieldDesc& field, const std::uint8_t* record) {
  std::uint32_t stamp = 0;
  std::memcpy(&stamp, record + field.Offset + 5, sizeof stamp);
  return stamp;
}
inline void SetBlobStamp(const TEngineFieldDesc& field, std::uint8_t* record, std::uint32_t stamp) {
  std::memcpy(record + field.Offset + 5, &stamp, sizeof stamp);
}

// ---------------------------------------------------------------------------
// Field values in a record buffer
//
// Every routine below checks that the field's slot lies inside the record
// buffer and raises 10000 (invalid field definition, with the field and table
// names) when it does not.
//
// The readers are inline: a scan reads every field of every row through
// them, and their checks are a few compares.

// Raises 10000 for the field (with the table's name).
[[noreturn]] void RaiseInvalidField(const TEngineFieldDesc& field, std::string_view table);

// The check every routine below starts with: the field's bytes (the record id
// for AutoInc, the null byte and the value otherwise) lie inside the record.
inline void CheckFieldSlot(const TEngineFieldDesc& field, std::size_t record_size, std::string_view table) {
  const bool auto_inc = IsAutoIncField(field);
  const std::size_t end = auto_inc ? kRecordIdOffset + 4 : std::size_t{field.Offset} + 1 + field.PhysicalSize;
  if (!auto_inc && field.Offset < kFirstFieldOffset) RaiseInvalidField(field, table);
  if (end > record_size) RaiseInvalidField(field, table);
}

// The bytes a reader is given: 4 for AutoInc and Blob (only the blob
// reference), PhysicalSize otherwise.
inline std::uint16_t FieldValueSize(const TEngineFieldDesc& field) {
  if (IsAutoIncField(field) || field.DataType == dtBlob) return 4;
  return field.PhysicalSize;
}

// An AutoInc field is never null; any other field is null when its null byte is 0.
inline bool IsFieldNull(const TEngineFieldDesc& field, std::span<const std::uint8_t> record,
                        std::string_view table = {}) {
  CheckFieldSlot(field, record.size(), table);
  if (IsAutoIncField(field)) return false;
  return record[field.Offset] == 0;
}

// Copies a value's `size` bytes, the usual widths as fixed copies: a scan
// reads every field of every row.
inline void CopyValueBytes(std::uint8_t* to, const std::uint8_t* from, std::size_t size) {
  switch (size) {
    case 2: std::memcpy(to, from, 2); break;
    case 4: std::memcpy(to, from, 4); break;
    case 8: std::memcpy(to, from, 8); break;
    default: std::memcpy(to, from, size); break;
  }
}

// Zero-fills `value` and copies FieldValueSize bytes into it: the record id
// for AutoInc, the bytes after the null byte otherwise (zero for a null field
// written by this engine). Returns false when the field is null. Raises 10000
// when `value` is shorter than FieldValueSize.
inline bool ReadFieldValue(const TEngineFieldDesc& field, std::span<const std::uint8_t> record,
                           std::span<std::uint8_t> value, std::string_view table = {}) {
  CheckFieldSlot(field, record.size(), table);
  const std::uint16_t size = FieldValueSize(field);
  if (value.size() < size) RaiseInvalidField(field, table);
  // The value's bytes, then zeros over the rest of the caller's room.
  const bool auto_inc = IsAutoIncField(field);
  const std::uint8_t* from = record.data() + (auto_inc ? kRecordIdOffset : field.Offset + 1u);
  CopyValueBytes(value.data(), from, size);
  if (value.size() > size) std::memset(value.data() + size, 0, value.size() - size);
  return auto_inc || record[field.Offset] != 0;
}

struct TFieldWriteOptions {
  std::uint16_t language_id = 0;  // the table's locale, for CharCase
  std::uint16_t sort_id = 0;
  // Computed fields are written only by the recomputation of computed fields,
  // which sets this; any other write leaves them untouched.
  bool force_computed = false;
  // For a negative blob reference (a blob not yet written): the caller's
  // "blob is null" flag; the null byte becomes its inverse.
  bool blob_null = false;
  std::string_view table = {};  // for error texts
};

// Writes a value into a record buffer. Returns false (nothing written) for a
// Computed field without force_computed.
// - String: `value` is text up to its first zero byte or its end; at most
//   Size characters are taken (the rest is cut, as the field's size says),
//   trailing blanks removed, CharCase applied with the table's locale; the
//   whole value area is zeroed before the text is stored, and an empty
//   result is stored as null.
// - Blob: `value` is the 4-byte reference (the 4-byte write stamp after it is
//   left alone); null byte 1 for a positive reference, 0 for 0, !blob_null
//   for a negative one.
// - Boolean: 2 bytes; any non-zero value is stored as 1.
// - AutoInc: 4 bytes, stored as the record id; nothing else changes.
// - Bytes, VarBytes: at most Size bytes, a shorter value zero-filled.
// - Any other type: exactly PhysicalSize bytes.
// A value of the wrong size raises 10000; nothing is ever cut silently
// except the characters of a String beyond its Size.
bool WriteFieldValue(const TEngineFieldDesc& field, std::span<std::uint8_t> record,
                     std::span<const std::uint8_t> value, const TFieldWriteOptions& options = {});

// WriteFieldValue for text (String fields, and Bytes/VarBytes given as text).
bool WriteFieldText(const TEngineFieldDesc& field, std::span<std::uint8_t> record, std::string_view text,
                    const TFieldWriteOptions& options = {});

// Writes null: the null byte and the value bytes (4 for a Blob, PhysicalSize
// otherwise) become zero. AutoInc fields keep their value. Returns false for
// a Computed field without force_computed.
bool WriteFieldNull(const TEngineFieldDesc& field, std::span<std::uint8_t> record,
                    const TFieldWriteOptions& options = {});

}  // namespace engine
