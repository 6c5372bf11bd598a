// The machine windows' sizes kept in Config.ini: read back after reopening,
// the breakdowns history's detail tab and its "Importes" panel rule.
#include "app/equipment/disposicion_ventana_equi.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/ini_file.h"

namespace {

using namespace equipos;

class DisposicionVentanaEquiTest : public ::testing::Test {
 protected:
  QTemporaryDir dir_;
  QString ini_ = dir_.filePath("Config.ini");
};

TEST_F(DisposicionVentanaEquiTest, SinAjustesYValoresIlegiblesDanCero) {
  TDisposicionHistoAverEqui d = LeerDisposicionHistoAverEqui(ini_);
  EXPECT_EQ(d.FormAlto + d.FormAncho + d.Ancho + d.Alto + d.PcBdAux, 0);
  EXPECT_EQ(AltoPanelHistoAverEqui(d), kAltoMinHistoAverEqui);
  {
    platform::TIniFile f(ini_);
    f.WriteString("HistoAverEqui", "FormAlto", "abc");
    f.WriteString("HistoAverEqui", "Ancho", "-40");
    f.WriteString("HistoAverEqui", "PcBdAux", "12");
  }
  d = LeerDisposicionHistoAverEqui(ini_);
  EXPECT_EQ(d.FormAlto, 0);
  EXPECT_EQ(d.Ancho, 0);
  EXPECT_EQ(d.PcBdAux, 0);
}

TEST_F(DisposicionVentanaEquiTest, ElHistoricoDeAveriasRecuerdaTamanosYPestana) {
  TDisposicionHistoAverEqui d;
  d.FormAlto = 700;
  d.FormAncho = 1000;
  d.Ancho = 320;
  GuardarTamanoHistoAverEqui(ini_, d);
  GuardarPestanaHistoAverEqui(ini_, d, 3);
  GuardarAltoHistoAverEqui(ini_, d, 330);
  const TDisposicionHistoAverEqui r = LeerDisposicionHistoAverEqui(ini_);
  EXPECT_EQ(r.FormAlto, 700);
  EXPECT_EQ(r.FormAncho, 1000);
  EXPECT_EQ(r.Ancho, 320);
  EXPECT_EQ(r.Alto, 330);
  EXPECT_EQ(r.PcBdAux, 3);
  EXPECT_EQ(AltoPanelHistoAverEqui(r), 330);
  // Heights beyond the panel's limits are kept at the limit.
  struct Caso {
    int pedido, guardado;
  };
  for (const Caso& c : {Caso{100, kAltoMinHistoAverEqui}, Caso{900, kAltoMaxHistoAverEqui}, Caso{300, 300}}) {
    GuardarAltoHistoAverEqui(ini_, d, c.pedido);
    EXPECT_EQ(LeerDisposicionHistoAverEqui(ini_).Alto, c.guardado) << c.pedido;
  }
}

TEST_F(DisposicionVentanaEquiTest, LaPestanaImportesFijaElPanelYNoGuardaAltura) {
  TDisposicionHistoAverEqui d;
  GuardarAltoHistoAverEqui(ini_, d, 350);
  GuardarPestanaHistoAverEqui(ini_, d, kPestanaImportesHistoAverEqui);
  EXPECT_EQ(AltoPanelHistoAverEqui(d), kAltoImportesHistoAverEqui);
  GuardarAltoHistoAverEqui(ini_, d, 280);  // splitter moved on "Importes": nothing stored
  TDisposicionHistoAverEqui r = LeerDisposicionHistoAverEqui(ini_);
  EXPECT_EQ(r.PcBdAux, kPestanaImportesHistoAverEqui);
  EXPECT_EQ(r.Alto, 350);
  EXPECT_EQ(AltoPanelHistoAverEqui(r), kAltoImportesHistoAverEqui);
  // Another tab brings the remembered height back.
  GuardarPestanaHistoAverEqui(ini_, r, 7);
  EXPECT_EQ(AltoPanelHistoAverEqui(LeerDisposicionHistoAverEqui(ini_)), 350);
}

TEST_F(DisposicionVentanaEquiTest, ElTamanoDeUnaVentanaSeGuardaPorSeccion) {
  GuardarTamanoVentanaEqui(ini_, "HistoNotasControlesEqui", 500, 820);
  GuardarEnterosVentanaEqui(ini_, "HistoControlesEqui", {{"FormAlto", 610}, {"FormAncho", 1100}, {"Ancho", 280}});
  const TTamanoVentanaEqui notas = LeerTamanoVentanaEqui(ini_, "HistoNotasControlesEqui");
  EXPECT_EQ(notas.FormAlto, 500);
  EXPECT_EQ(notas.FormAncho, 820);
  const TTamanoVentanaEqui controles = LeerTamanoVentanaEqui(ini_, "HistoControlesEqui");
  EXPECT_EQ(controles.FormAlto, 610);
  EXPECT_EQ(LeerEnteroVentanaEqui(ini_, "HistoControlesEqui", "Ancho"), 280);
  EXPECT_EQ(LeerEnteroVentanaEqui(ini_, "HistoAverEqui", "Ancho"), 0);
}

}  // namespace
