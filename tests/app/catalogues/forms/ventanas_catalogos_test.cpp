// The catalogue and notice windows, offscreen: the list opened through
// its opener, the editor in each mode, a renewal.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QHeaderView>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTabWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "app/catalogues/forms/form_avisos_personal.h"
#include "app/catalogues/forms/form_catalogo.h"
#include "app/catalogues/forms/form_conductores.h"
#include "app/catalogues/forms/form_ed_catalogo.h"
#include "app/catalogues/forms/form_ed_conductores.h"
#include "app/catalogues/forms/form_filtros_personal.h"
#include "app/catalogues/informe_avisos_personal.h"
#include "app/catalogues/informe_horas_personal.h"
#include "app/catalogues/informe_proveedores.h"
#include "app/gridconfig/forms/form_configuracion_grid.h"
#include "common/buscar_texto.h"
#include "platform/grid/db_grid.h"
#include "common/vista_previa.h"
#include "app/catalogues/informe_empresas.h"
#include "app/catalogues/informes_personal.h"
#include "app/catalogues/logotipo_empresa.h"
#include "app/catalogues/orden_lista.h"
#include "app/catalogues/personal.h"
#include "common/form_base.h"
#include "tests/app/catalogues/catalogos_fixture.h"
#include "tests/platform/report_test_support.h"

