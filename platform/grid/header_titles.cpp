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

namespace {

// The width of `title` in `font`, drawn bold where the header highlights
// the sections of the selection (a selected row makes every title bold).
int Measured(const QTableView& grid, QFont font, const QString& title) {
  if (grid.horizontalHeader()->highlightSections()) font.setBold(true);
  return QFontMetrics(font).horizontalAdvance(title) + kMargenTitulo;
}

}  // namespace

int TitleWidth(const QTableView& grid, const QString& title) {
  return Measured(grid, grid.horizontalHeader()->font(), title);
}

int TitleWidth(const QTableView& grid, int column) {
  const QAbstractItemModel* m = grid.model();
  if (m == nullptr) return 0;
  const QString title = m->headerData(column, Qt::Horizontal).toString();
  const QVariant font = m->headerData(column, Qt::Horizontal, Qt::FontRole);
  return Measured(grid, font.canConvert<QFont>() ? font.value<QFont>() : grid.horizontalHeader()->font(), title);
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
