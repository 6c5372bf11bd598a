// The return editor: a return and its deletion each move the article's
// stock once, in one unit of work, at the return's price; the quantity is
// checked again under the article's lock; the credit state rule.
#include <gtest/gtest.h>

#include "app/calc/edicion_documento.h"
#include "app/warehouse/edicion_devolucion.h"
#include "app/warehouse/edicion_entrada.h"
#include "common/mensajes.h"
#include "tests/app/warehouse/almacen_fixture.h"

namespace warehouse::testing {
namespace {

// Each test starts from 20 units at 5. The entry's price of 6 differs from the average, so a
// return valued at the wrong one of the two is noticed.
class EdicionDevolucionTest : public AlmacenTest {
 protected:
  // Article 10 @ 4,00 with 10 % and 21 %, and an entry of 10 @ 6,00 on
  // "ALB-1" through the entry editor (20 @ 5,0000).
  void SetUp() override {
    AlmacenTest::SetUp();
    articulo_ = Articulo("FILTRO", 10.0, 4.0, {{"REFERENCIA", "F-1"}});
    // Goes through the entry editor because that also moves the stock: 10 x 4 + 10 x 6 = 100 over
    // 20 units gives 5. The Entrada builder would write the row alone.
    TEdicionEntrada ed(ctx(), TModoEdicion::Anadir);
    EXPECT_TRUE(ed.ElegirArticulo(articulo_));
    ed.ElegirProveedor(7, "RECAMBIOS SUR");
    ed.Datos().cantidad = M("10");
    ed.Datos().precio = M("6");
    ed.Datos().albaran = "ALB-1";
    EXPECT_TRUE(ed.Aceptar());
    entrada_ = ed.Codigo();
  }
  std::string Donde(int codigo) { return "Where Codigo = " + std::to_string(codigo); }
  // The stock left by SetUp, against which tests check that a refused, failed or reversed
  // operation changed nothing.
  TExistencias Inicial() { return {M("20"), M("5")}; }

