// Route fuel carried into the rest of the fuel records: each route fuel row
// (CombusRuta) is a vehicle refuelling record (Combustible, found by
// COD_COMBUS_RUTA, numbering itself) and, when a slot draws on an own tank,
// a fuel issue (SaleCombus, COD_COMBUS_RUTA) with the tank's stock moved.
//
// The effect of a row is computed from its state before (when the sheet was
// opened: its first journal row; none for a row added since) to its state
// now (the stored row; none once deleted), whatever happened in between:
// what an issue took from a tank goes back exactly, and the new state is
// taken, in litres (quantity mode) or money (money mode, the slot's
// IMPORTEn). The caller runs it inside its unit of work.
#pragma once

#include <optional>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/fuel/salida_combus.h"
#include "engine/sql/datasets/dataset.h"

namespace routes {

// What a route fuel row holds for the tanks: its first slot in use drawn
// from an own tank, if any.
struct TEstadoCombusRuta {
  bool propio = false;
  int slot = 0;
  int deposito = 0;
  double cantidad = 0, importe = 0;
};
// From a CombusRuta row or its journal copy (AuxCombusRuta).
TEstadoCombusRuta EstadoCombusRuta(const engine::TDataSet& fila);

// Carries row `linea` over: `antes` its state before (nullopt: the row is
// new). Reads the row as stored now (none: deleted).
calc::TTablasEscritas PasarCombusRutaARepostaje(const calc::CalcContext& ctx, const fuel::TDatosVehiculo& vehiculo,
                                                int linea, const std::optional<TEstadoCombusRuta>& antes);

// A deleted row came back under a new code: its refuelling record and its
// issue follow.
void EnlazarRepostajeCombusRuta(const calc::CalcContext& ctx, int viejo, int nuevo);

}  // namespace routes
