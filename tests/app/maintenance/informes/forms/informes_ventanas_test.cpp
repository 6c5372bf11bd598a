// The report windows offscreen: the criteria dialog drives its controller
// and previews a report that reaches a PDF, the averages dialog shows its
// figures, and the maintenance page opens both from its toolbar.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "app/maintenance/forms/form_filtro_informe_mantto.h"
#include "app/maintenance/forms/form_mantenimiento.h"
#include "app/maintenance/forms/form_promedios_mantto.h"
#include "tests/app/maintenance/informes/informes_fixture.h"

namespace mantto::testing {
namespace {

// One vehicle with a single record carries one line each of labour, materials and external work,
// and the tests drive real widgets over it. Buttons are reached through their groups or object
// names, so a renamed object or a changed button id breaks them. Previews and message boxes are
// caught by test hooks instead of opening on screen.
class VentanasInformesTest : public InformesTest {
 protected:
  // The amounts are told apart by size: labour 2 x 30 = 60, materials 2 x 12,50 = 25, external
  // work 100 + 40 = 140. A total of 165 therefore proves that labour was left out.
  void SetUp() override {
    InformesTest::SetUp();
    v_ = VehiculoDe("1111-AAA", "NORTE");
    r_ = Mantto(v_, QDate(2025, 3, 1), 110000, "REVISION ANUAL");
    ManoObraDe(v_, r_, 2, 30);
    MaterialDe(v_, r_, 2, 12.5, 0, "PASTILLAS");
    TrabajoExternoDe(v_, r_, 100, 40);
  }
  static void Pulsar(QButtonGroup* g, int id) {
    g->button(id)->click();
  }
  // Exports to a temporary folder and has pdftotext write to standard output, asking for UTF-8 so
  // that accented text compares correctly. The output must be read before returning, since the
  // folder goes with its QTemporaryDir. The checks here don't stop the test: without the tool the
  // text comes back empty and the caller's checks fail too.
  static QString TextoPdf(const platform::report::PreparedReport& informe) {
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    EXPECT_FALSE(pdftotext.isEmpty()) << "pdftotext is needed to read the report back";
    QTemporaryDir dir;
    const QString pdf = dir.filePath("mantto.pdf");
    EXPECT_TRUE(informe.ExportPdf(pdf));
    QProcess p;
    p.start(pdftotext, {"-enc", "UTF-8", pdf, "-"});
    EXPECT_TRUE(p.waitForFinished(20000));
    return QString::fromUtf8(p.readAllStandardOutput());
  }
  QString Ini() const { return QString::fromStdString(carpeta_) + "/Config.ini"; }
  int v_ = 0, r_ = 0;
};

TEST_F(VentanasInformesTest, CriteriaDialogPreviewsTheMaterialsOnlyReportAndStaysOpen) {
  TFormFiltroListaMantto d(ctx(), [this] { return v_; });
  std::vector<TInformeMantto> vistos;
  // Keeps a copy of each previewed report, so the size of the list also counts the previews.
  d.Previsualizar = [&](const TInformeMantto& i) { vistos.push_back(i); };
  d.show();
  EXPECT_FALSE(d.BtnAceptar()->isEnabled());
  EXPECT_TRUE(d.Secciones()->button(2)->isChecked());
  EXPECT_FALSE(d.CbTareas()->isEnabled());
  Pulsar(d.Vehiculos(), 0);
  EXPECT_TRUE(d.BtnAceptar()->isEnabled());
  Pulsar(d.Secciones(), 1);
  // A click beside the sort items orders by date, no item shown chosen.
  QTest::mouseClick(qobject_cast<QWidget*>(d.Orden()->parent()), Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(d.Filtro().Criterios().Indice, "Orden_Fecha");
  EXPECT_EQ(d.Orden()->checkedId(), -1);
  // The Delete key clears a date and disables its clear button.
  d.EdDesde()->setText("01/01/2030");
  EXPECT_TRUE(d.findChild<QPushButton*>("BtnQuitarDesde")->isEnabled());
  // The 2030 date has to go before accepting: as a lower limit it would shut out the record of
  // March 2025.
  QTest::keyClick(d.EdDesde(), Qt::Key_Delete);
  EXPECT_FALSE(d.Filtro().Criterios().Desde.isValid());
  EXPECT_FALSE(d.findChild<QPushButton*>("BtnQuitarDesde")->isEnabled());
  d.EdHasta()->setText("31/12/2025");
  d.BtnAceptar()->click();
  // Stops the test here if nothing was previewed, because the next lines read the first element.
  ASSERT_EQ(vistos.size(), 1u);
  EXPECT_TRUE(d.isVisible());
  const TPieInformeMantto& pie = vistos[0].Pies.front();
  EXPECT_DOUBLE_EQ(pie.Totales.ManoObra.Total, 0);
  EXPECT_DOUBLE_EQ(pie.Totales.Total(), 25 + 140);
  const QString texto = TextoPdf(vistos[0].Paginas);
  EXPECT_TRUE(texto.contains("Tareas de Mantenimiento Ordenado por Fecha")) << texto.toStdString();
  for (const char* t : {"PASTILLAS", "Total Vehículo:", "165,00", "REVISION ANUAL", "TRABAJOS EXTERNOS"}) {
    EXPECT_TRUE(texto.contains(t)) << t;
  }
  EXPECT_FALSE(texto.contains("MANO DE OBRA"));

  // A task kind: its combo opens; a date range with no record: the message.
  Pulsar(d.Tareas(), 0);
  EXPECT_TRUE(d.CbTareas()->isEnabled());
  EXPECT_FALSE(d.CbOtrasTareas()->isEnabled());
  d.EdDesde()->setText("01/01/2026");
  d.EdHasta()->setText("31/12/2026");
  // Must exist before the click, which would otherwise open a real message box and wait for an
  // answer.
  common::TRespuestasSimuladas respuestas;
  d.BtnAceptar()->click();
  // Still the one from the first click: an empty range shows the message and previews nothing.
  EXPECT_EQ(vistos.size(), 1u);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos de mantenimiento");

  d.findChild<QPushButton*>("BtnLimpiar")->click();
  EXPECT_FALSE(d.BtnAceptar()->isEnabled());
  // An emptied date field may still hold its separators and blanks, so these are stripped before
  // testing for empty.
  EXPECT_TRUE(d.EdDesde()->text().remove('/').trimmed().remove('_').isEmpty());
  EXPECT_FALSE(d.CbTareas()->isEnabled());
  d.findChild<QPushButton*>("BtnCancelar")->click();
  EXPECT_FALSE(d.isVisible());
}

TEST_F(VentanasInformesTest, AveragesDialogShowsTheFiguresWithTwoDecimals) {
  // Only the first of the two records is marked, which gives 2 records, 1 marked and 50,00 per
  // cent.
  Insertar("PromedioMantto", {{"COD_MANTTO", r_}, {"KILOMETROS_OK", true}});
  Mantto(v_, QDate(2025, 5, 1), 120000);
  TFormPromedioMantto d(ctx());
  d.show();
  ASSERT_EQ(d.CbMatricula()->count(), 1);
  EXPECT_TRUE(d.Resultado("LblTotal")->text().isEmpty());
  d.CbMatricula()->setCurrentIndex(0);
  // Setting the index in code doesn't emit activated, which Qt keeps for the user's choice, so the
  // test emits it.
  emit d.CbMatricula()->activated(0);
  EXPECT_TRUE(d.findChild<QPushButton*>("BtnQuitarMatricula")->isEnabled());
  d.BtnCalcular()->click();
  EXPECT_EQ(d.Resultado("LblTotal")->text(), "2,00");
  EXPECT_EQ(d.Resultado("LblKm")->text(), "1,00");
  EXPECT_EQ(d.Resultado("LblPromedio")->text(), "50,00");
  d.EdDesde()->setText("01/04/2025");
  EXPECT_TRUE(d.findChild<QPushButton*>("BtnQuitarDesde")->isEnabled());
  d.BtnCalcular()->click();
  // From April on only the unmarked May record counts: 1 in total and 0,00 on average.
  EXPECT_EQ(d.Resultado("LblTotal")->text(), "1,00");
  EXPECT_EQ(d.Resultado("LblPromedio")->text(), "0,00");
  EXPECT_TRUE(d.isVisible());
}

TEST_F(VentanasInformesTest, MaintenancePageOpensTheReportDialogs) {
  TFormMantenimiento pagina(ctx(), Ini(), [this] { return v_; });
  AnadirInformesMantto(pagina, ctx());
  AnadirInformesMantto(pagina, ctx());  // once only
  EXPECT_EQ(pagina.findChildren<QToolButton*>("AccionImprimirMantto").size(), 1);
  pagina.show();
  // Answers each modal dialog with 0 at once and notes its name; a real one would block the click.
  common::TModalesSimulados modales([](common::tFormBase&) { return 0; });
  pagina.findChild<QToolButton*>("AccionImprimirMantto")->click();
  pagina.findChild<QToolButton*>("AccionPromedioMantto")->click();
  EXPECT_EQ(modales.Mostrados(), (QStringList{"FormFiltroListaMantto", "FormPromedioMantto"}));
}

}  // namespace
}  // namespace mantto::testing
