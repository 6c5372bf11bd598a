// The maintenance reports over staged rows (their layout measures text, so
// they run with the window tests): footers per vehicle, company and report
// counting only what printed, company pages, the sections of a record,
// equipment records without sections.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/maintenance/informes_mantto.h"
#include "tests/app/maintenance/informes/informes_fixture.h"

namespace mantto::testing {
namespace {

using TNivel = TPieInformeMantto::TNivel;

class InformeManttoTest : public InformesTest {
 protected:
  void SetUp() override {
    InformesTest::SetUp();
    norte_ = VehiculoDe("1111-AAA", "NORTE");
    sur_ = VehiculoDe("2222-BBB", "SUR");
    rn_ = Mantto(norte_, QDate(2025, 3, 1), 110000, "REVISION ANUAL");
    rs_ = Mantto(sur_, QDate(2025, 4, 1), 50000);
    const int dto = Insertar("Descuentos", {{"DESCUENTO", 10.0}});
    const int iva = Insertar("Impuestos", {{"IMPUESTOS", 21.0}});
    mo_ = ManoObraDe(norte_, rn_, 2, 30, 10, 21, dto, iva);  // 60 - 6 = 54 + 11,34 = 65,34
    mat_ = MaterialDe(norte_, rn_, 2, 10, 21);               // 20 + 4,20 = 24,20
    MaterialDe(sur_, rs_, 1, 50, 0, "CORREA");
    TrabajoExternoDe(norte_, rn_, 100, 40);
    TareaHecha(norte_, rn_, 1, "ACEITE", QDate(2025, 3, 1));
  }
  TInformeMantto Informe(TCriteriosListaMantto c, bool soloUno = false, int vehiculo = 0) {
    c.SoloUno = soloUno;
    app::lists::TProgreso progreso;
    EXPECT_GT(PrepararInformeMantto(ctx(), c, CriteriosInforme(ctx(), soloUno, vehiculo), progreso), 0);
    return InformeMantto(ctx(), OpcionesInformeMantto(c, false), c.Indice);
  }
  static QStringList TextosPagina(const TInformeMantto& i, int pagina) {
    QStringList t;
    for (const auto& item : i.Paginas.pages[static_cast<std::size_t>(pagina)].items) t << i.Paginas.ItemText(item);
    return t;
  }
  static QStringList Textos(const TInformeMantto& i) {
    QStringList t;
    for (int p = 0; p < i.Paginas.PageCount(); ++p) t << TextosPagina(i, p);
    return t;
  }
  static const TPieInformeMantto* PieDe(const TInformeMantto& i, TNivel nivel, const QString& clave) {
    for (const TPieInformeMantto& p : i.Pies) {
      if (p.Nivel == nivel && p.Clave == clave) return &p;
    }
    return nullptr;
  }
  int norte_ = 0, sur_ = 0, rn_ = 0, rs_ = 0, mo_ = 0, mat_ = 0;
};

TEST_F(InformeManttoTest, EachCompanyFooterTotalsItsOwnLinesOnItsOwnPages) {
  const TInformeMantto i = Informe({});
  const TPieInformeMantto* norte = PieDe(i, TNivel::Empresa, "NORTE");
  const TPieInformeMantto* sur = PieDe(i, TNivel::Empresa, "SUR");
  const TPieInformeMantto* total = PieDe(i, TNivel::Informe, "");
  ASSERT_TRUE(norte && sur && total);
  EXPECT_DOUBLE_EQ(norte->Totales.Materiales.Base, 20);
  EXPECT_DOUBLE_EQ(sur->Totales.Materiales.Base, 50);
  EXPECT_DOUBLE_EQ(total->Totales.Materiales.Base, 70);
  EXPECT_DOUBLE_EQ(norte->Totales.ManoObra.Total, 65.34);
  EXPECT_DOUBLE_EQ(sur->Totales.ManoObra.Total, 0);
  EXPECT_DOUBLE_EQ(norte->Totales.ExtManoObra.Total + norte->Totales.ExtMateriales.Total, 140);
  EXPECT_DOUBLE_EQ(norte->Totales.Total(), 65.34 + 24.20 + 140);
  const TPieInformeMantto* vehiculo = PieDe(i, TNivel::Vehiculo, "1111-AAA");
  ASSERT_TRUE(vehiculo);
  EXPECT_DOUBLE_EQ(vehiculo->Totales.ManoObra.Horas, 2);
  // Printing order: vehicle, company, next company, report.
  ASSERT_EQ(i.Pies.size(), 5u);
  EXPECT_EQ(i.Pies.back().Nivel, TNivel::Informe);

  // The second company starts its own page; pages numbered through.
  int paginaSur = -1;
  for (int p = 0; p < i.Paginas.PageCount() && paginaSur < 0; ++p) {
    if (TextosPagina(i, p).contains("SUR")) paginaSur = p;
  }
  ASSERT_GE(paginaSur, 1);
  QStringList norteTextos, surTextos;
  for (int p = 0; p < i.Paginas.PageCount(); ++p) (p < paginaSur ? norteTextos : surTextos) << TextosPagina(i, p);
  for (const char* t : {"NORTE", "1111-AAA, PEGASO  TRONER", "REVISION ANUAL", " TAREAS REALIZADAS", "ACEITE",
                        " MANO DE OBRA", "PEPE", "10,00", "21,00", " MATERIALES EMPLEADOS", "TRABAJOS EXTERNOS",
                        "CAJA DE CAMBIOS", "Totales Mano de Obra", "Total Materiales", "Totales M.O.",
                        "Totales MAT.", "Totales vehículo", "Totales Empresa", "229,54", "Pág. 1"}) {
    EXPECT_TRUE(norteTextos.contains(t)) << t << " | " << norteTextos.join("|").toStdString();
  }
  EXPECT_FALSE(norteTextos.contains("CORREA"));
  EXPECT_FALSE(surTextos.contains("1111-AAA, PEGASO  TRONER"));
  EXPECT_TRUE(surTextos.contains("CORREA"));
  EXPECT_TRUE(surTextos.contains("Totales"));
  EXPECT_FALSE(surTextos.contains(" MANO DE OBRA"));
  EXPECT_TRUE(TextosPagina(i, i.Paginas.PageCount() - 1).contains(QString("Pág. %1").arg(i.Paginas.PageCount())));
}

// A vehicle whose records run over several pages opens each of them with
// its heading again, and its footer still totals every record.
TEST_F(InformeManttoTest, VehicleHeadingOpensEachPageItsRecordsGoOnTo) {
  for (int d = 1; d <= 30; ++d) MaterialDe(norte_, Mantto(norte_, QDate(2025, 5, d), 120000 + d), 1, 10);
  const TInformeMantto i = Informe({}, true, norte_);
  const QString cabecera = QStringLiteral("1111-AAA, PEGASO  TRONER");
  ASSERT_GE(i.Paginas.PageCount(), 2);
  int ultima = -1;  // the page of the vehicle footer
  for (int p = 0; p < i.Paginas.PageCount(); ++p) {
    if (TextosPagina(i, p).contains("Totales vehículo")) ultima = p;
  }
  ASSERT_EQ(ultima, i.Paginas.PageCount() - 1);
  for (int p = 0; p <= ultima; ++p) {
    SCOPED_TRACE(p);
    const QStringList textos = TextosPagina(i, p);
    EXPECT_EQ(textos.count(cabecera), 1);
    // Right under the page header: before any record of the page.
    const qsizetype fila = textos.indexOf(cabecera);
    for (qsizetype k = 0; k < fila; ++k) EXPECT_FALSE(textos[k].startsWith("F-")) << textos[k].toStdString();
  }
  const TPieInformeMantto* vehiculo = PieDe(i, TNivel::Vehiculo, "1111-AAA");
  ASSERT_NE(vehiculo, nullptr);
  EXPECT_NEAR(vehiculo->Totales.Materiales.Total, 24.20 + 30 * 10, 1e-9);
  EXPECT_NEAR(vehiculo->Totales.ManoObra.Total, 65.34, 1e-9);
}

TEST_F(InformeManttoTest, MaterialsOnlyLeavesLabourOutOfEveryTotal) {
  TCriteriosListaMantto c;
  c.ManoObra = false;
  const TInformeMantto i = Informe(c, true, norte_);
  const QStringList textos = Textos(i);
  EXPECT_FALSE(textos.contains(" MANO DE OBRA"));
  EXPECT_FALSE(textos.contains("PEPE"));
  EXPECT_TRUE(textos.contains(" MATERIALES EMPLEADOS"));
  // A single vehicle: no company heading nor company footer.
  EXPECT_FALSE(textos.contains("NORTE"));
  EXPECT_FALSE(textos.contains("Totales Empresa"));
  for (const TPieInformeMantto& p : i.Pies) {
    EXPECT_NE(p.Nivel, TNivel::Empresa);
    EXPECT_DOUBLE_EQ(p.Totales.ManoObra.Total, 0);
    EXPECT_DOUBLE_EQ(p.Totales.ManoObra.Horas, 0);
    EXPECT_DOUBLE_EQ(p.Totales.Total(), 24.20 + 140);  // materials + external work
  }
  ASSERT_EQ(i.Pies.size(), 2u);
  const int total = static_cast<int>(textos.indexOf("Total Vehículo:"));
  ASSERT_GE(total, 0);
  EXPECT_EQ(textos[total + 1], "164,20");

  // The task report keeps its company heading with a single vehicle.
  TCriteriosListaMantto t;
  t.SoloUno = true;
  app::lists::TProgreso progreso;
  ASSERT_EQ(PrepararListaTareas(ctx(), t, TTipoTareaInforme::Mantenimiento, CriteriosInforme(ctx(), true, norte_),
                                progreso),
            1);
  const TOpcionesInformeMantto o = OpcionesInformeMantto(t, true);
  EXPECT_EQ(o.TituloNotas, "Observaciones");
  const QStringList tareas = Textos(InformeMantto(ctx(), o, {}));
  EXPECT_TRUE(tareas.contains("NORTE"));
  EXPECT_TRUE(tareas.contains("Observaciones"));
  EXPECT_FALSE(tareas.contains("Totales Empresa"));
}

TEST_F(InformeManttoTest, ExternalWorkAloneGivesNoReportFooterAndEquipmentRecordsNoSections) {
  // Only external work in range: the north record without its own lines.
  Borrar("HorasRepMantto", mo_);
  Borrar("RepuMantto", mat_);
  const int grua = Equipo(norte_, "77", "NORTE");
  // An equipment record whose code matches the vehicle record's.
  while (ManttoEquipo(grua, QDate(2025, 5, 1), "CABLE NUEVO") < rn_) {
  }
  TCriteriosListaMantto c;
  c.ConEquipos = true;
  const TInformeMantto i = Informe(c, true, norte_);
  EXPECT_EQ(PieDe(i, TNivel::Informe, ""), nullptr);
  const TPieInformeMantto* v = PieDe(i, TNivel::Vehiculo, "1111-AAA");
  ASSERT_TRUE(v);
  EXPECT_DOUBLE_EQ(v->Totales.Total(), 140);
  const TPieInformeMantto* eq = PieDe(i, TNivel::Vehiculo, "EQ-77");
  ASSERT_TRUE(eq);
  EXPECT_DOUBLE_EQ(eq->Totales.Total(), 0);
  const QStringList textos = Textos(i);
  EXPECT_TRUE(textos.contains("CABLE NUEVO"));
  EXPECT_EQ(textos.count("TRABAJOS EXTERNOS"), 1);
  EXPECT_EQ(textos.count(" TAREAS REALIZADAS"), 1);
  EXPECT_EQ(textos.count("Totales vehículo"), 2);
}

// A record's tasks print by their names, its labour and materials by date
// (lines of one date in the order they were entered), whatever the order
// in which they were entered: lines and a task entered last but dated
// before print above the record's earlier ones.
TEST_F(InformeManttoTest, TasksByNameAndLinesByDateWhateverTheOrderOfEntry) {
  Cambiar("HorasRepMantto", mo_, {{"FECHA", Dia(2025, 3, 1)}});
  Cambiar("RepuMantto", mat_, {{"FECHA", Dia(2025, 3, 1)}});
  for (const char* operario : {"JUAN", "ANA"}) {
    Insertar("HorasRepMantto", {{"MATRICULA", norte_}, {"COD_MANTTO", rn_}, {"S_OPERARIO", operario},
                                {"FECHA", Dia(2025, 2, 20)}});
  }
  Insertar("RepuMantto", {{"MATRICULA", norte_}, {"COD_MANTTO", rn_}, {"REPUESTOS", "CORREA"},
                          {"FECHA", Dia(2025, 2, 20)}});
  TareaHecha(norte_, rn_, 2, "ABRAZADERAS", QDate(2025, 3, 1));
  const QStringList textos = Textos(Informe({}, true, norte_));
  qsizetype antes = -1;
  for (const char* t : {"ABRAZADERAS", "ACEITE", "JUAN", "ANA", "PEPE", "CORREA", "FILTRO"}) {
    const qsizetype en = textos.indexOf(t);
    EXPECT_GT(en, antes) << t << "\n" << textos.join('|').toStdString();
    antes = std::max(antes, en);
  }
}

TEST_F(InformeManttoTest, TitleCarriesTheOrderAndHistoryOptionsReadOtherTables) {
  TCriteriosListaMantto c;
  c.TituloOrden = " Ordenado por Fecha";
  c.Indice = "Orden_Fecha";
  const TInformeMantto i = Informe(c);
  EXPECT_TRUE(Textos(i).contains("Tareas de Mantenimiento Ordenado por Fecha"));
  c.TituloOrden = QString(100, 'x');
  EXPECT_EQ(OpcionesInformeMantto(c, false).Titulo.size(), 83);

  // Another line table (the history twins): nothing of the live lines.
  TOpcionesInformeMantto o = OpcionesInformeMantto({}, false);
  o.TablaManoObra = "HistoHorRepMantto";
  o.TablaMateriales = "HistoRepuMantto";
  o.TablaTrabajoExterno = "HistoRepExtMantto";
  o.Titulo = "Histórico de Mantenimientos";
  const TInformeMantto h = InformeMantto(ctx(), o, {});
  const QStringList textos = Textos(h);
  EXPECT_TRUE(textos.contains("Histórico de Mantenimientos"));
  EXPECT_FALSE(textos.contains(" MANO DE OBRA"));
  EXPECT_FALSE(textos.contains("TRABAJOS EXTERNOS"));
  EXPECT_EQ(PieDe(h, TNivel::Informe, ""), nullptr);
}

}  // namespace
}  // namespace mantto::testing
