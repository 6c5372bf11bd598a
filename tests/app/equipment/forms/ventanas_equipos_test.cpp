// The equipment register's windows, offscreen: the register page lists by
// the saved filter, removes it, adds a machine through the editor window
// and edits its fuels there; the filter dialog's Cancel changes nothing.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <tuple>

#include "app/catalogues/forms/form_ed_catalogo.h"
#include "app/catalogues/forms/registro_catalogos.h"
#include "app/equipment/forms/form_ed_equipos.h"
#include "app/equipment/forms/form_equipos.h"
#include "app/equipment/forms/form_filtro_equipos.h"
#include "app/equipment/forms/form_histo_trabajos_equi.h"
#include "app/equipment/forms/form_intervalos_equi.h"
#include "app/equipment/forms/form_mantto_pdte_equipos.h"
#include "app/equipment/forms/form_trabajos_equi.h"
#include "app/equipment/forms/registro_equipos.h"
#include "app/equipment/informe_histo_trabajos_equipo.h"
#include "app/equipment/intervalos_equipo.h"
#include "app/equipment/ventanas_equipos.h"
#include "app/gridconfig/forms/form_configuracion_grid.h"
#include "app/shell/filtros_guardados.h"
#include "app/shell/programa.h"
#include "app/shell/registro_modulos.h"
#include "app/vehicles/forms/form_catalogo_vehi.h"
#include "app/vehicles/forms/form_catalogo_vehi_aperturas.h"
#include "app/vehicles/forms/form_modelos.h"
#include "common/buscar_texto.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"
#include "schema/crear_base_datos.h"
#include "tests/app/equipment/equipos_fixture.h"

namespace equipos::testing {
namespace {

// Plays a user working through the equipment windows and checks the grids, dialogs, stored rows
// and Config.ini that result. The fixture stores machines A, B and C in states "0", "1" and "2"
// and grants the create, modify and delete rights. Modal dialogs go to the callback of a
// TModalesSimulados, which fills in the dialog and returns its result; questions and messages go
// to a TRespuestasSimuladas, which replies from a queue, 0 for Sí and 1 for No. Both must exist
// before the call that opens a dialog, and a reply must be queued before the click that asks.
// Several tests build a second window on the same Config.ini to prove what was kept.
class VentanasEquiposTest : public EquiposTest {
 protected:
  void SetUp() override {
    EquiposTest::SetUp();
    Maquina("A", "0");
    // B's row code is kept because most tests act on this machine: it opens the editor and keys
    // the rows of other tables.
    b_ = Maquina("B", "1");
    Maquina("C", "2");
    estado().Derechos.fCrear = estado().Derechos.fModificar = estado().Derechos.fEliminar = true;
  }
  // Every call names the same file, so a second window built with it reads what the first one
  // wrote.
  QString Ini() const { return QString::fromStdString(carpeta_ + "/Config.ini"); }
  // Machine B's greasing every 250 hours: due once the machines' working
  // hours (Horas_Equipos) pass it.
  TIntervaloEqui EngraseCada250Horas() {
    TIntervaloEqui i;
    i.Tarea = Catalogo("TareasManttoEqui", "TAREA", "ENGRASE");
    i.STarea = "ENGRASE";
    // With Horas_Equipos set to 300 by the callers, a task 250 hours away is already listed as
    // pending: the row reads "Faltan 250,00 Horas".
    i.Horas = 250;
    i.Alcance = 0;
    AnadirIntervalo(ctx(), b_, i);
    // Handed back so that a test can add the very same interval again, as a saved maintenance
    // would.
    return i;
  }
  // Chooses an item by its code as a user would. setCurrentIndex does not emit activated, which Qt
  // keeps for user choices, so the signal is sent by hand for the handlers that wait for it. A
  // code that is not in the list gives index -1 and leaves the combo with nothing chosen.
  static void Elegir(QComboBox* combo, int codigo) {
    combo->setCurrentIndex(combo->findData(codigo));
    emit combo->activated(combo->currentIndex());
  }
  int b_ = 0;
};

TEST_F(VentanasEquiposTest, LaPaginaFiltraQuitaElFiltroYAnadePorElEditor) {
  const int tipo = Catalogo("TiposEqui", "EQUIPO", "GRUPO");
  const int marca = Catalogo("MarcasEqui", "MARCA", "HIMOINSA");
  // The model carries the brand's code in CODMARCA; that link is what lets the editor offer it
  // once the brand is chosen.
  Insertar("ModelosEqui", {{"MODELO", engine::TValue(std::string("HYW-20"))}, {"CODMARCA", engine::TValue(marca)}});
  common::TRespuestasSimuladas respuestas;
  TFormEquipos ventana(ctx(), Ini());
  ventana.Refrescar();
  // With nothing saved in Config.ini the filter starts on state "0", so of the three machines only
  // A is listed.
  EXPECT_EQ(ventana.GridEquipos->rowCount(), 1);
  auto* quitar = ventana.findChild<QToolButton*>("AccionEliminarFiltroEqui");
  ASSERT_TRUE(quitar->isEnabled());
  quitar->click();
  // Without the filter all three states are listed, and the button goes off because there is
  // nothing left to remove.
  EXPECT_EQ(ventana.GridEquipos->rowCount(), 3);
  EXPECT_FALSE(quitar->isEnabled());
  EXPECT_EQ(ventana.findChild<QLabel*>("PnlRegEqui")->text(), "3");
  {
    // The navigator moves over the machines listed.
    QWidget* navegador = ventana.findChild<QWidget*>("DBNavigator1");
    ASSERT_NE(navegador, nullptr);
    EXPECT_EQ(navegador->toolTip(), QStringLiteral("Navegador para matriculas"));
    const QList<QToolButton*> botones = navegador->findChildren<QToolButton*>();
    // The buttons are used by position below, so a different count must stop the test here. Button
    // 3 goes to the last row, index 2 of three, and button 0 back to the first.
    ASSERT_EQ(botones.size(), 4);
    botones[3]->click();
    EXPECT_EQ(ventana.GridEquipos->currentRow(), 2);
    botones[0]->click();
    EXPECT_EQ(ventana.GridEquipos->currentRow(), 0);
  }

  // The lambda stands for the user at the dialog, and what it returns is what the window gets as
  // the dialog's result. A dialog of another type is turned down, so the check on Mostrados() is
  // what reports it.
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    auto* editor = dynamic_cast<TFormEdEquipos*>(&f);
    if (editor == nullptr) return int(QDialog::Rejected);
    EXPECT_EQ(editor->windowTitle(), "Añadir Equipo");
    EXPECT_FALSE(editor->BtnAceptar->isEnabled());
    EXPECT_FALSE(editor->CbModelo->isEnabled());
    Elegir(editor->findChild<QComboBox*>("CbTipoEqui"), tipo);
    Elegir(editor->CbMarca, marca);
    // No model was picked: choosing the brand alone brings up its one model.
    EXPECT_EQ(editor->CbModelo->currentText(), "HYW-20");
    editor->EditMatricula->setText("E-0009");
    // setText does not emit textEdited, so the typing is announced by hand. The signal carries the
    // lower-case text while the field must go on showing the registration in capitals.
    emit editor->EditMatricula->textEdited("e-0009");
    EXPECT_EQ(editor->EditMatricula->text(), "E-0009");
    EXPECT_TRUE(editor->BtnAceptar->isEnabled());
    editor->BtnAceptar->click();
    // The dialog's own result is returned instead of a fixed Accepted: had the click on Accept
    // been refused, the window would see a cancelled dialog and add no row.
    return int(editor->result());
  });
  ventana.Anadir();
  // Dialogs are recorded by object name, so this proves that exactly one was opened and which one.
  ASSERT_EQ(modales.Mostrados(), QStringList{"FormEdEquipos"});
  EXPECT_EQ(ventana.GridEquipos->rowCount(), 4);
  EXPECT_EQ(Contar("Equipos1", " Where Matri_Equi = 'E-0009' and Estado_Equi = '0'"), 1);
  // The new machine is the current one.
  EXPECT_EQ(ventana.GridEquipos->item(ventana.GridEquipos->currentRow(), 2)->text(), "E-0009");
}

