// The expense reports over the expense run's rows: the general report
// ("Informe General de Gastos", ListaGastos by vehicle, and by company
// when companies are in use) and the four parts reports ("Gastos de
// Repuestos", ListaRepu grouped by date, vehicle, article or supplier as
// "Ordenar" says). ListarGastos runs the expense run and makes the chosen
// report, or says "No hay datos para listar" when its table is empty.
#pragma once

#include <QString>
#include <map>
#include <optional>

#include "app/calc/calc_context.h"
#include "app/kit/progreso.h"
#include "app/vehreports/criterios_informes.h"
#include "platform/report/prepared_report.h"

namespace vehreports {

// The page headings built from the criteria ("Informe General de Gastos:
// Averías,  Del 01/01/2024,  Al 31/12/2024"; "Gastos de Repuestos:  Del
// ..."). The category named is the vehicles' one, else the machines'. A
// heading is empty without criteria: the page header already carries the
// report's title, and a colon introducing nothing says nothing.
QString EncabezadoGastos(const TCriteriosInformes& c);
QString EncabezadoRepuestos(const TCriteriosInformes& c);

// The five figures of a general report's footer.
struct TSumasInformeGastos {
  double ImporteMob = 0;
  double ImpuestosMob = 0;
  double ImporteMat = 0;
  double ImpuestosMat = 0;
  double Total = 0;
};
// The footers of the general report: per vehicle (its company and plate),
// per company and for the report.
struct TTotalesInformeGastos {
  std::map<std::pair<QString, QString>, TSumasInformeGastos> Vehiculos;
  std::map<QString, TSumasInformeGastos> Empresas;
  TSumasInformeGastos Informe;
};
TTotalesInformeGastos TotalesListaGastos(const calc::CalcContext& ctx);

// The five figures of a parts report's footer.
struct TSumasInformeRepu {
  double Importe = 0;
  double Descuento = 0;
  double BaseImponible = 0;
  double Impuestos = 0;
  double Total = 0;
};
struct TTotalesInformeRepu {
  std::map<QString, TSumasInformeRepu> Grupos;  // by the group's printed value
  TSumasInformeRepu Informe;
};
TTotalesInformeRepu TotalesListaRepu(const calc::CalcContext& ctx, TOrdenRepu orden);

// The reports over the staged rows.
platform::report::PreparedReport InformeListaGastos(const calc::CalcContext& ctx, const TCriteriosInformes& c);
platform::report::PreparedReport InformeListaGastosRepu(const calc::CalcContext& ctx, const TCriteriosInformes& c);

// The expense run and its report; none (after "No hay datos para listar",
// caption "Atención") when the table the chosen report prints is empty.
std::optional<platform::report::PreparedReport> ListarGastos(const calc::CalcContext& ctx,
                                                             const TCriteriosInformes& c,
                                                             kit::IProgreso* progreso = nullptr);

}  // namespace vehreports