namespace catalogos::testing {
namespace {

using common::TModalesSimulados;
using common::TRespuestasSimuladas;

// Adds nothing to CatalogoTest. It gives the window tests a suite name of their own, so they can
// be run by filter. The unnamed namespace is reopened further down, and within one source file
// that is the same namespace, so the later TEST_F blocks can still use this class.
class VentanasTest : public CatalogoTest {};

// Runs one list window through add, edit and delete in turn. The three steps depend on each other:
// the edit expects to open on the row just added, and the count goes 1, 2, then back to 1.
TEST_F(VentanasTest, CatalogueListAndItsEditorInEachMode) {
  Insertar("Talleres", {{"TALLER", "TALLER SUR"}});
  engine::TEngineTable& t = Tabla("Talleres");
  TListaCatalogo lista(ctx(), Catalogo(TCatalogo::Talleres), t);
  // Messages raised while this object lives are answered with 0 by the test, so nothing waits for
  // a user.
  TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 0; });
  std::vector<QString> titulos;
  std::vector<bool> aceptar_inicial;
  // Stands in for running a form modally: ShowModal hands the form to this function and takes its
  // return value as the result. The list window comes through here too, and the null check sends
  // it back as Rejected. The number of titles gathered so far tells which of the three editor
  // modes is open.
  TModalesSimulados modales([&](common::tFormBase& ventana) {
    auto* editor = dynamic_cast<forms::TFormEdCatalogo*>(&ventana);
    if (editor == nullptr) return int(QDialog::Rejected);
    titulos.push_back(editor->windowTitle());
    // Read before anything is typed, because the button's starting state is what differs between
    // the modes: off for add and edit until something changes, on at once for delete.
    aceptar_inicial.push_back(editor->BtnAceptar()->isEnabled());
    QLineEdit* nombre = editor->Edit("TALLER");
    if (titulos.size() == 1) {  // add: type a name, accept
      nombre->setText("taller norte");
      // In Qt, setText() emits textChanged but not textEdited, which is kept for the user's own
      // typing. The signal is sent by hand so that the form reacts as it would to a key press.
      emit nombre->textEdited(nombre->text());
      EXPECT_TRUE(editor->BtnAceptar()->isEnabled());
      editor->BtnAceptar()->click();
    } else if (titulos.size() == 2) {  // edit: nothing changed, cancel
      // The name was typed as "taller norte" and comes back in capitals. It also shows that the
      // added row is the current one when Editar runs.
      EXPECT_EQ(nombre->text(), "TALLER NORTE");
      editor->BtnCancelar()->click();
    } else {  // delete: the data are read-only
      EXPECT_FALSE(nombre->isEnabled());
      editor->BtnAceptar()->click();
    }
    // The click on Accept or Cancel has already closed the editor's business, so the result it
    // left is passed on as the result of ShowModal.
    return editor->result();
  });
  forms::TFormCatalogo ventana(lista);
  ventana.ShowModal();
  EXPECT_EQ(ventana.PnlNumReg()->text(), "1");
  ventana.Anadir();
  EXPECT_EQ(ventana.PnlNumReg()->text(), "2");
  ventana.Editar();
  ventana.Eliminar();
  EXPECT_EQ(titulos, (std::vector<QString>{"Añadir Taller", "Editar Taller", "Eliminar Taller"}));
  // In the order add, edit, delete: the first two open with nothing to accept yet, the third only
  // asks for confirmation.
  EXPECT_EQ(aceptar_inicial, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(ventana.PnlNumReg()->text(), "1");

  // As an auxiliary table: Editar is disabled, and neither a double click
  // nor Enter opens the editor.
  estado().ModoTablaAuxiliar = true;
  // The list is opened again after the mode is switched on, and the buttons are checked after that
  // second opening.
  ventana.ShowModal();
  EXPECT_FALSE(ventana.BtnEditar()->isEnabled());
  EXPECT_TRUE(ventana.BtnAnadir()->isEnabled());
  // The handler adds a title whenever an editor opens, so an unchanged count after the double
  // click and the Enter key proves that neither opened one.
  const std::size_t abiertos = titulos.size();
  emit ventana.Grid()->DblClick();
  QTest::keyClick(&ventana, Qt::Key_Return);
  EXPECT_EQ(titulos.size(), abiertos);
  estado().ModoTablaAuxiliar = false;
}

// The tyre sizes' list gives its record buttons their hints; the other
// lists keep none; every list hints its double click.
TEST_F(VentanasTest, TheTyreSizesListHintsItsButtons) {
  // Two catalogues are enough here: one that has the button hints and one that stands for the
  // lists without them.
  for (const TCatalogo catalogo : {TCatalogo::MedidasNeu, TCatalogo::Talleres}) {
    const TDefinicionCatalogo& def = Catalogo(catalogo);
    TListaCatalogo lista(ctx(), def, Tabla(def.tabla));
    forms::TFormCatalogo ventana(lista);
    const bool pistas = catalogo == TCatalogo::MedidasNeu;
    EXPECT_EQ(ventana.BtnAnadir()->toolTip(), pistas ? "Añadir un registro" : "");
    EXPECT_EQ(ventana.BtnEditar()->toolTip(), pistas ? "Editar un Registro" : "");
    EXPECT_EQ(ventana.BtnEliminar()->toolTip(), pistas ? "Eliminar un Registro" : "");
    EXPECT_EQ(ventana.Grid()->toolTip(), "Contenido de la base de datos (DOBLE CLICK para editar)");
  }
}

// Types into an edit as the user does (the window listens to its changes).
void Teclear(QLineEdit* edit, const QString& texto) {
  // A fatal assertion returns from the function it is in, so it needs a void function. The modal
  // handlers return int and could not use it directly, while this helper can. A null edit
  // therefore ends the helper before it is dereferenced, but the calling handler goes on.
  ASSERT_NE(edit, nullptr);
  // setText() emits textChanged, which is enough for the forms driven through this helper. The
  // forms that wait for textEdited have it emitted by hand in their own tests.
  edit->setText(texto);
}

// Saves a person through the editor in add mode, then opens the same person in edit mode. The
// second half reads values the first half stored, such as the 6 months and the company, so the
// halves cannot be swapped.
TEST_F(VentanasTest, PersonEditorWindowAddsAndEditsAPerson) {
  // With companies active the editor's company box is expected to be enabled, and the handler
  // below checks that.
  estado().Config.Empre_Activa = true;
  const int norte = Insertar("Empresas", {{"EMPRESA", "NORTE"}});
  Insertar("Empresas", {{"EMPRESA", "SUR"}});
  const int chofer = Insertar("Cargos", {{"CARGO", "CHOFER"}});
  // The default picture of the pictures folder.
  ASSERT_TRUE(QDir().mkpath(estado().RutaImagenes()));
  // The file must be in place before the editor opens. The new person has no photo of their own,
  // and the test expects both a picture on the form and the name "SinFoto.jpg" in the saved FOTO
  // field.
  QImage sin_foto(4, 4, QImage::Format_RGB32);
  sin_foto.fill(Qt::gray);
  ASSERT_TRUE(sin_foto.save(QDir(estado().RutaImagenes()).filePath("SinFoto.jpg"), "JPG"));
  engine::TEngineTable& t = Tabla("Conductores");

  // Add: name, company, position, a temporary contract of 6 months.
  estado().ModoEdicion = 1;
  // The edit mode is set before the editor object is built. Value 1 gives the "Añadir" window and
  // 2, used further down, the "Editar" one.
  TEditorPersonal nuevo(ctx(), t);
  nuevo.Mostrar();
  forms::TFormEdConductores alta(nuevo);
  TModalesSimulados modales([&](common::tFormBase& v) {
    // The static_cast relies on the personnel editor being the one form run while this handler is
    // in force. A test that opens other forms too should use dynamic_cast, as the other handlers
    // do.
    auto& e = static_cast<forms::TFormEdConductores&>(v);
    EXPECT_EQ(e.windowTitle(), "Añadir Datos de Personal");
    EXPECT_EQ(e.PcConductores()->currentIndex(), 0);
    EXPECT_TRUE(e.CbEmpresa()->isEnabled());
    EXPECT_FALSE(e.BtnAceptar()->isEnabled());
    EXPECT_TRUE(e.Situacion(0)->isChecked());
    EXPECT_FALSE(e.Imagen()->pixmap().isNull());  // the default picture
    Teclear(e.Edit("CONDUCTOR"), "marta");
    EXPECT_TRUE(e.BtnAceptar()->isEnabled());
    // The form turns the typed text into capitals while it is being typed, so the edit already
    // shows what will be stored.
    EXPECT_EQ(e.Edit("CONDUCTOR")->text(), "MARTA");
    e.CbEmpresa()->setCurrentIndex(e.CbEmpresa()->findText("NORTE"));
    // QComboBox emits activated when the user picks an item, not when setCurrentIndex() is called,
    // so the choice has to be announced by hand for the form to take it up.
    emit e.CbEmpresa()->activated(e.CbEmpresa()->currentIndex());
    e.CbCargo()->setCurrentIndex(e.CbCargo()->findText("CHOFER"));
    emit e.CbCargo()->activated(e.CbCargo()->currentIndex());
    e.TipoContrato(1)->click();
    // isHidden() looks at the widget's own state. isVisible() would also depend on the parent
    // window being on screen and could not tell the two contract types apart in a window that is
    // not shown.
    EXPECT_FALSE(e.EditDuracionContrato()->isHidden());
    Teclear(e.Edit("FECHA_ALTA"), "01/01/2024");
    Teclear(e.EditDuracionContrato(), "6");
    // The leaving date is worked out from the start date and the duration: 01/01/2024 plus 6
    // months gives 01/07/2024. Both edits have to be filled before it can be checked.
    EXPECT_EQ(e.Edit("FECHA_BAJA")->text(), "01/07/2024");
    Teclear(e.Edit("RENOV_DES_TAR"), "01/03/2026");
    Teclear(e.Edit("VALIDEZ_DES_TAR"), "28");
    // This validity counts in days: 01/03/2026 plus 28 days is 29/03/2026. The result sits in an
    // edit that is looked up by its object name.
    EXPECT_EQ(e.findChild<QLineEdit*>("EditCaducaDesTar")->text(), "29/03/2026");
    e.BtnAceptar()->click();
    return e.result();
  });
  // Fatal, because the checks that follow read the saved row and would mean nothing if the form
  // had not been accepted.
  ASSERT_EQ(alta.ShowModal(), QDialog::Accepted);
  // After the save the shared state holds the code of the new person. It is used from here on to
  // find the row, in the edit half as well.
  const int codigo = estado().CodigoPersonaActual;
  const std::string donde = "Where Codigo = " + std::to_string(codigo);
  EXPECT_EQ(Textos("Conductores", "CONDUCTOR", donde), std::vector<std::string>{"MARTA"});
  EXPECT_EQ(Valor("Conductores", codigo, "EMPRESA").Integer(), norte);
  // The position is stored twice, as text in S_CARGO and as the code of the Cargos row in CARGO.
  // Both have to agree with the item chosen in the box.
  EXPECT_EQ(Textos("Conductores", "S_CARGO", donde), std::vector<std::string>{"CHOFER"});
  EXPECT_EQ(Valor("Conductores", codigo, "CARGO").Integer(), chofer);
  // The dates the form worked out are stored, not just displayed.
  EXPECT_EQ(Valor("Conductores", codigo, "FECHA_BAJA"), Dia(2024, 7, 1));
  EXPECT_EQ(Valor("Conductores", codigo, "CADUCA_DES_TAR"), Dia(2026, 3, 29));
  EXPECT_EQ(Textos("Conductores", "FOTO", donde), std::vector<std::string>{"SinFoto.jpg"});
  EXPECT_EQ(Textos("Conductores", "SITUACION", donde), std::vector<std::string>{"En Activo"});
  EXPECT_TRUE(estado().RegistroAnadido);

  // Edit: nothing changed keeps Accept disabled; 20 points are saved as 15;
  // a permanent contract with a leaving date of today is "Baja Empresa".
  ASSERT_TRUE(t.Locate("CODIGO", codigo));
  // Editing needs the table placed on the person and put into edit state before the editor object
  // is built. The add case above made no such call.
  t.Edit();
  estado().ModoEdicion = 2;
  TEditorPersonal edicion(ctx(), t);
  edicion.Mostrar();
  forms::TFormEdConductores ficha(edicion);
  // The first handler still exists at this point, but the one made last is the one that gets the
  // forms. That is why this window is checked against the "Editar" title and not the "Añadir" one.
  TModalesSimulados modales2([&](common::tFormBase& v) {
    auto& e = static_cast<forms::TFormEdConductores&>(v);
    EXPECT_EQ(e.windowTitle(), "Editar Datos de Personal");
    EXPECT_EQ(e.CbEmpresa()->currentText(), "NORTE");
    EXPECT_EQ(e.Edit("DURACION_CONTRATO")->text(), "6");
    EXPECT_TRUE(e.TipoContrato(1)->isChecked());
    EXPECT_FALSE(e.BtnAceptar()->isEnabled());
    // The form takes the 20 as typed and treats it as a change. The limit of 15 shows in the
    // stored value, checked after the save.
    Teclear(e.Edit("PUNTOS_PER_CON"), "20");
    EXPECT_TRUE(e.BtnAceptar()->isEnabled());
    // Changing to the permanent contract hides the duration, and on saving the 6 months stored
    // earlier are cleared to null.
    e.TipoContrato(0)->click();
    EXPECT_TRUE(e.EditDuracionContrato()->isHidden());
    Teclear(e.Edit("FECHA_BAJA"), "");
    // With no leaving date the person counts as active, which is option 0. Typing today's date
    // moves the choice to option 2 without a click on it.
    EXPECT_TRUE(e.Situacion(0)->isChecked());
    Teclear(e.Edit("FECHA_BAJA"), hoy_.toString("dd/MM/yyyy"));
    EXPECT_TRUE(e.Situacion(2)->isChecked());
    e.BtnAceptar()->click();
    return e.result();
  });
  ASSERT_EQ(ficha.ShowModal(), QDialog::Accepted);
  EXPECT_EQ(Valor("Conductores", codigo, "PUNTOS_PER_CON").Integer(), 15);
  // The situation is stored twice too: "2" is the number of the chosen option and SITUACION holds
  // its text.
  EXPECT_EQ(Textos("Conductores", "ESTADO_PERSONA", donde), std::vector<std::string>{"2"});
  EXPECT_EQ(Textos("Conductores", "SITUACION", donde), std::vector<std::string>{"Baja Empresa"});
  EXPECT_TRUE(EsNulo("Conductores", codigo, "DURACION_CONTRATO"));
  // Still one row: the edit changed the person in place and did not add a second one.
  EXPECT_EQ(Contar("Conductores"), 1);
  EXPECT_TRUE(estado().RegistroEditado);
}

// Renewing a document takes its notice away. The test starts with one notice for ANA, gives the
// document today's date and a validity of 5, and expects an empty list afterwards.
TEST_F(VentanasTest, NoticeListRenewsThroughItsEditor) {
  estado().Config.Dias_Adr = 30;
  const int persona = Insertar("Conductores", {{"CONDUCTOR", "ANA"}});
  // The notice points to the person through COD_CONDUCTOR, so the code returned by the first
  // insert is needed here.
  Insertar("CaducaAdr", {{"COD_CONDUCTOR", persona}, {"CONDUCTOR", "ANA"}});
  engine::TEngineTable& t = Tabla("CaducaAdr");
  TListaAvisos lista(ctx(), TDocumentoPersonal::Adr, t);
  forms::TFormCaducaAvisos ventana(lista);
  TModalesSimulados modales([&](common::tFormBase& v) {
    auto* e = dynamic_cast<forms::TFormEdCaducaAviso*>(&v);
    if (e == nullptr) return int(QDialog::Rejected);
    EXPECT_EQ(e->windowTitle(), "Renovar ADR");
    e->EditFecha()->setText(hoy_.toString("dd/MM/yyyy"));
    // The renewal editor is told of both changes through textEdited, which setText() does not
    // emit. Accept is checked after the date and the validity are both in.
    emit e->EditFecha()->textEdited(e->EditFecha()->text());
    e->EditValidez()->setText("5");
    emit e->EditValidez()->textEdited("5");
    EXPECT_TRUE(e->BtnAceptar()->isEnabled());
    e->BtnAceptar()->click();
    return e->result();
  });
  ventana.ShowModal();
  EXPECT_TRUE(ventana.BtnRenovar()->isEnabled());
  // Renewed through the grid's pop-up menu.
  ASSERT_FALSE(ventana.Grid()->actions().isEmpty());
  // The check for an empty list comes first because front() on an empty list is undefined
  // behaviour.
  EXPECT_EQ(ventana.Grid()->actions().front()->text(), "Renovar");
  ventana.Grid()->actions().front()->trigger();
  EXPECT_EQ(Contar("CaducaAdr"), 0);
  // With the last notice gone there is no row left to renew, so the button goes off.
  EXPECT_FALSE(ventana.BtnRenovar()->isEnabled());
}

// A notice list opens wide enough for every column: the expiry date is not
// left behind a sideways scroll bar.
TEST_F(VentanasTest, NoticeListOpensWithEveryColumnInView) {
  // A long name, a company and an expiry date give the columns real contents to be measured
  // against.
  const int persona = Insertar("Conductores", {{"CONDUCTOR", "ANA MARÍA FERNÁNDEZ"}});
  Insertar("CaducaPerCon", {{"COD_CONDUCTOR", persona},
                            {"CONDUCTOR", "ANA MARÍA FERNÁNDEZ"},
                            {"S_EMPRESA", "TRANSPORTES NORTE"},
                            {"PER_CONDUCIR", "C+E"},
                            {"CADUCA_PER_CON", Dia(2026, 4, 1)}});
  TListaAvisos lista(ctx(), TDocumentoPersonal::PermisoConducir, Tabla("CaducaPerCon"));
  forms::TFormCaducaAvisos ventana(lista);
  // The window is made small on purpose. It has to widen itself when it opens for the checks below
  // to hold.
  ventana.resize(374, 242);
  bool visto = false;
  TModalesSimulados modales([&](common::tFormBase& v) {
    // The form is really shown here and its events are processed, since the header, the viewport
    // and the scroll bar get their final sizes only once the layout has run.
    v.show();
    QApplication::processEvents();
    const platform::grid::TDBGrid& grid = *ventana.Grid();
    // length() is the width of the columns added together, so this says that they fit inside the
    // visible part of the grid.
    EXPECT_LE(grid.horizontalHeader()->length(), grid.viewport()->width());
    EXPECT_FALSE(grid.horizontalScrollBar()->isVisible());
    visto = true;
    return int(QDialog::Rejected);
  });
  ventana.ShowModal();
  // The checks above live inside the handler. Without this flag the test would pass even if the
  // handler had not run.
  EXPECT_TRUE(visto);
}

// Each notice list shows its own columns after the company and the person.
TEST_F(VentanasTest, NoticeListsShowTheirDocumentsColumns) {
  // One row per document: the notice type, the object name its grid must have, and the column
  // titles that follow "Empresa" and "Conductor". Titles are compared as exact text and in order.
  const struct {
    TDocumentoPersonal documento;
    const char* grid;
    QStringList titulos;
  } casos[] = {
      {TDocumentoPersonal::PermisoConducir, "GridConEmpre", {"Permisos", "Caducidad"}},
      {TDocumentoPersonal::PuntosCarne, "GridConEmpre", {"Puntos", "Fecha", "Caducudad", "Días Revisión"}},
      {TDocumentoPersonal::Cap, "GridCaducaCap", {"Renovación", "Validez", "Caducidad"}},
      {TDocumentoPersonal::DescargaTarjeta, "GridCaducaDesTar", {"Renovación", "Caducidad"}},
      {TDocumentoPersonal::Contrato, "GridCaducaContrato", {"Fecha Alta", "Meses", "Caducidad"}},
  };
  for (const auto& c : casos) {
    const TDefinicionAviso& d = DefinicionAviso(c.documento);
    // Adds the table's name to the failure messages of this pass of the loop, which would
    // otherwise not say which document failed.
    SCOPED_TRACE(d.tabla);
    TListaAvisos lista(ctx(), c.documento, Tabla(d.tabla));
    forms::TFormCaducaAvisos ventana(lista);
    EXPECT_EQ(ventana.Grid()->objectName(), c.grid);
    QStringList titulos;
    for (const platform::grid::TGridColumn& col : ventana.Grid()->Columns()) titulos << col.title;
    EXPECT_EQ(titulos, (QStringList{"Empresa", "Conductor"} + c.titulos));
    // The expiry column sorts by "Orden_Fecha".
    const int caduca = 2 + c.titulos.indexOf(c.documento == TDocumentoPersonal::PuntosCarne ? "Caducudad" : "Caducidad");
    // The first two columns are the company and the person, so the position inside the document's
    // own titles is moved on by 2. For the CAP list "Caducidad" is at 2 and the column is 4; for
    // the driving permit it is at 1 and the column is 3. The points list has its own title for
    // this column.
    EXPECT_EQ(lista.ClickTitulo(ventana.Grid()->Columns()[caduca].fieldName.toStdString()), "Orden_Fecha");
  }
}

}  // namespace
}  // namespace catalogos::testing

