// The notices check, the tank check, the year list and the daily update's
// steps run together on one database.
#include <gtest/gtest.h>

#include "app/calc/avisos.h"
#include "app/calc/pasos_actualizacion.h"
#include "tests/app/calc/calc_fixture.h"

namespace calc::testing {
namespace {

// Fills the notice tables directly or through the calculation steps, then checks which flags
// ComprobarAvisos raises from them. Its return value says whether at least one flag is set. Saved
// filters and configured margins are changed in the shared state between calls, and the calls must
// pick them up. The last test covers the recalculation after a configuration change, which reports
// the tables it wrote.
class AvisosTest : public CalcTest {};

TEST_F(AvisosTest, NothingPendingHidesTheButton) {
  app::shell::TAvisos avisos;
  avisos.CaducaAdr = true;  // a stale flag is recomputed
  EXPECT_FALSE(ComprobarAvisos(ctx(), avisos));
  EXPECT_FALSE(avisos.Alguno());
}

TEST_F(AvisosTest, SavedFilterHidesOtherCompaniesVehicleNoticesOnly) {
  Insertar("QMantto", {{"COD_MATRI", 1}, {"EMPRESA", 2}});
  Insertar("CaducaControles", {{"MATRICULA", 1}, {"EMPRE_MATRI", 2}});
  Insertar("CaducaPerCon", {{"COD_CONDUCTOR", 1}, {"EMPRESA", 2}});
  // The equipment notice carries no company, so the filter has to find it through COD_EQUIPO in
  // Equipos1.
  const int equipo = Insertar("Equipos1", {{"EMPRESA", 2}, {"ESTADO_EQUI", "0"}});
  Insertar("QManttoEqui", {{"COD_EQUIPO", equipo}});
  app::shell::TAvisos avisos;
  EXPECT_TRUE(ComprobarAvisos(ctx(), avisos));
  EXPECT_TRUE(avisos.ManttoPdte && avisos.ControlPendiente && avisos.CaducaPerConducir && avisos.ManttoPdteEqui);
  // The four notices belong to company 2, so filtering by 1 hides three. The licence notice
  // concerns a driver and ignores the vehicle filter, which keeps the overall result true.
  estado().FiltroVehiculos.Empresa = 1;
  estado().FiltroEquipos.Empresa = 1;
  EXPECT_TRUE(ComprobarAvisos(ctx(), avisos));
  EXPECT_FALSE(avisos.ManttoPdte);
  EXPECT_FALSE(avisos.ControlPendiente);
  EXPECT_FALSE(avisos.ManttoPdteEqui);
  EXPECT_TRUE(avisos.CaducaPerConducir);
  estado().FiltroVehiculos.Empresa = 2;
  estado().FiltroVehiculos.Estado = 5;
  estado().FiltroEquipos = {};
  EXPECT_TRUE(ComprobarAvisos(ctx(), avisos));
  EXPECT_FALSE(avisos.ManttoPdte);  // the notice rows carry no state: '0'..'3' does not match
  EXPECT_TRUE(avisos.ManttoPdteEqui);
}

// F_Cantidad chooses which limit applies, and only that one is compared. Reaching the limit
// already counts as short: 300 raises the notice and 301 does not, likewise 500 and 501. In the
// first two cases a quantity of 100 is far below 500 but raises nothing, because money is being
// watched.
TEST_F(AvisosTest, TanksAreWatchedByQuantityOrByMoney) {
  struct Caso {
    bool por_cantidad;
    double cantidad, importe;
    bool falta_cantidad, falta_importe;
  };
  estado().Config.Dep_Combus = 500;
  estado().Config.Moneda_Stock_Combus = 300;
  const int tanque = Insertar("DepoCombus", {{"DEPOSITO", "A"}});
  for (const Caso& c : std::vector<Caso>{{false, 100, 300, false, true},
                                         {false, 100, 301, false, false},
                                         {true, 500, 0, true, false},
                                         {true, 501, 0, false, false}}) {
    // The sums 400, 401, 500 and 501 are all different, so a failure can be traced to its case.
    SCOPED_TRACE(c.cantidad + c.importe);
    estado().Config.F_Cantidad = c.por_cantidad;
    Cambiar("DepoCombus", tanque, {{"CANTIDAD", c.cantidad}, {"IMPORTE_MONEDA", c.importe}});
    app::shell::TAvisos avisos;
    EXPECT_EQ(ComprobarAvisos(ctx(), avisos), c.falta_cantidad || c.falta_importe);
    EXPECT_EQ(avisos.FaltaCombus, c.falta_cantidad);
    EXPECT_EQ(avisos.FaltaMonedaCombus, c.falta_importe);
  }
}

TEST_F(AvisosTest, CurrentYearIsListedOnce) {
  const int antes = Contar("Anios");
  // The current year is already listed, so nothing is written and the returned set is empty.
  // Moving the test's date to 2027 makes the next call add one row.
  EXPECT_TRUE(ComprobarAnioActual(ctx()).empty());
  hoy_ = QDate(2027, 1, 2);
  EXPECT_EQ(ComprobarAnioActual(ctx()), TTablasEscritas{"Anios"});
  EXPECT_EQ(Contar("Anios"), antes + 1);
  EXPECT_EQ(Contar("Anios", "Where Anio = 2027"), 1);
}

TEST_F(AvisosTest, DailyUpdateStepsFillTheNotices) {
  estado().Config.DiasAntelacion = 30;
  estado().Config.Dias_Seg = 30;
  estado().Config.Dias_Per_Con = 30;
  const int v = Insertar("Matriculas", {{"MATRICULA", "1234-ABC"}, {"KILOMETROS", 1000}});
  Insertar("ProxMantto", {{"MATRICULA", v}, {"COD_TAREA", 1}, {"TAREA", "ACEITE"},
                          {"FECHAPROXMANTTO", DiaMotor(hoy_.addDays(2))}});
  Insertar("DatosControles", {{"MATRICULA", v}, {"TIPO_CONTROL", 1}, {"CADUCIDAD", DiaMotor(hoy_)}});
  Insertar("Conductores", {{"CONDUCTOR", "ANA"}, {"ESTADO_PERSONA", "0"}, {"VALIDEZ", 10},
                           {"CADUCA_PER_CON", DiaMotor(hoy_.addDays(-1))}});
  // A leftover of an earlier run. Opening the notice tables must empty them, otherwise notices
  // already dealt with would stay.
  Insertar("QManttoPdte", {{"MATRICULA", 999}, {"S_TAREA", "VIEJA"}});
  TPasosActualizacionCalc pasos(ctx());
  // The tables are opened before the calculation steps and closed after them, and the flags are
  // read only once everything is written.
  pasos.AbrirTablasAvisos();
  EXPECT_EQ(Contar("QManttoPdte"), 0);
  engine::TEngineTable config;
  pasos.ActualizarTablas(config);
  pasos.ComprobarAnioActual();
  pasos.CalcularProxManttoVehiculos();
  pasos.CalcularProxManttoEquipos();
  pasos.CaducidadControlesVehiculos();
  pasos.CaducidadEpi();
  pasos.CaducidadControlEqui();
  pasos.AvisosDepositosCombus();
  pasos.CaducidadPermisoConducir();
  pasos.CaducidadTarjetaTacografo();
  pasos.CaducidadDescargaTarjeta();
  pasos.CaducidadPuntosCarne();
  pasos.CaducidadCap();
  pasos.CaducidadAdr();
  pasos.CaducidadContrato();
  pasos.CerrarTablasAvisos();
  app::shell::TAvisos avisos;
  TAvisosCalculados servicio(ctx());
  EXPECT_TRUE(servicio.ComprobarAvisos(avisos));
  EXPECT_TRUE(avisos.ManttoPdte);
  EXPECT_TRUE(avisos.ControlPendiente);
  EXPECT_TRUE(avisos.CaducaPerConducir);
  EXPECT_FALSE(avisos.CaducaAdr);
  // One row alone proves that the leftover is gone. Its text comes from the due date, two days
  // after today and inside the 30 days of notice.
  EXPECT_EQ(Textos("QManttoPdte", "ESTADO"), std::vector<std::string>{"Faltan 2 días"});
}

}  // namespace
}  // namespace calc::testing

