// The move of closed equipment breakdowns to the history: each breakdown
// with its lines and this machine's group rows, in one transaction; a
// vehicle breakdown's groups under the same number stay; the machine's copy
// is written once.
#include <stdexcept>

#include "app/equipment/historico_averias_equi.h"
#include "tests/app/equipment/averias_equi_fixture.h"

namespace equipos::testing {
namespace {

class HistoricoAveriasEquiTest : public AveriasEquiTest {
 protected:
  void SetUp() override {
    AveriasEquiTest::SetUp();
    // Vehicle breakdown V7 sharing B1's number, with its group row.
    Insertar("GrupoAveriaRealizada", {{"COD_AVERIA", engine::TValue(b1_)}, {"MATRICULA", engine::TValue(7)},
                                      {"GRUPO_AVERIA", engine::TValue(motor_)},
                                      {"S_GRUPO_AVERIA", engine::TValue(std::string("MOTOR"))}});
  }
  std::string B(int averia) const { return " Where Cod_Averia = " + std::to_string(averia); }
  int Vivas(int averia) {
    return Contar("HorRepAverEqui", B(averia)) + Contar("RepuAveriasEqui", B(averia)) +
           Contar("RepExternaEqui", B(averia)) + Contar("GrupoAveriaRealizada", B(averia) + " and Cod_Equipo > 0");
  }
  int Archivadas(int averia) {
    return Contar("HistoHorAverEqui", B(averia)) + Contar("HistoRepuAverEqui", B(averia)) +
           Contar("HistoRepExtEqui", B(averia)) + Contar("HistoGrupAverReali", B(averia));
  }
};

TEST_F(HistoricoAveriasEquiTest, TodosLosEquiposPasaLaAveriaCerradaConSusLineasYGrupos) {
  TCriteriosAveriasEqui c;
  EXPECT_EQ(PasarAveriasEquiAHistorico(ctx(), c), 1);
  ASSERT_EQ(Contar("HistoAverEqui"), 1);
  EXPECT_EQ(Contar("HistoAverEqui", B(b1_) + " and S_Empresa = 'NORTE SL' and S_Marca_Equi = 'MARCA E'"), 1);
  EXPECT_EQ(Contar("HistoAverEqui", B(b1_) + " and Estado_Aver = 1 and Total_Rep = 278.3"), 1);
  EXPECT_EQ(Archivadas(b1_), 4);
  EXPECT_EQ(Vivas(b1_), 0);
  EXPECT_EQ(Contar("AveriasEqui"), 1);  // B2, still open
  EXPECT_EQ(Contar("AveriasEqui", " Where Codigo = " + Cod(b2_)), 1);
  // The vehicle breakdown's group row stays.
  EXPECT_EQ(Contar("GrupoAveriaRealizada", B(b1_) + " and Matricula = 7"), 1);
  // A second move: the machine's copy is refreshed, not doubled.
  EXPECT_EQ(PasarAveriasEquiAHistorico(ctx(), c), 0);
  EXPECT_EQ(Contar("HistoEquipos", " Where Cod_Equi = " + Cod(e1_)), 1);
}

TEST_F(HistoricoAveriasEquiTest, UnFalloTrasLaCopiaDejaLaAveriaVivaYNadaArchivado) {
  TCriteriosAveriasEqui c;
  EXPECT_THROW(PasarAveriasEquiAHistorico(ctx(), c, [](int) { throw std::runtime_error("bloqueado"); }),
               std::runtime_error);
  EXPECT_EQ(Contar("HistoAverEqui"), 0);
  EXPECT_EQ(Archivadas(b1_), 0);
  EXPECT_EQ(Vivas(b1_), 4);
  EXPECT_EQ(Contar("AveriasEqui", " Where Codigo = " + Cod(b1_)), 1);
}

TEST_F(HistoricoAveriasEquiTest, CriteriosDeLaSeleccion) {
  struct TCaso {
    const char* nombre;
    TAlcanceAveriasEqui alcance;
    int averia, grupo, taller;
    QDate hasta;
    int movidas;
  };
  const TCaso casos[] = {
      {"averia abierta", TAlcanceAveriasEqui::Averia, b2_, 0, 0, {}, 0},
      {"grupo de la abierta", TAlcanceAveriasEqui::Equipo, 0, frenos_, 0, {}, 0},
      {"otro taller", TAlcanceAveriasEqui::Equipo, 0, 0, taller_ + 100, {}, 0},
      {"antes de la entrada", TAlcanceAveriasEqui::Equipo, 0, 0, 0, QDate(2025, 3, 2), 0},
      {"grupo y taller", TAlcanceAveriasEqui::Equipo, 0, motor_, taller_, QDate(2025, 3, 3), 1},
  };
  for (const TCaso& caso : casos) {
    TCriteriosAveriasEqui c;
    c.Alcance = caso.alcance;
    c.Equipo = e1_;
    c.Averia = caso.averia;
    c.Grupo = caso.grupo;
    c.Taller = caso.taller;
    c.Hasta = caso.hasta;
    EXPECT_EQ(PasarAveriasEquiAHistorico(ctx(), c), caso.movidas) << caso.nombre;
  }
  // The machine is copied also when nothing of it moves.
  EXPECT_EQ(Contar("HistoEquipos", " Where Cod_Equi = " + Cod(e1_)), 1);
}

TEST_F(HistoricoAveriasEquiTest, LaSeleccionDelListadoNoLimitaPorGrupoYSeleccionaPorEstado) {
  TCriteriosAveriasEqui c;
  c.Alcance = TAlcanceAveriasEqui::Todos;
  c.Grupo = motor_;
  EXPECT_EQ(AveriasDeCriterios(ctx(), e1_, c), std::vector<int>{b1_});
  EXPECT_EQ(AveriasDeCriterios(ctx(), e1_, c, false), (std::vector<int>{b1_, b2_}));
  c.Grupo = 0;
  c.Estado = 0;
  EXPECT_EQ(AveriasDeCriterios(ctx(), e1_, c), std::vector<int>{b2_});
  // The register's filter: a machine out of service is left out.
  const int baja = Maquina("E-0009", "2");
  c.FiltroEquipos.Estado = 3;
  EXPECT_EQ(EquiposDeCriterios(ctx(), c), std::vector<int>{e1_});
  c.FiltroEquipos.Estado = -1;
  EXPECT_EQ(EquiposDeCriterios(ctx(), c), (std::vector<int>{e1_, baja}));
}

}  // namespace
}  // namespace equipos::testing

namespace equipos::testing {
namespace {

class TProgresoPaseAveriasEqui final : public kit::IProgreso {
 public:
  void Abrir(kit::TTituloProgreso titulo) override {
    sucesos.push_back(titulo == kit::TTituloProgreso::PasaHistorico ? "abrir PasaHistorico" : "abrir otro");
  }
  void Avanzar() override { sucesos.push_back("paso"); }
  void Cerrar() override { sucesos.push_back("cerrar"); }
  std::vector<std::string> sucesos;
};

// The move runs under "Pasando Datos al Histórico", one step per machine.
TEST_F(HistoricoAveriasEquiTest, ElPaseMuestraSuProgresoPorEquipo) {
  TProgresoPaseAveriasEqui progreso;
  EXPECT_EQ(PasarAveriasEquiAHistorico(ctx(), {}, {}, &progreso), 1);
  const int equipos = Contar("HistoEquipos");
  ASSERT_GE(equipos, 1);
  std::vector<std::string> esperado{"abrir PasaHistorico"};
  esperado.insert(esperado.end(), static_cast<std::size_t>(equipos), "paso");
  esperado.push_back("cerrar");
  EXPECT_EQ(progreso.sucesos, esperado);
}

}  // namespace
}  // namespace equipos::testing
