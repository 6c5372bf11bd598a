// Writing workbooks and reading them back cell by cell.
#include "platform/spreadsheet/spreadsheet.h"
#include "tests/platform/spreadsheet_test_support.h"
#include "tests/platform/heap_in_use.h"

#include <QProcess>
#include <QStandardPaths>

using namespace platform::spreadsheet;
using spreadsheet_test::TTempDir;

namespace {

// Writes workbooks with the library's own writer and exporters, then reads them back and compares
// them cell by cell. The tests go from free cell writing over typed row export to the writer's
// limits and the handing of a finished file to an opener. Where reading back would not show
// enough, they look at the raw zip parts, the folder's contents or the heap. Files live in a
// temporary folder per test, and a writer must be saved before its file is read.
struct TWritten {
  int row;
  int column;
  TCell cell;
};

// Every kind of cell, with Spanish letters and edge values.
std::vector<TWritten> SampleCells() {
  // The text "_x0041_" must be escaped on writing, or reading would turn it into "A". The literal
  // after \x01 is split because the c of "char" would otherwise be taken as another hex digit.
  // 1e15 + 1 needs 16 significant digits to survive. The cell at row 40, column 30 leaves a wide
  // gap and sets the sheet's extent.
  return {
      {1, 1, TCell::Text(QStringLiteral("camión"))},
      {1, 2, TCell::Text(QStringLiteral("Año"))},
      {1, 3, TCell::Text(QStringLiteral("Línea 1\nLínea 2\tcon tabulador"))},
      {1, 4, TCell::Text(QStringLiteral("control\x01" "char _x0041_ literal"))},
      {2, 1, TCell::Number(1234.5)},
      {2, 2, TCell::Number(-0.125)},
      {2, 3, TCell::Number(0)},
      {2, 4, TCell::Number(1e15 + 1)},
      {3, 1, TCell::Date(QDate(2008, 3, 15))},
      {3, 2, TCell::Date(QDate(1900, 3, 1))},
      {3, 3, TCell::DateTime(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58), Qt::UTC))},
      {3, 4, TCell::Date(QDate(9999, 12, 31))},
      {4, 1, TCell::Boolean(true)},
      {4, 2, TCell::Boolean(false)},
      {40, 30, TCell::Text(QStringLiteral("lejos €"))},
  };
}

TEST(SpreadsheetRoundTrip, TypedCellsSurviveOnSeveralSheets) {
  TTempDir dir;
  ASSERT_TRUE(dir.Valid());
  const QString path = dir.File(QStringLiteral("Año camión.xlsx"));
  const std::vector<TWritten> cells = SampleCells();
  {
    TWorkbookWriter writer(path);
    TSheetWriter& first = writer.AddSheet(QStringLiteral("Vehículos"));
    for (const TWritten& w : cells) first.Write(w.row, w.column, w.cell);
    TSheetWriter& second = writer.AddSheet(QStringLiteral("Segunda"));
    TCellStyle style;
    style.numberFormat = QStringLiteral("0.000");
    second.Write(2, 2, TCell::Number(7), style);
    // The same style variable is changed after its first use, so the writer must have kept the
    // earlier format: cell B2 has to come back as the number 7, not as a date.
    style.numberFormat = QStringLiteral("d \"de\" mmmm yyyy");
    second.Write(3, 1, TCell::Date(QDate(2001, 1, 2)), style);
    writer.Save();
  }
  const TWorkbook book = ReadWorkbook(path);
  ASSERT_EQ(book.Sheets().size(), 2u);
  const TSheet& sheet = book.Sheets()[0];
  EXPECT_EQ(sheet.Name(), QStringLiteral("Vehículos"));
  // Compares addresses: the active sheet must be the first element itself, not an equal copy.
  EXPECT_EQ(&book.ActiveSheet(), &sheet);
  for (const TWritten& w : cells)
    EXPECT_EQ(sheet.Cell(w.row, w.column), w.cell)
        << CellReference(w.row, w.column).toStdString() << " read " << sheet.Cell(w.row, w.column).ToText().toStdString();
  EXPECT_EQ(sheet.RowCount(), 40);
  EXPECT_EQ(sheet.ColumnCount(), 30);
  EXPECT_TRUE(sheet.Cell(5, 1).IsEmpty());
  // The sheet was added as "Segunda", so the lookup has to ignore case.
  const TSheet* second = book.FindSheet(QStringLiteral("SEGUNDA"));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Cell(2, 2), TCell::Number(7));
  EXPECT_EQ(second->Cell(3, 1), TCell::Date(QDate(2001, 1, 2)));
}

