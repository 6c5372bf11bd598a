// Accidents and fines to history: each accident moves with its labour,
// parts and external-work lines (this vehicle's only) and the readings
// tagged with it; each fine with its linked documents. Both go through the
// shared history mover: each record copied and deleted in one transaction,
// the selection run once, so a record added meanwhile stays live and is
// never deleted uncopied.
//
// The move enters every vehicle the criteria take in HistoMatriculas.
#pragma once

#include <functional>
#include <string>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/kit/criterios_historico.h"

namespace incidencias {

// The criteria of the history dialogs: workshop (accidents), dates, the
// vehicle choice (-1 none made yet, 0 the selected vehicle, 1 all) and the
// driver (Otros[kConductor]).
using kit::TCriteriosHisto;
inline constexpr const char* kConductor = "Conductor";

struct TResultadoHistoIncidencias {
  int Vehiculos = 0;
  int Registros = 0;
  calc::TTablasEscritas Escritas;
};

// The steps a run reports: one per record and vehicle (the progress), and,
// for tests, a step inside each record's transaction after its copy (a
// throw there rolls that record back).
struct TPasosHistoIncidencias {
  std::function<void()> Avanzar;
  std::function<void(int registro)> TrasCopiar;
};

// " Where ..." over Accidentes (HistoAccidentes): the vehicle's accidents
// within workshop, driver and dates (vehiculo 0 over the history: every
// vehicle's).
std::string CondicionAccidentes(int vehiculo, const TCriteriosHisto& c);
// " Where ..." over Multas (HistoMultas): the vehicle's fines within driver
// and dates.
std::string CondicionMultas(int vehiculo, const TCriteriosHisto& c);

// The moves for the vehicle selected on the page (Seleccion 0) or every
// vehicle of the vehicle list's filter (1). "Vehículo seleccionado" without
// a vehicle moves nothing.
TResultadoHistoIncidencias PasarAccidentesHistorico(const calc::CalcContext& ctx, int vehiculo,
                                                    const TCriteriosHisto& c,
                                                    const TPasosHistoIncidencias& pasos = {});
TResultadoHistoIncidencias PasarMultasHistorico(const calc::CalcContext& ctx, int vehiculo, const TCriteriosHisto& c,
                                                const TPasosHistoIncidencias& pasos = {});

// Deletes the history records a condition on HistoAccidentes (HistoMultas)
// selects, each with its lines (documents) in one transaction; the records
// deleted.
int BorrarHistoAccidentes(const calc::CalcContext& ctx, const std::string& condicion);
int BorrarHistoMultas(const calc::CalcContext& ctx, const std::string& condicion);

}  // namespace incidencias
