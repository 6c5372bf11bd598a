/*
 * Ties one list grid to its saved column layout and to the column chooser, both working over the
 * local connection built from the calculation context.
 */
#include "app/catalogues/forms/disposicion_columnas.h"

#include "app/gridconfig/forms/form_configuracion_grid.h"
#include "app/gridconfig/seleccion_pagina.h"
#include "app/lists/forms/disposicion_rejilla.h"
#include "app/shell/estado_programa.h"

namespace catalogos::forms {

// The initialisers run in the order of the declarations: local_ must come before disposicion_,
// whose TConfigGrid is built from it. The layout object belongs to the grid, so it is not deleted
// here and must not be used once the grid is gone.
TDisposicionColumnas::TDisposicionColumnas(const calc::CalcContext& ctx, platform::grid::TDBGrid& grid,
                                           const QString& nombre, QString bandera)
    : ctx_(ctx),
      local_{ctx.sesion_local, ctx.base_local},
      disposicion_(new app::lists::TDisposicionRejilla(grid, nombre, app::lists::TConfigGrid(local_), *ctx.estado,
                                                       true)),
      bandera_(std::move(bandera)) {}

void TDisposicionColumnas::Aplicar() { disposicion_->Aplicar(); }

bool TDisposicionColumnas::OcultarVisualizar(QWidget* owner) {
  app::gridconfig::TPeticionGrid peticion;
  peticion.Bandera = bandera_;
  // The request takes the name from the layout's own grid, so chooser and saved layout refer to
  // the same grid.
  peticion.Rejilla = disposicion_->Rejilla().Nombre();
  return app::gridconfig::OcultarVisualizarColumnas(disposicion_->Rejilla(), peticion, app::lists::TConfigGrid(local_),
                                                    local_, *ctx_.estado, owner);
}

}  // namespace catalogos::forms
