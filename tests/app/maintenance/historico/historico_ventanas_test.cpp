// The maintenance history page window, offscreen: records moved from the
// maintenance page's dialog are listed, shown with their lines, and brought
// back through the return dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <functional>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "app/gridconfig/forms/form_configuracion_grid.h"
#include "app/lists/forms/columnas_lineas.h"
#include "app/maintenance/forms/form_dialogos_historico_mantto.h"
#include "app/maintenance/forms/form_histo_mantto.h"
#include "common/colores_foco.h"
#include "app/maintenance/forms/form_histo_mantto_informe.h"
#include "app/maintenance/historico_mantto.h"
#include "common/controles_fecha.h"
#include "platform/ini_file.h"
#include "tests/app/maintenance/mantto_fixture.h"
#include "tests/platform/report_test_support.h"

namespace mantto::testing {
namespace {

class HistoricoVentanasTest : public ManttoTest {
 protected:
  QString Ini() const { return QString::fromStdString(carpeta_) + "/Config.ini"; }
  // Every record of every vehicle into history.
  void PasarTodo(int vehiculo) {
    TCriteriosHisto todos;
    todos.Seleccion = 1;
    PasarDatosHistorico(ctx(), vehiculo, todos);
  }
  static QStringList Textos(const QList<QAction*>& acciones) {
    QStringList t;
    for (const QAction* a : acciones) t << a->text();
    return t;
  }
};

// Stands for the main window: the owner holding the vehicle-history filter
// actions the history page's vehicle menu offers.
class TVentanaPrincipalSimulada : public common::tFormBase {
 public:
  TVentanaPrincipalSimulada() {
    Acciones().Add({"AccionFiltroHistoMatri", "Filtrar Histórico de Vehículos"});
    Acciones().Add({"AccionEliminarFiltroHistoMatri", "Eliminar Filtro del Histórico de Vehículos"});
  }
};

TEST_F(HistoricoVentanasTest, HistoryPageShowsMovedRecordsAndReturnsThem) {
  const QString ini = QString::fromStdString(carpeta_) + "/Config.ini";
  const int v = Vehiculo("1234-ABC", 0, 100000);
  const int r1 = Registro(v, QDate(2026, 1, 5), 100100, 0, {});
  Registro(v, QDate(2026, 2, 5), 100200, 0, {});
  Cambiar("Mantenimiento", r1, {{"OBSERVACIONES", "CAMBIO DE ACEITE"}, {"TOTAL_MANTTO", 50.0}});
  Insertar("HorasRepMantto", {{"MATRICULA", v}, {"COD_MANTTO", r1}, {"S_OPERARIO", "LUIS"}, {"TOTAL", 50.0}});

  common::TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 0; });
  {
    // The move, as its dialog runs it: "Vehículo seleccionado", Accept, Sí.
    TFormPasaDatosHistoManttoVehi mover(ctx(), v);
    mover.Refrescar();
    EXPECT_FALSE(mover.BtnAceptar->isEnabled());
    // A date typed and the Delete key: the criterion and its remove button go.
    mover.Controles().MeDel->setCursorPosition(0);
    QTest::keyClicks(mover.Controles().MeDel, "05012026");
    EXPECT_EQ(mover.Reglas().Criterios().Desde, QDate(2026, 1, 5));
    EXPECT_TRUE(mover.Controles().BtnEliminaFiltroDel->isEnabled());
    QTest::keyClick(mover.Controles().MeDel, Qt::Key_Delete);
    EXPECT_FALSE(mover.Reglas().Criterios().Desde.isValid());
    EXPECT_FALSE(mover.Controles().BtnEliminaFiltroDel->isEnabled());
    mover.Opciones->button(0)->click();
    ASSERT_TRUE(mover.BtnAceptar->isEnabled());
    mover.BtnAceptar->click();
    EXPECT_EQ(mover.result(), QDialog::Accepted);
  }
  ASSERT_EQ(Contar("HistoMantto"), 2);
  ASSERT_EQ(Contar("Mantenimiento"), 0);

