// The article and entry editors' windows offscreen: their controls feed
// the controllers, the Aceptar rule follows them, and one Aceptar in each
// mode writes what the controllers write.
#include <gtest/gtest.h>

#include <cmath>

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "app/gridconfig/forms/form_configuracion_grid.h"
#include "app/warehouse/edicion_articulo.h"
#include "app/warehouse/forms/catalogos_almacen.h"
#include "app/warehouse/forms/form_arti_rep.h"
#include "app/warehouse/forms/form_ed_entrada_rep.h"
#include "app/warehouse/forms/form_ed_stock_repu.h"
#include "app/warehouse/pagina_almacen.h"
#include "common/mensajes.h"
#include "platform/desktop.h"
#include "tests/app/warehouse/almacen_fixture.h"

namespace warehouse::testing {
namespace {

using EditoresAlmacenTest = AlmacenTest;

// Finds an edit by its object name. A missing one is reported with that name, and null is still
// returned, so the failure is on record before the caller uses the pointer.
QLineEdit* Edit(QWidget& w, const char* nombre) {
  auto* e = w.findChild<QLineEdit*>(nombre);
  EXPECT_NE(e, nullptr) << nombre;
  return e;
}

// Picks the row of the list with that code, as a user's click.
void Elegir(QWidget& w, const char* nombre, int codigo) {
  auto* combo = w.findChild<QComboBox*>(nombre);
  ASSERT_NE(combo, nullptr) << nombre;
  // The row is found by the code kept in the item's data, not by its text, so the tests don't
  // depend on how the list words its rows.
  const int i = combo->findData(codigo);
  ASSERT_GE(i, 0) << nombre << " " << codigo;
  combo->setCurrentIndex(i);
  // setCurrentIndex does not emit activated, which Qt sends only for a user's choice. It is sent
  // after the index changes, so that handlers read the new row.
  emit combo->activated(i);
}

// Clicks the first button of the group whose text is exactly the one given, and fails the test if
// there is none. Accents and capitals count.
void Radio(QWidget& w, const char* grupo, const QString& texto) {
  for (QAbstractButton* b : w.findChild<QGroupBox*>(grupo)->findChildren<QAbstractButton*>()) {
    if (b->text() == texto) {
      b->click();
      return;
    }
  }
  ADD_FAILURE() << "no " << texto.toStdString();
}

// Fills a new article control by control, checking after each step whether Aceptar is allowed, and
// then looks for the result in the stock table and in the tables that depend on it.
TEST_F(EditoresAlmacenTest, ArticleEditorAddsThroughItsControls) {
  // Families are switched on before the window is built, since the test later picks one from the
  // family list.
  estado().Config.Familia_Repu = true;
  const int familia = Insertar("GruposRepu", {{"GRUPO", "FILTROS"}});
  const int vehiculo = Insertar("Matriculas", {{"MATRICULA", "1111-AAA"}});
  Insertar("Matriculas", {{"MATRICULA", "2222-BBB"}});
  TFormEdStockRepu w(ctx(), TModoEdicion::Anadir);
  w.Refrescar();
  EXPECT_EQ(w.windowTitle(), "Añadir Artículo");
  EXPECT_FALSE(w.BtnAceptar()->isEnabled());
  Edit(w, "EditArticulo")->setText("filtro aceite");
  EXPECT_EQ(Edit(w, "EditArticulo")->text(), "FILTRO ACEITE");
  // The name alone is enough to accept a new article; everything else may stay empty.
  EXPECT_TRUE(w.BtnAceptar()->isEnabled());
  // A vehicle usage needs its vehicle.
  Radio(w, "RgUso", "Vehículo Seleccionado");
  EXPECT_TRUE(w.findChild<QComboBox*>("CbMatricula")->isEnabled());
  // Choosing the vehicle usage takes the permission away again from both buttons until a vehicle
  // is picked.
  EXPECT_FALSE(w.BtnAceptar()->isEnabled());
  EXPECT_FALSE(w.BtnContinuar()->isEnabled());
  Elegir(w, "CbMatricula", vehiculo);
  EXPECT_TRUE(w.BtnAceptar()->isEnabled());
  Elegir(w, "CbFamilia", familia);
  Edit(w, "EditCantidad")->setText("2");
  Edit(w, "EditPrecio")->setText("4,5");
  Edit(w, "EditStockMinimo")->setText("5");
  Elegir(w, "CbDescuento", descuento10_);
  Elegir(w, "CbImpuestos", impuesto21_);
  // 9.00 - 0.90 = 8.10; + 1.701 tax = 9.801, shown with two decimals.
  EXPECT_EQ(Edit(w, "EditImporte")->text(), "9,00");
  EXPECT_EQ(Edit(w, "EditTotal")->text(), "9,80");
  w.BtnAceptar()->click();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  const int a = w.Guardado();
  ASSERT_GT(a, 0);
  EXPECT_EQ(Textos("StockRep", "ARTICULO", " Where Codigo = " + std::to_string(a)),
            std::vector<std::string>{"FILTRO ACEITE"});
  EXPECT_EQ(Stock(a), (TExistencias{M("2"), M("4.5")}));
  EXPECT_EQ(Valor("StockRep", a, "S_GRUPO").String(), "FILTROS");
  // The stored total keeps 9.801, although the edit shows 9,80: rounding is for display only.
  EXPECT_EQ(BloqueGuardado("StockRep", a).Total, M("9.801"));
  // Saving also writes a link to the vehicle and, because a minimum of 5 was typed, one minimum
  // stock row, both under the new article's code.
  EXPECT_EQ(Contar("RepuMatri", " Where Cod_Articulo = " + std::to_string(a)), 1);
  EXPECT_EQ(Contar("StockMinRep", " Where Cod_Arti = " + std::to_string(a)), 1);
}

TEST_F(EditoresAlmacenTest, ArticleEditorContinuesWithANewArticle) {
  TFormEdStockRepu w(ctx(), TModoEdicion::Anadir);
  w.Refrescar();
  Edit(w, "EditArticulo")->setText("CORREA");
  Edit(w, "EditCantidad")->setText("1");
  w.BtnContinuar()->click();
  EXPECT_EQ(Contar("StockRep"), 1);
  // Guardado already holds the code saved by Continuar, while the dialog is still open and has no
  // result yet.
  EXPECT_GT(w.Guardado(), 0);
  // A fresh article, the dialog still open.
  EXPECT_EQ(Edit(w, "EditArticulo")->text(), "");
  EXPECT_EQ(Edit(w, "EditCantidad")->text(), "");
  EXPECT_FALSE(w.BtnAceptar()->isEnabled());
  Edit(w, "EditArticulo")->setText("BUJIA");
  w.BtnAceptar()->click();
  // Two rows in the order typed: the second Aceptar must insert a new article, not write over the
  // first.
  EXPECT_EQ(Textos("StockRep", "ARTICULO"), (std::vector<std::string>{"CORREA", "BUJIA"}));
}

TEST_F(EditoresAlmacenTest, ArticleEditorEditsUnderItsLockAndDeletesAfterTheQuestion) {
  const int a = Articulo("FILTRO", 10.0, 4.0);
  // Another workstation holds the article: the editor does not open.
  {
    // This controller, on the second context, holds the row's lock for as long as it lives, that
    // is, to the end of the block.
    TEdicionArticulo otro(ctx2(), TModoEdicion::Editar, a);
    common::TRespuestasSimuladas respuestas;
    // The editor must not appear at all, so the handler fails the test if any window is opened.
    common::TModalesSimulados modales([](common::tFormBase&) {
      ADD_FAILURE() << "opened on a held row";
      return 0;
    });
    // 0 is the answer when nothing was saved, and the user is told why by a single message.
    EXPECT_EQ(MostrarEditorArticulo(ctx(), TModoEdicion::Editar, a), 0);
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Mostrados()[0].texto,
              "El registro que está intentando editar se encuentra bloqueado por otro usuario.");
  }
  {
    common::TModalesSimulados modales([&](common::tFormBase& ventana) {
      auto& w = static_cast<TFormEdStockRepu&>(ventana);
      EXPECT_EQ(w.windowTitle(), "Editar Artículo");
      EXPECT_EQ(Edit(w, "EditCantidad")->text(), "10,00");
      // Nothing has been changed yet, so there is nothing to accept; a change in the notes alone
      // is enough to enable it.
      EXPECT_FALSE(w.BtnAceptar()->isEnabled());
      EXPECT_FALSE(w.BtnContinuar()->isVisible());
      w.findChild<QPlainTextEdit*>("DbmObservaciones")->setPlainText("caja azul");
      EXPECT_TRUE(w.BtnAceptar()->isEnabled());
      Edit(w, "EditPrecio")->setText("5");
      w.BtnAceptar()->click();
      return w.result();
    });
    EXPECT_EQ(MostrarEditorArticulo(ctx(), TModoEdicion::Editar, a), a);
  }
  // The price is the one typed, while the quantity keeps the 10 it opened with.
  EXPECT_EQ(Stock(a), (TExistencias{M("10"), M("5")}));
  EXPECT_EQ(Valor("StockRep", a, "OBSERVACIONES").String(), "caja azul");
  // The lock went with the editor: the other workstation edits now.
  { TEdicionArticulo otro(ctx2(), TModoEdicion::Editar, a); }

