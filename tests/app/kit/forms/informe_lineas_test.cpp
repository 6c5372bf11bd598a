// The line sections of a document report over a kind the test declares:
// machine breakdowns staged in their own list (owner EQUIPO there and
// COD_EQUIPO in the lines, key COD_AVERIA), grouped by machine under the
// list's own company field. Only the staged document's own lines print and
// add up; each footer carries its level's texts and totals. The layout
// measures text, so this runs with the window tests.
#include <gtest/gtest.h>

#include <QStringList>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/kit/informe_lineas.h"
#include "app/kit/lineas_documentos.h"
#include "app/lists/texto_filtro.h"
#include "engine/core/remote/protocol.h"
#include "engine/core/session.h"
#include "engine/sql/datasets/engine_session.h"
#include "platform/binding/dataset_rows.h"
#include "tests/app/calc/calc_fixture.h"
#include "tests/support/puesto_remoto.h"

namespace kit::informe_lineas_test {
namespace {

using TNivel = TPieInforme::TNivel;
using calc::TBase;

class InformeLineasTest : public calc::testing::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    grua_ = Insertar("Equipos1", {{"MATRI_EQUI", "EQ-1"}});
    pala_ = Insertar("Equipos1", {{"MATRI_EQUI", "EQ-2"}});
    Staged("NORTE", "GRUA", grua_, 7);
    Staged("SUR", "PALA", pala_, 8);
    Staged("SUR", "SIN EQUIPO", 0, 8);  // no owner: its band only
    // Breakdown 7 of the crane: labour 60 - 6 = 54 + 11,34 = 65,34 (2 h);
    // materials 20 + 4,20 = 24,20.
    Linea("HorRepAverEqui", grua_, 7, {{"HORAS_TRABAJO", 2.0}, {"IMPORTE", 60.0}, {"DESCUENTO", 6.0},
                                       {"BASE_IMPONIBLE", 54.0}, {"IMPUESTOS", 11.34}, {"TOTAL", 65.34}});
    Linea("RepuAveriasEqui", grua_, 7, {{"REPUESTOS", "FILTRO"}, {"IMPORTE", 20.0}, {"BASE_IMPONIBLE", 20.0},
                                        {"IMPUESTOS", 4.2}, {"TOTAL", 24.2}});
    // Breakdown 8 of the shovel: materials 50.
    Linea("RepuAveriasEqui", pala_, 8,
          {{"REPUESTOS", "CORREA"}, {"IMPORTE", 50.0}, {"BASE_IMPONIBLE", 50.0}, {"TOTAL", 50.0}});
    // Not staged: another breakdown of the crane, and the shovel's code
    // under the crane. Neither prints nor adds.
    Linea("HorRepAverEqui", grua_, 9, {{"HORAS_TRABAJO", 5.0}, {"IMPORTE", 500.0}, {"TOTAL", 500.0}});
    Linea("RepuAveriasEqui", grua_, 8, {{"REPUESTOS", "AJENO"}, {"IMPORTE", 70.0}, {"TOTAL", 70.0}});
  }

  void Staged(const char* empresa, const char* equipo, int codigo, int averia) {
    Insertar("ListaAveriasEqui",
             {{"S_EMPRESA", empresa}, {"S_EQUIPO", equipo}, {"EQUIPO", codigo}, {"COD_AVERIA", averia}},
             TBase::Local);
  }
  void Linea(const std::string& tabla, int equipo, int averia, calc::testing::TFila valores) {
    valores.push_back({"COD_EQUIPO", equipo});
    valores.push_back({"COD_AVERIA", averia});
    Insertar(tabla, valores);
  }

  TOpcionesInformeLineas Opciones() const {
    TOpcionesInformeLineas o;
    o.Titulo = "Averías de equipos";
    o.Lista = "ListaAveriasEqui";
    o.CampoClave = "COD_AVERIA";
    o.CampoPropietario = "EQUIPO";
    o.CampoPropietarioLinea = "COD_EQUIPO";
    o.CampoEmpresa = "S_EMPRESA";
    o.CampoGrupo = "S_EQUIPO";
    o.TablaManoObra = "HorRepAverEqui";
    o.TablaMateriales = "RepuAveriasEqui";
    o.PieGrupo = {"Totales equipo", "Total Equipo:"};
    o.PieEmpresaTextos = {"Totales Empresa", "Total Empresa:"};
    o.PieInforme = {"Totales", "Total:"};
    o.Cabecera = [](platform::report::Report& r) { r.PageHeader().AddLabel({0, 0, 100, 6}, "CABECERA DEL MODULO"); };
    o.CabeceraGrupo = [](platform::report::Band& b) {
      b.AddDataText({0, 0, 100, 6}, "S_EQUIPO");
      b.height = 6;
    };
    o.Documento = [](platform::report::Band& d) {
      d.AddExpression({0, 0, 100, 5}, [](const platform::report::RowView& v) {
        return "AVERIA " + v.Text("COD_AVERIA");
      });
      d.height = 5;
    };
    return o;
  }

