/*
 * Holds its own TDBGrid reference beside the base's table view, because MoveColumn belongs to the
 * derived grid type.
 */
#include "app/lists/forms/rejilla_tdbgrid.h"

#include "platform/grid/db_grid.h"

namespace app::lists {

TRejillaTDBGrid::TRejillaTDBGrid(platform::grid::TDBGrid& grid, QString nombre)
    : TRejillaTabla(grid, std::move(nombre)), grid_(grid) {}

void TRejillaTDBGrid::Mover(int id, int pos) { grid_.MoveColumn(id, pos); }

}  // namespace app::lists
