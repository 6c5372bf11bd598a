// The works hours report: the staged works of the chosen machine within the
// dates and the printed totals.
#include <QDir>

#include "app/calc/calc_datos.h"
#include "app/equipment/informe_trabajos_equipo.h"
#include "app/equipment/trabajos_equipo.h"
#include "common/mensajes.h"
#include "tests/app/equipment/equipos_fixture.h"
#include "tests/platform/report_test_support.h"

namespace equipos::testing {
namespace {

// Fixture for the works hours report. Works are entered through TEditorTrabajo, as readings of the
// hour meter, so the hours printed are the ones the editor derives. The criteria stage the chosen
// works in the local ListaTrabajosEqui table, and the report prints whatever is staged there,
// which lets a test also write rows by hand and check their order.
class InformeHorasEquiTest : public EquiposTest {
 protected:
  // Enters one work and returns the editor's result. The value given is the meter's reading after
  // the work, not the hours worked, so calls for one machine must follow the order of its
  // readings.
  int TrabajoHoras(int equipo, const QDate& fecha, double actual) {
    TEditorTrabajo t(ctx(), equipo);
    t.CambiarFecha(fecha);
    t.Datos().Actual = actual;
    t.Datos().Trabajo = "Excavación";
    return t.Aceptar();
  }
};

TEST_F(InformeHorasEquiTest, ElSeleccionadoEntreFechasSumaSusHoras) {
  estado().FiltroEquipos.Estado = -1;
  // The starting reading is 250, so the works below last 260 - 250 = 10, 275.5 - 260 = 15.5 and
  // 300 - 275.5 = 24.5 hours.
  const int e1 = Maquina("E1", "0", 250);
  const int e2 = Maquina("E2", "0", 0);
  TrabajoHoras(e1, QDate(2024, 1, 5), 260);
  TrabajoHoras(e1, QDate(2024, 1, 8), 275.5);
  TrabajoHoras(e1, QDate(2024, 2, 1), 300);
  common::TRespuestasSimuladas respuestas;
  // The criteria are: chosen machine only, its code, from and to. Null dates leave that end open,
  // so E2 gives nothing because it has no works yet.
  EXPECT_FALSE(GenerarInformeHorasEqui(ctx(), {true, e2, {}, {}}).has_value());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, QStringLiteral("No hay datos de trabajos de equipos para listar"));

