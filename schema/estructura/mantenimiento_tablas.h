// Maintenance of every table of the shared database: reorder (every index of
// each table written again from its records), reindex (each table
// optimised, dropping the space of deleted records) and repair (each table
// verified and repaired). The database is a data folder, or a database
// component of a session (the program's DbMaestro), which may be a database
// of the server: then the server lists the tables and does the work, under
// the user's rights there. Tables are opened exclusively; in a folder the
// engine's leftover backups are deleted afterwards (only those: archives
// and the swap marker stay).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace schema::estructura {

enum class TOperacionMantenimiento { Reordenar, Reindexar, Reparar };

struct TResultadoMantenimiento {
  int tablas = 0;
  std::vector<std::string> errores;  // one text per table that failed
  bool Ok() const { return tablas > 0 && errores.empty(); }
};

struct TContextoMantenimiento {
  // The data folder (also the mask of the "no tables" message).
  std::string carpeta;
  std::string sesion;
  // The database component on `sesion` (its DatabaseName) whose tables are
  // maintained; empty: the tables of `carpeta`.
  std::string base_datos;
  // Before the first table and after each (position of total).
  std::function<void(int posicion, int total)> progreso;
};

// Every table of the folder; an error on one is noted ("Error al reparar el
// fichero \"X\"" and the like) and the others go on. No table at all is the
// error "No existen ficheros asociados con la máscara\r\"<folder>/*.dat\"".
// A request the server refuses for the user's rights ends the run there
// (every other table would be refused alike).
TResultadoMantenimiento MantenerTablas(TOperacionMantenimiento operacion, const TContextoMantenimiento& contexto);

// The noun of each operation in the window's texts: "reordenación",
// "reindexación", "reparación".
std::string NombreOperacion(TOperacionMantenimiento operacion);

}  // namespace schema::estructura