  common::TRespuestasSimuladas respuestas;
  respuestas.EnCola({1, 0});  // No, then Sí
  TFormEdStockRepu w(ctx(), TModoEdicion::Eliminar, a);
  w.Refrescar();
  EXPECT_EQ(w.windowTitle(), "Eliminar Artículo");
  EXPECT_FALSE(w.findChild<QWidget*>("PnlDatos")->isEnabled());
  // The question is answered No: the article stays and so does the dialog, which lets the second
  // press ask again and delete.
  w.BtnAceptar()->click();
  EXPECT_EQ(Contar("StockRep"), 1);
  w.BtnAceptar()->click();
  EXPECT_EQ(Contar("StockRep"), 0);
  // After a deletion Guardado gives the code of the deleted article, so callers can tell it from a
  // cancelled dialog, which leaves 0.
  EXPECT_EQ(w.Guardado(), a);
}

TEST_F(EditoresAlmacenTest, EntryEditorAddsWithThePickerAndTheBarcode) {
  const int a = Articulo("FILTRO", 10.0, 4.0, {{"COD_BARRAS", "8400001"}});
  Articulo("CORREA", 1.0, 2.0);
  TFormEdEntradaRep w(ctx(), TModoEdicion::Anadir);
  w.Refrescar();
  EXPECT_EQ(w.windowTitle(), "Añadir Entrada de Repuestos");
  EXPECT_EQ(Edit(w, "EditFecha")->text(), "16/03/2026");
  // The window is never shown, so isVisible would be false in any case; isVisibleTo asks whether
  // the label would appear if its window did.
  EXPECT_FALSE(w.Existencias()->isVisibleTo(&w));
  EXPECT_FALSE(w.BtnAceptar()->isEnabled());
  {
    common::TModalesSimulados modales([&](common::tFormBase& ventana) {
      auto& picker = static_cast<TFormArtiRep&>(ventana);
      EXPECT_EQ(picker.Grid()->rowCount(), 2);
      // The row is looked up by its article code, so the test holds whatever order the picker
      // lists its two articles in.
      for (int fila = 0; fila < picker.Grid()->rowCount(); ++fila) {
        if (picker.CodigoFila(fila) == a) picker.Elegir(fila);
      }
      return picker.result();
    });
    w.findChild<QToolButton*>("BtnEditRepuesto")->click();
  }
  EXPECT_EQ(Edit(w, "EditRepuesto")->text(), "FILTRO");
  // Choosing the article brings its stock price of 4.00 as a first proposal, which is overwritten
  // below with 6.
  EXPECT_EQ(Edit(w, "EditPrecio")->text(), "4,00");
  EXPECT_TRUE(w.Existencias()->isVisibleTo(&w));
  EXPECT_EQ(w.Existencias()->text(), "10,00");
  Edit(w, "EditCantidad")->setText("10");
  Edit(w, "EditPrecio")->setText("6");
  EXPECT_EQ(Edit(w, "EditImporte")->text(), "60,00");
  // 10 x 6 = 60, less 10 % = 54, plus 21 % tax of 11.34 = 65.34. Neither rate is picked by hand in
  // this test.
  EXPECT_EQ(Edit(w, "EditTotal")->text(), "65,34");
  w.BtnAceptar()->click();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  // An entry adds to the stock and averages the price by quantity: (10 x 4 + 10 x 6) / 20 = 5.
  EXPECT_EQ(Stock(a), (TExistencias{M("20"), M("5")}));
  EXPECT_EQ(BloqueGuardado("EntraRep", w.Guardado()).Total, M("65.34"));

  // The barcode, Enter: the article without the picker.
  TFormEdEntradaRep w2(ctx(), TModoEdicion::Anadir);
  w2.Refrescar();
  Edit(w2, "EditCodBarras")->setText("8400001");
  QTest::keyClick(Edit(w2, "EditCodBarras"), Qt::Key_Return);
  EXPECT_EQ(Edit(w2, "EditRepuesto")->text(), "FILTRO");
  // The second window reads the stock again and shows the 20 units left by the entry just saved.
  EXPECT_EQ(w2.Existencias()->text(), "20,00");
  // Delete in the article edit clears the article.
  QTest::keyClick(Edit(w2, "EditRepuesto"), Qt::Key_Delete);
  EXPECT_EQ(Edit(w2, "EditRepuesto")->text(), "");
  // Without an article there is no stock figure to show, so the label is hidden again.
  EXPECT_FALSE(w2.Existencias()->isVisibleTo(&w2));
}

TEST_F(EditoresAlmacenTest, EntryEditorContinuesWithTheFamilyAndItsArticles) {
  estado().Config.Familia_Repu = true;
  const int filtros = Insertar("GruposRepu", {{"GRUPO", "FILTROS"}});
  const int a = Articulo("FILTRO", 1.0, 4.0, {{"GRUPO", filtros}, {"S_GRUPO", "FILTROS"}});
  Articulo("CORREA", 1.0, 2.0);
  TFormEdEntradaRep w(ctx(), TModoEdicion::Anadir);
  w.Refrescar();
  // The family is chosen before the article, which must narrow the picker to the one article of
  // FILTROS and leave CORREA out.
  Elegir(w, "CbFamilia", filtros);
  int listados = 0;
  // One handler serves both openings of the picker and notes how many rows each of them listed.
  common::TModalesSimulados modales([&](common::tFormBase& ventana) {
    auto& picker = static_cast<TFormArtiRep&>(ventana);
    listados = picker.Grid()->rowCount();
    picker.Elegir(0);
    return picker.result();
  });
  w.ElegirArticulo();
  EXPECT_EQ(listados, 1);
  Edit(w, "EditCantidad")->setText("2");
  w.BtnContinuar()->click();
  // 1 + 2: Continuar writes the entry and its stock at once, before the next entry is begun.
  EXPECT_EQ(Stock(a).cantidad, M("3"));
  EXPECT_GT(w.Guardado(), 0);
  // A new entry: today, the family kept, no article.
  EXPECT_EQ(w.windowTitle(), "Añadir Entrada de Repuestos");
  EXPECT_EQ(Edit(w, "EditRepuesto")->text(), "");
  EXPECT_EQ(Edit(w, "EditCantidad")->text(), "");
  EXPECT_EQ(w.findChild<QComboBox*>("CbFamilia")->currentText(), "FILTROS");
  // Reset so that the second count can only come from a new opening of the picker; 1 then shows
  // that the kept family still filters.
  listados = 0;
  w.ElegirArticulo();
  EXPECT_EQ(listados, 1);
}

TEST_F(EditoresAlmacenTest, EntryEditorEditsAndDeletes) {
  const int a = Articulo("FILTRO", 10.0, 4.0);
  int entrada = 0;
  {
    // The entry is made through its controller, so that the stock already includes it: 10 units at
    // 4 and 10 at 6 give 20 at 5. The block ends the controller's life before the windows open the
    // same entry.
    TEdicionEntrada alta(ctx(), TModoEdicion::Anadir);
    alta.ElegirArticulo(a);
    alta.Datos().cantidad = M("10");
    alta.Datos().precio = M("6");
    ASSERT_TRUE(alta.Aceptar());
    entrada = alta.Codigo();
  }
  {
    common::TModalesSimulados modales([&](common::tFormBase& ventana) {
      auto& w = static_cast<TFormEdEntradaRep&>(ventana);
      EXPECT_EQ(w.windowTitle(), "Editar Entrada de Repuestos");
      EXPECT_FALSE(w.BtnAceptar()->isEnabled());
      w.findChild<QPlainTextEdit*>("DbmNotas")->setPlainText("sin caja");
      EXPECT_TRUE(w.BtnAceptar()->isEnabled());
      Edit(w, "EditPrecio")->setText("8");
      w.BtnAceptar()->click();
      return w.result();
    });
    EXPECT_EQ(MostrarEditorEntrada(ctx(), TModoEdicion::Editar, entrada), entrada);
  }
  // Changing the price from 6 to 8 must replace the entry's old share in the average: (10 x 4 + 10
  // x 8) / 20 = 6, with the quantity unchanged.
  EXPECT_EQ(Stock(a), (TExistencias{M("20"), M("6")}));
  EXPECT_EQ(Valor("EntraRep", entrada, "NOTAS").String(), "sin caja");

  common::TRespuestasSimuladas respuestas;
  respuestas.EnCola({0});
  common::TModalesSimulados modales([&](common::tFormBase& ventana) {
    auto& w = static_cast<TFormEdEntradaRep&>(ventana);
    EXPECT_FALSE(w.findChild<QWidget*>("PnlDatos")->isEnabled());
    w.BtnAceptar()->click();
    return w.result();
  });
  EXPECT_EQ(MostrarEditorEntrada(ctx(), TModoEdicion::Eliminar, entrada), entrada);
  EXPECT_EQ(Contar("EntraRep"), 0);
  // Deleting takes the entry's share out again: (20 x 6 - 10 x 8) / 10 = 4, the price and quantity
  // from before the entry.
  EXPECT_EQ(Stock(a), (TExistencias{M("10"), M("4")}));
  EXPECT_TRUE(estado().DialogoAceptado);
}

// The pictures and the scanned document: a file that exists is kept, a
// missing one shows (and saves) the default picture; an article whose
// picture file was removed opens on the default one without counting as a
// change.
class FicherosArticuloTest : public EditoresAlmacenTest {
 protected:
  // The base set-up runs first. The program folder is then pointed at the test's own folder,
  // before the pictures folder is made and the default picture written in it.
  void SetUp() override {
    EditoresAlmacenTest::SetUp();
    estado().CarpetaPrograma = QString::fromStdString(carpeta_);
    QDir().mkpath(estado().RutaImagenes());
    defecto_ = Fichero(estado().RutaImagenes(), "Imagen.jpg");
    foto_ = Fichero(QString::fromStdString(carpeta_), "bomba.jpg");
    documento_ = Fichero(QString::fromStdString(carpeta_), "albaran.pdf");
  }
  // Creates a file with one byte and returns its path. The content is no real picture or document,
  // so the tests using it can rely only on the file's existence. The folder must be there already.
  static QString Fichero(const QString& carpeta, const QString& nombre) {
    const QString ruta = carpeta + "/" + nombre;
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    return ruta;
  }
  // Paths of the default picture, a chosen picture and a scanned document. All three files exist
  // after SetUp; a test may remove one to see the editor's answer.
  QString defecto_, foto_, documento_;
};

TEST_F(FicherosArticuloTest, EditorKeepsChosenFilesAndFallsBackToTheDefaultPicture) {
  int a = 0;
  {
    TFormEdStockRepu w(ctx(), TModoEdicion::Anadir);
    w.Refrescar();
    // A new article starts with the default picture before anything is chosen.
    EXPECT_EQ(w.Editor().Datos().imagen1, defecto_);
    Edit(w, "EditArticulo")->setText("BOMBA");
    Radio(w, "RgUso", "No Asignado");
    // Pictures are numbered from 0 here and from 1 in the tooltips and in the table, so 0 ends up
    // in IMAGEN1.
    w.ElegirImagen(0, foto_);
    // This file was never created, so IMAGEN2 must be saved with the default picture and not with
    // a path that leads nowhere.
    w.ElegirImagen(1, QString::fromStdString(carpeta_) + "/borrada.jpg");
    w.ElegirImagen(1, {});  // the chooser cancelled: nothing changes
    w.ElegirDocumento(documento_);
    EXPECT_EQ(Edit(w, "EditDocEscaneado")->text(), documento_);
    EXPECT_EQ(w.Imagen(0)->toolTip(), "Imagen 1 (Doble Click para Capturar)");
    EXPECT_EQ(w.Imagen(1)->toolTip(), "Imagen 2 (Doble Click para Capturar)");
    w.BtnAceptar()->click();
    a = w.Guardado();
  }
  ASSERT_GT(a, 0);
  EXPECT_EQ(Valor("StockRep", a, "IMAGEN1").String(), foto_.toStdString());
  EXPECT_EQ(Valor("StockRep", a, "IMAGEN2").String(), defecto_.toStdString());
  EXPECT_EQ(Valor("StockRep", a, "DOC_ESCANEADO").String(), documento_.toStdString());

  QFile::remove(foto_);
  TFormEdStockRepu w(ctx(), TModoEdicion::Editar, a);
  w.Refrescar();
  EXPECT_EQ(w.Editor().Datos().imagen1, defecto_);
  // Falling back to the default picture on opening is not a change by the user, so Aceptar stays
  // off until the reference is edited.
  EXPECT_FALSE(w.BtnAceptar()->isEnabled());
  Edit(w, "EditReferencia")->setText("R-1");
  w.BtnAceptar()->click();
  // Once something else is saved, the default picture replaces the lost path in the table too.
  EXPECT_EQ(Valor("StockRep", a, "IMAGEN1").String(), defecto_.toStdString());
}

TEST_F(FicherosArticuloTest, PickerOpensTheDocumentAndThePicturesThatExist) {
  const QString falta = QString::fromStdString(carpeta_) + "/no_esta.jpg";
  // The first picture is missing and the second exists, which checks that one missing file does
  // not stop the other from opening.
  const int a = Articulo("BOMBA", 1.0, 1.0,
                         {{"DOC_ESCANEADO", documento_.toStdString()},
                          {"IMAGEN1", falta.toStdString()},
                          {"IMAGEN2", foto_.toStdString()}});
  const int b = Articulo("CORREA", 1.0, 1.0, {{"DOC_ESCANEADO", falta.toStdString()}});
  platform::TRecordingLauncher lanzador;
  // While this object lives, files to be opened are noted in lanzador.launched instead of being
  // handed to the desktop.
  platform::TScopedDesktopLauncher instalado(lanzador);
  common::TRespuestasSimuladas respuestas;
  TFormArtiRep picker(ctx());
  picker.Refrescar();
  // Gives the row of an article in the picker, or -1 when it is not listed, so that the test need
  // not know the order of the rows.
  const auto fila = [&](int codigo) {
    for (int i = 0; i < picker.Grid()->rowCount(); ++i) {
      if (picker.CodigoFila(i) == codigo) return i;
    }
    return -1;
  };
  picker.Grid()->setCurrentCell(fila(a), 0);
  picker.VerDocumento();
  picker.VerImagenes();
  // One document and one picture: the missing first picture is passed over without a message
  // because another could be opened.
  ASSERT_EQ(lanzador.launched.size(), 2u);
  EXPECT_EQ(lanzador.launched[0].toLocalFile(), documento_);
  EXPECT_EQ(lanzador.launched[1].toLocalFile(), foto_);
  EXPECT_TRUE(respuestas.Mostrados().empty());
  picker.Grid()->setCurrentCell(fila(b), 0);
  picker.VerDocumento();
  picker.VerImagenes();
  EXPECT_EQ(lanzador.launched.size(), 2u);
  // The second article has no file that can be opened, so each action gives its own message and
  // the launcher gets nothing more.
  ASSERT_EQ(respuestas.Mostrados().size(), 2u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No encuentro el fichero");
  EXPECT_EQ(respuestas.Mostrados()[1].texto, "No encuentro el fichero");
}

// The picker's document and picture actions follow the current article's
// files, and stay off while the stock screen is the page shown.
TEST_F(FicherosArticuloTest, PickerFileActionsFollowTheArticleAndStayOffOverTheStockScreen) {
  const int con = Articulo("BOMBA", 1.0, 1.0,
                           {{"DOC_ESCANEADO", documento_.toStdString()}, {"IMAGEN2", foto_.toStdString()}});
  const int sin = Articulo("CORREA", 1.0, 1.0);
  const int solo_imagen = Articulo("FILTRO", 1.0, 1.0, {{"IMAGEN1", foto_.toStdString()}});
  struct TCaso {
    std::uint8_t pantalla;
    int articulo;
    bool documento, imagenes;
  };
  // With no stock screen behind, each action depends on its own files, and a single picture is
  // enough. Over the stock screen the same articles must leave both actions off.
  const TCaso casos[] = {
      {0, con, true, true},       {0, sin, false, false},    {0, solo_imagen, false, true},
      {kPantallaStock, con, false, false}, {kPantallaStock, solo_imagen, false, false},
  };
  for (const TCaso& c : casos) {
    // The screen number is an 8-bit integer, which a stream would print as a character; int()
    // makes it readable in a failure.
    SCOPED_TRACE(::testing::Message() << "pantalla " << int(c.pantalla) << ", articulo " << c.articulo);
    // Set before the picker is built, so that it opens with this page as the one shown.
    estado().PantallaActual = c.pantalla;
    TFormArtiRep picker(ctx());
    picker.Refrescar();
    // Another row first, so that moving onto the article is what counts.
    picker.Grid()->setCurrentCell(picker.CodigoFila(0) == c.articulo ? 1 : 0, 0);
    for (int i = 0; i < picker.Grid()->rowCount(); ++i) {
      if (picker.CodigoFila(i) == c.articulo) picker.Grid()->setCurrentCell(i, 0);
    }
    ASSERT_EQ(picker.CodigoFila(picker.Grid()->currentRow()), c.articulo);
    EXPECT_EQ(picker.AccionVerDocumento()->isEnabled(), c.documento);
    EXPECT_EQ(picker.AccionVerImagenes()->isEnabled(), c.imagenes);
    // The button has to follow its action, or a user could start from the button what the menu
    // refuses.
    EXPECT_EQ(picker.findChild<QPushButton*>("BtnImagenes")->isEnabled(), c.imagenes);
  }
}

// Enter, Tab or Ctrl+K after a barcode already in the stock tells the user
// (without blocking the save); a new barcode or an empty one says nothing.
TEST_F(EditoresAlmacenTest, ArticleEditorWarnsOfABarcodeAlreadyInTheStock) {
  Articulo("FILTRO", 1.0, 1.0, {{"COD_BARRAS", "8412345"}});
  TFormEdStockRepu w(ctx(), TModoEdicion::Anadir);
  w.Refrescar();
  QLineEdit* cod = Edit(w, "EditCodBarras");
  struct TCaso {
    const char* texto;
    Qt::Key tecla;
    Qt::KeyboardModifiers modificadores;
    bool aviso;
  };
  // The code already in stock is tried with each of the three keys; one that differs in its last
  // digit and an empty one must stay silent.
  const TCaso casos[] = {
      {"8412345", Qt::Key_Return, Qt::NoModifier, true}, {"8412345", Qt::Key_Tab, Qt::NoModifier, true},
      {"8412345", Qt::Key_K, Qt::ControlModifier, true}, {"8412346", Qt::Key_Return, Qt::NoModifier, false},
      {"", Qt::Key_Return, Qt::NoModifier, false},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.texto);
    // A new recorder for each case, so that the count below covers this key press and not the
    // earlier ones.
    common::TRespuestasSimuladas respuestas;
    cod->setText(c.texto);
    QTest::keyClick(cod, c.tecla, c.modificadores);
    ASSERT_EQ(respuestas.Mostrados().size(), c.aviso ? 1u : 0u);
    if (c.aviso) {
      EXPECT_EQ(respuestas.Mostrados()[0].texto, "El código de barras ya existe");
    }
  }
  cod->setText("8412345");
  Edit(w, "EditArticulo")->setText("FILTRO AIRE");
  emit Edit(w, "EditArticulo")->textEdited("FILTRO AIRE");
  EXPECT_TRUE(w.BtnAceptar()->isEnabled());
}

// A catalogue opener installed for a test's span.
struct TAbridorCatalogo {
  explicit TAbridorCatalogo(TAbrirCatalogoAlmacen abrir) { FijarAbrirCatalogoAlmacen(std::move(abrir)); }
  // Leaves an empty opener behind, not the one installed before. Where two of these overlap, the
  // newer takes over and the older does not come back.
  ~TAbridorCatalogo() { FijarAbrirCatalogoAlmacen({}); }
  // Copying is forbidden because the destruction of a copy would remove the opener while the
  // original still counts on it.
  TAbridorCatalogo(const TAbridorCatalogo&) = delete;
  TAbridorCatalogo& operator=(const TAbridorCatalogo&) = delete;
};

// The catalogue buttons open their catalogue as a picker (the auxiliary
// mode on only meanwhile); a supplier added and a rate changed there show
// in the editor at once, the choices kept and the amounts following.
TEST_F(EditoresAlmacenTest, CatalogueButtonsRefreshTheListsKeepingTheChoices) {
  std::vector<catalogos::TCatalogo> abiertos;
  // Stands in for the catalogue window: it notes which catalogue was asked for and changes the
  // table as a user would while it is open. It returns 0, so no row is handed back to the editor.
  TAbridorCatalogo abridor([&](catalogos::TCatalogo catalogo, QWidget*, int) {
    EXPECT_TRUE(estado().ModoTablaAuxiliar);
    abiertos.push_back(catalogo);
    if (catalogo == catalogos::TCatalogo::Proveedores) Insertar("Proveedores", {{"PROVEEDOR", "NUEVO"}});
    if (catalogo == catalogos::TCatalogo::Impuestos) {
      Cambiar("Impuestos", impuesto21_, {{"IMPUESTOS", 10.0}});
    }
    return 0;
  });
  const int a = Articulo("FILTRO", 10.0, 4.0);
  TFormEdStockRepu w(ctx(), TModoEdicion::Editar, a);
  w.Refrescar();
  // 10 x 4 = 40, less 10 % = 36, plus 21 % tax of 7.56 = 43.56.
  EXPECT_EQ(Edit(w, "EditTotal")->text(), "43,56");
  auto* proveedores = w.findChild<QComboBox*>("CbProveedor");
  const int antes = proveedores->count();
  w.findChild<QToolButton*>("BtnBdAuxProveedores")->click();
  EXPECT_EQ(proveedores->count(), antes + 1);
  w.findChild<QToolButton*>("BtnTipoImpuesto")->click();
  // The editor keeps the tax row by its code. The row's rate went from 21 to 10 meanwhile, so the
  // same choice now reads 10,00.
  EXPECT_EQ(w.findChild<QComboBox*>("CbImpuestos")->currentText(), "10,00");
  EXPECT_EQ(Edit(w, "EditTotal")->text(), "39,60");  // 36,00 + 10 %
  w.findChild<QToolButton*>("BtnTipoDescuento")->click();
  EXPECT_FALSE(estado().ModoTablaAuxiliar);
  // One opening for each button and in the order pressed, which also proves that each button is
  // tied to its own catalogue.
  EXPECT_EQ(abiertos, (std::vector{catalogos::TCatalogo::Proveedores, catalogos::TCatalogo::Impuestos,
                                   catalogos::TCatalogo::Descuentos}));
  TFormEdEntradaRep entrada(ctx(), TModoEdicion::Anadir);
  entrada.Refrescar();
  for (const char* boton : {"BtnBdAuxGruposRepu", "BtnBdAuxProveedores", "SpeedButton1", "BtnImpuestos"}) {
    ASSERT_NE(entrada.findChild<QToolButton*>(boton), nullptr) << boton;
  }
  entrada.findChild<QToolButton*>("BtnImpuestos")->click();
  EXPECT_EQ(abiertos.back(), catalogos::TCatalogo::Impuestos);
}

// A rate changed in the catalogue on another row the user left it on
// becomes the edited article's (and the edited entry's) rate; the
// catalogue opens on the editor's own rate; an added entry keeps its rate.
TEST_F(EditoresAlmacenTest, RateChangedOnAnotherCatalogueRowBecomesTheEditedRate) {
  const int impuesto4 = Insertar("Impuestos", {{"IMPUESTOS", 4.0}});
  estado().TipoAnterior = 99.0;  // left over from an earlier edit
  std::vector<int> actuales;
  // The simulated catalogue receives the row it should open on and returns the row left current,
  // here a different one whose rate it has just changed.
  TAbridorCatalogo abridor([&](catalogos::TCatalogo catalogo, QWidget*, int actual) {
    EXPECT_EQ(catalogo, catalogos::TCatalogo::Impuestos);
    // NaN marks that no rate has been edited. The 99 left over must be hidden from the catalogue,
    // or it could be taken for an edit made in this opening.
    EXPECT_TRUE(std::isnan(estado().TipoAnterior));  // no rate edited yet in this opening
    actuales.push_back(actual);
    // The user moves to the 4 % row and edits it to 5 %.
    estado().TipoAnterior = 4.0;
    Cambiar("Impuestos", impuesto4, {{"IMPUESTOS", 5.0}});
    return impuesto4;
  });
  const int a = Articulo("FILTRO", 10.0, 4.0);
  {
    TFormEdStockRepu w(ctx(), TModoEdicion::Editar, a);
    w.Refrescar();
    w.findChild<QToolButton*>("BtnTipoImpuesto")->click();
    EXPECT_EQ(w.findChild<QComboBox*>("CbImpuestos")->currentText(), "5,00");
    EXPECT_EQ(Edit(w, "EditTotal")->text(), "37,80");  // 36,00 + 5 %
    // The value from before the opening is put back, so the 4.0 set inside the catalogue does not
    // reach later code.
    EXPECT_EQ(estado().TipoAnterior, 99.0);
    w.BtnAceptar()->click();
  }
  EXPECT_EQ(Num("StockRep", a, "TIPO_IMPUESTO"), impuesto4);
  // The entry is inserted straight into its table with the 21 % rate, so the editor has a rate of
  // its own to open the catalogue on.
  const int e = Insertar("EntraRep", {{"COD_ARTICULO", a}, {"CANTIDAD", 1.0}, {"PRECIO", 4.0},
                                      {"TIPO_IMPUESTO", impuesto21_}});
  {
    TFormEdEntradaRep w(ctx(), TModoEdicion::Editar, e);
    w.Refrescar();
    w.findChild<QToolButton*>("BtnImpuestos")->click();
    EXPECT_EQ(w.findChild<QComboBox*>("CbImpuestos")->currentText(), "5,00");
  }
  {
    TFormEdEntradaRep w(ctx(), TModoEdicion::Anadir);
    w.Refrescar();
    const QString antes = w.findChild<QComboBox*>("CbImpuestos")->currentText();
    w.findChild<QToolButton*>("BtnImpuestos")->click();
    // When adding, the same edit on the other row must not change what the list shows: taking over
    // the rate applies to saved records being edited.
    EXPECT_EQ(w.findChild<QComboBox*>("CbImpuestos")->currentText(), antes);
  }
  // The article and the entry each open the catalogue on their own 21 % row; the added entry has
  // no rate yet and passes 0.
  EXPECT_EQ(actuales, (std::vector{impuesto21_, impuesto21_, 0}));
}

// The tyre-size button opens the sizes as a picker; a size added there and
// left current becomes the article's size (the list showing it), a
// catalogue left on its opening row keeps the article's size.
TEST_F(EditoresAlmacenTest, TyreSizeButtonTakesTheSizeLeftCurrent) {
  const int r15 = Insertar("Neumaticos", {{"MEDIDA", "195/65 R15"}});
  int devuelto = 0;
  TAbridorCatalogo abridor([&](catalogos::TCatalogo catalogo, QWidget*, int) {
    EXPECT_EQ(catalogo, catalogos::TCatalogo::MedidasNeu);
    EXPECT_TRUE(estado().ModoTablaAuxiliar);
    // The size is created while the button's click is still being handled, so the editor can only
    // show it if it reloads its list before selecting the code returned.
    devuelto = Insertar("Neumaticos", {{"MEDIDA", "205/55 R16"}});
    return devuelto;
  });
  const int a = Articulo("RUEDA", 4.0, 50.0, {{"I_MEDIDA_NEU", r15}, {"MEDIDA_NEU", "195/65 R15"}});
  TFormEdStockRepu w(ctx(), TModoEdicion::Editar, a);
  w.Refrescar();
  auto* medidas = w.findChild<QComboBox*>("CbMedidaNeu");
  EXPECT_EQ(medidas->currentText(), "195/65 R15");
  w.findChild<QToolButton*>("BtnBdAuxMedidasNeu")->click();
  EXPECT_FALSE(estado().ModoTablaAuxiliar);
  EXPECT_EQ(medidas->currentText(), "205/55 R16");
  // The text in the list is not enough: the controller's data must carry the new code, since that
  // is what gets saved.
  EXPECT_EQ(w.Editor().Datos().medida_neu.codigo, devuelto);
  // Takes over from the first opener, which is still alive. Returning 0 means no other row was
  // left current, and the size already chosen in the editor must stay.
  TAbridorCatalogo sin_cambio([&](catalogos::TCatalogo, QWidget*, int) { return 0; });
  w.findChild<QToolButton*>("BtnBdAuxMedidasNeu")->click();
  EXPECT_EQ(medidas->currentText(), "205/55 R16");
}

// The picker's column layout: a column hidden in the chooser stays hidden
// at the next opening; a moved column is saved with the modify right and,
// without it, the user is told and the next opening keeps the saved order.
TEST_F(EditoresAlmacenTest, PickerColumnLayoutIsChosenSavedAndReapplied) {
  Articulo("FILTRO", 1.0, 1.0);
  // Column 7 is the supplier. isColumnHidden takes the column's own index, so the answer stays
  // right after columns have been moved.
  const auto proveedor_oculto = [](TFormArtiRep& p) { return p.Grid()->isColumnHidden(7); };
  {
    TFormArtiRep picker(ctx());
    picker.Refrescar();
    EXPECT_FALSE(proveedor_oculto(picker));
    // The handler checks that the window is the column chooser and has the supplier's box;
    // otherwise it rejects the dialog, and the check after the button's click fails instead of the
    // cast.
    common::TModalesSimulados chooser([](common::tFormBase& v) {
      auto* c = dynamic_cast<app::gridconfig::TFormConfiguracionGrid*>(&v);
      if (c == nullptr || c->Casilla("Proveedor") == nullptr) return int(QDialog::Rejected);
      c->Casilla("Proveedor")->click();
      c->findChild<QPushButton*>("BtnAceptar")->click();
      return c->result();
    });
    picker.findChild<QPushButton*>("AccionOcultarColumnas")->click();
    EXPECT_TRUE(proveedor_oculto(picker));
    picker.Grid()->horizontalHeader()->moveSection(1, 0);  // "Artículo" first, saved
  }
  {
    TFormArtiRep picker(ctx());
    picker.Refrescar();
    EXPECT_TRUE(proveedor_oculto(picker));
    // logicalIndex(0) gives the column shown in the first place. It is 1 because the move in the
    // earlier window was saved and applied again here.
    EXPECT_EQ(picker.Grid()->horizontalHeader()->logicalIndex(0), 1);
    // The modify right is taken away in the middle of the session, so the next move must be judged
    // by the rights at that moment and not by those at opening.
    estado().Derechos = {true, false, true};
    common::TRespuestasSimuladas respuestas;
    picker.Grid()->horizontalHeader()->moveSection(2, 0);
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Mostrados()[0].titulo, "Atención");
  }
  TFormArtiRep picker(ctx());
  picker.Refrescar();
  // The move of column 2 was shown but not saved, so a new picker still starts with column 1.
  EXPECT_EQ(picker.Grid()->horizontalHeader()->logicalIndex(0), 1);
  EXPECT_GT(picker.CodigoFila(0), 0);  // the rows still carry their article
}

