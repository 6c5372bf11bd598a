// The material-line window over its six members, the delivery-note dialog
// and the material reports, offscreen (reports read back with pdftotext).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "app/calc/documentos_lineas.h"
#include "app/purchasing/forms/form_ed_material_rep.h"
#include "app/purchasing/forms/form_generar_conduce.h"
#include "app/purchasing/forms/informe_conduce.h"
#include "app/shell/registro_modulos.h"
#include "app/warehouse/forms/form_arti_rep.h"
#include "app/warehouse/forms/registro_almacen.h"
#include "common/mensajes.h"
#include "tests/app/warehouse/almacen_fixture.h"
#include "tests/platform/report_test_support.h"

namespace purchasing::testing {
namespace {

using warehouse::testing::M;

// Adds to the warehouse fixture what the material windows need: the registered article picker, the
// parent data of a line and a way to read a report as text.
class FormulariosMaterialTest : public warehouse::testing::AlmacenTest {
 protected:
  // The base fixture is set up first, because estado() belongs to it and is changed here.
  void SetUp() override {
    AlmacenTest::SetUp();
    // The article picker comes through the registry.
    warehouse::RegistrarAlmacen(app::shell::Registro());
    estado().Config.Almacen_Repu = true;
  }
  // Builds what ties a new line to its document: the key field of that document type with the
  // document's code, and today's date of the fixture.
  TDocumentoLinea Padre(const TMiembroMaterial& m, int documento) {
    return {{{calc::TipoDocumento(m.documento).clave, documento}}, hoy_};
  }
  // The PDF text of a report.
  QString Pdf(platform::report::Report& informe, const char* nombre) {
    // Writes the PDF into the test's own folder and returns its pages as one text. A failed export
    // is reported with its message but does not stop the test. It relies on pdftotext, so callers
    // check HavePdfToText first.
    const QString pdf = QDir(carpeta_.c_str()).filePath(nombre);
    QString error;
    EXPECT_TRUE(informe.Prepare().ExportPdf(pdf, &error)) << error.toStdString();
    return report_test::PdfPages(pdf).join('\n');
  }
};

// Answers the picker with the row of that article.
common::TModalesSimulados::Responder Elige(int articulo) {
  // The article code is captured by value because the responder runs after Elige has returned. The
  // cast holds only while the window opened is the article picker. Without a matching row nothing
  // is chosen, and the window's result is returned as it stands.
  return [articulo](common::tFormBase& ventana) {
    auto& picker = static_cast<warehouse::TFormArtiRep&>(ventana);
    for (int fila = 0; fila < picker.Grid()->rowCount(); ++fila) {
      if (picker.CodigoFila(fila) == articulo) picker.Elegir(fila);
    }
    return picker.result();
  };
}

// Takes each material member through the same window: pick an article, try three quantities that
// must be refused, then save a valid one. Names, titles and messages come from the member, so a
// new member is covered as soon as MiembrosMaterial lists it.
TEST_F(FormulariosMaterialTest, WarehouseLineThroughThePickerInEveryMember) {
  // Incremented before use, so the members get documents 101, 102 and so on, and no two share a
  // number.
  int documento = 100;
  for (const TMiembroMaterial& m : MiembrosMaterial()) {
    SCOPED_TRACE(m.tabla);
    // 5 in stock at a price of 2. The table's name in the article makes it distinct for each
    // member.
    const int a = Articulo("ARTI " + m.tabla, 5.0, 2.0);
    calc::TEdicionDocumento doc(ctx(), calc::TipoDocumento(m.documento), ++documento, true);
    TFormEdMaterialRep w(ctx(), doc, m, TModoEdicion::Anadir, 0, Padre(m, documento));
    w.Refrescar();
    EXPECT_EQ(w.objectName(), ClaseVentanaMaterial(m));
    EXPECT_TRUE(w.windowTitle().startsWith("Añadir "));
    EXPECT_TRUE(w.findChild<QGroupBox*>("RgDescontarAlmacen")->isEnabled());
    EXPECT_TRUE(w.NombreEscrito()->isVisibleTo(&w));  // a new line starts typed
    // Button 0 takes the line from the warehouse and button 1 types it; the name field shown
    // changes with the choice.
    w.findChild<QGroupBox*>("RgDescontarAlmacen")->findChildren<QRadioButton*>().at(0)->click();
    EXPECT_TRUE(w.NombreAlmacen()->isVisibleTo(&w));
    EXPECT_FALSE(w.NombreEscrito()->isVisibleTo(&w));
    {
      // The simulated picker exists only inside this block, around the one call that opens it.
      common::TModalesSimulados modales(Elige(a));
      w.ElegirArticulo();
    }
    EXPECT_EQ(w.NombreAlmacen()->text(), QString::fromStdString("ARTI " + m.tabla));
    EXPECT_EQ(w.LblCantidad()->text(), "5,00");
    auto* cantidad = w.findChild<QLineEdit*>("EditCantidad");
    // Created anew for each member, so the three messages counted below belong to this pass alone.
    common::TRespuestasSimuladas respuestas;
    // 5,5 is above the 5 in stock and gets the stock message; 0 and -2 both get the member's own
    // message for a zero quantity. The window must stay open after each.
    for (const char* malo : {"5,5", "0", "-2"}) {
      cantidad->setText(malo);
      w.BtnAceptar()->click();
      EXPECT_NE(w.result(), QDialog::Accepted) << malo;
    }
    ASSERT_EQ(respuestas.Mostrados().size(), 3u);
    EXPECT_EQ(respuestas.Mostrados()[0].texto, "La Cantidad es mayor que las existencias");
    EXPECT_EQ(respuestas.Mostrados()[1].texto, m.mensaje_cero);
    EXPECT_EQ(respuestas.Mostrados()[2].texto, m.mensaje_cero);
    cantidad->setText("5");
    // 5 × 2,00 = 10,00: taking the whole stock is allowed, since only a larger quantity is
    // refused.
    EXPECT_EQ(w.findChild<QLineEdit*>("EditImporte")->text(), "10,00");
    w.BtnAceptar()->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_TRUE(w.Cambios().anadida);
    // The saved line must be marked as taken from the warehouse, in the member's own table.
    EXPECT_EQ(Contar(m.tabla, " Where Descont_Alma = True"), 1);
    doc.Cancelar();
  }
}

// The box with the article's data needs two things at once, a line taken from the warehouse and a
// chosen article, so its visibility is checked after each step.
TEST_F(FormulariosMaterialTest, StockBoxShowsThePickedArticle) {
  const TMiembroMaterial& m = MiembroMaterial("RepuMantto");
  const int a = Articulo("DISCO", 3.0, 8.0);  // 10 % discount, 21 % tax
  calc::TEdicionDocumento doc(ctx(), calc::TipoDocumento(m.documento), 4, true);
  TFormEdMaterialRep w(ctx(), doc, m, TModoEdicion::Anadir, 0, Padre(m, 4));
  w.Refrescar();
  auto* caja = w.findChild<QGroupBox*>("GbInfo");
  const auto texto = [&](const char* nombre) { return caja->findChild<QLabel*>(nombre)->text(); };
  EXPECT_FALSE(caja->isVisibleTo(&w));
  w.DescontarAlmacen(true);
  EXPECT_FALSE(caja->isVisibleTo(&w));  // no article yet
  {
    common::TModalesSimulados modales(Elige(a));
    w.ElegirArticulo();
  }
  ASSERT_TRUE(caja->isVisibleTo(&w));
  QStringList titulos;
  // The captions are looked up by their text among the labels of the box, while the values below
  // are found by object name.
  for (const QLabel* l : caja->findChildren<QLabel*>()) titulos << l->text();
  EXPECT_TRUE(titulos.contains("% Imp:")) << titulos.join('|').toStdString();
  EXPECT_TRUE(titulos.contains("% Dcto:"));
  EXPECT_EQ(texto("DBTPrecio"), "8,00");
  EXPECT_EQ(texto("LblCantidad"), "3,00");
  // The stock figure is shown by LblCantidad; DBTCantidad is in the same box but must stay hidden,
  // or two quantities would appear.
  EXPECT_TRUE(w.LblCantidad()->isVisibleTo(&w));
  EXPECT_FALSE(caja->findChild<QLabel*>("DBTCantidad")->isVisibleTo(&w));
  EXPECT_EQ(texto("DBTImpuesto"), "21,00");
  EXPECT_EQ(texto("DBTDescuento"), "10,00");
  // Returning to a typed line hides the box although an article had been picked.
  w.DescontarAlmacen(false);
  EXPECT_FALSE(caja->isVisibleTo(&w));
  doc.Cancelar();
}

// Covers a line whose article is typed: it is saved with Continuar, then opened again in a second
// window and changed.
TEST_F(FormulariosMaterialTest, TypedLineContinueAndModify) {
  // Turns on the default tax and names the 21 % one, which the typed line has to take without
  // anyone choosing it.
  estado().Config.F_Impuestos = true;
  estado().Config.Impuestos = impuesto21_;
  const TMiembroMaterial& m = MiembroMaterial("Dotacion");
  calc::TEdicionDocumento doc(ctx(), calc::TipoDocumento(m.documento), 3, true);
  TFormEdMaterialRep w(ctx(), doc, m, TModoEdicion::Anadir, 0, Padre(m, 3));
  w.Refrescar();
  EXPECT_EQ(w.windowTitle(), "Añadir Dotación de Herramientas");
  w.findChild<QGroupBox*>("RgDescontarAlmacen")->findChildren<QRadioButton*>().at(1)->click();
  EXPECT_EQ(w.NombreEscrito()->objectName(), "EditHerramienta");
  EXPECT_TRUE(w.NombreEscrito()->isVisibleTo(&w));
  // A barcode looks up a warehouse article, so the field is off while the name is typed.
  EXPECT_FALSE(w.findChild<QLineEdit*>("EditCodBarras")->isEnabled());
  EXPECT_FALSE(w.BtnContinuar()->isEnabled());
  w.NombreEscrito()->setText("GATO");
  // In Qt setText does not send editingFinished, so the test sends it as leaving the field would.
  emit w.NombreEscrito()->editingFinished();  // the default tax
  w.findChild<QLineEdit*>("EditCantidad")->setText("1");
  w.findChild<QLineEdit*>("EditPrecio")->setText("10");
  // 1 × 10 plus the 21 % default tax is 12,10; without that tax it would be 10,00.
  EXPECT_EQ(w.findChild<QLineEdit*>("EditTotal")->text(), "12,10");
  // Continuar saves the line but leaves the window open and blank for the next one, so the result
  // is not Accepted although Cambios already reports an added line.
  w.BtnContinuar()->click();
  EXPECT_NE(w.result(), QDialog::Accepted);
  EXPECT_TRUE(w.Cambios().anadida);
  EXPECT_EQ(w.NombreEscrito()->text(), "");
  EXPECT_FALSE(w.BtnAceptar()->isEnabled());
  ASSERT_EQ(Contar("Dotacion"), 1);
  // The code of the saved row, needed to read it back and to open it for editing.
  const int linea = w.Cambios().linea;
  ASSERT_GT(linea, 0);
  EXPECT_EQ(Valor("Dotacion", linea, "DESCONT_ALMA").Boolean(), false);

  // Modify: Aceptar only after a change; Escape asks first.
  TFormEdMaterialRep e(ctx(), doc, m, TModoEdicion::Editar, linea, Padre(m, 3));
  e.Refrescar();
  EXPECT_EQ(e.windowTitle(), "Editar Dotación de Herramientas");
  // An existing line cannot switch between warehouse and typed.
  EXPECT_FALSE(e.findChild<QGroupBox*>("RgDescontarAlmacen")->isEnabled());
  EXPECT_FALSE(e.BtnAceptar()->isEnabled());
  e.findChild<QLineEdit*>("EditPrecio")->setText("12");
  EXPECT_TRUE(e.BtnAceptar()->isEnabled());
  common::TRespuestasSimuladas respuestas;
  // Answer 1 turns the closing down, so the window keeps the new price and Aceptar can still save
  // it.
  respuestas.EnCola({1});
  QTest::keyClick(&e, Qt::Key_Escape);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].titulo, "Cerrar diálogo");
  e.BtnAceptar()->click();
  EXPECT_TRUE(e.Cambios().modificada);
  // The stored number is turned into a currency value, so it is compared exactly with 12.
  EXPECT_EQ(warehouse::Moneda(Num("Dotacion", linea, "PRECIO")), M("12"));
}

