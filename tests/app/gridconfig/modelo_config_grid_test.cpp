// The column chooser's model on a real local database: loading writes
// nothing, a click writes its own row, and requests without a page get
// their own grid's rows.
#include <gtest/gtest.h>

#include "app/gridconfig/modelo_config_grid.h"

#include <QSet>
#include "tests/app/lists/listas_test_support.h"

namespace app::gridconfig {
namespace {

// Every test starts from an emptied ConfigGrid, seeds rows with Fila, opens the model with a
// request from Peticion, clicks with Pulsar and compares the table through Volcado. The model and
// the helpers work on the same shared local database, so a test sees the model's writes by reading
// the table back. The emptying in SetUp matters because the database outlives a single test, and
// the expected dumps list the whole table.
class ModeloConfigGridTest : public ::testing::Test {
 protected:
  void SetUp() override { db.VaciarLocal({"ConfigGrid"}); }
  // Position 0 and width 50 are fixed fillers: the tests look at grid, column and visibility. The
  // column is the box's key, not its caption.
  void Fila(const QString& rejilla, const QString& columna, bool visible) {
    auto q = lists::NuevaConsulta(db.Local(), {"Insert Into ConfigGrid (Nom_Grid, Pos_Col, Visible_Col, W_Col, Nom_Col)",
                                               "Values (:G, 0, :V, 50, :C)"});
    q->ParamByName("G").SetAsString(lists::TextoMotor(rejilla));
    q->ParamByName("V").SetAsBoolean(visible);
    q->ParamByName("C").SetAsString(lists::TextoMotor(columna));
    q->ExecSQL();
  }
  // Every row as "grid|column|visible", in written order.
  QStringList Volcado() const {
    // Fila does not supply Codigo, so the table numbers the rows itself. Sorting by it gives the
    // order of the Fila calls, which lets tests index the dump, as in Volcado()[1] for the second
    // row seeded.
    auto q = lists::NuevaConsulta(db.Local(), {"Select * From ConfigGrid Order By Codigo"});
    q->Open();
    QStringList filas;
    for (q->First(); !q->Eof(); q->Next()) {
      filas << platform::binding::AnsiToQString(q->FieldByName("Nom_Grid").AsString()) + "|" +
                   platform::binding::AnsiToQString(q->FieldByName("Nom_Col").AsString()) + "|" +
                   (q->FieldByName("Visible_Col").AsBoolean() ? "1" : "0");
    }
    return filas;
  }
  // The module and screen numbers are narrowed to eight bits, so they must lie between 0 and 255;
  // 256 would arrive as 0.
  static TPeticionGrid Peticion(int modulo, const char* bandera, int equi = 0) {
    TPeticionGrid p;
    p.ModuloActual = static_cast<std::uint8_t>(modulo);
    p.Bandera = bandera;
    p.PantallaEquiActual = static_cast<std::uint8_t>(equi);
    return p;
  }

