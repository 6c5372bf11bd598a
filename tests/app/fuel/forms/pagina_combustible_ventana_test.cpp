// The vehicle fuel page offscreen: the refuelling editor driven through its
// controls, the page's add, sort, filter and column chooser, and the
// filter dialog's copy.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTest>

#include "app/fuel/forms/form_combustible.h"
#include "app/fuel/forms/form_ed_combustible.h"
#include "app/fuel/forms/form_exportar_combus.h"
#include "app/fuel/forms/form_filtro_combus_vehi.h"
#include "app/fuel/forms/form_histo_combustible.h"
#include "app/fuel/forms/form_retorna_histo_combus.h"
#include "app/fuel/forms/form_histo_tanques.h"
#include "app/fuel/forms/form_sale_combus.h"
#include "app/fuel/forms/form_pasar_histo_combus.h"
#include "app/fuel/forms/form_importar_combus.h"
#include "app/fuel/importar_combus.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "app/fuel/repostaje.h"
#include "app/gridconfig/forms/form_configuracion_grid.h"
#include "app/lists/forms/columnas_lineas.h"
#include "common/buscar_texto.h"
#include "common/form_base.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"
#include "tests/app/fuel/combus_fixture.h"

namespace fuel::testing {
namespace {

// Fixture for the vehicle fuel windows: one tank, one vehicle that refuels from it, one discount
// and full editing rights. The tests drive real forms. TRespuestasSimuladas stands in for message
// boxes and TModalesSimulados for modal dialogs, whose callback plays the user and returns the
// dialog's result.
class PaginaCombustibleVentanaTest : public CombusTest {
 protected:
  void SetUp() override {
    CombusTest::SetUp();
    // Given before any form is built, so that the actions tested here are not held back by missing
    // rights.
    estado().Derechos.fCrear = estado().Derechos.fModificar = estado().Derechos.fEliminar = true;
    // Tank A holds 100 l at 1,25 and its counter stands at 1500. The expected stocks, amounts and
    // counters below all derive from these three figures.
    a_ = Deposito("A", 100, 1.25, 1500);
    // The vehicle stands at 10000 km and has one fuel line, number 1, served from the company's
    // own tank A.
    v_ = Vehiculo("1111-AAA", 10000, {{1, true, a_}});
    // A discount of 4 percent: on an amount of 50 it takes off 2.
    descuento4_ = Insertar("Descuentos", {{"DESCUENTO", 4.0}});
  }

  // Selects an entry by the code kept as its item data, not by text or position. The assertions
  // leave this helper alone, not the calling test, which goes on after a failure; they also
  // require the helper to return void.
  static void ElegirEnComboPagCombus(QComboBox* combo, int codigo) {
    ASSERT_NE(combo, nullptr);
    const int i = combo->findData(codigo);
    ASSERT_GE(i, 0) << combo->objectName().toStdString() << " " << codigo;
    combo->setCurrentIndex(i);
  }

  // Types a value into an editor edit and leaves it.
  static void TeclearPagCombus(TFormEdCombustible& ed, QLineEdit* edit, const QString& texto) {
    // Setting the text from code does not emit editingFinished, so the editor has to be told
    // separately that the field was left; that is when the dependent values are worked out.
    edit->setText(texto);
    ed.SalirDe(edit);
  }

  int a_ = 0, v_ = 0, descuento4_ = 0;
};

// Escape asks whether to close even with nothing changed (No keeps the
// editor open); Cancel with nothing changed closes without a question.
TEST_F(PaginaCombustibleVentanaTest, EscapePreguntaSiempreYCancelarSoloConCambios) {
  common::TRespuestasSimuladas respuestas;
  TEdicionCombustible edicion(ctx(), TModoEdicion::Anadir, v_, 0);
  TFormEdCombustible w(edicion);
  w.Refrescar();
  w.show();
  // Answers are given by button number: 1 is No and 0 is Yes. Each must be queued before the key
  // press that raises the question.
  respuestas.EnCola({1});
  QTest::keyClick(&w, Qt::Key_Escape);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados().back().titulo, "Cerrar diálogo");
  EXPECT_EQ(respuestas.Mostrados().back().texto, "¿Desea cerrar el diálogo sin guardar los cambios?");
  EXPECT_TRUE(w.isVisible());
  respuestas.EnCola({0});
  QTest::keyClick(&w, Qt::Key_Escape);
  // After Yes the dialog closes as rejected, so a caller sees the same result as for a cancel.
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.result(), QDialog::Rejected);
  TEdicionCombustible otra(ctx(), TModoEdicion::Anadir, v_, 0);
  TFormEdCombustible w2(otra);
  w2.Refrescar();
  w2.show();
  // Cancel is clicked with no answer queued; the count of messages below stays at the two from
  // Escape, so no third question appeared.
  w2.findChild<QPushButton*>("BtnCancelar")->click();
  EXPECT_FALSE(w2.isVisible());
  EXPECT_EQ(respuestas.Mostrados().size(), 2u);
  // None of the three ways out wrote a refuelling.
  EXPECT_EQ(Contar("Combustible"), 0);
}

