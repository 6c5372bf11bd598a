// Joining prepared parts into one report (a part per value of a grouped
// report): page numbers counted on across the parts, and the pictures a
// part carries held once however many parts load them again, so the
// report's memory grows with its drawing items alone.
#include "platform/report/report.h"

#include <gtest/gtest.h>


#include <set>

#include <QFile>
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
