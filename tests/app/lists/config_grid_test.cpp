// Saved grid column layouts on a fake grid and the local ConfigGrid table.
#include <gtest/gtest.h>

#include "app/lists/config_grid.h"
#include "tests/app/lists/listas_test_support.h"

namespace app::lists {
namespace {

using testing::TRejillaFalsa;

// Checks how a grid's column layout is saved in the local ConfigGrid table and applied to a newly
// built grid. ColumnaMovida writes the whole layout when the user has the right, GuardarAlCerrar
// updates only widths and visibility, and AplicarConfigGrid either applies a complete, matching
// layout or leaves the grid alone. The order of the rows gives the place on screen and Pos_Col
// names the column by its design position. The tests change the table directly to produce layouts
// a grid would not save.
class ConfigGridTest : public ::testing::Test {
 protected:
  // The databases are shared between tests, so rows saved by an earlier one would otherwise count
  // as this grid's layout.
  void SetUp() override { db.VaciarLocal({"ConfigGrid"}); }
  static TRejillaFalsa Rejilla() {
    return TRejillaFalsa("GridVehi", {{"Empresa", 80}, {QString::fromUtf8("Matrícula"), 90}, {"Marca", 70},
                                      {"Modelo", 60}});
  }
  // Gives one column of the grid's rows in Codigo order, the order in which they were entered.
  QStringList Filas(const QString& columna, const QString& rejilla = "GridVehi") const {
    return testing::TBasesDePrueba::Columna(
        db.Local(), "Select " + columna + ", Codigo From ConfigGrid Where Nom_Grid = '" + rejilla + "' Order By Codigo");
  }

