// The structure upgrade of a data folder: every catalogued table whose
// stored structure version differs from its target is brought up to it by
// its routine, in the catalogue's run order, with a durable safety copy of
// the folder to fall back on.
//
// A run:
//   1. clears the findings; when a marked safety copy of an earlier run is
//      there (a run that was killed), puts the folder back from it first; an
//      unmarked one is thrown away;
//   2. inspects the folder without changing it: the passes that would change
//      something, the outdated tables (missing files are skipped; a table
//      present but unreadable fails the run, named);
//   3. nothing to do: returns with nothing written;
//   4. copies the folder to its safety copy and marks it complete;
//   5. runs the passes (the HistoEpi rename, the format and locale passes),
//      deletes the obsolete Equipos table, then the routine of every outdated
//      table; a table without a routine fails (nothing is stamped without its
//      steps); afterwards deletes the engine's leftover backups;
//   6. any failure puts the folder back exactly as the copy holds it, logs
//      it, shows the one error message and returns the failed tables; a
//      failed restore keeps the copy and names it;
//   7. deletes the copy.
// The same driver runs the local database's two-table upgrade.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "schema/estructura/hallazgos.h"
#include "schema/estructura/pasos.h"
#include "schema/schema.h"

namespace schema::estructura {

// Which database's upgrade: its catalogue, its routines, its passes.
struct TPerfilEstructura {
  std::string nombre;  // for the log
  const std::vector<TCatalogueEntry>* catalogo = nullptr;
  const TRutinaTabla* (*rutina)(std::string_view tabla) = nullptr;
  bool renombrar_histo_epi = false;
  bool borrar_equipos = false;
  // The tables and fields its field-presence scan looks for (null: the
  // fleet's TablasExploradas).
  const std::vector<TTablaExplorada>* exploradas = nullptr;
};
const TPerfilEstructura& PerfilPrincipal();
const TPerfilEstructura& PerfilLocal();

// One routine as the run reports it.
struct TInformeRutina {
  std::string tabla;
  int desde = 0;
  int hasta = 0;
  bool ok = true;
  std::string error;
};

struct TObservadorEstructura {
  // The run will call `total` routines.
  std::function<void(int total)> inicio;
  // After each routine (position 1..total).
  std::function<void(int posicion, const TInformeRutina&)> avance;
  // The run is over (also after a failure).
  std::function<void()> fin;
};

inline constexpr const char* kMensajeErrorEstructura = "Ha habido un error, pongase en contacto con su proveedor";

struct TContextoEstructura {
  std::string carpeta;
  const TPerfilEstructura* perfil = nullptr;
  std::string sesion;  // empty: the default session
  bool mostrar_error = true;
  TObservadorEstructura observador;
  // The error message (caption, text); shown when `mostrar_error`.
  std::function<void(const std::string& titulo, const std::string& texto)> mostrar_mensaje_error;
  // Log lines.
  std::function<void(const std::string&)> registro;
  // After every stamp, with the number of stamps so far (a test stops the
  // process here).
  std::function<void(int sellos)> tras_sello;
  THallazgos hallazgos;
};

struct TResultadoEstructura {
  std::vector<std::string> tablas_fallidas;
  std::vector<TInformeRutina> rutinas;
  bool hubo_cambios = false;        // the folder was copied and changed
  bool restaurada = false;          // put back after a failure
  bool restaurada_al_inicio = false;  // put back from a killed run's copy
  // A table is above its target: a newer program upgraded the folder, and
  // this run left it untouched (`error` says what to do).
  bool posterior = false;
  std::string copia_conservada;     // a copy a failed restore kept
  std::string error;                // what went wrong, empty when nothing did
  bool Ok() const { return error.empty(); }
};

TResultadoEstructura ActualizarEstructuraBd(TContextoEstructura& contexto);

// The outdated catalogue tables of the folder (version differs from the
// target), in catalogue order; missing files skipped. A present table that
// cannot be read raises, naming it.
struct TTablaDesfasada {
  const TCatalogueEntry* entrada = nullptr;
  int version = 0;
};
std::vector<TTablaDesfasada> ContarTablasDesfasadas(const std::string& carpeta, const TPerfilEstructura& perfil,
                                                    const std::string& sesion);
// What to tell the user of a program older than the folder: the table, its
// version and this program's, and to install the newer program.
std::string MensajeEstructuraPosterior(const TTablaDesfasada& tabla);

}  // namespace schema::estructura
