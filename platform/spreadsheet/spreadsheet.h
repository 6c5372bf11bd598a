// Spreadsheet files: writing and reading .xlsx workbooks, the list-screen
// export of rows into a sheet, and opening a written file with the desktop's
// program for it.
//
// Rows and columns are numbered from 1, as the spreadsheet program shows them.
#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace platform::spreadsheet {

// ---------------------------------------------------------------------------
// Errors

enum class TSpreadsheetErrorKind {
  FileNotFound,     // the file to read does not exist or cannot be opened
  NotSpreadsheet,   // not a zip container, or a zip without a workbook
  Damaged,          // a workbook whose parts are missing, corrupt or malformed
  InvalidValue,     // a cell value that does not convert to what was asked
  InvalidArgument,  // a bad sheet name, cell position, or text too long
  WriteFailed,      // the file could not be written
};

// Raised by every operation of this module. The message is Spanish and ready
// to be shown to the user.
class ESpreadsheetError : public std::runtime_error {
 public:
  ESpreadsheetError(TSpreadsheetErrorKind kind, const QString& message);
  TSpreadsheetErrorKind Kind() const noexcept { return kind_; }
  QString Message() const { return message_; }

 private:
  TSpreadsheetErrorKind kind_;
  QString message_;
};

// ---------------------------------------------------------------------------
// Cell values

enum class TCellKind { Empty, Text, Number, Boolean, DateTime, Error };

// One typed cell value. Date-times carry no time zone (kept as UTC, so no
// daylight-saving gap can alter them).
class TCell {
 public:
  TCell() = default;
  static TCell Text(const QString& text);
  static TCell Number(double value);
  static TCell Boolean(bool value);
  static TCell Date(const QDate& date);
  static TCell DateTime(const QDateTime& value);
  static TCell Error(const QString& code);  // "#N/A", "#DIV/0!", ...

  TCellKind Kind() const noexcept { return kind_; }
  bool IsEmpty() const noexcept { return kind_ == TCellKind::Empty; }
  // True for no value and for a text of blanks only.
  bool IsBlank() const;

  const QString& TextValue() const noexcept { return text_; }  // Text, Error
  double NumberValue() const noexcept { return number_; }
  bool BooleanValue() const noexcept { return boolean_; }
  const QDateTime& DateTimeValue() const noexcept { return dateTime_; }

  // Conversions as the imports need them, under Spanish settings: text cells
  // may hold "1.234,56", "12,5" or "15/03/2008". Empty optional when the
  // value does not convert.
  QString ToText() const;
  std::optional<QDate> ToDate() const;
  std::optional<QDateTime> ToDateTime() const;
  std::optional<double> ToDecimal() const;
  std::optional<std::int64_t> ToInteger() const;

  friend bool operator==(const TCell& a, const TCell& b);

 private:
  TCellKind kind_ = TCellKind::Empty;
  QString text_;
  double number_ = 0;
  bool boolean_ = false;
  QDateTime dateTime_;
};

// Spanish text readers used by the conversions above.
std::optional<double> ParseSpanishNumber(const QString& text);
std::optional<QDateTime> ParseSpanishDateTime(const QString& text);

// "A1" style reference of a cell, for messages.
QString CellReference(int row, int column);

// The conversions of TCell raising a clear error naming the cell.
QDate RequireDate(const TCell& cell, int row, int column);
double RequireDecimal(const TCell& cell, int row, int column);
std::int64_t RequireInteger(const TCell& cell, int row, int column);

// ---------------------------------------------------------------------------
// Reading

inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxColumns = 16384;

class TSheet {
 public:
  explicit TSheet(QString name = {}) : name_(std::move(name)) {}
  const QString& Name() const noexcept { return name_; }
  // The cell at (row, column); an empty cell outside the used area.
  const TCell& Cell(int row, int column) const;
  int RowCount() const noexcept { return rowCount_; }        // last used row
  int ColumnCount() const noexcept { return columnCount_; }  // last used column
  void Set(int row, int column, TCell value);

 private:
  QString name_;
  std::unordered_map<std::uint64_t, TCell> cells_;
  int rowCount_ = 0;
  int columnCount_ = 0;
};

class TWorkbook {
 public:
  std::vector<TSheet>& Sheets() noexcept { return sheets_; }
  const std::vector<TSheet>& Sheets() const noexcept { return sheets_; }
  // The sheet shown when the file is opened (the first one by default).
  const TSheet& ActiveSheet() const;
  void SetActiveIndex(int index) noexcept { active_ = index; }
  const TSheet* FindSheet(const QString& name) const;  // case-insensitive

 private:
  std::vector<TSheet> sheets_;
  int active_ = 0;
};

// Reads a whole .xlsx workbook: texts, numbers, booleans, errors, and numbers
// whose cell style is a date format as date-times. Formulas give their cached
// values. Raises ESpreadsheetError for a missing, damaged or non-.xlsx file.
TWorkbook ReadWorkbook(const QString& path);

// ---------------------------------------------------------------------------
// Writing

enum class TAlign { General, Left, Center, Right };

struct TCellStyle {
  bool bold = false;
  double fontSize = 0;                    // 0: the default size
  std::optional<std::uint32_t> fontColor;  // 0xRRGGBB
  std::optional<std::uint32_t> fillColor;  // 0xRRGGBB, solid fill
  TAlign align = TAlign::General;
  QString numberFormat;  // "#,##0.00", "dd/mm/yyyy"...; dates default to dd/mm/yyyy
};

class TWorkbookWriter;

// A sheet being written; belongs to its TWorkbookWriter.
class TSheetWriter {
 public:
  ~TSheetWriter();
  TSheetWriter(const TSheetWriter&) = delete;
  TSheetWriter& operator=(const TSheetWriter&) = delete;