  TFormHistoMantto pagina(ctx(), ini);
  pagina.Refrescar();
  EXPECT_EQ(estado().PantallaActual, 81);
  EXPECT_EQ(pagina.GridHistoMatri()->rowCount(), 1);
  ASSERT_EQ(pagina.GridHistoMantto()->rowCount(), 2);
  EXPECT_EQ(pagina.GridHistoMantto()->item(0, 0)->text(), "05/01/2026");
  EXPECT_EQ(pagina.findChild<QLabel*>("PnlNumReg")->text(), "2");
  EXPECT_EQ(pagina.findChild<QLabel*>("LblImporteTotal")->text(), "Total Mantto.: 50,00");
  EXPECT_EQ(pagina.findChild<QPlainTextEdit*>("MemoNotas")->toPlainText(), "CAMBIO DE ACEITE");
  EXPECT_EQ(pagina.findChild<QTableWidget*>("GridHorasHisto")->rowCount(), 1);
  pagina.GridHistoMantto()->setCurrentCell(1, 0);
  EXPECT_EQ(pagina.findChild<QPlainTextEdit*>("MemoNotas")->toPlainText(), "");

  // "Restaurar en BD Original": every vehicle, Accept, Sí, then Cancel.
  common::TModalesSimulados modales([](common::tFormBase& f) {
    auto& d = dynamic_cast<TFormRetornaHistoManttoVehi&>(f);
    d.Opciones->button(1)->click();
    d.BtnAceptar->click();
    return int(QDialog::Rejected);
  });
  pagina.Restaurar();
  EXPECT_EQ(Contar("HistoMantto"), 0);
  EXPECT_EQ(Contar("Mantenimiento"), 2);
  EXPECT_EQ(pagina.GridHistoMantto()->rowCount(), 0);
  EXPECT_EQ(pagina.findChild<QLabel*>("PnlNumReg")->text(), "0");
}

// The page opens with the panel sizes its splitters saved (the detail
// panel's height follows its tab) and the grids' saved layouts; a column
// moved in the records and one hidden in the vehicles come back.
TEST_F(HistoricoVentanasTest, HistoryPageRestoresItsPanelSizesAndGridLayouts) {
  const QString ini = QString::fromStdString(carpeta_) + "/Config.ini";
  estado().ModuloActual = 15;
  {
    platform::TIniFile f(ini);
    f.WriteInteger("HistoManttoVehi", "FormAncho", 1200);
    f.WriteInteger("HistoManttoVehi", "FormAlto", 800);
    f.WriteInteger("HistoManttoVehi", "Ancho", 230);
    f.WriteInteger("HistoManttoVehi", "PnlTareas", 310);
    f.WriteInteger("HistoManttoVehi", "Alto", 320);
  }
  {
    TFormHistoMantto pagina(ctx(), ini);
    pagina.show();
    const QList<int> paneles = pagina.SplitterPaneles()->sizes();
    ASSERT_EQ(paneles.size(), 3);
    EXPECT_EQ(paneles[0], 230);
    EXPECT_EQ(paneles[2], 310);
    EXPECT_EQ(pagina.SplitterDetalle()->sizes().value(1), 320);
    auto* pestanas = pagina.findChild<QTabWidget*>("PcHistoMantto");
    pestanas->setCurrentIndex(3);  // "Importes"
    EXPECT_EQ(pagina.SplitterDetalle()->sizes().value(1), 290);
    pestanas->setCurrentIndex(4);
    EXPECT_EQ(pagina.SplitterDetalle()->sizes().value(1), 275);

    pagina.GridHistoMantto()->horizontalHeader()->moveSection(2, 0);
    EXPECT_EQ(pagina.ColumnasRegistros().Accion()->text(), "Ocultar/Visualizar Columnas");
    QAction* elegir = pagina.ColumnasVehiculos().Accion();
    EXPECT_EQ(elegir->objectName(), "AccionOcultarColumnasHistoMatri");
    EXPECT_EQ(elegir->text(), "Ocultar / Visualizar Columnas");
    ASSERT_TRUE(pagina.GridHistoMatri()->actions().contains(elegir));
    common::TModalesSimulados chooser([](common::tFormBase& w) {
      auto& c = dynamic_cast<app::gridconfig::TFormConfiguracionGrid&>(w);
      EXPECT_NE(c.Casilla("Empresa"), nullptr);
      if (c.Casilla("Empresa") != nullptr) c.Casilla("Empresa")->click();
      c.findChild<QPushButton*>("BtnAceptar")->click();
      return c.result();
    });
    elegir->trigger();
    EXPECT_TRUE(pagina.GridHistoMatri()->isColumnHidden(3));
  }
  TFormHistoMantto otra(ctx(), ini);
  otra.show();
  EXPECT_EQ(otra.GridHistoMantto()->horizontalHeader()->logicalIndex(0), 2);
  EXPECT_TRUE(otra.GridHistoMatri()->isColumnHidden(3));
  EXPECT_EQ(otra.SplitterPaneles()->sizes().value(0), 230);
}

