// The vehicle fuel page's rules around the refuelling editor: whether a
// refuelling may be added, edited or deleted from the page, and what the
// page does with the vehicle after a saved one (its counters, its next
// maintenance).
#pragma once

#include <QString>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/fuel/salida_combus.h"

namespace fuel {

// "Debe definir el/los combustible/s que usa el Vehículo <make> <model>
// <plate> para que la aplicación funcione correctamente." when the vehicle
// has no fuel; empty when it has.
QString FaltanCombustibles(const calc::CalcContext& ctx, const TDatosVehiculo& vehiculo);

// The page's add: the message above under "Atención" and false when the
// vehicle has no fuel.
bool PuedeAnadirRepostaje(const calc::CalcContext& ctx, int vehiculo);

// The page's edit (eliminar false) or delete of the record: refused with
// the page's messages when there is none or when a route made it.
bool PuedeEditarRepostaje(const calc::CalcContext& ctx, int registro, bool eliminar);

// After a saved refuelling of line `linea` (1..3): the vehicle's counters
// rise from the record by its counting kind, and its next maintenance is
// recomputed.
calc::TTablasEscritas DespuesDeRepostaje(const calc::CalcContext& ctx, int registro, int vehiculo, int linea);

}  // namespace fuel
