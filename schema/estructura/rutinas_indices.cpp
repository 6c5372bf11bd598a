// The last step of the tables whose older steps built other index keys
// than the programs are written for (composite keys where the programs
// search by the first field alone, indexes no program uses, a primary
// index dropped and never built again): every index rebuilt as a fresh
// database has it. Its version is the table's target, one above the step
// before it, so a database upgraded before gets it too; a fresh database
// already has those indexes and is never below it.
#include <algorithm>
#include <stdexcept>

#include "schema/estructura/rutinas_grupos.h"
#include "schema/schema.h"

namespace schema::estructura {

void AnadirPasosIndices(std::vector<TRutinaTabla>& r) {
  for (const char* tabla :
       {"Accidentes", "Combustible", "HistoRepExtEqui", "Ruedas", "RepuAverias", "ControlesEqui", "RepuMatri",
        "Facturas", "MarcasEqui", "DatosEpi", "HistoDatosEpi", "ManttoEquipos", "HistoControlesEqui",
        "ProxManttoEqui", "QManttoEqui", "RepuManttoEqui", "CombusVehi", "HistoDotacion", "EntraRep", "Herramientas",
        "StockMinRep", "StockRep", "ModelosEqui", "HistoMatriculas", "HistoCombustible", "HistoCombusEqui", "Multas",
        "HistoMultas"}) {
    auto rutina = std::find_if(r.begin(), r.end(), [&](const TRutinaTabla& x) { return x.tabla == tabla; });
    const std::optional<int> objetivo = CatalogueVersion(TDatabaseKind::Main, tabla);
    if (rutina == r.end() || !objetivo || rutina->pasos.empty() || rutina->pasos.back().version + 1 != *objetivo) {
      throw std::logic_error(std::string("paso de índices sin su versión: ") + tabla);
    }
    rutina->pasos.push_back({.version = *objetivo, .operaciones = IndicesDelEsquema(tabla)});
  }
}

}  // namespace schema::estructura
