// "Listado de Multas": the fines of the selected vehicle or of every
// vehicle of the vehicle list's filter, within driver and dates, staged in
// ListaMultas (every field of the fine, COD_MULTA its code) and printed by
// vehicle, each fine with its linked documents ("Documentos Vinculados").
// "Histórico de Multas" the same from history: the current history vehicle
// or every one, the fines of HistoMultas (COD_MULTA their former code) and
// their documents of HistoDocVin.
//
// The documents of one fine print as "Lostado de Documentos Vinculados"
// (live) or "Lostado Histórico de Documentos Vinculados" (history, headed
// by the fine's vehicle and file number).
#pragma once

#include <QDate>
#include <optional>

#include "app/calc/calc_context.h"
#include "platform/report/prepared_report.h"

namespace incidencias {

struct TCriteriosInformeMultas {
  bool Historico = false;
  bool SoloUno = false;  // "Vehículo Seleccionado"
  int Conductor = 0;
  QDate Desde, Hasta;
};

// Fills ListaMultas (emptied first); the rows staged.
int LlenarListaMultas(const calc::CalcContext& ctx, const TCriteriosInformeMultas& c, int vehiculo);

platform::report::PreparedReport InformeMultas(const calc::CalcContext& ctx, bool historico = false);

// Fill, then "No hay datos para listar" ("Atención") and none when nothing
// was staged, else the report.
std::optional<platform::report::PreparedReport> GenerarInformeMultas(const calc::CalcContext& ctx,
                                                                     const TCriteriosInformeMultas& c, int vehiculo);

// The documents of a fine; none (after "No hay datos para listar") when it
// has none.
std::optional<platform::report::PreparedReport> InformeDocumentosVinculados(const calc::CalcContext& ctx, int multa,
                                                                            bool historico);

}  // namespace incidencias
