// "Listado de Accidentes": the accidents of the selected vehicle or of
// every vehicle of the vehicle list's filter, within driver, workshop and
// dates, staged in ListaAccidentes (one row per accident with its
// vehicle's texts) and printed with its texts, its pictures, its labour,
// parts and external-work lines, grouped by company and vehicle with
// "Total Vehículo:" and "Total Empresa:" footers.
//
// The rows are staged by company, vehicle, then the column of the order the
// accidents page shows (its index name; none: the accidents' own order),
// so one vehicle prints as one group whatever the order chosen.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "app/calc/calc_context.h"
#include "app/kit/informe_lineas.h"

namespace incidencias {

struct TCriteriosInformeAccidentes {
  bool SoloUno = false;  // "Vehículo Seleccionado"
  int Conductor = 0, Taller = 0;
  QDate Desde, Hasta;
  int Accidente = 0;  // "Accidente Seleccionado": that accident only, the other criteria aside
};

// Fills ListaAccidentes (emptied first); the rows staged. orden: the
// accidents page's index name ("Orden_Fecha" ...).
int LlenarListaAccidentes(const calc::CalcContext& ctx, const TCriteriosInformeAccidentes& c, int vehiculo,
                          const QString& orden);

// historico: "Listado Histórico de Accidentes" over the history lines.
kit::TInformeLineas InformeAccidentes(const calc::CalcContext& ctx, bool historico = false);

// The dialog's run: fill, then "No existen datos para confeccionar el
// informe" ("Atención") and none when nothing was staged, else the report.
std::optional<kit::TInformeLineas> GenerarInformeAccidentes(const calc::CalcContext& ctx,
                                                            const TCriteriosInformeAccidentes& c, int vehiculo,
                                                            const QString& orden);

// "Listado Histórico de Accidentes": the history accidents of the archived
// vehicle (SoloUno, HistoMatriculas.COD_MATRI) or of every archived
// vehicle, staged the same way with the accident's former code, printed
// with their history lines.
int LlenarListaHistoAccidentes(const calc::CalcContext& ctx, const TCriteriosInformeAccidentes& c, int codMatri,
                               const QString& orden);
std::optional<kit::TInformeLineas> GenerarInformeHistoAccidentes(const calc::CalcContext& ctx,
                                                                 const TCriteriosInformeAccidentes& c, int codMatri,
                                                                 const QString& orden);

}  // namespace incidencias
