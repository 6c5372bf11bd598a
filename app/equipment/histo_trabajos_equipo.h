// The works history window (TFormHistoTrabajosEqui, "Histórico Trabajos de
// Equipos", page code 80 while open): the archived machines (HistoEquipos
// under the archive filter, filtro_equipos.h) and the archived works of the
// current one (HistoTrabajosEqui by COD_EQUIPO = its COD_EQUI), newest
// last. Deleting needs the delete right and asks first:
//   - a work: "¿Desea eliminar el registro seleccionado?";
//   - an archived machine ("Eliminar registro"): "¿Desea ELIMINAR el
//     registro seleccionado?", then BorrarHistoricoEquipoArchivado (its
//     whole archive and its HistoEquipos row, one transaction); a failure
//     shows "Error al ELIMINAR registro." with nothing deleted.
#pragma once

#include <QString>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/equipment/pagina_trabajos_equipo.h"
#include "app/shell/estado_programa.h"

namespace equipos {

inline constexpr std::uint8_t kPaginaHistoTrabajosEqui = 80;

struct TEquipoArchivado {
  int Equipo = 0;  // COD_EQUI (Equipos1.CODIGO it had)
  QString Matricula, CodEquipo, Tipo;
};
std::vector<TEquipoArchivado> EquiposArchivados(const calc::CalcContext& ctx, const app::shell::TFiltroEquipos& f);
std::vector<TFilaTrabajo> TrabajosArchivados(const calc::CalcContext& ctx, int equipo);

// True when deleted (false: refused, declined or failed; the message shown).
bool EliminarTrabajoArchivado(const calc::CalcContext& ctx, int trabajo);
bool EliminarEquipoArchivado(const calc::CalcContext& ctx, int equipo);

}  // namespace equipos
