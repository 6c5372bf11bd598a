// Writing .xlsx workbooks through libxlsxwriter.
#include "platform/spreadsheet/spreadsheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <xlsxwriter.h>

#include <cmath>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

namespace platform::spreadsheet {

namespace {

// Counted on the text as the caller gave it, in UTF-16 units. Write() refuses a longer text
// instead of cutting it.
constexpr qsizetype kMaxCellText = 32767;

// Puts the caller's Spanish context first and the library's own text after it. Being noreturn, it
// ends the path in Write(), AddSheet() and Save() wherever a library call reports an error.
[[noreturn]] void RaiseLibrary(TSpreadsheetErrorKind kind, const QString& what, lxw_error error) {
  throw ESpreadsheetError(kind, QStringLiteral("%1: %2").arg(what, QString::fromUtf8(lxw_strerror(error))));
}

// Builds the cache key for TImpl::Format(): two styles share a key when their fields print alike.
// A missing colour becomes -1, which no RGB value can equal, so "no colour" stays apart from black
// (0). Plain bold gives "1|0|-1|-1|0|". The number format is free text and goes last, so a "|" or
// "%1" inside it cannot disturb the other fields. A new field in TCellStyle must be added here and
// in IsPlainStyle().
QString FormatKey(const TCellStyle& style) {
  return QStringLiteral("%1|%2|%3|%4|%5|%6")
      .arg(style.bold)
      .arg(style.fontSize)
      .arg(style.fontColor ? static_cast<qint64>(*style.fontColor) : -1)
      .arg(style.fillColor ? static_cast<qint64>(*style.fillColor) : -1)
      .arg(static_cast<int>(style.align))
      .arg(style.numberFormat);
}

bool IsPlainStyle(const TCellStyle& style) {
  return !style.bold && style.fontSize == 0 && !style.fontColor && !style.fillColor &&
         style.align == TAlign::General && style.numberFormat.isEmpty();
}

// How a number shows under a format, for fitting its column.
QString ShownNumber(double value, const QString& format) {
  if (format.isEmpty()) return QString::number(value, 'g', 11);
  // Sections after the first ";" are ignored, so negative values are measured with the first
  // section too.
  const QString section = format.section(QLatin1Char(';'), 0, 0);
  const qsizetype formatPoint = section.indexOf(QLatin1Char('.'));
  // Counts the run of 0 and # right after the point: "#,##0.00" gives 2, and a format without a
  // point gives 0.
  int decimals = 0;
  if (formatPoint >= 0)
    for (qsizetype i = formatPoint + 1; i < section.size() && (section[i] == u'0' || section[i] == u'#'); ++i) ++decimals;
  const QString plain = QString::number(std::fabs(value), 'f', decimals);
  const qsizetype point = plain.indexOf(QLatin1Char('.'));
  QString whole = point < 0 ? plain : plain.left(point);
  // Any comma in the section turns on grouping. Dots go in from the right, so earlier positions
  // stay valid: for "1234567" at position 4, then at 1. The sign is added afterwards so that it is
  // not counted as a digit.
  if (section.contains(QLatin1Char(',')))
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3) whole.insert(at, QLatin1Char('.'));
  QString text = value < 0 ? QStringLiteral("-") + whole : whole;
  if (point >= 0) text += QLatin1Char(',') + plain.mid(point + 1);
  return text;
}

// A literal "_x0041_" in a text would be taken for an escaped character when
// read back; its underscore is escaped so that it stays as written.
QString ProtectLiteralEscapes(const QString& text) {
  if (!text.contains(QLatin1String("_x"))) return text;
  // The lookahead matches only the underscore and leaves the rest in place: "_x0041_" becomes
  // "_x005F_x0041_".
  static const QRegularExpression kEscape(QStringLiteral("_(?=x[0-9A-Fa-f]{4}_)"));
  QString result = text;
  return result.replace(kEscape, QStringLiteral("_x005F_"));
}

// A cell with line breaks needs only the width of its longest line: "uno\ncuatro" gives 6, an
// empty text 0.
qsizetype LongestLine(const QString& text) {
  qsizetype longest = 0;
  for (const QStringView line : QStringView(text).split(u'\n')) longest = std::max(longest, line.size());
  return longest;
}

}  // namespace

struct TWorkbookWriter::TImpl {
  // Null once Save() has handed it to the library. AddSheet() and Save() take that as "already
  // saved", and the destructor as "nothing to free".
  lxw_workbook* workbook = nullptr;
  TWriteOrder order = TWriteOrder::AnyOrder;
  QString path;
  QString temporaryPath;
  // The library options point into these bytes, so they are kept here and outlive the constructor.
  QByteArray scratchFolder;  // RowByRow: where the rows wait for Save()
  std::vector<std::unique_ptr<TSheetWriter>> sheets;
  // Keyed by FormatKey(). The formats belong to the workbook and go with it, so they are not freed
  // here.
  QHash<QString, lxw_format*> formats;

