// The returns windows offscreen: the entries screen's "Devoluciones" opens
// the return editor on the current entry; the returns screen lists the
// pending returns by default, deletes through the editor, moves credited
// returns to history and opens the history, which brings them back; the
// returns report in PDF with its delivery-note groups.
#include <gtest/gtest.h>

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "app/warehouse/filtro_devoluciones.h"
#include "app/warehouse/forms/form_criterios_almacen.h"
#include "app/warehouse/forms/form_devoluciones_rep.h"
#include "app/warehouse/forms/form_ed_devoluciones_rep.h"
#include "app/warehouse/forms/form_entrada_rep.h"
#include "app/warehouse/forms/form_ed_otras_devo_rep.h"
#include "app/warehouse/forms/form_histo_devo_rep.h"
#include "app/warehouse/forms/form_otras_devo_rep.h"
#include "app/warehouse/forms/imprimir_informes.h"
#include "common/mensajes.h"
#include "tests/app/warehouse/almacen_fixture.h"
#include "tests/platform/report_test_support.h"

namespace warehouse::testing {
namespace {

using DevolucionesVentanasTest = AlmacenTest;

// Clicks the radio at that position, counted from 0 in the order findChildren gives. A click is
// used so that the handlers run as for a user. The group must exist and hold that many radios.
void Radio(QWidget& w, const char* grupo, int item) {
  w.findChild<QGroupBox*>(grupo)->findChildren<QRadioButton*>().at(item)->click();
}

// Follows one return from end to end: made from the entry, it takes 4 units out of the stock;
// deleted from the returns screen, it puts them back.
TEST_F(DevolucionesVentanasTest, AReturnFromTheEntriesScreenThenDeletedFromTheReturnsScreen) {
  const int a = Articulo("FILTRO", 10.0, 4.0);
  Entrada("ALB-1", {{"COD_ARTICULO", a}, {"CANTIDAD", 10.0}, {"PRECIO", 6.0}, {"TIPO_IMPUESTO", impuesto21_}});
  // No article has the code 999, so this entry is the one that must be refused before an editor
  // opens.
  Entrada("ALB-X", {{"COD_ARTICULO", 999}, {"FECHA", Dia(2025, 1, 2)}});
  TFormEntradaRep entradas(ctx());
  entradas.Refrescar();
  // The last row (the entry of an article that does not exist) is current.
  {
    common::TRespuestasSimuladas respuestas;
    entradas.Devoluciones();
    EXPECT_EQ(respuestas.Mostrados().at(0).texto, "El artículo no existe en Almacén");
  }
  entradas.Grid()->setCurrentCell(0, 0);
  {
    // The handler takes the place of the modal loop: it gets the window that would be shown, works
    // its controls, and what it returns becomes the dialog's result. The cast relies on
    // Devoluciones opening this editor and no other here.
    common::TModalesSimulados modales([&](common::tFormBase& ventana) {
      auto& ed = static_cast<TFormEdDevolucionesRep&>(ventana);
      EXPECT_EQ(ed.windowTitle(), "Añadir Devolución de Repuestos");
      EXPECT_EQ(ed.findChild<QLineEdit*>("EditAlbaran")->text(), "ALB-1");
      EXPECT_EQ(ed.findChild<QLabel*>("DbtExistencias")->text(), "10,00");
      EXPECT_FALSE(ed.BtnAceptar()->isEnabled());
      {
        common::TRespuestasSimuladas aviso;
        // 11 is one more than the 10 in stock, so leaving the edit warns and empties it instead of
        // keeping the figure.
        ed.EditCantidad()->setText("11");
        // Setting the text from code does not count as leaving the edit, so the exit check is
        // called by hand.
        ed.SalirCantidad();
        EXPECT_EQ(aviso.Mostrados().at(0).texto, "La cantidad es mayor que las existencias en Almacén");
        EXPECT_EQ(ed.EditCantidad()->text(), "");
      }
      ed.EditCantidad()->setText("4");
      ed.SalirCantidad();
      // 4 x 6.00 = 24.00, plus 21 % tax of 5.04, gives 29.04.
      EXPECT_EQ(ed.findChild<QLineEdit*>("EditTotal")->text(), "29,04");
      EXPECT_TRUE(ed.BtnAceptar()->isEnabled());
      ed.BtnAceptar()->click();
      return ed.result();
    });
    entradas.Devoluciones();
  }
  EXPECT_EQ(Contar("DevolucionesRep"), 1);
  // 10 - 4: accepting the return takes the goods out of the stock.
  EXPECT_EQ(Stock(a).cantidad, M("6"));

  TFormDevolucionesRep w(ctx());
  w.Refrescar();
  EXPECT_EQ(estado().PantallaActual, 93);
  EXPECT_EQ(w.NumRegistros()->text(), "1");
  EXPECT_EQ(w.Info()->text(), "Total: 29,04");
  // No saved filter: the pending returns, and "Eliminar Filtro" enabled.
  EXPECT_TRUE(w.Boton("BtnEliminarFiltro")->isEnabled());
  {
    common::TModalesSimulados modales([&](common::tFormBase& ventana) {
      auto& ed = static_cast<TFormEdDevolucionesRep&>(ventana);
      EXPECT_EQ(ed.windowTitle(), "Eliminar Devolución de Repuestos");
      // Answer 0 accepts the question asked before deleting; without a simulated answer the test
      // would have nobody to reply.
      common::TRespuestasSimuladas si([](const common::TDialogoMostrado&) { return 0; });
      ed.BtnAceptar()->click();
      return ed.result();
    });
    w.Eliminar();
  }
  EXPECT_EQ(w.NumRegistros()->text(), "0");
  // 6 + 4: deleting the return gives its units back to the article.
  EXPECT_EQ(Stock(a).cantidad, M("10"));
}

TEST_F(DevolucionesVentanasTest, CreditedReturnsGoToHistoryAndComeBack) {
  const int r1 = Devolucion("ALB-1", "Abonado", {{"PROVEEDOR", 1}, {"TOTAL", 5.0}});
  Devolucion("ALB-2", "Abonado", {{"PROVEEDOR", 2}, {"TOTAL", 6.0}});
  Devolucion("ALB-1", "Pendiente", {{"PROVEEDOR", 1}, {"TOTAL", 7.0}});
  TFormDevolucionesRep w(ctx());
  w.Refrescar();
  // Drops the default condition on pending returns, so the two credited ones show as well.
  w.EliminarFiltro();
  EXPECT_EQ(w.NumRegistros()->text(), "3");
  // -1 is stored as a state of its own, meaning no condition. It has to differ from a file with
  // nothing saved, which lists the pending returns.
  EXPECT_EQ(LeerFiltroDevoluciones(estado().RutaConfigIni(), kSeccionDevoluciones).estado, -1);
  // The credited return of supplier 1 is made current before the dialog opens. As both credited
  // returns move later, the test shows that the choice of all records is not narrowed to this
  // row's supplier or delivery note.
  w.Grid()->setCurrentCell(0, 0);
  ASSERT_EQ(w.CodigoActual(), r1);
  {
    common::TModalesSimulados modales([&](common::tFormBase& ventana) {
      auto& d = static_cast<TFormCriteriosAlmacen&>(ventana);
      EXPECT_EQ(d.objectName(), "TFormHistoDevolucionesRep");
      Radio(d, "RgInforme", 1);  // Todos los Registros
      common::TRespuestasSimuladas si([](const common::TDialogoMostrado&) { return 0; });
      d.BtnAceptar()->click();
      return 0;
    });
    w.PasarHistorico();
  }
  EXPECT_EQ(Contar("HistoDevoRep"), 2);
  // Only the pending return of 7.00 stays behind: being pending keeps it out of the history even
  // when all records are chosen.
  EXPECT_EQ(w.NumRegistros()->text(), "1");
  EXPECT_EQ(w.Info()->text(), "Total: 7,00");
  {
    // The history window runs inside the call to Historico, so the checks on screen number 94 have
    // to be made here; once it closes the number must be 93 again.
    common::TModalesSimulados modales([&](common::tFormBase& ventana) {
      auto& h = static_cast<TFormHistoDevoRep&>(ventana);
      EXPECT_EQ(estado().PantallaActual, 94);
      EXPECT_EQ(h.NumRegistros()->text(), "2");
      EXPECT_EQ(h.Info()->text(), "Total: 11,00");
      // One row of the two is selected, out of 5.00 + 6.00 = 11.00, so bringing back must move
      // that row alone.
      h.Grid()->selectRow(0);
      common::TRespuestasSimuladas si([](const common::TDialogoMostrado&) { return 0; });
      h.Retornar();
      EXPECT_EQ(h.NumRegistros()->text(), "1");
      return 0;
    });
    w.Historico();
  }
  EXPECT_EQ(estado().PantallaActual, 93);
  // One pending return plus the one brought back. The list is read without another Refrescar, so
  // the screen has to reload by itself after the history closes.
  EXPECT_EQ(w.NumRegistros()->text(), "2");
  EXPECT_EQ(Contar("DevolucionesRep", " Where Estado = 'Abonado'"), 1);
}

TEST_F(DevolucionesVentanasTest, TheReturnsReportGroupsByDeliveryNote) {
  ASSERT_TRUE(report_test::HavePdfToText()) << "pdftotext is needed for the report tests";
  // One row per return. The amounts are stored as given here, so the report's sums can be checked
  // by hand; the third row has neither discount nor tax.
  struct TLinea {
    const char* albaran;
    double importe, descuento, base, impuestos, total;
  } lineas[] = {{"ALB-1", 20, 2, 18, 3.78, 21.78},
                {"ALB-1", 10, 0, 10, 2.1, 12.1},
                {"ALB-1", 15, 0, 15, 0, 15},
                {"ALB-2", 10, 0, 10, 2.1, 12.1}};
  for (const TLinea& l : lineas) {
    Devolucion(l.albaran, "Pendiente",
               {{"IMPORTE", l.importe}, {"DESCUENTO", l.descuento}, {"BASE_IMPONIBLE", l.base},
                {"IMPUESTOS", l.impuestos}, {"TOTAL", l.total}, {"DOC_ABONO", "AB-7"}});
  }
  const QString pdf = QDir(carpeta_.c_str()).filePath("devoluciones.pdf");
  // The third argument receives the report when the screen prints, and here it is exported to a
  // file. The lambda refers to pdf, which must outlive the window. A failed ASSERT_TRUE leaves
  // only the lambda, not the test.
  TFormDevolucionesRep w(ctx(), nullptr, [&](platform::report::Report& r) {
    QString error;
    ASSERT_TRUE(r.Prepare().ExportPdf(pdf, &error)) << error.toStdString();
  });
  w.Refrescar();
  {
    common::TModalesSimulados modales([&](common::tFormBase& ventana) {
      auto& d = static_cast<TFormCriteriosAlmacen&>(ventana);
      EXPECT_EQ(d.objectName(), "TFormImpriDevolucionesRep");
      d.BtnAceptar()->click();
      return 0;
    });
    w.Imprimir();
  }
  const QString texto = report_test::PdfText(pdf);
  EXPECT_TRUE(texto.contains("Devoluciones de Repuestos")) << texto.toStdString();
  // Two delivery notes give two group totals, while the state and the credit document appear once
  // for each of the four returns.
  EXPECT_EQ(texto.count("Totales Albarán:"), 2);
  EXPECT_EQ(texto.count("Estado:"), 4);
  EXPECT_EQ(texto.count("AB-7"), 4);
  // The first four are ALB-1: 20 + 10 + 15 = 45, 18 + 10 + 15 = 43, 3.78 + 2.10 = 5.88 and 21.78 +
  // 12.10 + 15 = 48.88. Adding ALB-2 (10, 10, 2.10, 12.10) gives the last four, the grand totals.
  for (const char* cifra : {"45,00", "43,00", "5,88", "48,88", "55,00", "53,00", "7,98", "60,98"}) {
    EXPECT_TRUE(texto.contains(cifra)) << cifra;
  }
  EXPECT_TRUE(texto.contains("Total Devoluciones:"));
  // The screen lists and counts as before.
  EXPECT_EQ(w.NumRegistros()->text(), "4");
}

TEST_F(DevolucionesVentanasTest, SearchingAnEmptyListSaysSoAndRepeatWaitsForASearch) {
  TFormDevolucionesRep w(ctx());
  w.Refrescar();
  EXPECT_FALSE(w.Boton("BtnRepiteBucar")->isEnabled());
  common::TRespuestasSimuladas respuestas;
  // The search ends at the message because the list is empty, yet it counts as made: from here on
  // the repeat button is enabled.
  w.Boton("BtnBuscar")->click();
  EXPECT_EQ(respuestas.Mostrados().at(0).texto, "No hay registros disponibles en esta base de datos");
  EXPECT_TRUE(w.Boton("BtnRepiteBucar")->isEnabled());
}

TEST_F(DevolucionesVentanasTest, TheOtherReturnsReportGroupsByDeliveryNote) {
  ASSERT_TRUE(report_test::HavePdfToText()) << "pdftotext is needed for the report tests";
  // Two returns share X-1, and only one of them has notes, so the group has to add up both while
  // its note is printed once.
  OtraDevolucion("X-1", "Abonado", {{"PROVEEDOR", "SUR"}, {"IMPORTE", 30.0}, {"TOTAL", 32.67}, {"NOTAS", "ROTO"}});
  OtraDevolucion("X-1", "Pendiente", {{"PROVEEDOR", "SUR"}, {"IMPORTE", 10.0}, {"TOTAL", 12.1}});
  OtraDevolucion("X-2", "Pendiente", {{"PROVEEDOR", "NORTE"}, {"IMPORTE", 5.0}, {"TOTAL", 5.0}});
  const QString pdf = QDir(carpeta_.c_str()).filePath("otras.pdf");
  TFormOtrasDevoRep w(ctx(), nullptr, [&](platform::report::Report& r) {
    QString error;
    ASSERT_TRUE(r.Prepare().ExportPdf(pdf, &error)) << error.toStdString();
  });
  w.Refrescar();
  {
    common::TModalesSimulados modales([&](common::tFormBase& ventana) {
      auto& d = static_cast<TFormCriteriosAlmacen&>(ventana);
      EXPECT_EQ(d.objectName(), "TFormListaOtrasDevoRep");
      d.BtnAceptar()->click();
      return 0;
    });
    w.Imprimir();
  }
  const QString texto = report_test::PdfText(pdf);
  EXPECT_TRUE(texto.contains("Otras Devoluciones de Repuestos")) << texto.toStdString();
  EXPECT_EQ(texto.count("Totales Albarán:"), 2);
  EXPECT_EQ(texto.count("Notas: ROTO"), 1);
  // 32.67 + 12.10 = 44.77 is the total of X-1; 44.77 + 5.00 = 49.77 is the total of the whole
  // report; 30 + 10 + 5 = 45.00 is the sum of the amounts before tax.
  for (const char* cifra : {"44,77", "49,77", "45,00"}) EXPECT_TRUE(texto.contains(cifra)) << cifra;
  EXPECT_TRUE(texto.contains("NORTE"));
}

// One credited return goes the whole way: typed in the editor, hidden by the default filter, moved
// to the history and brought back from there.
TEST_F(DevolucionesVentanasTest, OtherReturnsAreTypedMovedAndBroughtBack) {
  Insertar("Proveedores", {{"PROVEEDOR", "SUR"}});
  TFormOtrasDevoRep w(ctx());
  w.Refrescar();
  EXPECT_EQ(estado().PantallaActual, 95);
  {
    common::TModalesSimulados modales([&](common::tFormBase& ventana) {
      auto& ed = static_cast<TFormEdOtrasDevoRep&>(ventana);
      EXPECT_EQ(ed.windowTitle(), "Añadir Devolución de Repuestos");
      EXPECT_FALSE(ed.BtnAceptar()->isEnabled());
      ed.Editor().ElegirDescuento(descuento10_);
      ed.Editor().ElegirImpuesto(impuesto21_);
      ed.findChild<QLineEdit*>("EditRepuesto")->setText("CORREA");
      // setText does not emit textEdited, which Qt keeps for the user's typing, so the signal is
      // sent by hand for the editor to take the text.
      emit ed.findChild<QLineEdit*>("EditRepuesto")->textEdited("CORREA");
      ed.Cifra("EditPrecio")->setText("10");
      ed.Cifra("EditCantidad")->setText("3");
      emit ed.Cifra("EditCantidad")->editingFinished();
      // 10 x 3 = 30, less 10 % = 27, plus 21 % tax of 5.67 = 32.67.
      EXPECT_EQ(ed.Cifra("EditTotal")->text(), "32,67");
      ed.Cifra("EditPrecio")->setText("12");
      emit ed.Cifra("EditPrecio")->editingFinished();
      // 12 x 3 = 36, less 10 % = 32.40, plus 6.804 tax = 39.204. The edit shows the third decimal,
      // whereas the list's total below is cut to 39,20.
      EXPECT_EQ(ed.Cifra("EditTotal")->text(), "39,204");
      Radio(ed, "RgEstado", 1);
      EXPECT_TRUE(ed.BtnAceptar()->isEnabled());
      ed.BtnAceptar()->click();
      return ed.result();
    });
    w.Anadir();
  }
  // The saved filter (none yet: the pending ones) leaves the credited one out.
  EXPECT_EQ(w.NumRegistros()->text(), "0");
  w.EliminarFiltro();
  EXPECT_EQ(w.NumRegistros()->text(), "1");
  EXPECT_EQ(w.Info()->text(), "Total: 39,20");
  // With the default condition gone there is no filter left to remove, so its button goes off.
  EXPECT_FALSE(w.Boton("BtnEliminarFiltro")->isEnabled());
  {
    common::TModalesSimulados modales([&](common::tFormBase& ventana) {
      auto& d = static_cast<TFormCriteriosAlmacen&>(ventana);
      Radio(d, "RgRegistros", 0);
      common::TRespuestasSimuladas si([](const common::TDialogoMostrado&) { return 0; });
      d.BtnAceptar()->click();
      return 0;
    });
    w.PasarHistorico();
  }
  EXPECT_EQ(w.NumRegistros()->text(), "0");
  // Compares with 39.204, so the move to the history must keep the third decimal that the screen
  // does not show.
  EXPECT_EQ(Contar("HistoOtrasDevoRep", " Where Articulo = 'CORREA' and Total = 39.204"), 1);
  {
    common::TModalesSimulados modales([&](common::tFormBase& ventana) {
      // Retornar opens its own criteria dialog while the history window is still open, so this
      // handler is entered a second time from within itself. The object name tells the two windows
      // apart; any window but the history is treated as the criteria dialog.
      if (ventana.objectName() == "TFormHistoOtrasDevoRep") {
        auto& h = static_cast<TFormHistoOtrasDevoRep&>(ventana);
        EXPECT_EQ(estado().PantallaActual, 96);
        EXPECT_EQ(h.NumRegistros()->text(), "1");
        // Returns only after the nested dialog has been answered below, so the count on the next
        // line already shows the history empty.
        h.Retornar();
        EXPECT_EQ(h.NumRegistros()->text(), "0");
        return 0;
      }
      auto& d = static_cast<TFormCriteriosAlmacen&>(ventana);
      Radio(d, "RgRegistros", 1);
      common::TRespuestasSimuladas si([](const common::TDialogoMostrado&) { return 0; });
      d.BtnAceptar()->click();
      return 0;
    });
    w.Historico();
  }
  EXPECT_EQ(w.NumRegistros()->text(), "1");
  EXPECT_EQ(Contar("OtrasDevoRep", " Where Estado = 'Abonado'"), 1);
}

}  // namespace
// The window follows its controller: caption by mode, the credit date off
// while "Pendiente", "C&ontinuar" only with Aceptar possible; a return saved
// through Continuar counts as saved when the next one is cancelled.
TEST_F(DevolucionesVentanasTest, TheOtherReturnWindowFollowsItsControllerAndContinuarCounts) {
  // Installed before the editor is asked for, since MostrarEditorOtraDevolucion does not come back
  // until this handler has finished with the window.
  common::TModalesSimulados modales([&](common::tFormBase& ventana) {
    auto& ed = static_cast<TFormEdOtrasDevoRep&>(ventana);
    EXPECT_EQ(ed.windowTitle(), ed.Editor().Titulo());
    EXPECT_FALSE(ed.BtnContinuar()->isEnabled());
    QLineEdit* fecha_abono = ed.findChild<QLineEdit*>("EditFechaAbono");
    // The first state is chosen explicitly, so the checks on the credit date do not depend on how
    // the editor opens. The last change goes back to item 0, the state the saved row is expected
    // to have.
    Radio(ed, "RgEstado", 0);
    EXPECT_FALSE(fecha_abono->isEnabled());
    Radio(ed, "RgEstado", 1);
    EXPECT_TRUE(fecha_abono->isEnabled());
    Radio(ed, "RgEstado", 0);
    ed.findChild<QLineEdit*>("EditRepuesto")->setText("CORREA");
    emit ed.findChild<QLineEdit*>("EditRepuesto")->textEdited("CORREA");
    ed.Cifra("EditCantidad")->setText("1");
    // Comparing with the controller alone would also pass if both said no; the next line settles
    // that the answer is yes.
    EXPECT_EQ(ed.BtnContinuar()->isEnabled(), ed.Editor().PuedeContinuar());
    EXPECT_TRUE(ed.BtnContinuar()->isEnabled());
    // Saves the return and empties the editor for the next one without closing the window.
    ed.BtnContinuar()->click();
    EXPECT_EQ(ed.findChild<QLineEdit*>("EditRepuesto")->text(), "");
    common::TRespuestasSimuladas si([](const common::TDialogoMostrado&) { return 0; });
    ed.BtnCancelar()->click();
    return ed.result();
  });
  // The last return is cancelled, but the one saved by Continuar makes the answer true, so a
  // caller knows that there is something new to list. Exactly one row is written: the cancelled
  // one leaves nothing.
  EXPECT_TRUE(MostrarEditorOtraDevolucion(ctx(), TModoEdicion::Anadir, 0));
  EXPECT_EQ(Contar("OtrasDevoRep", " Where Articulo = 'CORREA' and Estado = 'Pendiente'"), 1);
}

// Deleting a return: the controller's caption, the data panel off, no
// "C&ontinuar".
TEST_F(DevolucionesVentanasTest, TheOtherReturnDeletionShowsTheDataLocked) {
  // The return is created through the controller, without a window, and its code is then given to
  // the window under test.
  TEdicionOtraDevolucion nueva(ctx(), TModoEdicion::Anadir);
  nueva.Datos().articulo = "CORREA";
  nueva.Datos().cantidad = warehouse::Moneda(1);
  ASSERT_TRUE(nueva.Aceptar());
  const int codigo = nueva.Codigo();
  TFormEdOtrasDevoRep ed(ctx(), TModoEdicion::Eliminar, codigo);
  // The window is shown directly instead of through a modal call, so no handler is needed. Aceptar
  // is not pressed, only checked, and nothing is deleted here.
  ed.show();
  EXPECT_EQ(ed.windowTitle(), "Eliminar Devolución de Repuestos");
  EXPECT_FALSE(ed.findChild<QWidget*>("PnlDatos")->isEnabled());
  EXPECT_FALSE(ed.BtnContinuar()->isEnabled());
  EXPECT_TRUE(ed.BtnAceptar()->isEnabled());
}

}  // namespace warehouse::testing
