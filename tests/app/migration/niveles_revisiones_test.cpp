// Levels 160, 190 and 191: revisions become maintenance records with their
// labour line, task, task done and interval; extras and other services
// that no longer name their vehicle only stamp, and those of an older
// layout (tables made for the test) become records with their lines.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/migration/escalera_datos.h"
#include "engine/sql/datasets/engine_table.h"
#include "tests/app/migration/migracion_fixture.h"

namespace migracion {
namespace {

using engine::TValue;

// Checks how revisions, extras and other services are turned into maintenance records with their
// dependent lines. The tests insert source rows, climb exactly one level through the fixture's
// Ejecutar and then count the rows made, finding the new records by their totals, plates or task
// codes. Counts of Mantenimiento are compared with a count taken before the climb. For the older
// layouts the source tables are rebuilt first, since rebuilding drops the rows they held. The
// three short functions only wrap values for the insert lists.
TValue Ent160(std::int64_t n) { return TValue(n); }
TValue Real160(double x) { return TValue(x); }
TValue Txt160(const std::string& s) { return TValue(s); }

class NivelesRevisionesTest : public testing::MigracionTest {
 protected:
  // Starting from n - 1 makes the climb run level n alone. It also expects that no message has
  // been shown, so a test that provoked one must clear mostrados_ before calling this.
  void Ejecutar(int n) {
    Nivel(n - 1);
    EXPECT_EQ(TEscaleraDatos(ctx()).Ejecutar(n).final, n);
    EXPECT_TRUE(mostrados_.empty());
  }
  // A table as older versions had it, in place of this version's.
  void TablaAntigua(const std::string& nombre, const std::vector<std::pair<std::string, engine::TFieldType>>& campos) {
    engine::TEngineTable t;
    t.SetSessionName(ctx().sesion);
    t.SetDatabaseName(ctx().base);
    t.SetTableName(nombre);
    // An existing table is dropped with its rows, so this has to come before the inserts into it.
    // CODIGO is added to the layout here and must not be listed in campos.
    if (t.Exists()) t.DeleteTable();
    t.FieldDefs().Add("CODIGO", engine::TFieldType::ftAutoInc);
    // Text columns need a width and get 40; the other types take size 0.
    for (const auto& [campo, tipo] : campos) t.FieldDefs().Add(campo, tipo, tipo == engine::TFieldType::ftString ? 40 : 0);
    t.CreateTable();
  }
  int Revision(int vehiculo, const char* tipo, std::int64_t modelo, const char* tipo_vehi, double total_mob) {
    // The fixed figures are chosen to be traced: 2 hours at 30 give 60 of labour, materials are
    // 40, and the next revision falls 350.5 - 100 = 250.5 hours later. IMPORTE_MOB is 60 in each
    // revision, whatever total_mob says.
    return Insertar("DatosRev", {{"MATRICULA", Ent160(vehiculo)}, {"S_MATRICULA", Txt160("1234-BCD")},
                                 {"TIPO_REV", Txt160(tipo)}, {"I_TIPO_REV", Ent160(7)}, {"MARCA", Ent160(3)},
                                 {"MODELO", Ent160(modelo)}, {"S_TIPOVEHI", Txt160(tipo_vehi)},
                                 {"TOTAL_MOB", Real160(total_mob)}, {"TOTAL_MAT", Real160(40)},
                                 {"PRECIO_MOB", Real160(30)}, {"HORAS_MOB", Real160(2)}, {"IMPORTE_MOB", Real160(60)},
                                 {"HORAS_REV", Real160(100)}, {"HORAS_PROX_REV", Real160(350.5)}});
  }
};

TEST_F(NivelesRevisionesTest, RevisionsBecomeMaintenanceRecordsOnce) {
  // CAMION gets a row in TipoVehi and NADA does not, which separates a vehicle type whose code can
  // be found from one that keeps its text alone.
  const int camion = Insertar("TipoVehi", {{"TIPO_VEHI", Txt160("CAMION")}});
  const int v = Insertar("Matriculas", {{"MATRICULA", Txt160("1234-BCD")}});
  const int primera = Revision(v, "ITV", 4, "CAMION", 60);
  // The vehicle code v + 1 has no vehicle inserted here, yet this revision must still become a
  // record. It shares type, brand and model with the first one, so the two also share one
  // interval.
  Revision(v + 1, "ITV", 4, "CAMION", 0);
  Revision(v, "ENGRASE", 5, "NADA", 0);
  const int registros = Contar("Mantenimiento");
  const int tareas = Contar("TareasMantto");

  Nivel(159);
  // This first climb is cut at level 160 to show that records and tasks made before the failure do
  // not remain. It uses its own ladder object because the hook is set on that object.
  TEscaleraDatos cortada(ctx());
  cortada.PuntoPrueba([](int nivel) {
    if (nivel == 160) throw std::runtime_error("corte");
  });
  EXPECT_THROW(cortada.Ejecutar(160), common::EYaMostrado);
  EXPECT_EQ(mostrados_, std::vector<std::string>{"Error al actualizar los datos (nivel 160)"});
  // Ejecutar below expects an empty list, so the message just checked has to go.
  mostrados_.clear();
  EXPECT_EQ(Contar("Mantenimiento"), registros);
  EXPECT_EQ(Contar("TareasMantto"), tareas);

  Ejecutar(160);
  EXPECT_EQ(Contar("Mantenimiento"), registros + 3) << "nothing doubled by the rerun";
  EXPECT_EQ(Contar("DatosRev"), 3);
  EXPECT_DOUBLE_EQ(Num("DatosRev", primera, "TOTAL_MAT"), 40) << "no lines to sum: kept";
  // TOTAL_MANTTO is labour plus materials, 60 + 40 = 100. The other two revisions have no labour
  // total and come to 40, so 100 identifies the first one's record here and in the lookup below.
  EXPECT_EQ(Contar("Mantenimiento", "Where TIPO_VEHI = " + std::to_string(camion) +
                                        " and S_TIPOVEHI = 'CAMION' and TOTAL_MANTTO = 100 and MATRICULA = " +
                                        std::to_string(v)),
            1);
  EXPECT_EQ(Contar("Mantenimiento", "Where S_TIPOVEHI = 'NADA' and TIPO_VEHI is null"), 1);
  // The labour line hangs from the record made for its revision.
  const std::string mantto = Textos("Mantenimiento", "CODIGO", "Where TOTAL_MANTTO = 100").at(0);
  // One labour line for three revisions: it depends on TOTAL_MOB, which is 60 in the first and 0
  // in the others, and not on IMPORTE_MOB, which is 60 in all three.
  EXPECT_EQ(Contar("HorasRepMantto"), 1);
  EXPECT_EQ(Contar("HorasRepMantto", "Where COD_MANTTO = " + mantto +
                                         " and HORAS_TRABAJO = 2 and PRECIO_HORA = 30 and IMPORTE = 60 and TOTAL = 60"),
            1);
  // One task per type; every record's task done carries its code.
  EXPECT_EQ(Contar("TareasMantto", "Where TAREA = 'ITV'"), 1);
  // The task's code is given when its row is made, so it is read back by name before it can be
  // used in the conditions below.
  const std::string itv = Textos("TareasMantto", "CODIGO", "Where TAREA = 'ITV'").at(0);
  EXPECT_EQ(Contar("TareasManttoRealizadas", "Where TAREA = " + itv + " and S_TAREA = 'ITV'"), 2);
  EXPECT_EQ(Contar("TareasManttoRealizadas", "Where COD_MANTTO = " + mantto), 1);
  // One interval per type, brand and model; hours to the even neighbour.
  EXPECT_EQ(Contar("IntervalosMantto"), 2);
  // TAREA here is the 7 from the revision's I_TIPO_REV. The 250.5 hours become 250, where rounding
  // halves up would give 251. The revisions hold no kilometres or days, so those intervals stay
  // null instead of 0.
  EXPECT_EQ(Contar("IntervalosMantto", "Where S_TAREA = 'ITV' and TAREA = 7 and INTERVALOHORAS = 250"
                                       " and INTERVALOKM is null and INTERVALODIAS is null"),
            1);
}

TEST_F(NivelesRevisionesTest, ExtrasAndServicesWithoutVehicleOnlyStamp) {
  Insertar("Extras", {{"IMPUESTOS", Real160(21)}});
  Insertar("OtrosGastos", {{"TOTAL_MOB", Real160(30)}, {"TOTAL_MAT", Real160(12)}});
  const int registros = Contar("Mantenimiento");
  const int lineas = Contar("RepuMantto");
  // Both levels run against rows without a vehicle; Ejecutar confirms that each level is still
  // reached and shows no message.
  for (const int n : {190, 191}) Ejecutar(n);
  EXPECT_EQ(Contar("Mantenimiento"), registros);
  EXPECT_EQ(Contar("RepuMantto"), lineas);
  EXPECT_EQ(Contar("HorasRepMantto"), 0);
  EXPECT_EQ(Contar("OtrasTarManttoReali"), 0);
  // The service has no parts lines here, and its stored material total of 12 must not be replaced
  // by an empty sum.
  EXPECT_EQ(Textos("OtrosGastos", "TOTAL_MAT"), std::vector<std::string>{"12"});
}

TEST_F(NivelesRevisionesTest, ExtrasOfAnOlderLayoutBecomeRecordsWithOnePartsLine) {
  using engine::TFieldType;
  // The table has to be rebuilt before the inserts below, which fill its MATRICULA column with the
  // vehicle's code.
  TablaAntigua("Extras", {{"MATRICULA", TFieldType::ftInteger}, {"ARTICULO", TFieldType::ftString},
                          {"CANTIDAD", TFieldType::ftFloat}, {"IMPORTE", TFieldType::ftFloat},
                          {"IMPUESTOS", TFieldType::ftFloat}, {"FECHA", TFieldType::ftDate}});
  const int v = Insertar("Matriculas", {{"MATRICULA", Txt160("1234-BCD")}, {"S_MARCA", Txt160("MAN")}});
  Insertar("Extras", {{"MATRICULA", Ent160(v)}, {"ARTICULO", Txt160("LAVADO")}, {"CANTIDAD", Real160(4)},
                      {"IMPORTE", Real160(121)}, {"IMPUESTOS", Real160(21)}, {"FECHA", Dia(2019, 5, 6)}});
  // Same article as the row above, so the two extras must share one task. The quantity of 0 is the
  // case where a unit price cannot be worked out by division.
  Insertar("Extras", {{"MATRICULA", Ent160(v)}, {"ARTICULO", Txt160("LAVADO")}, {"CANTIDAD", Real160(0)},
                      {"IMPORTE", Real160(10)}, {"IMPUESTOS", Real160(0)}});
  const int registros = Contar("Mantenimiento");
  Ejecutar(190);
  EXPECT_EQ(Contar("Mantenimiento"), registros + 2);
  // The extra holds just the vehicle's code, so plate and brand must come from the vehicle's own
  // row. The total is 121 + 21 = 142.
  EXPECT_EQ(Contar("Mantenimiento", "Where S_MATRICULA = '1234-BCD' and S_MARCA = 'MAN' and TOTAL_MANTTO = 142"), 1);
  // An assertion rather than an expectation, because the next line takes element 0 of a list that
  // would be empty if no task had been made.
  ASSERT_EQ(Contar("OtrasTareasMantto", "Where TAREA = 'LAVADO'"), 1);
  const std::string lavado = Textos("OtrasTareasMantto", "CODIGO", "Where TAREA = 'LAVADO'").at(0);
  EXPECT_EQ(Contar("OtrasTarManttoReali", "Where TAREA = " + lavado + " and S_MATRICULA = '1234-BCD'"), 2);
  EXPECT_EQ(Contar("RepuMantto", "Where COD_ARTICULO = " + lavado), 2);
  // The unit price leaves the taxes out, (121 - 21) / 4 = 25, while IMPORTE and BASE_IMPONIBLE
  // hold the stored 121 and TOTAL is 121 + 21 = 142.
  EXPECT_EQ(Contar("RepuMantto", "Where PRECIO = 25 and IMPORTE = 121 and BASE_IMPONIBLE = 121 and TOTAL = 142"), 1);
  EXPECT_EQ(Contar("RepuMantto", "Where PRECIO is null and IMPORTE = 10"), 1) << "no quantity: no price";
  // Every line hangs from its own record.
  for (const std::string& codigo : Textos("RepuMantto", "COD_MANTTO", "Where COD_ARTICULO = " + lavado))
    EXPECT_EQ(Contar("OtrasTarManttoReali", "Where COD_MANTTO = " + codigo), 1);
}

TEST_F(NivelesRevisionesTest, ServicesOfAnOlderLayoutBecomeRecordsWithTheirLines) {
  using engine::TFieldType;
  TablaAntigua("OtrosGastos", {{"MATRICULA", TFieldType::ftInteger}, {"MATRICULA_S", TFieldType::ftString},
                               {"SERVICIO_S", TFieldType::ftString}, {"FECHA", TFieldType::ftDate},
                               {"HORAS", TFieldType::ftFloat}, {"TOTAL_MOB", TFieldType::ftFloat},
                               {"TOTAL_MAT", TFieldType::ftFloat}, {"HORAS_MOB", TFieldType::ftFloat},
                               {"PRECIO_MOB", TFieldType::ftFloat}, {"IMPORTE_MOB", TFieldType::ftFloat},
                               {"TIPO_IMPUESTO", TFieldType::ftInteger}, {"IMPUESTOS_MOB", TFieldType::ftFloat}});
  TablaAntigua("RepuOtrosServ", {{"COD_OTROS_SERV", TFieldType::ftInteger}, {"REPUESTOS", TFieldType::ftString},
                                 {"CANTIDAD", TFieldType::ftFloat}, {"PRECIO", TFieldType::ftFloat},
                                 {"TOT_IMPUESTOS", TFieldType::ftFloat}, {"TOT_MATERIAL", TFieldType::ftFloat},
                                 {"TOTAL", TFieldType::ftFloat}});
  const int v = Insertar("Matriculas", {{"MATRICULA", Txt160("1234-BCD")}});
  // TOTAL_MAT is left out on purpose of this row, so the value checked later can come only from
  // the parts line. Labour is 2 hours at 20, 40, plus 8.4 of taxes, 48.4.
  const int servicio = Insertar("OtrosGastos", {{"MATRICULA", Ent160(v)}, {"MATRICULA_S", Txt160("1234-BCD")},
                                                {"SERVICIO_S", Txt160("GRUA")}, {"HORAS", Real160(0)},
                                                {"TOTAL_MOB", Real160(48.4)}, {"HORAS_MOB", Real160(2)},
                                                {"PRECIO_MOB", Real160(20)}, {"IMPORTE_MOB", Real160(40)},
                                                {"IMPUESTOS_MOB", Real160(8.4)}});
  Insertar("RepuOtrosServ", {{"COD_OTROS_SERV", Ent160(servicio)}, {"REPUESTOS", Txt160("CABLE")},
                             {"CANTIDAD", Real160(2)}, {"PRECIO", Real160(5)}, {"TOT_IMPUESTOS", Real160(2.1)},
                             {"TOT_MATERIAL", Real160(12.1)}, {"TOTAL", Real160(12.1)}});
  Ejecutar(191);
  // With a parts line to sum, the service's own row is updated as well.
  EXPECT_DOUBLE_EQ(Num("OtrosGastos", servicio, "TOTAL_MAT"), 12.1);
  ASSERT_EQ(Contar("Mantenimiento", "Where S_MATRICULA = '1234-BCD' and HORAS is null"), 1) << "0 hours: none";
  const std::string mantto = Textos("Mantenimiento", "CODIGO", "Where S_MATRICULA = '1234-BCD'").at(0);
  // Labour and materials together: 48.4 + 12.1 = 60.5. The code was read as text and is converted
  // because Num looks rows up by number.
  EXPECT_DOUBLE_EQ(Num("Mantenimiento", std::stoi(mantto), "TOTAL_MANTTO"), 60.5);
  // The old line has no IMPORTE column; the expected 10 is 2 x 5, which is also 12.1 less the 2.1
  // of taxes.
  EXPECT_EQ(Contar("RepuMantto", "Where COD_MANTTO = " + mantto +
                                     " and REPUESTOS = 'CABLE' and IMPORTE = 10 and IMPUESTOS = 2.1 and TOTAL = 12.1"),
            1);
  EXPECT_EQ(Contar("HorasRepMantto", "Where COD_MANTTO = " + mantto +
                                         " and HORAS_TRABAJO = 2 and PRECIO_HORA = 20 and IMPORTE = 40 and TOTAL = 48.4"),
            1);
  // The service's text, SERVICIO_S, ends as the name of the task done on the new record.
  EXPECT_EQ(Contar("OtrasTarManttoReali", "Where COD_MANTTO = " + mantto + " and S_TAREA = 'GRUA'"), 1);
}

}  // namespace
}  // namespace migracion
