// The text form of result values that the statement tools print and the
// statement tests compare: one line per row, columns separated by tabs.
//   NULL               empty
//   String             the text; a tab, line feed and carriage return inside
//                      it as \t, \n and \r, so a value never breaks its line
//   integer types      decimal
//   Float, Money       the shortest text that reads back as the same double
//                      (1751, 919.5)
//   BCD                the decimal text with the field's places
//   Boolean            True / False
//   Date               yyyy-mm-dd
//   Time               hh:nn:ss
//   TimeStamp          yyyy-mm-dd hh:nn:ss
//   Bytes, VarBytes    lower-case hexadecimal
//   Memo               the text, escaped as a String
//   other blobs        lower-case hexadecimal
// Texts stay Windows-1252; callers convert at their own boundary.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class TDataCursor;

// Field `position` (1-based in the cursor's list) of `record` (a blob is
// read through a blob buffer of the record, freed again).
std::string ResultValueText(TDataCursor& cursor, std::uint16_t position, std::uint8_t* record);
// The field names, tab-separated.
std::string ResultHeaderLine(const TDataCursor& cursor);
// Every field of the record, tab-separated.
std::string ResultRowLine(TDataCursor& cursor, std::uint8_t* record);
// The shortest decimal text of a double that reads back exactly.
std::string ShortestFloatText(double value);

}  // namespace engine
