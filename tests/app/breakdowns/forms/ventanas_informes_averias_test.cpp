// The breakdowns page's new windows offscreen: the list-report dialog
// previews the chosen form and stays open, the page's filter dialog, the
// work orders and the history page with its filter, print and return.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QPushButton>
#include <QTableWidget>

#include "app/shell/registro_modulos.h"
#include "app/warehouse/ventanas_almacen.h"
#include "app/breakdowns/forms/form_averias.h"
#include "app/breakdowns/forms/form_ed_averias.h"
#include "app/warehouse/forms/catalogos_almacen.h"
#include "app/breakdowns/forms/form_histo_averias.h"
#include "app/breakdowns/forms/form_informes_averias.h"
#include "app/breakdowns/historico_averias.h"
#include "common/form_base.h"
#include "tests/app/breakdowns/averias_fixture.h"

namespace averias::testing {
namespace {

// Replaces the breakdowns' preview function, so that a print leaves its title and page count here
// instead of opening a window.
class VentanasInformesAveriasTest : public AveriasTest {
 protected:
  void SetUp() override {
    AveriasTest::SetUp();
    // Kept to be put back, because the preview function is shared by the whole program and
    // outlives the test.
    previsto_ = PrevisualizarAverias();
    // The lambda holds this, so it must not stay installed once the fixture is gone; TearDown
    // removes it.
    PrevisualizarAverias() = [this](const platform::report::PreparedReport& r, const QString& titulo) {
      vistas_ << titulo;
      paginas_.push_back(r.PageCount());
    };
  }
  void TearDown() override {
    PrevisualizarAverias() = previsto_;
    AveriasTest::TearDown();
  }
  QString Ini() const { return QString::fromStdString(carpeta_) + "/Config.ini"; }
  // Chooses as a user would: activated is emitted by hand because setCurrentIndex does not emit
  // it.
  static void Elegir(QComboBox* combo, int indice) {
    combo->setCurrentIndex(indice);
    emit combo->activated(indice);
  }
  // The example already closed, with its code returned. The simulated answers end with the
  // function, so the test can install its own afterwards.
  int CerradaEjemplo() {
    const int b = Ejemplo();
    common::TRespuestasSimuladas respuestas;
    // EXPECT and not ASSERT, because a fatal check cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(Cerrar(b, QDate(2026, 3, 4)));
    return b;
  }

