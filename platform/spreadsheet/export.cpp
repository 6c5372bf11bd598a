// The list-screen export: a header row from the column titles, then one row
// per source row, written as typed cells.
#include "platform/spreadsheet/spreadsheet.h"

#include <QFileInfo>

namespace platform::spreadsheet {

namespace {

constexpr std::uint32_t kHeaderFontColor = 0xFFFFFF;  // white
constexpr std::uint32_t kHeaderFillColor = 0x808080;  // grey
constexpr double kHeaderFontSize = 10;
// Counts characters, so a surrogate pair uses up one place, not two.
constexpr int kMaxSheetName = 31;

// An alignment set on the column wins. General means the kind decides, so a Float column without a
// setting goes right and a Date column is centred.
TAlign ColumnAlign(const TExportColumn& column) {
  if (column.align != TAlign::General) return column.align;
  switch (column.kind) {
    case TColumnKind::Integer:
    case TColumnKind::Float: return TAlign::Right;
    case TColumnKind::Date:
    case TColumnKind::DateTime: return TAlign::Center;
    case TColumnKind::Text:
    case TColumnKind::Other: return TAlign::Left;
  }
  return TAlign::Left;
}

// The value a column writes for a source value.
TCell ColumnValue(const TExportColumn& column, const TCell& value) {
  // The column kind, not the source value, fixes the cell type, so a column never mixes text and
  // numbers. An empty source value gives an empty cell in each kind.
  switch (column.kind) {
    case TColumnKind::Text:
      // An empty value stays an empty cell instead of becoming a text cell with no characters.
      return value.IsEmpty() ? TCell() : TCell::Text(value.ToText());
    case TColumnKind::Integer:
    case TColumnKind::Float: {
      if (value.IsEmpty()) return TCell();
      // Integer and Float share one path and are both written as a decimal number. A value that
      // does not convert stops the export with the column title in the message, because a silent
      // blank would look like missing data.
      const std::optional<double> number = value.ToDecimal();
      if (!number)
        throw ESpreadsheetError(TSpreadsheetErrorKind::InvalidValue,
                                QStringLiteral("La columna \"%1\" no admite el valor \"%2\"").arg(column.title, value.ToText()));
      return TCell::Number(*number);
    }
    case TColumnKind::Date:
    case TColumnKind::DateTime: {
      // A date at or before 30/12/1899 is the "no date" of the data layer.
      const std::optional<QDateTime> when = value.ToDateTime();
      // Unlike a number, a value that does not convert to a date is left blank and raises nothing.
      // The limit itself counts as no date: 30/12/1899 00:00 gives an empty cell, 31/12/1899 is
      // written.
      if (!when || *when <= QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC)) return TCell();
      return column.kind == TColumnKind::Date ? TCell::Date(when->date()) : TCell::DateTime(*when);
    }
    case TColumnKind::Other: return TCell();
  }
  return TCell();
}

// The column's own number format is used as it stands. The defaults below fill in only when it is
// empty, so 1234.5 in a Float column gets two decimals and a thousands separator.
TCellStyle ColumnStyle(const TExportColumn& column) {
  TCellStyle style;
  style.align = ColumnAlign(column);
  style.numberFormat = column.numberFormat;
  if (style.numberFormat.isEmpty()) {
    switch (column.kind) {
      case TColumnKind::Integer:
      case TColumnKind::Float: style.numberFormat = QStringLiteral("#,##0.00"); break;
      case TColumnKind::Date: style.numberFormat = QStringLiteral("dd/mm/yyyy"); break;
      case TColumnKind::DateTime: style.numberFormat = QStringLiteral("dd/mm/yyyy hh:mm"); break;
      case TColumnKind::Text:
      case TColumnKind::Other: break;
    }
  }
  return style;
}

}  // namespace

// Builds a legal sheet name from the last path component, extension included: "out/ventas.xlsx"
// gives "ventas.xlsx". Forbidden characters become underscores, and apostrophes are removed at
// both ends. The trailing ones go after the cut, since cutting can leave an apostrophe at the end.
QString SheetNameFromFileName(const QString& path) {
  QString name = QFileInfo(path).fileName();
  for (QChar& c : name)
    if (QStringLiteral("[]:*?/\\").contains(c) || c.unicode() < 0x20) c = QLatin1Char('_');
  while (name.startsWith(QLatin1Char('\''))) name.remove(0, 1);
  // At most 31 characters, never cutting a surrogate pair in two.
  qsizetype units = 0;
  // Advances over whole characters while counting UTF-16 units, because truncate needs units. A
  // high surrogate moves two units unless it is the last one in the name.
  for (int characters = 0; units < name.size() && characters < kMaxSheetName; ++characters)
    units += (name[units].isHighSurrogate() && units + 1 < name.size()) ? 2 : 1;
  name.truncate(units);
  while (name.endsWith(QLatin1Char('\''))) name.chop(1);
  // A name made only of apostrophes ends up empty here, and a sheet needs a name.
  return name.isEmpty() ? QStringLiteral("Hoja1") : name;
}

