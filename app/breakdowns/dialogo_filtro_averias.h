// The breakdowns pages' filter dialog ("Criterios de filtrado"), of vehicles
// and of machines alike: the breakdown's state (none, or one of the three
// states "En Taller", "Reparadas", "Todas"), the workshop, the breakdown
// group and the entry dates. It shows the page's filter in force; a state
// outside the three shows none chosen. Removing the state is enabled while
// one is chosen. Accept gives the filter to apply and marks the dialog
// accepted; Cancel leaves the page as it was.
#pragma once

#include "app/breakdowns/pagina_averias.h"
#include "app/calc/calc_context.h"
#include "app/kit/criterios_historico.h"

namespace averias {

class TDialogoFiltroAverias {
 public:
  explicit TDialogoFiltroAverias(const calc::CalcContext& ctx) : ctx_(ctx), reglas_(ctx) {}

  // The workshop, group ("Grupo") and dates.
  kit::TCriteriosDialogoHisto& Reglas() { return reglas_; }

  void Mostrar(const TFiltroAverias& actual);
  void ElegirEstado(int estado);
  void QuitarEstado() { estado_ = -1; }
  int Estado() const { return estado_; }
  // The state list's item shown (-1: none).
  int IndiceEstado() const { return estado_ >= 0 && estado_ <= 2 ? estado_ : -1; }
  bool QuitarEstadoHabilitado() const { return estado_ >= 0; }

  TFiltroAverias Aceptar() const;

 private:
  calc::CalcContext ctx_;
  kit::TCriteriosDialogoHisto reglas_;
  int estado_ = -1;
};

}  // namespace averias
