// Staged line edits of a document: the stock and issue effects of Accept,
// computed once per line, its failure, Cancel, and two workstations.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/calc/edicion_documento.h"
#include "app/calc/salidas_repuestos.h"
#include "app/calc/stock_repuestos.h"
#include "tests/app/calc/calc_fixture.h"

namespace calc::testing {
namespace {

// Drives TEdicionDocumento the way the line editors do: a helper writes the line table and
// journals the change with AnotarLinea, then Aceptar or Cancelar runs and the test reads back
// stock, issue rows, line flags and the local journal. The order inside the helpers matters: a new
// line is inserted first because the journal call needs its code, while a change or deletion is
// journalled first because the journal copies the line as it stands. Later tests do the same for
// tool allotments and tyre records, and check the declared tables and the quantity rule without an
// editor.
class EdicionDocumentoTest : public CalcTest {
 public:
  void SetUp() override {
    CalcTest::SetUp();
    vehiculo_ = Insertar("Matriculas", {{"MATRICULA", "1234-ABC"}, {"S_MARCA", "PEGASO"}, {"S_MODELO", "TRONER"}});
    // X starts at 10 and Y at 20, both well above their minimum of 1. X alone has a brand, which
    // the issue row test looks for.
    x_ = Insertar("StockRep", {{"ARTICULO", "FILTRO X"}, {"CANTIDAD", 10.0}, {"PRECIO", 2.0}, {"STOCK_MINIMO", 1.0},
                               {"S_MARCA_ARTI", "MANN"}});
    y_ = Insertar("StockRep", {{"ARTICULO", "FILTRO Y"}, {"CANTIDAD", 20.0}, {"PRECIO", 3.0}, {"STOCK_MINIMO", 1.0}});
  }
  const TTipoDocumento& Averias() const { return TipoDocumento("Averias"); }
  const TTablaLineas& Piezas() const { return *Averias().Piezas(); }

  // The part-line editor: save a new line, journal it.
  int Anadir(TEdicionDocumento& ed, int articulo, double cantidad, bool almacen = true) {
    // The line carries the staged letter "A" until Accept clears it. With almacen false,
    // DESCONT_ALMA is off and Accept moves no stock and writes no issue row.
    const int linea = Insertar("RepuAverias", {{"MATRICULA", vehiculo_}, {"COD_AVERIA", ed.Documento()},
                                               {"COD_ARTICULO", articulo}, {"CANTIDAD", cantidad},
                                               {"REPUESTOS", "FILTRO"}, {"DESCONT_ALMA", almacen}, {"ACCION", "A"}});
    ed.AnotarLinea(Piezas(), linea, TAccionLinea::Anadir);
    return linea;
  }
  // Opening the line in edit mode journals it; saving changes it.
  void Modificar(TEdicionDocumento& ed, int linea, int articulo, double cantidad) {
    // The old article and quantity are read from the row before Cambiar overwrites them. After a
    // second change of the same line they are the intermediate values: 2 to 5 to 4 journals old 2,
    // then old 5.
    ed.AnotarLinea(Piezas(), linea, TAccionLinea::Modificar, true, static_cast<int>(Num("RepuAverias", linea, "COD_ARTICULO")),
                   Num("RepuAverias", linea, "CANTIDAD"));
    Cambiar("RepuAverias", linea, {{"COD_ARTICULO", articulo}, {"CANTIDAD", cantidad}, {"ACCION", "M"},
                                   {"MODIFICADO", true}});
  }
  void Eliminar(TEdicionDocumento& ed, int linea) {
    // Has to come before Borrar: the journal takes its copy from the stored line, and a code that
    // is not there raises EDatabaseError.
    ed.AnotarLinea(Piezas(), linea, TAccionLinea::Eliminar);
    Borrar("RepuAverias", linea);
  }
  // A line accepted earlier: added in an editor of its own and accepted.
  int Aceptada(int documento, int articulo, double cantidad) {
    // A separate editor, accepted at once, leaves the line without a staged letter and its stock
    // already issued, so the editor under test starts from a settled line.
    TEdicionDocumento ed(ctx(), Averias(), documento, true);
    const int linea = Anadir(ed, articulo, cantidad);
    ed.Aceptar();
    return linea;
  }
  double Stock(int articulo) { return Num("StockRep", articulo, "CANTIDAD"); }
  // Counts by the breakdown's code, so it does not serve tool lines; those are counted by
  // SalidasLinea.
  int Salidas(int documento) { return Contar("SalidaRep", "Where Cod_Averia = " + std::to_string(documento)); }

