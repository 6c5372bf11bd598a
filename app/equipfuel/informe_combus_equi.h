// "Imprimir" of the machines' fuel page: the fuel lines of the chosen
// machines' refuellings staged into the workstation's LisCombusEqui (one
// row per used line of every refuelling the criteria select, a criterion
// matching on any line), and the report "Consumo de Combustible de
// Equipos": grouped by company (with EMPRE_EQUI_ACTIVA), fuel and machine,
// in that order, with each group's totals.
#pragma once

#include <optional>

#include "app/calc/calc_context.h"
#include "app/lists/filtros_combustible.h"
#include "platform/report/report.h"

namespace equipfuel {

struct TCriteriosInformeCombusEqui {
  // The machine chosen ("Equipo Selccionado"); 0: every machine, whatever
  // the machines' register shows ("Todos los Equipos").
  int equipo = 0;
  app::lists::TCriteriosCombus criterios;
  // The report kind marked (TTipoInformeCombusEqui, 0..4); -1: none, the
  // criteria choose. A marked kind whose own criterion is not set reads only
  // the refuellings with a line that has one.
  int tipo = -1;
};

// LisCombusEqui emptied and filled; the rows staged.
int LlenarListaCombusEqui(const calc::CalcContext& ctx, const TCriteriosInformeCombusEqui& c);
// The report over the staged rows.
platform::report::PreparedReport InformeCombusEqui(const calc::CalcContext& ctx);
// Both, for the kind marked or chosen; with nothing staged "Atención" / "No hay datos para listar" and
// none.
std::optional<platform::report::PreparedReport> GenerarInformeCombusEqui(const calc::CalcContext& ctx,
                                                                         const TCriteriosInformeCombusEqui& c);

}  // namespace equipfuel
