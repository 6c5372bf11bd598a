// The column layout of a list window of this module: the saved layout of
// its grid ("GridEmpresas", "GridPersonal"), applied on show and saved
// when a column is moved (with the modify right; without it the user is
// told), and the action "Ocultar / Visualizar Columnas" (the column
// chooser; the grid is laid out again when it was accepted).
#pragma once

#include <QString>

#include "app/calc/calc_context.h"
#include "app/lists/config_grid.h"

namespace platform::grid {
class TDBGrid;
}
namespace app::lists {
class TDisposicionRejilla;
}

namespace catalogos::forms {

class TDisposicionColumnas {
 public:
  // `bandera`: the chooser's request flag ("fConfigGridEmpresas").
  TDisposicionColumnas(const calc::CalcContext& ctx, platform::grid::TDBGrid& grid, const QString& nombre,
                       QString bandera);

  void Aplicar();
  // True when the chooser was accepted.
  bool OcultarVisualizar(QWidget* owner);

 private:
  const calc::CalcContext& ctx_;
  app::lists::TConexion local_;
  app::lists::TDisposicionRejilla* disposicion_;  // child of the grid
  QString bandera_;
};

}  // namespace catalogos::forms
