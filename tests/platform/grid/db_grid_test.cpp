/*
 * Drives a TDBGrid in a shown window over a memory dataset and checks both directions: moves,
 * edits and re-reads of the dataset reach the grid, while clicks and keys in the grid move the
 * dataset. Open() comes first in each test, as it fills the dataset and links it to the grid
 * through the data source. The dataset counts its row reads, which lets tests check that the grid
 * reads what it shows and not the whole table. Grid rows count from zero and RecNo from one, so
 * row 5 is record 6.
 */
#include "platform/grid/db_grid.h"

#include "platform/grid/header_titles.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <cstdint>

#include "tests/platform/binding/binding_test_support.h"


namespace db_grid_test {
using namespace binding_test;
using platform::grid::TDBGrid;
using platform::grid::TGridColumn;

// A memory dataset that counts the rows read through the row reader and
// keeps the lowest row read.
class CountingDataSet : public engine::TMemoryDataSet {
 public:
  // Closes while this class is still whole: once its destructor has ended, virtual calls no longer
  // reach the override below.
  ~CountingDataSet() override { Close(); }
  int reads = 0;
  // -1 means no row read yet. A test sets it back to -1 to learn the lowest row read from that
  // moment on.
  std::int64_t lowest = -1;

 protected:
  // n counts from zero, like the grid's rows. The call is counted before the base class reads, so
  // a read that fails counts too.
  bool InternalReadRow(std::int64_t n, engine::TRecordBuffer& buffer) override {
    ++reads;
    if (lowest < 0 || n < lowest) lowest = n;
    return engine::TMemoryDataSet::InternalReadRow(n, buffer);
  }
};

class DBGridTest : public ::testing::Test {
 protected:
  // The fields are defined before opening and the rows added before the grid is linked, so the
  // grid meets a filled dataset. The tests rely on the first row being current afterwards.
  void Open(int rows) {
    DefineVehicles(ds);
    ds.Open();
    FillVehicles(ds, rows);
    source.SetDataSet(&ds);
    grid->SetDataSource(&source);
    grid->resize(500, 300);
    window.Show();
    Settle();
  }
  QString Cell(int row, int column) const { return grid->model()->index(row, column).data().toString(); }
  // The row is scrolled into view first: visualRect gives viewport coordinates, and a cell off the
  // screen could not take the click.
  void Click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    grid->scrollTo(grid->model()->index(row, 1));
    const QRect cell = grid->visualRect(grid->model()->index(row, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, cell.center());
  }

  // The order of these members matters. They are destroyed from last to first, so the window goes
  // before the data source and the dataset its grid reads; and the initialiser of grid needs
  // window to exist already.
  CountingDataSet ds;
  engine::TDataSource source;
  Window window;
  TDBGrid* grid = window.Add(new TDBGrid);
  RecordedErrors errors;
};

TEST_F(DBGridTest, CurrentRowFollowsTheDataSet) {
  Open(1000);
  EXPECT_EQ(grid->model()->rowCount(), 1000);
  EXPECT_EQ(grid->currentIndex().row(), 0);
  EXPECT_EQ(Cell(0, 1), "M0000");
  ds.Next();
  // Checked without a Settle(): the current row has to follow within the call to Next() itself.
  // The same holds for Locate below.
  EXPECT_EQ(grid->currentIndex().row(), 1);
  ds.Next();
  EXPECT_EQ(grid->currentIndex().row(), 2);
  EXPECT_EQ(Cell(grid->currentIndex().row(), 1), QString::fromStdString(ds.FieldByName("MATRICULA").AsString()));
  ds.Last();
  Settle();
  EXPECT_EQ(grid->currentIndex().row(), 999);
  EXPECT_TRUE(grid->viewport()->rect().intersects(grid->visualRect(grid->currentIndex())))
      << "the current row is scrolled into view";
  ds.Locate("MATRICULA", "M0500");
  EXPECT_EQ(grid->currentIndex().row(), 500);
}

TEST_F(DBGridTest, ClickingARowMovesTheDataSetAndFiresItsScrollEvent) {
  Open(50);
  int scrolls = 0;
  // Set after Open(), so the moves made while filling and linking are not counted.
  ds.AfterScroll = [&](engine::TDataSet&) { ++scrolls; };
  Click(5);
  EXPECT_EQ(ds.RecNo(), 6);
  EXPECT_EQ(ds.FieldByName("MATRICULA").AsString(), "M0005");
  // Exactly one: a grid that moved the dataset again while following its own click would fire the
  // event more than once.
  EXPECT_EQ(scrolls, 1);
  Key(grid, Qt::Key_Down);
  EXPECT_EQ(ds.RecNo(), 7);
  EXPECT_EQ(scrolls, 2);
}

TEST_F(DBGridTest, LargeDataSetScrollsWithoutReadingEveryRow) {
  Open(100000);  // shown and painted once
  EXPECT_GT(ds.reads, 0);
  ds.Last();
  // Paints the last rows at once, before the scroll events are counted, so that what follows comes
  // from the scroll bar alone.
  grid->viewport()->repaint();
  int scrolls = 0;
  ds.AfterScroll = [&](engine::TDataSet&) { ++scrolls; };
  grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum() / 2);
  grid->viewport()->repaint();
  Settle();
  EXPECT_EQ(scrolls, 0) << "scrolling and painting never move the dataset";
  EXPECT_EQ(ds.RecNo(), 100000);
  EXPECT_EQ(grid->currentIndex().row(), 99999);
  // reads runs from the start of the test, so the limit covers the first screen, the last one and
  // the middle one together, out of 100000 rows.
  EXPECT_LT(ds.reads, 500) << "only the rows shown are read";
  EXPECT_EQ(Cell(99999, 1), "M99999");
}