  int vehiculo_ = 0, x_ = 0, y_ = 0;
};

TEST_F(EdicionDocumentoTest, EachLineCountsOnceFromOpeningToAccept) {
  struct Caso {
    const char* nombre;
    // The steps reach the fixture through a base class reference, which is why its members are
    // public: C++ would refuse protected access through that type from a derived test.
    std::function<void(EdicionDocumentoTest&, TEdicionDocumento&, int linea_previa)> editar;
    double x, y;  // stock after Accept (X starts at 10 less the accepted line of 2)
    int filas_salida;
  };
  // Accept works from the line's first and last state. For "X(2) to Y(5)" X gets its 2 back, 8 + 2
  // = 10, and Y gives 5, 20 - 5 = 15. For "2 to 5 then 4" X ends at 10 - 4 = 6; counting each step
  // by itself would take too much.
  const std::vector<Caso> casos = {
      {"nothing changed", [](auto&, auto&, int) {}, 8, 20, 1},
      {"X(2) to Y(5)", [](auto& t, auto& ed, int l) { t.Modificar(ed, l, t.y_, 5); }, 10, 15, 1},
      {"2 to 5 then 4", [](auto& t, auto& ed, int l) { t.Modificar(ed, l, t.x_, 5); t.Modificar(ed, l, t.x_, 4); },
       6, 20, 1},
      {"modified and left as it was", [](auto& t, auto& ed, int l) { t.Modificar(ed, l, t.x_, 2); }, 8, 20, 1},
      {"added then deleted", [](auto& t, auto& ed, int) { t.Eliminar(ed, t.Anadir(ed, t.y_, 3)); }, 8, 20, 1},
      {"added then modified", [](auto& t, auto& ed, int) { t.Modificar(ed, t.Anadir(ed, t.y_, 3), t.y_, 4); }, 8, 16,
       2},
      {"accepted line deleted", [](auto& t, auto& ed, int l) { t.Eliminar(ed, l); }, 10, 20, 0},
      {"line not from the warehouse", [](auto& t, auto& ed, int) { t.Anadir(ed, t.y_, 3, false); }, 8, 20, 1},
  };
  int documento = 100;
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    // A fresh code per case keeps the issue rows and lines of earlier cases out of the counts
    // below.
    ++documento;
    // Stock is shared by the cases, so it is set back before Aceptada takes its 2 from X.
    Cambiar("StockRep", x_, {{"CANTIDAD", 10.0}});
    Cambiar("StockRep", y_, {{"CANTIDAD", 20.0}});
    const int linea = Aceptada(documento, x_, 2);
    ASSERT_DOUBLE_EQ(Stock(x_), 8);
    TEdicionDocumento ed(ctx(), Averias(), documento, false);
    caso.editar(*this, ed, linea);
    const TTablasEscritas escritas = ed.Aceptar();
    // Holds for the case without changes too: Accept reports the line table as written even then.
    EXPECT_TRUE(escritas.count("RepuAverias"));
    EXPECT_DOUBLE_EQ(Stock(x_), caso.x);
    EXPECT_DOUBLE_EQ(Stock(y_), caso.y);
    EXPECT_EQ(Salidas(documento), caso.filas_salida);
    // No staged letter may survive Accept, or a later editor of this document could take the line
    // for pending.
    EXPECT_EQ(Contar("RepuAverias", "Where Cod_Averia = " + std::to_string(documento) + " and (Accion = 'A' or Accion = 'M' or Accion = 'E')"), 0);
    EXPECT_EQ(Contar("AuxRepuAver", "", TBase::Local), 0);
  }
}

TEST_F(EdicionDocumentoTest, ArticleChangeLeavesOneIssueRowUnderTheNewArticle) {
  const int linea = Aceptada(7, x_, 2);
  // The line stores the vehicle's code, while the issue row holds its plate as text; the brand
  // next to it comes from the stock article.
  ASSERT_EQ(Textos("SalidaRep", "S_MATRI_VEHI", "Where Cod_Averia = 7"), std::vector<std::string>{"1234-ABC"});
  EXPECT_EQ(Textos("SalidaRep", "MARCA_ARTI", "Where Cod_Averia = 7"), std::vector<std::string>{"MANN"});
  TEdicionDocumento ed(ctx(), Averias(), 7, false);
  Modificar(ed, linea, y_, 5);
  ed.Aceptar();
  // The issue row has to follow the line to its new article. A row left under X would show an
  // issue whose stock has already gone back.
  EXPECT_EQ(Contar("SalidaRep", "Where Cod_Averia = 7 and Cod_Articulo = " + std::to_string(x_)), 0);
  EXPECT_EQ(Contar("SalidaRep", "Where Cod_Averia = 7 and Cod_Articulo = " + std::to_string(y_) + " and Cantidad = 5"),
            1);
}

TEST_F(EdicionDocumentoTest, TwoLinesOfOneArticleKeepTheirOwnIssueRows) {
  TEdicionDocumento ed(ctx(), Averias(), 7, true);
  Anadir(ed, x_, 2);
  // Both lines share document and article, so those two keys cannot tell their issue rows apart.
  // Deleting this line has to remove the row of 3 and leave the row of 2, with stock going 10 - 5
  // = 5 and then 5 + 3 = 8.
  const int segunda = Anadir(ed, x_, 3);
  ed.Aceptar();
  EXPECT_EQ(Salidas(7), 2);
  EXPECT_DOUBLE_EQ(Stock(x_), 5);
  TEdicionDocumento ed2(ctx(), Averias(), 7, false);
  Eliminar(ed2, segunda);
  ed2.Aceptar();
  EXPECT_EQ(Contar("SalidaRep", "Where Cod_Averia = 7 and Cantidad = 2"), 1);
  EXPECT_EQ(Salidas(7), 1);
  EXPECT_DOUBLE_EQ(Stock(x_), 8);
}

TEST_F(EdicionDocumentoTest, AFailureAfterTheStockPassChangesNothingAndKeepsTheJournal) {
  const int linea = Aceptada(7, x_, 2);
  TEdicionDocumento ed(ctx(), Averias(), 7, false);
  Modificar(ed, linea, y_, 5);
  // The hook runs inside Aceptar once stock has been handled, so the throw stands for a failure
  // halfway through.
  ed.TrasPasoStock = [] { throw std::runtime_error("disk full"); };
  try {
    ed.Aceptar();
    ADD_FAILURE() << "Accept went through";
  } catch (const EErrorAceptar& e) {
    // The caller gets a fixed message for the user; the text of the original exception is kept
    // apart in Causa.
    EXPECT_STREQ(e.what(), "Error al EDITAR registro.");
    EXPECT_EQ(e.Causa(), "disk full");
  }
  // Both articles are back at their figures from before the call, so the stock pass was undone
  // together with the rest.
  EXPECT_DOUBLE_EQ(Stock(x_), 8);
  EXPECT_DOUBLE_EQ(Stock(y_), 20);
  EXPECT_EQ(Contar("SalidaRep", "Where Cod_Articulo = " + std::to_string(x_)), 1);
  // The line keeps its "M" and the journal its one row, which is what lets the same editor try
  // again below.
  EXPECT_EQ(Textos("RepuAverias", "ACCION", "Where Codigo = " + std::to_string(linea)), std::vector<std::string>{"M"});
  EXPECT_EQ(Contar("AuxRepuAver", "", TBase::Local), 1);
  // With the hook removed the retry applies the change once: X 8 + 2 = 10, Y 20 - 5 = 15. Had the
  // failed attempt left anything behind, these figures would be off.
  ed.TrasPasoStock = nullptr;
  ed.Aceptar();
  EXPECT_DOUBLE_EQ(Stock(x_), 10);
  EXPECT_DOUBLE_EQ(Stock(y_), 15);
}

TEST_F(EdicionDocumentoTest, TwoWorkstationsIssuingFromOneArticleBothCount) {
  TEdicionDocumento uno(ctx(), Averias(), 7, true);
  TEdicionDocumento dos(ctx2(), Averias(), 8, true);
  Anadir(uno, x_, 3);
  const int linea = Insertar("RepuAverias", {{"MATRICULA", vehiculo_}, {"COD_AVERIA", 8}, {"COD_ARTICULO", x_},
                                             {"CANTIDAD", 4.0}, {"DESCONT_ALMA", true}, {"ACCION", "A"}});
  dos.AnotarLinea(*Averias().Piezas(), linea, TAccionLinea::Anadir);
  // Each editor sees the warehouse less its own pending issue.
  EXPECT_DOUBLE_EQ(uno.StockDisponibleArticulo(x_), 7);
  // 10 - 4 = 6: the 3 pending in the other editor are not taken off here, so the two views can add
  // up to more than the warehouse holds.
  EXPECT_DOUBLE_EQ(dos.StockDisponibleArticulo(x_), 6);
  uno.Aceptar();
  dos.Aceptar();
  // 10 - 3 - 4 = 3. The second Accept has to start from the 7 left by the first, not from the 10
  // that was there when its editor opened.
  EXPECT_DOUBLE_EQ(Stock(x_), 3);
  EXPECT_EQ(Contar("AuxRepuAver", "", TBase::Local), 0);
}

TEST_F(EdicionDocumentoTest, CancelRestoresEachLineAndClearsOnlyThisDocumentsFlags) {
  const int cambiada = Aceptada(7, x_, 2);
  // The two accepted lines bring stock to X 8 and Y 19, the figures expected again after Cancel.
  const int borrada = Aceptada(7, y_, 1);
  // Another workstation has a line of another breakdown open.
  const int ajena = Insertar("RepuAverias", {{"COD_AVERIA", 9}, {"COD_ARTICULO", x_}, {"CANTIDAD", 1.0},
                                             {"ACCION", "A"}, {"DESCONT_ALMA", true}});
  TEdicionDocumento ed(ctx(), Averias(), 7, false);
  Modificar(ed, cambiada, x_, 6);
  // The line now has two journal entries, one with X and 2, one with X and 6. Cancel has to go
  // back to the first; stopping at the latest would leave 6.
  Modificar(ed, cambiada, y_, 9);
  Eliminar(ed, borrada);
  const int nueva = Anadir(ed, x_, 4);
  // A line added in this editor has no earlier state, so Cancel removes it even though its last
  // journal entry is a change.
  Modificar(ed, nueva, x_, 5);
  const TTablasEscritas escritas = ed.Cancelar();
  EXPECT_TRUE(escritas.count("RepuAverias"));
  // Staging leaves the warehouse alone until Accept, so Cancel has no stock to give back and must
  // not report the table.
  EXPECT_FALSE(escritas.count("StockRep"));
  EXPECT_DOUBLE_EQ(Num("RepuAverias", cambiada, "CANTIDAD"), 2);
  EXPECT_DOUBLE_EQ(Num("RepuAverias", cambiada, "COD_ARTICULO"), x_);
  EXPECT_EQ(Contar("RepuAverias", "Where Codigo = " + std::to_string(nueva)), 0);
  // The deleted line is looked up by article and quantity, since its old code need not survive
  // being put back.
  EXPECT_EQ(Contar("RepuAverias", "Where Cod_Averia = 7 and Cod_Articulo = " + std::to_string(y_) +
                                      " and Cantidad = 1"),
            1);
  EXPECT_EQ(Contar("RepuAverias", "Where Cod_Averia = 7 and (Accion = 'A' or Accion = 'M' or Accion = 'E')"), 0);
  // The line of breakdown 9 was staged elsewhere. Clearing letters without regard to the document
  // would lose its "A", and with it the pending addition.
  EXPECT_EQ(Textos("RepuAverias", "ACCION", "Where Codigo = " + std::to_string(ajena)), std::vector<std::string>{"A"});
  EXPECT_DOUBLE_EQ(Stock(x_), 8);
  EXPECT_DOUBLE_EQ(Stock(y_), 19);
  EXPECT_EQ(Contar("AuxRepuAver", "", TBase::Local), 0);
}

TEST_F(EdicionDocumentoTest, JournalCopiesTheLineWithItsFlags) {
  const int linea = Aceptada(7, x_, 2);
  TEdicionDocumento ed(ctx(), Averias(), 7, false);
  EXPECT_FALSE(ed.HayCambios());
  // Passes the modified flag, old article and old quantity by hand. The journal row has to hold
  // them beside the line's own quantity, which is still 2.
  ed.AnotarLinea(Piezas(), linea, TAccionLinea::Modificar, true, x_, 2);
  // An action outside 1..4 keeps the line's own letter.
  Cambiar("RepuAverias", linea, {{"ACCION", "M"}});
  ed.AnotarLinea(Piezas(), linea, 9);
  EXPECT_TRUE(ed.HayCambios());
  // The extra parentheses are needed: the macro would split its arguments at the comma inside the
  // braces.
  EXPECT_EQ(Textos("AuxRepuAver", "ACCION", "", TBase::Local), (std::vector<std::string>{"M", "M"}));
  // One match out of two rows: the second call passed neither the flag nor old values.
  EXPECT_EQ(Contar("AuxRepuAver", "Where Modificado = True and Cod_Articulo_Old = " + std::to_string(x_) +
                                      " and Cantidad_Old = 2 and Cantidad = 2",
                   TBase::Local),
            1);
  EXPECT_THROW(ed.AnotarLinea(Piezas(), 9999, TAccionLinea::Eliminar), engine::EDatabaseError);
}

TEST_F(EdicionDocumentoTest, MinimumStockListFollowsOldAndNewArticle) {
  // Set before the issue, so that taking 2 from 10 lands exactly on the minimum of 8.
  Cambiar("StockRep", x_, {{"STOCK_MINIMO", 8.0}});
  const int linea = Aceptada(7, x_, 2);  // X at 8 = its minimum: listed
  EXPECT_EQ(Contar("StockMinRep", "Where Cod_Arti = " + std::to_string(x_)), 1);
  // Accept keeps three things in step: the row in the list, the flag on the article and its value,
  // 8 left at 2.0 = 16.
  EXPECT_TRUE(Valor("StockRep", x_, "F_STOCK_MINIMO").Boolean());
  EXPECT_DOUBLE_EQ(Num("StockRep", x_, "IMPORTE"), 16);
  TEdicionDocumento ed(ctx(), Averias(), 7, false);
  // Moving the line to Y raises X without any line naming X any more, so Accept has to check the
  // old article as well as the new one.
  Modificar(ed, linea, y_, 1);
  ed.Aceptar();  // X back at 10: above its minimum, leaves the list
  EXPECT_EQ(Contar("StockMinRep", "Where Cod_Arti = " + std::to_string(x_)), 0);
  EXPECT_FALSE(Valor("StockRep", x_, "F_STOCK_MINIMO").Boolean());
}

TEST_F(EdicionDocumentoTest, MinimumStockCheckOfEveryArticle) {
  struct Caso {
    double cantidad, minimo;
    bool listado;
  };
  // Stock at or under the minimum is listed, equality included, even 0 against 0. Negative stock
  // stays off the list whatever the minimum: -1 against 0 and -2 against -1 are both under it and
  // still not listed.
  const std::vector<Caso> casos = {{5, 5, true}, {4, 5, true}, {6, 5, false}, {0, 0, true},
                                   {3, 0, false}, {-1, 0, false}, {-2, -1, false}};
  std::vector<int> articulos;
  for (const Caso& c : casos) {
    // Codes are kept in case order, so index i below pairs an article with its expectation.
    articulos.push_back(Insertar("StockRep", {{"ARTICULO", "A"}, {"CANTIDAD", c.cantidad}, {"STOCK_MINIMO", c.minimo}}));
  }
  ComprobarStockMinimo(ctx(), 0, false);
  for (std::size_t i = 0; i < casos.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Contar("StockMinRep", "Where Cod_Arti = " + std::to_string(articulos[i])), casos[i].listado ? 1 : 0);
  }
  ComprobarStockMinimo(ctx(), 0, false);  // listed rows are not doubled
  EXPECT_EQ(Contar("StockMinRep", "Where Cod_Arti = " + std::to_string(articulos[0])), 1);
}