  // Must stay declared before config, which is initialised from it.
  testing::TBasesDePrueba& db = testing::TBasesDePrueba::Compartidas();
  TConfigGrid config{db.Local()};
};

TEST_F(ConfigGridTest, NeverSavedShowsTheDesignLayoutAndAMoveIsSavedWithTheRight) {
  TRejillaFalsa grid = Rejilla();
  EXPECT_FALSE(config.AplicarConfigGrid(grid));
  EXPECT_EQ(grid.Titulos(), (QStringList{"Empresa", QString::fromUtf8("Matrícula"), "Marca", "Modelo"}));
  // Takes Modelo from the last place to the first, so the saved order becomes Modelo, Empresa,
  // Matrícula, Marca.
  grid.Mover(3, 0);
  grid.Columna("Marca").ancho = 111;
  EXPECT_TRUE(config.ColumnaMovida(grid, true));
  // Applied to a grid with the design layout, so that what it shows can only come from the table.
  TRejillaFalsa otra = Rejilla();
  EXPECT_TRUE(config.AplicarConfigGrid(otra));
  EXPECT_EQ(otra.Titulos(), (QStringList{"Modelo", "Empresa", QString::fromUtf8("Matrícula"), "Marca"}));
  EXPECT_EQ(otra.Columna("Marca").ancho, 111);
}

TEST_F(ConfigGridTest, AMoveWithoutTheRightIsNotSavedAndClosingSavesWidthsAndVisibilityButNotTheOrder) {
  TRejillaFalsa grid = Rejilla();
  ASSERT_TRUE(config.ColumnaMovida(grid, true));  // the design layout saved
  // Modelo is now shown first but its row is still the fourth. Saving on closing must match
  // columns to rows by identity, or the 99 would go to Empresa.
  grid.Mover(3, 0);
  EXPECT_FALSE(config.ColumnaMovida(grid, false));
  grid.Columna("Empresa").visible = false;
  grid.Columna("Modelo").ancho = 99;
  config.GuardarAlCerrar(grid);
  EXPECT_EQ(Filas("Nom_Col"), (QStringList{"Empresa", QString::fromUtf8("Matrícula"), "Marca", "Modelo"}));
  TRejillaFalsa otra = Rejilla();
  ASSERT_TRUE(config.AplicarConfigGrid(otra));
  EXPECT_EQ(otra.Titulos(), Rejilla().Titulos()) << "the order was not saved";
  EXPECT_EQ(otra.Columna("Modelo").ancho, 99);
  EXPECT_FALSE(otra.Columna("Empresa").visible);
}

TEST_F(ConfigGridTest, HiddenWidthsAllHiddenZeroWidthAndIncompleteLayouts) {
  TRejillaFalsa grid = Rejilla();
  grid.Columna("Marca").visible = false;
  grid.Columna("Marca").ancho = -1;
  config.ColumnaMovida(grid, true);
  EXPECT_EQ(Filas("W_Col"), (QStringList{"80", "90", "100", "60"})) << "an unknown hidden width is saved as 100";

  // Every column saved hidden, with one width 0: reordered and resized, none hidden.
  db.Local("Update ConfigGrid Set Visible_Col = False");
  // Empresa's is the first row and Modelo's the last. Widths belong to the row's place, so this 0
  // and the 55 below stay at the two ends when the identities are swapped.
  db.Local("Update ConfigGrid Set W_Col = 0 Where Nom_Col = 'Empresa'");
  db.Local("Update ConfigGrid Set W_Col = 55 Where Nom_Col = 'Modelo'");
  db.Local("Update ConfigGrid Set Pos_Col = 9");  // make room to swap identities
  // Together with the three updates below this makes the first row name design column 3, Modelo,
  // and the last row name column 0, Empresa. The middle rows keep their own columns.
  db.Local("Update ConfigGrid Set Pos_Col = 3 Where Nom_Col = 'Empresa'");
  db.Local(QString::fromUtf8("Update ConfigGrid Set Pos_Col = 1 Where Nom_Col = 'Matrícula'"));
  db.Local("Update ConfigGrid Set Pos_Col = 2 Where Nom_Col = 'Marca'");
  db.Local("Update ConfigGrid Set Pos_Col = 0 Where Nom_Col = 'Modelo'");
  TRejillaFalsa otra = Rejilla();
  ASSERT_TRUE(config.AplicarConfigGrid(otra));
  EXPECT_EQ(otra.Titulos(), (QStringList{"Modelo", QString::fromUtf8("Matrícula"), "Marca", "Empresa"}));
  EXPECT_TRUE(otra.Columna("Empresa").visible && otra.Columna("Marca").visible) << "none hidden";
  // Widths go by position: the first row's width 0 leaves the column now
  // shown first as it was; the last row's 55 goes to the column now last.
  EXPECT_EQ(otra.Columna("Modelo").ancho, 60);
  EXPECT_EQ(otra.Columna("Empresa").ancho, 55);
  // The third row still names Marca and still holds the 100 saved for its unknown width.
  EXPECT_EQ(otra.Columna("Marca").ancho, 100);

  // One row more, or one fewer: nothing applied at all.
  for (const char* cambio : {"Insert Into ConfigGrid (Nom_Grid, Pos_Col, Visible_Col, W_Col, Nom_Col) "
                             "Values ('GridVehi', 4, False, 5, 'Vieja')",
                             "Delete from ConfigGrid Where Nom_Col = 'Vieja' or Nom_Col = 'Modelo'"}) {
    // The changes add up: the first leaves five rows for four columns, the second removes the
    // extra row and Modelo's and leaves three.
    db.Local(cambio);
    TRejillaFalsa intacta = Rejilla();
    EXPECT_FALSE(config.AplicarConfigGrid(intacta)) << cambio;
    EXPECT_EQ(intacta.Titulos(), Rejilla().Titulos());
    EXPECT_EQ(intacta.Columna("Marca").ancho, 70);
  }
}

TEST_F(ConfigGridTest, IdentitiesThatDoNotMatchTheColumnsAreNotApplied) {
  TRejillaFalsa grid = Rejilla();
  config.ColumnaMovida(grid, true);
  // The number of rows still matches the columns, so a check of the count alone would let this
  // layout through.
  db.Local("Update ConfigGrid Set Pos_Col = 0");  // four rows naming one column
  // Gives the layout something visible to apply, so that a partial application would be noticed.
  db.Local("Update ConfigGrid Set Visible_Col = False Where Nom_Col = 'Marca'");
  TRejillaFalsa otra = Rejilla();
  EXPECT_FALSE(config.AplicarConfigGrid(otra));
  EXPECT_TRUE(otra.Columna("Marca").visible);
}

TEST_F(ConfigGridTest, CompletingAddsVisibleRowsOnlyForColumnsWithoutOneAndValidateDropsAStaleLayout) {
  TRejillaFalsa grid = Rejilla();
  db.Local("Insert Into ConfigGrid (Nom_Grid, Pos_Col, Visible_Col, W_Col, Nom_Col) "
           "Values ('GridVehi', 0, False, 10, 'Empresa')");
  grid.Columna("Marca").visible = false;
  // Three columns lack a row and get one. Empresa keeps its saved False although the grid shows
  // it.
  config.PrepararConfiguracion(grid);
  EXPECT_EQ(Filas("Nom_Col"), (QStringList{"Empresa", QString::fromUtf8("Matrícula"), "Marca", "Modelo"}));
  EXPECT_EQ(Filas("Visible_Col"), (QStringList{"False", "True", "True", "True"}))
      << "a hidden column gets a visible row; an existing row is left alone";
  // Four rows for four columns are a valid layout and stay.
  config.ValidarConfigGrid(grid);
  EXPECT_EQ(Filas("Nom_Col").size(), 4);
  TRejillaFalsa menos("GridVehi", {{"Empresa"}, {"Marca"}});
  // The grid now has two columns against four rows, so all of its rows are removed and not just
  // the two extra ones.
  config.ValidarConfigGrid(menos);
  EXPECT_TRUE(Filas("Nom_Col").isEmpty());
}

TEST_F(ConfigGridTest, TitlesWithQuotesAndAccentsAreStoredAsGiven) {
  TRejillaFalsa grid("GridHorasRepAcciVehi", {{"D'Angelo"}, {QString::fromUtf8("Nº Pedido")}});
  // The apostrophe would end a quoted SQL text early if the title were put in unescaped.
  config.ColumnaMovida(grid, true);
  EXPECT_EQ(Filas("Nom_Col", "GridHorasRepAcciVehi").size(), 2);
  EXPECT_TRUE(config.AplicarConfigGrid(grid));
}

}  // namespace
}  // namespace app::lists