// The history report reads the history line tables; labour left out adds
// nothing to any footer, and a single vehicle prints no company footer.
TEST_F(HistoricoVentanasTest, HistoryReportTotalsTheHistoryLines) {
  const QString ini = QString::fromStdString(carpeta_) + "/Config.ini";
  const int v = Vehiculo("1234-ABC", 0, 100000, 0, {{"S_EMPRESA", "NORTE"}});
  const int r = Registro(v, QDate(2026, 1, 5), 100100, 0, {});
  Insertar("HorasRepMantto", {{"MATRICULA", v}, {"COD_MANTTO", r}, {"HORAS_TRABAJO", 2.0}, {"IMPORTE", 40.0},
                              {"BASE_IMPONIBLE", 40.0}, {"TOTAL", 40.0}});
  Insertar("RepuMantto", {{"MATRICULA", v}, {"COD_MANTTO", r}, {"CANTIDAD", 2.0}, {"PRECIO", 12.5}, {"IMPORTE", 25.0},
                          {"BASE_IMPONIBLE", 25.0}, {"TOTAL", 25.0}, {"REPUESTOS", "FILTRO"}});
  TCriteriosHisto todos;
  todos.Seleccion = 1;
  PasarDatosHistorico(ctx(), v, todos);
  ASSERT_EQ(Contar("RepuMantto"), 0);

  common::TRespuestasSimuladas respuestas;
  TFormFiltroListaHistoMantto d(ctx(), ini, v, 1);
  int vistas = 0;
  d.Previsualizar = [&](const TInformeMantto& informe) {
    ++vistas;
    EXPECT_GT(informe.Paginas.PageCount(), 0);
  };
  d.Refrescar();
  EXPECT_FALSE(d.BtnAceptar->isEnabled());
  d.RgVehiculos->button(0)->click();
  d.RgSecciones->button(1)->click();  // materials only
  d.BtnAceptar->click();
  ASSERT_EQ(vistas, 1);
  ASSERT_FALSE(d.Pies().empty());
  for (const TPieInformeMantto& pie : d.Pies()) {
    EXPECT_NE(pie.Nivel, TPieInformeMantto::TNivel::Empresa);
    EXPECT_EQ(pie.Totales.ManoObra.Total, 0.0);
    EXPECT_EQ(pie.Totales.Materiales.Total, 25.0);
  }
  EXPECT_TRUE(respuestas.Mostrados().empty());
}

