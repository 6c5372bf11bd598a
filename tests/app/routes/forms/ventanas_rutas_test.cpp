// The routes page and the sheet editor offscreen: the page lists the
// vehicle's sheets with the selected sheet's lines and total; the editor,
// driven through its controls and line dialogs, saves a sheet; Cancel asks
// and undoes; the page's actions are disabled when there is no sheet.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QHeaderView>
#include <QTabWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "app/catalogues/forms/form_catalogo.h"
#include "app/catalogues/forms/form_ed_catalogo.h"
#include "app/catalogues/lista_catalogo.h"
#include "app/routes/catalogos_ruta.h"
#include "app/routes/historico_rutas.h"
#include "app/routes/forms/form_ed_ruta.h"
#include "app/routes/forms/form_filtro_rutas.h"
#include "app/routes/forms/form_filtro_lista_rutas.h"
#include "app/routes/forms/form_histo_rutas.h"
#include "app/routes/forms/form_lineas_ruta.h"
#include "app/routes/forms/form_rutas.h"
#include "common/buscar_texto.h"
#include "platform/grid/db_grid.h"
#include "common/form_base.h"
#include "common/mensajes.h"
#include "tests/app/routes/rutas_fixture.h"
#include "platform/ini_file.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "tests/platform/report_test_support.h"

