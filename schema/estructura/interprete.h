// The interpreter of the per-table routines: runs a table's step list on the
// upgrade's work table, stamping each version as it goes.
//
// The routine of a table with target T:
//   1. point the work table at the table file of the folder; run the
//      field-presence scan first when the routine asks for it;
//   2. read the stored version; not below T: nothing to do;
//   3. reload the pending lists; the version 0 step when the version is 0
//      (stamped 1); then each step k whose k is above the stored version:
//      reload, apply, stamp k (all but the last), then what the step does
//      after its stamp;
//   4. stamp T, which applies the last step's changes.
// A failure anywhere raises to the caller after the work table has been
// closed; the table keeps the last version stamped.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "schema/estructura/pasos.h"

namespace engine {
class TEngineTable;
}

namespace schema::estructura {

class THallazgos;

struct TEntornoRutina {
  std::string carpeta;
  std::string sesion;
  THallazgos* hallazgos = nullptr;
  // Log lines (values a stamp loses, repairs).
  std::function<void(const std::string&)> registro;
  // After every stamp (the run counts them).
  std::function<void()> tras_sello;
};

// Rebuilds the work table to its pending lists and writes `version` as its
// structure version, keeping locale, sort, encryption, password,
// description, blob block size and last auto-increment value. Values the
// rebuild cannot carry over are logged.
void ActualizarVersionTabla(engine::TEngineTable& tabla, std::uint16_t version, const TEntornoRutina& entorno);

// Applies one operation to the work table's pending lists (a guarded one
// only when its finding has the value). Raises on a name the lists lack.
void AplicarOperacion(engine::TEngineTable& tabla, const TOperacion& operacion, const THallazgos& hallazgos);

// Runs the routine; `desde` receives the version read. Raises on failure.
void EjecutarRutina(engine::TEngineTable& tabla, const TRutinaTabla& rutina, const std::string& fichero,
                    int objetivo, const TEntornoRutina& entorno, int& desde);

// Repairs a table after a failed step: closes it (errors ignored) and
// repairs it; a failed repair is logged with "Reparar Tabla: " and the file
// name. The table name is emptied in every case. True when the repair ran.
bool RepararTablaFallida(engine::TEngineTable& tabla, const TEntornoRutina& entorno);

// Reloads the table's pending field and index lists from its files.
void RecargarDefiniciones(engine::TEngineTable& tabla);

}  // namespace schema::estructura
