// The cost simulation's windows offscreen: a simulation added through the
// editor's controls and listed, and the report of every simulation.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "app/vehreports/forms/form_simulacion.h"
#include "app/vehreports/informe_simulacion.h"
#include "common/mensajes.h"
#include "platform/grid/db_grid.h"
#include "tests/app/calc/calc_fixture.h"
#include "tests/platform/report_test_support.h"

namespace vehreports::testing {
namespace {

using calc::TBase;

// Both tests cost the same vehicle. Its figures are chosen so that the depreciation comes to
// 120.000 / 600.000 = 0,20 per kilometre.
class SimulacionFormsTest : public calc::testing::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    // VIDA_UTIL must agree with the two figures before it, 30 years x 20.000 km = 600.000 km,
    // because the report prints that product as one line.
    Insertar("Matriculas", {{"MATRICULA", "1234-BCD"},
                            {"ESTADO_VEHI", "0"},
                            {"S_TIPOVEHI", "CAMION"},
                            {"S_MARCA", "VOLVO"},
                            {"S_MODELO", "FH"},
                            {"CAPACIDAD", 30.0},
                            {"PRECIO_COMPRA", 120000.0},
                            {"ANOS_VIDA", 30.0},
                            {"KM_ANO", 20000.0},
                            {"VIDA_UTIL", 600000.0}});
  }
};

TEST_F(SimulacionFormsTest, ElEditorAnadeUnaSimulacionQueLaListaMuestra) {
  // The local table is shared by the list window and the editor it opens, so a saved simulation
  // shows up in the list's count and grid.
  calc::TTabla tabla(ctx(), TBase::Local, "Simulacion");
  TFormSimulacion lista(ctx(), tabla.t());
  lista.show();
  EXPECT_EQ(lista.windowTitle(), QStringLiteral("Simulación Costes"));
  EXPECT_GE(lista.width(), 688);
  EXPECT_EQ(lista.PnlNumReg->text(), QStringLiteral("0"));
  // Reads the three buttons by object name, in the order add, edit, delete. findChild gives null
  // for an unknown name, so renaming a button in the form breaks this helper.
  const auto habilitados = [&] {
    std::vector<bool> r;
    for (const char* nombre : {"BtnAnadir", "BtnEditar", "BtnEliminar"})
      r.push_back(lista.findChild<QToolButton*>(QString::fromLatin1(nombre))->isEnabled());
    return r;
  };
  EXPECT_EQ(habilitados(), (std::vector<bool>{true, false, false}));  // nothing to edit or delete yet
  {
    // The callback plays the user inside the editor. The inner block limits its life to the one
    // AccionAnadir() call.
    common::TModalesSimulados modales([](common::tFormBase& f) {
      // A cast to a reference throws std::bad_cast if some other window opens, so a wrong window
      // cannot go unnoticed.
      auto& ed = dynamic_cast<TFormEdSimulacion&>(f);
      EXPECT_EQ(ed.windowTitle(), QStringLiteral("Añadir Simulación"));
      EXPECT_FALSE(ed.BtnAceptar->isEnabled());
      // Selecting by code does not emit textActivated, so the next line sends it to make the
      // editor load the vehicle's data.
      ed.CbMatricula->setCurrentIndex(ed.CbMatricula->findText(QStringLiteral("1234-BCD")));
      emit ed.CbMatricula->textActivated(QStringLiteral("1234-BCD"));
      EXPECT_EQ(ed.findChild<QLabel*>(QStringLiteral("LblVidaUtil"))->text(), QStringLiteral("600.000,00"));
      ed.EditCosteManoObra->setText(QStringLiteral("0,30"));
      ed.EditPrecioCombus->setText(QStringLiteral("1,20"));
      ed.ConsumoKmHora->setText(QStringLiteral("0,35"));
      // setText() does not emit textEdited, which Qt keeps for typing, and no focus leaves the
      // field offscreen. Both the signal and the exit handler are therefore called by hand.
      emit ed.ConsumoKmHora->textEdited(ed.ConsumoKmHora->text());
      ed.ConsumoKmHoraExit();
      // Depreciation 0,20, maintenance at 80% of it 0,16, fuel 1,20 x 0,35 = 0,42 and labour 0,30
      // add up to 1,08.
      EXPECT_EQ(ed.findChild<QLineEdit*>(QStringLiteral("EditCosteKmHora"))->text(), QStringLiteral("1,08"));
      EXPECT_TRUE(ed.BtnAceptar->isEnabled());
      ed.BtnAceptar->click();
      // The editor's own result goes back to AccionAnadir(), just as a real modal run would return
      // it.
      return ed.result();
    });
    lista.AccionAnadir();
  }
  EXPECT_EQ(lista.PnlNumReg->text(), QStringLiteral("1"));
  EXPECT_EQ(Textos("Simulacion", "S_MATRICULA", {}, TBase::Local), std::vector<std::string>{"1234-BCD"});
  EXPECT_EQ(lista.GridSimulacion->model()->rowCount(), 1);
  // With one row in the list there is a current simulation, so edit and delete join add.
  EXPECT_EQ(habilitados(), (std::vector<bool>{true, true, true}));
}

