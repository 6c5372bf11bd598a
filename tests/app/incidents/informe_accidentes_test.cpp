// "Listado de Accidentes": the staged rows by company, vehicle and the
// page's order, the criteria, the empty list, and each accident's footer
// (the printed PDF: forms/).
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
  // The selected accident prints even when the criteria typed would leave
  // it out.
  c.Taller = taller_;
  c.Desde = QDate(2025, 1, 5);
  ASSERT_EQ(LlenarListaAccidentes(ctx(), c, v_, {}), 1);
  calc::TConsulta q(ctx(), calc::TBase::Local, {"Select * Into Memory DbListaAcciSele from ListaAccidentes"});
  q.Abrir();
  EXPECT_EQ(calc::Entero(q.Campo("COD_ACCIDENTE")), segundo_);
  c.Taller = 0;
  c.Desde = {};
  c.Accidente = 0;
  c.Conductor = conductor_;
  EXPECT_FALSE(GenerarInformeAccidentes(ctx(), c, v_, {}).has_value());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].titulo, "Atención");
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No existen datos para confeccionar el informe");
}

// Each accident closes with its own footer: workshop days (external work
// with both dates), labour plus external hours, the four totals and their
// sum, starting again with the next accident.
TEST_F(InformeAccidentesTest, EachAccidentEndsWithItsFooter) {
  common::TRespuestasSimuladas respuestas;
  Cambiar("RepExternaAcci", externo_, {{"FECHA_INI", Dia(2025, 1, 2)}, {"FECHA_FIN", Dia(2025, 1, 6)}});
  const std::optional<kit::TInformeLineas> informe = GenerarInformeAccidentes(ctx(), Todos(), v_, "Orden_Fecha");
  ASSERT_TRUE(informe.has_value());
  struct TPie {
    int accidente;
    double dias, horas, manoObra, materiales, extManoObra, extMateriales, total;
  };
  std::vector<kit::TPieInforme> pies;
  for (const kit::TPieInforme& p : informe->Pies) {
    if (p.Nivel == kit::TPieInforme::TNivel::Documento) pies.push_back(p);
  }
  const TPie esperados[] = {{primero_, 4, 5.5, 54.45, 36.30, 130.68, 60.50, 281.93},
                            {segundo_, 0, 0, 100, 0, 0, 0, 100},
                            {otro_, 0, 0, 50, 0, 0, 0, 50}};
  ASSERT_EQ(pies.size(), std::size(esperados));
  for (std::size_t i = 0; i < pies.size(); ++i) {
    const TPie& e = esperados[i];
    const kit::TTotalesInforme& t = pies[i].Totales;
    SCOPED_TRACE(e.accidente);
    EXPECT_EQ(pies[i].Clave.toInt(), e.accidente);
    EXPECT_NEAR(pies[i].Dias, e.dias, 1e-9);
    EXPECT_NEAR(t.ManoObra.Horas + t.ExtManoObra.Horas, e.horas, 1e-9);
    EXPECT_NEAR(t.ManoObra.Total, e.manoObra, 1e-9);
    EXPECT_NEAR(t.Materiales.Total, e.materiales, 1e-9);
    EXPECT_NEAR(t.ExtManoObra.Total, e.extManoObra, 1e-9);
    EXPECT_NEAR(t.ExtMateriales.Total, e.extMateriales, 1e-9);
    EXPECT_NEAR(t.Total(), e.total, 1e-9);
  }
  // The footer's captions and figures on the pages, once per accident.
  QStringList textos;
  for (const platform::report::PreparedPage& pagina : informe->Paginas.pages) {
    for (const platform::report::DrawItem& item : pagina.items) textos << item.text;
  }
  // (the vehicles' two footers print the same captions but the last)
  EXPECT_EQ(textos.count(QString::fromUtf8("Total Accidente:")), 3);
  for (const char* t : {"Total Días Taller", "Total M.O. Rep. Ext.", "Total Mat. Rep. Ext."}) {
    EXPECT_EQ(textos.count(QString::fromUtf8(t)), 3 + 2) << t;
  }
  // Days and hours (labour and external together) only this footer prints.
  for (const char* t : {"4,00", "5,50"}) {
    EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
  }

  // Each vehicle's footer has the same items over its accidents, the hours
  // of external work and the workshop days included.
  std::vector<kit::TPieInforme> vehiculos;
  for (const kit::TPieInforme& p : informe->Pies) {
    if (p.Nivel == kit::TPieInforme::TNivel::Grupo) vehiculos.push_back(p);
  }
  const TPie por_vehiculo[] = {{0, 4, 5.5, 154.45, 36.30, 130.68, 60.50, 381.93}, {0, 0, 0, 50, 0, 0, 0, 50}};
  ASSERT_EQ(vehiculos.size(), std::size(por_vehiculo));
  for (std::size_t i = 0; i < vehiculos.size(); ++i) {
    const TPie& e = por_vehiculo[i];
    const kit::TTotalesInforme& t = vehiculos[i].Totales;
    SCOPED_TRACE(vehiculos[i].Clave.toStdString());
    EXPECT_NEAR(vehiculos[i].Dias, e.dias, 1e-9);
    EXPECT_NEAR(t.ManoObra.Horas + t.ExtManoObra.Horas, e.horas, 1e-9);
    EXPECT_NEAR(t.ManoObra.Total, e.manoObra, 1e-9);
    EXPECT_NEAR(t.ExtMateriales.Total, e.extMateriales, 1e-9);
    EXPECT_NEAR(t.Total(), e.total, 1e-9);
  }
  EXPECT_EQ(textos.count(QString::fromUtf8("Total Vehículo:")), 2);
  EXPECT_EQ(textos.count(QString::fromUtf8("Total Horas")), 3 + 2);
}

}  // namespace
}  // namespace incidencias::testing
