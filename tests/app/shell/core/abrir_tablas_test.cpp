// Opening the shared tables: handlers suspended while a table opens, the
// default sort indexes, a missing table reported once.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/shell/abrir_tablas.h"
#include "app/shell/abrir_tablas_listas.h"
#include "tests/app/shell/core/shell_fixture.h"

namespace app::shell {
namespace {

class AbrirTablasTest : public testing::ShellTest {};

TEST_F(AbrirTablasTest, VehicleSideOpensWithDefaultIndexesAndHandlersRunNot) {
  TBasesDatos& bases = programa_->Bases;
  int llamadas = 0;
  engine::TEngineTable& matriculas = bases.Tabla("TblMatriculas");
  engine::TEngineTable& conductores = bases.Tabla("TblConductores");
  // Both handlers share one counter and are set before the opening, so a call from either table
  // while it opens would show up.
  matriculas.AfterScroll = [&](engine::TDataSet&) { ++llamadas; };
  conductores.OnCalcFields = [&](engine::TDataSet&) { ++llamadas; };

  AbrirTablasVehi(bases);
  EXPECT_EQ(llamadas, 0);
  // Walks the program's own list of vehicle tables, so a table added to that list is checked here
  // as well.
  for (std::string_view componente : TablasVehiculos()) {
    engine::TEngineTable* t = bases.BuscarTabla(componente);
    ASSERT_NE(t, nullptr) << componente;
    EXPECT_TRUE(t->Active()) << componente;
  }
  EXPECT_EQ(bases.Tabla("TblMarcas").IndexName(), "Orden_Marca");
  EXPECT_EQ(bases.Tabla("TblCombus").IndexName(), "Orden_Fecha1");
  EXPECT_EQ(conductores.IndexName(), "Orden_Conductor");
  // The handlers must still be assigned: they are suspended during the opening, not dropped.
  ASSERT_TRUE(matriculas.AfterScroll);
  ASSERT_TRUE(conductores.OnCalcFields);
  EXPECT_TRUE(respuestas_->Mostrados().empty());

  // Again with every table open: only the indexes are set back.
  bases.Tabla("TblMarcas").SetIndexName("");
  AbrirTablasVehi(bases);
  EXPECT_EQ(bases.Tabla("TblMarcas").IndexName(), "Orden_Marca");
  // One move fires AfterScroll once. A total of exactly 1 also shows that the second opening call
  // ran no handler.
  matriculas.Next();
  EXPECT_EQ(llamadas, 1);  // put back after the opening
}

TEST_F(AbrirTablasTest, AMissingTableIsReportedOnceAndTheOthersOpen) {
  // The file goes before the opening, so that Marcas alone fails. The checks below expect a single
  // warning, with Modelos opened all the same.
  std::filesystem::remove(carpeta_.Ruta("Datos/Marcas.DAT"));
  TBasesDatos& bases = programa_->Bases;
  AbrirTablasVehi(bases);
  ASSERT_EQ(respuestas_->Mostrados().size(), 1u);
  EXPECT_EQ(respuestas_->Mostrados()[0].texto, "No se ha podido abrir la tabla Marcas");
  EXPECT_EQ(respuestas_->Mostrados()[0].tipo, common::TipoMensaje::Atencion);
  EXPECT_FALSE(bases.Tabla("TblMarcas").Active());
  EXPECT_TRUE(bases.Tabla("TblModelos").Active());
}

TEST_F(AbrirTablasTest, EquipmentSideAndMarkedOpen) {
  TBasesDatos& bases = programa_->Bases;
  AbrirTablasEquipos(bases);
  EXPECT_TRUE(bases.Tabla("TblEquipos").Active());
  EXPECT_EQ(bases.Tabla("TblLocaEqui").IndexName(), "Orden_Loca");
  EXPECT_EQ(bases.Tabla("TblManttoEquipos").IndexName(), "Orden_Fecha");
  // Starts as true because TblEquipos is already open and the call must turn it to false. The flag
  // tells whether this very call opened the table, so it becomes true again for TblMultas.
  bool aqui = true;
  AbrirTablaMarcada(bases.Tabla("TblEquipos"), aqui);
  EXPECT_FALSE(aqui);
  AbrirTablaMarcada(bases.Tabla("TblMultas"), aqui);
  EXPECT_TRUE(aqui);
  EXPECT_TRUE(bases.Tabla("TblMultas").Active());
}

}  // namespace
}  // namespace app::shell
