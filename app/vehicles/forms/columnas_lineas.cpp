/*
 * Lets the user drag, hide and show the columns of a table view and passes those changes to the
 * grid configuration code. TRejillaTabla presents the view by visual position, turning each
 * position into Qt's logical column before it touches the grid. TColumnasLinea hooks the header's
 * move signal and a context-menu action to that adapter. A move made through Mover raises the same
 * signal as a drag, so a flag shared by the two classes tells them apart.
 */
#include "app/vehicles/forms/columnas_lineas.h"

#include <QAction>
#include <QHeaderView>
#include <QTableView>

#include "app/gridconfig/forms/form_configuracion_grid.h"
#include "app/gridconfig/seleccion_pagina.h"
#include "app/shell/estado_programa.h"
#include "common/mensajes.h"

namespace vehicles {

int TRejillaTabla::Columnas() const { return grid_.model()->columnCount(); }

// Positions count hidden columns too. With the third column dragged to the front, Id(0) is 2; a
// position outside 0..Columnas()-1 gives -1.
int TRejillaTabla::Id(int pos) const {
  if (pos < 0 || pos >= Columnas()) return -1;
  return grid_.horizontalHeader()->logicalIndex(pos);
}

QString TRejillaTabla::Titulo(int pos) const { return grid_.model()->headerData(Id(pos), Qt::Horizontal).toString(); }

int TRejillaTabla::Ancho(int pos) const {
  const int columna = Id(pos);
  if (!grid_.isColumnHidden(columna)) return grid_.columnWidth(columna);
  // Shown for the reading only: the header gives a hidden section no size.
  grid_.setColumnHidden(columna, false);
  // A width that is not positive is reported as -1, after the column has been hidden again.
  const int ancho = grid_.columnWidth(columna);
  grid_.setColumnHidden(columna, true);
  return ancho > 0 ? ancho : -1;
}

bool TRejillaTabla::Visible(int pos) const { return !grid_.isColumnHidden(Id(pos)); }

void TRejillaTabla::PonerAncho(int pos, int ancho) { grid_.setColumnWidth(Id(pos), ancho); }

void TRejillaTabla::PonerVisible(int pos, bool visible) { grid_.setColumnHidden(Id(pos), !visible); }

// Takes a logical id and a target visual position, the reverse of Id. An unknown id, a target out
// of range or a column already in place leaves the header untouched.
void TRejillaTabla::Mover(int id, int pos) {
  QHeaderView& cabecera = *grid_.horizontalHeader();
  const int desde = cabecera.visualIndex(id);
  if (desde < 0 || pos < 0 || pos >= Columnas() || desde == pos) return;
  // moveSection emits sectionMoved before it returns, so the flag must be up around the call;
  // otherwise this move would be handled as a drag by the user.
  moviendo_ = true;
  cabecera.moveSection(desde, pos);
  moviendo_ = false;
}

// The grid is the QObject parent of both this object and the action, so they live until the grid
// is destroyed and need no explicit delete.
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
  connect(grid.horizontalHeader(), &QHeaderView::sectionMoved, this, [this] {
    if (!rejilla_.Moviendo()) Movida();
  });
  accion_->setObjectName(QStringLiteral("AccionOcultarColumnas"));
  connect(accion_, &QAction::triggered, this, [this] { OcultarVisualizar(); });
  grid.addAction(accion_);
  // With this policy Qt builds the context menu from the actions added to the grid, so no menu
  // handler is needed.
  grid.setContextMenuPolicy(Qt::ActionsContextMenu);
}

// Runs for header moves not made by Mover. A false result from ColumnaMovida leads to the
// no-rights message, or to silence when the object was built without the warning.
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

}  // namespace vehicles