// The register's titles: bold but the sorting column's.
std::vector<bool> TitulosNegritaEqui(const QTableWidget& grid) {
  // Read through the model's font role, title by title. A column with no font of its own yields a
  // default QFont, which counts as not bold, so a title that was never styled also shows up in the
  // comparison.
  std::vector<bool> negrita;
  for (int c = 0; c < grid.columnCount(); ++c)
    negrita.push_back(grid.model()->headerData(c, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
  return negrita;
}

// Builds the expected pattern for the register's ten columns: -1 leaves them all bold, and 2 gives
// true, true, false, then seven more true. Comparing whole vectors also fails if the number of
// columns changes.
std::vector<bool> NegritaMenosEqui(int normal) {
  std::vector<bool> v(10, true);
  if (normal >= 0) v[static_cast<size_t>(normal)] = false;
  return v;
}

// Column 2 holds the registration. Each row must have an item there, since it is read without a
// null check.
QStringList MatriculasListadasEqui(const QTableWidget& grid) {
  QStringList m;
  for (int i = 0; i < grid.rowCount(); ++i) m << grid.item(i, 2)->text();
  return m;
}

// A title click orders the machines and shows the sorting title regular
// ("Horas" sorts nothing and leaves every title bold); the page made again
// lists in the saved order with that title regular. "Buscar" finds a
// machine through the search dialog on "Equipos"; "Buscar Siguiente" only
// after it, until the page is shown again.
TEST_F(VentanasEquiposTest, ElTituloOrdenaYLaPaginaReabiertaSigueEseOrdenConSuTituloNormal) {
  // Stored last but first by registration, so the stored order A, B, C, 0-Z and the sorted order
  // 0-Z, A, B, C cannot be confused.
  Maquina("0-Z", "0");
  common::TRespuestasSimuladas respuestas;
  {
    TFormEquipos ventana(ctx(), Ini());
    ventana.Refrescar();
    ventana.EliminarFiltro();
    EXPECT_EQ(MatriculasListadasEqui(*ventana.GridEquipos), (QStringList{"A", "B", "C", "0-Z"}));
    EXPECT_EQ(TitulosNegritaEqui(*ventana.GridEquipos), NegritaMenosEqui(-1));
    // One click and what it should leave: the column clicked and the title expected to be regular,
    // -1 for none.
    struct TClick {
      int columna;
      int normal;
    };
    // The order of the clicks matters. Column 2 sorts by registration; column 8 must then keep
    // that order while its click turns every title bold again.
    for (const TClick& c : {TClick{2, 2}, TClick{8, -1}}) {
      // The header's signal is emitted directly, which stands for the mouse click without needing
      // a position on screen.
      emit ventana.GridEquipos->horizontalHeader()->sectionClicked(c.columna);
      EXPECT_EQ(MatriculasListadasEqui(*ventana.GridEquipos), (QStringList{"0-Z", "A", "B", "C"})) << c.columna;
      EXPECT_EQ(TitulosNegritaEqui(*ventana.GridEquipos), NegritaMenosEqui(c.normal)) << c.columna;
    }
    auto* siguiente = ventana.findChild<QToolButton*>("AccionBuscarSiguienteEqui");
    EXPECT_FALSE(siguiente->isEnabled());
    {
      common::TModalesSimulados modales([](common::tFormBase& w) {
        auto* buscar = dynamic_cast<common::TFormBuscarTexto*>(&w);
        EXPECT_NE(buscar, nullptr);
        if (buscar == nullptr) return int(QDialog::Rejected);
        EXPECT_EQ(buscar->windowTitle(), common::TituloBuscarTexto(QStringLiteral("Equipos")));
        // Lower case on purpose: the search has to find "B" whatever the case.
        buscar->EditTexto()->setText(QStringLiteral("b"));
        return int(QDialog::Accepted);
      });
      ventana.findChild<QToolButton*>("AccionBuscarEquipo")->click();
      EXPECT_EQ(modales.Mostrados().size(), 1);
    }
    // Sorted by registration the rows are 0-Z, A, B, C, so B is at index 2; the page's current
    // machine must follow the row.
    EXPECT_EQ(ventana.GridEquipos->currentRow(), 2);
    EXPECT_EQ(ventana.Pagina().Equipo(), b_);
    EXPECT_TRUE(siguiente->isEnabled());
    ventana.close();
  }
  TFormEquipos otra(ctx(), Ini());
  otra.Refrescar();
  EXPECT_EQ(MatriculasListadasEqui(*otra.GridEquipos), (QStringList{"0-Z", "A", "B", "C"}));
  // The last click was on "Horas" and left every title bold, yet the new page shows column 2 as
  // regular: it goes by the saved order, not by the last title clicked.
  EXPECT_EQ(TitulosNegritaEqui(*otra.GridEquipos), NegritaMenosEqui(2));
  EXPECT_FALSE(otra.findChild<QToolButton*>("AccionBuscarSiguienteEqui")->isEnabled());
}

// Checks the two ways of choosing the vehicle that carries a machine. Both combos hold the same
// vehicle codes, so choosing in one can bring the other along, but their clear buttons differ: one
// removes just the unit code, the other the whole carrier.
TEST_F(VentanasEquiposTest, ElPortadorSeEligePorMatriculaOCodigoYCadaBotonQuitaLoSuyo) {
  // The higher plate is stored first, so the list check below passes only if the combo sorts its
  // items.
  const int v2 = Insertar("Matriculas", {{"MATRICULA", engine::TValue("2222-BBB")},
                                         {"COD_UNIDAD", engine::TValue("U2")},
                                         {"ESTADO_VEHI", engine::TValue("0")}});
  Insertar("Matriculas", {{"MATRICULA", engine::TValue("1111-AAA")},
                          {"COD_UNIDAD", engine::TValue("U1")},
                          {"ESTADO_VEHI", engine::TValue("0")}});
  {
    TFormEdEquipos editor(ctx(), b_);
    auto* matri = editor.findChild<QComboBox*>("CbMatriVehi");
    auto* cod = editor.findChild<QComboBox*>("CbCodVehi");
    auto* quitar_matri = editor.findChild<QToolButton*>("BtnEliminaMatriVehi");
    auto* quitar_cod = editor.findChild<QToolButton*>("BtnEliminaCodVehi");
    // The four pointers are used without further checks, so a renamed control has to stop the test
    // here.
    ASSERT_TRUE(matri && cod && quitar_matri && quitar_cod);
    // Sorted lists, an empty first item; nothing to clear yet.
    EXPECT_EQ(matri->itemText(1), "1111-AAA");
    EXPECT_EQ(cod->itemText(2), "U2");
    EXPECT_FALSE(quitar_matri->isEnabled());
    EXPECT_FALSE(quitar_cod->isEnabled());
    // The unit code brings the plate.
    Elegir(cod, v2);
    EXPECT_EQ(matri->currentText(), "2222-BBB");
    EXPECT_TRUE(quitar_matri->isEnabled());
    EXPECT_TRUE(quitar_cod->isEnabled());
    // Clearing the code keeps the carrier and its plate.
    quitar_cod->click();
    EXPECT_EQ(cod->currentText(), "");
    EXPECT_EQ(matri->currentText(), "2222-BBB");
    EXPECT_FALSE(quitar_cod->isEnabled());
    // Removing the unit code still leaves a carrier that was not there on opening, so there is a
    // change to accept.
    ASSERT_TRUE(editor.BtnAceptar->isEnabled());
    editor.BtnAceptar->click();
  }
  // Three columns describe the carrier: its vehicle code, a copy of its plate and a copy of its
  // unit code. Only the last is emptied, so the link to the vehicle survives.
  EXPECT_EQ(Num("Equipos1", b_, "MATRI_VEHI"), double(v2));
  EXPECT_EQ(Textos("Equipos1", "S_MATRI_VEHI", " Where Codigo = " + std::to_string(b_)),
            std::vector<std::string>{"2222-BBB"});
  EXPECT_EQ(Textos("Equipos1", "COD_UNIDAD_VEHI", " Where Codigo = " + std::to_string(b_)),
            std::vector<std::string>{""});
  {
    // The plate's button takes the carrier off.
    TFormEdEquipos editor(ctx(), b_);
    EXPECT_EQ(editor.findChild<QComboBox*>("CbMatriVehi")->currentText(), "2222-BBB");
    // On reopening, the unit code is still blank although the vehicle has "U2": the cleared choice
    // is respected and not filled in again from the vehicle.
    EXPECT_FALSE(editor.findChild<QToolButton*>("BtnEliminaCodVehi")->isEnabled());
    editor.findChild<QToolButton*>("BtnEliminaMatriVehi")->click();
    EXPECT_EQ(editor.findChild<QComboBox*>("CbMatriVehi")->currentText(), "");
    editor.BtnAceptar->click();
  }
  // Taking the carrier off must leave a null, not a 0 that would look like a vehicle code.
  EXPECT_TRUE(EsNulo("Equipos1", b_, "MATRI_VEHI"));
}

TEST_F(VentanasEquiposTest, ElEditorAnadeUnCombustibleYCancelarLoQuita) {
  const int gasoleo = Catalogo("Combustibles", "COMBUSTIBLE", "GASOLEO");
  // The type is written as text on the machine itself, and it is long on purpose, as the column
  // width is measured against it further on.
  Cambiar("Equipos1", b_, {{"S_TIPO_EQUI", engine::TValue(std::string("CARRETILLA ELEVADORA"))}});
  common::TRespuestasSimuladas respuestas;
  {
    TFormEdEquipos editor(ctx(), b_);
    EXPECT_EQ(editor.windowTitle(), "Editar Equipo");
    EXPECT_FALSE(editor.BtnAceptar->isEnabled());
    // The fuels are offered once the machine uses fuel.
    auto* paginas = editor.findChild<QTabWidget*>("PcEquipo");
    ASSERT_EQ(paginas->tabText(2), "Combustible");
    EXPECT_FALSE(paginas->isTabEnabled(2));
    editor.findChild<QCheckBox*>("RgUsaCombus")->setChecked(true);
    EXPECT_TRUE(paginas->isTabEnabled(2));
    editor.findChild<QComboBox*>("CbCombustible")->setCurrentIndex(
        editor.findChild<QComboBox*>("CbCombustible")->findData(gasoleo));
    editor.findChild<QPushButton*>("BtnAnadirCombus")->click();
    // The checks that follow read the items of row 0, which do not exist if the fuel was not
    // added.
    ASSERT_EQ(editor.GridCombus->rowCount(), 1);
    EXPECT_EQ(editor.GridCombus->item(0, 0)->text(), "1");
    // The row's machine: its type and registration.
    QStringList columnas;
    for (int c = 0; c < editor.GridCombus->columnCount(); ++c)
      columnas << editor.GridCombus->horizontalHeaderItem(c)->text();
    EXPECT_EQ(columnas, (QStringList{"Orden", "Combustible", "Propio", "Equipo", "Matricula"}));
    EXPECT_EQ(editor.GridCombus->item(0, 3)->text(), "CARRETILLA ELEVADORA");
    EXPECT_EQ(editor.GridCombus->item(0, 4)->text(), "B");
    editor.show();  // every column whole at the editor's own size
    paginas->setCurrentIndex(2);
    // The right edge of the last column, its position plus its width, must fall within the
    // viewport, so no horizontal scrolling is needed. The editor has to be shown and on this tab
    // first, or the sizes would not be the laid-out ones.
    EXPECT_LE(editor.GridCombus->columnViewportPosition(4) + editor.GridCombus->columnWidth(4),
              editor.GridCombus->viewport()->width());
    // Fitting the viewport is not enough, since columns could be squeezed: this one must still
    // hold its longest text.
    EXPECT_GE(editor.GridCombus->columnWidth(3),
              editor.GridCombus->fontMetrics().horizontalAdvance("CARRETILLA ELEVADORA"));
    EXPECT_TRUE(editor.BtnAceptar->isEnabled());
    // Queued before the click because the question is asked and answered inside it.
    respuestas.EnCola({0});  // Sí, cancel the changes
    editor.findChild<QPushButton*>("BtnCancelar")->click();
  }
  // The fuel was already in the editor's grid; after the cancel no row of it may be left in the
  // table.
  EXPECT_EQ(Contar("CombusUsaEqui"), 0);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "¿Desea cancelar las modificaciones realizadas?");
}

// An edit: Accept follows what differs from the opening (text typed and
// taken back is no change); Esc leaves at once with nothing changed, and
// asks "Cerrar diálogo" with something changed. The company row shows only
// where machines belong to companies.
TEST_F(VentanasEquiposTest, ElEditorOfreceAceptarYPreguntaAlSalirSoloConCambios) {
  common::TRespuestasSimuladas respuestas;
  for (const bool empresas : {false, true}) {
    // Set before each editor is built, because the row's visibility is checked straight after
    // construction. The loop ends on true, so the editor used in the rest of the test has the
    // company row.
    estado().Config.Empre_Equi_Activa = empresas;
    TFormEdEquipos editor(ctx(), b_);
    // isHidden() tells whether the widget itself was hidden, which works on an editor never shown;
    // isVisible() would be false in both cases.
    EXPECT_EQ(editor.findChild<QComboBox*>("CbEmpresa")->isHidden(), !empresas);
  }
  TFormEdEquipos editor(ctx(), b_);
  auto* paginas = editor.findChild<QTabWidget*>("PcEquipo");
  QStringList titulos;
  for (int i = 0; i < paginas->count(); ++i) titulos << paginas->tabText(i);
  EXPECT_EQ(titulos, (QStringList{"Datos Equipo", "Datos Técnicos", "Combustible", "Intervalos", "Notas"}));
  editor.show();  // every title in sight at the editor's own size: the bar does not scroll
  // If the last tab's right edge lies inside the bar, so do the ones before it.
  EXPECT_LE(paginas->tabBar()->tabRect(paginas->count() - 1).right(), paginas->tabBar()->width());
  auto* notas = editor.findChild<QPlainTextEdit*>("DbmNotas");
  int cerrado = 0;
  // Counts real closings: a refused Esc must not emit rejected.
  QObject::connect(&editor, &QDialog::rejected, [&cerrado] { ++cerrado; });
  EXPECT_FALSE(editor.BtnAceptar->isEnabled());
  notas->setPlainText("cambiar filtro");
  EXPECT_TRUE(editor.BtnAceptar->isEnabled());
  notas->setPlainText(QString());
  EXPECT_FALSE(editor.BtnAceptar->isEnabled());
  notas->setPlainText("cambiar filtro");
  respuestas.EnCola({1});                  // No: stay
  // Called through QDialog, where reject() is public; being virtual, it still runs the editor's
  // own handling, which is what asks the question.
  static_cast<QDialog&>(editor).reject();  // Esc
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].titulo, "Cerrar diálogo");
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "¿Desea cerrar el diálogo sin guardar los cambios?");
  EXPECT_EQ(cerrado, 0);
  notas->setPlainText(QString());
  static_cast<QDialog&>(editor).reject();  // Esc
  // Still one message: with the notes back to their opening text the second Esc closes without
  // asking.
  EXPECT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(cerrado, 1);
  EXPECT_EQ(Textos("Equipos1", "NOTAS", " Where Codigo = " + std::to_string(b_)),
            std::vector<std::string>{""});
}

