// The machine windows' sizes kept in Config.ini: read back after reopening,
// the breakdowns history's detail tab and its "Importes" panel rule, and
// the maintenance history's lower panel (290 on "Importes", 275 once moved).
#include "app/equipment/disposicion_ventana_equi.h"

#include "app/equipment/disposicion_histo_mantto_equi.h"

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
  // Splitter moved on "Importes": nothing stored, the panel held at 180.
  EXPECT_EQ(GuardarAltoHistoAverEqui(ini_, d, 280), kAltoImportesMovidoHistoAverEqui);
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

// The maintenance history's lower panel: "Importes" (page 3) holds it at
// 290; elsewhere the saved height from 250 on opening, from 275 once the
// splitter moved or the page changed, never above 290.
TEST_F(DisposicionVentanaEquiTest, ElPanelDelHistoricoDeMantenimientoSegunLaPagina) {
  struct CasoPanelHistoMantto {
    int pagina, alto;
    TPanelEqui al_abrir, tras_cambio;
  };
  const CasoPanelHistoMantto casos[] = {
      {kPaginaImportesHistoManttoEqui, 260, {290, 290}, {290, 290}},
      {0, 0, {250, 250}, {275, 275}},
      {1, 260, {250, 260}, {275, 275}},
      {4, 400, {250, 290}, {275, 275}},
  };
  for (const CasoPanelHistoMantto& c : casos) {
    TDisposicionHistoManttoEqui d;
    d.Pagina = c.pagina;
    d.Alto = c.alto;
    const TPanelEqui abrir = PanelAlAbrirHistoManttoEqui(d);
    const TPanelEqui cambio = PanelTrasCambioHistoManttoEqui(d);
    EXPECT_EQ(abrir.Minimo, c.al_abrir.Minimo) << c.pagina << " " << c.alto;
    EXPECT_EQ(abrir.Alto, c.al_abrir.Alto) << c.pagina << " " << c.alto;
    EXPECT_EQ(cambio.Minimo, c.tras_cambio.Minimo) << c.pagina;
    EXPECT_EQ(cambio.Alto, c.tras_cambio.Alto) << c.pagina;
  }
  // The splitter moved: the height within 275..290, kept under "Alto".
  struct CasoMovidoHistoMantto {
    int pedido, guardado;
  };
  TDisposicionHistoManttoEqui d;
  d.Pagina = 2;
  for (const CasoMovidoHistoMantto& c : {CasoMovidoHistoMantto{100, 275}, CasoMovidoHistoMantto{282, 282},
                                         CasoMovidoHistoMantto{500, 290}}) {
    const TPanelEqui p = MoverPanelHistoManttoEqui(ini_, d, c.pedido);
    EXPECT_EQ(p.Minimo, 275);
    EXPECT_EQ(p.Alto, c.guardado);
    EXPECT_EQ(LeerDisposicionHistoManttoEqui(ini_).Alto, c.guardado) << c.pedido;
  }
  // Moved on "Importes" the height is kept, the panel stays at 290.
  d.Pagina = kPaginaImportesHistoManttoEqui;
  EXPECT_EQ(MoverPanelHistoManttoEqui(ini_, d, 280).Alto, 290);
  EXPECT_EQ(LeerDisposicionHistoManttoEqui(ini_).Alto, 280);
}

}  // namespace