// Follows one refuelling through the editor: defaults from the vehicle and tank, values derived as
// fields are left, saving, and then a second one refused for lack of stock.
TEST_F(PaginaCombustibleVentanaTest, EditorPorSusControles) {
  common::TRespuestasSimuladas respuestas;
  TEdicionCombustible edicion(ctx(), TModoEdicion::Anadir, v_, 0);
  TFormEdCombustible w(edicion);
  w.Refrescar();
  EXPECT_EQ(w.windowTitle(), "Añadir Combustible  VOLVO FH, 1111-AAA");
  EXPECT_EQ(w.findChild<QLineEdit*>("EditFecha")->text(), "16/03/2026");
  // The previous reading is taken from the vehicle, formatted with a thousands separator.
  EXPECT_EQ(w.findChild<QLineEdit*>("EditKmAnterior")->text(), "10.000");
  // Own tank, tank A, its price and its stock are all preselected from the vehicle's fuel line.
  EXPECT_TRUE(w.RbSi()->isChecked());
  EXPECT_EQ(w.CbDeposito()->currentData().toInt(), a_);
  EXPECT_EQ(w.EditPrecio()->text(), "1,250000");
  EXPECT_EQ(w.LblStock()->text(), "100,00");
  // Nothing has been entered yet, so there is nothing to accept; the button is enabled by the time
  // the fields below are filled in.
  EXPECT_FALSE(w.BtnAceptar()->isEnabled());

  // The distance is worked out on leaving the field: 10400 - 10000 = 400.
  TeclearPagCombus(w, w.EditKmActual(), "10400");
  EXPECT_EQ(w.findChild<QLabel*>("DBText1")->text(), "400");
  // 40 l x 1,25 = 50. Without a discount the total equals the amount.
  TeclearPagCombus(w, w.EditCantidad(), "40");
  EXPECT_EQ(w.EditImporte()->text(), "50,00");
  EXPECT_EQ(w.EditTotal()->text(), "50,00");
  // 4 percent of 50 is 2, so the total falls to 48 while the amount itself is untouched.
  ElegirEnComboPagCombus(w.CbDescuento(), descuento4_);
  EXPECT_EQ(w.findChild<QLineEdit*>("EditDescuento")->text(), "2,00");
  EXPECT_EQ(w.EditTotal()->text(), "48,00");
  ASSERT_TRUE(w.BtnAceptar()->isEnabled());
  // Saving does two things that must go together: it writes the refuelling and takes the 40 l from
  // the tank, 100 - 40 = 60.
  w.Aceptar();
  EXPECT_TRUE(w.Aceptado());
  EXPECT_EQ(Contar("Combustible"), 1);
  EXPECT_DOUBLE_EQ(Num("DepoCombus", a_, "CANTIDAD"), 60);

  // A next add above the stock: refused, nothing written, the editor open.
  TEdicionCombustible otra(ctx(), TModoEdicion::Anadir, v_, 0);
  TFormEdCombustible w2(otra);
  w2.Refrescar();
  // One hundredth of a litre above the 60 l left, to test the limit closely.
  TeclearPagCombus(w2, w2.EditCantidad(), "60,01");
  w2.Aceptar();
  EXPECT_FALSE(w2.Aceptado());
  // Fatal, because calling back() on an empty list would be undefined.
  ASSERT_FALSE(respuestas.Mostrados().empty());
  EXPECT_EQ(respuestas.Mostrados().back().texto, kCantidadMayorExistencias);
  EXPECT_EQ(Contar("Combustible"), 1);

  // Outside pump: the tank list off, the pump list on.
  w2.RbNo()->click();
  // The switch to an outside pump turns off the tank list and also empties the stock label, since
  // no tank's stock applies.
  EXPECT_FALSE(w2.CbDeposito()->isEnabled());
  EXPECT_TRUE(w2.CbSurtidor()->isEnabled());
  EXPECT_EQ(w2.LblStock()->text(), "");
}

