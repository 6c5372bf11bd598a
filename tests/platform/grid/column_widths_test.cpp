#include "platform/grid/column_widths.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void Asentar() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// A grid filled by the program (not over a dataset) keeps its columns wide
// to its rows too, whatever width the program gave them.
TEST(ColumnWidths, AFilledGridGrowsToItsRowsTextsAfterTheProgramSetItsWidths) {
  QTableWidget grid(0, 2);
  grid.setHorizontalHeaderLabels({"Fecha", "Taller"});
  platform::grid::KeepColumnsWideToRows(grid);
  grid.resize(600, 300);
  grid.show();
  grid.setColumnWidth(1, 60);  // as a window's saved layout would
  const QString taller = QStringLiteral("FRENOS Y NEUMÁTICOS DEL NORTE");
  grid.insertRow(0);
  grid.setItem(0, 0, new QTableWidgetItem("16/05/2026"));
  grid.setItem(0, 1, new QTableWidgetItem(taller));
  Asentar();
  const int necesario = grid.fontMetrics().horizontalAdvance(taller) + platform::grid::CellTextMargin(grid);
  EXPECT_GE(grid.columnWidth(1), necesario);
  grid.setColumnWidth(1, 50);  // set again by the program: widened again
  Asentar();
  EXPECT_GE(grid.columnWidth(1), necesario);
  const int fecha = grid.columnWidth(0);
  grid.setItem(0, 0, new QTableWidgetItem("1"));
  Asentar();
  EXPECT_EQ(grid.columnWidth(0), fecha) << "never narrowed";
}

}  // namespace
