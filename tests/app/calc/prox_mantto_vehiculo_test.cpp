// Next maintenance of vehicles: moving tasks forward after a maintenance,
// the on-time record, and the notice rows with their texts, filter and two
// workstations.
#include <gtest/gtest.h>

#include "app/calc/prox_mantto_vehiculo.h"
#include "tests/app/calc/calc_fixture.h"

namespace calc::testing {
namespace {

class ProxManttoVehiculoTest : public CalcTest {
 protected:
  // The margins are 1000 km, 30 days and 10 hours. The second workstation gets the same
  // configuration, so both would write the same notices for a vehicle.
  void SetUp() override {
    CalcTest::SetUp();
    estado().Config.KmAntelacion = 1000;
    estado().Config.DiasAntelacion = 30;
    estado().Config.Horas_Antelacion = 10;
    estado2().Config = estado().Config;
    v_ = Insertar("Matriculas", {{"MATRICULA", "1234-ABC"}, {"KILOMETROS", 9000}, {"EMPRESA", 1},
                                 {"ESTADO_VEHI", "0"}, {"S_MARCA", "PEGASO"}});
  }
  // Kilometres and hours of zero are left unset, meaning no due value of that kind. The date
  // written is always fecha; dias only helps decide whether the field is written. A task due today
  // has dias 0 and relies on the valid date for that.
  int Tarea(int vehiculo, int tarea, double km, double dias, double horas, const QDate& fecha) {
    TFila fila = {{"MATRICULA", vehiculo}, {"COD_TAREA", tarea}, {"TAREA", "ACEITE"}, {"COD_MANTTO", 0}};
    if (km > 0) fila.push_back({"KMPROXMANTTO", km});
    if (horas > 0) fila.push_back({"HORASPROXMANTTO", horas});
    if (dias != 0 || fecha.isValid()) fila.push_back({"FECHAPROXMANTTO", DiaMotor(fecha)});
    return Insertar("ProxMantto", fila);
  }
  std::vector<std::string> Estados(int vehiculo) {
    return Textos("QManttoPdte", "ESTADO", "Where Matricula = " + std::to_string(vehiculo));
  }
  int v_ = 0;
};

TEST_F(ProxManttoVehiculoTest, NoticeTextsByKilometresHoursAndDate) {
  struct Caso {
    const char* nombre;
    int km_vehiculo;
    double horas_vehiculo;
    int km_prox;
    double horas_prox;
    int dias_prox;  // from today; 999: no date
    int margen_km;
    std::vector<std::string> estados;
  };
  // The limits are inclusive: 10000 - 9000 = 1000 km shows with a margin of 1000 and not with 999,
  // and 31 days is one past the 30-day margin. A task overdue in two ways gives two texts, one for
  // each measure.
  const std::vector<Caso> casos = {
      {"within the km margin", 9000, 0, 10000, 0, 999, 1000, {"Faltan 1.000 Km"}},
      {"one km outside the margin", 9000, 0, 10000, 0, 999, 999, {}},
      {"due now", 10000, 0, 10000, 0, 999, 1000, {"Faltan 0 Km"}},
      {"one over", 10001, 0, 10000, 0, 999, 1000, {"Está pasado 1 Km"}},
      {"due today", 9000, 0, 0, 0, 0, 1000, {"Caduca Hoy"}},
      {"overdue by km and date", 10500, 0, 10000, 0, -3, 1000, {"Está pasado 500 Km", "Está pasado 3 días"}},
      {"hours", 0, 995.5, 0, 1000, 999, 1000, {"Faltan 4,50 Horas"}},
      {"date beyond the margin", 9000, 0, 0, 0, 31, 1000, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Cambiar("Matriculas", v_, {{"KILOMETROS", c.km_vehiculo}, {"TOTAL_HORAS", c.horas_vehiculo}});
    // Due rows of the previous case are removed, or their notices would mix with this one's. The
    // notice tables aren't cleared, so each rebuild also has to replace what the last one left.
    TConsulta(ctx(), TBase::Principal, {"Delete from ProxMantto"}).Ejecutar();
    Tarea(v_, 1, c.km_prox, c.dias_prox, c.horas_prox, c.dias_prox == 999 ? QDate() : hoy_.addDays(c.dias_prox));
    estado().Config.KmAntelacion = c.margen_km;
    const TTablasEscritas escritas = CalcularProxManttoVehiculo(ctx(), v_, true, {});
    // Both tables are reported in every case, including those that end without a notice.
    EXPECT_EQ(escritas, (TTablasEscritas{"QManttoPdte", "QMantto"}));
    EXPECT_EQ(Estados(v_), c.estados);
    // However many texts a vehicle has, it gets one summary row, and none when nothing is pending.
    EXPECT_EQ(Contar("QMantto", "Where Cod_Matri = " + std::to_string(v_)), c.estados.empty() ? 0 : 1);
  }
}

TEST_F(ProxManttoVehiculoTest, MaintenanceMovesTasksForwardAndRecordsOnTime) {
  const int mantto = Insertar("Mantenimiento", {{"MATRICULA", v_}, {"NUM_PEDIDO", "P-7"}});
  // Task 1 has both months and days, and for vehicles the days win: 45, not 60. Task 2 has months
  // only, which gives 60 days and no due kilometres.
  Insertar("IntervalosMantto", {{"MATRICULA", v_}, {"TAREA", 1}, {"S_TAREA", "ACEITE"}, {"INTERVALOKM", 15000},
                                {"INTERVALOMESES", 2}, {"INTERVALODIAS", 45}});
  Insertar("IntervalosMantto", {{"MATRICULA", v_}, {"TAREA", 2}, {"S_TAREA", "FILTROS"}, {"INTERVALOMESES", 2}});
  Insertar("TareasManttoRealizadas", {{"COD_MANTTO", mantto}, {"TAREA", 1}});
  Insertar("TareasManttoRealizadas", {{"COD_MANTTO", mantto}, {"TAREA", 2}});
  Insertar("TareasManttoRealizadas", {{"COD_MANTTO", mantto}, {"TAREA", 3}});  // no plan: skipped
  // Task 1 was due earlier than this maintenance.
  Tarea(v_, 1, 20000, 1, 0, hoy_.addDays(-5));
  const QDate fecha = hoy_;
  CalcularProxTareaVehi(ctx(), mantto, v_, 9000, 0, fecha);
  // The existing row of task 1 is moved forward instead of duplicated, and task 2 gets a new one.
  // The new kilometres are 9000 + 15000 = 24000.
  EXPECT_EQ(Contar("ProxMantto"), 2);
  EXPECT_EQ(Contar("ProxMantto", "Where Cod_Tarea = 1 and KmProxMantto = 24000"), 1);
  EXPECT_EQ(Textos("ProxMantto", "FECHAPROXMANTTO", "Where Cod_Tarea = 1").size(), 1u);
  TConsulta q(ctx(), TBase::Principal, {"Select * Into Memory DbP from ProxMantto Order By Cod_Tarea"});
  q.Abrir();
  EXPECT_EQ(Fecha(q.Campo("FECHAPROXMANTTO")), fecha.addDays(45));
  // The plan has no hours interval, so no due hours are written.
  EXPECT_TRUE(q.Campo("HORASPROXMANTTO").IsNull());
  q.q().Next();
  EXPECT_EQ(Fecha(q.Campo("FECHAPROXMANTTO")), fecha.addDays(60));
  EXPECT_EQ(Contar("PromedioMantto", "Where Cod_Tarea = 1 and Fecha_Ok = False and Kilometros_Ok = True"), 1);
  // Task 2 had no earlier due date to compare with, so its result is null, not false.
  EXPECT_EQ(Contar("PromedioMantto", "Where Cod_Tarea = 2 and Fecha_Ok is null"), 1);
  // The notice row carries the order number of the maintenance.
  Cambiar("Matriculas", v_, {{"KILOMETROS", 24000}});
  CalcularProxManttoVehiculo(ctx(), 0, false, {});
  EXPECT_EQ(Textos("QMantto", "NUM_PEDIDO"), std::vector<std::string>{"P-7"});
  // A maintenance that moves the last pending task away removes the vehicle's row.
  Cambiar("Matriculas", v_, {{"KILOMETROS", 9000}});
  CalcularProxManttoVehiculo(ctx(), v_, true, {});
  EXPECT_EQ(Contar("QMantto"), 0);
}

TEST_F(ProxManttoVehiculoTest, AnOlderRecordLeavesTheBaseOfANewerOne) {
  Insertar("IntervalosMantto", {{"MATRICULA", v_}, {"TAREA", 1}, {"S_TAREA", "ACEITE"}, {"INTERVALOKM", 10000}});
  // The newer maintenance is inserted first, so the order of insertion doesn't say which is newer;
  // the dates and counters passed to the calculation do.
  const int nuevo = Insertar("Mantenimiento", {{"MATRICULA", v_}});
  const int viejo = Insertar("Mantenimiento", {{"MATRICULA", v_}});
  Insertar("TareasManttoRealizadas", {{"COD_MANTTO", nuevo}, {"TAREA", 1}});
  Insertar("TareasManttoRealizadas", {{"COD_MANTTO", viejo}, {"TAREA", 1}});
  CalcularProxTareaVehi(ctx(), nuevo, v_, 9000, 0, hoy_);
  // This record is 40 days older. Applied, it would pull the due value back to 5000 + 10000 =
  // 15000, so the 19000 and the link to the newer maintenance have to stay.
  CalcularProxTareaVehi(ctx(), viejo, v_, 5000, 0, hoy_.addDays(-40));
  EXPECT_EQ(Contar("ProxMantto", "Where Cod_Tarea = 1 and KmProxMantto = 19000 and Cod_Mantto = " +
                                     std::to_string(nuevo)), 1);
  // Its averages row is written all the same; saving the newer one again moves the base.
  EXPECT_EQ(Contar("PromedioMantto", "Where Cod_Mantto = " + std::to_string(viejo)), 1);
  // Recalculating the maintenance that already holds the base is allowed to move it, to 9500 +
  // 10000 = 19500, in the same row.
  CalcularProxTareaVehi(ctx(), nuevo, v_, 9500, 0, hoy_);
  EXPECT_EQ(Contar("ProxMantto", "Where KmProxMantto = 19500"), 1);
  EXPECT_EQ(Contar("ProxMantto"), 1);
}

TEST_F(ProxManttoVehiculoTest, FilterLeavesOtherVehiclesRowsAlone) {
  const int baja = Insertar("Matriculas", {{"MATRICULA", "9999-ZZZ"}, {"KILOMETROS", 9000}, {"ESTADO_VEHI", "4"}});
  Tarea(v_, 1, 9500, 0, 0, QDate());
  Tarea(baja, 1, 9500, 0, 0, QDate());
  app::shell::TFiltroVehiculos en_servicio;
  // State 5 isn't matched literally: it lets through the vehicle with state "0" and leaves out the
  // one with "4".
  en_servicio.Estado = 5;
  CalcularProxManttoVehiculo(ctx(), 0, false, en_servicio);
  EXPECT_EQ(Contar("QMantto"), 1);
  CalcularProxManttoVehiculo(ctx(), 0, false, {});  // the daily update: every vehicle
  EXPECT_EQ(Contar("QMantto"), 2);
  // With the counter at 0 there are 9500 km left and the notice is out of date. The filtered
  // rebuild doesn't process this vehicle, so its row must remain: a filter limits what is deleted
  // as well as what is written.
  Cambiar("Matriculas", baja, {{"KILOMETROS", 0}});
  CalcularProxManttoVehiculo(ctx(), 0, false, en_servicio);
  EXPECT_EQ(Contar("QMantto", "Where Cod_Matri = " + std::to_string(baja)), 1);
}

TEST_F(ProxManttoVehiculoTest, TwoWorkstationsRebuildingOneVehicleLeaveOneSet) {
  Tarea(v_, 1, 9500, 0, 0, QDate());
  Tarea(v_, 2, 0, -2, 0, hoy_.addDays(-2));
  bool segundo_bloqueado = false;
  // The callback runs while the first rebuild is under way, so the second workstation's attempt
  // falls inside it and must be refused. The error is caught here because letting it escape would
  // break off the first rebuild too.
  CalcularProxManttoVehiculo(ctx(), v_, true, {}, [&](int) {
    try {
      CalcularProxManttoVehiculo(ctx2(), v_, true, {});
    } catch (const engine::EDatabaseError&) {
      segundo_bloqueado = true;
    }
  });
  EXPECT_TRUE(segundo_bloqueado);
  // Once the first rebuild has finished, the same call succeeds and replaces the rows without
  // adding a second set.
  CalcularProxManttoVehiculo(ctx2(), v_, true, {});
  EXPECT_EQ(Estados(v_), (std::vector<std::string>{"Faltan 500 Km", "Está pasado 2 días"}));
  EXPECT_EQ(Contar("QMantto"), 1);
}

// The fleet's rebuild gives each vehicle the rows its own rebuild gives; a
// second run on unchanged counters writes nothing (the rows keep their
// codes), and a change rewrites only the vehicle it touches: its pending
// rows and its QMantto row (here its make), and a vehicle left without
// notices loses its row.
TEST_F(ProxManttoVehiculoTest, FleetRebuildWritesOnlyTheVehiclesThatChanged) {
  const int otro = Insertar("Matriculas", {{"MATRICULA", "5678-DEF"}, {"KILOMETROS", 20000}, {"S_MARCA", "IVECO"}});
  const int sin = Insertar("Matriculas", {{"MATRICULA", "9012-GHJ"}, {"KILOMETROS", 100}});
  const int mantto = Insertar("Mantenimiento", {{"MATRICULA", otro}, {"NUM_PEDIDO", "P-9"}});
  Tarea(v_, 1, 9500, 0, 0, QDate());
  Tarea(v_, 2, 0, -2, 0, hoy_.addDays(-2));
  // 20500 - 20000 leaves 500 km, inside the margin. The third vehicle's task is 49900 km away, so
  // it never has a notice.
  const int tarea_otro = Tarea(otro, 1, 20500, 0, 0, QDate());
  Cambiar("ProxMantto", tarea_otro, {{"COD_MANTTO", mantto}});
  Tarea(sin, 1, 50000, 0, 0, QDate());
  // Row codes show whether rows were rewritten: a deleted and reinserted row would read the same
  // but carry another code.
  const auto filas = [&] {
    return std::make_pair(Textos("QManttoPdte", "CODIGO"), Textos("QMantto", "CODIGO"));
  };
  // Contents are gathered without codes, so two separate rebuilds can be compared although their
  // rows were inserted at different times.
  const auto textos = [&] {
    std::vector<std::string> t;
    for (const char* campo : {"MATRICULA", "S_MATRICULA", "TAREA", "S_TAREA", "ESTADO"}) {
      for (const std::string& x : Textos("QManttoPdte", campo)) t.push_back(x);
    }
    for (const char* campo : {"COD_MATRI", "S_MATRICULA", "S_MARCA", "NUM_PEDIDO"}) {
      for (const std::string& x : Textos("QMantto", campo)) t.push_back(x);
    }
    return t;
  };
  // Rebuilding one vehicle at a time gives the reference for the fleet run. Both notice tables are
  // then emptied so that the fleet run has to write everything itself.
  for (int v : {v_, otro, sin}) CalcularProxManttoVehiculo(ctx(), v, true, {});
  const std::vector<std::string> uno_a_uno = textos();
  TConsulta(ctx(), TBase::Principal, {"Delete from QManttoPdte"}).Ejecutar();
  TConsulta(ctx(), TBase::Principal, {"Delete from QMantto"}).Ejecutar();
  std::vector<int> vistos;
  CalcularProxManttoVehiculo(ctx(), 0, false, {}, [&](int v) { vistos.push_back(v); });
  // The callback also receives the vehicle that ends up without notices.
  EXPECT_EQ(vistos, (std::vector<int>{v_, otro, sin}));
  EXPECT_EQ(textos(), uno_a_uno);
  EXPECT_EQ(Estados(v_), (std::vector<std::string>{"Faltan 500 Km", "Está pasado 2 días"}));
  EXPECT_EQ(Textos("QMantto", "NUM_PEDIDO", "Where Cod_Matri = " + std::to_string(otro)),
            std::vector<std::string>{"P-9"});
  EXPECT_EQ(Contar("QMantto", "Where Cod_Matri = " + std::to_string(sin)), 0);

  const auto antes = filas();
  CalcularProxManttoVehiculo(ctx(), 0, false, {});
  EXPECT_EQ(filas(), antes);
  EXPECT_EQ(textos(), uno_a_uno);

  // The other vehicle moves on past its task and changes make; the first
  // one's rows stay as they were.
  const std::string de_v = "Where Matricula = " + std::to_string(v_);
  const std::vector<std::string> codigos_v = Textos("QManttoPdte", "CODIGO", de_v);
  // At 21000 km the task due at 20500 is 500 over, which changes the pending text, and the new
  // make changes the summary row. The order number must survive that rewrite.
  Cambiar("Matriculas", otro, {{"KILOMETROS", 21000}, {"S_MARCA", "SCANIA"}});
  CalcularProxManttoVehiculo(ctx(), 0, false, {});
  EXPECT_EQ(Textos("QManttoPdte", "CODIGO", de_v), codigos_v);
  EXPECT_EQ(Estados(otro), std::vector<std::string>{"Está pasado 500 Km"});
  EXPECT_EQ(Textos("QMantto", "S_MARCA", "Where Cod_Matri = " + std::to_string(otro)),
            std::vector<std::string>{"SCANIA"});
  EXPECT_EQ(Textos("QMantto", "NUM_PEDIDO", "Where Cod_Matri = " + std::to_string(otro)),
            std::vector<std::string>{"P-9"});
  EXPECT_EQ(Contar("QMantto"), 2);
  // Two rows belong to the first vehicle, one for each task, and one to the other.
  EXPECT_EQ(Contar("QManttoPdte"), 3);

  // Back under its margin: the vehicle's rows go.
  Cambiar("Matriculas", otro, {{"KILOMETROS", 100}});
  CalcularProxManttoVehiculo(ctx(), 0, false, {});
  EXPECT_EQ(Contar("QManttoPdte", "Where Matricula = " + std::to_string(otro)), 0);
  EXPECT_EQ(Contar("QMantto", "Where Cod_Matri = " + std::to_string(otro)), 0);
  EXPECT_EQ(Contar("QMantto"), 1);
}

TEST(FaltaProxMantto, CalculatedFields) {
  const QDate hoy(2026, 3, 16);
  // What is left is the due value minus the counter: 10000 - 9000 = 1000 km. Due hours of 0 mean
  // none, so the result is empty and not -50, and a past date gives negative days.
  const TFaltaProxMantto f = CalcularFaltaProxMantto(10000, 0, hoy.addDays(-4), 9000, 50, hoy);
  EXPECT_EQ(f.km, 1000);
  EXPECT_FALSE(f.horas.has_value());
  EXPECT_EQ(f.dias, -4);
}

}  // namespace
}  // namespace calc::testing
