/*
 * Builds a report's page header and footer once, then refills the header from a callback each time
 * it prints. The elements are created empty and named, and the before_print hook finds them by
 * name, sets their text and logo, and grows the band when the logo is too tall. Positions are in
 * millimetres and derive from the paper width less the margins, read when the bands are added, so
 * paper and margins must be set first.
 */
#include "platform/report/standard_page.h"

#include <algorithm>
#include <memory>

namespace platform::report {

namespace {
constexpr double kDesignedHolderLeft = 2;    // mm
constexpr double kPageNumberHalfWidth = 12;  // mm: half the room "Pág. 999" takes
constexpr double kSmallestFooterTitlePoints = 6;
}

// 96 pixels make one inch, so 96 gives 25.4 mm and 20 gives about 5.29 mm.
double PixelsToMm(double pixels) { return pixels * 25.4 / 96.0; }


void AddStandardPage(Report& report, std::function<StandardPageData()> data,
                     StandardPageOptions options) {
  const QSizeF paper = report.PaperSize();
  const double width = paper.width() - report.page.margins.left() - report.page.margins.right();
  const double designed_height = options.header_height;

  Band& header = report.PageHeader();
  header.height = designed_height;
  header.AddImage(QRectF(0, 1, 0, 0), QImage()).Named(kLogoElement);
  header.AddLabel(QRectF(kDesignedHolderLeft, 1, width * 0.6, 6), QString()).Named(kHolderElement).Bold();
  header.AddLabel(QRectF(width * 0.5, 1, width * 0.5, 5), QString())
      .Named(kUserElement).Bold().Align(Qt::AlignRight | Qt::AlignVCenter);
  header.AddLabel(QRectF(width * 0.5, 6, width * 0.5, 5), QString())
      .Named(kVersionElement).Bold().Align(Qt::AlignRight | Qt::AlignVCenter);
  header.AddSystemData(QRectF(0, designed_height - 8, width, 7), SystemField::ReportTitle)
      .Bold().PointSize(12).Align(Qt::AlignCenter);
  header.AddLine(QLineF(0, designed_height - 0.5, width, designed_height - 0.5));

  // The hook outlives this call, so it keeps its own copies of the callback and the measurements.
  header.before_print = [data = std::move(data), designed_height, width](Band& band, const RowView&) {
    const StandardPageData page = data ? data() : StandardPageData{};
    Element* logo = band.Find(kLogoElement);
    Element* holder = band.Find(kHolderElement);
    // The same band prints on many pages, so growth from an earlier logo is undone before this
    // page is measured.
    band.height = designed_height;
    holder->rect.moveLeft(kDesignedHolderLeft);
    logo->enabled = page.show_logo && !page.logo.isNull() && page.logo_width_px > 0 &&
                    page.logo_height_px > 0;
    if (logo->enabled) {
      logo->image = page.logo;
      logo->rect.setSize(QSizeF(PixelsToMm(page.logo_width_px), PixelsToMm(page.logo_height_px)));
      // The logo starts 1 mm down: at 100 px high it ends near 27.46 mm, past a 22 mm band, which
      // then grows to about 29.05 mm.
      if (logo->rect.bottom() > band.height) band.height = logo->rect.bottom() + PixelsToMm(6);
      holder->rect.moveLeft(logo->rect.width() + PixelsToMm(20));
      // Keeps the right edge at 60% of the width, but leaves at least 10 mm beside a wide logo. It
      // reads the left edge just moved, so the order matters.
      holder->rect.setWidth(std::max(10.0, width * 0.6 - holder->rect.left()));
    }
    holder->text = page.holder;
    band.Find(kUserElement)->text = page.user;
    band.Find(kVersionElement)->text = page.program_version;
    // Title and rule stay at the foot of the (maybe grown) band.
    for (Element& e : band.Elements()) {
      // Goes by kind, not name, so any other system field or line put in this header is moved too.
      // The offsets repeat those used when the band was built.
      if (e.kind == ElementKind::SystemData) e.rect.moveTop(band.height - 8);
      if (e.kind == ElementKind::Line) {
        e.line = QLineF(0, band.height - 0.5, width, band.height - 0.5);
        e.rect = QRectF(e.line.p1(), e.line.p2()).normalized();
      }
    }
    return true;
  };

  Band& footer = report.PageFooter();
  footer.height = options.footer_height;
  const double third = width / 3;
  footer.AddLine(QLineF(0, 0.5, width, 0.5));
  // The title takes the room left of the centred page number.
  footer.AddSystemData(QRectF(0, 1, width / 2 - kPageNumberHalfWidth, options.footer_height - 1),
                       SystemField::ReportTitle)
      .Bold()
      .ShrinkToFit(kSmallestFooterTitlePoints);
  // The middle third overlaps the title's box; they stay apart on paper only while the centred
  // number fits in twice kPageNumberHalfWidth.
  footer.AddSystemData(QRectF(third, 1, third, options.footer_height - 1), SystemField::PageNumber,
                       options.page_template)
      .Bold().Align(Qt::AlignCenter);
  footer.AddSystemData(QRectF(2 * third, 1, third, options.footer_height - 1), SystemField::DateTime)
      .Bold().Align(Qt::AlignRight | Qt::AlignVCenter);
}

}  // namespace platform::report
