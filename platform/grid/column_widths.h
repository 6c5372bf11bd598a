// Columns as wide as what they show: a grid kept this way widens a column
// (never narrows it) to its title, in the title's own font, and to the texts
// of the rows a first screen shows, up to a limit past which a text is cut
// rather than the grid made huge. It does so
// whenever its rows, its font or a width the program set change, once the
// program is done (on the next turn of the event loop); a width the user
// dragged is left alone until the program gives the columns again.
#pragma once

class QTableView;

namespace platform::grid {

// The room a cell's text loses to the style's focus frame and padding.
int CellTextMargin(const QTableView& grid);

// Keeps `grid`'s columns wide to its rows from now on (once per grid).
void KeepColumnsWideToRows(QTableView& grid);

// Every grid the program shows from now on is kept so (the program's own
// call, once, after the application is made).
void KeepEveryGridWideToRows();

// The program gave the columns anew: widths the user dragged are no longer
// kept.
void ForgetDraggedWidths(QTableView& grid);

}  // namespace platform::grid