// The machine catalogues are the vehicle catalogue screens, reached
// through the registry as the program registers them.
void RegistrarCatalogosVentanasEquipos() {
  catalogos::forms::RegistrarCatalogos(app::shell::Registro());
  // The registry is shared by the tests of one run, so the machine catalogues are added only if
  // kCatalogoEqui is not there yet.
  if (app::shell::Registro().BuscarVentana<TCatalogoEquiFirma>(kCatalogoEqui) == nullptr)
    vehicles::forms::RegistrarCatalogosEqui(app::shell::Registro());
}

// Follows the path of a catalogue button: the button opens the catalogue as a picker, the
// catalogue opens its own editor, and the row added there comes back as the choice in the machine
// editor. Brand first, then model, then a picker closed without adding anything.
TEST_F(VentanasEquiposTest, LosBotonesDeCatalogoDelEditorEligenComoSelectorLoAnadido) {
  RegistrarCatalogosVentanasEquipos();
  // With another brand ahead of it in the list, a picker that merely returned its first row would
  // give ATLAS and fail the test.
  Catalogo("MarcasEqui", "MARCA", "ATLAS");  // listed first
  common::TRespuestasSimuladas respuestas;
  TFormEdEquipos editor(ctx(), 0);
  // Captured by reference and changed between the two stages: it is both the text typed in the
  // catalogue editor and the sign of which field, MARCA or MODELO, to type it in.
  QString nuevo = "HIMOINSA";
  // One callback serves nested dialogs: Anadir() and AnadirModelo() open the catalogue editor
  // while the outer branch is still running, and that editor arrives here again at the third
  // branch.
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    if (auto* lista = dynamic_cast<vehicles::forms::TFormCatalogoVehi*>(&f)) {
      EXPECT_TRUE(estado().ModoTablaAuxiliar);
      EXPECT_EQ(lista->objectName(), "TFormMarcaEqui");
      EXPECT_TRUE(lista->BtnAnadir()->isEnabled());
      // As a picker the catalogue can add rows but not edit or delete them, even though the
      // fixture grants all the rights.
      EXPECT_FALSE(lista->BtnEditar()->isEnabled());
      EXPECT_FALSE(lista->BtnEliminar()->isEnabled());
      lista->Anadir();  // the catalogue editor below
      return int(QDialog::Accepted);
    }
    if (auto* pantalla = dynamic_cast<vehicles::forms::TFormModelos*>(&f)) {
      EXPECT_EQ(pantalla->windowTitle(), "Modelos de Equipos");
      pantalla->AnadirModelo();
      return int(QDialog::Accepted);
    }
    if (auto* ed = dynamic_cast<catalogos::forms::TFormEdCatalogo*>(&f)) {
      QLineEdit* edit = ed->Edit(nuevo == "HIMOINSA" ? "MARCA" : "MODELO");
      edit->setText(nuevo);
      // The edit is announced by hand, as setText alone does not emit textEdited.
      emit edit->textEdited(nuevo);
      ed->BtnAceptar()->click();
      return ed->result();
    }
    return int(QDialog::Rejected);
  });
  // A new machine's model and its button wait for a brand.
  EXPECT_FALSE(editor.CbModelo->isEnabled());
  EXPECT_FALSE(editor.findChild<QToolButton*>("BtnAuxModelos")->isEnabled());
  editor.findChild<QToolButton*>("BtnAuxMarca")->click();
  EXPECT_EQ(editor.CbMarca->currentText(), "HIMOINSA");
  // The picker mode is a flag in the shared state, so it must be off again after closing;
  // otherwise the next catalogue opened as a full list would behave as a picker.
  EXPECT_FALSE(estado().ModoTablaAuxiliar);
  ASSERT_TRUE(editor.CbModelo->isEnabled());
  ASSERT_TRUE(editor.findChild<QToolButton*>("BtnAuxModelos")->isEnabled());
  // A model added under the brand is chosen; the editor's model list has it.
  nuevo = "HYW-20";
  editor.findChild<QToolButton*>("BtnAuxModelos")->click();
  EXPECT_EQ(editor.CbModelo->currentText(), "HYW-20");
  // Looks at the data behind the controls, which is what gets saved, and not just at the combo's
  // text.
  EXPECT_EQ(editor.Ficha().Editor().Datos().Marca.Texto, "HIMOINSA");
  // The model must be stored under the brand chosen in the machine editor; that code is what ties
  // the two catalogues together.
  EXPECT_EQ(Contar("ModelosEqui", " Where Modelo = 'HYW-20' and CodMarca = " +
                                      Cod(editor.Ficha().Editor().Datos().Marca.Codigo)),
            1);
  // The Delete key in the brand list clears the brand and its model.
  QKeyEvent suprimir(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  // sendEvent delivers the key before returning, so the effects can be checked on the next lines.
  QCoreApplication::sendEvent(editor.CbMarca, &suprimir);
  EXPECT_EQ(editor.Ficha().Editor().Datos().Marca.Codigo, 0);
  EXPECT_EQ(editor.Ficha().Editor().Datos().Modelo.Codigo, 0);
  EXPECT_EQ(editor.CbMarca->currentText(), "");
  EXPECT_FALSE(editor.BtnAceptar->isEnabled());
  // Closed on the row it opened on: nothing is chosen.
  common::TModalesSimulados cerrar([](common::tFormBase&) { return int(QDialog::Accepted); });
  editor.findChild<QToolButton*>("BtnAuxEqui")->click();
  // The list was accepted without a new choice, so the type stays at 0, the value for none.
  EXPECT_EQ(editor.Ficha().Editor().Datos().Tipo.Codigo, 0);
  EXPECT_EQ(cerrar.Mostrados(), QStringList{"TFormTipoEquipo"});
}

// State 3 of the filter stands for two stored states together, in service and workshop. The dialog
// is opened twice with the same choice, accepted once and cancelled once, so that the difference
// comes from the button alone.
TEST_F(VentanasEquiposTest, ElFiltroAceptaEnServicioYTallerYCancelarNoCambiaNada) {
  TFormEquipos ventana(ctx(), Ini());
  ventana.Refrescar();
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    auto* filtro = dynamic_cast<TFormFiltroEquipos*>(&f);
    if (filtro == nullptr) return int(QDialog::Rejected);
    Elegir(filtro->findChild<QComboBox*>("CbEstadoEqui"), 3);
    // The dialog being shown is already counted, so a size of 1 means the first opening. The
    // second one makes the same choice and is then rejected.
    if (modales.Mostrados().size() == 1) {
      filtro->findChild<QPushButton*>("BtnAceptar")->click();
      return int(filtro->result());
    }
    return int(QDialog::Rejected);
  });
  ventana.Filtro();
  // A in state "0" and B in state "1" pass; C in state "2" is left out.
  EXPECT_EQ(ventana.GridEquipos->rowCount(), 2);
  EXPECT_EQ(estado().FiltroEquipos.Estado, 3);
  ventana.EliminarFiltro();
  ventana.Filtro();  // cancelled
  EXPECT_EQ(ventana.GridEquipos->rowCount(), 3);
  // -1 is the value for no state filter, as left by EliminarFiltro; a cancelled dialog that wrote
  // its choice would leave 3.
  EXPECT_EQ(estado().FiltroEquipos.Estado, -1);
}

