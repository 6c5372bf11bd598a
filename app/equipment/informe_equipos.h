// The machines' list report ("Listado de Equipos e Intervalos de
// Mantenimiento", the register page's "Imprimir"): the machines the
// report's own criteria select ("Equipo seleccionado": only the current
// machine; "Todos los Equipos") are staged in the local ListaEquiVehi
// (emptied first) and printed one block each: its data, technical data and
// notes, its intervals and its fuels, grouped by the register's report
// order (OrdenIndiceEmpre: by company with the company option, else by the
// order's column).
//
// The report's criteria start as the saved filter's with the state "En
// Servicio"; they are never saved.
#pragma once

#include <QString>
#include <optional>

#include "app/calc/calc_context.h"
#include "app/shell/estado_programa.h"
#include "platform/report/prepared_report.h"

namespace equipos {

enum class TTipoListaEquipos { Ninguno = -1, Seleccionado = 0, Todos = 1 };

// The dialog's starting criteria: the saved filter's, state "En Servicio".
app::shell::TFiltroEquipos CriteriosInicialesListaEquipos(const app::shell::TFiltroEquipos& guardado);
// Stages ListaEquiVehi; the rows staged.
int LlenarListaEquipos(const calc::CalcContext& ctx, const app::shell::TFiltroEquipos& c, TTipoListaEquipos tipo,
                       int actual);
// The report of the staged rows in the order `indice_informe`.
platform::report::PreparedReport InformeListaEquipos(const calc::CalcContext& ctx, const QString& indice_informe);
// Both, or "No hay datos para listar" (nothing to preview).
std::optional<platform::report::PreparedReport> GenerarListaEquipos(const calc::CalcContext& ctx,
                                                                    const app::shell::TFiltroEquipos& c,
                                                                    TTipoListaEquipos tipo, int actual,
                                                                    const QString& indice_informe);

}  // namespace equipos