  static QStringList Textos(const TInformeLineas& i) {
    QStringList t;
    for (const auto& pagina : i.Paginas.pages) {
      for (const auto& item : pagina.items) t << i.Paginas.ItemText(item);
    }
    return t;
  }
  static const TPieInforme* PieDe(const TInformeLineas& i, TNivel nivel, const QString& clave) {
    for (const TPieInforme& p : i.Pies) {
      if (p.Nivel == nivel && p.Clave == clave) return &p;
    }
    return nullptr;
  }

  int grua_ = 0, pala_ = 0;
};

TEST_F(InformeLineasTest, OnlyTheStagedDocumentsOwnLinesPrintAndAddUpPerLevel) {
  const TInformeLineas i = InformeLineas(ctx(), Opciones(), {});
  const QStringList textos = Textos(i);
  EXPECT_TRUE(textos.contains("CABECERA DEL MODULO"));
  EXPECT_TRUE(textos.contains("AVERIA 7"));
  EXPECT_TRUE(textos.contains("FILTRO"));
  EXPECT_TRUE(textos.contains("CORREA"));
  EXPECT_FALSE(textos.contains("AJENO"));
  EXPECT_FALSE(textos.contains("500,00"));
  EXPECT_TRUE(textos.contains("Totales equipo"));
  EXPECT_TRUE(textos.contains("Total Equipo:"));
  // The staged row without a machine prints its band and no section.
  EXPECT_EQ(textos.count(" MANO DE OBRA"), 1);

  const TPieInforme* grua = PieDe(i, TNivel::Grupo, "GRUA");
  ASSERT_TRUE(grua);
  EXPECT_DOUBLE_EQ(grua->Totales.ManoObra.Horas, 2);
  EXPECT_DOUBLE_EQ(grua->Totales.ManoObra.Base, 54);
  EXPECT_DOUBLE_EQ(grua->Totales.Materiales.Total, 24.2);
  EXPECT_NEAR(grua->Totales.Total(), 89.54, 1e-9);
  const TPieInforme* sinEquipo = PieDe(i, TNivel::Grupo, "SIN EQUIPO");
  ASSERT_TRUE(sinEquipo);
  EXPECT_DOUBLE_EQ(sinEquipo->Totales.Total(), 0);

  // Companies break on the list's own field; hours stop at the group.
  const TPieInforme* norte = PieDe(i, TNivel::Empresa, "NORTE");
  const TPieInforme* sur = PieDe(i, TNivel::Empresa, "SUR");
  const TPieInforme* total = PieDe(i, TNivel::Informe, "");
  ASSERT_TRUE(norte && sur && total);
  EXPECT_NEAR(norte->Totales.Total(), 89.54, 1e-9);
  EXPECT_DOUBLE_EQ(norte->Totales.ManoObra.Horas, 0);
  EXPECT_DOUBLE_EQ(sur->Totales.Total(), 50);
  EXPECT_NEAR(total->Totales.Total(), 139.54, 1e-9);
  EXPECT_GE(i.Paginas.PageCount(), 2);
}

TEST_F(InformeLineasTest, ASectionLeftOutAddsToNoTotalAndAnAbsentTableHasNoSection) {
  TOpcionesInformeLineas o = Opciones();
  o.ManoObra = false;
  o.TablaMateriales.clear();
  o.PieEmpresa = false;
  const TInformeLineas i = InformeLineas(ctx(), o, {});
  const QStringList textos = Textos(i);
  EXPECT_FALSE(textos.contains(" MATERIALES EMPLEADOS"));
  EXPECT_FALSE(textos.contains(" MANO DE OBRA"));
  EXPECT_EQ(PieDe(i, TNivel::Empresa, "NORTE"), nullptr);
  // Nothing left to add: no report footer either.
  EXPECT_EQ(PieDe(i, TNivel::Informe, ""), nullptr);
  const TPieInforme* grua = PieDe(i, TNivel::Grupo, "GRUA");
  ASSERT_TRUE(grua);
  EXPECT_DOUBLE_EQ(grua->Totales.Total(), 0);
}

