// The listing reports of the vehicle report dialog, each over the scratch
// table its fill staged, read in the order `indice` names (an order the
// table lacks reads by plate):
//   InformeListaVehiculos  "Listado de Vehículos" (ListaVehi): one vehicle a
//                          page with its data, state text and picture (FOTO),
//                          its fuels, drivers, tools (with their total) and
//                          parts;
//   InformeDatosTecnicos   "Datos Técnicos" (ListaVehi);
//   InformeConductorVehi   "Listado de Vehículos y Conductores";
//   InformeRepuMatri       "Repuestos Vehículo" (ListaRepuVehi);
//   InformeImagenesVehi    "Imágenes de VehÍculos" (ListaConductorVehi);
//   InformeVehiAnios       the years of use under the run's subtitle;
//   InformeVehiEstado      "Situación de Vehículos", counted per state,
//                          company and in all;
//   InformeIngresos        "Ingresos" with the sums per vehicle, company and
//                          in all ("%.2n").
// The company headers print only when companies are in use; the company
// footers and totals always.
#pragma once

#include <QDate>
#include <QString>
#include <string>
#include <vector>

#include "app/calc/calc_context.h"
#include "platform/report/prepared_report.h"

namespace vehreports {

platform::report::PreparedReport InformeListaVehiculos(const calc::CalcContext& ctx,
                                                       const std::string& indice);
platform::report::PreparedReport InformeDatosTecnicos(const calc::CalcContext& ctx,
                                                      const std::string& indice);
platform::report::PreparedReport InformeConductorVehi(const calc::CalcContext& ctx);
platform::report::PreparedReport InformeRepuMatri(const calc::CalcContext& ctx, const std::string& indice);
platform::report::PreparedReport InformeImagenesVehi(const calc::CalcContext& ctx);
platform::report::PreparedReport InformeVehiAnios(const calc::CalcContext& ctx, const std::string& indice,
                                                  const QString& texto);
platform::report::PreparedReport InformeVehiEstado(const calc::CalcContext& ctx);
platform::report::PreparedReport InformeIngresos(const calc::CalcContext& ctx, const std::string& indice,
                                                 const QDate& desde, const QDate& hasta);

// The vehicle fields a listing over ListaVehi prints (its groups, columns,
// notes, picture and what its bands test): those of the vehicle listing,
// "Datos Técnicos", the years of use and the state report (kinds 0, 2, 7
// and 8), which stage only these; none for another kind.
std::vector<std::string> ListaVehiImpresos(int tipo);

// The state texts of the listing ("En Servicio"...) and of the state
// report ("Vehículos en Servicio"...); "" for another value.
QString TextoEstadoVehiculo(const QString& estado);
QString TextoGrupoEstado(const QString& estado);

}  // namespace vehreports
