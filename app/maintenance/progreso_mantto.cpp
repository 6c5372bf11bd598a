/*
 * Opens a progress display on construction, steps it on request and closes it on destruction;
 * without a display nothing happens.
 */
#include "app/maintenance/progreso_mantto.h"

namespace mantto {

TFaseProgreso::TFaseProgreso(IProgresoMantto* progreso, TTituloProgreso titulo) : progreso_(progreso) {
  if (progreso_ != nullptr) progreso_->Abrir(titulo);
}

TFaseProgreso::~TFaseProgreso() {
  if (progreso_ != nullptr) progreso_->Cerrar();
}

void TFaseProgreso::Avanzar() {
  if (progreso_ != nullptr) progreso_->Avanzar();
}

}  // namespace mantto
