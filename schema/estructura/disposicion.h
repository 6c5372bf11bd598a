// A table's layout as the step data sees it (fields with type, size and
// default; indexes with fields and options), the applier of the step
// operations on it, and the walk of a routine's steps. Neither touches a
// table file: the interpreter loads the layout from the work table's
// pending lists, applies the operations here and writes it back, and the
// tests follow a table's history here to build its layout at any version.
//
// The operations fail as the engine's pending lists do: a name the layout
// lacks ("List index out of bounds (-1)"), an added field or index name
// already there ("Duplicate field name '%s'", "Duplicate index name '%s'"),
// a string size outside 1..250 ("Invalid field size"), and, at a stamp, an
// index over a field the layout lacks ("Field '%s' not found").
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "schema/estructura/pasos.h"

namespace schema::estructura {

// The index options as the engine numbers them.
inline constexpr unsigned kIndicePrimario = 1;
inline constexpr unsigned kIndiceUnico = 2;
inline constexpr unsigned kIndiceDescendente = 4;
inline constexpr unsigned kIndiceSinMayusculas = 8;

struct TCampoDisposicion {
  std::string nombre;
  engine::TFieldType tipo = engine::TFieldType::ftUnknown;
  int tamano = 0;
  std::string defecto;
  // The stored field whose values this one keeps (0: a new field).
  int numero = 0;
};

struct TIndiceDisposicion {
  std::string nombre;
  std::string campos;  // "F1;F2"
  unsigned opciones = 0;
  bool operator==(const TIndiceDisposicion&) const = default;
};

struct TDisposicion {
  std::vector<TCampoDisposicion> campos;
  std::vector<TIndiceDisposicion> indices;
  // The highest field number deleted since the layout was stamped.
  int numero_borrado = 0;
  // Positions, names compared ignoring case; -1 when missing.
  int Campo(std::string_view nombre) const;
  int IndicePorNombre(std::string_view nombre) const;
};

class EDisposicion : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Answers a guard on another table of the folder: does `tabla` have `campo`?
using TConsultaCampo = std::function<bool(const std::string& tabla, const std::string& campo)>;

// Whether a guarded operation applies (an unguarded one always does).
bool GuardaCumplida(const TDisposicion& disposicion, const TOperacion& operacion, const TConsultaCampo& otra_tabla);
// Applies one operation when its guard holds; raises as above.
void AplicarOperacion(TDisposicion& disposicion, const TOperacion& operacion, const TConsultaCampo& otra_tabla);
// The check a stamp makes: every index field is a field of the layout.
void ComprobarIndices(const TDisposicion& disposicion);

// What the walk of a routine asks of the table it upgrades.
struct TAccionesRutina {
  std::function<int()> version;  // the stored version, read again
  std::function<void(const std::vector<TOperacion>&)> aplicar;  // on freshly loaded lists
  std::function<void(int version)> sellar;
  std::function<void(const TRelleno&)> rellenar;
  // The configuration version text, for the steps that depend on it.
  std::function<std::string()> version_config;
};

// The routine pattern over those actions: from the stored version up to
// `objetivo` (nothing when not below it). The last step stamps `objetivo`,
// whatever its own number.
void RecorrerRutina(const TRutinaTabla& rutina, int objetivo, const TAccionesRutina& acciones);

// The layout a routine reaches from `origen` stored at version `desde`, up
// to `objetivo` (fills skipped; other tables answered by `otra_tabla`, no
// table when null). The stamp checks are made as the engine makes them.
TDisposicion DisposicionTrasRutina(const TRutinaTabla& rutina, TDisposicion origen, int desde, int objetivo,
                                   const TConsultaCampo& otra_tabla = {}, const std::string& version_config = {});

}  // namespace schema::estructura
