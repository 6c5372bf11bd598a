// The vehicle, warehouse and personnel copy levels of the late ladder: the
// article code of stock entries (237), the maintenance control mode (239),
// the exchanged state codes (240), the vehicle's data on controls (242,
// 243), the person's data on protective equipment (244) and the operators'
// names on labour lines (246).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/migration/escalera_datos.h"
#include "tests/app/migration/migracion_fixture.h"

namespace migracion {
namespace {

using calc::testing::TFila;
using engine::TValue;

// Seeds rows at the level just below the one under test, runs that single step of the data ladder
// and reads the same rows back by the codes Insertar returned. Those codes also serve as the links
// between tables, so a control or a labour line points at its vehicle or person by number. Most
// cases pair a row the level must fill with one it must leave alone. Two tests run a second level
// on the same database, so its step starts from what the earlier one left.
TValue T(const std::string& texto) { return TValue(texto); }
TValue I(std::int64_t n) { return TValue(n); }

class NivelesVehiculosTest : public testing::MigracionTest {
 protected:
  // Runs exactly level n from n - 1.
  void Ejecutar(int n) {
    // The starting level is set on each call, so a test can go from 244 straight to 246 without
    // running 245.
    Nivel(n - 1);
    // An EXPECT, not an ASSERT: a wrong final level is reported and the row checks still run.
    EXPECT_EQ(TEscaleraDatos(ctx()).Ejecutar(n).final, n);
  }
  // Null and blank text both come back as "". Where the difference matters, check EsNulo as well.
  std::string Texto(const std::string& tabla, int codigo, const std::string& campo) {
    return Valor(tabla, codigo, campo).IsNull() ? std::string() : Valor(tabla, codigo, campo).String();
  }
};

TEST_F(NivelesVehiculosTest, StockEntriesTakeTheCodeOfTheArticleWithExactlyTheirNameAndReference) {
  // Inserted before its twin with the same name and reference, so the check on exacta also fixes
  // which of two equal articles gives its code: the first.
  const int filtro = Insertar("StockRep", {{"ARTICULO", T("FILTRO")}, {"REFERENCIA", T("R-1")}});
  Insertar("StockRep", {{"ARTICULO", T("FILTRO")}, {"REFERENCIA", T("R-1")}});  // a later twin
  const int exacta = Insertar("EntraRep", {{"ARTICULO", T("FILTRO")}, {"REFERENCIA", T("R-1")}});
  // The code 99 is put in beforehand: a level that ignored letter case would replace it with
  // filtro, and one that cleared unmatched rows would leave null.
  const int minusculas = Insertar("EntraRep", {{"ARTICULO", T("filtro")}, {"REFERENCIA", T("R-1")},
                                               {"COD_ARTICULO", I(99)}});
  // The name matches but the reference does not, and no code was stored, so the column has to stay
  // null.
  const int otra_referencia = Insertar("EntraRep", {{"ARTICULO", T("FILTRO")}, {"REFERENCIA", T("R-2")}});
  Ejecutar(237);
  EXPECT_EQ(Num("EntraRep", exacta, "COD_ARTICULO"), filtro);
  EXPECT_EQ(Num("EntraRep", minusculas, "COD_ARTICULO"), 99) << "letter case counts";
  EXPECT_TRUE(EsNulo("EntraRep", otra_referencia, "COD_ARTICULO"));
}

// Kilometres and hours together give 2, kilometres alone 0, hours alone 1; with neither, the
// stored mode stays.
TEST_F(NivelesVehiculosTest, TheControlModeFollowsKilometresAndHoursInVehiclesAndTheirHistory) {
  struct TCaso {
    std::int64_t km;
    double horas;
    std::int64_t antes, despues;
  };
  // The first case has 1000 km and 5.5 hours, so its 0 becomes 2. The last two have neither
  // reading and start from different modes, 1 and 2, which shows that the old value is kept and
  // not replaced by a default.
  const std::vector<TCaso> casos{{1000, 5.5, 0, 2}, {1000, 0, 1, 0}, {0, 12.5, 0, 1}, {0, 0, 1, 1}, {0, 0, 2, 2}};
  std::vector<int> vehiculos, historia;
  for (const TCaso& c : casos) {
    // The same row goes into both tables, so one expected value serves for the vehicle and its
    // history. The plate takes the vector's size before the push: M-0, M-1 and so on.
    const TFila fila{{"MATRICULA", T("M-" + std::to_string(vehiculos.size()))}, {"KILOMETROS", I(c.km)}, {"TOTAL_HORAS", TValue(c.horas)}, {"CONTROL_MANTTO", I(c.antes)}};
    vehiculos.push_back(Insertar("Matriculas", fila));
    historia.push_back(Insertar("HistoMatriculas", fila));
  }
  Ejecutar(239);
  for (std::size_t i = 0; i < casos.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Num("Matriculas", vehiculos[i], "CONTROL_MANTTO"), casos[i].despues);
    EXPECT_EQ(Num("HistoMatriculas", historia[i], "CONTROL_MANTTO"), casos[i].despues);
  }
}

// Each new code must come from the code stored before the level. Turning 3 into 4 and then 4 into
// 3 in two passes would leave both at 3, and turning 5 into 3 before the exchange would end in 4.
TEST_F(NivelesVehiculosTest, StatesThreeAndFourExchangeAndAnOldFiveBecomesThree) {
  const std::vector<std::pair<std::string, std::string>> casos{{"0", "0"}, {"1", "1"}, {"2", "2"},
                                                               {"3", "4"}, {"4", "3"}, {"5", "3"}};
  std::vector<int> vehiculos;
  for (const auto& [antes, despues] : casos)
    vehiculos.push_back(Insertar("Matriculas", {{"MATRICULA", T("E-" + antes)}, {"ESTADO_VEHI", T(antes)}}));
  Ejecutar(240);
  for (std::size_t i = 0; i < casos.size(); ++i)
    EXPECT_EQ(Texto("Matriculas", vehiculos[i], "ESTADO_VEHI"), casos[i].second) << "stored " << casos[i].first;
}

TEST_F(NivelesVehiculosTest, ControlsAndTheirNoticesShowTheirVehiclesData) {
  // In this table MATRICULA is the plate text; in the control tables below, the column of the same
  // name holds this row's code.
  const int camion = Insertar("Matriculas", {{"MATRICULA", T("1234-BCD")},
                                             {"EMPRESA", I(3)},
                                             {"S_EMPRESA", T("TRANSPORTES")},
                                             {"MARCA", I(4)},
                                             {"S_MARCA", T("VOLVO")},
                                             {"MODELO", I(5)},
                                             {"S_MODELO", T("FH 500")},
                                             {"TIPO_VEHI", I(6)},
                                             {"S_TIPOVEHI", T("CAMION")}});
  const int aviso = Insertar("CaducaControles", {{"MATRICULA", I(camion)}});
  // Only one vehicle exists, so a code 100 higher finds none.
  const int huerfano = Insertar("CaducaControles", {{"MATRICULA", I(camion + 100)}, {"S_MARCA_VEHI", T("VIEJA")}});
  // Stored before level 242 runs, so the null check after it proves that 242 leaves this table
  // alone.
  const int control = Insertar("DatosControles", {{"MATRICULA", I(camion)}});
  Ejecutar(242);
  EXPECT_EQ(Num("CaducaControles", aviso, "EMPRE_MATRI"), 3);
  EXPECT_EQ(Texto("CaducaControles", aviso, "S_EMPRE_MATRI"), "TRANSPORTES");
  EXPECT_EQ(Texto("CaducaControles", aviso, "S_MARCA_VEHI"), "VOLVO");
  EXPECT_EQ(Num("CaducaControles", aviso, "MODELO_VEHI"), 5);
  EXPECT_EQ(Texto("CaducaControles", aviso, "S_MODELO_VEHI"), "FH 500");
  EXPECT_EQ(Texto("CaducaControles", aviso, "S_TIPO_VEHI"), "CAMION");
  EXPECT_EQ(Texto("CaducaControles", huerfano, "S_MARCA_VEHI"), "VIEJA") << "no such vehicle: unchanged";
  EXPECT_TRUE(EsNulo("DatosControles", control, "S_MARCA_VEHI")) << "level 243's, not 242's";
  Ejecutar(243);
  EXPECT_EQ(Num("DatosControles", control, "MARCA_VEHI"), 4);
  EXPECT_EQ(Texto("DatosControles", control, "S_MODELO_VEHI"), "FH 500");
  EXPECT_EQ(Num("DatosControles", control, "TIPO_VEHI"), 6);
}

// The person is linked through PERSONAL in the lines, COD_PERSONAL in the notices and OPERARIO in
// the labour lines.
TEST_F(NivelesVehiculosTest, ProtectiveEquipmentAndLabourLinesShowTheirPeople) {
  const int ana = Insertar("Conductores", {{"CONDUCTOR", T("ANA PEREZ")},
                                           {"ESTADO_PERSONA", T("A")},
                                           {"CARGO", I(2)},
                                           {"S_CARGO", T("MECANICO")}});
  const int epi = Insertar("DatosEpi", {{"PERSONAL", I(ana)}});
  const int caduca = Insertar("CaducaEpi", {{"COD_PERSONAL", I(ana)}});
  Ejecutar(244);
  EXPECT_EQ(Texto("DatosEpi", epi, "ESTADO_PERSONA"), "A");
  EXPECT_EQ(Texto("DatosEpi", epi, "S_CARGO"), "MECANICO");
  EXPECT_EQ(Num("CaducaEpi", caduca, "CARGO"), 2);

  std::vector<std::pair<std::string, int>> lineas;
  // Each labour table gets a line with an outdated name, so a table the level forgot would still
  // show ANTES.
  for (const char* tabla : {"HorasRepMantto", "HorRepManttoEqui", "HorasRepAver", "HorRepAverEqui",
                            "HorasRepAccidentes", "HorasRepRuedas"})
    lineas.push_back({tabla, Insertar(tabla, {{"OPERARIO", I(ana)}, {"S_OPERARIO", T("ANTES")}})});
  // Operator 0 stands for no person, and the next line's operator does not exist; in both, the
  // typed name must survive.
  const int sin_operario = Insertar("HorasRepMantto", {{"OPERARIO", I(0)}, {"S_OPERARIO", T("NADIE")}});
  const int borrado = Insertar("HorasRepAver", {{"OPERARIO", I(ana + 50)}, {"S_OPERARIO", T("BORRADO")}});
  Ejecutar(246);
  for (const auto& [tabla, codigo] : lineas) EXPECT_EQ(Texto(tabla, codigo, "S_OPERARIO"), "ANA PEREZ") << tabla;
  EXPECT_EQ(Texto("HorasRepMantto", sin_operario, "S_OPERARIO"), "NADIE");
  EXPECT_EQ(Texto("HorasRepAver", borrado, "S_OPERARIO"), "BORRADO");
}

}  // namespace
}  // namespace migracion