TEST_F(EdicionDocumentoTest, DocumentDeleteRemovesItsIssueRowsOnly) {
  Aceptada(7, x_, 2);
  Aceptada(8, x_, 1);
  BorrarSalidasDocumento(ctx(), Averias(), 7);
  EXPECT_EQ(Salidas(7), 0);
  EXPECT_EQ(Salidas(8), 1);
  // 10 - 2 - 1 = 7: removing the issue rows of document 7 does not put its 2 back into stock.
  EXPECT_DOUBLE_EQ(Stock(x_), 7);
}

// The tool allotment: lines keyed by the vehicle, each issue row keyed by
// its line's own code; a renewal journals the line as it was with "R" and
// the new items' date and reason, and gives the line the new date.
class DotacionDocumentoTest : public EdicionDocumentoTest {
 protected:
  const TTipoDocumento& Dotacion() const { return TipoDocumento("Dotacion"); }
  const TTablaLineas& Herramientas() const { return *Dotacion().Piezas(); }
  // A warehouse tool line handed over earlier (its stock issued).
  int Entregada(double cantidad) {
    // For tools the document is the vehicle, so its code is passed here and stored as the line's
    // MATRICULA.
    TEdicionDocumento ed(ctx(), Dotacion(), vehiculo_, false);
    // The 2024 date and the reason "PRESTAMO" are the values that a cancelled renewal has to bring
    // back.
    const int linea = Insertar("Dotacion", {{"MATRICULA", vehiculo_}, {"HERRAMIENTA", x_}, {"S_HERRAMIENTA", "LLAVE"},
                                            {"CANTIDAD", cantidad}, {"DESCONT_ALMA", true},
                                            {"FECHA_ALTA", Dia(2024, 1, 10)}, {"MOTIVO_BAJA", "PRESTAMO"},
                                            {"ACCION", "A"}});
    ed.AnotarLinea(Herramientas(), linea, TAccionLinea::Anadir);
    ed.Aceptar();
    return linea;
  }
  void Renovar(TEdicionDocumento& ed, int linea) {
    ed.AnotarLinea(Herramientas(), linea, TAccionLinea::Renovar, false, x_, Num("Dotacion", linea, "CANTIDAD"));
    // The entry with the highest code is taken as the one AnotarLinea has just written. The end
    // date and reason go into that journal row, so the line's own FECHA_BAJA stays empty.
    TConsulta ultima(ctx(), TBase::Local, {"Select Codigo Into Memory DbUltima from AuxDotacion", "Order By Codigo"});
    ultima.Abrir().Last();
    Cambiar("AuxDotacion", Entero(ultima.Campo("CODIGO")), {{"FECHA_BAJA", Dia(2026, 3, 16)}, {"MOTIVO_BAJA", "DESGASTE"}},
            TBase::Local);
    // Comes after journalling, so that the journal still holds the earlier FECHA_ALTA.
    Cambiar("Dotacion", linea, {{"FECHA_ALTA", Dia(2026, 3, 16)}, {"ACCION", "R"}});
  }
  // Hides the parts version of the base fixture, which would journal and delete in the breakdown
  // tables.
  void Eliminar(TEdicionDocumento& ed, int linea) {
    ed.AnotarLinea(Herramientas(), linea, TAccionLinea::Eliminar, false, x_, Num("Dotacion", linea, "CANTIDAD"));
    Borrar("Dotacion", linea);
  }
  int SalidasLinea(int linea) { return Contar("SalidaRep", "Where Cod_Dotacion = " + std::to_string(linea)); }
};

