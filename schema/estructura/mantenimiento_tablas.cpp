/*
 * Runs one maintenance operation over a list of tables and gathers successes and error texts in a
 * result, so that one failing table does not raise to the caller. The list comes from a folder or
 * from a database component of the session, and through its reference parameters the listing
 * helper also hands back that component and whether it was already connected. The main loop then
 * works table by table, reporting progress. Leftover files are deleted last, and only when the
 * work was not done on a server.
 */
#include "schema/estructura/mantenimiento_tablas.h"

#include <exception>
#include <stdexcept>

#include "engine/core/database.h"
#include "engine/core/errors.h"
#include "engine/files/text/codepage.h"
#include "engine/sql/datasets/engine_database.h"
#include "engine/sql/datasets/engine_session.h"
#include "engine/sql/datasets/engine_table.h"
#include "schema/estructura/ficheros_carpeta.h"

namespace schema::estructura {

namespace {

// The infinitive that follows "Error al " in the error texts; NombreOperacion gives the noun
// instead.
const char* Verbo(TOperacionMantenimiento operacion) {
  switch (operacion) {
    case TOperacionMantenimiento::Reordenar:
      return "reordenar";
    case TOperacionMantenimiento::Reindexar:
      return "reindexar";
    case TOperacionMantenimiento::Reparar:
      return "reparar";
  }
  return "";
}

// The tables to maintain: the names the database component lists (the
// server's list for a database of the server), or the table files of the
// folder. `base` is set to the component when there is one; `abierta`
// tells whether it was connected before.
std::vector<std::string> Tablas(const TContextoMantenimiento& contexto, engine::TEngineDatabase*& base,
                                bool& abierta) {
  base = nullptr;
  if (contexto.base_datos.empty()) return ListarTablas(contexto.carpeta);
  base = engine::TEngineDatabase::Find(engine::TEngineSession::Get(contexto.sesion), contexto.base_datos);
  if (base == nullptr) throw std::runtime_error("Database '" + contexto.base_datos + "' not found");
  // Read before Handle() is used, so that it records the state this run found; MantenerTablas
  // closes the component at its end only when this was false.
  abierta = base->Connected();
  std::vector<std::string> nombres;
  base->Handle().GetTableNames(nombres);
  return nombres;
}

}  // namespace

std::string NombreOperacion(TOperacionMantenimiento operacion) {
  switch (operacion) {
    case TOperacionMantenimiento::Reordenar:
      return "reordenación";
    case TOperacionMantenimiento::Reindexar:
      return "reindexación";
    case TOperacionMantenimiento::Reparar:
      return "reparación";
  }
  return {};
}

// Failures count for progress but not for `tablas`: with three tables of which the second fails,
// progress gets (0,3), (1,3), (2,3) and (3,3), `tablas` ends at 2 and `errores` holds one text, so
// Ok() is false.
TResultadoMantenimiento MantenerTablas(TOperacionMantenimiento operacion, const TContextoMantenimiento& contexto) {
  TResultadoMantenimiento resultado;
  engine::TEngineDatabase* base = nullptr;
  bool abierta = false;
  const std::vector<std::string> tablas = Tablas(contexto, base, abierta);
  // A component connected only for this run is closed again.
  struct TCerrar {
    engine::TEngineDatabase* base;
    bool abierta;
    ~TCerrar() {
      if (base != nullptr && !abierta) base->Close();
    }
  } cerrar{base, abierta};
  const bool remota = base != nullptr && base->Handle().IsRemote();
  if (tablas.empty()) {
    resultado.errores.push_back("No existen ficheros asociados con la máscara\r\"" +
                                UnirRuta(contexto.carpeta, "*.dat") + "\"");
    return resultado;
  }
  const int total = static_cast<int>(tablas.size());
  if (contexto.progreso) contexto.progreso(0, total);
  int posicion = 0;
  for (const std::string& ruta : tablas) {
    // A new component for each table, so nothing a failed operation leaves in it reaches the next
    // one.
    engine::TEngineTable tabla;
    tabla.SetSessionName(contexto.sesion);
    tabla.SetExclusive(true);
    if (base != nullptr) tabla.SetDatabaseName(contexto.base_datos);
    tabla.SetTableName(ruta);
    try {
      switch (operacion) {
        case TOperacionMantenimiento::Reordenar:
          // Every index written again from the records.
          tabla.RepairTable(true);
          break;
        case TOperacionMantenimiento::Reindexar:
          tabla.OptimizeTable({}, true);
          break;
        case TOperacionMantenimiento::Reparar:
          tabla.RepairTable(false);
          break;
      }
      ++resultado.tablas;
    } catch (const std::exception& e) {
      // Names listed by the component are converted from ANSI to UTF-8 for the message, while
      // folder entries are paths from which NombreTabla takes the name.
      const std::string nombre = base != nullptr ? engine::AnsiToUtf8(ruta) : NombreTabla(ruta);
      resultado.errores.push_back(std::string("Error al ") + Verbo(operacion) + " el fichero \"" + nombre +
                                  "\": " + e.what());
      const auto* motor = dynamic_cast<const engine::EEngineError*>(&e);
      // Leaves the loop over the tables, not a switch, and so skips the progress call for the
      // refused table; the cleanup below is still reached.
      if (motor != nullptr && motor->ErrorCode() == engine::ENGINE_REMOTENOTAUTH) break;
    }
    if (contexto.progreso) contexto.progreso(++posicion, total);
  }
  // The server keeps its own folder; a local one loses the leftovers.
  if (!remota) {
    // The component's own directory goes first because the tables worked on are there, whatever
    // `carpeta` says; `carpeta` serves when there is no component or it reports no path.
    BorrarFicherosSobrantes(base != nullptr && !base->Handle().DirectoryPath().empty()
                                ? engine::AnsiToUtf8(base->Handle().DirectoryPath())
                                : contexto.carpeta);
  }
  return resultado;
}

}  // namespace schema::estructura
