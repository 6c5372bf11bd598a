// "Eliminar registro" of an archived machine in the breakdowns and controls
// histories: the delete right, the question "¿Desea ELIMINAR el registro
// seleccionado?" (caption "Eliminar Registro", default No), then the
// machine's whole archive in one transaction (BorrarHistoricoEquipoArchivado)
// under the progress window ("Actualizando Bases de Datos", bar at 0, one
// step per table). A failure shows "Error al ELIMINAR registro." with
// nothing deleted.
#pragma once

#include "app/calc/calc_context.h"
#include "app/equipment/borrar_equipo.h"
#include "app/kit/progreso.h"

namespace equipos {

// True when deleted (false: no machine, refused, declined or failed).
// `paso` runs after each step too (tests make one fail).
bool EliminarEquipoArchivadoConProgreso(const calc::CalcContext& ctx, int equipo, kit::IProgreso* progreso,
                                        const TPasoBorrado& paso = {});

}  // namespace equipos
