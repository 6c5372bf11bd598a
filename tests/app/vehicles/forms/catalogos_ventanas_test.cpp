// The vehicle catalogue windows offscreen: a catalogue list with its
// editor, the brands-and-models screen, the owners list and editor, the
// service companies with the editor's Enter key, and the two reports (rows
// and one PDF).
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QImage>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include "app/calc/calc_datos.h"
#include "app/catalogues/forms/form_ed_catalogo.h"
#include "app/gridconfig/forms/form_configuracion_grid.h"
#include "app/catalogues/logotipo_empresa.h"
#include "app/vehicles/empresas_servicio_informe.h"
#include "app/vehicles/forms/form_catalogo_vehi.h"
#include "app/vehicles/forms/form_catalogo_vehi_aperturas.h"
#include "app/catalogues/forms/registro_catalogos.h"
#include "app/shell/registro_modulos.h"
#include "app/vehicles/forms/form_empresas_servicio.h"
#include "app/vehicles/forms/form_modelos.h"
#include "app/vehicles/forms/form_propietarios.h"
#include "app/vehicles/propietarios_informe.h"
#include "common/form_base.h"
#include "platform/grid/db_grid.h"
#include "tests/app/vehicles/catalogos_fixture.h"
#include "tests/platform/report_test_support.h"

