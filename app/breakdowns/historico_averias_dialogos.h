// The dialogs of the breakdown history ("Criterios de filtrado"), without
// their windows: moving closed breakdowns to history (from the breakdowns
// page), bringing them back (from the history page), and the history
// page's deletions, over the kit's history criteria with the group added.
#pragma once

#include <functional>

#include "app/breakdowns/historico_averias.h"

namespace averias {

using kit::TCriteriosDialogoHisto;

class TCriteriosHistoAverias : public TCriteriosDialogoHisto {
 public:
  using TCriteriosDialogoHisto::TCriteriosDialogoHisto;
  void ElegirGrupo(int grupo) { ElegirOtro(kGrupo, grupo); }
  void QuitarGrupo() { QuitarOtro(kGrupo); }
  bool QuitarGrupoHabilitado() const { return QuitarOtroHabilitado(kGrupo); }
};

// TFormPasaHistoAverVehi: "Vehículo seleccionado" / "Todos los Vehículos"
// of the vehicle list's filter.
class TPasaHistoAverVehi : public TCriteriosHistoAverias {
 public:
  using TCriteriosHistoAverias::TCriteriosHistoAverias;

  // Rights (create or modify), the question, the move under "Pasando Datos
  // al Histórico"; DialogoAceptado set whatever the answer. An engine error
  // is shown and logged; what moved before it stays moved. True when a move
  // ran.
  bool Aceptar(int vehiculoActual);
  const TResultadoHistoAverias& Resultado() const { return resultado_; }

  TPasosHistoAverias Pasos;

 private:
  TResultadoHistoAverias resultado_;
};

// TFormRetornaHistoAverVehi: "Vehículo seleccionado" (the history page's
// vehicle) / "Todos los Vehículos" (every history vehicle).
class TRetornaHistoAverVehi : public TCriteriosHistoAverias {
 public:
  using TCriteriosHistoAverias::TCriteriosHistoAverias;

  // Rights, the history page's breakdowns (selected vehicle), the question,
  // the return under "Restaurando Datos"; DialogoAceptado set once it ran.
  bool Aceptar(int vehiculoHistorico, long long registrosPagina);
  const TResultadoHistoAverias& Resultado() const { return resultado_; }

  TPasosHistoAverias Pasos;

 private:
  TResultadoHistoAverias resultado_;
};

// The history page's "Eliminar Registro" entries. Each checks the delete
// right, the emptiness and asks; the bulk ones then run the page's filter
// dialog (`filtrar`: false when cancelled) and delete with its criteria.
class TEliminaHistoAverias {
 public:
  explicit TEliminaHistoAverias(const calc::CalcContext& ctx) : ctx_(ctx) {}

  // "Registro Seleccionado": the page's breakdown (HistoAverias.CODIGO).
  bool EliminarUno(int registroActual, long long registrosPagina);
  // "Registros de Matrícula Seleccionada".
  bool EliminarVehiculo(int vehiculoHistorico, long long registrosPagina,
                        const std::function<bool(TCriteriosHisto&)>& filtrar);
  // "Todos los Registros": every history vehicle (of the company when > 0).
  bool EliminarTodos(int empresa, const std::function<bool(TCriteriosHisto&)>& filtrar);
  int Borrados() const { return borrados_; }

  std::function<void()> Avanzar;

 private:
  bool PuedeBorrar() const;
  calc::CalcContext ctx_;
  int borrados_ = 0;
};

}  // namespace averias