TEST_F(PaginaCombustibleVentanaTest, PaginaAnadeOrdenaYFiltra) {
  common::TRespuestasSimuladas respuestas;
  // The page gets its vehicle through a function that captures this variable by reference.
  // Changing the variable and refreshing is how the test moves the page to another vehicle.
  int vehiculo = v_;
  TFormCombustible w(ctx(), estado().RutaConfigIni(), [&] { return vehiculo; });
  w.Refrescar();
  // Tabs are numbered from 0 and grids from 1: tab 0 holds Grid(1). The vehicle has one fuel line,
  // so the second tab is hidden.
  EXPECT_FALSE(w.Pestanas()->isTabVisible(1));
  EXPECT_TRUE(w.Pestanas()->isTabVisible(0));
  EXPECT_EQ(w.Pestanas()->tabText(0), "GASOLEO");
  EXPECT_EQ(w.Grid(1)->rowCount(), 0);
  EXPECT_FALSE(w.findChild<QToolButton*>("AccionEditar")->isEnabled());
  EXPECT_FALSE(w.findChild<QToolButton*>("AccionEliminarFiltroCombus")->isEnabled());
  // The report filter prints the vehicle's or all vehicles' lines.
  EXPECT_TRUE(w.findChild<QToolButton*>("AccionImprimir")->isEnabled());

  {  // "Añadir": the editor with 40 l.
    // The callback fills in the editor while Anadir is waiting for it. The simulation is confined
    // to this block so that the later ones start with their own callback and their own list.
    common::TModalesSimulados modales([&](common::tFormBase& f) {
      auto& ed = dynamic_cast<TFormEdCombustible&>(f);
      TeclearPagCombus(ed, ed.EditKmActual(), "10400");
      TeclearPagCombus(ed, ed.EditCantidad(), "40");
      ed.Aceptar();
      // The result follows what the editor decided: had it refused the entry, the page would be
      // told so and the row checks below would fail.
      return static_cast<int>(ed.Aceptado() ? QDialog::Accepted : QDialog::Rejected);
    });
    w.Anadir();
    EXPECT_EQ(modales.Mostrados(), QStringList{"TFormEdCombustible"});
  }
  ASSERT_EQ(w.Grid(1)->rowCount(), 1);
  EXPECT_EQ(w.Grid(1)->item(0, 5)->text(), "40,00");
  EXPECT_EQ(w.findChild<QLabel*>("PnlNumRegCombus")->text(), "1");
  // Consumption per 100 km: 40 l over 400 km gives 10.
  EXPECT_EQ(w.findChild<QLabel*>("TotX100Km")->text(), "10,00");
  // The tank's counter advances by the litres served: 1500 + 40 = 1540.
  EXPECT_EQ(w.findChild<QLabel*>("DBTContaDepo")->text(), "1.540,00");
  // Saving also moves the vehicle's own reading forward to the new one.
  EXPECT_DOUBLE_EQ(Num("Matriculas", v_, "KILOMETROS"), 10400);
  EXPECT_TRUE(w.findChild<QToolButton*>("AccionEditar")->isEnabled());

  // "Fecha" clicked: the line's date index, its title no longer bold.
  w.Grid(1)->horizontalHeader()->sectionClicked(1);
  // Emitting the header's signal stands for a click on the title. The index name carries the
  // number of the fuel line, here 1.
  EXPECT_EQ(w.Pagina().Orden(1), "Orden_Fecha1");
  EXPECT_FALSE(w.Grid(1)->horizontalHeaderItem(1)->font().bold());
  // Titles are bold where the column can be clicked to change the order and plain on the column
  // now in use; the first one is still bold.
  EXPECT_TRUE(w.Grid(1)->horizontalHeaderItem(0)->font().bold());

  {  // The filter dialog cancelled after a change: nothing applies.
    common::TModalesSimulados modales([&](common::tFormBase& f) {
      auto& d = dynamic_cast<TFormFiltroCombusVehi&>(f);
      // The tank is really changed in the dialog before it is rejected. Without that, the checks
      // after the block would prove nothing.
      ElegirEnComboPagCombus(d.CbDeposito(), a_);
      return static_cast<int>(QDialog::Rejected);
    });
    w.Filtrar();
  }
  EXPECT_FALSE(w.Pagina().HayFiltro());
  EXPECT_FALSE(w.findChild<QToolButton*>("AccionEliminarFiltroCombus")->isEnabled());

  {  // The column chooser of the active grid.
    // The chooser is dismissed at once; the point is that the action opens exactly one dialog.
    common::TModalesSimulados modales([](common::tFormBase&) { return static_cast<int>(QDialog::Rejected); });
    w.OcultarColumnas();
    EXPECT_EQ(modales.Mostrados().size(), 1);
  }

  // A vehicle without fuels: no tab, "Añadir" refused with the message.
  vehiculo = Vehiculo("9999-ZZZ", 0, {});
  w.Refrescar();
  EXPECT_FALSE(w.Pestanas()->isTabVisible(0));
  // Records dialogs without a callback, to show that Anadir stops at its message and does not open
  // the editor.
  common::TModalesSimulados ninguno;
  w.Anadir();
  EXPECT_TRUE(ninguno.Mostrados().isEmpty());
  EXPECT_TRUE(respuestas.Mostrados().back().texto.startsWith("Debe definir el/los combustible/s"));
}

