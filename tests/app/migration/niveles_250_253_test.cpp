// Levels 250 (the tool allotment as a stock group) and 253 (trailer km
// readings whose vehicle reading went to history).
#include <gtest/gtest.h>

#include <string>

#include "app/migration/escalera_datos.h"
#include "tests/app/migration/migracion_fixture.h"

namespace migracion {
namespace {

using engine::TValue;

// Checks two levels that create or move whole rows, so the tests count rows and compare lists of
// texts as well as single fields. Ejecutar sets the level below the wanted one and runs the step,
// which lets the first test apply level 250 twice, without tools and then with them. Expected
// lists are in insertion order.
TValue Ent250(std::int64_t n) { return TValue(n); }
TValue Txt250(const std::string& s) { return TValue(s); }

class Niveles250Test : public testing::MigracionTest {
 protected:
  void Ejecutar(int n) {
    Nivel(n - 1);
    EXPECT_EQ(TEscaleraDatos(ctx()).Ejecutar(n).final, n);
  }
};

TEST_F(Niveles250Test, ToolAllotmentBecomesAStockGroupWithOneArticlePerTool) {
  // The articles are counted before the run, so the check holds whatever rows the table starts
  // with.
  const int articulos_antes = Contar("StockRep");
  Ejecutar(250);
  ASSERT_EQ(Textos("GruposRepu", "GRUPO", "Where GRUPO = 'HERRAMIENTAS DOTACION'").size(), 1u)
      << "the group is added also without tools";
  EXPECT_EQ(Contar("StockRep"), articulos_antes);

  Insertar("Herramientas", {{"HERRAMIENTA", Txt250("LLAVE DINAMOMETRICA")}});
  Insertar("Herramientas", {{"HERRAMIENTA", Txt250("GATO")}});
  // The level is run again on purpose. It does not look for the earlier group, so a second one
  // with the same name appears.
  Ejecutar(250);
  const std::vector<std::string> grupos = Textos("GruposRepu", "CODIGO", "Where GRUPO = 'HERRAMIENTAS DOTACION'");
  ASSERT_EQ(grupos.size(), 2u);
  // The last code belongs to the group of the second run, the one that received the tools.
  const std::string nuevo = grupos.back();
  EXPECT_EQ(Textos("StockRep", "ARTICULO", "Where GRUPO = " + nuevo),
            (std::vector<std::string>{"LLAVE DINAMOMETRICA", "GATO"}));
  EXPECT_EQ(Textos("StockRep", "S_GRUPO", "Where GRUPO = " + nuevo),
            (std::vector<std::string>(2, "HERRAMIENTAS DOTACION")));
  EXPECT_EQ(Contar("StockRep", "Where GRUPO = " + nuevo + " and fPrueba = True"), 0);
  EXPECT_EQ(Contar("Herramientas"), 2) << "the tools stay";
}

TEST_F(Niveles250Test, TrailerReadingsWithoutTheirVehicleReadingMoveToHistory) {
  const TValue dia = Dia(2024, 4, 3);
  const int km_vivo = Insertar("Kilometros", {{"MATRICULA", Ent250(3)}, {"KM_ACTUAL", Ent250(5000)}});
  const int histo_km = Insertar("HistoKilometros", {{"MATRICULA", Ent250(3)}, {"FECHA", dia}, {"KM_ACTUAL", Ent250(8000)}});
  // Differs from the reading above only in its kilometres, 8001 instead of 8000, so the match must
  // include the end reading and not just vehicle and date.
  const int histo_otro =
      Insertar("HistoKilometros", {{"MATRICULA", Ent250(3)}, {"FECHA", dia}, {"KM_ACTUAL", Ent250(8001)}});
  const int queda = Insertar("KmRemolques", {{"COD_KM", Ent250(km_vivo)}, {"KM_FIN", Ent250(5000)}});
  // Two trailer readings of one vehicle reading that went to history, one
  // without a vehicle reading code and one whose code is 0.
  for (int i = 0; i < 2; ++i)
    Insertar("KmRemolques", {{"COD_KM", Ent250(km_vivo + 40)}, {"MATRI_VEHI", Ent250(3)}, {"FECHA", dia},
                             {"KM_INICIO", Ent250(7000)}, {"KM_FIN", Ent250(8000)}, {"S_MATRICULA", Txt250("R-1")}});
  Insertar("KmRemolques", {{"S_MATRICULA", Txt250("R-2")}});
  // A code of 0 counts as no vehicle reading, like a missing code, so this row moves too.
  Insertar("KmRemolques", {{"COD_KM", Ent250(0)}, {"S_MATRICULA", Txt250("R-3")}});
  Ejecutar(253);
  EXPECT_EQ(Contar("KmRemolques"), 1);
  EXPECT_EQ(Num("KmRemolques", queda, "KM_FIN"), 5000);
  EXPECT_EQ(Textos("HistoKmRemolques", "S_MATRICULA"), (std::vector<std::string>{"R-1", "R-1", "R-2", "R-3"}));
  EXPECT_EQ(Contar("HistoKmRemolques", "Where KM_FIN = 8000 and KM_INICIO = 7000 and MATRI_VEHI = 3"), 2);
  // The lost code is written back to the history reading that agrees in vehicle, date and end
  // kilometres, so the moved trailer rows can still be traced to it.
  EXPECT_EQ(Num("HistoKilometros", histo_km, "COD_KM"), km_vivo + 40);
  EXPECT_TRUE(EsNulo("HistoKilometros", histo_otro, "COD_KM"));
}

}  // namespace
}  // namespace migracion
