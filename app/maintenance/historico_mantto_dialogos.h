// The dialogs of the maintenance history ("Criterios de filtrado"), without
// their windows: moving records to history (from the maintenance page),
// bringing them back and deleting them (from the history page), over the
// kit's history criteria.
#pragma once

#include <QDate>
#include <QString>

#include "app/calc/calc_context.h"
#include "app/maintenance/historico_mantto.h"

namespace mantto {

using kit::FechaCriterio;
using kit::TCriteriosDialogoHisto;

// TFormPasaDatosHistoManttoVehi: "Vehículo seleccionado" / "Todos los
// Vehículos" of the main vehicle filter.
class TPasaHistoManttoVehi : public TCriteriosDialogoHisto {
 public:
  using TCriteriosDialogoHisto::TCriteriosDialogoHisto;

  // Rights (create or modify), the question, the move under the progress
  // mode "Pasando Datos al Histórico". True: the dialog closes with OK (also
  // when nothing matched). An engine error is shown and logged; the dialog
  // stays, and what moved before it stays moved.
  bool Aceptar(int vehiculoActual);
  const TResultadoHisto& Resultado() const { return resultado_; }

  TPasosHisto Pasos;
  // The records moved: a vehicle's, or a machine's ("Equipo seleccionado"
  // / "Todos los Equipos" of the equipment filter).
  const TTipoMantto* Tipo = &TipoManttoVehiculo();

 private:
  TResultadoHisto resultado_;
};

// TFormRetornaHistoManttoVehi: "Vehículo seleccionado" (the history page's
// vehicle) / "Todos los Vehículos" (every history vehicle).
class TRetornaHistoManttoVehi : public TCriteriosDialogoHisto {
 public:
  using TCriteriosDialogoHisto::TCriteriosDialogoHisto;

  // Rights (create or modify), records on the history page, the question,
  // the return under "Restaurando Datos"; sets DialogoAceptado (a
  // machine's "Todos los Equipos" skips the records test). Without a
  // choice it does nothing and answers false. True when a return ran; the
  // dialog stays open either way.
  bool Aceptar(int vehiculoHistorico, long long registrosPagina);
  const TResultadoHisto& Resultado() const { return resultado_; }

  TPasosHisto Pasos;
  // The records returned: a vehicle's or an archived machine's.
  const TTipoMantto* Tipo = &TipoManttoVehiculo();

 private:
  TResultadoHisto resultado_;
};

// TFormFiltroEliminaHistoManttoVehi: "Registro seleccionado", "Registros de
// Matrícula seleccionada", "Registros de todas las Marículas", "Matrícula
// seleccionada"; the company narrows the third choice only.
class TEliminaHistoManttoVehi : public TCriteriosDialogoHisto {
 public:
  using TCriteriosDialogoHisto::TCriteriosDialogoHisto;

  void Mostrar() override;
  void ElegirEmpresa(int empresa);
  void QuitarEmpresa();
  int Empresa() const { return empresa_; }
  bool QuitarEmpresaHabilitado() const { return empresa_ > 0; }

  // The page's current history record (HistoMantto.CODIGO), its history
  // vehicle and the records it shows. True: the dialog closes with OK.
  bool Aceptar(int registroActual, int vehiculoHistorico, long long registrosPagina);
  // Records deleted by the last Accept.
  int Borrados() const { return borrados_; }

  std::function<void()> Avanzar;

 private:
  bool Vacia() const;
  int empresa_ = 0;
  int borrados_ = 0;
};

}  // namespace mantto
