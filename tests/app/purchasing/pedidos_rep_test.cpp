// Parts purchase orders: numbering, lines with their rates and the one
// article rule, receptions moving stock by the entry rule, and the line and
// order deletes taking every reception back, each in one unit of work.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/calc/edicion_documento.h"
#include "app/purchasing/edicion_linea_pedido.h"
#include "app/purchasing/edicion_pedido_rep.h"
#include "app/purchasing/recepcion_rep.h"
#include "app/warehouse/edicion_entrada.h"
#include "common/mensajes.h"
#include "tests/app/purchasing/pedidos_fixture.h"

namespace purchasing::testing {
namespace {

using warehouse::TExistencias;
using warehouse::TLineMoney;

// Answers any dialog with button 0. The delete tests rely on it: a deletion goes through when the
// simulated answer is 0, so the object built from this must stay in scope while Aceptar runs.
common::TRespuestasSimuladas::Responder Si() {
  return [](const common::TDialogoMostrado&) { return 0; };
}

// Covers numbering in three situations: a plain order, two orders whose editors overlap on
// separate connections, and an order whose save fails halfway. In the first two the stored number
// must equal the key of the row.
TEST_F(PedidosTest, NewOrdersAreNumberedByTheirOwnKeyFromEveryWorkstation) {
  const int a = Pedido();
  EXPECT_EQ(NumPedido(a), a);
  EXPECT_EQ(Textos("PedidoRep", "ESTADO", Donde("Codigo", a)), std::vector<std::string>{"P"});
  EXPECT_EQ(Num("PedidoRep", a, "FECHA_PEDIDO"), calc::DiaMotor(hoy_));

  // A second workstation adds while the first is still inside its unit of
  // work; each order still carries its own key as number.
  TEdicionPedidoRep primero(ctx(), TModoEdicion::Anadir);
  // Opened after the first editor but accepted before it. A number worked out when the editor
  // opens, rather than from the key of the posted row, could come out the same for both orders
  // here.
  TEdicionPedidoRep segundo(ctx2(), TModoEdicion::Anadir);
  EXPECT_TRUE(segundo.Aceptar());
  EXPECT_TRUE(primero.Aceptar());
  EXPECT_NE(primero.Codigo(), segundo.Codigo());
  EXPECT_EQ(NumPedido(primero.Codigo()), primero.Codigo());
  EXPECT_EQ(NumPedido(segundo.Codigo()), segundo.Codigo());

  // A failure after the row was posted leaves no order.
  TEdicionPedidoRep fallido(ctx(), TModoEdicion::Anadir);
  // EntrePasos is called inside Aceptar, between its writes, so a throw there simulates a failure
  // halfway. Aceptar rolls back and reports it as EErrorAceptar, not as the original
  // runtime_error.
  fallido.EntrePasos = [] { throw std::runtime_error("fallo"); };
  EXPECT_THROW(fallido.Aceptar(), calc::EErrorAceptar);
  // The three are the first order and the two overlapping ones; the failed order would have made
  // four.
  EXPECT_EQ(Contar("PedidoRep"), 3);
}

// The order stores the names of operator and supplier beside their codes, so it must still open
// and save after both catalogue rows are deleted. A save that looked the names up again would
// blank them.
TEST_F(PedidosTest, AnOrderKeepsAnOperatorAndSupplierGoneFromTheirCatalogues) {
  const int persona = Insertar("Conductores", {{"CONDUCTOR", "ANA"}});
  TEdicionPedidoRep nuevo(ctx(), TModoEdicion::Anadir);
  nuevo.ElegirOperario(persona, "ANA");
  nuevo.ElegirProveedor(proveedor_, "RECAMBIOS S");
  ASSERT_TRUE(nuevo.Aceptar());
  Borrar("Conductores", persona);
  Borrar("Proveedores", proveedor_);
  TEdicionPedidoRep ed(ctx(), TModoEdicion::Editar, nuevo.Codigo());
  // An editor opened on a stored order has nothing to accept until a field differs from what was
  // loaded; the new reference on the next line is that change.
  EXPECT_FALSE(ed.PuedeAceptar());
  ed.Datos().referencia = "urgente";
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_EQ(Textos("PedidoRep", "S_OPERARIO"), std::vector<std::string>{"ANA"});
  EXPECT_EQ(Textos("PedidoRep", "S_PROVEEDOR"), std::vector<std::string>{"RECAMBIOS S"});
  // The reference was typed in lower case and is stored in capitals, so comparisons against the
  // table need the upper-case text.
  EXPECT_EQ(Textos("PedidoRep", "REFERENCIA"), std::vector<std::string>{"URGENTE"});
  EXPECT_EQ(NumPedido(nuevo.Codigo()), nuevo.Codigo());
}

// Follows a line from its proposed rates to the stored row, then tries to add the same article to
// the same order again. Both ways of choosing an article must apply the rule.
TEST_F(PedidosTest, ANewLineTakesTheSuppliersDiscountTheDefaultTaxAndRefusesAnArticleTwice) {
  estado().Config.F_Impuestos = true;
  estado().Config.Impuestos = impuesto21_;
  // The article carries no discount or tax of its own, so the rates expected below can come only
  // from the order's supplier and from the configured default tax.
  const int a = Articulo("FILTRO", 0.0, 4.0, {{"COD_BARRAS", "8400"}, {"TIPO_DESCUENTO", 0}, {"TIPO_IMPUESTO", 0}});
  // The explicit date is there to be checked at the end of the block: the line is dated by its
  // order.
  const int pedido = Pedido(-1, QDate(2026, 3, 1));
  {
    TEdicionLineaPedido ed(ctx(), TModoEdicion::Anadir, pedido);
    EXPECT_EQ(ed.Datos().tipo_descuento, descuento10_);
    EXPECT_EQ(ed.Datos().tipo_impuesto, impuesto21_);
    // The proposed rates alone do not make a new line acceptable; an article has to be chosen
    // first.
    EXPECT_FALSE(ed.PuedeAceptar());
    ASSERT_TRUE(ed.ElegirArticulo(a));
    ed.Datos().cantidad = M("10");
    ASSERT_TRUE(ed.Aceptar());
    // The price of 4 comes from the article, as the test sets only the quantity. 10 x 4 gives 40
    // gross, 10 % discount takes 4 and leaves 36, 21 % tax on 36 is 7.56, and the total is 43.56.
    // Tax is worked on the discounted amount, not on the gross.
    EXPECT_EQ(BloqueGuardado("Repuestos", ed.Codigo()),
              (TLineMoney{M("40"), M("4"), M("36"), M("7.56"), M("43.56")}));
    // The line keeps its own copy of the order's supplier, number and date. PEDIDO holds the
    // number and COD_PEDIDO the key, which are separate columns even though their values coincide.
    EXPECT_EQ(Num("Repuestos", ed.Codigo(), "COD_PROVEEDOR"), proveedor_);
    EXPECT_EQ(Num("Repuestos", ed.Codigo(), "PEDIDO"), NumPedido(pedido));
    EXPECT_EQ(Num("Repuestos", ed.Codigo(), "COD_PEDIDO"), pedido);
    EXPECT_EQ(Num("Repuestos", ed.Codigo(), "FECHA"), calc::DiaMotor(QDate(2026, 3, 1)));
  }
  // The same article again, by the picker and by its barcode.
  for (bool por_codigo : {false, true}) {
    common::TRespuestasSimuladas respuestas;
    TEdicionLineaPedido ed(ctx(), TModoEdicion::Anadir, pedido);
    // A refused article returns false and leaves the editor as it was, with article 0, so the line
    // cannot be accepted by mistake after the message is closed.
    EXPECT_FALSE(por_codigo ? ed.BuscarCodBarras("8400") : ed.ElegirArticulo(a));
    EXPECT_EQ(ed.Datos().articulo, 0);
    EXPECT_FALSE(ed.PuedeAceptar());
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Mostrados()[0].texto, "El Artículo ya exixte");
  }
  EXPECT_EQ(Contar("Repuestos"), 1);
}

// With supplier 0 there is no row to take a discount from, and this test configures no default
// tax, so both rates start at 0.
TEST_F(PedidosTest, AnOrderWithoutSupplierStartsItsLinesWithoutDiscount) {
  const int a = Articulo("FILTRO", 0.0, 4.0);
  const int pedido = Pedido(0);
  Linea(pedido, a, "1", "4");
  // Never the rates of the line last shown: a new line starts from the order.
  TEdicionLineaPedido ed(ctx(), TModoEdicion::Anadir, pedido);
  EXPECT_EQ(ed.Datos().tipo_descuento, 0);
  EXPECT_EQ(ed.Datos().tipo_impuesto, 0);
}

// Editing a line, the article picked in the picker (or found by its
// barcode) is taken and saved; a line with receptions keeps its article.
TEST_F(PedidosTest, ALineWithReceptionsKeepsItsArticle) {
  const int a = Articulo("FILTRO", 10.0, 5.0);
  const int b = Articulo("CORREA", 0.0, 2.0, {{"COD_BARRAS", "777"}});
  // Each round uses an order of its own, so the line saved with the second article in the first
  // round cannot trigger the one-article rule in the next.
  for (const bool recibida : {false, true}) {
    SCOPED_TRACE(recibida ? "received" : "not received");
    const int pedido = Pedido();
    const int linea = Linea(pedido, a, "5", "5");
    if (recibida) {
      // Received without touching stock: a reception is enough to fix the article, whether or not
      // its units entered the warehouse.
      ASSERT_GT(Recepcion(linea, "1", false), 0);
    }
    common::TRespuestasSimuladas respuestas;
    TEdicionLineaPedido ed(ctx(), TModoEdicion::Editar, pedido, linea);
    EXPECT_EQ(ed.ElegirArticulo(b), !recibida);
    // In the round without receptions the line already holds this article from the picker. Finding
    // it again by barcode must succeed, since a line does not count as a duplicate of itself.
    EXPECT_EQ(ed.BuscarCodBarras("777"), !recibida);
    EXPECT_EQ(ed.Datos().articulo, recibida ? a : b);
    // The refusal is silent: callers learn of it from the false result, not from a dialog.
    EXPECT_TRUE(respuestas.Mostrados().empty());
    if (recibida) {
      // Its own article again is no change of article.
      EXPECT_TRUE(ed.ElegirArticulo(a));
    } else {
      ASSERT_TRUE(ed.Aceptar());
      EXPECT_EQ(Valor("Repuestos", linea, "COD_ARTICULO").Integer(), b);
      EXPECT_EQ(Valor("Repuestos", linea, "ARTICULO").String(), "CORREA");
    }
  }
}

// Opening a line whose article left the line's family warns, with
// families in use only, and the line stays editable.
TEST_F(PedidosTest, EditingALineWhoseArticleLeftItsFamilyWarns) {
  const int filtros = Insertar("GruposRepu", {{"GRUPO", "FILTROS"}});
  const int otros = Insertar("GruposRepu", {{"GRUPO", "OTROS"}});
  const int a = Articulo("FILTRO", 10.0, 5.0, {{"GRUPO", filtros}});
  const int pedido = Pedido();
  const int linea = Linea(pedido, a, "5", "5");
  // Writes the family straight into the stored line, so that the later changes of the article's
  // group in StockRep are what makes the two disagree.
  Cambiar("Repuestos", linea, {{"FAMILIA", filtros}, {"S_FAMILIA", "FILTROS"}});
  struct TCaso {
    bool familias;
    int grupo;
    bool aviso;
  };
  // The line stays in the first family throughout. The article is moved to the other group in the
  // second case and remains there in the third, where the mismatch must go unnoticed because
  // families are switched off.
  for (const TCaso& c : {TCaso{true, filtros, false}, TCaso{true, otros, true}, TCaso{false, otros, false}}) {
    SCOPED_TRACE(c.grupo == filtros ? "same family" : c.familias ? "other family" : "families off");
    estado().Config.Familia_Repu = c.familias;
    Cambiar("StockRep", a, {{"GRUPO", c.grupo}});
    common::TRespuestasSimuladas respuestas;
    TEdicionLineaPedido ed(ctx(), TModoEdicion::Editar, pedido, linea);
    // The result tells whether the warning was shown, and the dialog count beside it confirms that
    // the two agree.
    EXPECT_EQ(ed.AvisarArticuloAusente(), c.aviso);
    ASSERT_EQ(respuestas.Mostrados().size(), c.aviso ? 1u : 0u);
    if (c.aviso) {
      EXPECT_EQ(respuestas.Mostrados()[0].texto, "El Artículo no existe");
    }
    // Changing the notes is what enables accepting; the point is that the warning does not block
    // it.
    ed.Datos().notas = "REVISAR";
    EXPECT_TRUE(ed.PuedeAceptar());
  }
}

// Opening the picker on an edited line whose article name the warehouse
// no longer holds warns "El Artículo no esiste"; adding never does.
TEST_F(PedidosTest, PickingOnALineWhoseArticleNameIsGoneWarns) {
  const int a = Articulo("FILTRO", 10.0, 5.0);
  const int pedido = Pedido();
  const int linea = Linea(pedido, a, "5", "5");
  struct TCaso {
    TModoEdicion modo;
    const char* nombre;  // the warehouse article's name by then
    bool aviso;
  };
  // The last two cases share the renamed article and differ only in mode, which shows that the
  // mode alone silences the warning when adding.
  for (const TCaso& c : {TCaso{TModoEdicion::Editar, "FILTRO", false}, TCaso{TModoEdicion::Editar, "FILTRO 2", true},
                         TCaso{TModoEdicion::Anadir, "FILTRO 2", false}}) {
    SCOPED_TRACE(c.nombre);
    Cambiar("StockRep", a, {{"ARTICULO", c.nombre}});
    common::TRespuestasSimuladas respuestas;
    TEdicionLineaPedido ed(ctx(), c.modo, pedido, c.modo == TModoEdicion::Editar ? linea : 0);
    EXPECT_EQ(ed.AvisarArticuloNoEsiste(), c.aviso);
    ASSERT_EQ(respuestas.Mostrados().size(), c.aviso ? 1u : 0u);
    if (c.aviso) {
      EXPECT_EQ(respuestas.Mostrados()[0].titulo, "Atención");
      EXPECT_EQ(respuestas.Mostrados()[0].texto, "El Artículo no esiste");
    }
  }
}

// Starts each reception test from one article with 10 units at 5 and an order with a single line
// of 12 units at 8. The amounts expected in the tests below are all worked out from these figures.
class RecepcionesTest : public PedidosTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first, because the helpers called after it work on what it
    // prepares. Each row then needs the key of the one before.
    PedidosTest::SetUp();
    a_ = Articulo("FILTRO", 10.0, 5.0);
    pedido_ = Pedido();
    linea_ = Linea(pedido_, a_, "12", "8");
  }
  // Reads the state afresh from the table on each call. The at(0) throws if the order is no longer
  // there, so call it only while the order exists.
  std::string Estado() { return Textos("PedidoRep", "ESTADO", Donde("Codigo", pedido_)).at(0); }
  int a_ = 0, pedido_ = 0, linea_ = 0;
};

