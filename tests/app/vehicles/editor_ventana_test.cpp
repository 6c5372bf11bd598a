// The vehicle editor window, offscreen: a vehicle added through the opener
// with the combos and edits, and one edited with a line tab's window.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "app/catalogues/forms/registro_catalogos.h"
#include "app/shell/registro_modulos.h"
#include "app/catalogues/forms/form_catalogo.h"
#include "app/vehicles/forms/form_catalogo_vehi.h"
#include "app/vehicles/forms/form_combus_vehi.h"
#include "app/vehicles/forms/form_dotacion.h"
#include "app/vehicles/forms/form_dotacion_linea.h"
#include "app/vehicles/forms/form_ed_vehiculo.h"
#include "app/vehicles/forms/form_ed_vehiculo_pestanas.h"
#include "app/vehicles/forms/form_modelos.h"
#include "app/vehicles/forms/form_repu_matri.h"
#include "platform/desktop.h"
#include "platform/grid/db_grid.h"
#include "common/form_base.h"
#include "common/mensajes.h"
#include "platform/browse_directory.h"
#include "tests/app/vehicles/editor_fixture.h"

namespace vehicles::testing {
namespace {

using common::TModalesSimulados;
using common::TRespuestasSimuladas;

// The companies' list is the catalogues' window, reached through the
// registry.
class VentanaEditorVehiculoTest : public EditorVehiculoTest {
 protected:
  void SetUp() override {
    EditorVehiculoTest::SetUp();
    catalogos::forms::RegistrarCatalogos(app::shell::Registro());
  }
};

// Qt's setText() does not emit textEdited, and it clears the modified mark. Both are supplied by
// hand so that the window takes the text as typed by the user; setModified() has to come after
// setText() or it would be lost.
void Teclear(QLineEdit* edit, const QString& texto) {
  edit->setText(texto);
  edit->setModified(true);
  emit edit->textEdited(texto);
}

// setCurrentIndex() does not emit activated, the signal for a choice made by the user, so it is
// emitted here. A text that is not listed stops this helper only: the calling test goes on with
// its next line.
void Elegir(QComboBox* combo, const QString& texto) {
  const int i = combo->findText(texto);
  ASSERT_GE(i, 0) << texto.toStdString();
  combo->setCurrentIndex(i);
  emit combo->activated(i);
}

TEST_F(VentanaEditorVehiculoTest, AddAVehicleThroughTheOpener) {
  TRespuestasSimuladas respuestas;
  // The opener waits on a modal window; this function is called in its place, does the user's work
  // and gives the dialog's result back. Windows of another type are rejected.
  TModalesSimulados modales([&](common::tFormBase& ventana) {
    auto* ed = dynamic_cast<TFormEdVehiculo*>(&ventana);
    if (ed == nullptr) return int(QDialog::Rejected);
    EXPECT_EQ(ed->windowTitle(), "Añadir Datos Vehículo");
    EXPECT_EQ(ed->Pestanas()->count(), 9);
    EXPECT_FALSE(ed->BtnAceptar()->isEnabled());
    // No companies in use: no company combo.
    EXPECT_FALSE(ed->Combo(TCatalogoVehiculo::Empresa)->isVisibleTo(ed));
    Teclear(ed->Edit("Matricula"), "5678-xyz");
    Elegir(ed->Combo(TCatalogoVehiculo::Tipo), "CAMION");
    Elegir(ed->Combo(TCatalogoVehiculo::Marca), "IVECO");
    // IVECO's only model is chosen at once.
    EXPECT_EQ(ed->Combo(TCatalogoVehiculo::Modelo)->currentText(), "DAILY");
    EXPECT_TRUE(ed->BtnAceptar()->isEnabled());
    // The Delete key empties the type.
    QTest::keyClick(ed->Combo(TCatalogoVehiculo::Tipo), Qt::Key_Delete);
    EXPECT_EQ(ed->Combo(TCatalogoVehiculo::Tipo)->currentIndex(), -1);
    EXPECT_FALSE(ed->BtnAceptar()->isEnabled());
    Elegir(ed->Combo(TCatalogoVehiculo::Tipo), "CAMION");
    Teclear(ed->Edit("KmTotales"), "1500");
    Teclear(ed->Edit("FechaAlta"), "01/02/2026");
    EXPECT_TRUE(ed->Edit("FechaBaja")->isEnabled());
    // This is the test's today, so the state goes from 0 to 4, as checked in the stored row.
    Teclear(ed->Edit("FechaBaja"), "16/03/2026");
    ed->BtnAceptar()->click();
    return ed->result();
  });
  // Mode 1 adds, with 0 because there is no vehicle yet; mode 2 takes the code of the vehicle to
  // edit.
  const TResultadoEditorVehiculo r = AbrirEditorVehiculo(ctx(), 1, 0, nullptr);
  ASSERT_TRUE(r.aceptado);
  EXPECT_EQ(r.km_actuales, 1500);
  const std::string w = "Where Codigo = " + std::to_string(r.codigo);
  EXPECT_EQ(Textos("Matriculas", "MATRICULA", w), std::vector<std::string>{"5678-XYZ"});
  EXPECT_EQ(Textos("Matriculas", "S_MODELO", w), std::vector<std::string>{"DAILY"});
  EXPECT_EQ(Textos("Matriculas", "ESTADO_VEHI", w), std::vector<std::string>{"4"});
  // The window is recorded under the name TFormEdMatricula, and it must be the only modal shown.
  EXPECT_EQ(modales.Mostrados(), QStringList{"TFormEdMatricula"});
}

TEST_F(VentanaEditorVehiculoTest, EditAVehicleWithALineTabWindow) {
  const int v = Vehiculo("1234-BCD");
  int creadas = 0;
  // Registers what builds the Conductores tab. The function holds references to this test's
  // locals, so it must be taken out again before they go, which the empty registration after the
  // opener does.
  RegistrarPestanaVehiculo("Conductores", [&](QWidget* padre, const TPestanaVehiculo& p) {
    ++creadas;
    EXPECT_EQ(p.etapas.Vehiculo(), v);
    auto* ventana = new QLabel(QStringLiteral("conductores"), padre);
    // The tab's window stages a line and tells the editor.
    const int linea = Insertar("ConductorVehi", {{"MATRICULA", v}, {"COD_CONDUCTOR", 1}, {"ACCION", "A"}});
    p.etapas.AnotarLinea("ConductorVehi", linea, calc::TAccionLinea::Anadir);
    // This call is how the tab's window tells the editor, which then works out Accept again.
    p.cambio();
    return ventana;
  });
  TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 0; });
  TModalesSimulados modales([&](common::tFormBase& ventana) {
    auto* ed = dynamic_cast<TFormEdVehiculo*>(&ventana);
    if (ed == nullptr) return int(QDialog::Rejected);
    EXPECT_EQ(ed->windowTitle(), "Editar Datos Vehículo");
    EXPECT_EQ(ed->Edit("Matricula")->text(), "1234-BCD");
    EXPECT_EQ(ed->Combo(TCatalogoVehiculo::Modelo)->currentText(), "FH16");
    EXPECT_FALSE(ed->BtnAceptar()->isEnabled());
    Teclear(ed->Edit("Codigo"), "u-9");
    EXPECT_TRUE(ed->BtnAceptar()->isEnabled());
    // Back to the stored empty value, so Accept goes off. When it is on again further down, the
    // staged line is the reason.
    Teclear(ed->Edit("Codigo"), "");
    EXPECT_FALSE(ed->BtnAceptar()->isEnabled());
    ed->Pestanas()->setCurrentIndex(4);
    EXPECT_NE(ed->VentanaPestana("Conductores"), nullptr);
    // The other line tabs hold the module's own windows.
    for (int i : {2, 5, 6}) {
      ed->Pestanas()->setCurrentIndex(i);
      QWidget* lista = ed->VentanaPestana(ed->Pestanas()->tabText(i));
      EXPECT_TRUE(lista != nullptr && lista->isVisibleTo(ed)) << ed->Pestanas()->tabText(i).toStdString();
    }
    EXPECT_TRUE(ed->BtnAceptar()->isEnabled());
    ed->BtnCancelar()->click();
    return ed->result();
  });
  const TResultadoEditorVehiculo r = AbrirEditorVehiculo(ctx(), 2, v, nullptr);
  RegistrarPestanaVehiculo("Conductores", {});
  EXPECT_FALSE(r.aceptado);
  // One window for the tab: asking for it and moving to other tabs did not build a second.
  EXPECT_EQ(creadas, 1);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "¿Desea cancelar las modificaciones realizadas?");
  // The line was already in the table when it was staged, so Cancel had to remove it.
  EXPECT_EQ(Contar("ConductorVehi"), 0);
}

