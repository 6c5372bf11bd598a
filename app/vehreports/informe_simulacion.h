// The simulations' report ("Coste Kilómetro / Hora"): each simulation a
// block with its vehicle's data, the figures by abbreviation and the
// legend of the formulas, two blocks to an A4 page.
#pragma once

#include <map>

#include "app/calc/calc_context.h"
#include "app/vehicles/propietarios_informe.h"
#include "engine/sql/datasets/engine_table.h"

namespace vehreports {

class TInformeSimulacion : public vehicles::TInformeTabla {
 public:
  // Over the table's rows as they stand (the caller filters one vehicle's).
  TInformeSimulacion(const calc::CalcContext& ctx, engine::TEngineTable& simulaciones);

 private:
  struct TDatosVehiculo {
    QString descripcion, capacidad, precio, vida_util;
  };
  const TDatosVehiculo& Vehiculo(const platform::report::RowView& fila) const;
  std::map<int, TDatosVehiculo> vehiculos_;
};

// The report of the simulations of vehicle `vehiculo` (0: all of them);
// the table's filter is as before afterwards, also after an error.
platform::report::PreparedReport PrepararInformeSimulacion(const calc::CalcContext& ctx,
                                                           engine::TEngineTable& simulaciones, int vehiculo);

}  // namespace vehreports
