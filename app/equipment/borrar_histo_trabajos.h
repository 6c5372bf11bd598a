// The works history window's bulk deletions:
//   - "Registros del Equipo Seleccionado": the current archived machine's
//     works within the dates of the filter dialog it opens;
//   - "Todos los registros": those of every archived machine (of the
//     filter's company when it has one) within the same dates.
// Each needs the delete right and something to delete, asks first ("Atención"),
// then opens the filter dialog: cancelled, nothing is deleted. The dates
// are bound as parameters and each deletion is one transaction (a failure
// part-way deletes nothing). The progress steps are the archived machines.
#pragma once

#include <functional>
#include <optional>

#include "app/calc/calc_context.h"
#include "app/equipment/borrar_equipo.h"
#include "app/equipment/histo_trabajos_equipo.h"

namespace equipos {

// The filter dialog of a deletion: the filter accepted (already saved as
// the window's), nullopt when cancelled.
using TElegirFiltroHistoTrabajos = std::function<std::optional<TFiltroHistoTrabajos>()>;

// The rows deleted.
int BorrarTrabajosArchivadosEquipo(const calc::CalcContext& ctx, int equipo, const TFiltroHistoTrabajos& f);
int BorrarTrabajosArchivadosTodos(const calc::CalcContext& ctx, const TFiltroHistoTrabajos& f,
                                  const TPasoBorrado& paso = {});

// The window's actions; the rows deleted, -1 when refused, declined or
// cancelled (the message shown). `hay_trabajos`: the works grid shows rows.
int EliminarTrabajosEquipoArchivado(const calc::CalcContext& ctx, int equipo, bool hay_trabajos,
                                    const TElegirFiltroHistoTrabajos& elegir);
int EliminarTodosTrabajosArchivados(const calc::CalcContext& ctx, const TElegirFiltroHistoTrabajos& elegir,
                                    const TPasoBorrado& paso = {});

}  // namespace equipos