  lists::testing::TBasesDePrueba& db = lists::testing::TBasesDePrueba::Compartidas();
  // It must stay declared after db: members are initialised in declaration order, and this
  // initialiser uses db.
  TModeloConfigGrid modelo{db.Local()};
};

TEST_F(ModeloConfigGridTest, OpeningLoadsTheBoxesAndLeavesConfigGridUnchanged) {
  Fila("GridHorasManttoVehi", "Fecha", true);
  Fila("GridHorasManttoVehi", "% Dcto.", false);
  Fila("GridHorasManttoVehi", "Horas Trabajo", true);
  Fila("GridManttoVehi", "Fecha", false);  // another grid, same title
  // Taken after seeding and before Abrir, so any difference at the end comes from opening the
  // model.
  const QStringList antes = Volcado();
  ASSERT_TRUE(modelo.Abrir(Peticion(15, "fConfigGridHorasManttoVehi")));
  EXPECT_EQ(modelo.Hoja(), "TsHorasManttoVehi");
  EXPECT_TRUE(modelo.Casillas()[static_cast<std::size_t>(modelo.BuscarCasilla("Fecha"))].Marcada);
  EXPECT_FALSE(modelo.Casillas()[static_cast<std::size_t>(modelo.BuscarCasilla("% Dcto."))].Marcada);
  EXPECT_TRUE(modelo.Casillas()[static_cast<std::size_t>(modelo.BuscarCasilla("Horas Trabajo"))].Marcada);
  EXPECT_FALSE(modelo.Casillas()[static_cast<std::size_t>(modelo.BuscarCasilla("Operario"))].Marcada)
      << "no row: unticked";
  EXPECT_EQ(Volcado(), antes);
}

TEST_F(ModeloConfigGridTest, OpeningEveryPageOfTheTableLeavesEveryRowAsItWas) {
  // Every box of every page has its row, alternately shown and hidden, and
  // a few rows of grids no page serves.
  bool visible = true;
  // The flag is not reset between groups or pages, so the alternation runs on: a page with an odd
  // number of boxes makes the next one start with the opposite value.
  for (const TPaginaGrid& pagina : PaginasGrid())
    for (const TGrupoCasillas& grupo : pagina.Grupos)
      for (const TCasilla& casilla : grupo.Casillas) {
        Fila(grupo.Rejilla, casilla.Clave, visible);
        visible = !visible;
      }
  for (const TCasilla& casilla : BuscarPagina("TsEquiMantto")->Grupos[0].Casillas)
    Fila("GridHistoEqui", casilla.Clave, true);  // the archived-equipment lists
  Fila("GridRepExtMttoVehi", "Entrada", true);
  const QStringList antes = Volcado();
  // Several requests can open the same page. The set folds them together, so its size can be
  // compared with the number of pages.
  QSet<QString> mostradas;
  for (const TPeticionGrid& peticion : PeticionesDeLaTabla()) {
    ASSERT_TRUE(modelo.Abrir(peticion)) << peticion.Bandera.toStdString();
    mostradas.insert(modelo.Hoja());
    int marcadas = 0;
    // Marcada is a bool and adds 0 or 1, which makes the sum the number of ticked boxes.
    for (const auto& c : modelo.Casillas()) marcadas += c.Marcada;
    EXPECT_GT(marcadas, 0) << modelo.Hoja().toStdString() << " loads its rows";
  }
  EXPECT_EQ(Volcado(), antes);
  EXPECT_EQ(mostradas.size(), static_cast<qsizetype>(PaginasGrid().size())) << "every page is reached";
}

// The three rows are chosen to catch a wrong match: a second column in the same grid and the same
// column key in another grid. A write that matched on the column alone would also change
// GridHorasRepRuedas.
TEST_F(ModeloConfigGridTest, AClickWritesItsOwnRowByColumnKeyAndNothingElse) {
  Fila("GridHorasManttoVehi", "% Dcto.", true);
  Fila("GridHorasManttoVehi", "Descuento", true);
  Fila("GridHorasRepRuedas", "% Dcto.", true);
  ASSERT_TRUE(modelo.Abrir(Peticion(15, "fConfigGridHorasManttoVehi")));
  const int dcto = modelo.BuscarCasilla("% Dcto.");
  // A negative index would become a huge size_t in the cast below, so the test stops here instead
  // of reading out of bounds.
  ASSERT_GE(dcto, 0);
  EXPECT_EQ(modelo.Casillas()[static_cast<std::size_t>(dcto)].Titulo, "Tipo descuento");
  modelo.Pulsar(dcto, false);
  EXPECT_EQ(Volcado(), (QStringList{"GridHorasManttoVehi|% Dcto.|0", "GridHorasManttoVehi|Descuento|1",
                                    "GridHorasRepRuedas|% Dcto.|1"}));
  modelo.Pulsar(dcto, true);
  EXPECT_EQ(Volcado()[0], "GridHorasManttoVehi|% Dcto.|1");
  // A box without a row changes nothing.
  modelo.Pulsar(modelo.BuscarCasilla("Operario"), true);
  // Operario has no row in the table. The count staying at 3 shows that the click did not insert
  // one.
  EXPECT_EQ(Volcado().size(), 3);
}

TEST_F(ModeloConfigGridTest, BreakdownGroupNeverShowsAndTheOrdersPageEnablesOneGroup) {
  Fila("GridAverias", QString::fromUtf8("Kilómetros"), true);
  Fila("GridAverias", "Fecha Entrada", false);
  ASSERT_TRUE(modelo.Abrir(Peticion(16, "fConfigGridAverias")));
  for (const auto& c : modelo.Casillas())
    if (c.Titulo == QString::fromUtf8("Grupo Avería")) {
      EXPECT_FALSE(c.Visible);
    }
  // The lookup takes the column key, while the box carries the shorter caption checked below.
  const int entrada = modelo.BuscarCasilla("Fecha Entrada");
  ASSERT_GE(entrada, 0);
  EXPECT_EQ(modelo.Casillas()[static_cast<std::size_t>(entrada)].Titulo, "Entrada");
  modelo.Pulsar(entrada, true);
  EXPECT_EQ(Volcado()[1], "GridAverias|Fecha Entrada|1") << "the box serves the list's date column";

  // Both grids get a visible row with the same column key, so the key alone cannot tell them
  // apart. The request's flag has to decide which group reads its row and accepts clicks.
  Fila("GridPedidos", "Referencia", true);
  Fila("GridMatPed", "Referencia", true);
  ASSERT_TRUE(modelo.Abrir(Peticion(26, "fConfigGridMatPed")));
  ASSERT_EQ(modelo.Grupos().size(), 2u);
  EXPECT_FALSE(modelo.Grupos()[0].Habilitado);
  EXPECT_TRUE(modelo.Grupos()[1].Habilitado);
  int marcadas = 0;
  for (std::size_t i = 0; i < modelo.Casillas().size(); ++i) {
    if (modelo.Casillas()[i].Grupo == 0) {
      EXPECT_FALSE(modelo.Casillas()[i].Marcada) << "the orders' boxes stay unticked";
      EXPECT_FALSE(modelo.Pulsable(static_cast<int>(i)));
    }
    marcadas += modelo.Casillas()[i].Marcada;
  }
  // Two visible rows were seeded for this page, but the one in GridPedidos belongs to the disabled
  // group, which leaves the GridMatPed box as the single tick.
  EXPECT_EQ(marcadas, 1);
  // The key exists in both groups, and the lookup has to return the box of the enabled one for the
  // click to reach GridMatPed.
  modelo.Pulsar(modelo.BuscarCasilla("Referencia"), false);
  // mid(2) skips the two GridAverias rows seeded at the start of the test.
  EXPECT_EQ(Volcado().mid(2), (QStringList{"GridPedidos|Referencia|1", "GridMatPed|Referencia|0"}));
}

TEST_F(ModeloConfigGridTest, ARequestWithoutAPageGetsItsOwnGridsRowsOnly) {
  Fila("GridRepExtMttoVehi", "Entrada", true);
  Fila("GridRepExtMttoVehi", "Taller", false);
  Fila("GridEntradaRep", "Fecha", true);
  TPeticionGrid p = Peticion(15, "fConfigGridRepExtMttoVehi");
  // No page answers this flag, so the grid's name is what tells the model which rows to turn into
  // boxes.
  p.Rejilla = "GridRepExtMttoVehi";
  ASSERT_TRUE(modelo.Abrir(p));
  EXPECT_EQ(modelo.Hoja(), "");
  // The boxes come from the rows themselves: two of the three seeded rows carry this grid's name.
  // They keep the order in which they were written, so index 1 below is Taller.
  ASSERT_EQ(modelo.Casillas().size(), 2u);
  EXPECT_TRUE(modelo.Casillas()[0].Marcada);
  EXPECT_FALSE(modelo.Casillas()[1].Marcada);
  modelo.Pulsar(1, true);
  EXPECT_EQ(Volcado(), (QStringList{"GridRepExtMttoVehi|Entrada|1", "GridRepExtMttoVehi|Taller|1",
                                    "GridEntradaRep|Fecha|1"}));
  // Without a grid name or rows there is nothing to show.
  EXPECT_FALSE(modelo.Abrir(Peticion(16, "fConfigGridPersonal")));
  p.Rejilla = "GridSinFilas";
  EXPECT_FALSE(modelo.Abrir(p));
}

// GridHorasRepAcciVehi is exactly 20 characters long, the longest name the page data may use. If
// it were cut short on the way to the query, the row would be neither found nor updated.
TEST_F(ModeloConfigGridTest, TwentyCharacterGridNamesLoadAndWrite) {
  Fila("GridHorasRepAcciVehi", "Importe", false);
  ASSERT_TRUE(modelo.Abrir(Peticion(28, "fConfigGridHorasRepAcciVehi")));
  const int importe = modelo.BuscarCasilla("Importe");
  EXPECT_FALSE(modelo.Casillas()[static_cast<std::size_t>(importe)].Marcada);
  modelo.Pulsar(importe, true);
  EXPECT_EQ(Volcado(), QStringList{"GridHorasRepAcciVehi|Importe|1"});
}

}  // namespace
}  // namespace app::gridconfig
