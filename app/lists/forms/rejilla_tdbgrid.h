// The layout routines' view of a TDBGrid: the table view's, but a move goes
// through the grid so that it does not signal ColumnMoved (a move of the
// program's, not the user's).
#pragma once

#include "app/lists/forms/rejilla_tabla.h"

namespace platform::grid {
class TDBGrid;
}

namespace app::lists {

class TRejillaTDBGrid : public TRejillaTabla {
 public:
  // `nombre`: the grid's component name ("GridVehi").
  TRejillaTDBGrid(platform::grid::TDBGrid& grid, QString nombre);

  void Mover(int id, int pos) override;

 private:
  platform::grid::TDBGrid& grid_;
};

}  // namespace app::lists