namespace routes::testing {
namespace {

// Fixture for driving the route windows without a user. Each test stores vehicles, sheets and
// lines through the helpers of RutasTest, opens a page, history or editor on them, and then checks
// both the widgets and the database tables. Modal windows and message boxes are answered by
// simulator objects that work while they are in scope, so a handler has to exist before the click
// or call that opens its dialog. Windows of one test share a single Config.ini, which is how
// filters, order and tab pass from one window to the next.
class VentanasRutasTest : public RutasTest {
 protected:
  // The base SetUp runs first because the session state and the database used by the next lines
  // come from it. The three rights are granted because the tests expect the add, edit and delete
  // controls to be enabled whenever there is a sheet. The vehicle starts at 245000 km, the figure
  // from which the tests number their sheets.
  void SetUp() override {
    RutasTest::SetUp();
    estado().Derechos.fCrear = estado().Derechos.fModificar = estado().Derechos.fEliminar = true;
    v_ = Vehiculo("1234-BCD", 245000, {{1, false}});
  }
  // Selects by the code stored in the item's data, not by its text or position. The ASSERTs leave
  // this helper only: after a failure the calling test goes on with the combo unchanged. It has to
  // return void for ASSERT to compile, and setCurrentIndex does not emit activated, so a caller
  // that needs that signal must emit it.
  static void ElegirRutasVentana(QComboBox* combo, int codigo) {
    ASSERT_NE(combo, nullptr);
    const int i = combo->findData(codigo);
    ASSERT_GE(i, 0) << combo->objectName().toStdString();
    combo->setCurrentIndex(i);
  }
  // The same path on each call, so a second window built in the test reads what the first one
  // saved, and a test can write a setting here for a window to pick up.
  QString IniVentanasRutas() const { return QString::fromStdString(carpeta_ + "/Config.ini"); }
  // Code of the vehicle stored by SetUp. Pages receive it through a lambda and not as a value, so
  // they ask for it when they need it.
  int v_ = 0;
};

// "Pasar Rutas al Histórico" and "Ver Histórico" from the routes page: the
// move dialog moves the sheets up to a date and stays open; the history
// screen lists the archived vehicle, its sheet and lines, sorts by a title
// and deletes the sheet.
TEST_F(VentanasRutasTest, PasoAlHistoricoYPantallaDelHistorico) {
  common::TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 0; });  // Sí
  // Two sheets on either side of the cut-off date used below: 10 January (245000 to 245100 km) and
  // 20 January (245100 to 245200 km). Moving up to 15 January must take the first and leave the
  // second.
  for (const auto& [km, dia] : {std::pair{245000, 10}, std::pair{245100, 20}}) {
    auto hoja = NuevaHoja(v_, km, km + 100, QDate(2025, 1, dia));
    hoja->AnadirItinerario(Itinerario(50));
    ASSERT_TRUE(hoja->Aceptar().hecho);
  }
  // A marker value: the history must replace it with its own page code while open and put it back
  // on closing. Both halves are checked, inside the handler and after it.
  estado().PantallaActual = 23;
  TFormRutas pagina(ctx(), IniVentanasRutas(), [this] { return v_; });
  pagina.Refrescar();
  ASSERT_EQ(pagina.GridRutas()->rowCount(), 2);
  QStringList abiertos;
  // Runs in place of each modal window and tells them apart by dynamic_cast. The checks are EXPECT
  // and not ASSERT because the lambda returns a value, and ASSERT needs a void function. Names are
  // kept in order of opening, to be compared at the end.
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    abiertos << f.objectName();
    if (auto* paso = dynamic_cast<TFormFiltroHistoRutas*>(&f)) {
      // Accept starts disabled and is available once the date and an option are set. Clicking it
      // moves one sheet, that of 10 January, while the simulated dialog still returns Rejected.
      EXPECT_FALSE(paso->BtnAceptar->isEnabled());
      paso->Controles().MeAl->setText("15/01/2025");
      paso->Opciones->button(0)->click();
      EXPECT_TRUE(paso->BtnAceptar->isEnabled());
      paso->BtnAceptar->click();
      EXPECT_EQ(paso->Movidas(), 1);
    } else if (auto* h = dynamic_cast<TFormHistoRutas*>(&f)) {
      EXPECT_EQ(estado().PantallaActual, kPaginaHistoRutas);
      EXPECT_EQ(h->windowTitle(), "Histórico de Rutas");
      EXPECT_EQ(h->GridHistoMatri()->rowCount(), 1);
      EXPECT_EQ(h->GridHistoMatri()->columnCount(), 4);
      EXPECT_EQ(h->GridHistoRutas()->rowCount(), 1);
      EXPECT_EQ(h->GridItinerarios()->rowCount(), 1);
      EXPECT_TRUE(h->LblTotal()->text().startsWith("Total Ruta: "));
    }
    return static_cast<int>(QDialog::Rejected);
  });
  pagina.findChild<QPushButton*>("BtnPasarHistoRutas")->click();
  EXPECT_EQ(Contar("HistoRutas"), 1);
  // The page lists the remaining sheet although the dialog ended as Rejected, so its refresh must
  // not depend on an accepted result.
  EXPECT_EQ(pagina.GridRutas()->rowCount(), 1);
  pagina.findChild<QPushButton*>("BtnVerHistoRutas")->click();
  EXPECT_EQ(abiertos, (QStringList{"FormFiltroHistoRutas", "TFormHistoRutas"}));
  EXPECT_EQ(estado().PantallaActual, 23) << "the page code back after the history";
  // The history screen itself: the title of the order in normal weight, the deletion.
  TFormHistoRutas h(ctx(), IniVentanasRutas());
  h.Refrescar();
  // The history's columns are not numbered like the page's: the trailer is column 10 here and
  // column 7 on the routes page, so indexes cannot be carried from one grid to the other.
  EXPECT_EQ(h.GridHistoRutas()->horizontalHeaderItem(7)->text(), QStringLiteral("Km. Inicio"));
  EXPECT_EQ(h.GridHistoRutas()->horizontalHeaderItem(10)->text(), QStringLiteral("Remolque"));
  // Emits the header's signal directly, as a click on the title would. The column that gives the
  // order loses its bold type while the others keep it, and the settings record the order by name.
  h.GridHistoRutas()->horizontalHeader()->sectionClicked(3);  // "Salida"
  EXPECT_FALSE(h.GridHistoRutas()->horizontalHeaderItem(3)->font().bold());
  EXPECT_TRUE(h.GridHistoRutas()->horizontalHeaderItem(0)->font().bold());
  EXPECT_EQ(h.Pagina().Ajustes().Orden(), "Orden_Fecha");
  EXPECT_FALSE(h.findChild<QPushButton*>("BtnEliminarFiltro")->isEnabled());
  // The sheets' pop-up menu follows the buttons; the column chooser last.
  auto* pm_filtro = h.GridHistoRutas()->findChild<QAction*>("PmBtnEliminarFiltro");
  ASSERT_NE(pm_filtro, nullptr);
  EXPECT_FALSE(pm_filtro->isEnabled());
  EXPECT_TRUE(h.GridHistoRutas()->findChild<QAction*>("PmBtnEliminar")->isEnabled());
  EXPECT_EQ(h.GridHistoRutas()->actions().back()->text(), "AccionOcultar/Visualizar Columnas");
  // "Imprimir": the list of the archived sheets, the dialog kept open.
  ASSERT_TRUE(report_test::HavePdfToText()) << "pdftotext is needed to read the report back";
  QString texto;
  {
    // This inner handler answers the print dialog in place of the outer one, and ends with its
    // block. The text is declared outside so that it outlives the handler that fills it.
    common::TModalesSimulados lista([&](common::tFormBase& f) {
      // A cast to a reference throws std::bad_cast if another window opens, so a wrong dialog
      // cannot pass unnoticed.
      auto& d = dynamic_cast<TFormFiltroListaRutas&>(f);
      // Takes the prepared report instead of showing it: it is exported to PDF and read back as
      // text, which allows checks on what is really printed.
      d.MostrarInforme = [&](const platform::report::PreparedReport& r) {
        const QString pdf = QString::fromStdString(carpeta_ + "/histo_rutas.pdf");
        QString error;
        EXPECT_TRUE(r.ExportPdf(pdf, &error)) << error.toStdString();
        texto = report_test::PdfText(pdf);
      };
      // Option 1 is the order by plate, as the heading checked below confirms.
      d.Opciones->button(1)->click();
      d.BtnAceptar->click();
      return static_cast<int>(QDialog::Rejected);
    });
    h.findChild<QPushButton*>("BtnImprimir")->click();
  }
  EXPECT_TRUE(texto.contains("Listado de Rutas ordenado por Matrícula")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("1234-BCD")) << texto.toStdString();
  // "Pasar Datos a Excel": the archived sheet only.
  const QString excel = QString::fromStdString(carpeta_ + "/histo_rutas.xlsx");
  // Replaces the file chooser, so the export goes straight to the test folder.
  h.ElegirFichero = [&] { return excel; };
  h.findChild<QPushButton*>("BtnExcel")->click();
  const platform::spreadsheet::TWorkbook libro = platform::spreadsheet::ReadWorkbook(excel);
  // One archived sheet gives two rows, with its data in row 2. Cells count from 1, so the
  // departure date is column 4 here and column 3 in the grid. The date shows that the sheet of 20
  // January, which was not archived, stays out.
  ASSERT_EQ(libro.ActiveSheet().RowCount(), 2);
  EXPECT_EQ(libro.ActiveSheet().Cell(2, 4).ToDate(), QDate(2025, 1, 10));
  // The confirmation is answered by the object created at the start of the test. The sheet's
  // itinerary lines must go with it, and with nothing left to delete the button is disabled.
  h.findChild<QPushButton*>("BtnEliminar")->click();
  EXPECT_EQ(Contar("HistoRutas"), 0);
  EXPECT_EQ(Contar("HistoItinerariosRuta"), 0);
  EXPECT_EQ(h.GridHistoRutas()->rowCount(), 0);
  EXPECT_FALSE(h.findChild<QPushButton*>("BtnEliminar")->isEnabled());
}

