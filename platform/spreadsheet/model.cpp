// Sheets and workbooks read from a file, and the in-memory row source.
#include "platform/spreadsheet/spreadsheet.h"

namespace platform::spreadsheet {

namespace {

// Packs a position into one number, row above the low 16 bits: row 2, column 3 gives 2 * 65536 + 3
// = 131075. Keys are unique only while the column fits in 16 bits.
std::uint64_t CellKey(int row, int column) {
  return (static_cast<std::uint64_t>(row) << 16) | static_cast<std::uint64_t>(column);
}

}  // namespace

const TCell& TSheet::Cell(int row, int column) const {
  // Static, so the reference returned for an absent cell outlives the call.
  static const TCell kEmpty;
  const auto found = cells_.find(CellKey(row, column));
  return found == cells_.end() ? kEmpty : found->second;
}

void TSheet::Set(int row, int column, TCell value) {
  if (row < 1 || row > kMaxRows || column < 1 || column > kMaxColumns)
    throw ESpreadsheetError(TSpreadsheetErrorKind::InvalidArgument,
                            QStringLiteral("Posición de celda fuera de la hoja: fila %1, columna %2")
                                .arg(row)
                                .arg(column));
  // Empty cells are not stored. Clearing a cell neither shrinks nor grows the row and column
  // counts, which record the furthest position ever filled.
  if (value.IsEmpty()) {
    cells_.erase(CellKey(row, column));
    return;
  }
  cells_[CellKey(row, column)] = std::move(value);
  rowCount_ = std::max(rowCount_, row);
  columnCount_ = std::max(columnCount_, column);
}

const TSheet& TWorkbook::ActiveSheet() const {
  if (sheets_.empty())
    throw ESpreadsheetError(TSpreadsheetErrorKind::Damaged, QStringLiteral("El libro no contiene ninguna hoja"));
  // An index outside the list falls back to the first sheet. Only a workbook without sheets is an
  // error.
  if (active_ < 0 || static_cast<std::size_t>(active_) >= sheets_.size()) return sheets_.front();
  return sheets_[static_cast<std::size_t>(active_)];
}

// The first match in sheet order wins. The pointer refers to a sheet inside this workbook.
const TSheet* TWorkbook::FindSheet(const QString& name) const {
  for (const TSheet& sheet : sheets_)
    if (sheet.Name().compare(name, Qt::CaseInsensitive) == 0) return &sheet;
  return nullptr;
}

TVectorRowSource::TVectorRowSource(std::vector<TExportColumn> columns, std::vector<std::vector<TCell>> rows)
    : columns_(std::move(columns)), rows_(std::move(rows)) {}

// Moves forward only. Each row is copied out, and at the end the caller's row is left untouched.
bool TVectorRowSource::Fetch(std::vector<TCell>& row) {
  if (next_ >= rows_.size()) return false;
  row = rows_[next_++];
  return true;
}

}  // namespace platform::spreadsheet
