// Field values through the cursor (GetField, PutField and their table-side
// twins), the table-side definition lookups, blob sizes and the small
// forwards to the table's files.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/maintenance/create_table.h"
#include "engine/core/open_table.h"
#include "engine/files/text/bcd.h"
#include "engine/files/text/sql_text.h"
#include "tests/engine/core/cursor_test_tables.h"

namespace engine::cursor_testing {
namespace cursor_fields_test {

// One field of each kind; NOMBRE upper-cases, NOTA lower-cases.
enum : std::uint16_t {
  // Numbering starts at 1 because fields are addressed by 1-based position, and 0 counts as out of
  // range. kFieldCount takes the value of the last entry, 15, so 16 is the first position past the
  // end; the range tests use that number literally and must follow if a field is added.
  kId = 1, kNombre, kNota, kActivo, kKm, kCorto, kPeso, kGrande, kPrecio, kImporte,
  kFecha, kHora, kMomento, kClave, kFoto, kFieldCount = kFoto
};

// The descriptors stand in the order of the enum, so one constant serves as both position and
// field number. Tests that need the two to differ renumber a field themselves.
TCreateTableParams ValuesTable() {
  TCreateTableParams params;
  params.fields = {
      MakeFieldDesc(kId, "ID", dtInteger, 0, stAutoInc),   MakeFieldDesc(kNombre, "NOMBRE", dtString, 10),
      MakeFieldDesc(kNota, "NOTA", dtString, 5),            MakeFieldDesc(kActivo, "ACTIVO", dtBoolean),
      MakeFieldDesc(kKm, "KM", dtInteger),                  MakeFieldDesc(kCorto, "CORTO", dtSmallInt),
      MakeFieldDesc(kPeso, "PESO", dtWord),                 MakeFieldDesc(kGrande, "GRANDE", dtLargeInt),
      MakeFieldDesc(kPrecio, "PRECIO", dtFloat),            MakeFieldDesc(kImporte, "IMPORTE", dtBcd, 0, stNone, 2),
      MakeFieldDesc(kFecha, "FECHA", dtDate),               MakeFieldDesc(kHora, "HORA", dtTime),
      MakeFieldDesc(kMomento, "MOMENTO", dtTimeStamp),      MakeFieldDesc(kClave, "CLAVE", dtBytes, 4),
      MakeFieldDesc(kFoto, "FOTO", dtBlob, 0, stGraphic),
  };
  // The vector counts from 0 and the constants from 1, hence the - 1: NOMBRE is position 2 and
  // element 1.
  params.fields[kNombre - 1].CharCase = ccUpper;
  params.fields[kNota - 1].CharCase = ccLower;
  const std::uint16_t primary[] = {kId};
  params.indexes[kPrimaryIndexSlot] = MakeIndexDesc("", primary, true);
  return params;
}

// Copies the raw memory of a value, so T must be trivially copyable. Comparing bytes is stricter
// than comparing values: a -0.0 that came back as 0.0 would compare equal as a double but differs
// here.
template <class T>
std::vector<std::uint8_t> Bytes(const T& value) {
  std::vector<std::uint8_t> bytes(sizeof value);
  std::memcpy(bytes.data(), &value, sizeof value);
  return bytes;
}

// A text as a caller passes it (zero-terminated).
std::vector<std::uint8_t> Text(std::string_view text) {
  // The terminator is added by hand because a string_view need not end in one, while PutField gets
  // only a pointer and no length.
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  bytes.push_back(0);
  return bytes;
}

// The text as a field stores it (no terminator: the rest of the value is zero).
std::vector<std::uint8_t> Stored(std::string_view text) { return {text.begin(), text.end()}; }

// The engine error an action raised; nullopt when it raised nothing.
std::optional<EEngineError> ErrorOf(const std::function<void()>& action) {
  // Only engine errors are turned into a result. Any other exception passes through and fails the
  // test, so nullopt really means that the action ended normally.
  try {
    action();
  } catch (const EEngineError& e) {
    return e;
  }
  return std::nullopt;
}

// Gives each test an empty VALORES table, a cursor on it and one record buffer. Tests write into
// record_ with PutField and look at it through Read; nothing reaches the table until AppendRecord.
// A test that needs exclusive use resets cursor_ first, and one that changes the field list has to
// size record_ again.
class CursorFieldsTest : public CursorTest {
 protected:
  void SetUp() override {
    CursorTest::SetUp();
    TCreateTableParams params = ValuesTable();
    auto creator = NewCursor("VALORES");
    creator->SetExclusive(true);
    engine::CreateTable(*creator, params);
    cursor_ = OpenCursor("VALORES");
    record_.assign(cursor_->RecordSize(), 0);
  }
  void TearDown() override {
    // Members are destroyed only after TearDown has run, so without this reset the cursor would
    // outlive what the base fixture takes down.
    cursor_.reset();
    CursorTest::TearDown();
  }