  // Returns null for a plain style, which the library takes as no format. Otherwise each distinct
  // style creates one workbook format and later cells reuse it, so many rows with the same look do
  // not multiply formats.
  lxw_format* Format(const TCellStyle& style) {
    if (IsPlainStyle(style)) return nullptr;
    const QString key = FormatKey(style);
    if (lxw_format* found = formats.value(key)) return found;
    lxw_format* format = workbook_add_format(workbook);
    if (format == nullptr)
      throw ESpreadsheetError(TSpreadsheetErrorKind::WriteFailed, QStringLiteral("Memoria insuficiente"));
    if (style.bold) format_set_bold(format);
    if (style.fontSize > 0) format_set_font_size(format, style.fontSize);
    if (style.fontColor) format_set_font_color(format, *style.fontColor);
    if (style.fillColor) {
      format_set_pattern(format, LXW_PATTERN_SOLID);
      format_set_bg_color(format, *style.fillColor);
    }
    switch (style.align) {
      case TAlign::General: break;
      case TAlign::Left: format_set_align(format, LXW_ALIGN_LEFT); break;
      case TAlign::Center: format_set_align(format, LXW_ALIGN_CENTER); break;
      case TAlign::Right: format_set_align(format, LXW_ALIGN_RIGHT); break;
    }
    if (!style.numberFormat.isEmpty()) format_set_num_format(format, style.numberFormat.toUtf8().constData());
    formats.insert(key, format);
    return format;
  }
};

struct TSheetWriter::TImpl {
  // Plain pointer back to the writer that owns this sheet; a sheet must not be used after its
  // TWorkbookWriter is gone.
  TWorkbookWriter::TImpl* owner = nullptr;
  lxw_worksheet* sheet = nullptr;
  // Holds an entry for every column Write() has reached, even one with empty cells only (width 0).
  std::map<int, qsizetype> shownWidth;  // column -> characters of its widest value
  // Starts below the first valid row, so the first write is accepted at any row.
  int lastRow = 0;                      // RowByRow: the row being written
};

TSheetWriter::TSheetWriter(std::unique_ptr<TImpl> impl) : impl_(std::move(impl)) {}
TSheetWriter::~TSheetWriter() = default;