// Receives the line in two parts, 10 units into stock and 2 outside it, with a refused excess in
// between. Price, entry row, received quantity and order state are checked after each step.
TEST_F(RecepcionesTest, AReceptionIntoStockEntersItByTheEntryRuleWithItsEntryRow) {
  const int r = Recepcion(linea_, "10", true, "ALB-9");
  ASSERT_GT(r, 0);
  EXPECT_EQ(Num("Repuestos", linea_, "CANTIDAD_REC"), 10.0);
  // The entry rule averages by units: 10 x 5 plus 10 x 8 is 130, and 130 / 20 gives 6.5. The
  // article's stored amounts follow from that 130: 13 discount, 117 net, 24.57 tax and 141.57 in
  // total.
  EXPECT_EQ(Stock(a_), (TExistencias{M("20"), M("6.5")}));
  EXPECT_EQ(BloqueGuardado("StockRep", a_), (TLineMoney{M("130"), M("13"), M("117"), M("24.57"), M("141.57")}));
  ASSERT_EQ(Contar("EntraRep"), 1);
  const std::string fila = Donde("Cod_ReceRep", r);
  // The entry row carries the price paid, 8, and not the new average of 6.5; undoing the reception
  // later depends on that price.
  EXPECT_EQ(Contar("EntraRep", fila + " and Cantidad = 10 and Precio = 8 and Num_Pedido = " +
                                   std::to_string(NumPedido(pedido_))),
            1);
  EXPECT_EQ(Textos("EntraRep", "ALBARAN"), std::vector<std::string>{"ALB-9"});
  EXPECT_EQ(Estado(), "P");
  // The reception stores the line's rates and its own amounts.
  EXPECT_EQ(BloqueGuardado("RecepRep", r), (TLineMoney{M("80"), M("8"), M("72"), M("15.12"), M("87.12")}));

  {
    common::TRespuestasSimuladas respuestas;
    // 10 of the 12 units are already in, so 3 more would make 13. The helper returns 0 when the
    // reception is refused, and neither the row count nor the received quantity may move.
    EXPECT_EQ(Recepcion(linea_, "3", true), 0);
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Mostrados()[0].texto, "Cantidad erronea");
  }
  EXPECT_EQ(Contar("RecepRep"), 1);
  EXPECT_EQ(Num("Repuestos", linea_, "CANTIDAD_REC"), 10.0);

  // Exactly the remaining 2 units. They complete the line and turn the order from P to C, although
  // they are kept out of stock and so write no entry row.
  ASSERT_GT(Recepcion(linea_, "2", false), 0);
  EXPECT_EQ(Estado(), "C");
  EXPECT_EQ(Stock(a_), (TExistencias{M("20"), M("6.5")}));
  EXPECT_EQ(Contar("EntraRep"), 1);
}