TEST_F(VentanasEquiposTest, LosTrabajosSeAnadenPorSuEditorYEncadenanLasHoras) {
  // B starts with 250 hours, the figure the new work continues from, and goes into service so that
  // the page lists it.
  Cambiar("Equipos1", b_, {{"HORAS_TRABAJO", engine::TValue(250.0)}, {"ESTADO_EQUI", engine::TValue(std::string("0"))}});
  common::TRespuestasSimuladas respuestas;
  TFormTrabajosEqui ventana(ctx(), Ini());
  ventana.Refrescar();
  ASSERT_EQ(ventana.GridEqui->rowCount(), 2);  // in service: A and B
  ventana.GridEqui->setCurrentCell(1, 0);
  // The grid row and the machine code are tied here, since the stored hours are checked later by
  // code.
  ASSERT_EQ(ventana.Pagina().Equipos().Equipo(), b_);
  EXPECT_FALSE(ventana.findChild<QToolButton*>("AccionEditar")->isEnabled());
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    auto* editor = dynamic_cast<TFormEdTrabajosEqui*>(&f);
    if (editor == nullptr) return int(QDialog::Rejected);
    EXPECT_EQ(editor->windowTitle(), "Añadir Horas de Trabajo");
    // The earlier reading is not typed: it comes from the machine's stored hours.
    EXPECT_EQ(editor->findChild<QLineEdit*>("EditHorasAnt")->text(), "250,00");
    EXPECT_FALSE(editor->BtnAceptar->isEnabled());
    editor->EditHorasActual->setText("260");
    // Worked hours are the current reading less the earlier one: 260 - 250 = 10.
    EXPECT_EQ(editor->findChild<QLineEdit*>("EditHorasTrabajo")->text(), "10,00");
    editor->BtnAceptar->click();
    return int(editor->result());
  });
  ventana.Anadir();
  ASSERT_EQ(ventana.GridTrabajosEqui->rowCount(), 1);
  EXPECT_EQ(ventana.GridTrabajosEqui->item(0, 3)->text(), "10,00");
  // Saving the work moves the machine's own hours to the new reading, so the next work would start
  // from 260.
  EXPECT_DOUBLE_EQ(Num("Equipos1", b_, "HORAS_TRABAJO"), 260.0);
  EXPECT_EQ(ventana.findChild<QLabel*>("PnlInfo")->text(), " Matrícula: B,  Código: ,  Horas: 260,00");
  EXPECT_TRUE(ventana.findChild<QToolButton*>("AccionEditar")->isEnabled());

  // The hours report's dialog: Accept waits for the machines' choice.
  common::TModalesSimulados informe([&](common::tFormBase& f) {
    auto* dialogo = dynamic_cast<TFormListaHorasEqui*>(&f);
    if (dialogo == nullptr) return int(QDialog::Rejected);
    EXPECT_FALSE(dialogo->BtnAceptar->isEnabled());
    dialogo->RgEquiSele->setCurrentIndex(1);
    EXPECT_TRUE(dialogo->BtnAceptar->isEnabled());
    // A start date far after the work just added leaves the report with nothing to list, which
    // leads to the message checked below.
    common::PonerFechaEnEdit(dialogo->MeDel, QDate(2030, 1, 1));
    dialogo->BtnAceptar->click();  // nothing from 2030: said so, the dialog stays
    return int(QDialog::Rejected);
  });
  ventana.Imprimir();
  EXPECT_EQ(respuestas.Mostrados().back().texto, "No hay datos de trabajos de equipos para listar");

  // Deleting opens the editor on the work, read-only: No keeps it open and
  // the work; Sí deletes it.
  int vistas = 0;
  // A later double takes over the dialogs while it lives, so each stage of this test can bring its
  // own callback.
  common::TModalesSimulados borrar([&](common::tFormBase& f) {
    auto* editor = dynamic_cast<TFormEdTrabajosEqui*>(&f);
    if (editor == nullptr) return int(QDialog::Rejected);
    ++vistas;
    EXPECT_EQ(editor->windowTitle(), "Eliminar Trabajo,  B / ");
    EXPECT_FALSE(editor->findChild<QWidget*>("PnlDatos")->isEnabled());
    EXPECT_TRUE(editor->BtnAceptar->isEnabled());
    // One reply is queued per click. The first, No, must leave the work in the table and the
    // editor open, which is why the same button can be clicked again.
    respuestas.EnCola({1});
    editor->BtnAceptar->click();
    EXPECT_EQ(respuestas.Mostrados().back().texto, "¿Desea ELIMINAR el registro actual?");
    EXPECT_EQ(Contar("TrabajosEqui"), 1);
    respuestas.EnCola({0});
    editor->BtnAceptar->click();
    return int(editor->result());
  });
  ventana.Eliminar();
  // A single opening served both clicks.
  EXPECT_EQ(vistas, 1);
  EXPECT_EQ(Contar("TrabajosEqui"), 0);
  EXPECT_EQ(ventana.GridTrabajosEqui->rowCount(), 0);
}

// The window keeps a list of pending tasks per machine and can hand one over to a maintenance
// editor. The editor is a replaceable callback, so the test supplies its own and checks that the
// window keeps the rows it leaves and that deleting empties the list.
TEST_F(VentanasEquiposTest, PendientesMuestraLasTareasYGuardarUnMantenimientoDejaLoQueRehizo) {
  estado().Config.Horas_Equipos = 300;
  // B is in state "1"; with no state filter the machine cannot be missing for that reason.
  estado().FiltroEquipos.Estado = -1;
  const TIntervaloEqui i = EngraseCada250Horas();
  common::TRespuestasSimuladas respuestas;
  TFormManttoPdteEqui ventana(ctx());
  ventana.Refrescar();
  EXPECT_EQ(estado().PantallaEquiActual, 49);
  ASSERT_EQ(ventana.GridManttoPdteEqui->rowCount(), 1);
  ASSERT_EQ(ventana.GridTarMttoPdteEqui->rowCount(), 1);
  EXPECT_EQ(ventana.GridTarMttoPdteEqui->item(0, 1)->text(), "Faltan 250,00 Horas");
  // Without the maintenance editor the action is off.
  EXPECT_FALSE(ventana.findChild<QToolButton*>("AccionTareasPendientes")->isEnabled());
  // A double standing for the editor: saves a record and rebuilds the rows,
  // which still list the machine; the window keeps what it rebuilt.
  int llamadas = 0;
  // The callback gets the machine's code and returns true for a saved record. Until one is set the
  // action stays disabled, as checked just above.
  ventana.EditarMantenimiento = [&](int equipo) {
    ++llamadas;
    EXPECT_EQ(equipo, b_);
    Insertar("ManttoEquipos", {{"COD_EQUIPO", engine::TValue(equipo)}});
    AnadirIntervalo(ctx(), b_, i);  // the commit's next-due calls, for the same task
    return true;
  };
  // Refreshed after the callback is set, before the maintenance action is run.
  ventana.Refrescar();
  ventana.ActualizarMantenimiento();
  // Run once only: the machine still being listed afterwards must not start the editor again.
  EXPECT_EQ(llamadas, 1);
  EXPECT_EQ(ventana.GridManttoPdteEqui->rowCount(), 1);
  EXPECT_EQ(ventana.GridTarMttoPdteEqui->rowCount(), 1);

  respuestas.EnCola({0});
  ventana.Eliminar();
  EXPECT_EQ(ventana.GridManttoPdteEqui->rowCount(), 0);
  EXPECT_EQ(respuestas.Mostrados().back().texto, "Desea borrar el registro seleccionado?");
  // The pending list on screen is empty, but one next-due row is still stored.
  EXPECT_EQ(Contar("ProxManttoEqui"), 1);
}

// The main window's "Mantenimiento Pendiente de Equipos": with nothing
// pending it opens no window and only checks the notices again.
TEST_F(VentanasEquiposTest, PendientesSinNadaPendienteNoAbreVentanaYSoloRefrescaLosAvisos) {
  RegistrarEquipos(app::shell::Registro());
  // A whole program object is needed because the registered opening takes one. Its session names
  // are its own, while its folders lie under the fixture's, so it finds the machines and intervals
  // that the test stores through ctx().
  app::shell::TPrograma programa(
      app::shell::TNombresBases{"SesionPdteEqui", "SesionPdteEquiLocal", "MaestroPdteEqui", "MaestroPdteEquiLocal"});
  programa.Bases.UsarCarpetaPrincipal(carpeta_ + "/main");
  programa.Bases.UsarCarpetaLocal(carpeta_ + "/local1");
  programa.Bases.RegistrarPassword(std::string(schema::kDefaultTablePassword));
  // Clock and rights are copied so that dates and permissions match the fixture's.
  programa.Estado.Reloj = estado().Reloj;
  programa.Estado.Derechos = estado().Derechos;
  int refrescos = 0;
  // The counter takes the place of the function that checks the notices again, so each call made
  // by the opening can be counted.
  const app::shell::TEntornoModulos entorno{programa, nullptr, [&refrescos] { ++refrescos; }, {}, {}};
  const app::shell::TRegistroModulos::TAbrir* abrir =
      app::shell::Registro().BuscarAviso(app::shell::TAccionAviso::ManttoPdteEqui);
  // The pointer is dereferenced below, so an opening that was never registered must stop the test.
  ASSERT_NE(abrir, nullptr);
  common::TModalesSimulados modales([](common::tFormBase&) { return 0; });
  // True even though no window appears: the notice counts as attended to.
  EXPECT_TRUE((*abrir)(entorno));
  EXPECT_TRUE(modales.Mostrados().isEmpty());
  EXPECT_EQ(refrescos, 1);

  // A machine with a task due: the window opens, and the notices are checked
  // once it closes.
  estado().Config.Horas_Equipos = 300;
  EngraseCada250Horas();
  // Makes sure the task really is pending before the second opening; otherwise a missing window
  // could be blamed on the wrong part.
  ASSERT_GT(Contar("QManttoEqui"), 0);
  EXPECT_TRUE((*abrir)(entorno));
  EXPECT_EQ(modales.Mostrados(), QStringList{"FormManttoPdteEqui"});
  // Two in total: one from the opening with nothing pending and one after the window closed.
  EXPECT_EQ(refrescos, 2);
}