// Checks the position and the row order, writes the value by its kind, and then records how wide
// it shows. A rejected cell throws before its width is recorded, so it does not affect
// AutoFitColumns().
void TSheetWriter::Write(int row, int column, const TCell& value, const TCellStyle& style) {
  if (row < 1 || row > kMaxRows || column < 1 || column > kMaxColumns)
    throw ESpreadsheetError(TSpreadsheetErrorKind::InvalidArgument,
                            QStringLiteral("Posición de celda fuera de la hoja: fila %1, columna %2").arg(row).arg(column));
  if (impl_->owner->order == TWriteOrder::RowByRow) {
    // A row already flushed cannot take more cells.
    if (row < impl_->lastRow)
      throw ESpreadsheetError(TSpreadsheetErrorKind::InvalidArgument,
                              QStringLiteral("La fila %1 ya se ha escrito (se escribe fila a fila)").arg(row));
    impl_->lastRow = row;
  }
  // The library counts from 0: row 1, column 1 becomes (0, 0).
  const auto r = static_cast<lxw_row_t>(row - 1);
  const auto c = static_cast<lxw_col_t>(column - 1);
  // A copy, because the date case changes the number format while the caller's style must stay as
  // it is.
  TCellStyle cellStyle = style;
  QString shown;
  lxw_error error = LXW_NO_ERROR;
  switch (value.Kind()) {
    case TCellKind::Empty:
      // An empty value matters only when it carries a look, such as a fill. With a plain style
      // nothing is written, so a value put there earlier stays.
      if (!IsPlainStyle(style)) error = worksheet_write_blank(impl_->sheet, r, c, impl_->owner->Format(style));
      break;
    case TCellKind::Text:
    case TCellKind::Error: {
      shown = value.TextValue();
      if (shown.size() > kMaxCellText)
        throw ESpreadsheetError(TSpreadsheetErrorKind::InvalidArgument,
                                QStringLiteral("El texto de la celda %1 pasa de %2 caracteres")
                                    .arg(CellReference(row, column))
                                    .arg(kMaxCellText));
      error = worksheet_write_string(impl_->sheet, r, c, ProtectLiteralEscapes(shown).toUtf8().constData(),
                                     impl_->owner->Format(style));
      break;
    }
    case TCellKind::Number:
      // NaN and infinity have no numeric form in a cell, so they are refused here.
      if (!std::isfinite(value.NumberValue()))
        throw ESpreadsheetError(TSpreadsheetErrorKind::InvalidArgument,
                                QStringLiteral("La celda %1 no admite un número no finito").arg(CellReference(row, column)));
      shown = ShownNumber(value.NumberValue(), style.numberFormat);
      error = worksheet_write_number(impl_->sheet, r, c, value.NumberValue(), impl_->owner->Format(style));
      break;
    case TCellKind::Boolean:
      shown = value.ToText();
      error = worksheet_write_boolean(impl_->sheet, r, c, value.BooleanValue(), impl_->owner->Format(style));
      break;
    case TCellKind::DateTime: {
      const QDateTime& when = value.DateTimeValue();
      // Midnight counts as a date without time, so a date-time at exactly 00:00:00 gets the short
      // default format.
      const bool withTime = when.time() != QTime(0, 0);
      if (cellStyle.numberFormat.isEmpty())
        cellStyle.numberFormat = withTime ? QStringLiteral("dd/mm/yyyy hh:mm:ss") : QStringLiteral("dd/mm/yyyy");
      shown = value.ToText();
      if (when.date() < QDate(1900, 1, 1) || when.date() > QDate(9999, 12, 31)) {
        // The program shows no date outside these years: keep it as text.
        cellStyle.numberFormat.clear();
        error = worksheet_write_string(impl_->sheet, r, c, shown.toUtf8().constData(), impl_->owner->Format(cellStyle));
        break;
      }
      const QTime time = when.time();
      // Milliseconds travel as a fraction of the seconds: 12 s and 250 ms become 12.25.
      lxw_datetime stamp{when.date().year(), when.date().month(), when.date().day(), time.hour(), time.minute(),
                         time.second() + time.msec() / 1000.0};
      error = worksheet_write_datetime(impl_->sheet, r, c, &stamp, impl_->owner->Format(cellStyle));
      break;
    }
  }
  if (error != LXW_NO_ERROR)
    RaiseLibrary(TSpreadsheetErrorKind::InvalidArgument,
                 QStringLiteral("No se pudo escribir la celda %1").arg(CellReference(row, column)), error);
  qsizetype width = LongestLine(shown);
  // Adds a tenth, rounded up: 25 characters count as 28, and an empty value stays at 0.
  if (style.bold) width += (width + 9) / 10;  // bold letters are wider
  qsizetype& widest = impl_->shownWidth[column];
  widest = std::max(widest, width);
}

void TSheetWriter::SetColumnWidth(int column, double width) {
  // The range test is written in the positive and negated so that NaN, which fails every
  // comparison, is refused too.
  if (column < 1 || column > kMaxColumns || !(width >= 0 && width <= 255))
    throw ESpreadsheetError(TSpreadsheetErrorKind::InvalidArgument,
                            QStringLiteral("Ancho de columna no válido: columna %1, ancho %2").arg(column).arg(width));
  const auto c = static_cast<lxw_col_t>(column - 1);
  const lxw_error error = worksheet_set_column(impl_->sheet, c, c, width, nullptr);
  if (error != LXW_NO_ERROR) RaiseLibrary(TSpreadsheetErrorKind::InvalidArgument, QStringLiteral("Ancho de columna"), error);
}

// Must run after the last Write(), since it uses the widths gathered so far. Two characters of
// margin are added and the result is kept within 4 to 255, the most SetColumnWidth() accepts: 10
// characters give 12, an empty column 4. Columns never written keep their width.
void TSheetWriter::AutoFitColumns() {
  for (const auto& [column, characters] : impl_->shownWidth)
    SetColumnWidth(column, std::clamp(static_cast<double>(characters) + 2.0, 4.0, 255.0));
}

void TSheetWriter::SetPortrait() { worksheet_set_portrait(impl_->sheet); }
void TSheetWriter::SetLandscape() { worksheet_set_landscape(impl_->sheet); }

