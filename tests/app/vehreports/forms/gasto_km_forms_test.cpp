// The cost per kilometre screen offscreen, as the vehicles page opens it
// through the registry: its rows and totals, the limit date typed and
// removed, the navigator; and its report read back from a PDF.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "app/shell/registro_modulos.h"
#include "app/vehicles/informes_vehiculos.h"
#include "app/vehreports/forms/form_gasto_km.h"
#include "app/vehreports/forms/registro_vehreports.h"
#include "app/vehreports/informe_gasto_km.h"
#include "common/formatos.h"
#include "common/vista_previa.h"
#include "engine/files/text/collation.h"
#include "platform/grid/db_grid.h"
#include "tests/app/vehreports/gastos_fixture.h"
#include "tests/platform/report_test_support.h"

namespace vehreports::testing {

// The programs' Spanish formats while it lives (the grid shows fields
// through them).
class TFormatosGastoKmForms {
 public:
  TFormatosGastoKmForms() {
    engine::SaveFormatSettings(antes_);
    common::AplicarFormatosEspanoles();
  }
  ~TFormatosGastoKmForms() { engine::ApplyFormatSettings(antes_); }
  TFormatosGastoKmForms(const TFormatosGastoKmForms&) = delete;
  TFormatosGastoKmForms& operator=(const TFormatosGastoKmForms&) = delete;

 private:
  engine::TLocaleFormatSettings antes_;
};

class GastoKmFormsTest : public GastosVehiTest {
 protected:
  // V1's records: maintenance in history at 50.000 km (2023, 300,00) and
  // live at 62.000 (2024, 900,00), a fine of 90,00.
  void Sembrar() {
    Insertar("HistoMantto", {{"MATRICULA", v1_}, {"FECHA", Dia(2023, 6, 1)}, {"KILOMETROS", 50000}});
    Insertar("HistoHorRepMantto", {{"MATRICULA", v1_}, {"FECHA", Dia(2023, 6, 1)}, {"TOTAL", 300.0}});
    Insertar("Mantenimiento", {{"MATRICULA", v1_}, {"FECHA", Dia(2024, 3, 10)}, {"KILOMETROS", 62000}});
    Insertar("HorasRepMantto", {{"MATRICULA", v1_}, {"FECHA", Dia(2024, 3, 10)}, {"TOTAL", 900.0}});
    Multa("Multas", v1_, QDate(2024, 7, 1), 90);
  }
};

TEST_F(GastoKmFormsTest, TheVehiclesPageOpensTheScreenWithItsRowsDateAndNavigator) {
  Sembrar();
  const TFormatosGastoKmForms formatos;
  RegistrarInformesVehi(app::shell::Registro());
  ASSERT_TRUE(vehicles::InformeVehiRegistrado("AccionGastoKm"));
  const auto& abrir = app::shell::Registro().AbrirVentana<vehicles::TAbrirInformeVehi>(
      vehicles::VentanaInformeVehi("AccionGastoKm"));
  bool visto = false;
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    auto& v = dynamic_cast<TFormGastoKm&>(f);
    visto = true;
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Gasto Kilómetros/Hora: 1234-BCD"));
    EXPECT_EQ(v.PnlNumReg->text(), QStringLiteral("9"));
    EXPECT_EQ(v.GridGastoKm->model()->rowCount(), 9);
    // Three decimals, Spanish separators; no figure per hour for this vehicle.
    EXPECT_EQ(v.GridGastoKm->model()->index(0, 1).data().toString(), QStringLiteral("0,100"));
    EXPECT_EQ(v.GridGastoKm->model()->index(0, 2).data().toString(), QString());
    EXPECT_EQ(v.LblGastoKm->text(), QStringLiteral("0,101"));  // 0,100 + 90,00 / 70.000
    EXPECT_EQ(v.LblGastoHora->text(), QStringLiteral("0,000"));
    EXPECT_FALSE(v.BtnEliminaAl->isEnabled());
    // V1 first of the list by plate: no way back, on to V2.
    EXPECT_FALSE(v.Navegador[0]->isEnabled());
    EXPECT_TRUE(v.Navegador[2]->isEnabled());

    // A typed date computes at once; "Eliminar Al" computes without it.
    v.MeAl->setText(QStringLiteral("31/12/2023"));
    EXPECT_TRUE(v.BtnEliminaAl->isEnabled());
    EXPECT_EQ(v.LblGastoKm->text(), QStringLiteral("0,010"));
    // Delete in the edit clears the date and computes at once.
    QTest::keyClick(v.MeAl, Qt::Key_Delete);
    EXPECT_FALSE(v.BtnEliminaAl->isEnabled());
    EXPECT_EQ(v.LblGastoKm->text(), QStringLiteral("0,101"));
    v.MeAl->setText(QStringLiteral("31/12/2023"));
    EXPECT_EQ(v.LblGastoKm->text(), QStringLiteral("0,010"));
    v.BtnEliminaAl->click();
    EXPECT_FALSE(v.BtnEliminaAl->isEnabled());
    EXPECT_EQ(v.MeAl->displayText(), QStringLiteral("__/__/____"));
    EXPECT_EQ(v.LblGastoKm->text(), QStringLiteral("0,101"));

    v.Navegador[2]->click();
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Gasto Kilómetros/Hora: 5678-FGH"));
    EXPECT_EQ(v.LblGastoKm->text(), QStringLiteral("0,000"));
    EXPECT_TRUE(v.Navegador[0]->isEnabled());

    // "Vehículo Seleccionado" previews what the grid holds.
    QStringList vistas;
    common::EstablecerEjecucionVistaPrevia(
        [&vistas](platform::report::PreviewWindow& w) { vistas << w.windowTitle(); });
    v.AccionVehiSele();
    common::EstablecerEjecucionVistaPrevia({});
    EXPECT_EQ(vistas.size(), 1);
    return 0;
  });
  abrir(ctx(), {v1_, "Orden_Matri"}, nullptr);
  EXPECT_TRUE(visto);
}