// The first search asks for a text, the repeat goes on from the current row with the same text,
// and a repeat with no further match leaves the row alone.
TEST_F(EditoresAlmacenTest, PickerSearchesTheListedRowsAndRepeats) {
  const int a = Articulo("CORREA ALTERNADOR", 1.0, 1.0);
  Articulo("FILTRO", 1.0, 1.0);
  const int c = Articulo("CORREA DISTRIBUCION", 1.0, 1.0);
  TFormArtiRep picker(ctx());
  picker.Refrescar();
  EXPECT_FALSE(picker.AccionRepiteBuscar()->isEnabled());
  picker.Grid()->setCurrentCell(0, 0);
  {
    common::TModalesSimulados modales([](common::tFormBase& ventana) {
      EXPECT_EQ(ventana.windowTitle(), "Buscar en repuestos");
      // Typed in small letters while the articles are in capitals, so the match must ignore case.
      ventana.findChild<QLineEdit*>("EditTexto")->setText("correa");
      return static_cast<int>(QDialog::Accepted);
    });
    picker.Buscar(false);
  }
  EXPECT_EQ(picker.CodigoFila(picker.Grid()->currentRow()), a);
  EXPECT_TRUE(picker.AccionRepiteBuscar()->isEnabled());
  // No dialog is simulated any more: the repeat has to use the remembered text without asking.
  picker.Buscar(true);
  EXPECT_EQ(picker.CodigoFila(picker.Grid()->currentRow()), c);
  // Nothing after the last match: a message, the row stays.
  common::TRespuestasSimuladas respuestas;
  picker.Buscar(true);
  EXPECT_EQ(picker.CodigoFila(picker.Grid()->currentRow()), c);
  EXPECT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(picker.Elegido(), 0);  // searching chooses nothing
}

