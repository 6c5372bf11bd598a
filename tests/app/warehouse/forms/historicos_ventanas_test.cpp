// The issues and entries histories offscreen: the move dialogs start empty
// whatever the history's filter, the screens count and total again, the
// histories apply their saved filter and delete what they list.
#include <gtest/gtest.h>

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "app/warehouse/forms/form_criterios_almacen.h"
#include "app/warehouse/forms/form_entrada_rep.h"
#include "app/warehouse/forms/form_histo_movimientos.h"
#include "app/warehouse/forms/form_salida_rep.h"
#include "common/controles_fecha.h"
#include "platform/ini_file.h"
#include "tests/platform/report_test_support.h"
#include "common/mensajes.h"
#include "tests/app/warehouse/almacen_fixture.h"

namespace warehouse::testing {
namespace {

using HistoricosVentanasTest = AlmacenTest;

// The history has a saved filter on vehicle 2, yet the move dialog must start without it. With
// only the end date 31/01/2025 set, both January issues move (21.78 and 5.00) and the February one
// stays. If the saved filter leaked into the dialog, vehicle 1's January issue would stay too.
TEST_F(HistoricosVentanasTest, IssuesMovedUpToADateAndTheHistoryTotals) {
  // Long enough to show that the move copies the reference whole; it is compared in full in the
  // history table below.
  const std::string larga = "REF-0123456789-ABCDEFGHIJ";  // 25 characters
  Salida({{"MATRI_VEHI", 1}, {"FECHA", Dia(2025, 1, 10)}, {"TOTAL", 21.78}, {"REFERENCIA", larga}});
  Salida({{"MATRI_VEHI", 1}, {"FECHA", Dia(2025, 2, 10)}, {"TOTAL", 10.0}});
  Salida({{"MATRI_VEHI", 2}, {"FECHA", Dia(2025, 1, 20)}, {"TOTAL", 5.0}});
  TFiltroSalidas en_v2;
  en_v2.vehiculo = 2;
  // Stored before any window opens, because the history reads it from the settings file when it is
  // shown.
  GuardarFiltroHistoSalidas(estado().RutaConfigIni(), en_v2);
  TFormSalidaRep w(ctx());
  w.Refrescar();
  {
    // The handler runs while PasarHistorico has its dialog open, and its block ends before the
    // history opens, so each handler meets one kind of window. The cast below is unchecked and
    // relies on that.
    common::TModalesSimulados modales([&](common::tFormBase& ventana) {
      auto& d = static_cast<TFormCriteriosAlmacen&>(ventana);
      EXPECT_EQ(d.objectName(), "TFormFiltroHistoSalidaRep");
      auto* al = d.findChild<QLineEdit*>("MeAl");
      common::PonerFechaEnEdit(al, QDate(2025, 1, 31));
      // Must exist before the click, since the question comes up during it; 0 is the Sí answer.
      common::TRespuestasSimuladas si([](const common::TDialogoMostrado&) { return 0; });
      d.BtnAceptar()->click();
      return 0;
    });
    w.PasarHistorico();
  }
  EXPECT_EQ(w.NumRegistros()->text(), "1");
  EXPECT_EQ(w.Info()->text(), "Total: 10,00");
  EXPECT_EQ(Textos("HistoSaleRep", "REFERENCIA", " Where Matri_Vehi = 1"), std::vector<std::string>{larga});
  {
    common::TModalesSimulados modales([&](common::tFormBase& ventana) {
      auto& h = static_cast<TFormHistoSalidaRep&>(ventana);
      EXPECT_EQ(estado().PantallaActual, 85);
      // The saved filter (V2) is applied on show.
      EXPECT_EQ(h.NumRegistros()->text(), "1");
      EXPECT_EQ(h.Info()->text(), "Total: 5,00");
      // Without the filter the vehicle 1 issue counts again: 5.00 + 21.78 = 26.78.
      h.EliminarFiltro();
      EXPECT_EQ(h.NumRegistros()->text(), "2");
      EXPECT_EQ(h.Info()->text(), "Total: 26,78");
      return 0;
    });
    w.Historico();
  }
  EXPECT_EQ(estado().PantallaActual, 73);
}

// Accepting the move dialog with no criteria moves both entries, whatever their family. They join
// the row already in the history, so it lists three with a total of 4 + 6 + 1 = 11.
TEST_F(HistoricosVentanasTest, TheEntriesHistoryDeletesWhatItLists) {
  Entrada("A-1", {{"FAMILIA", 3}, {"TOTAL", 4.0}});
  Entrada("A-2", {{"FAMILIA", 4}, {"TOTAL", 6.0}});
  Insertar("HistoEntraRep", {{"FAMILIA", 3}, {"TOTAL", 1.0}});
  TFormEntradaRep w(ctx());
  w.Refrescar();
  {
    common::TModalesSimulados modales([&](common::tFormBase& ventana) {
      auto& d = static_cast<TFormCriteriosAlmacen&>(ventana);
      EXPECT_EQ(d.findChild<QLineEdit*>("EditAlbaran"), nullptr);
      common::TRespuestasSimuladas si([](const common::TDialogoMostrado&) { return 0; });
      d.BtnAceptar()->click();
      return 0;
    });
    w.PasarHistorico();
  }
  EXPECT_EQ(w.NumRegistros()->text(), "0");
  {
    common::TModalesSimulados modales([&](common::tFormBase& ventana) {
      auto& h = static_cast<TFormHistoEntradaRep&>(ventana);
      EXPECT_EQ(estado().PantallaActual, 84);
      EXPECT_EQ(h.NumRegistros()->text(), "3");
      EXPECT_EQ(h.Info()->text(), "Total: 11,00");
      common::TRespuestasSimuladas si([](const common::TDialogoMostrado&) { return 0; });
      // No filter is set, so the listed rows are the whole history; the table itself is counted
      // after the window closes, not just the screen's label.
      h.EliminarTodos();
      EXPECT_EQ(h.NumRegistros()->text(), "0");
      return 0;
    });
    w.Historico();
  }
  EXPECT_EQ(Contar("HistoEntraRep"), 0);
}

// Each history's text search names the history it searches.
TEST_F(HistoricosVentanasTest, EachHistorysSearchNamesItsHistory) {
  Insertar("HistoSaleRep", {{"ARTICULO", "CORREA"}});
  Insertar("HistoEntraRep", {{"ARTICULO", "CORREA"}});
  QStringList titulos;
  // One handler serves both searches and collects titles in call order, so two swapped titles
  // would fail as well as a wrong one.
  common::TModalesSimulados modales([&](common::tFormBase& ventana) {
    titulos << ventana.windowTitle();
    return 0;
  });
  TFormHistoSalidaRep salidas(ctx());
  salidas.Refrescar();
  salidas.Buscar(false);
  TFormHistoEntradaRep entradas(ctx());
  entradas.Refrescar();
  entradas.Buscar(false);
  EXPECT_EQ(titulos,
            (QStringList{"Buscar en salidas de repuestos (histórico)", "Buscar en entradas de repuestos (histórico)"}));
}

}  // namespace
}  // namespace warehouse::testing

