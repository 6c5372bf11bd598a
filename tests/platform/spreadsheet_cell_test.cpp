// Cell conversions under Spanish settings, date formats and names.
#include "platform/spreadsheet/reader_internal.h"
#include "platform/spreadsheet/spreadsheet.h"

#include <gtest/gtest.h>

using namespace platform::spreadsheet;

namespace {

// Checks the conversions between cell values and Spanish text, the recognition of date formats,
// serial days, and the naming of cells, sheets and files. Most tests walk a table of inputs and
// expected results, with std::nullopt for input that must be refused rather than guessed at. No
// workbook is read or written here; the functions are called directly. The failure messages carry
// the input, which tells the table rows apart.
TEST(SpreadsheetCell, SpanishNumbers) {
  // A single dot before exactly three digits groups thousands, so "1.234" is 1234 while "1.5" is
  // 1.5; "0.250" stays 0.25 because no grouped number starts with 0. With both signs present the
  // last one is the decimal sign. Groups of the wrong length, as in "12.34.5", are refused.
  const struct {
    const char* text;
    std::optional<double> expected;
  } cases[] = {
      {"12", 12},          {"12,5", 12.5},       {"-0,25", -0.25},      {"1.234", 1234},
      {"1.234,56", 1234.56}, {"1.234.567", 1234567}, {"1,234.5", 1234.5}, {"1.5", 1.5},
      {"0.250", 0.25},     {" 7 ", 7},           {",5", 0.5},           {"+3", 3},
      {"", std::nullopt},  {"abc", std::nullopt}, {"1,2,3", std::nullopt}, {"12.34.5", std::nullopt},
      {"1.23,4.5", std::nullopt}, {"1e5", std::nullopt}, {"-", std::nullopt}, {"12 km", std::nullopt},
      {"1.2345,6", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseSpanishNumber(QString::fromUtf8(c.text)), c.expected) << '"' << c.text << '"';
  }
}

TEST(SpreadsheetCell, SpanishDates) {
  // Day comes before month, and a two-digit year such as 08 means 2008. Impossible dates give
  // nothing instead of rolling over to the next month. UTC keeps the results free of the machine's
  // time zone.
  const struct {
    const char* text;
    std::optional<QDateTime> expected;
  } cases[] = {
      {"15/03/2008", QDateTime(QDate(2008, 3, 15), QTime(0, 0), Qt::UTC)},
      {"5/3/2008", QDateTime(QDate(2008, 3, 5), QTime(0, 0), Qt::UTC)},
      {"05-03-08", QDateTime(QDate(2008, 3, 5), QTime(0, 0), Qt::UTC)},
      {"29/02/2024 10:30", QDateTime(QDate(2024, 2, 29), QTime(10, 30), Qt::UTC)},
      {"2008-03-15", QDateTime(QDate(2008, 3, 15), QTime(0, 0), Qt::UTC)},
      {"31/02/2008", std::nullopt},
      {"29/02/2023", std::nullopt},
      {"15/13/2008", std::nullopt},
      {"15/03/2008 25:00", std::nullopt},
      {"marzo", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseSpanishDateTime(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(SpreadsheetCell, ConversionsByKind) {
  const TCell date = TCell::Date(QDate(2008, 3, 15));
  EXPECT_EQ(date.ToText(), QStringLiteral("15/03/2008"));
  EXPECT_EQ(date.ToDate(), QDate(2008, 3, 15));
  EXPECT_EQ(date.ToDecimal(), std::nullopt);
  EXPECT_EQ(TCell::Number(1234.5).ToText(), QStringLiteral("1234,5"));
  EXPECT_EQ(TCell::Number(42).ToText(), QStringLiteral("42"));
  EXPECT_EQ(TCell::Number(42).ToInteger(), 42);
  EXPECT_EQ(TCell::Number(42.5).ToInteger(), std::nullopt);
  // The range has to be checked before converting, because C++ leaves the cast of an oversized
  // double undefined.
  EXPECT_EQ(TCell::Number(1e300).ToInteger(), std::nullopt);
  EXPECT_EQ(TCell::Text(QStringLiteral("1.234,00")).ToInteger(), 1234);
  EXPECT_EQ(TCell::Text(QStringLiteral("12,5")).ToDecimal(), 12.5);
  // 39522 is the serial day of 15/03/2008, but only a cell of the date kind counts as a date.
  EXPECT_EQ(TCell::Number(39522).ToDate(), std::nullopt) << "a plain number is no date";
  EXPECT_EQ(TCell().ToDecimal(), std::nullopt) << "an empty cell is no number";
  EXPECT_TRUE(TCell::Text(QStringLiteral("  ")).IsBlank());
  EXPECT_FALSE(TCell::Number(0).IsBlank());
  EXPECT_FALSE(TCell::Text(QStringLiteral("7")) == TCell::Number(7));
}

TEST(SpreadsheetCell, RequireNamesTheCell) {
  try {
    // Column 28 is 26 + 2, hence AB, and the message must name the cell as AB5 along with the
    // rejected text.
    RequireInteger(TCell::Text(QStringLiteral("doce")), 5, 28);
    ADD_FAILURE() << "no error";
  } catch (const ESpreadsheetError& error) {
    EXPECT_EQ(error.Kind(), TSpreadsheetErrorKind::InvalidValue);
    EXPECT_TRUE(error.Message().contains(QStringLiteral("AB5"))) << error.what();
    EXPECT_TRUE(error.Message().contains(QStringLiteral("doce"))) << error.what();
  }
  EXPECT_THROW(RequireDate(TCell(), 2, 1), ESpreadsheetError);
  EXPECT_THROW(RequireDecimal(TCell::Boolean(true), 2, 7), ESpreadsheetError);
  EXPECT_EQ(RequireDate(TCell::Text(QStringLiteral("01/02/2003")), 2, 1), QDate(2003, 2, 1));
  EXPECT_DOUBLE_EQ(RequireDecimal(TCell::Text(QStringLiteral("30,75")), 2, 8), 30.75);
}

// Column letters count in base 26 without a zero: 26 is Z, 27 is AA, 702 = 26 * 26 + 26 is ZZ, and
// 703 needs a third letter.
TEST(SpreadsheetCell, References) {
  const struct {
    int row, column;
    const char* text;
  } cases[] = {{1, 1, "A1"}, {2, 26, "Z2"}, {3, 27, "AA3"}, {4, 702, "ZZ4"}, {5, 703, "AAA5"}, {1048576, 16384, "XFD1048576"}};
  for (const auto& c : cases) EXPECT_EQ(CellReference(c.row, c.column), QString::fromLatin1(c.text));
}

// Date letters count only outside quotes, escapes and bracketed parts, so the d in [Red], \d or
// "días" makes no date. The bracketed elapsed hours [h] are the exception.
TEST(SpreadsheetCell, DateFormatCodes) {
  const struct {
    const char* code;
    bool date;
  } cases[] = {
      {"dd/mm/yyyy", true}, {"d-mmm-yy", true}, {"h:mm AM/PM", true}, {"[h]:mm:ss", true},
      {"[$-C0A]dddd, d\" de \"mmmm", true}, {"General", false}, {"0.00", false}, {"#,##0.00 \"días\"", false},
      {"0.00E+00", false}, {"[Red]#,##0", false}, {"\\d0", false}, {"0_);[Red](0)", false}, {"#,##0;\"dd\"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(detail::IsDateFormatCode(QString::fromUtf8(c.code)), c.date) << c.code;
  EXPECT_TRUE(detail::IsBuiltInDateFormat(14));
  EXPECT_FALSE(detail::IsBuiltInDateFormat(4));
}

// Serial 60 stands for 29 February 1900, a day that never existed, so 59 and 61 are consecutive
// real days. A fraction within a millisecond of midnight rounds up to the next day. In the 1904
// system day 0 is 1 January 1904.
TEST(SpreadsheetCell, SerialDays) {
  const struct {
    double serial;
    bool date1904;
    std::optional<QDateTime> expected;
  } cases[] = {
      {1, false, QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC)},
      {59, false, QDateTime(QDate(1900, 2, 28), QTime(0, 0), Qt::UTC)},
      {61, false, QDateTime(QDate(1900, 3, 1), QTime(0, 0), Qt::UTC)},
      {39522.5, false, QDateTime(QDate(2008, 3, 15), QTime(12, 0), Qt::UTC)},
      {39522.999999999, false, QDateTime(QDate(2008, 3, 16), QTime(0, 0), Qt::UTC)},
      {2958465, false, QDateTime(QDate(9999, 12, 31), QTime(0, 0), Qt::UTC)},
      {1, true, QDateTime(QDate(1904, 1, 2), QTime(0, 0), Qt::UTC)},
      {-1, false, std::nullopt},
      {2958466, false, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(detail::SerialToDateTime(c.serial, c.date1904), c.expected) << c.serial;
}

// Forbidden characters become underscores, a leading quote is dropped, and an empty name falls
// back to Hoja1. The limit is 31 characters, not bytes, as the ñ case shows.
TEST(SpreadsheetCell, SheetAndFileNames) {
  const struct {
    const char* path;
    const char* sheet;
  } sheets[] = {
      {"/datos/Combustible.xlsx", "Combustible.xlsx"},
      {"/datos/a[1]:b*?.xlsx", "a_1__b__.xlsx"},
      {"/datos/'cita'.xls", "cita'.xls"},
      {"/datos/Un nombre de archivo muy largo para una hoja.xlsx", "Un nombre de archivo muy largo "},
      {"/datos/", "Hoja1"},
  };
  for (const auto& c : sheets) EXPECT_EQ(SheetNameFromFileName(QString::fromUtf8(c.path)), QString::fromUtf8(c.sheet)) << c.path;
  EXPECT_EQ(SheetNameFromFileName(QString(40, QChar(u'ñ'))).size(), 31);
  // Only .xls, in either case, is replaced; another extension is kept and .xlsx is added after it.
  const struct {
    const char* in;
    const char* out;
  } files[] = {{"/d/a.xls", "/d/a.xlsx"}, {"/d/a.XLS", "/d/a.xlsx"}, {"/d/a.xlsx", "/d/a.xlsx"}, {"/d/a", "/d/a.xlsx"},
               {"/d/a.csv", "/d/a.csv.xlsx"}};
  for (const auto& c : files) EXPECT_EQ(XlsxFileName(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

}  // namespace
