// Deleting archived control periods, vehicles' and machines' alike.
//
// The archived periods of one owner (vehicle or machine) and control type
// share that pair's archived notes: the notes go with the pair's last
// period, in that period's own unit of work, never with another pair's.
// The periods go one by one through the kit's lock-safe history mover: a
// period another workstation holds stays whole (with its notes) while the
// others go, and the run ends with
//   "N registros no se han podido eliminar: están en uso en otro puesto."
// Any other failure stops the run: the periods done stay done, the failing
// one whole.
#pragma once

#include <functional>
#include <string>

#include "app/calc/calc_context.h"
#include "app/calc/historico.h"
#include "app/kit/progreso.h"

namespace controles {

// Where a kind of owner keeps its archived periods and their notes.
struct TTablasHistoControles {
  std::string nombre, tabla, histo;
  calc::TMaestroHistorico maestro;
  std::string dueno, tipo;                   // the period's owner and type fields
  std::string notas, notas_dueno, notas_tipo;  // the archived notes and theirs
};
const TTablasHistoControles& TablasHistoControlesVehiculos();
const TTablasHistoControles& TablasHistoControlesEquipos();

struct TBorradoHistoControles {
  int borrados = 0;  // periods deleted
  int en_uso = 0;    // periods another workstation held, left whole
};

// The periods `condicion` (" Where ..." over the history, empty: all)
// selects, counted into `cuenta` as they go. `tras_borrar` runs in each
// period's unit of work once its row and notes went (tests); `progreso`
// takes one step per period. Throws on a failure other than a held period
// (`cuenta` then holds what was done before it).
void BorrarPeriodosHistoControles(const calc::CalcContext& ctx, const TTablasHistoControles& t,
                                  const std::string& condicion, TBorradoHistoControles& cuenta,
                                  const std::function<void()>& tras_borrar = {}, kit::IProgreso* progreso = nullptr);

}  // namespace controles