// The line grids show the rates of the lines' discount and tax codes and,
// below, the current line's notes; the record viewer the parts lines in
// full. The vehicles' navigator moves through the vehicles, and a title
// click shows the chosen order's title regular, the others bold.
TEST_F(HistoricoVentanasTest, HistoryPageShowsLineDetailsAndNavigates) {
  const int descuento = Insertar("Descuentos", {{"DESCUENTO", 10.0}});
  const int impuesto = Insertar("Impuestos", {{"IMPUESTOS", 21.0}});
  const int v1 = Vehiculo("1111-AAA", 0, 1000);
  const int v2 = Vehiculo("2222-BBB", 0, 1000);
  const int r = Registro(v1, QDate(2026, 1, 5), 1100, 0, {});
  Registro(v2, QDate(2026, 1, 6), 1100, 0, {});
  Insertar("HorasRepMantto", {{"MATRICULA", v1}, {"COD_MANTTO", r}, {"S_OPERARIO", "LUIS"}, {"TIPO_DESCUENTO", descuento},
                              {"TIPO_IMPUESTO", impuesto}, {"NOTAS", "SIN PIEZAS"}});
  Insertar("HorasRepMantto", {{"MATRICULA", v1}, {"COD_MANTTO", r}, {"S_OPERARIO", "ANA"}, {"NOTAS", "REVISADO"}});
  Insertar("RepuMantto", {{"MATRICULA", v1}, {"COD_MANTTO", r}, {"ARTI_REPU", "FILTRO"}, {"REPUESTOS", "FILTRO"},
                          {"REFERENCIA", "F-22"}, {"COD_BARRAS", "8400001"}, {"DESCONT_ALMA", true},
                          {"TIPO_IMPUESTO", impuesto}, {"NOTAS", "URGENTE"}});
  Insertar("RepExternaMantto", {{"MATRICULA", v1}, {"COD_MANTTO", r}, {"S_TALLER", "CHAPA SUR"}, {"TOTAL_MOB", 80.0},
                                {"TOTAL_MAT", 20.0}, {"TOTAL", 100.0}, {"TRABAJO", "PINTURA"}});
  Registro(v1, QDate(2026, 3, 2), 1200, 0, {});
  PasarTodo(v1);

  TFormHistoMantto pagina(ctx(), Ini());
  pagina.Refrescar();
  ASSERT_EQ(pagina.Pagina().Vehiculo(), v1);
  auto* horas = pagina.findChild<QTableWidget*>("GridHorasHisto");
  auto* repu = pagina.findChild<QTableWidget*>("GridRepuHisto");
  auto* externos = pagina.findChild<QTableWidget*>("GridRepExtHisto");
  ASSERT_EQ(horas->rowCount(), 2);
  EXPECT_EQ(horas->horizontalHeaderItem(5)->text(), "% Descto.");
  EXPECT_EQ(horas->item(0, 5)->text(), "10,00");
  EXPECT_EQ(horas->item(0, 8)->text(), "21,00");
  EXPECT_EQ(horas->item(1, 5)->text(), "");  // no discount code, no rate
  ASSERT_EQ(repu->rowCount(), 1);
  EXPECT_EQ(repu->item(0, 10)->text(), "21,00");
  EXPECT_EQ(externos->columnCount(), 16);
  EXPECT_EQ(externos->item(0, 15)->text(), "100,00");
  auto* nota = pagina.findChild<QPlainTextEdit*>("GridHorasHistoNotas");
  EXPECT_EQ(nota->toPlainText(), "SIN PIEZAS");
  horas->setCurrentCell(1, 0);
  EXPECT_EQ(nota->toPlainText(), "REVISADO");
  EXPECT_EQ(pagina.findChild<QPlainTextEdit*>("GridRepuHistoNotas")->toPlainText(), "URGENTE");
  EXPECT_EQ(pagina.findChild<QPlainTextEdit*>("GridRepExtHistoNotas")->toPlainText(), "PINTURA");

  {
    common::TModalesSimulados visor([](common::tFormBase& f) {
      auto* g = f.findChild<QTableWidget*>("GridVerMateriales");
      EXPECT_NE(g, nullptr);
      if (g == nullptr || g->rowCount() != 1) return int(QDialog::Rejected);
      QStringList fila;
      for (int c = 0; c < g->columnCount(); ++c) fila << (g->item(0, c) ? g->item(0, c)->text() : QString());
      EXPECT_EQ(fila.value(1), "F-22");
      EXPECT_EQ(fila.value(7), "8400001");
      EXPECT_EQ(fila.value(14), "21,00");
      EXPECT_EQ(fila.value(17), "URGENTE");
      EXPECT_EQ(fila.value(18), "SI");
      EXPECT_EQ(f.findChild<QTableWidget*>("GridVerHoras")->item(0, 11)->text(), "SIN PIEZAS");
      // Its navigator: the next record of the page, shown with its lines.
      auto* fecha = f.findChild<QLineEdit*>("Fecha");
      EXPECT_EQ(fecha->text(), "05/01/2026");
      f.findChild<QWidget*>("NavegadorHistoMantto")->findChildren<QToolButton*>().value(2)->click();
      EXPECT_EQ(fecha->text(), "02/03/2026");
      EXPECT_EQ(g->rowCount(), 0);
      return int(QDialog::Rejected);
    });
    pagina.Acciones().Execute("AccionVisualizarDatos");
    EXPECT_EQ(visor.Mostrados(), QStringList{"FormVerDatosHistoMantto"});
  }

  auto* navegador = pagina.findChild<QWidget*>("NavegadorMatri");
  ASSERT_NE(navegador, nullptr);
  const QList<QToolButton*> botones = navegador->findChildren<QToolButton*>();
  ASSERT_EQ(botones.size(), 4);
  botones[2]->click();  // next
  EXPECT_EQ(pagina.Pagina().Vehiculo(), v2);
  EXPECT_EQ(pagina.GridHistoMantto()->item(0, 0)->text(), "06/01/2026");
  botones[2]->click();  // already the last
  EXPECT_EQ(pagina.Pagina().Vehiculo(), v2);
  botones[0]->click();
  EXPECT_EQ(pagina.Pagina().Vehiculo(), v1);

  auto titulos = [](QTableWidget* g) {
    QString negritas;
    for (int c = 0; c < g->columnCount(); ++c) negritas += g->horizontalHeaderItem(c)->font().bold() ? 'N' : '-';
    return negritas;
  };
  pagina.GridHistoMantto()->horizontalHeader()->sectionClicked(1);  // "Kilómetros"
  EXPECT_EQ(titulos(pagina.GridHistoMantto()), "N-NNNN");
  EXPECT_EQ(pagina.Pagina().IndiceRegistros(), "Orden_Km");
  pagina.GridHistoMantto()->horizontalHeader()->sectionClicked(3);  // "Importe Total": no order
  EXPECT_EQ(titulos(pagina.GridHistoMantto()), "NNNNNN");
  EXPECT_EQ(pagina.Pagina().IndiceRegistros(), "Orden_Km");
  pagina.GridHistoMatri()->horizontalHeader()->sectionClicked(3);  // "Empresa"
  EXPECT_EQ(titulos(pagina.GridHistoMatri()), "NNN-");
  EXPECT_EQ(pagina.Pagina().IndiceVehiculos(), "Orden_Empre_Matri");
}

