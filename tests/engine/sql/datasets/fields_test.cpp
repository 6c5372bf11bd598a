// Fields: reading and writing through the As... accessors, NULLs, rounding,
// ranges, Assign, display texts and the errors of wrong use.
#include "engine/sql/datasets/fields.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/sql/datasets/dataset_fixture.h"

namespace engine::testing {
namespace {

// Gives each test a fresh dataset with one field per type under test, already in insert state on a
// new row whose fields are still NULL. The setters therefore work without further preparation, and
// the tests read values back from the unposted row.
class FieldsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ds.FieldDefs().Add("S", TFieldType::ftString, 5);
    ds.FieldDefs().Add("I", TFieldType::ftInteger);
    ds.FieldDefs().Add("SI", TFieldType::ftSmallint);
    ds.FieldDefs().Add("F", TFieldType::ftFloat);
    ds.FieldDefs().Add("B", TFieldType::ftBoolean);
    ds.FieldDefs().Add("D", TFieldType::ftDate);
    ds.FieldDefs().Add("M", TFieldType::ftMemo);
    ds.FieldDefs().Add("G", TFieldType::ftGraphic);
    ds.FieldDefs().Add("C", TFieldType::ftCurrency);
    ds.Open();
    ds.Append();
  }
  TField& F(const char* name) { return ds.FieldByName(name); }

  // Declared before ds, the regional formats are in place when the dataset is built and outlast
  // it. The expected texts with decimal commas and day-first dates depend on them.
  TSpanishFormats formats;
  TMemoryDataSet ds;
};

