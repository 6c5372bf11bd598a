/*
 * Gives a grid a layout keeper whose pop-up entry opens the column chooser with the screen's own
 * request. The keeper's action is rewired to call OcultarColumnasConPeticion, so the menu entry
 * and a direct call share one path.
 */
#include "app/kit/forms/columnas_peticion.h"

#include <QAction>
#include <QTableView>

#include "app/gridconfig/forms/form_configuracion_grid.h"
#include "app/lists/forms/columnas_lineas.h"
#include "app/shell/estado_programa.h"

namespace kit {

app::lists::TColumnasLinea* ColumnasConPeticion(const calc::CalcContext& ctx, QTableView& grid,
                                                const char* accion, const QString& texto,
                                                std::function<TPeticionColumnas()> peticion) {
  auto* columnas = new app::lists::TColumnasLinea(ctx, grid, grid.objectName(), QString(), false);
  QAction* a = columnas->Accion();
  a->setObjectName(QLatin1String(accion));
  a->setText(texto);
  // The chooser with this screen's state, not the plain request.
  QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
  // `peticion` is called on each trigger, not once at creation, so a tab changed since then is
  // taken into account. With `columnas` as the context object the connection ends with it; the
  // grid is held by reference and must still exist.
  QObject::connect(a, &QAction::triggered, columnas, [ctx, columnas, &grid, peticion = std::move(peticion)] {
    OcultarColumnasConPeticion(ctx, *columnas, peticion(), grid.window());
  });
  return columnas;
}

bool OcultarColumnasConPeticion(const calc::CalcContext& ctx, app::lists::TColumnasLinea& columnas,
                                const TPeticionColumnas& peticion, QWidget* owner) {
  // `ctx.estado` is dereferenced here and below, so it must be set.
  const app::gridconfig::TPeticionGrid p =
      PeticionColumnas(peticion, columnas.Rejilla().Nombre(), *ctx.estado);
  const app::lists::TConexion local{ctx.sesion_local, ctx.base_local};
  return app::gridconfig::OcultarVisualizarColumnas(columnas.Rejilla(), p, app::lists::TConfigGrid(local),
                                                    local, *ctx.estado, owner);
}

}  // namespace kit
