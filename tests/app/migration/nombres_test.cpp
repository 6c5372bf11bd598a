// The names the levels use: those the database lacks are listed (and are
// indeed absent); every other name resolves in the schema.
#include <gtest/gtest.h>

#include <string>

#include "app/migration/nombres_ausentes.h"
#include "schema/schema.h"

namespace migracion {
namespace {

bool Existe(std::string_view tabla, std::string_view campo) {
  const schema::TTableDef* t = schema::FindTable(schema::TDatabaseKind::Main, tabla);
  return t != nullptr && (campo.empty() || t->FindField(campo) != nullptr);
}

TEST(NombresMigracion, TheListedNamesAreAbsentAndEveryNameTheLevelsUseResolves) {
  for (const TNombreAusente& n : NombresAusentes()) {
    EXPECT_FALSE(Existe(n.tabla, n.campo)) << n.tabla << "." << n.campo << " is in the schema";
    EXPECT_FALSE(n.sin_el.empty()) << n.tabla << "." << n.campo;
  }
  for (const TNombreUsado& n : NombresUsados())
    EXPECT_TRUE(Existe(n.tabla, n.campo)) << n.tabla << "." << n.campo << " is not in the schema";
}

}  // namespace
}  // namespace migracion