TEST_F(VentanaEditorVehiculoTest, PicturesAndDocumentsThroughTheirChoosers) {
  const int v = Vehiculo("1234-BCD");
  QString elegido;
  // Takes the place of the file chooser until it is reset after the opener. It returns the current
  // value of elegido, so each step sets that first; empty means that the user cancelled.
  FijarElegirFicheroVehiculo([&](const QString&, const QString&, const QString&) { return elegido; });
  TRespuestasSimuladas respuestas;
  platform::TBrowseDirectoryAnswers carpetas([](platform::TdfsBrowseDirectoryDlg& d) {
    EXPECT_EQ(d.Caption, "Carpeta de documentos");
    d.Selection = "/datos/documentos/1234";
    return true;
  });
  TModalesSimulados modales([&](common::tFormBase& ventana) {
    auto* ed = dynamic_cast<TFormEdVehiculo*>(&ventana);
    if (ed == nullptr) return int(QDialog::Rejected);
    // An empty slot says how to fill it; one without a file stays empty.
    EXPECT_EQ(ed->Imagen(4)->text(), "Doble CLICK para añadir Imagen");
    EXPECT_TRUE(ed->Imagen(0)->text().isEmpty());
    // A cancelled chooser changes nothing.
    ed->ElegirImagen(4);
    EXPECT_FALSE(ed->BtnAceptar()->isEnabled());
    // A name over 60 characters is refused, not cut.
    elegido = "/fotos/" + QString(61, 'n');
    ed->ElegirImagen(4);
    // The message comes from the refused name of 61 characters; the cancelled chooser before it
    // showed none.
    EXPECT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_FALSE(ed->BtnAceptar()->isEnabled());
    elegido = "/fotos/lateral.jpg";
    ed->ElegirImagen(4);
    EXPECT_TRUE(ed->BtnAceptar()->isEnabled());
    // The file is not there to enlarge.
    ed->AmpliarImagen(4);
    // The path was accepted without the file being there; its absence shows when enlarging.
    EXPECT_EQ(respuestas.Mostrados().back().texto, "No encuentro el fichero");
    elegido = "/docs/itv.pdf";
    ed->ElegirDocumento();
    EXPECT_EQ(ed->Edit("Anverso")->text(), "/docs/itv.pdf");
    ed->ElegirCarpeta();
    EXPECT_EQ(ed->Edit("CarpetaDoc")->text(), "/datos/documentos/1234");
    ed->BtnAceptar()->click();
    return ed->result();
  });
  EXPECT_TRUE(AbrirEditorVehiculo(ctx(), 2, v, nullptr).aceptado);
  // Takes the function out before elegido, which it refers to, goes out of scope.
  FijarElegirFicheroVehiculo({});
  const std::string w = "Where Codigo = " + std::to_string(v);
  EXPECT_EQ(Textos("Matriculas", "RUTA_FOTO_ESTADO_4", w), std::vector<std::string>{"/fotos/"});
  EXPECT_EQ(Textos("Matriculas", "NOM_FOTO_ESTADO_4", w), std::vector<std::string>{"lateral.jpg"});
  EXPECT_EQ(Textos("Matriculas", "ANVERSO", w), std::vector<std::string>{"/docs/itv.pdf"});
  EXPECT_EQ(Textos("Matriculas", "CARPETA_DOC", w), std::vector<std::string>{"/datos/documentos/1234"});
}

