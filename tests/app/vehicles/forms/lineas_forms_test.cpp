// The vehicle editor's tab windows offscreen, each opened once and driven
// through its line editor, and the tool history's printed list as a PDF.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QtTest/QTest>
#include <functional>
#include <memory>

#include "app/gridconfig/forms/form_configuracion_grid.h"
#include "app/lists/forms/columnas_lineas.h"
#include "app/vehicles/forms/form_combus_vehi.h"
#include "app/purchasing/linea_material.h"
#include "app/vehicles/forms/form_conductor_vehi.h"
#include "app/vehicles/forms/form_dotacion.h"
#include "app/vehicles/forms/form_dotacion_acta.h"
#include "app/vehicles/forms/form_dotacion_filtro.h"
#include "app/vehicles/forms/form_dotacion_linea.h"
#include "app/vehicles/forms/form_ed_combus_vehi.h"
#include "app/vehicles/forms/form_ed_conductor_vehi.h"
#include "app/vehicles/forms/form_histo_dotacion.h"
#include "app/vehicles/forms/form_histo_dotacion_lista.h"
#include "app/vehicles/forms/form_repu_matri.h"
#include "app/vehicles/forms/form_repu_matri_mover.h"
#include "app/shell/registro_modulos.h"
#include "app/warehouse/forms/form_arti_rep.h"
#include "app/warehouse/forms/registro_almacen.h"
#include "common/buscar_texto.h"
#include "common/controles_fecha.h"
#include "tests/app/vehicles/lineas_fixture.h"
#include "tests/platform/report_test_support.h"

