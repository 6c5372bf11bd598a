// Material orders: receptions line by line, each on its own line, and the
// order's state recomputed when the reception dialog closes.
#include <gtest/gtest.h>

#include "app/purchasing/pedidos_material.h"
#include "common/mensajes.h"
#include "tests/app/warehouse/almacen_fixture.h"

namespace purchasing::testing {
namespace {

using warehouse::testing::M;

// Follows a material order through receiving, correcting and deleting, checking the totals that
// receptions leave on their lines. Each test starts from a pending order of two lines, 5 of L1 and
// 3 of L2, written directly to the tables. Accepting a reception editor updates the received
// quantity and date of its line, while the order's state comes from a separate call to
// ActualizarEstadoPedidoMaterial, made once the receptions are in.
class PedidosMaterialTest : public warehouse::testing::AlmacenTest {
 protected:
  void SetUp() override {
    AlmacenTest::SetUp();
    pedido_ = Insertar("Pedidos", {{"S_MATRICULA", "1234-BCD"}, {"ESTADO", "P"}});
    l1_ = Insertar("Materiales", {{"NUM_PEDIDO", pedido_}, {"MATERIAL", "L1"}, {"CANTIDAD", 5.0}});
    l2_ = Insertar("Materiales", {{"NUM_PEDIDO", pedido_}, {"MATERIAL", "L2"}, {"CANTIDAD", 3.0}});
  }
  int Recibir(int linea, const char* cantidad, const QDate& fecha) {
    TEdicionRecepcionMaterial ed(ctx(), TModoEdicion::Anadir, linea);
    ed.Datos().fecha = fecha;
    ed.Datos().cantidad = M(cantidad);
    // PuedeAceptar is expected to hold even for a quantity that Aceptar then refuses, so an excess
    // shows up as the returned 0.
    EXPECT_TRUE(ed.PuedeAceptar());
    return ed.Aceptar() ? ed.Codigo() : 0;
  }
  int pedido_ = 0, l1_ = 0, l2_ = 0;
};

TEST_F(PedidosMaterialTest, ReceptionsFillTheirLinesAndTheClosingStateFollows) {
  const QDate dia(2025, 3, 1);
  ASSERT_GT(Recibir(l1_, "5", dia), 0);
  EXPECT_EQ(Num("Materiales", l1_, "CANTIDAD_R"), 5.0);
  EXPECT_EQ(Num("Materiales", l1_, "RECIBIDO"), calc::DiaMotor(dia));
  {
    // A fresh responder in its own block starts with nothing recorded, so the count of 1 covers
    // this call alone. L1 already has its 5, and even 0.01 more is refused.
    common::TRespuestasSimuladas respuestas;
    EXPECT_EQ(Recibir(l1_, "0.01", dia), 0);
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Mostrados()[0].texto, "Cantidad erronea");
  }
  EXPECT_EQ(Contar("Recepcion"), 1);
  const int r2 = Recibir(l2_, "3", dia.addDays(1));
  ASSERT_GT(r2, 0);
  // Both lines are full, 5 of 5 and 3 of 3, which closes the order.
  EXPECT_EQ(ActualizarEstadoPedidoMaterial(ctx(), pedido_), "C");
  {
    common::TRespuestasSimuladas respuestas;
    EXPECT_FALSE(PedidoMaterialAbierto(ctx(), pedido_));
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Mostrados()[0].texto, "El pedido está Cerrado");
  }
  // With L1 current on the screen, L2's reception is edited: it works on L2.
  {
    // The reception decides the line: l1_ is passed, yet the editor takes the line r2 belongs to.
    // Working on l1_ would change the wrong total.
    TEdicionRecepcionMaterial ed(ctx(), TModoEdicion::Editar, l1_, r2);
    EXPECT_EQ(ed.Linea(), l2_);
    ed.Datos().cantidad = M("2");
    ASSERT_TRUE(ed.Aceptar());
  }
  EXPECT_EQ(Num("Materiales", l2_, "CANTIDAD_R"), 2.0);
  EXPECT_EQ(Num("Materiales", l1_, "CANTIDAD_R"), 5.0);
  // L2 now has 2 of 3, so the order goes back to pending.
  EXPECT_EQ(ActualizarEstadoPedidoMaterial(ctx(), pedido_), "P");
  {
    common::TRespuestasSimuladas si([](const common::TDialogoMostrado&) { return 0; });
    TEdicionRecepcionMaterial ed(ctx(), TModoEdicion::Eliminar, l1_, r2);
    ASSERT_TRUE(ed.Aceptar());
  }
  EXPECT_EQ(Num("Materiales", l2_, "CANTIDAD_R"), 0.0);
  EXPECT_EQ(Num("Materiales", l1_, "CANTIDAD_R"), 5.0);
}