// The editor opened in add mode; `probar` runs on its window (shown as a
// modal answered by the test), which is then cancelled.
template <class F>
void ConEditorNuevo(calc::CalcContext& ctx, F probar) {
  // Answer 0 lets Cancel go through when the test has left changes.
  TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 0; });
  // Shows that the window did open. Without it a test whose checks never ran would pass.
  bool visto = false;
  TModalesSimulados modales([&](common::tFormBase& ventana) {
    auto* ed = dynamic_cast<TFormEdVehiculo*>(&ventana);
    if (ed == nullptr) return int(QDialog::Rejected);
    visto = true;
    // An ASSERT that fails inside probar leaves only probar, so the window is still cancelled and
    // the opener returns.
    probar(*ed);
    ed->BtnCancelar()->click();
    return ed->result();
  });
  AbrirEditorVehiculo(ctx, 1, 0, nullptr);
  EXPECT_TRUE(visto);
}

TEST_F(VentanaEditorVehiculoTest, CatalogueButtonsOpenTheListsAsPickersAndTakeTheRowChosen) {
  estado().Config.Empre_Activa = true;
  const int furgon = Insertar("TipoVehi", {{"TIPO_VEHI", "FURGON"}});
  Insertar("Empresas", {{"EMPRESA", "NORTE"}});
  const int sur = Insertar("Empresas", {{"EMPRESA", "SUR"}});
  // What the list window the test answers does: its grid's row moved to
  // `codigo` (0: left where it opened, on the first row), a row added by
  // another workstation.
  struct Caso {
    const char* boton;
    TCatalogoVehiculo catalogo;
    int codigo;
    const char* esperado;  // the combo's text afterwards
  };
  ConEditorNuevo(ctx(), [&](TFormEdVehiculo& ed) {
    // The cases run in this order on one window. BtnMarcas leaves IVECO and DAILY chosen, and the
    // models list is then expected to open on DAILY. The location case moves nothing, and although
    // the table has a row by then, added during the first case, the combo stays empty.
    const std::vector<Caso> casos = {
        {"BtnTipos", TCatalogoVehiculo::Tipo, furgon, "FURGON"},
        {"BtnLocalizaciones", TCatalogoVehiculo::Localizacion, 0, ""},
        {"BtnEmpresas", TCatalogoVehiculo::Empresa, sur, "SUR"},
        // IVECO's only model comes with it.
        {"BtnMarcas", TCatalogoVehiculo::Marca, iveco_, "IVECO"},
        // A model of another make brings its make.
        {"BtnModelos", TCatalogoVehiculo::Modelo, fh_, "FH16"},
    };
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.boton);
      bool auxiliar = false;
      QString ventana;
      // Declared inside the loop, so it answers the list window in place of the editor's own
      // function and is gone after each case.
      TModalesSimulados lista([&](common::tFormBase& v) {
        // Sampled while the list is open; the mode must be on here and off again once the click
        // returns.
        auxiliar = estado().ModoTablaAuxiliar;
        ventana = v.metaObject()->className();
        engine::TDataSet* tabla = nullptr;
        // The buttons lead to three classes of window. Each branch finds the data set under the
        // grid, and the steps after them are common.
        if (auto* l = dynamic_cast<forms::TFormCatalogoVehi*>(&v)) {
          EXPECT_FALSE(l->BtnEditar()->isEnabled());
          tabla = l->Grid()->DataSource()->DataSet();
        } else if (auto* e = dynamic_cast<catalogos::forms::TFormCatalogo*>(&v)) {
          EXPECT_FALSE(e->BtnEditar()->isEnabled());
          tabla = e->Grid()->DataSource()->DataSet();
        } else if (auto* m = dynamic_cast<forms::TFormModelos*>(&v)) {
          EXPECT_EQ(m->GridModelos()->DataSource()->DataSet()->FieldByName("CODIGO").AsInteger(), daily_);
          // FH16 belongs to VOLVO and the list opened on an IVECO model, so the make is moved
          // first to let the models grid reach it.
          m->GridMarcas()->DataSource()->DataSet()->Locate("CODIGO", volvo_);
          tabla = m->GridModelos()->DataSource()->DataSet();
        }
        EXPECT_NE(tabla, nullptr);
        if (tabla != nullptr && c.codigo > 0) {
          EXPECT_TRUE(tabla->Locate("CODIGO", c.codigo));
        }
        // Written to the locations whichever list is open, with the button's name to make it
        // distinct. It must appear in the location combo afterwards, so that combo is read again
        // after every list, not just after its own.
        Insertar("LocaVehi", {{"LOCALIZACION", std::string("NAVE ") + c.boton}});
        // The window is closed as rejected and the row is still taken: the choice lies in where
        // the grid was left, not in the dialog's result.
        return int(QDialog::Rejected);
      });
      auto* boton = ed.findChild<QPushButton*>(QString::fromUtf8(c.boton));
      ASSERT_NE(boton, nullptr);
      EXPECT_EQ(boton->toolTip().left(26), "Base de datos Auxiliar de ");
      boton->click();
      EXPECT_TRUE(auxiliar) << ventana.toStdString();
      EXPECT_FALSE(estado().ModoTablaAuxiliar);
      EXPECT_EQ(ed.Combo(c.catalogo)->currentText(), QString::fromUtf8(c.esperado));
      // The combos list what was added meanwhile.
      EXPECT_GE(ed.Combo(TCatalogoVehiculo::Localizacion)->findText(QStringLiteral("NAVE ") + c.boton), 0);
    }
    EXPECT_EQ(ed.Combo(TCatalogoVehiculo::Marca)->currentText(), "VOLVO");
    EXPECT_EQ(ed.Editor().Datos().marca.codigo, volvo_);
    EXPECT_EQ(ed.Editor().Datos().modelo.codigo, fh_);
    EXPECT_EQ(ed.Editor().Datos().localizacion.codigo, 0);
    // Plate, type, make and model: Accept is enabled.
    Teclear(ed.Edit("Matricula"), "9999-ZZZ");
    EXPECT_TRUE(ed.BtnAceptar()->isEnabled());
  });
}