// An interval entered from one machine's window can be given to others. E1 and E2 share brand and
// model, E3 differs in both, so the chosen scope must reach the first two and leave the third
// alone.
TEST_F(VentanasEquiposTest, ElIntervaloSeAnadeALosDeLaMismaMarcaYModeloDesdeSuVentana) {
  const int tarea = Catalogo("TareasManttoEqui", "TAREA", "ENGRASE");
  const int e1 = Maquina("E1", "0", 1000.5, 1, "TOYOTA", 1, "8FBE");
  const int e2 = Maquina("E2", "0", 200, 1, "TOYOTA", 1, "8FBE");
  const int e3 = Maquina("E3", "0", 0, 2, "HIMOINSA", 2, "HYW");
  TFormIntervalosEqui ventana(ctx(), e1);
  ventana.Refrescar();
  EXPECT_EQ(ventana.GridIntervalosEqui->rowCount(), 0);
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    auto* editor = dynamic_cast<TFormEdIntervalosEqui*>(&f);
    if (editor == nullptr) return int(QDialog::Rejected);
    Elegir(editor->CbTarea, tarea);
    editor->EditMeses->setText("3");
    editor->EditHoras->setText("250");
    EXPECT_FALSE(editor->BtnAceptar->isEnabled());  // no scope yet
    editor->RgAplicar->setCurrentIndex(3);           // "Equipos de la misma Marca y Modelo"
    emit editor->RgAplicar->activated(3);
    EXPECT_TRUE(editor->BtnAceptar->isEnabled());
    editor->BtnAceptar->click();
    return int(editor->result());
  });
  ventana.Anadir();
  EXPECT_TRUE(ventana.Cambiado());
  // Two rows are stored, but the window belongs to E1 and lists only its own.
  ASSERT_EQ(ventana.GridIntervalosEqui->rowCount(), 1);
  EXPECT_EQ(ventana.GridIntervalosEqui->item(0, 0)->text(), "ENGRASE");
  for (int e : {e1, e2}) EXPECT_EQ(Contar("IntervalosEqui", " Where Cod_Equi = " + Cod(e)), 1);
  EXPECT_EQ(Contar("IntervalosEqui", " Where Cod_Equi = " + Cod(e3)), 0);
}

// The machine editor's "Intervalos" tab hosts the intervals list itself:
// an interval added there enables Accept; Cancel takes it away again,
// Accept keeps it with no staging letter. A machine being added has no
// intervals to add yet.
TEST_F(VentanasEquiposTest, ElEditorAnadeIntervalosEnSuPestanaYCancelarLosQuita) {
  const int tarea = Catalogo("TareasManttoEqui", "TAREA", "ENGRASE");
  {
    // Code 0 opens the editor for a machine that does not exist yet.
    TFormEdEquipos nuevo(ctx(), 0);
    auto* lista = nuevo.findChild<TFormIntervalosEqui*>("FormIntervalosEqui");
    ASSERT_NE(lista, nullptr);
    EXPECT_FALSE(lista->findChild<QToolButton*>("AccionAnadir")->isEnabled());
  }
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    auto* editor = dynamic_cast<TFormEdIntervalosEqui*>(&f);
    if (editor == nullptr) return int(QDialog::Rejected);
    Elegir(editor->CbTarea, tarea);
    editor->EditMeses->setText("3");
    editor->RgAplicar->setCurrentIndex(1);  // "Equipo selccionado"
    emit editor->RgAplicar->activated(1);
    editor->BtnAceptar->click();
    return int(editor->result());
  });
  common::TRespuestasSimuladas respuestas;
  // Cancelling goes first so that the accepting round starts from an empty table; the other way
  // round, the grid would already hold a row when the second round expects exactly one.
  for (const bool aceptar : {false, true}) {
    TFormEdEquipos editor(ctx(), b_);
    auto* paginas = editor.findChild<QTabWidget*>("PcEquipo");
    ASSERT_EQ(paginas->tabText(3), "Intervalos");
    auto* lista = paginas->widget(3)->findChild<TFormIntervalosEqui*>("FormIntervalosEqui");
    ASSERT_NE(lista, nullptr);
    // isVisibleTo() answers whether the button would appear once the list is shown, so it works
    // without opening the window. Inside the tab there is no window of its own to close.
    EXPECT_FALSE(lista->findChild<QToolButton*>("AccionCerrar")->isVisibleTo(lista));
    EXPECT_FALSE(editor.BtnAceptar->isEnabled());
    lista->Anadir();
    ASSERT_EQ(lista->GridIntervalosEqui->rowCount(), 1);
    EXPECT_EQ(lista->GridIntervalosEqui->item(0, 0)->text(), "ENGRASE");
    // The row is already in the table while the editor is open, marked "A"; that mark is what lets
    // Cancel find it and Accept confirm it.
    EXPECT_EQ(Textos("IntervalosEqui", "ACCION"), std::vector<std::string>{"A"});
    EXPECT_TRUE(editor.BtnAceptar->isEnabled());
    if (aceptar) {
      editor.BtnAceptar->click();
    } else {
      respuestas.EnCola({0});  // Sí, cancel the changes
      editor.findChild<QPushButton*>("BtnCancelar")->click();
    }
    EXPECT_EQ(Contar("IntervalosEqui"), aceptar ? 1 : 0);
    // The next-due row follows the interval: it exists only once the machine has been accepted.
    EXPECT_EQ(Contar("ProxManttoEqui"), aceptar ? 1 : 0);
  }
  EXPECT_EQ(Contar("IntervalosEqui", " Where Accion = 'A'"), 0);
}

// "Tareas" opens the task catalogue as a full list (not the picker);
// afterwards Editar needs a brand, a model and a task in the catalogues.
TEST_F(VentanasEquiposTest, TareasDeLosIntervalosAbreElCatalogoCompletoYEditarPideLosCatalogos) {
  RegistrarCatalogosVentanasEquipos();
  const int tarea = Catalogo("TareasManttoEqui", "TAREA", "ENGRASE");
  const int e1 = Maquina("E1", "0");
  // Written straight to the table, as the test needs an existing interval while there are still no
  // brands or models.
  Insertar("IntervalosEqui", {{"COD_EQUI", engine::TValue(e1)},
                              {"TAREA", engine::TValue(tarea)},
                              {"S_TAREA", engine::TValue(std::string("ENGRASE"))},
                              {"INTERVALOMESES", engine::TValue(3)}});
  TFormIntervalosEqui ventana(ctx(), e1);
  ventana.Refrescar();
  auto* editar = ventana.findChild<QToolButton*>("AccionEditar");
  auto* tareas = ventana.findChild<QToolButton*>("AccionTareasMantto");
  ASSERT_NE(tareas, nullptr);
  EXPECT_EQ(tareas->text(), "Tareas");
  EXPECT_EQ(tareas->toolTip(), "Tareas de mantenimiento");
  EXPECT_TRUE(editar->isEnabled());
  // Starts at true so that the false expected later can only come from the callback having run.
  bool picker = true;
  QString filas;
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    auto* lista = dynamic_cast<vehicles::forms::TFormCatalogoVehi*>(&f);
    if (lista == nullptr) return int(QDialog::Rejected);
    picker = estado().ModoTablaAuxiliar;
    EXPECT_TRUE(lista->BtnEditar()->isEnabled());
    EXPECT_TRUE(lista->BtnEliminar()->isEnabled());
    filas = lista->PnlNumReg()->text();
    return int(QDialog::Accepted);
  });
  tareas->click();
  ASSERT_EQ(modales.Mostrados().size(), 1);
  EXPECT_FALSE(picker);
  EXPECT_FALSE(estado().ModoTablaAuxiliar);
  // The catalogue's record count covers the one task stored.
  EXPECT_TRUE(filas.contains("1"));
  // No brand nor model yet: nothing to edit an interval with.
  EXPECT_FALSE(editar->isEnabled());
  EXPECT_FALSE(CatalogosIntervaloLlenos(ctx()));
  const int marca = Catalogo("MarcasEqui", "MARCA", "TOYOTA");
  Insertar("ModelosEqui", {{"MODELO", engine::TValue(std::string("8FBE"))}, {"CODMARCA", engine::TValue(marca)}});
  EXPECT_TRUE(CatalogosIntervaloLlenos(ctx()));
  // Filling the catalogues does not switch the button by itself; the test closes "Tareas" again,
  // after which the window must offer Editar.
  tareas->click();
  EXPECT_TRUE(editar->isEnabled());
  EXPECT_EQ(ventana.GridIntervalosEqui->rowCount(), 1);
}

