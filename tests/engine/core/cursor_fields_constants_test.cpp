// The SQL constants of the field descriptors at work: the defaults of a new
// record (InitRecord) and the required, minimum and maximum checks
// (CheckValidity).
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/maintenance/create_table.h"
#include "engine/files/expr/parser.h"
#include "engine/files/text/bcd.h"
#include "engine/files/text/collation.h"
#include "engine/files/text/sql_text.h"
#include "tests/engine/core/cursor_test_tables.h"

namespace engine::cursor_testing {
namespace {

// Shapes are written with designated initialisers, which must name the members in the order
// declared here. Reordering the members breaks the tables below, while a member left out takes its
// default.
struct TFieldShape {
  const char* name;
  TEngineDataType type;
  std::uint8_t size = 0;
  // Used here for the dtBcd fields: with 2 decimals the default "12.345" is stored as 12.35.
  std::uint8_t decimals = 0;
  const char* default_value = "";
  const char* min_value = "";
  const char* max_value = "";
  bool required = false;
  std::uint8_t char_case = ccKeep;
};

// A table with an AutoInc ID first, then the given fields (numbers from 2).
TCreateTableParams TableOf(const std::vector<TFieldShape>& shapes, std::uint16_t language_id = 0) {
  // The shape at index i becomes field i + 2, because the ID takes number 1. The tests address
  // fields by that number, so inserting a shape in the middle of a list shifts the numbers after
  // it.
  TCreateTableParams params;
  params.language_id = language_id;
  params.fields.push_back(MakeFieldDesc(1, "ID", dtInteger, 0, stAutoInc));
  std::uint16_t no = 2;
  for (const TFieldShape& shape : shapes) {
    TEngineFieldDesc field = MakeFieldDesc(no++, shape.name, shape.type, shape.size, stNone, shape.decimals);
    // The three constants go into the descriptor as SQL text, whatever the field's type. A numeric
    // limit is therefore written "100", not 100, and is converted by type when a record is
    // initialised or checked.
    SetFieldDefaultValue(field, shape.default_value);
    SetFieldMinValue(field, shape.min_value);
    SetFieldMaxValue(field, shape.max_value);
    field.Required = shape.required ? 1 : 0;
    field.CharCase = shape.char_case;
    params.fields.push_back(field);
  }
  const std::uint16_t primary[] = {1};
  params.indexes[kPrimaryIndexSlot] = MakeIndexDesc("", primary, true);
  return params;
}

// GetField fills a raw buffer and the first sizeof(T) bytes are copied out as a T, so T must match
// how the type is delivered: a dtBoolean is read as a 16-bit word, for example. Copying with
// memcpy avoids reading the byte buffer through a pointer of another type. Callers interested only
// in the null flag can pass a small T such as std::uint8_t.
template <class T>
T ValueOf(const TDataCursor& cursor, std::uint16_t field, const std::vector<std::uint8_t>& record,
          bool* is_null = nullptr) {
  std::uint8_t buffer[256] = {};
  bool null = false;
  cursor.GetField(field, record.data(), null, buffer);
  if (is_null != nullptr) *is_null = null;
  T value;
  std::memcpy(&value, buffer, sizeof value);
  return value;
}

// The buffer starts zeroed, so the text ends properly even when GetField writes only the
// characters. The null flag is dropped: use ValueOf with is_null where a null has to be told from
// an empty text.
std::string TextOf(const TDataCursor& cursor, std::uint16_t field, const std::vector<std::uint8_t>& record) {
  char buffer[256] = {};
  bool null = false;
  cursor.GetField(field, record.data(), null, buffer);
  return buffer;
}

class CursorFieldsConstantsTest : public CursorTest {
 protected:
  // Creates the table through one cursor and returns a second one opened on the same name. Tests
  // that need several tables, or one beside the default, pass their own name.
  std::unique_ptr<TDataCursor> Make(const std::vector<TFieldShape>& shapes, std::uint16_t language_id = 0,
                                    const std::string& name = "CONSTANTES") {
    TCreateTableParams params = TableOf(shapes, language_id);
    auto creator = NewCursor(name);
    // Exclusive use is set before CreateTable is called with this cursor.
    creator->SetExclusive(true);
    engine::CreateTable(*creator, params);
    return OpenCursor(name, true);
  }
};

// ---- Defaults -------------------------------------------------------------------------

TEST_F(CursorFieldsConstantsTest, DefaultsAreStoredByType) {
  // The texts are chosen at the edges of their types. "sin nombre" with its two trailing blanks
  // has 12 characters for a field of size 10, and is expected back trimmed and in upper case.
  // 65535 and -2147483648 are the limits of dtWord and dtInteger, and 9000000000 does not fit in
  // 32 bits.
  auto cursor = Make({
      {.name = "NOMBRE", .type = dtString, .size = 10, .default_value = "sin nombre  ", .char_case = ccUpper},
      {.name = "ACTIVO", .type = dtBoolean, .default_value = "true"},
      {.name = "CORTO", .type = dtSmallInt, .default_value = "-7"},
      {.name = "PESO", .type = dtWord, .default_value = "65535"},
      {.name = "KM", .type = dtInteger, .default_value = "-2147483648"},
      {.name = "GRANDE", .type = dtLargeInt, .default_value = "9000000000"},
      {.name = "PRECIO", .type = dtFloat, .default_value = "2.5e3"},
      {.name = "IMPORTE", .type = dtBcd, .decimals = 2, .default_value = "12.345"},
      {.name = "FECHA", .type = dtDate, .default_value = "2024-02-29"},
      {.name = "HORA", .type = dtTime, .default_value = "10:30:15.5"},
      {.name = "MOMENTO", .type = dtTimeStamp, .default_value = "2024-02-29 10:30"},
      {.name = "SOLOFECHA", .type = dtTimeStamp, .default_value = "2024-02-29"},
      {.name = "VACIO", .type = dtInteger},
  });
  ASSERT_TRUE(cursor->HasDefaults());
  // The buffer starts with non-zero bytes, so anything InitRecord fails to write shows up, as in
  // the record id expected to be 0 and the null flag of VACIO.
  std::vector<std::uint8_t> record(cursor->RecordSize(), 0xEE);
  cursor->InitRecord(record.data());

  EXPECT_EQ(GetRecordId(record), 0);
  EXPECT_EQ(TextOf(*cursor, 2, record), "SIN NOMBRE");
  EXPECT_EQ(ValueOf<std::uint16_t>(*cursor, 3, record), 1);
  EXPECT_EQ(ValueOf<std::int16_t>(*cursor, 4, record), -7);
  EXPECT_EQ(ValueOf<std::uint16_t>(*cursor, 5, record), 65535);
  // Written as a subtraction because 2147483648 does not fit in a 32-bit int, and the minus sign
  // is applied only after the literal has its type.
  EXPECT_EQ(ValueOf<std::int32_t>(*cursor, 6, record), -2147483647 - 1);
  EXPECT_EQ(ValueOf<std::int64_t>(*cursor, 7, record), 9000000000LL);
  EXPECT_EQ(ValueOf<double>(*cursor, 8, record), 2500.0);
  const TBcd amount = ValueOf<TBcd>(*cursor, 9, record);
  EXPECT_EQ(amount.Precision, kBcdCurrencyPrecision);
  EXPECT_EQ(BcdPlaces(amount), 2);
  // The currency value counts ten-thousandths, so 12.35 appears as 123500.
  EXPECT_EQ(BcdToCurrency(amount), 123500);  // 12.35: rounded half away from zero
  EXPECT_EQ(ValueOf<TEngineDate>(*cursor, 10, record), EncodeDate(2024, 2, 29));
  // The digits after the point count as milliseconds: "15.5" gives 15 seconds and 5 milliseconds,
  // not half a second.
  EXPECT_EQ(ValueOf<TEngineTime>(*cursor, 11, record), EncodeTime(10, 30, 15, 5));
  EXPECT_EQ(ValueOf<TEngineTimeStamp>(*cursor, 12, record),
            MakeTimeStamp(EncodeDate(2024, 2, 29), EncodeTime(10, 30, 0, 0)));
  // A date alone is accepted for a timestamp and stands for midnight of that day.
  EXPECT_EQ(ValueOf<TEngineTimeStamp>(*cursor, 13, record), MakeTimeStamp(EncodeDate(2024, 2, 29), 0));
  bool is_null = false;
  EXPECT_EQ(ValueOf<std::int32_t>(*cursor, 14, record, &is_null), 0);
  EXPECT_TRUE(is_null);
  // Fields 2 to 13 are the ones with a default. Only the null flag matters here, so reading a
  // single byte of the value is enough.
  for (std::uint16_t field = 2; field <= 13; ++field) {
    ValueOf<std::uint8_t>(*cursor, field, record, &is_null);
    EXPECT_FALSE(is_null) << field;
  }
}

// The clock words are recognised in any of the letter cases used here. Two readings of the clock
// enclose InitRecord, which lets the test bound a value it cannot know in advance.
TEST_F(CursorFieldsConstantsTest, ClockDefaultsAreTakenWhenTheRecordIsInitialised) {
  auto cursor = Make({
      {.name = "FECHA", .type = dtDate, .default_value = "current_date"},
      {.name = "HORA", .type = dtTime, .default_value = "Current_Time"},
      {.name = "MOMENTO", .type = dtTimeStamp, .default_value = "CURRENT_TIMESTAMP"},
      {.name = "HOY", .type = dtTimeStamp, .default_value = "CURRENT_DATE"},
      {.name = "AHORA", .type = dtTimeStamp, .default_value = "CURRENT_TIME"},
  });
  std::vector<std::uint8_t> record(cursor->RecordSize());
  const TEngineTimeStamp before = LocalNowTimeStamp();
  cursor->InitRecord(record.data());
  const TEngineTimeStamp after = LocalNowTimeStamp();
  TEngineDate today = 0;
  TEngineDate after_day = 0;
  TEngineTime unused = 0;
  SplitTimeStamp(before, today, unused);
  SplitTimeStamp(after, after_day, unused);
  // If the day changed between the two readings, the record may belong to either day and the
  // comparisons with today would not hold.
  if (after_day != today) GTEST_SKIP() << "ran across midnight";

  const TEngineTimeStamp stamp = ValueOf<TEngineTimeStamp>(*cursor, 4, record);
  EXPECT_GE(stamp, before);
  EXPECT_LE(stamp, after);
  EXPECT_EQ(ValueOf<TEngineDate>(*cursor, 2, record), today);
  // Every clock value of one record comes from the same reading.
  const TEngineTime time = ValueOf<TEngineTime>(*cursor, 3, record);
  EXPECT_EQ(MakeTimeStamp(today, time), stamp);
  // In a timestamp field, CURRENT_DATE gives today at midnight, while CURRENT_TIME gives the time
  // of day on kDateTimeZeroDay. Neither is the full current moment.
  EXPECT_EQ(ValueOf<TEngineTimeStamp>(*cursor, 5, record), MakeTimeStamp(today, 0));
  EXPECT_EQ(ValueOf<TEngineTimeStamp>(*cursor, 6, record), MakeTimeStamp(kDateTimeZeroDay, time));

  // The record keeps its values: they are not the clock's at any later moment.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The pause lets the clock move on, so the strict comparisons here and below can hold.
  EXPECT_LT(ValueOf<TEngineTimeStamp>(*cursor, 4, record), LocalNowTimeStamp());
  std::vector<std::uint8_t> later(cursor->RecordSize());
  cursor->InitRecord(later.data());
  // A second InitRecord on the same cursor reads the clock again, so the moment is not fixed when
  // the cursor is opened.
  EXPECT_GT(ValueOf<TEngineTimeStamp>(*cursor, 4, later), stamp);
}

TEST_F(CursorFieldsConstantsTest, WithoutDefaultsTheRecordIsOnlyCleared) {
  // A minimum is a constraint and not a default. InitRecord leaves KM cleared even though a null
  // KM would not pass a minimum of 1, since the limits are the concern of CheckValidity.
  auto cursor = Make({{.name = "KM", .type = dtInteger, .min_value = "1"}});
  EXPECT_FALSE(cursor->HasDefaults());
  // Filled with non-zero bytes so that the comparison with zeros proves the whole record was
  // cleared, not just the field.
  std::vector<std::uint8_t> record(cursor->RecordSize(), 0xCC);
  cursor->InitRecord(record.data());
  EXPECT_EQ(record, std::vector<std::uint8_t>(record.size(), 0));
}

TEST_F(CursorFieldsConstantsTest, ADefaultThatDoesNotConvertRaisesTheConversionError) {
  // Table creation refuses such texts; a damaged or replaced descriptor may
  // still hold one.
  const struct {
    // The texts fail for different reasons: trailing characters, a value outside the range (70000
    // is above the 32767 of dtSmallInt, -1 below the 0 of dtWord), a day missing from the calendar
    // (2023 is no leap year), an hour past the day, a decimal comma, or a word that is no value of
    // the type.
    TEngineDataType type;
    const char* text;
  } cases[] = {
      {dtInteger, "12x"},          {dtSmallInt, "70000"},  // never wrapped
      {dtWord, "-1"},              {dtDate, "2023-02-29"},
      {dtTime, "25:00"},           {dtBoolean, "si"},
      {dtFloat, "uno"},            {dtBcd, "1,5"},
      {dtTimeStamp, "ayer"},
  };
  int table = 0;
  for (const auto& c : cases) {
    const std::string name = "MALO" + std::to_string(table++);
    // CAMPO is created without a default so that creation succeeds. OTRO has a valid one, so the
    // table has defaults before the bad text is put in.
    auto cursor = Make({{.name = "CAMPO", .type = c.type, .default_value = ""},
                        {.name = "OTRO", .type = dtInteger, .default_value = "1"}},
                       0, name);
    // Position 2 is CAMPO, after the ID. This is a copy of the descriptor, so the new text takes
    // effect only through SetTableFieldDef.
    TEngineFieldDesc field = cursor->GetTableFieldDefByPosition(2);
    SetFieldDefaultValue(field, c.text);
    cursor->SetTableFieldDef(2, field);
    std::vector<std::uint8_t> record(cursor->RecordSize());
    EXPECT_THROW(cursor->InitRecord(record.data()), EConvertError) << c.text;
  }
}

// ---- Validity ----------------------------------------------------------------------------

class CursorValidityTest : public CursorFieldsConstantsTest {
 protected:
  void SetUp() override {
    // The base fixture has to be set up before Make can create and open a table with it.
    CursorFieldsConstantsTest::SetUp();
    cursor_ = Make({
        {.name = "NOMBRE", .type = dtString, .size = 10, .required = true},              // 2
        {.name = "KM", .type = dtInteger, .min_value = "1", .max_value = "100"},        // 3
        {.name = "FECHA", .type = dtDate, .min_value = "2000-01-01", .max_value = "2030-12-31"},  // 4
        {.name = "PRECIO", .type = dtFloat, .min_value = "-1.5", .max_value = "1.5"},   // 5
        {.name = "IMPORTE", .type = dtBcd, .decimals = 2, .max_value = "10.5"},         // 6
        {.name = "HORA", .type = dtTime, .min_value = "08:00", .max_value = "18:00"},   // 7
        {.name = "MOMENTO", .type = dtTimeStamp, .min_value = "2020-01-01 00:00"},     // 8
        {.name = "GRANDE", .type = dtLargeInt, .max_value = "5000000000"},              // 9
        {.name = "CORTO", .type = dtSmallInt, .min_value = "-10"},                     // 10
        {.name = "PESO", .type = dtWord, .max_value = "600"},                          // 11
        {.name = "ACTIVO", .type = dtBoolean, .min_value = "TRUE"},                    // 12: never checked
        {.name = "HASTA", .type = dtDate, .max_value = "CURRENT_DATE"},                 // 13
    });
    // A fatal failure in SetUp keeps the test body from running, so no case is tried on a table
    // whose constraints went unnoticed.
    ASSERT_TRUE(cursor_->HasConstraints());
  }
  void TearDown() override {
    // The cursor is released before the base fixture is torn down, in the reverse order of SetUp.
    cursor_.reset();
    CursorFieldsConstantsTest::TearDown();
  }

