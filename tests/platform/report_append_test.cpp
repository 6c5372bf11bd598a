// Joining prepared parts into one report (a part per value of a grouped
// report): page numbers counted on across the parts, and the pictures a
// part carries held once however many parts load them again, so the
// report's memory grows with its drawing items alone.
#include "platform/report/report.h"

#include <gtest/gtest.h>


#include <algorithm>
#include <set>
#include <vector>

#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QTemporaryDir>

#include "tests/platform/heap_in_use.h"
#include "tests/platform/report_test_support.h"

using namespace platform::report;

namespace {

QImage Logo(QColor color) {
  QImage image(120, 60, QImage::Format_RGB32);
  image.fill(color);
  return image;
}

// One part: `rows` rows of one value under a header with the logo, loaded
// anew for the part (its own pixel buffer) as each part's header does.
PreparedReport Part(int rows, const QImage& logo) {
  MemoryRows data({"N"});
  for (int i = 0; i < rows; ++i) data.AddRow({i});
  Report report;
  report.SetSource(&data);
  report.PageHeader().AddImage(QRectF(0, 0, 30, 15), logo.copy());
  report.PageHeader().height = 16;
  report.PageFooter().AddSystemData(QRectF(0, 0, 40, 5), SystemField::PageNumber, QStringLiteral("%1 / %2"));
  report.Detail().AddDataText(QRectF(0, 0, 40, 5), QStringLiteral("N"));
  report.Detail().height = 100;  // two rows a page
  return report.Prepare();
}

TEST(ReportAppend, PartsKeepOnePictureAndNumberTheirPagesOn) {
  const QImage logo = Logo(Qt::red);
  const QImage other = Logo(Qt::blue);
  PreparedReport joined;
  const int parts = 200;
  for (int i = 0; i < parts; ++i) joined.Append(Part(3, i % 2 == 0 ? logo : other));
  // Three rows, two a page: two pages a part.
  ASSERT_EQ(joined.PageCount(), 2 * parts);
  std::set<const uchar*> buffers;
  std::size_t items = 0;
  for (int p = 0; p < joined.PageCount(); ++p) {
    const auto& page = joined.pages[static_cast<size_t>(p)];
    items += page.items.size();
    for (const DrawItem& item : page.items) {
      if (item.type == DrawItem::Type::Image) buffers.insert(item.image.constBits());
      if (item.type == DrawItem::Type::PageNumber) {
        EXPECT_EQ(joined.ItemText(item), QStringLiteral("%1 / %2").arg(p + 1).arg(2 * parts));
      }
    }
  }
  // Two different pictures, each held once for the 400 pages.
  EXPECT_EQ(buffers.size(), 2u);
  // The joined pages hold the parts' drawing items and nothing more.
  std::size_t part_items = 0;
  for (const auto& page : Part(3, logo).pages) part_items += page.items.size();
  EXPECT_EQ(items, part_items * parts);
  EXPECT_EQ(joined.page_size, QPageSize::A4);
  EXPECT_FALSE(joined.paper_mm.isEmpty());
}

// Fills `report` with `data`'s rows, one a page, under a header with a
// large picture and a "page of pages" footer.
void OneRowAPage(Report& report, MemoryRows& data, int pages, const QImage& logo) {
  for (int i = 0; i < pages; ++i) data.AddRow({i, QStringLiteral("Fila número %1 de la prueba").arg(i)});
  report.SetSource(&data);
  report.PageHeader().AddImage(QRectF(0, 0, 60, 30), logo);
  report.PageHeader().AddLabel(QRectF(70, 0, 80, 6), QStringLiteral("Listado de prueba"));
  report.PageHeader().height = 32;
  report.PageFooter().AddSystemData(QRectF(0, 0, 40, 5), SystemField::PageNumber, QStringLiteral("%1 / %2"));
  report.Detail().AddDataText(QRectF(0, 0, 20, 5), QStringLiteral("N"));
  report.Detail().AddDataText(QRectF(20, 0, 100, 5), QStringLiteral("TEXTO"));
  report.Detail().height = 240;  // one row a page
}

// A report of `pages` pages, one row a page, under a header with a large
// picture.
PreparedReport Pages(int pages, const QImage& logo) {
  MemoryRows data({"N", "TEXTO"});
  Report report;
  OneRowAPage(report, data, pages, logo);
  return report.Prepare();
}

TEST(ReportMemory, APagesCostIsItsDrawingItemsNotItsPicture) {
  QImage logo(800, 400, QImage::Format_RGB32);  // 1.25 MB of pixels
  logo.fill(Qt::darkGreen);
  const auto held = [&](int pages, std::size_t* items) {
    const std::size_t before = platform_test::HeapInUse();
    PreparedReport report = Pages(pages, logo);
    const std::size_t after = platform_test::HeapInUse();
    EXPECT_EQ(report.PageCount(), pages);
    *items = 0;
    for (const PreparedPage& page : report.pages) *items += page.items.size();
    return after > before ? after - before : 0;
  };
  std::size_t items_small = 0;
  std::size_t items_large = 0;
  const std::size_t small = held(20, &items_small);
  const std::size_t large = held(1000, &items_large);
  ASSERT_GT(items_large, items_small);
  // What 980 more pages hold, per drawing item they add: a few hundred
  // bytes (the item and its text), never a copy of the picture.
  const double per_item = double(large - std::min(large, small)) / double(items_large - items_small);
  EXPECT_LT(per_item, 600.0) << small << " -> " << large << " bytes for " << items_small << " -> " << items_large
                             << " items";
  EXPECT_LT(large, std::size_t(logo.sizeInBytes()) + items_large * 600);
}

}  // namespace