// Covers the same page before and after its first sheet. The empty case matters because the total
// must read 0,00 and the buttons be disabled when there is no row to take data from.
TEST_F(VentanasRutasTest, PaginaSinHojasYConUnaHoja) {
  TFormRutas pagina(ctx(), IniVentanasRutas(), [this] { return v_; });
  pagina.Refrescar();
  EXPECT_EQ(pagina.GridRutas()->rowCount(), 0);
  EXPECT_FALSE(pagina.BtnEditar()->isEnabled());
  EXPECT_FALSE(pagina.BtnEliminar()->isEnabled());
  // The two trailing spaces are part of the label's text, so the comparison includes them.
  EXPECT_EQ(pagina.LblTotal()->text(), QStringLiteral("Total Ruta: 0,00  "));

  // The figures to follow: 245400 - 245000 = 400 km travelled, 100 of income from the itinerary,
  // and 2 x 10 = 20 of expenses, which leaves a total of 80. The date is the helper's default,
  // 10/03/2026.
  auto hoja = NuevaHoja(v_, 245000, 245400);
  hoja->Datos().hora_sale = QTime(12, 30);
  hoja->AnadirItinerario(Itinerario(100));
  hoja->AnadirGasto(Gasto(TipoGasto("PEAJE"), 2, 10));
  ASSERT_TRUE(hoja->Aceptar().hecho);
  // The sheet was saved outside the page, so the page has to read the database again.
  pagina.Refrescar();
  // ASSERT and not EXPECT: item() returns null for a row that does not exist, and the checks below
  // dereference it.
  ASSERT_EQ(pagina.GridRutas()->rowCount(), 1);
  QStringList titulos;
  for (int c = 0; c < pagina.GridRutas()->columnCount(); ++c) titulos << pagina.GridRutas()->horizontalHeaderItem(c)->text();
  EXPECT_EQ(titulos, (QStringList{"Expediente", "Conductor", "Servicio", "Salida", "Hora Sale", "Llegada", "Hora Llega",
                                  "Remolque", "Recorrido", "Horas", "Ingresos", "Gastos"}));
  EXPECT_EQ(pagina.GridRutas()->item(0, 3)->text(), QStringLiteral("10/03/2026"));
  EXPECT_EQ(pagina.GridRutas()->item(0, 4)->text(), QStringLiteral("12:30"));
  EXPECT_EQ(pagina.GridRutas()->item(0, 8)->text(), QStringLiteral("400"));
  EXPECT_EQ(pagina.GridRutas()->item(0, 10)->text(), QStringLiteral("100,00"));
  ASSERT_EQ(pagina.GridItinerarios()->rowCount(), 1);
  ASSERT_EQ(pagina.GridGastos()->rowCount(), 1);
  EXPECT_EQ(pagina.GridItinerarios()->horizontalHeaderItem(2)->text(), QStringLiteral("Ruta"));
  EXPECT_EQ(pagina.GridItinerarios()->horizontalHeaderItem(8)->text(), QStringLiteral("% Aplicado"));
  EXPECT_EQ(pagina.GridItinerarios()->item(0, 7)->text(), QStringLiteral("100,00"));  // Precio
  EXPECT_EQ(pagina.GridItinerarios()->item(0, 10)->text(), QStringLiteral("100,00"));  // Total
  EXPECT_EQ(pagina.GridGastos()->horizontalHeaderItem(4)->text(), QStringLiteral("Importe"));
  EXPECT_EQ(pagina.GridGastos()->item(0, 1)->text(), QStringLiteral("PEAJE"));
  EXPECT_EQ(pagina.GridGastos()->item(0, 2)->text(), QStringLiteral("2,00"));  // Cantidad
  EXPECT_EQ(pagina.GridGastos()->item(0, 4)->text(), QStringLiteral("20,00"));  // Importe
  EXPECT_TRUE(pagina.BtnEditar()->isEnabled());
  EXPECT_EQ(pagina.LblTotal()->text(), QStringLiteral("Total Ruta: 80,00  "));
}

