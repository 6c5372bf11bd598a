// The breakdowns history window reopens with its last size, machines panel
// width and detail tab; "Importes" holds the lower panel at 200 pixels.
#include <gtest/gtest.h>

#include <QSplitter>
#include <QTableWidget>
#include <QTabWidget>
#include <QWidget>

#include "app/equipment/disposicion_ventana_equi.h"
#include "app/equipment/filtro_equipos.h"
#include "app/equipment/forms/form_histo_aver_equi.h"
#include "platform/ini_file.h"
#include "tests/app/equipment/averias_equi_fixture.h"

namespace equipos::testing {
namespace {

// Opens the history window over a prepared ini section and checks the layout it restores, then
// closes it and opens another to check what was stored. Each window is built and refreshed before
// it is measured, and panel heights are read after show(), when the layout gives them their real
// size. The two search functions find a splitter by the name of the panel it holds, and return
// null if none holds it. The last tests cover the grid titles and the tooltips.
QSplitter* DivisionPanelPnlEqui(QWidget& v) {
  for (QSplitter* s : v.findChildren<QSplitter*>())
    if (s->count() > 0 && s->widget(0)->objectName() == "PnlEqui") return s;
  return nullptr;
}

// Looks for PnlBdAux in second place, so in the splitter returned sizes()[1] is the height of the
// lower panel.
QSplitter* DivisionPanelPnlBdAux(QWidget& v) {
  for (QSplitter* s : v.findChildren<QSplitter*>())
    if (s->count() > 1 && s->widget(1)->objectName() == "PnlBdAux") return s;
  return nullptr;
}

using DisposicionHistoAverEquiVentanaTest = AveriasEquiTest;

TEST_F(DisposicionHistoAverEquiVentanaTest, SeReabreConSuTamanoPanelYPestana) {
  // Tab 5 opens on "Importes", whose height is fixed. The stored Alto of 320 is therefore not used
  // at first, but must be remembered for the other tabs.
  GuardarEnterosVentanaEqui(ini_, "HistoAverEqui",
                            {{"FormAlto", 640}, {"FormAncho", 1020}, {"Ancho", 260}, {"PcBdAux", 5}, {"Alto", 320}});
  {
    TFormHistoAverEqui ventana(ctx(), ini_);
    ventana.Refrescar();
    EXPECT_EQ(ventana.size(), QSize(1020, 640));
    EXPECT_EQ(ventana.PcBdAux->currentIndex(), 5);
    // Equal maximum and minimum heights are what hold the panel still on this tab.
    EXPECT_EQ(ventana.PnlBdAux->maximumHeight(), kAltoImportesHistoAverEqui);
    EXPECT_EQ(ventana.PnlBdAux->minimumHeight(), kAltoImportesHistoAverEqui);
    EXPECT_EQ(DivisionPanelPnlEqui(ventana)->sizes().value(0), 260);
    // Another tab: its index stored, the remembered height back.
    ventana.PcBdAux->setCurrentIndex(2);
    // Leaving "Importes" must restore the range, or the panel would stay fixed at the height of
    // that tab.
    EXPECT_EQ(ventana.PnlBdAux->minimumHeight(), kAltoMinHistoAverEqui);
    EXPECT_EQ(ventana.PnlBdAux->maximumHeight(), kAltoMaxHistoAverEqui);
    ventana.show();
    EXPECT_EQ(ventana.PnlBdAux->height(), 320);
    // The new size is read from the file after the block, once the window has been destroyed.
    ventana.resize(980, 700);
  }
  const TDisposicionHistoAverEqui d = LeerDisposicionHistoAverEqui(ini_);
  EXPECT_EQ(d.PcBdAux, 2);
  EXPECT_EQ(d.FormAlto, 700);
  EXPECT_EQ(d.FormAncho, 980);
  // A second window shows that the stored values are really used, not just written.
  TFormHistoAverEqui otra(ctx(), ini_);
  otra.Refrescar();
  EXPECT_EQ(otra.size(), QSize(980, 700));
  EXPECT_EQ(otra.PcBdAux->currentIndex(), 2);
  otra.show();
  EXPECT_EQ(otra.PnlBdAux->height(), 320);
}

// The lower panel's splitter: a move stores the panel's new height (kept
// within 275 and 400) and the next opening restores it; on "Importes" a
// move holds the panel at 180 and stores nothing.
TEST_F(DisposicionHistoAverEquiVentanaTest, ElDivisorInferiorGuardaYRestauraElAlto) {
  // There is no Alto here, so the first opening has to fall back to the least height. Tab 1 is an
  // ordinary one, where moves are stored.
  GuardarEnterosVentanaEqui(ini_, "HistoAverEqui", {{"FormAlto", 740}, {"FormAncho", 1020}, {"PcBdAux", 1}});
  // Imitates a drag of the divider. setSizes() does not emit splitterMoved, so the signal the
  // window listens to is emitted by hand. The total is kept: with 600 in all, a height of 350
  // leaves 250 above.
  const auto mover = [](TFormHistoAverEqui& v, int alto) {
    QSplitter* s = DivisionPanelPnlBdAux(v);
    const int total = s->sizes().value(0) + s->sizes().value(1);
    s->setSizes({total - alto, alto});
    Q_EMIT s->splitterMoved(total - alto, 1);
  };
  {
    TFormHistoAverEqui ventana(ctx(), ini_);
    ventana.Refrescar();
    ventana.show();
    EXPECT_EQ(ventana.PnlBdAux->height(), kAltoMinHistoAverEqui);  // none stored: the least
    mover(ventana, 350);
    // 350 lies between 275 and 400, so it is stored as it is.
    EXPECT_EQ(LeerDisposicionHistoAverEqui(ini_).Alto, 350);
    mover(ventana, 600);  // the panel goes no higher than 400
    EXPECT_EQ(ventana.PnlBdAux->height(), kAltoMaxHistoAverEqui);
    // What is stored is the height the panel really took, 400, and not the 600 requested.
    EXPECT_EQ(LeerDisposicionHistoAverEqui(ini_).Alto, kAltoMaxHistoAverEqui);
    // Leaves 330 as the last height stored on an ordinary tab, the value that must survive the
    // visit to "Importes".
    mover(ventana, 330);
    // Taken before the change of tab, to compare the machines panel with itself.
    const int ancho = DivisionPanelPnlEqui(ventana)->sizes().value(0);
    ventana.PcBdAux->setCurrentIndex(kPestanaImportesHistoAverEqui);
    EXPECT_EQ(DivisionPanelPnlEqui(ventana)->sizes().value(0), ancho);  // the machines panel stays
    EXPECT_EQ(ventana.PnlBdAux->height(), kAltoImportesHistoAverEqui);
    mover(ventana, 300);
    EXPECT_EQ(ventana.PnlBdAux->height(), kAltoImportesMovidoHistoAverEqui);
    EXPECT_EQ(ventana.PnlBdAux->maximumHeight(), kAltoImportesMovidoHistoAverEqui);
    // The move to 300 on "Importes" must not replace the 330 stored before it.
    EXPECT_EQ(LeerDisposicionHistoAverEqui(ini_).Alto, 330);
    ventana.PcBdAux->setCurrentIndex(3);
    EXPECT_EQ(ventana.PnlBdAux->height(), 330);
  }
  // The new window takes both the tab and the height from the file.
  TFormHistoAverEqui otra(ctx(), ini_);
  otra.Refrescar();
  otra.show();
  EXPECT_EQ(otra.PcBdAux->currentIndex(), 3);
  EXPECT_EQ(otra.PnlBdAux->height(), 330);
}

TEST_F(DisposicionHistoAverEquiVentanaTest, ElTrabajoExternoArchivadoLeeMobYElRepetirBuscaTieneSuPista) {
  TFormHistoAverEqui ventana(ctx(), ini_);
  ventana.Refrescar();
  QTableWidget* grid = ventana.findChild<QTableWidget*>("GridTrabExtEqui");
  ASSERT_NE(grid, nullptr);
  QStringList titulos;
  // Collects the titles in column order, so one comparison checks their texts, their order and
  // their number.
  for (int c = 0; c < grid->columnCount(); ++c) titulos << grid->horizontalHeaderItem(c)->text();
  EXPECT_EQ(titulos, (QStringList{"Entrada", "Salida", "Horas", "Precio Hora", "Importe Mob.", "% Descto. Mob.",
                                  "Descuento Mob.", "Base Imponible Mob.", "% Impuestos Mob.", "Impuestos Mob.",
                                  "Total Mob.", "Importe Mat.", "% Descto. Mat.", "Descuento Mat.",
                                  "Base Imponible Mat.", "% Impuestos Mat.", "Impuestos Mat.", "Total Mat.", "Total",
                                  "Taller"}));
  EXPECT_EQ(ventana.findChild<QWidget*>("AccionBuscarSiguienteHistoAverEqui")->toolTip(),
            QStringLiteral("Repetir búsqueda"));
}

}  // namespace
}  // namespace equipos::testing

namespace equipos::testing {
namespace {

// The archived machines' grid tells the archived-equipment filter in force.
TEST_F(DisposicionHistoAverEquiVentanaTest, LaRejillaDeEquiposDiceElFiltroDelHistorico) {
  TFiltroEquipos f;
  f.Estado = 0;
  f.SEstado = "En Servicio";
  // Saved before the window is built, so the first Refrescar already finds it.
  GuardarFiltroHistoEquipos(ini_, f);
  TFormHistoAverEqui ventana(ctx(), ini_);
  ventana.Refrescar();
  // Character 13, a carriage return, separates the heading from the criterion, which is shown by
  // its label and not by its code.
  EXPECT_EQ(ventana.GridHistoEqui->toolTip(), "Filtro aplicado:" + QString(QChar(13)) + "Estado: En Servicio");
  EliminarFiltroHistoEquipos(ini_);
  // The window is already open, so only a new Refrescar makes it read the filter again. With no
  // criterion left the heading stays alone, without the carriage return.
  ventana.Refrescar();
  EXPECT_EQ(ventana.GridHistoEqui->toolTip(), "Filtro aplicado:");
}

}  // namespace
}  // namespace equipos::testing
