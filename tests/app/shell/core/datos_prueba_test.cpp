// Removing the sample data leaves exactly the rows of a new installation
// without sample data; rows users add are never sample rows.
#include <gtest/gtest.h>

#include "app/shell/abrir_tablas.h"
#include "app/shell/datos_prueba.h"
#include "tests/app/shell/core/shell_fixture.h"

namespace app::shell {
namespace {

class DatosPruebaTest : public testing::ShellTest {};

TEST_F(DatosPruebaTest, OnlyTheInstallationsSampleRowsGo) {
  // Empty installation for comparison.
  testing::TCarpetaTemporal vacia("app_shell_vacia");
  testing::CopiarInstalacion(vacia.Ruta(), false);

  TBasesDatos& bases = programa_->Bases;
  AbrirTablasVehi(bases);
  // A user adds a vehicle: a real row.
  engine::TEngineTable& m = bases.Tabla("TblMatriculas");
  m.Append();
  m.FieldByName("MATRICULA").SetAsString("1234-XYZ");
  m.FieldByName("fPrueba").SetAsBoolean(TEstadoPrograma::ValorDatosPrueba());
  m.Post();
  ASSERT_EQ(m.RecordCount(), 8);

  respuestas_->EnCola({0});  // Sí
  EXPECT_TRUE(BorrarDatosPrueba(*programa_));
  EXPECT_TRUE(programa_->Estado.DialogoAceptado);
  ASSERT_EQ(respuestas_->Mostrados().size(), 1u);
  EXPECT_EQ(respuestas_->Mostrados()[0].titulo, "Borrar datos de prueba");
  EXPECT_EQ(respuestas_->Mostrados()[0].texto, "¿Realmente desea borrar los datos de prueba?");
  EXPECT_TRUE(m.Active());  // the vehicle side is open again
  EXPECT_EQ(m.RecordCount(), 1);
  programa_->Bases.CerrarTablasDatos();

  // Every other table: exactly the rows of an installation without samples.
  for (const schema::TTableDef* def : schema::TablesOf(schema::TDatabaseKind::Main)) {
    // The year list of an installation with samples starts at the samples'
    // oldest year: first-run rows too, kept.
    if (def->name == "Matriculas" || def->name == "Anios") continue;
    engine::TEngineSession s;
    s.SetSessionName("Vacia");
    s.AddPassword(programa_->Claves.Tablas);
    engine::TEngineTable t;
    t.SetSessionName("Vacia");
    t.SetDatabaseName(vacia.Ruta("Datos"));
    t.SetTableName(def->name);
    t.Open();
    EXPECT_EQ(Filas(def->name), t.RecordCount()) << def->name;
  }
}

TEST_F(DatosPruebaTest, WithTheSampleValidatedThereIsNothingToDeleteAndTheUserIsToldWhy) {
  EXPECT_TRUE(ComprobarDatosPrueba(*programa_));
  EXPECT_TRUE(respuestas_->Mostrados().empty());

  const TNombresBases& nombres = programa_->Bases.Nombres();
  programa_->Bases.CerrarTablasDatos();
  RecorrerFilasPrueba(nombres.Sesion, nombres.Base, TAccionFilasPrueba::Validar);
  const long long antes = Filas("Matriculas");
  EXPECT_FALSE(ComprobarDatosPrueba(*programa_));
  ASSERT_EQ(respuestas_->Mostrados().size(), 1u);
  EXPECT_EQ(respuestas_->Mostrados()[0].titulo, "Datos de Prueba");
  EXPECT_EQ(respuestas_->Mostrados()[0].texto, kTextoSinDatosPrueba);
  EXPECT_EQ(Filas("Matriculas"), antes);
}

TEST_F(DatosPruebaTest, NoKeepsEverything) {
  const long long antes = Filas("Matriculas");
  respuestas_->EnCola({1});
  EXPECT_FALSE(BorrarDatosPrueba(*programa_));
  EXPECT_EQ(Filas("Matriculas"), antes);
}

}  // namespace
}  // namespace app::shell
