#include "app/equipfuel/forms/columnas_combus_equi.h"

#include <QAction>
#include <QTableView>

#include "app/equipfuel/pagina_combus_equi.h"
#include "app/gridconfig/forms/form_configuracion_grid.h"
#include "app/gridconfig/seleccion_pagina.h"
#include "app/shell/estado_programa.h"
#include "app/lists/forms/columnas_lineas.h"

namespace equipfuel {

app::lists::TColumnasLinea* ColumnasCombusEqui(const calc::CalcContext& ctx, QTableView& grid, const char* accion,
                                               const QString& texto,
                                               std::function<TPeticionColumnasEqui()> peticion) {
  auto* columnas = new app::lists::TColumnasLinea(ctx, grid, grid.objectName(), QString(), false);
  QAction* a = columnas->Accion();
  a->setObjectName(QLatin1String(accion));
  a->setText(texto);
  // The chooser with this screen's state, not the plain one.
  QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
  QObject::connect(a, &QAction::triggered, columnas, [ctx, columnas, &grid, peticion = std::move(peticion)] {
    OcultarColumnasCombusEqui(ctx, *columnas, peticion(), grid.window());
  });
  return columnas;
}

bool OcultarColumnasCombusEqui(const calc::CalcContext& ctx, app::lists::TColumnasLinea& columnas,
                               const TPeticionColumnasEqui& peticion, QWidget* owner) {
  app::gridconfig::TPeticionGrid p;
  p.ModuloActual = kPaginaCombusEqui;
  p.PantallaEquiActual = ctx.estado->PantallaEquiActual;
  p.Bandera = peticion.bandera;
  p.CombusEqui = peticion.hoja_pagina;
  p.PagHistoCombusEqui = peticion.hoja_historico;
  p.Rejilla = columnas.Rejilla().Nombre();
  const app::lists::TConexion local{ctx.sesion_local, ctx.base_local};
  return app::gridconfig::OcultarVisualizarColumnas(columnas.Rejilla(), p, app::lists::TConfigGrid(local), local,
                                                    *ctx.estado, owner);
}

}  // namespace equipfuel