// A generated run of a few hundred documents over 40 machines, each
// document with its own labour and parts lines (and lines of documents not
// staged between them): every document's lines print in the line table's
// order under that document, its footer adds exactly its own lines, and the
// run walks each line table once, not once per document.
TEST_F(InformeLineasTest, AGeneratedRunPrintsEachDocumentsOwnLinesReadingEachTableOnce) {
  struct TEsperado {
    QStringList lineas;  // its parts lines' names, in the table's order
    double manoObra = 0, materiales = 0;
  };
  std::map<std::pair<int, int>, TEsperado> esperados;
  std::vector<int> equipos;
  for (int e = 0; e < 40; ++e) equipos.push_back(Insertar("Equipos1", {{"MATRI_EQUI", "GEN-" + std::to_string(e)}}));
  // Lines written interleaved across documents, so a document's lines are
  // scattered over the table.
  const int kDocumentos = 300;
  for (int vuelta = 0; vuelta < 3; ++vuelta) {
    for (int d = 0; d < kDocumentos; ++d) {
      const int equipo = equipos[static_cast<std::size_t>(d % 40)];
      const int averia = 100 + d;
      if ((d + vuelta) % 4 == 0) continue;  // some documents get fewer lines, some none
      const std::string nombre = "LIN-" + std::to_string(d) + "-" + std::to_string(vuelta);
      const double importe = 1 + d % 17 + vuelta * 0.25;
      Linea("RepuAveriasEqui", equipo, averia, {{"REPUESTOS", nombre}, {"IMPORTE", importe}, {"TOTAL", importe}});
      Linea("HorRepAverEqui", equipo, averia, {{"HORAS_TRABAJO", 1.0}, {"TOTAL", 2 * importe}});
      esperados[{equipo, averia}].lineas << QString::fromStdString(nombre);
      esperados[{equipo, averia}].materiales += importe;
      esperados[{equipo, averia}].manoObra += 2 * importe;
    }
    // A document that is not staged, under the same machines.
    Linea("RepuAveriasEqui", equipos[static_cast<std::size_t>(vuelta)], 99, {{"REPUESTOS", "AJENO"}, {"TOTAL", 9.0}});
  }
  for (int d = 0; d < kDocumentos; ++d) Staged("GENERADA", "GEN", equipos[static_cast<std::size_t>(d % 40)], 100 + d);

  TOpcionesInformeLineas o = Opciones();
  o.PieDocumento = [](platform::report::Band& b, const TTotalesDocumento&) {
    b.AddLabel({0, 0, 50, 5}, "FIN DOCUMENTO");
    b.height = 5;
  };
  const TInformeLineas i = InformeLineas(ctx(), o, {});
  // The staged rows in the test's first fixture stay (three of them).
  EXPECT_EQ(i.PasadasLineas, 2);

  // The parts names as printed, split at each document's footer.
  const QStringList textos = Textos(i);
  EXPECT_FALSE(textos.contains("AJENO"));
  std::vector<QStringList> impresas(1);
  for (const QString& t : textos) {
    if (t == "FIN DOCUMENTO") impresas.emplace_back();
    if (t.startsWith("LIN-")) impresas.back() << t;
  }
  impresas.pop_back();
  // The fixture's three documents first, then the generated ones in order.
  ASSERT_EQ(impresas.size(), static_cast<std::size_t>(kDocumentos + 3));
  int conPie = 0;
  for (int d = 0; d < kDocumentos; ++d) {
    SCOPED_TRACE(d);
    const std::pair<int, int> clave{equipos[static_cast<std::size_t>(d % 40)], 100 + d};
    const TEsperado& e = esperados[clave];
    EXPECT_EQ(impresas[static_cast<std::size_t>(d + 3)], e.lineas);
    const TPieInforme* pie = PieDe(i, TNivel::Documento, QString::number(100 + d));
    ASSERT_TRUE(pie);
    EXPECT_NEAR(pie->Totales.Materiales.Total, e.materiales, 1e-9);
    EXPECT_NEAR(pie->Totales.ManoObra.Total, e.manoObra, 1e-9);
    EXPECT_NEAR(pie->Totales.ManoObra.Horas, e.lineas.size(), 1e-9);
    ++conPie;
  }
  EXPECT_EQ(conPie, kDocumentos);

  // The same documents printed one at a time give each the same footer.
  for (int d : {0, 1, 57, 299}) {
    SCOPED_TRACE(d);
    calc::TConsulta vaciar(ctx(), TBase::Local, {"Delete from ListaAveriasEqui"});
    vaciar.Ejecutar();
    Staged("GENERADA", "GEN", equipos[static_cast<std::size_t>(d % 40)], 100 + d);
    const TInformeLineas solo = InformeLineas(ctx(), o, {});
    EXPECT_EQ(solo.PasadasLineas, 2);
    const TPieInforme* a = PieDe(solo, TNivel::Documento, QString::number(100 + d));
    const TPieInforme* b = PieDe(i, TNivel::Documento, QString::number(100 + d));
    ASSERT_TRUE(a && b);
    EXPECT_DOUBLE_EQ(a->Totales.Total(), b->Totales.Total());
    EXPECT_DOUBLE_EQ(a->Totales.ManoObra.Horas, b->Totales.ManoObra.Horas);
  }
}

}  // namespace
}  // namespace kit::informe_lineas_test

