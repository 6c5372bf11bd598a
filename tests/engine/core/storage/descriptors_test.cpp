/*
 * Checks the byte layout of field and index descriptors, the rules that place fields in a record,
 * and the reading and writing of values in a record buffer. The first tests copy descriptors to
 * raw bytes or call the size rules directly. The RecordFields tests build a Table, whose
 * constructor must lay the fields out before a value can be written, and then compare both the
 * value read back and the bytes around it. A field normally takes one null byte followed by its
 * value, after a 9-byte record header; an AutoInc field is the exception, as it lies inside that
 * header.
 */
#include "tests/engine/core/storage/field_desc_test_support.h"
#include "tests/engine/test_support.h"
#include "engine/core/storage/descriptors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/errors.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

using testing::ErrorCodeOf;
using testing::MakeField;

// One laid-out table and a record buffer of its size.
struct Table {
  // Declared before the record because its offsets must be set first. Tests change single
  // descriptors here afterwards, which does not move the others.
  std::vector<TEngineFieldDesc> fields;
  Bytes record;
  explicit Table(std::vector<TEngineFieldDesc> f) : fields(std::move(f)) {
    // LayOutRecord writes the offsets into the fields and returns the record size. The zeroed
    // buffer means that fields with a null byte start out null.
    record.assign(LayOutRecord(fields), 0);
  }
  std::string Text(std::size_t i) const {
    const auto& f = fields[i];
    // Skips the null byte and reads up to the first zero, so it relies on a terminator inside the
    // slot.
    return std::string(reinterpret_cast<const char*>(record.data()) + f.Offset + 1);
  }
  std::uint8_t NullByte(std::size_t i) const { return record[fields[i].Offset]; }
};

TEST(Descriptors, LittleEndianFieldsSitAtTheirOffsets) {
  TEngineFieldDesc f{};
  // The two bytes of each number differ, so a swapped order or a shifted member would show in the
  // raw copy.
  f.FieldNo = 0x0102;
  f.Offset = 0x0A0B;
  f.OriginFieldNo = 0x1122;
  f.SlotNo = 0x3344;
  SetFieldOrigin(f, "Tabla.Campo", "C:\\Datos");
  std::uint8_t raw[768];
  std::memcpy(raw, &f, sizeof raw);
  EXPECT_EQ(raw[0], 0x02);
  EXPECT_EQ(raw[1], 0x01);
  EXPECT_EQ(raw[90], 0x0B);
  EXPECT_EQ(raw[91], 0x0A);
  EXPECT_EQ(raw[355], 0x22);
  EXPECT_EQ(raw[357], 0x44);
  // The length byte at 254 counts the 11 characters of "Tabla.Campo", and the text starts at 255.
  // The area holds 100 characters, which puts the next member at 255 + 100 = 355.
  EXPECT_EQ(raw[254], 11);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(raw + 255), 11), "Tabla.Campo");
  EXPECT_EQ(raw[359], 8);

  TEngineIndexDesc x{};
  x.KeySize = 0x0209;
  x.FieldNumbers[1] = 0x0304;
  x.RootPage = -2;
  std::uint8_t rawx[120];
  std::memcpy(rawx, &x, sizeof rawx);
  EXPECT_EQ(rawx[31], 0x09);
  EXPECT_EQ(rawx[32], 0x02);
  // Each field number takes two bytes, so element 1 at offset 56 places element 0 at 54.
  EXPECT_EQ(rawx[56], 0x04);
  EXPECT_EQ(rawx[57], 0x03);
  // -2 is stored as FE FF FF FF; the first and the last byte are checked.
  EXPECT_EQ(rawx[86], 0xFE);
  EXPECT_EQ(rawx[89], 0xFF);
}

