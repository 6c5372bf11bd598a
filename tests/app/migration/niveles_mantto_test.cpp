// Maintenance levels: records without a vehicle (264), article names of
// history parts lines (276).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/migration/escalera_datos.h"
#include "tests/app/migration/migracion_fixture.h"

namespace migracion {
namespace {

using engine::TValue;

// Each test inserts rows, puts the database just below the level under test with Nivel, climbs
// with TEscaleraDatos::Ejecutar and reads the rows back. The returned final level shows that the
// climb ended where asked.
class NivelesManttoTest : public testing::MigracionTest {};

TEST_F(NivelesManttoTest, ARecordWithoutVehicleIsDeleted) {
  const int con = Insertar("Mantenimiento", {{"MATRICULA", TValue(std::int64_t{1})}});
  Insertar("Mantenimiento", {});
  Insertar("Mantenimiento", {});
  Nivel(263);
  EXPECT_EQ(TEscaleraDatos(ctx()).Ejecutar(264).final, 264);
  // One row left means both empty records went; the next count pins down that the survivor is the
  // one with a MATRICULA.
  EXPECT_EQ(Contar("Mantenimiento"), 1);
  EXPECT_EQ(Contar("Mantenimiento", " Where CODIGO = " + std::to_string(con)), 1);
}

TEST_F(NivelesManttoTest, TheArticleNameIsTheArticleOrElseThePartsText) {
  // With both texts present S_ARTICULO wins over REPUESTOS, so the line ends as FILTRO ACEITE.
  const int ambos = Insertar("HistoRepuMantto", {{"REPUESTOS", TValue(std::string("FILTRO"))},
                                                 {"S_ARTICULO", TValue(std::string("FILTRO ACEITE"))}});
  const int texto = Insertar("HistoRepuMantto", {{"REPUESTOS", TValue(std::string("CORREA"))}});
  // With neither source text the stored ARTI_REPU has to survive rather than be blanked.
  const int nada = Insertar("HistoRepuMantto", {{"ARTI_REPU", TValue(std::string("VIEJO"))}});
  Nivel(275);
  EXPECT_EQ(TEscaleraDatos(ctx()).Ejecutar(276).final, 276);
  const auto arti = [&](int codigo) { return Textos("HistoRepuMantto", "ARTI_REPU", " Where CODIGO = " + std::to_string(codigo)); };
  EXPECT_EQ(arti(ambos), std::vector<std::string>{"FILTRO ACEITE"});
  EXPECT_EQ(arti(texto), std::vector<std::string>{"CORREA"});
  EXPECT_EQ(arti(nada), std::vector<std::string>{"VIEJO"});
}

}  // namespace
}  // namespace migracion