namespace kit::informe_lineas_test {
namespace {

// The lines of a few hundred documents read for a whole run: each document
// is served exactly the rows its own filter on the table shows, in the
// same order and with the same texts, and the table is walked once however
// many documents there are; a further condition narrows every document.
TEST_F(InformeLineasTest, ALineTableReadOnceServesEachDocumentTheRowsOfItsOwnFilter) {
  std::vector<int> equipos;
  for (int e = 0; e < 20; ++e) equipos.push_back(Insertar("Equipos1", {{"MATRI_EQUI", "LD-" + std::to_string(e)}}));
  const int kDocumentos = 200;
  for (int vuelta = 0; vuelta < 3; ++vuelta) {
    for (int d = 0; d < kDocumentos; ++d) {
      if ((d + vuelta) % 5 == 0) continue;
      Linea("RepuAveriasEqui", equipos[static_cast<std::size_t>(d % 20)], 500 + d,
            {{"REPUESTOS", "P-" + std::to_string(d) + "-" + std::to_string(vuelta)},
             {"CANTIDAD", static_cast<double>(vuelta + 1)},
             {"IMPORTE", 1.5 * d}});
    }
  }
  calc::TTabla referencia(ctx(), TBase::Principal, "RepuAveriasEqui");
  const auto propias = [&](int equipo, int averia, const QString& mas) {
    QString filtro = QStringLiteral("Cod_Averia = %1 and Cod_Equipo = %2").arg(averia).arg(equipo);
    if (!mas.isEmpty()) filtro += " and " + mas;
    app::lists::AplicarFiltro(referencia.t(), filtro, app::lists::kNinguno);
    QStringList filas;
    platform::binding::TDataSetRows r(referencia.t());
    for (r.First(); !r.Eof(); r.Next()) filas << r.Text("REPUESTOS") + "|" + r.Text("IMPORTE") + "|" + r.Value("CANTIDAD").toString();
    return filas;
  };
  const auto servidas = [](TLineasDocumentos& l, int equipo, int averia) {
    QStringList filas;
    l.Documento(equipo, averia);
    for (l.First(); !l.Eof(); l.Next()) filas << l.Text("REPUESTOS") + "|" + l.Text("IMPORTE") + "|" + l.Value("CANTIDAD").toString();
    return filas;
  };
  for (const QString& condicion : {QString(), QStringLiteral("Cantidad > 1")}) {
    SCOPED_TRACE(condicion.toStdString());
    calc::TTabla tabla(ctx(), TBase::Principal, "RepuAveriasEqui");
    TLineasDocumentos lineas(tabla.t(), "Cod_Equipo", "Cod_Averia", condicion);
    std::set<TLineasDocumentos::TClave> documentos;
    for (int d = 0; d < kDocumentos; d += 2) documentos.insert({equipos[static_cast<std::size_t>(d % 20)], 500 + d});
    lineas.Documentos(documentos);
    int conLineas = 0;
    for (int d = 0; d < kDocumentos; d += 2) {
      SCOPED_TRACE(d);
      const int equipo = equipos[static_cast<std::size_t>(d % 20)];
      const QStringList esperadas = propias(equipo, 500 + d, condicion);
      EXPECT_EQ(servidas(lineas, equipo, 500 + d), esperadas);
      if (!esperadas.isEmpty()) ++conLineas;
    }
    EXPECT_GT(conLineas, kDocumentos / 4);
    // A document not listed, and no unit, get no rows.
    EXPECT_TRUE(servidas(lineas, equipos[1], 501).isEmpty());
    EXPECT_TRUE(servidas(lineas, 0, 500).isEmpty());
    EXPECT_EQ(lineas.Pasadas(), 1);
  }
}

// Lines served a counted number of times: each document keeps its lines
// until its last serving is over (another document, or none, served after
// it), then lets them go; serving others in between does not count.
TEST_F(InformeLineasTest, ADocumentsLinesGoOnceItsLastCountedServingIsOver) {
  calc::TTabla tabla(ctx(), TBase::Principal, "RepuAveriasEqui");
  TLineasDocumentos lineas(tabla.t(), "Cod_Equipo", "Cod_Averia");
  lineas.Documentos(std::map<TLineasDocumentos::TClave, int>{{{grua_, 8}, 1}, {{pala_, 8}, 2}});
  const auto servidas = [&lineas](int equipo, int averia) {
    QStringList filas;
    lineas.Documento(equipo, averia);
    for (lineas.First(); !lineas.Eof(); lineas.Next()) filas << lineas.Text("REPUESTOS");
    return filas;
  };
  EXPECT_EQ(servidas(pala_, 8), QStringList{"CORREA"});
  EXPECT_EQ(servidas(grua_, 8), QStringList{"AJENO"});
  EXPECT_EQ(servidas(pala_, 8), QStringList{"CORREA"});
  // The crane's only serving ended when the shovel's second began, and
  // the shovel's second with the serving after it.
  EXPECT_TRUE(servidas(grua_, 8).isEmpty());
  EXPECT_TRUE(servidas(pala_, 8).isEmpty());
  EXPECT_EQ(lineas.Pasadas(), 1);
}


// The print over a server: the same pages as locally, notes and external
// work included, and the line tables' opens and filters each go in one
// exchange for all the tables, so a further line table costs at most the
// request of its block of rows.
TEST_F(InformeLineasTest, OverAServerTheLineTablesAreReadTogetherAndPrintTheSame) {
  Linea("RepExternaEqui", grua_, 7, {{"S_TALLER", "TALLER NORTE"}, {"TRABAJO", "CAMBIO DE CORREA"},
                                     {"IMPORTE_MOB", 30.0}, {"TOTAL_MOB", 30.0}});
  Linea("RepExternaEqui", pala_, 8, {{"S_TALLER", "TALLER SUR"}, {"IMPORTE_MAT", 12.0}, {"TOTAL_MAT", 12.0}});
  Linea("HorRepAverEqui", pala_, 8, {{"HORAS_TRABAJO", 1.0}, {"NOTAS", "REVISAR EMBRAGUE"}, {"TOTAL", 20.0}});
  testsupport::TPuestoRemoto servido(carpeta_ + "/main", ctx());
  struct TCaso {
    const char* nombre;
    bool manoObra, externos;
  };
  const TCaso casos[] = {{"materiales", false, false}, {"con mano de obra", true, false}, {"las tres", true, true}};
  std::uint64_t conUna = 0;
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    TOpcionesInformeLineas o = Opciones();
    if (!caso.manoObra) o.TablaManoObra.clear();
    if (caso.externos) o.TablaTrabajoExterno = "RepExternaEqui";
    const QStringList local = Textos(InformeLineas(ctx(), o, {}));
    EXPECT_TRUE(local.contains("CORREA"));
    EXPECT_EQ(local.contains("REVISAR EMBRAGUE"), caso.manoObra);
    EXPECT_EQ(local.contains("CAMBIO DE CORREA"), caso.externos);
    QStringList remoto;
    const engine::TRemoteTraffic& trafico = engine::TEngineSession::Get("SesionServida").EngineSession().RemoteTraffic();
    const engine::TRemoteTraffic antes = trafico;
    const std::uint64_t peticiones =
        servido.PeticionesDe([&] { remoto = Textos(InformeLineas(servido.ctx(), o, {})); });
    EXPECT_EQ(remoto, local);
    // No table opens, filters or steps to its first row on its own: the
    // opens go in one request, the filters (each with its first row) in
    // one batch.
    for (const std::uint16_t solo : {engine::remote::REQUEST_OPENCURSOR, engine::remote::REQUEST_ADDEXPRFILTER,
                                     engine::remote::REQUEST_GETNEXTRECORD}) {
      EXPECT_EQ(trafico.ByCode[solo], antes.ByCode[solo]) << engine::remote::GetRequestName(solo);
    }
    const int tablas = 1 + (caso.manoObra ? 1 : 0) + (caso.externos ? 1 : 0);
    if (tablas == 1) conUna = peticiones;
    // A further table: its block of rows, its close and its texts' reads.
    EXPECT_LE(peticiones, conUna + 4 * static_cast<std::uint64_t>(tablas - 1)) << peticiones;
  }
}

}  // namespace
}  // namespace kit::informe_lineas_test