// A panel fitting a column to the rows on screen whenever the rows are read
// again (a reset of the grid's model) measures the rows the grid is going
// to show: over a server, rows it is leaving would cost a read of their own.
TEST_F(DBGridTest, ARereadShowsTheDataSetRowBeforeOthersMeasureTheRowsOnScreen) {
  Open(1000);
  ds.Last();
  Settle();
  // The grid must really stand near the end: only then would measuring the rows it is leaving give
  // a number over 900 instead of 0.
  ASSERT_GT(grid->rowAt(0), 900);
  // At most the rows a screen holds, as such a panel measures.
  grid->horizontalHeader()->setResizeContentsPrecision(10);
  // Both start at -1, which no row has, so the checks below also fail if the reset is never
  // signalled.
  std::int64_t measured_from = -1;
  int top = -1;
  // The values are taken inside the signal, since the grid has to be back at the first row by then
  // and not just once all has settled. Clearing lowest first leaves only the reads made by the
  // measuring.
  QObject::connect(grid->model(), &QAbstractItemModel::modelReset, grid, [&] {
    ds.lowest = -1;
    grid->resizeColumnToContents(1);
    measured_from = ds.lowest;
    top = grid->rowAt(0);
  });
  // Back to the first row while the controls are held: the grid hears of
  // it as one re-read of the rows.
  ds.DisableControls();
  ds.First();
  ds.EnableControls();
  EXPECT_EQ(top, 0);
  EXPECT_EQ(measured_from, 0) << "the rows read are those from the first, not the former ones";
  EXPECT_EQ(grid->currentIndex().row(), 0);
  EXPECT_EQ(grid->rowAt(0), 0);
}