// One call to Anadir drives three nested windows. The page opens the sheet editor, whose two line
// buttons open the itinerary and expense dialogs, and all of them reach the same handler, which is
// re-entered while the editor's branch is still running.
TEST_F(VentanasRutasTest, EditorGuardaLaHojaConSusLineas) {
  const int t = Remolque("R-1234-BBC", 150000);
  const int peaje = TipoGasto("PEAJE");
  const int cliente = Insertar("Clientes", {{"CLIENTE", "ACME"}});
  const int servicio = Insertar("ServicioRuta", {{"SERVICIO", "MUDANZA"}});
  TFormRutas pagina(ctx(), IniVentanasRutas(), [this] { return v_; });
  pagina.Refrescar();
  // No answers are prepared: the object is here to record messages, and the test later requires
  // that none was shown.
  common::TRespuestasSimuladas respuestas;
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    if (auto* ed = dynamic_cast<TFormEdRuta*>(&f)) {
      // Each control is set as the user would fill it. The starting kilometres are not typed, yet
      // the trailer ends up with 400 km more, so the sheet starts from the vehicle's 245000.
      EXPECT_FALSE(ed->BtnAceptar()->isEnabled());
      ElegirRutasVentana(ed->findChild<QComboBox*>("CBConductor"), conductor_);
      ed->findChild<QLineEdit*>("EditFeSale")->setText("10/03/2026");
      ed->findChild<QLineEdit*>("EditHoraSale")->setText("12:00");
      ed->findChild<QLineEdit*>("EditKmFin")->setText("245.400");
      ElegirRutasVentana(ed->findChild<QComboBox*>("CbRemolque"), t);
      // The service has to be chosen before the itinerary is added, because the line dialog shows
      // its name, MUDANZA, as the route.
      ElegirRutasVentana(ed->findChild<QComboBox*>("CbServicio"), servicio);
      ed->AnadirItinerario();
      ed->AnadirGasto();
      EXPECT_EQ(ed->GridItinerarios()->rowCount(), 1);
      EXPECT_EQ(ed->GridGastos()->rowCount(), 1);
      EXPECT_TRUE(ed->BtnAceptar()->isEnabled());
      ed->Aceptar();
      // Returns the result left by Aceptar, so the page sees the editor close as it would after a
      // real modal run.
      return ed->result();
    }
    if (auto* iti = dynamic_cast<TFormEdItinerariosRuta*>(&f)) {
      EXPECT_EQ(iti->windowTitle(), "Añadir Datos de Itinerario");
      // "Nombre Ruta": the sheet's service, shown and not editable.
      auto* ruta = iti->findChild<QLineEdit*>("EditRuta");
      // The null test comes first and stops the expression, so a missing control fails the check
      // instead of crashing.
      EXPECT_TRUE(ruta != nullptr && ruta->isReadOnly() && ruta->text() == "MUDANZA");
      // A price alone does not enable Accept; the client is what completes the line.
      iti->findChild<QLineEdit*>("EditPrecio")->setText("100,00");
      EXPECT_FALSE(iti->BtnAceptar()->isEnabled()) << "no client yet";
      ElegirRutasVentana(iti->findChild<QComboBox*>("CbCliente"), cliente);
      EXPECT_TRUE(iti->BtnAceptar()->isEnabled());
      iti->Aceptar();
      return iti->result();
    }
    if (auto* gasto = dynamic_cast<TFormEdGastosRuta*>(&f)) {
      EXPECT_EQ(gasto->windowTitle(), "Añadir Gastos Ruta - 1234-BCD / U1");
      EXPECT_FALSE(gasto->BtnAceptar()->isEnabled()) << "no expense type yet";
      ElegirRutasVentana(gasto->findChild<QComboBox*>("CbTipoGasto"), peaje);
      gasto->findChild<QLineEdit*>("EditPrecio")->setText("20,00");
      // The quantity is left untouched, so a price of 20,00 gives a total of 20,00: the line
      // starts with one unit.
      EXPECT_EQ(gasto->findChild<QLineEdit*>("EditTotal")->text(), "20,00");
      gasto->Aceptar();
      return gasto->result();
    }
    return static_cast<int>(QDialog::Rejected);
  });
  pagina.Anadir();
  EXPECT_TRUE(respuestas.Mostrados().empty());
  ASSERT_EQ(Contar("HojasRuta"), 1);
  // Safe to take the first code only after the ASSERT above: front() on an empty list is
  // undefined.
  const int r = std::stoi(Textos("HojasRuta", "CODIGO").front());
  // 100 of itinerary less 20 of expenses. Saving also moves the odometers: the vehicle takes the
  // sheet's final 245400, while the trailer adds the distance to its own count, 150000 + 400 =
  // 150400.
  EXPECT_DOUBLE_EQ(Num("HojasRuta", r, "TOTAL"), 80);
  EXPECT_EQ(Num("Matriculas", v_, "KILOMETROS"), 245400);
  EXPECT_EQ(Textos("Remolques", "KILOMETROS", " Where Cod_Matri = " + std::to_string(t)),
            std::vector<std::string>{"150400"});
  // The time is stored as a fraction of a day, so 12:00 is 0.5. It is compared with a tolerance
  // because it is a floating-point value.
  EXPECT_NEAR(Num("HojasRuta", r, "HORA_SALE"), 0.5, 1e-9);
  EXPECT_EQ(pagina.GridRutas()->rowCount(), 1);
  // No line may keep the 'A' mark in Accion once the sheet has been accepted.
  EXPECT_EQ(Contar("ItinerariosRuta", " Where Accion = 'A'"), 0);
  EXPECT_EQ(Textos("ItinerariosRuta", "RUTA"), std::vector<std::string>{"MUDANZA"});
}

// The editor is built directly on a sheet that is already stored, without a page and without being
// run as a modal window; its methods are called one by one.
TEST_F(VentanasRutasTest, CancelarPreguntaYDeshaceLasLineas) {
  auto hoja = NuevaHoja(v_, 245000, 245400);
  ASSERT_TRUE(hoja->Aceptar().hecho);
  const int cliente = Insertar("Clientes", {{"CLIENTE", "ACME"}});
  TFormEdRuta ed(ctx(), TModoEdicion::Editar, v_, hoja->Codigo());
  {
    // The handler lives in its own block because the line dialog is the one window this test
    // opens.
    common::TModalesSimulados modales([cliente](common::tFormBase& f) {
      auto* iti = dynamic_cast<TFormEdItinerariosRuta*>(&f);
      if (!iti) return static_cast<int>(QDialog::Rejected);
      ElegirRutasVentana(iti->findChild<QComboBox*>("CbCliente"), cliente);
      iti->findChild<QLineEdit*>("EditPrecio")->setText("5,00");
      iti->Aceptar();
      return iti->result();
    });
    ed.AnadirItinerario();
  }
  // The line is already in the table although the sheet has not been accepted. That is why Cancel
  // has to undo it in the database and not just close the window.
  ASSERT_EQ(Contar("ItinerariosRuta"), 1);
  common::TRespuestasSimuladas respuestas;
  respuestas.EnCola({1});  // No: the editor stays, the line too
  ed.Cancelar();
  EXPECT_EQ(Contar("ItinerariosRuta"), 1);
  respuestas.EnCola({0});  // Sí
  ed.Cancelar();
  EXPECT_EQ(Contar("ItinerariosRuta"), 0);
  // Two cancellations, two questions: the second attempt must ask again after the first was
  // refused. The size is asserted before indexing the list.
  ASSERT_EQ(respuestas.Mostrados().size(), 2u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, QStringLiteral("¿Desea cancelar las modificaciones realizadas?"));
}

