// The local database's work tables after a program update.
//
// A workstation's local folder is made once, from the schema of the build
// that first ran there, and only its versioned tables (Clave, ConfigGrid)
// have upgrade routines. The report lists, editor journals and other work
// tables hold nothing that outlives a session (the program empties them at
// every start), so when a later build adds a table, or changes the fields
// or indexes of one, the folder is brought to the schema by making the
// missing table and remaking, empty, each work table whose stored fields
// (name, type, string size, order) or indexes (name, key fields) differ
// from its definition. A table `conservar` names (the access key, the
// saved grid layouts, the figures kept between sessions) is never remade:
// made when missing, and when its layout differs it is restructured to the
// definition keeping every row (a field found by name keeps its values,
// converted to the new type or size; a new field is empty; a field the
// definition no longer has is dropped). The versioned tables (Clave,
// ConfigGrid) are left to their upgrade routines.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "schema/crear_base_datos.h"
#include "schema/schema.h"

namespace engine {
class TEngineSession;
}

namespace schema::estructura {

struct TTablasTrabajoLocales {
  std::vector<std::string> creadas;    // missing, made
  std::vector<std::string> rehechas;   // outdated, made again empty
  std::vector<std::string> ajustadas;  // kept ones, restructured with their rows
  std::vector<std::string> fallidas;   // "Tabla: motivo"; the others still done
};

// The stored table `fichero` (a path) has the fields and indexes of `tabla`.
bool MismaDisposicionQueEsquema(const std::string& fichero, const TTableDef& tabla, const std::string& sesion = {});

TTablasTrabajoLocales ActualizarTablasTrabajoLocales(engine::TEngineSession& sesion, const std::string& carpeta,
                                                     const TCreateOptions& opciones,
                                                     const std::function<bool(std::string_view)>& conservar);

}  // namespace schema::estructura
