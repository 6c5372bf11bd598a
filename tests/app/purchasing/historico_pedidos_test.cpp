// The order history: closed orders of the criteria move with their lines
// and receptions, each order in its own unit of work.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/purchasing/filtro_pedidos.h"
#include "app/purchasing/historico_pedidos.h"
#include "platform/ini_file.h"
#include "common/mensajes.h"
#include "tests/app/purchasing/pedidos_fixture.h"

namespace purchasing::testing {
namespace {

// Checks the move of closed orders into the history tables and their deletion from there, against
// the tables themselves. The fixture writes order, line and reception rows directly instead of
// going through the editors, so each order's number, date and state are known exactly. Tests call
// Ordenes first and then select by criteria holding a number range and a date range; the codes
// kept in diez_ and doce_ identify the two orders expected to move. Dialogs are answered by a
// simulated responder, which also records what was shown.
class HistoricoPedidosTest : public PedidosTest {
 protected:
  // An order with that number (and CODIGO), date and state, one line of 5
  // with 3 received and its reception.
  int Orden(int numero, const QDate& fecha, const char* estado) {
    // The returned code, not the number, is what the tests use to find an order's rows in the live
    // and history tables, so the line and the reception below must both carry it in COD_PEDIDO.
    const int codigo = Insertar("PedidoRep", {{"NUM_PEDIDO", numero},
                                              {"FECHA_PEDIDO", calc::DiaMotor(fecha)},
                                              {"ESTADO", estado}});
    Insertar("Repuestos", {{"PEDIDO", numero}, {"COD_PEDIDO", codigo}, {"COD_ARTICULO", 1}, {"CANTIDAD", 5.0},
                           {"CANTIDAD_REC", 3.0}});
    Insertar("RecepRep", {{"NUM_PEDIDO", numero}, {"COD_PEDIDO", codigo}, {"COD_ARTICULO", 1}, {"CANTIDAD_REC", 3.0}});
    return codigo;
  }
  // Against the range 10 to 20 and the year 2023, order 9 fails on number and date, 18 on its date
  // alone and 15 on its pending state, so just 10 and 12 qualify.
  void Ordenes() {
    Orden(9, QDate(2022, 6, 1), "C");
    diez_ = Orden(10, QDate(2023, 2, 1), "C");
    doce_ = Orden(12, QDate(2023, 11, 30), "C");
    Orden(15, QDate(2023, 5, 5), "P");
    Orden(18, QDate(2024, 1, 5), "C");
  }
  std::string De(int codigo) { return "Where Cod_Pedido = " + std::to_string(codigo); }
  int diez_ = 0, doce_ = 0;
  TCriteriosPedidos criterios_{10, 20, QDate(2023, 1, 1), QDate(2023, 12, 31)};
};

// The orders' and the history's saved criteria: each section its own, the
// history's without a state and never below 0.
TEST_F(HistoricoPedidosTest, SavedCriteriaOfTheOrdersAndOfTheHistory) {
  const QString ini = estado().RutaConfigIni();
  const TFiltroPedidosRep pedidos{3, 8, 2, 5, QDate(2023, 1, 1), QDate(2023, 3, 31)};
  GuardarFiltroPedidos(ini, pedidos);
  EXPECT_EQ(LeerFiltroPedidos(ini), pedidos);
  // State 2 is stored as the letter T, which the round trip above would not show, so the raw key
  // is read too.
  EXPECT_EQ(platform::TIniFile(ini).ReadString("PedidosRep", "SEstado", {}), "T");
  GuardarFiltroHistoPedidos(ini, {4, 9, 1, 6, QDate(2022, 5, 1), {}});
  // The 1 given as state is dropped on saving and comes back as -1; the raw read below confirms
  // that no IEstado key was written.
  EXPECT_EQ(LeerFiltroHistoPedidos(ini), (TFiltroPedidosRep{4, 9, -1, 6, QDate(2022, 5, 1), {}}));
  EXPECT_EQ(platform::TIniFile(ini).ReadString("HistoPedidosRep", "IEstado", "none"), "none");
  EXPECT_EQ(LeerFiltroPedidos(ini), pedidos);  // the orders' section untouched
  // Written straight into the file, since the point is how the reader treats a negative supplier
  // already stored there.
  platform::TIniFile(ini).WriteInteger("HistoPedidosRep", "Proveedor", -7);
  EXPECT_EQ(LeerFiltroHistoPedidos(ini).proveedor, 0);
}

TEST_F(HistoricoPedidosTest, ClosedOrdersOfTheCriteriaMoveWithTheirLinesAndReceptions) {
  Ordenes();
  EXPECT_EQ(PasarPedidosAHistorico(ctx(), criterios_), 2);
  EXPECT_EQ(Textos("HistoPedidosRep", "NUM_PEDIDO").size(), 2u);
  EXPECT_EQ(Contar("HistoPedidosRep", De(diez_) + " and Num_Pedido = 10"), 1);
  EXPECT_EQ(Contar("HistoPedidosRep", De(doce_) + " and Num_Pedido = 12"), 1);
  // Resto is the quantity ordered less the quantity received, 5 - 3 = 2.
  EXPECT_EQ(Contar("HistoRepuestos", De(diez_) + " and Resto = 2"), 1);
  EXPECT_EQ(Contar("HistoRecepRep", De(diez_)), 1);
  EXPECT_EQ(Contar("HistoRecepRep", De(doce_)), 1);
  EXPECT_EQ(Contar("PedidoRep", "Where Num_Pedido in (9, 15, 18)"), 3);
  EXPECT_EQ(Contar("PedidoRep"), 3);
  EXPECT_EQ(Contar("Repuestos"), 3);
  EXPECT_EQ(Contar("RecepRep"), 3);

  // The two empty dates put no limit on the date, so the number range 12 to 12 selects alone; the
  // rows left belong to order 10.
  EXPECT_EQ(BorrarPedidosHistorico(ctx(), {12, 12, {}, {}}), 1);
  EXPECT_EQ(Contar("HistoPedidosRep"), 1);
  EXPECT_EQ(Contar("HistoRepuestos"), 1);
  EXPECT_EQ(Contar("HistoRecepRep"), 1);
}

TEST_F(HistoricoPedidosTest, AFailureAtOneOrderLeavesItWhollyLive) {
  Ordenes();
  // The callback gets an order's code during the move. Order 10 has to come before 12 for the
  // counts below to hold: its unit is already complete when the throw comes, so it stays in the
  // history.
  EXPECT_THROW(PasarPedidosAHistorico(ctx(), criterios_,
                                      [this](int codigo) {
                                        if (codigo == doce_) throw std::runtime_error("fallo");
                                      }),
               std::runtime_error);
  EXPECT_EQ(Contar("HistoPedidosRep"), 1);
  EXPECT_EQ(Contar("HistoPedidosRep", De(diez_)), 1);
  EXPECT_EQ(Contar("PedidoRep", "Where Num_Pedido = 12"), 1);
  EXPECT_EQ(Contar("Repuestos", De(doce_)), 1);
  EXPECT_EQ(Contar("RecepRep", De(doce_)), 1);
  EXPECT_EQ(Contar("HistoRepuestos", De(doce_)), 0);
}

// "Eliminar pedido" over the grid's selection: the right, the empty
// history, no selection, the question, then every selected order whole.
TEST_F(HistoricoPedidosTest, DeletingTheSelectedOrdersOfTheHistory) {
  common::TRespuestasSimuladas respuestas;
  estado().Derechos.fEliminar = true;
  // The right is granted and a selection is given, so the empty history is the one thing left to
  // stop the deletion.
  EXPECT_EQ(EliminarPedidosSeleccionados(ctx(), {1}), 0);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].titulo, "Error al eliminar Pedido de Repuestos.");
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "La base de datos de Pedidos de Repuestos está vacía.");
  Ordenes();
  // Empty criteria take every closed order whatever its number or date: 9, 10, 12 and 18. The
  // pending 15 stays behind.
  ASSERT_EQ(PasarPedidosAHistorico(ctx(), {}), 4);
  const std::vector<int> seleccion = {doce_, diez_};
  EXPECT_EQ(EliminarPedidosSeleccionados(ctx(), {}), 0);
  EXPECT_EQ(respuestas.Mostrados().size(), 1u);  // none selected: nothing asked
  // Answers are button positions, 0 for Sí and 1 for No, and are queued before the call that shows
  // the question.
  respuestas.EnCola({1});                          // No
  EXPECT_EQ(EliminarPedidosSeleccionados(ctx(), seleccion), 0);
  ASSERT_EQ(respuestas.Mostrados().size(), 2u);
  EXPECT_EQ(respuestas.Mostrados()[1].titulo, "Eliminar Registro");
  EXPECT_EQ(respuestas.Mostrados()[1].texto, "¿Desea eliminar el/los registro/s seleccionado/s?");
  EXPECT_EQ(Contar("HistoPedidosRep"), 4);
  // No answer is queued here, as the missing right ends the call with its own message before the
  // question is reached.
  estado().Derechos.fEliminar = false;
  EXPECT_EQ(EliminarPedidosSeleccionados(ctx(), seleccion), 0);
  EXPECT_EQ(respuestas.Mostrados().back().texto, common::MensajeSinDerechos(estado().sUsuario));
  estado().Derechos.fEliminar = true;
  respuestas.EnCola({0});  // Sí
  EXPECT_EQ(EliminarPedidosSeleccionados(ctx(), seleccion), 2);
  EXPECT_EQ(Contar("HistoPedidosRep"), 2);
  EXPECT_EQ(Contar("HistoPedidosRep", De(diez_)) + Contar("HistoPedidosRep", De(doce_)), 0);
  // Each order had one line and one reception, so deleting two orders of four leaves two of each.
  EXPECT_EQ(Contar("HistoRepuestos"), 2);
  EXPECT_EQ(Contar("HistoRecepRep"), 2);
}

}  // namespace
}  // namespace purchasing::testing
