/*
 * Connects a table's header and pop-up menu to its stored column layout. A column move goes
 * through Movida to the layout object, and the menu action opens the column chooser through
 * OcultarVisualizar. Both work on the same grid wrapper and the same local session.
 */
#include "app/lists/forms/columnas_lineas.h"

#include <QAction>
#include <QHeaderView>
#include <QTableView>

#include "app/gridconfig/forms/form_configuracion_grid.h"
#include "app/gridconfig/seleccion_pagina.h"
#include "app/shell/estado_programa.h"
#include "common/mensajes.h"

namespace app::lists {

TColumnasLinea::TColumnasLinea(const calc::CalcContext& ctx, QTableView& grid, const QString& nombre,
                               QString bandera, bool avisarSinDerechos)
    : QObject(&grid),
      ctx_(ctx),
      local_{ctx.sesion_local, ctx.base_local},
      rejilla_(grid, nombre),
      config_(local_),
      bandera_(std::move(bandera)),
      avisar_(avisarSinDerechos),
      grid_(&grid),
      accion_(new QAction(QStringLiteral("Ocultar / Visualizar Columnas"), &grid)) {
  grid.horizontalHeader()->setSectionsMovable(true);
  // Qt emits sectionMoved for moves made by code as well, so those made while Moviendo() is true
  // are ignored instead of being stored as the user's.
  connect(grid.horizontalHeader(), &QHeaderView::sectionMoved, this, [this] {
    if (!rejilla_.Moviendo()) Movida();
  });
  accion_->setObjectName(QStringLiteral("AccionOcultarColumnas"));
  connect(accion_, &QAction::triggered, this, [this] { OcultarVisualizar(); });
  grid.addAction(accion_);
  grid.setContextMenuPolicy(Qt::ActionsContextMenu);
}

// A false result from ColumnaMovida ends in the no-rights message, and only for lists built with
// avisarSinDerechos; the others stay silent.
void TColumnasLinea::Movida() {
  if (config_.ColumnaMovida(rejilla_, ctx_.estado->fModificar())) return;
  if (avisar_)
    common::MostrarMensaje(QStringLiteral("Atención"), common::MensajeSinDerechos(ctx_.estado->sUsuario),
                           common::TipoMensaje::Atencion);
}

bool TColumnasLinea::OcultarVisualizar() {
  app::gridconfig::TPeticionGrid peticion;
  peticion.ModuloActual = ctx_.estado->ModuloActual;
  peticion.Bandera = bandera_;
  peticion.Rejilla = rejilla_.Nombre();
  return app::gridconfig::OcultarVisualizarColumnas(rejilla_, peticion, config_, local_, *ctx_.estado,
                                                    grid_->window());
}

}  // namespace app::lists
