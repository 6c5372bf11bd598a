// The interpreter of the per-table routines: runs a table's step list on the
// upgrade's work table, stamping each version as it goes.
//
// The routine of a table with target T (the walk is RecorrerRutina's):
//   1. point the work table at the table file of the folder;
//   2. read the stored version; not below T: nothing to do;
//   3. the version 0 step when the version is 0 (stamped 1); then each step
//      k whose k is above the stored version: its fills on the table as
//      last stamped, its operations on freshly loaded lists, the stamp of k
//      (once per phase), the fills after the stamp;
//   4. stamp T, which applies the last step's changes.
// Operations are applied to the layout model (disposicion.h) loaded from the
// pending lists and written back to them, so the interpreter and the tests'
// layouts follow one applier. Guards on another table read its file then.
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

struct TEntornoRutina {
  std::string carpeta;
  std::string sesion;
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

// Applies operations to the work table's pending lists, reloaded first
// (guards read the folder's tables as they stand). Raises on a name the
// lists lack.
void AplicarOperaciones(engine::TEngineTable& tabla, const std::vector<TOperacion>& operaciones,
                        const TEntornoRutina& entorno);

// Whether table `tabla` of the folder (file found ignoring case) has the
// field; false when the folder has no such table.
bool TablaTieneCampo(const TEntornoRutina& entorno, const std::string& tabla, const std::string& campo);

// Visits every row of the work table (opened exclusively, closed in every
// case); rows meeting `condicion` (all when empty) are edited, given
// `fila` and posted.
void RellenarRegistros(engine::TEngineTable& tabla, const std::function<bool(engine::TEngineTable&)>& condicion,
                       const std::function<void(engine::TEngineTable&)>& fila);

// Tests: the fill of this name raises when it runs (empty: none does).
void FallarRellenoEnPruebas(std::string nombre);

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