// Lets an independent zip implementation check the file, since the library's reader could share a
// mistake with its writer.
TEST(SpreadsheetRoundTrip, ContainerOpensWithPythonZipfile) {
  const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
  if (python.isEmpty()) GTEST_SKIP() << "python3 not found: container check skipped";
  TTempDir dir;
  ASSERT_TRUE(dir.Valid());
  const QString path = dir.File(QStringLiteral("comprobación.xlsx"));
  TVectorRowSource source({{QStringLiteral("MATRÍCULA")}, {QStringLiteral("FECHA"), TColumnKind::Date}},
                          {{TCell::Text(QStringLiteral("camión 1")), TCell::Date(QDate(2010, 5, 6))}});
  ASSERT_EQ(ExportRows(path, source), 1);
  QProcess process;
  // testzip reads the members and returns the name of the first one with a bad checksum, or None.
  // A failed assert or sys.exit with a text ends Python with a nonzero code, which the test checks
  // below.
  process.start(python, {QStringLiteral("-c"),
                         QStringLiteral("import sys, zipfile\n"
                                        "z = zipfile.ZipFile(sys.argv[1])\n"
                                        "bad = z.testzip()\n"
                                        "if bad: sys.exit('bad member ' + bad)\n"
                                        "names = z.namelist()\n"
                                        "for n in ('[Content_Types].xml', 'xl/workbook.xml', 'xl/worksheets/sheet1.xml'):\n"
                                        "    assert n in names, n\n"
                                        "# rows are written one by one: their texts are in the sheet itself\n"
                                        "assert 'cami\\u00f3n 1' in z.read('xl/worksheets/sheet1.xml').decode('utf-8')\n"
                                        "print(len(names))\n"),
                         path});
  ASSERT_TRUE(process.waitForFinished(30000)) << "python3 did not finish";
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  // The script prints the number of members. Output that is no number converts to 0 and fails here
  // too.
  EXPECT_GT(process.readAllStandardOutput().trimmed().toInt(), 3);
}

// A row source that counts how far it was read.
class TCountingSource final : public IRowSource {
 public:
  TCountingSource(std::vector<TExportColumn> columns, std::vector<std::vector<TCell>> rows)
      : inner_(std::move(columns), std::move(rows)) {}
  std::vector<TExportColumn> Columns() const override { return inner_.Columns(); }
  // Counts delivered rows only; the final call that reports the end adds nothing.
  bool Fetch(std::vector<TCell>& row) override {
    const bool more = inner_.Fetch(row);
    if (more) ++fetched;
    return more;
  }
  int fetched = 0;

 private:
  TVectorRowSource inner_;
};

// The tests rely on this order: column 5 is of the kind whose values are not written, and column 6
// has a number format of its own.
std::vector<TExportColumn> FuelColumns() {
  return {
      {QStringLiteral("MATRICULA"), TColumnKind::Text},
      {QStringLiteral("FECHA"), TColumnKind::Date},
      {QStringLiteral("KM ACTUAL"), TColumnKind::Integer},
      {QStringLiteral("PRECIO"), TColumnKind::Float},
      {QStringLiteral("COMBUS PROPIO"), TColumnKind::Other},
      {QStringLiteral("RECORRIDO"), TColumnKind::Integer, TAlign::General, QStringLiteral("#,##0")},
  };
}