// Fills in the dialog as a user would and reads the printed note through the callback that
// receives the report. A second dialog, on a record without lines, must not reach that callback.
TEST_F(FormulariosMaterialTest, DeliveryNoteDialogPrintsTheToolsNames) {
  const int v = Insertar("Matriculas", {{"MATRICULA", "1111-AAA"}, {"COD_UNIDAD", "U-7"}});
  const int juan = Insertar("Conductores", {{"CONDUCTOR", "JUAN"}});
  const int ana = Insertar("Conductores", {{"CONDUCTOR", "ANA"}});
  const int empresa = Insertar("Empresas", {{"EMPRESA", "TALLERES SUR"}});
  Insertar("Dotacion", {{"MATRICULA", v}, {"HERRAMIENTA", 12}, {"S_HERRAMIENTA", "LLAVE DINAMOMETRICA"},
                        {"TOTAL", 30.0}, {"FECHA_ALTA", Dia(2026, 3, 1)}});
  Insertar("Dotacion", {{"MATRICULA", v}, {"S_HERRAMIENTA", "GATO HIDRAULICO"}, {"TOTAL", 12.5},
                        {"FECHA_ALTA", Dia(2026, 3, 10)}});
  // The kind comes from two numbers given by the calling screen, of which either may be 0; with
  // both at 0 there is no kind.
  EXPECT_EQ(TipoConducePantalla(19, 0), TTipoConduce::DotaV);
  EXPECT_EQ(TipoConducePantalla(0, 57), TTipoConduce::AverEqui);
  EXPECT_FALSE(TipoConducePantalla(0, 0).has_value());

  // Qt sends activated only for a user's choice, not for setCurrentIndex, so the lambda sends it
  // itself. The entry is found by the code stored with it, not by its position.
  const auto elegir = [](QComboBox* c, int codigo) {
    c->setCurrentIndex(c->findData(codigo));
    emit c->activated(c->currentIndex());
  };
  QString texto;
  int mostrados = 0;
  // Instead of showing the report, the callback counts it and, if pdftotext is there, keeps its
  // text. It captures by reference, so the counter and the text are declared before the dialog.
  TFormGenerarConduce w(ctx(), TTipoConduce::DotaV, v, [&](platform::report::Report& r) {
    ++mostrados;
    if (report_test::HavePdfToText()) texto = Pdf(r, "conduce.pdf");
  });
  w.Refrescar();
  // Printing needs the person who delivers, the company and the person who receives; with two of
  // the three the button is still off.
  EXPECT_FALSE(w.BtnImprimir()->isEnabled());
  elegir(w.findChild<QComboBox*>("CbEntregado"), juan);
  elegir(w.findChild<QComboBox*>("CbEmpresa"), empresa);
  EXPECT_FALSE(w.BtnImprimir()->isEnabled());
  elegir(w.findChild<QComboBox*>("CbRecibido"), ana);
  EXPECT_TRUE(w.BtnImprimir()->isEnabled());
  EXPECT_TRUE(w.findChild<QToolButton*>("BtnEliminaFiltroRE")->isEnabled());
  // "Desde" alone: that date on.
  w.findChild<QLineEdit*>("MeDel")->setText("05/03/2026");
  // The date is read day first: 5 March drops the tool of the 1st and keeps that of the 10th. Read
  // as 3 May it would leave no lines.
  w.BtnImprimir()->click();
  EXPECT_EQ(mostrados, 1);
  EXPECT_EQ(w.result(), QDialog::Accepted);
  if (report_test::HavePdfToText()) {
    EXPECT_TRUE(texto.contains("Conduce de Repuestos")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("GATO HIDRAULICO"));
    EXPECT_FALSE(texto.contains("LLAVE DINAMOMETRICA"));
    EXPECT_TRUE(texto.contains("Repuestos enviados a: TALLERES SUR"));
    EXPECT_TRUE(texto.contains("Matrícula: 1111-AAA"));
    EXPECT_TRUE(texto.contains("12,50"));
    EXPECT_TRUE(texto.contains("JUAN"));
    EXPECT_TRUE(texto.contains("ANA"));
  }

  // A record without lines: the message and no note.
  common::TRespuestasSimuladas respuestas;
  TFormGenerarConduce vacio(ctx(), TTipoConduce::ManttoV, 77, [&](platform::report::Report&) { ++mostrados; });
  vacio.Refrescar();
  // Called directly, because nobody has been chosen in this dialog and its button would be off.
  vacio.Imprimir();
  // Still 1, from the first dialog: the empty note was not handed to the callback.
  EXPECT_EQ(mostrados, 1);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos para listar");
}

