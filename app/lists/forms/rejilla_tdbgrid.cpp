#include "app/lists/forms/rejilla_tdbgrid.h"

#include <QHeaderView>

#include "platform/grid/db_grid.h"

namespace app::lists {

int TRejillaTDBGrid::Columnas() const { return grid_.model()->columnCount(); }

int TRejillaTDBGrid::Id(int pos) const { return grid_.ColumnAt(pos); }

QString TRejillaTDBGrid::Titulo(int pos) const {
  return grid_.model()->headerData(Id(pos), Qt::Horizontal).toString();
}

int TRejillaTDBGrid::Ancho(int pos) const {
  const int columna = Id(pos);
  if (!grid_.isColumnHidden(columna)) return grid_.columnWidth(columna);
  // Shown for the reading only: the header gives a hidden section no size.
  grid_.setColumnHidden(columna, false);
  const int ancho = grid_.columnWidth(columna);
  grid_.setColumnHidden(columna, true);
  return ancho > 0 ? ancho : -1;
}

bool TRejillaTDBGrid::Visible(int pos) const { return !grid_.isColumnHidden(Id(pos)); }

void TRejillaTDBGrid::PonerAncho(int pos, int ancho) { grid_.setColumnWidth(Id(pos), ancho); }

void TRejillaTDBGrid::PonerVisible(int pos, bool visible) { grid_.setColumnHidden(Id(pos), !visible); }

void TRejillaTDBGrid::Mover(int id, int pos) { grid_.MoveColumn(id, pos); }

}  // namespace app::lists