namespace {

// Laid out page by page, a report holds one page at a time: what the run
// holds at its last page is what it held at its tenth, and each page
// comes numbered as the whole report's. Its PDF is written so, every page
// with its number of the total.
TEST(ReportMemory, PageByPageTheRunHoldsOnePageAtATime) {
  QImage logo(400, 200, QImage::Format_RGB32);
  logo.fill(Qt::darkBlue);
  constexpr int kPages = 300;
  MemoryRows data({"N", "TEXTO"});
  Report report;
  OneRowAPage(report, data, kPages, logo);
  std::size_t at_tenth = 0;
  std::size_t at_last = 0;
  int seen = 0;
  std::size_t items = 0;
  const int made = report.PrepareEach([&](PreparedPage&& page, int number) {
    EXPECT_EQ(number, ++seen);
    items += page.items.size();
    for (const DrawItem& item : page.items) {
      if (item.type == DrawItem::Type::PageNumber) {
        EXPECT_EQ(item.page_number, number);
      }
    }
    if (number == 10) at_tenth = platform_test::HeapInUse();
    if (number == kPages) at_last = platform_test::HeapInUse();
  });
  ASSERT_EQ(made, kPages);
  // The whole report's items would hold far more (at least their texts).
  EXPECT_GT(items, std::size_t(3 * kPages));
  EXPECT_LT(at_last, at_tenth + 64 * 1024) << at_tenth << " -> " << at_last << " bytes";

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString pdf = dir.filePath(QStringLiteral("largo.pdf"));
  QString error;
  ASSERT_TRUE(report.ExportPdf(pdf, &error)) << error.toStdString();
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), kPages);
  if (report_test::HavePdfToText()) {
    const QStringList pages = report_test::PdfPages(pdf);
    ASSERT_EQ(pages.size(), kPages);
    EXPECT_TRUE(pages.back().contains(QStringLiteral("%1 / %1").arg(kPages))) << pages.back().toStdString();
    EXPECT_TRUE(pages[9].contains(QStringLiteral("10 / %1").arg(kPages))) << pages[9].toStdString();
  }
  EXPECT_FALSE(report.ExportPdf(QString(), &error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace

namespace {

// Kept pages hold their items compactly: a page holds no spare room for
// items, and a text printed on many pages (a repeated amount) is one text
// shared by the items that print it.
TEST(ReportMemory, KeptPagesShareRepeatedTextsAndHoldNoSpareRoom) {
  MemoryRows data({"N", "IMPORTE"});
  for (int i = 0; i < 120; ++i) data.AddRow({i, 0.0});  // each row's text made anew
  Report report;
  report.SetSource(&data);
  report.Detail().AddDataText(QRectF(0, 0, 20, 5), QStringLiteral("N"));
  report.Detail().AddDataText(QRectF(30, 0, 20, 5), QStringLiteral("IMPORTE"));
  report.Detail().AddLine(QLineF(0, 5, 60, 5));
  report.Detail().height = 20;
  const PreparedReport prepared = report.Prepare();
  ASSERT_GT(prepared.PageCount(), 5);
  std::set<const QChar*> amounts;
  int printed = 0;
  for (const PreparedPage& page : prepared.pages) {
    EXPECT_EQ(page.items.capacity(), page.items.size());
    for (const DrawItem& item : page.items) {
      if (item.type != DrawItem::Type::Text || item.text != QStringLiteral("0.00")) continue;
      amounts.insert(item.text.constData());
      ++printed;
    }
  }
  EXPECT_EQ(printed, 120);
  EXPECT_EQ(amounts.size(), 1u);
}

}  // namespace

namespace {

// A page of a listing as a preview keeps it: a logo and a title over a
// ruled row of repeated texts (a date, an amount, a bold label).
void RuledRows(Report& report, MemoryRows& data, int rows, const QImage& logo) {
  for (int i = 0; i < rows; ++i) data.AddRow({QStringLiteral("01/02/2026"), i % 3 * 1.5});
  report.SetSource(&data);
  report.PageHeader().AddImage(QRectF(0, 0, 30, 15), logo);
  report.PageHeader().AddLabel(QRectF(40, 0, 100, 8), QStringLiteral("Listado")).Bold().PointSize(14);
  report.PageHeader().height = 16;
  report.PageFooter().AddSystemData(QRectF(0, 0, 40, 5), SystemField::PageNumber, QStringLiteral("%1 / %2"));
  report.Detail().AddLabel(QRectF(0, 0, 20, 5), QStringLiteral("Fecha")).Bold();
  report.Detail().AddDataText(QRectF(20, 0, 30, 5), QStringLiteral("FECHA"));
  report.Detail().AddDataText(QRectF(60, 0, 30, 5), QStringLiteral("IMPORTE")).Align(Qt::AlignRight | Qt::AlignVCenter);
  report.Detail().AddLine(QLineF(0, 6, 190, 6), 0.5);
  report.Detail().AddLine(QLineF(120, 6, 100, 0));  // drawn upwards, from right to left
  report.Detail().height = 7;
}

// A kept item costs its own small record: its texts, fonts and picture are
// shared with the items like it, so pages of repeated texts grow by the
// items they add and nothing else.
TEST(ReportMemory, KeptPagesGrowByTheirItemsAlone) {
  EXPECT_LE(sizeof(DrawItem), 120u);
  QImage logo(200, 100, QImage::Format_RGB32);
  logo.fill(Qt::darkRed);
  const auto held = [&](int rows, std::size_t* items, int* pages) {
    MemoryRows data({"FECHA", "IMPORTE"});
    Report report;
    RuledRows(report, data, rows, logo);
    const std::size_t rows_held = platform_test::HeapInUse();
    PreparedReport prepared = report.Prepare();
    const std::size_t after = platform_test::HeapInUse();
    *items = 0;
    for (const PreparedPage& page : prepared.pages) *items += page.items.size();
    *pages = prepared.PageCount();
    return after > rows_held ? after - rows_held : 0;
  };
  std::size_t items_small = 0, items_large = 0;
  int pages_small = 0, pages_large = 0;
  const std::size_t small = held(200, &items_small, &pages_small);
  const std::size_t large = held(8000, &items_large, &pages_large);
  ASSERT_GT(pages_large, 100 + pages_small);
  const double per_item = double(large - std::min(large, small)) / double(items_large - items_small);
  EXPECT_LT(per_item, double(sizeof(DrawItem)) + 12) << small << " -> " << large << " bytes for " << items_small
                                                      << " -> " << items_large << " items";
}

// How a page was drawn before items were kept compactly: every item sets
// its area, pen and font itself, a line from its own two points.
QImage DrawnItemByItem(const PreparedReport& prepared, int index, double dots_per_mm) {
  QImage image(qRound(prepared.paper_mm.width() * dots_per_mm), qRound(prepared.paper_mm.height() * dots_per_mm),
               QImage::Format_RGB32);
  const int dots_per_metre = qRound(dots_per_mm * 1000);
  image.setDotsPerMeterX(dots_per_metre);
  image.setDotsPerMeterY(dots_per_metre);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const auto scaled = [dots_per_mm](const QRectF& r) {
    return QRectF(r.x() * dots_per_mm, r.y() * dots_per_mm, r.width() * dots_per_mm, r.height() * dots_per_mm);
  };
  for (const DrawItem& item : prepared.pages[static_cast<size_t>(index)].items) {
    painter.setClipRect(scaled(item.clip));
    if (item.type == DrawItem::Type::Image) {
      painter.drawImage(scaled(item.rect), item.image);
    } else if (item.type == DrawItem::Type::Line) {
      QPen pen(Qt::black);
      pen.setWidthF(std::max(item.line_width * dots_per_mm, 1.0));
      painter.setPen(pen);
      painter.drawLine(QLineF(item.Line().p1() * dots_per_mm, item.Line().p2() * dots_per_mm));
    } else {
      painter.setPen(Qt::black);
      painter.setFont(item.font);
      painter.drawText(scaled(item.rect), static_cast<int>(item.alignment) | (item.word_wrap ? Qt::TextWordWrap : 0),
                       prepared.ItemText(item));
    }
  }
  return image;
}

// A kept page holds what was laid out (a line keeps its direction, the
// picture its pixels, a band its area) and draws it as drawing each item
// on its own does; its PDF reads as the one written page by page.
TEST(ReportMemory, AKeptPageDrawsWhatWasLaidOut) {
  QImage logo(60, 30, QImage::Format_RGB32);
  logo.fill(Qt::darkGreen);
  MemoryRows data({"FECHA", "IMPORTE"});
  Report report;
  report.SetPrintTime(QDateTime(QDate(2026, 2, 1), QTime(10, 0)));
  RuledRows(report, data, 90, logo);
  const PreparedReport prepared = report.Prepare();
  ASSERT_GT(prepared.PageCount(), 2);

  const std::vector<DrawItem>& first = prepared.pages[0].items;
  std::vector<QLineF> lines;
  int logos = 0;
  bool first_row = false;
  for (const DrawItem& item : first) {
    if (item.type == DrawItem::Type::Line) lines.push_back(item.Line());
    if (item.type == DrawItem::Type::Image) {
      ++logos;
      EXPECT_EQ(item.image.Image(), logo);
      EXPECT_EQ(item.rect, QRectF(10, 10, 30, 15));
    }
    if (item.type == DrawItem::Type::Text && item.text == QStringLiteral("Fecha") && !first_row) {
      first_row = true;
      EXPECT_EQ(QRectF(item.clip), QRectF(10, 26, 190, 7));  // the first row's band
    }
  }
  EXPECT_EQ(logos, 1);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], QLineF(10, 32, 200, 32));
  EXPECT_EQ(lines[1], QLineF(130, 32, 110, 26));

  for (int p : {0, prepared.PageCount() - 1}) {
    const QImage drawn = prepared.PageImage(p, 4);
    EXPECT_TRUE(drawn == DrawnItemByItem(prepared, p, 4)) << "page " << p + 1;
    // The upward line darkens its own diagonal of its rect, not the other
    // one: at 30.8 mm down it passes 126 mm across, the other diagonal 114.
    const auto darkest = [&drawn](double x_mm, double y_mm) {
      int gray = 255;
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) gray = std::min(gray, qGray(drawn.pixel(qRound(x_mm * 4) + dx, qRound(y_mm * 4) + dy)));
      return gray;
    };
    EXPECT_LT(darkest(126, 30.8), 100) << "page " << p + 1;
    EXPECT_GT(darkest(114, 30.8), 200) << "page " << p + 1;
  }

  if (!report_test::HavePdfToText()) GTEST_SKIP() << "no pdftotext";
  report_test::TempDir dir;
  ASSERT_TRUE(dir.Ok());
  QString error;
  ASSERT_TRUE(prepared.ExportPdf(dir.File("kept.pdf"), &error)) << error.toStdString();
  ASSERT_TRUE(report.ExportPdf(dir.File("streamed.pdf"), &error)) << error.toStdString();
  const QStringList kept = report_test::PdfPages(dir.File("kept.pdf"));
  ASSERT_EQ(kept.size(), prepared.PageCount());
  EXPECT_EQ(kept, report_test::PdfPages(dir.File("streamed.pdf")));
  EXPECT_TRUE(kept[0].contains(QStringLiteral("Listado"))) << kept[0].toStdString();
  EXPECT_TRUE(kept[0].contains(QStringLiteral("1.50"))) << kept[0].toStdString();
  EXPECT_TRUE(QString(kept.back()).remove(QLatin1Char(' ')).contains(QStringLiteral("%1/%1").arg(kept.size())))
      << kept.back().toStdString();
}

}  // namespace