TEST_F(RecepcionesTest, EditingAReceptionUndoesItAsStoredAndEntersItAsEdited) {
  const int r = Recepcion(linea_, "10", true, "ALB-9");
  {
    TEdicionRecepcion ed(ctx(), TModoEdicion::Editar, linea_, r);
    EXPECT_FALSE(ed.PuedeAceptar());
    ed.Datos().cantidad = M("8");
    ASSERT_TRUE(ed.Aceptar());
  }
  // The old 10 units are taken out first, back to 10 at 5, and then 8 enter at 8: 50 plus 64 is
  // 114, and 114 / 18 rounds to 6.3333. Adding the difference to the 6.5 average would not be the
  // same operation.
  EXPECT_EQ(Stock(a_), (TExistencias{M("18"), M("6.3333")}));
  EXPECT_EQ(Contar("EntraRep", Donde("Cod_ReceRep", r) + " and Cantidad = 8"), 1);
  EXPECT_EQ(Num("Repuestos", linea_, "CANTIDAD_REC"), 8.0);
}

// The same editor is accepted three times in a row, so after each save it must take the newly
// stored reception as its starting point for the next undo.
TEST_F(RecepcionesTest, SwitchingTheStockChoiceMovesTheUnitsAndTheEntryRow) {
  const int r = Recepcion(linea_, "10", true, "ALB-9");
  TEdicionRecepcion ed(ctx(), TModoEdicion::Editar, linea_, r);
  ed.Datos().sumar_stock = false;
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_EQ(Stock(a_), (TExistencias{M("10"), M("5")}));
  EXPECT_EQ(Contar("EntraRep"), 0);
  // Received quantity and stock are independent: leaving the warehouse does not make the units any
  // less received.
  EXPECT_EQ(Num("Repuestos", linea_, "CANTIDAD_REC"), 10.0);
  ed.Datos().sumar_stock = true;
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_EQ(Stock(a_), (TExistencias{M("20"), M("6.5")}));
  // The entry row was deleted by the first switch and is written anew here, with the delivery note
  // still held by the reception.
  EXPECT_EQ(Contar("EntraRep", Donde("Cod_ReceRep", r) + " and Albaran = 'ALB-9'"), 1);
  // A change of notes only leaves the stock alone.
  ed.Datos().notas = "REVISADO";
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_EQ(Stock(a_), (TExistencias{M("20"), M("6.5")}));
}