TEST(SpreadsheetExport, HeaderThenTypedRowsAndProgressPerRow) {
  TTempDir dir;
  ASSERT_TRUE(dir.Valid());
  const QString path = dir.File(QStringLiteral("Combustible Año.xlsx"));
  const std::vector<std::vector<TCell>> rows = {
      {TCell::Text(QStringLiteral("1234-ABC")), TCell::Date(QDate(2008, 1, 31)), TCell::Number(123456),
       TCell::Number(1.239), TCell::Text(QStringLiteral("SI")), TCell::Number(500)},
      // Absent values: no date (30/12/1899), empty numbers and text.
      {TCell::Text(QStringLiteral("camión grúa")), TCell::Date(QDate(1899, 12, 30)), TCell(), TCell(), TCell(),
       TCell::Text(QStringLiteral("1.234"))},
  };
  TCountingSource source(FuelColumns(), rows);
  int progress = 0;
  TExportOptions options;
  // Runs once per data row; the header does not count, so two rows give 2.
  options.onRowWritten = [&] { ++progress; };
  EXPECT_EQ(ExportRows(path, source, options), 2);
  EXPECT_EQ(progress, 2);
  EXPECT_EQ(source.fetched, 2);

  const TWorkbook book = ReadWorkbook(path);
  ASSERT_EQ(book.Sheets().size(), 1u);
  const TSheet& sheet = book.ActiveSheet();
  // Without a sheet name in the options, the sheet takes the file name, extension included.
  EXPECT_EQ(sheet.Name(), QStringLiteral("Combustible Año.xlsx"));
  const std::vector<TExportColumn> columns = FuelColumns();
  // Titles fill row 1 and columns count from 1, so data row n is found in sheet row n + 1.
  for (std::size_t i = 0; i < columns.size(); ++i)
    EXPECT_EQ(sheet.Cell(1, static_cast<int>(i) + 1), TCell::Text(columns[i].title));
  EXPECT_EQ(sheet.Cell(2, 1), TCell::Text(QStringLiteral("1234-ABC")));
  EXPECT_EQ(sheet.Cell(2, 2), TCell::Date(QDate(2008, 1, 31)));
  EXPECT_EQ(sheet.Cell(2, 3), TCell::Number(123456));
  EXPECT_EQ(sheet.Cell(2, 4), TCell::Number(1.239));
  EXPECT_TRUE(sheet.Cell(2, 5).IsEmpty()) << "Other columns write nothing";
  EXPECT_EQ(sheet.Cell(2, 6), TCell::Number(500));
  EXPECT_EQ(sheet.Cell(3, 1), TCell::Text(QStringLiteral("camión grúa")));
  // Covers the 30/12/1899 date and the empty values of the second row, which must leave no cell
  // content behind.
  for (int column = 2; column <= 5; ++column) EXPECT_TRUE(sheet.Cell(3, column).IsEmpty()) << column;
  EXPECT_EQ(sheet.Cell(3, 6), TCell::Number(1234)) << "Spanish text number in a numeric column";
  EXPECT_EQ(sheet.RowCount(), 3);
}

// Checks the XML inside the zip directly, as formats, colours and widths do not show in the cell
// values.
TEST(SpreadsheetExport, HeaderStyleAndColumnWidthsAreInTheFile) {
  TTempDir dir;
  ASSERT_TRUE(dir.Valid());
  const QString path = dir.File(QStringLiteral("estilos.xlsx"));
  const QString longText = QStringLiteral("Conductor con un nombre bastante largo");
  TVectorRowSource source({{QStringLiteral("A")}, {QStringLiteral("IMPORTE"), TColumnKind::Float}},
                          {{TCell::Text(longText), TCell::Number(1234567.891)}});
  ASSERT_EQ(ExportRows(path, source), 1);
  int error = 0;
  zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
  ASSERT_NE(archive, nullptr);
  // Returns empty bytes for a part that is not there, so the checks below fail with a message
  // instead of using a null handle.
  auto read = [&](const char* name) {
    QByteArray bytes;
    zip_file_t* file = zip_fopen(archive, name, 0);
    if (file == nullptr) return bytes;
    char buffer[4096];
    for (zip_int64_t got; (got = zip_fread(file, buffer, sizeof buffer)) > 0;) bytes.append(buffer, got);
    zip_fclose(file);
    return bytes;
  };
  const QByteArray styles = read("xl/styles.xml");
  const QByteArray sheet = read("xl/worksheets/sheet1.xml");
  // Closes the archive without writing anything back; the parts are already copied.
  zip_discard(archive);
  EXPECT_TRUE(styles.contains("#,##0.00")) << styles.toStdString();
  EXPECT_TRUE(styles.contains("FFFFFFFF")) << "white header letters";
  EXPECT_TRUE(styles.contains("FF808080")) << "grey header fill";
  EXPECT_TRUE(styles.contains("<b/>"));
  EXPECT_TRUE(sheet.contains("<pageSetup orientation=\"portrait\"")) << sheet.toStdString();
  // Column A fits the long text (plus margin), column B the shown amount "1.234.567,89".
  const QByteArray widthA = QByteArray::number(longText.size() + 2);
  EXPECT_TRUE(sheet.contains("min=\"1\" max=\"1\" width=\"" + widthA)) << sheet.toStdString();
  // "1.234.567,89" has 12 characters, plus 2 makes 14. Measuring the raw 1234567.891 would give
  // 13.
  EXPECT_TRUE(sheet.contains("min=\"2\" max=\"2\" width=\"14")) << sheet.toStdString();
}

