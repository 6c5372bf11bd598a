// Every catalogued table, made at its oldest version (and, in a second
// folder, at the middle one of the versions its steps stamp) with two rows,
// upgraded in one run per shard of the catalogue: every table reaches its
// target with its rows, verifies, and differs from a fresh one only as
// accepted; a second run finds nothing to do.
#include <gtest/gtest.h>

#include <chrono>
#include <tuple>

#include "schema/estructura/rutinas.h"
#include "tests/schema/estructura/diferencias_aceptadas.h"
#include "tests/schema/estructura/estructura_fixture.h"
#include "tests/schema/estructura/filas.h"

namespace schema::testing {
namespace {

// (from the middle version?, shard): the catalogue is split into shards by
// catalogue index so that no one test runs long; together they cover it.
class EstructuraCatalogoTest : public EstructuraTest, public ::testing::WithParamInterface<std::tuple<bool, int>> {
 protected:
  static constexpr int kFragmentos = 4;
  // The versions the routine's steps stamp, in order (the oldest first).
  static std::vector<int> Sellos(const TRutinaTabla& r, int objetivo) {
    std::vector<int> v = {VersionMasAntigua(r)};
    if (r.tiene_paso_cero) v.push_back(1);
    for (std::size_t i = 0; i + 1 < r.pasos.size(); ++i) {
      const int s = r.pasos[i].sella != 0 ? r.pasos[i].sella : r.pasos[i].version;
      if (s > v.back()) v.push_back(s);
    }
    v.push_back(objetivo);
    return v;
  }

  void Subir(bool en_medio, int fragmento) {
    const std::string datos = CrearServidor();
    std::vector<const TCatalogueEntry*> tablas;
    for (const TCatalogueEntry& e : FleetCatalogue()) {
      if (e.index % kFragmentos != fragmento) continue;
      const TRutinaTabla* r = estructura::RutinaPrincipal(e.TableName());
      if (r == nullptr) continue;
      const std::vector<int> sellos = Sellos(*r, e.target_version);
      const int v = en_medio ? sellos[sellos.size() / 2] : sellos.front();
      if (v >= e.target_version) continue;
      const TTableDef* def = FindTable(TDatabaseKind::Main, e.TableName());
      ASSERT_NE(def, nullptr);
      const TDisposicion d = DisposicionEn(*r, *def, v);
      CrearTablaEn(datos, *def, d, v);
      EscribirFilas(datos, e.TableName(), DosFilas(d));
      tablas.push_back(&e);
    }
    const auto inicio = std::chrono::steady_clock::now();
    const TRun run = MantBd("upgrade " + datos);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio).count();
    std::cout << tablas.size() << " tables upgraded in " << ms << " ms\n";
    // The values the run lost: deleted fields counted, the rest shown.
    int borrados = 0;
    for (std::size_t i = 0; i < run.output.size();) {
      const std::size_t fin = run.output.find('\n', i);
      const std::string linea = run.output.substr(i, fin - i);
      if (linea.find("campo borrado") != std::string::npos) {
        ++borrados;
      } else if (linea.find("Valores") != std::string::npos) {
        std::cout << linea << "\n";
      }
      if (fin == std::string::npos) break;
      i = fin + 1;
    }
    std::cout << borrados << " deleted fields logged\n";
    ASSERT_EQ(run.status, 0) << run.output;
    for (const TCatalogueEntry* e : tablas) {
      const std::string t = e->TableName();
      EXPECT_NE(run.output.find(" " + std::to_string(e->target_version) + " ok"), std::string::npos) << t;
      EXPECT_EQ(Version(datos, t), e->target_version) << t;
      EXPECT_EQ(LeerFilas(datos, t).size(), 2u) << t;
      EXPECT_TRUE(Verificada(datos, t)) << t;
      std::vector<std::string> difs =
          Diferencias(DisposicionLeida(datos, t), DisposicionFresca(*FindTable(TDatabaseKind::Main, t)));
      std::sort(difs.begin(), difs.end());
      EXPECT_EQ(difs, DiferenciasAceptadasDe(t)) << t;
    }
    const TRun segunda = MantBd("status " + datos);
    EXPECT_NE(segunda.output.find("outdated 0"), std::string::npos) << segunda.output;
  }
};

TEST_P(EstructuraCatalogoTest, EveryTableOfTheShardReachesItsTarget) {
  Subir(std::get<0>(GetParam()), std::get<1>(GetParam()));
}

// One suite per shard of the oldest versions, so that the test runner can
// run them side by side.
INSTANTIATE_TEST_SUITE_P(DesdeLaMasAntigua0, EstructuraCatalogoTest,
                         ::testing::Combine(::testing::Values(false), ::testing::Values(0)));
INSTANTIATE_TEST_SUITE_P(DesdeLaMasAntigua1, EstructuraCatalogoTest,
                         ::testing::Combine(::testing::Values(false), ::testing::Values(1)));
INSTANTIATE_TEST_SUITE_P(DesdeLaMasAntigua2, EstructuraCatalogoTest,
                         ::testing::Combine(::testing::Values(false), ::testing::Values(2)));
INSTANTIATE_TEST_SUITE_P(DesdeLaMasAntigua3, EstructuraCatalogoTest,
                         ::testing::Combine(::testing::Values(false), ::testing::Values(3)));
INSTANTIATE_TEST_SUITE_P(DesdeLaIntermedia01, EstructuraCatalogoTest,
                         ::testing::Combine(::testing::Values(true), ::testing::Range(0, 2)));
INSTANTIATE_TEST_SUITE_P(DesdeLaIntermedia23, EstructuraCatalogoTest,
                         ::testing::Combine(::testing::Values(true), ::testing::Range(2, 4)));

}  // namespace
}  // namespace schema::testing