namespace vehicles::testing {
namespace {

using common::TModalesSimulados;

// The catalogue editor is the catalogues' window, reached through the
// registry.
class VentanasVehiTest : public TCatalogoTest {
 protected:
  void SetUp() override {
    TCatalogoTest::SetUp();
    catalogos::forms::RegistrarCatalogos(app::shell::Registro());
  }
};

// Stands in for typing: setText alone does not emit textEdited, which the editors need to notice a
// change. ASSERT_NE on a null box fails the test but returns only from this helper, so the caller
// carries on.
void Teclear(QLineEdit* edit, const QString& texto) {
  ASSERT_NE(edit, nullptr);
  edit->setText(texto);
  emit edit->textEdited(texto);
}

TEST_F(VentanasVehiTest, TypeListAddsThroughItsLabelledEditor) {
  engine::TEngineTable& t = Tabla("TipoVehi");
  TListaCatalogoVehi lista(ctx(), TCatalogoVehi::TipoVehi, t);
  QString titulo, etiqueta;
  TModalesSimulados modales([&](common::tFormBase& v) {
    auto* e = dynamic_cast<catalogos::forms::TFormEdCatalogo*>(&v);
    if (e == nullptr) return int(QDialog::Rejected);
    titulo = e->windowTitle();
    auto* formulario = qobject_cast<QFormLayout*>(e->findChild<QWidget*>("PnlDatos")->layout());
    etiqueta = qobject_cast<QLabel*>(formulario->labelForField(e->Edit("TIPO_VEHI")))->text();
    // Accept starts disabled on an empty field. A click on a disabled button does nothing, so the
    // row found at the end also shows that typing enabled it.
    EXPECT_FALSE(e->BtnAceptar()->isEnabled());
    Teclear(e->Edit("TIPO_VEHI"), "furgoneta");
    e->BtnAceptar()->click();
    return e->result();
  });
  forms::TFormCatalogoVehi ventana(lista);
  // Under TModalesSimulados this returns as soon as the handler answers. The list is not an
  // editor, so it gets Rejected, yet the window object stays alive and the test goes on driving
  // it.
  ventana.ShowModal();
  EXPECT_EQ(ventana.windowTitle(), "Tipos de Vehículos");
  EXPECT_EQ(ventana.PnlNumReg()->text(), "0");
  ventana.Anadir();
  EXPECT_EQ(titulo, "Añadir Tipo de Vehículo");
  EXPECT_EQ(etiqueta, "Tipo de Vehículo");
  EXPECT_EQ(ventana.PnlNumReg()->text(), "1");
  EXPECT_EQ(Textos("TipoVehi", "TIPO_VEHI"), std::vector<std::string>{"FURGONETA"});
}

TEST_F(VentanasVehiTest, ModelsScreenEnablesModelsWithTheFirstBrand) {
  engine::TEngineTable& marcas = Tabla("Marcas");
  engine::TEngineTable& modelos = Tabla("Modelos");
  TPantallaModelos pantalla(ctx(), marcas, modelos);
  // Tells the two editors apart by their order: the first to open is the brand's, the second the
  // model's. Swapping AnadirMarca and AnadirModelo below would make the handler look for the wrong
  // field.
  int editores = 0;
  TModalesSimulados modales([&](common::tFormBase& v) {
    auto* e = dynamic_cast<catalogos::forms::TFormEdCatalogo*>(&v);
    if (e == nullptr) return int(QDialog::Rejected);
    ++editores;
    Teclear(e->Edit(editores == 1 ? "MARCA" : "MODELO"), editores == 1 ? "iveco" : "daily");
    e->BtnAceptar()->click();
    return e->result();
  });
  forms::TFormModelos ventana(pantalla);
  ventana.ShowModal();
  EXPECT_EQ(ventana.size(), QSize(565, 498));
  // Without a brand there is nothing to hang a model on, so the button waits for the first one.
  EXPECT_FALSE(ventana.BtnAnadirModelo()->isEnabled());
  ventana.AnadirMarca();
  EXPECT_TRUE(ventana.BtnAnadirModelo()->isEnabled());
  EXPECT_EQ(ventana.PnlNumRegMarca()->text(), "1");
  ventana.AnadirModelo();
  EXPECT_EQ(editores, 2);
  EXPECT_EQ(ventana.PnlNumRegMod()->text(), "1");
  // Only "daily" was typed for the model; S_MARCA is filled from the brand it was added under, in
  // the capitals in which the brand is stored.
  EXPECT_EQ(Textos("Modelos", "S_MARCA"), std::vector<std::string>{"IVECO"});
}

TEST_F(VentanasVehiTest, OwnersListEditsAnOwnerAndShowsItsNotes) {
  const int ana = Insertar("Propietarios", {{"PROPIETARIO", "ANA"}, {"NOTAS", "Nota de Ana"}});
  // The vehicle row keeps both the owner's code and a copy of the name, so renaming the owner has
  // to reach this copy as well.
  Insertar("Matriculas", {{"MATRICULA", "1111-AAA"}, {"I_PROPIETARIO", ana}, {"PROPIETARIO", "ANA"}});
  engine::TEngineTable& t = Tabla("Propietarios");
  t.First();
  TListaPropietarios lista(ctx(), t);
  // The hook gets an empty body, so the new name found in Matriculas at the end was not written
  // through it.
  lista.Renombrar = [](const QString&, const QString&, std::string_view) {};
  QString titulo;
  TModalesSimulados modales([&](common::tFormBase& v) {
    auto* e = dynamic_cast<forms::TFormEdPropietarios*>(&v);
    if (e == nullptr) return int(QDialog::Rejected);
    titulo = e->windowTitle();
    EXPECT_EQ(e->Notas()->toPlainText(), "Nota de Ana");
    Teclear(e->Edit("PROPIETARIO"), "ana gil");
    e->BtnAceptar()->click();
    return e->result();
  });
  forms::TFormPropietarios ventana(ctx(), lista, estado().RutaConfigIni());
  ventana.ShowModal();
  EXPECT_EQ(ventana.size(), QSize(766, 484));
  EXPECT_EQ(ventana.PnlNumReg()->text(), "1");
  EXPECT_EQ(ventana.MemoNotas()->toPlainText(), "Nota de Ana");
  // No search has been made yet, so there is no next match to go to.
  EXPECT_FALSE(ventana.BtnBuscaSiguiente()->isEnabled());
  ventana.Editar();
  EXPECT_EQ(titulo, "Editar Datos de Propietarios");
  EXPECT_EQ(Textos("Matriculas", "PROPIETARIO"), std::vector<std::string>{"ANA GIL"});
}

// BEA is stored before ANA, so the first row in name order is not the first one stored, and
// getting ANA's code back shows which order the picker uses.
TEST_F(VentanasVehiTest, OwnersPickerAddsAndChoosesOnlyAndGivesTheChosenOwner) {
  Insertar("Propietarios", {{"PROPIETARIO", "BEA"}});
  const int ana = Insertar("Propietarios", {{"PROPIETARIO", "ANA"}});
  // Each flag starts at the opposite of what is expected, so the checks fail if the handler never
  // reaches the list.
  bool auxiliar = false, editar = true, imprimir = true;
  TModalesSimulados modales([&](common::tFormBase& v) {
    auto* lista = dynamic_cast<forms::TFormPropietarios*>(&v);
    if (lista == nullptr) return int(QDialog::Rejected);
    auxiliar = estado().ModoTablaAuxiliar;
    editar = lista->BtnEditar()->isEnabled();
    imprimir = lista->BtnImprimir()->isEnabled();
    // Moving the grid's own dataset is what a user does by selecting a row; the row left current
    // is the one the picker gives back.
    lista->Grid()->DataSource()->DataSet()->First();  // in name order: ANA
    // Even with Rejected the owner is returned: the choice follows from the row the list was left
    // on, not from the dialog's result.
    return int(QDialog::Rejected);
  });
  EXPECT_EQ(forms::AbrirPropietariosAuxiliar(ctx()), ana);
  EXPECT_TRUE(auxiliar);
  EXPECT_FALSE(editar || imprimir);
  EXPECT_FALSE(estado().ModoTablaAuxiliar);
}

// The same drag is made twice, first without and then with the modify right, and the rows stored
// for this grid in the local ConfigGrid table are counted after each.
TEST_F(VentanasVehiTest, OwnersGridLayoutIsSavedOnAMoveOnlyWithTheModifyRight) {
  engine::TEngineTable& t = Tabla("Propietarios");
  TListaPropietarios lista(ctx(), t);
  forms::TFormPropietarios ventana(ctx(), lista, estado().RutaConfigIni());
  platform::grid::TDBGrid& grid = *ventana.Grid();
  // Imitates a drag with the mouse: the column is moved and the header's signal is then emitted
  // with its logical index, old position and new position. After the move the column sits at
  // hasta, which is why ColumnAt(hasta) finds it. For (0, 2), the column that was first is now at
  // position 2.
  auto arrastrar = [&grid](int desde, int hasta) {
    grid.MoveColumn(grid.ColumnAt(desde), hasta);
    emit grid.horizontalHeader()->sectionMoved(grid.ColumnAt(hasta), desde, hasta);
  };
  const std::string de_grid = "Where Nom_Grid = 'GridPropietarios'";
  estado().Derechos.fModificar = false;
  {
    // Catches the message about missing rights so that it can be read. The block ends it before
    // the second drag, which should raise none.
    TRespuestasSimuladas respuestas;
    arrastrar(0, 2);
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Mostrados()[0].texto, common::MensajeSinDerechos("ADMIN"));
  }
  EXPECT_EQ(Contar("ConfigGrid", de_grid, calc::TBase::Local), 0);
  estado().Derechos.fModificar = true;
  // Puts the column back, this time with the right. A single move writes the layout of the grid
  // whole, 11 rows, and not just an entry for the column that moved.
  arrastrar(2, 0);
  EXPECT_EQ(Contar("ConfigGrid", de_grid, calc::TBase::Local), 11);
}

// The boxes hold what their fields hold: typing past the end adds nothing,
// and what was typed is saved whole; the notes memo has no limit.
TEST_F(VentanasVehiTest, EditorBoxesHoldNoMoreThanTheirFields) {
  engine::TEngineTable& t = Tabla("TipoVehi");
  TListaCatalogoVehi lista(ctx(), TCatalogoVehi::TipoVehi, t);
  {
    // The block takes this handler away before the company editor's handler is installed further
    // down.
    TModalesSimulados modales([&](common::tFormBase& v) {
      auto* e = dynamic_cast<catalogos::forms::TFormEdCatalogo*>(&v);
      if (e == nullptr) return int(QDialog::Rejected);
      QLineEdit* tipo = e->Edit("TIPO_VEHI");
      EXPECT_EQ(tipo->maxLength(), 30);
      // Key events go through the box's own input handling, so its limit applies and textEdited is
      // emitted without Teclear. Of 35 letters the box keeps 30, and those 30 are saved in
      // capitals.
      QTest::keyClicks(tipo, QString(35, QChar('a')));
      EXPECT_EQ(tipo->text().size(), 30);
      e->BtnAceptar()->click();
      return e->result();
    });
    forms::TFormCatalogoVehi ventana(lista);
    ventana.ShowModal();
    ventana.Anadir();
  }
  EXPECT_EQ(Textos("TipoVehi", "TIPO_VEHI"), std::vector<std::string>{std::string(30, 'A')});

  engine::TEngineTable& empresas = Tabla("EmpreServ");
  TListaEmpreServ lista_empresas(ctx(), empresas);
  // Every message box gets the answer 0, so none of them can hold up the test.
  TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 0; });
  TModalesSimulados modales([&](common::tFormBase& v) {
    auto* e = dynamic_cast<forms::TFormEdEmpreServ*>(&v);
    if (e == nullptr) return int(QDialog::Rejected);
    EXPECT_EQ(e->Edit("EMPRESA")->maxLength(), 30);
    EXPECT_EQ(e->Edit("PER_CONTACTO")->maxLength(), 40);
    EXPECT_EQ(e->Edit("E_MAIL")->maxLength(), 40);
    return int(QDialog::Rejected);
  });
  forms::TFormEmpreServ ventana(ctx(), lista_empresas, estado().RutaConfigIni());
  ventana.ShowModal();
  ventana.Anadir();
  // The length checks live inside the handler and would be skipped silently if the editor never
  // opened; this makes sure that it did.
  EXPECT_TRUE(modales.Mostrados().contains("TFormEdEmpreServ"));
}