// Whatever goes wrong during an export, the previous file must keep its bytes and no scratch file
// may remain. The new content can therefore take the target's place only once it is complete.
TEST(SpreadsheetExport, FailureKeepsTheOldFileAndLeavesNoLeftovers) {
  TTempDir dir;
  ASSERT_TRUE(dir.Valid());
  const QString path = dir.File(QStringLiteral("previo.xlsx"));
  ASSERT_TRUE(spreadsheet_test::WriteBytes(path, "contenido anterior"));
  struct TCase {
    const char* what;
    std::vector<TExportColumn> columns;
    std::vector<std::vector<TCell>> rows;
    TSpreadsheetErrorKind kind;
  };
  // The first row has one cell for six columns. The long text is one character over the 32767 a
  // cell can hold.
  const std::vector<TCase> cases = {
      {"row shorter than the columns", FuelColumns(), {{TCell::Text(QStringLiteral("x"))}},
       TSpreadsheetErrorKind::InvalidArgument},
      {"text in a numeric column", {{QStringLiteral("KM"), TColumnKind::Integer}}, {{TCell::Text(QStringLiteral("mil"))}},
       TSpreadsheetErrorKind::InvalidValue},
      {"text too long for a cell", {{QStringLiteral("T")}}, {{TCell::Text(QString(32768, QLatin1Char('x')))}},
       TSpreadsheetErrorKind::InvalidArgument},
      {"no columns", {}, {}, TSpreadsheetErrorKind::InvalidArgument},
  };
  for (const TCase& c : cases) {
    TVectorRowSource source(c.columns, c.rows);
    try {
      ExportRows(path, source);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const ESpreadsheetError& error) {
      EXPECT_EQ(error.Kind(), c.kind) << c.what << ": " << error.what();
    }
    EXPECT_EQ(spreadsheet_test::ReadBytes(path), QByteArray("contenido anterior")) << c.what;
    EXPECT_EQ(dir.Entries(), QStringList{QStringLiteral("previo.xlsx")}) << c.what;
  }
}

