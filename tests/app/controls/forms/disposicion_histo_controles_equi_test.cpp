// The controls history window and its notes window reopen with their last
// size (and the history with its machines panel width).
#include <gtest/gtest.h>

#include <QSplitter>
#include <QTableWidget>

#include "app/controls/forms/form_histo_controles_equi.h"
#include "app/equipment/disposicion_ventana_equi.h"
#include "app/equipment/filtro_equipos.h"
#include "tests/app/controls/controles_equi_fixture.h"

namespace controles::testing {
namespace {

QSplitter* DivisionPanelPnlEquipos(QWidget& v) {
  for (QSplitter* s : v.findChildren<QSplitter*>())
    if (s->count() > 0 && s->widget(0)->objectName() == "PnlEquipos") return s;
  return nullptr;
}

class DisposicionHistoControlesEquiVentanaTest : public ControlesEquiTest {
 protected:
  QString ini_ = QString::fromStdString(carpeta_ + "/Config.ini");
};

TEST_F(DisposicionHistoControlesEquiVentanaTest, HistoricoYNotasSeReabrenConSuTamano) {
  equipos::GuardarEnterosVentanaEqui(ini_, "HistoControlesEqui", {{"FormAlto", 620}, {"FormAncho", 1040}, {"Ancho", 300}});
  {
    TFormHistoControlesEqui historico(ctx(), ini_);
    historico.Refrescar();
    EXPECT_EQ(historico.size(), QSize(1040, 620));
    EXPECT_EQ(DivisionPanelPnlEquipos(historico)->sizes().value(0), 300);
    historico.show();
    historico.resize(1100, 660);
  }
  EXPECT_EQ(equipos::LeerTamanoVentanaEqui(ini_, "HistoControlesEqui").FormAncho, 1100);
  EXPECT_EQ(equipos::LeerTamanoVentanaEqui(ini_, "HistoControlesEqui").FormAlto, 660);
  {
    TFormHistoControlesEqui otra(ctx(), ini_);
    otra.Refrescar();
    EXPECT_EQ(otra.size(), QSize(1100, 660));
  }

  // The notes window: never below its designed 790 by 490.
  struct Caso {
    int alto, ancho;
    QSize esperado;
  };
  for (const Caso& c : {Caso{520, 900, QSize(900, 520)}, Caso{300, 400, QSize(790, 490)}}) {
    equipos::GuardarTamanoVentanaEqui(ini_, "HistoNotasControlesEqui", c.alto, c.ancho);
    TFormHistoNotasControlesEqui notas(ctx(), ini_, 0);
    notas.Refrescar();
    EXPECT_EQ(notas.size(), c.esperado);
  }
  {
    TFormHistoNotasControlesEqui notas(ctx(), ini_, 0);
    notas.Refrescar();
    notas.show();
    notas.resize(880, 560);
  }
  const equipos::TTamanoVentanaEqui t = equipos::LeerTamanoVentanaEqui(ini_, "HistoNotasControlesEqui");
  EXPECT_EQ(t.FormAlto, 560);
  EXPECT_EQ(t.FormAncho, 880);
}

}  // namespace
}  // namespace controles::testing

namespace controles::testing {
namespace {

TEST_F(DisposicionHistoControlesEquiVentanaTest, LaRejillaDeEquiposDiceElFiltroDelHistorico) {
  equipos::TFiltroEquipos f;
  f.Estado = 1;
  f.SEstado = "Averiados";
  equipos::GuardarFiltroHistoEquipos(ini_, f);
  TFormHistoControlesEqui historico(ctx(), ini_);
  historico.Refrescar();
  EXPECT_EQ(historico.GridHistoEqui()->toolTip(), "Filtro aplicado:" + QString(QChar(13)) + "Estado: Averiados");
}

}  // namespace
}  // namespace controles::testing
