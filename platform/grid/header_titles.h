// Column titles shown whole: a column narrower than its title grows to it.
#pragma once

class QTableView;

namespace platform::grid {

// Widens each column of `grid` whose title its width clips; wider columns
// keep their width.
void WidenToTitles(QTableView& grid);

// The width a column needs to show `title` whole in `grid`'s header.
int TitleWidth(const QTableView& grid, const QString& title);

// After a title click that orders the grid: every title bold but the one
// of column `normal`, the order in force (-1: every title bold).
void BoldTitlesBut(QTableView& grid, int normal);

}  // namespace platform::grid