TEST_F(VentanaEditorVehiculoTest, LineTabsFillAsTheyOpenAndTellTheEditorOfEachChange) {
  const int v = Vehiculo("1234-BCD");
  Insertar("CombusVehi", {{"MATRICULA", v}, {"ORDEN_COMBUS", 1}, {"COMBUSTIBLE", "GASOIL"}});
  Insertar("CombusVehi", {{"MATRICULA", v}, {"ORDEN_COMBUS", 2}, {"COMBUSTIBLE", "ADBLUE"}});
  Insertar("RepuMatri", {{"MATRICULA", v}, {"ARTICULO", "FILTRO"}});
  TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 0; });
  TModalesSimulados modales([&](common::tFormBase& ventana) {
    // The handler serves two windows, one inside the other: the vehicle editor, and the tool-line
    // editor that its Dotación tab opens while the first is still running.
    if (auto* linea = dynamic_cast<TFormEdDotacion*>(&ventana)) {
      // The tab's tool-line editor, over the vehicle editor's lines.
      linea->Herramienta()->setText("GATO");
      linea->Cantidad()->setText("1");
      linea->Aceptar();
      return linea->result();
    }
    auto* ed = dynamic_cast<TFormEdVehiculo*>(&ventana);
    if (ed == nullptr) return int(QDialog::Rejected);
    // Not on screen (a modal answered here, as a scripted run's picture
    // takes it): the tab's grid is filled all the same.
    ed->Pestanas()->setCurrentIndex(2);
    auto* combus = dynamic_cast<TFormCombusVehi*>(ed->VentanaPestana("Combustible"));
    // EXPECT and an if rather than ASSERT, which can be used only in functions returning void;
    // this one returns the dialog's result.
    EXPECT_NE(combus, nullptr);
    if (combus != nullptr) {
      EXPECT_EQ(combus->Grid()->rowCount(), 2);
    }
    // Parts: a deletion re-runs the Accept rule at once.
    EXPECT_FALSE(ed->BtnAceptar()->isEnabled());
    ed->Pestanas()->setCurrentIndex(6);
    auto* repuestos = dynamic_cast<TFormRepuMatri*>(ed->VentanaPestana("Repuestos"));
    EXPECT_NE(repuestos, nullptr);
    if (repuestos != nullptr) {
      EXPECT_EQ(repuestos->Grid()->rowCount(), 1);
      // EliminarSeleccionado() works on the selected row, so one is made current first.
      repuestos->Grid()->setCurrentCell(0, 0);
      repuestos->EliminarSeleccionado();
      EXPECT_EQ(repuestos->Grid()->rowCount(), 0);
    }
    // The vehicle's own fields are untouched, so the deleted part is what enables Accept.
    EXPECT_TRUE(ed->BtnAceptar()->isEnabled());
    // Tools: the module's window opens its tool-line editor on the lines
    // the vehicle editor stages.
    ed->Pestanas()->setCurrentIndex(5);
    auto* dotacion = dynamic_cast<TFormDotacion*>(ed->VentanaPestana("Dotación"));
    EXPECT_NE(dotacion, nullptr);
    if (dotacion != nullptr) {
      EXPECT_TRUE(dotacion->Boton("Añadir")->isEnabled());
      dotacion->Anadir();
      EXPECT_EQ(dotacion->Grid()->rowCount(), 1);
    }
    // The staged line is noted in the local work table, marked A for added, which is what lets
    // Cancel take it back.
    EXPECT_EQ(Contar("AuxDotacion", "Where Accion = 'A'", calc::TBase::Local), 1);
    ed->BtnCancelar()->click();
    return ed->result();
  });
  EXPECT_FALSE(AbrirEditorVehiculo(ctx(), 2, v, nullptr).aceptado);
  // Cancel put everything back.
  EXPECT_EQ(Contar("Dotacion"), 0);
  EXPECT_EQ(Contar("RepuMatri", De(v)), 1);
}