namespace vehicles::testing {
namespace {

using common::TModalesSimulados;

// Picks the item of that text in a combo as the user would.
void Elegir(QComboBox* combo, const QString& texto) {
  // findText gives -1 for a text the combo lacks. The ASSERT then leaves this helper alone: the
  // calling test goes on with the combo unchanged, so later checks may fail too.
  const int i = combo->findText(texto);
  ASSERT_GE(i, 0) << texto.toStdString();
  // setCurrentIndex emits currentIndexChanged but not activated or textActivated, which Qt keeps
  // for the user's own choice. Both are emitted by hand so that a window connected to either one
  // reacts.
  combo->setCurrentIndex(i);
  emit combo->activated(i);
  emit combo->textActivated(texto);
}

// Chooses the article of that CODIGO in the warehouse's picker.
void ElegirArticulo(warehouse::TFormArtiRep& picker, int codigo) {
  // Rows are matched by code and not by position, so the caller need not know how the picker
  // sorts. The first match is chosen and ends the search; with no match the failure is recorded,
  // nothing is chosen and the caller carries on.
  for (int fila = 0; fila < picker.Grid()->rowCount(); ++fila) {
    if (picker.CodigoFila(fila) == codigo) return picker.Elegir(fila);
  }
  ADD_FAILURE() << "article " << codigo << " not listed";
}

// The warehouse's article picker is reached through the registry.
class LineasFormsTest : public LineasTest {
 protected:
  // The registration is repeated for each test of this class, before its body opens a window.
  // Without it the editors that ask for a warehouse article would have no picker to open.
  void SetUp() override {
    LineasTest::SetUp();
    warehouse::RegistrarAlmacen(app::shell::Registro());
  }
};

// Adds a fuel through the editor, then opens the same line for editing and cancels. Each
// simulated-modals object lives in its own block, so the handler for the add is gone before the
// edit opens its window.
TEST_F(LineasFormsTest, FuelsTabAddsAndEditsThroughItsEditor) {
  // The fuel and the tank go into their tables before the editor opens, because Elegir fails on a
  // text that the editor's combos do not offer.
  Insertar("Combustibles", {{"COMBUSTIBLE", "GASOLEO"}});
  Insertar("DepoCombus", {{"DEPOSITO", "NAVE 1"}});
  TFormCombusVehi form(ctx(), *sesion_, abierto_);
  int cambios = 0;
  form.LineasCambiadas = [&] { ++cambios; };
  form.show();
  EXPECT_EQ(form.NumReg()->text(), "0");
  {
    // The handler stands in for the user while the modal window is open, and what it returns is
    // the window's modal result. The cast to a reference throws std::bad_cast if a different
    // window opens, so a wrong dialog cannot pass unnoticed.
    TModalesSimulados modales([](common::tFormBase& w) {
      auto& ed = dynamic_cast<TFormEdCombusVehi&>(w);
      EXPECT_EQ(ed.windowTitle(), "Añadir Combustible");
      EXPECT_EQ(ed.Orden()->text(), "1");
      EXPECT_TRUE(ed.UsaCombustible()->isHidden());
      // Accept starts disabled and is checked again once the fuel, the own-fuel option and the
      // tank have been set.
      EXPECT_FALSE(ed.BtnAceptar()->isEnabled());
      Elegir(ed.Combustible(), "GASOLEO");
      ed.PropioSi()->setChecked(true);
      Elegir(ed.Deposito(), "NAVE 1");
      EXPECT_TRUE(ed.BtnAceptar()->isEnabled());
      ed.Aceptar();
      return ed.result();
    });
    form.Anadir();
  }
  EXPECT_EQ(form.NumReg()->text(), "1");
  EXPECT_EQ(form.Grid()->item(0, 4)->text(), "SI");
  EXPECT_EQ(form.Grid()->item(0, 5)->text(), "NAVE 1");
  // The add also updates the open vehicle held in memory: its first preferred tank now carries the
  // name chosen in the editor.
  EXPECT_EQ(abierto_.depo_pref[0].nombre, "NAVE 1");
  {
    TModalesSimulados modales([](common::tFormBase& w) {
      auto& ed = dynamic_cast<TFormEdCombusVehi&>(w);
      // On an existing line the fuel is locked and the order is read-only. Accept is disabled too,
      // as nothing has been changed yet.
      EXPECT_FALSE(ed.Combustible()->isEnabled());
      EXPECT_TRUE(ed.Orden()->isReadOnly());
      EXPECT_FALSE(ed.BtnAceptar()->isEnabled());
      return int(QDialog::Rejected);
    });
    form.Editar();
  }
  // One accepted add and one cancelled edit: 1 + 0 calls to LineasCambiadas, and likewise a count
  // of 1 for AuxCombusVehi. A cancelled edit must leave no trace in either.
  EXPECT_EQ(cambios, 1);
  EXPECT_EQ(Diario("AuxCombusVehi"), 1);
}

// Adds a driver and deletes it again, checking after each step that the open vehicle's own driver
// fields follow the list.
TEST_F(LineasFormsTest, DriversTabAddsAndDeletes) {
  Insertar("Conductores", {{"CONDUCTOR", "ANA"}});
  TFormConductorVehi form(ctx(), *sesion_, abierto_);
  form.show();
  {
    TModalesSimulados modales([](common::tFormBase& w) {
      auto& ed = dynamic_cast<TFormEdConductorVehi&>(w);
      EXPECT_EQ(ed.windowTitle(), "Añadir Conductor");
      Elegir(ed.Conductor(), "ANA");
      ed.Aceptar();
      return ed.result();
    });
    form.Anadir();
  }
  ASSERT_EQ(form.Grid()->rowCount(), 1);
  EXPECT_EQ(abierto_.s_conductor, "ANA");
  // The queued 0 answers the question that Eliminar asks with its first button, Yes. It has to be
  // queued before the call, since the question is put while Eliminar runs.
  common::TRespuestasSimuladas r;
  r.EnCola({0});
  form.Eliminar();
  EXPECT_EQ(form.NumReg()->text(), "0");
  // With the last driver gone the vehicle's driver code goes back to 0, the value for no driver.
  EXPECT_EQ(abierto_.conductor, 0);
}

TEST_F(LineasFormsTest, PartsTabSortsDeletesAndMoves) {
  const int destino = Insertar("Matriculas", {{"MATRICULA", "5555-FFF"}});
  // ZAPATA is inserted before BUJIA, so finding BUJIA in the first row after the sort by column 1
  // cannot be the result of insertion order.
  Insertar("RepuMatri", {{"MATRICULA", vehiculo_}, {"ARTICULO", "ZAPATA"}, {"REFERENCIA", "A"}});
  Insertar("RepuMatri", {{"MATRICULA", vehiculo_}, {"ARTICULO", "BUJIA"}, {"REFERENCIA", "B"}});
  TFormRepuMatri form(ctx(), abierto_);
  form.show();
  form.OrdenarPorColumna(1);
  EXPECT_EQ(form.Grid()->item(0, 1)->text(), "BUJIA");
  {
    TModalesSimulados modales([](common::tFormBase& w) {
      auto& mover = dynamic_cast<TFormMoverRepuVehi&>(w);
      EXPECT_FALSE(mover.BtnAceptar()->isEnabled());
      Elegir(mover.Matricula(), "5555-FFF");
      EXPECT_TRUE(mover.BtnAceptar()->isEnabled());
      mover.Aceptar();
      return mover.result();
    });
    // Mover acts on the selected line, here BUJIA, the first row after the sort. Of the two lines
    // one stays and one goes to the other vehicle, which had none, so each ends with 1.
    form.Mover();
  }
  EXPECT_EQ(form.NumReg()->text(), "1");
  EXPECT_EQ(Contar("RepuMatri", DeVehiculo(destino)), 1);
  // The order chosen is kept for the next vehicle.
  TFormRepuMatri otra(ctx(), abierto_);
  otra.show();
  EXPECT_EQ(otra.Grid()->item(0, 1)->text(), "ZAPATA");
}

// Filters the allotment down to one tool, renews it while the filter is on, removes the filter and
// finally opens the history.
TEST_F(LineasFormsTest, AllotmentTabRenewsFiltersAndOpensItsHistory) {
  Insertar("Dotacion", {{"MATRICULA", vehiculo_}, {"S_HERRAMIENTA", "LLAVE"}, {"CANTIDAD", 1.0},
                        {"PRECIO", 6.0}, {"FECHA_ALTA", Dia(2026, 1, 5)}, {"NOTAS", "EN CAJA"}});
  Insertar("Dotacion", {{"MATRICULA", vehiculo_}, {"S_HERRAMIENTA", "GATO"}, {"CANTIDAD", 1.0},
                        {"FECHA_ALTA", Dia(2026, 2, 5)}});
  // The filter's combo needs LLAVE among the tools for Elegir to find it. The allotment lines
  // carry the tool's name as text and do not need this row themselves.
  Insertar("Herramientas", {{"HERRAMIENTA", "LLAVE"}});
  TFormDotacion form(ctx(), *sesion_, abierto_);
  form.show();
  EXPECT_EQ(form.NumReg()->text(), "2");
  EXPECT_TRUE(form.Boton("Añadir")->isEnabled());
  EXPECT_TRUE(form.Boton("Renovar herramientas")->isEnabled());
  // The amount is quantity by price, 1 x 6, written with a decimal comma and two decimals.
  EXPECT_EQ(form.Grid()->item(0, 6)->text(), "6,00");
  {
    TModalesSimulados modales([](common::tFormBase& w) {
      // One handler serves both windows of this block. The pointer cast gives null when the window
      // is not the filter, and the code then falls through to the renewal dialog, where the
      // reference cast throws on anything else.
      if (auto* filtro = dynamic_cast<TFormFiltroDotacion*>(&w)) {
        Elegir(filtro->Herramienta(), "LLAVE");
        filtro->Aceptar();
        return filtro->result();
      }
      auto& ren = dynamic_cast<TFormRenovarDotacion&>(w);
      ren.Motivo()->setText("PERDIDA");
      ren.Aceptar();
      return ren.result();
    });
    // The filter comes first so that LLAVE is the one line listed when Renovar runs. Once the
    // filter is removed the count is 2 again: renewing a line does not change how many lines the
    // vehicle has.
    form.Filtro();
    EXPECT_EQ(form.NumReg()->text(), "1");
    EXPECT_TRUE(form.Boton("Eliminar Filtro")->isEnabled());
    form.Renovar();
    EXPECT_TRUE(form.DotacionRenovada());
    form.EliminarFiltro();
    EXPECT_EQ(form.NumReg()->text(), "2");
  }
  // The renewal is journalled as action R with the reason typed in the dialog, which ties this row
  // to the handler above.
  EXPECT_EQ(Diario("AuxDotacion", " Where Accion = 'R' and Motivo_Baja = 'PERDIDA'"), 1);
  // This one has no handler and just records which windows were opened. It is created after the
  // block above has closed, so the filter and the renewal dialog are not in its list.
  TModalesSimulados modales;
  form.Historico();
  EXPECT_EQ(modales.Mostrados(), QStringList{"TFormHistoDotacion"});
}

TEST_F(LineasFormsTest, HistoryWindowShowsTheSelectedVehiclesLinesAndPrintsStoredAmounts) {
  Insertar("HistoMatriculas", {{"COD_MATRI", 11}, {"MATRICULA", "1111-AAA"}, {"EMPRESA", 1},
                               {"S_EMPRESA", "NORTE"}, {"S_TIPOVEHI", "CAMION"}});
  // The quantity is fractional on purpose: 2.5 x 10 = 25, while a quantity rounded to 3 would give
  // 30. With the other line's 40 the total is 65.
  Insertar("HistoDotacion", {{"MATRICULA", 11}, {"S_HERRAMIENTA", "LLAVE"}, {"CANTIDAD", 2.5}, {"PRECIO", 10.0},
                             {"IMPORTE", 25.0}, {"FECHA_ALTA", Dia(2025, 3, 10)}, {"FECHA_BAJA", Dia(2027, 5, 20)},
                             {"MOTIVO_BAJA", "ROTA"}});
  Insertar("HistoDotacion", {{"MATRICULA", 11}, {"S_HERRAMIENTA", "GATO"}, {"CANTIDAD", 1.0}, {"PRECIO", 40.0},
                             {"IMPORTE", 40.0}, {"FECHA_ALTA", Dia(2025, 3, 10)}, {"FECHA_BAJA", Dia(2025, 3, 20)}});
  // Sets a known screen number before the window opens. The window changes it to 68 while it is
  // up, and the check after both windows have been destroyed expects 19 again.
  estado().PantallaActual = 19;
  {
    TFormHistoDotacion form(ctx());
    form.show();
    EXPECT_EQ(estado().PantallaActual, 68);
    ASSERT_EQ(form.GridLineas()->rowCount(), 2);
    EXPECT_EQ(form.Total()->text(), "Importe total: 65,00 ");
    // Time in use counts whole months and drops the odd days: 10/03/2025 to 20/05/2027 is 2 years,
    // 2 months and 10 days. The second line lasted from the 10th to the 20th of one month, so it
    // falls under 1 month.
    EXPECT_EQ(form.GridLineas()->item(0, 6)->text(), "2 años y 2 meses");
    EXPECT_EQ(form.GridLineas()->item(1, 6)->text(), "Menos de 1 mes");
    TModalesSimulados modales([](common::tFormBase& w) {
      auto& ver = dynamic_cast<TFormVerDatosHistoDotacion&>(w);
      EXPECT_EQ(ver.Campo("Artículo")->text(), "LLAVE");
      EXPECT_EQ(ver.Campo("Importe")->text(), "25,00");
      EXPECT_EQ(ver.Campo("Motivo de la sustitución")->text(), "ROTA");
      EXPECT_FALSE(ver.Campo("Cantidad")->isEnabled());
      ver.Ir(1);
      EXPECT_EQ(ver.Campo("Artículo")->text(), "GATO");
      // There are two lines, so the first step reaches GATO and this one would go past the end.
      // The viewer stays on the last line instead of wrapping round or going blank.
      ver.Ir(1);
      EXPECT_EQ(ver.Campo("Artículo")->text(), "GATO");
      return int(QDialog::Rejected);
    });
    form.VisualizarDatos();
    EXPECT_EQ(modales.Mostrados(), QStringList{"TFormVerDatosHistoDotacion"});
  }
  // Added before the second window is opened, so that the filter's tool combo has GATO to offer.
  Insertar("Herramientas", {{"HERRAMIENTA", "GATO"}});
  {
    TFormHistoDotacion form(ctx());
    form.show();
    TModalesSimulados modales([](common::tFormBase& w) {
      auto& filtro = dynamic_cast<TFormFiltraHistoDotacion&>(w);
      QComboBox* herramienta = filtro.findChild<QComboBox*>("CbHerramienta");
      EXPECT_FALSE(filtro.BtnEliminar("Herramienta")->isEnabled());
      Elegir(herramienta, "GATO");
      EXPECT_TRUE(filtro.BtnEliminar("Herramienta")->isEnabled());
      QTest::keyClick(herramienta, Qt::Key_Delete);  // blanks the tool
      // Index 0 is the combo's blank entry, so the Delete key goes back to no tool at all and the
      // button that clears this criterion is disabled with it.
      EXPECT_EQ(herramienta->currentIndex(), 0);
      EXPECT_FALSE(filtro.BtnEliminar("Herramienta")->isEnabled());
      QLineEdit* desde = filtro.findChild<QLineEdit*>("EdDesde");
      // The calendar button must point at the date box beside it, or a day picked there would land
      // in another field.
      EXPECT_EQ(filtro.findChild<common::tBotonFecha*>("BtnFechaDesde")->EditComp(), desde);
      desde->setText("01/01/2025");
      EXPECT_TRUE(filtro.BtnEliminar("Desde")->isEnabled());
      filtro.BtnEliminar("Desde")->click();
      EXPECT_FALSE(filtro.BtnEliminar("Desde")->isEnabled());
      // The Delete key and the clear button have just emptied both criteria. The tool is chosen
      // again so that the accepted filter has something to filter by.
      Elegir(herramienta, "GATO");
      filtro.Aceptar();
      return filtro.result();
    });
    form.Filtrar();
    EXPECT_EQ(form.GridLineas()->rowCount(), 1);
    EXPECT_EQ(form.Total()->text(), "Importe total: 40,00 ");
    // An accepted filter is also written to the configuration file. The tool is kept there as a
    // code, so a value above 0 means one was stored.
    EXPECT_GT(LeerCriteriosHistoDotacion(estado().RutaConfigIni()).herramienta, 0);
    form.EliminarFiltro();
    EXPECT_EQ(form.GridLineas()->rowCount(), 2);
  }
  // Both history windows have been destroyed by now, and each has to hand back the screen number
  // it found.
  EXPECT_EQ(estado().PantallaActual, 19);

  // GTEST_SKIP returns from the test, so it sits after the window checks: those still run, and can
  // still fail, on a machine without pdftotext.
  if (!report_test::HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  const QString pdf = QDir(carpeta_.c_str()).filePath("histo.pdf");
  const TVehiculoHistorico a{11, 1, "1111-AAA", "", "CAMION", "NORTE"};
  QString error;
  // The callback receives the report in place of a preview or a printer and exports it to PDF. An
  // ASSERT in there leaves just the lambda, while the outer one checks what ImprimirHistoDotacion
  // itself returns.
  ASSERT_TRUE(ImprimirHistoDotacion(ctx(), a, false, {}, "Matri_Herra", [&](platform::report::Report& r) {
    ASSERT_TRUE(r.Prepare().ExportPdf(pdf, &error)) << error.toStdString();
  }));
  const QString texto = report_test::PdfPages(pdf).join('\n');
  EXPECT_TRUE(texto.contains("Histórico de Dotación de Herramientas")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("25,00")) << texto.toStdString();
  EXPECT_FALSE(texto.contains("30,00"));  // 2,5 rounded to 3 at 10 is not printed
  EXPECT_TRUE(texto.contains("Motivo ROTA"));
  EXPECT_TRUE(texto.contains("Totales Vehículo"));
  EXPECT_EQ(texto.count("65,00"), 3) << texto.toStdString();  // vehicle, company and report totals
}

// Prints the receipt from a filtered page, to show that it follows the rows on the page and not
// the vehicle's whole allotment.
TEST_F(LineasFormsTest, TheDeliveryReceiptListsTheLinesShown) {
  if (!report_test::HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  Insertar("Dotacion", {{"MATRICULA", vehiculo_}, {"S_HERRAMIENTA", "LLAVE INGLESA"}, {"CANTIDAD", 2.0},
                        {"HERRAMIENTA", 0}, {"FECHA_ALTA", Dia(2026, 1, 5)}});
  Insertar("Dotacion", {{"MATRICULA", vehiculo_}, {"S_HERRAMIENTA", "GATO HIDRAULICO"}, {"CANTIDAD", 1.0},
                        {"HERRAMIENTA", 0}, {"FECHA_ALTA", Dia(2026, 2, 5)}});
  Insertar("ConductorVehi", {{"MATRICULA", vehiculo_}, {"CONDUCTOR", "ANA RUIZ"}});
  TPaginaDotacion pagina(ctx(), vehiculo_);
  pagina.Mostrar();
  TCriteriosDotacion c;
  // From 1 February on, the line of 5 January drops out and the one of 5 February stays, which
  // leaves one row.
  c.desde = QDate(2026, 2, 1);
  pagina.AplicarFiltro(c);
  // Has to be an ASSERT: the receipt below reads the first row, and indexing an empty list would
  // be undefined behaviour.
  ASSERT_EQ(pagina.Filas().size(), 1u);
  TInformeActaDotacion acta(ctx(), abierto_, pagina.Filas(), pagina.Filas()[0].fecha_alta);
  const QString pdf = QDir(carpeta_.c_str()).filePath("acta.pdf");
  QString error;
  ASSERT_TRUE(acta.Informe().Prepare().ExportPdf(pdf, &error)) << error.toStdString();
  const QString texto = report_test::PdfPages(pdf).join('\n');
  EXPECT_TRUE(texto.contains("GATO HIDRAULICO")) << texto.toStdString();
  EXPECT_FALSE(texto.contains("LLAVE INGLESA"));
  EXPECT_TRUE(texto.contains("TRANSPORTES"));
  EXPECT_TRUE(texto.contains("1234-BCD"));
  EXPECT_TRUE(texto.contains("ANA RUIZ"));
  // The receipt's date is the one handed to it, the first row's delivery date, printed day first.
  EXPECT_TRUE(texto.contains("05/02/2026"));
}

// Made with the context alone, with no session and no open vehicle, the window lists the fuels of
// all vehicles and has no button to add one.
TEST_F(LineasFormsTest, FuelsOfEveryVehicleAsADialogSortAndDeleteOnly) {
  const int otro = Insertar("Matriculas", {{"MATRICULA", "0001-AAA"}});
  Insertar("CombusVehi", {{"MATRICULA", vehiculo_}, {"S_MATRICULA", "1234-BCD"}, {"ORDEN_COMBUS", 1},
                          {"COMBUSTIBLE", "ADBLUE"}, {"COMBUS_PROPIO", false}});
  Insertar("CombusVehi", {{"MATRICULA", otro}, {"S_MATRICULA", "0001-AAA"}, {"ORDEN_COMBUS", 1},
                          {"COMBUSTIBLE", "GASOLEO"}, {"COMBUS_PROPIO", true}});
  TFormCombusVehi form(ctx());
  form.show();
  EXPECT_EQ(form.findChild<QPushButton*>("BtnAnadir"), nullptr);
  ASSERT_EQ(form.Grid()->rowCount(), 2);
  // This vehicle was inserted second yet comes first, because its plate sorts lower. Sorting by
  // column 1 then brings ADBLUE, of the other vehicle, to the top.
  EXPECT_EQ(form.Grid()->item(0, 2)->text(), "0001-AAA");
  form.OrdenarPorColumna(1);
  EXPECT_EQ(form.Grid()->item(0, 1)->text(), "ADBLUE");
  common::TRespuestasSimuladas r;
  r.EnCola({0});
  // The scope is the selected row's vehicle, which after the sort is the one with ADBLUE. Each
  // vehicle has one line here, so 2 - 1 = 1 is left and the fixture's vehicle has none.
  form.Eliminar(TAlcanceBorradoCombus::VehiculoSeleccionado);
  EXPECT_EQ(form.NumReg()->text(), "1");
  EXPECT_EQ(Contar("CombusVehi", DeVehiculo()), 0);
}

TEST_F(LineasFormsTest, AllotmentTabAddsAWarehouseToolThroughItsLineEditor) {
  // Switched on before the window is made, so that the line editor opens with the warehouse option
  // already checked.
  estado().Config.Almacen_Repu = true;
  const int gato = Insertar("StockRep", {{"ARTICULO", "GATO"}, {"CANTIDAD", 10.0}, {"PRECIO", 40.0}});
  TFormDotacion form(ctx(), *sesion_, abierto_);
  form.show();
  {
    common::TRespuestasSimuladas r;
    // The handler is entered twice, one call inside the other: first for the editor and then,
    // while the button's click is still running, for the picker. The inner result is what the
    // editor sees as the picker's answer.
    TModalesSimulados modales([&](common::tFormBase& w) {
      if (auto* picker = dynamic_cast<warehouse::TFormArtiRep*>(&w)) {
        ElegirArticulo(*picker, gato);
        return picker->result();
      }
      auto& ed = dynamic_cast<TFormEdDotacion&>(w);
      EXPECT_TRUE(ed.AlmacenSi()->isChecked());
      ed.BtnArticulo()->click();
      EXPECT_EQ(ed.Articulo()->text(), "GATO");
      EXPECT_EQ(ed.Herramienta()->text(), "GATO");
      EXPECT_EQ(ed.Precio()->text(), "40,00");
      ed.Cantidad()->setText("12");
      // 12 is more than the 10 in stock, so the editor reports it and stays open. A dialog's
      // result is Rejected until it is accepted, which is why the same editor can be corrected to
      // 3 and accepted afterwards.
      ed.Aceptar();  // more than in stock
      EXPECT_EQ(ed.result(), int(QDialog::Rejected));
      ed.Cantidad()->setText("3");
      ed.Aceptar();
      return ed.result();
    });
    form.Anadir();
    ASSERT_EQ(Dialogos(r), QStringList{"La Cantidad es mayor que las existencias"});
  }
  ASSERT_EQ(form.NumReg()->text(), "1");
  // 3 units at the warehouse price of 40 make 120.
  EXPECT_EQ(form.Grid()->item(0, 6)->text(), "120,00");
  // The stock is read after the document is accepted: 10 - 3 = 7 remain, with one warehouse issue
  // recorded.
  purchasing::AceptarDocumento(ctx(), *sesion_);
  EXPECT_EQ(Num("StockRep", gato, "CANTIDAD"), 7);
  EXPECT_EQ(Contar("SalidaRep"), 1);
}

// Goes through the ways of setting the article: a click on the box that is cancelled, one that
// chooses, a switch to a typed tool that clears it, and the button that chooses it again.
TEST_F(LineasFormsTest, ToolLineEditorChoosesItsArticleInTheWarehousePicker) {
  estado().Config.Almacen_Repu = true;
  const int frenos = Insertar("GruposRepu", {{"GRUPO", "FRENOS"}});
  Insertar("StockRep", {{"ARTICULO", "PASTILLA"}, {"GRUPO", frenos}, {"CANTIDAD", 4.0}, {"PRECIO", 15.0}});
  const int llave = Insertar("StockRep", {{"ARTICULO", "LLAVE"}, {"CANTIDAD", 5.0}, {"PRECIO", 8.0}});
  TFormDotacion form(ctx(), *sesion_, abierto_);
  form.show();
  int listados = -1;
  // Tells the handler which way to answer the picker. It is true for the first opening alone; the
  // editor's branch clears it before clicking again.
  bool cancelar = true;
  TModalesSimulados modales([&](common::tFormBase& w) {
    if (auto* picker = dynamic_cast<warehouse::TFormArtiRep*>(&w)) {
      listados = picker->Grid()->rowCount();
      if (cancelar) return int(QDialog::Rejected);
      ElegirArticulo(*picker, llave);
      return picker->result();
    }
    auto& ed = dynamic_cast<TFormEdDotacion&>(w);
    QTest::mouseClick(ed.Articulo(), Qt::LeftButton);  // closed without a choice
    EXPECT_TRUE(ed.Articulo()->text().isEmpty());
    EXPECT_TRUE(ed.Herramienta()->text().isEmpty());
    cancelar = false;
    QTest::mouseClick(ed.Articulo(), Qt::LeftButton);
    EXPECT_EQ(ed.Articulo()->text(), "LLAVE");
    EXPECT_EQ(ed.Precio()->text(), "8,00");
    // The NO option is looked up by its text among the radio buttons that share a parent with the
    // YES option.
    for (QRadioButton* r : ed.AlmacenSi()->parentWidget()->findChildren<QRadioButton*>()) {
      if (r->text() == "NO") r->setChecked(true);  // a typed tool: the article is dropped
    }
    EXPECT_TRUE(ed.Articulo()->text().isEmpty());
    EXPECT_FALSE(ed.BtnArticulo()->isEnabled());
    EXPECT_FALSE(ed.Articulo()->isEnabled());
    // Going back to the warehouse enables the button again but does not bring the dropped article
    // back, so the picker has to be opened a third time.
    ed.AlmacenSi()->setChecked(true);
    ed.BtnArticulo()->click();
    ed.Cantidad()->setText("2");
    ed.Aceptar();
    return ed.result();
  });
  form.Anadir();
  EXPECT_EQ(listados, 2);  // every article, of any family
  // The editor once and the picker three times: cancelled, chosen by a click on the box, and
  // chosen with the button after the switch.
  EXPECT_EQ(modales.Mostrados(),
            (QStringList{"TFormEdDotacion", "TFormArtiRep", "TFormArtiRep", "TFormArtiRep"}));
  ASSERT_EQ(form.NumReg()->text(), "1");
  purchasing::AceptarDocumento(ctx(), *sesion_);
  // 5 in stock less the 2 entered leaves 3.
  EXPECT_EQ(Num("StockRep", llave, "CANTIDAD"), 3);
}

}  // namespace
}  // namespace vehicles::testing

namespace vehicles::testing {
namespace {

// Opens the list windows through one common shape, so that a single loop can check the saved
// column layout of each grid.
class ColumnasFormsTest : public LineasTest {
 protected:
  void SetUp() override {
    LineasTest::SetUp();
    warehouse::RegistrarAlmacen(app::shell::Registro());
  }
  // A list window of the editor's tabs or of the history, shown, with the
  // layout of one of its grids.
  struct TVentana {
    // Owns the window. The layout pointer beside it belongs to that window and is valid only while
    // this struct, or the one it is moved into, is alive.
    std::unique_ptr<common::tFormBase> form;
    TColumnasLinea* columnas = nullptr;
    // The layout object is a child of its grid, so the grid is found through the parent. The cast
    // gives null if the parent is not a table view.
    QTableView* Grid() const { return qobject_cast<QTableView*>(columnas->parent()); }
  };
  using TAbrir = std::function<TVentana()>;
  // Builds the window from the arguments, shows it and asks it for the layout through the member
  // pointer given. The layout is fetched before the window's ownership moves into the result; the
  // move leaves the window itself where it was, so the address stays good.
  template <class F, class... A>
  TVentana Abrir(TColumnasLinea& (F::*columnas)() const, A&&... args) {
    auto form = std::make_unique<F>(std::forward<A>(args)...);
    form->show();
    TColumnasLinea& c = (form.get()->*columnas)();
    return {std::move(form), &c};
  }
  // Pairs each layout name with a function that opens its window. Each call makes a new window
  // from the fixture's state at that moment, which is how the tests reopen one.
  std::vector<std::pair<const char*, TAbrir>> Ventanas() {
    return {
        {"GridCombusVehi", [this] { return Abrir<TFormCombusVehi>(&TFormCombusVehi::Columnas, ctx(), *sesion_, abierto_); }},
        {"GridConductorVehi", [this] { return Abrir<TFormConductorVehi>(&TFormConductorVehi::Columnas, ctx(), *sesion_, abierto_); }},
        {"GridDotacion",
         [this] { return Abrir<TFormDotacion>(&TFormDotacion::Columnas, ctx(), *sesion_, abierto_); }},
        {"GridRepuMatri", [this] { return Abrir<TFormRepuMatri>(&TFormRepuMatri::Columnas, ctx(), abierto_); }},
        {"GridHistoMatri", [this] { return Abrir(&TFormHistoDotacion::ColumnasVehiculos, ctx()); }},
        {"GridHistoDotacion", [this] { return Abrir(&TFormHistoDotacion::ColumnasLineas, ctx()); }},
    };
  }
};

// Each grid: a column the user moves and one the chooser hides come back
// the next time the window opens.
TEST_F(ColumnasFormsTest, EachListKeepsItsColumnOrderAndItsHiddenColumns) {
  for (const auto& [nombre, abrir] : Ventanas()) {
    SCOPED_TRACE(nombre);
    QString oculta;
    {
      // The inner block destroys this window before the next one opens, so what the second shows
      // has to come from the saved layout.
      TVentana v = abrir();
      EXPECT_EQ(v.columnas->Rejilla().Nombre(), nombre);
      QTableView* grid = v.Grid();
      const int ultima = grid->model()->columnCount() - 1;
      oculta = grid->model()->headerData(ultima, Qt::Horizontal).toString();
      // Moves the second visible column to the front. The reopened grid must then report logical
      // column 1 at position 0, while the model's own column numbers stay as they were.
      grid->horizontalHeader()->moveSection(1, 0);  // as the user drags it
      TModalesSimulados chooser([&](common::tFormBase& w) {
        auto& c = dynamic_cast<app::gridconfig::TFormConfiguracionGrid&>(w);
        EXPECT_NE(c.Casilla(oculta), nullptr);
        // EXPECT_NE records a failure but does not stop the handler, so the pointer is tested
        // again before it is used.
        if (c.Casilla(oculta) != nullptr) c.Casilla(oculta)->click();
        c.findChild<QPushButton*>("BtnAceptar")->click();
        return c.result();
      });
      ASSERT_NE(v.columnas->Accion(), nullptr);
      EXPECT_TRUE(grid->actions().contains(v.columnas->Accion()));
      v.columnas->Accion()->trigger();  // the grid's pop-up entry
      EXPECT_TRUE(grid->isColumnHidden(ultima));
    }
    TVentana otra = abrir();
    QTableView* grid = otra.Grid();
    EXPECT_EQ(grid->horizontalHeader()->logicalIndex(0), 1);
    EXPECT_TRUE(grid->isColumnHidden(grid->model()->columnCount() - 1));
  }
}

// Without the modify right a moved column is not saved; the allotment list
// says so, the parts list says nothing.
TEST_F(ColumnasFormsTest, AMoveWithoutTheModifyRightIsNotSaved) {
  // The middle value is the modify right, the one taken away here.
  estado().Derechos = {true, false, true};
  for (const auto& [nombre, avisa] : {std::pair{"GridDotacion", true}, std::pair{"GridRepuMatri", false}}) {
    SCOPED_TRACE(nombre);
    TAbrir abrir;
    // The names are compared as strings; comparing the two char pointers would compare addresses.
    for (auto& [n, a] : Ventanas())
      if (std::string(n) == nombre) abrir = a;
    {
      TVentana v = abrir();
      // Created after the window has opened, so that it counts just the messages the move causes.
      common::TRespuestasSimuladas r;
      v.Grid()->horizontalHeader()->moveSection(2, 0);
      EXPECT_EQ(r.Mostrados().size(), avisa ? 1u : 0u);
    }
    EXPECT_EQ(Contar("ConfigGrid", std::string(" Where Nom_Grid = '") + nombre + "'", calc::TBase::Local), 0);
    // A new window shows logical column 0 in front, so the move to the front did not outlive the
    // window it was made in.
    EXPECT_EQ(abrir().Grid()->horizontalHeader()->logicalIndex(0), 0);
  }
}

// "Buscar Matricula" asks for the text and selects the archived vehicle it
// finds (its lines follow); "Repetir Busqueda", enabled by it, finds the next.
TEST_F(ColumnasFormsTest, TheHistorySearchesTheArchivedVehicles) {
  for (const auto& [cod, matricula] : {std::pair{11, "1111-AAA"}, {12, "2222-BBB"}, {13, "3333-BBB"}}) {
    Insertar("HistoMatriculas", {{"COD_MATRI", cod}, {"MATRICULA", matricula}, {"S_TIPOVEHI", "CAMION"}});
  }
  // Vehicle 12 alone has a line, so the number of lines shown tells which vehicle is selected: 1
  // for 12 and 0 for 13.
  Insertar("HistoDotacion", {{"MATRICULA", 12}, {"S_HERRAMIENTA", "LLAVE"}, {"IMPORTE", 5.0}});
  common::TFormBuscarTexto buscar;
  common::FormBuscarTexto = &buscar;
  estado().FiltroVehiculos.Estado = -1;
  // Stored before the window is made, as the size is expected back as soon as it is shown.
  GuardarTamanoLista(estado().RutaConfigIni(), ClavesTamanoHistoDotacion(), {1000, 700});
  TFormHistoDotacion form(ctx());
  form.show();
  EXPECT_EQ(form.size(), QSize(1000, 700));  // as it was left
  ASSERT_EQ(form.GridVehiculos()->rowCount(), 3);
  EXPECT_FALSE(form.RepetirBusqueda()->isEnabled());
  {
    TModalesSimulados modales([](common::tFormBase& w) {
      auto& b = dynamic_cast<common::TFormBuscarTexto&>(w);
      // Typed in lower case and just the end of a plate: the search ignores case and matches
      // inside the text. It finds 2222-BBB in row 1 first and 3333-BBB in row 2 on repeating.
      b.EditTexto()->setText("bbb");
      return int(QDialog::Accepted);
    });
    form.BuscarMatricula(common::TFormBuscarTexto::kNuevaBusqueda);
  }
  EXPECT_EQ(form.GridVehiculos()->currentRow(), 1);
  EXPECT_EQ(form.GridLineas()->rowCount(), 1);
  EXPECT_TRUE(form.RepetirBusqueda()->isEnabled());
  form.RepetirBusqueda()->trigger();
  EXPECT_EQ(form.GridVehiculos()->currentRow(), 2);
  EXPECT_EQ(form.GridLineas()->rowCount(), 0);
  common::TRespuestasSimuladas r;  // nothing after the last: said, the row stays
  form.RepetirBusqueda()->trigger();
  EXPECT_EQ(r.Mostrados().size(), 1u);
  EXPECT_EQ(form.GridVehiculos()->currentRow(), 2);
  // The global pointer refers to a local of this test, so it is cleared before that local goes
  // away.
  common::FormBuscarTexto = nullptr;
}

// The filter's article comes from the warehouse's picker, which lists the
// chosen family's articles in stock; the clear button forgets it.
TEST_F(ColumnasFormsTest, TheAllotmentFilterPicksTheArticleInTheWarehousePicker) {
  estado().Config.Familia_Repu = true;  // articles are chosen within their family
  const int frenos = Insertar("GruposRepu", {{"GRUPO", "FRENOS"}});
  // One article for each outcome: PASTILLA is in the family and in stock, DISCO is in the family
  // with a stock of 0, and ACEITE is in stock without a family. Family and stock together leave
  // PASTILLA alone.
  const int pastilla = Insertar("StockRep", {{"ARTICULO", "PASTILLA"}, {"GRUPO", frenos}, {"CANTIDAD", 4.0}});
  Insertar("StockRep", {{"ARTICULO", "DISCO"}, {"GRUPO", frenos}, {"CANTIDAD", 0.0}});
  Insertar("StockRep", {{"ARTICULO", "ACEITE"}, {"CANTIDAD", 9.0}});
  Insertar("Dotacion",
           {{"MATRICULA", vehiculo_}, {"S_HERRAMIENTA", "PASTILLA"}, {"HERRAMIENTA", pastilla}, {"GRUPO_REPU", frenos}});
  Insertar("Dotacion", {{"MATRICULA", vehiculo_}, {"S_HERRAMIENTA", "LLAVE"}, {"HERRAMIENTA", 0}});
  TFormDotacion form(ctx(), *sesion_, abierto_);
  form.show();
  ASSERT_EQ(form.NumReg()->text(), "2");
  int listados = -1;
  TModalesSimulados modales([&](common::tFormBase& w) {
    if (auto* picker = dynamic_cast<warehouse::TFormArtiRep*>(&w)) {
      listados = picker->Grid()->rowCount();
      picker->Elegir(0);
      return picker->result();
    }
    auto& filtro = dynamic_cast<TFormFiltroDotacion&>(w);
    EXPECT_TRUE(filtro.Existencias("TODOS")->isChecked());
    // Checks that each calendar button exists and is tied to its own date box. The null test comes
    // first, so a missing button fails the check instead of crashing.
    for (const auto& [criterio, edit] : {std::pair{"Del", filtro.Desde()}, std::pair{"Al", filtro.Hasta()}}) {
      auto* calendario = filtro.findChild<common::tBotonFecha*>(QStringLiteral("BtnFecha") + criterio);
      EXPECT_TRUE(calendario != nullptr && calendario->EditComp() == edit) << criterio;
    }
    EXPECT_FALSE(filtro.BtnEliminar("Articulo")->isEnabled());
    filtro.AlmacenSi()->setChecked(true);
    Elegir(filtro.Familia(), "FRENOS");
    EXPECT_TRUE(filtro.BtnEliminar("Familia")->isEnabled());
    filtro.Existencias("SI")->setChecked(true);
    filtro.BtnArticulo()->click();
    EXPECT_EQ(filtro.Articulo()->text(), "PASTILLA");
    EXPECT_TRUE(filtro.BtnEliminar("Articulo")->isEnabled());
    filtro.BtnEliminar("Articulo")->click();  // forgotten ...
    EXPECT_TRUE(filtro.Articulo()->text().isEmpty());
    EXPECT_FALSE(filtro.BtnEliminar("Articulo")->isEnabled());
    QTest::mouseClick(filtro.Articulo(), Qt::LeftButton);  // ... and chosen again by a click on the box
    filtro.Aceptar();
    return filtro.result();
  });
  form.Filtro();
  // Each opening of the picker overwrites this count, so it holds the value of the second one,
  // made after the article had been cleared but with the family and stock choices still set.
  EXPECT_EQ(listados, 1);  // the family's article in stock only
  EXPECT_EQ(modales.Mostrados(), (QStringList{"TFormFiltroDotacion", "TFormArtiRep", "TFormArtiRep"}));
  // The criterion is the article's code, not its name. The LLAVE line has code 0 and drops out,
  // which takes the list from 2 lines to 1.
  EXPECT_EQ(form.Pagina().Criterios().cod_articulo, pastilla);
  EXPECT_EQ(form.NumReg()->text(), "1");
}

}  // namespace
}  // namespace vehicles::testing