  void Write(int row, int column, const TCell& value, const TCellStyle& style = {});
  void SetColumnWidth(int column, double width);
  // Sets every written column's width from its longest shown value.
  void AutoFitColumns();
  void SetPortrait();
  void SetLandscape();

 private:
  friend class TWorkbookWriter;
  struct TImpl;
  explicit TSheetWriter(std::unique_ptr<TImpl> impl);
  std::unique_ptr<TImpl> impl_;
};

// How a workbook holds its cells until Save(): all of them (cells may be
// written in any order), or one row at a time (rows written top to bottom,
// each row's cells flushed to a scratch file beside the workbook when the
// next row starts, so memory stays flat however many rows are written;
// texts are stored in their cells, not in a shared table).
enum class TWriteOrder { AnyOrder, RowByRow };

// Writes one .xlsx file. Nothing reaches `path` until Save() succeeds: the
// workbook is written beside it under a temporary name and then moved over
// it, so a failure never leaves a half-written or clobbered file.
class TWorkbookWriter {
 public:
  explicit TWorkbookWriter(const QString& path, TWriteOrder order = TWriteOrder::AnyOrder);
  ~TWorkbookWriter();
  TWorkbookWriter(const TWorkbookWriter&) = delete;
  TWorkbookWriter& operator=(const TWorkbookWriter&) = delete;

  // Sheet names: at most 31 characters, none of []:*?/\ and unique.
  TSheetWriter& AddSheet(const QString& name);
  void Save();

 private:
  friend class TSheetWriter;
  struct TImpl;
  std::unique_ptr<TImpl> impl_;
};

// A sheet name valid for the spreadsheet program, made from a file name (the
// list exports name their sheet after the file, extension included).
QString SheetNameFromFileName(const QString& path);
// The path with the ".xlsx" extension: ".xls" and a missing extension are
// replaced/completed, since the content written is always .xlsx.
QString XlsxFileName(const QString& path);

// ---------------------------------------------------------------------------
// List export

enum class TColumnKind { Text, Integer, Float, Date, DateTime, Other };

struct TExportColumn {
  TExportColumn(QString title_, TColumnKind kind_ = TColumnKind::Text, TAlign align_ = TAlign::General,
                QString numberFormat_ = {})
      : title(std::move(title_)), kind(kind_), align(align_), numberFormat(std::move(numberFormat_)) {}
  QString title;
  TColumnKind kind = TColumnKind::Text;
  TAlign align = TAlign::General;  // General: text left, numbers right, dates centred
  QString numberFormat;            // empty: "#,##0.00" for numbers
};

// The rows of a list, one after another (a dataset adapts to this).
class IRowSource {
 public:
  virtual ~IRowSource() = default;
  virtual std::vector<TExportColumn> Columns() const = 0;
  // Fills `row` (one cell per column) with the next row; false at the end.
  virtual bool Fetch(std::vector<TCell>& row) = 0;
};

// A row source over rows held in memory.
class TVectorRowSource final : public IRowSource {
 public:
  TVectorRowSource(std::vector<TExportColumn> columns, std::vector<std::vector<TCell>> rows);
  std::vector<TExportColumn> Columns() const override { return columns_; }
  bool Fetch(std::vector<TCell>& row) override;

 private:
  std::vector<TExportColumn> columns_;
  std::vector<std::vector<TCell>> rows_;
  std::size_t next_ = 0;
};

struct TExportOptions {
  QString sheetName;                    // empty: SheetNameFromFileName(path)
  std::function<void()> onRowWritten;   // advances a progress window
};

// Writes one sheet: row 1 the column titles (bold, 10 points, white on grey),
// then one row per source row, each written as it is fetched (the workbook
// is written row by row: memory does not grow with the rows). Text columns get texts, Integer and Float
// columns numbers with their format, Date columns real dates (empty when the
// value is no date after 30/12/1899), Other columns nothing. Portrait page,
// columns fitted to their content. Returns the number of data rows written.
int ExportRows(const QString& path, IRowSource& source, const TExportOptions& options = {});

// The same sheet for a caller that hands its rows one by one: the titles
// are written on construction, each Add writes its row at once, Save fits
// the columns and saves (nothing reaches `path` before).
class TRowExporter {
 public:
  TRowExporter(const QString& path, std::vector<TExportColumn> columns, TExportOptions options = {});
  ~TRowExporter();
  TRowExporter(const TRowExporter&) = delete;
  TRowExporter& operator=(const TRowExporter&) = delete;

  void Add(const std::vector<TCell>& row);
  int Written() const noexcept { return written_; }
  // Returns the number of data rows written.
  int Save();

 private:
  std::vector<TExportColumn> columns_;
  TExportOptions options_;
  std::unique_ptr<TWorkbookWriter> workbook_;
  TSheetWriter* sheet_ = nullptr;
  std::vector<TCellStyle> styles_;
  int written_ = 0;
};

// ---------------------------------------------------------------------------
// Opening a written file

class IDocumentOpener {
 public:
  virtual ~IDocumentOpener() = default;
  // Opens the file with the desktop's program for it; false when there is
  // none or it could not be started.
  virtual bool Open(const QString& path) = 0;
};

// Opens through the desktop's file associations.
class TDesktopDocumentOpener final : public IDocumentOpener {
 public:
  bool Open(const QString& path) override;
};

// ExportRows, then the written file goes to the opener, as the list exports
// leave their workbook open for the user. Returns whether it was opened; a
// desktop without a program for .xlsx still has the file saved.
bool ExportRowsAndOpen(const QString& path, IRowSource& source, IDocumentOpener& opener,
                       const TExportOptions& options = {});

}  // namespace platform::spreadsheet