// The picker's add and edit are its named actions; their buttons run them
// and open the article editor in that mode on the current article.
TEST_F(EditoresAlmacenTest, PickerAddsAndEditsThroughItsActions) {
  const int a = Articulo("FILTRO", 1.0, 1.0);
  TFormArtiRep picker(ctx());
  picker.Refrescar();
  auto* anadir = picker.findChild<QAction*>("AccionAnadeRep");
  auto* editar = picker.findChild<QAction*>("AccionEditaRep");
  ASSERT_NE(anadir, nullptr);
  ASSERT_NE(editar, nullptr);
  EXPECT_EQ(anadir->text(), "Añadir Repuesto al Stock");
  EXPECT_EQ(editar->text(), "Editar Repuesto del Stock");
  QStringList abiertos;
  // Each editor is only noted by its title and closed with 0, so nothing is added or changed and
  // both buttons can be tried in one test.
  common::TModalesSimulados modales([&](common::tFormBase& ventana) {
    abiertos << ventana.windowTitle();
    return 0;
  });
  picker.findChild<QPushButton*>("BtnAnadir")->click();
  // The article is made current by its code, since the edit action works on whichever row is
  // current.
  for (int i = 0; i < picker.Grid()->rowCount(); ++i) {
    if (picker.CodigoFila(i) == a) picker.Grid()->setCurrentCell(i, 0);
  }
  picker.findChild<QPushButton*>("BtnEditar")->click();
  EXPECT_EQ(abiertos, (QStringList{"Añadir Artículo", "Editar Artículo"}));
}

}  // namespace
}  // namespace warehouse::testing