TEST_F(RecepcionesTest, DeletingAReceptionTakesItsUnitsAndEntryBack) {
  const int r = Recepcion(linea_, "10", true, "ALB-9");
  {
    common::TRespuestasSimuladas si(Si());
    TEdicionRecepcion ed(ctx(), TModoEdicion::Eliminar, linea_, r);
    ASSERT_TRUE(ed.Aceptar());
  }
  // Removing 10 units at 8 from 20 at 6.5 leaves 130 - 80 = 50 over 10 units, which is the
  // original price of 5.
  EXPECT_EQ(Stock(a_), (TExistencias{M("10"), M("5")}));
  EXPECT_EQ(Contar("EntraRep"), 0);
  EXPECT_EQ(Contar("RecepRep"), 0);
  EXPECT_EQ(Num("Repuestos", linea_, "CANTIDAD_REC"), 0.0);
}

// Breaks an addition, an edit and a deletion halfway, one after another, and checks the tables
// once at the end. Any leftover from one of the three would show in the final figures.
TEST_F(RecepcionesTest, AFailingReceptionChangesNothingAnywhere) {
  const int r = Recepcion(linea_, "10", true, "ALB-9");
  const TExistencias antes = Stock(a_);
  const auto fallar = [] { throw std::runtime_error("fallo"); };
  {
    TEdicionRecepcion ed(ctx(), TModoEdicion::Anadir, linea_);
    ed.Datos().fecha = hoy_;
    // These 2 units would complete the line, so the state still being P at the end also proves
    // that the order's change of state was undone.
    ed.Datos().cantidad = M("2");
    ed.EntrePasos = fallar;
    EXPECT_THROW(ed.Aceptar(), calc::EErrorAceptar);
  }
  {
    TEdicionRecepcion ed(ctx(), TModoEdicion::Editar, linea_, r);
    ed.Datos().cantidad = M("8");
    ed.EntrePasos = fallar;
    EXPECT_THROW(ed.Aceptar(), calc::EErrorAceptar);
  }
  {
    common::TRespuestasSimuladas si(Si());
    TEdicionRecepcion ed(ctx(), TModoEdicion::Eliminar, linea_, r);
    ed.EntrePasos = fallar;
    EXPECT_THROW(ed.Aceptar(), calc::EErrorAceptar);
  }
  EXPECT_EQ(Stock(a_), antes);
  EXPECT_EQ(Contar("RecepRep"), 1);
  EXPECT_EQ(Contar("EntraRep", Donde("Cod_ReceRep", r) + " and Cantidad = 10"), 1);
  EXPECT_EQ(Num("Repuestos", linea_, "CANTIDAD_REC"), 10.0);
  EXPECT_EQ(Estado(), "P");
}

