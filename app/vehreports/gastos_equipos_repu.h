// The parts and machine builders of the expense run: every part line of a
// vehicle (maintenance and breakdown parts, warehouse issues, live and
// history) into ListaRepu, and the costs of the machines mounted on a
// vehicle (breakdowns, fuel, controls, maintenance) into ListaGastos, one
// row per machine and category under the machine's own identity.
#pragma once

#include <unordered_map>
#include <vector>

#include "app/calc/calc_datos.h"
#include "app/vehreports/criterios_informes.h"
#include "app/vehreports/gastos_vehiculos.h"

namespace vehreports {

// Appends one ListaRepu row per part line of the vehicle in the period
// (and of the supplier, above 0); the rows appended. A warehouse issue
// that mirrors a maintenance or breakdown line (COD_MANTTO or COD_AVERIA
// above 0) is that line already and is not listed again.
int GastosRepuestos(const calc::CalcContext& ctx, calc::TTabla& lista_repu, const TIdentidadGasto& vehiculo,
                    const TPeriodoGasto& periodo, int proveedor);

// The machines mounted on each vehicle (Equipos1.MATRI_VEHI), by the
// vehicle's CODIGO: of `vehiculo` alone, or (0) of every vehicle in one
// read.
using TEquiposVehiculos = std::unordered_map<int, std::vector<TIdentidadGasto>>;
TEquiposVehiculos EquiposVehiculos(const calc::CalcContext& ctx, int vehiculo = 0);

// For each machine, the chosen category (Ninguno: all four) into
// ListaGastos; the rows written.
int GastosEquipos(const calc::CalcContext& ctx, calc::TTabla& lista, const std::vector<TIdentidadGasto>& equipos,
                  TGastoEqui tipo, const TPeriodoGasto& periodo, int tipo_combus, bool con_impuestos);

// The machines mounted on the vehicle (Equipos1.MATRI_VEHI): for each, the
// chosen category (Ninguno: all four) into ListaGastos; the rows written.
int GastosEquiposVehiculo(const calc::CalcContext& ctx, calc::TTabla& lista, int vehiculo, TGastoEqui tipo,
                          const TPeriodoGasto& periodo, int tipo_combus, bool con_impuestos);

}  // namespace vehreports
