// The breakdown listing's staging over a generated fleet: breakdowns and
// group rows are read once for every vehicle, and the staged rows equal, in
// order and with their group texts, what each vehicle's own queries stage
// one vehicle after another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/breakdowns/lista_averias.h"
#include "app/kit/criterios_historico.h"
#include "tests/app/calc/calc_fixture.h"
#include "tests/support/flota_exportacion.h"

namespace averias::testing {
namespace {

using calc::TBase;
using calc::TConsulta;

class ListaAveriasFlotaTest : public calc::testing::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    ASSERT_EQ(testsupport::EscribirFlota(carpeta_ + "/main", hoy_, 40), 40);
    // Group rows on some breakdowns: two groups on one, a nameless one, and
    // a second breakdown on the same day as one before.
    TConsulta q(ctx(), TBase::Principal, {"Select * Into Memory DbAver from Averias"});
    int n = 0;
    for (q.Abrir(); !q.q().Eof() && n < 12; q.q().Next(), ++n) {
      const int vehiculo = calc::Entero(q.Campo("MATRICULA"));
      const int averia = calc::Entero(q.Campo("CODIGO"));
      Insertar("GrupoAveriaRealizada", {{"MATRICULA", vehiculo}, {"COD_AVERIA", averia}, {"GRUPO_AVERIA", 1 + n % 2},
                                        {"S_GRUPO_AVERIA", n % 2 ? "FRENOS" : "MOTOR"}});
      if (n % 3 == 0) {
        Insertar("GrupoAveriaRealizada",
                 {{"MATRICULA", vehiculo}, {"COD_AVERIA", averia}, {"GRUPO_AVERIA", 2}, {"S_GRUPO_AVERIA", "FRENOS"}});
      }
      if (n == 4) Insertar("GrupoAveriaRealizada", {{"MATRICULA", vehiculo}, {"COD_AVERIA", averia}, {"GRUPO_AVERIA", 3}});
      if (n % 4 == 1) {
        Insertar("Averias", {{"MATRICULA", vehiculo}, {"FECHAINICIO", q.Campo("FECHAINICIO").Value()},
                             {"S_EMPRESA", "MISMO DIA"}, {"ESTADO_AVER", 0}});
      }
    }
  }

  // What each vehicle's own queries stage, one vehicle after another.
  std::vector<std::string> PorVehiculo(const TCriteriosListaAverias& c) {
    std::vector<std::string> r;
    TConsulta matri(ctx(), TBase::Principal, {"Select * Into Memory BdMatri from Matriculas"});
    matri.Linea(calc::Ansi(kit::CondicionMatriculas(kit::CriteriosInforme(ctx(), false, 0))));
    for (matri.Abrir(); !matri.q().Eof(); matri.q().Next()) {
      const int v = calc::Entero(matri.Campo("CODIGO"));
      TConsulta a(ctx(), TBase::Principal, {"Select * Into Memory DbAver from Averias"});
      a.Linea(calc::Ansi(CondicionListaAverias(v, c)));
      a.Linea("ORDER BY FechaInicio");
      for (a.Abrir(); !a.q().Eof(); a.q().Next()) {
        const int averia = calc::Entero(a.Campo("CODIGO"));
        const QString grupos = TextoGruposAveria(ctx(), "GrupoAveriaRealizada", "Matricula", v, averia, c.Grupo);
        if (c.Grupo > 0 && grupos.isEmpty()) continue;
        r.push_back(calc::Texto(matri.Campo("MATRICULA")).toStdString() + "|" + std::to_string(averia) + "|" +
                    grupos.left(100).toStdString());
      }
    }
    return r;
  }

  std::vector<std::string> Preparadas() {
    std::vector<std::string> r;
    calc::TTabla t(ctx(), TBase::Local, "ListaAverias");
    for (t->First(); !t->Eof(); t->Next()) {
      r.push_back(calc::Texto(t.Campo("S_MATRICULA")).toStdString() + "|" +
                  std::to_string(calc::Entero(t.Campo("COD_AVERIA"))) + "|" +
                  calc::Texto(t.Campo("S_GRUPO_AVERIAS")).toStdString());
    }
    return r;
  }
};

TEST_F(ListaAveriasFlotaTest, EveryVehiclesStagingIsEachVehiclesOwnBreakdownsWithTheirGroups) {
  struct TCaso {
    const char* nombre;
    int grupo;
    int estado;
  } casos[] = {{"every breakdown", 0, -1}, {"one group", 2, -1}, {"in the workshop", 0, 0}};
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    TCriteriosListaAverias c;
    c.Grupo = caso.grupo;
    c.Estado = caso.estado;
    const std::vector<std::string> esperadas = PorVehiculo(c);
    ASSERT_FALSE(esperadas.empty());
    app::lists::TProgreso progreso;
    EXPECT_EQ(PrepararListaAverias(ctx(), c, kit::CriteriosInforme(ctx(), false, 0), progreso),
              static_cast<int>(esperadas.size()));
    EXPECT_EQ(Preparadas(), esperadas);
  }
}

}  // namespace
}  // namespace averias::testing