namespace catalogos::testing {
namespace {

// Also CatalogoTest unchanged, under a second suite name for the tests that go on to read text
// back from exported PDF files.
class InformePdfTest : public CatalogoTest {};

// Two people in two companies give two pages. ANA has a value in each validity field and one
// equipment item, while BEA has neither, so the second page shows what is left out when there is
// nothing to print.
TEST_F(InformePdfTest, PersonnelSheetsByCompanyToPdf) {
  estado().Config.Empre_Activa = true;
  estado().Config.Titular = "TRANSPORTES DE PRUEBA";
  const int ana = Insertar("Conductores", {{"CONDUCTOR", "ANA"},
                                           {"ESTADO_PERSONA", "0"},
                                           {"S_EMPRESA", "NORTE"},
                                           {"TIPO_CONTRATO", false},
                                           {"DURACION_CONTRATO", 6},
                                           {"VALIDEZ", 10},
                                           {"REVISAR_PUNTOS", 90},
                                           {"VALIDEZ_DES_TAR", 28},
                                           {"VALIDEZ_CAP", 5}});
  Insertar("Conductores", {{"CONDUCTOR", "BEA"}, {"ESTADO_PERSONA", "0"}, {"S_EMPRESA", "SUR"}});
  // The expiry is set 20 days after the fixture's current day, which lets the sheet's "days left"
  // be checked as the fixed number 20.
  Insertar("DatosEpi", {{"PERSONAL", ana}, {"S_EQUIPO", "CASCO"}, {"CANTIDAD", 1.0},
                        {"FECHACADUCA", calc::DiaMotor(hoy_.addDays(20))}});
  // Preparing comes before building the report: this call gathers the people to print and returns
  // how many there are, here 2.
  ASSERT_EQ(PrepararListaConductores(ctx(), {}), 2);
  const platform::report::PreparedReport informe = InformeConductores(ctx());
  ASSERT_EQ(informe.PageCount(), 2);  // a page per company
  // The page count is checked before this line, so that part of the test still runs where the tool
  // is not installed. The same order is kept in the other PDF tests.
  if (!report_test::HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed: PDF text not checked";
  report_test::TempDir dir;
  const QString pdf = dir.File("personal.pdf");
  ASSERT_TRUE(informe.ExportPdf(pdf));
  const QStringList paginas = report_test::PdfPages(pdf);
  ASSERT_EQ(paginas.size(), 2);
  for (const QString& p : paginas) {
    EXPECT_TRUE(p.contains("Listado de Conductores"));
    EXPECT_TRUE(p.contains("Garvento Multiusuario V9.37"));
    EXPECT_TRUE(p.contains("TRANSPORTES DE PRUEBA"));
  }
  EXPECT_TRUE(paginas[0].contains("ANA"));
  EXPECT_TRUE(paginas[0].contains("DOTACION E.P.I."));
  EXPECT_TRUE(paginas[0].contains("CASCO"));
  // The validities with their units, and the item's days left.
  for (const char* dato : {"Temporal", "Duración\\s*6\\s*Meses", "Validez Años\\s*10", "Validez Días\\s*90",
                           "Validez Días\\s*28", "Validez Años\\s*5", "PARA CADUCAR", "CASCO[\\s\\S]*\\b20\\b"}) {
    // The patterns allow any spacing between a label and its value, as text taken from a PDF need
    // not keep it. In the last one, \b20\b matches 20 as a whole number, so a year such as 2026
    // does not count as the days left.
    EXPECT_TRUE(paginas[0].contains(QRegularExpression(dato))) << dato << "\n" << paginas[0].toStdString();
  }
  EXPECT_TRUE(paginas[1].contains("BEA")) << paginas[1].toStdString();
  // BEA has no equipment, so even the heading of that section must be missing from her page.
  EXPECT_FALSE(paginas[1].contains("DOTACION E.P.I."));
}

// The same two companies are printed with the installation's logo setting off and then on. Off
// gives a page for each company, on puts both on one page.
TEST_F(InformePdfTest, CompaniesOnTheirOwnPagesWithoutTheInstallationLogo) {
  QImage logo(20, 10, QImage::Format_RGB32);
  logo.fill(Qt::red);
  report_test::TempDir imagenes;
  ASSERT_TRUE(logo.save(imagenes.File("logo.png")));
  const int norte = Insertar("Empresas", {{"EMPRESA", "NORTE"}});
  {
    // The table object lives in this inner block, so it is gone before the second company is
    // inserted and the reports are built.
    calc::TTabla t(ctx(), calc::TBase::Principal, "Empresas");
    ASSERT_TRUE(t->Locate("CODIGO", norte));
    // A file that does not exist is refused with false. The valid file is then stored in the same
    // record, and reading it back gives the original 20 by 10 pixels.
    EXPECT_FALSE(GuardarLogotipo(t.t(), imagenes.File("no_existe.png")));
    ASSERT_TRUE(GuardarLogotipo(t.t(), imagenes.File("logo.png")));
    EXPECT_EQ(LogotipoActual(t.t()).size(), QSize(20, 10));
  }
  Insertar("Empresas", {{"EMPRESA", "SUR"}});
  estado().Config.Logo_Activado = false;
  // This report is built while the setting is off and exported after it has been turned on. Its
  // two pages are already made and do not follow the later change.
  platform::report::PreparedReport propio = InformeEmpresas(ctx(), "Orden_Empre");
  ASSERT_EQ(propio.PageCount(), 2);
  estado().Config.Logo_Activado = true;
  EXPECT_EQ(InformeEmpresas(ctx(), "Orden_Empre").PageCount(), 1);
  if (!report_test::HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed: PDF text not checked";
  report_test::TempDir dir;
  ASSERT_TRUE(propio.ExportPdf(dir.File("empresas.pdf")));
  const QStringList paginas = report_test::PdfPages(dir.File("empresas.pdf"));
  ASSERT_EQ(paginas.size(), 2);
  EXPECT_TRUE(paginas[0].contains("NORTE"));
  EXPECT_FALSE(paginas[0].contains("SUR"));
  EXPECT_TRUE(paginas[1].contains("SUR"));
  EXPECT_TRUE(paginas[1].contains("Listado de Empresas"));
}

}  // namespace
}  // namespace catalogos::testing

namespace catalogos::testing {
namespace {

// Opens the personnel list with no earlier settings, then edits the one person it shows. LUIS,
// with state "2", is outside the starting filter.
TEST_F(VentanasTest, PersonnelListFiltersAndEditsThroughItsWindows) {
  Insertar("Conductores", {{"CONDUCTOR", "ANA"}, {"ESTADO_PERSONA", "0"}});
  Insertar("Conductores", {{"CONDUCTOR", "LUIS"}, {"ESTADO_PERSONA", "2"}});
  engine::TEngineTable& t = Tabla("Conductores");
  TListaPersonal lista(ctx(), t);
  // Replaces the list's Renombrar function with one that does nothing, so this test has no effect
  // through it.
  lista.Renombrar = [](const QString&, const QString&, std::string_view) {};
  QStringList editores;
  TModalesSimulados modales([&](common::tFormBase& v) {
    auto* e = dynamic_cast<forms::TFormEdConductores*>(&v);
    if (e == nullptr) return int(QDialog::Rejected);
    editores << e->windowTitle();
    e->Edit("TELEFONO")->setText("600");
    // click() does nothing on a disabled button, so the stored telephone below also proves that
    // the change of text enabled Accept.
    e->BtnAceptar()->click();
    return e->result();
  });
  forms::TFormConductores ventana(lista);
  ventana.ShowModal();
  EXPECT_EQ(ventana.PnlNumReg()->text(), "1");  // a first start: "En Activo" only
  // The starting "En Activo" choice does not count as a filter the user has set, so there is
  // nothing to remove yet.
  EXPECT_FALSE(ventana.BtnEliminarFiltro()->isEnabled());
  ventana.Editar();
  EXPECT_EQ(editores, QStringList{"Editar Datos de Personal"});
  EXPECT_EQ(Textos("Conductores", "TELEFONO", "Where Conductor = 'ANA'"), std::vector<std::string>{"600"});
}

// The list's filter dialog, its text search, the keys on its grid, the
// current person's documents below it and its saved size.
TEST_F(VentanasTest, PersonnelListFilterSearchKeysAndSize) {
  const int norte = Insertar("Empresas", {{"EMPRESA", "NORTE"}});
  Insertar("Conductores",
           {{"CONDUCTOR", "ANA"}, {"ESTADO_PERSONA", "0"}, {"OBSERVACIONES", "gafas"}, {"VALIDEZ_DES_TAR", 28}});
  Insertar("Conductores", {{"CONDUCTOR", "LUIS"}, {"ESTADO_PERSONA", "1"}, {"EMPRESA", norte}, {"TELEFONO", "777"}});
  engine::TEngineTable& t = Tabla("Conductores");
  TListaPersonal lista(ctx(), t);
  QStringList vistos;
  TModalesSimulados modales([&](common::tFormBase& v) {
    // Names are noted for every form run in this test, in order. The later checks use them to see
    // how often the search dialog opened and which form came last.
    vistos << v.objectName();
    if (auto* f = dynamic_cast<forms::TFormFiltroConductores*>(&v)) {
      EXPECT_EQ(f->windowTitle(), "Criterios de filtrado");
      EXPECT_FALSE(f->BtnEliminaFiltroEmpre()->isEnabled());
      EXPECT_TRUE(f->RgSituacion()->button(0)->isChecked());
      QComboBox* empresa = f->CbEmpresa();
      // Choosing the company is needed twice, since the Delete key in between clears it. The
      // choice made last is the one the filter uses.
      const auto elegir = [empresa] {
        empresa->setCurrentIndex(empresa->findText("NORTE"));
        emit empresa->activated(empresa->currentIndex());
      };
      elegir();
      EXPECT_TRUE(f->BtnEliminaFiltroEmpre()->isEnabled());
      QTest::keyClick(empresa, Qt::Key_Delete);  // drops the company
      EXPECT_EQ(empresa->currentIndex(), -1);
      EXPECT_FALSE(f->BtnEliminaFiltroEmpre()->isEnabled());
      elegir();
      // Option 1 together with the company NORTE leaves LUIS alone in the list, as ANA has state
      // "0" and no company.
      f->RgSituacion()->button(1)->click();
      f->BtnAceptar()->click();
      return f->result();
    }
    if (auto* b = dynamic_cast<common::TFormBuscarTexto*>(&v)) {
      b->EditTexto()->setText("777");
      // The search form is not really operated: its text is filled in and Accepted is returned
      // directly.
      return int(QDialog::Accepted);
    }
    return int(QDialog::Rejected);
  });
  TRespuestasSimuladas respuestas;
  // Held by pointer so that the window can be destroyed in the middle of the test, before a second
  // one is opened on the same list.
  auto ventana = std::make_unique<forms::TFormConductores>(lista);
  ventana->ShowModal();
  EXPECT_EQ(ventana->size(), QSize(800, 600));  // nothing saved yet
  EXPECT_EQ(ventana->PnlNumReg()->text(), "1");
  EXPECT_EQ(ventana->Grid()->toolTip(), "DOBLE CLICK para Editar Registro\rFiltro aplicado:\rSituación: En Activo");
  auto* notas = ventana->PnlNotas()->findChild<QPlainTextEdit*>("DbmNotas");
  ASSERT_NE(notas, nullptr);
  // The panel under the grid follows the current person, who is ANA while the starting filter
  // hides LUIS.
  EXPECT_EQ(notas->toPlainText(), "gafas");
  ASSERT_NE(ventana->PnlNotas()->findChild<QLabel*>("DbVALIDEZ_DES_TAR"), nullptr);
  EXPECT_EQ(ventana->PnlNotas()->findChild<QLabel*>("DbVALIDEZ_DES_TAR")->text(), "28");

  ventana->BtnActivarFiltro()->click();
  EXPECT_EQ(ventana->PnlNumReg()->text(), "1");  // LUIS: NORTE, "Baja Médica"
  EXPECT_EQ(calc::Texto(t.FieldByName("CONDUCTOR")), "LUIS");
  EXPECT_TRUE(ventana->BtnEliminarFiltro()->isEnabled());
  EXPECT_TRUE(ventana->Grid()->toolTip().contains("Empresa: NORTE"));
  // The grid's pop-up menu runs the same actions.
  QAction* quitar = nullptr;
  // The menu entry is found by its text, so its place in the menu may change without breaking the
  // test.
  for (QAction* a : ventana->Grid()->actions()) {
    if (a->text() == "Eliminar Filtro") quitar = a;
  }
  ASSERT_NE(quitar, nullptr);
  quitar->trigger();
  // Removing the filter also drops the "En Activo" choice the list started with, so both people
  // are shown, one more than at the start.
  EXPECT_EQ(ventana->PnlNumReg()->text(), "2");
  EXPECT_FALSE(ventana->BtnEliminarFiltro()->isEnabled());

  // The search asks once; the repeated one takes the same text again.
  t.First();
  // The table was put on its first row so that the search has LUIS still ahead of it. Repeating is
  // not offered until a first search has been made.
  EXPECT_FALSE(ventana->BtnBuscaSiguiente()->isEnabled());
  ventana->Buscar(common::TFormBuscarTexto::kNuevaBusqueda);
  EXPECT_EQ(calc::Texto(t.FieldByName("CONDUCTOR")), "LUIS");
  EXPECT_TRUE(ventana->BtnBuscaSiguiente()->isEnabled());
  ventana->Buscar(common::TFormBuscarTexto::kRepetirBusqueda);
  // The repeated search reuses "777" without opening the dialog again. Only LUIS has that text, so
  // it ends in a single message.
  EXPECT_EQ(vistos.count("FormBuscarTexto"), 1);
  EXPECT_EQ(respuestas.Mostrados().size(), 1u);  // no further row holds it

  // A typed initial moves to that name; Enter edits it.
  QTest::keyClick(ventana->Grid(), 'A');
  EXPECT_EQ(calc::Texto(t.FieldByName("CONDUCTOR")), "ANA");
  QTest::keyClick(ventana->Grid(), Qt::Key_Return);
  // The handler answers this form with Rejected, so opening the editor is checked without saving
  // anything.
  EXPECT_EQ(vistos.last(), "TFormEdConductores");

  // Qt holds back the resize event of a hidden widget until it is shown. The event is therefore
  // built with the new and the old size and sent directly, so that the window learns of its new
  // size.
  ventana->resize(1000, 700);
  QResizeEvent redimensionado(QSize(1000, 700), QSize(800, 600));
  QCoreApplication::sendEvent(ventana.get(), &redimensionado);  // the window is never shown here
  // The first window is destroyed before the next is opened, so the size found in the second can
  // come only from what was saved.
  ventana.reset();
  forms::TFormConductores otra(lista);
  otra.ShowModal();
  EXPECT_EQ(otra.size(), QSize(1000, 700));
}

}  // namespace
}  // namespace catalogos::testing

namespace catalogos::testing {
namespace {

// Covers two things special to the companies' list: a window size read from the settings file, and
// a logo stored with the current company.
TEST_F(VentanasTest, CompanyListRestoresItsSizeAndTakesALogo) {
  Insertar("Empresas", {{"EMPRESA", "NORTE"}});
  // The pair is given with the height first: {700, 1000} comes back as a window 1000 wide and 700
  // high.
  GuardarTamanoEmpresas(estado().RutaConfigIni(), {700, 1000});
  engine::TEngineTable& t = Tabla("Empresas");
  t.First();
  TListaCatalogo lista(ctx(), Catalogo(TCatalogo::Empresas), t);
  // The settings path is passed as a second argument here; lists that restore nothing, such as the
  // workshops' one, are built without it.
  forms::TFormCatalogo ventana(lista, estado().RutaConfigIni());
  TModalesSimulados modales;
  ventana.ShowModal();
  EXPECT_EQ(ventana.size(), QSize(1000, 700));
  ASSERT_NE(ventana.Logotipo(), nullptr);
  QImage logo(8, 8, QImage::Format_RGB32);
  logo.fill(Qt::blue);
  report_test::TempDir dir;
  ASSERT_TRUE(logo.save(dir.File("logo.png")));
  ventana.CapturarLogotipo(dir.File("logo.png"));
  EXPECT_FALSE(ventana.Logotipo()->pixmap().isNull());
  // The picture has to reach the table as well as the form, so the field of the current company is
  // read too.
  EXPECT_FALSE(EsNulo("Empresas", t.FieldByName("CODIGO").AsInteger(), "LOGOTIPO"));
}

}  // namespace
}  // namespace catalogos::testing

namespace catalogos::testing {
namespace {

// The personnel list's print action: the report dialog, the sheets'
// preview, then the work-hours dialog opened from it and its preview.
TEST_F(VentanasTest, PersonnelReportDialogsPreviewTheirListings) {
  const int ana = Insertar("Conductores", {{"CONDUCTOR", "ANA"}, {"ESTADO_PERSONA", "0"}});
  // The work is dated 2 March 2026, inside the period that starts on 01/03/2026 in the dialog
  // below.
  Insertar("HorasRepMantto", {{"OPERARIO", ana}, {"S_OPERARIO", "ANA"}, {"FECHA", Dia(2026, 3, 2)},
                              {"HORAS_TRABAJO", 2.5}});
  engine::TEngineTable& t = Tabla("Conductores");
  TListaPersonal lista(ctx(), t);
  std::vector<int> paginas;
  // Replaces the running of the preview window: the page count is noted and no window waits for a
  // user. The function refers to a local variable, so it has to be taken out again before the test
  // ends.
  common::EstablecerEjecucionVistaPrevia(
      [&](platform::report::PreviewWindow& v) { paginas.push_back(v.PageCount()); });
  QStringList ventanas;
  TModalesSimulados modales([&](common::tFormBase& v) {
    ventanas << v.objectName();
    if (auto* f = dynamic_cast<forms::TFormFiltroListaCondu*>(&v)) {
      EXPECT_FALSE(f->BtnAceptar()->isEnabled());
      EXPECT_EQ(f->CbConductor()->count(), 1);
      f->RgTipoListado()->button(0)->click();
      EXPECT_TRUE(f->BtnAceptar()->isEnabled());
      // Accept prints without ending this handler, which goes on to use the same dialog for the
      // second kind of listing.
      f->BtnAceptar()->click();  // the sheets
      f->RgTipoListado()->button(1)->click();
      // This click opens the work-hours dialog from inside the handler, so the handler is entered
      // a second time, for that form, and returns here when it is done.
      f->BtnAceptar()->click();  // the work-hours dialog
      f->BtnLimpiar()->click();
      EXPECT_FALSE(f->BtnAceptar()->isEnabled());
    } else if (auto* h = dynamic_cast<forms::TFormFiltroListaHorTraPer*>(&v)) {
      EXPECT_FALSE(h->BtnAceptar()->isEnabled());
      h->CbPersonal()->setCurrentIndex(0);
      emit h->CbPersonal()->activated(0);
      EXPECT_FALSE(h->BtnAceptar()->isEnabled());  // a person alone
      // Accept needs both a person and at least one kind of work; the check just above shows that
      // the person alone is not enough.
      h->CheckListTrabajo()->item(2)->setCheckState(Qt::Checked);
      EXPECT_TRUE(h->BtnAceptar()->isEnabled());
      h->RgTipoLis()->button(1)->click();
      h->MeDel()->setText("01/03/2026");
      h->BtnAceptar()->click();
    }
    return int(QDialog::Rejected);
  });
  forms::TFormConductores ventana(lista);
  ventana.ShowModal();
  ASSERT_TRUE(ventana.BtnImprimir()->isEnabled());
  ventana.Imprimir();
  // An empty function puts the normal preview back.
  common::EstablecerEjecucionVistaPrevia({});
  EXPECT_EQ(ventanas, (QStringList{"TFormConductores", "TFormFiltroListaCondu", "TFormFiltroListaHorTraPer"}));
  // Two previews of one page: first the personnel sheets, then the work hours.
  EXPECT_EQ(paginas, (std::vector<int>{1, 1}));
  // The rows prepared for the listing sit in a local work table, which must be empty again once
  // the dialog is finished.
  EXPECT_EQ(Contar("ListaHorTraPer", "", calc::TBase::Local), 0);
}

// ANA has 2.5 and 3.0 hours on 2 March, from two different tables, and 1.25 on 4 March. The short
// form joins the first two into one line of 5,50 and totals 6,75. The detailed form keeps three
// lines and adds up the money: 25 + 30 + 12.5 = 67,50.
TEST_F(InformePdfTest, WorkHoursOnlyOneLinePerPersonAndDay) {
  const int ana = Insertar("Conductores", {{"CONDUCTOR", "ANA"}, {"ESTADO_PERSONA", "0"}, {"S_EMPRESA", "NORTE"}});
  Insertar("HorasRepAver", {{"OPERARIO", ana}, {"S_OPERARIO", "ANA"}, {"FECHA", Dia(2026, 3, 2)},
                            {"HORAS_TRABAJO", 2.5}, {"TOTAL", 25.0}});
  Insertar("HorasRepMantto", {{"OPERARIO", ana}, {"S_OPERARIO", "ANA"}, {"FECHA", Dia(2026, 3, 2)},
                              {"HORAS_TRABAJO", 3.0}, {"TOTAL", 30.0}});
  Insertar("HorasRepMantto", {{"OPERARIO", ana}, {"S_OPERARIO", "ANA"}, {"FECHA", Dia(2026, 3, 4)},
                              {"HORAS_TRABAJO", 1.25}, {"TOTAL", 12.5}, {"NOTAS", "CAMBIO DE FILTROS"}});
  // Fills the work table both reports read, so it has to come first. It returns 3, one for each
  // entry, as joining the lines of a day is left to the report.
  ASSERT_EQ(PrepararListaHorTraPer(ctx(), {}), 3);
  // The second argument selects the form: true for hours only, false for the detailed list. Both
  // are built from the same prepared rows.
  const platform::report::PreparedReport horas = InformeHorasTrabajo(ctx(), true);
  const platform::report::PreparedReport detalle = InformeHorasTrabajo(ctx(), false);
  ASSERT_EQ(horas.PageCount(), 1);
  EXPECT_EQ(detalle.orientation, QPageLayout::Landscape);
  if (!report_test::HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed: PDF text not checked";
  report_test::TempDir dir;
  ASSERT_TRUE(horas.ExportPdf(dir.File("horas.pdf")));
  const QString texto = report_test::PdfPages(dir.File("horas.pdf")).join("\n");
  EXPECT_TRUE(texto.contains("Horas de trabajo Operarios"));
  EXPECT_TRUE(texto.contains("Operario:"));
  // Two entries share this date, so a single appearance proves they were joined. The detailed list
  // below shows the date twice.
  EXPECT_EQ(texto.count("02/03/2026"), 1) << texto.toStdString();
  EXPECT_TRUE(texto.contains("5,50"));
  EXPECT_TRUE(texto.contains("Totales operario"));
  EXPECT_TRUE(texto.contains("6,75"));  // the person's, company's and overall hours
  ASSERT_TRUE(detalle.ExportPdf(dir.File("detalle.pdf")));
  const QString lineas = report_test::PdfPages(dir.File("detalle.pdf")).join("\n");
  EXPECT_EQ(lineas.count("02/03/2026"), 2);
  EXPECT_TRUE(lineas.contains("CAMBIO DE FILTROS"));
  EXPECT_TRUE(lineas.contains("67,50"));  // the overall total
  EXPECT_TRUE(lineas.contains("Totales Empresa"));
}

}  // namespace
}  // namespace catalogos::testing

namespace catalogos::testing {
namespace {

// SUR is inserted before NORTE, yet NORTE must come out on the first page, so the order comes from
// the company name and not from the table.
TEST_F(InformePdfTest, NoticeListPrintsEachCompanyOnItsOwnPage) {
  Insertar("CaducaCap", {{"COD_CONDUCTOR", 1}, {"CONDUCTOR", "ANA"}, {"S_EMPRESA", "SUR"},
                         {"FECHA_CAP", Dia(2021, 3, 1)}, {"VALIDEZ_CAP", 5}, {"CADUCA_CAP", Dia(2026, 3, 1)},
                         {"OBSERVACIONES", "CURSO PEDIDO"}});
  Insertar("CaducaCap", {{"COD_CONDUCTOR", 2}, {"CONDUCTOR", "BEA"}, {"S_EMPRESA", "NORTE"},
                         {"CADUCA_CAP", Dia(2026, 4, 1)}});
  engine::TEngineTable& t = Tabla("CaducaCap");
  TListaAvisos lista(ctx(), TDocumentoPersonal::Cap, t);
  forms::TFormCaducaAvisos ventana(lista);
  std::vector<int> paginas;
  common::EstablecerEjecucionVistaPrevia(
      [&](platform::report::PreviewWindow& v) { paginas.push_back(v.PageCount()); });
  // Printing does not need the window to have been opened; the list behind it is enough.
  ventana.Imprimir();
  common::EstablecerEjecucionVistaPrevia({});
  EXPECT_EQ(paginas, std::vector<int>{2});
  const platform::report::PreparedReport informe = InformeAvisos(ctx(), TDocumentoPersonal::Cap, t);
  if (!report_test::HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed: PDF text not checked";
  report_test::TempDir dir;
  ASSERT_TRUE(informe.ExportPdf(dir.File("cap.pdf")));
  const QStringList hojas = report_test::PdfPages(dir.File("cap.pdf"));
  ASSERT_EQ(hojas.size(), 2);
  EXPECT_TRUE(hojas[0].contains("NORTE"));  // company order
  EXPECT_TRUE(hojas[0].contains("BEA"));
  // BEA's notice has no remarks, so the label is left out as well. ANA's page shows her text.
  EXPECT_FALSE(hojas[0].contains("Observaciones"));
  EXPECT_TRUE(hojas[1].contains("ANA"));
  EXPECT_TRUE(hojas[1].contains("01/03/2026"));
  EXPECT_TRUE(hojas[1].contains("CURSO PEDIDO"));
  EXPECT_TRUE(hojas[1].contains("Caducidad Capacitación CAP"));
}

}  // namespace
}  // namespace catalogos::testing

namespace catalogos::testing {
namespace {

// The suppliers' list: the current supplier's details under the grid, the
// text search, and the printed list (not in auxiliary mode).
TEST_F(VentanasTest, SupplierListShowsDetailsSearchesAndPrints) {
  Insertar("Proveedores", {{"PROVEEDOR", "ACEITES GIL"}, {"NIF", "B111"}, {"POBLACION", "SORIA"}});
  Insertar("Proveedores", {{"PROVEEDOR", "RECAMBIOS PEREZ"}, {"NIF", "B222"}, {"POBLACION", "LUGO"}});
  engine::TEngineTable& t = Tabla("Proveedores");
  // The index puts ACEITES GIL first, which decides both the details shown on opening and the
  // order of the printed list.
  t.SetIndexName("Orden_Proveedor");
  t.First();
  TListaCatalogo lista(ctx(), Catalogo(TCatalogo::Proveedores), t);
  forms::TFormCatalogo ventana(lista);
  TModalesSimulados modales([](common::tFormBase& v) {
    auto* busqueda = dynamic_cast<common::TFormBuscarTexto*>(&v);
    if (busqueda == nullptr) return int(QDialog::Rejected);
    // Typed in small letters while the table holds "LUGO", and matched against the town and not
    // the name, so the search ignores case and looks beyond the first column.
    busqueda->EditTexto()->setText("lugo");
    return int(QDialog::Accepted);
  });
  ventana.ShowModal();
  ASSERT_NE(ventana.Detalle("EditNif"), nullptr);
  EXPECT_EQ(ventana.Detalle("EditNif")->text(), "B111");
  EXPECT_FALSE(ventana.BtnBuscaSiguiente()->isEnabled());
  ventana.Buscar(common::TFormBuscarTexto::kNuevaBusqueda);
  // The search moves the current row, and the details under the grid follow it without a further
  // call.
  EXPECT_EQ(ventana.Detalle("EditNif")->text(), "B222");
  EXPECT_EQ(ventana.Detalle("EditPoblacion")->text(), "LUGO");
  EXPECT_TRUE(ventana.BtnBuscaSiguiente()->isEnabled());

  std::vector<int> paginas;
  common::EstablecerEjecucionVistaPrevia(
      [&](platform::report::PreviewWindow& v) { paginas.push_back(v.PageCount()); });
  ventana.Imprimir();
  estado().ModoTablaAuxiliar = true;
  ventana.ShowModal();
  EXPECT_FALSE(ventana.BtnImprimir()->isEnabled());
  // Called directly although its button is off: in auxiliary mode the action itself must do
  // nothing. The page list holding a single entry below confirms it.
  ventana.Imprimir();
  estado().ModoTablaAuxiliar = false;
  common::EstablecerEjecucionVistaPrevia({});
  EXPECT_EQ(paginas, std::vector<int>{1});
  if (!report_test::HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed: PDF text not checked";
  report_test::TempDir dir;
  ASSERT_TRUE(InformeProveedores(ctx(), t).ExportPdf(dir.File("proveedores.pdf")));
  const QString texto = report_test::PdfPages(dir.File("proveedores.pdf")).join("\n");
  EXPECT_TRUE(texto.contains("Proveedores"));
  EXPECT_LT(texto.indexOf("ACEITES GIL"), texto.indexOf("RECAMBIOS PEREZ"));
  EXPECT_TRUE(texto.contains("B222"));
}

// A column moved in the companies' and the personnel's grids is there the
// next time the window opens; without the modify right nothing is saved
// and the user is told.
TEST_F(VentanasTest, MovedColumnsOfCompaniesAndPersonnelAreRestored) {
  // The second of the three rights is the one to modify, which is switched off further down. It
  // has to be on here for the moved columns to be saved.
  estado().Derechos = {true, true, true};
  engine::TEngineTable& empresas = Tabla("Empresas");
  engine::TEngineTable& personas = Tabla("Conductores");
  TListaCatalogo lista_e(ctx(), Catalogo(TCatalogo::Empresas), empresas);
  TListaPersonal lista_p(ctx(), personas);
  TModalesSimulados modales;
  // moveSection() works with positions on screen, while the column number passed in is the logical
  // one, so it is translated with visualIndex() first. The column always goes to the front.
  const auto mover = [](platform::grid::TDBGrid* grid, int columna) {
    grid->horizontalHeader()->moveSection(grid->horizontalHeader()->visualIndex(columna), 0);
  };
  {
    // Both windows end with this block. The ones built after it start afresh and can know the new
    // order only from what was saved.
    forms::TFormCatalogo ventana(lista_e, estado().RutaConfigIni());
    ventana.ShowModal();
    mover(ventana.Grid(), ventana.Grid()->ColumnOfField("POBLACION"));
    forms::TFormConductores personal(lista_p);
    personal.ShowModal();
    mover(personal.Grid(), personal.Grid()->ColumnOfField("NIF"));
  }
  forms::TFormCatalogo ventana(lista_e, estado().RutaConfigIni());
  ventana.ShowModal();
  // ColumnAt(0) gives the column now shown in first place, which is compared with the column that
  // belongs to the moved field.
  EXPECT_EQ(ventana.Grid()->ColumnAt(0), ventana.Grid()->ColumnOfField("POBLACION"));
  forms::TFormConductores personal(lista_p);
  personal.ShowModal();
  EXPECT_EQ(personal.Grid()->ColumnAt(0), personal.Grid()->ColumnOfField("NIF"));

  // The column chooser: a column unticked is hidden once it is accepted.
  {
    // Takes over from the outer handler for the length of this block, to work the column chooser.
    // Returning Rejected when the "Fax" box is missing makes the check on the hidden column fail
    // instead of using a null pointer.
    TModalesSimulados chooser([](common::tFormBase& v) {
      auto* c = dynamic_cast<app::gridconfig::TFormConfiguracionGrid*>(&v);
      if (c == nullptr || c->Casilla("Fax") == nullptr) return int(QDialog::Rejected);
      c->Casilla("Fax")->click();
      c->findChild<QPushButton*>("BtnAceptar")->click();
      return c->result();
    });
    ventana.findChild<QPushButton*>("AccionOcultarVisualizarColumnas")->click();
    EXPECT_TRUE(ventana.Grid()->isColumnHidden(ventana.Grid()->ColumnOfField("FAX")));
    // A second column is checked to show that just the unticked one was hidden.
    EXPECT_FALSE(ventana.Grid()->isColumnHidden(ventana.Grid()->ColumnOfField("MOVIL")));
  }

  estado().Derechos = {true, false, true};
  // Created just before the move, so the single message counted below can come only from the
  // refusal to save.
  TRespuestasSimuladas respuestas;
  mover(personal.Grid(), personal.Grid()->ColumnOfField("MOVIL"));
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  forms::TFormConductores otra(lista_p);
  otra.ShowModal();
  // The window opened last still has NIF in front, as saved earlier. The move of MOVIL stayed on
  // the screen of the other window.
  EXPECT_EQ(otra.Grid()->ColumnAt(0), otra.Grid()->ColumnOfField("NIF"));
}

}  // namespace
}  // namespace catalogos::testing

namespace catalogos::testing {
namespace {

// The protective-equipment items list: its own grid with the item's data,
// the life text under "Valicez" and the money columns.
TEST_F(VentanasTest, ProtectiveItemsListShowsTheItemsColumns) {
  // S_VIDA holds the life of the item as ready text, which is what its column is meant to show.
  Insertar("EquiposEpi", {{"EQUIPO", "GUANTES"}, {"S_VIDA", "1 AÑO"}, {"PRECIO", 12.5}});
  engine::TEngineTable& t = Tabla("EquiposEpi");
  t.First();
  TListaCatalogo lista(ctx(), Catalogo(TCatalogo::EquiposEpi), t);
  forms::TFormCatalogo ventana(lista);
  TModalesSimulados modales;
  ventana.ShowModal();
  // The grid's object name differs from one catalogue to another, so it tells that the items got
  // their own grid.
  EXPECT_EQ(ventana.Grid()->objectName(), "GridEquiposEpi");
  QStringList titulos;
  for (const platform::grid::TGridColumn& col : ventana.Grid()->Columns()) titulos << col.title;
  // The whole list is compared at once, so a column that is added, missing or out of place makes
  // the test fail.
  EXPECT_EQ(titulos, (QStringList{"Equipo", "Referencia", "Modelo", "Talla", "Valicez", "Precio", "% Descuento",
                                  "Descuento", "Base Imponible", "% Impuestos", "Impuestos", "Total", "Proveedor"}));
  EXPECT_EQ(ventana.PnlNumReg()->text(), "1");
}

}  // namespace
}  // namespace catalogos::testing
