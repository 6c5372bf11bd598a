#include "platform/grid/header_titles.h"

#include <QFont>
#include <QFontMetrics>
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

int TitleWidth(const QTableView& grid, int column) {
  const QAbstractItemModel* m = grid.model();
  if (m == nullptr) return 0;
  const QString title = m->headerData(column, Qt::Horizontal).toString();
  const QVariant font = m->headerData(column, Qt::Horizontal, Qt::FontRole);
  if (!font.canConvert<QFont>()) return TitleWidth(grid, title);
  return QFontMetrics(font.value<QFont>()).horizontalAdvance(title) + kMargenTitulo;
}

void WidenToTitles(QTableView& grid) {
  if (grid.model() == nullptr) return;
  for (int c = 0; c < grid.model()->columnCount(); ++c) {
    const int needed = TitleWidth(grid, c);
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
  WidenToTitles(grid);
}

}  // namespace platform::grid
