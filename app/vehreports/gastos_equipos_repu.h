// The parts and machine builders of the expense run: every part line of a
// vehicle (maintenance and breakdown parts, warehouse issues, live and
// history) into ListaRepu, and the costs of the machines mounted on a
// vehicle (breakdowns, fuel, controls, maintenance) into ListaGastos, one
// row per machine and category under the machine's own identity.
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "app/calc/calc_datos.h"
#include "app/vehreports/criterios_informes.h"
#include "app/vehreports/gastos_vehiculos.h"

namespace vehreports {

// The part lines of the run (maintenance and breakdown parts, warehouse
// issues, live and history) within the period (and of the supplier, above
// 0): of one vehicle, or (0) of every vehicle, each source read once for
// all and its lines kept by vehicle. A warehouse issue that mirrors a
// maintenance or breakdown line (COD_MANTTO or COD_AVERIA above 0) is that
// line already and is not listed again.
class TRepuestosGastos {
 public:
  TRepuestosGastos(const calc::CalcContext& ctx, int vehiculo, const TPeriodoGasto& periodo, int proveedor);
  ~TRepuestosGastos();
  TRepuestosGastos(const TRepuestosGastos&) = delete;
  TRepuestosGastos& operator=(const TRepuestosGastos&) = delete;
  // Appends one ListaRepu row per part line of the vehicle, source by
  // source; the rows appended.
  int Anotar(calc::TTabla& lista_repu, const TIdentidadGasto& vehiculo);

 private:
  struct TFuente;
  std::vector<std::unique_ptr<TFuente>> fuentes_;
};

// Appends one ListaRepu row per part line of the vehicle in the period
// (and of the supplier, above 0); the rows appended.
int GastosRepuestos(const calc::CalcContext& ctx, calc::TTabla& lista_repu, const TIdentidadGasto& vehiculo,
                    const TPeriodoGasto& periodo, int proveedor);

// The machines mounted on each vehicle (Equipos1.MATRI_VEHI), by the
// vehicle's CODIGO: of `vehiculo` alone, or (0) of every vehicle in one
// read.
using TEquiposVehiculos = std::unordered_map<int, std::vector<TIdentidadGasto>>;
TEquiposVehiculos EquiposVehiculos(const calc::CalcContext& ctx, int vehiculo = 0);

// A machine's sums of a category (Averias, Combustible, Controles,
// Mantenimiento).
using TFuenteGastoEquipo = std::function<TGastoFuente(TGastoEqui categoria, int equipo)>;
// Each machine's own queries.
TFuenteGastoEquipo FuentePropiaEquipo(const calc::CalcContext& ctx, const TPeriodoGasto& periodo, int tipo_combus);
// Every machine's sums, each category read once for all machines the first
// time a machine asks for it.
TFuenteGastoEquipo FuenteFlotaEquipos(const calc::CalcContext& ctx, const TPeriodoGasto& periodo, int tipo_combus);

// For each machine, the chosen category (Ninguno: all four) into
// ListaGastos; the rows written.
int GastosEquipos(TListaGastos& lista, const std::vector<TIdentidadGasto>& equipos, TGastoEqui tipo,
                  const TFuenteGastoEquipo& fuente, bool con_impuestos);

// The machines mounted on the vehicle (Equipos1.MATRI_VEHI): for each, the
// chosen category (Ninguno: all four) into ListaGastos; the rows written.
int GastosEquiposVehiculo(const calc::CalcContext& ctx, TListaGastos& lista, int vehiculo, TGastoEqui tipo,
                          const TPeriodoGasto& periodo, int tipo_combus, bool con_impuestos);

}  // namespace vehreports