TEST_F(DotacionDocumentoTest, CancelPutsARenewedOrDeletedToolLineBackWithItsIssueRow) {
  struct Caso {
    const char* nombre;
    bool renovar, eliminar;
    const char* motivo;  // MOTIVO_BAJA of the line put back
  };
  // When the line was renewed and then deleted it comes back with its first date but with an empty
  // reason; the other two cases keep "PRESTAMO".
  const std::vector<Caso> casos = {{"renewed", true, false, "PRESTAMO"},
                                   {"deleted", false, true, "PRESTAMO"},
                                   {"renewed, then deleted", true, true, ""}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const int antes = Contar("SalidaRep");
    const int linea = Entregada(3);
    // Read after the hand-over because stock is not reset between cases: 3 go out each time, so
    // the figure is 7, then 4, then 1.
    const double stock = Stock(x_);
    {
      TEdicionDocumento ed(ctx(), Dotacion(), vehiculo_, false);
      if (c.renovar) Renovar(ed, linea);
      if (c.eliminar) Eliminar(ed, linea);
      ed.Cancelar();
    }
    // The line is found by vehicle and tool name because a deleted one comes back under another
    // code.
    const std::string suya = "Where Matricula = " + std::to_string(vehiculo_) + " and S_Herramienta = 'LLAVE'";
    ASSERT_EQ(Contar("Dotacion", suya), 1);
    calc::TConsulta q(ctx(), TBase::Principal, {"Select * Into Memory DbVuelta from Dotacion " + suya});
    q.Abrir();
    // In place when it still existed; else a new row its issue row follows.
    EXPECT_EQ(Entero(q.Campo("CODIGO")) == linea, !c.eliminar);
    // The renewal had put the 2026 date on the line, so this shows that the journalled one was
    // written back.
    EXPECT_EQ(Fecha(q.Campo("FECHA_ALTA")), QDate(2024, 1, 10));
    EXPECT_TRUE(q.Campo("FECHA_BAJA").IsNull());
    EXPECT_EQ(Texto(q.Campo("MOTIVO_BAJA")).toStdString(), c.motivo);
    EXPECT_EQ(Texto(q.Campo("ACCION")).trimmed().toStdString(), "");
    // Read with the next check: there is one issue row more than before the hand-over, and it
    // points to the line's present code. Without relinking, a line put back under a new code would
    // have none.
    EXPECT_EQ(Contar("SalidaRep"), antes + 1);
    EXPECT_EQ(SalidasLinea(Entero(q.Campo("CODIGO"))), 1);
    EXPECT_DOUBLE_EQ(Stock(x_), stock);
    // Nothing is staged any more: a later Accept issues nothing again.
    TEdicionDocumento despues(ctx(), Dotacion(), vehiculo_, false);
    // A leftover letter or journal row would make this Accept take another 3 from X.
    despues.Aceptar();
    EXPECT_DOUBLE_EQ(Stock(x_), stock);
    EXPECT_EQ(Contar("SalidaRep"), antes + 1);
    // Removes the line so that the next case again finds a single "LLAVE". Its issue row stays,
    // which is why antes is counted anew in each round.
    Borrar("Dotacion", Entero(q.Campo("CODIGO")));
  }
  EXPECT_EQ(Contar("AuxDotacion", "", TBase::Local), 0);
}

