// A report run laid out into pages: what to draw where, ready to paint on
// any device (PDF writer, printer, preview image).
#pragma once

#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

class QPainter;
class QPrinter;

namespace platform::report {

// One thing drawn on a page. A report of thousands of pages holds millions
// of them, so an item is kept small: the members are laid out without
// padding gaps, fonts, pictures and repeated texts are shared (implicitly
// shared Qt values copied from one another), and an item moves without
// copying (a page's items grow in place).
struct DrawItem {
  enum class Type { Text, PageNumber, Image, Line };
  Type type = Type::Text;
  int page_number = 0;  // PageNumber only
  QRectF rect;          // mm from the paper's top-left corner
  QRectF clip;          // mm: the band's area on the page
  QString text;         // text; for PageNumber the template with %1 and %2
  QFont font;
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
  bool word_wrap = false;
  QImage image;
  QLineF line;          // mm
  double line_width = 0.3;

  DrawItem() = default;
  DrawItem(const DrawItem&) = default;
  DrawItem& operator=(const DrawItem&) = default;
  // QFont has no move of its own: moving it is a shared copy, which cannot
  // fail, so an item moves without the vector falling back to copies.
  DrawItem(DrawItem&& o) noexcept
      : type(o.type),
        page_number(o.page_number),
        rect(o.rect),
        clip(o.clip),
        text(std::move(o.text)),
        font(o.font),
        alignment(o.alignment),
        word_wrap(o.word_wrap),
        image(std::move(o.image)),
        line(o.line),
        line_width(o.line_width) {}
  DrawItem& operator=(DrawItem&& o) noexcept {
    type = o.type;
    page_number = o.page_number;
    rect = o.rect;
    clip = o.clip;
    text = std::move(o.text);
    font.swap(o.font);
    alignment = o.alignment;
    word_wrap = o.word_wrap;
    image = std::move(o.image);
    line = o.line;
    line_width = o.line_width;
    return *this;
  }
};

struct PreparedPage {
  std::vector<DrawItem> items;
};

class PreparedReport {
 public:
  QPageSize::PageSizeId page_size = QPageSize::A4;
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  QSizeF paper_mm;
  std::vector<PreparedPage> pages;

  int PageCount() const { return static_cast<int>(pages.size()); }
  // Puts the pages of `part` after these, their page numbers counted on
  // from here. Pictures equal to one already held (the same pixels, even
  // when loaded again for each part) are kept once: a report of thousands
  // of parts holds its logo and a repeated picture a single time.
  void Append(PreparedReport&& part);
  // The text an item shows on its page (page numbers filled in).
  QString ItemText(const DrawItem& item) const;
  // Paints one page (0-based) with the paper's corner at the painter's origin.
  void PaintPage(int index, QPainter& painter, double dots_per_mm) const;
  // One page as an image at the given resolution (white paper).
  QImage PageImage(int index, double dots_per_mm) const;
  // Writes every page to a PDF file; false with a message on failure.
  bool ExportPdf(const QString& path, QString* error = nullptr) const;
  // Prints every page on the printer (set up by the caller).
  bool Print(QPrinter& printer, QString* error = nullptr) const;
  // The page layout the printer or writer needs (no printer margins).
  QPageLayout Layout() const;

 private:
  // The pictures held, by their pixels' hash.
  std::vector<std::pair<size_t, QImage>> images_;
};

// A PDF file written a page at a time: each page is painted when it is
// handed over and may be dropped then, so a report of any length is
// written holding one page. `paper` gives the pages' paper (its pages are
// not read).
class PdfPageWriter {
 public:
  PdfPageWriter(const QString& path, const PreparedReport& paper);
  ~PdfPageWriter();
  PdfPageWriter(const PdfPageWriter&) = delete;
  PdfPageWriter& operator=(const PdfPageWriter&) = delete;

  // Paints `page` as a page of a report of `count` pages.
  void Add(const PreparedPage& page, int count);
  // Ends the file; false with a message when it could not be written.
  bool Finish(QString* error = nullptr);

 private:
  struct State;
  QString path_;
  QString message_;
  int pages_ = 0;
  std::unique_ptr<State> state_;
};

}  // namespace platform::report
