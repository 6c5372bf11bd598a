// Maintenance of every table of a data folder: reorder (every index of each
// table written again from its records), reindex (each table
// optimised, dropping the space of deleted records) and repair (each table
// verified and repaired). Tables are opened exclusively; the engine's
// leftover backups are deleted afterwards (only those: archives and the
// swap marker stay).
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
  std::string carpeta;
  std::string sesion;
  // Before the first table and after each (position of total).
  std::function<void(int posicion, int total)> progreso;
};

// Every table of the folder; an error on one is noted ("Error al reparar el
// fichero \"X\"" and the like) and the others go on. No table at all is the
// error "No existen ficheros asociados con la máscara\r\"<folder>/*.dat\"".
TResultadoMantenimiento MantenerTablas(TOperacionMantenimiento operacion, const TContextoMantenimiento& contexto);

// The noun of each operation in the window's texts: "reordenación",
// "reindexación", "reparación".
std::string NombreOperacion(TOperacionMantenimiento operacion);

}  // namespace schema::estructura