// Checks that the page's choices survive it. The first page sets filter, order and tab; a second
// page built on the same ini must show them.
TEST_F(VentanasRutasTest, FiltroOrdenYPestanaDeLaPagina) {
  const int ana = Conductor("ANA LOPEZ");
  // One sheet for each driver: 10 of income in January for the fixture's driver and 30 in February
  // for ANA LOPEZ. The different amounts let the total tell which sheets are listed.
  for (const auto& [fecha, conductor, km] :
       {std::tuple{QDate(2025, 1, 10), conductor_, 245000}, std::tuple{QDate(2025, 2, 10), ana, 245100}}) {
    auto hoja = NuevaHoja(v_, km, km + 100, fecha);
    hoja->Datos().conductor = conductor;
    // The name is filled in next to the code because the sheet is built here without the editor
    // and its combo.
    hoja->Datos().s_conductor = conductor == ana ? QStringLiteral("ANA LOPEZ") : QStringLiteral("JUAN PEREZ");
    hoja->AnadirItinerario(Itinerario(conductor == ana ? 30 : 10));
    ASSERT_TRUE(hoja->Aceptar().hecho);
  }
  {
    // The block destroys this page before the next one is built, so what the second page shows
    // comes from the stored settings.
    TFormRutas pagina(ctx(), IniVentanasRutas(), [this] { return v_; });
    pagina.Refrescar();
    ASSERT_EQ(pagina.GridRutas()->rowCount(), 2);
    EXPECT_FALSE(pagina.BtnEliminarFiltro()->isEnabled());

    // Cancel leaves the page's filter as it was, whatever was chosen.
    for (const bool aceptar : {false, true}) {
      SCOPED_TRACE(aceptar);
      common::TModalesSimulados modales([&](common::tFormBase& f) {
        auto* filtro = dynamic_cast<TFormFiltroRutas*>(&f);
        if (!filtro) return static_cast<int>(QDialog::Rejected);
        // Expected disabled on the second pass too: the driver chosen and then cancelled on the
        // first pass must not come back.
        EXPECT_FALSE(filtro->findChild<QPushButton*>("BtnEliminaFiltroC")->isEnabled());
        auto* combo = filtro->findChild<QComboBox*>("CbConductor");
        ElegirRutasVentana(combo, ana);
        // Qt emits activated when the user picks an item, not on setCurrentIndex, so the signal is
        // sent by hand for the filter to take the choice.
        emit combo->activated(combo->currentIndex());
        EXPECT_TRUE(filtro->findChild<QPushButton*>("BtnEliminaFiltroC")->isEnabled());
        return static_cast<int>(aceptar ? QDialog::Accepted : QDialog::Rejected);
      });
      pagina.Filtrar();
      // The dialog's result alone decides: after Rejected both sheets remain, after Accepted just
      // the one of ANA LOPEZ.
      EXPECT_EQ(pagina.GridRutas()->rowCount(), aceptar ? 1 : 2);
      EXPECT_EQ(pagina.BtnEliminarFiltro()->isEnabled(), aceptar);
    }
    EXPECT_EQ(pagina.LblTotal()->text(), QStringLiteral("Total Ruta: 30,00  "));
    EXPECT_TRUE(pagina.GridRutas()->toolTip().contains(QStringLiteral("ANA LOPEZ")));

    // A title click on "Conductor" orders by driver; "Remolque" does not sort.
    pagina.GridRutas()->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(pagina.Ajustes().Orden(), QStringLiteral("Orden_Conductor"));
    EXPECT_FALSE(pagina.GridRutas()->horizontalHeaderItem(1)->font().bold());
    EXPECT_TRUE(pagina.GridRutas()->horizontalHeaderItem(0)->font().bold());
    // Column 7 is the trailer. Its title must leave the previous order in place, not clear it.
    pagina.ClicTitulo(7);
    EXPECT_EQ(pagina.Ajustes().Orden(), QStringLiteral("Orden_Conductor"));
    pagina.PcLineas()->setCurrentIndex(2);
  }
  // A new page reads the filter, order and tab back; removing the filter
  // lists every sheet again.
  TFormRutas otra(ctx(), IniVentanasRutas(), [this] { return v_; });
  otra.Refrescar();
  EXPECT_EQ(otra.GridRutas()->rowCount(), 1);
  EXPECT_EQ(otra.PcLineas()->currentIndex(), 2);
  EXPECT_EQ(otra.Ajustes().Orden(), QStringLiteral("Orden_Conductor"));
  otra.EliminarFiltro();
  ASSERT_EQ(otra.GridRutas()->rowCount(), 2);
  // ANA LOPEZ comes before JUAN PEREZ, so the first row shows that the order by driver is kept
  // when the filter is removed.
  EXPECT_EQ(otra.GridRutas()->item(0, 1)->text(), QStringLiteral("ANA LOPEZ"));
  EXPECT_FALSE(otra.BtnEliminarFiltro()->isEnabled());
  // 30 + 10 = 40: the label adds up the listed sheets, not just the selected one. With the filter
  // on it read 30,00.
  EXPECT_EQ(otra.LblTotal()->text(), QStringLiteral("Total Ruta: 40,00  "));
}

