#include "schema/estructura/mantenimiento_tablas.h"

#include <exception>

#include "engine/sql/datasets/engine_table.h"
#include "schema/estructura/ficheros_carpeta.h"

namespace schema::estructura {

namespace {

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

TResultadoMantenimiento MantenerTablas(TOperacionMantenimiento operacion, const TContextoMantenimiento& contexto) {
  TResultadoMantenimiento resultado;
  const std::vector<std::string> tablas = ListarTablas(contexto.carpeta);
  if (tablas.empty()) {
    resultado.errores.push_back("No existen ficheros asociados con la máscara\r\"" +
                                UnirRuta(contexto.carpeta, "*.dat") + "\"");
    return resultado;
  }
  const int total = static_cast<int>(tablas.size());
  if (contexto.progreso) contexto.progreso(0, total);
  int posicion = 0;
  for (const std::string& ruta : tablas) {
    engine::TEngineTable tabla;
    tabla.SetSessionName(contexto.sesion);
    tabla.SetExclusive(true);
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
      resultado.errores.push_back(std::string("Error al ") + Verbo(operacion) + " el fichero \"" + NombreTabla(ruta) +
                                  "\": " + e.what());
    }
    if (contexto.progreso) contexto.progreso(++posicion, total);
  }
  BorrarFicherosSobrantes(contexto.carpeta);
  return resultado;
}

}  // namespace schema::estructura