// The title click sorts and is kept; the notes follow the row; Continuar
// adds and stays open for the next; the task button is the picker.
TEST_F(VentanasEquiposTest, LosIntervalosOrdenanPorTituloMuestranNotasYContinuarAnadeOtro) {
  RegistrarCatalogosVentanasEquipos();
  const int engrase = Catalogo("TareasManttoEqui", "TAREA", "ENGRASE");
  const int filtros = Catalogo("TareasManttoEqui", "TAREA", "FILTROS");
  const int aceite = Catalogo("TareasManttoEqui", "TAREA", "ACEITE");
  const int e1 = Maquina("E1", "0", 100);
  // Stores an interval of E1 directly, so that each test row can have its own months, hours and
  // notes without going through the editor.
  const auto intervalo = [&](int tarea, const char* texto, int meses, double horas, const char* notas) {
    Insertar("IntervalosEqui", {{"COD_EQUI", engine::TValue(e1)},
                                {"TAREA", engine::TValue(tarea)},
                                {"S_TAREA", engine::TValue(std::string(texto))},
                                {"INTERVALOMESES", engine::TValue(meses)},
                                {"INTERVALOHORAS", engine::TValue(horas)},
                                {"NOTAS", engine::TValue(std::string(notas))}});
  };
  // The two rows are stored in the opposite order to their hours, 500 and then 250, so sorting by
  // "Horas" visibly swaps them.
  intervalo(engrase, "ENGRASE", 3, 500, "con grasa de litio");
  intervalo(filtros, "FILTROS", 6, 250, "");
  const auto tareas_en_rejilla = [](const TFormIntervalosEqui& v) {
    QStringList t;
    for (int f = 0; f < v.GridIntervalosEqui->rowCount(); ++f) t << v.GridIntervalosEqui->item(f, 0)->text();
    return t;
  };
  {
    TFormIntervalosEqui ventana(ctx(), e1);
    ventana.Refrescar();
    EXPECT_EQ(tareas_en_rejilla(ventana), (QStringList{"ENGRASE", "FILTROS"}));
    EXPECT_EQ(ventana.GridIntervalosEqui->item(0, 1)->text(), "3,00");
    EXPECT_EQ(ventana.DbmNotas->toPlainText(), "con grasa de litio");
    ventana.OrdenarPorColumna(3);  // "Horas"
    EXPECT_EQ(tareas_en_rejilla(ventana), (QStringList{"FILTROS", "ENGRASE"}));
    EXPECT_EQ(ventana.GridIntervalosEqui->horizontalHeaderItem(3)->font().bold(), false);
    EXPECT_EQ(ventana.GridIntervalosEqui->horizontalHeaderItem(0)->font().bold(), true);
    ventana.GridIntervalosEqui->setCurrentCell(1, 0);
    // After sorting, ENGRASE is in row 1, so its notes must come from the row selected and not
    // from the position it had before.
    EXPECT_EQ(ventana.DbmNotas->toPlainText(), "con grasa de litio");
    ventana.GridIntervalosEqui->horizontalHeader()->moveSection(3, 0);  // "Horas" first, kept
  }
  // Read after the block has closed the first window, and the order is kept under the name of the
  // index, not as a column number.
  EXPECT_EQ(platform::TIniFile(estado().RutaConfigIni()).ReadString("IntervalosEqui", "OrdenIndice", {}), "Orden_Horas");

  TFormIntervalosEqui ventana(ctx(), e1);
  ventana.Refrescar();
  EXPECT_EQ(tareas_en_rejilla(ventana), (QStringList{"FILTROS", "ENGRASE"}));
  // logicalIndex(0) asks which column stands first on screen: 3, "Horas", as it was dragged. The
  // contents keep their own column numbers, so item(f, 0) is still the task.
  EXPECT_EQ(ventana.GridIntervalosEqui->horizontalHeader()->logicalIndex(0), 3);
  bool selector = false;
  int anadidos = 0;
  common::TRespuestasSimuladas respuestas;
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    if (dynamic_cast<vehicles::forms::TFormCatalogoVehi*>(&f) != nullptr) {
      selector = estado().ModoTablaAuxiliar;
      return int(QDialog::Rejected);
    }
    auto* editor = dynamic_cast<TFormEdIntervalosEqui*>(&f);
    if (editor == nullptr) return int(QDialog::Rejected);
    // A child is visible only if its window is, and the simulated modal may not show the editor;
    // the button is therefore checked only when the editor is on screen.
    EXPECT_TRUE(editor->BtnContinuar->isVisible() || !editor->isVisible());
    // Opens the task catalogue through the same callback, whose first branch notes the picker mode
    // and rejects it, so the task still has to be chosen here.
    editor->findChild<QToolButton*>("BtnBdAuxTareas")->click();
    Elegir(editor->CbTarea, aceite);
    editor->EditHoras->setText("1000");
    editor->RgAplicar->setCurrentIndex(1);  // "Equipo selccionado"
    emit editor->RgAplicar->activated(1);
    EXPECT_TRUE(editor->BtnContinuar->isEnabled());
    editor->BtnContinuar->click();
    ++anadidos;
    // Open again for the next: task and values cleared, the scope kept.
    EXPECT_EQ(editor->CbTarea->currentData().toInt(), 0);
    EXPECT_TRUE(editor->EditHoras->text().isEmpty());
    EXPECT_EQ(editor->RgAplicar->currentIndex(), 1);
    EXPECT_FALSE(editor->BtnAceptar->isEnabled());
    // Escape asks; No keeps the editor, Sí closes it.
    respuestas.EnCola({1, 0});
    int cerrado = 0;
    QObject::connect(editor, &QDialog::rejected, editor, [&cerrado] { ++cerrado; });
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(editor, &esc);
    EXPECT_EQ(cerrado, 0);
    QCoreApplication::sendEvent(editor, &esc);
    EXPECT_EQ(cerrado, 1);
    return int(QDialog::Rejected);
  });
  ventana.Anadir();
  EXPECT_TRUE(selector);
  EXPECT_EQ(anadidos, 1);
  ASSERT_EQ(respuestas.Mostrados().size(), 2u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "¿Desea cerrar el diálogo sin guardar los cambios?");
  // The editor ended rejected, yet the window counts as changed because Continuar had already
  // stored an interval.
  EXPECT_TRUE(ventana.Cambiado());
  // By hours: 250, 500 and the new 1000, so the added row keeps the saved order and comes last.
  EXPECT_EQ(tareas_en_rejilla(ventana), (QStringList{"FILTROS", "ENGRASE", "ACEITE"}));
  EXPECT_EQ(Contar("IntervalosEqui", " Where Cod_Equi = " + Cod(e1)), 3);
}

// The print dialog must not close when there is nothing to print, so the user can change the
// choice. The selected machine is out of service while the dialog's state is "En Servicio", which
// leaves the report empty.
TEST_F(VentanasEquiposTest, ImprimirElEquipoSeleccionadoDeBajaNoTieneDatosYElDialogoSigueAbierto) {
  common::TRespuestasSimuladas respuestas;
  TFormEquipos ventana(ctx(), Ini());
  ventana.Refrescar();
  // C is hidden by the starting filter, so it must be removed before row 2 can be selected.
  ventana.EliminarFiltro();
  ventana.GridEquipos->setCurrentCell(2, 0);  // C, "Baja"
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    // This dialog is recognised by its object name, and its controls are then found by name as
    // well.
    if (f.objectName() != "FormFiltroListaEquipos") return int(QDialog::Rejected);
    auto* aceptar = f.findChild<QPushButton*>("BtnAceptar");
    EXPECT_FALSE(aceptar->isEnabled());
    EXPECT_EQ(f.findChild<QComboBox*>("CbEstadoEqui")->currentText(), "En Servicio");
    // One of the three states, which cannot be removed.
    EXPECT_EQ(f.findChild<QComboBox*>("CbEstadoEqui")->count(), 3);
    EXPECT_FALSE(f.findChild<QToolButton*>("BtnQuitar1")->isEnabled());
    f.findChild<QComboBox*>("RgTipoListado")->setCurrentIndex(1);  // "Equipo seleccionado"
    EXPECT_TRUE(aceptar->isEnabled());
    aceptar->click();
    EXPECT_TRUE(f.isVisible() || f.result() == 0);  // still open: no result given
    return int(QDialog::Rejected);
  });
  ventana.Imprimir();
  ASSERT_EQ(modales.Mostrados(), QStringList{"FormFiltroListaEquipos"});
  // Exactly one message, given by the refused Accept; the rejection that ends the dialog adds
  // none.
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos para listar");
}

TEST_F(VentanasEquiposTest, ElHistoricoDeTrabajosBorraUnTrabajoYElEquipoArchivadoConTodo) {
  // The archive repeats the live machine's code in COD_EQUI, and the archived works point to it
  // from COD_EQUIPO. In HistoEquipos itself COD_EQUIPO is something else, the text code of the
  // machine.
  Insertar("HistoEquipos", {{"COD_EQUI", engine::TValue(b_)}, {"MATRI_EQUI", engine::TValue(std::string("B"))}});
  for (double h : {260.0, 300.0})
    Insertar("HistoTrabajosEqui", {{"COD_EQUIPO", engine::TValue(b_)}, {"HORAS_ACTUAL", engine::TValue(h)}});
  common::TRespuestasSimuladas respuestas;
  TFormHistoTrabajosEqui ventana(ctx(), Ini());
  ventana.Refrescar();
  EXPECT_EQ(estado().PantallaEquiActual, 80);
  ASSERT_EQ(ventana.GridHistoEqui->rowCount(), 1);
  ASSERT_EQ(ventana.GridHistoTrabajosEqui->rowCount(), 2);
  respuestas.EnCola({0});
  ventana.EliminarUno();
  EXPECT_EQ(ventana.GridHistoTrabajosEqui->rowCount(), 1);
  EXPECT_EQ(respuestas.Mostrados().back().texto, "¿Desea eliminar el registro seleccionado?");
  respuestas.EnCola({0});
  // Deleting the archived machine must take its remaining work along, or that work would be left
  // with no machine to list it under.
  ventana.EliminarEquipo();
  EXPECT_EQ(ventana.GridHistoEqui->rowCount(), 0);
  EXPECT_EQ(Contar("HistoTrabajosEqui"), 0);
  EXPECT_EQ(Contar("HistoEquipos"), 0);
  EXPECT_EQ(Contar("Equipos1", " Where Codigo = " + Cod(b_)), 1);  // the live machine stays
}

// The works history's archived machines: the five columns of the equipment
// histories, the hours as a number; a title click on the code sorts by it
// (its title plain), one on the hours sorts nothing.
TEST_F(VentanasEquiposTest, ElHistoricoDeTrabajosMuestraLosEquiposArchivadosEnCincoColumnas) {
  const int c = Maquina("C", "0");
  // Registration and code run in opposite directions, B-100 with Z-2 and C-200 with A-1, so
  // sorting by code changes the first row. The second machine has no vehicle, to cover the empty
  // cell.
  const std::tuple<int, const char*, const char*, double, const char*> archivados[] = {
      {b_, "B-100", "Z-2", 1250.0, "1234-BCD"}, {c, "C-200", "A-1", 80.5, ""}};
  for (const auto& [equipo, matricula, codigo, horas, vehiculo] : archivados)
    Insertar("HistoEquipos", {{"COD_EQUI", engine::TValue(equipo)},
                              {"MATRI_EQUI", engine::TValue(std::string(matricula))},
                              {"COD_EQUIPO", engine::TValue(std::string(codigo))},
                              {"S_TIPO_EQUI", engine::TValue(std::string("GRUPO"))},
                              {"HORAS_TRABAJO", engine::TValue(horas)},
                              {"S_MATRI_VEHI", engine::TValue(std::string(vehiculo))}});
  TFormHistoTrabajosEqui ventana(ctx(), Ini());
  ventana.Refrescar();
  QTableWidget& grid = *ventana.GridHistoEqui;
  // Returns a whole row as text. A cell without an item gives an empty string, so it can be
  // compared like the others.
  const auto fila = [&grid](int f) {
    QStringList textos;
    for (int col = 0; col < grid.columnCount(); ++col) textos << (grid.item(f, col) ? grid.item(f, col)->text() : "");
    return textos;
  };
  QStringList titulos;
  for (int col = 0; col < grid.columnCount(); ++col) titulos << grid.horizontalHeaderItem(col)->text();
  EXPECT_EQ(titulos,
            (QStringList{"Matrícula Equipo", "Código Equipo", "Equipo", "Horas Trabajo", "Matrícula Vehículo"}));
  ASSERT_EQ(grid.rowCount(), 2);
  // Hours are shown with a point for thousands and a comma for decimals: 1250 becomes "1.250,00".
  EXPECT_EQ(fila(0), (QStringList{"B-100", "Z-2", "GRUPO", "1.250,00", "1234-BCD"}));
  EXPECT_TRUE(grid.item(0, 3)->textAlignment() & Qt::AlignRight);

  emit grid.horizontalHeader()->sectionClicked(1);
  EXPECT_EQ(fila(0).value(0), "C-200");
  EXPECT_FALSE(grid.horizontalHeaderItem(1)->font().bold());
  EXPECT_TRUE(grid.horizontalHeaderItem(0)->font().bold());
  emit grid.horizontalHeader()->sectionClicked(3);
  // The click on the hours changes neither the rows nor the saved order, which is still the one by
  // code.
  EXPECT_EQ(fila(0).value(0), "C-200");
  EXPECT_EQ(platform::TIniFile(Ini()).ReadString(QStringLiteral("HistoTrabEqui"), QStringLiteral("IndiceEquipo"), {}), "Orden_Codigo");
}

