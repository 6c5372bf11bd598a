// The vehicle catalogue windows offscreen: a catalogue list with its
// editor, the brands-and-models screen, the owners list and editor, the
// service companies with the editor's Enter key, and the two reports (rows
// and one PDF).
#include <gtest/gtest.h>

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include "app/catalogues/forms/form_ed_catalogo.h"
#include "app/vehicles/empresas_servicio_informe.h"
#include "app/vehicles/forms/form_catalogo_vehi.h"
#include "app/vehicles/forms/form_catalogo_vehi_aperturas.h"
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

class VentanasVehiTest : public TCatalogoTest {};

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
    EXPECT_FALSE(e->BtnAceptar()->isEnabled());
    Teclear(e->Edit("TIPO_VEHI"), "furgoneta");
    e->BtnAceptar()->click();
    return e->result();
  });
  forms::TFormCatalogoVehi ventana(lista);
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
  EXPECT_FALSE(ventana.BtnAnadirModelo()->isEnabled());
  ventana.AnadirMarca();
  EXPECT_TRUE(ventana.BtnAnadirModelo()->isEnabled());
  EXPECT_EQ(ventana.PnlNumRegMarca()->text(), "1");
  ventana.AnadirModelo();
  EXPECT_EQ(editores, 2);
  EXPECT_EQ(ventana.PnlNumRegMod()->text(), "1");
  EXPECT_EQ(Textos("Modelos", "S_MARCA"), std::vector<std::string>{"IVECO"});
}

TEST_F(VentanasVehiTest, OwnersListEditsAnOwnerAndShowsItsNotes) {
  const int ana = Insertar("Propietarios", {{"PROPIETARIO", "ANA"}, {"NOTAS", "Nota de Ana"}});
  Insertar("Matriculas", {{"MATRICULA", "1111-AAA"}, {"I_PROPIETARIO", ana}, {"PROPIETARIO", "ANA"}});
  engine::TEngineTable& t = Tabla("Propietarios");
  t.First();
  TListaPropietarios lista(ctx(), t);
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
  EXPECT_FALSE(ventana.BtnBuscaSiguiente()->isEnabled());
  ventana.Editar();
  EXPECT_EQ(titulo, "Editar Datos de Propietarios");
  EXPECT_EQ(Textos("Matriculas", "PROPIETARIO"), std::vector<std::string>{"ANA GIL"});
}

TEST_F(VentanasVehiTest, OwnersPickerAddsAndChoosesOnlyAndGivesTheChosenOwner) {
  Insertar("Propietarios", {{"PROPIETARIO", "BEA"}});
  const int ana = Insertar("Propietarios", {{"PROPIETARIO", "ANA"}});
  bool auxiliar = false, editar = true, imprimir = true;
  TModalesSimulados modales([&](common::tFormBase& v) {
    auto* lista = dynamic_cast<forms::TFormPropietarios*>(&v);
    if (lista == nullptr) return int(QDialog::Rejected);
    auxiliar = estado().ModoTablaAuxiliar;
    editar = lista->BtnEditar()->isEnabled();
    imprimir = lista->BtnImprimir()->isEnabled();
    lista->Grid()->DataSource()->DataSet()->First();  // in name order: ANA
    return int(QDialog::Rejected);
  });
  EXPECT_EQ(forms::AbrirPropietariosAuxiliar(ctx()), ana);
  EXPECT_TRUE(auxiliar);
  EXPECT_FALSE(editar || imprimir);
  EXPECT_FALSE(estado().ModoTablaAuxiliar);
}

TEST_F(VentanasVehiTest, OwnersGridLayoutIsSavedOnAMoveOnlyWithTheModifyRight) {
  engine::TEngineTable& t = Tabla("Propietarios");
  TListaPropietarios lista(ctx(), t);
  forms::TFormPropietarios ventana(ctx(), lista, estado().RutaConfigIni());
  platform::grid::TDBGrid& grid = *ventana.Grid();
  auto arrastrar = [&grid](int desde, int hasta) {
    grid.MoveColumn(grid.ColumnAt(desde), hasta);
    emit grid.horizontalHeader()->sectionMoved(grid.ColumnAt(hasta), desde, hasta);
  };
  const std::string de_grid = "Where Nom_Grid = 'GridPropietarios'";
  estado().Derechos.fModificar = false;
  {
    TRespuestasSimuladas respuestas;
    arrastrar(0, 2);
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Mostrados()[0].texto, common::MensajeSinDerechos("ADMIN"));
  }
  EXPECT_EQ(Contar("ConfigGrid", de_grid, calc::TBase::Local), 0);
  estado().Derechos.fModificar = true;
  arrastrar(2, 0);
  EXPECT_EQ(Contar("ConfigGrid", de_grid, calc::TBase::Local), 11);
}

