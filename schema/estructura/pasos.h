// The structural history of a table as data: the numbered steps that bring
// an older table file up to the structure version the programs expect.
//
// Step k runs when the table's stored version (the user major version of its
// header) is below k. It reloads the table's pending field and index lists,
// applies its operations in order and stamps k (every step but the last; the
// routine stamps the target after the last step, which applies that step's
// changes). A step may go on after its stamp: copy values between fields of
// the rebuilt table, record a finding, or run the field-presence scan.
//
// An operation may be guarded by a finding of the scan (done only when the
// finding has the given value). Names are found in the lists ignoring case.
// New fields take the number after the last definition, so they come last in
// the record; a step never deletes and adds fields before one stamp.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/sql/datasets/db_values.h"

namespace engine {
class TEngineTable;
}

namespace schema::estructura {

class THallazgos;

enum class TTipoOperacion {
  AnadirCampo,      // nombre, tipo, tamano, defecto
  BorrarCampo,      // nombre
  RenombrarCampo,   // nombre -> nuevo
  CambiarTamano,    // nombre, tamano
  BorrarDefecto,    // nombre
  BorrarIndices,    // every index definition
  BorrarPrimerIndice,
  AnadirIndice,     // nombre on campos ("F1;F2")
  BorrarIndice,     // nombre
};

struct TOperacion {
  TTipoOperacion tipo = TTipoOperacion::AnadirCampo;
  std::string nombre;
  std::string nuevo;  // rename: the new name
  engine::TFieldType tipo_campo = engine::TFieldType::ftUnknown;
  int tamano = 0;
  std::string defecto;
  std::string campos;  // index fields
  // Done only when this finding ("Tabla.CAMPO") has this value.
  std::optional<std::pair<std::string, bool>> si;
};

// Makers for the step lists.
TOperacion Anadir(std::string nombre, engine::TFieldType tipo, int tamano = 0, std::string defecto = {});
TOperacion AnadirTexto(std::string nombre, int tamano);
TOperacion AnadirLogico(std::string nombre);  // Boolean, default "False"
TOperacion Borrar(std::string nombre);
TOperacion Renombrar(std::string nombre, std::string nuevo);
TOperacion Tamano(std::string nombre, int tamano);
TOperacion BorrarDefecto(std::string nombre);
TOperacion BorrarIndices();
TOperacion BorrarPrimerIndice();
TOperacion Indice(std::string nombre, std::string campos);
TOperacion BorrarIndice(std::string nombre);
// The same operation, done only when the finding has the value.
TOperacion Si(TOperacion operacion, std::string hallazgo, bool valor);

// What a step does after its stamp, on the rebuilt table.
struct TTrasSello {
  // Copies values record by record: the table is open (exclusive) and on a
  // record in edit mode; the function sets the target field.
  std::function<void(engine::TEngineTable&)> copia_por_registro;
  // Runs the field-presence scan of the folder.
  bool explorar = false;
  // Sets a finding ("Tabla.CAMPO") to a value.
  std::optional<std::pair<std::string, bool>> hallazgo;
};

struct TPaso {
  int version = 0;
  std::vector<TOperacion> operaciones;
  std::optional<TTrasSello> despues;
  // Stamps this version instead of `version` (some steps run below one
  // number and stamp a higher one).
  int sella = 0;
  // A step that runs only when the configuration version text is (or is
  // not) this text.
  std::optional<std::pair<std::string, bool>> si_version_config;
};

// One catalogued table's routine: its steps in ascending order.
struct TRutinaTabla {
  std::string tabla;  // "HorasRepAver"
  // The version 0 step: applied (and stamped 1) when the stored version is
  // exactly 0.
  std::vector<TOperacion> paso_cero;
  bool tiene_paso_cero = false;
  // The field-presence scan runs before the version is read.
  bool explorar_antes = false;
  std::vector<TPaso> pasos;
};

}  // namespace schema::estructura