  // The value of a field read back: null flag and its value bytes.
  struct TRead {
    bool is_null = false;
    std::vector<std::uint8_t> value;
  };
  TRead Read(std::uint16_t field) const {
    TRead read;
    // The 0xAB filling shows how far GetField writes: the byte right after the value must still
    // hold it. It also proves that a null field's zeros were written by GetField and were not
    // there before. A value must be shorter than 256 bytes for the check to stay inside the
    // buffer.
    std::vector<std::uint8_t> value(256, 0xAB);
    cursor_->GetField(field, record_.data(), read.is_null, value.data());
    // The size comes from the cursor's own definition, so Read also works for a column that a test
    // has added to the cursor's list.
    const std::size_t size = FieldValueSize(cursor_->GetFieldDefByPosition(field));
    read.value.assign(value.begin(), value.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_EQ(value[size], 0xAB) << "field " << field << ": nothing written past its value";
    return read;
  }

  std::unique_ptr<TDataCursor> cursor_;
  std::vector<std::uint8_t> record_;
};

TEST_F(CursorFieldsTest, ValuesAreStoredByTheRulesOfTheirType) {
  const TEngineTimeStamp moment = MakeTimeStamp(EncodeDate(2024, 2, 29), EncodeTime(10, 30, 15, 500));
  // The amount counts ten-thousandths: 123456 is 12.3456, which two decimal places round to 12.35.
  const TBcd amount = CurrencyToBcd(2, 123456);  // 12.35
  // For text, the order of the steps matters. "ab cdefgh j  xyz" is cut to the ten characters "ab
  // cdefgh ", whose last blank is then trimmed, leaving nine. Trimming before the cut would leave
  // that blank in place. The case change also covers accented letters of the single-byte code
  // page, such as \xED to \xCD.
  const struct Case {
    const char* what;
    std::uint16_t field;
    std::vector<std::uint8_t> input;
    std::vector<std::uint8_t> stored;  // value bytes read back; the rest zero
    bool is_null;
  } cases[] = {
      {"trailing blanks go, upper case", kNombre, Text("matr\xEDz  "), Stored("MATR\xCDZ"), false},
      {"cut at the size, then trimmed", kNombre, Text("ab cdefgh j  xyz"), Stored("AB CDEFGH"), false},
      {"blanks only are null", kNombre, Text("    "), {}, true},
      {"empty text is null", kNombre, Text(""), {}, true},
      {"lower case and cut", kNota, Text("\xD1" "ANDU!"), Stored("\xF1" "andu"), false},
      {"boolean 2 is stored as 1", kActivo, Bytes<std::uint16_t>(2), Bytes<std::uint16_t>(1), false},
      {"boolean 0 is a value", kActivo, Bytes<std::uint16_t>(0), Bytes<std::uint16_t>(0), false},
      {"integer", kKm, Bytes<std::int32_t>(-5), Bytes<std::int32_t>(-5), false},
      {"smallint", kCorto, Bytes<std::int16_t>(-32768), Bytes<std::int16_t>(-32768), false},
      {"word", kPeso, Bytes<std::uint16_t>(65535), Bytes<std::uint16_t>(65535), false},
      {"largeint", kGrande, Bytes<std::int64_t>(1LL << 40), Bytes<std::int64_t>(1LL << 40), false},
      {"float", kPrecio, Bytes(2.5), Bytes(2.5), false},
      {"bcd", kImporte, Bytes(amount), Bytes(amount), false},
      {"date", kFecha, Bytes(EncodeDate(2024, 2, 29)), Bytes(EncodeDate(2024, 2, 29)), false},
      {"time", kHora, Bytes(EncodeTime(23, 59, 59, 999)), Bytes(EncodeTime(23, 59, 59, 999)), false},
      {"timestamp", kMomento, Bytes(moment), Bytes(moment), false},
      {"bytes with zeros inside", kClave, {1, 0, 2, 0}, {1, 0, 2, 0}, false},
      {"zero bytes are a value", kClave, {0, 0, 0, 0}, {}, false},
  };
  for (const Case& c : cases) {
    // Each case starts from a zeroed record, so bytes left by the case before cannot make it pass.
    std::fill(record_.begin(), record_.end(), 0);
    cursor_->PutField(c.field, record_.data(), false, false, c.input.data());
    const TRead read = Read(c.field);
    EXPECT_EQ(read.is_null, c.is_null) << c.what;
    std::vector<std::uint8_t> expected = c.stored;
    // The table lists only the significant bytes; the padding makes the comparison demand zeros up
    // to the full value size. An empty list therefore expects zeros throughout, both for a null
    // text and for the CLAVE value of four zero bytes. Only the null flag tells those two apart.
    expected.resize(read.value.size(), 0);
    EXPECT_EQ(read.value, expected) << c.what;
    // The table's list addresses the same field (the table has no computed columns).
    bool table_null = !c.is_null;
    // The flag goes in with the opposite of the expected answer, so a call that left it alone
    // would fail. Without a destination buffer the call still reports whether the field is null.
    cursor_->GetTableField(c.field, record_.data(), table_null, nullptr);
    EXPECT_EQ(table_null, c.is_null) << c.what;
  }
}

TEST_F(CursorFieldsTest, StoredRowsReadBackFieldByFieldAsWritten) {
  // One row with a value in every field, one with none: each read through
  // GetField after the rows went to the table and came back by a scan.
  const TEngineTimeStamp moment = MakeTimeStamp(EncodeDate(1899, 12, 31), EncodeTime(0, 0, 0, 1));
  const TBcd amount = CurrencyToBcd(2, -99999999);  // -9999.9999 at two places
  // Mostly limits and values easily taken for null: the lowest integer, a word of 0, midnight, a
  // negative zero. The lowest integer is written as -2147483647 - 1 because 2147483648 does not
  // fit an int. ID and FOTO are not in the list.
  const struct Field {
    std::uint16_t field;
    std::vector<std::uint8_t> input;
    std::vector<std::uint8_t> stored;
  } fields[] = {
      {kNombre, Text("\xE1\xE9\xED\xF3\xFA\xFC\xF1 \x80"), Stored("\xC1\xC9\xCD\xD3\xDA\xDC\xD1 \x80")},
      {kNota, Text("\xC7" "A"), Stored("\xE7" "a")},
      {kActivo, Bytes<std::uint16_t>(1), Bytes<std::uint16_t>(1)},
      {kKm, Bytes<std::int32_t>(-2147483647 - 1), Bytes<std::int32_t>(-2147483647 - 1)},
      {kCorto, Bytes<std::int16_t>(32767), Bytes<std::int16_t>(32767)},
      {kPeso, Bytes<std::uint16_t>(0), Bytes<std::uint16_t>(0)},
      {kGrande, Bytes<std::int64_t>(-1), Bytes<std::int64_t>(-1)},
      {kPrecio, Bytes(-0.0), Bytes(-0.0)},
      {kImporte, Bytes(amount), Bytes(amount)},
      {kFecha, Bytes(EncodeDate(9999, 12, 31)), Bytes(EncodeDate(9999, 12, 31))},
      {kHora, Bytes(EncodeTime(0, 0, 0, 0)), Bytes(EncodeTime(0, 0, 0, 0))},
      {kMomento, Bytes(moment), Bytes(moment)},
      {kClave, {0xFF, 0, 0, 0x80}, {0xFF, 0, 0, 0x80}},
  };
  std::fill(record_.begin(), record_.end(), 0);
  for (const Field& f : fields) cursor_->PutField(f.field, record_.data(), false, false, f.input.data());
  cursor_->AppendRecord(record_.data());
  // Zeroing the buffer keeps the first row's values, and whatever the append left in its header,
  // out of the second row.
  std::fill(record_.begin(), record_.end(), 0);
  // The loop starts after kId because the AutoInc field cannot be null.
  for (std::uint16_t field = kNombre; field <= kFieldCount; ++field) {
    cursor_->PutField(field, record_.data(), false, false, nullptr);
  }
  cursor_->AppendRecord(record_.data());

  cursor_->SetToBegin();
  ASSERT_EQ(cursor_->GetNextRecord(record_.data()), 0);
  // No test code put an ID into either record, so the 1 here and the 2 in the next row are numbers
  // given on append. They also show that the scan returns the rows in the order they were added.
  EXPECT_EQ(Read(kId).value, Bytes<std::int32_t>(1));
  for (const Field& f : fields) {
    const TRead read = Read(f.field);
    EXPECT_FALSE(read.is_null) << f.field;
    std::vector<std::uint8_t> expected = f.stored;
    expected.resize(read.value.size(), 0);
    EXPECT_EQ(read.value, expected) << f.field;
  }
  ASSERT_EQ(cursor_->GetNextRecord(record_.data()), 0);
  EXPECT_EQ(Read(kId).value, Bytes<std::int32_t>(2));
  for (std::uint16_t field = kNombre; field <= kFieldCount; ++field) {
    const TRead read = Read(field);
    EXPECT_TRUE(read.is_null) << field;
    EXPECT_EQ(read.value, std::vector<std::uint8_t>(read.value.size(), 0)) << field;
    // Preset to false so that the true expected below has to come from GetField, which here gets
    // no destination.
    bool is_null = false;
    cursor_->GetField(field, record_.data(), is_null, nullptr);
    EXPECT_TRUE(is_null) << field;
  }
  EXPECT_NE(cursor_->GetNextRecord(record_.data()), 0);
}

TEST_F(CursorFieldsTest, WritingNullClearsTheValueOfEveryStoredField) {
  for (std::uint16_t field = kNombre; field <= kFieldCount; ++field) {
    const TEngineFieldDesc definition = cursor_->GetFieldDefByPosition(field);
    // With a non-zero pattern everywhere, both a byte that should have been cleared and one that
    // should have been left alone show up.
    std::fill(record_.begin(), record_.end(), 0x5A);
    cursor_->PutField(field, record_.data(), false, false, nullptr);
    const TRead read = Read(field);
    EXPECT_TRUE(read.is_null) << field;
    EXPECT_EQ(read.value, std::vector<std::uint8_t>(read.value.size(), 0)) << field;
    EXPECT_EQ(record_[definition.Offset], 0) << field;
    // Only the field's own bytes change (a blob keeps its write stamp).
    EXPECT_EQ(record_[definition.Offset - 1u], 0x5A) << field;
    // A field is one null byte at Offset, 0 meaning null, followed by its value. A blob's value is
    // a 4-byte reference and then the write stamp, so after a null write the byte at Offset + 5
    // must still hold the pattern. FOTO being last keeps this index inside the record; with
    // another type at the end, the byte after the value would lie past the buffer.
    const std::size_t cleared = definition.DataType == dtBlob ? 4 : definition.PhysicalSize;
    EXPECT_EQ(record_[definition.Offset + 1u + cleared], 0x5A) << field;
  }
}

TEST_F(CursorFieldsTest, AutoIncFieldIsTheRecordIdAndNeverNull) {
  TRead read = Read(kId);  // a fresh, zero-filled record
  EXPECT_FALSE(read.is_null);
  EXPECT_EQ(read.value, Bytes<std::int32_t>(0));

  const std::int32_t id = 4711;
  // The AutoInc value is not kept among the fields: PutField writes it to the record id in the
  // header, which is where GetRecordId finds it.
  cursor_->PutField(kId, record_.data(), false, false, &id);
  EXPECT_EQ(GetRecordId(record_), 4711);
  cursor_->PutField(kId, record_.data(), false, false, nullptr);  // null keeps the value
  read = Read(kId);
  EXPECT_FALSE(read.is_null);
  EXPECT_EQ(read.value, Bytes<std::int32_t>(4711));
  // Its value has no null byte: the first stored field starts right after the header.
  EXPECT_EQ(+cursor_->GetFieldDefByPosition(kNombre).Offset, kFirstFieldOffset);
}

TEST_F(CursorFieldsTest, BlobReferenceDecidesTheNullByte) {
  // The sign of the reference decides. A positive one is a value even if the caller says null (7),
  // zero is null even if the caller says otherwise, and for a negative one the caller's flag
  // counts, as the two -3 cases show.
  const struct {
    std::int32_t reference;
    bool blob_null;
    bool is_null;
  } cases[] = {{7, true, false}, {0, false, true}, {-3, true, true}, {-3, false, false}};
  const TEngineFieldDesc foto = cursor_->GetFieldDefByPosition(kFoto);
  for (const auto& c : cases) {
    std::fill(record_.begin(), record_.end(), 0);
    const std::int32_t stamp = 99;
    // The stamp follows the null byte and the 4-byte reference, hence + 5. It is planted before
    // the write to show that PutField leaves it alone.
    std::memcpy(record_.data() + foto.Offset + 5, &stamp, 4);
    cursor_->PutField(kFoto, record_.data(), c.blob_null, false, &c.reference);
    const TRead read = Read(kFoto);  // the reference only: 4 bytes
    EXPECT_EQ(read.is_null, c.is_null) << c.reference << " " << c.blob_null;
    // The reference is stored as given even where the field counts as null: -3 reads back as -3.
    // This differs from writing a null pointer, which zeroes it.
    EXPECT_EQ(read.value, Bytes(c.reference));
    EXPECT_EQ(Int32At(record_, foto.Offset + 5u), stamp) << "the write stamp stays";
  }
}

TEST_F(CursorFieldsTest, ComputedColumnChangesOnlyWhenForced) {
  std::vector<TEngineFieldDesc> list = cursor_->FieldDefs();
  TEngineFieldDesc total = Field(kFieldCount + 1, "TOTAL", dtFloat);
  total.Computed = 1;
  list.push_back(total);
  cursor_->SetFieldDefs(list);
  // The added column makes the cursor's record longer, so the buffer sized in SetUp would be too
  // short for it.
  record_.assign(cursor_->RecordSize(), 0);
  const double value = 3.25;
  // The fourth argument is the force flag. Without it the write to a computed column is dropped
  // silently, with no error, and the field stays null.
  cursor_->PutField(kFieldCount + 1, record_.data(), false, false, &value);
  EXPECT_TRUE(Read(kFieldCount + 1).is_null);
  cursor_->PutField(kFieldCount + 1, record_.data(), false, true, &value);
  const TRead read = Read(kFieldCount + 1);
  EXPECT_FALSE(read.is_null);
  EXPECT_EQ(read.value, Bytes(value));
  // Not a field of the table: the table's list ends before it.
  EXPECT_EQ(ErrorCodeOf([&] { cursor_->PutTableField(kFieldCount + 1, record_.data(), false, &value); }),
            ENGINE_OUTOFRANGE);
}

TEST_F(CursorFieldsTest, LookupsOutsideTheListsRaiseOutOfRangeNamingWhatWasAsked) {
  // The lambdas below capture these by reference, so they must live until the loop has run the
  // actions.
  bool is_null = false;
  TEngineFieldDesc definition{};
  const struct {
    const char* what;
    std::function<void()> action;
    const char* asked;
  } cases[] = {
      {"get field 0", [&] { cursor_->GetField(0, record_.data(), is_null, nullptr); }, "0"},
      {"get field past the end", [&] { cursor_->GetField(16, record_.data(), is_null, nullptr); }, "16"},
      {"put field past the end", [&] { cursor_->PutField(16, record_.data(), false, false, nullptr); }, "16"},
      {"get table field 0", [&] { cursor_->GetTableField(0, record_.data(), is_null, nullptr); }, "0"},
      {"put table field past the end", [&] { cursor_->PutTableField(16, record_.data(), false, nullptr); }, "16"},
      {"definition at position 0", [&] { cursor_->GetFieldDefByPosition(0); }, "0"},
      {"table definition at position 0", [&] { cursor_->GetTableFieldDefByPosition(0); }, "0"},
      {"table definition past the end", [&] { cursor_->GetTableFieldDefByPosition(16); }, "16"},
      {"replace definition past the end", [&] { cursor_->SetTableFieldDef(16, definition); }, "16"},
      {"column by name", [&] { cursor_->GetFieldDefByName("MARCA", definition); }, "MARCA"},
  };
  for (const auto& c : cases) {
    const std::optional<EEngineError> error = ErrorOf(c.action);
    // This has to be an ASSERT: the lines after it dereference the optional, which is undefined
    // when no error was raised.
    ASSERT_TRUE(error.has_value()) << c.what;
    EXPECT_EQ(error->ErrorCode(), ENGINE_OUTOFRANGE) << c.what;
    EXPECT_EQ(error->ErrorField(), c.asked) << c.what;
    EXPECT_EQ(error->ErrorTable(), "VALORES") << c.what;
  }
}

TEST_F(CursorFieldsTest, TableDefinitionLookups) {
  const TEngineFieldDesc km = cursor_->GetTableFieldDefByPosition(kKm);
  EXPECT_EQ(GetShortString(km.Name), "KM");
  EXPECT_EQ(+km.SlotNo, kKm);

  TEngineFieldDesc found{};
  ASSERT_TRUE(cursor_->GetTableFieldDefByNumber(kFecha, found));
  EXPECT_EQ(GetShortString(found.Name), "FECHA");
  EXPECT_EQ(+found.SlotNo, kFecha);
  // Names are matched without regard to case. The definition handed back also carries its 1-based
  // position in SlotNo.
  ASSERT_TRUE(cursor_->FindTableFieldDef("importe", found));
  EXPECT_EQ(+found.FieldNo, kImporte);
  EXPECT_EQ(+found.SlotNo, kImporte);

  // Lookups that find nothing leave the caller's buffer as it was.
  TEngineFieldDesc untouched{};
  // An arbitrary pattern, so that even a lookup that only zeroed the buffer before failing would
  // be noticed.
  std::memset(&untouched, 0x33, sizeof untouched);
  TEngineFieldDesc buffer = untouched;
  EXPECT_FALSE(cursor_->GetTableFieldDefByNumber(99, buffer));
  EXPECT_FALSE(cursor_->FindTableFieldDef("MARCA", buffer));
  EXPECT_EQ(std::memcmp(&buffer, &untouched, sizeof buffer), 0);

  // A column with an origin gives the table's definition of it; one without
  // gives itself and false.
  ASSERT_TRUE(cursor_->GetFieldDefByName("precio", found));
  EXPECT_EQ(GetShortString(found.Name), "PRECIO");
  std::vector<TEngineFieldDesc> list = cursor_->FieldDefs();
  TEngineFieldDesc total = Field(kFieldCount + 1, "TOTAL", dtFloat);
  total.Computed = 1;
  list.push_back(total);
  cursor_->SetFieldDefs(list);
  // False does not mean that nothing was found: the buffer has been filled with the cursor's own
  // column. An unknown name raises ENGINE_OUTOFRANGE instead, unlike FindTableFieldDef, which just
  // returns false.
  EXPECT_FALSE(cursor_->GetFieldDefByName("TOTAL", found));
  EXPECT_EQ(GetShortString(found.Name), "TOTAL");
  EXPECT_EQ(found.Computed, 1);
}

TEST_F(CursorFieldsTest, ReplacingATableDefinitionKeepsItsPlaceInTheRecord) {
  // The shared cursor from SetUp goes first, leaving the exclusive one opened next as the only
  // cursor on the table.
  cursor_.reset();
  auto owner = OpenCursor("VALORES", true);
  TEngineFieldDesc km = owner->GetTableFieldDefByPosition(kKm);
  TEngineFieldDesc changed = km;
  SetFieldName(changed, "KILOMETROS");
  SetFieldMinValue(changed, "1");
  changed.Required = 1;
  changed.DataType = dtFloat;  // not taken over
  changed.Offset = 1;          // not taken over
  // Name, limits and the required flag are taken from the new definition, while type and offset
  // stay. Those two say where and how the value lies in the record, so replacing them would make
  // existing records read wrongly.
  owner->SetTableFieldDef(kKm, changed);
  const TEngineFieldDesc now = owner->GetTableFieldDefByPosition(kKm);
  EXPECT_EQ(GetShortString(now.Name), "KILOMETROS");
  EXPECT_EQ(GetShortString(now.MinValue), "1");
  EXPECT_EQ(now.Required, 1);
  EXPECT_EQ(now.DataType, dtInteger);
  EXPECT_EQ(+now.Offset, +km.Offset);
  EXPECT_EQ(owner->GetFieldNumber("kilometros"), kKm);
}

TEST_F(CursorFieldsTest, RestructuringAddressesTableFieldsByNumber) {
  cursor_.reset();
  auto owner = OpenCursor("VALORES", true);
  TEngineFieldDesc km = owner->GetTableFieldDefByPosition(kKm);
  km.FieldNo = 40;  // restructuring renumbers fields
  owner->SetTableFieldDef(kKm, km);
  std::vector<std::uint8_t> record(owner->RecordSize(), 0);
  const std::int32_t value = 321;
  // While this is on, PutTableField takes its first argument as a field number instead of a
  // position. KM is then reached as 40, and 5 raises because no field has that number any more.
  // Once it is off, position 5 leads to the same bytes, so the 321 written under number 40 is read
  // back.
  owner->SetRestructuring(true);
  owner->PutTableField(40, record.data(), false, &value);
  EXPECT_EQ(ErrorCodeOf([&] { owner->PutTableField(kKm, record.data(), false, &value); }), ENGINE_OUTOFRANGE);
  owner->SetRestructuring(false);
  bool is_null = true;
  std::int32_t read = 0;
  owner->GetTableField(kKm, record.data(), is_null, &read);
  EXPECT_FALSE(is_null);
  EXPECT_EQ(read, 321);
}

TEST_F(CursorFieldsTest, BlobBlocksForALength) {
  // 512-byte blocks carry 494 data bytes.
  const struct {
    std::int64_t length;
    std::int32_t blocks;
  } cases[] = {{0, 0}, {-1, 0}, {1, 1}, {494, 1}, {495, 2}, {494 * 1000, 1000}, {494 * 1000 + 1, 1001}};
  // The count is rounded up: 494 bytes fill one block, 495 need a second, and 494001 need 1001.
  // Zero and negative lengths need none.
  for (const auto& c : cases) EXPECT_EQ(cursor_->BlobBlocksFor(c.length), c.blocks) << c.length;
  EXPECT_EQ(cursor_->GetBlobBlockCount(), 0);  // nothing written yet
  // A closed cursor reads the block size from the stored header.
  auto closed = NewCursor("VALORES");
  EXPECT_EQ(closed->BlobBlocksFor(495), 2);
}

TEST_F(CursorFieldsTest, TableWithoutBlobFieldsHasNoBlobBlocks) {
  Write();  // VEHICULOS: no blob fields
  auto cursor = OpenCursor();
  EXPECT_EQ(cursor->GetBlobBlockCount(), 0);
}

TEST_F(CursorFieldsTest, CheckBlobErrorNamesTheField) {
  cursor_->CheckBlobError(0, "FOTO");  // nothing for 0
  // The caller passes only the code and the field name; the table and database in the error are
  // added from the cursor.
  const std::optional<EEngineError> error = ErrorOf([&] { cursor_->CheckBlobError(ENGINE_INVALIDBLOBHANDLE, "FOTO"); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->ErrorCode(), ENGINE_INVALIDBLOBHANDLE);
  EXPECT_EQ(error->ErrorField(), "FOTO");
  EXPECT_EQ(error->ErrorTable(), "VALORES");
  EXPECT_EQ(error->ErrorDatabase(), database_->GetDisplayName());
}

TEST_F(CursorFieldsTest, RecordCountForwardsAndDiscardingUnwrittenBuffers) {
  cursor_.reset();
  auto owner = OpenCursor("VALORES", true);
  TDataTable& table = *owner->Table();
  ASSERT_EQ(table.GetRecordCount(), 0);
  // These calls change only the count held in memory: 10 + 2 - 1 gives 11 although the table has
  // no record.
  owner->SetIndexRecordCount(10);
  owner->IncRecordCount();
  owner->IncRecordCount();
  owner->DecRecordCount();
  EXPECT_EQ(table.GetRecordCount(), 11);
  // Dropping the buffers re-reads the headers: the unwritten count is gone.
  owner->DiscardBuffers();
  EXPECT_EQ(table.GetRecordCount(), 0);

  EXPECT_FALSE(owner->HasNoPrimaryIndex());
  // Setting the flag empties the primary slot's descriptor: its FieldCount becomes 0, though the
  // table was created with a key on ID.
  owner->SetNoPrimaryIndexFlag(true);
  EXPECT_TRUE(owner->HasNoPrimaryIndex());
  EXPECT_EQ(table.IndexFile().GetIndexDesc(kPrimaryIndexSlot).FieldCount, 0);
}

TEST_F(CursorFieldsTest, ClearRecordBufferZeroFillsTheRecordSize) {
  // The four extra bytes are a guard behind the record and must keep their 0x77.
  std::vector<std::uint8_t> record(cursor_->RecordSize() + 4, 0x77);
  cursor_->ClearRecordBuffer(record.data());
  for (std::size_t i = 0; i < record.size(); ++i) {
    EXPECT_EQ(record[i], i < cursor_->RecordSize() ? 0 : 0x77) << i;
  }
}

TEST_F(CursorFieldsTest, PasswordOfATableThatIsNotEncryptedIsEmpty) {
  // The cursor is released before the file is changed on disk, so that the one created below reads
  // the altered header.
  cursor_.reset();
  // Bytes in the password area of an unencrypted table's header mean nothing.
  std::string bytes = dir_.ReadFile("VALORES.DAT");
  const std::size_t at = offsetof(TDataFileHeader, Password);
  ASSERT_EQ(bytes[offsetof(TDataFileHeader, Encrypted)], 0);
  // The area is filled like a real password, a length byte of 5 followed by five characters, so an
  // empty result can only come from the Encrypted flag being looked at.
  bytes[at] = 5;
  bytes.replace(at + 1, 5, "clave");
  dir_.WriteFile("VALORES.DAT", bytes);
  auto cursor = NewCursor("VALORES");
  // Both getters are asked before Open as well, since a cursor that is not open must give the same
  // answer as an open one.
  EXPECT_FALSE(cursor->GetEncrypted());
  EXPECT_EQ(cursor->GetPassword(), "");
  cursor->Open();
  EXPECT_EQ(cursor->GetPassword(), "");
}

}  // namespace cursor_fields_test
}  // namespace engine::cursor_testing