TEST_F(VentanasVehiTest, CompanyEditorEnterAcceptsOnlyWhileAcceptIsEnabled) {
  engine::TEngineTable& t = Tabla("EmpreServ");
  catalogos::TListaCatalogo lista(ctx(), CatalogoEmpreServ(), t);
  TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 0; });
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
    EXPECT_FALSE(e->BtnAceptar()->isEnabled());
    EXPECT_EQ(Contar("EmpreServ"), 0);
    Teclear(e->Edit("EMPRESA"), "itv sur");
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
  EXPECT_EQ(Textos("EmpreServ", "NOTAS"), std::vector<std::string>{"uno\ndos"});
}

}  // namespace
}  // namespace vehicles::testing

namespace vehicles::testing {
namespace {

class InformesVehiTest : public TCatalogoTest {};

TEST_F(InformesVehiTest, OwnersInNameOrderWithNotesOnlyWhereThereAreSome) {
  estado().Config.Titular = "TRANSPORTES DE PRUEBA";
  Insertar("Propietarios", {{"PROPIETARIO", "ZOE"}, {"NOTAS", "Paga al contado"}, {"CIF_NIF", "Z1"}});
  Insertar("Propietarios", {{"PROPIETARIO", "ANA"}, {"CIF_NIF", "A1"}});
  engine::TEngineTable& t = Tabla("Propietarios");
  TInformePropietarios informe(ctx(), t);
  const platform::report::PreparedReport preparado = informe.Preparar();
  EXPECT_EQ(t.IndexName(), "Orden_Propietario");  // the list stays in name order
  ASSERT_EQ(preparado.PageCount(), 1);
  if (!report_test::HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed: PDF text not checked";
  report_test::TempDir dir;
  ASSERT_TRUE(preparado.ExportPdf(dir.File("propietarios.pdf")));
  const QStringList paginas = report_test::PdfPages(dir.File("propietarios.pdf"));
  ASSERT_EQ(paginas.size(), 1);
  const QString& p = paginas[0];
  EXPECT_TRUE(p.contains("Listado de Propietarios"));
  EXPECT_TRUE(p.contains("TRANSPORTES DE PRUEBA"));
  EXPECT_TRUE(p.contains("Pág. 1"));
  ASSERT_TRUE(p.contains("ANA") && p.contains("ZOE"));
  EXPECT_LT(p.indexOf("ANA"), p.indexOf("ZOE"));
  // One notes line, for the owner who has notes, after her name.
  EXPECT_EQ(p.count("Notas"), 1);
  EXPECT_GT(p.indexOf("Paga al contado"), p.indexOf("ZOE"));
}

TEST_F(InformesVehiTest, CompaniesInTheListOrder) {
  Insertar("EmpreServ", {{"EMPRESA", "BETA"}, {"POBLACION", "ZARAGOZA"}, {"NOTAS", "Sólo mañanas"}});
  Insertar("EmpreServ", {{"EMPRESA", "ALFA"}, {"POBLACION", "BURGOS"}});
  engine::TEngineTable& t = Tabla("EmpreServ");
  t.SetIndexName("Orden_Poblacion");
  TInformeEmpreServ informe(ctx(), t);
  const platform::report::PreparedReport preparado = informe.Preparar();
  ASSERT_EQ(preparado.PageCount(), 1);
  QStringList textos;
  for (const platform::report::DrawItem& item : preparado.pages[0].items) {
    if (item.type == platform::report::DrawItem::Type::Text) textos << item.text;
  }
  EXPECT_EQ(textos.count("Listado de Empresas de Servicios"), 3);  // header, column header, footer
  EXPECT_TRUE(textos.contains("Sólo mañanas"));
  EXPECT_EQ(textos.count("Observaciones"), 2);
  ASSERT_TRUE(textos.contains("ALFA") && textos.contains("BETA"));
  EXPECT_LT(textos.indexOf("ALFA"), textos.indexOf("BETA"));  // BURGOS before ZARAGOZA
}

}  // namespace
}  // namespace vehicles::testing