TEST(Descriptors, ShortStrings) {
  TEngineFieldDesc f{};
  SetFieldName(f, std::string(30, 'N'));
  EXPECT_EQ(GetShortString(f.Name), std::string(30, 'N'));

  // Too long: refused with the field's own code and nothing changes.
  struct Case {
    std::function<void(TEngineFieldDesc&)> set;
    TEngineErrorCode code;
  };
  const Case cases[] = {
      {[](auto& d) { SetFieldName(d, std::string(31, 'x'), "T"); }, ENGINE_INVALIDFIELDNAME},
      {[](auto& d) { SetFieldDescription(d, std::string(51, 'x'), "T"); }, ENGINE_INVALIDFLDTYPE},
      {[](auto& d) { SetFieldMinValue(d, std::string(51, 'x'), "T"); }, ENGINE_INVALIDVCHKSTRUCT},
      {[](auto& d) { SetFieldMaxValue(d, std::string(51, 'x'), "T"); }, ENGINE_INVALIDVCHKSTRUCT},
      {[](auto& d) { SetFieldDefaultValue(d, std::string(51, 'x'), "T"); }, ENGINE_INVALIDVCHKSTRUCT},
  };
  for (const Case& c : cases) {
    // A copy of the whole descriptor, so that a setter which changed something before refusing
    // would be caught in any byte.
    TEngineFieldDesc before = f;
    EXPECT_EQ(ErrorCodeOf([&] { c.set(f); }), c.code);
    EXPECT_EQ(std::memcmp(&before, &f, sizeof f), 0);
  }
  TEngineIndexDesc x{};
  EXPECT_EQ(ErrorCodeOf([&] { SetIndexName(x, std::string(31, 'i')); }), ENGINE_INVALIDINDEXNAME);
  EXPECT_EQ(x.Name[0], 0);

  // Origins are cut; a shorter text zeroes the old filler.
  SetFieldOrigin(f, std::string(120, 'o'), "db");
  EXPECT_EQ(GetShortString(f.OriginName), std::string(100, 'o'));
  SetFieldOrigin(f, "t.f", "db");
  EXPECT_EQ(GetShortString(f.OriginName), "t.f");
  // Index 0 holds the length 3 and the text takes 1 to 3, so index 4 is the first byte behind it.
  // It held an 'o' from the longer origin and must be zero now.
  EXPECT_EQ(f.OriginName[4], 0);

  // A damaged length byte never reads past the area.
  f.Name[0] = static_cast<char>(200);
  // The length byte says 200, but the name area has room for 30, and the reader stops there.
  EXPECT_EQ(GetShortString(f.Name).size(), 30u);
}

TEST(Descriptors, PhysicalSizeRule) {
  struct Case {
    std::uint8_t type;
    std::uint8_t size;
    std::uint16_t physical;
  };
  // A String takes Size + 1 bytes, so 255 gives 256, which no longer fits one byte. Bytes and
  // VarBytes take Size as it is, and so does the unknown type 99. The fixed types ignore Size.
  const Case cases[] = {
      {dtString, 250, 251}, {dtString, 1, 2},       {dtString, 255, 256}, {dtDate, 0, 4},  {dtBlob, 0, 8},
      {dtBoolean, 0, 2},    {dtSmallInt, 0, 2},     {dtInteger, 0, 4},    {dtFloat, 0, 8}, {dtBcd, 0, 34},
      {dtBytes, 17, 17},    {dtTime, 0, 4},         {dtTimeStamp, 0, 8},  {dtWord, 0, 2},  {13, 0, 4},
      {14, 0, 10},          {dtVarBytes, 250, 250}, {dtLargeInt, 0, 8},   {99, 7, 7}};
  for (const Case& c : cases) EXPECT_EQ(PhysicalSizeFor(c.type, c.size), c.physical) << int(c.type);

  TEngineFieldDesc bcd = MakeField(1, dtBcd);
  bcd.Decimals = 4;
  AssignPhysicalSize(bcd);
  EXPECT_EQ(bcd.PhysicalSize, 34);
  EXPECT_EQ(bcd.PhysicalDecimals, 4);

  // AssignPhysicalSize is stricter than PhysicalSizeFor: the latter computes a size for a String
  // of 255, while this one refuses 0 and 251.
  for (auto [type, size] : {std::pair{dtString, 0}, {dtString, 251}, {dtBytes, 0}, {dtVarBytes, 255}}) {
    TEngineFieldDesc f = MakeField(1, type, static_cast<std::uint8_t>(size));
    EXPECT_EQ(ErrorCodeOf([&] { AssignPhysicalSize(f, "T"); }), ENGINE_INVALIDFLDTYPE);
  }
}

