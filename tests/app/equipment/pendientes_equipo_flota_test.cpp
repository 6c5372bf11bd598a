// The pending equipment maintenance list ("Listado de tareas pendientes")
// of many machines: each machine prints, row for row, the tasks its own
// query gives, and the print asks the server the same few things whatever
// the number of machines.
#include <gtest/gtest.h>

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/equipment/informe_pendientes_equipo.h"
#include "app/equipment/pendientes_equipo.h"
#include "tests/app/calc/calc_fixture.h"
#include "tests/support/puesto_remoto.h"

namespace equipos::testing {
namespace {

constexpr int kMaquinasPdtes = 120;

class PendientesEquipoFlotaTest : public calc::testing::CalcTest {};

TEST_F(PendientesEquipoFlotaTest, TheListOfManyMachinesIsEachMachinesOwnTasksInAFewRequests) {
  // Every machine listed; machine i with i % 4 tasks (names out of order),
  // written across the machines so that a machine's tasks lie apart.
  std::vector<int> equipos;
  {
    calc::TUnidadTrabajo uow(ctx());
    for (int i = 0; i < kMaquinasPdtes; ++i) {
      const std::string n = std::to_string(i);
      const int e = Insertar("Equipos1", {{"COD_EQUIPO", "E" + n}, {"MATRI_EQUI", "M-" + n}, {"ESTADO_EQUI", "0"}});
      Insertar("QManttoEqui", {{"COD_EQUIPO", e}, {"COD_EQUI", "E" + n}, {"MATRI_EQUI", "M-" + n}});
      equipos.push_back(e);
    }
    for (int t = 0; t < 3; ++t) {
      for (int i = 0; i < kMaquinasPdtes; ++i) {
        if (i % 4 <= t) continue;
        Insertar("QMttoPdteEqui", {{"COD_EQUIPO", equipos[static_cast<std::size_t>(i)]},
                                   {"S_TAREA", "TAREA " + std::to_string(3 - t)},
                                   {"ESTADO", "ESTADO " + std::to_string(i) + "-" + std::to_string(t)}});
      }
    }
    uow.Confirmar();
  }
  const app::shell::TFiltroEquipos filtro;
  // What each listed machine's own query gives: its plate, then each
  // task's name and status.
  std::vector<QString> esperadas;
  std::set<QString> matriculas;
  for (const TEquipoPendiente& e : EquiposPendientes(ctx(), filtro)) {
    esperadas.push_back(QStringLiteral("Matrícula: ") + e.Matricula);
    matriculas.insert(esperadas.back());
    for (const TTareaPendiente& t : TareasPendientes(ctx(), e.Equipo)) esperadas.push_back(t.Tarea + "|" + t.Estado);
  }
  ASSERT_EQ(matriculas.size(), static_cast<std::size_t>(kMaquinasPdtes));

  testsupport::TPuestoRemoto puesto(carpeta_ + "/main", ctx());
  std::optional<platform::report::PreparedReport> informe;
  const std::uint64_t peticiones =
      puesto.PeticionesDe([&] { informe = InformeTareasPendientesEqui(puesto.ctx(), filtro); });
  EXPECT_LE(peticiones, 20u);
  ASSERT_TRUE(informe.has_value());
  // The printed plates and task lines in page order (a task's name and
  // status side by side, joined as one line).
  std::vector<QString> impresas;
  for (const platform::report::PreparedPage& pagina : informe->pages) {
    QString anterior;
    for (const platform::report::DrawItem& item : pagina.items) {
      if (item.type != platform::report::DrawItem::Type::Text) continue;
      if (matriculas.count(item.text)) impresas.push_back(item.text);
      if (item.text.startsWith("ESTADO ")) impresas.push_back(anterior + "|" + item.text);
      anterior = item.text;
    }
  }
  ASSERT_EQ(impresas.size(), esperadas.size());
  for (std::size_t i = 0; i < impresas.size(); ++i) {
    EXPECT_EQ(impresas[i].toStdString(), esperadas[i].toStdString()) << "row " << i + 1;
  }
}

}  // namespace
}  // namespace equipos::testing
