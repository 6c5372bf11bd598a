// The machines' fuel page offscreen: the refuelling editor driven through
// its controls, the page's add, edit, delete and totals, the criteria
// dialog's copy, and the tank actions through the main window's.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QButtonGroup>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QKeyEvent>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include "app/equipfuel/forms/form_combus_equi.h"
#include "app/equipfuel/forms/form_ed_combus_equi.h"
#include "app/equipfuel/forms/form_filtro_combus_equi.h"
#include "app/equipfuel/forms/form_histo_combus_equi.h"
#include "app/equipfuel/historico_combus_equi.h"
#include "app/gridconfig/forms/form_configuracion_grid.h"
#include "common/buscar_texto.h"
#include "common/vista_previa.h"
#include "platform/report/prepared_report.h"
#include "platform/report/preview_window.h"
#include "common/form_base.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"
#include "tests/app/equipfuel/combus_equi_fixture.h"

namespace equipfuel::testing {
namespace {

// Drives the real forms offscreen. The helpers go through the controls, so the checks cover the
// wiring between widget and model as well as the stored result.
class PaginaCombusEquiVentanaTest : public CombusEquiTest {
 protected:
  // setText() does not emit editingFinished, so the editor's step for leaving a box is run by hand
  // through SalirDe(). Values derived from the box, such as hours worked or the amount, are
  // checked only after that step.
  static void TeclearCombusEqui(TFormEdCombusEqui& ed, QLineEdit* edit, const QString& texto) {
    edit->setText(texto);
    ed.SalirDe(edit);
  }
  // Looks the entry up by the code kept as item data, not by its caption, and moves the list as a
  // user's pick would. The ASSERTs leave only this helper: the calling test goes on, with the
  // failure recorded.
  static void ElegirCombusEqui(QComboBox* combo, int codigo) {
    ASSERT_NE(combo, nullptr);
    const int i = combo->findData(codigo);
    ASSERT_GE(i, 0) << combo->objectName().toStdString() << " " << codigo;
    combo->setCurrentIndex(i);
  }
  // etiqueta is the object name of a QLabel somewhere below w, and the label has to exist, since
  // the result of the lookup is used directly.
  QString Texto(QWidget& w, const char* etiqueta) { return w.findChild<QLabel*>(etiqueta)->text(); }
};

// Follows one refuelling from the empty editor to the stored row, then opens that row again for
// editing. Each figure checked comes from the ones typed before it, so the order of the steps
// matters.
TEST_F(PaginaCombusEquiVentanaTest, EditorPorSusControles) {
  common::TRespuestasSimuladas respuestas;
  TEdicionCombusEqui edicion(ctx(), TModoEdicion::Anadir, m_, 0);
  TFormEdCombusEqui w(edicion);
  w.Refrescar();
  EXPECT_EQ(w.windowTitle(), "Añadir Combustible  E-0001, CAT 320");
  EXPECT_EQ(w.findChild<QLineEdit*>("EditFecha1")->text(), "16/03/2026");
  EXPECT_EQ(w.findChild<QLineEdit*>("EditHorasAnt1")->text(), "3.200,00");
  // A new refuelling starts as own fuel from NORTE, and the price is already filled in. Prices
  // show six decimals, amounts two.
  EXPECT_TRUE(w.RbSi()->isChecked());
  EXPECT_EQ(w.CbDeposito()->currentData().toInt(), norte_);
  EXPECT_EQ(w.EditPrecio()->text(), "1,250000");
  EXPECT_FALSE(w.BtnAceptar()->isEnabled());
  // The previous reading is 3.200, so 3225 gives 3225 - 3200 = 25 hours worked.
  TeclearCombusEqui(w, w.EditHorasAct(), "3225");
  EXPECT_EQ(Texto(w, "DBText1"), "25,00");
  // 50 l x 1,25 = 62,50.
  TeclearCombusEqui(w, w.EditCantidad(), "50");
  EXPECT_EQ(w.EditImporte()->text(), "62,50");
  // The 10 % entry takes 62,50 x 10 / 100 = 6,25 off, which leaves 56,25.
  ElegirCombusEqui(w.CbDescuento(), dto10_);
  EXPECT_EQ(w.findChild<QLineEdit*>("EditDescuento")->text(), "6,25");
  EXPECT_EQ(w.EditTotal()->text(), "56,25");
  {  // The Delete key in the discount list removes the discount.
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // sendEvent() delivers the key straight to the list and returns once it is handled, so no
    // focus is needed and the boxes can be read at once.
    QCoreApplication::sendEvent(w.CbDescuento(), &tecla);
  }
  // With the discount removed its box is blank, not 0,00, and the total is the full amount again.
  EXPECT_EQ(w.findChild<QLineEdit*>("EditDescuento")->text(), "");
  EXPECT_EQ(w.EditTotal()->text(), "62,50");
  // The discount is put back so that the stored row carries it; the edit further down relies on
  // that 10 %.
  ElegirCombusEqui(w.CbDescuento(), dto10_);
  EXPECT_EQ(w.EditTotal()->text(), "56,25");
  ASSERT_TRUE(w.BtnAceptar()->isEnabled());
  w.Aceptar();
  EXPECT_TRUE(w.Aceptado());
  EXPECT_EQ(Contar("CombusEqui"), 1);
  // The 50 l leave the tank when the row is accepted: 1000 - 50 = 950.
  EXPECT_DOUBLE_EQ(Stock(norte_), 950);
  EXPECT_TRUE(respuestas.Mostrados().empty());

  // The editor's edit: Accept only after a change; the quantity emptied
  // keeps it off.
  TEdicionCombusEqui editar(ctx(), TModoEdicion::Editar, m_, 0, edicion.Codigo());
  // edicion.Codigo() names the row just stored, so this second editor can be built only after the
  // first one has accepted.
  TFormEdCombusEqui w2(editar);
  w2.Refrescar();
  EXPECT_FALSE(w2.BtnAceptar()->isEnabled());
  TeclearCombusEqui(w2, w2.EditCantidad(), "");
  EXPECT_FALSE(w2.BtnAceptar()->isEnabled());
  TeclearCombusEqui(w2, w2.EditCantidad(), "40");
  EXPECT_TRUE(w2.BtnAceptar()->isEnabled());
  // The discount follows the new quantity as a percentage: 40 l x 1,25 = 50,00, less 5,00, gives
  // 45,00. The old 6,25 is not kept.
  EXPECT_EQ(w2.EditTotal()->text(), "45,00");
}

// One long run over a single page: every block starts from the rows, filter and stock the block
// before it left, so moving or removing a step changes the figures expected later.
TEST_F(PaginaCombusEquiVentanaTest, PaginaAnadeEditaBorraYFiltra) {
  common::TRespuestasSimuladas respuestas;
  TFormCombusEqui w(ctx(), estado().RutaConfigIni());
  QStringList acciones;
  // Takes the place of the main window: it records the action names the page asks for and answers
  // that they were run. The list is checked near the end of the test.
  w.AccionPrincipal = [&](const char* nombre) {
    acciones << nombre;
    return true;
  };
  w.Refrescar();
  // Refreshing also writes to the shared state which screen is current; the history window sets
  // its own number in the same field.
  EXPECT_EQ(estado().PantallaEquiActual, 58);
  ASSERT_EQ(w.GridEqui()->rowCount(), 1);
  // The machine has a single fuel, so just the first sheet shows, titled with the fuel's name.
  EXPECT_TRUE(w.Pestanas()->isTabVisible(0));
  EXPECT_FALSE(w.Pestanas()->isTabVisible(1));
  EXPECT_EQ(w.Pestanas()->tabText(0), "GASOIL");
  EXPECT_FALSE(w.findChild<QToolButton*>("AccionEditar")->isEnabled());
  EXPECT_FALSE(w.findChild<QToolButton*>("AccionEliminarFiltroCombusEqui")->isEnabled());
  EXPECT_EQ(Texto(w, "LblDatosEqui"), " Matrícula: E-0001,  Código: C-E-0001,  Horas: 3.200,00");

  // The second refuelling starts at the reading the first one left: 3.200 to 3.225 is 25 h and
  // 3.225 to 3.265 is 40 h.
  for (const auto& [horas, litros] : {std::pair{"3225", "50"}, std::pair{"3265", "60"}}) {
    // While this object lives, a dialog the page opens is handed to the callback, whose return
    // value is the dialog's result. It must exist before the page's action is called. The cast to
    // a reference throws if a different form arrives.
    common::TModalesSimulados modales([&](common::tFormBase& f) {
      auto& ed = dynamic_cast<TFormEdCombusEqui&>(f);
      TeclearCombusEqui(ed, ed.EditHorasAct(), horas);
      TeclearCombusEqui(ed, ed.EditCantidad(), litros);
      ed.Aceptar();
      return static_cast<int>(ed.Aceptado() ? QDialog::Accepted : QDialog::Rejected);
    });
    w.Anadir();
    EXPECT_EQ(modales.Mostrados(), QStringList{"TFormEdCombusEqui"});
  }
  // The page's Grid() takes 1 for the sheet in tab 0, while the history window's Grid() takes 0
  // for its first sheet.
  ASSERT_EQ(w.Grid(1)->rowCount(), 2);
  EXPECT_EQ(w.Grid(1)->item(1, 4)->text(), "60,00");
  // Both rows together: 50 + 60 = 110 l, 110 x 1,25 = 137,50, 25 + 40 = 65 h and 110 / 65 = 1,69
  // litres per hour.
  EXPECT_EQ(Texto(w, "Repostado"), "110,00");
  EXPECT_EQ(Texto(w, "TotImporte"), "137,50");
  EXPECT_EQ(Texto(w, "TotHoras"), "65,00");
  EXPECT_EQ(Texto(w, "TotX1Hora"), "1,69");
  EXPECT_EQ(Texto(w, "PnlNumRegCombus"), "2");
  // Accepting a refuelling also raises the machine's own hours to the last reading, and the
  // machines' grid shows it without a separate refresh.
  EXPECT_EQ(w.GridEqui()->item(0, 3)->text(), "3.265,00");
  EXPECT_TRUE(w.findChild<QToolButton*>("AccionEditar")->isEnabled());

  {  // Delete of the refuelling the grid stands on (the last).
    // The answer is queued first because Eliminar() runs to its end before it returns, leaving no
    // moment to answer in between.
    respuestas.EnCola({0});
    common::TModalesSimulados modales([&](common::tFormBase& f) {
      // Deleting opens the same editor form as adding does, and its Aceptar() carries the deletion
      // out.
      auto& ed = dynamic_cast<TFormEdCombusEqui&>(f);
      ed.Aceptar();
      return static_cast<int>(QDialog::Accepted);
    });
    w.Eliminar();
  }
  EXPECT_EQ(w.Grid(1)->rowCount(), 1);
  EXPECT_EQ(Texto(w, "Repostado"), "50,00");
  // The 60 l of the deleted row go back to NORTE: 1000 - 110 = 890 before, 890 + 60 = 950 after.
  EXPECT_DOUBLE_EQ(Stock(norte_), 950);

  {  // The criteria dialog cancelled after a change: nothing applies.
    common::TModalesSimulados modales([&](common::tFormBase& f) {
      auto& d = dynamic_cast<TFormFiltroCombusEqui&>(f);
      ElegirCombusEqui(d.CbDeposito(), sur_);
      // The dialog has already changed its own copy of the criteria; the Rejected result is what
      // keeps the page from taking it over.
      return static_cast<int>(QDialog::Rejected);
    });
    w.Filtrar();
  }
  EXPECT_FALSE(w.Pagina().HayFiltro());
  EXPECT_EQ(w.Grid(1)->rowCount(), 1);
  {  // Accepted: SUR lists nothing of NORTE's, saved for the next show.
    common::TModalesSimulados modales([&](common::tFormBase& f) {
      auto& d = dynamic_cast<TFormFiltroCombusEqui&>(f);
      ElegirCombusEqui(d.CbDeposito(), sur_);
      EXPECT_TRUE(d.BtnEliminaFiltroD()->isEnabled());
      return static_cast<int>(QDialog::Accepted);
    });
    w.Filtrar();
  }
  // The remaining row was drawn from NORTE, the editor's default tank, so a filter on SUR leaves
  // the grid empty and its totals blank instead of 0,00.
  EXPECT_EQ(w.Grid(1)->rowCount(), 0);
  EXPECT_EQ(Texto(w, "Repostado"), "");
  // The file is read through a new TIniFile, with "x" as the default so that a key never written
  // cannot pass for a saved one.
  EXPECT_EQ(platform::TIniFile(estado().RutaConfigIni()).ReadString("CombusEqui", "DepositoCombus", "x"),
            QString::number(sur_));
  EXPECT_TRUE(w.findChild<QToolButton*>("AccionEliminarFiltroCombusEqui")->isEnabled());
  // A refresh reads the rows again and must keep the filter; only EliminarFiltro() drops it.
  w.Refrescar();
  EXPECT_EQ(w.Grid(1)->rowCount(), 0);
  w.EliminarFiltro();
  EXPECT_EQ(w.Grid(1)->rowCount(), 1);

  {  // "Imprimir": the report dialog, empty whatever the page's filter,
     // previews (no preview window here) and stays.
    common::TModalesSimulados filtro([&](common::tFormBase& f) {
      // The page is filtered by SUR on purpose, so that the empty tank found in the report dialog
      // below proves that the dialog does not take over the page's criteria.
      ElegirCombusEqui(dynamic_cast<TFormFiltroCombusEqui&>(f).CbDeposito(), sur_);
      return static_cast<int>(QDialog::Accepted);
    });
    w.Filtrar();
  }
  ASSERT_TRUE(w.Pagina().HayFiltro());
  {
    common::TModalesSimulados modales([&](common::tFormBase& f) {
      auto& d = dynamic_cast<TFormFiltroCombusEqui&>(f);
      EXPECT_FALSE(d.BtnEliminaFiltroD()->isEnabled());
      EXPECT_EQ(d.Criterios().Deposito, 0);
      EXPECT_FALSE(d.BtnAceptar()->isEnabled());
      d.RbSeleccionado()->click();
      // The only refuelling left is far earlier than 2030, so the report has nothing to list.
      d.MeDel()->setText("01/01/2030");
      // Aceptar() itself makes the report while the dialog stays open. The message therefore
      // appears even though the callback then closes the dialog with Rejected.
      d.Aceptar();
      return static_cast<int>(QDialog::Rejected);
    });
    w.Imprimir();
    EXPECT_EQ(modales.Mostrados(), QStringList{"TFormFiltroListaCombusEqui"});
    EXPECT_EQ(respuestas.Mostrados().back().texto, "No hay datos para listar");
  }
  w.EliminarFiltro();
  {  // A kind marked ("Depósitos Propios"): its report previewed.
    QStringList vistas;
    // Takes the place of running the preview window, which would otherwise wait for a user.
    common::EstablecerEjecucionVistaPrevia(
        [&](platform::report::PreviewWindow& v) { vistas << v.windowTitle(); });
    common::TModalesSimulados modales([&](common::tFormBase& f) {
      auto& d = dynamic_cast<TFormFiltroCombusEqui&>(f);
      // -1 stands for no kind marked. The buttons' ids are the kinds, so button 1 gives kind 1.
      EXPECT_EQ(d.TipoListado(), -1);
      d.RbTodos()->click();
      d.RgTipoListado()->button(1)->click();
      EXPECT_EQ(d.TipoListado(), 1);
      d.Aceptar();
      return static_cast<int>(QDialog::Rejected);
    });
    w.Imprimir();
    // The hook outlives this block and holds a reference to the local list vistas, so it has to be
    // emptied before the list goes out of scope.
    common::EstablecerEjecucionVistaPrevia({});
    EXPECT_EQ(vistas.size(), 1);
  }

  {  // "Pasar Datos a Excel": the machine chosen, without history.
    const QString ruta = QString::fromStdString(carpeta_ + "/combus_equi.xlsx");
    // Answers in place of the file chooser. The path is captured by value because the page keeps
    // this function after the block has ended.
    w.ElegirArchivoExcel = [ruta] { return ruta; };
    common::TModalesSimulados modales([&](common::tFormBase& f) {
      auto& d = dynamic_cast<TFormFiltroCombusEqui&>(f);
      EXPECT_FALSE(d.ConHistorico());
      d.RbSeleccionado()->click();
      d.Aceptar();
      // Here the dialog's own result is passed on, unlike in the report dialog, so the export
      // depends on Aceptar() having closed it as accepted.
      return static_cast<int>(d.result());
    });
    w.ExportarExcel();
    EXPECT_EQ(modales.Mostrados(), QStringList{"TFormFiltroExcelCombusEqui"});
    EXPECT_TRUE(QFile::exists(ruta));
  }

  // The tank windows are the main window's.
  w.EntradaCombus();
  w.SalidaCombus();
  w.StockCombus();
  // Each tank button only asks the main window for an action by name; the list holds the three
  // names in the order of the calls.
  EXPECT_EQ(acciones, (QStringList{"AccionEntraCombus", "AccionSaleCombus", "AccionStockCombus"}));

  // A machine without fuels: no sheet, "Añadir" refused with the message.
  Maquina("E-0002", "HIMOINSA", "HYW-20", 0, false);
  // The new machine gets into the grid only with a refresh. It sorts after E-0001, hence row 1
  // below.
  w.Refrescar();
  w.GridEqui()->setCurrentCell(1, 0);
  EXPECT_FALSE(w.Pestanas()->isTabVisible(0));
  // No callback is given: the object is there to show that Anadir() stops at its message before
  // opening any editor.
  common::TModalesSimulados ninguno;
  w.Anadir();
  EXPECT_TRUE(ninguno.Mostrados().isEmpty());
  EXPECT_TRUE(respuestas.Mostrados().back().texto.startsWith("Debe definir el/los combustible/s"));
}

// Two refuellings lie on either side of the cut-off date: the one of 10/03/2025 is archived and
// the one of 15/04/2025 stays. Later the archived one returns, so the counts go 2, 1 and 2 again.
TEST_F(PaginaCombusEquiVentanaTest, PasaAlHistoricoLoVeYLoDevuelve) {
  common::TRespuestasSimuladas respuestas;
  // Fills the vehicle's plate, which the history grid shows as its fourth column.
  Cambiar("Equipos1", m_, {{"S_MATRI_VEHI", "1234-BCD"}});
  Repostaje(m_, {{"FECHA1", Dia(2025, 3, 10)}, {"HORAS_ANT1", 300.0}, {"HORAS_ACT1", 350.0}, {"CANTIDAD1", 100.0}});
  Repostaje(m_, {{"FECHA1", Dia(2025, 4, 15)}, {"HORAS_ANT1", 350.0}, {"HORAS_ACT1", 370.0}, {"CANTIDAD1", 30.0}});
  TFormCombusEqui w(ctx(), estado().RutaConfigIni());
  w.Refrescar();
  ASSERT_EQ(w.Grid(1)->rowCount(), 2);
  {  // "Equipo Selccionado", "Hasta" 31/03/2025: Aceptar only after the choice.
    respuestas.EnCola({0});
    common::TModalesSimulados modales([&](common::tFormBase& f) {
      auto& d = dynamic_cast<TFormFiltroCombusEqui&>(f);
      EXPECT_FALSE(d.BtnAceptar()->isEnabled());
      // The date alone is not a choice of machines; Aceptar is enabled once one of the two machine
      // options is clicked.
      d.MeAl()->setText("31/03/2025");
      d.RbSeleccionado()->click();
      EXPECT_TRUE(d.BtnAceptar()->isEnabled());
      d.Aceptar();
      // The move is done inside Aceptar(), so the result returned here does not undo it.
      return static_cast<int>(QDialog::Rejected);
    });
    w.PasarHistorico();
    EXPECT_EQ(modales.Mostrados(), QStringList{"TFormPasaHistoCombusEqui"});
  }
  ASSERT_FALSE(respuestas.Mostrados().empty());
  EXPECT_TRUE(respuestas.Mostrados().back().texto.startsWith("Se dispone a pasar los datos de COMBUSTIBLE"));
  EXPECT_EQ(Contar("HistoCombusEqui"), 1);
  EXPECT_EQ(w.Grid(1)->rowCount(), 1);

  TFormHistoCombusEqui h(ctx(), estado().RutaConfigIni());
  h.Refrescar();
  EXPECT_EQ(estado().PantallaEquiActual, 79);
  ASSERT_EQ(h.GridEqui()->rowCount(), 1);
  // The archived machine's four columns (the fuel history shows no hours).
  QStringList titulos, celdas;
  for (int c = 0; c < h.GridEqui()->columnCount(); ++c) {
    titulos << h.GridEqui()->horizontalHeaderItem(c)->text();
    celdas << h.GridEqui()->item(0, c)->text();
  }
  EXPECT_EQ(titulos, (QStringList{"Matrícula Equipo", "Código Equipo", "Equipo", "Matrícula Vehículo"}));
  EXPECT_EQ(celdas, (QStringList{"E-0001", "C-E-0001", "EXCAVADORA", "1234-BCD"}));
  EXPECT_EQ(h.Pestanas()->tabText(0), "GASOIL");
  // Only the March row is here: its hours are 350 - 300 = 50 and its consumption 100 / 50 = 2,00
  // litres per hour.
  ASSERT_EQ(h.Grid(0)->rowCount(), 1);
  EXPECT_EQ(Texto(h, "Repostado"), "100,00");
  EXPECT_EQ(Texto(h, "TotHoras"), "50,00");
  EXPECT_EQ(Texto(h, "TotX1Hora"), "2,00");
  // The totals' captions as each screen spells them.
  const auto leyendas = [](QWidget& ventana) {
    QStringList textos;
    // The labels that hold figures have object names and the captions have none, which is how the
    // two are told apart inside the panel.
    for (QLabel* l : ventana.findChild<QWidget*>("Panel5")->findChildren<QLabel*>())
      if (l->objectName().isEmpty()) textos << l->text();
    return textos;
  };
  EXPECT_EQ(leyendas(h), (QStringList{"Total consumido:", "Total importe:", "Total Horas:", "Consumo medio X Hora:"}));
  EXPECT_EQ(leyendas(w), (QStringList{"Total consumido;", "Total importe:", "Total Horas:", "Consumo medio X Hora:"}));
  {  // Back with "Todos los Equipos".
    respuestas.EnCola({0});
    common::TModalesSimulados modales([&](common::tFormBase& f) {
      auto& d = dynamic_cast<TFormFiltroCombusEqui&>(f);
      d.RbTodos()->click();
      d.Aceptar();
      return static_cast<int>(QDialog::Rejected);
    });
    h.VolverABdOriginal();
    EXPECT_EQ(modales.Mostrados(), QStringList{"TFormRetornaHistoCombusEqui"});
  }
  // Tells whoever opened the history that rows went back to the live table, so that its own lists
  // need reading again.
  EXPECT_TRUE(h.Cambiado());
  EXPECT_EQ(Contar("HistoCombusEqui"), 0);
  EXPECT_EQ(Contar("CombusEqui"), 2);
  EXPECT_EQ(h.Grid(0)->rowCount(), 0);
  {  // Nothing left for the machine: "Equipo Selccionado" says so.
    common::TModalesSimulados modales([&](common::tFormBase& f) {
      auto& d = dynamic_cast<TFormFiltroCombusEqui&>(f);
      d.RbSeleccionado()->click();
      d.Aceptar();
      return static_cast<int>(QDialog::Rejected);
    });
    h.VolverABdOriginal();
  }
  EXPECT_EQ(respuestas.Mostrados().back().texto, "No hay datos en el Histórico para Restaurar");
  {  // Without the rights the dialog still opens; its Aceptar refuses.
    // Both rights are taken away in the shared state. Two live refuellings could still be moved,
    // so the history staying at 0 shows that the refusal came before any row was touched.
    estado().Derechos.fCrear = estado().Derechos.fModificar = false;
    common::TModalesSimulados modales([&](common::tFormBase& f) {
      auto& d = dynamic_cast<TFormFiltroCombusEqui&>(f);
      d.RbTodos()->click();
      d.Aceptar();
      return static_cast<int>(QDialog::Rejected);
    });
    w.PasarHistorico();
    EXPECT_EQ(modales.Mostrados(), QStringList{"TFormPasaHistoCombusEqui"});
    EXPECT_TRUE(respuestas.Mostrados().back().texto.startsWith("Operación no permitida a "));
    EXPECT_EQ(Contar("HistoCombusEqui"), 0);
  }
}

// The archived machines sort by a title click (not by the hours, which this
// grid does not show): the clicked title plain, the order kept as
// "IndiceEquipo" and read back by the next opening.
// The page's machines: a title orders them (the hours too) and the order
// and the panel's width are those of the last choice in the next run, a
// width saved beyond the panel's limits at its nearest limit.
TEST_F(PaginaCombusEquiVentanaTest, LosEquiposSeOrdenanPorTituloYOrdenYAnchoVuelvenTrasReiniciar) {
  // 100 hours against the 3.200 of E-0001: ordering by hours puts E-0002 first, the reverse of the
  // order by plate, so the first row tells which order is in force.
  Maquina("E-0002", "HIMOINSA", "HYW-20", 100);
  const QString ini = estado().RutaConfigIni();
  const auto primera = [](TFormCombusEqui& w) { return w.GridEqui()->item(0, 0)->text(); };
  {
    TFormCombusEqui w(ctx(), ini);
    w.resize(1200, 700);
    // The panel's width is settled by the layout, so the window is sized and shown before any
    // width is read.
    w.show();
    ASSERT_EQ(w.GridEqui()->rowCount(), 2);
    EXPECT_EQ(primera(w), "E-0001");
    EXPECT_EQ(w.findChild<QWidget*>("PnlEquipos")->width(), 375);  // nothing saved
    // Emitting the header's signal stands for a mouse click on the title.
    emit w.GridEqui()->horizontalHeader()->sectionClicked(3);       // "Horas Trabajo"
    EXPECT_EQ(primera(w), "E-0002");
    // The title that orders the grid is the plain one, and the plate's title is bold.
    EXPECT_FALSE(w.GridEqui()->horizontalHeaderItem(3)->font().bold());
    EXPECT_TRUE(w.GridEqui()->horizontalHeaderItem(0)->font().bold());
    auto* division = w.findChild<QSplitter*>();
    ASSERT_NE(division, nullptr);
    division->setSizes({500, 700});
    // setSizes() moves the divider without emitting splitterMoved, so the signal a user's drag
    // would send is emitted by hand; the new width is expected in the settings afterwards.
    emit division->splitterMoved(500, 1);
  }
  platform::TIniFile f(ini);
  // The machines' order and the panel's width are kept in different sections: the order under
  // "EquiposVehi", the width under the page's own "CombusEqui".
  EXPECT_EQ(f.ReadString("EquiposVehi", "IndiceEquipo", {}), "Orden_Horas");
  EXPECT_EQ(f.ReadString("CombusEqui", "PnlEquipos", {}), "500");
  {
    TFormCombusEqui otra(ctx(), ini);  // the next run
    otra.resize(1200, 700);
    otra.show();
    EXPECT_EQ(primera(otra), "E-0002");
    EXPECT_EQ(otra.findChild<QWidget*>("PnlEquipos")->width(), 500);
  }
  f.WriteString("CombusEqui", "PnlEquipos", "900");
  TFormCombusEqui ancha(ctx(), ini);
  // The window is made wide enough for a panel of 900, so the 760 read below comes from the
  // panel's limit and not from lack of room.
  ancha.resize(1600, 700);
  ancha.show();
  EXPECT_EQ(ancha.findChild<QWidget*>("PnlEquipos")->width(), 760);
}

TEST_F(PaginaCombusEquiVentanaTest, HistoricoOrdenaLosEquiposPorTitulo) {
  const int n = Maquina("E-0002", "HIMOINSA", "HYW-20", 100);
  // The vehicle plates run against the machines' plates, so ordering by the fourth column must
  // swap the two rows.
  Cambiar("Equipos1", m_, {{"S_MATRI_VEHI", "9999-ZZZ"}});
  Cambiar("Equipos1", n, {{"S_MATRI_VEHI", "0000-AAA"}});
  for (int equipo : {m_, n}) Repostaje(equipo, {{"FECHA1", Dia(2025, 3, 10)}, {"CANTIDAD1", 10.0}});
  // Machine 0 with empty criteria archives the refuellings of both machines, one each.
  ASSERT_EQ(PasarCombusEquiAHistorico(ctx(), 0, {}), 2);
  const auto primera = [](TFormHistoCombusEqui& h) { return h.GridEqui()->item(0, 0)->text(); };
  {
    TFormHistoCombusEqui h(ctx(), estado().RutaConfigIni());
    h.Refrescar();
    ASSERT_EQ(h.GridEqui()->rowCount(), 2);
    EXPECT_EQ(primera(h), "E-0001");
    emit h.GridEqui()->horizontalHeader()->sectionClicked(3);
    EXPECT_EQ(primera(h), "E-0002");
    // Ordering moves the rows but not the choice: E-0001 is now in the second row and is still the
    // machine whose refuellings are shown.
    EXPECT_EQ(h.Pagina().Equipo(), m_);  // the machine shown stays
    EXPECT_FALSE(h.GridEqui()->horizontalHeaderItem(3)->font().bold());
    EXPECT_TRUE(h.GridEqui()->horizontalHeaderItem(0)->font().bold());
  }
  // The history keeps its order in its own section, apart from the one the live page uses, so
  // ordering one grid leaves the other alone.
  EXPECT_EQ(platform::TIniFile(estado().RutaConfigIni())
                .ReadString(QStringLiteral("HistoCombusEqui"), QStringLiteral("IndiceEquipo"), {}),
            "Orden_MatriVehi");
  TFormHistoCombusEqui otra(ctx(), estado().RutaConfigIni());
  otra.Refrescar();
  EXPECT_EQ(primera(otra), "E-0002");
  emit otra.GridEqui()->horizontalHeader()->sectionClicked(0);
  EXPECT_EQ(primera(otra), "E-0001");
}

// The history window opens at its saved sizes within their limits (no
// sizes: 800 x 600; a machines panel saved at 900 opens at 760) and keeps
// the size it is given for the next opening.
TEST_F(PaginaCombusEquiVentanaTest, HistoricoAbreConSusTamanosGuardados) {
  const QString ini = estado().RutaConfigIni();
  {
    TFormHistoCombusEqui h(ctx(), ini);
    h.show();
    EXPECT_EQ(h.size(), QSize(800, 600));
    // A size given after the first show is the one the next opening must use.
    h.resize(1400, 700);
  }
  // "Ancho" in this section is the width of the machines panel, not that of the window; the window
  // still opens at 1400 x 700.
  platform::TIniFile(ini).WriteString(QStringLiteral("HistoCombusEqui"), QStringLiteral("Ancho"),
                                      QStringLiteral("900"));
  TFormHistoCombusEqui h(ctx(), ini);
  h.show();
  EXPECT_EQ(h.size(), QSize(1400, 700));
  EXPECT_EQ(h.findChild<QWidget*>("PnlEqui")->width(), 760);
}

// The history's searches: "Buscar Matrícula" / "Buscar Siguiente" over the
// active sheet's archived refuellings, "Buscar" / "Buscar Siguiente" over
// the archived machines; its report dialog; the page's machine search; and
// the column choosers of page and history, each on its grid's own page of
// the chooser.
TEST_F(PaginaCombusEquiVentanaTest, HistoricoBuscaImprimeYEligeColumnas) {
  common::TRespuestasSimuladas respuestas;
  const int n = Maquina("E-0002", "HIMOINSA", "HYW-20", 100);
  std::vector<int> codigos;
  // The names are placed so that "pedr" matches the first and third rows and "ruiz" only the
  // second; the search steps below depend on that order.
  for (const auto& [dia, quien] : {std::pair{10, "PEDRO GIL"}, std::pair{11, "ANA RUIZ"}, std::pair{12, "PEDRITO SOL"}})
    codigos.push_back(Repostaje(m_, {{"FECHA1", Dia(2025, 3, dia)}, {"CANTIDAD1", 10.0}, {"S_REPOS_POR1", quien}}));
  Repostaje(n, {{"FECHA1", Dia(2025, 3, 13)}, {"CANTIDAD1", 5.0}});
  ASSERT_EQ(PasarCombusEquiAHistorico(ctx(), 0, {}), 4);
  TFormHistoCombusEqui h(ctx(), estado().RutaConfigIni());
  h.Refrescar();
  ASSERT_EQ(h.GridEqui()->rowCount(), 2);
  ASSERT_EQ(h.Pagina().Equipo(), m_);
  ASSERT_EQ(h.Grid(0)->rowCount(), 3);
  EXPECT_TRUE(h.findChild<QToolButton*>("AccionBuscar")->isEnabled());
  EXPECT_FALSE(h.findChild<QToolButton*>("AccionBuscarSiguiente")->isEnabled());
  // Runs accion with the search dialog answered: checks its title, types the text and accepts. The
  // simulated dialogs last only for this call, so accion has to open its dialog before returning.
  const auto buscar = [](const char* titulo, const char* texto, const std::function<void()>& accion) {
    common::TModalesSimulados modales([titulo, texto](common::tFormBase& f) -> int {
      EXPECT_EQ(f.windowTitle(), QString::fromUtf8(titulo));
      static_cast<common::TFormBuscarTexto&>(f).EditTexto()->setText(texto);
      return QDialog::Accepted;
    });
    accion();
  };
  // From row 1, a new search for "pedr" starts again at the top and finds row 0; the next match
  // skips row 1 and lands on row 2. Lower-case text finds the names written in capitals.
  const struct {
    const char* texto;
    bool siguiente;
    int fila;
  } pasos[] = {{"ruiz", false, 1}, {"pedr", false, 0}, {"pedr", true, 2}};
  for (const auto& p : pasos) {
    SCOPED_TRACE(p.texto);
    buscar("Buscar en histórico", p.texto, [&] { p.siguiente ? h.BuscarSiguiente() : h.Buscar(); });
    EXPECT_EQ(h.Grid(0)->currentRow(), p.fila);
    EXPECT_TRUE(h.findChild<QToolButton*>("AccionBuscarSiguiente")->isEnabled());
  }
  auto* siguiente_equi = h.GridEqui()->findChild<QAction*>("AccionBuscarSiguienteHistoEqui");
  ASSERT_NE(siguiente_equi, nullptr);
  // The machines' search has its own "next": the searches just made in the refuellings' sheet do
  // not enable it.
  EXPECT_FALSE(siguiente_equi->isEnabled());
  buscar("Buscar en histórico de equipos", "E-0002", [&] { h.BuscarEquipo(); });
  // Finding a machine also selects it, so the sheet changes from E-0001's three refuellings to the
  // single one of E-0002.
  EXPECT_EQ(h.Pagina().Equipo(), n);
  EXPECT_EQ(h.Grid(0)->rowCount(), 1);
  EXPECT_TRUE(siguiente_equi->isEnabled());
  EXPECT_TRUE(respuestas.Mostrados().empty());

  // "Imprimir": the history's report dialog; Aceptar once the machines and
  // a kind are chosen, the report of the machine shown.
  {
    QString titulo;
    int paginas = 0;
    // Receives the finished report in place of the preview. Title and page count are copied out,
    // since the report is only a reference during the call.
    h.MostrarInforme = [&](const platform::report::PreparedReport& r, const QString& t) {
      titulo = t;
      paginas = r.PageCount();
    };
    common::TModalesSimulados modales([&](common::tFormBase& f) {
      auto& d = dynamic_cast<TFormFiltroCombusEqui&>(f);
      EXPECT_FALSE(d.BtnAceptar()->isEnabled());
      // Two choices are needed here, the machines and a kind; either one alone leaves Aceptar off.
      d.RbSeleccionado()->click();
      EXPECT_FALSE(d.BtnAceptar()->isEnabled()) << "no kind yet";
      d.RgTipoListado()->button(0)->click();
      EXPECT_TRUE(d.BtnAceptar()->isEnabled());
      d.Aceptar();
      return static_cast<int>(QDialog::Rejected);
    });
    h.Imprimir();
    EXPECT_EQ(modales.Mostrados(), QStringList{"TFormListaHistoCombusEqui"});
    EXPECT_EQ(titulo, QString::fromUtf8("Consumo de Combustible de Equipos (Histórico)"));
    EXPECT_EQ(paginas, 1);
  }
  EXPECT_TRUE(respuestas.Mostrados().empty());

  // The chooser of the history's sheet, then of its machines.
  const auto elegir = [](QAction* accion, const char* hoja, const char* clave) {
    ASSERT_NE(accion, nullptr);
    common::TModalesSimulados chooser([hoja, clave](common::tFormBase& w) {
      auto& c = dynamic_cast<app::gridconfig::TFormConfiguracionGrid&>(w);
      EXPECT_NE(c.Casilla(QString::fromUtf8(clave)), nullptr) << hoja;
      // Each click turns a visible column off. EXPECT does not stop the callback, hence the second
      // null test before the click; hoja serves only to name the sheet in a failure.
      if (c.Casilla(QString::fromUtf8(clave)) != nullptr) c.Casilla(QString::fromUtf8(clave))->click();
      c.findChild<QPushButton*>("BtnAceptar")->click();
      return c.result();
    });
    accion->trigger();
    EXPECT_EQ(chooser.Mostrados().size(), 1);
  };
  elegir(h.Grid(0)->findChild<QAction*>("AccionOcultarColumnas"), "TsHistoCombusE1", "Repostado Por...");
  EXPECT_TRUE(h.Grid(0)->isColumnHidden(15));
  elegir(h.GridEqui()->findChild<QAction*>("AccionOcultarColumnasHistoEqui"), "TsEquiMantto", "Equipo");
  EXPECT_TRUE(h.GridEqui()->isColumnHidden(2));
  // h is still open at this point, so the second window finds the layout only if it was saved when
  // the chooser was accepted, not when the window closed.
  TFormHistoCombusEqui h2(ctx(), estado().RutaConfigIni());
  h2.Refrescar();
  EXPECT_TRUE(h2.Grid(0)->isColumnHidden(15)) << "the saved layouts at the next opening";
  EXPECT_TRUE(h2.GridEqui()->isColumnHidden(2));

  TFormCombusEqui w(ctx(), estado().RutaConfigIni());
  w.Refrescar();
  // The page's machines: "Buscar", then "Buscar Siguiente" once searched.
  ASSERT_EQ(w.GridEqui()->rowCount(), 2);
  auto* siguiente_pagina = w.GridEqui()->findChild<QAction*>("AccionBuscarSiguienteEqui");
  ASSERT_NE(siguiente_pagina, nullptr);
  EXPECT_FALSE(siguiente_pagina->isEnabled());
  buscar("Buscar en equipos", "e-0002", [&] { w.BuscarEquipo(); });
  EXPECT_EQ(w.Equipos().Equipo(), n);
  EXPECT_EQ(w.GridEqui()->currentRow(), 1);
  EXPECT_TRUE(siguiente_pagina->isEnabled());
  {  // Again after the last: the text not found, the machine kept.
    common::TModalesSimulados ninguno;
    // The search is repeated with the remembered text and opens no dialog. E-0002 is the last row
    // and there is no further match, so the search reports it and leaves the selection where it
    // was.
    w.BuscarSiguienteEquipo();
    EXPECT_TRUE(ninguno.Mostrados().isEmpty());
  }
  EXPECT_EQ(w.Equipos().Equipo(), n);
  // This is the first message of the whole test, and it quotes the text as typed, in lower case.
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, common::MensajeTextoNoEncontrado("e-0002"));
  elegir(w.Grid(1)->findChild<QAction*>("AccionOcultarColunmasCombusEqui"), "TsCombusEqui1", "Surtidor");
  EXPECT_TRUE(w.Grid(1)->isColumnHidden(13));
  elegir(w.GridEqui()->findChild<QAction*>("AccionOcultarColumnasEqui"), "TsEquiMantto", "Horas Trabajo");
  EXPECT_TRUE(w.GridEqui()->isColumnHidden(3));
}

// The page filter dialog over saved criteria: each shows again with its
// remove button on; a pick enables its own button; the Delete key in a
// list or a date edit clears that criterion and turns its button off.
TEST_F(PaginaCombusEquiVentanaTest, ElFiltroMuestraLoGuardadoYSuprimirQuitaCadaCriterio) {
  // The payment is added before the dialog is built, so that its list can offer it.
  const int tarjeta = Insertar("FormaPagoCombus", {{"FORMA_PAGO", "TARJETA"}});
  app::lists::TCriteriosCombus guardados;
  guardados.Combustible = gasoil_;
  guardados.Deposito = norte_;
  guardados.Desde = QDate(2025, 3, 1);
  // The dialog works on these criteria from the start: three are set and four empty, which is the
  // split of the remove buttons checked below.
  TFormFiltroCombusEqui d(ctx(), guardados);
  const auto boton = [&](const char* nombre) { return d.findChild<QPushButton*>(nombre); };
  auto* combustible = d.findChild<QComboBox*>("CbCombustible");
  ASSERT_NE(combustible, nullptr);
  EXPECT_EQ(combustible->currentText(), "GASOIL");
  EXPECT_EQ(d.CbDeposito()->currentText(), "NORTE");
  EXPECT_EQ(d.MeDel()->text(), "01/03/2025");
  for (const char* nombre : {"BtnEliminaFiltroC", "BtnEliminaFiltroD", "BtnEliminaFiltroDel"})
    EXPECT_TRUE(boton(nombre)->isEnabled()) << nombre;
  for (const char* nombre : {"BtnEliminaFiltroS", "BtnEliminaFiltroFP", "BtnEliminaFiltroRP", "BtnEliminaFiltroAl"})
    EXPECT_FALSE(boton(nombre)->isEnabled()) << nombre;

  ElegirCombusEqui(d.findChild<QComboBox*>("CbFormaPago"), tarjeta);
  EXPECT_EQ(d.Criterios().FormaPago, tarjeta);
  EXPECT_TRUE(boton("BtnEliminaFiltroFP")->isEnabled());

  const auto suprimir = [](QWidget* control) {
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(control, &tecla);
  };
  suprimir(combustible);
  // An empty criterion is code 0 for the lists and an invalid QDate for the dates.
  EXPECT_EQ(d.Criterios().Combustible, 0);
  EXPECT_EQ(combustible->currentText(), "");
  EXPECT_FALSE(boton("BtnEliminaFiltroC")->isEnabled());
  suprimir(d.MeDel());
  EXPECT_FALSE(d.Criterios().Desde.isValid());
  EXPECT_FALSE(boton("BtnEliminaFiltroDel")->isEnabled());
  EXPECT_EQ(d.Criterios().Deposito, norte_) << "the others stay";
  EXPECT_EQ(d.Criterios().FormaPago, tarjeta);
}

}  // namespace
}  // namespace equipfuel::testing