  // The starting point of the cases, which CheckValidity must accept. PESO sits exactly on its
  // maximum of 600, and IMPORTE on its own, since 105000 ten-thousandths are 10.5. ACTIVO is false
  // under a minimum of TRUE, which shows that the limit of a boolean is not applied. The ID and
  // HASTA (13) stay null and still pass.
  std::vector<std::uint8_t> ValidRecord() {
    std::vector<std::uint8_t> record(cursor_->RecordSize(), 0);
    Put(record, 2, "Furgoneta");
    Put(record, 3, std::int32_t{50});
    Put(record, 4, EncodeDate(2015, 6, 1));
    Put(record, 5, 0.0);
    Put(record, 6, CurrencyToBcd(2, 105000));
    Put(record, 7, EncodeTime(12, 0, 0, 0));
    Put(record, 8, MakeTimeStamp(EncodeDate(2021, 1, 1), 0));
    Put(record, 9, std::int64_t{1});
    Put(record, 10, std::int16_t{0});
    Put(record, 11, std::uint16_t{600});
    Put(record, 12, std::uint16_t{0});
    return record;
  }
  // PutField receives only an address, so the type of the value must have the width of the field.
  // That is why callers spell out std::int16_t{0} or std::int64_t{1}: a plain int would have the
  // wrong size for those fields.
  template <class T>
  void Put(std::vector<std::uint8_t>& record, std::uint16_t field, const T& value) {
    cursor_->PutField(field, record.data(), false, false, &value);
  }
  // Text needs its own overload: for a const char* the template would pass the address of the
  // pointer instead of that of the characters.
  void Put(std::vector<std::uint8_t>& record, std::uint16_t field, const char* text) {
    cursor_->PutField(field, record.data(), false, false, text);
  }

