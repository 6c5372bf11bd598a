// The local database's two versioned tables.
#include <vector>

#include "engine/files/text/collation.h"
#include "schema/estructura/rutinas.h"

// The step lists name only the members a step sets.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace schema::estructura {

namespace {

using engine::TFieldType;

const std::vector<TRutinaTabla>& Rutinas() {
  static const std::vector<TRutinaTabla> rutinas = {
      {.tabla = "Clave",
       .pasos = {{.version = 2, .operaciones = {Anadir("CODIGO", TFieldType::ftAutoInc)}},
                 {.version = 3, .operaciones = {AnadirLogico("fPrueba")}},
                 {.version = 4, .operaciones = {AnadirTexto("VER_CLAVE", 12)}}}},
      {.tabla = "ConfigGrid", .pasos = {{.version = 2, .operaciones = {Tamano("NOM_COL", 60)}}}},
  };
  return rutinas;
}

}  // namespace

const TRutinaTabla* RutinaLocal(std::string_view tabla) {
  for (const TRutinaTabla& rutina : Rutinas()) {
    if (engine::SameTextNoCase(rutina.tabla, tabla)) return &rutina;
  }
  return nullptr;
}

}  // namespace schema::estructura
