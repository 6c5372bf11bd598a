// Where a task's next due starts again when the record that gave it goes
// (a record deleted, a task taken off a record): the owner's latest
// maintenance record, by date and then by code, among those that did the
// task; vehicles and machines alike.
#pragma once

#include <QDate>
#include <optional>

#include "app/calc/calc_context.h"
#include "app/maintenance/editor_registro_mantto.h"

namespace mantto {

struct TUltimoManttoTarea {
  int Codigo = 0;  // 0: no record of the owner did the task
  QDate Fecha;
  int Kilometros = 0;           // read where the records keep them
  std::optional<double> Horas;  // none when the record has no hours
};

// `registros`: the owner kind's records table ("Mantenimiento",
// "ManttoEquipos"), its owner in `dueno.Campo`; `kilometros`: the table
// keeps KILOMETROS.
TUltimoManttoTarea UltimoManttoConTarea(const calc::CalcContext& ctx, const TDuenoMantto& dueno,
                                        const char* registros, bool kilometros, int propietario, int tarea);

}  // namespace mantto