TEST_F(FormulariosMaterialTest, AccidentPartsReportTotalsTheAccidentsLines) {
  if (!report_test::HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  Insertar("RepuAccidentes", {{"COD_ACCIDENTE", 2}, {"ARTICULO", "PARAGOLPES"}, {"S_MATRICULA", "1111-AAA"},
                              {"IMPUESTOS", 21.0}, {"TOTAL", 121.0}});
  Insertar("RepuAccidentes", {{"COD_ACCIDENTE", 2}, {"ARTICULO", "FARO"}, {"IMPUESTOS", 2.1}, {"TOTAL", 12.1}});
  Insertar("RepuAccidentes", {{"COD_ACCIDENTE", 3}, {"ARTICULO", "AJENO"}, {"TOTAL", 5.0}});
  // The report receives lines already read for accident 2, and a function that supplies the page
  // data, here the defaults.
  TInformeMaterialesAccidente informe(MaterialesAccidente(ctx(), 2),
                                      [] { return platform::report::StandardPageData{}; });
  const QString texto = Pdf(informe.Informe(), "materiales.pdf");
  EXPECT_TRUE(texto.contains("Materiales empleados en averías")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("PARAGOLPES"));
  // This article belongs to accident 3.
  EXPECT_FALSE(texto.contains("AJENO"));
  EXPECT_TRUE(texto.contains("23,10"));
  // 121 + 12,10 = 133,10, as the tax above is 21 + 2,10 = 23,10.
  EXPECT_TRUE(texto.contains("133,10"));
  // A second print starts its totals again.
  EXPECT_EQ(Pdf(informe.Informe(), "materiales2.pdf").count("133,10"), 1);
}

}  // namespace
}  // namespace purchasing::testing