TEST_F(VentanasEquiposTest, ElHistoricoDeTrabajosFiltraPorFechasYBorraLosDelEquipoHastaLaFechaDelDialogo) {
  Insertar("HistoEquipos", {{"COD_EQUI", engine::TValue(b_)}, {"MATRI_EQUI", engine::TValue(std::string("B"))}});
  // One work on each side of the dates used below: a limit on the 20th leaves the 5th and the
  // 15th, one on the 10th only the 5th.
  for (int dia : {5, 15, 25})
    Insertar("HistoTrabajosEqui", {{"COD_EQUIPO", engine::TValue(b_)}, {"FECHA_INI", Dia(2024, 1, dia)}});
  estado().Derechos.fEliminar = true;
  common::TRespuestasSimuladas respuestas;
  QDate hasta(2024, 1, 20);
  // Any dialog with a MeAl field gets the current value of hasta, which is captured by reference
  // so that the test can move the date later. Only the filter dialog is accepted; the print dialog
  // is rejected after being recorded.
  common::TModalesSimulados modales([&hasta](common::tFormBase& w) {
    if (auto* al = w.findChild<QLineEdit*>("MeAl")) common::PonerFechaEnEdit(al, hasta);
    return w.objectName() == "FormFiltroTrabajosEqui" ? int(QDialog::Accepted) : int(QDialog::Rejected);
  });
  TFormHistoTrabajosEqui ventana(ctx(), Ini());
  ventana.Refrescar();
  ASSERT_EQ(ventana.GridHistoTrabajosEqui->rowCount(), 3);
  EXPECT_FALSE(ventana.findChild<QToolButton*>("AccionBuscarSiguiente")->isEnabled());

  ventana.Filtro();
  EXPECT_EQ(ventana.GridHistoTrabajosEqui->rowCount(), 2);
  EXPECT_TRUE(ventana.findChild<QToolButton*>("AccionEliminaFiltroHistoTrabEqui")->isEnabled());
  // The grid's tooltip tells the user which dates are being applied.
  EXPECT_TRUE(ventana.GridHistoTrabajosEqui->toolTip().contains("20/01/2024"));
  ventana.EliminarFiltro();
  EXPECT_EQ(ventana.GridHistoTrabajosEqui->rowCount(), 3);
  EXPECT_FALSE(ventana.FiltroTrabajos().Activo());

  // The machine's works up to the 10th: only the first goes; the dialog's
  // date stays as the works filter.
  hasta = QDate(2024, 1, 10);
  respuestas.EnCola({0});
  ventana.EliminarEquiSele();
  // The works of the 15th and the 25th stay in the table, but the grid is empty because the limit
  // of the 10th goes on filtering it and the work of the 5th is gone.
  EXPECT_EQ(Contar("HistoTrabajosEqui"), 2);
  EXPECT_EQ(ventana.GridHistoTrabajosEqui->rowCount(), 0);
  EXPECT_EQ(ventana.FiltroTrabajos().Hasta, QDate(2024, 1, 10));

  // The print opens the hours dialog over the archive.
  ventana.Imprimir();
  EXPECT_EQ(modales.Mostrados().back(), QStringLiteral("FormListaHistoHorasEqui"));
}

// The archive's hours report dialog opens again on the dates it applies:
// what it shows is what prints.
TEST_F(VentanasEquiposTest, ElInformeDeHorasDelHistoricoVuelveConLasFechasQueAplica) {
  // The criteria are shared by every dialog of this kind, so they are cleared here and at the end
  // to keep other tests from affecting this one and the reverse.
  CriteriosHistoHorasEqui() = {};
  common::TRespuestasSimuladas respuestas;  // nothing archived: the message
  {
    TFormListaHorasEqui dialogo(ctx(), b_, nullptr, true);
    // An empty date field reads as an invalid QDate, which stands for no limit on that side.
    EXPECT_FALSE(common::FechaDeEdit(dialogo.MeDel).isValid());
    EXPECT_FALSE(dialogo.BtnAceptar->isEnabled());
    common::PonerFechaEnEdit(dialogo.MeDel, QDate(2024, 1, 1));
    dialogo.RgEquiSele->setCurrentIndex(2);
    ASSERT_TRUE(dialogo.BtnAceptar->isEnabled());
    dialogo.BtnAceptar->click();
  }
  EXPECT_EQ(respuestas.Mostrados().size(), 1u);
  // The dates are kept even though the report had nothing to list.
  EXPECT_EQ(CriteriosHistoHorasEqui().Desde, QDate(2024, 1, 1));
  TFormListaHorasEqui otra(ctx(), b_, nullptr, true);
  EXPECT_EQ(common::FechaDeEdit(otra.MeDel), QDate(2024, 1, 1));
  EXPECT_FALSE(common::FechaDeEdit(otra.MeAl).isValid());
  CriteriosHistoHorasEqui() = {};
}

// Two separate searches live in this window, one for machines and one for works. Finding a machine
// moves the machine grid and reloads its works; finding a work enables the search for the next
// one.
TEST_F(VentanasEquiposTest, ElHistoricoDeTrabajosBuscaEquiposYTrabajos) {
  const int c = Maquina("C", "0");
  for (const auto& [equipo, matricula] : {std::pair{b_, "B-100"}, {c, "C-200"}})
    Insertar("HistoEquipos", {{"COD_EQUI", engine::TValue(equipo)}, {"MATRI_EQUI", engine::TValue(std::string(matricula))}});
  for (const char* trabajo : {"Zanja", "Desbroce", "Zanja larga"})
    Insertar("HistoTrabajosEqui", {{"COD_EQUIPO", engine::TValue(c)}, {"TRABAJO", engine::TValue(std::string(trabajo))}});
  common::TFormBuscarTexto buscar;
  // The search dialog is reached through a global pointer. It points at a local object here, so it
  // must be set before the window searches and cleared before the test returns.
  common::FormBuscarTexto = &buscar;
  TFormHistoTrabajosEqui ventana(ctx(), Ini());
  ventana.Refrescar();
  ASSERT_EQ(ventana.GridHistoEqui->rowCount(), 2);
  // The census does not open it (a drop-down of the works page): it fits the smallest screen.
  EXPECT_LE(ventana.minimumSizeHint().width(), 1366);
  EXPECT_LE(ventana.minimumSizeHint().height(), 768);
  EXPECT_EQ(ventana.GridHistoTrabajosEqui->rowCount(), 0);  // B-100 first, no works
  EXPECT_FALSE(ventana.findChild<QToolButton*>("AccionBuscar")->isEnabled());
  // Makes a callback that types the given text and accepts. The cast to a reference throws if
  // another dialog turns up, so a wrong window cannot pass unnoticed.
  const auto escribir = [](const char* texto) {
    return [texto](common::tFormBase& w) {
      dynamic_cast<common::TFormBuscarTexto&>(w).EditTexto()->setText(texto);
      return int(QDialog::Accepted);
    };
  };
  {
    common::TModalesSimulados modales(escribir("C-2"));
    ventana.BuscarEquipo(false);
  }
  // Part of the registration is enough: "C-2" finds C-200, and the works grid then changes from
  // none to that machine's three.
  EXPECT_EQ(ventana.GridHistoEqui->currentRow(), 1);
  ASSERT_EQ(ventana.GridHistoTrabajosEqui->rowCount(), 3);
  EXPECT_TRUE(ventana.findChild<QToolButton*>("AccionBuscar")->isEnabled());
  {
    common::TModalesSimulados modales(escribir("zanja"));
    ventana.Buscar();
  }
  EXPECT_EQ(ventana.GridHistoTrabajosEqui->currentRow(), 0);
  EXPECT_TRUE(ventana.findChild<QToolButton*>("AccionBuscarSiguiente")->isEnabled());
  ventana.BuscarSiguiente();
  // The second match skips row 1, "Desbroce", and finds "Zanja larga", since the text may be only
  // part of the work.
  EXPECT_EQ(ventana.GridHistoTrabajosEqui->currentRow(), 2);
  common::FormBuscarTexto = nullptr;
}