TEST_F(DotacionDocumentoTest, AnAcceptedRenewalIssuesTheNewToolsOnce) {
  const int linea = Entregada(3);
  EXPECT_DOUBLE_EQ(Stock(x_), 7);
  {
    TEdicionDocumento ed(ctx(), Dotacion(), vehiculo_, false);
    Renovar(ed, linea);
    ed.Aceptar();
  }
  // The renewal hands over another 3, so 7 - 3 = 4, while the line still has a single issue row.
  EXPECT_DOUBLE_EQ(Stock(x_), 4);
  EXPECT_EQ(SalidasLinea(linea), 1);
  EXPECT_EQ(Textos("Dotacion", "ACCION", "Where Codigo = " + std::to_string(linea)), std::vector<std::string>{""});
  EXPECT_TRUE(EsNulo("Dotacion", linea, "FECHA_BAJA"));
  TEdicionDocumento despues(ctx(), Dotacion(), vehiculo_, false);
  // An editor opened afterwards finds nothing staged, so the renewal is not issued a second time.
  despues.Aceptar();
  EXPECT_DOUBLE_EQ(Stock(x_), 4);
}

TEST_F(DotacionDocumentoTest, TwoWorkstationsExpectingOneNewDocumentCodeKeepEachOthersLinesStaged) {
  // Both add a vehicle and expect the same code for it; each stages a line.
  const int nuevo = vehiculo_ + 1;
  TEdicionDocumento uno(ctx(), Dotacion(), nuevo, true);
  TEdicionDocumento dos(ctx2(), Dotacion(), nuevo, true);
  auto anadir = [&](TEdicionDocumento& ed, const char* herramienta) {
    // No article and no DESCONT_ALMA: this test is about staged flags, so stock is left out of it.
    const int linea = Insertar("Dotacion", {{"MATRICULA", nuevo}, {"S_HERRAMIENTA", herramienta}, {"CANTIDAD", 1.0},
                                            {"ACCION", "A"}, {"MODIFICADO", true}});
    ed.AnotarLinea(Herramientas(), linea, TAccionLinea::Anadir, true);
    return linea;
  };
  const int l1 = anadir(uno, "GATO");
  const int l2 = anadir(dos, "LLAVE");
  // Both lines have the same MATRICULA, yet the first editor lists just its own. What belongs to
  // an editor follows from what it journalled, not from the document code alone.
  ASSERT_EQ(uno.LineasAnotadas().size(), 1u);
  EXPECT_EQ(uno.LineasAnotadas()[0].linea, l1);
  EXPECT_EQ(uno.LineasAnotadas()[0].accion, 'A');
  // Clearing flags by MATRICULA would wipe those of l2 as well and turn the other workstation's
  // pending line into an accepted one.
  uno.Aceptar();
  EXPECT_EQ(Textos("Dotacion", "ACCION", "Where Codigo = " + std::to_string(l1)), std::vector<std::string>{""});
  // The other workstation's line is still its staged addition ...
  EXPECT_EQ(Textos("Dotacion", "ACCION", "Where Codigo = " + std::to_string(l2)), std::vector<std::string>{"A"});
  EXPECT_TRUE(Valor("Dotacion", l2, "MODIFICADO").Boolean());
  // ... which its Cancel removes, leaving the accepted one alone.
  dos.Cancelar();
  EXPECT_EQ(Contar("Dotacion", "Where Codigo = " + std::to_string(l2)), 0);
  EXPECT_EQ(Contar("Dotacion", "Where Codigo = " + std::to_string(l1)), 1);
}