// An entry written by a reception may be changed only through that reception. Editing it on the
// entries screen would leave the reception's quantity and the line's received total out of step
// with the stock.
TEST_F(RecepcionesTest, TheEntriesScreenRefusesAnEntryWrittenByAReception) {
  const int r = Recepcion(linea_, "10", true, "ALB-9");
  calc::TConsulta q(ctx(), calc::TBase::Principal, {"Select Codigo Into Memory BdE from EntraRep"});
  q.Abrir();
  // The set-up makes a single entry row, so the first record of the query is the one wanted; the
  // next check confirms that it points to the reception.
  const int entrada = calc::Entero(q.Campo("Codigo"));
  ASSERT_EQ(Num("EntraRep", entrada, "COD_RECEREP"), r);
  for (warehouse::TModoEdicion modo : {warehouse::TModoEdicion::Editar, warehouse::TModoEdicion::Eliminar}) {
    common::TRespuestasSimuladas si(Si());
    warehouse::TEdicionEntrada ed(ctx(), modo, entrada);
    ed.Datos().cantidad = M("1");
    EXPECT_FALSE(ed.Aceptar());
    ASSERT_FALSE(si.Mostrados().empty());
    // Looks at the last dialog rather than counting them, so a question shown before the refusal
    // does not matter.
    EXPECT_EQ(si.Mostrados().back().texto, "La entrada pertenece a la recepción de un pedido");
  }
  EXPECT_EQ(Stock(a_), (TExistencias{M("20"), M("6.5")}));
  EXPECT_EQ(Contar("EntraRep", Donde("Cod_ReceRep", r) + " and Cantidad = 10"), 1);
}