// The owners' and the companies' grid pop-up menus end with the column
// chooser: a column unticked there is hidden once it is accepted.
TEST_F(VentanasVehiTest, OwnersAndCompaniesChooseTheirVisibleColumns) {
  TListaPropietarios propietarios(ctx(), Tabla("Propietarios"));
  TListaEmpreServ empresas(ctx(), Tabla("EmpreServ"));
  forms::TFormPropietarios ventana_p(ctx(), propietarios, estado().RutaConfigIni());
  forms::TFormEmpreServ ventana_e(ctx(), empresas, estado().RutaConfigIni());
  // What differs between the two windows: accion and texto are the menu entry's object name and
  // caption, campo is the column's field in the grid, and titulo is the caption under which the
  // chooser lists that same column.
  struct Caso {
    forms::TFormListaFicha* ventana;
    const char* accion;
    const char* texto;
    const char* campo;
    const char* titulo;
  };
  for (const Caso& c : {Caso{&ventana_p, "AccionOcultarColumnas", "Ocultar/Visualizar Columnas", "PASAPORTE", "Pasaporte"},
                        Caso{&ventana_e, "AccionOcultarVisualizarColumnas", "Ocultar / Visualizar Columnas", "FAX",
                             "Fax"}}) {
    SCOPED_TRACE(c.accion);
    platform::grid::TDBGrid& grid = *c.ventana->Grid();
    // last() must not be called on an empty list, so this stops the test first.
    ASSERT_FALSE(grid.actions().isEmpty());
    QAction* accion = grid.actions().last();
    EXPECT_EQ(accion->objectName(), c.accion);
    EXPECT_EQ(accion->text(), c.texto);
    TModalesSimulados chooser([&](common::tFormBase& v) {
      // The cast is to a reference, so a window other than the chooser throws std::bad_cast here
      // instead of being quietly rejected.
      auto& dialogo = dynamic_cast<app::gridconfig::TFormConfiguracionGrid&>(v);
      EXPECT_NE(dialogo.Casilla(c.titulo), nullptr);
      // A click toggles the box. The column starts out visible and its box ticked, so one click
      // unticks it, and the grid changes once BtnAceptar accepts.
      if (dialogo.Casilla(c.titulo) != nullptr) dialogo.Casilla(c.titulo)->click();
      dialogo.findChild<QPushButton*>("BtnAceptar")->click();
      return dialogo.result();
    });
    accion->trigger();
    EXPECT_TRUE(grid.isColumnHidden(grid.ColumnOfField(c.campo)));
    // MOVIL was left alone in the chooser, so it has to stay visible: only the unticked column
    // goes.
    EXPECT_FALSE(grid.isColumnHidden(grid.ColumnOfField("MOVIL")));
  }
}

