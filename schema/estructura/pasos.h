// The structural history of a table as data: the numbered steps that bring
// an older table file up to the structure version the programs expect.
//
// Step k runs when the table's stored version (the user major version of its
// header) is below k. It may first fill values of the table as last stamped
// (`antes`), then reloads the table's pending field and index lists, applies
// its operations in order and stamps k (every step but the last; the routine
// stamps the target after the last step, which applies that step's
// changes). A step in phases stamps the same version once per phase, each
// phase on lists reloaded from the table the previous phase left: a version
// that deletes and adds fields deletes in one phase and adds in the next,
// since a new field must never take the number of a field deleted before the
// same stamp. After its last stamp a step may fill values of the rebuilt
// table (`despues`).
//
// An operation may be guarded by what a table has as it stands when the
// operation is applied: a field of this table (the pending list, so a
// field an earlier operation of the same step added or renamed counts) or
// of another table of the folder (its file, read then). Names are found
// ignoring case. New fields take the number after the last definition, so
// they come last in the record.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/sql/datasets/db_values.h"

namespace engine {
class TEngineTable;
}

namespace schema {
struct TIndexDef;
}

namespace schema::estructura {

struct TEntornoRutina;

enum class TTipoOperacion {
  AnadirCampo,      // nombre, tipo, tamano, defecto
  BorrarCampo,      // nombre
  RenombrarCampo,   // nombre -> nuevo
  CambiarTamano,    // nombre, tamano
  CambiarTipo,      // nombre, tipo, tamano
  BorrarDefecto,    // nombre
  BorrarIndices,    // every index definition
  BorrarIndiceEn,   // the one at `posicion` of the freshly loaded list
  AnadirIndice,     // nombre on campos ("F1;F2"); empty name: the primary one
  BorrarIndice,     // nombre
};

// "Does this table (empty: the one being upgraded) have this field?"
struct TGuarda {
  std::string tabla;
  std::string campo;
  bool tiene = true;
};

struct TOperacion {
  TTipoOperacion tipo = TTipoOperacion::AnadirCampo;
  std::string nombre;
  std::string nuevo;  // rename: the new name
  engine::TFieldType tipo_campo = engine::TFieldType::ftUnknown;
  int tamano = 0;
  std::string defecto;
  std::string campos;  // index fields
  // AnadirIndice: the index's options (kIndice*); 0: the steps' defaults
  // (case-insensitive; the primary one also unique and descending).
  unsigned opciones = 0;
  int posicion = 0;    // BorrarIndiceEn
  // BorrarIndiceEn: only when the index there is a primary one.
  bool solo_primario = false;
  // Done only when the guard holds.
  std::optional<TGuarda> si;
};

// Makers for the step lists.
TOperacion Anadir(std::string nombre, engine::TFieldType tipo, int tamano = 0, std::string defecto = {});
TOperacion AnadirTexto(std::string nombre, int tamano);
TOperacion AnadirLogico(std::string nombre, std::string defecto = "False");
TOperacion Borrar(std::string nombre);
TOperacion Renombrar(std::string nombre, std::string nuevo);
TOperacion Tamano(std::string nombre, int tamano);
TOperacion CambiarTipo(std::string nombre, engine::TFieldType tipo, int tamano = 0);
TOperacion BorrarDefecto(std::string nombre);
TOperacion BorrarIndices();
TOperacion BorrarIndiceEn(int posicion);
TOperacion BorrarPrimerIndice();
// The first index only when it is a primary one.
TOperacion BorrarPrimario();
TOperacion Indice(std::string nombre, std::string campos);
TOperacion BorrarIndice(std::string nombre);
// Every index of the table rebuilt as a fresh database of this program has
// it (names, keys, options): the step that brings a table whose older steps
// built other keys to the ones the programs are written for.
std::vector<TOperacion> IndicesDelEsquema(const std::string& tabla);
// A schema index's options in the steps' terms (kIndice*); `primario` for
// the table's primary index.
unsigned OpcionesDeIndice(const TIndexDef& indice, bool primario);
// The same operation, done only when the table being upgraded lacks (has)
// the field; empty `campo`: the one the operation names (an add then acts
// only when the field is missing, a delete or rename only when it is there).
TOperacion SiFalta(TOperacion operacion, std::string campo = {});
TOperacion SiTiene(TOperacion operacion, std::string campo = {});
// Done only when table `tabla` of the folder has (lacks) the field.
TOperacion SiTabla(TOperacion operacion, std::string tabla, std::string campo, bool tiene);

// A fill of values, on the table as last stamped: per row (rows that do not
// meet `condicion` are left unedited) or over the whole table (`sobre_tabla`
// opens what it needs; the upgrade's session and folder are in the context).
struct TRelleno {
  std::string nombre;  // for the log and for tests that make one fail
  std::function<bool(engine::TEngineTable&)> condicion;
  std::function<void(engine::TEngineTable&)> por_registro;
  std::function<void(engine::TEngineTable&, const TEntornoRutina&)> sobre_tabla;
};

// Makers of the two kinds.
TRelleno PorRegistro(std::string nombre, std::function<void(engine::TEngineTable&)> fila,
                     std::function<bool(engine::TEngineTable&)> condicion = {});
TRelleno SobreTabla(std::string nombre, std::function<void(engine::TEngineTable&, const TEntornoRutina&)> tabla);

struct TPaso {
  int version = 0;
  std::vector<TOperacion> operaciones;
  // Further phases of the same version, each stamped.
  std::vector<std::vector<TOperacion>> fases;
  // Fills before the operations, on the table as last stamped.
  std::vector<TRelleno> antes;
  // Fills after the step's (last) stamp.
  std::vector<TRelleno> despues;
  // Fills after the stamp of one phase (0: the operations, 1: the first
  // of `fases`...), before the next phase.
  std::vector<std::pair<std::size_t, TRelleno>> entre_fases;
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
  std::vector<TRelleno> despues_paso_cero;
  std::vector<TPaso> pasos;
};

}  // namespace schema::estructura