  int articulo_ = 0;
  int entrada_ = 0;
};

TEST_F(EdicionDevolucionTest, AReturnTakesItsUnitsOutAtItsPriceAndItsDeletionPutsThemBack) {
  TEdicionDevolucion ed(ctx(), TModoEdicion::Anadir);
  EXPECT_FALSE(ed.PuedeAceptar());
  ASSERT_TRUE(ed.DesdeEntrada(entrada_));
  EXPECT_EQ(ed.Existencias(), M("20"));
  ed.Datos().cantidad = M("4");
  EXPECT_TRUE(ed.SalirCantidad());
  // Valued at the entry's price: 4 x 6 = 24, less 2.4 is 21.6, plus 4.536 of tax is 26.136.
  EXPECT_EQ(ed.Importes(), (TLineMoney{M("24"), M("2.4"), M("21.6"), M("4.536"), M("26.136")}));
  EXPECT_TRUE(ed.PuedeAceptar());
  EXPECT_TRUE(ed.Aceptar());
  const int r = ed.Codigo();
  EXPECT_EQ(Textos("DevolucionesRep", "ALBARAN", Donde(r)), std::vector<std::string>{"ALB-1"});
  EXPECT_EQ(Textos("DevolucionesRep", "ESTADO", Donde(r)), std::vector<std::string>{"Pendiente"});
  EXPECT_EQ(Textos("DevolucionesRep", "S_PROVEEDOR", Donde(r)), std::vector<std::string>{"RECAMBIOS SUR"});
  EXPECT_EQ(Textos("DevolucionesRep", "REFERENCIA", Donde(r)), std::vector<std::string>{"F-1"});
  EXPECT_EQ(Num("DevolucionesRep", r, "COD_ARTICULO"), articulo_);
  EXPECT_EQ(Num("DevolucionesRep", r, "PRECIO"), 6.0);
  // The return stores the rates themselves, 10 and 21, whereas the article holds the keys of its
  // discount and tax rows.
  EXPECT_EQ(Num("DevolucionesRep", r, "TIPO_DESCUENTO"), 10.0);
  EXPECT_EQ(Num("DevolucionesRep", r, "TIPO_IMPUESTO"), 21.0);
  EXPECT_EQ(BloqueGuardado("DevolucionesRep", r), (TLineMoney{M("24"), M("2.4"), M("21.6"), M("4.536"), M("26.136")}));
  // The units leave at 6, not at the average: 100 - 24 = 76, and 76 / 16 = 4.75.
  EXPECT_EQ(Stock(articulo_), (TExistencias{M("16"), M("4.75")}));
  EXPECT_EQ(BloqueGuardado("StockRep", articulo_), (TLineMoney{M("76"), M("7.6"), M("68.4"), M("14.364"), M("82.764")}));

  common::TRespuestasSimuladas respuestas;
  respuestas.EnCola({1, 0});  // No, then Sí
  TEdicionDevolucion borrar(ctx(), TModoEdicion::Eliminar, r);
  // When deleting, this shows the units of the return itself and not the article's stock of 16.
  EXPECT_EQ(borrar.Existencias(), M("4"));
  EXPECT_FALSE(borrar.HayCambios());
  EXPECT_FALSE(borrar.Aceptar());
  EXPECT_EQ(Contar("DevolucionesRep"), 1);
  EXPECT_TRUE(borrar.Aceptar());
  EXPECT_EQ(respuestas.Mostrados().back().texto, "¿Desea ELIMINAR el registro actual?");
  EXPECT_EQ(Contar("DevolucionesRep"), 0);
  // The deletion puts the 4 units back at the same 6: 76 + 24 = 100 over 20 gives 5 again. Another
  // price would leave the average changed.
  EXPECT_EQ(Stock(articulo_), Inicial());
  EXPECT_EQ(BloqueGuardado("StockRep", articulo_), (TLineMoney{M("100"), M("10"), M("90"), M("18.9"), M("108.9")}));
}

TEST_F(EdicionDevolucionTest, ReturningTheExpensiveUnitsTakesTheirValueOut) {
  const int a = Articulo("ZAPATA", 10.0, 4.0);
  const int e = Entrada("ALB-9", {{"COD_ARTICULO", a}, {"CANTIDAD", 10.0}, {"PRECIO", 600.0}});
  // Entrada wrote only the movement row, so the stock side is done here: 40 + 6000 = 6040 over 20
  // units gives 302.
  EntrarStock(ctx(), a, M("10"), M("600"));
  EXPECT_EQ(Stock(a), (TExistencias{M("20"), M("302")}));
  TEdicionDevolucion ed(ctx(), TModoEdicion::Anadir);
  ASSERT_TRUE(ed.DesdeEntrada(e));
  ed.Datos().cantidad = M("10");
  EXPECT_TRUE(ed.Aceptar());
  // Taking out 10 x 600 leaves 40 over 10 units, the original price of 4. Removing them at the
  // average of 302 would have left the remaining units at 302.
  EXPECT_EQ(Stock(a), (TExistencias{M("10"), M("4")}));
  EXPECT_EQ(Moneda(Num("StockRep", a, "IMPORTE")), M("40"));
}

// The check on leaving the box uses the stock read earlier, which may be out of date by the time
// of Aceptar. The second check, under the lock, is what keeps the stock from going negative.
TEST_F(EdicionDevolucionTest, TheQuantityIsCheckedWhenLeftAndAgainUnderTheLock) {
  common::TRespuestasSimuladas respuestas;
  TEdicionDevolucion ed(ctx(), TModoEdicion::Anadir);
  ASSERT_TRUE(ed.DesdeEntrada(entrada_));
  ed.Datos().cantidad = M("20.5");
  EXPECT_FALSE(ed.SalirCantidad());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "La cantidad es mayor que las existencias en Almacén");
  // A refused quantity is cleared, which also disables Aceptar until another one is typed.
  EXPECT_FALSE(ed.Datos().cantidad.has_value());
  EXPECT_FALSE(ed.PuedeAceptar());

