// Column titles shown whole: a column narrower than its title grows to it.
#pragma once

class QString;
class QTableView;

namespace platform::grid {

// Widens each column of `grid` whose title its width clips; wider columns
// keep their width.
void WidenToTitles(QTableView& grid);

// The width a column needs to show `title` whole in `grid`'s header; bold
// where the header highlights the selection's sections, as it then draws
// the titles of a selected row.
int TitleWidth(const QTableView& grid, const QString& title);
// The width column `column` needs to show its title whole, in the title's
// own font where it has one (a bold title is wider), bold as above.
int TitleWidth(const QTableView& grid, int column);

// After a title click that orders the grid: every title bold but the one
// of column `normal`, the order in force (-1: every title bold); a column
// its bold title would clip grows to it.
void BoldTitlesBut(QTableView& grid, int normal);

}  // namespace platform::grid