// The clients' list window adds a client through its editor with every
// field of the client; the expense types' list deletes through the route
// editor.
TEST_F(VentanasRutasTest, CatalogosDeRutas) {
  {
    // The list works on this table and the window on the list, so they are declared in that order
    // and destroyed in reverse.
    calc::TTabla t(ctx(), calc::TBase::Principal, "Clientes");
    catalogos::TListaCatalogo lista(ctx(), catalogos::Catalogo(catalogos::TCatalogo::ClientesRuta), t.t());
    catalogos::forms::TFormCatalogo ventana(lista, IniVentanasRutas());
    ventana.Refrescar();
    EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Clientes"));
    common::TModalesSimulados modales([](common::tFormBase& f) {
      auto* ed = dynamic_cast<catalogos::forms::TFormEdCatalogo*>(&f);
      if (!ed) return static_cast<int>(QDialog::Rejected);
      EXPECT_EQ(ed->windowTitle(), QStringLiteral("Añadir Datos de Clientes"));
      for (const char* campo : {"CLIENTE", "POBLACION", "E_MAIL", "NOTAS"}) {
        EXPECT_NE(ed->Edit(campo), nullptr) << campo;
      }
      ed->Edit("CLIENTE")->setText("ACME");
      // setText does not emit textEdited, which Qt keeps for typing by the user, so the signal is
      // sent by hand to make the editor treat the text as typed.
      emit ed->Edit("CLIENTE")->textEdited("ACME");
      ed->Edit("POBLACION")->setText("SEVILLA");
      emit ed->Edit("POBLACION")->textEdited("SEVILLA");
      ed->findChild<QPushButton*>("BtnAceptar")->click();
      return ed->result();
    });
    ventana.Anadir();
    EXPECT_EQ(ventana.PnlNumReg()->text(), QStringLiteral("1"));
    // The list shows the client's ten columns, its notes below.
    QStringList titulos;
    // The titles are read from the model, not from header items as in the route grids. Notes are
    // not among them because they have their own box.
    const QAbstractItemModel* modelo = ventana.Grid()->model();
    for (int c = 0; c < modelo->columnCount(); ++c) titulos << modelo->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{"Cliente", "Dirección", "Cod. Postal", "Población", "Provincia", "Teléfono 1",
                                    "Teléfono 2", "Fax", "Movil", "E-Mail"}));
    EXPECT_EQ(modelo->index(0, 3).data().toString(), QStringLiteral("SEVILLA"));
    EXPECT_NE(ventana.findChild<QPlainTextEdit*>("DbmNotas"), nullptr);
    // The clients are searched by text; the repeat waits for a search.
    auto* repetir = ventana.findChild<QPushButton*>("BtnBuscaSiguiente");
    ASSERT_NE(repetir, nullptr);
    EXPECT_EQ(repetir->text(), QStringLiteral("Repetir busqueda"));
    EXPECT_FALSE(repetir->isEnabled());
    QString titulo;
    {
      // While this block lasts, the search dialog is answered here and not by the handler that
      // expects the client editor.
      common::TModalesSimulados buscar([&titulo](common::tFormBase& f) {
        titulo = f.windowTitle();
        dynamic_cast<common::TFormBuscarTexto&>(f).EditTexto()->setText("SEVILLA");
        return static_cast<int>(QDialog::Accepted);
      });
      ventana.findChild<QPushButton*>("BtnBuscar")->click();
    }
    EXPECT_EQ(titulo, QStringLiteral("Buscar en clientes"));
    EXPECT_TRUE(repetir->isEnabled());
  }
  // Read from the database after the window has gone, to prove that the client was stored and not
  // just shown.
  EXPECT_EQ(Textos("Clientes", "POBLACION"), std::vector<std::string>{"SEVILLA"});

  const int peaje = TipoGasto("PEAJE");
  // A sheet that uses the expense type about to be deleted: 100 - 20 = 80 before the deletion.
  auto hoja = NuevaHoja(v_, 245000, 245100);
  hoja->AnadirItinerario(Itinerario(100));
  hoja->AnadirGasto(Gasto(peaje, 1, 20));
  ASSERT_TRUE(hoja->Aceptar().hecho);
  calc::TTabla t(ctx(), calc::TBase::Principal, "TipoGastoRuta");
  catalogos::TListaCatalogo lista(ctx(), catalogos::Catalogo(catalogos::TCatalogo::TipoGastoRuta), t.t());
  // Puts the route editor in place of the list's own. The lambda keeps a reference to the table,
  // which must therefore outlive the list.
  lista.CrearEditor = [this, &t] { return std::make_unique<TEditorTipoGastoRuta>(ctx(), t.t()); };
  catalogos::forms::TFormCatalogo ventana(lista, IniVentanasRutas());
  ventana.Refrescar();
  common::TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 0; });
  common::TModalesSimulados modales([](common::tFormBase& f) {
    auto* ed = dynamic_cast<catalogos::forms::TFormEdCatalogo*>(&f);
    if (!ed) return static_cast<int>(QDialog::Rejected);
    ed->findChild<QPushButton*>("BtnAceptar")->click();
    return ed->result();
  });
  // Deletion also opens the editor, and the handler accepts it. The expense lines of that type go
  // too and the sheet's total is worked out again, rising from 80 to 100.
  ventana.Eliminar();
  EXPECT_EQ(Contar("GastosRuta"), 0);
  EXPECT_EQ(Contar("TipoGastoRuta"), 0);
  EXPECT_DOUBLE_EQ(Num("HojasRuta", hoja->Codigo(), "TOTAL"), 100);
}