namespace warehouse::testing {
namespace {

// Records each path and reports success without launching a program. Repeated calls stay in the
// list, so comparing it with a single path also proves the file was opened just once.
struct TAbridorGrabado final : platform::spreadsheet::IDocumentOpener {
  bool Open(const QString& ruta) override {
    abiertos << ruta;
    return true;
  }
  QStringList abiertos;
};

// Ordering by brand puts BOSCH before MANN, so A-2 lands in row 2 and A-1, with its 2.5, in row 3:
// the reverse of the order they were inserted.
TEST_F(HistoricosVentanasTest, TheExportDialogWritesOnceAnOrderIsChosen) {
  Entrada("A-1", {{"CANTIDAD", 2.5}, {"S_MARCA_ARTI", "MANN"}});
  Entrada("A-2", {{"CANTIDAD", 3.0}, {"S_MARCA_ARTI", "BOSCH"}});
  const QString elegido = QString::fromStdString(carpeta_ + "/entradas.xlsx");
  TAbridorGrabado abridor;
  common::TModalesSimulados modales([&](common::tFormBase& ventana) {
    auto& d = static_cast<TFormCriteriosAlmacen&>(ventana);
    EXPECT_EQ(d.objectName(), "TFormFiltroExcelEntraRep");
    d.BtnAceptar()->click();  // no order yet: nothing written
    EXPECT_TRUE(abridor.abiertos.isEmpty());
    // The button is picked by its position among the group's children, so adding or reordering
    // options there changes which order this chooses.
    d.findChild<QGroupBox*>("RgOrdenar")->findChildren<QRadioButton*>().at(5)->click();  // Marca
    d.BtnAceptar()->click();
    // Hands back the dialog's own result, so the caller sees whether it was accepted.
    return d.result();
  });
  // The lambda takes the place of asking the user for a file name.
  DialogoExcelEntradas(ctx(), nullptr, false, [&] { return elegido; }, &abridor);
  ASSERT_EQ(abridor.abiertos, QStringList{elegido});
  const platform::spreadsheet::TWorkbook libro = platform::spreadsheet::ReadWorkbook(elegido);
  EXPECT_EQ(libro.ActiveSheet().Cell(2, 1).TextValue(), "A-2");
  EXPECT_EQ(libro.ActiveSheet().Cell(3, 10).NumberValue(), 2.5);
}

}  // namespace
}  // namespace warehouse::testing

