// "Listado de Neumáticos": the tyre jobs of the selected vehicle or of every
// vehicle of the vehicle list's filter, within a workshop and dates, staged
// in ListaNeu (one row per job: the vehicle's texts, the job's figures, the
// use since the job as the page computes it, the names of its positions
// joined by ", ") and printed with their labour and material lines,
// grouped by company and vehicle. Every footer totals the lines printed
// under it, whatever their own dates; a vehicle's footer prints only when
// its total is not 0.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "app/calc/calc_context.h"
#include "app/kit/informe_lineas.h"

namespace ruedas {

struct TCriteriosInformeRuedas {
  bool SoloUno = false;  // "Vehículo Seleccionado"
  int Taller = 0;
  QDate Desde, Hasta;
};

// Fills ListaNeu (emptied first); the rows staged.
int LlenarListaNeu(const calc::CalcContext& ctx, const TCriteriosInformeRuedas& c, int vehiculo);

// The report over the staged rows, in the order of "Orden_Fecha".
kit::TInformeLineas InformeRuedas(const calc::CalcContext& ctx);

// The dialog's run: fill, then "No hay datos para generar el informe"
// ("Atención") and none when nothing was staged, else the report.
std::optional<kit::TInformeLineas> GenerarInformeRuedas(const calc::CalcContext& ctx,
                                                        const TCriteriosInformeRuedas& c, int vehiculo);

// "Histórico de Neumáticos": the history jobs of the archived vehicle
// (SoloUno and a vehicle) or of every archived vehicle, of a company when
// one is given, within workshop and dates, staged in ListaHistoNeu with the
// archived vehicle's texts (its vehicle code, as the history lines carry
// it) and printed with their history lines.
struct TCriteriosInformeHistoRuedas : TCriteriosInformeRuedas {
  int Empresa = 0;
};
int LlenarListaHistoNeu(const calc::CalcContext& ctx, const TCriteriosInformeHistoRuedas& c, int codMatri);
kit::TInformeLineas InformeHistoRuedas(const calc::CalcContext& ctx, bool empresas);
std::optional<kit::TInformeLineas> GenerarInformeHistoRuedas(const calc::CalcContext& ctx,
                                                             const TCriteriosInformeHistoRuedas& c, int codMatri);

}  // namespace ruedas
