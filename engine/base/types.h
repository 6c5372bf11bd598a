// The engine's data type and subtype codes: one byte each in a field
// descriptor, and the same codes everywhere a value travels (records, keys,
// expressions, the wire).
#pragma once

#include <cstdint>

namespace engine {

enum TEngineDataType : std::uint8_t {
  dtNone = 0,
  dtString = 1,      // characters + zero byte; Size 1..250
  dtDate = 2,        // int32 day number, 1 January of year 1 = day 1
  dtBlob = 3,        // 4-byte blob reference + 4-byte write stamp
  dtBoolean = 4,     // uint16 0 or 1
  dtSmallInt = 5,    // int16
  dtInteger = 6,     // int32
  dtFloat = 7,       // IEEE double
  dtBcd = 8,         // 34-byte packed decimal
  dtBytes = 9,       // Size raw bytes
  dtTime = 10,       // int32 milliseconds since midnight
  dtTimeStamp = 11,  // double milliseconds since the start of day 1
  dtWord = 12,       // uint16
  dtVarBytes = 15,   // Size raw bytes
  dtLargeInt = 18,   // int64
};

enum TEngineSubType : std::uint8_t {
  stNone = 0,
  stMoney = 21,          // Float
  stMemo = 22,           // Blob: text, the only blob a text index may cover
  stFormattedMemo = 24,  // Blob
  stGraphic = 26,        // Blob
  stTypedBlob = 28,      // Blob
  stAutoInc = 29,        // Integer: the record id, never null
  stFixedChar = 31,      // String
  stWideString = 32,     // String
};

// Bytes of a value of a fixed-size type (BCD: its 34-byte record); 0 for
// the sized types (String, Bytes, VarBytes) and for Blob.
constexpr int FixedValueSize(std::uint8_t type) {
  switch (type) {
    case dtBoolean:
    case dtSmallInt:
    case dtWord:
      return 2;
    case dtDate:
    case dtInteger:
    case dtTime:
      return 4;
    case dtFloat:
    case dtTimeStamp:
    case dtLargeInt:
      return 8;
    case dtBcd:
      return 34;
    default:
      return 0;
  }
}

// Blob block size of a table whose data file header gives none.
inline constexpr std::uint16_t kDefaultBlobBlockSize = 512;

}  // namespace engine