// The grids' pop-up menus hold the page's own actions (the very actions of
// the tool bars, so their enabled state is one) above the column chooser;
// the vehicles' menu also the main window's vehicle-history filter, after
// which the page lists the vehicles the new filter lets through.
TEST_F(HistoricoVentanasTest, GridMenusRunThePageActions) {
  const int v1 = Vehiculo("1111-AAA", 0, 1000, 0, {{"EMPRESA", 1}});
  const int v2 = Vehiculo("2222-BBB", 0, 1000, 0, {{"EMPRESA", 2}});
  Registro(v1, QDate(2026, 1, 5), 1100, 0, {});
  Registro(v2, QDate(2026, 1, 6), 1100, 0, {});
  PasarTodo(v1);
  ASSERT_EQ(Contar("HistoMatriculas"), 2);

  TVentanaPrincipalSimulada principal;
  TFormHistoMantto pagina(ctx(), Ini(), &principal);
  pagina.Refrescar();
  const QList<QAction*> registros = pagina.GridHistoMantto()->actions();
  EXPECT_EQ(Textos(registros),
            (QStringList{"Eliminar", "Imprimir", "Filtrar", "Eliminar Filtro", "Ocultar/Visualizar Columnas"}));
  EXPECT_EQ(Textos(pagina.GridHistoMatri()->actions()),
            (QStringList{"Eliminar", "Buscar", "Repetir Busqueda", "Filtrar Histórico de Vehículos",
                         "Eliminar Filtro del Histórico de Vehículos", "Ocultar / Visualizar Columnas"}));
  EXPECT_EQ(pagina.GridHistoMantto()->contextMenuPolicy(), Qt::ActionsContextMenu);
  auto* barra = pagina.findChild<QToolBar*>("ToolBar");
  ASSERT_NE(barra, nullptr);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(barra->actions().contains(registros[i])) << i;

  // "Eliminar Filtro" follows the page's criteria, in the menu as well.
  QAction* quitar = registros[3];
  EXPECT_FALSE(quitar->isEnabled());
  TFiltroMantto taller;
  taller.Taller = taller_;
  pagina.Pagina().AplicarFiltro(taller);
  if (pagina.Estado().AlCambiar) pagina.Estado().AlCambiar();
  EXPECT_TRUE(quitar->isEnabled());
  quitar->trigger();
  EXPECT_FALSE(pagina.Pagina().Filtro().Activo());
  EXPECT_FALSE(quitar->isEnabled());

  {
    // "Filtrar" and "Imprimir" open their dialogs; "Eliminar" without the
    // delete right nothing at all, with it the delete dialog.
    common::TModalesSimulados modales;
    registros[2]->trigger();
    registros[1]->trigger();
    estado().Derechos.fEliminar = false;
    registros[0]->trigger();
    EXPECT_EQ(modales.Mostrados(), (QStringList{"FormFiltroHistoManttoVehi", "FormFiltroListaHistoMantto"}));
    estado().Derechos.fEliminar = true;
    registros[0]->trigger();
    EXPECT_EQ(modales.Mostrados().value(2), "FormFiltroEliminaHistoManttoVehi");
  }

  // The main window's filter lets only company 2 through: the page follows.
  {
    platform::TIniFile f(Ini());
    f.WriteInteger("HistoMatriculas", "CodEmpresa", 2);
  }
  principal.Acciones().Get("AccionFiltroHistoMatri")->trigger();
  ASSERT_EQ(pagina.GridHistoMatri()->rowCount(), 1);
  EXPECT_EQ(pagina.GridHistoMatri()->item(0, 0)->text(), "2222-BBB");
  EXPECT_EQ(pagina.Pagina().Vehiculo(), v2);
}