namespace purchasing::testing {
namespace {

// With families in use, an article can be chosen only after its family. Three editors share one
// open document, so the test also shows that the stock offered takes the document's earlier lines
// into account.
TEST_F(FormulariosMaterialTest, FamilyBarcodeAndWhatTheDocumentAlreadyTakes) {
  estado().Config.Familia_Repu = true;
  const int familia = Insertar("GruposRepu", {{"GRUPO", "FILTROS"}});
  const int proveedor = Insertar("Proveedores", {{"PROVEEDOR", "RECAMBIOS SUR"}});
  const int a = Articulo("FILTRO", 10.0, 2.0, {{"GRUPO", familia}, {"S_GRUPO", "FILTROS"}, {"COD_BARRAS", "8400"}});
  // An article without a family, there to prove that the picker's list is filtered.
  Articulo("CORREA", 3.0, 1.0);
  const TMiembroMaterial& m = MiembroMaterial("RepuMantto");
  calc::TEdicionDocumento doc(ctx(), calc::TipoDocumento(m.documento), 9, true);
  // A first line takes 4 of the 10.
  {
    // Adds the first line through the editor alone, with no window. It is accepted into the same
    // doc that the windows below receive.
    TEdicionLineaMaterial primera(ctx(), doc, m, TModoEdicion::Anadir, 0, Padre(m, 9));
    ASSERT_TRUE(primera.ElegirArticulo(a));
    primera.Datos().almacen = true;
    primera.Datos().cantidad = M("4");
    ASSERT_TRUE(primera.Aceptar());
  }
  TFormEdMaterialRep w(ctx(), doc, m, TModoEdicion::Anadir, 0, Padre(m, 9));
  w.Refrescar();
  w.DescontarAlmacen(true);
  EXPECT_EQ(w.NombreAlmacen()->objectName(), "EditArticulo");
  EXPECT_FALSE(w.NombreAlmacen()->isEnabled());  // no family yet
  auto* proveedores = w.findChild<QComboBox*>("CbProveedor");
  // The supplier is chosen before the family so that there is a value for the family to clear.
  proveedores->setCurrentIndex(proveedores->findData(proveedor));
  emit proveedores->activated(proveedores->currentIndex());
  EXPECT_EQ(w.Editor().Datos().proveedor, proveedor);
  auto* familias = w.findChild<QComboBox*>("CbFamilia");
  familias->setCurrentIndex(familias->findData(familia));
  emit familias->activated(familias->currentIndex());
  EXPECT_TRUE(w.NombreAlmacen()->isEnabled());
  EXPECT_EQ(w.Editor().Datos().proveedor, 0);  // a family clears the supplier
  int listados = 0;
  {
    // This responder notes how many rows the picker shows before choosing the first one. Row 0 is
    // FILTRO only because the family leaves no other article.
    common::TModalesSimulados modales([&](common::tFormBase& ventana) {
      auto& picker = static_cast<warehouse::TFormArtiRep&>(ventana);
      listados = picker.Grid()->rowCount();
      picker.Elegir(0);
      return picker.result();
    });
    w.ElegirArticulo();
  }
  EXPECT_EQ(listados, 1);  // the family's articles
  // 10 in stock less the 4 of the first line leaves 6.
  EXPECT_EQ(w.LblCantidad()->text(), "6,00");
  // The barcode finds the same article.
  TFormEdMaterialRep b(ctx(), doc, m, TModoEdicion::Anadir, 0, Padre(m, 9));
  b.Refrescar();
  b.DescontarAlmacen(true);
  b.findChild<QLineEdit*>("EditCodBarras")->setText("8400");
  // Setting the text does not start the search; the Return key does.
  QTest::keyClick(b.findChild<QLineEdit*>("EditCodBarras"), Qt::Key_Return);
  EXPECT_EQ(b.NombreAlmacen()->text(), "FILTRO");
  // Still 6 and not less: the window above has chosen the article but has not accepted its line,
  // so it takes nothing.
  EXPECT_EQ(b.LblCantidad()->text(), "6,00");
  doc.Cancelar();
}

}  // namespace
}  // namespace purchasing::testing