TEST_F(RecepcionesTest, AnArticleGoneFromTheWarehouseIsReceivedOutOfStock) {
  Borrar("StockRep", a_);
  common::TRespuestasSimuladas respuestas;
  // Stock is requested, but there is no article row to add to. The reception is still saved, with
  // its stock choice turned off, so a later undo has no stock to take back.
  const int r = Recepcion(linea_, "4", true);
  ASSERT_GT(r, 0);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, " No encuentro el Artículo");
  EXPECT_FALSE(Valor("RecepRep", r, "SUMAR_STOCK").Boolean());
  EXPECT_EQ(Contar("EntraRep"), 0);
  EXPECT_EQ(Num("Repuestos", linea_, "CANTIDAD_REC"), 4.0);
}

TEST_F(RecepcionesTest, ContinueFollowsTheGridsOrderPastFullyReceivedLines) {
  const int b = Articulo("CORREA", 0.0, 2.0);
  const int c = Articulo("BUJIA", 0.0, 1.0);
  const int linea_b = Linea(pedido_, b, "1", "2");
  const int linea_c = Linea(pedido_, c, "3", "1");
  // Fills the middle line beforehand, so that Continuar has something to skip.
  ASSERT_GT(Recepcion(linea_b, "1", false), 0);
  TEdicionRecepcion ed(ctx(), TModoEdicion::Anadir, linea_);
  ed.Datos().fecha = hoy_;
  ed.Datos().albaran = "ALB-1";
  ed.Datos().cantidad = M("12");
  const std::vector<int> orden = {linea_, linea_b, linea_c};
  // Saves the reception on screen and then moves to the next line in the given order that still
  // has units to come: past the full second line to the third.
  ASSERT_TRUE(ed.Continuar(orden));
  EXPECT_FALSE(ed.Terminado());
  EXPECT_EQ(ed.Linea(), linea_c);
  // The delivery note carries over, as one note may cover several lines, while the price is
  // reloaded from the new line.
  EXPECT_EQ(ed.Datos().albaran, "ALB-1");
  EXPECT_EQ(ed.Datos().precio, M("1"));
  ed.Datos().cantidad = M("3");
  ASSERT_TRUE(ed.Continuar(orden));
  // No line is left to receive, so the editor reports that it has finished, and the order is
  // complete.
  EXPECT_TRUE(ed.Terminado());
  EXPECT_EQ(Estado(), "C");
}