#include "app/calc/reconfigurar.h"

namespace calc::testing {
namespace {

// The service is due at 10000 km and the vehicle has 9500, so the 500 left fall within the new
// margin of 1000. The licence expires in 20 days, within the new 30.
TEST_F(AvisosTest, ChangedMarginsRecomputeTheirNotices) {
  const int v = Insertar("Matriculas", {{"MATRICULA", "1234-ABC"}, {"KILOMETROS", 9500}});
  Insertar("ProxMantto", {{"MATRICULA", v}, {"COD_TAREA", 1}, {"TAREA", "ACEITE"}, {"KMPROXMANTTO", 10000}});
  Insertar("Conductores", {{"CONDUCTOR", "ANA"}, {"ESTADO_PERSONA", "0"}, {"VALIDEZ", 10},
                           {"CADUCA_PER_CON", DiaMotor(hoy_.addDays(20))}});
  // The old configuration is copied before the changes, because comparing both decides which
  // notices are recalculated. The margin for controls did not change, so CaducaControles is not
  // written.
  app::shell::TConfig antes = estado().Config;
  estado().Config.KmAntelacion = 1000;
  estado().Config.Dias_Per_Con = 30;
  app::shell::TAvisos avisos;
  const TTablasEscritas escritas = RecalcularTrasConfiguracion(ctx(), antes, estado().Config, avisos);
  EXPECT_TRUE(escritas.count("QMantto"));
  EXPECT_TRUE(escritas.count("CaducaPerCon"));
  EXPECT_FALSE(escritas.count("CaducaControles"));
  EXPECT_EQ(Contar("QMantto"), 1);
  EXPECT_EQ(Contar("CaducaPerCon"), 1);
  // Equal configurations leave nothing to recalculate, so no table is reported.
  EXPECT_TRUE(RecalcularTrasConfiguracion(ctx(), estado().Config, estado().Config, avisos).empty());
}

}  // namespace
}  // namespace calc::testing
