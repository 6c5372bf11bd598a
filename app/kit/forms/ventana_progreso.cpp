/*
 * Shows a run's progress through two optionals, the caption mode and the open bar; a set `barra_`
 * is what marks the window as open, and without it Avanzar and Cerrar do nothing.
 */
#include "app/kit/forms/ventana_progreso.h"

#include "common/util_sistema.h"

namespace kit {

TVentanaProgreso::~TVentanaProgreso() { Cerrar(); }

void TVentanaProgreso::Abrir(TTituloProgreso titulo) { AbrirVentana(titulo, false); }
void TVentanaProgreso::AbrirDetenible(TTituloProgreso titulo) { AbrirVentana(titulo, true); }

void TVentanaProgreso::AbrirVentana(TTituloProgreso titulo, bool detenible) {
  // Closing any earlier window first keeps each hourglass paired with one RestaurarCursor.
  Cerrar();
  if (const auto modo = ModoDeTitulo(titulo)) modo_.emplace(*modo);
  common::CambiarCursor(common::crHourGlass);
  barra_.emplace(detenible);
}

void TVentanaProgreso::Avanzar() {
  if (!barra_) return;
  common::AvanzarProgreso();
  barra_->Form()->ProcesarEventos();
}

void TVentanaProgreso::Cerrar() {
  if (!barra_) return;
  barra_.reset();
  modo_.reset();
  common::RestaurarCursor();
}

}  // namespace kit

namespace kit {

bool TVentanaProgreso::Cancelado() const { return barra_ && barra_->Form()->Detenido(); }

}  // namespace kit
