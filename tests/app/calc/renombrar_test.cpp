// Renaming a looked-up value across the tables of its kind.
#include <gtest/gtest.h>

#include "app/calc/renombrar.h"
#include "schema/schema.h"
#include "tests/app/calc/calc_fixture.h"

namespace calc::testing {
namespace {

// Checks the rename lists against the schema, so a misspelt table or field shows up here and not
// while renaming. The ASSERT stops before a null table is used.
TEST(Renombrar, EveryPairNamesATableAndFieldOfTheDatabase) {
  for (const std::string& tipo : TiposRenombrar()) {
    for (const auto& [tabla, campo] : ParesRenombrar(tipo)) {
      const schema::TTableDef* t = schema::FindTable(schema::TDatabaseKind::Main, tabla);
      ASSERT_NE(t, nullptr) << tipo << ": " << tabla;
      EXPECT_NE(t->FindField(campo), nullptr) << tipo << ": " << tabla << "." << campo;
    }
  }
  // An unknown kind gives an empty list, so there is nothing to rename.
  EXPECT_TRUE(ParesRenombrar("NoExiste").empty());
}

class RenombrarTest : public CalcTest {};

TEST_F(RenombrarTest, ExactMatchesOnlyInOneTransaction) {
  Insertar("Averias", {{"S_TALLER", "TALLER SUR"}});
  // A longer value that begins with the old one, and below the same words in lower case, must both
  // stay as they are: only the whole value with the same case matches.
  Insertar("Averias", {{"S_TALLER", "TALLER SUREÑO"}});
  Insertar("Mantenimiento", {{"S_TALLER", "TALLER SUR"}});
  Insertar("Ruedas", {{"S_TALLER", "taller sur"}});
  std::vector<int> posiciones;
  const TTablasEscritas escritas =
      RenombrarValorEnTablas(ctx(), "TALLER NORTE", "TALLER SUR", "Taller", [&](int p) { posiciones.push_back(p); });
  // Only tables where a row changed are returned. The tyres table was searched but isn't listed.
  EXPECT_EQ(escritas, (TTablasEscritas{"Averias", "Mantenimiento"}));
  EXPECT_EQ(Textos("Averias", "S_TALLER"), (std::vector<std::string>{"TALLER NORTE", "TALLER SUREÑO"}));
  EXPECT_EQ(Textos("Mantenimiento", "S_TALLER"), std::vector<std::string>{"TALLER NORTE"});
  EXPECT_EQ(Textos("Ruedas", "S_TALLER"), std::vector<std::string>{"taller sur"});
  // Progress is reported once for each pair, whether or not it changes rows, and the last position
  // equals the number of pairs.
  EXPECT_EQ(posiciones.size(), ParesRenombrar("Taller").size());
  EXPECT_EQ(posiciones.back(), static_cast<int>(ParesRenombrar("Taller").size()));
}

// A breakdown group's name lives in the breakdowns' text fields and in the
// groups done; the history keeps the name it had.
TEST_F(RenombrarTest, BreakdownGroupReachesBreakdownsAndGroupsDoneNotHistory) {
  Insertar("Averias", {{"S_GRUPO_AVERIAS", "MOTOR"}});
  Insertar("AveriasEqui", {{"S_GRUPO_AVERIAS", "MOTOR"}});
  Insertar("GrupoAveriaRealizada", {{"S_GRUPO_AVERIA", "MOTOR"}});
  Insertar("HistoGrupAverReali", {{"S_GRUPO_AVERIA", "MOTOR"}});
  // An empty progress callback is accepted. The history table holds the same text but isn't among
  // the tables changed.
  const TTablasEscritas escritas = RenombrarValorEnTablas(ctx(), "MOTOR DIESEL", "MOTOR", "GrupoAverias", {});
  EXPECT_EQ(escritas, (TTablasEscritas{"Averias", "AveriasEqui", "GrupoAveriaRealizada"}));
  EXPECT_EQ(Textos("Averias", "S_GRUPO_AVERIAS"), std::vector<std::string>{"MOTOR DIESEL"});
  EXPECT_EQ(Textos("AveriasEqui", "S_GRUPO_AVERIAS"), std::vector<std::string>{"MOTOR DIESEL"});
  EXPECT_EQ(Textos("GrupoAveriaRealizada", "S_GRUPO_AVERIA"), std::vector<std::string>{"MOTOR DIESEL"});
  EXPECT_EQ(Textos("HistoGrupAverReali", "S_GRUPO_AVERIA"), std::vector<std::string>{"MOTOR"});
}

TEST_F(RenombrarTest, CompanyReachesTheControlNoticesVehicleCompany) {
  // The company name is held under a different field in each table, so the pairs must name the
  // field as well as the table.
  Insertar("CaducaControles", {{"S_EMPRE_MATRI", "TRANSPORTES"}});
  Insertar("Matriculas", {{"MATRICULA", "1234-ABC"}, {"S_EMPRESA", "TRANSPORTES"}});
  RenombrarValorEnTablas(ctx(), "TRANSPORTES GIL", "TRANSPORTES", "Empresa");
  EXPECT_EQ(Textos("CaducaControles", "S_EMPRE_MATRI"), std::vector<std::string>{"TRANSPORTES GIL"});
  EXPECT_EQ(Textos("Matriculas", "S_EMPRESA"), std::vector<std::string>{"TRANSPORTES GIL"});
}

TEST_F(RenombrarTest, AFailingPairLeavesEveryTableAsItWas) {
  Insertar("Averias", {{"S_TALLER", "TALLER SUR"}});
  // Another workstation holds the row the last pair would change.
  const int rueda = Insertar("Ruedas", {{"S_TALLER", "TALLER SUR"}});
  TTabla bloqueo(ctx2(), TBase::Principal, "Ruedas");
  ASSERT_TRUE(bloqueo->Locate("CODIGO", rueda));
  // Edit holds the row for the second workstation until Cancel, so the rename fails on reaching
  // it.
  bloqueo->Edit();
  EXPECT_THROW(RenombrarValorEnTablas(ctx(), "TALLER NORTE", "TALLER SUR", "Taller"), engine::EDatabaseError);
  bloqueo->Cancel();
  // The breakdowns hold a matching value too, yet it is unchanged after the failure: the pairs
  // share one transaction, and an error in one undoes the rest.
  EXPECT_EQ(Textos("Averias", "S_TALLER"), std::vector<std::string>{"TALLER SUR"});
}

}  // namespace
}  // namespace calc::testing
