// The parts entry editor: add, edit and delete each move the article's
// stock once, in one unit of work, by the posted entry; a held article
// rolls everything back and keeps the dialog's values.
#include <gtest/gtest.h>

#include "app/calc/edicion_documento.h"
#include "app/warehouse/edicion_entrada.h"
#include "common/mensajes.h"
#include "tests/app/warehouse/almacen_fixture.h"

namespace warehouse::testing {
namespace {

// Runs TEdicionEntrada against the fixture's tables and reads the rows back, checking what an
// accept leaves in EntraRep and in the article's quantity, price and money block. A new entry
// picks its article, fills Datos() and is accepted; an edit or a deletion opens a stored row by
// its code and has to take the old quantity and price out of the article first, so the expected
// figures follow the order undo, then add. Dialogs are answered in code by TRespuestasSimuladas
// objects, and ctx2() acts as another workstation competing for the same rows.
class EdicionEntradaTest : public AlmacenTest {
 protected:
  // Adds an entry of the article through the editor.
  int Entrada(int articulo, const char* q, const char* p, const QString& notas = {}) {
    TEdicionEntrada ed(ctx(), TModoEdicion::Anadir);
    EXPECT_TRUE(ed.ElegirArticulo(articulo));
    ed.Datos().cantidad = M(q);
    ed.Datos().precio = M(p);
    ed.Datos().notas = notas;
    EXPECT_TRUE(ed.Aceptar());
    // Read after Aceptar, when the row has been posted; later edits and deletions open the entry
    // by this code.
    return ed.Codigo();
  }
  std::string Donde(int codigo) { return "Where Codigo = " + std::to_string(codigo); }
};

TEST_F(EdicionEntradaTest, AddEditAndDeleteKeepTheAverageAndTheStoredValue) {
  const int a = Articulo("FILTRO", 10.0, 4.0);
  const int e = Entrada(a, "10", "6");
  // Weighted average: (10 x 4 + 10 x 6) / 20 = 5.
  EXPECT_EQ(Stock(a), (TExistencias{M("20"), M("5")}));
  // The block is worked from the new stock: 20 x 5 = 100, less 10 % = 90, plus 21 % of 90 = 18.9,
  // total 108.9.
  EXPECT_EQ(BloqueGuardado("StockRep", a), (TLineMoney{M("100"), M("10"), M("90"), M("18.9"), M("108.9")}));
  // The entry took the article's rates and stores its own block.
  EXPECT_EQ(BloqueGuardado("EntraRep", e), (TLineMoney{M("60"), M("6"), M("54"), M("11.34"), M("65.34")}));

  {
    TEdicionEntrada ed(ctx(), TModoEdicion::Editar, e);
    // An untouched record can't be accepted in edit mode; the changed note is what enables it.
    EXPECT_FALSE(ed.PuedeAceptar());
    ed.Datos().notas = "RECIBIDO";
    EXPECT_TRUE(ed.PuedeAceptar());
    EXPECT_TRUE(ed.Aceptar());
  }
  // The edit took 10 at 6 out and put 10 at 6 back, so quantity and price must come out where they
  // were, not at 30 units.
  EXPECT_EQ(Stock(a), (TExistencias{M("20"), M("5")}));
  EXPECT_EQ(Textos("EntraRep", "NOTAS", Donde(e)), std::vector<std::string>{"RECIBIDO"});
  {
    TEdicionEntrada ed(ctx(), TModoEdicion::Editar, e);
    ed.Datos().precio = M("8");
    EXPECT_TRUE(ed.Aceptar());
  }
  // Undoing 10 at 6 leaves (100 - 60) / 10 = 4 on 10 units; entering 10 at 8 then gives (40 + 80)
  // / 20 = 6.
  EXPECT_EQ(Stock(a), (TExistencias{M("20"), M("6")}));
  {
    TEdicionEntrada ed(ctx(), TModoEdicion::Editar, e);
    ed.Datos().precio = M("6");
    EXPECT_TRUE(ed.Aceptar());
  }
  {
    common::TRespuestasSimuladas respuestas;
    respuestas.EnCola({1, 0});  // No, then Sí
    TEdicionEntrada ed(ctx(), TModoEdicion::Eliminar, e);
    // Answering No returns false and leaves the row in place; the same editor can be accepted
    // again, which asks a second time and deletes.
    EXPECT_FALSE(ed.Aceptar());
    EXPECT_EQ(Contar("EntraRep"), 1);
    EXPECT_TRUE(ed.Aceptar());
    ASSERT_EQ(respuestas.Mostrados().size(), 2u);
    EXPECT_EQ(respuestas.Mostrados()[0].texto, "¿Desea ELIMINAR el registro actual?");
  }
  EXPECT_EQ(Contar("EntraRep"), 0);
  // The deletion brings back the article as it stood before the entry: (100 - 60) / 10 = 4 on 10
  // units.
  EXPECT_EQ(Stock(a), (TExistencias{M("10"), M("4")}));
  EXPECT_EQ(BloqueGuardado("StockRep", a), (TLineMoney{M("40"), M("4"), M("36"), M("7.56"), M("43.56")}));
}

TEST_F(EdicionEntradaTest, DeletingAnOutlierEntryTakesItOutOfTheAverage) {
  // Discount and tax types are 0 here, so the case is only about the average.
  const int a = Articulo("FILTRO", 10.0, 4.0, {{"TIPO_DESCUENTO", 0}, {"TIPO_IMPUESTO", 0}});
  const int e = Entrada(a, "10", "600");
  // (40 + 6000) / 20 = 302. The undo has to subtract the entry's own value, (6040 - 6000) / 10 =
  // 4; taking out 10 units at the current average would leave the price at 302.
  EXPECT_EQ(Stock(a), (TExistencias{M("20"), M("302")}));
  common::TRespuestasSimuladas si([](const common::TDialogoMostrado&) { return 0; });
  EXPECT_TRUE(TEdicionEntrada(ctx(), TModoEdicion::Eliminar, e).Aceptar());
  EXPECT_EQ(Stock(a), (TExistencias{M("10"), M("4")}));
  EXPECT_EQ(Moneda(Num("StockRep", a, "IMPORTE")), M("40"));
}

TEST_F(EdicionEntradaTest, EditAtTheArticlesPriceUndoesThenAdds) {
  // The second figure is stock - 5 + 8: 20 gives 23, 0 gives 3 and -2 gives 1. In the last two the
  // undo passes through negative stock (-5 and -7), where the price has to survive at 4.
  for (const auto& [stock, esperado] : {std::pair{"20", "23"}, {"0", "3"}, {"-2", "1"}}) {
    const int a = Articulo("ARANDELA", 0.0, 4.0);
    const int e = Entrada(a, "5", "4");
    // Overwrites the quantity directly after the entry, so the edit starts from a stock that no
    // longer matches what the entry left.
    Cambiar("StockRep", a, {{"CANTIDAD", Real(M(stock))}});
    TEdicionEntrada ed(ctx(), TModoEdicion::Editar, e);
    ed.Datos().cantidad = M("8");
    EXPECT_TRUE(ed.Aceptar());
    EXPECT_EQ(Stock(a), (TExistencias{M(esperado), M("4")})) << stock;
  }
}

TEST_F(EdicionEntradaTest, EditMovingTheEntryToAnotherArticleUndoesOnTheFirst) {
  const int x = Articulo("X", 10.0, 4.0);
  const int y = Articulo("Y", 2.0, 3.0, {{"STOCK_MINIMO", 1.0}});
  const int e = Entrada(x, "10", "6");
  TEdicionEntrada ed(ctx(), TModoEdicion::Editar, e);
  ASSERT_TRUE(ed.ElegirArticulo(y));
  // Set after the article is chosen, so the figure expected for Y rests on 6 whatever the choice
  // did to the price.
  ed.Datos().precio = M("6");
  EXPECT_TRUE(ed.Aceptar());
  // X loses the entry with its old values: (20 x 5 - 10 x 6) / 10 = 4.
  EXPECT_EQ(Stock(x), (TExistencias{M("10"), M("4")}));
  // Y receives it as a new one: (2 x 3 + 10 x 6) / 12 = 5.5.
  EXPECT_EQ(Stock(y), (TExistencias{M("12"), M("5.5")}));
  // X went down to 10 with minimum 0: not listed; Y is above its minimum.
  EXPECT_EQ(Contar("StockMinRep"), 0);
}

TEST_F(EdicionEntradaTest, DeletingBelowTheMinimumListsTheArticle) {
  const int a = Articulo("CORREA", 0.0, 2.0, {{"STOCK_MINIMO", 1.0}});
  const int e = Entrada(a, "5", "2");
  EXPECT_EQ(Contar("StockMinRep"), 0);
  // Drops the stock to 3 without touching the entry, so undoing its 5 units ends at -2, under the
  // minimum of 1. Without this step the deletion would stop at 0.
  Cambiar("StockRep", a, {{"CANTIDAD", 3.0}});
  common::TRespuestasSimuladas si([](const common::TDialogoMostrado&) { return 0; });
  EXPECT_TRUE(TEdicionEntrada(ctx(), TModoEdicion::Eliminar, e).Aceptar());
  EXPECT_EQ(Stock(a).cantidad, M("-2"));
  EXPECT_EQ(Contar("StockMinRep", "Where Cod_Arti = " + std::to_string(a)), 1);
}

TEST_F(EdicionEntradaTest, HeldArticleRollsBackAndKeepsTheValuesUntilARetry) {
  const int a = Articulo("FILTRO", 10.0, 4.0);
  TEdicionEntrada ed(ctx(), TModoEdicion::Anadir);
  ASSERT_TRUE(ed.ElegirArticulo(a));
  ed.Datos().cantidad = M("10");
  ed.Datos().precio = M("6");
  ed.Datos().albaran = "A-1";
  {
    calc::TTabla bloqueo(ctx2(), calc::TBase::Principal, "StockRep");
    ASSERT_TRUE(bloqueo->Locate("CODIGO", a));
    // The other workstation keeps the article's row in edit, which is what makes the accept below
    // fail on StockRep.
    bloqueo->Edit();
    // Answer 1 declines, so Aceptar gives up after showing the message once and returns false
    // instead of throwing.
    common::TRespuestasSimuladas no([](const common::TDialogoMostrado&) { return 1; });
    EXPECT_FALSE(ed.Aceptar());
    ASSERT_EQ(no.Mostrados().size(), 1u);
    EXPECT_TRUE(no.Mostrados()[0].texto.startsWith("El registro que está intentando editar se encuentra bloqueado"));
    EXPECT_EQ(Contar("EntraRep"), 0);
    EXPECT_EQ(Stock(a), (TExistencias{M("10"), M("4")}));
    EXPECT_EQ(ed.Datos().albaran, "A-1");
    // Frees the row. The accept that follows uses the same editor with nothing typed again, which
    // shows that the failed attempt left its values usable.
    bloqueo->Cancel();
  }
  EXPECT_TRUE(ed.Aceptar());
  EXPECT_EQ(Contar("EntraRep"), 1);
  EXPECT_EQ(Stock(a), (TExistencias{M("20"), M("5")}));
}

TEST_F(EdicionEntradaTest, AFailureBetweenTheEntryAndTheArticleWritesNothing) {
  const int a = Articulo("FILTRO", 10.0, 4.0);
  const int e = Entrada(a, "10", "6");
  // The three modes share one article and one entry, so a pass that left something behind would
  // also upset the checks of the next.
  for (TModoEdicion modo : {TModoEdicion::Anadir, TModoEdicion::Editar, TModoEdicion::Eliminar}) {
    TEdicionEntrada ed(ctx(), modo, e);
    if (modo == TModoEdicion::Anadir) {
      ASSERT_TRUE(ed.ElegirArticulo(a));
    }
    // Differs from the stored 10, so a half-saved edit would show in CANTIDAD.
    ed.Datos().cantidad = M("3");
    // Throws from inside Aceptar, part-way through the save, to force the rollback.
    ed.EntrePasos = [] { throw std::runtime_error("disk full"); };
    // Says Sí to the deletion's question; otherwise that mode would return false before reaching
    // the hook.
    common::TRespuestasSimuladas si([](const common::TDialogoMostrado&) { return 0; });
    try {
      ed.Aceptar();
      // Reached only if Aceptar returns normally; without it, a swallowed error would go
      // unnoticed.
      ADD_FAILURE() << "saved";
    } catch (const calc::EErrorAceptar& error) {
      // The original text travels in Causa(), while what() carries the message for the mode.
      EXPECT_EQ(error.Causa(), "disk full");
      EXPECT_STREQ(error.what(), modo == TModoEdicion::Anadir   ? "Error al AÑADIR registro."
                                 : modo == TModoEdicion::Editar ? "Error al EDITAR registro."
                                                                : "Error al ELIMINAR registro.");
    }
    EXPECT_EQ(Contar("EntraRep"), 1);
    EXPECT_EQ(Moneda(Num("EntraRep", e, "CANTIDAD")), M("10"));
    EXPECT_EQ(Stock(a), (TExistencias{M("20"), M("5")}));
  }
}

TEST_F(EdicionEntradaTest, TheArticleFollowsThePostedEntryNotAPredictedCode) {
  const int a = Articulo("FILTRO", 10.0, 4.0);
  const int otro = Articulo("OTRO", 1.0, 1.0);
  TEdicionEntrada ed(ctx(), TModoEdicion::Anadir);
  ASSERT_TRUE(ed.ElegirArticulo(a));
  ed.Datos().cantidad = M("10");
  ed.Datos().precio = M("6");
  // Another workstation posts an entry of another article meanwhile.
  {
    // Writes the row straight to the table, bypassing the editor, so OTRO's stock stays at 1. The
    // row also takes a code after the dialog was opened, so a code worked out beforehand could
    // point to this entry of 100 units.
    calc::TTabla entra(ctx2(), calc::TBase::Principal, "EntraRep");
    entra->Append();
    entra.Campo("COD_ARTICULO").SetAsInteger(otro);
    entra.Campo("CANTIDAD").SetAsFloat(100);
    entra.Campo("PRECIO").SetAsFloat(1);
    entra->Post();
  }
  EXPECT_TRUE(ed.Aceptar());
  // Codigo() has to name the row this editor posted, not the one from the other workstation.
  EXPECT_EQ(Num("EntraRep", ed.Codigo(), "COD_ARTICULO"), a);
  EXPECT_EQ(Stock(a), (TExistencias{M("20"), M("5")}));
  EXPECT_EQ(Stock(otro).cantidad, M("1"));
}

TEST_F(EdicionEntradaTest, ArticleDataFamilyAndDeliveryNote) {
  const int familia = Insertar("GruposRepu", {{"GRUPO", "FILTROS"}});
  // Starts with no price at all, so the entry's 2.5 is taken as it is, with no average. REFERENCIA
  // and FACTURA are filled beforehand to tell the two update rules apart.
  const int a = Articulo("FILTRO", 0.0, std::nullopt,
                         {{"GRUPO", familia}, {"S_GRUPO", "FILTROS"}, {"REFERENCIA", "R-1"}, {"FACTURA", "OLD"}});
  TEdicionEntrada ed(ctx(), TModoEdicion::Anadir);
  EXPECT_FALSE(ed.PuedeAceptar());
  ASSERT_TRUE(ed.ElegirArticulo(a));
  ed.Datos().cantidad = M("4");
  ed.Datos().precio = M("2.5");
  ed.Datos().referencia = "R-2";
  ed.Datos().tipo = "ACEITE";
  ed.Datos().cod_barras = "840000";
  ed.ElegirProveedor(7, "RECAMBIOS SUR");
  EXPECT_TRUE(ed.PuedeAceptar());
  EXPECT_TRUE(ed.Aceptar());
  // No family chosen in the dialog: the entry keeps the article's.
  EXPECT_EQ(Num("EntraRep", ed.Codigo(), "FAMILIA"), familia);
  EXPECT_EQ(Num("StockRep", a, "GRUPO"), familia);
  EXPECT_EQ(Stock(a), (TExistencias{M("4"), M("2.5")}));
  // Filled only when empty; the delivery note always, also an empty one.
  EXPECT_EQ(Textos("StockRep", "REFERENCIA", Donde(a)), std::vector<std::string>{"R-1"});
  EXPECT_EQ(Textos("StockRep", "TIPO", Donde(a)), std::vector<std::string>{"ACEITE"});
  EXPECT_EQ(Textos("StockRep", "COD_BARRAS", Donde(a)), std::vector<std::string>{"840000"});
  // No delivery note was typed, so the stored "OLD" is replaced by an empty text.
  EXPECT_EQ(Textos("StockRep", "FACTURA", Donde(a)), std::vector<std::string>{""});
  EXPECT_EQ(Num("StockRep", a, "PROVEEDOR"), 7);

  // The barcode finds the article again; Continuar keeps the family.
  TEdicionEntrada otra(ctx(), TModoEdicion::Anadir);
  otra.ElegirFamilia(familia, "FILTROS");
  EXPECT_FALSE(otra.BuscarCodBarras("999"));
  // This barcode reached the article through the first entry; an unknown one returns false.
  ASSERT_TRUE(otra.BuscarCodBarras("840000"));
  EXPECT_EQ(otra.Datos().articulo, a);
  otra.Datos().cantidad = M("1");
  otra.Datos().albaran = "B-2";
  // Saves like Aceptar, then clears the dialog for the next entry: article back to 0, date back to
  // today.
  EXPECT_TRUE(otra.Continuar());
  EXPECT_EQ(otra.Datos().articulo, 0);
  EXPECT_EQ(otra.Datos().fecha, hoy_);
  EXPECT_EQ(otra.Familia(), familia);
  EXPECT_EQ(Textos("StockRep", "FACTURA", Donde(a)), std::vector<std::string>{"B-2"});
}

TEST_F(EdicionEntradaTest, MissingArticleWarnsAndKeepsTheEntry) {
  const int a = Articulo("FILTRO", 10.0, 4.0);
  TEdicionEntrada ed(ctx(), TModoEdicion::Anadir);
  ASSERT_TRUE(ed.ElegirArticulo(a));
  ed.Datos().cantidad = M("1");
  // The article disappears between being chosen and the accept. Unlike a held article, this
  // doesn't roll back: Aceptar warns, returns true and the entry stays.
  Borrar("StockRep", a);
  common::TRespuestasSimuladas respuestas;
  EXPECT_TRUE(ed.Aceptar());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No encuentro el Artículo");
  EXPECT_EQ(Contar("EntraRep"), 1);
}

TEST_F(EdicionEntradaTest, CancelAsksOnlyWhenSomethingChanged) {
  TEdicionEntrada ed(ctx(), TModoEdicion::Anadir);
  common::TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 1; });
  EXPECT_TRUE(ed.Cancelar());
  ed.Datos().notas = "X";
  EXPECT_FALSE(ed.Cancelar());
  // One dialog for two calls: the untouched editor closed without asking, and the 1 answered to
  // the second kept it open.
  EXPECT_EQ(respuestas.Mostrados().size(), 1u);
}