  std::unique_ptr<TDataCursor> cursor_;
};

TEST_F(CursorValidityTest, EachFieldIsCheckedByItsType) {
  // A timestamp counts milliseconds, so dividing by the milliseconds of a day leaves the day
  // number, which is what a dtDate field holds.
  const TEngineDate today = static_cast<TEngineDate>(LocalNowTimeStamp() / kMSecsPerDay);
  const struct Case {
    // A case names one change to the valid record and the error it must cause, with code 0 for a
    // record that still passes. The limits themselves are allowed: KM accepts 1 and 100 and
    // refuses 0 and 101.
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> change;
    TEngineErrorCode code;
    const char* field;
  } cases[] = {
      {"valid record", [](auto&) {}, 0, ""},
      {"required string null", [&](auto& r) { cursor_->PutField(2, r.data(), false, false, nullptr); },
       ENGINE_REQDERR, "NOMBRE"},
      {"blanks only count as null", [&](auto& r) { Put(r, 2, "   "); }, ENGINE_REQDERR, "NOMBRE"},
      {"null below a minimum of 1", [&](auto& r) { cursor_->PutField(3, r.data(), false, false, nullptr); },
       ENGINE_MINVALERR, "KM"},
      {"integer below", [&](auto& r) { Put(r, 3, std::int32_t{0}); }, ENGINE_MINVALERR, "KM"},
      {"integer at the minimum", [&](auto& r) { Put(r, 3, std::int32_t{1}); }, 0, ""},
      {"integer at the maximum", [&](auto& r) { Put(r, 3, std::int32_t{100}); }, 0, ""},
      {"integer above", [&](auto& r) { Put(r, 3, std::int32_t{101}); }, ENGINE_MAXVALERR, "KM"},
      {"date below", [&](auto& r) { Put(r, 4, EncodeDate(1999, 12, 31)); }, ENGINE_MINVALERR, "FECHA"},
      {"date above", [&](auto& r) { Put(r, 4, EncodeDate(2031, 1, 1)); }, ENGINE_MAXVALERR, "FECHA"},
      {"float below", [&](auto& r) { Put(r, 5, -1.6); }, ENGINE_MINVALERR, "PRECIO"},
      {"float at the maximum", [&](auto& r) { Put(r, 5, 1.5); }, 0, ""},
      {"bcd above", [&](auto& r) { Put(r, 6, CurrencyToBcd(2, 105100)); }, ENGINE_MAXVALERR, "IMPORTE"},
      {"time below", [&](auto& r) { Put(r, 7, EncodeTime(7, 59, 59, 999)); }, ENGINE_MINVALERR, "HORA"},
      {"time above", [&](auto& r) { Put(r, 7, EncodeTime(18, 0, 0, 1)); }, ENGINE_MAXVALERR, "HORA"},
      {"timestamp below", [&](auto& r) { Put(r, 8, MakeTimeStamp(EncodeDate(2019, 12, 31), 0)); },
       ENGINE_MINVALERR, "MOMENTO"},
      {"largeint above", [&](auto& r) { Put(r, 9, std::int64_t{5000000001}); }, ENGINE_MAXVALERR, "GRANDE"},
      {"smallint below", [&](auto& r) { Put(r, 10, std::int16_t{-11}); }, ENGINE_MINVALERR, "CORTO"},
      {"word above", [&](auto& r) { Put(r, 11, std::uint16_t{601}); }, ENGINE_MAXVALERR, "PESO"},
      {"today at a maximum of today", [&](auto& r) { Put(r, 13, today); }, 0, ""},
      {"tomorrow above it", [&](auto& r) { Put(r, 13, today + 1); }, ENGINE_MAXVALERR, "HASTA"},
      {"the first failing field ends the check",
       [&](auto& r) {
         // Both fields are out of range, but KM (3) comes before GRANDE (9), so its minimum error
         // is the one reported. The two codes differ, which makes the order visible.
         Put(r, 3, std::int32_t{0});
         Put(r, 9, std::int64_t{5000000001});
       },
       ENGINE_MINVALERR, "KM"},
  };
  for (const Case& c : cases) {
    // A fresh record for each case keeps one change from reaching the next.
    std::vector<std::uint8_t> record = ValidRecord();
    c.change(record);
    const std::vector<std::uint8_t> copy = record;
    try {
      cursor_->CheckValidity(record.data());
      // Reached only when nothing was thrown, so a case that expects an error fails here instead
      // of passing silently.
      EXPECT_EQ(c.code, 0) << c.what;
    } catch (const EEngineError& e) {
      EXPECT_EQ(e.ErrorCode(), c.code) << c.what;
      EXPECT_EQ(e.ErrorField(), c.field) << c.what;
      EXPECT_EQ(e.ErrorTable(), "CONSTANTES") << c.what;
    }
    // Runs whether or not the check threw, so a refused record must also be left as it was.
    EXPECT_EQ(record, copy) << c.what << ": the check changes nothing";
  }
}

TEST_F(CursorValidityTest, ATableWithoutConstraintsPassesAnyRecord) {
  // The table gets its own name because the fixture's cursor_ still has CONSTANTES open. A default
  // alone does not count as a constraint, and the null KM passes.
  auto cursor = Make({{.name = "KM", .type = dtInteger, .default_value = "5"}}, 0, "LIBRE");
  EXPECT_FALSE(cursor->HasConstraints());
  std::vector<std::uint8_t> record(cursor->RecordSize(), 0);
  EXPECT_NO_THROW(cursor->CheckValidity(record.data()));
}

TEST_F(CursorFieldsConstantsTest, StringLimitsCompareByTheTableCollation) {
  const std::uint16_t spanish = MakeLanguageId(0x0A, 3);
  if (!IsLocaleInstalled(MakeLocaleId(spanish, 0))) GTEST_SKIP() << "no collation for the test locale";
  // "Ñu" sorts before "O" in Spanish, after it byte by byte; lower case "b"
  // sorts after "A" in both.
  const struct {
    // The limits are "A" and "O". With language 0 the bytes decide: 0xD1 and 'b' (0x62) are both
    // above 'O' (0x4F), so both break the maximum. With the Spanish collation both fall between
    // the limits, and "0" sorts before "A" and breaks the minimum. The escape in "\xD1u" ends
    // before the u, which is not a hexadecimal digit.
    std::uint16_t language_id;
    const char* value;
    TEngineErrorCode code;
  } cases[] = {
      {spanish, "\xD1u", 0}, {0, "\xD1u", ENGINE_MAXVALERR}, {spanish, "b", 0},
      {0, "b", ENGINE_MAXVALERR}, {spanish, "0", ENGINE_MINVALERR},
  };
  int table = 0;
  for (const auto& c : cases) {
    // The language belongs to the table and is set at creation, so each case creates a table of
    // its own, TEXTO0 to TEXTO4.
    auto cursor = Make({{.name = "NOMBRE", .type = dtString, .size = 10, .min_value = "A", .max_value = "O"}},
                       c.language_id, "TEXTO" + std::to_string(table++));
    std::vector<std::uint8_t> record(cursor->RecordSize(), 0);
    cursor->PutField(2, record.data(), false, false, c.value);
    EXPECT_EQ(ErrorCodeOf([&] { cursor->CheckValidity(record.data()); }), c.code)
        << c.language_id << " " << c.value;
  }
}

}  // namespace
}  // namespace engine::cursor_testing