TEST_F(VentanasRutasTest, AnadirEnUnRemolqueNoAbreElEditor) {
  // A trailer is a row of the vehicles' table with REMOLQUE set, so the page can be given its code
  // like that of any vehicle.
  const int remolque = Insertar("Matriculas", {{"MATRICULA", "R-1234-BBC"}, {"REMOLQUE", true}});
  TFormRutas pagina(ctx(), IniVentanasRutas(), [remolque] { return remolque; });
  pagina.Refrescar();
  int abiertos = 0;
  common::TModalesSimulados modales([&](common::tFormBase&) {
    ++abiertos;
    return static_cast<int>(QDialog::Rejected);
  });
  common::TRespuestasSimuladas respuestas;
  // The refusal must come before the editor opens: the counter stays at zero, one message is shown
  // and no sheet is stored.
  pagina.Anadir();
  EXPECT_EQ(abiertos, 0);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_TRUE(respuestas.Mostrados()[0].texto.startsWith(QStringLiteral("No se puede añadir rutas a un remolque")));
  EXPECT_EQ(Contar("HojasRuta"), 0);
}

// The button depends on a path being recorded in the sheet, not on the file being there. The
// missing file is noticed on the click, and reported with a message.
TEST_F(VentanasRutasTest, DocumentoEscaneadoQueNoExiste) {
  auto hoja = NuevaHoja(v_, 245000, 245100);
  hoja->Datos().anverso = QString::fromStdString(carpeta_ + "/no_existe.pdf");
  ASSERT_TRUE(hoja->Aceptar().hecho);
  TFormRutas pagina(ctx(), IniVentanasRutas(), [this] { return v_; });
  pagina.Refrescar();
  EXPECT_TRUE(pagina.BtnDocEscaneadoA()->isEnabled());
  EXPECT_FALSE(pagina.BtnDocEscaneadoR()->isEnabled());
  common::TRespuestasSimuladas respuestas;
  pagina.BtnDocEscaneadoA()->click();
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, QStringLiteral("No encuentro el fichero"));
}

// The history screen's fuel tab, scanned documents and vehicle search:
// two archived vehicles, the first's sheet with an own-tank fuel line and a
// front document that is not there.
TEST_F(VentanasRutasTest, HistoricoCombustibleDocumentosYBusqueda) {
  const int a = Deposito("A", 1000, 1.25, 0.0);
  // The third value ties the vehicle's fuel to tank a; the fixture's vehicle has no tank.
  const int v = Vehiculo("9012-DFG", 1000, {{1, true, a}});
  auto hoja = NuevaHoja(v, 1000, 1100, QDate(2025, 1, 10));
  hoja->Datos().anverso = QString::fromStdString(carpeta_ + "/no_existe.pdf");
  // AnadirCombus returns the error text, so an empty string means that the fuel line was taken.
  ASSERT_TRUE(hoja->AnadirCombus(Combus(a, 40, 1.25)).isEmpty());
  ASSERT_TRUE(hoja->Aceptar().hecho);
  ASSERT_TRUE(NuevaHoja(v_, 245000, 245100, QDate(2025, 1, 12))->Aceptar().hecho);
  // With no limits given, the sheets of both vehicles are moved, hence 2.
  ASSERT_EQ(PasarRutasAHistorico(ctx(), {}), 2);
  TFormHistoRutas h(ctx(), IniVentanasRutas());
  h.Refrescar();
  ASSERT_EQ(h.GridHistoMatri()->rowCount(), 2);
  auto* buscar = h.GridHistoMatri()->findChild<QAction*>("AccionBuscarHistoMatri");
  auto* repetir = h.GridHistoMatri()->findChild<QAction*>("AccionRepiteBuscarHistoMatri");
  ASSERT_NE(buscar, nullptr);
  ASSERT_NE(repetir, nullptr);
  EXPECT_EQ(repetir->text(), "Repute Busqueda");
  EXPECT_TRUE(buscar->isEnabled());
  EXPECT_FALSE(repetir->isEnabled());
  {
    common::TModalesSimulados modales([](common::tFormBase& f) {
      auto& b = dynamic_cast<common::TFormBuscarTexto&>(f);
      b.EditTexto()->setText("9012");
      return static_cast<int>(QDialog::Accepted);
    });
    buscar->trigger();
  }
  // Accepting a search is what enables the repeat. The search also moves the selection to the
  // plate containing 9012, and the sheets, fuel and documents below follow it.
  EXPECT_TRUE(repetir->isEnabled());
  EXPECT_EQ(h.Pagina().Vehiculo(), v);  // an archived vehicle keeps its code
  EXPECT_EQ(h.GridHistoMatri()->item(h.GridHistoMatri()->currentRow(), 0)->text(), "9012-DFG");
  // Its sheet: the fuel line in its fuel's tab (one tab per archived fuel
  // of the vehicle), the front document only.
  EXPECT_EQ(h.PcHistoCombusRuta()->tabText(0), "GASOLEO");
  // The vehicle has a single fuel, so the second tab is hidden and the grid in use is the first.
  EXPECT_FALSE(h.PcHistoCombusRuta()->isTabVisible(1));
  EXPECT_EQ(h.GridCombus()->objectName(), "GridCombus1");
  ASSERT_EQ(h.GridCombus()->rowCount(), 1);
  EXPECT_EQ(h.GridCombus()->item(0, 4)->text(), "40,00");
  auto* doc_a = h.findChild<QPushButton*>("BtnDocEscaneadoA");
  auto* doc_r = h.findChild<QPushButton*>("BtnDocEscaneadoR");
  ASSERT_NE(doc_a, nullptr);
  ASSERT_NE(doc_r, nullptr);
  EXPECT_TRUE(doc_a->isEnabled());
  EXPECT_FALSE(doc_r->isEnabled());
  {
    common::TRespuestasSimuladas respuestas;
    doc_a->click();
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Mostrados()[0].texto, QStringLiteral("No encuentro el fichero"));
  }
  // The other vehicle's sheet has neither fuel nor documents.
  const int otra = h.GridHistoMatri()->currentRow() == 0 ? 1 : 0;
  h.GridHistoMatri()->setCurrentCell(otra, 0);
  EXPECT_EQ(h.GridCombus()->rowCount(), 0);
  EXPECT_FALSE(doc_a->isEnabled());
}