TEST_F(RecepcionesTest, DeletingALineTakesBackEachOfItsReceptions) {
  ASSERT_GT(Recepcion(linea_, "2", true), 0);
  ASSERT_GT(Recepcion(linea_, "1", false), 0);
  // Only the reception into stock counts here: 50 plus 2 x 8 is 66, and 66 / 12 gives 5.5.
  EXPECT_EQ(Stock(a_), (TExistencias{M("12"), M("5.5")}));
  {
    common::TRespuestasSimuladas si(Si());
    TEdicionLineaPedido ed(ctx(), TModoEdicion::Eliminar, pedido_, linea_);
    ed.EntrePasos = [] { throw std::runtime_error("fallo"); };
    // The failed attempt must leave both receptions in place, so the second attempt starts from
    // the same state and can still undo them.
    EXPECT_THROW(ed.Aceptar(), calc::EErrorAceptar);
    EXPECT_EQ(Contar("RecepRep"), 2);
    EXPECT_EQ(Stock(a_), (TExistencias{M("12"), M("5.5")}));
  }
  {
    common::TRespuestasSimuladas si(Si());
    TEdicionLineaPedido ed(ctx(), TModoEdicion::Eliminar, pedido_, linea_);
    ASSERT_TRUE(ed.Aceptar());
  }
  EXPECT_EQ(Stock(a_), (TExistencias{M("10"), M("5")}));
  EXPECT_EQ(Contar("RecepRep"), 0);
  EXPECT_EQ(Contar("EntraRep"), 0);
  EXPECT_EQ(Contar("Repuestos"), 0);
}

