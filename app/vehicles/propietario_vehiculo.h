// The owner a vehicle record keeps a copy of: the owner's code and name
// and the owner's data as they were when the owner was chosen. Choosing an
// owner copies them from Propietarios; clearing empties all thirteen.
#pragma once

#include <QString>

#include "app/calc/calc_context.h"
#include "engine/sql/datasets/dataset.h"

namespace vehicles {

struct TPropietarioVehiculo {
  int codigo = 0;  // I_PROPIETARIO; 0: no owner
  QString nombre;  // PROPIETARIO: the owner's name, blanks trimmed, at most 40
  QString cif_nif, per_residencia, pasaporte, direccion, telefono, movil, email, poblacion, codpostal, provincia,
      notas;
  bool operator==(const TPropietarioVehiculo&) const = default;
};

// The owner with that code, copied from Propietarios; an empty owner when
// there is none.
TPropietarioVehiculo LeerPropietario(const calc::CalcContext& ctx, int codigo);

// The owner copy of a vehicle row, and back (texts cut to the row's fields).
TPropietarioVehiculo PropietarioDeVehiculo(const engine::TDataSet& vehiculo);
void EscribirPropietario(const TPropietarioVehiculo& propietario, engine::TDataSet& vehiculo);

}  // namespace vehicles
