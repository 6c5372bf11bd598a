/*
 * Ties a grid's columns to a TConfigGrid: a ColumnMoved signal reaches Movida, which passes the
 * layout and the modify right to ColumnaMovida, while the shell's open and close steps lay out or
 * store each grid through a short-lived TRejillaTDBGrid.
 */
#include "app/lists/forms/disposicion_rejilla.h"

#include "app/shell/estado_programa.h"
#include "common/mensajes.h"
#include "platform/grid/db_grid.h"

namespace app::lists {

TDisposicionRejilla::TDisposicionRejilla(platform::grid::TDBGrid& grid, QString nombre, TConfigGrid config,
                                         const shell::TEstadoPrograma& estado, bool avisarSinDerechos)
    : QObject(&grid), rejilla_(grid, std::move(nombre)), config_(std::move(config)), estado_(estado),
      avisar_(avisarSinDerechos) {
  connect(&grid, &platform::grid::TDBGrid::ColumnMoved, this, [this](int, int) { Movida(); });
}

void TDisposicionRejilla::Movida() {
  // The message below is reached just when ColumnaMovida returns false and the screen asked for it
  // at construction.
  if (config_.ColumnaMovida(rejilla_, estado_.fModificar())) return;
  if (avisar_)
    common::MostrarMensaje(QStringLiteral("Atención"), common::MensajeSinDerechos(estado_.sUsuario),
                           common::TipoMensaje::Atencion);
}

void TDisenoGrids::AbrirGrid(const shell::TGridAbierto& grid) {
  // Entries without a grid are skipped, since the next line dereferences the pointer.
  if (grid.Grid == nullptr) return;
  TRejillaTDBGrid rejilla(*grid.Grid, grid.Nombre);
  config_.AplicarConfigGrid(rejilla);
}

void TDisenoGrids::CerrarGrid(const shell::TGridAbierto& grid) {
  if (grid.Grid == nullptr) return;
  TRejillaTDBGrid rejilla(*grid.Grid, grid.Nombre);
  config_.GuardarAlCerrar(rejilla);
}

}  // namespace app::lists
