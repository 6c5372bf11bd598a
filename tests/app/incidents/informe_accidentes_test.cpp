// "Listado de Accidentes": the staged rows by company, vehicle and the
// page's order, the criteria, and the empty list (the printed report:
// forms/).
#include <gtest/gtest.h>

#include "tests/app/incidents/informe_accidentes_fixture.h"

namespace incidencias::testing {
namespace {

std::vector<std::pair<std::string, std::string>> FilasListaAccidentes(const calc::CalcContext& ctx) {
  std::vector<std::pair<std::string, std::string>> r;
  calc::TConsulta q(ctx, calc::TBase::Local, {"Select * Into Memory DbListaAcci from ListaAccidentes",
                                              "Order By Codigo"});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    r.emplace_back(calc::Texto(q.Campo("S_MATRICULA")).toStdString(),
                   calc::Fecha(q.Campo("FECHA")).toString("dd/MM").toStdString());
  }
  return r;
}

TEST_F(InformeAccidentesTest, RowsAreStagedByVehicleThenThePagesOrder) {
  common::TRespuestasSimuladas respuestas;
  using TFilas = std::vector<std::pair<std::string, std::string>>;
  ASSERT_EQ(LlenarListaAccidentes(ctx(), Todos(), v_, "Orden_Fecha"), 3);
  EXPECT_EQ(FilasListaAccidentes(ctx()),
            (TFilas{{"1234-BCD", "02/01"}, {"1234-BCD", "04/01"}, {"5678-FGH", "03/01"}}));
  calc::TConsulta q(ctx(), calc::TBase::Local, {"Select * Into Memory DbListaAcciUno from ListaAccidentes",
                                                "Where Cod_Accidente = " + std::to_string(primero_)});
  q.Abrir();
  ASSERT_FALSE(q.q().IsEmpty());
  EXPECT_EQ(calc::Entero(q.Campo("MATRICULA")), v_);
  EXPECT_EQ(calc::Texto(q.Campo("EMPRESA")), "TRANSPORTES SUR");
  EXPECT_EQ(calc::Texto(q.Campo("S_TALLER")), "TALLER NORTE");
  EXPECT_EQ(calc::Entero(q.Campo("KILOMETROS")), 101500);
  // The kilometres' order keeps the vehicles whole too.
  Cambiar("Accidentes", primero_, {{"KILOMETROS", 200000}});
  ASSERT_EQ(LlenarListaAccidentes(ctx(), Todos(), v_, "Orden_Km"), 3);
  EXPECT_EQ(FilasListaAccidentes(ctx()),
            (TFilas{{"1234-BCD", "04/01"}, {"1234-BCD", "02/01"}, {"5678-FGH", "03/01"}}));
}

TEST_F(InformeAccidentesTest, CriteriaSelectAndNothingGivesTheMessage) {
  common::TRespuestasSimuladas respuestas;
  TCriteriosInformeAccidentes c;
  c.SoloUno = true;
  EXPECT_EQ(LlenarListaAccidentes(ctx(), c, w_, {}), 1);
  c.Desde = QDate(2025, 1, 3);
  EXPECT_EQ(LlenarListaAccidentes(ctx(), c, v_, {}), 1);
  c.Desde = {};
  c.Taller = taller_;
  EXPECT_EQ(LlenarListaAccidentes(ctx(), c, v_, {}), 1);
  c.Taller = 0;
  c.Accidente = segundo_;
  EXPECT_EQ(LlenarListaAccidentes(ctx(), c, v_, {}), 1);
  c.Accidente = 0;
  c.Conductor = conductor_;
  EXPECT_FALSE(GenerarInformeAccidentes(ctx(), c, v_, {}).has_value());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].titulo, "Atención");
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No existen datos para confeccionar el informe");
}

}  // namespace
}  // namespace incidencias::testing
