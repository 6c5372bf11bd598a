// A grid's layout wired to its TDBGrid: a user's move is saved only with
// the modify right (else the no-rights warning), and closing stores widths
// and visibility but keeps the saved order.
#include <gtest/gtest.h>

#include <QHeaderView>

#include "app/lists/forms/disposicion_rejilla.h"
#include "app/shell/estado_programa.h"
#include "common/mensajes.h"
#include "engine/sql/datasets/memory_dataset.h"
#include "platform/grid/db_grid.h"
#include "tests/app/lists/listas_test_support.h"

namespace app::lists {
namespace {

using platform::grid::TDBGrid;
using platform::grid::TGridColumn;

// Runs the saving and restoring of grid layouts against the ConfigGrid table of the shared local
// database. A test changes one grid, lets TDisposicionRejilla or TDisenoGrids store it, then
// prepares a second grid with the same columns and lays the stored rows on it. Whatever differs
// there from the values in Preparar must have come from the table. SetUp empties ConfigGrid first,
// because rows of earlier tests would otherwise be applied.
class DisposicionRejillaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db.VaciarLocal({"ConfigGrid"});
    ds.FieldDefs().Add("CODIGO", engine::TFieldType::ftInteger);
    ds.FieldDefs().Add("MARCA", engine::TFieldType::ftString, 20);
    ds.FieldDefs().Add("MODELO", engine::TFieldType::ftString, 20);
    ds.Open();
    source.SetDataSet(&ds);
    estado.sUsuario = "ana";
  }
  void TearDown() override { ds.Close(); }
  void Preparar(TDBGrid& grid) {
    grid.SetDataSource(&source);
    grid.SetColumns({TGridColumn{"CODIGO", "Codigo", 40}, TGridColumn{"MARCA", "Marca", 60},
                     TGridColumn{"MODELO", "Modelo", 70}});
  }
  // A drag by the user ends with the header's move.
  static void Arrastrar(TDBGrid& grid, int desde, int hasta) {
    grid.MoveColumn(grid.ColumnAt(desde), hasta);
    // Emitted after the move, so ColumnAt(hasta) already gives the dragged column: for a drag from
    // 2 to 0 on a fresh grid the signal carries column 2, old position 2 and new position 0.
    emit grid.horizontalHeader()->sectionMoved(grid.ColumnAt(hasta), desde, hasta);
  }

  testing::TBasesDePrueba& db = testing::TBasesDePrueba::Compartidas();
  engine::TMemoryDataSet ds;
  engine::TDataSource source;
  shell::TEstadoPrograma estado;
};

TEST_F(DisposicionRejillaTest, AMoveIsSavedWithTheRightAndWarnedWithout) {
  TDBGrid grid;
  Preparar(grid);
  TDisposicionRejilla disposicion(grid, "GridMarcas", TConfigGrid(db.Local()), estado, true);
  common::TRespuestasSimuladas respuestas;
  Arrastrar(grid, 2, 0);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].titulo, QString::fromUtf8("Atención"));
  EXPECT_TRUE(respuestas.Mostrados()[0].texto.contains("ana"));
  EXPECT_TRUE(testing::TBasesDePrueba::Columna(db.Local(), "Select Nom_Col From ConfigGrid").isEmpty());

  // The right is granted after disposicion was built, so the next drag also shows that the state
  // is consulted at the time of the move and not captured at construction.
  estado.Derechos.fModificar = true;
  Arrastrar(grid, 1, 0);
  // Still the one warning from the first drag.
  EXPECT_EQ(respuestas.Mostrados().size(), 1u);
  TDBGrid otra;
  Preparar(otra);
  TDisposicionRejilla segunda(otra, "GridMarcas", TConfigGrid(db.Local()), estado);
  ASSERT_TRUE(segunda.Aplicar());
  EXPECT_EQ(otra.ColumnOrder(), grid.ColumnOrder());
}

TEST_F(DisposicionRejillaTest, TheShellsCloseStepStoresWidthsAndVisibilityNotTheOrder) {
  TDBGrid grid;
  Preparar(grid);
  TDisenoGrids diseno{TConfigGrid(db.Local())};
  diseno.CerrarGrid({"GridMarcas", &grid});  // first rows, design order
  // This puts the grid in the order 2, 0, 1. The second close must not store it, so the fresh grid
  // below is expected in the order 0, 1, 2.
  grid.MoveColumn(2, 0);
  grid.setColumnWidth(1, 99);
  grid.setColumnHidden(0, true);
  diseno.CerrarGrid({"GridMarcas", &grid});
  diseno.CerrarGrid({"GridNinguna", nullptr});
  TDBGrid otra;
  Preparar(otra);
  TDisposicionRejilla disposicion(otra, "GridMarcas", TConfigGrid(db.Local()), estado);
  ASSERT_TRUE(disposicion.Aplicar());
  EXPECT_EQ(otra.ColumnOrder(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(otra.columnWidth(1), 99);
  EXPECT_TRUE(otra.isColumnHidden(0));
}

TEST_F(DisposicionRejillaTest, TheShellsOpenStepLaysTheSavedLayoutOnItsOwnGrid) {
  TDBGrid grid;
  Preparar(grid);
  TDisenoGrids diseno{TConfigGrid(db.Local())};
  diseno.CerrarGrid({"GridMarcas", &grid});
  grid.setColumnWidth(2, 77);
  grid.setColumnHidden(1, true);
  diseno.CerrarGrid({"GridMarcas", &grid});
  TDBGrid otra;
  Preparar(otra);
  // Guards the check below: the column starts visible, so finding it hidden later can be due only
  // to AbrirGrid.
  ASSERT_FALSE(otra.isColumnHidden(1));
  diseno.AbrirGrid({"GridMarcas", &otra});
  EXPECT_EQ(otra.columnWidth(2), 77);
  EXPECT_TRUE(otra.isColumnHidden(1));
  diseno.AbrirGrid({"GridNinguna", nullptr});  // nothing to lay out, no fault
}

}  // namespace
}  // namespace app::lists