TEST(Descriptors, OffsetsAndRecordSize) {
  {
    std::vector<TEngineFieldDesc> only{MakeField(1, dtInteger, 0, stAutoInc)};
    // The field adds nothing to the 9-byte header: its offset 5 is the record id, behind one
    // status byte and a 4-byte link.
    EXPECT_EQ(LayOutRecord(only), 9u);
    EXPECT_EQ(only[0].Offset, 5);
    EXPECT_EQ(RecordSizeOf(only), 9u);
  }
  std::vector<TEngineFieldDesc> f{MakeField(1, dtString, 10), MakeField(2, dtInteger, 0, stAutoInc),
                                  MakeField(3, dtBcd), MakeField(4, dtFloat), MakeField(5, dtBoolean)};
  f[3].Computed = 1;
  f[3].Offset = 777;
  // The computed Float takes no room, so the sum is the header, String(10) with 1 + 11, BCD with 1
  // + 34 and Boolean with 1 + 2: 59 bytes.
  EXPECT_EQ(LayOutRecord(f), 9u + 12 + 35 + 3);
  EXPECT_EQ(f[0].Offset, 9);
  EXPECT_EQ(f[1].Offset, 5);
  EXPECT_EQ(f[2].Offset, 21);   // after the String's 1 + 11 bytes
  EXPECT_EQ(f[3].Offset, 777);  // computed: placed by the cursor, not here
  EXPECT_EQ(f[4].Offset, 56);   // the BCD slot is 35 bytes
  EXPECT_EQ(RecordSizeOf(f), 59u);

  // 260 Strings of 250 (252 each) and a Bytes of 5 make exactly 65535.
  std::vector<TEngineFieldDesc> big;
  for (std::uint16_t i = 1; i <= 260; ++i) big.push_back(MakeField(i, dtString, 250));
  big.push_back(MakeField(261, dtBytes, 5));
  // 9 + 260 * 252 = 65529, and the Bytes field adds 1 + 5.
  EXPECT_EQ(LayOutRecord(big), 65535u);
  EXPECT_EQ(ErrorCodeOf([&] { CheckRecordSize(65535, "T"); }), ENGINE_NONE);
  big.push_back(MakeField(262, dtBoolean));
  big.push_back(MakeField(263, dtBoolean));
  // LayOutRecord does not refuse an oversized record; it returns the true sum and CheckRecordSize
  // raises the error. Offsets have 16 bits: the first Boolean starts at 65535 and still fits, the
  // second would start at 65538.
  EXPECT_EQ(LayOutRecord(big), 65541u);
  EXPECT_EQ(big[261].Offset, 65535);
  EXPECT_EQ(big[262].Offset, 0);  // would start beyond 65535: no place
  EXPECT_EQ(ErrorCodeOf([&] { CheckRecordSize(65541, "T"); }), ENGINE_RECTOOBIG);
}

