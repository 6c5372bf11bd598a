// The move dialogs of accidents (TFormFiltroHistoAcci) and fines
// (TFormFiltroHistoMultas), without their windows: the kit's history
// criteria with the driver added, the page's rows, the rights, the question
// and the move under "Pasando Datos al Histórico".
#pragma once

#include "app/incidents/historico_incidencias.h"

namespace incidencias {

using kit::TCriteriosDialogoHisto;

enum class TConjuntoIncidencias { Accidentes, Multas };

class TPasaHistoIncidencias : public TCriteriosDialogoHisto {
 public:
  TPasaHistoIncidencias(const calc::CalcContext& ctx, TConjuntoIncidencias conjunto)
      : TCriteriosDialogoHisto(ctx), conjunto_(conjunto) {}

  void ElegirConductor(int conductor) { ElegirOtro(kConductor, conductor); }
  void QuitarConductor() { QuitarOtro(kConductor); }

  // Rights (accidents: modify or delete; fines: modify or create), the
  // page's rows ("No hay datos para pasar al Histórico"), the question, the
  // move; an engine error is shown and logged, what moved before it stays
  // moved. DialogoAceptado set once it ran. True when a move ran.
  bool Aceptar(int vehiculoActual, long long registrosPagina);
  const TResultadoHistoIncidencias& Resultado() const { return resultado_; }

  TPasosHistoIncidencias Pasos;

 private:
  TConjuntoIncidencias conjunto_;
  TResultadoHistoIncidencias resultado_;
};

}  // namespace incidencias
