// The equipment maintenance page's window offscreen: the machines and the
// current machine's records with the labels of its page state, a machine
// change, the filter dialog (Aceptar applies, Cancelar leaves the filter),
// and the editor opened on the current record.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTabWidget>
#include <QTableWidget>
#include <tuple>
#include <utility>

#include "app/equipment/forms/form_ed_mantto_equi.h"
#include "app/gridconfig/forms/form_configuracion_grid.h"
#include "app/equipment/forms/form_histo_mantto_equi.h"
#include "app/equipment/forms/form_mantto_equi.h"
#include "app/equipment/forms/form_pasa_mantto_equi_histo.h"
#include "app/equipment/forms/form_retorna_histo_mantto_equi.h"
#include "app/equipment/forms/form_ver_prox_mantto_equi.h"
#include "common/mensajes.h"
#include "app/maintenance/forms/form_exportar_mantto.h"
#include "app/maintenance/forms/form_histo_mantto.h"
#include "app/maintenance/forms/registro_mantto.h"
#include "app/maintenance/pagina_mantenimiento.h"
#include "app/shell/registro_modulos.h"
#include "common/excepciones.h"
#include "common/form_base.h"
#include "tests/app/equipment/mantto_equi_fixture.h"

namespace equipos::testing {
namespace {

class FormManttoEquiTest : public ManttoEquiMuestraTest {
 protected:
  void SetUp() override {
    ManttoEquiMuestraTest::SetUp();
    common::tExcepcion::EstablecerRutaRegistro(QString::fromStdString(carpeta_ + "/errores.txt"));
    estado().CarpetaPrograma = QString::fromStdString(carpeta_ + "/puesto1");
    // The filter and export dialogs open through the registry.
    mantto::RegistrarMantto(app::shell::Registro());
  }
  void TearDown() override {
    common::tExcepcion::EstablecerRutaRegistro({});
    ManttoEquiMuestraTest::TearDown();
  }
  static QString EtiquetaManttoEqui(QWidget& w, const char* nombre) {
    auto* l = w.findChild<QLabel*>(QLatin1String(nombre));
    return l ? l->text() : QStringLiteral("<sin etiqueta>");
  }
};

TEST_F(FormManttoEquiTest, ShowsTheMachinesRecordsFiltersAndFollowsTheMachine) {
  TFormManttoEqui w(ctx(), ini_);
  w.resize(1300, 700);
  w.show();
  ASSERT_EQ(w.GridEqui->rowCount(), 2);
  ASSERT_EQ(w.GridManttoEqui->rowCount(), 2);
  EXPECT_EQ(w.GridManttoEqui->currentRow(), 1);
  EXPECT_EQ(w.GridManttoEqui->item(1, 0)->text(), QStringLiteral("15/03/2025"));
  EXPECT_EQ(w.GridManttoEqui->item(0, 2)->text(), QStringLiteral("344,85"));
  EXPECT_EQ(EtiquetaManttoEqui(w, "LblTotalMantto"), QStringLiteral("Total Mantto.: 417,45 "));
  // The lines' amounts are read when their page shows.
  w.findChild<QTabWidget*>("PcInformacion")->setCurrentIndex(mantto::kPaginaImportes);
  EXPECT_EQ(EtiquetaManttoEqui(w, "LblTotalMob"), QStringLiteral("72,60"));
  EXPECT_EQ(EtiquetaManttoEqui(w, "PnlNumRegMantto"), QStringLiteral("2"));
  EXPECT_EQ(w.GridManttoEqui->toolTip(), QStringLiteral("DOBLE CLICK para Editar Registro"));
  EXPECT_FALSE(w.findChild<QToolButton*>("AccionEliminarFiltroManttoEqui")->isEnabled());

  // The first record chosen in the grid: its task and its amounts.
  w.GridManttoEqui->setCurrentCell(0, 0);
  EXPECT_EQ(w.Pagina().Mantto().Actual(), r1_);
  ASSERT_EQ(w.GridTareas()->rowCount(), 1);
  EXPECT_EQ(EtiquetaManttoEqui(w, "LblImporteTotal"), QStringLiteral("344,85"));

  // Cancelar in the filter dialog leaves the filter; Aceptar applies it.
  {
    common::TModalesSimulados cancelar([&](common::tFormBase& ventana) {
      static_cast<mantto::TFormFiltroHistoManttoVehi&>(ventana).Reglas().ElegirTaller(norte_);
      return static_cast<int>(QDialog::Rejected);
    });
    w.Filtro();
    EXPECT_EQ(cancelar.Mostrados(), QStringList{"FormFiltroManttoEqui"});
  }
  EXPECT_EQ(w.GridManttoEqui->rowCount(), 2);
  EXPECT_EQ(w.Pagina().Mantto().Filtro().Taller, 0);
  {
    common::TModalesSimulados aceptar([&](common::tFormBase& ventana) {
      static_cast<mantto::TFormFiltroHistoManttoVehi&>(ventana).Reglas().ElegirTaller(norte_);
      return static_cast<int>(QDialog::Accepted);
    });
    w.Filtro();
  }
  ASSERT_EQ(w.GridManttoEqui->rowCount(), 1);
  EXPECT_EQ(EtiquetaManttoEqui(w, "LblTotalMantto"), QStringLiteral("Total Mantto.: 344,85 "));
  EXPECT_TRUE(w.GridManttoEqui->toolTip().contains(QStringLiteral("Taller: TALLER NORTE")));
  EXPECT_TRUE(w.findChild<QToolButton*>("AccionEliminarFiltroManttoEqui")->isEnabled());
  w.EliminarFiltro();
  EXPECT_EQ(w.GridManttoEqui->rowCount(), 2);

  // The other machine: its record and its total.
  w.GridEqui->setCurrentCell(1, 0);
  EXPECT_EQ(w.Pagina().Equipo(), e2_);
  ASSERT_EQ(w.GridManttoEqui->rowCount(), 1);
  EXPECT_EQ(EtiquetaManttoEqui(w, "LblTotalMantto"), QStringLiteral("Total Mantto.: 108,90 "));
}

TEST_F(FormManttoEquiTest, TheEditorOpensOnTheCurrentRecordInItsMode) {
  TFormManttoEqui w(ctx(), ini_);
  w.show();
  w.GridManttoEqui->setCurrentCell(0, 0);
  int modo = 0, registro = 0;
  common::TModalesSimulados editor([&](common::tFormBase& ventana) {
    auto& ed = static_cast<TFormEdManttoEqui&>(ventana);
    modo = ed.Editor().Modo();
    registro = ed.Editor().Registro();
    return static_cast<int>(QDialog::Rejected);
  });
  w.Editar();
  EXPECT_EQ(editor.Mostrados(), QStringList{"TFormEdManttoEqui"});
  EXPECT_EQ(modo, 2);
  EXPECT_EQ(registro, r1_);
  w.Eliminar();
  EXPECT_EQ(modo, 3);
  w.Anadir();
  EXPECT_EQ(modo, 1);
  EXPECT_EQ(editor.Mostrados().size(), 3);
  // Nothing was saved: the same two records.
  EXPECT_EQ(w.GridManttoEqui->rowCount(), 2);
}

TEST_F(FormManttoEquiTest, TheNextMaintenanceViewShowsTheMachinesRowsDueInRed) {
  estado().Config.Horas_Equipos = 50;
  TFormManttoEqui w(ctx(), ini_);
  w.show();
  QString titulo;
  int filas = 0;
  bool rojo = false;
  common::TModalesSimulados vista([&](common::tFormBase& ventana) {
    auto& v = static_cast<TFormVerProxManttoEqui&>(ventana);
    titulo = v.windowTitle();
    filas = v.Grid()->rowCount();
    rojo = filas > 0 && v.Grid()->item(0, 0)->foreground().color() == Qt::red;
    return static_cast<int>(QDialog::Accepted);
  });
  w.VerProxMantto();
  EXPECT_EQ(vista.Mostrados(), QStringList{"FormVerProxManttoEqui"});
  EXPECT_EQ(titulo, QStringLiteral("Ver Próximo Mantenimiento CARRETILLA / E-0100"));
  // T1 due at 1.300 h, 50 h away from the machine's 1.250 h.
  EXPECT_EQ(filas, 1);
  EXPECT_TRUE(rojo);
}

// A machine without next-maintenance rows: "Eliminar" and "Imprimir" are
// still offered and say there is nothing.
TEST_F(FormManttoEquiTest, TheNextMaintenanceViewWithoutRowsSaysSoOnDeleteAndPrint) {
  const int vacia = Insertar("Equipos1", {{"MATRI_EQUI", "E-0300"}});
  TFormVerProxManttoEqui v(ctx(), vacia, ini_);
  v.show();
  ASSERT_EQ(v.Grid()->rowCount(), 0);
  common::TRespuestasSimuladas respuestas;
  for (const char* accion : {"AccionEliminar", "AccionImprimir"}) {
    auto* boton = v.findChild<QToolButton*>(accion);
    ASSERT_NE(boton, nullptr) << accion;
    ASSERT_TRUE(boton->isEnabled()) << accion;
    boton->click();
  }
  ASSERT_EQ(respuestas.Mostrados().size(), 2u);
  EXPECT_EQ(respuestas.Mostrados()[0].titulo, QStringLiteral("Error al eliminar Próximo Mantenimiento."));
  EXPECT_EQ(respuestas.Mostrados()[0].texto, QStringLiteral("La base de datos está vacía."));
  EXPECT_EQ(respuestas.Mostrados()[1].titulo, QStringLiteral("Atención"));
  EXPECT_EQ(respuestas.Mostrados()[1].texto, QStringLiteral("No hay datos para listar"));
}

TEST_F(FormManttoEquiTest, MovingToHistoryUpToADateLeavesTheNewerRecord) {
  TFormManttoEqui w(ctx(), ini_);
  w.show();
  ASSERT_TRUE(w.findChild<QToolButton*>("AccionPasarDatosHisto")->isEnabled());
  common::TRespuestasSimuladas respuestas;
  respuestas.EnCola({0});
  common::TModalesSimulados dialogo([&](common::tFormBase& ventana) {
    auto& d = static_cast<TFormPasaManttoEquiHisto&>(ventana);
    d.Controles().MeAl->setCursorPosition(0);
    QTest::keyClicks(d.Controles().MeAl, "31012025");
    d.Opciones->button(0)->click();
    EXPECT_TRUE(d.BtnAceptar->isEnabled());
    d.BtnAceptar->click();
    return d.result();
  });
  w.PasarDatosHisto();
  EXPECT_EQ(dialogo.Mostrados(), QStringList{"FormPasaManttoEquiHisto"});
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);  // the question
  EXPECT_EQ(Contar("HistoManttoEqui", "Where Cod_Mantto = " + Cod(r1_)), 1);
  ASSERT_EQ(w.GridManttoEqui->rowCount(), 1);
  EXPECT_EQ(EtiquetaManttoEqui(w, "LblTotalMantto"), QStringLiteral("Total Mantto.: 72,60 "));
}

// With no record shown for the page's machine the move says so and moves
// nothing, even for "Todos los Equipos".
TEST_F(FormManttoEquiTest, MovingToHistoryWithNothingShownMovesNothing) {
  TFormManttoEqui w(ctx(), ini_);
  w.show();
  mantto::TFiltroMantto filtro;
  filtro.Desde = QDate(2030, 1, 1);
  w.Pagina().Filtrar(filtro);
  ASSERT_TRUE(w.Pagina().Mantto().Filas().empty());
  common::TRespuestasSimuladas respuestas;
  respuestas.EnCola({0});
  common::TModalesSimulados dialogo([&](common::tFormBase& ventana) {
    auto& d = static_cast<TFormPasaManttoEquiHisto&>(ventana);
    d.Opciones->button(1)->click();
    d.BtnAceptar->click();
    return d.result();
  });
  w.PasarDatosHisto();
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos para pasar al Histórico");
  EXPECT_EQ(Contar("HistoManttoEqui"), 0);
}

TEST_F(FormManttoEquiTest, TheExportDialogOffersTheMachinesAndStartsCleared) {
  TFormManttoEqui w(ctx(), ini_);
  w.show();
  QStringList opciones;
  bool aceptar = true, sin_historico = false;
  common::TModalesSimulados dialogo([&](common::tFormBase& ventana) {
    auto& d = static_cast<mantto::TFormFiltroExcelManttoVehi&>(ventana);
    opciones << d.VehiSele(0)->text() << d.VehiSele(1)->text();
    aceptar = d.BtnAceptar()->isEnabled();
    sin_historico = d.ConHisto(1)->isChecked();
    return static_cast<int>(QDialog::Rejected);
  });
  w.PasaDatosExcel();
  EXPECT_EQ(dialogo.Mostrados(), QStringList{"TFormFiltroExcelManttoEqui"});
  EXPECT_EQ(opciones, (QStringList{"Equipo Seleccionado", "Todos los Equipos"}));
  EXPECT_FALSE(aceptar);
  EXPECT_TRUE(sin_historico);
}

// The return dialog: "Equipo seleccionado" with no record on the screen
// says so and returns nothing; "Todos los Equipos" with Sí brings R1 back
// under a new code and empties the history.
TEST_F(FormManttoEquiTest, TheReturnDialogBringsTheArchivedRecordBackOrSaysThereIsNone) {
  mantto::TCriteriosHisto hasta;
  hasta.Seleccion = 0;
  hasta.Hasta = QDate(2025, 1, 31);
  ASSERT_EQ(mantto::PasarDatosHistorico(ctx(), mantto::TipoManttoEquipo(), e1_, hasta).Registros, 1);
  struct CasoRetornaEqui {
    int opcion;
    QString aviso;
    int historia, vivos;
  };
  // With no record on the screen "Equipo seleccionado" says so;
  // "Todos los Equipos" makes no such test.
  const CasoRetornaEqui casos[] = {
      {0, QStringLiteral("No hay datos en el Histórico para Restaurar"), 1, 1},
      {1, QStringLiteral("Se dispone a pasar los datos a la Base de Datos de origen, ¿Desea continuar?"), 0, 2},
  };
  {  // No machines' choice: Aceptar stays off and its click does nothing.
    TFormRetornaHistoManttoEqui d(ctx(), e1_, [] { return 1LL; });
    d.show();
    common::TRespuestasSimuladas respuestas;
    EXPECT_FALSE(d.BtnAceptar->isEnabled());
    d.BtnAceptar->click();
    EXPECT_TRUE(respuestas.Mostrados().empty());
    EXPECT_EQ(Contar("HistoManttoEqui"), 1);
  }
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.aviso.toStdString());
    estado().DialogoAceptado = false;
    TFormRetornaHistoManttoEqui d(ctx(), e1_, [] { return 0LL; });  // the screen shows none
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Criterios de filtrado"));
    common::TRespuestasSimuladas respuestas;
    respuestas.EnCola({0});
    d.Opciones->button(caso.opcion)->click();
    ASSERT_TRUE(d.BtnAceptar->isEnabled());
    d.BtnAceptar->click();
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Mostrados()[0].texto, caso.aviso);
    EXPECT_EQ(Contar("HistoManttoEqui"), caso.historia);
    EXPECT_EQ(Contar("ManttoEquipos", "Where Cod_Equipo = " + Cod(e1_)), caso.vivos);
    EXPECT_EQ(estado().DialogoAceptado, caso.historia == 0);
  }
  // R1 came back under a new code with its lines; the archived machine stays.
  EXPECT_EQ(Contar("ManttoEquipos", "Where Codigo = " + Cod(r1_)), 0);
  EXPECT_EQ(Contar("HistoEquipos", "Where Cod_Equi = " + Cod(e1_)), 1);
}

