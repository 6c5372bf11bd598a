/*
 * Reads the code from the open vehicle table's current row without moving it; a missing table also
 * gives 0.
 */
#include "app/kit/forms/vehiculo_principal.h"

#include "app/shell/programa.h"

namespace kit {

int VehiculoPrincipal(app::shell::TPrograma& programa) {
  engine::TEngineTable* vehiculos = programa.Bases.BuscarTabla("TblMatriculas");
  if (vehiculos == nullptr || !vehiculos->Active() || vehiculos->IsEmpty()) return 0;
  return vehiculos->FieldByName("CODIGO").AsInteger();
}

}  // namespace kit
