// Pending equipment maintenance (TFormManttoPdteEqui): the machines with
// tasks due (QManttoEqui) and their tasks with a status text
// (QMttoPdteEqui), both rebuilt by calc::CalcularProxManttoEquipo.
//
// The list follows the saved equipment filter, every criterion checked on
// the machine's own row in Equipos1 (its location, state and dates too).
// "Eliminar" drops a machine from the list with its tasks in one
// transaction; its next-due rows stay, so the next calculation lists it
// again while its tasks are due. After a maintenance is saved the window
// keeps whatever pending rows the save rebuilt.
#pragma once

#include <QString>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/shell/estado_programa.h"

namespace equipos {

struct TEquipoPendiente {
  int Fila = 0;    // QManttoEqui.CODIGO
  int Equipo = 0;  // Equipos1.CODIGO
  QString Matricula, Tipo, Marca, Modelo;
  QString CodEquipo;  // the machine's own code text (COD_EQUI)
};
struct TTareaPendiente {
  QString Tarea, Estado;
};

// Whether any machine has tasks pending (QManttoEqui, whatever the filter):
// with none the main window's action opens no window, it only checks the
// notices again.
bool HayPendientesEqui(const calc::CalcContext& ctx);
std::vector<TEquipoPendiente> EquiposPendientes(const calc::CalcContext& ctx, const app::shell::TFiltroEquipos& f);
std::vector<TTareaPendiente> TareasPendientes(const calc::CalcContext& ctx, int equipo);
// Drops the machine of QManttoEqui row `fila` and its tasks from the list.
void EliminarPendiente(const calc::CalcContext& ctx, int fila);
// The window's "Eliminar": the delete right (else the missing-right
// message), an empty list says so, then "Desea borrar el registro
// seleccionado?" (default No). True when the machine left the list.
bool EliminarPendientePreguntando(const calc::CalcContext& ctx, int fila);

// The window's "Actualizar Mantenimiento" on QManttoEqui row `fila`: the
// create right (else the missing-right message), then the row's machine,
// which must still be in Equipos1 (another workstation may have deleted
// it meanwhile: "No encuentro el Equipo seleccionado", caption
// "Atención"). The machine's code, 0 when refused.
int EquipoParaActualizar(const calc::CalcContext& ctx, int fila);

}  // namespace equipos