// Moving the mouse over a grid gives it the focus; an edit control of a
// history dialog is highlighted while it holds the focus and gets its own
// colours back when it loses it (read-only edits are left alone).
TEST_F(HistoricoVentanasTest, FocusFollowsTheMouseAndColoursTheEditedControl) {
  TFormHistoMantto pagina(ctx(), Ini());
  pagina.show();
  QApplication::setActiveWindow(&pagina);
  for (QWidget* grid : {static_cast<QWidget*>(pagina.GridHistoMatri()), static_cast<QWidget*>(pagina.GridHistoMantto()),
                        static_cast<QWidget*>(pagina.findChild<QTableWidget*>("GridRepuHisto"))}) {
    QEvent entra(QEvent::Enter);
    QApplication::sendEvent(grid, &entra);
    EXPECT_TRUE(grid->hasFocus()) << grid->objectName().toStdString();
  }

  TFormPasaDatosHistoManttoVehi mover(ctx(), 0);
  TFormFiltroListaHistoMantto informe(ctx(), Ini(), 0, 0);
  for (QWidget* control : {static_cast<QWidget*>(mover.Controles().MeDel),
                           static_cast<QWidget*>(mover.Controles().CbTaller), static_cast<QWidget*>(informe.MeAl),
                           static_cast<QWidget*>(informe.CbTareas)}) {
    const QColor antes = control->palette().color(QPalette::Base);
    ASSERT_NE(antes, common::ColorFoco());
    QFocusEvent entra(QEvent::FocusIn);
    QApplication::sendEvent(control, &entra);
    EXPECT_EQ(control->palette().color(QPalette::Base), common::ColorFoco()) << control->objectName().toStdString();
    QFocusEvent sale(QEvent::FocusOut);
    QApplication::sendEvent(control, &sale);
    EXPECT_EQ(control->palette().color(QPalette::Base), antes) << control->objectName().toStdString();
  }
  auto* notas = pagina.findChild<QPlainTextEdit*>("MemoNotas");
  common::AsignarColoresFoco(pagina);
  QFocusEvent entra(QEvent::FocusIn);
  QApplication::sendEvent(notas, &entra);
  EXPECT_NE(notas->palette().color(QPalette::Base), common::ColorFoco());
}