// The history screen from the page's button: the archived machine with its
// record and total under page 5, the return through its dialog, and page
// 52 again with the record back on the page.
TEST_F(FormManttoEquiTest, TheHistoryScreenListsTheArchiveAndReturnsTheRecordToThePage) {
  mantto::TCriteriosHisto hasta;
  hasta.Seleccion = 0;
  hasta.Hasta = QDate(2025, 1, 31);
  ASSERT_EQ(mantto::PasarDatosHistorico(ctx(), mantto::TipoManttoEquipo(), e1_, hasta).Registros, 1);
  TFormManttoEqui w(ctx(), ini_);
  w.show();
  ASSERT_EQ(w.GridManttoEqui->rowCount(), 1);
  const std::uint8_t antes = estado().PantallaEquiActual;
  QStringList vista;
  common::TRespuestasSimuladas respuestas;
  respuestas.EnCola({0});
  common::TModalesSimulados ventanas([&](common::tFormBase& ventana) {
    if (ventana.objectName() == QStringLiteral("FormRetornaHistoManttoEqui")) {
      auto& d = static_cast<TFormRetornaHistoManttoEqui&>(ventana);
      d.Opciones->button(0)->click();
      d.BtnAceptar->click();
      return static_cast<int>(QDialog::Accepted);
    }
    auto& h = static_cast<TFormHistoManttoEqui&>(ventana);
    vista << QString::number(estado().PantallaEquiActual) << h.GridHistoEqui->item(0, 1)->text()
          << QString::number(h.GridHistoManttoEqui->rowCount()) << EtiquetaManttoEqui(h, "LblTotalMantto");
    EXPECT_TRUE(h.findChild<QToolButton*>("AccionEliminarHistoEqui")->isEnabled());
    EXPECT_FALSE(h.findChild<QToolButton*>("AccionEliminarFiltroHisManEqui")->isEnabled());
    // The two column choosers share a caption: the machines' one sits over
    // the machines' grid, the records' one on the window's toolbar.
    auto* maquinas = h.findChild<QWidget*>("PnlEqui");
    EXPECT_NE(maquinas->findChild<QToolButton*>("AccionOcultarColumnasHistoEqui"), nullptr);
    EXPECT_NE(maquinas->findChild<QToolButton*>("AccionBuscarHistoEqui"), nullptr);
    EXPECT_EQ(maquinas->findChild<QToolButton*>("AccionOcultarColumnas"), nullptr);
    EXPECT_NE(h.findChild<QToolButton*>("AccionOcultarColumnas"), nullptr);
    {
      // The filter on TALLER SUR: nothing of R1 left; removed again.
      common::TModalesSimulados filtro([&](common::tFormBase& f) {
        static_cast<mantto::TFormFiltroHistoManttoVehi&>(f).Reglas().ElegirTaller(sur_);
        return static_cast<int>(QDialog::Accepted);
      });
      h.Filtro();
      EXPECT_EQ(filtro.Mostrados(), QStringList{"FormFiltroHistoManttoEqui"});
      EXPECT_EQ(h.GridHistoManttoEqui->rowCount(), 0);
      EXPECT_TRUE(h.findChild<QToolButton*>("AccionEliminarFiltroHisManEqui")->isEnabled());
      h.findChild<QToolButton*>("AccionEliminarFiltroHisManEqui")->click();
      EXPECT_EQ(h.GridHistoManttoEqui->rowCount(), 1);
    }
    h.findChild<QToolButton*>("AccionVolverABdOriginal")->click();
    vista << QString::number(h.GridHistoManttoEqui->rowCount());
    return static_cast<int>(QDialog::Accepted);
  });
  auto* ver_historico = w.findChild<QToolButton*>("AccionVerHistorico");
  ASSERT_NE(ver_historico, nullptr);
  EXPECT_EQ(ver_historico->text(), "Ver histórico");
  EXPECT_EQ(ver_historico->toolTip(), "Ver Histótico");
  ver_historico->click();
  EXPECT_EQ(ventanas.Mostrados(), (QStringList{"FormHistoManttoEqui", "FormRetornaHistoManttoEqui"}));
  EXPECT_EQ(vista, (QStringList{"5", "E-0100", "1", "Total Mantto: 344,85 ", "0"}));
  EXPECT_EQ(estado().PantallaEquiActual, antes);
  EXPECT_EQ(w.GridManttoEqui->rowCount(), 2);
}

