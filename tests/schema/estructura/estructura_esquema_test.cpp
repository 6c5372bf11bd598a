// Every catalogued table's routine, followed on the layout model from each
// version its steps stamp (the oldest first), reaches the layout a fresh
// database creates, but for the differences listed with their reasons. A
// field or an index name of the schema that an upgraded table lacks is never
// accepted: the programs would fail on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "tests/schema/estructura/diferencias_aceptadas.h"
#include "tests/schema/estructura/disposiciones.h"

namespace schema::testing {
namespace {

bool SinNombreDelEsquema(const std::string& diferencia, const TDisposicion& subida) {
  if (diferencia.rfind("field ", 0) == 0) return diferencia.find(" only fresh") != std::string::npos;
  if (diferencia.rfind("index ", 0) != 0 || diferencia.find(" only fresh") == std::string::npos) return false;
  // The primary index has no name the programs could ask for.
  const std::string nombre = diferencia.substr(6, diferencia.find('(') - 6);
  return !nombre.empty() && subida.IndicePorNombre(nombre) < 0;
}

// The versions a routine's steps stamp below its target, the oldest first.
std::vector<int> VersionesSelladas(const TRutinaTabla& r, int objetivo) {
  std::set<int> v = {VersionMasAntigua(r)};
  if (r.tiene_paso_cero) v.insert(1);
  for (const estructura::TPaso& p : r.pasos) {
    const int sello = p.sella != 0 ? p.sella : p.version;
    if (sello < objetivo) v.insert(sello);
  }
  return {v.begin(), v.end()};
}

TEST(EstructuraEsquemaTest, EveryRoutineReachesTheFreshLayoutFromEachVersionButForTheAcceptedDifferences) {
  std::vector<std::string> sin_tipo;
  std::map<std::string, std::vector<std::string>> halladas, esperadas;
  for (const TDiferenciaAceptada& a : DiferenciasAceptadas()) esperadas[a.tabla] = DiferenciasAceptadasDe(a.tabla);
  const estructura::TConsultaCampo en_esquema = [](const std::string& tabla, const std::string& campo) {
    const TTableDef* t = FindTable(TDatabaseKind::Main, tabla);
    return t != nullptr && t->FindField(campo) != nullptr;
  };
  for (const TCatalogueEntry& entrada : FleetCatalogue()) {
    const TRutinaTabla* rutina = estructura::RutinaPrincipal(entrada.TableName());
    if (rutina == nullptr) continue;
    const TTableDef* tabla = FindTable(TDatabaseKind::Main, entrada.TableName());
    ASSERT_NE(tabla, nullptr) << entrada.file;
    DisposicionMasAntigua(*rutina, *tabla, &sin_tipo);
    for (const int desde : VersionesSelladas(*rutina, entrada.target_version)) {
      TDisposicion subida;
      try {
        subida = estructura::DisposicionTrasRutina(*rutina, DisposicionEn(*rutina, *tabla, desde), desde,
                                                   entrada.target_version, en_esquema);
      } catch (const std::exception& e) {
        ADD_FAILURE() << entrada.TableName() << " from " << desde << ": " << e.what();
        continue;
      }
      for (const std::string& d : Diferencias(subida, DisposicionFresca(*tabla))) {
        // The same difference from several versions counts once.
        std::vector<std::string>& h = halladas[entrada.TableName()];
        if (std::find(h.begin(), h.end(), d) == h.end()) h.push_back(d);
        EXPECT_FALSE(SinNombreDelEsquema(d, subida)) << entrada.TableName() << " from " << desde << ": " << d;
      }
    }
  }
  std::string lista;
  for (const std::string& c : sin_tipo) lista += " " + c;
  EXPECT_TRUE(sin_tipo.empty()) << "fields of old layouts without a guessed type:" << lista;
  for (auto& [tabla, difs] : halladas) std::sort(difs.begin(), difs.end());
  // Table by table, what is found and not accepted, and what is accepted
  // and no longer found.
  std::set<std::string> tablas;
  for (const auto& [t, d] : halladas) tablas.insert(t);
  for (const auto& [t, d] : esperadas) tablas.insert(t);
  for (const std::string& t : tablas) {
    const std::vector<std::string> h = halladas.count(t) ? halladas.at(t) : std::vector<std::string>{};
    const std::vector<std::string> e = esperadas.count(t) ? esperadas.at(t) : std::vector<std::string>{};
    for (const std::string& d : h) {
      if (std::find(e.begin(), e.end(), d) == e.end()) ADD_FAILURE() << t << ": not accepted: " << d;
    }
    for (const std::string& d : e) {
      if (std::find(h.begin(), h.end(), d) == h.end()) ADD_FAILURE() << t << ": accepted but not found: " << d;
    }
  }
}

}  // namespace
}  // namespace schema::testing
