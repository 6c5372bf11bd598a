/*
 * Fills the program's registry by passing the same object to each module's own registration
 * function, one after another. main calls it once, before it builds TPrograma and installs the
 * services. That order matters because InstalarServicios later looks in the registry for the
 * factory of the data migration ladder, and without one it goes on with an empty ladder.
 */
#include "app/programa/modulos_programa.h"

#include "app/breakdowns/forms/registro_averias.h"
#include "app/catalogues/forms/registro_catalogos.h"
#include "app/controls/forms/registro_controles.h"
#include "app/equipment/forms/registro_averias_equi.h"
#include "app/equipment/forms/registro_equipos.h"
#include "app/equipment/forms/registro_mantto_equi.h"
#include "app/equipment/forms/registro_pagina_mantto_equi.h"
#include "app/equipfuel/forms/registro_combus_equi.h"
#include "app/fuel/forms/registro_combustible.h"
#include "app/incidents/forms/registro_incidencias.h"
#include "app/maintenance/forms/registro_mantto.h"
#include "app/migration/forms/registro_migracion.h"
#include "app/ppe/forms/registro_epi.h"
#include "app/purchasing/forms/registro_compras.h"
#include "app/routes/forms/registro_rutas.h"
#include "app/shell/registro_modulos.h"
#include "app/tyres/forms/registro_ruedas.h"
#include "app/vehicles/forms/registro_vehiculos.h"
#include "app/vehreports/forms/registro_vehreports.h"
#include "app/warehouse/forms/registro_almacen.h"

namespace app::shell::programa {

// The calls run strictly top to bottom, so a line's position here is its module's place in the
// registration order; moving a line changes that order.
void RegistrarModulos(TRegistroModulos& registro) {
  catalogos::forms::RegistrarCatalogos(registro);
  vehicles::forms::RegistrarVehiculos(registro);
  mantto::RegistrarMantto(registro);
  warehouse::RegistrarAlmacen(registro);
  purchasing::RegistrarCompras(registro);
  averias::RegistrarAverias(registro);
  ruedas::RegistrarRuedas(registro);
  fuel::RegistrarCombustible(registro);
  controles::RegistrarControles(registro);
  ppe::RegistrarEpi(registro);
  incidencias::RegistrarIncidencias(registro);
  routes::RegistrarRutas(registro);
  migracion::RegistrarMigracion(registro);
  // The equipos namespace registers through four separate calls, with equipfuel's between the
  // third and the fourth, so they are not one contiguous block.
  equipos::RegistrarEquipos(registro);
  equipos::RegistrarManttoEqui(registro);
  equipos::RegistrarPaginaManttoEqui(registro);
  equipfuel::RegistrarCombusEqui(registro);
  equipos::RegistrarAveriasEqui(registro);
  vehreports::RegistrarInformesVehi(registro);
}

}  // namespace app::shell::programa