// Return in the notes box has two meanings, decided by whether Accept is enabled. The test presses
// it once in each state and checks the stored notes, where only the first press may have left a
// line break.
TEST_F(VentanasVehiTest, CompanyEditorEnterAcceptsOnlyWhileAcceptIsEnabled) {
  engine::TEngineTable& t = Tabla("EmpreServ");
  catalogos::TListaCatalogo lista(ctx(), CatalogoEmpreServ(), t);
  TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 0; });
  // Neither Accepted nor Rejected, so a handler that never reached the editor shows up in the
  // check at the end.
  int resultado = -1;
  TModalesSimulados modales([&](common::tFormBase& v) {
    auto* e = dynamic_cast<forms::TFormEdEmpreServ*>(&v);
    if (e == nullptr) return int(QDialog::Rejected);
    EXPECT_EQ(e->windowTitle(), "Añadir Empresa");
    QPlainTextEdit* notas = e->Notas();
    notas->setFocus();
    QTest::keyClicks(notas, "uno");
    QTest::keyClick(notas, Qt::Key_Return);  // Accept disabled: a new line
    QTest::keyClicks(notas, "dos");
    EXPECT_EQ(notas->toPlainText(), "uno\ndos");
    // Notes alone do not make a company that can be saved: Accept stays off while EMPRESA is
    // empty, and nothing has been stored.
    EXPECT_FALSE(e->BtnAceptar()->isEnabled());
    EXPECT_EQ(Contar("EmpreServ"), 0);
    Teclear(e->Edit("EMPRESA"), "itv sur");
    // The key goes to the notes box again, not to the company name, so the different outcome is
    // due to Accept being enabled now.
    QTest::keyClick(notas, Qt::Key_Return);  // now it saves
    resultado = e->result();
    return e->result();
  });
  forms::TFormEmpreServ ventana(ctx(), lista, estado().RutaConfigIni());
  ventana.ShowModal();
  EXPECT_EQ(ventana.size(), QSize(800, 600));
  ventana.Anadir();
  EXPECT_EQ(resultado, QDialog::Accepted);
  EXPECT_EQ(ventana.PnlRegistros()->text(), "1");
  EXPECT_EQ(Textos("EmpreServ", "EMPRESA"), std::vector<std::string>{"ITV SUR"});
  // The second Return saved without adding to the text: the notes hold the one break from the
  // first press.
  EXPECT_EQ(Textos("EmpreServ", "NOTAS"), std::vector<std::string>{"uno\ndos"});
}

}  // namespace
}  // namespace vehicles::testing

