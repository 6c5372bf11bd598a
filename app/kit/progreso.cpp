/*
 * Translates captions into program-wide modes and ties the progress window to the lifetime of a
 * phase object, which does nothing at all when it is given a null progress.
 */
#include "app/kit/progreso.h"

namespace kit {

std::optional<common::ModoProgreso> ModoDeTitulo(TTituloProgreso titulo) {
  switch (titulo) {
    case TTituloProgreso::Actualizando: return std::nullopt;
    case TTituloProgreso::Informe: return common::ModoProgreso::Informe;
    case TTituloProgreso::PasaHistorico: return common::ModoProgreso::PasaHistorico;
    case TTituloProgreso::Borrando: return common::ModoProgreso::Borrando;
    case TTituloProgreso::PasaExcel: return common::ModoProgreso::PasaExcel;
    case TTituloProgreso::Restaurando: return common::ModoProgreso::Restaurando;
  }
  // Reached just by a value outside the enumerators, which is treated like the window's own
  // caption.
  return std::nullopt;
}

TFaseProgreso::TFaseProgreso(IProgreso* progreso, TTituloProgreso titulo, TDetencion detencion)
    : progreso_(progreso) {
  if (progreso_ == nullptr) return;
  if (detencion == TDetencion::Detenible) {
    progreso_->AbrirDetenible(titulo);
  } else {
    progreso_->Abrir(titulo);
  }
}

TFaseProgreso::~TFaseProgreso() {
  if (progreso_ != nullptr) progreso_->Cerrar();
}

void TFaseProgreso::Avanzar() {
  if (progreso_ == nullptr) return;
  // Checked before the bar moves; as the exception unwinds, the phase's destructor closes the
  // window.
  if (progreso_->Cancelado()) throw ECanceladoProgreso();
  progreso_->Avanzar();
}

}  // namespace kit