TWorkbookWriter::TWorkbookWriter(const QString& path, TWriteOrder order) : impl_(std::make_unique<TImpl>()) {
  impl_->order = order;
  const QFileInfo target(path);
  const QFileInfo folder(target.absolutePath());
  // Checked up front so that a bad destination fails before the caller produces any rows, not at
  // Save().
  if (path.isEmpty() || target.fileName().isEmpty() || !folder.isDir() || !folder.isWritable() || target.isDir())
    throw ESpreadsheetError(TSpreadsheetErrorKind::WriteFailed,
                            QStringLiteral("No se puede escribir el archivo \"%1\"").arg(path));
  impl_->path = target.absoluteFilePath();
  // The temporary file shares the target's folder so that the final rename stays within one file
  // system. The eight random hex digits are drawn again while the name is taken.
  do {
    impl_->temporaryPath = QStringLiteral("%1/.%2.%3.tmp")
                               .arg(target.absolutePath(), target.fileName())
                               .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
  } while (QFileInfo::exists(impl_->temporaryPath));
  if (order == TWriteOrder::RowByRow) {
    // The scratch files go beside the workbook, not to a /tmp that may
    // live in memory.
    impl_->scratchFolder = QFile::encodeName(target.absolutePath());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = impl_->scratchFolder.data();
    impl_->workbook = workbook_new_opt(QFile::encodeName(impl_->temporaryPath).constData(), &options);
  } else {
    impl_->workbook = workbook_new(QFile::encodeName(impl_->temporaryPath).constData());
  }
  if (impl_->workbook == nullptr)
    throw ESpreadsheetError(TSpreadsheetErrorKind::WriteFailed, QStringLiteral("Memoria insuficiente"));
}

// Without a successful Save() this discards the work: the open workbook is freed and any temporary
// file removed. After a successful one the file has already been moved, so the removal finds
// nothing.
TWorkbookWriter::~TWorkbookWriter() {
  if (impl_->workbook != nullptr) lxw_workbook_free(impl_->workbook);
  QFile::remove(impl_->temporaryPath);
}

// The returned reference stays valid as more sheets are added, because the vector holds pointers
// and the sheets themselves do not move. An empty name becomes "Hoja1", "Hoja2" and so on, by
// position.
TSheetWriter& TWorkbookWriter::AddSheet(const QString& name) {
  if (impl_->workbook == nullptr)
    throw ESpreadsheetError(TSpreadsheetErrorKind::InvalidArgument, QStringLiteral("El libro ya se ha guardado"));
  const QString sheetName = name.isEmpty() ? QStringLiteral("Hoja%1").arg(impl_->sheets.size() + 1) : name;
  const QByteArray utf8 = sheetName.toUtf8();
  // Validated separately because adding a sheet only returns null on failure, while this gives an
  // error code that can be explained to the user.
  const lxw_error error = workbook_validate_sheet_name(impl_->workbook, utf8.constData());
  if (error != LXW_NO_ERROR)
    RaiseLibrary(TSpreadsheetErrorKind::InvalidArgument, QStringLiteral("Nombre de hoja no válido \"%1\"").arg(sheetName), error);
  lxw_worksheet* sheet = workbook_add_worksheet(impl_->workbook, utf8.constData());
  if (sheet == nullptr)
    throw ESpreadsheetError(TSpreadsheetErrorKind::InvalidArgument,
                            QStringLiteral("Nombre de hoja no válido \"%1\"").arg(sheetName));
  auto sheetImpl = std::make_unique<TSheetWriter::TImpl>();
  sheetImpl->owner = impl_.get();
  sheetImpl->sheet = sheet;
  // The constructor is private, so std::make_unique cannot reach it; this class can, as a friend.
  impl_->sheets.push_back(std::unique_ptr<TSheetWriter>(new TSheetWriter(std::move(sheetImpl))));
  return *impl_->sheets.back();
}

// Works once per writer: the workbook is given up before closing, so even after a failure another
// Save() or AddSheet() is refused. The target is touched only by the final rename, and when that
// or the closing fails, the destructor removes the temporary file.
void TWorkbookWriter::Save() {
  if (impl_->workbook == nullptr)
    throw ESpreadsheetError(TSpreadsheetErrorKind::InvalidArgument, QStringLiteral("El libro ya se ha guardado"));
  // A workbook needs at least one sheet, so an empty one gets "Hoja1".
  if (impl_->sheets.empty()) AddSheet(QString());
  lxw_workbook* workbook = impl_->workbook;
  impl_->workbook = nullptr;  // closing frees it, whatever the outcome
  const lxw_error error = workbook_close(workbook);
  if (error != LXW_NO_ERROR)
    RaiseLibrary(TSpreadsheetErrorKind::WriteFailed, QStringLiteral("No se pudo guardar \"%1\"").arg(impl_->path), error);
  if (std::rename(QFile::encodeName(impl_->temporaryPath).constData(), QFile::encodeName(impl_->path).constData()) != 0)
    throw ESpreadsheetError(TSpreadsheetErrorKind::WriteFailed,
                            QStringLiteral("No se pudo guardar \"%1\": %2")
                                .arg(impl_->path, QString::fromLocal8Bit(std::strerror(errno))));
}

}  // namespace platform::spreadsheet
