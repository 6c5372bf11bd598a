// The material-line editors over their six line tables: the warehouse
// quantity rule, journaling (typed tyre lines too) and the document's
// Accept repeating the stock check under the article's lock.
#include <gtest/gtest.h>

#include "app/calc/documentos_lineas.h"
#include "app/purchasing/linea_material.h"
#include "common/mensajes.h"
#include "tests/app/warehouse/almacen_fixture.h"

namespace purchasing::testing {
namespace {

using warehouse::testing::M;

// Exercises the editor of material lines against the stock it may draw on, for the line tables
// listed by MiembrosMaterial. A line editor works inside a document edit: its Aceptar stages the
// line, the stock moves when AceptarDocumento accepts the whole document, and Cancelar on the
// document undoes what was staged. Comprobar returns an empty text when the line is fine and the
// message otherwise. Tests open a document first, then editors that refer to it, and read stock or
// tables afterwards. A second context plays another workstation on the same warehouse.
class LineaMaterialTest : public warehouse::testing::AlmacenTest {
 protected:
  void SetUp() override {
    AlmacenTest::SetUp();
    // Both workstations need the setting, since one test opens its second document through ctx2.
    estado().Config.Almacen_Repu = true;
    estado2().Config.Almacen_Repu = true;
    vehiculo_ = Insertar("Matriculas", {{"MATRICULA", "1111-AAA"}});
  }
  // The parent is the document type's own key field with the document's number, so one helper
  // serves each member whatever its key is called.
  TDocumentoLinea Padre(const TMiembroMaterial& m, int documento) {
    return {{{calc::TipoDocumento(m.documento).clave, documento}}, hoy_};
  }
  // A warehouse line of the article.
  std::unique_ptr<TEdicionLineaMaterial> Nueva(calc::TEdicionDocumento& doc, const TMiembroMaterial& m,
                                               int documento, int articulo, const char* cantidad,
                                               const calc::CalcContext* c = nullptr) {
    // Passing c opens the editor on another workstation's context; without it the fixture's own is
    // used.
    auto ed = std::make_unique<TEdicionLineaMaterial>(c ? *c : ctx(), doc, m, TModoEdicion::Anadir, 0,
                                                      Padre(m, documento));
    EXPECT_TRUE(ed->ElegirArticulo(articulo));
    // The editor is returned filled in but not accepted, so a test can call just Comprobar and
    // leave the document as it was.
    ed->Datos().almacen = true;
    ed->Datos().cantidad = M(cantidad);
    return ed;
  }
  int vehiculo_ = 0;
};

TEST_F(LineaMaterialTest, WarehouseQuantityRuleOverEveryMember) {
  int documento = 100;
  for (const TMiembroMaterial& m : MiembrosMaterial()) {
    SCOPED_TRACE(m.tabla);
    const calc::TTipoDocumento& tipo = calc::TipoDocumento(m.documento);
    // Articles are named after the table and document numbers keep rising, so stock used up by one
    // member cannot affect the next.
    const int a = Articulo("ARTI " + m.tabla, 5.0, 2.0);
    ++documento;
    {
      calc::TEdicionDocumento doc(ctx(), tipo, documento, true);
      // Each member brings its own text for a quantity of zero or less, while the text for too
      // large a quantity is shared.
      for (const char* malo : {"0", "-2"}) {
        EXPECT_EQ(Nueva(doc, m, documento, a, malo)->Comprobar(), m.mensaje_cero) << malo;
      }
      // 5.5 is over the stock of 5, and the 5 tried next is exactly all of it: the limit itself is
      // allowed.
      EXPECT_EQ(Nueva(doc, m, documento, a, "5.5")->Comprobar(), "La Cantidad es mayor que las existencias");
      auto bien = Nueva(doc, m, documento, a, "5");
      EXPECT_EQ(bien->Comprobar(), "");
      // A second line of the same article finds nothing left.
      ASSERT_TRUE(bien->Aceptar());
      EXPECT_EQ(Nueva(doc, m, documento, a, "1")->Comprobar(), "La Cantidad es mayor que las existencias");
      doc.Cancelar();
    }
    // Committed 3 with stock 4 left: 7 passes, 8 does not.
    const int b = Articulo("COMMIT " + m.tabla, 7.0, 2.0);
    ++documento;
    int linea = 0;
    {
      calc::TEdicionDocumento doc(ctx(), tipo, documento, true);
      auto ed = Nueva(doc, m, documento, b, "3");
      ASSERT_TRUE(ed->Aceptar());
      linea = ed->Linea();
      // The line has to be committed here, not just staged, so that the next block edits a stored
      // line of a reopened document; 7 - 3 leaves 4.
      AceptarDocumento(ctx(), doc);
    }
    EXPECT_EQ(Stock(b).cantidad, M("4"));
    {
      calc::TEdicionDocumento doc(ctx(), tipo, documento, false);
      TEdicionLineaMaterial ed(ctx(), doc, m, TModoEdicion::Editar, linea, Padre(m, documento));
      // The line's own 3 count as available again: 4 + 3 = 7 is the most it may take, not the 4 in
      // stock.
      ed.Datos().cantidad = M("8");
      EXPECT_EQ(ed.Comprobar(), "La Cantidad es mayor que las existencias");
      ed.Datos().cantidad = M("7");
      EXPECT_EQ(ed.Comprobar(), "");
      // Moved to another article Y holding 6: 8 refused, 6 accepted.
      const int y = Articulo("Y " + m.tabla, 6.0, 1.0);
      // The 3 held on the old article do not help with the new one, so the limit is Y's own 6.
      ASSERT_TRUE(ed.ElegirArticulo(y));
      ed.Datos().cantidad = M("8");
      EXPECT_EQ(ed.Comprobar(), "La Cantidad es mayor que las existencias");
      ed.Datos().cantidad = M("6");
      EXPECT_EQ(ed.Comprobar(), "");
      ASSERT_TRUE(ed.Aceptar());
      AceptarDocumento(ctx(), doc);
      // Accepting returns the 3 to the first article, 4 + 3 = 7, and takes 6 from Y, 6 - 6 = 0.
      EXPECT_EQ(Stock(b).cantidad, M("7"));
      EXPECT_EQ(Stock(y).cantidad, M("0"));
    }
  }
}

TEST_F(LineaMaterialTest, TypedTyreLinesAreJournaledAndCancelRemovesThem) {
  const TMiembroMaterial& m = MiembroMaterial("RepuRuedas");
  calc::TEdicionDocumento doc(ctx(), calc::TipoDocumento(m.documento), 7, false);
  TEdicionLineaMaterial ed(ctx(), doc, m, TModoEdicion::Anadir, 0, Padre(m, 7));
  ed.Datos().almacen = false;
  // A typed line carries its own name and price, as no article is picked to supply them.
  ed.Datos().nombre = "VALVULA";
  ed.Datos().cantidad = M("-2");  // typed lines take any quantity
  ed.Datos().precio = M("3");
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_TRUE(doc.HayCambios());
  // The journal row sits in the workstation's local base, in a table named like the line table
  // with Aux in front.
  EXPECT_EQ(Contar("AuxRepuRuedas", "", calc::TBase::Local), 1);
  doc.Cancelar();
  EXPECT_EQ(Contar("RepuRuedas"), 0);
}

TEST_F(LineaMaterialTest, LineMoneyAndNamesOfAPickedMaintenanceLine) {
  const TMiembroMaterial& m = MiembroMaterial("RepuMantto");
  const int a = Articulo("FILTRO", 10.0, 10.0);
  calc::TEdicionDocumento doc(ctx(), calc::TipoDocumento(m.documento), 9, true);
  auto ed = Nueva(doc, m, 9, a, "2");
  // Quantity times price is 2 x 10 = 20; the 10 % discount takes 2 and leaves 18; 21 % tax on 18
  // is 3.78, which makes 21.78.
  EXPECT_EQ(ed->Importes(), (warehouse::TLineMoney{M("20"), M("2"), M("18"), M("3.78"), M("21.78")}));
  ASSERT_TRUE(ed->Aceptar());
  const std::string donde = "Where Codigo = " + std::to_string(ed->Linea());
  EXPECT_EQ(Textos("RepuMantto", "ARTI_REPU", donde), std::vector<std::string>{"FILTRO"});
  EXPECT_EQ(Textos("RepuMantto", "ACCION", donde), std::vector<std::string>{"A"});
  EXPECT_EQ(warehouse::Moneda(Num("RepuMantto", ed->Linea(), "TOTAL")), M("21.78"));
  // Deleting asks; No keeps the line and journals nothing more.
  common::TRespuestasSimuladas no([](const common::TDialogoMostrado&) { return 1; });
  TEdicionLineaMaterial borrar(ctx(), doc, m, TModoEdicion::Eliminar, ed->Linea(), Padre(m, 9));
  EXPECT_FALSE(borrar.Aceptar());
  EXPECT_EQ(Contar("RepuMantto"), 1);
}

TEST_F(LineaMaterialTest, StockBoxShowsTheArticleAsTheWarehouseHoldsIt) {
  EXPECT_EQ(TituloImpuestoCaja(MiembroMaterial("RepuMantto")), "% Imp:");
  EXPECT_EQ(TituloImpuestoCaja(MiembroMaterial("RepuAccidentes")), "% Apli:");
  const TMiembroMaterial& m = MiembroMaterial("RepuAccidentes");
  const int a = Articulo("BOMBA", 10.0, 12.5);  // 10 % discount, 21 % tax
  calc::TEdicionDocumento doc(ctx(), calc::TipoDocumento(m.documento), 7, true);
  // A typed line has no box, nor a warehouse line before its article.
  TEdicionLineaMaterial escrita(ctx(), doc, m, TModoEdicion::Anadir, 0, Padre(m, 7));
  escrita.Datos().almacen = false;
  // An article set on a typed line still yields an empty box: the line must be a warehouse line
  // and have an article.
  escrita.Datos().articulo = a;
  EXPECT_EQ(escrita.CajaStock(), TCajaStock{});
  escrita.Datos().almacen = true;
  escrita.Datos().articulo = 0;
  EXPECT_FALSE(escrita.CajaStock().visible);
  // A first line takes 4 of the 10.
  auto primera = Nueva(doc, m, 7, a, "4");
  // The values after the visible flag are price, discount, tax and stock, so the two 10s are
  // different things. The editor's own 4, not yet accepted, are not subtracted.
  EXPECT_EQ(primera->CajaStock(), (TCajaStock{true, M("12.5"), M("10"), M("21"), M("10")}));
  ASSERT_TRUE(primera->Aceptar());
  // A new line sees what the staged lines leave; the stored line the stock.
  EXPECT_EQ(Nueva(doc, m, 7, a, "1")->CajaStock(), (TCajaStock{true, M("12.5"), M("6"), M("21"), M("10")}));
  TEdicionLineaMaterial editada(ctx(), doc, m, TModoEdicion::Editar, primera->Linea(), Padre(m, 7));
  // The stored line sees 10 and not 6, because the 4 it holds itself are open to it again.
  EXPECT_EQ(editada.CajaStock(), (TCajaStock{true, M("12.5"), M("10"), M("21"), M("10")}));
  // Nothing left: 0.
  auto resto = Nueva(doc, m, 7, a, "6");
  ASSERT_TRUE(resto->Aceptar());
  EXPECT_EQ(Nueva(doc, m, 7, a, "1")->CajaStock().stock, M("0"));
  doc.Cancelar();
}

TEST_F(LineaMaterialTest, TwoWorkstationsCannotIssueTheSameUnits) {
  const TMiembroMaterial& m = MiembroMaterial("RepuAccidentes");
  const calc::TTipoDocumento& tipo = calc::TipoDocumento(m.documento);
  const int a = Articulo("CORREA", 5.0, 1.0);
  calc::TEdicionDocumento uno(ctx(), tipo, 1, true);
  calc::TEdicionDocumento dos(ctx2(), tipo, 2, true);
  // Both lines pass their own check because neither document sees what the other has staged: each
  // finds all 5 units free.
  ASSERT_TRUE(Nueva(uno, m, 1, a, "4")->Aceptar());
  ASSERT_TRUE(Nueva(dos, m, 2, a, "4", &ctx2())->Aceptar());
  AceptarDocumento(ctx(), uno);
  EXPECT_EQ(Stock(a).cantidad, M("1"));
  // Caught by hand so that the cause can be compared: 1 unit is left for a line of 4, and the
  // article's name is appended to the usual message.
  try {
    AceptarDocumento(ctx2(), dos);
    ADD_FAILURE() << "second document accepted";
  } catch (const calc::EErrorAceptar& e) {
    EXPECT_EQ(e.Causa(), "La Cantidad es mayor que las existencias: CORREA");
  }
  EXPECT_EQ(Stock(a).cantidad, M("1"));
  // The refusal covers the whole document: besides the unchanged stock, no issue row may exist for
  // document 2.
  EXPECT_EQ(Contar("SalidaRep", "Where Cod_Accidente = 2"), 0);
  // The second workstation's journal is kept for its Cancel.
  EXPECT_TRUE(dos.HayCambios());
}

}  // namespace
}  // namespace purchasing::testing
