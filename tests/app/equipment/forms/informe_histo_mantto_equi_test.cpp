// The equipment maintenance history's report and export after every record
// moved to history: the staged ListaHistoManttoEqui rows, the footers of the
// shared report body over the history lines (machine, company, report), the
// report read back through pdftotext, and the workbook read back.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "app/equipment/exportar_histo_mantto_equi.h"
#include "app/equipment/filtro_equipos.h"
#include "app/equipment/forms/form_filtro_excel_histo_mantto_equi.h"
#include "app/equipment/forms/form_histo_mantto_equi.h"
#include "app/equipment/forms/form_ver_datos_histo_mantto_equi.h"
#include "app/equipment/informe_histo_mantto_equi.h"
#include "app/equipment/pagina_mantto_equi.h"
#include "app/gridconfig/forms/form_configuracion_grid.h"
#include "app/maintenance/historico_mantto.h"
#include "common/mensajes.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "tests/app/equipment/mantto_equi_fixture.h"
#include "tests/platform/report_test_support.h"

namespace equipos::testing {
namespace {

using TNivelPieHistoEqui = mantto::TPieInformeMantto::TNivel;

// Every test starts with the sample records already in the history tables: R1 and R2 of E-0100 and
// one record of E-0200. The tests can then change or add history lines directly, without repeating
// the move.
class InformeHistoManttoEquiTest : public ManttoEquiMuestraTest {
 protected:
  void SetUp() override {
    ManttoEquiMuestraTest::SetUp();
    // The two machines get different companies so that the company footers have something to
    // separate; with one shared company a wrong split of the amounts would not show.
    Cambiar("Equipos1", e1_, {{"S_EMPRESA", "NORTE SL"}});
    Cambiar("Equipos1", e2_, {{"S_EMPRESA", "SUR SA"}});
    const int t2 = Catalogo("TareasManttoEqui", "TAREA", "T2");
    // Added to the live table before the move, so OT2 reaches the history along with R1 and gives
    // the report and the screen one "other task" to show.
    Insertar("OtrasTarMttoEquiReali", {{"COD_MANTTO", r1_}, {"COD_EQUIPO", e1_}, {"TAREA", t2}, {"S_TAREA", "OT2"}});
    // Groups the report by company; the test of the company footers turns it off and on again to
    // compare both orders.
    estado().Config.Empre_Equi_Activa = true;
    mantto::TCriteriosHisto todos;
    // With Seleccion at 1 the machine code 0 passed below does not narrow the move. The count of 3
    // is asserted here because a failure in SetUp keeps the test body from running on a half
    // filled history.
    todos.Seleccion = 1;
    ASSERT_EQ(mantto::PasarDatosHistorico(ctx(), mantto::TipoManttoEquipo(), 0, todos).Registros, 3);
  }
  // Picks the footers of one level in the order the report holds them, as key and total. Totals
  // are rounded to cents so that they can be compared for equality with literals: a sum such as
  // 417.4500001 becomes 41745 / 100 = 417.45.
  static std::vector<std::pair<QString, double>> PiesHistoEqui(const mantto::TInformeMantto& i,
                                                               TNivelPieHistoEqui nivel) {
    std::vector<std::pair<QString, double>> r;
    for (const mantto::TPieInformeMantto& p : i.Pies)
      if (p.Nivel == nivel) r.push_back({p.Clave, std::round(p.Totales.Total() * 100) / 100});
    return r;
  }
};

TEST_F(InformeHistoManttoEquiTest, AllMachinesAndOneMachineTotals) {
  using P = std::pair<QString, double>;
  // With the third argument false the machine code does not limit the report: e1_ is passed, yet
  // the records of both machines are staged, three rows in all.
  const auto todos = InformeHistoManttoEqui(ctx(), e1_, false, {});
  ASSERT_TRUE(todos.has_value());
  EXPECT_EQ(Contar("ListaHistoManttoEqui", {}, calc::TBase::Local), 3);
  EXPECT_EQ(Textos("ListaHistoManttoEqui", "COD_UNIDAD", " Where Cod_Mantto = " + Cod(r1_), calc::TBase::Local),
            std::vector<std::string>{"E-0100"});
  // E-0100 adds up R1, 108.90 labour + 30.25 parts + 205.70 external = 344.85, and R2, 72.60
  // labour, which gives 417.45.
  EXPECT_EQ(PiesHistoEqui(*todos, TNivelPieHistoEqui::Vehiculo), (std::vector<P>{{"E-0100", 417.45}, {"E-0200", 108.90}}));
  EXPECT_EQ(PiesHistoEqui(*todos, TNivelPieHistoEqui::Empresa),
            (std::vector<P>{{"NORTE SL", 417.45}, {"SUR SA", 108.90}}));
  // The footer of the whole report has an empty key and closes the sum: 417.45 + 108.90 = 526.35.
  EXPECT_EQ(PiesHistoEqui(*todos, TNivelPieHistoEqui::Informe), (std::vector<P>{{"", 526.35}}));

  // One machine within a workshop: no company footer.
  mantto::TFiltroMantto norte;
  // R1 was done at this workshop and R2 at another, so of E-0100's 417.45 only R1's 344.85 may
  // remain.
  norte.Taller = norte_;
  const auto uno = InformeHistoManttoEqui(ctx(), e1_, true, norte);
  ASSERT_TRUE(uno.has_value());
  EXPECT_TRUE(PiesHistoEqui(*uno, TNivelPieHistoEqui::Empresa).empty());
  EXPECT_EQ(PiesHistoEqui(*uno, TNivelPieHistoEqui::Vehiculo), (std::vector<P>{{"E-0100", 344.85}}));

  // Only R1's external work left: the machine's footer, no report summary.
  for (const char* tabla : {"HistoHorRepMttoEqui", "HistoRepuMttoEqui"})
    for (const std::string& c : Textos(tabla, "CODIGO", " Where Cod_Equipo = " + Cod(e1_))) Borrar(tabla, std::stoi(c));
  // The deletions also took R2's labour, its only amount, so E-0100 is left with R1's external
  // 205.70. This report needs an empty filter, since the staged rows of the previous call were
  // limited to one workshop.
  const auto externos = InformeHistoManttoEqui(ctx(), e1_, true, {});
  ASSERT_TRUE(externos.has_value());
  EXPECT_EQ(PiesHistoEqui(*externos, TNivelPieHistoEqui::Vehiculo), (std::vector<P>{{"E-0100", 205.70}}));
  EXPECT_TRUE(PiesHistoEqui(*externos, TNivelPieHistoEqui::Informe).empty());
}

// A company's footer holds its own machines' amounts only, also when the
// rows follow the plates and one company comes back after another: NORTE
// SL's E-0100, SUR SA's E-0200, then NORTE SL's E-0300 (archived with
// one parts line of 30,00).
TEST_F(InformeHistoManttoEquiTest, EachCompanyFooterHoldsOnlyItsOwnAmounts) {
  const int e3 = 9300, r4 = 9400;
  // Written straight into the history tables, as the move has already run in SetUp. The plate
  // sorts after E-0200, which is what brings NORTE SL back after SUR SA.
  Insertar("HistoEquipos",
           {{"COD_EQUI", e3}, {"MATRI_EQUI", "E-0300"}, {"COD_EQUIPO", "E-0300"}, {"S_EMPRESA", "NORTE SL"}});
  Insertar("HistoManttoEqui", {{"COD_EQUIPO", e3}, {"COD_MANTTO", r4}, {"FECHA", Dia(2025, 4, 1)}});
  // The total equals the taxable base, with no discount or tax, so this line adds exactly 30.00 to
  // the parts and nothing to labour or external work.
  Insertar("HistoRepuMttoEqui", {{"COD_EQUIPO", e3}, {"COD_MANTTO", r4}, {"FECHA", Dia(2025, 4, 1)},
                                 {"REPUESTOS", "CORREA"}, {"CANTIDAD", 1.0}, {"PRECIO", 30.0}, {"IMPORTE", 30.0},
                                 {"BASE_IMPONIBLE", 30.0}, {"TOTAL", 30.0}});
  // One expected company footer. externo covers external labour and external materials together,
  // which the report's totals keep apart.
  struct TEsperado {
    QString empresa;
    double manoObra, materiales, externo, total;
  };
  // E-0100: labour 100,00 - 10 % + 21 % and 60,00 + 21 % (181,50), parts
  // 25,00 + 21 % (30,25), external work 205,70; E-0200: parts 108,90.
  const auto comprobar = [](const mantto::TInformeMantto& i, const std::vector<TEsperado>& esperados) {
    // The pointers refer to footers inside i.Pies and are used only while the caller's report is
    // alive.
    std::vector<const mantto::TPieInformeMantto*> pies;
    for (const mantto::TPieInformeMantto& p : i.Pies)
      if (p.Nivel == TNivelPieHistoEqui::Empresa) pies.push_back(&p);
    // Has to come before the loop, which indexes both lists with the same n.
    ASSERT_EQ(pies.size(), esperados.size());
    for (std::size_t n = 0; n < pies.size(); ++n) {
      SCOPED_TRACE(n);
      const kit::TTotalesInforme& t = pies[n]->Totales;
      EXPECT_EQ(pies[n]->Clave, esperados[n].empresa);
      // Half a cent of tolerance absorbs the floating point remainder of percentages while still
      // catching a difference of one cent.
      EXPECT_NEAR(t.ManoObra.Total, esperados[n].manoObra, 0.005);
      EXPECT_NEAR(t.Materiales.Total, esperados[n].materiales, 0.005);
      EXPECT_NEAR(t.ExtManoObra.Total + t.ExtMateriales.Total, esperados[n].externo, 0.005);
      EXPECT_NEAR(t.Total(), esperados[n].total, 0.005);
    }
  };
  estado().Config.Empre_Equi_Activa = false;  // by plate: NORTE SL twice
  const auto porMatricula = InformeHistoManttoEqui(ctx(), e1_, false, {});
  ASSERT_TRUE(porMatricula.has_value());
  // NORTE SL's first footer is 181.50 + 30.25 + 205.70 = 417.45. Its second must start again from
  // zero and show 30.00; amounts carried over from the first would give 447.45.
  comprobar(*porMatricula, {{"NORTE SL", 181.50, 30.25, 205.70, 417.45},
                            {"SUR SA", 0, 108.90, 0, 108.90},
                            {"NORTE SL", 0, 30.00, 0, 30.00}});
  estado().Config.Empre_Equi_Activa = true;  // by company: NORTE SL once
  const auto porEmpresa = InformeHistoManttoEqui(ctx(), e1_, false, {});
  ASSERT_TRUE(porEmpresa.has_value());
  // Both NORTE SL machines now fall under one footer: parts 30.25 + 30.00 = 60.25, total 417.45 +
  // 30.00 = 447.45. SUR SA stays at 108.90 in either order.
  comprobar(*porEmpresa, {{"NORTE SL", 181.50, 60.25, 205.70, 447.45}, {"SUR SA", 0, 108.90, 0, 108.90}});
}

// Each history maintenance's tasks print by their names, its labour, parts
// and external works by date (by the day the work went out), lines of one
// date in the order they were entered: R1's lines of 10/01/2025 print
// below those entered after them but dated 05/01/2025.
TEST_F(InformeHistoManttoEquiTest, TasksByNameLinesByDateWhateverTheOrderOfEntry) {
  const std::string deR1 = " Where Cod_Mantto = " + Cod(r1_);
  // Gives R1's single line in a table a recognisable name and the later date, 10/01/2025. The size
  // check guards codigos[0] and also shows that the line is the one entered first, before the
  // additions below.
  const auto renombrar = [&](const char* tabla, const char* campo, const char* nombre, const char* fecha) {
    const std::vector<std::string> codigos = Textos(tabla, "CODIGO", deR1);
    ASSERT_EQ(codigos.size(), 1u) << tabla;
    Cambiar(tabla, std::stoi(codigos[0]), {{campo, nombre}, {fecha, Dia(2025, 1, 10)}});
  };
  renombrar("HistoHorRepMttoEqui", "S_OPERARIO", "OPERARIO R1", "FECHA");
  renombrar("HistoRepuMttoEqui", "REPUESTOS", "PIEZA R1", "FECHA");
  renombrar("HistoRepExtManttoEqui", "S_TALLER", "TALLER R1", "FECHA_INI");
  // Adds a line to R1 dated 05/01/2025, so order of entry and order of date disagree in each of
  // the three line tables.
  const auto linea = [&](const char* tabla, const char* campo, const char* nombre, const char* fecha) {
    Insertar(tabla, {{"COD_MANTTO", r1_}, {"COD_EQUIPO", e1_}, {campo, nombre}, {fecha, Dia(2025, 1, 5)}});
  };
  // Two labour lines share the same date and so test the tie: they must print in the order of this
  // loop, both ahead of OPERARIO R1.
  for (const char* nombre : {"OPERARIO ANTES", "OPERARIO TAMBIEN ANTES"})
    linea("HistoHorRepMttoEqui", "S_OPERARIO", nombre, "FECHA");
  linea("HistoRepuMttoEqui", "REPUESTOS", "PIEZA ANTES", "FECHA");
  linea("HistoRepExtManttoEqui", "S_TALLER", "TALLER ANTES", "FECHA_INI");
  // ENGRASE is entered after T1 but comes first by name, so a list left in order of entry would
  // fail.
  Insertar("HistoTarMttoEquiReali", {{"COD_MANTTO", r1_}, {"COD_EQUIPO", e1_}, {"S_TAREA", "ENGRASE"}});
  // The lower case is deliberate in its effect: by character code "OT2" would come before
  // "limpieza", and it is expected after it, so the names must be ordered without regard to case.
  Insertar("HistoOtrasTarMttoEquiReali", {{"COD_MANTTO", r1_}, {"COD_EQUIPO", e1_}, {"S_TAREA", "limpieza"}});

  const auto informe = InformeHistoManttoEqui(ctx(), e1_, true, {});
  ASSERT_TRUE(informe.has_value());
  // Flattens the printed texts of all pages into one list, in page and item order, so that a
  // position in the list stands for a position in print.
  QStringList textos;
  for (const auto& pagina : informe->Paginas.pages)
    for (const auto& item : pagina.items) textos << informe->Paginas.ItemText(item);
  // The expected sequence from top to bottom: tasks, other tasks, labour, parts and external
  // works, each block in its own order.
  const char* orden[] = {"ENGRASE",        "T1",       "limpieza",     "OT2",
                         "OPERARIO ANTES", "OPERARIO TAMBIEN ANTES",     "OPERARIO R1",
                         "PIEZA ANTES",    "PIEZA R1", "TALLER ANTES", "TALLER R1"};
  // Starting at -1 makes a missing text fail as well, because indexOf then returns -1, which is
  // not greater than -1 or any later position.
  qsizetype antes = -1;
  for (const char* t : orden) {
    // Matches a whole item, not a part of one, so a name is found only where it is printed by
    // itself.
    const qsizetype en = textos.indexOf(QString::fromUtf8(t));
    EXPECT_GT(en, antes) << t << "\n" << textos.join('|').toStdString();
    // Keeps the furthest position reached; a text that is missing or too high does not lower the
    // mark for those after it.
    antes = std::max(antes, en);
  }
}

TEST_F(InformeHistoManttoEquiTest, NothingToPrintSaysSo) {
  mantto::TFiltroMantto despues;
  despues.Desde = QDate(2026, 1, 1);
  // Three ways to have no rows: one machine with a start date after its records, no machine chosen
  // with an empty filter, and all machines with that same late date. The sample records are all
  // from 2025.
  for (const auto& [equipo, uno] : {std::pair{e1_, true}, std::pair{0, true}, std::pair{e1_, false}}) {
    // Created anew in each round, so the count of one message below belongs to this call alone.
    common::TRespuestasSimuladas respuestas;
    EXPECT_FALSE(InformeHistoManttoEqui(ctx(), equipo, uno, equipo == 0 ? mantto::TFiltroMantto{} : despues));
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Mostrados()[0].texto, QStringLiteral("No existen datos para confeccionar el informe"));
  }
}

TEST_F(InformeHistoManttoEquiTest, PdfListsTheHistoryTasksAndLines) {
  // Fails the test when the tool is absent instead of letting the text checks run on nothing.
  ASSERT_TRUE(report_test::HavePdfToText()) << "pdftotext is needed to read the report";
  const auto informe = InformeHistoManttoEqui(ctx(), e1_, true, {});
  ASSERT_TRUE(informe.has_value());
  const QString ruta = QDir(QString::fromStdString(carpeta_)).filePath("histo_mantto_equi.pdf");
  QString error;
  ASSERT_TRUE(informe->Paginas.ExportPdf(ruta, &error)) << error.toStdString();
  // Collapses line breaks and runs of spaces into single spaces; otherwise a label of several
  // words could miss because of how the columns are laid out.
  const QString texto = report_test::PdfText(ruta).simplified();
  for (const char* esperado :
       {"Tareas Histórico de Mantenimiento de Equipos", "E-0100", "TAREAS REALIZADAS", "T1", "OTRAS TAREAS REALIZADAS",
        "OT2", "MANO DE OBRA", "MATERIALES EMPLEADOS", "TRABAJOS EXTERNOS", "Total Equipo:", "417,45", "Total:"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
  // The fixture has grouping by company on, yet a report of one machine must leave the company
  // footer out.
  EXPECT_FALSE(texto.contains(QStringLiteral("Total Empresa:")));
}

TEST_F(InformeHistoManttoEquiTest, ExportReadsBackByPlateAndDate) {
  namespace ss = platform::spreadsheet;
  kit::TCriteriosHisto c;
  c.Seleccion = 1;
  QString ruta;
  common::TRespuestasSimuladas respuestas;
  // The machines are passed as E-0200, E-0100 on purpose for the check: the sheet must come out by
  // plate, not in the order of this list. The path comes from a callback, and the last argument
  // receives the path of the file to read back.
  ASSERT_EQ(ExportarHistoManttoEquiExcel(ctx(), c, 0, {e2_, e1_},
                                         [&] { return QString::fromStdString(carpeta_ + "/histo_equi.xls"); },
                                         nullptr, &ruta),
            kit::TResultadoExcel::Escrito);
  const ss::TWorkbook libro = ss::ReadWorkbook(ruta);
  const ss::TSheet& hoja = libro.ActiveSheet();
  const char* titulos[] = {"MATRICULA", "FECHA", "HORAS", "FACTURA", "TOTAL MOB", "TOTAL MAT", "TOTAL", "TALLER"};
  // Sheet cells count from 1 and the array from 0, hence col - 1.
  for (int col = 1; col <= 8; ++col) EXPECT_EQ(hoja.Cell(1, col).TextValue(), titulos[col - 1]);
  // The title row plus three records. Asserted because the loop below reads rows 2 to 4.
  ASSERT_EQ(hoja.RowCount(), 4);
  struct TFilaHistoEsperada {
    const char* matricula;
    QDate fecha;
    double horas;
    const char* factura;
    double total;
  };
  // The invoice is expected cut to 12 characters: R1's FAC-2025-000123 is exported as
  // FAC-2025-000, while the screen shows it whole. Within E-0100 the rows go by date, 10/01 before
  // 15/03.
  const TFilaHistoEsperada esperadas[] = {{"E-0100", QDate(2025, 1, 10), 900, "FAC-2025-000", 344.85},
                                          {"E-0100", QDate(2025, 3, 15), 1100, "", 72.6},
                                          {"E-0200", QDate(2025, 2, 20), 500, "", 108.9}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // Row 1 holds the titles, so the first record, i = 0, is in row 2.
    const int fila = i + 2;
    EXPECT_EQ(hoja.Cell(fila, 1).TextValue(), esperadas[i].matricula);
    EXPECT_EQ(hoja.Cell(fila, 2).ToDate(), esperadas[i].fecha);
    // The hours have to be stored as a number, not as text that merely looks like one, so that the
    // sheet can calculate with them.
    EXPECT_EQ(hoja.Cell(fila, 3).Kind(), ss::TCellKind::Number);
    EXPECT_DOUBLE_EQ(hoja.Cell(fila, 3).NumberValue(), esperadas[i].horas);
    EXPECT_EQ(hoja.Cell(fila, 4).TextValue(), esperadas[i].factura);
    EXPECT_NEAR(hoja.Cell(fila, 7).NumberValue(), esperadas[i].total, 1e-9);
  }
  // One machine within the dates; "Equipo Seleccionado" with none gathers
  // nothing and writes no file.
  c.Seleccion = 0;
  // R1, of 10/01/2025, falls out and R2, dated on this very day, stays: the lower bound is
  // inclusive.
  c.Desde = QDate(2025, 3, 15);
  EXPECT_EQ(ReunirHistoManttoEquiExcel(ctx(), c, e1_, {}).size(), 1u);
  c.Hasta = c.Desde;  // a record dated on both bounds
  EXPECT_EQ(ReunirHistoManttoEquiExcel(ctx(), c, e1_, {}).size(), 1u);
  const QString otra = QString::fromStdString(carpeta_ + "/vacio.xlsx");
  // With Seleccion at 0 the machine code decides. It is 0 here, and the list holding e1_ must not
  // stand in for it.
  EXPECT_EQ(ExportarHistoManttoEquiExcel(ctx(), c, 0, {e1_}, [&] { return otra; }, nullptr),
            kit::TResultadoExcel::SinDatos);
  EXPECT_FALSE(QFile::exists(otra));
  // The last message is read because the same object has been listening since the first export of
  // this test.
  EXPECT_EQ(respuestas.Mostrados().back().texto, QStringLiteral("No hay datos para generar el archivo Excel"));
}

// The history screen offscreen: the current record's tasks, lines and
// amounts; the record's view, the export dialog (Aceptar waits for the
// machines' choice), the report previewed and one record deleted.
TEST_F(InformeHistoManttoEquiTest, TheHistoryScreenShowsTheRecordAndActsOnIt) {
  // Granted before the window is built, for the deletion at the end of the test.
  estado().Derechos.fEliminar = true;
  TFormHistoManttoEqui w(ctx(), ini_);
  w.resize(1300, 700);
  w.show();
  ASSERT_EQ(w.GridHistoManttoEqui->rowCount(), 2);
  // The task grids, line grids and totals below follow the current record, so R1 is made current
  // first.
  w.GridHistoManttoEqui->setCurrentCell(0, 0);  // R1
  ASSERT_EQ(w.GridHistoTarMantto->rowCount(), 1);
  EXPECT_EQ(w.GridHistoTarMantto->item(0, 0)->text(), QStringLiteral("T1"));
  EXPECT_EQ(w.GridHistoOtrasTarMantto->rowCount(), 1);
  // The line grids are indexed as labour, parts and external works; NotasLineas uses the same
  // order.
  EXPECT_EQ(w.GridsLineas[0]->rowCount(), 1);
  EXPECT_EQ(w.GridsLineas[1]->rowCount(), 1);
  EXPECT_EQ(w.GridsLineas[2]->rowCount(), 1);
  // R1's labour: 100.00 less 10 % is 90.00, plus 21 % is 108.90. With parts 30.25 and external
  // work 205.70 the total is 344.85.
  EXPECT_EQ(w.findChild<QLabel*>("LblTotalMob")->text(), QStringLiteral("108,90"));
  EXPECT_EQ(w.findChild<QLabel*>("LblTotal")->text(), QStringLiteral("344,85"));
  EXPECT_TRUE(w.findChild<QToolButton*>("AccionVisualizarDatos")->isEnabled());
  // Searching for the next match is not offered while no search has been made.
  EXPECT_FALSE(w.findChild<QToolButton*>("AccionBuscarSiguienteHistoEqui")->isEnabled());

  // Starts as true so that the check for false further down also fails if the export dialog never
  // opens.
  bool aceptarAlAbrir = true;
  QStringList vista_vista;
  // Answers each modal window in place of the user, telling them apart by object name. It has to
  // exist before the calls that open them, and it reads and drives the screen w through a
  // reference.
  common::TModalesSimulados ventanas([&](common::tFormBase& v) {
    if (v.objectName() == QStringLiteral("FormVerDatosHistoManttoEqui")) {
      // One line at a time as a form of fields, the navigators over the
      // record's lines and over the screen's records.
      auto& vista = static_cast<TFormVerDatosHistoManttoEqui&>(v);
      // Looks for the field by its title within one panel, as several panels may hold fields of
      // the same title. A missing field gives "?", which differs from the empty text of a field
      // without data.
      const auto campo = [&](const char* panel, const char* titulo) {
        auto* e = v.findChild<QWidget*>(panel)->findChild<QLineEdit*>(QString::fromUtf8(titulo));
        return e != nullptr ? e->text() : QStringLiteral("?");
      };
      // Tells three states apart; "-" means that neither button is checked, as happens when the
      // record has no parts line.
      const auto almacen = [&] {
        return vista.Materiales.Si->isChecked() ? "SI" : vista.Materiales.No->isChecked() ? "NO" : "-";
      };
      const auto mover = [&](const char* navegador, const char* boton) {
        for (auto* b : v.findChild<QWidget*>(navegador)->findChildren<QToolButton*>())
          if (b->text() == QLatin1String(boton)) b->click();
      };
      // Eight values for R1, ending with the number of tasks and whether the labour panel can be
      // edited; "0" is expected, since the view only shows data.
      vista_vista << campo("PanelDatos", "Factura") << campo("PnlHorTra", "Horas Trabajo")
                  << campo("PnlHorTra", "Precio Hora") << campo("PnlMat", "Cantidad") << campo("PnlMat", "Artículo")
                  << almacen()
                  << QString::number(v.findChild<QTableWidget*>("GridTareas")->rowCount())
                  << QString::number(v.findChild<QWidget*>("PnlHorTra")->isEnabled());
      mover("NavHistoManttoEqui", ">");  // R2: its lines follow (no parts)
      // The last of these six values is the row of the screen behind the dialog: moving in the
      // view must move the screen's record too, to row 1.
      vista_vista << campo("PanelDatos", "Taller") << campo("PnlHorTra", "Horas Trabajo")
                  << campo("PnlHorTra", "Precio Hora") << campo("PnlMat", "Cantidad") << almacen()
                  << QString::number(w.GridHistoManttoEqui->currentRow());
      // Goes back to R1, because the deletion later in the test acts on whichever record is
      // current on the screen.
      mover("NavHistoManttoEqui", "|<");
    }
    if (v.objectName() == QStringLiteral("FormFiltroExcelHistoManttoEqui")) {
      auto& d = static_cast<TFormFiltroExcelHistoManttoEqui&>(v);
      // Read before any option is chosen; choosing one on the next line must enable the button.
      aceptarAlAbrir = d.BtnAceptar->isEnabled();
      d.Opciones->button(1)->click();
      EXPECT_TRUE(d.BtnAceptar->isEnabled());
    }
    // Closes both windows as cancelled, so the export dialog is tested without writing a workbook.
    return static_cast<int>(QDialog::Rejected);
  });
  int paginas = 0;
  // Takes the prepared report instead of a preview window, which is why printing adds no name to
  // the list of windows shown.
  w.Previsualizar = [&](const platform::report::PreparedReport& informe) { paginas = informe.PageCount(); };
  w.VisualizarDatos();
  w.PasaDatosExcel();
  w.ImprimirEquipos(true);
  EXPECT_EQ(ventanas.Mostrados(), (QStringList{"FormVerDatosHistoManttoEqui", "FormFiltroExcelHistoManttoEqui"}));
  EXPECT_FALSE(aceptarAlAbrir);
  // The first eight values come from R1 and the other six from R2, whose empty quantity and "-"
  // show that R1's parts line did not linger in the form.
  EXPECT_EQ(vista_vista, (QStringList{"FAC-2025-000123", "4,00", "25,00", "2,00", "A", "SI", "1", "0",
                                      "TALLER SUR", "2,00", "30,00", "", "-", "1"}));
  EXPECT_EQ(w.GridHistoManttoEqui->currentRow(), 0);
  EXPECT_GT(paginas, 0);
  // Only R1 and R2 are staged: true limits the print to the current machine, so E-0200's record
  // stays out.
  EXPECT_EQ(Contar("ListaHistoManttoEqui", {}, calc::TBase::Local), 2);

  common::TRespuestasSimuladas respuestas;
  // The answer must be queued before the deletion asks its question.
  respuestas.EnCola({0});  // Sí
  // Removes R1, the current record; R2 remains, so the grid goes from two rows to one.
  w.EliminarUno();
  EXPECT_EQ(w.GridHistoManttoEqui->rowCount(), 1);
  EXPECT_EQ(Contar("HistoManttoEqui", "Where Cod_Mantto = " + Cod(r1_)), 0);

  // A title click that orders the grid leaves its title in normal weight and
  // makes the others bold; a column that does not order makes all bold.
  const auto negritas = [](QTableWidget* g) {
    QString r;
    for (int c = 0; c < g->columnCount(); ++c) r += g->horizontalHeaderItem(c)->font().bold() ? 'B' : 'n';
    return r;
  };
  // The order of the cases matters, since each click starts from the state left by the previous
  // one: going from "BBBn" to "BBnB" proves that Factura became bold again. The last case must
  // also undo the mark on the second column.
  const std::tuple<QTableWidget*, int, const char*> clicks[] = {
      {w.GridHistoManttoEqui, 3, "BBBn"},  // Factura
      {w.GridHistoManttoEqui, 2, "BBnB"},  // Taller
      {w.GridHistoManttoEqui, 0, "nBBB"},  // Fecha
      {w.GridHistoEqui, 1, "BnBBB"},       // Código
      {w.GridHistoEqui, 3, "BBBBB"},       // Horas Trabajo: no order
  };
  for (const auto& [grid, columna, esperado] : clicks) {
    // Emits the header's signal directly, so the test does not depend on mouse positions.
    emit grid->horizontalHeader()->sectionClicked(columna);
    EXPECT_EQ(negritas(grid), QLatin1String(esperado)) << grid->objectName().toStdString() << " " << columna;
  }
}

// The grids' columns in their order, the machines' hours and hint, the
// records' menu ending with "Cerrar", and the lower panel held at 290 on
// "Importes" and from 275 on the other pages.
TEST_F(InformeHistoManttoEquiTest, TheGridsColumnsMenuAndLowerPanel) {
  app::shell::TFiltroEquipos en_uso;
  en_uso.Estado = 0;
  en_uso.SEstado = QStringLiteral("En uso");
  // Saved before the window is built, which must pick it up on opening; the grid's hint below
  // shows its text.
  GuardarFiltroHistoEquipos(ini_, en_uso);
  // Finds the code of R1's line in a table. If there is none, at(0) throws instead of reading past
  // the end.
  const auto linea_r1 = [this](const char* tabla) {
    return std::stoi(Textos(tabla, "CODIGO", "Where Cod_Mantto = " + Cod(r1_)).at(0));
  };
  // Labour and external work get a note and parts does not, so the notes check can tell the three
  // boxes apart and expects the middle one empty.
  Cambiar("HistoHorRepMttoEqui", linea_r1("HistoHorRepMttoEqui"), {{"NOTAS", "Cambio de aceite"}});
  Cambiar("HistoRepExtManttoEqui", linea_r1("HistoRepExtManttoEqui"), {{"TRABAJO", "Bomba reparada"}});
  TFormHistoManttoEqui w(ctx(), ini_);
  w.resize(1300, 700);
  w.show();
  const auto titulos = [](QTableWidget* g) {
    QStringList t;
    for (int c = 0; c < g->columnCount(); ++c) t << g->horizontalHeaderItem(c)->text();
    return t;
  };
  EXPECT_EQ(titulos(w.GridHistoEqui), (QStringList{"Matrícula Equipo", "Código Equipo", "Equipo", "Horas Trabajo",
                                                   "Matrícula Vehículo"}));
  EXPECT_EQ(titulos(w.GridHistoManttoEqui), (QStringList{"Fecha", "Horas", "Taller", "Factura"}));
  // Each title whole: the panel scrolls rather than clip the last one.
  const QHeaderView* cabecera = w.GridHistoEqui->horizontalHeader();
  // Each section needs the width of its title plus 4 pixels.
  for (int c = 0; c < w.GridHistoEqui->columnCount(); ++c)
    EXPECT_GE(cabecera->sectionSize(c),
              cabecera->fontMetrics().horizontalAdvance(w.GridHistoEqui->horizontalHeaderItem(c)->text()) + 4)
        << c;
  ASSERT_EQ(w.GridHistoEqui->rowCount(), 2);
  EXPECT_EQ(w.GridHistoEqui->item(0, 3)->text(), QStringLiteral("1.250,00"));
  EXPECT_EQ(w.GridHistoEqui->item(1, 2)->text(), QStringLiteral("GRUPO"));
  // The lines of the hint are separated by a carriage return, character 13, and the comparison is
  // exact.
  EXPECT_EQ(w.GridHistoEqui->toolTip(), "Filtro aplicado:" + QString(QChar(13)) + "Estado: En uso");
  w.GridHistoEqui->setCurrentCell(0, 0);
  ASSERT_EQ(w.GridHistoManttoEqui->rowCount(), 2);
  const QStringList r1{w.GridHistoManttoEqui->item(0, 0)->text(), w.GridHistoManttoEqui->item(0, 1)->text(),
                       w.GridHistoManttoEqui->item(0, 2)->text(), w.GridHistoManttoEqui->item(0, 3)->text()};
  EXPECT_EQ(r1, (QStringList{"10/01/2025", "900,00", "TALLER NORTE", "FAC-2025-000123"}));
  // The records' menu: the drop-down buttons' entries as submenus, the
  // other buttons, "Cerrar" last.
  EXPECT_EQ(w.findChild<QLabel*>("LblDatosEqui")->text(),
            QStringLiteral(" Matrícula: E-0100,  Código: E-0100,  Horas: 1.250,00"));
  // The navigators over the machines and the records.
  const auto pulsar = [&w](const char* navegador, const char* boton) {
    for (auto* b : w.findChild<QWidget*>(navegador)->findChildren<QToolButton*>())
      if (b->text() == QLatin1String(boton)) b->click();
  };
  // DBNavigator1 moves over the machines and DBNavigator over the current machine's records. The
  // label must follow to E-0200, and the return to the first machine restores R1 and R2 for the
  // checks below.
  pulsar("DBNavigator1", ">");
  EXPECT_EQ(w.GridHistoEqui->currentRow(), 1);
  EXPECT_EQ(w.findChild<QLabel*>("LblDatosEqui")->text(),
            QStringLiteral(" Matrícula: E-0200,  Código: E-0200,  Horas: 500,00"));
  pulsar("DBNavigator1", "|<");
  pulsar("DBNavigator", "|<");
  EXPECT_EQ(w.GridHistoManttoEqui->currentRow(), 0);
  // The page's own idea of the current record has to agree with the row selected in the grid.
  EXPECT_EQ(w.Pagina().RegistroActual()->CodMantto, r1_);
  // Under each line grid its current line's notes.
  const QStringList notas_lineas{w.NotasLineas[0]->toPlainText(), w.NotasLineas[1]->toPlainText(),
                                 w.NotasLineas[2]->toPlainText()};
  EXPECT_EQ(notas_lineas, (QStringList{"Cambio de aceite", "", "Bomba reparada"}));
  pulsar("DBNavigator", ">|");  // R2: no external work
  // The note of the previous record must be cleared when the new one has no line to supply it.
  EXPECT_EQ(w.NotasLineas[2]->toPlainText(), QString());

  // The menu's entries are the grid's own actions. Their order is checked below and then relied
  // on, as menu[1] is taken to be "Imprimir".
  const QList<QAction*> menu = w.GridHistoManttoEqui->actions();
  QStringList textos_menu;
  for (const QAction* a : menu) {
    QString t = a->text();
    // An entry with a submenu is written together with its children, joined by " / ", so one
    // comparison covers both levels.
    if (a->menu() != nullptr)
      for (const QAction* sub : a->menu()->actions()) t += " / " + sub->text();
    textos_menu << t;
  }
  EXPECT_EQ(textos_menu, (QStringList{"Eliminar / Registro Seleccionado / Registros del Equipo Seleccionado / Todos los "
                                      "Registros",
                                      "Imprimir / Equipo Seleccionado / Todos los Equipos", "Filtro", "Eliminar Filtro",
                                      "Visualizar Datos", "Ocultar/Visualizar Columnas", "Cerrar"}));
  ASSERT_FALSE(menu.isEmpty());
  EXPECT_TRUE(menu.back()->isEnabled());
  int paginas_informe = 0;
  w.Previsualizar = [&](const platform::report::PreparedReport& informe) { paginas_informe = informe.PageCount(); };
  menu[1]->menu()->actions()[0]->trigger();  // Imprimir / Equipo Seleccionado
  EXPECT_GT(paginas_informe, 0);

  auto* paginas = w.findChild<QTabWidget*>("PcHistoManttoEqui");
  ASSERT_NE(paginas, nullptr);
  // The panel's range before the test changes page; each page then raises the minimum within the
  // maximum of 290.
  EXPECT_EQ(paginas->minimumHeight(), 250);
  EXPECT_EQ(paginas->maximumHeight(), 290);
  struct CasoPaginaHistoMantto {
    int pagina, minimo;
  };
  // Page 3 is "Importes", where minimum and maximum meet at 290 and the height is fixed. Moving on
  // to page 1 checks that the panel shrinks again, to 275.
  for (const CasoPaginaHistoMantto& c : {CasoPaginaHistoMantto{3, 290}, CasoPaginaHistoMantto{1, 275}}) {
    paginas->setCurrentIndex(c.pagina);
    // Lets the pending layout take effect; without it height() could still give the size of the
    // previous page.
    QApplication::processEvents();
    EXPECT_EQ(paginas->minimumHeight(), c.minimo) << c.pagina;
    EXPECT_EQ(paginas->height(), c.minimo) << c.pagina;
  }
  // The next opening keeps the page: "Importes" again holds the panel at 290.
  paginas->setCurrentIndex(3);
  // Opened while the first window is still alive, so the page has to be stored when it changes and
  // not only when the window closes.
  TFormHistoManttoEqui otra(ctx(), ini_);
  otra.resize(1300, 700);
  otra.show();
  QApplication::processEvents();
  EXPECT_EQ(otra.findChild<QTabWidget*>("PcHistoManttoEqui")->minimumHeight(), 290);
  EXPECT_EQ(otra.findChild<QTabWidget*>("PcHistoManttoEqui")->height(), 290);
}

// Both column choosers of the screen, opened from the equipment module
// (its code, not the page's, is the program's current module): the records'
// on their designed page, the machines' on the machines' page; what they
// hide stays hidden at the next opening.
TEST_F(InformeHistoManttoEquiTest, TheColumnChoosersHideAColumnOfEachGrid) {
  estado().ModuloActual = 25;
  // Set to a known page so that the end of the test can check that the choosers left it as it was.
  estado().PantallaEquiActual = kPaginaManttoEqui;
  QStringList grupos;
  // Builds the handler for one chooser: it unticks the column with this title, accepts, and
  // returns the dialog's own result. The group's title is noted to show which grid the chooser was
  // opened for.
  const auto ocultar = [&grupos](const char* titulo) {
    return [&grupos, titulo](common::tFormBase& v) {
      auto* c = dynamic_cast<app::gridconfig::TFormConfiguracionGrid*>(&v);
      EXPECT_NE(c, nullptr) << v.objectName().toStdString();
      // EXPECT does not stop the function, so these null checks are what keeps a wrong window or a
      // missing box from being dereferenced.
      if (c == nullptr) return static_cast<int>(QDialog::Rejected);
      QCheckBox* casilla = c->Casilla(QString::fromUtf8(titulo));
      EXPECT_NE(casilla, nullptr) << titulo;
      grupos << c->findChild<QGroupBox*>()->title();
      if (casilla != nullptr) casilla->click();
      c->findChild<QPushButton*>("BtnAceptar")->click();
      return c->result();
    };
  };
  {
    // The inner scope destroys this window before the next one is built, so the columns hidden
    // there can only come from what was stored.
    TFormHistoManttoEqui w(ctx(), ini_);
    w.show();
    {
      // Each handler lives in its own block, so the one for "Factura" is gone before the one for
      // "Equipo" takes over.
      common::TModalesSimulados modales(ocultar("Factura"));
      w.findChild<QToolButton*>("AccionOcultarColumnas")->click();
    }
    {
      common::TModalesSimulados modales(ocultar("Equipo"));
      w.findChild<QToolButton*>("AccionOcultarColumnasHistoEqui")->click();
    }
    // The titles are compared exactly, including their surrounding spaces, and in the order the
    // choosers were opened.
    EXPECT_EQ(grupos, (QStringList{" Histo Mantto. Equi. ", " Equipos  "}));
    // Index 3 is "Factura" among the records, and index 2 is "Equipo" among the machines. Column 4
    // is checked to show that the choice did not spill over to another column.
    EXPECT_TRUE(w.GridHistoManttoEqui->isColumnHidden(3));
    EXPECT_TRUE(w.GridHistoEqui->isColumnHidden(2));
    EXPECT_FALSE(w.GridHistoEqui->isColumnHidden(4));
  }
  // The machines' chooser works for a different page, yet the current page must be the same
  // afterwards.
  EXPECT_EQ(estado().PantallaEquiActual, kPaginaManttoEqui);
  TFormHistoManttoEqui otra(ctx(), ini_);
  otra.show();
  EXPECT_TRUE(otra.GridHistoManttoEqui->isColumnHidden(3));
  EXPECT_TRUE(otra.GridHistoEqui->isColumnHidden(2));
}

// Stands for the main window holding the archived machines' filter actions.
class TPrincipalHistoManttoEquiSimulada : public common::tFormBase {
 public:
  // The names are the keys by which the actions are looked up, and the texts are what the
  // machines' menu shows.
  TPrincipalHistoManttoEquiSimulada() {
    Acciones().Add({"AccionFiltroHistoEquipos", "Filtrar Histórico de Equipos"});
    Acciones().Add({"AccionEliminarFiltroHistoEquipos", "Eliminar Filtro del Histórico de Equipos"});
  }
};

TEST_F(InformeHistoManttoEquiTest, TheMachinesMenuOffersTheMainWindowsFilterAndListsAgainAfterIt) {
  // Declared before the screen so that it is destroyed after it, as the screen is given a pointer
  // to it.
  TPrincipalHistoManttoEquiSimulada principal;
  TFormHistoManttoEqui w(ctx(), ini_, &principal);
  w.show();
  QStringList textos;
  for (const QAction* a : w.GridHistoEqui->actions()) textos << (a->isSeparator() ? QStringLiteral("-") : a->text());
  EXPECT_EQ(textos, (QStringList{"Eliminar registro", "Buscar", "Buscar Siguiente", "-", "Filtrar Histórico de Equipos",
                                 "Eliminar Filtro del Histórico de Equipos", "-", "Ocultar/Visualizar Columnas"}));
  ASSERT_EQ(w.GridHistoEqui->rowCount(), 2);
  // Added behind the screen's back: the grid still has two rows until something makes it list
  // again.
  Insertar("HistoEquipos", {{"COD_EQUI", 999}, {"MATRI_EQUI", "E-0999"}});
  // The simulated window attaches no work to this action, so the third row can only appear because
  // the screen itself reacts to the trigger.
  principal.Acciones().Find(QStringLiteral("AccionEliminarFiltroHistoEquipos"))->trigger();
  EXPECT_EQ(w.GridHistoEqui->rowCount(), 3);
}

}  // namespace
}  // namespace equipos::testing
