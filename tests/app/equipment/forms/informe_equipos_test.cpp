// The machines' list report: the dialog's preset state, the staged rows
// and the printed report with its intervals.
#include <QDir>

#include "app/equipment/informe_equipos.h"
#include "app/calc/calc_datos.h"
#include "app/equipment/intervalos_equipo.h"
#include "common/mensajes.h"
#include "tests/app/equipment/equipos_fixture.h"
#include "tests/platform/report_test_support.h"

namespace equipos::testing {
namespace {

// The tests follow the machines' list from its criteria to its pages. LlenarListaEquipos stages
// the matching machines in the local table ListaEquiVehi and returns how many there are, and
// InformeListaEquipos lays out the staged rows by an index, so the tests that call it fill the
// table first. GenerarListaEquipos covers the whole way from criteria to report, and gives no
// value and a message when no machine matches. The fixture adds one machine in service with a
// maintenance interval and one that the "En Servicio" filter leaves out.
class InformeEquiposTest : public EquiposTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because the calls below already work on its context and tables.
    EquiposTest::SetUp();
    a_ = Maquina("A-1", "0", 100, 0, "TOYOTA");
    c_ = Maquina("C-3", "2", 10);
    Cambiar("Equipos1", a_, {{"DATOS_TEC", engine::TValue(std::string("Carga 1.500 kg"))}});
    TIntervaloEqui i;
    // The interval carries the task twice, as the catalogue entry created here and as its name,
    // and the name is what the report test looks for.
    i.Tarea = Catalogo("TareasManttoEqui", "TAREA", "ENGRASE");
    i.STarea = "ENGRASE";
    i.Meses = 3;
    i.Alcance = 0;
    AnadirIntervalo(ctx(), a_, i);
  }
  int a_ = 0, c_ = 0;
};