// On the page and on the history screen, the grid the mouse enters takes the
// focus (the current row shows in the active colour, the wheel and the keys
// act on it).
TEST_F(FormManttoEquiTest, TheGridUnderTheMouseTakesTheFocus) {
  TFormManttoEqui pagina(ctx(), ini_);
  TFormHistoManttoEqui historico(ctx(), ini_);
  const std::pair<QWidget*, QStringList> casos[] = {
      {&pagina, {"GridManttoEqui", "GridEqui"}},
      {&historico,
       {"GridHistoManttoEqui", "GridHistoEqui", "GridHistoTarMantto", "GridHistoOtrasTarMantto",
        "GridHistoHorMttoEqui", "GridHistoRepuMttoEqui"}}};
  for (const auto& [ventana, rejillas] : casos) {
    ventana->resize(1300, 700);
    ventana->show();
    ventana->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana)) << ventana->objectName().toStdString();
    for (const QString& nombre : rejillas) {
      auto* rejilla = ventana->findChild<QTableWidget*>(nombre);
      ASSERT_NE(rejilla, nullptr) << nombre.toStdString();
      // A line grid on a page not shown: its page first, as the user would.
      if (auto* paginas = ventana->findChild<QTabWidget*>("PcHistoManttoEqui"); paginas && !rejilla->isVisible())
        paginas->setCurrentWidget(rejilla->parentWidget());
      ASSERT_TRUE(rejilla->isVisible()) << nombre.toStdString();
      QEnterEvent entrada(QPointF(5, 5), QPointF(5, 5), rejilla->mapToGlobal(QPointF(5, 5)));
      QApplication::sendEvent(rejilla, &entrada);
      EXPECT_TRUE(rejilla->hasFocus()) << nombre.toStdString();
    }
    ventana->hide();
  }
}

