#include "platform/grid/header_titles.h"

#include <QFont>
#include <QHeaderView>
#include <QString>
#include <QTableView>

namespace platform::grid {

namespace {
constexpr int kMargenTitulo = 16;  // the header's padding and sort arrow
}

int TitleWidth(const QTableView& grid, const QString& title) {
  return grid.horizontalHeader()->fontMetrics().horizontalAdvance(title) + kMargenTitulo;
}

void WidenToTitles(QTableView& grid) {
  if (grid.model() == nullptr) return;
  for (int c = 0; c < grid.model()->columnCount(); ++c) {
    const int needed = TitleWidth(grid, grid.model()->headerData(c, Qt::Horizontal).toString());
    if (grid.columnWidth(c) < needed) grid.setColumnWidth(c, needed);
  }
}

void BoldTitlesBut(QTableView& grid, int normal) {
  QAbstractItemModel* m = grid.model();
  if (m == nullptr) return;
  for (int c = 0; c < m->columnCount(); ++c) {
    QFont f = grid.horizontalHeader()->font();
    f.setBold(c != normal);
    m->setHeaderData(c, Qt::Horizontal, f, Qt::FontRole);
  }
}

}  // namespace platform::grid