namespace warehouse::testing {
namespace {

TEST_F(EditoresAlmacenTest, PickerChoosesByKeyOrClickSortsAndKeepsItsOrder) {
  Articulo("FILTRO", 1.0, 1.0, {{"S_PROVEEDOR", "ZETA"}});
  const int b = Articulo("CORREA", 1.0, 1.0, {{"S_PROVEEDOR", "ALFA"}});
  {
    TFormArtiRep picker(ctx());
    picker.Refrescar();
    EXPECT_EQ(picker.NumRegistros()->text(), "2");
    picker.OrdenarPor(7);  // "Proveedor"
    EXPECT_EQ(picker.CodigoFila(0), b);
    EXPECT_FALSE(picker.Grid()->horizontalHeaderItem(7)->font().bold());
    // Escape closes the picker as rejected with code 0, the value callers read as no article
    // chosen.
    QTest::keyClick(picker.Grid(), Qt::Key_Escape);
    EXPECT_EQ(picker.Elegido(), 0);
    EXPECT_EQ(picker.result(), QDialog::Rejected);
  }
  // The next opening keeps the order; a letter chooses the current row.
  TFormArtiRep picker(ctx());
  picker.Refrescar();
  // Nobody sorts this second picker, so the supplier order, ALFA before ZETA, has to come from
  // what the first one kept.
  EXPECT_EQ(picker.CodigoFila(0), b);
  picker.Grid()->setCurrentCell(0, 0);
  // The key goes to the grid itself, where a letter counts as choosing the current row, so the
  // code and an accepted result are expected without a click.
  QTest::keyClick(picker.Grid(), Qt::Key_C);
  EXPECT_EQ(picker.Elegido(), b);
  EXPECT_EQ(picker.result(), QDialog::Accepted);
  // Editing from an empty list: the message, no editor.
  Borrar("StockRep", b);
  TFormArtiRep vacio(ctx(), FiltroArticulos(0, 999));
  vacio.Refrescar();
  common::TRespuestasSimuladas respuestas;
  // With no rows there is no current article to edit, so the picker has to explain itself with a
  // message; no editor window is simulated here.
  vacio.EditarArticulo();
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "La base de datos de Stock de Repuestos está vacía.");
}

}  // namespace
}  // namespace warehouse::testing
