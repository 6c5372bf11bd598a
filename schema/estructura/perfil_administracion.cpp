/*
 * Builds the administration profile and resolves a table name to its upgrade routine. The profile
 * holds a pointer to RutinaAdministracion, so the lookup is reached through it. That lookup tries
 * the two histories kept here, then the revised routines, then the fleet's. The histories and the
 * profile are function statics built on first use, so the pointers and references handed out stay
 * valid while the program runs.
 */
#include "schema/estructura/perfil_administracion.h"

#include <vector>

#include "engine/files/text/collation.h"
#include "schema/estructura/rutinas.h"

// The step lists name only the members a step sets.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace schema::estructura {

namespace {

using engine::TFieldType;

// The installation tables' histories.
const std::vector<TRutinaTabla>& RutinasInstalacion() {
  static const std::vector<TRutinaTabla> rutinas = [] {
    std::vector<TRutinaTabla> r;
    TRutinaTabla config;
    config.tabla = "BdRedConfig";
    // A table stamped below 6 gains the two port fields and loses them again in step 7; one
    // stamped 6 only loses them.
    config.pasos = {
        {.version = 2},
        {.version = 3, .operaciones = {Anadir("NumModifi", TFieldType::ftInteger)}},
        {.version = 4},
        {.version = 5, .operaciones = {Anadir("Fecha_Parametros", TFieldType::ftDate)}},
        {.version = 6,
         .operaciones = {Anadir("Puerto_Admin", TFieldType::ftInteger), Anadir("Puerto_User", TFieldType::ftInteger)}},
        {.version = 7, .operaciones = {Borrar("Puerto_Admin"), Borrar("Puerto_User")}},
    };
    r.push_back(std::move(config));
    TRutinaTabla usuarios;
    usuarios.tabla = "BdRedUsuarios";
    usuarios.pasos = {
        {.version = 2, .operaciones = {AnadirLogico("fActivo", "False")}},
        {.version = 3, .operaciones = {Borrar("fActivo")}},
    };
    r.push_back(std::move(usuarios));
    return r;
  }();
  return rutinas;
}

}  // namespace

const TRutinaTabla* RutinaAdministracion(std::string_view tabla) {
  for (const TRutinaTabla& rutina : RutinasInstalacion()) {
    if (engine::SameTextNoCase(rutina.tabla, tabla)) return &rutina;
  }
  // Must come before RutinaPrincipal, which also knows these tables and would return the fleet's
  // unrevised steps.
  if (const TRutinaTabla* revisada = RutinaRevisadaAdministracion(tabla)) return revisada;
  return RutinaPrincipal(tabla);
}

const TPerfilEstructura& PerfilAdministracion() {
  static const TPerfilEstructura perfil{"administracion", &AdminCatalogue(), &RutinaAdministracion, true, true,
                                        &TablasExploradasAdministracion()};
  return perfil;
}

}  // namespace schema::estructura
