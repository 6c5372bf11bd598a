// A report run laid out into pages: what to draw where, ready to paint on
// any device (PDF writer, printer, preview image).
#pragma once

#include <QFont>
#include <QImage>
#include <QLineF>
#include <QSharedData>
#include <QSize>
#include <QtGlobal>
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

// A picture as page items hold it: one pointer, shared by every item that
// draws the same picture (a logo on every page is one picture).
class ItemImage {
 public:
  ItemImage() = default;
  // A null image holds nothing.
  ItemImage(const QImage& image);  // NOLINT(google-explicit-constructor): items take pictures as QImage
  ItemImage& operator=(const QImage& image) { return *this = ItemImage(image); }

  // The picture (a null image when none).
  const QImage& Image() const;
  operator const QImage&() const { return Image(); }  // NOLINT(google-explicit-constructor)
  bool isNull() const { return !d_; }
  QSize size() const { return Image().size(); }
  const uchar* constBits() const { return Image().constBits(); }
  // Both hold the same picture object (not only equal pixels).
  bool SameAs(const ItemImage& other) const { return d_ == other.d_; }

 private:
  struct Held : QSharedData {
    explicit Held(const QImage& i) : image(i) {}
    QImage image;
  };
  QExplicitlySharedDataPointer<Held> d_;
};

// A band's area on the page as items keep it: single precision is far
// finer than a printer's dot at any paper size (mm).
class ItemArea {
 public:
  ItemArea() = default;
  ItemArea(const QRectF& r)  // NOLINT(google-explicit-constructor)
      : x_(static_cast<float>(r.x())),
        y_(static_cast<float>(r.y())),
        w_(static_cast<float>(r.width())),
        h_(static_cast<float>(r.height())) {}
  operator QRectF() const { return QRectF(x_, y_, w_, h_); }  // NOLINT(google-explicit-constructor)
  QRectF Rect() const { return *this; }
  friend bool operator==(const ItemArea& a, const ItemArea& b) {
    return a.x_ == b.x_ && a.y_ == b.y_ && a.w_ == b.w_ && a.h_ == b.h_;
  }
  friend bool operator!=(const ItemArea& a, const ItemArea& b) { return !(a == b); }

 private:
  float x_ = 0, y_ = 0, w_ = 0, h_ = 0;
};

// One thing drawn on a page. A report of thousands of pages holds millions
// of them, so an item is kept small: a line is its rect's corners (from the
// top-left to the bottom-right one, in the line's own direction), the
// band's area is kept in single precision, a picture is one shared
// pointer, fonts and repeated texts are shared (implicitly shared Qt
// values copied from one another), the members are laid out without
// padding gaps, and an item moves without copying (a page's items grow in
// place).
struct DrawItem {
  enum class Type : quint8 { Text, PageNumber, Image, Line };
  QRectF rect;          // mm from the paper's top-left corner; a line from
                        // its top-left to its bottom-right corner
  QString text;         // text; for PageNumber the template with %1 and %2
  QFont font;
  ItemArea clip;        // mm: the band's area on the page
  ItemImage image;
  double line_width = 0.3;
  int page_number = 0;  // PageNumber only
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
  Type type = Type::Text;
  bool word_wrap = false;

  // A line item's line (mm).
  QLineF Line() const { return QLineF(rect.topLeft(), rect.bottomRight()); }
  void SetLine(const QLineF& line) { rect = QRectF(line.p1(), line.p2()); }

  DrawItem() = default;
  DrawItem(const DrawItem&) = default;
  DrawItem& operator=(const DrawItem&) = default;
  // QFont has no move of its own: moving it is a shared copy, which cannot
  // fail, so an item moves without the vector falling back to copies.
  DrawItem(DrawItem&& o) noexcept
      : rect(o.rect),
        text(std::move(o.text)),
        font(o.font),
        clip(o.clip),
        image(std::move(o.image)),
        line_width(o.line_width),
        page_number(o.page_number),
        alignment(o.alignment),
        type(o.type),
        word_wrap(o.word_wrap) {}
  DrawItem& operator=(DrawItem&& o) noexcept {
    rect = o.rect;
    text = std::move(o.text);
    font.swap(o.font);
    clip = o.clip;
    image = std::move(o.image);
    line_width = o.line_width;
    page_number = o.page_number;
    alignment = o.alignment;
    type = o.type;
    word_wrap = o.word_wrap;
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
  std::vector<std::pair<size_t, ItemImage>> images_;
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