TEST(SpreadsheetExport, RowsGoToTheFileAsTheyComeAndMemoryStaysFlat) {
  TTempDir dir;
  ASSERT_TRUE(dir.Valid());
  const QString path = dir.File(QStringLiteral("largo.xlsx"));
  const std::vector<TExportColumn> columns = {{QStringLiteral("MATRICULA")},
                                              {QStringLiteral("IMPORTE"), TColumnKind::Float},
                                              {QStringLiteral("FECHA"), TColumnKind::Date},
                                              {QStringLiteral("NOTA")}};
  const auto row = [](int i) {
    return std::vector<TCell>{TCell::Text(QStringLiteral("M-%1").arg(i)), TCell::Number(i * 1.25),
                              TCell::Date(QDate(2026, 1, 1).addDays(i % 365)),
                              TCell::Text(QStringLiteral("nota de la fila %1").arg(i))};
  };
  // The baseline is taken after 1000 rows, when buffers and other one-time allocations already
  // exist. Measuring from the start would count them as growth.
  constexpr int kFirst = 1000;
  constexpr int kRows = 10000;
  std::size_t after_first = 0;
  std::size_t after_all = 0;
  {
    TRowExporter exporter(path, columns);
    for (int i = 1; i <= kRows; ++i) {
      exporter.Add(row(i));
      if (i == kFirst) after_first = platform_test::HeapInUse();
    }
    // Measured while the exporter is alive and before Save, when rows held back in memory would
    // still show.
    after_all = platform_test::HeapInUse();
    EXPECT_EQ(exporter.Save(), kRows);
  }
  // 9,000 more rows of four cells (about 1.5 MB held when every cell waits
  // in memory for the save) leave the heap where it was.
  EXPECT_LT(after_all, after_first + 256 * 1024) << after_first << " -> " << after_all;
  // Copies the sheet, because the workbook is a temporary that is gone after this statement.
  const TSheet sheet = ReadWorkbook(path).ActiveSheet();
  ASSERT_EQ(sheet.RowCount(), kRows + 1);
  EXPECT_EQ(sheet.Cell(1, 2), TCell::Text(QStringLiteral("IMPORTE")));
  // The header shifts the rows by one, so row 10001 holds item 10000, with the amount 12500.
  EXPECT_EQ(sheet.Cell(kRows + 1, 1), TCell::Text(QStringLiteral("M-%1").arg(kRows)));
  EXPECT_EQ(sheet.Cell(kRows + 1, 2), TCell::Number(kRows * 1.25));
  EXPECT_EQ(sheet.Cell(2, 4), TCell::Text(QStringLiteral("nota de la fila 1")));
  EXPECT_EQ(dir.Entries(), QStringList{QStringLiteral("largo.xlsx")}) << "no scratch file left";
}

// Within the current row, cells may come in any column order and later rows may be skipped to.
// Once row 3 is begun, row 2 is closed. The refused write must not spoil the workbook: Save still
// works and row 2 reads as empty.
TEST(SpreadsheetWriter, ARowByRowWorkbookRefusesARowAlreadyWritten) {
  TTempDir dir;
  ASSERT_TRUE(dir.Valid());
  TWorkbookWriter workbook(dir.File(QStringLiteral("filas.xlsx")), TWriteOrder::RowByRow);
  TSheetWriter& sheet = workbook.AddSheet(QStringLiteral("Hoja"));
  sheet.Write(1, 2, TCell::Number(1));
  sheet.Write(1, 1, TCell::Number(2));  // the same row, any column
  sheet.Write(3, 1, TCell::Number(3));
  EXPECT_THROW(sheet.Write(2, 1, TCell::Number(4)), ESpreadsheetError);
  workbook.Save();
  const TSheet read = ReadWorkbook(dir.File(QStringLiteral("filas.xlsx"))).ActiveSheet();
  EXPECT_EQ(read.Cell(1, 1), TCell::Number(2));
  EXPECT_EQ(read.Cell(1, 2), TCell::Number(1));
  EXPECT_EQ(read.Cell(3, 1), TCell::Number(3));
  EXPECT_TRUE(read.Cell(2, 1).IsEmpty());
}

// Sheet names may not contain characters such as / or ?, exceed 31 characters or be wrapped in
// quotes. The name of 31 ñ is accepted although it takes 62 bytes in UTF-8.
TEST(SpreadsheetWriter, RefusesBadNamesPositionsAndFolders) {
  TTempDir dir;
  ASSERT_TRUE(dir.Valid());
  TWorkbookWriter writer(dir.File(QStringLiteral("nombres.xlsx")));
  for (const QString& name : {QStringLiteral("a/b"), QStringLiteral("¿qué?"), QString(32, QLatin1Char('n')),
                              QStringLiteral("'cita'")}) {
    EXPECT_THROW(writer.AddSheet(name), ESpreadsheetError) << name.toStdString();
  }
  TSheetWriter& sheet = writer.AddSheet(QString(31, QChar(u'ñ')));
  EXPECT_THROW(writer.AddSheet(QString(31, QChar(u'ñ'))), ESpreadsheetError) << "duplicate name";
  // Rows and columns count from 1, so 0 is refused as well as one past each maximum; the last
  // valid cell is accepted below.
  for (const auto& [row, column] : std::vector<std::pair<int, int>>{{0, 1}, {1, 0}, {kMaxRows + 1, 1}, {1, kMaxColumns + 1}})
    EXPECT_THROW(sheet.Write(row, column, TCell::Number(1)), ESpreadsheetError) << row << "," << column;
  EXPECT_THROW(sheet.Write(1, 1, TCell::Number(std::numeric_limits<double>::infinity())), ESpreadsheetError);
  EXPECT_NO_THROW(sheet.Write(kMaxRows, kMaxColumns, TCell::Number(1)));

  try {
    // The constructor itself must throw, so a bad folder shows before any cell is written.
    TWorkbookWriter missing(dir.File(QStringLiteral("no/existe/libro.xlsx")));
    ADD_FAILURE() << "a missing folder was accepted";
  } catch (const ESpreadsheetError& error) {
    EXPECT_EQ(error.Kind(), TSpreadsheetErrorKind::WriteFailed);
  }
}

