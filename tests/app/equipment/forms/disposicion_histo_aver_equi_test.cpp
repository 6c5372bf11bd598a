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

QSplitter* DivisionPanelPnlEqui(QWidget& v) {
  for (QSplitter* s : v.findChildren<QSplitter*>())
    if (s->count() > 0 && s->widget(0)->objectName() == "PnlEqui") return s;
  return nullptr;
}

using DisposicionHistoAverEquiVentanaTest = AveriasEquiTest;

TEST_F(DisposicionHistoAverEquiVentanaTest, SeReabreConSuTamanoPanelYPestana) {
  GuardarEnterosVentanaEqui(ini_, "HistoAverEqui",
                            {{"FormAlto", 640}, {"FormAncho", 1020}, {"Ancho", 260}, {"PcBdAux", 5}, {"Alto", 320}});
  {
    TFormHistoAverEqui ventana(ctx(), ini_);
    ventana.Refrescar();
    EXPECT_EQ(ventana.size(), QSize(1020, 640));
    EXPECT_EQ(ventana.PcBdAux->currentIndex(), 5);
    EXPECT_EQ(ventana.PcBdAux->maximumHeight(), kAltoImportesHistoAverEqui);
    EXPECT_EQ(ventana.PcBdAux->minimumHeight(), kAltoImportesHistoAverEqui);
    EXPECT_EQ(DivisionPanelPnlEqui(ventana)->sizes().value(0), 260);
    // Another tab: its index stored, the remembered height back.
    ventana.PcBdAux->setCurrentIndex(2);
    EXPECT_EQ(ventana.PcBdAux->maximumHeight(), 320);
    ventana.show();
    ventana.resize(980, 700);
  }
  const TDisposicionHistoAverEqui d = LeerDisposicionHistoAverEqui(ini_);
  EXPECT_EQ(d.PcBdAux, 2);
  EXPECT_EQ(d.FormAlto, 700);
  EXPECT_EQ(d.FormAncho, 980);
  TFormHistoAverEqui otra(ctx(), ini_);
  otra.Refrescar();
  EXPECT_EQ(otra.size(), QSize(980, 700));
  EXPECT_EQ(otra.PcBdAux->currentIndex(), 2);
  EXPECT_EQ(otra.PcBdAux->height(), 320);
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
  GuardarFiltroHistoEquipos(ini_, f);
  TFormHistoAverEqui ventana(ctx(), ini_);
  ventana.Refrescar();
  EXPECT_EQ(ventana.GridHistoEqui->toolTip(), "Filtro aplicado:" + QString(QChar(13)) + "Estado: En Servicio");
  EliminarFiltroHistoEquipos(ini_);
  ventana.Refrescar();
  EXPECT_EQ(ventana.GridHistoEqui->toolTip(), "Filtro aplicado:");
}

}  // namespace
}  // namespace equipos::testing
