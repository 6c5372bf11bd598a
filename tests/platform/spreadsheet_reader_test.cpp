// Reading workbooks made by other programs, and files that are no workbook.
#include "platform/spreadsheet/spreadsheet.h"
#include "tests/platform/spreadsheet_test_support.h"

using namespace platform::spreadsheet;
using spreadsheet_test::MinimalWorkbook;
using spreadsheet_test::TTempDir;
using spreadsheet_test::WriteZip;

namespace {

// Feeds the reader workbooks assembled from raw XML parts, and files damaged in chosen ways.
// ReadParts zips a map of part names and contents into the test's temporary folder and reads the
// result back, so a test can alter a single part before the file exists. The first two tests
// compare cells, sheet order and the active sheet with expected values. The last one runs a table
// of bad files through ReadWorkbook and checks the kind of error each one raises.
TWorkbook ReadParts(const TTempDir& dir, const std::map<std::string, std::string>& parts) {
  const QString path = dir.File(QStringLiteral("hecho.xlsx"));
  // Throws because a gtest ASSERT cannot be used in a function that returns a value; the uncaught
  // exception fails the test.
  if (!WriteZip(path, parts)) throw std::runtime_error("zip not written");
  return ReadWorkbook(path);
}

TEST(SpreadsheetReader, CellsOfAHandMadeWorkbook) {
  TTempDir dir;
  ASSERT_TRUE(dir.Valid());
  // Styles: 0 general, 1 built-in date 14, 2 custom date with quoted text,
  // 3 a number format with a quoted "d" (no date), 4 elapsed hours.
  const std::string styles =
      "<numFmts><numFmt numFmtId=\"164\" formatCode=\"dd&quot; de &quot;mmmm\"/>"
      "<numFmt numFmtId=\"165\" formatCode=\"#,##0.00&quot; d&quot;\"/>"
      "<numFmt numFmtId=\"166\" formatCode=\"[h]:mm\"/></numFmts>"
      "<cellStyleXfs><xf numFmtId=\"14\"/></cellStyleXfs>"
      "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/>"
      "<xf numFmtId=\"166\"/></cellXfs>";
  // Cells refer to these entries by index, from 0. The runs of entry 1 join to "Año " with the
  // trailing space kept, while its phonetic text is left out. In entry 2 the escape _x000D_ stands
  // for a carriage return.
  const std::string strings =
      "<si><t>camión</t></si>"
      "<si><r><t>A</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\">ño </t></r><rPh><t>PHON</t></rPh></si>"
      "<si><t>a_x000D_b</t></si>";
  // The s attribute indexes cellXfs, not the cellStyleXfs list before it; counting both would
  // shift each style by one. The third row and its cells have no references, so they take the
  // positions after the previous ones: row 3, columns 1 to 6. E2 has a date style but no value and
  // must stay empty. Formula cells give their stored result.
  const std::string sheet =
      "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" t=\"s\"><v>2</v></c></row>"
      "<row r=\"2\"><c r=\"A2\" s=\"1\"><v>39522</v></c><c r=\"B2\" s=\"2\"><v>39522.75</v></c>"
      "<c r=\"C2\" s=\"3\"><v>12.5</v></c><c r=\"D2\" s=\"4\"><v>1.5</v></c><c r=\"E2\" s=\"1\"/></row>"
      "<row><c t=\"inlineStr\"><is><t>en línea</t></is></c><c t=\"b\"><v>1</v></c><c t=\"e\"><v>#DIV/0!</v></c>"
      "<c t=\"str\"><f>A1&amp;\"x\"</f><v>camiónx</v></c><c><f>1+1</f><v>2</v></c><c t=\"d\"><v>2020-05-06T07:08:09</v></c></row>"
      "<row r=\"7\"><c r=\"AA7\"><v>-3E2</v></c></row>";
  const TWorkbook book = ReadParts(dir, MinimalWorkbook(sheet, strings, styles));
  const TSheet& s = book.ActiveSheet();
  EXPECT_EQ(s.Name(), QStringLiteral("Datos"));
  const struct {
    int row, column;
    TCell expected;
  } cases[] = {
      {1, 1, TCell::Text(QStringLiteral("camión"))},
      {1, 2, TCell::Text(QStringLiteral("Año "))},
      {1, 3, TCell::Text(QStringLiteral("a\rb"))},
      {2, 1, TCell::Date(QDate(2008, 3, 15))},
      {2, 2, TCell::DateTime(QDateTime(QDate(2008, 3, 15), QTime(18, 0), Qt::UTC))},
      {2, 3, TCell::Number(12.5)},
      {2, 4, TCell::DateTime(QDateTime(QDate(1900, 1, 1), QTime(12, 0), Qt::UTC))},
      {2, 5, TCell()},
      {3, 1, TCell::Text(QStringLiteral("en línea"))},
      {3, 2, TCell::Boolean(true)},
      {3, 3, TCell::Error(QStringLiteral("#DIV/0!"))},
      {3, 4, TCell::Text(QStringLiteral("camiónx"))},
      {3, 5, TCell::Number(2)},
      {3, 6, TCell::DateTime(QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9), Qt::UTC))},
      {7, 27, TCell::Number(-300)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(s.Cell(c.row, c.column), c.expected)
        << CellReference(c.row, c.column).toStdString() << " read \"" << s.Cell(c.row, c.column).ToText().toStdString() << "\"";
  // The counts are the highest used row and column, from AA7, not the number of row elements in
  // the XML, which is four.
  EXPECT_EQ(s.RowCount(), 7);
  EXPECT_EQ(s.ColumnCount(), 27);
}

TEST(SpreadsheetReader, Date1904AndActiveTabAreHonoured) {
  TTempDir dir;
  ASSERT_TRUE(dir.Valid());
  // Serial 0 under the 1904 system is 1 January 1904. The activeTab index starts at 0, so 1
  // selects the second sheet, which is added below.
  auto parts = MinimalWorkbook("<row r=\"1\"><c r=\"A1\" s=\"1\"><v>0</v></c></row>", {},
                               "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"22\"/></cellXfs>",
                               "<workbookPr date1904=\"1\"/><bookViews><workbookView activeTab=\"1\"/></bookViews>");
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  // Replacing zero characters inserts the text before the closing tag. If the tag were absent,
  // find would return npos and replace would throw.
  parts["xl/workbook.xml"].replace(parts["xl/workbook.xml"].find("</sheets>"), 0,
                                   "<sheet name=\"Otra\" sheetId=\"2\" r:id=\"rId9\"/>");
  // The target is relative to the xl folder and contains "..", so the reader must normalise it to
  // xl/worksheets/sheet2.xml to find the part.
  parts["xl/_rels/workbook.xml.rels"].replace(parts["xl/_rels/workbook.xml.rels"].find("</Relationships>"), 0,
                                              "<Relationship Id=\"rId9\" Type=\"" + rel +
                                                  "/worksheet\" Target=\"worksheets/../worksheets/sheet2.xml\"/>");
  parts["xl/worksheets/sheet2.xml"] =
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
      "<row r=\"2\"><c r=\"B2\"><v>5</v></c></row></sheetData></worksheet>";
  const TWorkbook book = ReadParts(dir, parts);
  ASSERT_EQ(book.Sheets().size(), 2u);
  EXPECT_EQ(book.Sheets()[0].Cell(1, 1), TCell::Date(QDate(1904, 1, 1)));
  EXPECT_EQ(book.ActiveSheet().Name(), QStringLiteral("Otra"));
  EXPECT_EQ(book.ActiveSheet().Cell(2, 2), TCell::Number(5));
}

// Two kinds of failure are kept apart: a file that cannot be opened as a workbook is
// NotSpreadsheet, while a workbook with a bad part inside is Damaged. A path with no file has its
// own kind.
TEST(SpreadsheetReader, NonWorkbooksAndDamagedFilesGiveClearErrors) {
  TTempDir dir;
  ASSERT_TRUE(dir.Valid());
  // A good workbook to damage in several ways.
  const QString good = dir.File(QStringLiteral("bueno.xlsx"));
  {
    TWorkbookWriter writer(good);
    TSheetWriter& sheet = writer.AddSheet(QStringLiteral("H"));
    for (int row = 1; row <= 200; ++row) sheet.Write(row, 1, TCell::Text(QStringLiteral("fila %1 camión").arg(row)));
    writer.Save();
  }
  const QByteArray bytes = spreadsheet_test::ReadBytes(good);
  // Makes sure the slices below fall inside the file: at 1000 bytes the inverted range would be
  // 333 to 396.
  ASSERT_GT(bytes.size(), 1000);
  // A copy, so the intact bytes stay available for the truncated case. Inverting 64 bytes in the
  // middle leaves the zip directory at the end readable, so the archive opens and the member
  // fails; cutting the file in half loses that directory, and it is no longer a zip.
  QByteArray flipped = bytes;
  // Corrupt the middle of the compressed data of the first large member.
  for (qsizetype i = bytes.size() / 3; i < bytes.size() / 3 + 64; ++i) flipped[i] = static_cast<char>(~flipped[i]);

  const auto sheetWith = [](const std::string& cells) { return MinimalWorkbook(cells); };
  // make puts the bad file at the given path and returns false if that setup fails. The
  // missing-file case returns true without writing anything.
  struct TCase {
    const char* what;
    std::function<bool(const QString&)> make;
    TSpreadsheetErrorKind kind;
  };
  // The position cases lie one step past the sheet: XFE follows the last column XFD, and row
  // 1048577 follows the last row 1048576.
  const std::vector<TCase> cases = {
      {"missing file", [](const QString&) { return true; }, TSpreadsheetErrorKind::FileNotFound},
      {"text file", [](const QString& p) { return spreadsheet_test::WriteBytes(p, "MATRICULA;FECHA\n1;2\n"); },
       TSpreadsheetErrorKind::NotSpreadsheet},
      {"empty file", [](const QString& p) { return spreadsheet_test::WriteBytes(p, QByteArray()); },
       TSpreadsheetErrorKind::NotSpreadsheet},
      {"old binary .xls header", [](const QString& p) { return spreadsheet_test::WriteBytes(p, QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(600, '\0')); },
       TSpreadsheetErrorKind::NotSpreadsheet},
      {"zip of something else", [](const QString& p) { return WriteZip(p, {{"leeme.txt", "hola"}}); },
       TSpreadsheetErrorKind::NotSpreadsheet},
      {"truncated", [&](const QString& p) { return spreadsheet_test::WriteBytes(p, bytes.left(bytes.size() / 2)); },
       TSpreadsheetErrorKind::NotSpreadsheet},
      {"corrupt member", [&](const QString& p) { return spreadsheet_test::WriteBytes(p, flipped); },
       TSpreadsheetErrorKind::Damaged},
      {"malformed sheet xml", [&](const QString& p) { return WriteZip(p, sheetWith("<row r=\"1\"><c r=\"A1\"><v>1</v></row>")); },
       TSpreadsheetErrorKind::Damaged},
      {"shared string out of range", [&](const QString& p) { return WriteZip(p, sheetWith("<row><c r=\"A1\" t=\"s\"><v>3</v></c></row>")); },
       TSpreadsheetErrorKind::Damaged},
      {"bad cell reference", [&](const QString& p) { return WriteZip(p, sheetWith("<row><c r=\"XFE1\"><v>1</v></c></row>")); },
       TSpreadsheetErrorKind::Damaged},
      {"row beyond the sheet", [&](const QString& p) { return WriteZip(p, sheetWith("<row><c r=\"A1048577\"><v>1</v></c></row>")); },
       TSpreadsheetErrorKind::Damaged},
      {"number that is no number", [&](const QString& p) { return WriteZip(p, sheetWith("<row><c r=\"A1\"><v>doce</v></c></row>")); },
       TSpreadsheetErrorKind::Damaged},
      {"missing sheet part",
       [&](const QString& p) {
         auto parts = sheetWith("");
         // The workbook still lists the sheet, so the reader meets a relationship whose part is
         // gone.
         parts.erase("xl/worksheets/sheet1.xml");
         return WriteZip(p, parts);
       },
       TSpreadsheetErrorKind::Damaged},
  };
  for (const TCase& c : cases) {
    const QString path = dir.File(QStringLiteral("caso.xlsx"));
    // The cases share one path, so what the previous one left is removed first.
    QFile::remove(path);
    ASSERT_TRUE(c.make(path)) << c.what;
    try {
      ReadWorkbook(path);
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << c.what << ": read without error";
    } catch (const ESpreadsheetError& error) {
      EXPECT_EQ(error.Kind(), c.kind) << c.what << ": " << error.what();
      EXPECT_FALSE(error.Message().isEmpty()) << c.what;
    }
  }
}

}  // namespace