namespace vehicles::testing {
namespace {

// The reports are prepared without opening a window, so this fixture registers no catalogue
// windows.
class InformesVehiTest : public TCatalogoTest {};

TEST_F(InformesVehiTest, OwnersInNameOrderWithNotesOnlyWhereThereAreSome) {
  estado().Config.Titular = "TRANSPORTES DE PRUEBA";
  // ZOE is stored first, so finding ANA ahead of her in the report shows sorting by name and not
  // the order of storage.
  Insertar("Propietarios", {{"PROPIETARIO", "ZOE"}, {"NOTAS", "Paga al contado"}, {"CIF_NIF", "Z1"}});
  Insertar("Propietarios", {{"PROPIETARIO", "ANA"}, {"CIF_NIF", "A1"}});
  engine::TEngineTable& t = Tabla("Propietarios");
  TInformePropietarios informe(ctx(), t);
  const platform::report::PreparedReport preparado = informe.Preparar();
  EXPECT_EQ(t.IndexName(), "Orden_Propietario");  // the list stays in name order
  ASSERT_EQ(preparado.PageCount(), 1);
  // The index and page count above are checked on every machine; only the text checks from here on
  // depend on the external tool.
  if (!report_test::HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed: PDF text not checked";
  report_test::TempDir dir;
  ASSERT_TRUE(preparado.ExportPdf(dir.File("propietarios.pdf")));
  const QStringList paginas = report_test::PdfPages(dir.File("propietarios.pdf"));
  ASSERT_EQ(paginas.size(), 1);
  const QString& p = paginas[0];
  EXPECT_TRUE(p.contains("Listado de Propietarios"));
  EXPECT_TRUE(p.contains("TRANSPORTES DE PRUEBA"));
  EXPECT_TRUE(p.contains("Pág. 1"));
  // indexOf gives -1 for text that is not there, and -1 would pass as being before ZOE, so both
  // names must be present before their positions are compared.
  ASSERT_TRUE(p.contains("ANA") && p.contains("ZOE"));
  EXPECT_LT(p.indexOf("ANA"), p.indexOf("ZOE"));
  // One notes line, for the owner who has notes, after her name.
  EXPECT_EQ(p.count("Notas"), 1);
  EXPECT_GT(p.indexOf("Paga al contado"), p.indexOf("ZOE"));
}

// The owners and service-company reports: the header carries the
// installation logo at W_Foto_Infor x H_Foto_Infor only with the option on,
// beside the holder, the user and the program title.
TEST_F(InformesVehiTest, TheHeaderCarriesTheLogoAtItsSizeOnlyWithTheOption) {
  // The picture is 40 x 20 pixels, unlike the 96 x 48 configured below, so the size measured in
  // the report can only come from the configuration. Both are twice as wide as high, so the shape
  // does not change.
  QImage png(40, 20, QImage::Format_RGB32);
  png.fill(Qt::red);
  const QString fichero = QString::fromStdString(carpeta_ + "/logo.png");
  ASSERT_TRUE(png.save(fichero));
  {
    // The logo is stored in the first row of Config, from where the reports can take it; the block
    // closes this use of the table before any report is prepared.
    calc::TTabla config(ctx(), calc::TBase::Principal, "Config");
    config->First();
    ASSERT_TRUE(catalogos::GuardarLogotipo(config.t(), fichero));
  }
  app::shell::TConfig& c = estado().Config;
  c.Titular = "TRANSPORTES DE PRUEBA";
  c.Usuario = "ANA";
  c.W_Foto_Infor = 96;  // pixels: one inch
  c.H_Foto_Infor = 48;
  Insertar("Propietarios", {{"PROPIETARIO", "LUIS"}});
  Insertar("EmpreServ", {{"EMPRESA", "ITV"}});
  // Prepares one of the two reports and returns the boxes of the images on its first page. The
  // holder, user and program title are checked on every call, so they are proved both with and
  // without the logo.
  const auto imagenes = [&](bool propietarios) {
    std::vector<QRectF> cajas;
    // The report object is a temporary that is gone after this statement; p is the prepared result
    // and is read on its own.
    const platform::report::PreparedReport p = propietarios
                                                   ? TInformePropietarios(ctx(), Tabla("Propietarios")).Preparar()
                                                   : TInformeEmpreServ(ctx(), Tabla("EmpreServ")).Preparar();
    QStringList textos;
    for (const platform::report::DrawItem& item : p.pages.at(0).items) {
      if (item.type == platform::report::DrawItem::Type::Image) cajas.push_back(item.rect);
      if (item.type == platform::report::DrawItem::Type::Text) textos << item.text;
    }
    EXPECT_TRUE(textos.contains("TRANSPORTES DE PRUEBA"));
    EXPECT_TRUE(textos.contains("ANA"));
    EXPECT_TRUE(textos.contains(app::shell::TEstadoPrograma::TituloInforme()));
    return cajas;
  };
  for (bool propietarios : {true, false}) {
    SCOPED_TRACE(propietarios ? "owners" : "service companies");
    // Off first and on afterwards over the same data, so the option is the only thing that can
    // bring the image in.
    c.Logo_Activado = false;
    EXPECT_TRUE(imagenes(propietarios).empty());
    c.Logo_Activado = true;
    const std::vector<QRectF> cajas = imagenes(propietarios);
    ASSERT_EQ(cajas.size(), 1u);
    // The boxes are in millimetres: 96 pixels at 96 to the inch make 25.4 mm, and 48 make 12.7 mm.
    // The margin of 0.01 absorbs rounding in the conversion.
    EXPECT_NEAR(cajas[0].width(), 25.4, 0.01);
    EXPECT_NEAR(cajas[0].height(), 12.7, 0.01);
  }
}

TEST_F(InformesVehiTest, CompaniesInTheListOrder) {
  Insertar("EmpreServ", {{"EMPRESA", "BETA"}, {"POBLACION", "ZARAGOZA"}, {"NOTAS", "Sólo mañanas"}});
  Insertar("EmpreServ", {{"EMPRESA", "ALFA"}, {"POBLACION", "BURGOS"}});
  engine::TEngineTable& t = Tabla("EmpreServ");
  // The order is set on the table before the report is built, as a user would leave the list, and
  // the report has to print by it.
  t.SetIndexName("Orden_Poblacion");
  TInformeEmpreServ informe(ctx(), t);
  const platform::report::PreparedReport preparado = informe.Preparar();
  ASSERT_EQ(preparado.PageCount(), 1);
  QStringList textos;
  // Reads the drawn items directly instead of a PDF, so this test needs no external tool. Items
  // are collected in drawing order, which is what the positions compared at the end refer to.
  for (const platform::report::DrawItem& item : preparado.pages[0].items) {
    if (item.type == platform::report::DrawItem::Type::Text) textos << item.text;
  }
  EXPECT_EQ(textos.count("Listado de Empresas de Servicios"), 3);  // header, column header, footer
  EXPECT_TRUE(textos.contains("Sólo mañanas"));
  EXPECT_EQ(textos.count("Observaciones"), 2);
  // Both names have to be there first, since a missing ALFA would give -1 and pass the comparison
  // that follows.
  ASSERT_TRUE(textos.contains("ALFA") && textos.contains("BETA"));
  EXPECT_LT(textos.indexOf("ALFA"), textos.indexOf("BETA"));  // BURGOS before ZARAGOZA
}

}  // namespace
}  // namespace vehicles::testing
