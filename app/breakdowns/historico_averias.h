// Breakdown history: moving closed breakdowns with their groups, labour,
// parts and external work into the history twins, bringing them back under
// new codes, and deleting them, over the shared history mover (each
// breakdown copied and deleted in one transaction, the selection run once).
//
// Group rows are read, copied and deleted for the breakdown's own vehicle
// only (equipment breakdowns share the group table and their numbers). A
// group criterion matches a breakdown through its group rows, or through
// its own group field (older data).
//
// The move enters every vehicle the criteria take in HistoMatriculas, also
// without a breakdown to move; only closed breakdowns (ESTADO_AVER 1) move,
// with the vehicle's company, make and model of the moment. The return
// gives a breakdown a new code, closed; its readings stay in history.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/kit/criterios_historico.h"

namespace averias {

// The criteria of the history dialogs: workshop, dates, the vehicle choice
// (-1 none made yet, 0 the selected vehicle, 1 all) and the group
// (Otros[kGrupo]).
using kit::TCriteriosHisto;
inline constexpr const char* kGrupo = "Grupo";

struct TResultadoHistoAverias {
  int Vehiculos = 0;
  int Averias = 0;
  calc::TTablasEscritas Escritas;
};

// The steps a run reports: one per breakdown and one per vehicle (the
// progress), and, for tests, a step inside each breakdown's transaction
// after its copy (a throw there rolls that breakdown back).
struct TPasosHistoAverias {
  std::function<void()> Avanzar;
  std::function<void(int averia)> TrasCopiar;
};

// " Where ..." over Averias: the vehicle's closed breakdowns within
// workshop, group and entry dates.
std::string CondicionAveriasCerradas(const calc::CalcContext& ctx, int vehiculo, const TCriteriosHisto& c);
// " Where ..." over HistoAverias: the history vehicle's breakdowns within
// workshop, group and entry dates (vehiculo 0: every vehicle's).
std::string CondicionHistoAverias(const calc::CalcContext& ctx, int vehiculo, const TCriteriosHisto& c);

// The move for the vehicle selected on the page (Seleccion 0) or every
// vehicle of the vehicle list's filter (1). "Vehículo seleccionado" without
// a vehicle moves nothing.
TResultadoHistoAverias PasarAveriasHistorico(const calc::CalcContext& ctx, int vehiculo, const TCriteriosHisto& c,
                                             const TPasosHistoAverias& pasos = {});
// The return for the history vehicle (Seleccion 0) or every vehicle of
// HistoMatriculas (1); HistoMatriculas keeps its rows.
TResultadoHistoAverias RetornarAveriasHistorico(const calc::CalcContext& ctx, int vehiculo, const TCriteriosHisto& c,
                                                const TPasosHistoAverias& pasos = {});
// Deletes the history breakdowns a condition on HistoAverias selects, each
// with its lines and group rows in one transaction; the breakdowns deleted.
int BorrarHistoAverias(const calc::CalcContext& ctx, const std::string& condicion,
                       const std::function<void()>& avanzar = {});

}  // namespace averias