// The page's pop-ups: the records' carries the record actions and its
// column chooser, the machines' the print and theirs; what a chooser hides
// stays hidden at the next opening. Enter on a record opens the editor, on a
// machine the machine editor.
TEST_F(FormManttoEquiTest, ThePopUpsCarryTheActionsAndTheColumnChoosers) {
  estado().ModuloActual = 25;
  estado().PantallaEquiActual = kPaginaManttoEqui;
  const auto entradas = [](QWidget& grid) {
    QStringList nombres;
    for (QAction* a : grid.actions()) nombres << a->text();
    return nombres;
  };
  const auto ocultar = [](const char* titulo) {
    return [titulo](common::tFormBase& v) {
      auto* c = dynamic_cast<app::gridconfig::TFormConfiguracionGrid*>(&v);
      EXPECT_NE(c, nullptr) << v.objectName().toStdString();
      if (c == nullptr) return static_cast<int>(QDialog::Rejected);
      QCheckBox* casilla = c->Casilla(QString::fromUtf8(titulo));
      EXPECT_NE(casilla, nullptr) << titulo;
      if (casilla != nullptr) casilla->click();
      c->findChild<QPushButton*>("BtnAceptar")->click();
      return c->result();
    };
  };
  {
    TFormManttoEqui w(ctx(), ini_);
    w.show();
    EXPECT_EQ(entradas(*w.GridManttoEqui),
              (QStringList{"Añadir", "Editar", "Eliminar", "Filtro", "Eliminar Filtro", "Ver Próximo Mantenimiento",
                           "Ocultar/Visualizar columnas"}));
    // The machines: the register's commands, then printing and the columns.
    EXPECT_EQ(entradas(*w.GridEqui),
              (QStringList{"Añadir", "Editar", "Eliminar", "", "Buscar", "Buscar Siguiente", "", "Filtro",
                           "Eliminar Filtro", "", "Imprimir", "Ocultar/Visualizar columnas"}));
    EXPECT_FALSE(w.GridEqui->findChild<QAction*>("AccionBuscarSiguienteEqui")->isEnabled());
    {
      // Insert on the machines opens the machine editor to add one.
      QStringList abiertos;
      common::TModalesSimulados modales([&](common::tFormBase& v) {
        abiertos << v.objectName() + ":" + v.windowTitle();
        return static_cast<int>(QDialog::Rejected);
      });
      w.GridEqui->setFocus();
      w.GridEqui->findChild<QAction*>("AccionAnadeEquipo")->trigger();
      ASSERT_EQ(abiertos.size(), 1);
      EXPECT_TRUE(abiertos[0].startsWith("FormEdEquipos")) << abiertos[0].toStdString();
      EXPECT_EQ(w.GridEqui->findChild<QAction*>("AccionAnadeEquipo")->shortcut(), QKeySequence(Qt::Key_Insert));
    }
    const std::tuple<QTableWidget*, const char*, const char*, int> casos[] = {
        {w.GridManttoEqui, "AccionOcultarColumnasManttoEqui", "Factura", 4},
        {w.GridEqui, "AccionOcultarColumnasMantto", "Matrícula Vehículo", 4}};
    for (const auto& [grid, accion, titulo, columna] : casos) {
      common::TModalesSimulados modales(ocultar(titulo));
      grid->findChild<QAction*>(QLatin1String(accion))->trigger();
      EXPECT_EQ(modales.Mostrados().size(), 1u) << accion;
      EXPECT_TRUE(grid->isColumnHidden(columna)) << accion;
    }
    // Enter on the current record: the editor in edit mode.
    common::TModalesSimulados editor([](common::tFormBase&) { return static_cast<int>(QDialog::Rejected); });
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.GridManttoEqui->setFocus();
    QTest::keyClick(w.GridManttoEqui, Qt::Key_Return);
    EXPECT_EQ(editor.Mostrados(), QStringList{"TFormEdManttoEqui"});
    // On a machine: the register's machine editor, as the double click.
    int equipos_editados = 0;
    w.EditarEquipo = [&equipos_editados] { ++equipos_editados; };
    w.GridEqui->setFocus();
    QTest::keyClick(w.GridEqui, Qt::Key_Enter);
    EXPECT_EQ(equipos_editados, 1);
  }
  TFormManttoEqui otra(ctx(), ini_);
  otra.show();
  EXPECT_TRUE(otra.GridManttoEqui->isColumnHidden(4));
  EXPECT_TRUE(otra.GridEqui->isColumnHidden(4));
  EXPECT_FALSE(otra.GridEqui->isColumnHidden(0));
}

}  // namespace
}  // namespace equipos::testing