TEST_F(FieldsTest, NullReadsAsZeroEmptyOrFalse) {
  for (const char* name : {"S", "I", "SI", "F", "B", "D", "M", "C"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(F(name).IsNull());
    EXPECT_EQ(F(name).AsString(), "");
  }
  EXPECT_EQ(F("I").AsInteger(), 0);
  EXPECT_EQ(F("F").AsFloat(), 0.0);
  EXPECT_EQ(F("F").AsInteger(), 0);
  EXPECT_FALSE(F("B").AsBoolean());
  EXPECT_EQ(F("D").AsDateTime(), 0.0);
}

TEST_F(FieldsTest, FloatReadAsIntegerRoundsHalfToEven) {
  // A value exactly halfway goes to the even neighbour: 0.5 gives 0, 1.5 gives 2, 2.5 gives 2 and
  // 3.5 gives 4, with negatives mirrored. Off the half the nearest integer wins, so 2.5001 gives
  // 3.
  const struct {
    double value;
    int expected;
  } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
               {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {7.0, 7}, {1e9 + 0.5, 1000000000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    F("F").SetAsFloat(c.value);
    EXPECT_EQ(F("F").AsInteger(), c.expected);
    F("I").SetAsFloat(c.value);  // stored rounded the same way
    EXPECT_EQ(F("I").AsInteger(), c.expected);
  }
}

TEST_F(FieldsTest, ConversionsBetweenKinds) {
  F("I").SetAsString(" 42 ");
  EXPECT_EQ(F("I").AsInteger(), 42);
  EXPECT_EQ(F("I").AsString(), "42");
  EXPECT_EQ(F("I").AsFloat(), 42.0);
  F("F").SetAsString("1234,5");  // the regional decimal comma
  EXPECT_DOUBLE_EQ(F("F").AsFloat(), 1234.5);
  EXPECT_EQ(F("F").AsString(), "1234,5");
  F("B").SetAsString("true");
  EXPECT_TRUE(F("B").AsBoolean());
  EXPECT_EQ(F("B").AsString(), "True");
  F("D").SetAsString("31/12/2026");
  EXPECT_EQ(F("D").AsDateTime(), EncodeDateTime(2026, 12, 31));
  EXPECT_EQ(F("D").AsString(), "31/12/2026");
  F("D").SetAsDateTime(EncodeDateTime(2026, 1, 2, 15, 30));  // a date keeps the day only
  EXPECT_EQ(F("D").AsDateTime(), EncodeDateTime(2026, 1, 2));
  // A currency field keeps four decimals, so 1.23456 is stored as 1.2346.
  F("C").SetAsFloat(1.23456);
  EXPECT_DOUBLE_EQ(F("C").AsFloat(), 1.2346);
  F("I").SetAsString("");  // an empty text clears a number
  EXPECT_TRUE(F("I").IsNull());
  F("S").SetAsString("");
  EXPECT_TRUE(F("S").IsNull());
}

TEST_F(FieldsTest, BadValuesRaiseClearErrorsAndKeepTheOldValue) {
  // Both integer fields start at 7 so that the checks after the loop can show that no refused
  // value replaced it.
  F("I").SetAsInteger(7);
  F("SI").SetAsInteger(7);
  // The type held by the TValue selects the check. Texts must parse for the field, numbers must
  // fit its range (40000 exceeds 32767), a text must fit the size (six characters against five),
  // and a boolean is refused by an integer field instead of becoming 1.
  const struct {
    const char* field;
    TValue value;
    const char* message;
  } cases[] = {
      {"I", "12x", "'12x' is not a valid integer value for field 'I'"},
      {"F", "1.2.3", "'1.2.3' is not a valid floating point value for field 'F'"},
      {"D", "32/13/2026", "'32/13/2026' is not a valid date and time for field 'D'"},
      {"B", "tal vez", "'tal vez' is not a valid boolean value for field 'B'"},
      {"SI", 40000, "40000 is not a valid value for field 'SI'. The allowed range is -32768 to 32767"},
      {"I", 3000000000.0, "3000000000 is not a valid value for field 'I'. The allowed range is -2147483648 to 2147483647"},
      {"S", "ABCDEF", "'ABCDEF' is too long for field 'S' (at most 5 characters)"},
      {"I", true, "Cannot access field 'I' as type Boolean"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(DatabaseErrorOf([&] { F(c.field).SetValue(c.value); }), c.message);
  }
  EXPECT_EQ(F("I").AsInteger(), 7);
  EXPECT_EQ(F("SI").AsInteger(), 7);
  EXPECT_TRUE(F("S").IsNull());
}

TEST_F(FieldsTest, AssignCopiesValueAndNullAndCutsTexts) {
  TMemoryDataSet source;
  source.FieldDefs().Add("LONG", TFieldType::ftString, 20);
  source.FieldDefs().Add("PIC", TFieldType::ftGraphic);
  source.FieldDefs().Add("N", TFieldType::ftFloat);
  source.Open();
  // The explicit length is needed because the data contains a zero byte, where a plain C string
  // would end.
  const std::string picture("\x89PNG\0\x01\xff", 7);
  source.AppendRecord({"ABCDEFGHIJ", picture, TValue()});

  F("I").SetAsInteger(5);
  // Assign cuts a text that is too long to the field's five characters, whereas SetValue raises an
  // error for one.
  F("S").Assign(source.FieldByName("LONG"));
  EXPECT_EQ(F("S").AsString(), "ABCDE");
  F("G").Assign(source.FieldByName("PIC"));
  EXPECT_EQ(F("G").AsString(), picture);
  F("I").Assign(source.FieldByName("N"));
  EXPECT_TRUE(F("I").IsNull());
}

TEST_F(FieldsTest, WritingOutsideEditOrInsertRaises) {
  // Cancel ends the insert begun in SetUp, so the first write meets a browsing dataset and the
  // second a closed one. Both give the same message.
  ds.Cancel();
  EXPECT_EQ(DatabaseErrorOf([&] { F("I").SetAsInteger(1); }), "Table is not in edit or insert mode.");
  ds.Close();
  EXPECT_EQ(DatabaseErrorOf([&] { F("S").SetAsString("x"); }), "Table is not in edit or insert mode.");
  EXPECT_EQ(F("S").AsString(), "");  // a closed dataset reads NULL
}

TEST_F(FieldsTest, FieldNamesIgnoreCaseAndUnknownNamesRaise) {
  EXPECT_EQ(&ds.FieldByName("si"), &F("SI"));
  EXPECT_EQ(ds.FindField("nada"), nullptr);
  EXPECT_EQ(DatabaseErrorOf([&] { ds.FieldByName("Nada"); }), "Field 'Nada' not found");
  // Fields counts from 0 and FieldNo from 1, so the second field defined has index 1 and number 2.
  EXPECT_EQ(&ds.Fields(1), &F("I"));
  EXPECT_EQ(ds.Fields(1).FieldNo(), 2);
}

TEST_F(FieldsTest, ReadOnlyFieldRefusesWrites) {
  // The dataset is still in insert state, so the refusal comes from the field's own flag and has
  // its own message.
  F("I").SetReadOnly(true);
  EXPECT_EQ(DatabaseErrorOf([&] { F("I").SetAsInteger(1); }), "Field 'I' cannot be modified");
}

TEST_F(FieldsTest, DisplayTextFollowsDisplayFormat) {
  // In the pattern the comma stands for grouping and the point for the decimals, whatever the
  // region. The output uses the regional signs, so 1234567.891 shows as 1.234.567,89, while Text
  // ignores the pattern and keeps the third decimal.
  F("F").SetDisplayFormat("#,##0.00");
  F("F").SetAsFloat(1234567.891);
  EXPECT_EQ(F("F").DisplayText(), "1.234.567,89");
  EXPECT_EQ(F("F").Text(), "1234567,891");
  F("F").SetAsFloat(-0.005);
  EXPECT_EQ(F("F").DisplayText(), "-0,01");
  F("D").SetDisplayFormat("dd-mm-yy");
  F("D").SetAsDateTime(EncodeDateTime(2026, 3, 4));
  EXPECT_EQ(F("D").DisplayText(), "04-03-26");
  // The semicolon separates the text for true from the text for false, so false shows the second
  // one.
  F("B").SetDisplayFormat("S\xed;No");
  F("B").SetAsBoolean(false);
  EXPECT_EQ(F("B").DisplayText(), "No");
  F("I").SetDisplayLabel("Kil\xf3metros");
  EXPECT_EQ(F("I").DisplayLabel(), "Kil\xf3metros");
  EXPECT_EQ(F("S").DisplayLabel(), "S");
  EXPECT_EQ(F("S").DisplayWidth(), 5);
  EXPECT_EQ(F("I").Alignment(), TAlignment::taRightJustify);
}

}  // namespace
}  // namespace engine::testing
