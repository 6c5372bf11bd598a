// Next maintenance of vehicles: the due values of each vehicle's planned
// tasks (ProxMantto), the on-time record of each maintenance
// (PromedioMantto), and the notice rows (QManttoPdte: one per vehicle, task
// and due kind with its status text; QMantto: one per vehicle with pending
// tasks).
//
// The notice rows of a vehicle are rebuilt in one transaction that takes
// both notice tables before it reads anything, so two workstations
// rebuilding the same vehicle at once leave one set of rows.
#pragma once

#include <QDate>
#include <functional>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"

namespace calc {

// After a maintenance: moves the due values of the tasks it did forward
// and records whether each was done on time.
TTablasEscritas CalcularProxTareaVehi(const CalcContext& ctx, int mantto, int vehiculo, int km, double horas,
                                      const QDate& fecha);

// Rebuilds the notice rows of one vehicle (uno, codigo) or of every vehicle
// the filter lets through (RehacerAvisosVehiculos: one transaction). `durante` (tests): runs for each vehicle inside
// its transaction, after its old rows are gone.
TTablasEscritas CalcularProxManttoVehiculo(const CalcContext& ctx, int codigo, bool uno,
                                           const app::shell::TFiltroVehiculos& filtro,
                                           const std::function<void(int)>& durante = {});

// The calculated fields of a ProxMantto row for the next-maintenance window.
struct TFaltaProxMantto {
  std::optional<int> km;
  std::optional<double> horas;
  std::optional<int> dias;
};
TFaltaProxMantto CalcularFaltaProxMantto(int km_prox, double horas_prox, const QDate& fecha_prox, int km_vehiculo,
                                         double horas_vehiculo, const QDate& hoy);

}  // namespace calc