// The dialog's caption by mode, its family box and "Continuar".
TEST_F(EdicionEntradaTest, CaptionFamiliesAndContinuarByMode) {
  const int e = Entrada(Articulo("FILTRO", 10.0, 4.0), "1", "4");
  struct TCaso {
    TModoEdicion modo;
    const char* titulo;
  };
  for (const TCaso& c : {TCaso{TModoEdicion::Anadir, "Añadir Entrada de Repuestos"},
                         TCaso{TModoEdicion::Editar, "Editar Entrada de Repuestos"},
                         TCaso{TModoEdicion::Eliminar, "Eliminar Entrada de Repuestos"}}) {
    TEdicionEntrada ed(ctx(), c.modo, e);
    EXPECT_EQ(ed.Titulo(), QString::fromUtf8(c.titulo));
    // Filled in for all three modes, so the mode alone decides whether Continuar is offered.
    ed.Datos().cantidad = M("3");
    ed.Datos().notas = "X";
    EXPECT_EQ(ed.PuedeContinuar(), c.modo == TModoEdicion::Anadir) << c.titulo;
  }
  TEdicionEntrada nueva(ctx(), TModoEdicion::Anadir);
  EXPECT_FALSE(nueva.PuedeContinuar());  // no quantity yet
  for (const bool familias : {true, false}) {
    // Changed while the editor is already open: FamiliasEnUso has to follow the current setting,
    // not the one at construction.
    estado().Config.Familia_Repu = familias;
    EXPECT_EQ(nueva.FamiliasEnUso(), familias);
  }
}

}  // namespace
}  // namespace warehouse::testing
