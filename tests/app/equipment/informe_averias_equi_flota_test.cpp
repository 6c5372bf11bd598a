// "Listado de Averías de Equipos" of every machine, staged in one pass: each
// machine's rows are what the listing of that machine alone stages, row for
// row, the machines one after another by code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/equipment/informe_averias_equi.h"
#include "tests/app/calc/calc_fixture.h"

namespace equipos::testing {
namespace {

class ListadoAveriasEquiFlotaTest : public calc::testing::CalcTest {
 protected:
  // The staged rows in the order written: machine, breakdown, entry date,
  // days in the workshop and workshop.
  std::vector<std::string> Filas() {
    std::vector<std::string> filas;
    calc::TConsulta q(ctx(), calc::TBase::Local,
                      {"Select Matri_Equi, Cod_Averia, FechaInicio, Dias_Taller, S_Taller, Codigo",
                       "Into Memory DbListaAverEqui from ListaAveriasEqui Order By Codigo"});
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
      std::string fila;
      for (int i = 0; i < 5; ++i) fila += q.q().Fields(i).AsString() + "|";
      filas.push_back(fila);
    }
    return filas;
  }
};

TEST_F(ListadoAveriasEquiFlotaTest, EveryMachinesRowsAreEachMachinesOwnListing) {
  std::vector<int> equipos;
  for (int i = 0; i < 6; ++i)
    equipos.push_back(Insertar("Equipos1", {{"COD_EQUIPO", "E" + std::to_string(i)},
                                            {"MATRI_EQUI", "M-" + std::to_string(i)},
                                            {"ESTADO_EQUI", "0"}}));
  // Breakdowns written across the machines (the last has none), some open.
  for (int n = 0; n < 16; ++n) {
    calc::testing::TFila fila = {{"COD_EQUIPO", equipos[static_cast<std::size_t>((n * 3) % 5)]},
                                 {"FECHAINICIO", calc::DiaMotor(hoy_.addDays(-7 * ((n * 5) % 11)))},
                                 {"TALLER", 1 + n % 2},
                                 {"S_TALLER", "TALLER " + std::to_string(1 + n % 2)},
                                 {"ESTADO_AVER", n % 4 == 0 ? 0 : 1}};
    if (n % 4 != 0) fila.push_back({"FECHAFIN", calc::DiaMotor(hoy_.addDays(-7 * ((n * 5) % 11) + n % 3))});
    Insertar("AveriasEqui", fila);
  }
  TCriteriosAveriasEqui c;
  c.Taller = 1;
  c.Desde = hoy_.addDays(-50);
  c.Alcance = TAlcanceAveriasEqui::Equipo;
  std::vector<std::string> propias;
  for (int e : equipos) {
    c.Equipo = e;
    const int filas = PrepararListaAveriasEqui(ctx(), c);
    const std::vector<std::string> suyas = Filas();
    EXPECT_EQ(filas, static_cast<int>(suyas.size()));
    propias.insert(propias.end(), suyas.begin(), suyas.end());
  }
  ASSERT_GT(propias.size(), 3u);
  c.Alcance = TAlcanceAveriasEqui::Todos;
  c.Equipo = 0;
  EXPECT_EQ(PrepararListaAveriasEqui(ctx(), c), static_cast<int>(propias.size()));
  EXPECT_EQ(Filas(), propias);
}

}  // namespace
}  // namespace equipos::testing