TEST_F(PedidosMaterialTest, ADateEditedAloneIsKeptOnlyWhileTheLineHasARest) {
  const QDate dia(2025, 3, 1), otro(2025, 3, 9);
  const int lleno = Recibir(l1_, "5", dia);
  const int parcial = Recibir(l2_, "1", dia);
  ASSERT_GT(lleno, 0);
  ASSERT_GT(parcial, 0);
  for (const int r : {lleno, parcial}) {
    TEdicionRecepcionMaterial ed(ctx(), TModoEdicion::Editar, 0, r);
    ed.Datos().fecha = otro;
    // Aceptar returns true for both, though the line with 5 of 5 keeps its old date; the tables
    // have to be read to tell the two apart.
    EXPECT_TRUE(ed.Aceptar());
  }
  // The full line drops the new date; the other stores it; neither line's
  // last reception date moves, the quantities being the same.
  EXPECT_EQ(Num("Recepcion", lleno, "FECHA"), calc::DiaMotor(dia));
  EXPECT_EQ(Num("Recepcion", parcial, "FECHA"), calc::DiaMotor(otro));
  EXPECT_EQ(Num("Materiales", l1_, "RECIBIDO"), calc::DiaMotor(dia));
  EXPECT_EQ(Num("Materiales", l2_, "RECIBIDO"), calc::DiaMotor(dia));
  // Lowering the quantity of the full line is stored with its date.
  {
    TEdicionRecepcionMaterial ed(ctx(), TModoEdicion::Editar, 0, lleno);
    ed.Datos().fecha = otro;
    // Going from 5 to 4 changes the line's total, so this time its last reception date moves too.
    ed.Datos().cantidad = M("4");
    ASSERT_TRUE(ed.Aceptar());
  }
  EXPECT_EQ(Num("Recepcion", lleno, "FECHA"), calc::DiaMotor(otro));
  EXPECT_EQ(Num("Materiales", l1_, "CANTIDAD_R"), 4.0);
  EXPECT_EQ(Num("Materiales", l1_, "RECIBIDO"), calc::DiaMotor(otro));
}

TEST_F(PedidosMaterialTest, AFailingReceptionAndTheDeletesAreWholeUnits) {
  {
    TEdicionRecepcionMaterial ed(ctx(), TModoEdicion::Anadir, l1_);
    ed.Datos().fecha = QDate(2025, 3, 1);
    ed.Datos().cantidad = M("2");
    // The hook runs within Aceptar and breaks it off; neither the reception nor the line's
    // quantity may survive.
    ed.EntrePasos = [] { throw std::runtime_error("fallo"); };
    EXPECT_ANY_THROW(ed.Aceptar());
  }
  EXPECT_EQ(Contar("Recepcion"), 0);
  EXPECT_EQ(Num("Materiales", l1_, "CANTIDAD_R"), 0.0);
  Recibir(l1_, "2", QDate(2025, 3, 1));
  Recibir(l2_, "1", QDate(2025, 3, 1));
  // Takes L1's reception with it and leaves L2 with its own, so one of each remains for the
  // order's deletion to clear.
  BorrarMaterial(ctx(), l1_);
  EXPECT_EQ(Contar("Recepcion"), 1);
  EXPECT_EQ(Contar("Materiales"), 1);
  BorrarPedidoMaterial(ctx(), pedido_);
  EXPECT_EQ(Contar("Recepcion"), 0);
  EXPECT_EQ(Contar("Materiales"), 0);
  EXPECT_EQ(Contar("Pedidos"), 0);
}

}  // namespace
}  // namespace purchasing::testing
