// Report staging: the equipment refuelling list and the shared progress.
#include <gtest/gtest.h>

#include <vector>

#include "app/lists/preparar_listas.h"
#include "tests/app/lists/listas_test_support.h"

namespace app::lists {
namespace {

TEST(Progreso, RunsToAHundredAndStartsAgain) {
  std::vector<int> posiciones;
  TProgreso progreso([&](int p) { posiciones.push_back(p); });
  for (int i = 0; i < 250; ++i) progreso.Paso();
  ASSERT_EQ(posiciones.size(), 250u);
  std::vector<int> esperadas;
  for (int vuelta = 0; vuelta < 2; ++vuelta)
    for (int p = 1; p <= 100; ++p) esperadas.push_back(p);
  for (int p = 1; p <= 50; ++p) esperadas.push_back(p);
  EXPECT_EQ(posiciones, esperadas);
}

class PrepararListasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db.VaciarPrincipal({"Equipos1", "CombusEqui"});
    db.VaciarLocal({"LisCombusEqui"});
  }
  testing::TBasesDePrueba& db = testing::TBasesDePrueba::Compartidas();
};

TEST_F(PrepararListasTest, ARefuellingWithLinesOneAndThreeGivesTwoRows) {
  db.Principal("Insert Into Equipos1 (Cod_Equipo, S_Empresa, S_Tipo_Equi, Fecha_Alta) "
               "Values ('E1', 'Empresa A', 'Grua', '2020-01-01')");
  db.Principal("Insert Into Equipos1 (Cod_Equipo, S_Empresa, S_Tipo_Equi, Fecha_Alta) "
               "Values ('E2', 'Empresa B', 'Pala', '2010-01-01')");
  const int equipo = testing::TBasesDePrueba::Columna(db.Principal(), "Select Codigo From Equipos1 Where Cod_Equipo = 'E1'")
                         .value(0)
                         .toInt();
  db.Principal(QString("Insert Into CombusEqui (Cod_Equipo, Combustible1, Fecha1, Cantidad1, Horas_Ant1, Horas_Act1, "
                       "Combustible3, Fecha3, Cantidad3, Horas_Ant3, Horas_Act3) "
                       "Values (%1, 1, '2024-01-05', 40, 100, 110, 2, '2024-01-06', 10, 50, 50)")
                   .arg(equipo));
  TCriteriosRepostajesEqui criterios;
  criterios.AltaDesde = QDate(2015, 1, 1);  // only an entry-date bound
  int pasos = 0;
  TProgreso progreso([&](int) { ++pasos; });
  EXPECT_EQ(PrepararListaRepostajesEqui(db.Principal(), db.Local(), criterios, progreso), 2);
  EXPECT_EQ(pasos, 1) << "the equipment entered in 2010 is not walked";
  EXPECT_EQ(testing::TBasesDePrueba::Columna(db.Local(), "Select Empresa, Codigo From LisCombusEqui Order By Codigo"),
            (QStringList{"Empresa A", "Empresa A"}));
  EXPECT_EQ(testing::TBasesDePrueba::Columna(db.Local(), "Select Horas_Trabajo, Codigo From LisCombusEqui Order By Codigo"),
            (QStringList{"10", ""}))
      << "line 3's hours did not go up: blank";
  EXPECT_EQ(testing::TBasesDePrueba::Columna(db.Local(), "Select Consu_Medio_H, Codigo From LisCombusEqui Order By Codigo")
                .value(0),
            "4");
  // A fuel filter keeps the whole refuelling when one of its lines matches.
  db.VaciarLocal({"LisCombusEqui"});
  criterios.Combustible = 2;
  EXPECT_EQ(PrepararListaRepostajesEqui(db.Principal(), db.Local(), criterios, progreso), 2);
  criterios.Combustible = 7;
  EXPECT_EQ(PrepararListaRepostajesEqui(db.Principal(), db.Local(), criterios, progreso), 0);
}

}  // namespace
}  // namespace app::lists
