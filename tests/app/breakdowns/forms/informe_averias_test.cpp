// The breakdown reports: the list's staging (criteria, group rows of the
// vehicle only), the workshop form's footers and its PDF, the work orders
// and the history report.
#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/breakdowns/historico_averias.h"
#include "app/breakdowns/informe_averias.h"
#include "app/breakdowns/lista_averias.h"
#include "tests/app/breakdowns/averias_fixture.h"
#include "tests/platform/report_test_support.h"

namespace averias::testing {
namespace {

// The reports are tested in two steps: a Preparar call stages rows in the local ListaAverias
// table, then a report function builds pages and footers from them. Amounts are checked in the
// footers' data and, in some tests, again in the text of the exported PDF.
class InformeAveriasTest : public AveriasTest {
 protected:
  // The Done-when pair: the example closed after 3 days and another
  // vehicle's breakdown of the same workshop, 2 days, 2 h x 25,00 (21 %).
  void DosAverias() {
    b1_ = Ejemplo();
    ASSERT_TRUE(Cerrar(b1_, QDate(2026, 3, 4)));
    v2_ = Vehiculo("9999-ZZZ", 50000);
    TEditorAverias ed(ctx(), 1, v2_);
    ed.Mostrar();
    ed.Datos.FechaInicio = QDate(2026, 3, 5);
    // 5 to 7 March gives the 2 days that the vehicle's footer must show.
    ed.Datos.FechaFin = QDate(2026, 3, 7);
    ed.ElegirTaller(taller_);
    // 2 h x 25,00 = 50,00, and with 21 % tax 60,50: the total expected of this vehicle throughout.
    ManoObra(ed, 2, 25, 0, 0, iva21_);
    ASSERT_TRUE(ed.Aceptar());
    // The code is read after Aceptar has stored the breakdown; tests use b2_ to find its rows.
    b2_ = ed.Averia();
  }
  // Stages with default vehicle criteria, so only the breakdown criteria narrow the list. Returns
  // the number of breakdowns staged, 0 when none fits.
  int Preparar(const TCriteriosListaAverias& c) {
    app::lists::TProgreso progreso;
    return PrepararListaAverias(ctx(), c, app::lists::TCriteriosVehiculos{}, progreso);
  }
  // Keeps the order of the report's footers, so index 0 is the first footer of that level. A level
  // without footers gives an empty vector, which is why callers check the size or use at().
  static std::vector<double> Importes(const TInformeAverias& i, TPieAverias::TNivel nivel) {
    std::vector<double> r;
    for (const TPieAverias& p : i.Pies) {
      if (p.Nivel == nivel) r.push_back(p.Importe);
    }
    return r;
  }
  // Writes into the fixture's folder and reads the text back. A failed export is recorded with its
  // error but does not stop the test here.
  QString Pdf(const platform::report::PreparedReport& paginas, const char* nombre) {
    const QString pdf = QDir(carpeta_.c_str()).filePath(QString::fromLatin1(nombre));
    QString error;
    EXPECT_TRUE(paginas.ExportPdf(pdf, &error)) << error.toStdString();
    return report_test::PdfText(pdf);
  }
  // All 0 until DosAverias fills them, so a test must call it before using them.
  int b1_ = 0, b2_ = 0, v2_ = 0;
};

TEST_F(InformeAveriasTest, WorkshopFormTotalsEachVehicleItsWorkshopAndTheReport) {
  DosAverias();
  TCriteriosListaAverias c;
  // State 2 takes breakdowns in any state; 0 would keep only those still in the workshop, and both
  // of these have left it.
  c.Estado = 2;
  ASSERT_EQ(Preparar(c), 2);
  // The first row's group text is its group rows' names.
  EXPECT_EQ(Textos("ListaAverias", "S_GRUPO_AVERIAS", Donde("Cod_Averia", b1_), calc::TBase::Local),
            std::vector<std::string>{"MOTOR"});
  const TInformeAverias i = InformeAverias(ctx(), TFormaInformeAverias::Taller, QStringLiteral("Ordenado por Taller"));
  const std::vector<double> vehiculos = Importes(i, TPieAverias::TNivel::Vehiculo);
  ASSERT_EQ(vehiculos.size(), 2u);
  EXPECT_NEAR(vehiculos[0], 749.98, 1e-6);
  EXPECT_NEAR(vehiculos[1], 60.50, 1e-6);
  std::vector<int> dias;
  for (const TPieAverias& p : i.Pies) {
    if (p.Nivel == TPieAverias::TNivel::Vehiculo) dias.push_back(p.Dias);
  }
  // Days are not carried from one vehicle to the next: a counter left running would give 3 and 5.
  EXPECT_EQ(dias, (std::vector<int>{3, 2}));  // each vehicle its own days
  const std::vector<double> taller = Importes(i, TPieAverias::TNivel::Segundo);
  // Both breakdowns went to the same workshop, so its footer prints once, after the two vehicles.
  ASSERT_EQ(taller.size(), 1u);
  EXPECT_NEAR(taller[0], 245.63, 1e-6);  // labour and parts only
  const std::vector<double> total = Importes(i, TPieAverias::TNivel::Informe);
  ASSERT_EQ(total.size(), 1u);
  // 749,98 + 60,50 = 810,48, the sum of the vehicle footers and not of the workshop's.
  EXPECT_NEAR(total[0], 810.48, 1e-6);
  // Fails rather than skips where the tool is missing, so the PDF checks cannot be passed over
  // unnoticed.
  ASSERT_TRUE(report_test::HavePdfToText()) << "pdftotext is not installed";
  const QString texto = Pdf(i.Paginas, "taller.pdf");
  // The same amounts as above, now as printed, with a decimal comma.
  for (const char* t : {"Listado de Averías Ordenado por Taller", "Total Vehículo:", "749,98", "60,50",
                        "Total Taller", "245,63", "Importe Total:", "810,48", "HORAS DE TRABAJO",
                        "MATERIALES EMPLEADOS", "TRABAJOS EXTERNOS", "TALLER NORTE"}) {
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
  }
}

TEST_F(InformeAveriasTest, CriteriaChooseTheBreakdownsAndGroupRowsAreTheVehiclesOwn) {
  DosAverias();
  // An equipment's group row of the second breakdown's number does not make
  // it a MOTOR breakdown.
  Insertar("GrupoAveriaRealizada", {{"COD_EQUIPO", 7}, {"COD_AVERIA", b2_}, {"GRUPO_AVERIA", motor_},
                                    {"S_GRUPO_AVERIA", "MOTOR"}});
  // One criterion and the breakdowns it must leave staged; nombre tells which case failed.
  struct TCaso {
    const char* nombre;
    TCriteriosListaAverias c;
    std::vector<int> averias;
  };
  TCriteriosListaAverias todas;
  todas.Estado = 2;
  // This and the next criteria start from todas and change one field, so a wrong list points to
  // that field.
  TCriteriosListaAverias grupo = todas;
  grupo.Grupo = motor_;
  TCriteriosListaAverias desde = todas;
  desde.Desde = QDate(2026, 3, 2);  // on the entry date: the first starts before
  TCriteriosListaAverias enTaller = todas;
  enTaller.Estado = 0;
  TCriteriosListaAverias otroTaller = todas;
  // A workshop code that neither breakdown carries.
  otroTaller.Taller = taller_ + 100;
  const TCaso casos[] = {{"all", todas, {b1_, b2_}},
                         {"group", grupo, {b1_}},
                         {"from", desde, {b2_}},
                         {"in the workshop", enTaller, {}},
                         {"another workshop", otroTaller, {}}};
  for (const TCaso& caso : casos) {
    // Each call has to replace the rows of the case before: "group" stages b1_, and "from" must
    // then find b2_ alone.
    Preparar(caso.c);
    std::vector<int> listadas;
    for (const std::string& t : Textos("ListaAverias", "COD_AVERIA", "", calc::TBase::Local)) {
      listadas.push_back(std::stoi(t));
    }
    // Staging order does not matter here. The expected lists are written b1_, b2_, which is
    // ascending because b1_ is entered first.
    std::sort(listadas.begin(), listadas.end());
    EXPECT_EQ(listadas, caso.averias) << caso.nombre;
  }
  // The dialog: nothing staged says so.
  common::TRespuestasSimuladas respuestas;
  TFiltroListaAverias dialogo(ctx());
  dialogo.Mostrar();
  // Accept stays disabled until a choice of vehicles is made.
  EXPECT_FALSE(dialogo.AceptarHabilitado());
  dialogo.ElegirVehiculos(0);
  // Nothing is in the workshop, so this state stages no rows and leads to the message instead of a
  // report.
  dialogo.ElegirEstado(0);
  app::lists::TProgreso progreso;
  EXPECT_EQ(dialogo.Aceptar(v_, progreso), TFiltroListaAverias::TResultado::SinDatos);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, QStringLiteral("No existen datos para confeccionar informe"));
  dialogo.ElegirEstado(2);
  EXPECT_EQ(dialogo.Aceptar(v_, progreso), TFiltroListaAverias::TResultado::Informe);
  // One row although state 2 fits both breakdowns: option 0 limits the list to the vehicle given
  // to Aceptar, here v_.
  EXPECT_EQ(Contar("ListaAverias", "", calc::TBase::Local), 1);
}

TEST_F(InformeAveriasTest, EquipmentBreakdownsFollowTheirVehicleWithTheirOwnLinesAndGroups) {
  DosAverias();
  // The equipment hangs from v_ through MATRI_VEHI but has a plate of its own, GRUA-7, by which
  // the list must show it.
  const int equipo = Insertar("Equipos1", {{"MATRI_VEHI", v_}, {"COD_EQUIPO", "EQ-7"}, {"MATRI_EQUI", "GRUA-7"},
                                           {"S_TIPO_EQUI", "GRUA"}, {"S_EMPRESA", "TRANSPORTES SUR"}});
  const int ae = Insertar("AveriasEqui", {{"COD_EQUIPO", equipo}, {"FECHAINICIO", Dia(2026, 3, 2)},
                                          {"S_EMPRESA", "TRANSPORTES SUR"}, {"TALLER", taller_},
                                          {"S_TALLER", "TALLER NORTE"}, {"REPARACION", "CABLE"}});
  // 40,00 plus 21 % is 48,40. It is the equipment's only line with an amount, so it is also its
  // whole total.
  Insertar("HorRepAverEqui", {{"COD_AVERIA", ae}, {"COD_EQUIPO", equipo}, {"HORAS_TRABAJO", 2.0},
                              {"IMPORTE", 40.0}, {"TOTAL", 48.4}});
  // The equipment's own group row, and a vehicle row of the same number
  // that is not its.
  Insertar("GrupoAveriaRealizada", {{"COD_EQUIPO", equipo}, {"COD_AVERIA", ae}, {"GRUPO_AVERIA", frenos_},
                                    {"S_GRUPO_AVERIA", "FRENOS"}});
  // Vehicle and equipment breakdowns are numbered in separate tables, so a number alone does not
  // say whose a group row is; the vehicle or equipment column must match too.
  Insertar("GrupoAveriaRealizada", {{"MATRICULA", v2_}, {"COD_AVERIA", ae}, {"GRUPO_AVERIA", motor_},
                                    {"S_GRUPO_AVERIA", "MOTOR"}});
  TCriteriosListaAverias c;
  c.Estado = 0;  // no vehicle breakdown is in the workshop; equipment states are not filtered
  c.ConEquipos = true;
  ASSERT_EQ(Preparar(c), 1);
  EXPECT_EQ(Textos("ListaAverias", "S_MATRICULA", "", calc::TBase::Local), std::vector<std::string>{"GRUA-7"});
  EXPECT_EQ(Textos("ListaAverias", "S_GRUPO_AVERIAS", "", calc::TBase::Local), std::vector<std::string>{"FRENOS"});
  c.Grupo = motor_;  // the vehicle's MOTOR row of that number does not count
  EXPECT_EQ(Preparar(c), 0);
  c.Grupo = 0;
  c.Estado = 2;
  // The two vehicle breakdowns plus the equipment's one.
  ASSERT_EQ(Preparar(c), 3);
  const TInformeAverias i = InformeAverias(ctx(), TFormaInformeAverias::Fecha, QStringLiteral("Ordenado por Fecha"));
  // Stays at -1 if no footer carries GRUA-7, so a missing footer fails the check below as surely
  // as a wrong amount.
  double equipoTotal = -1;
  for (const TPieAverias& p : i.Pies) {
    if (p.Nivel == TPieAverias::TNivel::Vehiculo && p.Clave == "GRUA-7") equipoTotal = p.Importe;
  }
  EXPECT_NEAR(equipoTotal, 48.4, 1e-9);
  // 810,48 + 48,40 = 858,88: the equipment adds to the report's total.
  EXPECT_NEAR(Importes(i, TPieAverias::TNivel::Informe).at(0), 810.48 + 48.4, 1e-6);
}

TEST_F(InformeAveriasTest, EveryFormPrintsTheSameVehicleTotals) {
  DosAverias();
  TCriteriosListaAverias c;
  c.Estado = 2;
  // Staged once for all the forms, so each of them reads the same rows and must reach the same
  // totals.
  Preparar(c);
  // Runs over the program's own table of orders, so a form added there is checked here as well.
  for (const TOrdenListaAverias& o : OrdenesListaAverias()) {
    const TInformeAverias i = InformeAverias(ctx(), o.forma, QString::fromUtf8(o.titulo));
    // The sum does not depend on the order in which a form prints its vehicles.
    double suma = 0;
    for (double v : Importes(i, TPieAverias::TNivel::Vehiculo)) suma += v;
    EXPECT_NEAR(suma, 810.48, 1e-6) << o.indice;
    // A printed company footer: its four amounts are not zero.
    const std::vector<double> empresas = Importes(i, TPieAverias::TNivel::Empresa);
    // Both breakdowns fall under one company footer, which therefore equals the whole report.
    ASSERT_EQ(empresas.size(), 1u) << o.indice;
    EXPECT_NEAR(empresas[0], 810.48, 1e-6) << o.indice;
  }
}

TEST_F(InformeAveriasTest, WorkOrdersPrintTheOneBreakdown) {
  DosAverias();
  ASSERT_TRUE(PrepararParteAveria(ctx(), b1_));
  ASSERT_TRUE(PrepararParteAveria(ctx(), b1_));  // twice: still one row
  EXPECT_EQ(Contar("ListaAverias", "", calc::TBase::Local), 1);
  // A code that no breakdown has: nothing can be staged, and the call says so by returning false.
  EXPECT_FALSE(PrepararParteAveria(ctx(), b2_ + 100));
  // Staged again after the failed call, so the two sheets below do not depend on what that call
  // left in the table.
  ASSERT_TRUE(PrepararParteAveria(ctx(), b1_));
  ASSERT_TRUE(report_test::HavePdfToText()) << "pdftotext is not installed";
  const QString uno = Pdf(ParteAveria(ctx(), 1), "parte1.pdf");
  for (const char* t : {"Parte de trabajo", "HOJA DE TRABAJO Nº:", "PED-2026-0001-A", "1234-ABC", "HORAS DE TRABAJO",
                        "MATERIALES", "REFERENCIA"}) {
    EXPECT_TRUE(uno.contains(QString::fromUtf8(t))) << t << "\n" << uno.toStdString();
  }
  // The second sheet is built from the same staged breakdown as the first; only the sheet number
  // changes.
  const QString dos = Pdf(ParteAveria(ctx(), 2), "parte2.pdf");
  for (const char* t : {"ENTRADA:", "SALIDA:", "MATERIALES UTILIZADOS EN LA REPARACION", "ENCARGADO:"}) {
    EXPECT_TRUE(dos.contains(QString::fromUtf8(t))) << t << "\n" << dos.toStdString();
  }
  EXPECT_FALSE(dos.contains(QStringLiteral("REPARACION:")));  // no repair text
}

TEST_F(InformeAveriasTest, HistoryReportReadsTheArchivedBreakdownAndItsLines) {
  DosAverias();
  TCriteriosHisto todos;
  todos.Seleccion = 1;
  // Vehicle 0 with selection 1 archives the closed breakdowns of every vehicle, which gives the 2
  // checked next.
  PasarAveriasHistorico(ctx(), 0, todos);
  ASSERT_EQ(Contar("HistoAverias"), 2);
  app::lists::TProgreso progreso;
  TCriteriosListaHistoAverias c;
  c.Vehiculo = v_;
  c.SoloUno = true;
  ASSERT_EQ(PrepararListaHistoAverias(ctx(), c, progreso), 1);
  TInformeAverias i = InformeHistoAverias(ctx());
  const std::vector<double> vehiculos = Importes(i, TPieAverias::TNivel::Vehiculo);
  ASSERT_EQ(vehiculos.size(), 1u);
  // The same total as in the live report: archiving keeps the amounts of the breakdown's lines.
  EXPECT_NEAR(vehiculos[0], 749.98, 1e-6);
  // Every archived vehicle, then a group criterion.
  c.SoloUno = false;
  // Vehiculo still holds v_; with SoloUno off it no longer limits the list.
  EXPECT_EQ(PrepararListaHistoAverias(ctx(), c, progreso), 2);
  c.Grupo = motor_;
  // Only the first breakdown is of MOTOR, so its group row must have gone to history with it.
  EXPECT_EQ(PrepararListaHistoAverias(ctx(), c, progreso), 1);
  // Stages a single archived breakdown by vehicle and code, replacing the list above, so the
  // report's total falls to its 60,50.
  ASSERT_TRUE(PrepararHistoAveriaSeleccionada(ctx(), v2_, b2_));
  i = InformeHistoAverias(ctx());
  ASSERT_EQ(Importes(i, TPieAverias::TNivel::Informe).size(), 1u);
  EXPECT_NEAR(Importes(i, TPieAverias::TNivel::Informe)[0], 60.50, 1e-6);
  ASSERT_TRUE(report_test::HavePdfToText()) << "pdftotext is not installed";
  const QString texto = Pdf(i.Paginas, "historico.pdf");
  for (const char* t : {"Listado de Averías", "9999-ZZZ", "60,50", "Total Avería:"}) {
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
  }
}

// Each breakdown's lines print in their table's order whatever the order
// in which they were entered: labour by date, external work by its date in,
// lines of one date as entered; the live parts lines as entered, the
// archived ones by date. Per report, one breakdown gets a line dated
// 20/03/2026 entered first, then two of 10/03/2026.
TEST_F(InformeAveriasTest, EachBreakdownsLinesPrintInTheirTablesOrder) {
  DosAverias();
  // One report to check: the tables that feed its three blocks, and whether its parts lines go by
  // date or as entered.
  struct TCaso {
    const char* nombre;
    bool historico;
    const char *manoObra, *materiales, *externos;
    bool materialesPorFecha;
  };
  const TCaso casos[] = {{"live list", false, "HorasRepAver", "RepuAverias", "RepExterna", false},
                         {"history", true, "HistoHorRepAver", "HistoRepuAver", "HistoRepExterna", true}};
  // The live case must run first: the history case archives both breakdowns, and the live list
  // would then find nothing to stage.
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    // The live list prints the second breakdown, the history the first.
    const int averia = caso.historico ? b1_ : b2_, vehiculo = caso.historico ? v_ : v2_;
    if (caso.historico) {
      TCriteriosHisto todos;
      todos.Seleccion = 1;
      PasarAveriasHistorico(ctx(), 0, todos);
    }
    // Writes straight into the table, so the order of the calls is the order of entry. campo is
    // the column whose text is printed, and fecha the column with the line's date.
    const auto linea = [&](const char* tabla, const char* campo, const char* nombre, const char* fecha,
                           const QDate& dia) {
      Insertar(tabla, {{"MATRICULA", vehiculo}, {"COD_AVERIA", averia}, {campo, nombre}, {fecha, calc::DiaMotor(dia)}});
    };
    // TARDE is entered first with the later date, so entry order and date order differ. The two
    // ANTES share a date and show how ties are kept.
    for (const auto& [nombre, dia] : {std::pair{"TARDE", QDate(2026, 3, 20)}, std::pair{"ANTES 1", QDate(2026, 3, 10)},
                                      std::pair{"ANTES 2", QDate(2026, 3, 10)}}) {
      // The temporary string lives until the call ends, so the pointer from c_str() is good for
      // the whole of linea.
      linea(caso.manoObra, "S_OPERARIO", (std::string("OPERARIO ") + nombre).c_str(), "FECHA", dia);
      linea(caso.materiales, "REPUESTOS", (std::string("PIEZA ") + nombre).c_str(), "FECHA", dia);
      linea(caso.externos, "S_TALLER", (std::string("TALLER ") + nombre).c_str(), "FECHA_INI", dia);
    }
    TInformeAverias i;
    if (caso.historico) {
      app::lists::TProgreso progreso;
      TCriteriosListaHistoAverias c;
      c.Vehiculo = v_;
      c.SoloUno = true;
      ASSERT_EQ(PrepararListaHistoAverias(ctx(), c, progreso), 1);
      i = InformeHistoAverias(ctx());
    } else {
      TCriteriosListaAverias c;
      c.Estado = 2;
      ASSERT_EQ(Preparar(c), 2);
      i = InformeAverias(ctx(), TFormaInformeAverias::Fecha, QStringLiteral("Ordenado por Fecha"));
    }
    // All the printed texts in page order, so that a text's index tells what prints before what.
    QStringList textos;
    for (const auto& pagina : i.Paginas.pages)
      for (const auto& item : pagina.items) textos << i.Paginas.ItemText(item);
    // Checks that prefix plus name appear in the given order. indexOf compares whole items, so
    // "TALLER NORTE" is never taken for one of the added lines.
    const auto comprobar = [&textos](const char* prefijo, const std::vector<const char*>& orden) {
      qsizetype antes = -1;
      for (const char* nombre : orden) {
        const QString t = QString::fromUtf8(prefijo) + QString::fromUtf8(nombre);
        const qsizetype en = textos.indexOf(t);
        // A missing text gives -1, which is not above the starting -1, so it fails too and does
        // not pass as first.
        EXPECT_GT(en, antes) << t.toStdString() << "\n" << textos.join('|').toStdString();
        // Keeps the furthest position after a failure: with texts at 40, missing, 30, the last one
        // is still compared with 40.
        antes = std::max(antes, en);
      }
    };
    const std::vector<const char*> porFecha = {"ANTES 1", "ANTES 2", "TARDE"};
    comprobar("OPERARIO ", porFecha);
    // For the live list the expected order is that of entry, TARDE first, though its date is the
    // latest.
    comprobar("PIEZA ", caso.materialesPorFecha ? porFecha : std::vector<const char*>{"TARDE", "ANTES 1", "ANTES 2"});
    comprobar("TALLER ", porFecha);
  }
}

}  // namespace
}  // namespace averias::testing
