/*
 * Translates display positions into the header's logical indexes, which is how the table view
 * addresses columns, so every query by position goes through Id first.
 */
#include "app/lists/forms/rejilla_tabla.h"

#include <QHeaderView>
#include <QTableView>

namespace app::lists {

int TRejillaTabla::Columnas() const { return grid_.model()->columnCount(); }

int TRejillaTabla::Id(int pos) const {
  if (pos < 0 || pos >= Columnas()) return -1;
  return grid_.horizontalHeader()->logicalIndex(pos);
}

QString TRejillaTabla::Titulo(int pos) const { return grid_.model()->headerData(Id(pos), Qt::Horizontal).toString(); }

int TRejillaTabla::Ancho(int pos) const {
  const int columna = Id(pos);
  // A visible column answers at once; a hidden one is shown, measured and hidden again, and a
  // width of 0 becomes -1.
  if (!grid_.isColumnHidden(columna)) return grid_.columnWidth(columna);
  // Shown for the reading only: the header gives a hidden section no size.
  grid_.setColumnHidden(columna, false);
  const int ancho = grid_.columnWidth(columna);
  grid_.setColumnHidden(columna, true);
  return ancho > 0 ? ancho : -1;
}

bool TRejillaTabla::Visible(int pos) const { return !grid_.isColumnHidden(Id(pos)); }

void TRejillaTabla::PonerAncho(int pos, int ancho) { grid_.setColumnWidth(Id(pos), ancho); }

void TRejillaTabla::PonerVisible(int pos, bool visible) { grid_.setColumnHidden(Id(pos), !visible); }

// Takes a logical id and a display position: from the order 0, 1, 2, Mover(2, 0) gives 2, 0, 1.
void TRejillaTabla::Mover(int id, int pos) {
  QHeaderView& cabecera = *grid_.horizontalHeader();
  const int desde = cabecera.visualIndex(id);
  if (desde < 0 || pos < 0 || pos >= Columnas() || desde == pos) return;
  // Raised before moveSection because the header signals the move during that call.
  moviendo_ = true;
  cabecera.moveSection(desde, pos);
  moviendo_ = false;
}

}  // namespace app::lists