  TPrevisualizarAverias previsto_;
  // Titles and page counts grow together, one entry for each preview, in the order of printing.
  QStringList vistas_;
  std::vector<int> paginas_;
};

TEST_F(VentanasInformesAveriasTest, ListDialogPreviewsAndStaysOpenAndPageFilterApplies) {
  CerradaEjemplo();
  TFormAverias pagina(ctx(), Ini(), [this] { return v_; });
  pagina.show();
  common::TRespuestasSimuladas respuestas;
  // One handler serves both windows and tells them apart by object name, which also decides the
  // cast. The int return type is written out because the branches return an enum and an int.
  common::TModalesSimulados modales([&](common::tFormBase& ventana) -> int {
    if (ventana.objectName() == "FormFiltroListaAverias") {
      auto& d = static_cast<TFormFiltroListaAverias&>(ventana);
      EXPECT_FALSE(d.BtnAceptar->isEnabled());
      d.Opciones->button(1)->click();  // "Todos los Vehículos"
      EXPECT_TRUE(d.BtnAceptar->isEnabled());
      d.BtnAceptar->click();  // state: none chosen -> every breakdown
      Elegir(d.CbEstadoAver, 0);  // "En Taller": none
      d.BtnAceptar->click();
      Elegir(d.CbEstadoAver, 2);
      d.RgOrden->button(2)->click();  // "Taller"
      d.BtnAceptar->click();
      return QDialog::Rejected;
    }
    auto& f = static_cast<TFormFiltroAveriasVehi&>(ventana);
    EXPECT_EQ(f.objectName(), "FormFiltroAveriasVehi");
    Elegir(f.CbEstadoAver, 1);  // "Reparadas"
    f.BtnAceptar->click();
    return f.result();
  });
  pagina.ImprimirTodas();
  // Three accepts in the dialog: all states previews, "En Taller" finds nothing and gives the one
  // message, all states again by workshop previews. That makes two previews, and the dialog stayed
  // open through them.
  EXPECT_EQ(vistas_, (QStringList{"Listado de Averías", "Listado de Averías"}));
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No existen datos para confeccionar informe");
  pagina.Filtro();
  EXPECT_EQ(modales.Mostrados(), (QStringList{"FormFiltroListaAverias", "FormFiltroAveriasVehi"}));
  // The page now holds the state chosen in the filter window, 1, and its grid shows the closed
  // breakdown.
  EXPECT_EQ(pagina.Pagina().Filtro().Estado, 1);
  EXPECT_EQ(pagina.Grid()->rowCount(), 1);  // the closed breakdown
  // Prints of the selected breakdown.
  pagina.ImprimirSeleccionada();
  pagina.ParteTaller1();
  pagina.ParteTaller2();
  // mid(2) skips the dialog's two previews checked above.
  EXPECT_EQ(vistas_.mid(2), (QStringList{"Listado de Averías", "Parte de avería", "Parte de avería"}));
  for (int n : paginas_) EXPECT_GE(n, 1);
}

TEST_F(VentanasInformesAveriasTest, HistoryPageShowsFiltersPrintsAndReturns) {
  const int b = CerradaEjemplo();
  kit::TCriteriosHisto todos;
  todos.Seleccion = 1;
  PasarAveriasHistorico(ctx(), 0, todos);
  // Nothing may remain in the live table, so that the 1 counted at the end can only come from the
  // return.
  ASSERT_EQ(Contar("Averias"), 0);
  TFormAverias pagina(ctx(), Ini(), [this] { return v_; });
  pagina.show();
  common::TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 0; });  // Sí
  // Counts the openings of the filter window: the first is cancelled and the second accepted.
  int filtros = 0;
  common::TModalesSimulados modales([&](common::tFormBase& ventana) -> int {
    const QString nombre = ventana.objectName();
    // The history window opens others from inside this branch, and each one enters the same
    // handler again. Mostrados therefore lists them in the order of opening, with the history
    // first.
    if (nombre == "FormHistoAverias") {
      auto& h = static_cast<TFormHistoAverias&>(ventana);
      EXPECT_EQ(estado().PantallaActual, kPaginaHistoAverias);
      EXPECT_EQ(h.GridHistoMatri()->rowCount(), 1);
      EXPECT_EQ(h.GridHistoAverias()->rowCount(), 1);
      EXPECT_EQ(h.findChild<QListWidget*>("GridGrupoAver")->count(), 1);
      EXPECT_EQ(h.findChild<QLabel*>("LblImporteTotal")->text(),
                QString::fromUtf8("Total Averías: 749,98  "));
      h.Filtro();     // cancelled: as it was
      h.ImprimeUno();  // accepted filter: the vehicle's report
      // Prints the selected breakdown without asking for a filter; it is the second of the two
      // previews expected below.
      h.AveriaSeleccionada();
      h.VisualizarDatos();
      h.VolverABdOriginal();
      // The only breakdown went back to the live table, so the history's grid must be empty while
      // the window is still open.
      EXPECT_EQ(h.GridHistoAverias()->rowCount(), 0);
      return QDialog::Rejected;
    }
    if (nombre == "FormVerDatosHistoAver") {
      const QStringList textos = [&] {
        QStringList t;
        for (QLabel* l : ventana.findChildren<QLabel*>()) t << l->text();
        return t;
      }();
      EXPECT_TRUE(textos.contains("01/03/2026")) << textos.join("|").toStdString();
      EXPECT_TRUE(textos.contains("TALLER NORTE"));
      EXPECT_TRUE(textos.contains("101.000"));
      EXPECT_EQ(ventana.findChild<QListWidget*>("GridGrupoAver")->count(), 1);
      static_cast<TFormVerDatosHistoAver&>(ventana).Mover(2);  // one breakdown: stays
      EXPECT_TRUE(ventana.findChild<QLabel*>("DbmObservaciones") != nullptr);
      return QDialog::Rejected;
    }
    if (nombre == "FormFiltroHistoAverVehi") {
      auto& f = static_cast<TFormFiltroHistoAverVehi&>(ventana);
      // The increment comes after the comparison, so only the first opening sees 0.
      if (filtros++ == 0) return QDialog::Rejected;
      f.BtnAceptar->click();
      return f.result();
    }
    // Any other window has to be the return dialog; the name check after the cast reports it if it
    // is not.
    auto& r = static_cast<TFormRetornaHistoAverVehi&>(ventana);
    EXPECT_EQ(nombre, "FormRetornaHistoAverVehi");
    r.Opciones->button(0)->click();
    r.BtnAceptar->click();
    // The return was already made by the Accept click, so the dialog's result does not undo it.
    return QDialog::Rejected;
  });
  pagina.Historico();
  EXPECT_EQ(modales.Mostrados(), (QStringList{"FormHistoAverias", "FormFiltroHistoAverVehi", "FormFiltroHistoAverVehi",
                                             "FormVerDatosHistoAver", "FormRetornaHistoAverVehi"}));
  EXPECT_EQ(vistas_, (QStringList{"Listado de Averías", "Listado de Averías"}));
  // The history set its own screen number when it opened; closing it must give the page's number
  // back.
  EXPECT_EQ(estado().PantallaActual, kPaginaAverias);
  EXPECT_EQ(Contar("HistoAverias"), 0);
  EXPECT_EQ(Contar("Averias"), 1);
  EXPECT_EQ(Contar("Averias", Donde("Codigo", b)), 0);  // back under a new code
}