TEST_F(SimulacionFormsTest, ElInformeImprimeElBloqueConSusCifrasYLaLeyenda) {
  // The figures are checked in the text of the exported PDF, so without the tool the test stops
  // here with a clear message.
  ASSERT_TRUE(report_test::HavePdfToText()) << "pdftotext is needed to read the report";
  calc::TTabla tabla(ctx(), TBase::Local, "Simulacion");
  TListaSimulacion lista(ctx(), tabla.t());
  // Only labour differs between the two simulations, so their totals differ by 0,20: 1,08 for 0,30
  // and 1,28 for 0,50.
  for (double mano_obra : {0.30, 0.50}) {
    TEditorSimulacion ed(ctx(), tabla.t(), TModoSimulacion::Anadir);
    ed.Mostrar();
    ASSERT_TRUE(ed.ElegirMatricula(QStringLiteral("1234-BCD")));
    ed.ManoObra = mano_obra;
    ed.PrecioCombus = 1.20;
    ed.Consumo = 0.35;
    // The model's counterpart of leaving the consumption field. It follows the three inputs
    // because the cost depends on all of them.
    ed.SalirConsumo();
    ASSERT_TRUE(ed.Aceptar());
  }
  const auto informe = lista.Imprimir(true);
  ASSERT_TRUE(informe.has_value());
  EXPECT_EQ(informe->PageCount(), 1);  // two blocks to a page
  const QString ruta = QDir(QString::fromStdString(carpeta_)).filePath("simulacion.pdf");
  QString error;
  ASSERT_TRUE(informe->ExportPdf(ruta, &error)) << error.toStdString();
  // simplified() turns line breaks and runs of blanks into single spaces, so a phrase is found
  // however the PDF text spaces it.
  const QString texto = report_test::PdfText(ruta).simplified();
  // 0,16 is the maintenance share, 80% of 0,20. 1,08 and 1,28 are the two totals, so finding both
  // shows that both blocks were printed.
  for (const char* esperado :
       {"Coste Kilómetro / Hora", "CAMION VOLVO FH", "30,00 M3", "120.000,00",
        "30,00 Años x 20.000,00 Km/Año = 600.000,00 Km.", "Coste mantenimiento y reparación", "0,16", "1,08", "1,28",
        "CMR = 80% S/Coste de depreciación", "CMH = CD + CMR + CC + CMO"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
  // The list's table is whole again after the one vehicle's report.
  EXPECT_FALSE(tabla.t().Filtered());
  EXPECT_EQ(lista.Registros(), 2);
}

}  // namespace
}  // namespace vehreports::testing