// Stands for the main window: the owner of the archived-vehicle filter
// actions that the history's vehicle menu offers.
class TPrincipalSimuladaHistoRutas : public common::tFormBase {
 public:
  // The history finds these actions by name and shows their texts in its menu. Nothing is attached
  // to them here, so any change in the list after a trigger is the history's own response.
  TPrincipalSimuladaHistoRutas() {
    Acciones().Add({"AccionFiltroHistoMatri", "Filtrar Histórico de Vehículos"});
    Acciones().Add({"AccionEliminarFiltroHistoMatri", "Eliminar Filtro del Histórico de Vehículos"});
  }
};

// The archived vehicles' pop-up: delete, search, repeat search, the main
// window's filter and its removal, the column chooser; the list follows the
// main window's filter.
TEST_F(VentanasRutasTest, MenuDeVehiculosDelHistoricoLlevaElFiltroPrincipal) {
  ASSERT_TRUE(NuevaHoja(v_, 245000, 245100, QDate(2025, 1, 12))->Aceptar().hecho);
  ASSERT_EQ(PasarRutasAHistorico(ctx(), {}), 1);
  // Declared before the history so that it is destroyed after it, since the history uses its
  // actions.
  TPrincipalSimuladaHistoRutas principal;
  TFormHistoRutas h(ctx(), IniVentanasRutas(), &principal);
  h.Refrescar();
  ASSERT_EQ(h.GridHistoMatri()->rowCount(), 1);
  QStringList menu;
  for (const QAction* a : h.GridHistoMatri()->actions()) menu << a->text();
  EXPECT_EQ(menu, (QStringList{"Eliminar", "Buscar", "Repute Busqueda", "Filtrar Histórico de Vehículos",
                               "Eliminar Filtro del Histórico de Vehículos", "Ocultar / Visualizar Columnas"}));
  // The main window's filter lets through no company of ours: the list empties;
  // its removal lists the vehicle again.
  platform::TIniFile(IniVentanasRutas()).WriteInteger("HistoMatriculas", "CodEmpresa", 999);
  principal.Acciones().Get("AccionFiltroHistoMatri")->trigger();
  EXPECT_EQ(h.GridHistoMatri()->rowCount(), 0);
  EXPECT_EQ(h.GridHistoRutas()->rowCount(), 0);
  platform::TIniFile(IniVentanasRutas()).WriteInteger("HistoMatriculas", "CodEmpresa", 0);
  principal.Acciones().Get("AccionEliminarFiltroHistoMatri")->trigger();
  ASSERT_EQ(h.GridHistoMatri()->rowCount(), 1);
  EXPECT_EQ(h.GridHistoRutas()->rowCount(), 1);
}

// The move dialog lists the drivers of the archived-vehicle filter's
// company, every driver when the filter has none.
TEST_F(VentanasRutasTest, PasoAlHistoricoConductoresDeLaEmpresaDelFiltro) {
  const int norte = Insertar("Empresas", {{"EMPRESA", "NORTE"}});
  const int luis = Insertar("Conductores", {{"CONDUCTOR", "LUIS"}, {"EMPRESA", norte}});
  const int eva = Insertar("Conductores", {{"CONDUCTOR", "EVA"}, {"EMPRESA", norte}});
  Conductor("PACO");  // no company
  // Collects the driver codes in the order shown. Entries with a code of 0 or less are skipped
  // because they are not drivers.
  const auto conductores_combo = [](TFormFiltroHistoRutas& d) {
    std::vector<int> codigos;
    auto* cb = d.findChild<QComboBox*>("CbConductor");
    for (int i = 0; cb != nullptr && i < cb->count(); ++i) {
      if (cb->itemData(i).toInt() > 0) codigos.push_back(cb->itemData(i).toInt());
    }
    return codigos;
  };
  // Company 0 means no restriction: LUIS, EVA and PACO, plus the fixture's driver if it has one.
  EXPECT_EQ(ConductoresPasoRutas(ctx(), 0).size(), 3u + (conductor_ > 0 ? 1u : 0u));
  TFormRutas pagina(ctx(), IniVentanasRutas(), [this] { return v_; });
  pagina.Refrescar();
  std::vector<int> listados;
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    // The dialog is only looked at and then rejected, so nothing is moved. The list is replaced on
    // each opening, which lets one handler serve both clicks.
    if (auto* paso = dynamic_cast<TFormFiltroHistoRutas*>(&f)) listados = conductores_combo(*paso);
    return static_cast<int>(QDialog::Rejected);
  });
  pagina.findChild<QPushButton*>("BtnPasarHistoRutas")->click();
  EXPECT_EQ(listados.size(), ConductoresPasoRutas(ctx(), 0).size());
  {
    // The block and UpdateFile make sure that the company is on disk before the second opening
    // reads it.
    platform::TIniFile ini(IniVentanasRutas());
    ini.WriteInteger("HistoMatriculas", "CodEmpresa", norte);
    ini.UpdateFile();
  }
  pagina.findChild<QPushButton*>("BtnPasarHistoRutas")->click();
  // EVA comes before LUIS although she was inserted later, and PACO, who has no company, is left
  // out.
  EXPECT_EQ(listados, (std::vector<int>{eva, luis}));  // by name
}

}  // namespace
}  // namespace routes::testing
