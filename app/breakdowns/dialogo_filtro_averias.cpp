/*
 * Carries a page's filter into the shared criteria rules and back out, with the state kept apart
 * in estado_.
 */
#include "app/breakdowns/dialogo_filtro_averias.h"

namespace averias {

void TDialogoFiltroAverias::Mostrar(const TFiltroAverias& actual) {
  kit::TCriteriosHisto c;
  c.Taller = actual.Taller;
  c.Desde = actual.Desde;
  c.Hasta = actual.Hasta;
  if (actual.Grupo > 0) c.Otros["Grupo"] = actual.Grupo;
  reglas_.Establecer(c);
  estado_ = actual.Estado;
}

void TDialogoFiltroAverias::ElegirEstado(int estado) { estado_ = estado; }

TFiltroAverias TDialogoFiltroAverias::Aceptar() const {
  const kit::TCriteriosHisto& c = reglas_.Criterios();
  TFiltroAverias f;
  f.Estado = estado_;
  f.Taller = c.Taller;
  f.Grupo = c.Otro("Grupo");
  f.Desde = c.Desde;
  f.Hasta = c.Hasta;
  // ctx_ is a copy, but estado is a pointer, so the mark reaches the state shared with the caller.
  ctx_.estado->DialogoAceptado = true;
  return f;
}

}  // namespace averias