// Each fuel tab's chooser opens on that tab's page and lays out that tab's
// grid only, on the page and on the history screen.
TEST_F(PaginaCombustibleVentanaTest, CadaPestanaEligeSusColumnas) {
  common::TRespuestasSimuladas respuestas;
  const int v = Vehiculo("2222-BBB", 0, {{1, false, 0}, {2, false, 0}});
  // Opens a column chooser through its menu action, toggles the checkbox that carries the given
  // column title and accepts. The callback runs inside trigger, so the simulation has to be alive
  // before it.
  const auto ocultar = [](QAction* accion, const char* clave) {
    ASSERT_NE(accion, nullptr);
    common::TModalesSimulados chooser([clave](common::tFormBase& f) {
      auto& c = dynamic_cast<app::gridconfig::TFormConfiguracionGrid&>(f);
      EXPECT_NE(c.Casilla(QString::fromUtf8(clave)), nullptr) << clave;
      // The expectation above does not stop the callback, so a missing checkbox is tested again
      // before it is used; the dialog is then still closed normally.
      if (c.Casilla(QString::fromUtf8(clave)) != nullptr) c.Casilla(QString::fromUtf8(clave))->click();
      c.findChild<QPushButton*>("BtnAceptar")->click();
      return c.result();
    });
    accion->trigger();
    EXPECT_EQ(chooser.Mostrados().size(), 1);
  };
  TFormCombustible w(ctx(), estado().RutaConfigIni(), [v] { return v; });
  w.Refrescar();
  ASSERT_TRUE(w.Pestanas()->isTabVisible(1));
  w.Pestanas()->setCurrentIndex(1);
  const int columna = 5;  // "Repostado"
  // The title is read from the grid rather than written out, since it is the key by which the
  // chooser finds its checkbox.
  const QString titulo = w.Grid(2)->horizontalHeaderItem(columna)->text();
  // The temporary byte array behind constData lives until the end of this statement, which covers
  // the whole call. Keeping the pointer for a later one would leave it dangling.
  ocultar(w.Grid(2)->findChild<QAction*>("AccionOcultarColumnas"), titulo.toUtf8().constData());
  EXPECT_TRUE(w.Grid(2)->isColumnHidden(columna));
  EXPECT_FALSE(w.Grid(1)->isColumnHidden(columna)) << "the first tab keeps its layout";
  // A second page on the same ini file shows that the layout was stored, and stored separately for
  // each tab.
  TFormCombustible otra(ctx(), estado().RutaConfigIni(), [v] { return v; });
  otra.Refrescar();
  otra.Pestanas()->setCurrentIndex(1);
  EXPECT_TRUE(otra.Grid(2)->isColumnHidden(columna));
  otra.Pestanas()->setCurrentIndex(0);
  EXPECT_FALSE(otra.Grid(1)->isColumnHidden(columna));

  // The history: its own grids, not the live page's.
  Insertar("HistoMatriculas", {{"COD_MATRI", v}, {"MATRICULA", "2222-BBB"}});
  // Together with the archived vehicle above, this gives the history screen one fuel line to show
  // in Grid(1).
  Insertar("HistoCombusUsaVehi", {{"MATRICULA", v}, {"COD_COMBUS", gasoleo_}, {"COMBUSTIBLE", "GASOLEO"}, {"ORDEN_COMBUS", 1}});
  TFormHistoCombustible h(ctx(), estado().RutaConfigIni());
  h.Refrescar();
  EXPECT_FALSE(h.Grid(1)->isColumnHidden(columna));
  // The same column title is used on the history grid, which was still visible there although the
  // live page had hidden it on its second tab.
  ocultar(h.Grid(1)->findChild<QAction*>("AccionOcultarColumnas"), titulo.toUtf8().constData());
  EXPECT_TRUE(h.Grid(1)->isColumnHidden(columna));
  // Hiding on the history screen must not reach the live page, which reads the same ini file.
  TFormCombustible tercera(ctx(), estado().RutaConfigIni(), [v] { return v; });
  tercera.Refrescar();
  EXPECT_FALSE(tercera.Grid(1)->isColumnHidden(columna)) << "the live grid keeps its layout";
  EXPECT_TRUE(respuestas.Mostrados().empty());
}

TEST_F(PaginaCombustibleVentanaTest, DialogoDeFiltroEditaUnaCopia) {
  common::TRespuestasSimuladas respuestas;
  const QString ini = estado().RutaConfigIni();
  // The page's filter, which the dialogs below are given. They work on a copy, Dialogo().Copia(),
  // and this one changes on Aceptar.
  TFiltroCombusVehi pagina;
  {
    TFormFiltroCombusVehi d(ctx(), ini, pagina);
    d.Refrescar();
    EXPECT_FALSE(d.BtnEliminaFiltroD()->isEnabled());
    // A year of two digits counts as an unfinished date: the copy gets no valid start date instead
    // of one in the year 20 or 2020.
    d.MeDel()->setText("01/03/20");
    EXPECT_FALSE(d.Dialogo().Copia().Desde.isValid());
    d.MeDel()->setText("01/03/2024");
    EXPECT_EQ(d.Dialogo().Copia().Desde, QDate(2024, 3, 1));
    ElegirEnComboPagCombus(d.CbDeposito(), a_);
    // The tank's clear button becomes available once a tank is chosen.
    EXPECT_TRUE(d.BtnEliminaFiltroD()->isEnabled());
    d.reject();
  }
  EXPECT_FALSE(HayFiltroCombus(pagina));
  // The default "x" shows that the key is absent: a rejected dialog writes nothing to the ini file
  // either.
  EXPECT_EQ(platform::TIniFile(ini).ReadString("CombusVehi", "Deposito", "x"), "x");
  TFormFiltroCombusVehi d(ctx(), ini, pagina);
  ElegirEnComboPagCombus(d.CbDeposito(), a_);
  d.Aceptar();
  // Aceptar carries the copy into the page's filter and also stores it, as the next check shows.
  EXPECT_EQ(pagina.Deposito, a_);
  EXPECT_EQ(platform::TIniFile(ini).ReadString("CombusVehi", "Deposito", "x"), QString::number(a_));
  // Its clear button empties that criterion only.
  pagina.Surtidor = 5;
  TFormFiltroCombusVehi e(ctx(), ini, pagina);
  e.BtnEliminaFiltroD()->click();
  // Clearing changes the copy at once: the tank returns to 0, which means no tank, and the pump
  // chosen beside it stays at 5.
  EXPECT_EQ(e.Dialogo().Copia().Deposito, 0);
  EXPECT_EQ(e.Dialogo().Copia().Surtidor, 5);
}

