/*
 * Shows the progress window and hourglass of a run, with barra_ doubling as the sign that both are
 * on.
 */
#include "app/maintenance/forms/ventana_progreso.h"

#include "common/util_sistema.h"

namespace mantto {

TVentanaProgreso::~TVentanaProgreso() { Cerrar(); }

void TVentanaProgreso::Abrir(TTituloProgreso titulo) {
  // A second Abrir ends the first, so cursor changes and restores stay paired.
  Cerrar();
  if (titulo == TTituloProgreso::Informe) modo_.emplace(common::ModoProgreso::Informe);
  if (titulo == TTituloProgreso::PasaExcel) modo_.emplace(common::ModoProgreso::PasaExcel);
  common::CambiarCursor(common::crHourGlass);
  barra_.emplace();
}

void TVentanaProgreso::Avanzar() {
  if (!barra_) return;
  common::AvanzarProgreso();
  barra_->Form()->ProcesarEventos();
}

void TVentanaProgreso::Cerrar() {
  // Repeated calls, the destructor's included, do nothing.
  if (!barra_) return;
  barra_.reset();
  modo_.reset();
  common::RestaurarCursor();
}

}  // namespace mantto
