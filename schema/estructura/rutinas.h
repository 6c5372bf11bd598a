// The per-table routines, by table name (letter case ignored): one for every
// catalogued table. A table without one here cannot be upgraded: a run that
// finds it outdated fails rather than stamp it without its steps.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "schema/estructura/pasos.h"

namespace schema::estructura {

// The shared database: every table of its catalogue (the step lists are
// in rutinas_*.cpp, one file per group of tables).
const TRutinaTabla* RutinaPrincipal(std::string_view tabla);
// The workstation's local database: Clave and ConfigGrid.
const TRutinaTabla* RutinaLocal(std::string_view tabla);

// The data copies of the external-work tables' workshop hours, which were
// once a time of day: HORAS_TALLER1 := HORAS_TALLER read as a date-time (a
// time reads as its fraction of a day, an empty one as 0), and back as a
// float into the new HORAS_TALLER.
void CopiarHorasTallerAFraccion(engine::TEngineTable& tabla);
void CopiarHorasTallerAFloat(engine::TEngineTable& tabla);

// The next maintenance of the old one-column-per-task layout: each task of
// a row whose count is above 0 becomes a row of ProxMantto1 (vehicle, task
// text, date or 30/12/1899 when none, count), in the old columns' order.
struct TProximaTarea {
  int matricula = 0;
  std::string tarea;  // UTF-8
  double fecha = 0;   // engine date-time
  int cuenta = 0;
  bool operator==(const TProximaTarea&) const = default;
};
std::vector<TProximaTarea> TareasDeFilaAntigua(engine::TEngineTable& fila);
// Inserts those rows into ProxMantto1 of the folder being upgraded, through
// the run's session.
void InsertarProxMantto1(engine::TEngineTable& prox_mantto, const TEntornoRutina& entorno);

}  // namespace schema::estructura