  // Another workstation takes 18 units after the box was left.
  ed.Datos().cantidad = M("4");
  EXPECT_TRUE(ed.SalirCantidad());
  // Leaves 2 units, fewer than the 4 already passed by the first check.
  calc::SacarStock(ctx2(), articulo_, M("18"));
  EXPECT_FALSE(ed.Aceptar());
  ASSERT_EQ(respuestas.Mostrados().size(), 2u);
  EXPECT_EQ(respuestas.Mostrados()[1].texto, "La cantidad es mayor que las existencias en Almacén");
  EXPECT_FALSE(ed.Datos().cantidad.has_value());
  // The refusal also refreshes the stock shown, so the user can correct the quantity with the
  // current figure.
  EXPECT_EQ(ed.Existencias(), M("2"));
  EXPECT_EQ(Contar("DevolucionesRep"), 0);
  EXPECT_EQ(Stock(articulo_).cantidad, M("2"));

  // All that is left is taken.
  ed.Datos().cantidad = M("2");
  EXPECT_TRUE(ed.SalirCantidad());
  EXPECT_TRUE(ed.Aceptar());
  // With no units left there is no average to compute, and the price stays at 5.
  EXPECT_EQ(Stock(articulo_), (TExistencias{M("0"), M("5")}));
}

TEST_F(EdicionDevolucionTest, AllTheStockIsTakenAndTheMinimumListFollows) {
  // The article is seeded without a minimum; with one of 1, a stock of 0 has to put it on the
  // list.
  Cambiar("StockRep", articulo_, {{"STOCK_MINIMO", 1.0}});
  TEdicionDevolucion ed(ctx(), TModoEdicion::Anadir);
  ASSERT_TRUE(ed.DesdeEntrada(entrada_));
  ed.Datos().cantidad = M("20");
  EXPECT_TRUE(ed.SalirCantidad());
  EXPECT_TRUE(ed.Aceptar());
  EXPECT_EQ(Stock(articulo_), (TExistencias{M("0"), M("5")}));
  EXPECT_EQ(Contar("StockMinRep", "Where Cod_Arti = " + std::to_string(articulo_)), 1);
}

TEST_F(EdicionDevolucionTest, AFailureBetweenTheRowAndTheStockWritesNothing) {
  common::TRespuestasSimuladas si([](const common::TDialogoMostrado&) { return 0; });
  // A return row with no stock movement behind it. It gives the deletion something to remove, and
  // is also why the expected count is 1 in both modes: the added row is rolled back and the
  // deleted one comes back.
  const int r = Devolucion("ALB-1", "Pendiente", {{"COD_ARTICULO", articulo_}, {"CANTIDAD", 4.0}, {"PRECIO", 6.0}});
  for (TModoEdicion modo : {TModoEdicion::Anadir, TModoEdicion::Eliminar}) {
    TEdicionDevolucion ed(ctx(), modo, r);
    if (modo == TModoEdicion::Anadir) {
      ASSERT_TRUE(ed.DesdeEntrada(entrada_));
      ed.Datos().cantidad = M("3");
    }
    ed.EntrePasos = [] { throw std::runtime_error("disk full"); };
    try {
      ed.Aceptar();
      // Makes the test fail if Aceptar returns normally, since the checks in the handler would
      // then be skipped.
      ADD_FAILURE() << "saved";
    } catch (const calc::EErrorAceptar& error) {
      // The original exception's text is kept as the cause, while what() carries the message for
      // the mode.
      EXPECT_EQ(error.Causa(), "disk full");
      EXPECT_STREQ(error.what(),
                   modo == TModoEdicion::Anadir ? "Error al AÑADIR registro." : "Error al ELIMINAR registro.");
    }
    EXPECT_EQ(Contar("DevolucionesRep"), 1);
    EXPECT_EQ(Stock(articulo_), Inicial());
  }
}

TEST_F(EdicionDevolucionTest, AHeldArticleWritesNothingAndKeepsTheValues) {
  TEdicionDevolucion ed(ctx(), TModoEdicion::Anadir);
  ASSERT_TRUE(ed.DesdeEntrada(entrada_));
  ed.Datos().cantidad = M("4");
  ed.Datos().notas = "ROTO";
  {
    calc::TTabla bloqueo(ctx2(), calc::TBase::Principal, "StockRep");
    ASSERT_TRUE(bloqueo->Locate("CODIGO", articulo_));
    // Locks the article's row from the other workstation, which the return needs in order to move
    // the stock.
    bloqueo->Edit();
    common::TRespuestasSimuladas no([](const common::TDialogoMostrado&) { return 1; });
    EXPECT_FALSE(ed.Aceptar());
    ASSERT_EQ(no.Mostrados().size(), 1u);
    EXPECT_TRUE(no.Mostrados()[0].texto.startsWith("El registro que está intentando editar se encuentra bloqueado"));
    // Releases the article so that the same editor, with its values intact, can be accepted below.
    bloqueo->Cancel();
  }
  EXPECT_EQ(Contar("DevolucionesRep"), 0);
  EXPECT_EQ(Stock(articulo_), Inicial());
  EXPECT_EQ(ed.Datos().cantidad, M("4"));
  EXPECT_EQ(ed.Datos().notas, "ROTO");
  EXPECT_TRUE(ed.Aceptar());
  EXPECT_EQ(Stock(articulo_).cantidad, M("16"));
}

// A state chosen explicitly, 1 or 0, wins over the other fields. With -1 the state is derived:
// "Abonado" needs both the credit date and its document, and either one missing gives "Pendiente".
TEST_F(EdicionDevolucionTest, TheCreditState) {
  struct TCaso {
    int elegido;
    QDate fecha;
    QString doc;
    const char* estado;
  } casos[] = {
      {1, {}, "", "Abonado"},
      {-1, QDate(2025, 3, 10), "", "Pendiente"},
      {-1, QDate(2025, 3, 10), "AB-7", "Abonado"},
      {-1, {}, "AB-7", "Pendiente"},
      {0, QDate(2025, 3, 10), "AB-7", "Pendiente"},
  };
  // Each case returns one unit for real, five of the 20 in stock, so none is refused for lack of
  // units.
  for (const TCaso& c : casos) {
    TEdicionDevolucion ed(ctx(), TModoEdicion::Anadir);
    ASSERT_TRUE(ed.DesdeEntrada(entrada_));
    ed.Datos().cantidad = M("1");
    ed.Datos().estado = c.elegido;
    ed.Datos().fecha_abono = c.fecha;
    ed.Datos().doc_abono = c.doc;
    EXPECT_TRUE(ed.Aceptar());
    EXPECT_EQ(Textos("DevolucionesRep", "ESTADO", Donde(ed.Codigo())), std::vector<std::string>{c.estado})
        << c.elegido << " " << c.doc.toStdString();
  }
}

TEST_F(EdicionDevolucionTest, RatesWithDecimalsAreKeptAndContinuarRepeatsTheEntry) {
  const int impuesto = Insertar("Impuestos", {{"IMPUESTOS", 10.5}});
  // Without discount, one unit at 6 is taxed on its full amount: 10.5 % of 6 is 0.63, the figure
  // counted below. A rate cut to a whole number would not give it.
  Cambiar("EntraRep", entrada_, {{"TIPO_IMPUESTO", impuesto}, {"TIPO_DESCUENTO", 0}});
  TEdicionDevolucion ed(ctx(), TModoEdicion::Anadir);
  ASSERT_TRUE(ed.DesdeEntrada(entrada_));
  for (int i = 0; i < 3; ++i) {
    ed.Datos().cantidad = M("1");
    // Saves the return and prepares the next one: the entry's data stays, but the quantity is
    // cleared and must be set again on each pass.
    EXPECT_TRUE(ed.Continuar());
    EXPECT_EQ(ed.Datos().albaran, "ALB-1");
    EXPECT_FALSE(ed.Datos().cantidad.has_value());
  }
  EXPECT_EQ(Contar("DevolucionesRep", "Where Tipo_Impuesto = 10.5 and Albaran = 'ALB-1'"), 3);
  EXPECT_EQ(Contar("DevolucionesRep", "Where Impuestos = 0.63"), 3);
  EXPECT_EQ(Stock(articulo_).cantidad, M("17"));
}

TEST_F(EdicionDevolucionTest, ABarcodeFindsTheArticleAndANewReturnAlwaysAsksBeforeCancelling) {
  Cambiar("StockRep", articulo_, {{"COD_BARRAS", "8400"}, {"MEDIDA_NEU", "195/65"}});
  TEdicionDevolucion ed(ctx(), TModoEdicion::Anadir);
  EXPECT_FALSE(ed.BuscarCodBarras("999"));
  EXPECT_TRUE(ed.Datos().nombre_articulo.isEmpty());
  ASSERT_TRUE(ed.BuscarCodBarras("8400"));
  EXPECT_EQ(ed.Datos().nombre_articulo, "FILTRO");
  EXPECT_EQ(ed.Datos().medida, "195/65");
  // Found by barcode there is no entry behind the return, so the price is the article's average of
  // 5 and not the 6 of "ALB-1".
  EXPECT_EQ(ed.Datos().precio, M("5"));
  EXPECT_EQ(ed.Datos().tipo_impuesto, M("21"));
  EXPECT_EQ(ed.Existencias(), M("20"));
  common::TRespuestasSimuladas no([](const common::TDialogoMostrado&) { return 1; });
  // False means that the question was answered No and the editor stays open with its data.
  EXPECT_FALSE(ed.Cancelar());
  EXPECT_EQ(no.Mostrados().at(0).texto, "¿Desea cancelar las modificaciones realizadas?");
  EXPECT_EQ(Contar("DevolucionesRep"), 0);
}

TEST_F(EdicionDevolucionTest, DeletingAReturnOfAGoneArticleOnlyDeletesTheRow) {
  const int r = Devolucion("ALB-1", "Pendiente", {{"COD_ARTICULO", articulo_}, {"CANTIDAD", 4.0}, {"PRECIO", 6.0}});
  Borrar("StockRep", articulo_);
  common::TRespuestasSimuladas si([](const common::TDialogoMostrado&) { return 0; });
  // The missing article does not block the deletion, as there is no stock to put the units back
  // into. The last check shows that no article row is created for them.
  EXPECT_TRUE(TEdicionDevolucion(ctx(), TModoEdicion::Eliminar, r).Aceptar());
  EXPECT_EQ(Contar("DevolucionesRep"), 0);
  EXPECT_EQ(Contar("StockRep"), 0);
}

// The dialog's caption, data panel, family box and "Continuar" by mode.
TEST_F(EdicionDevolucionTest, CaptionPanelFamiliesAndContinuarByMode) {
  TEdicionDevolucion nueva(ctx(), TModoEdicion::Anadir);
  EXPECT_EQ(nueva.Titulo(), QString::fromUtf8("Añadir Devolución de Repuestos"));
  EXPECT_TRUE(nueva.DatosHabilitados());
  EXPECT_FALSE(nueva.PuedeContinuar());
  ASSERT_TRUE(nueva.DesdeEntrada(entrada_));
  nueva.Datos().cantidad = M("2");
  ASSERT_TRUE(nueva.PuedeAceptar());
  EXPECT_TRUE(nueva.PuedeContinuar());
  for (const bool familias : {true, false}) {
    // Changed with the editor already open, so the setting has to be consulted on each call and
    // not kept from the constructor.
    estado().Config.Familia_Repu = familias;
    EXPECT_EQ(nueva.FamiliasEnUso(), familias);
  }
  ASSERT_TRUE(nueva.Aceptar());
  TEdicionDevolucion borrar(ctx(), TModoEdicion::Eliminar, nueva.Codigo());
  EXPECT_EQ(borrar.Titulo(), QString::fromUtf8("Eliminar Devolución de Repuestos"));
  EXPECT_FALSE(borrar.DatosHabilitados());
  // Repeating makes sense only when adding; in deletion it stays disabled although a complete
  // return is loaded.
  EXPECT_FALSE(borrar.PuedeContinuar());
}

}  // namespace
}  // namespace warehouse::testing