TEST_F(PaginaCombustibleVentanaTest, ExportacionDesdeLaPagina) {
  common::TRespuestasSimuladas respuestas;
  Insertar("Combustible", {{"MATRICULA", v_},
                           {"S_MATRICULA", "1111-AAA"},
                           {"COMBUSTIBLE1", gasoleo_},
                           {"FECHA1", Dia(2025, 3, 10)},
                           {"CANTIDAD1", 40.5}});
  // The path is given with the old extension on purpose; the file written and opened below ends in
  // .xlsx.
  const QString ruta = QString::fromStdString(carpeta_ + "/combustible.xls");
  // Stands in for the program that would open the workbook: it notes the path and reports success,
  // so no outside application starts.
  struct TAbridorPagCombus final : platform::spreadsheet::IDocumentOpener {
    QStringList abiertos;
    bool Open(const QString& path) override {
      abiertos << path;
      return true;
    }
  } abridor;
  TFormFiltroExcelCombusVehi w(ctx(), false, v_, {}, [&] { return ruta; }, &abridor);
  w.Refrescar();
  // The dialog cannot be accepted until the vehicles to export have been chosen, although the
  // history option already has a default.
  EXPECT_FALSE(w.BtnAceptar()->isEnabled());
  EXPECT_TRUE(w.ConHisto(1)->isChecked());
  w.VehiSele(0)->click();
  ASSERT_TRUE(w.BtnAceptar()->isEnabled());
  w.Aceptar();
  // A successful result alone would not show where the book went, so the next two checks look at
  // the file on disk and at the path handed to the opener.
  EXPECT_EQ(w.Resultado(), kit::TResultadoExcel::Escrito);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(carpeta_ + "/combustible.xlsx")));
  EXPECT_EQ(abridor.abiertos, QStringList{QString::fromStdString(carpeta_ + "/combustible.xlsx")});
}

TEST_F(PaginaCombustibleVentanaTest, ImportacionEligeElDepositoTrasLaPregunta) {
  // Answers 0, Yes, to whatever the import asks.
  common::TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 0; });
  namespace ss = platform::spreadsheet;
  const QString libro = QString::fromStdString(carpeta_ + "/repostajes.xlsx");
  {
    ss::TWorkbookWriter w(libro);
    ss::TSheetWriter& h = w.AddSheet("Hoja1");
    // Row 1 is the heading, and one cell is enough for this import to go through; the data starts
    // in row 2.
    h.Write(1, 1, ss::TCell::Text("FECHA"));
    const ss::TCell fila[] = {ss::TCell::Date(QDate(2026, 3, 1)), ss::TCell::Text("1"), ss::TCell(),
                              ss::TCell::Text("1111-AAA"),        ss::TCell::Number(10300), ss::TCell(),
                              ss::TCell::Number(20),              ss::TCell::Number(30)};
    // The columns count from 1 and the array from 0. Empty cells are left out so that they are
    // truly missing from the sheet.
    for (int c = 1; c <= 8; ++c)
      if (!fila[c - 1].IsEmpty()) h.Write(2, c, fila[c - 1]);
    // Saved and closed before the import opens the same file.
    w.Save();
  }
  // A second tank, so that choosing another than the preselected one leaves a visible trace in the
  // stocks.
  const int b = Deposito("B", 500, 1.0, 0);
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    auto& d = dynamic_cast<TFormDepositoImporCombus&>(f);
    EXPECT_EQ(d.CbDeposito()->currentData().toInt(), a_);  // no tank 6: the first
    ElegirEnComboPagCombus(d.CbDeposito(), b);
    d.Aceptar();
    return static_cast<int>(QDialog::Accepted);
  });
  // Passing a function for the path takes the place of the file dialog.
  ASSERT_TRUE(ImportarCombusDesdePagina(ctx(), nullptr, [&] { return libro; }));
  EXPECT_EQ(modales.Mostrados(), QStringList{"TFormDepositoImporCombus"});
  // The 20 l of the row come out of the tank picked in the dialog, 500 - 20 = 480, while the
  // preselected A keeps its 100.
  EXPECT_DOUBLE_EQ(Num("DepoCombus", b, "CANTIDAD"), 480);
  EXPECT_DOUBLE_EQ(Num("DepoCombus", a_, "CANTIDAD"), 100);
  // The first message is the question and the last is the confirmation, with the tank dialog
  // opened in between.
  EXPECT_EQ(respuestas.Mostrados().front().texto, PreguntaImporCombus());
  EXPECT_EQ(respuestas.Mostrados().back().texto, kImporCombusCorrecta);
}

TEST_F(PaginaCombustibleVentanaTest, PasoAlHistoricoYPantallaHistorica) {
  common::TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 0; });
  // The refuelling is inserted directly, without going through the editor, so the stock of the
  // tank does not change.
  const int r = Insertar("Combustible", {{"MATRICULA", v_},
                                         {"S_MATRICULA", "1111-AAA"},
                                         {"ORDEN_COMBUS1", 1},
                                         {"COMBUSTIBLE1", gasoleo_},
                                         {"S_COMBUSTIBLE1", "GASOLEO"},
                                         {"FECHA1", Dia(2025, 2, 1)},
                                         {"CANTIDAD1", 40.0}});
  TFormPasarDatosHistoCombusVehi paso(ctx(), v_, {});
  paso.Refrescar();
  EXPECT_FALSE(paso.BtnAceptar()->isEnabled());
  // The first choice stands for the vehicle given to the dialog; choosing it is what allows
  // accepting.
  paso.VehiSele(0)->click();
  ASSERT_TRUE(paso.BtnAceptar()->isEnabled());
  paso.Aceptar();
  EXPECT_TRUE(paso.Aceptado());
  // The row keeps its code when it moves, so it can be looked up in the history by the one it had
  // in the live table.
  EXPECT_EQ(Contar("HistoCombustible", " Where Cod_Combus = " + std::to_string(r)), 1);
  paso.Limpiar();
  // Clearing drops the choice of vehicles, and with it the permission to accept.
  EXPECT_FALSE(paso.BtnAceptar()->isEnabled());

  TFormHistoCombustible w(ctx(), estado().RutaConfigIni());
  w.Refrescar();
  // The test inserts no archived vehicle, so the one listed here was put there by the transfer
  // itself.
  ASSERT_EQ(w.GridMatri()->rowCount(), 1);
  EXPECT_EQ(w.GridMatri()->item(0, 0)->text(), "1111-AAA");
  ASSERT_EQ(w.Grid(1)->rowCount(), 1);
  EXPECT_EQ(w.Grid(1)->item(0, 5)->text(), "40,00");
  EXPECT_TRUE(w.findChild<QToolButton*>("AccionRetornar")->isEnabled());
  {
    // The return dialog: "Vehículo Seleccionado", Aceptar (it stays open), closed.
    common::TModalesSimulados modales([](common::tFormBase& f) {
      auto& d = dynamic_cast<TFormFiltroRetornaHistoCombus&>(f);
      // The dialog starts without a choice, so it cannot be accepted by mistake.
      EXPECT_FALSE(d.BtnAceptar()->isEnabled());
      d.VehiSele(0)->click();
      d.Aceptar();
      EXPECT_TRUE(d.Aceptado());
      // The rows went back at Aceptar; closing afterwards as rejected does not undo that.
      return static_cast<int>(QDialog::Rejected);
    });
    w.Retornar();
    EXPECT_EQ(modales.Mostrados(), QStringList{"TFormFiltroRetornaHistoCombus"});
  }
  // Tells the owner that the live data changed, even though the dialog ended as rejected.
  EXPECT_TRUE(w.Cambiado());
  EXPECT_EQ(Contar("HistoCombustible"), 0);
  EXPECT_EQ(Contar("Combustible"), 1);
  // The history screen reloaded after the return: its grid is empty, and the return action goes
  // off with it.
  EXPECT_EQ(w.Grid(1)->rowCount(), 0);
  EXPECT_FALSE(w.findChild<QToolButton*>("AccionRetornar")->isEnabled());
}