// The 1900 date system has no serial for 1850, so that date is stored as dd/mm/yyyy text, which
// ToDate can still parse. 1 January 1900 is serial 1 and stays a real date.
TEST(SpreadsheetWriter, DatesOutsideTheProgramsYearsStayReadableAsText) {
  TTempDir dir;
  ASSERT_TRUE(dir.Valid());
  const QString path = dir.File(QStringLiteral("fechas.xlsx"));
  {
    TWorkbookWriter writer(path);
    TSheetWriter& sheet = writer.AddSheet(QStringLiteral("F"));
    sheet.Write(1, 1, TCell::Date(QDate(1850, 7, 4)));
    sheet.Write(1, 2, TCell::Date(QDate(1900, 1, 1)));
    writer.Save();
  }
  const TSheet sheet = ReadWorkbook(path).ActiveSheet();
  EXPECT_EQ(sheet.Cell(1, 1), TCell::Text(QStringLiteral("04/07/1850")));
  EXPECT_EQ(sheet.Cell(1, 1).ToDate(), QDate(1850, 7, 4));
  EXPECT_EQ(sheet.Cell(1, 2), TCell::Date(QDate(1900, 1, 1)));
}

// Stands in for the desktop: it records the paths it is given and returns a preset answer, so no
// program is started.
class TRecordingOpener final : public IDocumentOpener {
 public:
  bool Open(const QString& path) override {
    opened.append(path);
    return answer;
  }
  QStringList opened;
  bool answer = true;
};

TEST(SpreadsheetOpener, WrittenFileIsHandedToTheOpener) {
  TTempDir dir;
  ASSERT_TRUE(dir.Valid());
  const QString path = dir.File(XlsxFileName(QStringLiteral("abrir.xls")));
  TVectorRowSource source({{QStringLiteral("X")}}, {{TCell::Text(QStringLiteral("y"))}});
  TRecordingOpener opener;
  opener.answer = false;  // no program for .xlsx on this desktop
  // The opener's refusal comes back as false, not as an exception, and the exported file stays in
  // place to be read below.
  EXPECT_FALSE(ExportRowsAndOpen(path, source, opener));
  ASSERT_EQ(opener.opened, QStringList{path});
  EXPECT_TRUE(path.endsWith(QStringLiteral("abrir.xlsx")));
  EXPECT_EQ(ReadWorkbook(opener.opened.front()).ActiveSheet().Cell(2, 1), TCell::Text(QStringLiteral("y")));
  // A failed export opens nothing.
  TVectorRowSource broken({{QStringLiteral("X")}}, {{TCell(), TCell()}});
  // The row has two cells for one column, so the export throws before the opener is reached and
  // its list keeps the single earlier path.
  EXPECT_THROW(ExportRowsAndOpen(dir.File(QStringLiteral("roto.xlsx")), broken, opener), ESpreadsheetError);
  EXPECT_EQ(opener.opened.size(), 1);
  TDesktopDocumentOpener desktop;
  EXPECT_FALSE(desktop.Open(dir.File(QStringLiteral("no-existe.xlsx")))) << "a missing file is never launched";
}

}  // namespace
