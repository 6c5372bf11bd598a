// Page layout of band reports, checked on the prepared pages.
#include "platform/report/report.h"
#include "platform/report/standard_page.h"

#include <gtest/gtest.h>

using namespace platform::report;

namespace {

// Collects what a page shows, in item order, so tests can compare whole pages as lists and check
// printing order too. Shapes and images are skipped, and page numbers come out as the finished
// text because ItemText resolves them. The page index is not range-checked, so callers assert
// PageCount first or use page 0.
QStringList PageTexts(const PreparedReport& prepared, int page) {
  QStringList texts;
  for (const DrawItem& item : prepared.pages[static_cast<size_t>(page)].items)
    if (item.type == DrawItem::Type::Text || item.type == DrawItem::Type::PageNumber)
      texts << prepared.ItemText(item);
  return texts;
}

// Returns the first item on any page whose resolved text equals the given one, or null. The
// pointer leads into the pages of prepared, so the caller must hold the report in a named
// variable; passing a temporary Prepare() result would leave it dangling.
const DrawItem* FindText(const PreparedReport& prepared, const QString& text, int* page = nullptr) {
  for (int p = 0; p < prepared.PageCount(); ++p)
    for (const DrawItem& item : prepared.pages[static_cast<size_t>(p)].items)
      if (prepared.ItemText(item) == text) {
        // Written on a match and left untouched when nothing is found.
        if (page) *page = p;
        return &item;
      }
  return nullptr;
}

// Builds rows numbered from 0 and cut into consecutive groups by integer division: Numbers(6, 3)
// gives G0 for 0 to 2 and G1 for 3 to 5. per_group must not be zero.
MemoryRows Numbers(int count, int per_group) {
  MemoryRows rows({"GRUPO", "N"});
  for (int i = 0; i < count; ++i) rows.AddRow({QStringLiteral("G%1").arg(i / per_group), i});
  return rows;
}

TEST(ReportLayout, GroupFooterSeesLastRowOfItsGroup) {
  // The report receives the address of the rows, so they are declared before it and must still
  // exist when Prepare runs.
  MemoryRows rows = Numbers(6, 3);
  Report report;
  report.SetSource(&rows);
  Group& g = report.AddGroupByField("GRUPO");
  g.header.AddExpression(QRectF(0, 0, 50, 5), [](const RowView& r) { return "H-" + r.Text("GRUPO"); });
  // The footer reads N as well as the key. A group's end shows when row 3 arrives with G1, yet the
  // footer must still be given row 2, hence F-G0-2 and not F-G1-3.
  g.footer.AddExpression(QRectF(0, 0, 50, 5),
                         [](const RowView& r) { return "F-" + r.Text("GRUPO") + "-" + r.Text("N"); });
  report.Detail().AddDataText(QRectF(0, 0, 20, 5), "N");
  // The temporary report lives until the end of this statement, and PageTexts returns copied
  // strings, so nothing refers to it afterwards.
  const QStringList texts = PageTexts(report.Prepare(), 0);
  EXPECT_EQ(texts, (QStringList{"H-G0", "0", "1", "2", "F-G0-2", "H-G1", "3", "4", "5", "F-G1-5"}));
}

TEST(ReportLayout, OuterKeyChangeClosesAndReopensInnerGroups) {
  MemoryRows rows({"A", "B"});
  // In the last step B stays "2" while A goes from x to y. Comparing B alone would keep its group
  // open, so this row shows that a change in an outer key closes the inner group as well.
  for (auto [a, b] : std::vector<std::pair<const char*, const char*>>{{"x", "1"}, {"x", "2"}, {"y", "2"}})
    rows.AddRow({QString(a), QString(b)});
  Report report;
  report.SetSource(&rows);
  for (const char* field : {"A", "B"}) {
    Group& g = report.AddGroupByField(field);
    // Copied into a QString that the lambdas capture by value, since they run in Prepare, after
    // this loop variable is gone.
    const QString f = field;
    g.header.AddExpression(QRectF(0, 0, 9, 5), [f](const RowView& r) { return "<" + f + r.Text(f); });
    g.footer.AddExpression(QRectF(0, 0, 9, 5), [f](const RowView& r) { return f + r.Text(f) + ">"; });
  }
  // With the detail off, the list holds just the group headers and footers; group changes must
  // still be found from the rows. Footers close from the inside out and headers open from the
  // outside in.
  report.Detail().enabled = false;
  EXPECT_EQ(PageTexts(report.Prepare(), 0),
            (QStringList{"<Ax", "<B1", "B1>", "<B2", "B2>", "Ax>", "<Ay", "<B2", "B2>", "Ay>"}));
}

TEST(ReportLayout, HiddenBandTakesItsChildrenAndSubDetailsAlong) {
  MemoryRows rows = Numbers(4, 4);
  MemoryRows lines({"L"});
  Report report;
  report.SetSource(&rows);
  report.Detail().AddDataText(QRectF(0, 0, 20, 5), "N");
  // A hook that returns false leaves its band out. Rows 1 and 3 are dropped here, and their child
  // and sub-detail must go too, so neither c1 nor s1 appears.
  report.Detail().before_print = [](Band&, const RowView& r) { return r.Value("N").toInt() % 2 == 0; };
  Band& child = report.Detail().Child();
  child.AddExpression(QRectF(0, 0, 20, 5), [](const RowView& r) { return "c" + r.Text("N"); });
  // Hides the child for row 2 alone. The expected "2" followed by "s2" shows that a hidden child
  // does not take the sub-detail with it.
  child.before_print = [](Band&, const RowView& r) { return r.Value("N").toInt() != 2; };
  // Refills the line source for the master row it is given. Clear comes first because the lines of
  // an earlier master would otherwise stay in the source. The lambda holds lines by reference, so
  // lines must outlive Prepare.
  SubDetail& sub = report.AddSubDetail("s", &lines, [&](const RowView& m) {
    lines.Clear();
    lines.AddRow({"s" + m.Text("N")});
  });
  sub.detail.AddDataText(QRectF(0, 0, 20, 5), "L");
  EXPECT_EQ(PageTexts(report.Prepare(), 0), (QStringList{"0", "c0", "s0", "2", "s2"}));
}

TEST(ReportLayout, PageBreaksRepeatHeadersAndNumberPages) {
  MemoryRows rows = Numbers(100, 100);
  Report report;
  report.SetSource(&rows);
  report.title = "T";
  report.Title().AddLabel(QRectF(0, 0, 50, 10), "TITULO");
  report.PageHeader().AddLabel(QRectF(0, 0, 50, 5), "CABECERA");
  report.ColumnHeader().AddLabel(QRectF(0, 0, 50, 5), "COLUMNAS");
  // The second placeholder is the page total, which is not known while the first pages are being
  // laid out.
  report.PageFooter().AddSystemData(QRectF(0, 0, 50, 5), SystemField::PageNumber, "%1/%2");
  report.Detail().height = 10;
  report.Detail().AddDataText(QRectF(0, 0, 20, 10), "N");
  const PreparedReport prepared = report.Prepare();
  // A4: 277 mm between margins; 5 mm footer, 5 header, 5 columns, 10 title on page 1.
  const int first_page_rows = static_cast<int>((277.0 - 5 - 5 - 5 - 10) / 10);
  const int other_rows = static_cast<int>((277.0 - 5 - 5 - 5) / 10);
  // Rounds up with integers: page 1 takes 25 rows (252 mm / 10) and later pages 26 (262 / 10), so
  // 75 rows remain and 1 + (75 + 25) / 26 gives 4 pages, filled 25, 26, 26 and 23.
  const int expected_pages = 1 + (100 - first_page_rows + other_rows - 1) / other_rows;
  ASSERT_EQ(prepared.PageCount(), expected_pages);
  // Runs on across the pages, so a lost, repeated or misplaced row makes the next number differ
  // from it.
  int seen = 0;
  for (int p = 0; p < prepared.PageCount(); ++p) {
    const QStringList texts = PageTexts(prepared, p);
    EXPECT_EQ(texts.count("CABECERA"), 1);
    EXPECT_EQ(texts.count("COLUMNAS"), 1);
    EXPECT_EQ(texts.count("TITULO"), p == 0 ? 1 : 0);
    // The page footer is expected as the last text of its page, after the detail rows.
    EXPECT_EQ(texts.back(), QStringLiteral("%1/%2").arg(p + 1).arg(expected_pages));
    for (const DrawItem& item : prepared.pages[static_cast<size_t>(p)].items) {
      // The 10 is the bottom margin, as item positions are measured from the paper's edge. The
      // small allowance absorbs rounding in sums of millimetres.
      EXPECT_LE(item.rect.bottom(), prepared.paper_mm.height() - 10 + 1e-6);
      bool ok = false;
      // Labels do not parse as integers and are passed over, which leaves the detail texts to be
      // counted.
      const int n = prepared.ItemText(item).toInt(&ok);
      if (ok && !prepared.ItemText(item).contains('/')) {
        EXPECT_EQ(n, seen++);
      }
    }
  }
  EXPECT_EQ(seen, 100);
}

// A group that goes on to a new page prints its header again there, also
// when only its footer is left, showing what it printed first without
// running its hook again; a header left out by its hook is not repeated.
TEST(ReportLayout, RepeatedGroupHeaderOpensEachPageTheGroupGoesOnTo) {
  for (const bool repeat : {false, true}) {
    SCOPED_TRACE(repeat);
    // G0: rows 0..25 fill page 1 to 2 mm above the footer; G1: rows 26..39.
    MemoryRows rows = Numbers(40, 26);
    Report report;
    report.SetSource(&rows);
    report.PageHeader().AddLabel(QRectF(0, 0, 50, 5), "CABECERA");
    report.PageFooter().AddLabel(QRectF(0, 0, 50, 5), "PIE");
    report.PageHeader().height = report.PageFooter().height = 5;
    // A constant key makes one group that spans all rows and so is still open at the page break,
    // where its header could be repeated.
    Group& outer = report.AddGroup("E", [](const RowView&) { return QStringLiteral("E"); });
    outer.header.AddLabel(QRectF(0, 0, 50, 5), "EMPRESA");
    // Hidden at its first printing, so EMPRESA must be missing from page 2 as well, even with
    // repeat_header on.
    outer.header.before_print = [](Band&, const RowView&) { return false; };
    outer.repeat_header = repeat;
    Group& g = report.AddGroupByField("GRUPO");
    g.header.AddExpression(QRectF(0, 0, 20, 5), [](const RowView& r) { return "H-" + r.Text("GRUPO"); });
    // The name lets the hook below find this label and rewrite its text on each run.
    g.header.AddLabel(QRectF(30, 0, 20, 5), QString()).Named("runs");
    int runs = 0;
    // Counts its own runs and prints the count. If repeating the header ran the hook again, page 2
    // would show #2 for G0 and #3 for G1, and runs would end at 3. The counter is held by
    // reference and must live through Prepare.
    g.header.before_print = [&runs](Band& band, const RowView&) {
      band.Find("runs")->text = QStringLiteral("#%1").arg(++runs);
      return true;
    };
    g.footer.AddExpression(QRectF(0, 0, 50, 5),
                           [](const RowView& r) { return "F-" + r.Text("GRUPO") + "-" + r.Text("N"); });
    g.repeat_header = repeat;
    g.header.height = g.footer.height = 5;
    report.Detail().height = 10;
    report.Detail().AddDataText(QRectF(0, 0, 20, 10), "N");
    const PreparedReport prepared = report.Prepare();
    ASSERT_EQ(prepared.PageCount(), 2);
    QStringList first = PageTexts(prepared, 0);
    EXPECT_EQ(first.mid(0, 3), (QStringList{"CABECERA", "H-G0", "#1"}));
    // Row 25 is the last to fit; the 5 mm group footer does not go into the 2 mm left, so it moves
    // to page 2.
    EXPECT_EQ(first.mid(first.size() - 2), (QStringList{"25", "PIE"}));
    QStringList second{"CABECERA"};
    // The repeated header shows G0 and #1 as first printed, although all that is left of the group
    // is its footer.
    if (repeat) second << "H-G0" << "#1";
    second << "F-G0-25" << "H-G1" << "#2";
    for (int n = 26; n < 40; ++n) second << QString::number(n);
    second << "F-G1-39" << "PIE";
    EXPECT_EQ(PageTexts(prepared, 1), second);
    EXPECT_EQ(runs, 2);
  }
}

// A group asking for a new page after its footer: each following group
// opens a page (the page header sees that group's first row), inner levels
// closing with it break once, outer levels going on repeat their header,
// and the last group leaves the summary on its own page.
TEST(ReportLayout, GroupFooterCanCloseThePage) {
  // One combination of break settings, with the texts expected on each page in printing order.
  struct Case {
    const char* name;
    bool outer_breaks, inner_breaks;
    std::vector<QStringList> pages;
  };
  // The rows are x1, x2 and y1. "both" expects the same pages as "inner": when x ends, both levels
  // ask for a break at the same place and must get one, not an empty page between them. TOTAL
  // follows the last group directly in all four cases.
  const std::vector<Case> cases = {
      {"outer",
       true,
       false,
       {{"P-x1", "<x", "<1", "a", "1>", "<2", "b", "2>", "x>"},
        {"P-y1", "<y", "<1", "c", "1>", "y>", "TOTAL"}}},
      {"inner",
       false,
       true,
       {{"P-x1", "<x", "<1", "a", "1>"},
        {"P-x2", "<x", "<2", "b", "2>", "x>"},
        {"P-y1", "<y", "<1", "c", "1>", "y>", "TOTAL"}}},
      {"both",
       true,
       true,
       {{"P-x1", "<x", "<1", "a", "1>"},
        {"P-x2", "<x", "<2", "b", "2>", "x>"},
        {"P-y1", "<y", "<1", "c", "1>", "y>", "TOTAL"}}},
      {"none", false, false, {{"P-x1", "<x", "<1", "a", "1>", "<2", "b", "2>", "x>", "<y", "<1", "c", "1>", "y>", "TOTAL"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryRows rows({"A", "B", "N"});
    rows.AddRow({QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("a")});
    rows.AddRow({QStringLiteral("x"), QStringLiteral("2"), QStringLiteral("b")});
    rows.AddRow({QStringLiteral("y"), QStringLiteral("1"), QStringLiteral("c")});
    Report report;
    report.SetSource(&rows);
    report.PageHeader().AddExpression(QRectF(0, 0, 50, 5),
                                      [](const RowView& r) { return "P-" + r.Text("A") + r.Text("B"); });
    report.PageHeader().height = 5;
    for (const char* field : {"A", "B"}) {
      Group& g = report.AddGroupByField(field);
      const QString f = field;
      g.header.AddExpression(QRectF(0, 0, 9, 5), [f](const RowView& r) { return "<" + r.Text(f); });
      g.footer.AddExpression(QRectF(0, 0, 9, 5), [f](const RowView& r) { return r.Text(f) + ">"; });
    }
    // Groups are indexed in the order they were added, so 0 is the outer field A and 1 the inner
    // field B.
    report.Groups()[0].new_page_after_footer = c.outer_breaks;
    // Explains the second "<x" in the "inner" case: the break falls after x1 while group x is
    // still open, so its header opens the next page.
    report.Groups()[0].repeat_header = true;
    report.Groups()[1].new_page_after_footer = c.inner_breaks;
    report.Detail().AddDataText(QRectF(0, 0, 20, 5), "N");
    report.Summary().AddLabel(QRectF(0, 0, 20, 5), "TOTAL");
    const PreparedReport prepared = report.Prepare();
    // Has to stop the test on a mismatch, since the loop below indexes c.pages by the page number.
    ASSERT_EQ(prepared.PageCount(), static_cast<int>(c.pages.size()));
    for (int p = 0; p < prepared.PageCount(); ++p) EXPECT_EQ(PageTexts(prepared, p), c.pages[static_cast<size_t>(p)]);
  }
}

// A group running over several pages opens each of them with its header,
// right under the column headers.
TEST(ReportLayout, RepeatedGroupHeaderSitsUnderTheColumnHeaders) {
  MemoryRows rows = Numbers(80, 80);
  Report report;
  report.SetSource(&rows);
  report.PageHeader().AddLabel(QRectF(0, 0, 50, 5), "CABECERA");
  report.ColumnHeader().AddLabel(QRectF(0, 0, 50, 5), "COLUMNAS");
  report.PageHeader().height = report.ColumnHeader().height = 5;
  Group& g = report.AddGroupByField("GRUPO");
  g.header.AddExpression(QRectF(0, 0, 20, 8), [](const RowView& r) { return "H-" + r.Text("GRUPO"); });
  g.header.height = 8;
  g.repeat_header = true;
  report.Detail().height = 10;
  report.Detail().AddDataText(QRectF(0, 0, 20, 10), "N");
  const PreparedReport prepared = report.Prepare();
  // At 10 mm a row, 259 mm remain under the three headings, so a page takes 25 rows and 80 rows
  // need four pages. Three or more guarantees a middle page, one the group neither starts nor ends
  // on.
  ASSERT_GE(prepared.PageCount(), 3);
  int seen = 0;
  for (int p = 0; p < prepared.PageCount(); ++p) {
    SCOPED_TRACE(p);
    const QStringList texts = PageTexts(prepared, p);
    // Three headings and at least one row: a page holding nothing but repeated headings would fail
    // here.
    ASSERT_GE(texts.size(), 4);
    EXPECT_EQ(texts.mid(0, 3), (QStringList{"CABECERA", "COLUMNAS", "H-G0"}));
    // On page 1 the header is printed because the group starts; it must not be repeated there on
    // top of that.
    EXPECT_EQ(texts.count("H-G0"), 1);
    const DrawItem* columnas = nullptr;
    const DrawItem* cabecera = nullptr;
    for (const DrawItem& item : prepared.pages[static_cast<size_t>(p)].items) {
      if (prepared.ItemText(item) == "COLUMNAS") columnas = &item;
      if (prepared.ItemText(item) == "H-G0") cabecera = &item;
    }
    ASSERT_TRUE(columnas && cabecera);
    EXPECT_NEAR(cabecera->rect.top(), columnas->rect.bottom(), 1e-6);
    // What is left after the three headings are detail rows.
    seen += static_cast<int>(texts.size()) - 3;
  }
  EXPECT_EQ(seen, 80);
}

TEST(ReportLayout, FirstHeaderAndLastFooterCanBeLeftOut) {
  MemoryRows rows = Numbers(60, 60);
  Report report;
  report.SetSource(&rows);
  report.header_on_first_page = false;
  report.footer_on_last_page = false;
  report.PageHeader().AddLabel(QRectF(0, 0, 50, 5), "CAB");
  report.PageFooter().AddLabel(QRectF(0, 0, 50, 5), "PIE");
  report.Detail().height = 10;
  report.Detail().AddDataText(QRectF(0, 0, 20, 10), "N");
  const PreparedReport prepared = report.Prepare();
  // With three pages there is one that is neither first nor last and so must carry both bands.
  ASSERT_GE(prepared.PageCount(), 3);
  for (int p = 0; p < prepared.PageCount(); ++p) {
    const QStringList texts = PageTexts(prepared, p);
    EXPECT_EQ(texts.contains("CAB"), p != 0) << p;
    EXPECT_EQ(texts.contains("PIE"), p != prepared.PageCount() - 1) << p;
  }
}

// With no rows there is no group to open, so neither the group header nor the detail prints, but
// the report still yields a page instead of none.
TEST(ReportLayout, EmptySourceStillPrintsTitleAndSummaryOnOnePage) {
  MemoryRows rows({"N"});
  Report report;
  report.SetSource(&rows);
  report.Title().AddLabel(QRectF(0, 0, 50, 5), "TITULO");
  report.Summary().AddLabel(QRectF(0, 0, 50, 5), "RESUMEN");
  report.AddGroupByField("N").header.AddLabel(QRectF(0, 0, 50, 5), "GRUPO");
  report.Detail().AddDataText(QRectF(0, 0, 20, 5), "N");
  const PreparedReport prepared = report.Prepare();
  ASSERT_EQ(prepared.PageCount(), 1);
  EXPECT_EQ(PageTexts(prepared, 0), (QStringList{"TITULO", "RESUMEN"}));
}

TEST(ReportLayout, StretchingTextGrowsItsBand) {
  MemoryRows rows({"NOTAS"});
  QString long_text;
  for (int i = 0; i < 80; ++i) long_text += QStringLiteral("palabra%1 ").arg(i);
  rows.AddRow({long_text});
  Report report;
  report.SetSource(&rows);
  report.Detail().height = 5;
  report.Detail().AddDataText(QRectF(0, 0, 60, 5), "NOTAS").Stretch();
  report.Summary().AddLabel(QRectF(0, 0, 20, 5), "DESPUES");
  const PreparedReport prepared = report.Prepare();
  // Searching for the whole string also checks that the stretched text stays in one item.
  const DrawItem* notes = FindText(prepared, long_text);
  const DrawItem* after = FindText(prepared, "DESPUES");
  ASSERT_TRUE(notes && after);
  // The designed height is 5 mm, so the text must have grown to more than three times that.
  EXPECT_GT(notes->rect.height(), 15);
  // The summary has to be placed by the band's grown height; with the designed one it would
  // overlap the notes.
  EXPECT_GE(after->rect.top() + 1e-6, notes->rect.bottom());
}

TEST(ReportLayout, BandTallerThanAPageIsCutNotLooping) {
  MemoryRows rows = Numbers(3, 3);
  Report report;
  report.SetSource(&rows);
  // 500 mm can never fit into the 277 mm of a page, so moving the band to a fresh page does not
  // help. Each row must be placed anyway, one to a page, without an empty page before the first.
  report.Detail().height = 500;
  report.Detail().AddDataText(QRectF(0, 0, 20, 5), "N");
  const PreparedReport prepared = report.Prepare();
  EXPECT_EQ(prepared.PageCount(), 3);
  for (int p = 0; p < 3; ++p) EXPECT_EQ(PageTexts(prepared, p), QStringList{QString::number(p)});
}

TEST(ReportLayout, BadGeometryIsRejected) {
  Report report;
  // The left and right margins add up to 300 mm, more than the width of an A4 sheet, so no
  // printing width is left.
  report.page.margins = QMarginsF(150, 10, 150, 10);
  EXPECT_THROW(report.Prepare(), std::invalid_argument);
  Report tall;
  // Higher than the 277 mm between the margins, which leaves no room for any row.
  tall.PageHeader().height = 300;
  tall.PageHeader().AddLabel(QRectF(0, 0, 10, 5), "x");
  EXPECT_THROW(tall.Prepare(), std::invalid_argument);
  MemoryRows rows({"A"});
  // Two values for one column are refused when the row is added, before any report sees them.
  EXPECT_THROW(rows.AddRow({1, 2}), std::invalid_argument);
}

TEST(ReportLayout, LandscapeAndDateFields) {
  Report report;
  report.page.orientation = QPageLayout::Landscape;
  // A fixed print time makes the expected texts independent of the clock. No source is set here,
  // and the title must print all the same.
  report.SetPrintTime(QDateTime(QDate(2024, 2, 29), QTime(13, 5, 9)));
  report.Title().AddSystemData(QRectF(0, 0, 50, 5), SystemField::DateTime);
  report.Title().AddSystemData(QRectF(0, 5, 50, 5), SystemField::Date);
  const PreparedReport prepared = report.Prepare();
  EXPECT_GT(prepared.paper_mm.width(), prepared.paper_mm.height());
  EXPECT_EQ(PageTexts(prepared, 0), (QStringList{"29/02/2024 13:05:09", "29/02/2024"}));
}

TEST(ReportStandardPage, LogoGrowsHeaderAndMovesTitle) {
  // Logo size in pixels, with the header height and the holder's left edge expected for it in
  // millimetres, both measured from the margins.
  struct Case {
    bool show;
    int w, h;
    double expected_height, expected_holder_left;
  };
  const double designed = 22;
  // The holder starts 20 px past the logo's width: 40 + 20 = 60 and 125 + 20 = 145. Without a logo
  // it stays at 2 mm and the given size has no effect. A 30 px logo fits the designed 22 mm; the
  // 120 px one sets the height itself, with 1 mm above and 6 px below.
  for (const Case& c : {Case{false, 125, 86, designed, 2}, Case{true, 40, 30, designed, PixelsToMm(60)},
                        Case{true, 125, 120, 1 + PixelsToMm(120) + PixelsToMm(6), PixelsToMm(145)}}) {
    SCOPED_TRACE(c.h);
    Report report;
    QImage logo(10, 10, QImage::Format_RGB32);
    logo.fill(Qt::red);
    // The lambda refers to logo and c, so both must live until the report is prepared.
    AddStandardPage(report, [&] {
      StandardPageData d;
      d.show_logo = c.show;
      d.logo = logo;
      d.logo_width_px = c.w;
      d.logo_height_px = c.h;
      d.holder = "TIT";
      return d;
    });
    report.Title().AddLabel(QRectF(0, 0, 20, 5), "PRIMERA");
    const PreparedReport prepared = report.Prepare();
    int images = 0;
    for (const DrawItem& item : prepared.pages[0].items) images += item.type == DrawItem::Type::Image;
    EXPECT_EQ(images, c.show ? 1 : 0);
    const DrawItem* holder = FindText(prepared, "TIT");
    ASSERT_TRUE(holder);
    // Takes off the 10 mm margin, because item positions count from the paper's edge.
    EXPECT_NEAR(holder->rect.left() - 10, c.expected_holder_left, 1e-6);
    const DrawItem* first = FindText(prepared, "PRIMERA");
    ASSERT_TRUE(first);
    // The label sits at the top of the title band, so its position gives the real height of the
    // header above it.
    EXPECT_NEAR(first->rect.top() - 10, c.expected_height, 1e-6);
    EXPECT_NE(FindText(prepared, "Pág. 1"), nullptr);  // the footer's page number, in Spanish
  }
}

}  // namespace

// The footer's title keeps left of the page number: a long one (a
// warehouse listing's) is printed smaller until it fits there, a short one
// as designed.
TEST(ReportStandardPage, AFooterTitleTooLongForItsRoomIsPrintedSmallerNotOverThePageNumber) {
  for (const QString& title : {QStringLiteral("Stock"),
                               QStringLiteral("Entrada de Repuestos al Almacén - Filtrado por Familia")}) {
    SCOPED_TRACE(title.toStdString());
    Report report;
    report.title = title;
    report.page.orientation = QPageLayout::Portrait;
    AddStandardPage(report, {});
    const PreparedReport prepared = report.Prepare();
    const DrawItem* number = FindText(prepared, "Pág. 1");
    ASSERT_NE(number, nullptr);
    // FindText would not do here: the title is printed in the header too, and it returns the first
    // match whatever its font.
    const DrawItem* footer_title = nullptr;
    for (const DrawItem& item : prepared.pages[0].items)
      if (item.text == title && item.font.pointSizeF() < 12) footer_title = &item;  // not the header's 12 pt one
    ASSERT_NE(footer_title, nullptr);
    // The width is measured from the text in the font actually chosen, because the item's
    // rectangle need not be as wide as its text.
    const double width = TextWidthMm(footer_title->font, title);
    EXPECT_LE(footer_title->rect.left() + width, number->rect.center().x() - 10) << "clear of the page number";
    // Tells the two titles apart by length: "Stock" has 5 characters and must keep the default
    // font size, while the long one must end up below it.
    if (title.size() < 10) EXPECT_EQ(footer_title->font.pointSizeF(), QFont().pointSizeF());
    else EXPECT_LT(footer_title->font.pointSizeF(), QFont().pointSizeF());
  }
}
