// A BCD column of a SELECT is copied into the result as its bytes where its
// value already has the column's places; any other value must still be
// stored as storing the value converts it (rescaled, rounded half away from
// zero), and NULL, zero and malformed values as storing them leaves them.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/maintenance/create_table.h"
#include "engine/files/text/bcd.h"
#include "engine/sql/executor.h"
#include "engine/sql/executor_internal.h"
#include "engine/sql/statement.h"
#include "tests/engine/sql/sql_database_fixture.h"

namespace engine::result_bcd_copy_test {
namespace {

class ResultBcdCopyTest : public sql_testing::TSqlDatabaseTest {
 protected:
  ResultBcdCopyTest() : TSqlDatabaseTest("result_bcd_copy") {}
};

// The BCD of a text, or a hand-made malformed one (a nibble above 9).
TBcd BcdOf(const std::string& text) {
  if (text != "malformed") return TextToBcd(text);
  TBcd bcd;
  bcd.Precision = 4;
  bcd.SignSpecialPlaces = 2;
  bcd.Fraction[0] = 0x1F;
  return bcd;
}

TEST_F(ResultBcdCopyTest, ResultBytesAreWhatStoringTheValueGives) {
  const std::vector<std::string> texts = {"12.34", "1.5", "7", "-0.125", "0.005", "-3.00", "0", "",
                                          "123456789012.99", "malformed"};
  {
    TDataCursor create(*database_);
    create.SetTableName("IMPORTES");
    create.SetExclusive(true);
    TCreateTableParams params;
    params.overwrite = true;
    params.fields = {MakeFieldDesc(1, "CODIGO", dtInteger), MakeFieldDesc(2, "IMPORTE", dtBcd, 0, stNone, 2)};
    CreateTable(create, params);
  }
  TDataCursor table(*database_);
  table.SetTableName("IMPORTES");
  table.Open();
  std::vector<std::uint8_t> record(table.RecordSize(), 0);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    table.InitRecord(record.data());
    const std::int32_t codigo = static_cast<std::int32_t>(i + 1);
    table.PutField(1, record.data(), false, false, &codigo);
    // The bytes as the program wrote them, whatever their places.
    const TBcd bcd = texts[i].empty() ? TBcd{} : BcdOf(texts[i]);
    table.PutField(2, record.data(), false, false, texts[i].empty() ? nullptr : &bcd);
    table.AppendRecord(record.data(), false);
  }

  // Read whole and through a seek (the primary index is none: a walk).
  for (const char* text : {"Select Codigo, Importe From IMPORTES", "Select * From IMPORTES Where Codigo >= 1"}) {
    SCOPED_TRACE(text);
    TSqlStatement select;
    select.SetText(text);
    const TSqlOutcome outcome = ExecuteStatement(select, *database_);
    TDataCursor& out = outcome.result->Cursor();
    std::vector<std::uint8_t> row(out.RecordSize(), 0);
    std::vector<std::uint8_t> stored(out.RecordSize(), 0);
    out.SetToBegin();
    std::size_t count = 0;
    while (out.GetNextRecord(row.data()) == 0) {
      std::int32_t codigo = 0;
      bool is_null = true;
      out.GetField(1, row.data(), is_null, &codigo);
      ASSERT_GE(codigo, 1);
      const std::string& source = texts[static_cast<std::size_t>(codigo - 1)];
      SCOPED_TRACE(source);
      ++count;
      // The reference: the source value as a token, stored into the column.
      TExpTokenPtr value = NewExpToken();
      value->Kind = ekConstant;
      if (source.empty()) {
        value->DataType = dtBcd;
        value->SetNullValue();
      } else {
        const TBcd bcd = BcdOf(source);
        value->SetValueBytes(dtBcd, &bcd, sizeof bcd);
      }
      out.InitRecord(stored.data());
      sql_detail::StoreValue(out, 2, stored.data(), *value);
      std::array<std::uint8_t, 256> expected{};
      std::array<std::uint8_t, 256> actual{};
      bool expected_null = true;
      bool actual_null = true;
      out.GetField(2, stored.data(), expected_null, expected.data());
      out.GetField(2, row.data(), actual_null, actual.data());
      EXPECT_EQ(actual_null, expected_null);
      EXPECT_EQ(std::memcmp(actual.data(), expected.data(), sizeof(TBcd)), 0);
    }
    EXPECT_EQ(count, texts.size());
  }
}

}  // namespace
}  // namespace engine::result_bcd_copy_test