TEST_F(VentanasInformesAveriasTest, EditorCatalogueButtonsReadTheListsAgainAndKeepTheDocuments) {
  // The catalogue opened from the editor adds a group; the list then has it.
  std::vector<catalogos::TCatalogo> abiertos;
  // The editors reach the catalogue lists through the warehouse's opener,
  // registered as the program registers it.
  if (app::shell::Registro().BuscarVentana<warehouse::TCatalogoDesdeEditorFirma>(warehouse::kCatalogoDesdeEditor) ==
      nullptr) {
    app::shell::Registro().Ventana<warehouse::TCatalogoDesdeEditorFirma>(
        warehouse::kCatalogoDesdeEditor, [](const calc::CalcContext& c, catalogos::TCatalogo catalogo, QWidget* owner) {
          return warehouse::AbrirCatalogoAlmacen(c, catalogo, owner).elegido;
        });
  }
  // Stands in for the catalogue window: it notes which catalogue was asked for and adds a group,
  // as a user could have done in it. It holds local variables by reference, so it has to be
  // removed before the test ends.
  warehouse::FijarAbrirCatalogoAlmacen([&](catalogos::TCatalogo c, QWidget*, int) {
    abiertos.push_back(c);
    Insertar("GrupoAverias", {{"GRUPO", "CAJA DE CAMBIOS"}});
    return 0;
  });
  common::TRespuestasSimuladas respuestas;
  TFormAverias pagina(ctx(), Ini(), [this] { return v_; });
  pagina.show();
  common::TModalesSimulados modales([&](common::tFormBase& ventana) -> int {
    auto& editor = static_cast<TFormEdAverias&>(ventana);
    const int antes = editor.CbGrupoAveria()->count();
    auto* anverso = editor.findChild<QLineEdit*>("EditAnverso");
    anverso->setText("/docs/parte.pdf");
    // setText does not emit textEdited, so the signal is sent by hand for the editor to take the
    // path as typed.
    emit anverso->textEdited(anverso->text());
    editor.findChild<QToolButton*>("BtnGruposAverias")->click();
    EXPECT_EQ(editor.CbGrupoAveria()->count(), antes + 1);
    EXPECT_EQ(anverso->text(), "/docs/parte.pdf");  // what was typed stays
    editor.CbTaller()->setCurrentIndex(editor.CbTaller()->findData(taller_));
    emit editor.CbTaller()->activated(editor.CbTaller()->currentIndex());
    editor.findChild<QToolButton*>("BtnBdAuxServicios")->click();
    editor.BtnAceptar()->click();
    return editor.result();
  });
  pagina.Anadir();
  warehouse::FijarAbrirCatalogoAlmacen({});
  EXPECT_EQ(abiertos, (std::vector<catalogos::TCatalogo>{catalogos::TCatalogo::GrupoAverias,
                                                        catalogos::TCatalogo::Servicios}));
  // The path survived both catalogue visits and was stored with the breakdown.
  EXPECT_EQ(Textos("Averias", "ANVERSO"), std::vector<std::string>{"/docs/parte.pdf"});
  EXPECT_TRUE(pagina.findChild<QToolButton*>("AccionDocEscaneadoA")->isEnabled());
  // Only the front document was given, so the button of the second one stays disabled.
  EXPECT_FALSE(pagina.findChild<QToolButton*>("AccionDocEscaneadoR")->isEnabled());
}