TEST_F(DBGridTest, ColumnsByFieldNameWithTitleWidthVisibilityAndAlignment) {
  Open(5);
  ds.FieldByName("MARCA").SetDisplayLabel("Marca");
  // Each column tries another case: a field name in lower case with its own title and width, a
  // name alone, a right-aligned column, and a hidden one. Field names match whatever their case,
  // as the lookup of "km" shows too.
  grid->SetColumns({TGridColumn{"matricula", QStringLiteral("Matrícula"), 120},
                    TGridColumn{"MARCA"},
                    TGridColumn{"KM", "Km", 80, true, Qt::AlignRight},
                    TGridColumn{"CODIGO", "", -1, false}});
  auto* model = grid->model();
  EXPECT_EQ(model->columnCount(), 4);
  EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Matrícula"));
  EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Marca") << "the field's display label";
  EXPECT_EQ(grid->columnWidth(0), 120);
  EXPECT_TRUE(grid->isColumnHidden(3));
  EXPECT_FALSE(grid->isColumnHidden(2));
  EXPECT_EQ(Cell(1, 2), "200");
  // Tested as a bit, because the role's value may hold a vertical alignment as well.
  EXPECT_TRUE(model->index(1, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
  EXPECT_EQ(grid->ColumnOfField("km"), 2);
  grid->SetColumnVisible(3, true);
  grid->SetColumnTitle(3, QStringLiteral("Código"));
  EXPECT_FALSE(grid->isColumnHidden(3));
  EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Código"));
  grid->setColumnWidth(1, 77);  // dragged by the user
  ds.Edit();
  ds.FieldByName("KM").SetAsInteger(5);
  ds.Post();
  EXPECT_EQ(grid->columnWidth(1), 77) << "a post keeps the widths the user chose";
}

TEST_F(DBGridTest, ColumnsGrowToTheirRowsTextsAndBoldTitlesButKeepWhatTheUserDragged) {
  Open(5);
  // Both widths are too small for the texts on purpose. Widths given here are a start that the
  // rows may enlarge, unlike a width the user dragged.
  grid->SetColumns({TGridColumn{"MATRICULA", "Mat.", 30}, TGridColumn{"MARCA", "Marca", 30}});
  const QString largo = QStringLiteral("RENAULT TRUCKS NORTE");
  ds.Edit();
  ds.FieldByName("MARCA").SetAsString(largo.toStdString());
  ds.Post();
  Settle();
  EXPECT_GT(grid->columnWidth(1), grid->fontMetrics().horizontalAdvance(largo)) << "the name is not cut";
  EXPECT_GT(grid->columnWidth(0), grid->fontMetrics().horizontalAdvance("M0004"));
  // At 40 points twenty W's are wider than 400, as the ASSERT below makes sure; without that the
  // upper limit of the column would not be tested.
  QFont grande = grid->font();
  grande.setPointSize(40);
  grid->setFont(grande);
  ds.Edit();
  ds.FieldByName("MARCA").SetAsString(std::string(20, 'W'));
  ds.Post();
  Settle();
  ASSERT_GT(grid->fontMetrics().horizontalAdvance(QString(20, 'W')), 400);
  EXPECT_LE(grid->columnWidth(1), 400) << "a very long text is cut rather than the grid made huge";
  grid->setFont(QFont());

  // A width the user dragged stays through later changes of the rows.
  QWidget* titulos = grid->horizontalHeader()->viewport();
  // The width changes between a press and a release on the header, as in a drag with the mouse.
  // The same 30 given through SetColumns grew to fit the rows above.
  QTest::mousePress(titulos, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  grid->horizontalHeader()->resizeSection(0, 30);
  QTest::mouseRelease(titulos, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  ds.Edit();
  ds.FieldByName("KM").SetAsInteger(7);
  ds.Post();
  Settle();
  EXPECT_EQ(grid->columnWidth(0), 30);

  // A bold title is measured bold.
  grid->SetColumns({TGridColumn{"MATRICULA", QStringLiteral("Tipo de Control"), 20}});
  // Gives the width with the title in the normal font, as a base for the bold one: turning bold
  // may widen the column but not narrow it.
  platform::grid::WidenToTitles(*grid);
  const int normal = grid->columnWidth(0);
  // -1 is the index of no column, so no title is left out of the bold.
  platform::grid::BoldTitlesBut(*grid, -1);
  QFont negrita = grid->horizontalHeader()->font();
  negrita.setBold(true);
  EXPECT_GE(grid->columnWidth(0), QFontMetrics(negrita).horizontalAdvance(QStringLiteral("Tipo de Control")) + 4);
  EXPECT_GE(grid->columnWidth(0), normal);

  // A header that highlights the selection's sections draws a selected
  // row's titles bold: they are measured bold; without highlighting, in
  // the header's own font.
  grid->SetColumns({TGridColumn{"MARCA", QStringLiteral("Tareas Mantenimiento"), 20}});
  grid->horizontalHeader()->setHighlightSections(true);
  EXPECT_GE(platform::grid::TitleWidth(*grid, 0),
            QFontMetrics(negrita).horizontalAdvance(QStringLiteral("Tareas Mantenimiento")));
  grid->horizontalHeader()->setHighlightSections(false);
  // Taking off the 16 of margin leaves the bare text, which must be narrower than the same text in
  // bold.
  EXPECT_LT(platform::grid::TitleWidth(*grid, 0) - 16,
            QFontMetrics(negrita).horizontalAdvance(QStringLiteral("Tareas Mantenimiento")));
  // The width is exactly the text's advance plus 16: a title 120 pixels long gives 136.
  EXPECT_EQ(platform::grid::TitleWidth(*grid, 0),
            grid->horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("Tareas Mantenimiento")) + 16);
}

TEST_F(DBGridTest, TitleClickAndDoubleClickAreSignalled) {
  Open(5);
  QSignalSpy titles(grid, &TDBGrid::TitleClick);
  QSignalSpy doubles(grid, &TDBGrid::DblClick);
  // No SetColumns was called, so the columns are the dataset's own fields: 1 is MATRICULA and 2 is
  // MARCA. The signal carries both the column's index and its field name.
  const int x = grid->horizontalHeader()->sectionViewportPosition(2) + 5;
  QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, 5));
  ASSERT_EQ(titles.size(), 1);
  EXPECT_EQ(titles[0][0].toInt(), 2);
  EXPECT_EQ(titles[0][1].toString(), "MARCA");
  // A double click is a click followed by the double-click event.
  const QRect cell = grid->visualRect(grid->model()->index(3, 1));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  EXPECT_EQ(doubles.size(), 1);
  // The first click already moved the dataset to row 3, which is record 4, and the double click
  // leaves it there.
  EXPECT_EQ(ds.RecNo(), 4);
}

TEST_F(DBGridTest, MultiSelectionIsKeptAsBookmarks) {
  Open(20);
  grid->SetMultiSelect(true);
  // The selection grows as 2; then 2, 5; then 2, 5, 6, 7, since the Shift click keeps row 2; the
  // last Ctrl click leaves 5, 6, 7.
  Click(2);
  Click(5, Qt::ControlModifier);
  Click(7, Qt::ShiftModifier);  // extends from row 5
  Click(2, Qt::ControlModifier);  // takes row 2 out again
  std::vector<std::string> chosen;
  for (const auto& bookmark : grid->SelectedBookmarks()) {
    ds.GotoBookmark(bookmark);
    chosen.push_back(ds.FieldByName("MATRICULA").AsString());
  }
  EXPECT_EQ(chosen, (std::vector<std::string>{"M0005", "M0006", "M0007"}));
  // The loop above moved the dataset from bookmark to bookmark, and the selection has to survive
  // those moves.
  EXPECT_EQ(grid->selectionModel()->selectedRows().size(), 3);
  // A click without modifiers replaces the whole selection with its own row.
  Click(9);
  EXPECT_EQ(grid->SelectedBookmarks().size(), 1u);
  ds.Delete();
  EXPECT_TRUE(grid->SelectedBookmarks().empty()) << "a change of the rows clears the selection";
}

TEST_F(DBGridTest, RowBeingEditedOrInsertedShowsTheTypedValues) {
  Open(5);
  ds.Next();
  ds.Edit();
  // The field holds one byte per character: F3 is ó, and F1 further down is ñ. The grid has to
  // turn them into Unicode, also while the value is only typed and not yet posted.
  ds.FieldByName("MATRICULA").SetAsString("cami\xF3n");
  EXPECT_EQ(Cell(1, 1), QStringLiteral("camión"));
  // Only the row being edited shows typed values; its neighbour still shows the stored ones.
  EXPECT_EQ(Cell(2, 1), "M0002");
  ds.Cancel();
  EXPECT_EQ(Cell(1, 1), "M0001");
  ds.Append();
  // The new row counts as soon as Append() is called. Posting it later must leave 6 rows, not add
  // a seventh.
  EXPECT_EQ(grid->model()->rowCount(), 6);
  EXPECT_EQ(grid->currentIndex().row(), 5);
  ds.FieldByName("MATRICULA").SetAsString("A\xF1o");
  EXPECT_EQ(Cell(5, 1), QStringLiteral("Año"));
  Click(0);  // leaving the new row posts it
  EXPECT_EQ(ds.State(), engine::TDataSetState::dsBrowse);
  EXPECT_EQ(grid->model()->rowCount(), 6);
  EXPECT_EQ(ds.RecNo(), 1);
  EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join('\n').toStdString();
}

TEST_F(DBGridTest, ARefusedMoveIsReportedAndTheGridStaysOnTheDataSetRow) {
  Open(5);
  ds.FieldByName("MATRICULA").SetRequired(true);
  ds.Edit();
  // An empty required field cannot be posted, so the click on row 3, which has to post the edit
  // before moving, is refused.
  ds.FieldByName("MATRICULA").Clear();
  Click(3);
  ASSERT_EQ(errors.messages.size(), 1);
  EXPECT_TRUE(errors.messages[0].contains("must have a value")) << errors.messages[0].toStdString();
  EXPECT_EQ(ds.RecNo(), 1);
  // The grid has to come back to row 0 after the click on row 3, or it would show as current a row
  // the dataset is not on.
  EXPECT_EQ(grid->currentIndex().row(), 0);
  // Drops the row that cannot be posted before the fixture closes the dataset.
  ds.Cancel();
}

TEST_F(DBGridTest, ColumnOrderIsReadSetAndKeptAcrossARereadAndOnlyUserMovesSignal) {
  Open(5);
  grid->SetColumns({TGridColumn{"CODIGO"}, TGridColumn{"MATRICULA"}, TGridColumn{"MARCA"}, TGridColumn{"KM"}});
  QSignalSpy moved(grid, &TDBGrid::ColumnMoved);
  // The list goes by position on screen and holds column indexes as given to SetColumns. After the
  // move below it is 3, 0, 1, 2: position 0 shows column 3, and column 1 stands at position 2.
  EXPECT_EQ(grid->ColumnOrder(), (std::vector<int>{0, 1, 2, 3}));
  grid->MoveColumn(3, 0);
  EXPECT_EQ(grid->ColumnOrder(), (std::vector<int>{3, 0, 1, 2}));
  EXPECT_EQ(grid->ColumnAt(0), 3);
  EXPECT_EQ(grid->PositionOf(1), 2);
  grid->SetColumnOrder({2, 3, 1, 0});
  EXPECT_EQ(grid->ColumnOrder(), (std::vector<int>{2, 3, 1, 0}));
  // Not a permutation of the identities: refused as a whole.
  for (const std::vector<int>& bad : {std::vector<int>{0, 1, 2}, std::vector<int>{0, 0, 1, 2}, std::vector<int>{0, 1, 2, 4}}) {
    // The first list lacks a column, the second repeats 0, and the third names 4 where the last
    // column is 3.
    grid->SetColumnOrder(bad);
    EXPECT_EQ(grid->ColumnOrder(), (std::vector<int>{2, 3, 1, 0}));
  }
  // A position or a column out of range gives -1 rather than an error.
  EXPECT_EQ(grid->ColumnAt(4), -1);
  EXPECT_EQ(grid->PositionOf(-1), -1);
  EXPECT_EQ(moved.size(), 0) << "moves made by the program do not signal";
  ds.Edit();
  ds.FieldByName("KM").SetAsInteger(5);
  ds.Post();
  ds.Refresh();
  EXPECT_EQ(grid->ColumnOrder(), (std::vector<int>{2, 3, 1, 0})) << "the order survives a re-read";
  // A drag by the user: the header's own move, as a mouse drag ends.
  grid->horizontalHeader()->sectionMoved(0, 3, 0);
  ASSERT_EQ(moved.size(), 1);
  // The arguments are the old and the new position, not the column: in the order 2, 3, 1, 0 it is
  // column 0 that stands at position 3.
  EXPECT_EQ(moved[0][0].toInt(), 3);
  EXPECT_EQ(moved[0][1].toInt(), 0);
  EXPECT_TRUE(grid->horizontalHeader()->sectionsMovable());
}

}  // namespace db_grid_test