TEST_F(VentanasEquiposTest, ElHistoricoDeTrabajosOrdenaPorTituloYGuardaOrdenYTamanos) {
  const int c = Maquina("C", "0");
  for (const auto& [equipo, matricula, codigo] : {std::tuple{b_, "B-100", "Z1"}, std::tuple{c, "C-200", "A1"}})
    Insertar("HistoEquipos", {{"COD_EQUI", engine::TValue(equipo)}, {"MATRI_EQUI", engine::TValue(matricula)},
                              {"COD_EQUIPO", engine::TValue(codigo)}});
  // Archived the later one first.
  for (const auto& [dia, trabajo] : {std::pair{20, "segundo"}, std::pair{5, "primero"}})
    Insertar("HistoTrabajosEqui", {{"COD_EQUIPO", engine::TValue(b_)},
                                   {"FECHA_INI", engine::TValue(calc::DiaMotor(QDate(2024, 1, dia)))},
                                   {"TRABAJO", engine::TValue(trabajo)}});
  // Written before the window is built, as the size is taken from the file on opening.
  platform::TIniFile(Ini()).WriteInteger("HistoTrabEqui", "FormAncho", 900);
  platform::TIniFile(Ini()).WriteInteger("HistoTrabEqui", "FormAlto", 640);
  {
    TFormHistoTrabajosEqui ventana(ctx(), Ini());
    ventana.Refrescar();
    EXPECT_EQ(ventana.width(), 900);
    EXPECT_EQ(ventana.height(), 640);
    ASSERT_EQ(ventana.GridHistoEqui->rowCount(), 2);
    EXPECT_EQ(ventana.GridHistoEqui->item(0, 0)->text(), "B-100");
    ASSERT_EQ(ventana.GridHistoTrabajosEqui->rowCount(), 2);
    EXPECT_EQ(ventana.GridHistoTrabajosEqui->item(0, 0)->text(), "20/01/2024");  // as archived
    // The works arrive as archived, the 20th before the 5th; sorting by date must turn them round.
    emit ventana.GridHistoTrabajosEqui->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(ventana.GridHistoTrabajosEqui->item(0, 0)->text(), "05/01/2024");
    EXPECT_FALSE(ventana.GridHistoTrabajosEqui->horizontalHeaderItem(0)->font().bold());
    EXPECT_TRUE(ventana.GridHistoTrabajosEqui->horizontalHeaderItem(1)->font().bold());
    // By registration B-100 comes first; by code A1 precedes Z1, so C-200 takes the first row.
    emit ventana.GridHistoEqui->horizontalHeader()->sectionClicked(1);  // by code
    EXPECT_EQ(ventana.GridHistoEqui->item(0, 0)->text(), "C-200");
    // The works' pop-up offers the deletions and the report.
    QStringList entradas;
    for (QAction* a : ventana.GridHistoTrabajosEqui->actions()) entradas << a->text();
    EXPECT_EQ(entradas, (QStringList{"Registro seleccionado", "Registros del Equipo Seleccionado",
                                     "Todos los registros", "Imprimir"}));
  }
  const platform::TIniFile ini(Ini());
  EXPECT_EQ(ini.ReadString("HistoTrabEqui", "IndiceTrab", {}), "Orden_Fecha");
  EXPECT_EQ(ini.ReadString("HistoTrabEqui", "OrdenIndiceEmpre", {}), "Matri_Fecha");
  EXPECT_EQ(ini.ReadString("HistoTrabEqui", "IndiceEquipo", {}), "Orden_Codigo");
  // The next opening keeps both orders.
  TFormHistoTrabajosEqui otra(ctx(), Ini());
  otra.Refrescar();
  EXPECT_EQ(otra.GridHistoEqui->item(0, 0)->text(), "C-200");
  // With the order by code kept, B-100 is now in row 1, and it has to be selected to see its
  // works.
  otra.GridHistoEqui->setCurrentCell(1, 0);
  ASSERT_EQ(otra.GridHistoTrabajosEqui->rowCount(), 2);
  EXPECT_EQ(otra.GridHistoTrabajosEqui->item(0, 0)->text(), "05/01/2024");
}

// The same commands are offered from the grids' pop-up menus. Editing with no works is guarded
// twice: the action is disabled, and the method itself warns if called all the same.
TEST_F(VentanasEquiposTest, ElMenuDeLosTrabajosOfreceSusAccionesYEditarSinTrabajosAvisa) {
  common::TRespuestasSimuladas respuestas;
  TFormTrabajosEqui pagina(ctx(), Ini());
  pagina.Refrescar();
  QStringList entradas;
  for (QAction* a : pagina.GridTrabajosEqui->actions()) entradas << a->text();
  EXPECT_EQ(entradas, (QStringList{"Añadir", "Editar", "Eliminar", "Pasar Datos al Histórico", "Ver Histórico"}));
  // The machines' pop-up: the register's commands.
  QStringList equipos;
  // Separators are actions too, with no command behind them, so they are left out.
  for (QAction* a : pagina.GridEqui->actions())
    if (!a->isSeparator()) equipos << a->objectName();
  for (const char* nombre : {"AccionAnadeEquipo", "AccionEditaEquipo", "AccionEliminaEquipo", "AccionBuscarEquipo",
                             "AccionBuscarSiguienteEqui", "AccionFiltroEqui", "AccionEliminarFiltroEqui"})
    EXPECT_TRUE(equipos.contains(nombre)) << nombre;
  auto* pasar = pagina.findChild<QAction*>("AccionPasarDatosHisto");
  ASSERT_NE(pasar->menu(), nullptr);
  EXPECT_EQ(pasar->menu()->actions().size(), 2);
  auto* editar = pagina.findChild<QAction*>("AccionEditarTrabajo");
  EXPECT_FALSE(editar->isEnabled());  // no works
  EXPECT_FALSE(pagina.findChild<QAction*>("AccionVerHistorico")->isEnabled());
  // QAction ignores trigger() while disabled, so no message may appear; the direct call below gets
  // past that and reaches the method's own check.
  editar->trigger();  // disabled: nothing happens
  EXPECT_TRUE(respuestas.Mostrados().empty());
  pagina.Editar();
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "La base de datos de Trabajos está vacía.");
}

// The works page's machines offer their column chooser after the
// register's commands, on the machines' designed page; the choice is kept
// and the page opened again shows it.
TEST_F(VentanasEquiposTest, LasMaquinasDeLosTrabajosOcultanColumnasYLaPaginaLasRecuerda) {
  common::TRespuestasSimuladas respuestas;
  TFormTrabajosEqui pagina(ctx(), Ini());
  pagina.Refrescar();
  QStringList entradas;
  for (QAction* a : pagina.GridEqui->actions())
    if (!a->isSeparator()) entradas << a->objectName();
  ASSERT_FALSE(entradas.isEmpty());
  EXPECT_EQ(entradas.back(), "AccionOcultarColumnasEqui");
  auto* elegir = pagina.GridEqui->findChild<QAction*>("AccionOcultarColumnasEqui");
  ASSERT_NE(elegir, nullptr);
  EXPECT_EQ(elegir->text(), "Ocultar/Visualizar Columnas");
  // A title the page's grid shares with the machines' designed page.
  const int horas = 3;  // "Horas Trabajo"
  QString grupo;
  {
    common::TModalesSimulados modales([&](common::tFormBase& w) {
      auto* c = dynamic_cast<app::gridconfig::TFormConfiguracionGrid*>(&w);
      EXPECT_NE(c, nullptr) << w.objectName().toStdString();
      if (c == nullptr) return int(QDialog::Rejected);
      grupo = c->findChild<QGroupBox*>()->title();
      QCheckBox* casilla = c->Casilla(QStringLiteral("Horas Trabajo"));
      EXPECT_NE(casilla, nullptr);
      // A click toggles the box, so starting from a visible column it hides it.
      if (casilla != nullptr) casilla->click();
      c->findChild<QPushButton*>("BtnAceptar")->click();
      return c->result();
    });
    elegir->trigger();
  }
  EXPECT_EQ(grupo, " Equipos  ");
  EXPECT_TRUE(pagina.GridEqui->isColumnHidden(horas));
  // Both grids have a column with this title, so the choice must be applied to the machines' grid
  // alone.
  EXPECT_FALSE(pagina.GridTrabajosEqui->isColumnHidden(horas));  // the works' own "Horas Trabajo"
  TFormTrabajosEqui otra(ctx(), Ini());
  otra.Refrescar();
  // A second page on the same Config.ini must hide the same column and leave the others in place.
  EXPECT_TRUE(otra.GridEqui->isColumnHidden(horas));
  EXPECT_FALSE(otra.GridEqui->isColumnHidden(0));
  EXPECT_TRUE(respuestas.Mostrados().empty());
}

// Each box of the machines' designed page reaches its own column of the
// works page's machines: the grid's titles are the other machine grids'.
TEST_F(VentanasEquiposTest, CadaCasillaDeLasMaquinasDeLosTrabajosOcultaSuColumna) {
  common::TRespuestasSimuladas respuestas;
  const QStringList titulos = {"Matrícula Equipo", "Código Equipo", "Equipo", "Horas Trabajo", "Matrícula Vehículo"};
  // Captured by reference: the loop sets it before each trigger and the callback toggles the box
  // with that title.
  QString titulo;  // the box the chooser ticks or clears
  common::TModalesSimulados modales([&](common::tFormBase& w) {
    auto* c = dynamic_cast<app::gridconfig::TFormConfiguracionGrid*>(&w);
    if (c == nullptr) return int(QDialog::Rejected);
    QCheckBox* casilla = c->Casilla(titulo);
    EXPECT_NE(casilla, nullptr) << titulo.toStdString();
    if (casilla != nullptr) casilla->click();
    c->findChild<QPushButton*>("BtnAceptar")->click();
    return c->result();
  });
  TFormTrabajosEqui pagina(ctx(), Ini());
  pagina.Refrescar();
  // The titles double as column numbers in the loops below, so both counts must agree.
  ASSERT_EQ(pagina.GridEqui->columnCount(), titulos.size());
  QAction* elegir = pagina.GridEqui->findChild<QAction*>("AccionOcultarColumnasEqui");
  for (int columna = 0; columna < titulos.size(); ++columna) {
    titulo = titulos[columna];
    EXPECT_EQ(pagina.GridEqui->horizontalHeaderItem(columna)->text(), titulo);
    // Each round hides one column and then shows it again, so it starts with all five visible. For
    // column 3 the inner loop expects false, false, false, true, false; a box tied to the wrong
    // column fails at once.
    elegir->trigger();  // hidden
    for (int i = 0; i < titulos.size(); ++i) {
      EXPECT_EQ(pagina.GridEqui->isColumnHidden(i), i == columna) << titulo.toStdString() << " / " << i;
    }
    elegir->trigger();  // shown again
    EXPECT_FALSE(pagina.GridEqui->isColumnHidden(columna)) << titulo.toStdString();
  }
  EXPECT_TRUE(respuestas.Mostrados().empty());
}

TEST_F(VentanasEquiposTest, ElFiltroDelHistoricoGuardaEnSuSeccionSinElCuartoEstado) {
  auto filtro = TFormFiltroEquipos::Historico(ctx(), Ini());
  auto* estado = filtro->findChild<QComboBox*>("CbEstadoEqui");
  // findData gives -1 for a missing code: the combined state 3 offered by the register's filter is
  // not offered for the history.
  EXPECT_EQ(estado->findData(3), -1);
  Elegir(estado, 2);
  filtro->Aceptar();
  EXPECT_EQ(LeerFiltroHistoEquipos(Ini()).Estado, 2);
  // The two filters share the file but not the section: the history reads back 2 while the
  // register still has its starting value of 0.
  EXPECT_EQ(app::shell::LeerFiltroEquipos(Ini()).Estado, 0);  // the register's filter untouched
}

}  // namespace
}  // namespace equipos::testing
