#include "app/equipment/ficha_equipo.h"

#include "app/calc/calc_datos.h"

namespace equipos {

TFichaEquipo::TFichaEquipo(const calc::CalcContext& ctx) : ctx_(ctx), editor_(ctx) {}

TFichaEquipo::TFichaEquipo(const calc::CalcContext& ctx, int equipo) : ctx_(ctx), editor_(ctx, equipo) {
  combustibles_.emplace(ctx, equipo);
}

TFichaEquipo::~TFichaEquipo() {
  if (terminada_) return;
  try {
    Cancelar();
  } catch (...) {
    // The journal stays for the next open of the editor to empty.
  }
}

bool TFichaEquipo::Aceptar() {
  calc::TUnidadTrabajo uow(ctx_);
  if (!editor_.Aceptar()) return false;
  if (combustibles_) combustibles_->Aceptar();
  uow.Confirmar();
  terminada_ = true;
  return true;
}

void TFichaEquipo::Cancelar() {
  if (combustibles_) combustibles_->Cancelar();
  terminada_ = true;
}

}  // namespace equipos