// The return dialog shows the criteria the history screen keeps from its
// last opening, also when that opening was cancelled.
TEST_F(PaginaCombustibleVentanaTest, RetornoMuestraLosCriteriosGuardados) {
  common::TRespuestasSimuladas respuestas;
  Insertar("HistoMatriculas", {{"COD_MATRI", v_}, {"MATRICULA", "1111-AAA"}});
  TFormHistoCombustible w(ctx(), estado().RutaConfigIni());
  w.Refrescar();
  int abiertos = 0;
  // One callback serves both openings and tells them apart by the counter: the first starts
  // without a tank and picks one, the second must find it already chosen.
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    auto* deposito = f.findChild<QComboBox*>("CbDeposito");
    auto* quitar = f.findChild<QPushButton*>("BtnEliminaFiltroD");
    EXPECT_TRUE(deposito != nullptr && quitar != nullptr);
    // A fatal assertion cannot be used in a callback that returns a value, so missing controls are
    // handled by leaving early.
    if (deposito == nullptr || quitar == nullptr) return static_cast<int>(QDialog::Rejected);
    if (++abiertos == 1) {
      EXPECT_EQ(deposito->currentData().toInt(), 0);
      EXPECT_FALSE(quitar->isEnabled());
      ElegirEnComboPagCombus(deposito, a_);
    } else {
      EXPECT_EQ(deposito->currentData().toInt(), a_);
      EXPECT_TRUE(quitar->isEnabled());
    }
    return static_cast<int>(QDialog::Rejected);
  });
  w.Retornar();
  w.Retornar();
  EXPECT_EQ(abiertos, 2);
  // Both openings were cancelled, so the criteria were kept but no data moved.
  EXPECT_FALSE(w.Cambiado());
}

// The archived vehicles follow the vehicle-history filter and the order a
// title click chose, kept as HistoMatri / IndiceMatri.
TEST_F(PaginaCombustibleVentanaTest, HistoricoOrdenaLosVehiculosPorSuTitulo) {
  // Plates and unit codes sort in opposite directions, U9 with 1111 and U1 with 2222, so a change
  // of order is visible in the first row.
  Insertar("HistoMatriculas", {{"COD_MATRI", 801}, {"MATRICULA", "1111-AAA"}, {"COD_UNIDAD", "U9"}});
  Insertar("HistoMatriculas", {{"COD_MATRI", 802}, {"MATRICULA", "2222-BBB"}, {"COD_UNIDAD", "U1"}});
  TFormHistoCombustible w(ctx(), estado().RutaConfigIni());
  w.Refrescar();
  ASSERT_EQ(w.GridMatri()->rowCount(), 2);
  EXPECT_EQ(w.GridMatri()->item(0, 0)->text(), "1111-AAA");
  w.GridMatri()->horizontalHeader()->sectionClicked(1);  // "Código"
  EXPECT_EQ(w.GridMatri()->item(0, 0)->text(), "2222-BBB");
  // Stored at the click, while the first screen is still open; the second one below starts from
  // it.
  EXPECT_EQ(platform::TIniFile(estado().RutaConfigIni()).ReadString("HistoMatri", "IndiceMatri", {}),
            "Orden_CodUnidad");
  TFormHistoCombustible otra(ctx(), estado().RutaConfigIni());
  otra.Refrescar();
  EXPECT_EQ(otra.GridMatri()->item(0, 0)->text(), "2222-BBB") << "the order kept";
}

