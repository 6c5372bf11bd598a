// Levels 89, 93, 112 and 126: registration dates, accident picture paths
// and the state code from the older flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/migration/escalera_datos.h"
#include "tests/app/migration/migracion_fixture.h"

namespace migracion {
namespace {

using calc::testing::TFila;
using engine::TValue;

// Runs single levels of the data ladder over seeded vehicles, accidents and pending maintenance,
// then compares the stored columns. The levels need not run in rising order: the state test runs
// 126 first and then steps back to 112, which copies what 126 wrote.
TValue Txt089(const std::string& s) { return TValue(s); }

class RutinasVehiculosTest : public testing::MigracionTest {
 protected:
  void Ejecutar(int n) {
    Nivel(n - 1);
    EXPECT_EQ(TEscaleraDatos(ctx()).Ejecutar(n).final, n);
  }
  // Null reads as "<null>", so a comparison with "" fails on a null column.
  std::string Txt(const std::string& tabla, int codigo, const std::string& campo) {
    const TValue v = Valor(tabla, codigo, campo);
    return v.IsNull() ? std::string("<null>") : v.String();
  }
};

TEST_F(RutinasVehiculosTest, StateCodesFromTheOlderFlagsTheLastOneWinning) {
  struct Caso {
    std::vector<const char*> banderas;
    const char* estado;
  };
  // Accident and workshop together give 4, not 1, so the later flag wins. With no flag set, the
  // seeded 9 stays.
  const Caso casos[] = {{{"DISPONIBLE"}, "0"}, {{"ACCIDENTE"}, "1"}, {{"AVERIADO"}, "2"}, {{"BAJA"}, "3"},
                        {{"TALLER"}, "4"},     {{"ACCIDENTE", "TALLER"}, "4"}, {{}, "9"}};
  std::vector<int> vehiculos;
  for (const Caso& c : casos) {
    TFila f{{"MATRICULA", Txt089("V" + std::to_string(vehiculos.size()))}, {"ESTADO_VEHI", Txt089("9")},
            {"EMPRESA", TValue(std::int64_t{6})}};
    // Each flag column is written, true or false, so none is left null.
    for (const std::string b : {"DISPONIBLE", "ACCIDENTE", "AVERIADO", "BAJA", "TALLER"})
      f.push_back({b, TValue(std::find(c.banderas.begin(), c.banderas.end(), b) != c.banderas.end())});
    vehiculos.push_back(Insertar("Matriculas", f));
  }
  // Points at the sixth vehicle, the one with two flags.
  const int pendiente = Insertar("QMantto", {{"COD_MATRI", TValue(std::int64_t(vehiculos[5]))}});
  Ejecutar(126);
  for (std::size_t i = 0; i < vehiculos.size(); ++i)
    EXPECT_EQ(Txt("Matriculas", vehiculos[i], "ESTADO_VEHI"), casos[i].estado) << "case " << i;
  // The vehicle was seeded with 9, so a 4 here can only have come through level 126.
  Ejecutar(112);
  EXPECT_EQ(Txt("QMantto", pendiente, "ESTADO_VEHI"), "4");
  EXPECT_EQ(Num("QMantto", pendiente, "EMPRESA"), 6);
}

TEST_F(RutinasVehiculosTest, RegistrationDatesAndPicturePaths) {
  const int v = Insertar("Matriculas", {{"MATRICULA", Txt089("1234-BCD")}, {"FECHA_ALTA", Dia(2020, 5, 6)}});
  const int accidente = Insertar("Accidentes", {{"CAMINO", Txt089("C:\\Fotos\\")}, {"IMAGEN1", Txt089("a.jpg")},
                                                {"IMAGEN3", Txt089("c.jpg")}});
  Ejecutar(89);
  // The folder is joined in front of each stored picture name; the missing second picture must
  // stay null and not become a bare folder.
  Ejecutar(93);
  EXPECT_EQ(Num("Matriculas", v, "FECHA_MATRICULA"), Dia(2020, 5, 6).Float());
  EXPECT_EQ(Txt("Accidentes", accidente, "IMAGEN1"), "C:\\Fotos\\a.jpg");
  EXPECT_EQ(Txt("Accidentes", accidente, "IMAGEN3"), "C:\\Fotos\\c.jpg");
  EXPECT_TRUE(EsNulo("Accidentes", accidente, "IMAGEN2"));
  // Once joined, the folder is emptied; blank and null are both accepted.
  EXPECT_TRUE(Txt("Accidentes", accidente, "CAMINO") == "" || EsNulo("Accidentes", accidente, "CAMINO"));
}

}  // namespace
}  // namespace migracion
