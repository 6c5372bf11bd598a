// The whole ladder over a database at level 2 holding rows for the
// levels' ranges: it reaches the top level in one run, and a second run
// changes nothing.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/migration/escalera_datos.h"
#include "tests/app/migration/migracion_fixture.h"

namespace migracion {
namespace {

using engine::TValue;

// Fills the tables that the levels read, stores level 2 and lets one call climb the whole ladder,
// then checks a few rows that only the climb can have made. The row counts of the main tables are
// taken after that first run and compared after a second, which starts at the top level and so has
// no level left to apply. Errors that the handler would show are collected by the fixture, and the
// list has to stay empty through both runs.
TValue EntCompleta(std::int64_t n) { return TValue(n); }
TValue RealCompleta(double x) { return TValue(x); }
TValue TxtCompleta(const std::string& s) { return TValue(s); }

class EscaleraCompletaTest : public testing::MigracionTest {
 protected:
  // Keyed by table name, so two counts compare in one check. It sees rows added or lost, not
  // changed values.
  std::map<std::string, int> Recuento() {
    std::map<std::string, int> filas;
    for (const char* tabla : {"Matriculas", "Ruedas", "HistoRuedas", "Averias", "RepuAverias", "RepExterna", "Mantenimiento",
                              "RepuMantto", "HorasRepMantto", "TareasMantto", "TareasManttoRealizadas", "ProxMantto",
                              "IntervalosMantto", "Intervalos", "SalidaRep", "HistoSaleRep", "PedidoRep", "RecepRep",
                              "Combustible", "CombusVehi", "Conductores", "Propietarios", "Accidentes", "DatosRev"})
      filas[tabla] = Contar(tabla);
    return filas;
  }
};

TEST_F(EscaleraCompletaTest, ADatabaseAtLevelTwoReachesTheTopAndASecondRunChangesNothing) {
  const int v = Insertar("Matriculas", {{"MATRICULA", TxtCompleta("1234-BCD")}, {"PROPIETARIO", TxtCompleta("PEREZ")},
                                        {"MARCA", EntCompleta(3)}, {"MODELO", EntCompleta(4)}});
  // State S is a retired tyre, which moves to history under its vehicle's plate; the one in state
  // U is not retired.
  Insertar("Ruedas", {{"MATRICULA", EntCompleta(v)}, {"ESTADO_1", TxtCompleta("S")}});
  Insertar("Ruedas", {{"MATRICULA", EntCompleta(v)}, {"ESTADO_1", TxtCompleta("U")}, {"RUEDA_1", TValue(true)}});
  Insertar("Averias", {{"MATRICULA", EntCompleta(v)}, {"TOTAL_REP", RealCompleta(50)}, {"TOTAL_REP_EXT", RealCompleta(20)},
                       {"ESTADO_AVER", EntCompleta(0)}, {"FECHAINICIO", Dia(2024, 1, 8)}});
  Insertar("Mantenimiento", {{"MATRICULA", EntCompleta(v)}, {"FECHA", Dia(2024, 2, 2)}, {"IMPORTE_MO", RealCompleta(80)},
                             {"TAREA", TxtCompleta("ACEITE")}});
  // Level 6 builds the next maintenance and its task catalogue from this older table.
  Insertar("ProxMantto1", {{"MATRICULA", EntCompleta(v)}, {"TAREA", TxtCompleta("ACEITE")}});
  // A task code other than 0 keeps the interval from being removed at level 5. Brand 3 and model 4
  // are the vehicle's own.
  Insertar("Intervalos", {{"MARCA", EntCompleta(3)}, {"MODELO", EntCompleta(4)}, {"TAREA", EntCompleta(1)},
                          {"TAREA_S", TxtCompleta("ACEITE")}});
  Insertar("SalidaRep", {{"S_MATRI_VEHI", TxtCompleta("1234-BCD")}, {"ARTICULO", TxtCompleta("FILTRO")},
                         {"CANTIDAD", RealCompleta(1)}, {"PRECIO", RealCompleta(9)}});
  // Only the received goods are inserted; the order itself is for level 16 to create.
  Insertar("RecepRep", {{"NUM_PEDIDO", EntCompleta(3)}, {"FECHA_PEDIDO", Dia(2023, 3, 3)}});
  Insertar("Combustible", {{"MATRICULA", EntCompleta(v)}, {"FECHA1", Dia(2024, 1, 10)}, {"KM_ANTERIOR1", RealCompleta(100)},
                           {"KM_ACTUAL1", RealCompleta(200)}, {"CANTIDAD1", RealCompleta(20)}});
  Insertar("Accidentes", {{"MATRICULA", EntCompleta(v)}, {"MATERIALES", TxtCompleta("FARO")},
                          {"IMPORTE_MAT", RealCompleta(40)}});
  Insertar("DatosRev", {{"MATRICULA", EntCompleta(v)}, {"TIPO_REV", TxtCompleta("ITV")}, {"TOTAL_MOB", RealCompleta(30)}});
  Nivel(2);
  TEscaleraDatos escalera(ctx());
  const TResultadoEscalera r = escalera.Ejecutar();
  // On failure the first collected error is printed, which names the level that broke.
  EXPECT_TRUE(mostrados_.empty()) << (mostrados_.empty() ? "" : mostrados_.front());
  EXPECT_EQ(r.inicial, 2);
  EXPECT_EQ(r.final, kNivelMaximo);
  EXPECT_FALSE(r.pendiente.has_value());
  // A few of the levels' marks.
  EXPECT_EQ(Contar("HistoRuedas", "Where S_MATRICULA = '1234-BCD'"), 1);
  // The vehicle carried its owner only as text, and the test inserts no owner, so this row comes
  // from the climb.
  EXPECT_EQ(Contar("Propietarios", "Where PROPIETARIO = 'PEREZ'"), 1);
  EXPECT_EQ(Contar("RepExterna"), 1);
  EXPECT_EQ(Contar("Mantenimiento", "Where S_MATRICULA = '1234-BCD'"), 2) << "the record and the revision's";

  // Taken after the first run: the climb itself moves and adds rows, so only the second run can be
  // held to equal counts.
  const std::map<std::string, int> antes = Recuento();
  EXPECT_EQ(escalera.Ejecutar().final, kNivelMaximo);
  EXPECT_EQ(Recuento(), antes);
  EXPECT_TRUE(mostrados_.empty());
}

}  // namespace
}  // namespace migracion