TEST_F(VentanaEditorVehiculoTest, ThePictureSitsCentredAndThePopupActsOnTheSlotLastPointedAt) {
  QTemporaryDir carpeta;
  const QString tres = carpeta.filePath("tres.jpg");
  // Only the file's existence matters. Opening it for writing creates it empty, and the temporary
  // closes it at the end of the statement.
  QFile(tres).open(QIODevice::WriteOnly);
  // Slot 3 has a real file and slot 7 a path that leads nowhere, so the popup's effect tells which
  // of them it acted on.
  const int v = Vehiculo("1234-BCD", {{"RUTA_FOTO_ESTADO_3", (carpeta.path() + "/").toStdString()},
                                      {"NOM_FOTO_ESTADO_3", "tres.jpg"},
                                      {"RUTA_FOTO_ESTADO_7", "/no/existe/"},
                                      {"NOM_FOTO_ESTADO_7", "siete.jpg"}});
  platform::TRecordingLauncher lanzador;
  // Takes the desktop's place for the rest of the test: launches are recorded in lanzador, where
  // they can be counted.
  platform::TScopedDesktopLauncher en_uso(lanzador);
  TRespuestasSimuladas respuestas;
  TModalesSimulados modales([&](common::tFormBase& ventana) {
    auto* ed = dynamic_cast<TFormEdVehiculo*>(&ventana);
    if (ed == nullptr) return int(QDialog::Rejected);
    // Centred whenever its panel is resized (half less half, rounded).
    QWidget* panel = ed->PanelImagen();
    for (const QSize& tamano : {QSize(301, 250), QSize(260, 201)}) {
      panel->resize(tamano);
      QResizeEvent cambio(tamano, QSize());
      // Qt puts off the resize event of a widget that is not on screen, so it is sent by hand.
      QCoreApplication::sendEvent(panel, &cambio);
      // For 301 x 250 this gives 31 and 35 (30.5 rounds up); for 260 x 201, 10 and 11.
      const TPosicionFoto p = PosicionCentrada(tamano.width(), tamano.height(), 240, 180);
      EXPECT_EQ(ed->Imagen(0)->pos(), QPoint(p.izquierda, p.arriba));
    }
    EXPECT_EQ(panel->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(ed->Imagen(0)->cursor().shape(), Qt::PointingHandCursor);
    // The pointer over slot 7, then over slot 3: the popup acts on 3.
    for (int slot : {7, 3}) {
      QEvent entra(QEvent::Enter);
      QCoreApplication::sendEvent(ed->Imagen(slot), &entra);
    }
    EXPECT_EQ(ed->ImagenSeleccionada(), 3);
    ed->MenuImagenes()->actions().at(0)->trigger();  // "Ampliar Imágen"
    // No message and one launch: slot 3's file was found. Had the popup still pointed at slot 7,
    // the opposite would be seen.
    EXPECT_TRUE(respuestas.Mostrados().empty());
    EXPECT_EQ(lanzador.launched.size(), 1u);
    QEvent entra(QEvent::Enter);
    QCoreApplication::sendEvent(ed->Imagen(7), &entra);
    ed->MenuImagenes()->actions().at(0)->trigger();
    EXPECT_EQ(respuestas.Mostrados().size(), 1u);
    ed->MenuImagenes()->actions().at(1)->trigger();  // "Eliminar Imágen" of 7
    EXPECT_TRUE(ed->BtnAceptar()->isEnabled());
    ed->BtnAceptar()->click();
    return ed->result();
  });
  EXPECT_TRUE(AbrirEditorVehiculo(ctx(), 2, v, nullptr).aceptado);
  const std::string w = "Where Codigo = " + std::to_string(v);
  EXPECT_EQ(Textos("Matriculas", "NOM_FOTO_ESTADO_7", w), std::vector<std::string>{""});
  // Removing a picture clears the name and keeps the folder; slot 3 is untouched.
  EXPECT_EQ(Textos("Matriculas", "RUTA_FOTO_ESTADO_7", w), std::vector<std::string>{"/no/existe/"});
  EXPECT_EQ(Textos("Matriculas", "NOM_FOTO_ESTADO_3", w), std::vector<std::string>{"tres.jpg"});
}

}  // namespace
}  // namespace vehicles::testing