TEST_F(InformeEquiposTest, SeleccionadoDeBajaNoListaYTodosImprimeIntervalos) {
  app::shell::TFiltroEquipos guardado;
  // -1 stands for every state. The dialog does not keep it from the saved filter: it starts at 0,
  // "En Servicio".
  guardado.Estado = -1;
  const app::shell::TFiltroEquipos c = CriteriosInicialesListaEquipos(guardado);
  EXPECT_EQ(c.Estado, 0);
  EXPECT_EQ(c.SEstado, QStringLiteral("En Servicio"));
  common::TRespuestasSimuladas respuestas;
  // Selecting a machine does not exempt it from the filter: c_ is named explicitly, but its state
  // is not the one asked for, so nothing is listed.
  EXPECT_FALSE(GenerarListaEquipos(ctx(), c, TTipoListaEquipos::Seleccionado, c_, {}).has_value());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, QStringLiteral("No hay datos para listar"));

  EXPECT_EQ(LlenarListaEquipos(ctx(), c, TTipoListaEquipos::Todos, c_), 1);
  EXPECT_EQ(Textos("ListaEquiVehi", "MATRI_EQUI", {}, calc::TBase::Local), std::vector<std::string>{"A-1"});
  EXPECT_EQ(Contar("ListaEquiVehi", " Where Cod_Equi = " + Cod(a_), calc::TBase::Local), 1);
  app::shell::TFiltroEquipos todos = c;
  todos.Estado = -1;
  EXPECT_EQ(LlenarListaEquipos(ctx(), todos, TTipoListaEquipos::Todos, 0), 2);
  // Criteria made only of registration dates still make one sound condition.
  Cambiar("Equipos1", a_, {{"FECHA_ALTA", engine::TValue(calc::DiaMotor(QDate(2024, 1, 5)))}});
  // Only a_ falls within January 2024; c_ was registered in June 2023, so the range must stage one
  // row of the two.
  Cambiar("Equipos1", c_, {{"FECHA_ALTA", engine::TValue(calc::DiaMotor(QDate(2023, 6, 1)))}});
  app::shell::TFiltroEquipos fechas;
  fechas.Estado = -1;
  fechas.FechaDel = QDate(2024, 1, 1);
  fechas.FechaAl = QDate(2024, 1, 31);
  EXPECT_EQ(LlenarListaEquipos(ctx(), fechas, TTipoListaEquipos::Todos, 0), 1);
  EXPECT_EQ(Textos("ListaEquiVehi", "MATRI_EQUI", {}, calc::TBase::Local), std::vector<std::string>{"A-1"});
  // The dates bind a selected machine too, so c_ gives zero rows.
  EXPECT_EQ(LlenarListaEquipos(ctx(), fechas, TTipoListaEquipos::Seleccionado, c_), 0);

  ASSERT_TRUE(report_test::HavePdfToText()) << "pdftotext is needed to read the report";
  const std::optional<platform::report::PreparedReport> informe =
      GenerarListaEquipos(ctx(), c, TTipoListaEquipos::Todos, c_, QStringLiteral("Matri_MatriE"));
  ASSERT_TRUE(informe.has_value());
  const QString ruta = QDir(QString::fromStdString(carpeta_)).filePath("equipos.pdf");
  QString error;
  ASSERT_TRUE(informe->ExportPdf(ruta, &error)) << error.toStdString();
  const QString texto = report_test::PdfText(ruta).simplified();
  for (const char* esperado : {"Listado de Equipos e Intervalos de Mantenimiento", "INTERVALOS DE MANTENIMIENTO",
                               "ENGRASE", "A-1", "Carga 1.500 kg", "100,00"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
  EXPECT_FALSE(texto.contains("C-3"));
  EXPECT_FALSE(texto.contains("COMBUSTIBLE QUE USA"));
}

// The staged rows by each report index: "Matri_X" is X, then the plate, so
// the report's group on X breaks once per value, not at every machine.
TEST_F(InformeEquiposTest, LosIndicesDeLaListaOrdenanPorSuClaveYAgrupanUnaVezPorValor) {
  // One new machine brings a second brand and the other repeats the brand of A-1, so the list has
  // a brand shared by two machines and, in C-3, a machine created without one.
  Maquina("B-2", "0", 5, 0, "HIMOINSA");
  Maquina("C-4", "0", 5, 0, "TOYOTA");
  app::shell::TFiltroEquipos todos;
  todos.Estado = -1;
  ASSERT_EQ(LlenarListaEquipos(ctx(), todos, TTipoListaEquipos::Todos, 0), 4);
  struct TCasoIndiceLista {
    const char* indice;
    std::vector<std::string> matriculas;
    int grupos;  // "Equipo: ..." headers printed without the company option
  };
  // By brand, the machine without one comes first, then B-2, then A-1 and C-4, which share a brand
  // and are ordered by plate: four machines, three groups. By plate each machine is a group of its
  // own, hence 4.
  const TCasoIndiceLista casos[] = {
      {"Matri_Marca", {"C-3", "B-2", "A-1", "C-4"}, 3},
      {"Matri_MatriE", {"A-1", "B-2", "C-3", "C-4"}, 4},
      {"Empre_Marca", {"C-3", "B-2", "A-1", "C-4"}, 3},
  };
  for (const TCasoIndiceLista& caso : casos) {
    SCOPED_TRACE(caso.indice);
    {
      // The inner block ends the table's life before the report is made from the same staged rows.
      calc::TTabla lista(ctx(), calc::TBase::Local, "ListaEquiVehi");
      lista->SetIndexName(caso.indice);
      std::vector<std::string> leidas;
      for (lista->First(); !lista->Eof(); lista->Next()) leidas.push_back(lista.Campo("MATRI_EQUI").AsString());
      EXPECT_EQ(leidas, caso.matriculas);
    }
    const platform::report::PreparedReport informe = InformeListaEquipos(ctx(), QString::fromLatin1(caso.indice));
    std::vector<std::string> impresas;
    int grupos = 0;
    for (const platform::report::PreparedPage& pagina : informe.pages)
      for (const platform::report::DrawItem& item : pagina.items) {
        const QString texto = informe.ItemText(item);
        if (texto.startsWith(QStringLiteral("Equipo: "))) ++grupos;
        // The plate is what follows "Matrícula: " up to the next space, so "Código: 7 Matrícula:
        // A-1 ..." gives "A-1". This relies on the test plates having no spaces.
        if (texto.startsWith(QStringLiteral("Código: ")))
          impresas.push_back(texto.section(QStringLiteral("Matrícula: "), 1).section(' ', 0, 0).toStdString());
      }
    EXPECT_EQ(impresas, caso.matriculas);
    // The count of headings is compared only for the "Matri_" indexes; for the "Empre_" one the
    // order of the plates is what counts.
    if (QLatin1String(caso.indice).startsWith(QLatin1String("Matri_"))) {
      EXPECT_EQ(grupos, caso.grupos);
    }
  }
}

// With the company option each company starts a new page.
TEST_F(InformeEquiposTest, ConEmpresaCadaEmpresaEmpiezaPagina) {
  // The option has to be on before the report is laid out, since it decides whether companies are
  // grouped.
  estado().Config.Empre_Equi_Activa = true;
  Cambiar("Equipos1", a_, {{"S_EMPRESA", engine::TValue(std::string("NORTE SL"))}});
  Cambiar("Equipos1", c_, {{"S_EMPRESA", engine::TValue(std::string("SUR SA"))}});
  app::shell::TFiltroEquipos todos;
  todos.Estado = -1;
  ASSERT_EQ(LlenarListaEquipos(ctx(), todos, TTipoListaEquipos::Todos, 0), 2);
  const platform::report::PreparedReport informe = InformeListaEquipos(ctx(), QStringLiteral("Empre_MatriE"));
  // One inner list for each page, even when it is empty, so the comparison fixes the number of
  // pages as well as the company on each.
  std::vector<std::vector<std::string>> empresas_por_pagina;
  for (const platform::report::PreparedPage& pagina : informe.pages) {
    std::vector<std::string> empresas;
    for (const platform::report::DrawItem& item : pagina.items) {
      const QString texto = informe.ItemText(item);
      // Only a text that is exactly the company's name counts; a longer text containing it would
      // not be added.
      if (texto == QStringLiteral("NORTE SL") || texto == QStringLiteral("SUR SA")) empresas.push_back(texto.toStdString());
    }
    empresas_por_pagina.push_back(empresas);
  }
  EXPECT_EQ(empresas_por_pagina, (std::vector<std::vector<std::string>>{{"NORTE SL"}, {"SUR SA"}}));
}

}  // namespace
}  // namespace equipos::testing
