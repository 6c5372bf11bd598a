// The vehicle report dialog's listings ("Criterios de filtrado"): the
// vehicles each kind covers and the fill of its local scratch table.
//
// Vehicles: "Vehículo Selccionado" is the current vehicle under the vehicle
// list's filter (a current vehicle the filter leaves out gives none, and so
// does no current vehicle at all); "Todos los Vehículos" every vehicle of
// the filter. Each fill empties its table first and returns the rows it
// wrote:
//   ListaVehi           kinds 0 (every namesake, COD_MATRI, SELE_UNO,
//                       FOTO), 2 (likewise), 7 (the years of use) and 8;
//                       kinds 2, 7 and 8 copy only the fields they print
//                       and those of the list's orders;
//   ListaConductorVehi  kind 3 (each driver row of each vehicle, with the
//                       vehicle's texts) and 6 (one row per vehicle with
//                       its driver and its fifteen state pictures);
//   ListaRepuVehi       kind 4 (each assigned part, with the vehicle's texts
//                       the sort orders need);
//   ListaDotacion       kind 5 (each tool row, LISTA_HISTO false);
//   ListaIngresos       kind 9 (each live itinerary line of the period and
//                       itinerary, taxes kept or left out).
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/vehreports/criterios_informes.h"

namespace vehreports {

// The kinds of "Tipo de Listado", in its order.
enum TTipoListado {
  kListadoVehiculos = 0,
  kIntervalosMantto,
  kDatosTecnicos,
  kConductores,
  kRepuestosAsignados,
  kDotacionHerramientas,
  kImagenesEstado,
  kAniosUso,
  kEstadoVehiculos,
  kIngresos,
  kGastos,
  kConduceMateriales
};
inline constexpr int kTiposListado = 12;
const QStringList& TiposListado();

// The vehicle condition of the listings (" Where ..." or empty): the
// current vehicle first when only it is asked for, then the filter's
// clauses the criteria carry.
std::string CondicionListadosMatri(const TCriteriosInformes& c);

// The scratch table and index each kind prints through ("" for kinds 10
// and 11); `empresas`: companies are in use (the income's order).
struct TTablaListado {
  const char* tabla = "";
  std::string indice;
};
TTablaListado TablaListado(const TCriteriosInformes& c, bool empresas);

// `paso`: one step of the progress bar per vehicle walked (per vehicle
// added for the years of use).
using TPasoListado = std::function<void()>;
// The fills of ListaVehi copy, with `impresos`, only those fields of the
// vehicle (the fields the listing prints, ListaVehiImpresos) and the
// fields of the list's orders; without, every namesake.
int LlenarListaVehi(const calc::CalcContext& ctx, const TCriteriosInformes& c, const TPasoListado& paso = {},
                    const std::vector<std::string>& impresos = {});
int LlenarListaConductorVehi(const calc::CalcContext& ctx, const TCriteriosInformes& c,
                             const TPasoListado& paso = {});
int LlenarListaRepuVehi(const calc::CalcContext& ctx, const TCriteriosInformes& c,
                        const TPasoListado& paso = {});
int LlenarListaDotacion(const calc::CalcContext& ctx, const TCriteriosInformes& c,
                        const TPasoListado& paso = {});
// The state pictures' rows carry a picture's folder only where the vehicle
// names a picture: the folders are read for those vehicles alone.
int LlenarImagenesEstado(const calc::CalcContext& ctx, const TCriteriosInformes& c,
                         const TPasoListado& paso = {});
int LlenarEstadoMatri(const calc::CalcContext& ctx, const TCriteriosInformes& c,
                      const TPasoListado& paso = {}, const std::vector<std::string>& impresos = {});
int LlenarListaIngresos(const calc::CalcContext& ctx, const TCriteriosInformes& c,
                        const TPasoListado& paso = {});

// Years of use: the vehicles with a registration date whose whole years
// up to today (the program's clock) lie within the bounds; both bounds 0
// adds none. `texto` receives the report's subtitle.
int LlenarAniosUso(const calc::CalcContext& ctx, const TCriteriosInformes& c, QString* texto = nullptr,
                   const TPasoListado& paso = {}, const std::vector<std::string>& impresos = {});
QString TextoAniosUso(int desde, int hasta);

// The period text of the income report's header ("Ingresos:  Del
// 01/03/2024,  Al 31/03/2024").
QString TextoPeriodoIngresos(const QDate& desde, const QDate& hasta);

}  // namespace vehreports