// Each criterion of the history report's dialog has its clear button,
// enabled exactly while the criterion is set; the button and the Delete key
// in the criterion's control clear it.
TEST_F(HistoricoVentanasTest, ReportCriteriaClearOneByOne) {
  const int tarea = TareaCatalogo("ACEITE");
  const int otra = Insertar("OtrasTareasMantto", {{"TAREA", "LAVADO"}});
  TFormFiltroListaHistoMantto d(ctx(), Ini(), 0, 0);
  d.Refrescar();
  const TCriteriosListaMantto& c = d.Reglas().Controles().Criterios();
  auto elegir = [](QComboBox* combo, int codigo) {
    combo->setCurrentIndex(combo->findData(codigo));
    emit combo->activated(combo->currentIndex());
  };
  struct TCaso {
    const char* nombre;
    QWidget* control;
    QPushButton* quitar;
    std::function<void()> poner;
    std::function<bool()> puesto;
  };
  const TCaso casos[] = {
      {"tarea", d.CbTareas, d.BtnQuitarTarea,
       [&] {
         d.RgTareas->button(0)->click();
         elegir(d.CbTareas, tarea);
       },
       [&] { return c.Tarea == tarea; }},
      {"otra tarea", d.CbOtrasTareas, d.BtnQuitarOtraTarea,
       [&] {
         d.RgTareas->button(1)->click();
         elegir(d.CbOtrasTareas, otra);
       },
       [&] { return c.OtraTarea == otra; }},
      {"taller", d.CbTaller, d.BtnQuitarTaller, [&] { elegir(d.CbTaller, taller_); },
       [&] { return c.Taller == taller_; }},
      {"desde", d.MeDel, d.BtnQuitarDesde, [&] { d.MeDel->setText("01/02/2026"); },
       [&] { return c.Desde == QDate(2026, 2, 1); }},
      {"hasta", d.MeAl, d.BtnQuitarHasta, [&] { d.MeAl->setText("28/02/2026"); },
       [&] { return c.Hasta == QDate(2026, 2, 28); }},
  };
  for (const TCaso& caso : casos) {
    for (const bool tecla : {false, true}) {
      SCOPED_TRACE(std::string(caso.nombre) + (tecla ? " (Supr)" : " (botón)"));
      EXPECT_FALSE(caso.quitar->isEnabled());
      caso.poner();
      ASSERT_TRUE(caso.puesto());
      EXPECT_TRUE(caso.quitar->isEnabled());
      if (tecla) {
        QTest::keyClick(caso.control, Qt::Key_Delete);
      } else {
        caso.quitar->click();
      }
      EXPECT_FALSE(caso.puesto());
      EXPECT_FALSE(caso.quitar->isEnabled());
      if (auto* combo = qobject_cast<QComboBox*>(caso.control)) {
        EXPECT_EQ(combo->currentData().toInt(), 0);  // the blank item
      } else {
        EXPECT_FALSE(common::FechaDeEdit(static_cast<QLineEdit*>(caso.control)).isValid());
      }
    }
  }
  // A date being typed is no criterion yet, and the edit keeps what was typed.
  d.MeDel->setCursorPosition(0);
  QTest::keyClicks(d.MeDel, "0102");
  EXPECT_FALSE(c.Desde.isValid());
  EXPECT_FALSE(d.BtnQuitarDesde->isEnabled());
  EXPECT_TRUE(d.MeDel->text().startsWith("01/02"));
}

// The delete dialog's company: chosen it enables its clear button; the
// button and the Delete key in the combo clear it; each opening starts
// without one.
TEST_F(HistoricoVentanasTest, DeleteDialogCompanyClears) {
  const int empresa = Insertar("Empresas", {{"EMPRESA", "NORTE"}});
  TFormFiltroEliminaHistoManttoVehi d(ctx(), 0, 0, 0);
  d.Refrescar();
  auto elegir = [&] {
    d.CbEmpresa->setCurrentIndex(d.CbEmpresa->findData(empresa));
    emit d.CbEmpresa->activated(d.CbEmpresa->currentIndex());
    ASSERT_EQ(d.Reglas().Empresa(), empresa);
    ASSERT_TRUE(d.BtnEliminaFiltroE->isEnabled());
  };
  const std::function<void()> quitar[] = {[&] { d.BtnEliminaFiltroE->click(); },
                                          [&] { QTest::keyClick(d.CbEmpresa, Qt::Key_Delete); },
                                          [&] { d.Refrescar(); }};
  for (const auto& q : quitar) {
    elegir();
    q();
    EXPECT_EQ(d.Reglas().Empresa(), 0);
    EXPECT_FALSE(d.BtnEliminaFiltroE->isEnabled());
    EXPECT_EQ(d.CbEmpresa->currentData().toInt(), 0);
  }
}