TEST_F(VentanasInformesAveriasTest, HistoryDeletesTheArchivedVehicleWithItsHistory) {
  CerradaEjemplo();
  kit::TCriteriosHisto todos;
  todos.Seleccion = 1;
  PasarAveriasHistorico(ctx(), 0, todos);
  ASSERT_EQ(Contar("HistoAverias"), 1);
  TFormHistoAverias h(ctx(), Ini());
  // The window is not shown in this test, so its grids are filled by this call.
  h.Refrescar();
  ASSERT_EQ(h.GridHistoMatri()->rowCount(), 1);
  EXPECT_TRUE(h.findChild<QToolButton*>("AccionEliminarMatri")->isEnabled());
  {
    // No: nothing goes.
    common::TRespuestasSimuladas no([](const common::TDialogoMostrado&) { return 1; });
    h.EliminarMatricula();
  }
  EXPECT_EQ(Contar("HistoAverias"), 1);
  common::TRespuestasSimuladas si([](const common::TDialogoMostrado&) { return 0; });
  h.EliminarMatricula();
  // The vehicle goes together with its archived breakdowns, their group rows and their labour
  // lines; a row left in any of these tables would have no owner.
  EXPECT_EQ(Contar("HistoMatriculas"), 0);
  EXPECT_EQ(Contar("HistoAverias"), 0);
  EXPECT_EQ(Contar("HistoGrupAverReali"), 0);
  EXPECT_EQ(Contar("HistoHorRepAver"), 0);
  EXPECT_EQ(h.GridHistoMatri()->rowCount(), 0);
  EXPECT_EQ(h.GridHistoAverias()->rowCount(), 0);
  // With no archived vehicle left there is nothing to delete, so the button turns off again.
  EXPECT_FALSE(h.findChild<QToolButton*>("AccionEliminarMatri")->isEnabled());
}

// A title click sorts the archived breakdowns: that title shows regular,
// the others bold; a column that does not sort leaves every title bold.
TEST_F(VentanasInformesAveriasTest, HistorySortingTitleShowsRegular) {
  CerradaEjemplo();
  kit::TCriteriosHisto todos;
  todos.Seleccion = 1;
  PasarAveriasHistorico(ctx(), 0, todos);
  TFormHistoAverias h(ctx(), Ini());
  h.Refrescar();
  QTableWidget& grid = *h.GridHistoAverias();
  // Gives the columns whose title is not bold, which is how the grid shows the column it is sorted
  // by.
  const auto normales = [&] {
    QList<int> r;
    for (int c = 0; c < grid.columnCount(); ++c)
      if (!grid.horizontalHeaderItem(c)->font().bold()) r << c;
    return r;
  };
  EXPECT_EQ(normales(), QList<int>());
  emit grid.horizontalHeader()->sectionClicked(3);  // "Taller"
  EXPECT_EQ(normales(), QList<int>({3}));
  // Besides not sorting, this click has to turn the title of column 3 bold again.
  emit grid.horizontalHeader()->sectionClicked(7);  // "Días Taller" does not sort
  EXPECT_EQ(normales(), QList<int>());
}

TEST_F(VentanasInformesAveriasTest, SearchFindsTheBreakdownHoldingTheTextAndRepeats) {
  CerradaEjemplo();
  // Two of the three texts hold "FUGA", with one between them that does not, so the repeated
  // search has a row to jump over.
  for (const char* texto : {"FUGA DE ACEITE", "RUIDO EN FRENOS", "FUGA DE AGUA"}) {
    TEditorAverias ed(ctx(), 1, v_);
    ed.Mostrar();
    ed.Datos.FechaInicio = QDate(2026, 4, 1);
    ed.Datos.Averia = texto;
    ed.ElegirTaller(taller_);
    ASSERT_TRUE(ed.Aceptar());
  }
  TFormAverias pagina(ctx(), Ini(), [this] { return v_; });
  pagina.show();
  // Without a filter the closed example is listed too: 1 + 3 gives the 4 rows.
  pagina.EliminarFiltro();
  ASSERT_EQ(pagina.Grid()->rowCount(), 4);
  EXPECT_FALSE(pagina.findChild<QToolButton*>("AccionBuscarSiguienteAver")->isEnabled());
  {
    common::TModalesSimulados modales([](common::tFormBase& v) -> int {
      EXPECT_EQ(v.windowTitle(), "Buscar en averias");
      // Typed in lower case while the stored texts are in capitals, so the search must ignore
      // case.
      static_cast<common::TFormBuscarTexto&>(v).EditTexto()->setText("fuga");
      return QDialog::Accepted;
    });
    pagina.Buscar();
  }
  // Row 0 is the example, so the first match is row 1.
  EXPECT_EQ(pagina.Grid()->currentRow(), 1);
  EXPECT_EQ(pagina.findChild<QLabel*>("MemoAveria")->text(), "FUGA DE ACEITE");
  EXPECT_TRUE(pagina.findChild<QToolButton*>("AccionBuscarSiguienteAver")->isEnabled());
  // No simulated modal is installed any more: the search goes on with the text it kept, from row 1
  // past "RUIDO EN FRENOS" to row 3.
  pagina.BuscarSiguiente();
  EXPECT_EQ(pagina.Grid()->currentRow(), 3);
  EXPECT_EQ(pagina.findChild<QLabel*>("MemoAveria")->text(), "FUGA DE AGUA");
}

}  // namespace
}  // namespace averias::testing
