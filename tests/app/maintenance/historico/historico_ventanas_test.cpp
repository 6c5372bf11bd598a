// The maintenance history page window, offscreen: records moved from the
// maintenance page's dialog are listed, shown with their lines, and brought
// back through the return dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "app/gridconfig/forms/form_configuracion_grid.h"
#include "app/lists/forms/columnas_lineas.h"
#include "app/maintenance/forms/form_dialogos_historico_mantto.h"
#include "app/maintenance/forms/form_histo_mantto.h"
#include "app/maintenance/forms/form_histo_mantto_informe.h"
#include "app/maintenance/historico_mantto.h"
#include "platform/ini_file.h"
#include "tests/app/maintenance/mantto_fixture.h"

namespace mantto::testing {
namespace {

class HistoricoVentanasTest : public ManttoTest {};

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

}  // namespace
}  // namespace mantto::testing
