// Levels 160, 190 and 191: revisions become maintenance records with their
// labour line, task, task done and interval; extras and other services
// that no longer name their vehicle only stamp.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/migration/escalera_datos.h"
#include "tests/app/migration/migracion_fixture.h"

namespace migracion {
namespace {

using engine::TValue;

TValue Ent160(std::int64_t n) { return TValue(n); }
TValue Real160(double x) { return TValue(x); }
TValue Txt160(const std::string& s) { return TValue(s); }

class NivelesRevisionesTest : public testing::MigracionTest {
 protected:
  void Ejecutar(int n) {
    Nivel(n - 1);
    EXPECT_EQ(TEscaleraDatos(ctx()).Ejecutar(n).final, n);
    EXPECT_TRUE(mostrados_.empty());
  }
  int Revision(int vehiculo, const char* tipo, std::int64_t modelo, const char* tipo_vehi, double total_mob) {
    return Insertar("DatosRev", {{"MATRICULA", Ent160(vehiculo)}, {"S_MATRICULA", Txt160("1234-BCD")},
                                 {"TIPO_REV", Txt160(tipo)}, {"I_TIPO_REV", Ent160(7)}, {"MARCA", Ent160(3)},
                                 {"MODELO", Ent160(modelo)}, {"S_TIPOVEHI", Txt160(tipo_vehi)},
                                 {"TOTAL_MOB", Real160(total_mob)}, {"TOTAL_MAT", Real160(40)},
                                 {"PRECIO_MOB", Real160(30)}, {"HORAS_MOB", Real160(2)}, {"IMPORTE_MOB", Real160(60)},
                                 {"HORAS_REV", Real160(100)}, {"HORAS_PROX_REV", Real160(350.5)}});
  }
};

TEST_F(NivelesRevisionesTest, RevisionsBecomeMaintenanceRecordsOnce) {
  const int camion = Insertar("TipoVehi", {{"TIPO_VEHI", Txt160("CAMION")}});
  const int v = Insertar("Matriculas", {{"MATRICULA", Txt160("1234-BCD")}});
  const int primera = Revision(v, "ITV", 4, "CAMION", 60);
  Revision(v + 1, "ITV", 4, "CAMION", 0);
  Revision(v, "ENGRASE", 5, "NADA", 0);
  const int registros = Contar("Mantenimiento");
  const int tareas = Contar("TareasMantto");

  Nivel(159);
  TEscaleraDatos cortada(ctx());
  cortada.PuntoPrueba([](int nivel) {
    if (nivel == 160) throw std::runtime_error("corte");
  });
  EXPECT_THROW(cortada.Ejecutar(160), common::EYaMostrado);
  EXPECT_EQ(mostrados_, std::vector<std::string>{"Error al actualizar los datos (nivel 160)"});
  mostrados_.clear();
  EXPECT_EQ(Contar("Mantenimiento"), registros);
  EXPECT_EQ(Contar("TareasMantto"), tareas);

  Ejecutar(160);
  EXPECT_EQ(Contar("Mantenimiento"), registros + 3) << "nothing doubled by the rerun";
  EXPECT_EQ(Contar("DatosRev"), 3);
  EXPECT_DOUBLE_EQ(Num("DatosRev", primera, "TOTAL_MAT"), 40) << "no lines to sum: kept";
  EXPECT_EQ(Contar("Mantenimiento", "Where TIPO_VEHI = " + std::to_string(camion) +
                                        " and S_TIPOVEHI = 'CAMION' and TOTAL_MANTTO = 100 and MATRICULA = " +
                                        std::to_string(v)),
            1);
  EXPECT_EQ(Contar("Mantenimiento", "Where S_TIPOVEHI = 'NADA' and TIPO_VEHI is null"), 1);
  // The labour line hangs from the record made for its revision.
  const std::string mantto = Textos("Mantenimiento", "CODIGO", "Where TOTAL_MANTTO = 100").at(0);
  EXPECT_EQ(Contar("HorasRepMantto"), 1);
  EXPECT_EQ(Contar("HorasRepMantto", "Where COD_MANTTO = " + mantto +
                                         " and HORAS_TRABAJO = 2 and PRECIO_HORA = 30 and IMPORTE = 60 and TOTAL = 60"),
            1);
  // One task per type; every record's task done carries its code.
  EXPECT_EQ(Contar("TareasMantto", "Where TAREA = 'ITV'"), 1);
  const std::string itv = Textos("TareasMantto", "CODIGO", "Where TAREA = 'ITV'").at(0);
  EXPECT_EQ(Contar("TareasManttoRealizadas", "Where TAREA = " + itv + " and S_TAREA = 'ITV'"), 2);
  EXPECT_EQ(Contar("TareasManttoRealizadas", "Where COD_MANTTO = " + mantto), 1);
  // One interval per type, brand and model; hours to the even neighbour.
  EXPECT_EQ(Contar("IntervalosMantto"), 2);
  EXPECT_EQ(Contar("IntervalosMantto", "Where S_TAREA = 'ITV' and TAREA = 7 and INTERVALOHORAS = 250"
                                       " and INTERVALOKM is null and INTERVALODIAS is null"),
            1);
}

TEST_F(NivelesRevisionesTest, ExtrasAndServicesWithoutVehicleOnlyStamp) {
  Insertar("Extras", {{"IMPUESTOS", Real160(21)}});
  Insertar("OtrosGastos", {{"TOTAL_MOB", Real160(30)}, {"TOTAL_MAT", Real160(12)}});
  const int registros = Contar("Mantenimiento");
  const int lineas = Contar("RepuMantto");
  for (const int n : {190, 191}) Ejecutar(n);
  EXPECT_EQ(Contar("Mantenimiento"), registros);
  EXPECT_EQ(Contar("RepuMantto"), lineas);
  EXPECT_EQ(Contar("HorasRepMantto"), 0);
  EXPECT_EQ(Contar("OtrasTarManttoReali"), 0);
  EXPECT_EQ(Textos("OtrosGastos", "TOTAL_MAT"), std::vector<std::string>{"12"});
}

}  // namespace
}  // namespace migracion
