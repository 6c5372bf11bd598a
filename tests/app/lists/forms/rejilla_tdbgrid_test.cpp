// The layout routines on a real TDBGrid: a layout saved from one grid is
// laid out again on a fresh one, hidden columns keep their width.
#include <gtest/gtest.h>

#include <QHeaderView>

#include "app/lists/config_grid.h"
#include "app/lists/forms/rejilla_tdbgrid.h"
#include "engine/sql/datasets/memory_dataset.h"
#include "platform/grid/db_grid.h"
#include "tests/app/lists/listas_test_support.h"

namespace app::lists {
namespace {

using platform::grid::TDBGrid;
using platform::grid::TGridColumn;

// Carries a layout from one TDBGrid to another through TRejillaTDBGrid and the ConfigGrid table.
// The adapter is addressed by display position, while the grid's own width and visibility calls
// take the column's fixed index, so the two numberings part as soon as a column moves. The saved
// layout is keyed by the grid name, which both adapters must share.
class RejillaTDBGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ds.FieldDefs().Add("CODIGO", engine::TFieldType::ftInteger);
    ds.FieldDefs().Add("MATRICULA", engine::TFieldType::ftString, 10);
    ds.FieldDefs().Add("MARCA", engine::TFieldType::ftString, 20);
    ds.Open();
    source.SetDataSet(&ds);
  }
  void TearDown() override { ds.Close(); }
  void Preparar(TDBGrid& grid) {
    grid.SetDataSource(&source);
    grid.SetColumns({TGridColumn{"CODIGO", QString::fromUtf8("Código"), 50},
                     TGridColumn{"MATRICULA", QString::fromUtf8("Matrícula"), 90}, TGridColumn{"MARCA", "Marca", 70}});
  }

  engine::TMemoryDataSet ds;
  engine::TDataSource source;
};

TEST_F(RejillaTDBGridTest, ALayoutSavedFromOneGridIsAppliedToAnother) {
  testing::TBasesDePrueba& db = testing::TBasesDePrueba::Compartidas();
  db.VaciarLocal({"ConfigGrid"});
  TConfigGrid config(db.Local());
  TDBGrid uno;
  Preparar(uno);
  TRejillaTDBGrid rejilla(uno, "GridVehi");
  EXPECT_EQ(rejilla.Titulo(1), QString::fromUtf8("Matrícula"));
  uno.MoveColumn(2, 0);
  // Index 1 is MATRICULA wherever it is displayed; after the move above it stands at position 2.
  uno.setColumnWidth(1, 123);
  uno.setColumnHidden(0, true);
  // The order is now 2, 0, 1, so position 1 is column 0, the hidden CODIGO. Qt reports 0 as the
  // width of a hidden column, so the adapter has to obtain the 50 another way.
  EXPECT_EQ(rejilla.Ancho(1), 50) << "a hidden column reports its width";
  EXPECT_TRUE(uno.isColumnHidden(0)) << "and stays hidden";
  ASSERT_TRUE(config.ColumnaMovida(rejilla, true));

  TDBGrid dos;
  Preparar(dos);
  TRejillaTDBGrid otra(dos, "GridVehi");
  ASSERT_TRUE(config.AplicarConfigGrid(otra));
  EXPECT_EQ(dos.ColumnOrder(), (std::vector<int>{2, 0, 1}));
  EXPECT_TRUE(dos.isColumnHidden(0));
  EXPECT_EQ(dos.columnWidth(1), 123);
}

}  // namespace
}  // namespace app::lists