namespace warehouse::testing {
namespace {

// Three issues on two equipments give two group totals, 10 + 2.5 = 12.50 and 7.00, and a grand
// total of 19.50.
TEST_F(HistoricosVentanasTest, TheIssuesHistoryReportGroupsByTheListedOrder) {
  ASSERT_TRUE(report_test::HavePdfToText()) << "pdftotext is needed for the report tests";
  // Only the first element spells out its pair type; the others take theirs from it.
  for (const auto& [equipo, total] : {std::pair{"E-1", 10.0}, {"E-1", 2.5}, {"E-2", 7.0}}) {
    Insertar("HistoSaleRep", {{"S_MATRI_EQUI", equipo}, {"ARTICULO", "FILTRO"}, {"FECHA", Dia(2025, 1, 1)},
                              {"IMPORTE", total}, {"TOTAL", total}, {"OBSERVACIONES", "CAMBIO"}});
  }
  // Written before the form is made, so that it comes up in this order and the report groups by
  // equipment.
  platform::TIniFile(estado().RutaConfigIni()).WriteString("HistoSaleRep", "IndiceHisto", "Orden_Matri_Equi");
  const QString pdf = QDir(carpeta_.c_str()).filePath("histo_salidas.pdf");
  // Receives the report that Imprimir builds and exports it as a PDF. A failed assertion here
  // leaves only the lambda, and the test goes on to read the file.
  TFormHistoSalidaRep h(ctx(), nullptr, [&](platform::report::Report& r) {
    QString error;
    ASSERT_TRUE(r.Prepare().ExportPdf(pdf, &error)) << error.toStdString();
  });
  h.Refrescar();
  ASSERT_EQ(h.Indice(), "Orden_Matri_Equi");
  h.Imprimir();
  const QString texto = report_test::PdfText(pdf);
  EXPECT_TRUE(texto.contains("Histórico Salida de Repuestos del Almacén")) << texto.toStdString();
  EXPECT_EQ(texto.count("Totales Equipo:"), 2);
  EXPECT_EQ(texto.count("Notas: CAMBIO"), 3);
  for (const char* cifra : {"12,50", "7,00", "19,50"}) EXPECT_TRUE(texto.contains(cifra)) << cifra;
}

// The issues export dialog hints each remove button.
TEST_F(HistoricosVentanasTest, TheIssuesExportDialogHintsItsRemoveButtons) {
  QStringList pistas;
  common::TModalesSimulados modales([&](common::tFormBase& ventana) {
    EXPECT_EQ(ventana.objectName(), "TFormFiltroExcelHistoSaleRep");
    for (const char* boton : {"BtnEliminaFiltroMatriVehi", "BtnEliminaFiltroMatriEqui", "BtnEliminaFiltroFamilia",
                              "BtnEliminaFiltroArti", "BtnEliminaFiltroProveedor", "BtnEliminaFiltroDel"}) {
      QWidget* w = ventana.findChild<QWidget*>(boton);
      // A button that isn't found adds "sin" and its name instead of a hint, so the failed
      // comparison shows which one is missing.
      pistas << (w != nullptr ? w->toolTip() : QString("sin ") + boton);
    }
    return 0;
  });
  // The handler never presses accept, so the empty path only fills the parameter; the hints are
  // all this checks.
  DialogoExcelSalidas(ctx(), nullptr, true, [] { return QString(); });
  EXPECT_EQ(pistas, (QStringList{"Eliminar Filtro Matrícula Vehículo", "Eliminar Filtro Matrícula Equipo",
                                 "Eliminar Filtro Año y Mes", "Eliminar Filtro Artículo", "Eliminar Filtro Proveedor",
                                 "Eliminar Filtro Fecha"}));
}

}  // namespace
}  // namespace warehouse::testing
