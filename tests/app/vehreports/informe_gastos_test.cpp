// The expense reports' headings and footers: the heading from the criteria,
// the vehicle, company and report totals of ListaGastos, the group totals
// of ListaRepu in each order, and "No hay datos para listar".
#include <gtest/gtest.h>

#include "app/vehreports/gastos_vehiculos.h"
#include "app/vehreports/informe_gastos.h"
#include "tests/app/vehreports/gastos_fixture.h"

namespace vehreports::testing {

// One set of criteria goes to both heading functions, which shows what each ignores: "Averías" and
// "GASOIL" appear in the general heading but not in the spare parts one. A null date drops its own
// "Del" or "Al" clause, and the strings are compared to the last blank and comma.
TEST_F(GastosVehiTest, HeadingsFollowTheCriteria) {
  struct TCasoEncabezado {
    TGastoVehi vehi;
    TGastoEqui equi;
    const char* texto_vehi;  // the category's text
    const char* combustible;
    QDate desde, hasta;
    const char* gastos;
    const char* repuestos;
  };
  const QDate d1(2024, 1, 1), d2(2024, 12, 31);
  const TCasoEncabezado casos[] = {
      {TGastoVehi::Ninguno, TGastoEqui::Ninguno, "", "", d1, d2,
       "Informe General de Gastos:  Del 01/01/2024,  Al 31/12/2024",
       "Gastos de Repuestos:  Del 01/01/2024,  Al 31/12/2024"},
      {TGastoVehi::Averias, TGastoEqui::Ninguno, "Averías", "", d1, d2,
       "Informe General de Gastos: Averías,  Del 01/01/2024,  Al 31/12/2024",
       "Gastos de Repuestos:  Del 01/01/2024,  Al 31/12/2024"},
      {TGastoVehi::Combustible, TGastoEqui::Ninguno, "Combustible", "GASOIL", {}, d2,
       "Informe General de Gastos: Combustible, GASOIL,  Al 31/12/2024", "Gastos de Repuestos:  Al 31/12/2024"},
      // A machine category alone is named; no criteria, no heading.
      {TGastoVehi::Ninguno, TGastoEqui::Averias, "Averías", "", {}, {}, "Informe General de Gastos: Averías", ""},
      {TGastoVehi::Ninguno, TGastoEqui::Ninguno, "", "", {}, {}, "", ""},
  };
  for (const TCasoEncabezado& caso : casos) {
    // Built afresh for each row, so no text or date carries over from the case before.
    TCriteriosInformes c;
    c.TipoGastoVehi = caso.vehi;
    c.TipoGastoEqui = caso.equi;
    (caso.vehi != TGastoVehi::Ninguno ? c.STipoGastoVehi : c.STipoGastoEqui) = caso.texto_vehi;
    c.STipoCombus = caso.combustible;
    c.FechaDesde = caso.desde;
    c.FechaHasta = caso.hasta;
    EXPECT_EQ(EncabezadoGastos(c).toStdString(), caso.gastos);
    EXPECT_EQ(EncabezadoRepuestos(c).toStdString(), caso.repuestos);
  }
}

// The fine and the change of company come before GenerarGastosMatriculas because the totals are
// read afterwards from the context, without the criteria.
TEST_F(GastosVehiTest, FootersAddTheRowsOfTheirVehicleCompanyAndReport) {
  SembrarGastosV1();
  Multa("Multas", v2_, QDate(2024, 7, 1), 100);
  Cambiar("Matriculas", v2_, {{"S_EMPRESA", "OBRAS NORTE"}});
  TCriteriosInformes c = CriteriosV1();
  c.SoloMatriSel = false;
  GenerarGastosMatriculas(ctx(), c);
  const TTotalesInformeGastos t = TotalesListaGastos(ctx());
  // Vehicle totals are keyed by company and plate together. at() throws on a missing key, so a
  // lost group fails here instead of reading as zero.
  const TSumasInformeGastos& v1 = t.Vehiculos.at({"TRANSPORTES SUR", "1234-BCD"});
  EXPECT_DOUBLE_EQ(v1.ImporteMob, 555);
  EXPECT_DOUBLE_EQ(v1.ImporteMat, 250);
  // Labour and materials add up to the vehicle's total: 555 + 250 = 805.
  EXPECT_DOUBLE_EQ(v1.Total, 805);
  EXPECT_DOUBLE_EQ(v1.ImpuestosMob, 0);
  EXPECT_DOUBLE_EQ(t.Vehiculos.at({"TRANSPORTES SUR", "E-0001"}).ImporteMob, 236.25);
  // The company adds its two vehicles, 805 + 236.25 = 1041.25. The fine of 100 stays with the
  // other company, and the report adds both: 1141.25.
  EXPECT_DOUBLE_EQ(t.Empresas.at("TRANSPORTES SUR").Total, 805 + 236.25);
  EXPECT_DOUBLE_EQ(t.Empresas.at("OBRAS NORTE").Total, 100);
  EXPECT_DOUBLE_EQ(t.Informe.Total, 805 + 236.25 + 100);
  // Companies in use: the company order; otherwise the plate order.
  EXPECT_STREQ(IndiceListaGastos(ctx()), "Orden_Matri");
  estado().Config.Empre_Activa = true;
  EXPECT_STREQ(IndiceListaGastos(ctx()), "Orden_Empre");
}

TEST_F(GastosVehiTest, NothingToListSaysSoAndGivesNoReport) {
  // Must exist before the calls so that their messages are captured instead of needing an answer.
  common::TRespuestasSimuladas respuestas;
  TCriteriosInformes c = CriteriosV1();
  EXPECT_FALSE(ListarGastos(ctx(), c).has_value());
  c.TipoGastoVehi = TGastoVehi::Repuestos;
  EXPECT_FALSE(ListarGastos(ctx(), c).has_value());
  // Stops the test if a message is absent, since the next lines index into the list.
  ASSERT_EQ(respuestas.Mostrados().size(), 2u);
  EXPECT_EQ(respuestas.Mostrados()[0].titulo, "Atención");
  EXPECT_EQ(respuestas.Mostrados()[1].texto, "No hay datos para listar");
}

}  // namespace vehreports::testing