// One history report printed to PDF: its title in the page header and
// footer, each record's row and lines, the section and company footers and
// the record's notes under "Notas".
TEST_F(HistoricoVentanasTest, HistoryReportPrintsToPdf) {
  ASSERT_TRUE(report_test::HavePdfToText()) << "pdftotext is needed to read the report back";
  const int v1 = Vehiculo("1111-AAA", 0, 100000, 0, {{"S_EMPRESA", "NORTE"}});
  const int v2 = Vehiculo("2222-BBB", 0, 200000, 0, {{"S_EMPRESA", "SUR"}});
  const int r1 = Registro(v1, QDate(2026, 1, 5), 100100, 0, {});
  const int r2 = Registro(v2, QDate(2026, 1, 9), 200200, 0, {});
  Cambiar("Mantenimiento", r1, {{"FACTURA", "FAC-0107"}, {"OBSERVACIONES", "CAMBIO DE ACEITE"}});
  Insertar("HorasRepMantto", {{"MATRICULA", v1}, {"COD_MANTTO", r1}, {"S_OPERARIO", "LUIS"}, {"HORAS_TRABAJO", 2.0},
                              {"PRECIO_HORA", 20.0}, {"IMPORTE", 40.0}, {"BASE_IMPONIBLE", 40.0}, {"TOTAL", 40.0}});
  Insertar("RepuMantto", {{"MATRICULA", v1}, {"COD_MANTTO", r1}, {"CANTIDAD", 2.0}, {"PRECIO", 12.5},
                          {"IMPORTE", 25.0}, {"BASE_IMPONIBLE", 25.0}, {"TOTAL", 25.0}, {"REPUESTOS", "FILTRO ACEITE"},
                          {"ARTI_REPU", "FILTRO ACEITE"}});
  Insertar("RepuMantto", {{"MATRICULA", v2}, {"COD_MANTTO", r2}, {"CANTIDAD", 1.0}, {"PRECIO", 310.0},
                          {"IMPORTE", 310.0}, {"BASE_IMPONIBLE", 310.0}, {"TOTAL", 310.0}, {"REPUESTOS", "EMBRAGUE"},
                          {"ARTI_REPU", "EMBRAGUE"}});
  PasarTodo(v1);
  ASSERT_EQ(Contar("HistoMantto"), 2);

  common::TRespuestasSimuladas respuestas;
  TFormFiltroListaHistoMantto d(ctx(), Ini(), v1, 2);
  std::vector<TInformeMantto> vistos;
  d.Previsualizar = [&](const TInformeMantto& informe) { vistos.push_back(informe); };
  d.Refrescar();
  d.RgVehiculos->button(1)->click();
  d.BtnAceptar->click();
  ASSERT_EQ(vistos.size(), 1u);
  EXPECT_TRUE(respuestas.Mostrados().empty());
  report_test::TempDir carpeta;
  ASSERT_TRUE(carpeta.Ok());
  const QString pdf = carpeta.File("historico.pdf");
  QString error;
  ASSERT_TRUE(vistos[0].Paginas.ExportPdf(pdf, &error)) << error.toStdString();
  const QString texto = report_test::PdfText(pdf);
  ASSERT_FALSE(texto.isEmpty());
  EXPECT_GE(texto.count("Histórico de Mantenimientos"), 2) << texto.toStdString();
  EXPECT_FALSE(texto.contains("Ordenado por"));
  EXPECT_TRUE(texto.contains("Pág. 1"));
  // One company footer per company, each with its own vehicle's total.
  EXPECT_EQ(texto.count("Totales Empresa"), 2);
  EXPECT_TRUE(texto.contains(QRegularExpression("Total Empresa:\\s+65,00")));
  EXPECT_TRUE(texto.contains(QRegularExpression("Total Empresa:\\s+310,00")));
  for (const char* t : {"1111-AAA", "2222-BBB", "05/01/2026", "09/01/2026", "FAC-0107", "TALLER NORTE", "LUIS",
                        "FILTRO ACEITE", "EMBRAGUE", "Totales Mano de Obra", "Total Materiales", "Totales Empresa",
                        "Notas", "CAMBIO DE ACEITE", "40,00", "25,00", "310,00"}) {
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
  }
}

}  // namespace
}  // namespace mantto::testing
