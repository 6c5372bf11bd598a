// Parts per vehicle: deleted rows journalled and put back, and the move to
// another vehicle (a target needed, the journal left alone).
#include <gtest/gtest.h>

#include "app/vehicles/repu_matri.h"
#include "tests/app/vehicles/lineas_fixture.h"

namespace vehicles::testing {
namespace {

// Covers deleting, restoring and moving the parts of one vehicle. A deleted row passes to
// AuxRepuMatri in the local base, from where RestaurarRepuMatri puts it back and empties the
// vehicle's journal; TMoverRepuVehi hands a live row to another vehicle without touching that
// journal. Each test starts with three parts on the fixture's vehicle and a saved filter on
// company 1.
class RepuMatriTest : public LineasTest {
 protected:
  void SetUp() override {
    LineasTest::SetUp();
    // Both targets share the unit code U-5 but differ in company, so only the filter decides which
    // one the code stands for.
    filtro_ = Insertar("Matriculas", {{"MATRICULA", "5555-FFF"}, {"COD_UNIDAD", "U-5"}, {"EMPRESA", 1}});
    fuera_ = Insertar("Matriculas", {{"MATRICULA", "7777-GGG"}, {"COD_UNIDAD", "U-5"}, {"EMPRESA", 2}});
    for (const char* articulo : {"FILTRO", "ZAPATA", "BUJIA"}) {
      // The tests pick parts by position: 0 is FILTRO, 1 is ZAPATA and 2 is BUJIA.
      filas_.push_back(Insertar("RepuMatri", {{"MATRICULA", vehiculo_}, {"S_MATRICULA", "1234-BCD"},
                                              {"ARTICULO", articulo}, {"COD_ARTICULO", 7}, {"MARCA_VEHI", 3},
                                              {"MODELO_VEHI", 4}, {"TIPO_VEHI", 2}}));
    }
    estado().FiltroVehiculos.Empresa = 1;
  }
  std::vector<int> filas_;
  int filtro_ = 0, fuera_ = 0;
};

TEST_F(RepuMatriTest, DeletedRowsAreJournalledAndPutBack) {
  EXPECT_EQ(FilasRepuMatri(ctx(), vehiculo_, "Orden_Articulo").front().articulo, "BUJIA");
  common::TRespuestasSimuladas r;
  // Answers are used in order: 1 declines the first deletion, 0 accepts the second.
  r.EnCola({1, 0});
  EXPECT_FALSE(EliminarRepuMatri(ctx(), filas_[0]));
  ASSERT_TRUE(EliminarRepuMatri(ctx(), filas_[0]));
  EXPECT_TRUE(HayRepuMatriEliminados(ctx(), vehiculo_));
  r.EnCola({0});
  ASSERT_TRUE(EliminarTodosRepuMatri(ctx(), vehiculo_));
  EXPECT_EQ(Dialogos(r).last(), "¿Desea eliminar todos los registros?");
  EXPECT_EQ(Contar("RepuMatri", DeVehiculo()), 0);
  // One row from the single deletion and two from the bulk one.
  EXPECT_EQ(Diario("AuxRepuMatri", DeVehiculo()), 3);

  RestaurarRepuMatri(ctx(), vehiculo_);
  // The extra conditions check that the other fields survive the round trip, not just the row
  // count.
  EXPECT_EQ(Contar("RepuMatri", DeVehiculo() + " and Marca_Vehi = 3 and Cod_Articulo = 7"), 3);
  EXPECT_FALSE(HayRepuMatriEliminados(ctx(), vehiculo_));
}

TEST_F(RepuMatriTest, AMoveNeedsATargetAndLeavesTheJournalAlone) {
  common::TRespuestasSimuladas r;
  r.EnCola({0});
  ASSERT_TRUE(EliminarRepuMatri(ctx(), filas_[2]));

  TMoverRepuVehi mover(ctx(), filas_[0]);
  // The saved filter's vehicles only (company 1).
  EXPECT_EQ(mover.Matriculas(), (QStringList{"1234-BCD", "5555-FFF"}));
  EXPECT_EQ(mover.CodigosUnidad(), (QStringList{"U-1", "U-5"}));
  EXPECT_FALSE(mover.PuedeAceptar());
  EXPECT_FALSE(mover.Aceptar());
  EXPECT_FALSE(mover.ElegirMatricula("0000-NO"));
  EXPECT_EQ(mover.Destino(), 0);
  // A unit code among the filtered vehicles, a plate among all of them.
  ASSERT_TRUE(mover.ElegirCodUnidad("U-5"));
  EXPECT_EQ(mover.Destino(), filtro_);
  ASSERT_TRUE(mover.ElegirMatricula("7777-GGG"));
  EXPECT_EQ(mover.Destino(), fuera_);
  // Removing the filter also drops the chosen target, so Accept is refused again.
  mover.EliminarFiltro();
  EXPECT_FALSE(mover.PuedeAceptar());
  EXPECT_FALSE(mover.Aceptar());
  EXPECT_EQ(Contar("RepuMatri", DeVehiculo()), 2);

  ASSERT_TRUE(mover.ElegirMatricula("5555-FFF"));
  ASSERT_TRUE(mover.Aceptar());
  EXPECT_EQ(Contar("RepuMatri", DeVehiculo()), 1);
  // Looked up through the new owner, so the test does not depend on the row keeping its code.
  const int movida = Primero("RepuMatri", DeVehiculo(filtro_));
  EXPECT_EQ(Valor("RepuMatri", movida, "S_MATRICULA").String(), "5555-FFF");
  EXPECT_EQ(Valor("RepuMatri", movida, "ARTICULO").String(), "FILTRO");
  EXPECT_EQ(Valor("RepuMatri", movida, "MARCA_VEHI").Integer(), 3);
  // The part deleted before the move is still put back.
  EXPECT_EQ(Diario("AuxRepuMatri"), 1);
  RestaurarRepuMatri(ctx(), vehiculo_);
  EXPECT_EQ(Textos("RepuMatri", "ARTICULO", DeVehiculo()), (std::vector<std::string>{"ZAPATA", "BUJIA"}));
}

TEST_F(RepuMatriTest, TheMoveNeedsTheModifyRight) {
  estado().Derechos.fModificar = false;
  common::TRespuestasSimuladas r;
  TMoverRepuVehi mover(ctx(), filas_[0]);
  // Choosing a target works without the right; it is Accept that checks it, with a single message.
  ASSERT_TRUE(mover.ElegirMatricula("5555-FFF"));
  EXPECT_FALSE(mover.Aceptar());
  ASSERT_EQ(r.Mostrados().size(), 1u);
  EXPECT_EQ(r.Mostrados()[0].titulo, "Atención");
  EXPECT_EQ(Contar("RepuMatri", DeVehiculo()), 3);
}

TEST_F(RepuMatriTest, AFailingMoveLeavesTheRowWhereItWas) {
  // A second session keeps the row in edit, which makes the move fail with an exception.
  calc::TTabla bloqueo(ctx2(), calc::TBase::Principal, "RepuMatri");
  ASSERT_TRUE(bloqueo->Locate("CODIGO", filas_[0]));
  bloqueo->Edit();
  TMoverRepuVehi mover(ctx(), filas_[0]);
  ASSERT_TRUE(mover.ElegirMatricula("5555-FFF"));
  EXPECT_ANY_THROW(mover.Aceptar());
  // The other session lets go before the counts, which must find the row under its old vehicle and
  // no copy under the new one.
  bloqueo->Cancel();
  EXPECT_EQ(Contar("RepuMatri", DeVehiculo()), 3);
  EXPECT_EQ(Contar("RepuMatri", DeVehiculo(filtro_)), 0);
}

}  // namespace
}  // namespace vehicles::testing
