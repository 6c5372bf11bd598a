/*
 * Offers the daily update a factory that builds its ladder step, provided the registry accepts the
 * module "migration".
 */
#include "app/migration/forms/registro_migracion.h"

#include "app/calc/pasos_actualizacion.h"
#include "app/migration/escalera_datos.h"

namespace migracion {

void RegistrarMigracion(app::shell::TRegistroModulos& registro) {
  if (!registro.Modulo("migration")) return;
  // Static because the registry is handed its address, which must outlive this call.
  static calc::TCrearEscalera crear = [](const calc::CalcContext& ctx) {
    return calc::TPasosActualizacionCalc::TEscalera(TEscaleraDatos(ctx));
  };
  registro.Objeto<calc::TCrearEscalera>(&crear);
}

}  // namespace migracion