TEST(DocumentosLineas, EveryDeclaredTableAndFieldExists) {
  for (const TTipoDocumento& tipo : TiposDocumento()) {
    SCOPED_TRACE(tipo.nombre);
    for (const TTablaLineas& tabla : tipo.lineas) {
      const schema::TTableDef* detalle = schema::FindTable(schema::TDatabaseKind::Main, tabla.detalle);
      const schema::TTableDef* diario = schema::FindTable(schema::TDatabaseKind::Local, tabla.diario);
      // These two are ASSERTs because the pointers are used below; a missing table ends the whole
      // test, while a missing field is reported and the loop goes on.
      ASSERT_NE(detalle, nullptr) << tabla.detalle;
      ASSERT_NE(diario, nullptr) << tabla.diario;
      std::vector<std::string> campos = {tipo.clave, "ACCION"};
      if (tabla.modificado) campos.push_back("MODIFICADO");
      // Parts tables need more: the warehouse flag, current and old quantity and article, and the
      // field that ties an issue row to its line.
      if (tabla.piezas) {
        for (const char* c : {"DESCONT_ALMA", "CANTIDAD", "COD_ARTICULO_OLD", "CANTIDAD_OLD"}) campos.push_back(c);
        campos.push_back(tipo.campo_articulo);
        campos.push_back(tipo.clave_salida_linea);
      }
      for (const std::string& campo : campos) EXPECT_NE(detalle->FindField(campo), nullptr) << tabla.detalle << "." << campo;
      for (const char* campo : {"ACCION", "CODIGO"}) EXPECT_NE(diario->FindField(campo), nullptr) << tabla.diario;
      // A renewal field has to exist in the line table and in its journal alike, or the value
      // could not be carried from one to the other.
      for (const std::string& campo : tabla.campos_renovacion) {
        EXPECT_NE(detalle->FindField(campo), nullptr) << tabla.detalle << "." << campo;
        EXPECT_NE(diario->FindField(campo), nullptr) << tabla.diario << "." << campo;
      }
      if (tabla.piezas) {
        const schema::TTableDef* salida = schema::FindTable(schema::TDatabaseKind::Main, "SalidaRep");
        EXPECT_NE(salida->FindField(tipo.clave_salida), nullptr) << tipo.clave_salida;
        // Each pair names a field of the issue row and then the line field it is taken from, so
        // the two are looked up in different tables.
        for (const auto& [campo, de] : tipo.campos_salida) {
          EXPECT_NE(salida->FindField(campo), nullptr) << campo;
          EXPECT_NE(detalle->FindField(de), nullptr) << de;
        }
      }
    }
  }
}

}  // namespace
}  // namespace calc::testing