  // January takes in the first two works, 10 + 15.5 = 25.5 hours, the printed total. The one of 1
  // February stays out.
  const TCriteriosHorasEqui c{true, e1, QDate(2024, 1, 1), QDate(2024, 1, 31)};
  EXPECT_EQ(LlenarListaHorasEqui(ctx(), c), 2);
  ASSERT_TRUE(report_test::HavePdfToText()) << "pdftotext is needed to read the report";
  const auto informe = GenerarInformeHorasEqui(ctx(), c);
  ASSERT_TRUE(informe.has_value());
  const QString ruta = QDir(QString::fromStdString(carpeta_)).filePath("horas.pdf");
  QString error;
  ASSERT_TRUE(informe->ExportPdf(ruta, &error)) << error.toStdString();
  const QString texto = report_test::PdfText(ruta).simplified();
  for (const char* esperado : {"Trabajos de Equipos", "Matrícula: E1", "05/01/2024", "15,50",
                               "Total Horas Trabajo: 25,50", "Excavación"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
  EXPECT_FALSE(texto.contains("01/02/2024"));

  // A date from alone: the works starting on or after it.
  EXPECT_EQ(LlenarListaHorasEqui(ctx(), {true, e1, QDate(2024, 1, 6), {}}), 2);
  // Every machine: one without works adds no row, so no group.
  EXPECT_EQ(LlenarListaHorasEqui(ctx(), {false, e1, {}, {}}), 3);
  EXPECT_EQ(Contar("ListaTrabajosEqui", " Where Matri_Equi = 'E2'", calc::TBase::Local), 0);
  // A work with neither text nor notes prints its detail line alone.
  TEditorTrabajo sin_texto(ctx(), e2);
  // No text is given for this work, unlike those made with TrabajoHoras, so its optional lines
  // have nothing to print.
  sin_texto.CambiarFecha(QDate(2024, 1, 10));
  sin_texto.Datos().Actual = 8;
  sin_texto.Aceptar();
  const auto solo = GenerarInformeHorasEqui(ctx(), {true, e2, {}, {}});
  ASSERT_TRUE(solo.has_value());
  // Proves the work itself was printed; without it the two negative checks in the loop would also
  // pass on an empty report.
  bool detalle = false;
  for (const platform::report::PreparedPage& pagina : solo->pages)
    for (const platform::report::DrawItem& item : pagina.items) {
      const QString t = solo->ItemText(item);
      detalle = detalle || t == QStringLiteral("10/01/2024");
      EXPECT_FALSE(t.startsWith(QStringLiteral("Trabajo realizado"))) << t.toStdString();
      EXPECT_FALSE(t.startsWith(QStringLiteral("Notas"))) << t.toStdString();
    }
  EXPECT_TRUE(detalle);
  // "Todos": when the current machine has a company, only that company's.
  Cambiar("Equipos1", e1, {{"EMPRESA", engine::TValue(1)}});
  Cambiar("Equipos1", e2, {{"EMPRESA", engine::TValue(2)}});
  // E2 now has a work too, but belongs to company 2 while the current machine is of company 1, so
  // just E1's three are staged.
  EXPECT_EQ(LlenarListaHorasEqui(ctx(), {false, e1, {}, {}}), 3);
  // With both machines in company 1 the count is 3 + 1 = 4.
  Cambiar("Equipos1", e2, {{"EMPRESA", engine::TValue(1)}});
  EXPECT_EQ(LlenarListaHorasEqui(ctx(), {false, e1, {}, {}}), 4);
}

// The staged works come out by company (with the company option), machine
// and start date, whatever order they were staged in; the report prints
// them so, one group per machine.
TEST_F(InformeHorasEquiTest, LosTrabajosSeLeenPorEmpresaEquipoYFecha) {
  struct TTrabajoListado {
    const char* empresa;
    const char* matricula;
    QDate fecha;
  };
  // Staged out of order, with the lowest plate, A1, in the company that sorts last. Ordering by
  // plate and ordering by company therefore give different lists, and a wrong index can't pass
  // unnoticed.
  const TTrabajoListado escritos[] = {{"NORTE", "Z9", {2024, 1, 3}}, {"SUR", "A1", {2024, 1, 9}},
                                      {"NORTE", "B5", {2024, 1, 20}}, {"NORTE", "Z9", {2024, 1, 1}},
                                      {"SUR", "A1", {2024, 1, 2}}};
  for (const TTrabajoListado& t : escritos)
    Insertar("ListaTrabajosEqui",
             {{"EMPRESA", engine::TValue(std::string(t.empresa))}, {"MATRI_EQUI", engine::TValue(std::string(t.matricula))},
              {"FECHA_INI", engine::TValue(calc::DiaMotor(t.fecha))}, {"HORAS_TRABAJO", engine::TValue(1.0)}},
             calc::TBase::Local);
  struct TCasoIndiceTrabajos {
    const char* indice;
    bool con_empresa;
    std::vector<std::string> esperado;  // plate and day of each row
  };
  const TCasoIndiceTrabajos casos[] = {
      {"Matri_Fecha", false, {"A1 02", "A1 09", "B5 20", "Z9 01", "Z9 03"}},
      {"Empre_Fecha", true, {"B5 20", "Z9 01", "Z9 03", "A1 02", "A1 09"}},
  };
  for (const TCasoIndiceTrabajos& caso : casos) {
    SCOPED_TRACE(caso.indice);
    {
      // The block ends this table object before the report reads the same list.
      calc::TTabla lista(ctx(), calc::TBase::Local, "ListaTrabajosEqui");
      lista->SetIndexName(caso.indice);
      std::vector<std::string> leidas;
      for (lista->First(); !lista->Eof(); lista->Next())
        leidas.push_back(lista.Campo("MATRI_EQUI").AsString() + " " +
                         calc::Fecha(lista.Campo("FECHA_INI")).toString("dd").toStdString());
      EXPECT_EQ(leidas, caso.esperado);
    }
    // Goes with the index under test: with the option on the report must follow the company order,
    // without it the plate order.
    estado().Config.Empre_Equi_Activa = caso.con_empresa;
    // Prints the staged rows as they are. GenerarInformeHorasEqui would fill the list from the
    // criteria first and the rows written above would be lost.
    const platform::report::PreparedReport informe = InformeHorasEqui(ctx());
    std::vector<std::string> impresas;
    // Kept outside the page loop, so a date printed on a later page still counts for the last
    // machine headed.
    std::string equipo;
    // The company headers of each page: each company starts a new page.
    std::vector<std::vector<std::string>> empresas;
    for (const platform::report::PreparedPage& pagina : informe.pages) {
      // Adds an entry for each page, even one with no company heading, so the comparison below
      // also fixes the number of pages.
      empresas.emplace_back();
      for (const platform::report::DrawItem& item : pagina.items) {
        const QString texto = informe.ItemText(item);
        // The company's total line can start with the same words, so it is left out and headings
        // alone are collected.
        if (texto.startsWith(QStringLiteral("Empresa: ")) && !texto.contains(QStringLiteral("Total")))
          empresas.back().push_back(texto.toStdString());
        // Takes the word after \"Matrícula: \", so a heading that goes on with \"Matrícula: Z9\"
        // and more text gives Z9.
        if (texto.startsWith(QStringLiteral("Equipo: ")))
          equipo = texto.section(QStringLiteral("Matrícula: "), 1).section(' ', 0, 0).toStdString();
        // Ten characters ending in /01/2024 are a date cell: 03/01/2024 under Z9 is noted as \"Z9
        // 03\", the form of the expected lists.
        if (texto.size() == 10 && texto.endsWith(QStringLiteral("/01/2024")))
          impresas.push_back(equipo + " " + texto.left(2).toStdString());
      }
    }
    EXPECT_EQ(impresas, caso.esperado);
    if (caso.con_empresa) {
      EXPECT_EQ(empresas, (std::vector<std::vector<std::string>>{{"Empresa: NORTE"}, {"Empresa: SUR"}}));
    } else {
      // One page with no company heading: the outer list holds a single empty list.
      EXPECT_EQ(empresas, (std::vector<std::vector<std::string>>{{}}));
    }
  }
}

}  // namespace
}  // namespace equipos::testing