TEST_F(PaginaCombustibleVentanaTest, SalidasAlHistoricoDesdeSuPagina) {
  common::TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 0; });
  Salida(a_, "A", 40, 1.25);
  Salida(a_, "A", 30, 1.30);
  TFormSaleCombus w(ctx());
  w.Refrescar();
  // Two issues, so that moving a single one leaves something behind.
  ASSERT_EQ(w.Grid()->rowCount(), 2);
  {
    // One callback handles the two dialogs in turn. The pointer cast recognises the transfer
    // dialog; for anything else the reference cast must succeed, and it throws if an unexpected
    // form appears.
    common::TModalesSimulados modales([&](common::tFormBase& f) {
      if (auto* d = dynamic_cast<TFormPasaHistoTanque*>(&f)) {
        EXPECT_TRUE(d->ChkRegistro()->isEnabled());
        // Transfers the current record instead of a range, which is why one of the two issues
        // stays in the live table.
        d->ChkRegistro()->setChecked(true);
        d->Aceptar();
        return static_cast<int>(QDialog::Accepted);
      }
      auto& h = dynamic_cast<TFormHistoTanque&>(f);
      h.Refrescar();
      EXPECT_EQ(h.Grid()->rowCount(), 1);
      EXPECT_FALSE(h.LblTotCantidad()->text().isEmpty());
      return static_cast<int>(QDialog::Rejected);
    });
    // These buttons carry their caption as object name, accents included, so a changed caption
    // breaks the lookup.
    w.findChild<QPushButton*>("Pasar datos al Histórico")->click();
    w.findChild<QPushButton*>("Histórico")->click();
    EXPECT_EQ(modales.Mostrados(), (QStringList{"TFormPasaDatosHistoSaleCombus", "TFormHistoSaleCombus"}));
  }
  // The page reloaded itself after the dialogs; the test does not call Refrescar again.
  EXPECT_EQ(w.Grid()->rowCount(), 1);
  EXPECT_EQ(Contar("HistoSaleCombus"), 1);
}

TEST_F(PaginaCombustibleVentanaTest, HistoricoFiltradoPorDepositoBorraLasLineasDeEse) {
  common::TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 0; });
  const int v = Vehiculo("2222-BBB", 0, {{1, false, 0}, {3, false, 0}});
  Insertar("HistoMatriculas", {{"COD_MATRI", v}, {"MATRICULA", "2222-BBB"}});
  Insertar("HistoCombusUsaVehi", {{"MATRICULA", v}, {"COD_COMBUS", gasoleo_}, {"COMBUSTIBLE", "GASOLEO"}, {"ORDEN_COMBUS", 1}});
  Insertar("HistoCombusUsaVehi", {{"MATRICULA", v}, {"COD_COMBUS", gasoleo_}, {"COMBUSTIBLE", "GASOLEO"}, {"ORDEN_COMBUS", 3}});
  // Inserts one archived refuelling for fuel line n. The line is part of the column names: n = 3
  // fills ORDEN_COMBUS3, FECHA3, CANTIDAD3 and DEPOSITO3.
  const auto histo = [&](int n, int deposito) {
    const std::string s = std::to_string(n);
    return Insertar("HistoCombustible", {{"MATRICULA", v},
                                         {"ORDEN_COMBUS" + s, n},
                                         {"FECHA" + s, Dia(2025, 1, 1)},
                                         {"CANTIDAD" + s, 10.0},
                                         {"DEPOSITO" + s, deposito}});
  };
  histo(1, 0);
  histo(3, a_);  // tank A on line 3 only
  histo(1, a_);
  TFormHistoCombustible w(ctx(), estado().RutaConfigIni());
  w.Refrescar();
  ASSERT_EQ(w.GridMatri()->rowCount(), 1);
  {
    common::TModalesSimulados modales([&](common::tFormBase& f) {
      auto& d = dynamic_cast<TFormFiltroCombusVehi&>(f);
      ElegirEnComboPagCombus(d.CbDeposito(), a_);
      d.Aceptar();
      return static_cast<int>(QDialog::Accepted);
    });
    w.Filtrar();
  }
  // The history screen keeps its filter in a section of its own, HistoCombusVehi, apart from the
  // live page's CombusVehi.
  EXPECT_EQ(platform::TIniFile(estado().RutaConfigIni()).ReadString("HistoCombusVehi", "Deposito", "x"),
            QString::number(a_));
  EXPECT_TRUE(w.findChild<QToolButton*>("AccionEliminarFiltroHistoCombus")->isEnabled());
  w.EliminarMatricula();
  // With the filter on, deleting takes the two rows of tank A, whichever line they are on, and
  // leaves the one without a tank.
  EXPECT_EQ(Contar("HistoCombustible"), 1);
  w.EliminarFiltro();
  EXPECT_FALSE(w.findChild<QToolButton*>("AccionEliminarFiltroHistoCombus")->isEnabled());
  // With the filter removed the surviving row is listed again.
  EXPECT_EQ(w.Grid(1)->rowCount(), 1);
  // The archived vehicle with all its history.
  estado().Derechos.fEliminar = true;
  // This deletes more than the step above: the archived vehicle goes too, along with the
  // refuelling that had survived.
  w.EliminarHistoMatri();
  EXPECT_EQ(Contar("HistoMatriculas"), 0);
  EXPECT_EQ(Contar("HistoCombustible"), 0);
  EXPECT_EQ(w.GridMatri()->rowCount(), 0);
  // The list of vehicles is now empty, so there is nothing left for the action to delete.
  EXPECT_FALSE(w.findChild<QToolButton*>("AccionEliminarHistoMatri")->isEnabled());
}