TEST(Descriptors, RecordHeader) {
  // The 0xEE filler would show any header byte the three setters leave out. Status takes byte 0,
  // the link bytes 1 to 4 and the id bytes 5 to 8, low byte first.
  Bytes r(9, 0xEE);
  SetRecordStatus(r, kRecordDeleted);
  SetRecordLink(r, 0x01020304);
  SetRecordId(r, -7);
  EXPECT_EQ(r, (Bytes{1, 4, 3, 2, 1, 0xF9, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(GetRecordStatus(r), 1);
  EXPECT_EQ(GetRecordLink(r), 0x01020304);
  EXPECT_EQ(GetRecordId(r), -7);
}

TEST(RecordFields, StringWrites) {
  struct Case {
    std::string value;
    std::uint8_t char_case;
    std::string stored;  // empty: stored as null
  };
  const Case cases[] = {
      {"abc  ", ccKeep, "abc"},
      {"", ccKeep, ""},
      {"    ", ccKeep, ""},
      {"abcdefgh", ccKeep, "abcdef"},  // cut to Size 6
      {"abc   x", ccKeep, "abc"},      // the cut leaves blanks, which go
      {std::string("ab\0cd", 5), ccKeep, "ab"},
      {"Mixed ", ccUpper, "MIXED"},
      {"\xC0"
       "Bc",
       ccLower,
       "\xE0"
       "bc"},  // US English rules without a locale
      {"\xE9t\xE9", ccUpper, "\xC9T\xC9"},
  };
  for (const Case& c : cases) {
    // String(6) has 7 value bytes, the last for the terminator, so the Integer behind it starts at
    // 9 + 1 + 7 = 17.
    Table t({MakeField(1, dtString, 6), MakeField(2, dtInteger)});
    t.fields[0].CharCase = c.char_case;
    // A longer value first: its bytes must not survive behind the new one.
    ASSERT_TRUE(WriteFieldText(t.fields[0], t.record, "zzzzzz"));
    ASSERT_TRUE(WriteFieldText(t.fields[0], t.record, c.value));
    EXPECT_EQ(t.NullByte(0), c.stored.empty() ? 0 : 1) << c.value;
    EXPECT_EQ(t.Text(0), c.stored) << c.value;
    // Runs from the end of the text through the seventh byte, so leftovers of "zzzzzz" and a
    // missing terminator are both found.
    for (std::size_t i = c.stored.size(); i < 7; ++i) EXPECT_EQ(t.record[t.fields[0].Offset + 1 + i], 0);
    EXPECT_EQ(t.record[t.fields[1].Offset], 0);  // the neighbour is untouched
    EXPECT_EQ(IsFieldNull(t.fields[0], t.record), c.stored.empty());
  }
}

TEST(RecordFields, FixedWidthValues) {
  Table t({MakeField(1, dtBoolean), MakeField(2, dtInteger), MakeField(3, dtBcd), MakeField(4, dtBytes, 4),
           MakeField(5, dtLargeInt)});
  auto write = [&](std::size_t i, Bytes v) { return WriteFieldValue(t.fields[i], t.record, v); };
  auto read = [&](std::size_t i) {
    // The buffer is two bytes larger than needed, which ReadFieldValue accepts. The 0xAA filler
    // shows whether it really wrote the value bytes, also for a null field.
    Bytes v(FieldValueSize(t.fields[i]) + 2, 0xAA);
    const bool has = ReadFieldValue(t.fields[i], t.record, v);
    v.resize(FieldValueSize(t.fields[i]));
    return std::pair{has, v};
  };

  // A nonzero value in either byte counts as true and is stored as 1, 0.
  EXPECT_TRUE(write(0, {5, 0}));
  EXPECT_EQ(read(0), std::pair(true, Bytes{1, 0}));
  EXPECT_TRUE(write(0, {0, 2}));
  EXPECT_EQ(read(0), std::pair(true, Bytes{1, 0}));
  EXPECT_TRUE(write(0, {0, 0}));
  EXPECT_EQ(read(0), std::pair(true, Bytes{0, 0}));  // false is a value, not null

  EXPECT_TRUE(write(1, {1, 2, 3, 4}));
  EXPECT_EQ(read(1), std::pair(true, Bytes{1, 2, 3, 4}));
  EXPECT_EQ(t.fields[2].Offset - t.fields[1].Offset, 5);
  EXPECT_EQ(t.fields[3].Offset - t.fields[2].Offset, 35);  // BCD slot

  // A Bytes value shorter than its Size is accepted and filled up with zeros; one longer than Size
  // is refused further down.
  EXPECT_TRUE(write(3, {9, 8}));
  EXPECT_EQ(read(3), std::pair(true, Bytes{9, 8, 0, 0}));

  // Null zeroes the value bytes.
  EXPECT_TRUE(WriteFieldNull(t.fields[1], t.record));
  // A null read returns false but still fills the buffer with zeros.
  EXPECT_EQ(read(1), std::pair(false, Bytes{0, 0, 0, 0}));

  // Wrong sizes are refused, nothing written.
  const Bytes before = t.record;
  // Apart from Bytes, which may be shorter, the length must match exactly: an Integer refuses both
  // 3 and 5 bytes, and a BCD refuses 8 of its 34.
  for (auto [i, v] : {std::pair{1, Bytes{1, 2, 3}},
                      {1, Bytes{1, 2, 3, 4, 5}},
                      {0, Bytes{1}},
                      {3, Bytes{1, 2, 3, 4, 5}},
                      {4, Bytes(4)},
                      {2, Bytes(8)}}) {
    EXPECT_EQ(ErrorCodeOf([&] { write(i, v); }), ENGINE_INVALIDFLDTYPE) << i;
  }
  EXPECT_EQ(t.record, before);
  Bytes small(2);
  EXPECT_EQ(ErrorCodeOf([&] { ReadFieldValue(t.fields[4], t.record, small); }), ENGINE_INVALIDFLDTYPE);
}

TEST(RecordFields, AutoIncIsTheRecordId) {
  Table t({MakeField(1, dtInteger, 0, stAutoInc), MakeField(2, dtSmallInt)});
  EXPECT_EQ(t.record.size(), 12u);
  Bytes v(4);
  // An AutoInc field has no null byte, so a record of zeros reads as a value too.
  EXPECT_TRUE(ReadFieldValue(t.fields[0], t.record, v));  // never null, also fresh
  EXPECT_FALSE(IsFieldNull(t.fields[0], t.record));
  EXPECT_TRUE(WriteFieldValue(t.fields[0], t.record, Bytes{42, 0, 0, 0}));
  EXPECT_EQ(GetRecordId(t.record), 42);
  // The status byte before and the null byte of the SmallInt at 9 stay zero, so the write touched
  // just the id at 5 to 8.
  EXPECT_EQ(t.record[0], 0);
  EXPECT_EQ(t.record[9], 0);
  EXPECT_TRUE(WriteFieldNull(t.fields[0], t.record));
  EXPECT_EQ(GetRecordId(t.record), 42);  // keeps its value
  // The other direction: an id set through the header is what the field then reads.
  SetRecordId(t.record, 77);
  ReadFieldValue(t.fields[0], t.record, v);
  EXPECT_EQ(v, (Bytes{77, 0, 0, 0}));
}

TEST(RecordFields, BlobReferences) {
  Table t({MakeField(1, dtBlob, 0, stMemo)});
  const TEngineFieldDesc& f = t.fields[0];
  // The slot is a null byte, a 4-byte reference and this 4-byte stamp. The filler shows that
  // writing or clearing the reference leaves the stamp alone.
  std::memset(t.record.data() + f.Offset + 5, 0x5A, 4);  // write stamp
  struct Case {
    std::int32_t reference;
    bool blob_null;
    std::uint8_t null_byte;
  };
  // Reference 0 is null and 12 is not. For the negative reference -3 the caller decides through
  // blob_null, and the reference itself is stored unchanged in both cases.
  for (const Case& c : {Case{12, false, 1}, {0, false, 0}, {-3, false, 1}, {-3, true, 0}}) {
    Bytes v(4);
    std::memcpy(v.data(), &c.reference, 4);
    ASSERT_TRUE(WriteFieldValue(f, t.record, v, {.blob_null = c.blob_null}));
    EXPECT_EQ(t.record[f.Offset], c.null_byte) << c.reference;
    Bytes out(4);
    ReadFieldValue(f, t.record, out);
    EXPECT_EQ(out, v);
  }
  EXPECT_EQ(t.record[f.Offset + 5], 0x5A);
  WriteFieldNull(f, t.record);
  EXPECT_EQ(Bytes(t.record.begin() + f.Offset, t.record.begin() + f.Offset + 5), Bytes(5, 0));
  EXPECT_EQ(t.record[f.Offset + 8], 0x5A);  // null clears the reference only
}

TEST(RecordFields, ComputedAndOutOfBounds) {
  Table t({MakeField(1, dtInteger), MakeField(2, dtInteger)});
  t.fields[1].Computed = 1;
  // The two Integers are laid out at 9 and 14, so the record ends at 19. The second one is moved
  // there and the buffer grows by its 5 bytes.
  t.fields[1].Offset = static_cast<std::uint16_t>(t.record.size());
  t.record.resize(t.record.size() + 5);  // the cursor appends computed columns
  const Bytes v{1, 0, 0, 0};
  // Writing to a computed field is skipped with a false result, not an error; force_computed lets
  // the write through.
  EXPECT_FALSE(WriteFieldValue(t.fields[1], t.record, v));
  EXPECT_FALSE(WriteFieldNull(t.fields[1], t.record));
  EXPECT_EQ(t.record[t.fields[1].Offset], 0);
  EXPECT_TRUE(WriteFieldValue(t.fields[1], t.record, v, {.force_computed = true}));
  EXPECT_EQ(t.record[t.fields[1].Offset], 1);

  // A slot outside the buffer, or over the header, is an error, never a write.
  Bytes shortRecord(12);
  // The Integer slot covers bytes 9 to 13, so a buffer of 12 is too short. Reading the null byte
  // at 9 would fit, yet IsFieldNull refuses the buffer as well.
  EXPECT_EQ(ErrorCodeOf([&] { WriteFieldValue(t.fields[0], shortRecord, v, {.table = "T"}); }),
            ENGINE_INVALIDFLDTYPE);
  EXPECT_EQ(ErrorCodeOf([&] { IsFieldNull(t.fields[0], shortRecord); }), ENGINE_INVALIDFLDTYPE);
  TEngineFieldDesc bad = t.fields[0];
  // Offset 2 lies inside the 9-byte header, where a write would overwrite the link; a field that
  // is not AutoInc must not be placed there.
  bad.Offset = 2;
  EXPECT_EQ(ErrorCodeOf([&] { WriteFieldNull(bad, t.record); }), ENGINE_INVALIDFLDTYPE);
  try {
    // Raised by hand because ErrorCodeOf yields just the code, while this checks that the error
    // names the table passed in the options and the field.
    WriteFieldValue(t.fields[0], shortRecord, v, {.table = "Vehiculos"});
    ADD_FAILURE() << "no error raised";
  } catch (const EEngineError& e) {
    EXPECT_EQ(e.ErrorTable(), "Vehiculos");
    EXPECT_EQ(e.ErrorField(), "F1");
  }
}

}  // namespace
}  // namespace engine