TEST_F(GastoKmFormsTest, TheReportPrintsEachVehicleWithItsTotals) {
  ASSERT_TRUE(report_test::HavePdfToText()) << "pdftotext is needed to read the report";
  Sembrar();
  TPantallaGastoKm p(ctx(), {v1_, ""});
  p.Mostrar();
  ASSERT_EQ(p.CambiarFecha(QStringLiteral("31/12/2024")), TPantallaGastoKm::TCambioFecha::Calculada);
  const auto informe = p.ImprimirTodos();
  ASSERT_TRUE(informe.has_value());
  const QString pdf = QDir(QString::fromStdString(carpeta_)).filePath("gasto_km.pdf");
  QString error;
  ASSERT_TRUE(informe->ExportPdf(pdf, &error)) << error.toStdString();
  const QString texto = report_test::PdfText(pdf).simplified();
  for (const char* esperado : {"Gasto Kilómetro/Hora", "Al: 31/12/2024", "Matrícula:", "1234-BCD", "5678-FGH",
                               "CONCEPTO", "GASTO KILOMETRO", "GASTO HORA", "MANTENIMIENTO", "DOTACION", "0,100",
                               "0,001", "Total:", "0,101", "Pág. 1"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
  EXPECT_EQ(TituloGastoKm(QDate(2024, 1, 1), {}), QStringLiteral("Gasto Kilómetro/Hora   Del: 01/01/2024"));
  EXPECT_EQ(TituloGastoKm({}, {}), QStringLiteral("Gasto Kilómetro/Hora"));
  EXPECT_EQ(TituloGastoKm(QDate(2024, 1, 1), QDate(2024, 12, 31)),
            QStringLiteral("Gasto Kilómetro/Hora   Del: 01/01/2024 Al: 31/12/2024"));
}

}  // namespace vehreports::testing