// "Buscar Matrícula" and "Buscar Siguiente" over the active tab's archived
// refuellings; "Buscar" / "Repetir Busqueda" over the archived vehicles.
TEST_F(PaginaCombustibleVentanaTest, HistoricoBuscaRepostajesYVehiculos) {
  common::TRespuestasSimuladas respuestas;
  const int v = Vehiculo("2222-BBB", 0, {{1, false, 0}});
  const int w2 = Vehiculo("3333-CCC", 0, {{1, false, 0}});
  // Both vehicles are archived with a fuel line, but the refuellings below belong to the first
  // alone; the search for the second ends on an empty grid.
  for (const auto& [codigo, matricula] : {std::pair{v, "2222-BBB"}, std::pair{w2, "3333-CCC"}}) {
    Insertar("HistoMatriculas", {{"COD_MATRI", codigo}, {"MATRICULA", matricula}});
    Insertar("HistoCombusUsaVehi",
             {{"MATRICULA", codigo}, {"COD_COMBUS", gasoleo_}, {"COMBUSTIBLE", "GASOLEO"}, {"ORDEN_COMBUS", 1}});
  }
  // Codes in insertion order. The date is the same in the three rows, and the test expects the
  // grid to list them in this order, so the position in the vector is also the row number.
  std::vector<int> codigos;
  for (const char* quien : {"PEDRO NORTE", "ANA SUR", "LUIS NORTE"})
    codigos.push_back(Insertar("HistoCombustible", {{"MATRICULA", v},
                                                    {"ORDEN_COMBUS1", 1},
                                                    {"FECHA1", Dia(2025, 1, 1)},
                                                    {"CANTIDAD1", 10.0},
                                                    {"S_REPOS_POR1", quien}}));
  TFormHistoCombustible w(ctx(), estado().RutaConfigIni());
  w.Refrescar();
  ASSERT_EQ(w.GridMatri()->rowCount(), 2);
  ASSERT_EQ(w.Grid(1)->rowCount(), 3);
  EXPECT_TRUE(w.findChild<QToolButton*>("AccionBuscar")->isEnabled());
  // There is no earlier search to continue yet.
  EXPECT_FALSE(w.findChild<QToolButton*>("AccionBuscarSiguiente")->isEnabled());
  // Runs a search action while a callback types the text into the search dialog and accepts it.
  // The simulation lasts for one call, so each search gets its own text.
  const auto buscar = [&](const char* texto, const std::function<void()>& accion) {
    common::TModalesSimulados modales([texto](common::tFormBase& f) -> int {
      EXPECT_EQ(f.windowTitle(), "Buscar en matriculas");
      static_cast<common::TFormBuscarTexto&>(f).EditTexto()->setText(texto);
      return QDialog::Accepted;
    });
    accion();
  };
  const struct {
    const char* texto;
    bool siguiente;
    int fila;
  } pasos[] = {{"sur", false, 1}, {"NORTE", false, 0}, {"NORTE", true, 2}};
  // "sur" in lower case finds "ANA SUR" in row 1. "NORTE" then starts again from the top and finds
  // row 0, though the current row is already past it; the next search goes on to row 2.
  for (const auto& p : pasos) {
    SCOPED_TRACE(p.texto);
    buscar(p.texto, [&] { p.siguiente ? w.BuscarSiguienteCombus() : w.BuscarCombus(); });
    // The page's current record and the grid's current row are kept apart, so both are checked:
    // they have to point at the same refuelling.
    EXPECT_EQ(w.Pagina().Actual(), codigos[static_cast<std::size_t>(p.fila)]);
    EXPECT_EQ(w.Grid(1)->currentRow(), p.fila);
    EXPECT_TRUE(w.findChild<QToolButton*>("AccionBuscarSiguiente")->isEnabled());
  }
  EXPECT_TRUE(respuestas.Mostrados().empty());
  // The vehicles: the one found is shown, with its (empty) refuellings.
  auto* repetir = w.GridMatri()->findChild<QAction*>("AccionRepiteBuscarHistoMatri");
  ASSERT_NE(repetir, nullptr);
  EXPECT_FALSE(repetir->isEnabled());
  // A part of the plate is enough to find the vehicle.
  buscar("3333", [&] { w.BuscarMatri(); });
  // Finding a vehicle also makes it the page's current one, so the grid of refuellings changes
  // with it.
  EXPECT_EQ(w.Pagina().Vehiculo(), w2);
  EXPECT_EQ(w.GridMatri()->currentRow(), 1);
  EXPECT_EQ(w.Grid(1)->rowCount(), 0);
  EXPECT_TRUE(repetir->isEnabled());
  // The vehicle found has no refuellings, so the search in them is switched off, while the repeat
  // search over vehicles is now available.
  EXPECT_FALSE(w.findChild<QToolButton*>("AccionBuscar")->isEnabled());
  // Nothing listed: the message, no dialog.
  common::TModalesSimulados ninguno([](common::tFormBase&) { return static_cast<int>(QDialog::Rejected); });
  // Called directly, because the button is disabled: the method checks for an empty grid by
  // itself.
  w.BuscarCombus();
  EXPECT_TRUE(ninguno.Mostrados().isEmpty());
  // The list was still empty after the searches above, so this single message comes from the last
  // call.
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, common::MensajeNoHayRegistros());
  // The column choosers of the grids and of the vehicles.
  EXPECT_EQ(w.Columnas(1)->Accion()->text(), "Ocultar/Visualizar Columnas ");
  EXPECT_EQ(w.ColumnasMatri()->Accion()->text(), "Ocultar / Visualizar Columnas");
}

}  // namespace
}  // namespace fuel::testing
