// The administration program's upgrade of the server's data folder: its
// catalogue (the fleet's tables plus the two installation tables
// BdRedConfig and BdRedUsuarios, which only this program upgrades), its run
// order, and its routines: the installation tables' steps, every other
// table the fleet's routine.
#pragma once

#include <string_view>
#include <vector>

#include "schema/estructura/actualizar_estructura.h"

namespace schema::estructura {

const TPerfilEstructura& PerfilAdministracion();
// BdRedConfig and BdRedUsuarios here, the revised ones below, every other
// table RutinaPrincipal.
const TRutinaTabla* RutinaAdministracion(std::string_view tabla);
// Averias, ProxMantto, QMantto, DatosControles, CaducaControles and
// CaducaEpi as this program upgrades them (null for any other table):
// Averias drops its indexes with the stamp of 32 and adds those below 35 on
// an empty list; ProxMantto adds Orden_Tarea below 4; QMantto adds its two
// indexes below 7 without dropping the others; the controls' tables add
// COD_UNIDAD below 3 unguarded; CaducaEpi rebuilds its indexes below 10 and
// drops the driver's fields below 11.
const TRutinaTabla* RutinaRevisadaAdministracion(std::string_view tabla);
// The field-presence scan's list: the fleet's without COD_UNIDAD of
// DatosControles and CaducaControles.
const std::vector<TTablaExplorada>& TablasExploradasAdministracion();

}  // namespace schema::estructura
