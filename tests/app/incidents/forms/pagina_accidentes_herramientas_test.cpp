// The accidents page's tools, offscreen: the text search over the page's
// accidents and its repeat, the pictures opened with their program (from
// the drop-down and by a double click) or refused when their file is
// gone, and the grid's column order kept for the next opening.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableWidget>
#include <QToolButton>
#include <utility>
#include <vector>

#include "app/incidents/forms/form_accidentes.h"
#include "common/buscar_texto.h"
#include "common/form_base.h"
#include "platform/desktop.h"
#include "tests/app/incidents/incidencias_fixture.h"

namespace incidencias::testing {
namespace {

// Drives the accidents page offscreen as a user would, over accidents inserted straight into the
// table. Dialogs, messages and program launches are answered or recorded by test doubles, so
// nothing waits for input and no program starts. Each test inserts its rows before building the
// page, then reads the outcome from the grid, the toolbar buttons, the recorder or the page's
// current accident. The settings file lies in the test's folder, which lets two pages opened in
// turn share what the first one saved.
class HerramientasAccidentesTest : public IncidenciasTest {
 protected:
  QString Ini() const { return QString::fromStdString(carpeta_) + "/Config.ini"; }
  // Writes the row without the editor, so the picture paths are stored as given, even when no such
  // file exists. Omitted pictures are stored as empty strings. The returned value is what the page
  // later reports as its current accident.
  int Accidente(const QDate& fecha, const std::string& factura, const QString& imagen1 = {},
                const QString& imagen2 = {}) {
    return Insertar("Accidentes", {{"MATRICULA", v_}, {"FECHA", calc::DiaMotor(fecha)}, {"FACTURA", factura},
                                   {"IMAGEN1", imagen1.toStdString()}, {"IMAGEN2", imagen2.toStdString()}});
  }
};

TEST_F(HerramientasAccidentesTest, SearchFindsTheAccidentAndRepeatsAfterIt) {
  common::TRespuestasSimuladas respuestas;
  Accidente(QDate(2025, 1, 2), "F-100");
  const int segundo = Accidente(QDate(2025, 1, 3), "G-200");
  const int tercero = Accidente(QDate(2025, 1, 4), "F-300");
  // The page receives a function rather than a vehicle code, and asks it for the vehicle whose
  // accidents it lists.
  TFormAccidentes pagina(ctx(), Ini(), [this] { return v_; });
  pagina.show();
  ASSERT_EQ(pagina.Grid()->rowCount(), 3);
  // There is nothing to repeat until a first search has been made; the button is expected on
  // further down, after the searches.
  EXPECT_FALSE(pagina.findChild<QToolButton*>("AccionBuscarSiguienteAcci")->isEnabled());
  EXPECT_TRUE(pagina.findChild<QToolButton*>("AccionBuscarAcci")->isEnabled());
  {
    // The handler runs in place of the modal dialog, and its return value is the dialog's result.
    // The title is checked before the static_cast, which itself does not verify that the form is
    // the search one.
    common::TModalesSimulados modales([](common::tFormBase& v) -> int {
      EXPECT_EQ(v.windowTitle(), "Buscar en accidentes");
      static_cast<common::TFormBuscarTexto&>(v).EditTexto()->setText("G-2");
      return QDialog::Accepted;
    });
    pagina.BuscarPrimero();
  }
  // "G-2" is just the start of "G-200": a partial text is enough to find the second accident.
  EXPECT_EQ(pagina.Grid()->currentRow(), 1);
  EXPECT_EQ(pagina.Pagina().Actual(), segundo);
  {
    common::TModalesSimulados modales([](common::tFormBase& v) -> int {
      static_cast<common::TFormBuscarTexto&>(v).EditTexto()->setText("F-");
      return QDialog::Accepted;
    });
    // The current row is 1 when this search begins. Continuing from there would reach F-300 in row
    // 2, so landing on row 0 proves that a first search starts from the top.
    pagina.BuscarPrimero();
  }
  EXPECT_EQ(pagina.Grid()->currentRow(), 0);
  ASSERT_TRUE(pagina.findChild<QToolButton*>("AccionBuscarSiguienteAcci")->isEnabled());
  // Repeats "F-" without opening the dialog. It goes on after row 0, passes over G-200 in row 1
  // and stops at F-300 in row 2.
  pagina.BuscarSiguiente();
  EXPECT_EQ(pagina.Grid()->currentRow(), 2);
  EXPECT_EQ(pagina.Pagina().Actual(), tercero);
  EXPECT_TRUE(respuestas.Mostrados().empty());
}

TEST_F(HerramientasAccidentesTest, PicturesOpenWithTheirProgramOrAreRefusedWhenGone) {
  common::TRespuestasSimuladas respuestas;
  // Declared before the scoped launcher that refers to it, so it is destroyed after it. It keeps
  // the URLs it is asked to open, which the checks below read.
  platform::TRecordingLauncher lanzador;
  platform::TScopedDesktopLauncher con_lanzador(lanzador);
  const QString golpe = Fichero("puesto1/Imagenes/golpe.jpg");
  // Just a path: unlike golpe, no file is created for it, which is how a deleted picture is
  // reproduced.
  const QString borrada = QString::fromStdString(carpeta_) + "/puesto1/Imagenes/borrada.jpg";
  Accidente(QDate(2025, 1, 2), "F-1", golpe, borrada);
  TFormAccidentes pagina(ctx(), Ini(), [this] { return v_; });
  pagina.show();
  EXPECT_TRUE(pagina.findChild<QToolButton*>("BtnAmpliarImagen")->isEnabled());
  pagina.AmpliarImagen(0);
  ASSERT_EQ(lanzador.launched.size(), 1u);
  EXPECT_EQ(lanzador.launched[0].toLocalFile(), golpe);
  // The index counts from 0, so 1 is IMAGEN2. The launch count must stay at 1 while one message
  // appears: the missing file is refused before the launcher is reached.
  pagina.AmpliarImagen(1);
  EXPECT_EQ(lanzador.launched.size(), 1u);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No encuentro el fichero");
  // A double click on the first picture opens its own file.
  auto* imagen = pagina.findChild<QLabel*>("Imagen1");
  // The event carries both the local point and its global equivalent, as a real click would.
  // sendEvent delivers it synchronously, so the launch can be checked on the next line without
  // running the event loop.
  QMouseEvent doble(QEvent::MouseButtonDblClick, QPointF(5, 5), imagen->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(imagen, &doble);
  ASSERT_EQ(lanzador.launched.size(), 2u);
  EXPECT_EQ(lanzador.launched[1].toLocalFile(), golpe);
}

TEST_F(HerramientasAccidentesTest, ColumnOrderIsKeptForTheNextOpening) {
  Accidente(QDate(2025, 1, 2), "F-1");
  {
    // The inner scope destroys this page before the next is built, so the second one can know the
    // order only from what was saved.
    TFormAccidentes pagina(ctx(), Ini(), [this] { return v_; });
    pagina.show();
    pagina.Grid()->horizontalHeader()->moveSection(6, 0);  // "Taller" first
  }
  TFormAccidentes pagina(ctx(), Ini(), [this] { return v_; });
  pagina.show();
  // The header keeps visual positions apart from logical columns, and horizontalHeaderItem takes a
  // logical one, hence logicalIndex. Moving section 6 to the front pushes the rest right, so
  // "Fecha" goes from position 0 to 1.
  const QHeaderView* cabecera = pagina.Grid()->horizontalHeader();
  EXPECT_EQ(pagina.Grid()->horizontalHeaderItem(cabecera->logicalIndex(0))->text(), "Taller");
  EXPECT_EQ(pagina.Grid()->horizontalHeaderItem(cabecera->logicalIndex(1))->text(), "Fecha");
}


// The grid's pop-up menu: the toolbar's actions in the page's order, each
// following its button as the page enables it; its search entry runs the
// search.
// Each toolbar button's hint tells what it does.
TEST_F(HerramientasAccidentesTest, ToolbarButtonsTellWhatTheyDo) {
  TFormAccidentes pagina(ctx(), Ini(), [this] { return v_; });
  for (const auto& [boton, pista] : std::vector<std::pair<const char*, const char*>>{
           {"AccionAnadir", "Añadir Registro"},
           {"AccionEditar", "Editar Registro"},
           {"AccionEliminar", "Eliminar Registro"},
           {"AccionEliminarFiltroAcci", "Eliminar filtro"},
           {"AccionPasarDatosHistoAcci", "Pasar Datos al Histórico"},
           {"AccionHistoAccidentes", "Ver histórico de accidentes"},
           {"AccionDocEscaneadoA", "Ver documento anexo"},
           {"BtnAmpliarImagen", "Ampliar imágenes"},
           {"AccionBuscarSiguienteAcci", "Repetir busqueda"},
           {"AccionPasaDatosExcel", "Pasar Datos a Excel"}}) {
    // The assertion ends the test at a missing button, before the pointer is used, and the
    // streamed name tells which one it was.
    auto* b = pagina.findChild<QToolButton*>(boton);
    ASSERT_NE(b, nullptr) << boton;
    EXPECT_EQ(b->toolTip(), QString::fromUtf8(pista)) << boton;
  }
}

TEST_F(HerramientasAccidentesTest, GridMenuFollowsTheToolbar) {
  common::TRespuestasSimuladas respuestas;
  Accidente(QDate(2025, 1, 2), "F-100");
  TFormAccidentes pagina(ctx(), Ini(), [this] { return v_; });
  pagina.show();
  QStringList textos;
  for (QAction* a : pagina.Grid()->actions()) {
    // Separators are actions too, with no text of interest, so they are left out; the remaining
    // entries are compared as a whole list, order included.
    if (!a->isSeparator()) textos << a->text();
  }
  EXPECT_EQ(textos, (QStringList{"Añadir", "Editar", "Eliminar", "Filtro", "Eliminar filtro", "Histórico de accidentes",
                                  "Ver documento escaneado", "Ampliar Imagen 1", "Ampliar Imagen 2", "Ampliar Imagen 3",
                                  "Ampliar Imagen 4", "Buscar", "Buscar Siguiente", "Ocultar / Visualizar Columnas"}))
      << textos.join('|').toStdString();
  // Menu entries are children of the grid, named "Pm" followed by the name of the toolbar button
  // they follow.
  const auto entrada = [&](const char* nombre) { return pagina.Grid()->findChild<QAction*>(nombre); };
  ASSERT_NE(entrada("PmAccionEditar"), nullptr);
  auto* editar = pagina.findChild<QToolButton*>("AccionEditar");
  EXPECT_TRUE(editar->isEnabled());
  EXPECT_TRUE(entrada("PmAccionEditar")->isEnabled());
  // No filter yet: its removal is off in both places.
  EXPECT_FALSE(entrada("PmAccionEliminarFiltroAcci")->isEnabled());
  // The button is changed directly, with no refresh of the page, so the entry has to follow the
  // button's own state.
  editar->setEnabled(false);
  EXPECT_FALSE(entrada("PmAccionEditar")->isEnabled());
  // Enabled again before being hidden, so that the visibility check does not rest on the disabled
  // state.
  editar->setEnabled(true);
  editar->hide();
  EXPECT_FALSE(entrada("PmAccionEditar")->isVisible());
  common::TModalesSimulados modales([](common::tFormBase& v) -> int {
    static_cast<common::TFormBuscarTexto&>(v).EditTexto()->setText("F-1");
    return QDialog::Accepted;
  });
  // Triggering the entry returns once the simulated dialog has been answered, so the count of
  // dialogs shown can be read at once.
  entrada("PmAccionBuscarAcci")->trigger();
  EXPECT_EQ(modales.Mostrados().size(), 1);
}
}  // namespace
}  // namespace incidencias::testing