namespace calc::testing {
namespace {

TEST(ComprobarCantidadPieza, AddingAndEditingAWarehouseLine) {
  struct Caso {
    int modo;
    double cantidad, old, disponible, existencias;
    const char* mensaje;
  };
  // In mode 1 the limit is what is available, not what is in stock: 6 fails against 5 although 10
  // are there. In mode 2 the line's old quantity counts as free again: with 5 in stock and an old
  // 4, 9 passes and 10 does not. Lowering 4 to 1 passes even with no stock.
  const std::vector<Caso> casos = {
      {1, 5, 0, 5, 5, ""},
      {1, 6, 0, 5, 10, "La Cantidad es mayor que las existencias"},
      {1, 0, 0, 5, 5, "La Cantidad debe ser mayor de 0"},
      {2, 9, 4, 0, 5, ""},
      {2, 10, 4, 0, 5, "La Cantidad es mayor que las existencias"},
      {2, 1, 4, 0, 0, ""},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(ComprobarCantidadPieza(c.modo, c.cantidad, c.old, c.disponible, c.existencias).toStdString(), c.mensaje)
        << c.modo << " " << c.cantidad;
  }
}

class RuedasDiarioTest : public CalcTest {};

TEST_F(RuedasDiarioTest, TyreRecordJournalsTheSubstitution) {
  const TTablaLineas ruedas{"Ruedas", "AuxRuedas", false, false};
  struct Caso {
    int km;
    double horas;
    bool con_km, con_horas;
  };
  int n = 0;
  // The vehicle has a kilometre reading, an hour reading or neither. A reading of 0 counts as
  // absent and leaves its field in the journal empty.
  for (const Caso& c : std::vector<Caso>{{80000, 0, true, false}, {0, 1200, false, true}, {0, 0, false, false}}) {
    SCOPED_TRACE(++n);
    const int v = Insertar("Matriculas", {{"MATRICULA", "V" + std::to_string(n)}, {"KILOMETROS", c.km},
                                          {"TOTAL_HORAS", c.horas}});
    // The tyre record has kilometres and hours in all three cases, so the empty fields checked
    // below depend on the vehicle's readings, not on these.
    const int r = Insertar("Ruedas", {{"MATRICULA", v}, {"FECHA", Dia(2026, 3, 1)}, {"KILOMETROS", 79000},
                                      {"HORAS", 1150.5}});
    TEdicionDocumento ed(ctx(), TipoDocumento("Ruedas"), r, false);
    ed.AnotarLinea(ruedas, r, TAccionLinea::Modificar);
    TConsulta q(ctx(), TBase::Local, {"Select * Into Memory DbR from AuxRuedas Where Cod_Rueda = " + std::to_string(r)});
    q.Abrir();
    ASSERT_EQ(q.q().RecordCount(), 1);
    // The substitution date comes from the record's own FECHA.
    EXPECT_EQ(Fecha(q.Campo("FECHA_SUSTI")), QDate(2026, 3, 1));
    EXPECT_EQ(q.Campo("KM_SUSTI").IsNull(), !c.con_km);
    EXPECT_EQ(q.Campo("HORAS_SUSTI").IsNull(), !c.con_horas);
    if (c.con_horas) {
      // The 1150.5 hours of the record arrive in the journal as the whole number 1150.
      EXPECT_DOUBLE_EQ(Numero(q.Campo("HORAS")), 1150);
    }
  }
}

}  // namespace
}  // namespace calc::testing
