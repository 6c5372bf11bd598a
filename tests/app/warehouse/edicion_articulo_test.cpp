// The article editor and the regularisation undo: usage rows, the minimum
// list, the regularisation row of a revised article and its reversal by the
// row's own key.
#include <gtest/gtest.h>

#include "app/calc/edicion_documento.h"
#include "app/calc/stock_repuestos.h"
#include "app/warehouse/edicion_articulo.h"
#include "app/warehouse/regularizacion.h"
#include "common/mensajes.h"
#include "engine/core/errors.h"
#include "tests/app/warehouse/almacen_fixture.h"

namespace warehouse::testing {
namespace {

// The two vehicles have different types, 3 and 5, so usage by type matches one of them and usage
// by all matches both.
class EdicionArticuloTest : public AlmacenTest {
 protected:
  void SetUp() override {
    AlmacenTest::SetUp();
    camion_ = Insertar("Matriculas", {{"MATRICULA", "1111-AAA"}, {"TIPO_VEHI", 3}});
    furgon_ = Insertar("Matriculas", {{"MATRICULA", "2222-BBB"}, {"TIPO_VEHI", 5}});
  }
  std::string De(int articulo) { return "Where Cod_Articulo = " + std::to_string(articulo); }
  int camion_ = 0, furgon_ = 0;
};

TEST_F(EdicionArticuloTest, AddWritesUsageRowsAndTheMinimumListByThePostedCode) {
  // Another article already uses the truck.
  const int otro = Articulo("OTRO", 1.0, 1.0);
  EscribirRepuMatri(ctx(), otro, TUsoArticulo::Vehiculo, camion_, 0, 0, 0);
  TEdicionArticulo ed(ctx(), TModoEdicion::Anadir);
  ed.Datos().uso = TUsoArticulo::Vehiculo;
  ed.Datos().articulo = "BUJIA";
  EXPECT_FALSE(ed.PuedeAceptar());  // no vehicle chosen yet
  ed.Datos().uso = TUsoArticulo::Todos;
  EXPECT_TRUE(ed.PuedeAceptar());
  ed.Datos().cantidad = M("2");
  ed.Datos().precio = M("3");
  ed.Datos().stock_minimo = M("5");
  ed.Datos().tipo_descuento = descuento10_;
  ed.Datos().tipo_impuesto = impuesto21_;
  ASSERT_TRUE(ed.Aceptar());
  // Read after Aceptar, since the key exists only once the row has been posted.
  const int a = ed.Codigo();
  EXPECT_EQ(Textos("StockRep", "ARTICULO", "Where Codigo = " + std::to_string(a)), std::vector<std::string>{"BUJIA"});
  // 2 x 3 = 6; 10 % off is 0.6, which leaves 5.4; 21 % of that is 1.134, and the total is 6.534.
  EXPECT_EQ(BloqueGuardado("StockRep", a), (TLineMoney{M("6"), M("0.6"), M("5.4"), M("1.134"), M("6.534")}));
  EXPECT_EQ(Contar("RepuMatri", De(a)), 2);
  EXPECT_EQ(Contar("RepuMatri", De(otro)), 1);
  // Listed because its stock of 2 is below the minimum of 5.
  EXPECT_EQ(Contar("StockMinRep", "Where Cod_Arti = " + std::to_string(a)), 1);
}

TEST_F(EdicionArticuloTest, EditChangingTheUsageReplacesItsRowsAndCopiesTheBarcode) {
  const int a = Articulo("BUJIA", 4.0, 1.0, {{"ASIGNADO", "3"}, {"TIPO_VEHI", 3}});
  // Writes a single row, as only the truck is of type 3. The editor does not create it here, so
  // the article's own fields and its usage row are seeded separately and must agree.
  EscribirRepuMatri(ctx(), a, TUsoArticulo::Tipo, 0, 0, 0, 3);
  const int e = Insertar("EntraRep", {{"COD_ARTICULO", a}, {"COD_BARRAS", "OLD"}});
  EXPECT_EQ(Contar("RepuMatri", De(a)), 1);
  {
    TEdicionArticulo ed(ctx(), TModoEdicion::Editar, a);
    EXPECT_EQ(ed.Datos().uso, TUsoArticulo::Tipo);
    // Nothing has been changed yet, so there is nothing to accept.
    EXPECT_FALSE(ed.PuedeAceptar());
    ed.Datos().cod_barras = "8412345";
    ASSERT_TRUE(ed.Aceptar());
  }
  // Still one row: saving with the usage unchanged does not duplicate it.
  EXPECT_EQ(Contar("RepuMatri", De(a)), 1);
  EXPECT_EQ(Textos("EntraRep", "COD_BARRAS", "Where Codigo = " + std::to_string(e)),
            std::vector<std::string>{"8412345"});
  {
    TEdicionArticulo ed(ctx(), TModoEdicion::Editar, a);
    ed.Datos().uso = TUsoArticulo::NoAsignado;
    ASSERT_TRUE(ed.Aceptar());
  }
  EXPECT_EQ(Contar("RepuMatri", De(a)), 0);
  // Dropping the usage also clears the vehicle type kept in the article, so no trace of the old
  // assignment remains.
  EXPECT_EQ(Num("StockRep", a, "TIPO_VEHI"), 0);
}

// The lock lasts from the editor's constructor to a successful Aceptar. Stock movements need the
// same row, so they fail in the meantime too.
TEST_F(EdicionArticuloTest, TheOpenEditorHoldsTheArticle) {
  const int a = Articulo("BUJIA", 4.0, 1.0);
  TEdicionArticulo ed(ctx(), TModoEdicion::Editar, a);
  // Another workstation cannot edit it, nor move its stock, meanwhile.
  try {
    TEdicionArticulo otro(ctx2(), TModoEdicion::Editar, a);
    // Reached only if the constructor did not throw; without it a missing lock would go unnoticed.
    ADD_FAILURE() << "opened";
  } catch (const engine::EEngineError& e) {
    EXPECT_EQ(static_cast<int>(e.ErrorCode()), 10258);
  }
  EXPECT_THROW(SumarStock(ctx2(), a, M("1")), engine::EEngineError);
  ed.Datos().observaciones = "ESTANTE NUEVO";
  ASSERT_TRUE(ed.Aceptar());
  // Accepting released the row, so the other workstation can now add its unit: 4 + 1 = 5.
  EXPECT_TRUE(SumarStock(ctx2(), a, M("1")));
  EXPECT_EQ(Stock(a).cantidad, M("5"));
}

// The article is marked as revised and its quantity changes, so accepting writes a regularisation
// row besides the article. Both belong to one unit of work, and a failure between them must undo
// the first.
TEST_F(EdicionArticuloTest, AFailureAfterTheArticleRowWritesNothing) {
  const int a = Articulo("BUJIA", 4.0, 1.0, {{"REVISADO", true}});
  TEdicionArticulo ed(ctx(), TModoEdicion::Editar, a);
  ed.Datos().cantidad = M("1");
  // Runs between the steps of Aceptar and stands in for an error halfway through. It has to be
  // cleared before the retry, or that would fail as well.
  ed.EntrePasos = [] { throw std::runtime_error("disk full"); };
  // The editor turns the hook's runtime_error into its own EErrorAceptar.
  EXPECT_THROW(ed.Aceptar(), calc::EErrorAceptar);
  EXPECT_EQ(Stock(a).cantidad, M("4"));
  EXPECT_EQ(Contar("RegularizarStockRep"), 0);
  // The values stay; a second Aceptar locks the row again and saves.
  ed.EntrePasos = nullptr;
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_EQ(Stock(a).cantidad, M("1"));
  EXPECT_EQ(Contar("RegularizarStockRep"), 1);
}

TEST_F(EdicionArticuloTest, DeleteRemovesUsageRowsAndKeepsTheMinimumRow) {
  const int a = Articulo("BUJIA", 1.0, 1.0, {{"ASIGNADO", "1"}, {"STOCK_MINIMO", 3.0}});
  EscribirRepuMatri(ctx(), a, TUsoArticulo::Todos, 0, 0, 0, 0);
  // Puts the article on the minimum list, with 1 unit against a minimum of 3, so that the deletion
  // has a row to leave behind.
  calc::ComprobarStockMinimo(ctx(), a, true);
  common::TRespuestasSimuladas respuestas;
  respuestas.EnCola({1, 0});
  TEdicionArticulo ed(ctx(), TModoEdicion::Eliminar, a);
  // The first queued answer is No, which must leave the article in place; the second, Sí, deletes
  // it.
  EXPECT_FALSE(ed.Aceptar());
  EXPECT_EQ(Contar("StockRep", "Where Codigo = " + std::to_string(a)), 1);
  EXPECT_TRUE(ed.Aceptar());
  EXPECT_EQ(Contar("StockRep", "Where Codigo = " + std::to_string(a)), 0);
  EXPECT_EQ(Contar("RepuMatri", De(a)), 0);
  EXPECT_EQ(Contar("StockMinRep"), 1);
}

// Adds helpers that regularise an article through the editor and find the resulting row, so the
// undo works on rows written by the real path.
class RegularizacionTest : public EdicionArticuloTest {
 protected:
  // Revises the article's quantity through the editor.
  void Revisar(int a, const char* cantidad) {
    TEdicionArticulo ed(ctx(), TModoEdicion::Editar, a);
    ed.Datos().revisado = true;
    ed.Datos().fecha_rev = hoy_;
    ed.Datos().cantidad = M(cantidad);
    // A fatal failure here returns from this helper only; the calling test goes on.
    ASSERT_TRUE(ed.Aceptar());
  }
  // Looks the row up by article and gives 0 when there is none. Tests call it again after another
  // revision instead of relying on an earlier key.
  int Fila(int a) {
    calc::TConsulta c(ctx(), calc::TBase::Principal,
                      {"Select Codigo Into Memory DbR from RegularizarStockRep", "Where Cod_Articulo = :a"});
    c.Param("a").SetAsInteger(a);
    c.Abrir();
    return c.q().IsEmpty() ? 0 : calc::Entero(c.Campo("Codigo"));
  }
};

TEST_F(RegularizacionTest, RevisedQuantityIsRecordedAndItsUndoFollowsTheRowsArticle) {
  const int a = Articulo("FILTRO", 10.0, 2.0, {{"REFERENCIA", "R-1"}, {"STOCK_MINIMO", 6.0}});
  // A revised edit that keeps the quantity writes nothing.
  {
    TEdicionArticulo ed(ctx(), TModoEdicion::Editar, a);
    ed.Datos().revisado = true;
    ASSERT_TRUE(ed.Aceptar());
  }
  EXPECT_EQ(Contar("RegularizarStockRep"), 0);
  Revisar(a, "7");
  const int r = Fila(a);
  ASSERT_GT(r, 0);
  EXPECT_EQ(Moneda(Num("RegularizarStockRep", r, "CANTIDAD_ANT")), M("10"));
  EXPECT_EQ(Moneda(Num("RegularizarStockRep", r, "CANTIDAD")), M("7"));
  // The difference is the old quantity less the new one, 10 - 7 = 3, so it is negative when a
  // revision raises the stock. The undo adds it back.
  EXPECT_EQ(Moneda(Num("RegularizarStockRep", r, "DIFERENCIA")), M("3"));
  // The money block values the new quantity at the article's price: 7 x 2 = 14, less 1.4 is 12.6,
  // plus 2.646 of tax is 15.246.
  EXPECT_EQ(BloqueGuardado("RegularizarStockRep", r),
            (TLineMoney{M("14"), M("1.4"), M("12.6"), M("2.646"), M("15.246")}));
  // A second revision rewrites the article's single row.
  Revisar(a, "7.5");
  Revisar(a, "7");
  EXPECT_EQ(Contar("RegularizarStockRep"), 1);
  // Stock moves after the revision, from 7 to 5. The undo must therefore apply the difference to
  // the current stock and not restore the old quantity.
  calc::SacarStock(ctx(), a, Unidades(2));
  calc::ComprobarStockMinimo(ctx(), a, true);
  EXPECT_EQ(Contar("StockMinRep"), 1);
  // The reference changed since: the undo still finds the article.
  Cambiar("StockRep", a, {{"REFERENCIA", "R-2"}});
  EXPECT_TRUE(DeshacerRegularizacion(ctx(), Fila(a)));
  // The row now describes the last revision, from 7.5 to 7, a difference of 0.5. Applied to the 5
  // units left it gives 5.5, and not the original 10.
  EXPECT_EQ(Stock(a).cantidad, M("5.5"));
  EXPECT_EQ(Contar("RegularizarStockRep"), 0);
  // The row has gone, so a second undo finds nothing and reports false.
  EXPECT_FALSE(DeshacerRegularizacion(ctx(), r));
}

TEST_F(RegularizacionTest, UndoRestoresTheStockAndLeavesTheMinimumList) {
  const int a = Articulo("FILTRO", 10.0, 2.0, {{"STOCK_MINIMO", 6.0}});
  Revisar(a, "7");
  calc::SacarStock(ctx(), a, Unidades(2));
  calc::ComprobarStockMinimo(ctx(), a, true);
  EXPECT_EQ(Contar("StockMinRep"), 1);
  EXPECT_EQ(EliminarRegularizaciones(ctx(), {Fila(a)}), 1);
  // 10 was revised to 7 and 2 units were taken, leaving 5, below the minimum of 6. Undoing adds 3
  // and gives 8, which takes the article off the list.
  EXPECT_EQ(Stock(a).cantidad, M("8"));
  EXPECT_EQ(Contar("StockMinRep"), 0);
}

// Revisions in both directions are mixed: X loses 3, Y gains 2 and Z loses 1. A wrong sign or a
// row outside the criteria would show in the quantities.
TEST_F(RegularizacionTest, DeletionByCriteriaReversesExactlyTheRowsItSelects) {
  const int x = Articulo("X", 10.0, 1.0, {{"PROVEEDOR", 4}});
  const int y = Articulo("Y", 3.0, 1.0, {{"PROVEEDOR", 5}});
  const int z = Articulo("Z", 1.0, 1.0, {{"PROVEEDOR", 5}});
  Revisar(x, "7");
  Revisar(y, "5");
  Revisar(z, "0");
  TFiltroRegularizacion criterios;
  criterios.proveedor = 5;
  EXPECT_EQ(TextoFiltroRegularizacion(criterios, false), "Proveedor = 5");
  criterios.familia = 2;
  criterios.del = QDate(2026, 1, 1);
  // The conditions follow a fixed order, not that in which the fields were set: the group comes
  // first although the supplier was set before it.
  EXPECT_EQ(TextoFiltroRegularizacion(criterios, true), "Grupo = 2 and Proveedor = 5 and Fecha_Rev >= '2026-01-01'");
  criterios = {};
  criterios.proveedor = 5;
  EXPECT_EQ(EliminarRegularizacionesCriterio(ctx(), criterios), 2);
  // Y's difference is 3 - 5 = -2, so its undo takes units out: 5 - 2 = 3. Z goes from 0 back to 1,
  // and X, of another supplier, keeps its 7.
  EXPECT_EQ(Stock(y).cantidad, M("3"));
  EXPECT_EQ(Stock(z).cantidad, M("1"));
  EXPECT_EQ(Stock(x).cantidad, M("7"));
  // None set: every row goes, each reversed.
  EXPECT_EQ(EliminarRegularizacionesCriterio(ctx(), {}), 1);
  EXPECT_EQ(Stock(x).cantidad, M("10"));
  EXPECT_EQ(Contar("RegularizarStockRep"), 0);
}

TEST_F(RegularizacionTest, AHeldRowIsNeitherReversedNorDeleted) {
  const int a = Articulo("FILTRO", 10.0, 2.0);
  Revisar(a, "7");
  const int r = Fila(a);
  calc::TTabla bloqueo(ctx2(), calc::TBase::Principal, "RegularizarStockRep");
  ASSERT_TRUE(bloqueo->Locate("CODIGO", r));
  // Editing the row from the second workstation locks it, so the undo cannot take it.
  bloqueo->Edit();
  // Answers No to each question, so the undo gives up instead of trying again without end.
  common::TRespuestasSimuladas no([](const common::TDialogoMostrado&) { return 1; });
  EXPECT_FALSE(DeshacerRegularizacion(ctx(), r));
  EXPECT_EQ(Stock(a).cantidad, M("7"));
  EXPECT_EQ(Contar("RegularizarStockRep"), 1);
  bloqueo->Cancel();
}

TEST_F(RegularizacionTest, AnotherWorkstationsUnitOfWorkAsksTheRetryQuestion) {
  const int a = Articulo("FILTRO", 10.0, 2.0);
  Revisar(a, "7");
  const int r = Fila(a);
  // The other workstation's unit of work holds the tables it has open for
  // as long as it lasts (no row of them locked).
  calc::TTabla filas(ctx2(), calc::TBase::Principal, "RegularizarStockRep");
  calc::TUnidadTrabajo otra(ctx2());
  // The undo gives up after the engine's lock retries and asks, once per
  // answer: Sí tries again (and meets the same unit), No gives up.
  QStringList preguntas;
  common::TRespuestasSimuladas respuestas([&](const common::TDialogoMostrado& d) {
    // Keeps the texts and answers by count: 0, Sí, to the first question and 1, No, afterwards.
    // Two questions in total prove that the retry really took place.
    preguntas << d.texto;
    return preguntas.size() == 1 ? 0 : 1;
  });
  EXPECT_FALSE(DeshacerRegularizacion(ctx(), r));
  ASSERT_EQ(preguntas.size(), 2);
  EXPECT_TRUE(preguntas[0].contains("bloqueada por otro usuario")) << preguntas[0].toStdString();
  EXPECT_EQ(Stock(a).cantidad, M("7"));
  EXPECT_EQ(Contar("RegularizarStockRep"), 1);
}

}  // namespace
}  // namespace warehouse::testing
