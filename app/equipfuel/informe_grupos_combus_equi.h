// The grouped fuel reports of the machines over the staged LisCombusEqui:
// own tanks ("Informe de Depósitos"), tank or pump ("Informe de
// Surtidores"), person ("Listado de Repostajes") and payment ("Pagos de
// Combustible"). Each orders the rows by its groups, outermost first, so
// that every group and its totals stay together.
#pragma once

#include <optional>

#include "app/calc/calc_context.h"
#include "platform/report/report.h"

namespace equipfuel {

// The report kinds of the report dialog, in its order.
enum class TTipoInformeCombusEqui { Combustible = 0, Depositos, Surtidores, ReposPor, FormasPago };

// The kind printed: the one marked (0..4), or with none marked (-1) the one
// the criteria give (no tank, pump, payment or person: the fuel report;
// a tank, with or without a pump: the tanks; a pump alone: the pumps; a
// payment without person: the payments; a person: the persons).
TTipoInformeCombusEqui TipoInformeCombusEqui(int marcado, int deposito, int surtidor, int forma_pago,
                                             int repostado_por);

// The title of each kind (the fuel report's is "Consumo de Combustible de
// Equipos").
QString TituloInformeCombusEqui(TTipoInformeCombusEqui tipo);

// The history reports' titles: "Consumo de Combustible de Equipos
// (Histórico)", "Informe de Surtidores Equipos (Histórico)" for tanks and
// pumps alike, "Pagos de Combustible Equipos (Histórico)" for payments and
// persons.
QString TituloHistoCombusEqui(TTipoInformeCombusEqui tipo);

// The report of one of the four grouped kinds over the staged rows. With
// `historico`, the history's reports over LisHistoCombusEqui (all five
// kinds, tanks and pumps the same report; no discount, total or notes;
// average prices in the footers; the person report on a portrait page).
platform::report::PreparedReport InformeGruposCombusEqui(const calc::CalcContext& ctx, TTipoInformeCombusEqui tipo,
                                                         bool historico = false);

}  // namespace equipfuel
