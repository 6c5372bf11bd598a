/*
 * Deletes a task together with its done lines, and describes the catalogue to the maintenance
 * module's generic task list, which receives that deletion as a function pointer next to the table
 * name and the messages.
 */
#include "app/equipment/otras_tareas_mantto_equi.h"

namespace equipos {

calc::TTablasEscritas BorrarOtraTareaManttoEqui(const calc::CalcContext& ctx, int tarea) {
  calc::TUnidadTrabajo uow(ctx);
  // The done lines go before the task they refer to. Both statements use the same parameter name,
  // so one loop body binds either, and nothing is committed until both have run.
  for (const char* sql : {"Delete from OtrasTarMttoEquiReali Where Tarea = :CodTarea",
                          "Delete from OtrasTareasManttoEqui Where Codigo = :CodTarea"}) {
    calc::TConsulta q(ctx, calc::TBase::Principal, {sql});
    q.Param("CodTarea").SetAsInteger(tarea);
    q.Ejecutar();
  }
  uow.Confirmar();
  return {"OtrasTareasManttoEqui", "OtrasTarMttoEquiReali"};
}

const mantto::TCatalogoTareas& CatalogoOtrasTareasManttoEqui() {
  static const mantto::TCatalogoTareas catalogo{"OtrasTareasManttoEqui",
                                                "OtraTareaEqui",
                                                "Error al editar Otras Tareas de Mantenimiento.",
                                                "La base de datos de Otras Tareas de Mantenimiento está vacía.",
                                                "Error al eliminar Otras Tareas de Mantenimiento.",
                                                "La base de datos de Otras Tareas de Mantenimiento está vacía.",
                                                &BorrarOtraTareaManttoEqui,
                                                nullptr};
  return catalogo;
}

}  // namespace equipos