TEST_F(RecepcionesTest, DeletingAnOrderTakesBackEverythingOrNothing) {
  const int b = Articulo("CORREA", 4.0, 2.0);
  const int linea_b = Linea(pedido_, b, "6", "3");
  ASSERT_GT(Recepcion(linea_, "2", true), 0);
  ASSERT_GT(Recepcion(linea_, "1", false), 0);
  ASSERT_GT(Recepcion(linea_b, "4", true), 0);
  // 4 units at 2 plus 4 at 3 make 20, and 20 / 8 gives 2.5.
  EXPECT_EQ(Stock(b), (TExistencias{M("8"), M("2.5")}));
  const int otro = Pedido();
  // A line for the same article in another order. It guards against a delete that selects by
  // article instead of by order.
  const int linea_otro = Linea(otro, a_, "1", "1");
  const TExistencias stock_a = Stock(a_);
  {
    common::TRespuestasSimuladas si(Si());
    TEdicionPedidoRep ed(ctx(), TModoEdicion::Eliminar, pedido_);
    ed.EntrePasos = [] { throw std::runtime_error("fallo"); };
    EXPECT_THROW(ed.Aceptar(), calc::EErrorAceptar);
  }
  EXPECT_EQ(Contar("RecepRep"), 3);
  // Two lines of the order being deleted plus the one in the other order.
  EXPECT_EQ(Contar("Repuestos"), 3);
  EXPECT_EQ(Stock(a_), stock_a);
  {
    common::TRespuestasSimuladas si(Si());
    TEdicionPedidoRep ed(ctx(), TModoEdicion::Eliminar, pedido_);
    ASSERT_TRUE(ed.Aceptar());
  }
  EXPECT_EQ(Stock(a_), (TExistencias{M("10"), M("5")}));
  // The 4 units at 3 go out again: 20 - 12 = 8 over 4 units, the starting price of 2.
  EXPECT_EQ(Stock(b), (TExistencias{M("4"), M("2")}));
  EXPECT_EQ(Contar("EntraRep"), 0);
  EXPECT_EQ(Contar("RecepRep"), 0);
  EXPECT_EQ(Contar("Repuestos"), 1);
  EXPECT_EQ(Contar("PedidoRep"), 1);
  EXPECT_EQ(Contar("Repuestos", Donde("Codigo", linea_otro)), 1);
}

}  // namespace
}  // namespace purchasing::testing