// Compares the suffix without regard to case: "a.XLSX" is returned unchanged, "a.XLS" becomes
// "a.xlsx", and "lista.2024" becomes "lista.2024.xlsx" because an unknown suffix is taken as part
// of the name.
QString XlsxFileName(const QString& path) {
  const QFileInfo info(path);
  const QString suffix = info.suffix().toLower();
  if (suffix == QLatin1String("xlsx")) return path;
  if (suffix == QLatin1String("xls")) return path.left(path.size() - info.suffix().size()) + QStringLiteral("xlsx");
  return path + QStringLiteral(".xlsx");
}

// Leaves the sheet ready for Add: the header is in row 1 and styles_ holds one style per column,
// in column order.
TRowExporter::TRowExporter(const QString& path, std::vector<TExportColumn> columns, TExportOptions options)
    : columns_(std::move(columns)), options_(std::move(options)) {
  if (columns_.empty() || columns_.size() > static_cast<std::size_t>(kMaxColumns))
    throw ESpreadsheetError(TSpreadsheetErrorKind::InvalidArgument,
                            QStringLiteral("La exportación necesita entre 1 y %1 columnas").arg(kMaxColumns));
  workbook_ = std::make_unique<TWorkbookWriter>(path, TWriteOrder::RowByRow);
  // sheet_ is only borrowed. The sheet belongs to the writer, so workbook_ has to stay in place as
  // long as sheet_ is used.
  sheet_ = &workbook_->AddSheet(options_.sheetName.isEmpty() ? SheetNameFromFileName(path) : options_.sheetName);
  sheet_->SetPortrait();

  TCellStyle header;
  header.bold = true;
  header.fontSize = kHeaderFontSize;
  header.fontColor = kHeaderFontColor;
  header.fillColor = kHeaderFillColor;
  styles_.reserve(columns_.size());
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    // Sheet columns count from 1 while the vector counts from 0, hence the added one here and in
    // Add.
    sheet_->Write(1, static_cast<int>(i) + 1, TCell::Text(columns_[i].title), header);
    styles_.push_back(ColumnStyle(columns_[i]));
  }
}

// Does not save. A caller that fills an exporter itself must finish with Save.
TRowExporter::~TRowExporter() = default;

void TRowExporter::Add(const std::vector<TCell>& row) {
  // Values are matched to columns by position, so the sizes must agree. Checking first means a row
  // of the wrong length writes no cell at all.
  if (row.size() != columns_.size())
    throw ESpreadsheetError(TSpreadsheetErrorKind::InvalidArgument,
                            QStringLiteral("La fila %1 tiene %2 valores para %3 columnas")
                                .arg(written_ + 1)
                                .arg(row.size())
                                .arg(columns_.size()));
  // Rows count from 1 and the header holds row 1, so the first data row (written_ is 0) lands in
  // row 2.
  const int sheetRow = written_ + 2;
  if (sheetRow > kMaxRows)
    throw ESpreadsheetError(TSpreadsheetErrorKind::InvalidArgument,
                            QStringLiteral("Demasiadas filas para una hoja (máximo %1)").arg(kMaxRows - 1));
  for (std::size_t i = 0; i < columns_.size(); ++i)
    sheet_->Write(sheetRow, static_cast<int>(i) + 1, ColumnValue(columns_[i], row[i]), styles_[i]);
  // Counted only once the whole row is written, so the callback runs for complete rows only.
  ++written_;
  if (options_.onRowWritten) options_.onRowWritten();
}

// Fits the widths after the last row is in and before the file is saved. The result counts data
// rows without the header.
int TRowExporter::Save() {
  sheet_->AutoFitColumns();
  workbook_->Save();
  return written_;
}

// One row buffer is reused for the whole run. An exception from Fetch or Add leaves before Save is
// reached.
int ExportRows(const QString& path, IRowSource& source, const TExportOptions& options) {
  TRowExporter exporter(path, source.Columns(), options);
  std::vector<TCell> row;
  while (source.Fetch(row)) exporter.Add(row);
  return exporter.Save();
}

// False means only that the opener refused. A failed export throws, and then nothing is opened.
bool ExportRowsAndOpen(const QString& path, IRowSource& source, IDocumentOpener& opener,
                       const TExportOptions& options) {
  ExportRows(path, source, options);
  return opener.Open(path);
}

}  // namespace platform::spreadsheet
