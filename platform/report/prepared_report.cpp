/*
 * Paints laid-out report pages on an image, a printer or a PDF file, and joins several reports
 * into one. Positions are held in millimetres; PaintItems() turns them into dots with the factor
 * its caller derives from the device, so the outputs share one painting routine. Preview images
 * and printing reach it through PaintPage(), while ExportPdf() hands page after page to
 * PdfPageWriter, which calls it directly with the page total. Append() renumbers the pages it
 * takes over and makes equal pictures share one object. PdfPageWriter expects Add() for the pages
 * in order, then Finish() once.
 */
#include "platform/report/prepared_report.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPrinter>
#include <QtGlobal>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace platform::report {

namespace {

// The text an item shows in a report of `count` pages.
QString FilledText(const DrawItem& item, int count) {
  if (item.type != DrawItem::Type::PageNumber) return item.text;
  QString text = item.text;
  // Fill both numbers in one pass so a filled-in number is never re-read.
  QString result;
  result.reserve(text.size() + 8);
  for (qsizetype i = 0; i < text.size(); ++i) {
    // The length test comes before the look at the next character, so a '%' at the end is copied
    // as it is. On page 3 of 12, "%1 / %2" becomes "3 / 12".
    if (text[i] == u'%' && i + 1 < text.size() && (text[i + 1] == u'1' || text[i + 1] == u'2')) {
      result += QString::number(text[i + 1] == u'1' ? item.page_number : count);
      ++i;
    } else {
      result += text[i];
    }
  }
  return result;
}

// Paints a page of a report of `count` pages. Each item draws inside its
// band's area; the area, the pen and the font are set again only where
// they change (a band's items share the area, most texts the font), so a
// page's drawing holds no state change per item.
void PaintItems(const PreparedPage& page, int count, QPainter& painter, double dots_per_mm) {
  auto scaled = [dots_per_mm](const QRectF& r) {
    return QRectF(r.x() * dots_per_mm, r.y() * dots_per_mm, r.width() * dots_per_mm,
                  r.height() * dots_per_mm);
  };
  // Paired with restore() at the end, so the caller's painter gets back its own clip, pen and
  // font.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  std::optional<ItemArea> clip;
  std::optional<double> line_pen;  // the line width the pen draws; none: the text pen
  bool text_pen = false;
  // Points into page.items, which stays unchanged during the loop; null means that no font has
  // been set yet.
  const QFont* font = nullptr;
  for (const DrawItem& item : page.items) {
    if (!clip || *clip != item.clip) {
      clip = item.clip;
      // setClipRect replaces the former clip, so a band's area is not cut down by the one before
      // it.
      painter.setClipRect(scaled(item.clip));
    }
    switch (item.type) {
      case DrawItem::Type::Image:
        painter.drawImage(scaled(item.rect), item.image.Image());
        break;
      case DrawItem::Type::Line: {
        // line_pen keeps its width after a text item has changed the pen, so text_pen must be
        // tested as well: line, text, line of equal width needs the pen set again for the second
        // line.
        if (text_pen || !line_pen || *line_pen != item.line_width) {
          QPen pen(Qt::black);
          // At least one dot wide. At 96 dpi (3.78 dots per mm) a 0.1 mm line would be 0.38 dots
          // and is drawn with 1.
          pen.setWidthF(std::max(item.line_width * dots_per_mm, 1.0));
          painter.setPen(pen);
          line_pen = item.line_width;
          text_pen = false;
        }
        const QLineF line = item.Line();
        painter.drawLine(QLineF(line.p1() * dots_per_mm, line.p2() * dots_per_mm));
        break;
      }
      case DrawItem::Type::Text:
      case DrawItem::Type::PageNumber: {
        if (!text_pen) {
          painter.setPen(Qt::black);
          text_pen = true;
        }
        if (font == nullptr || *font != item.font) {
          painter.setFont(item.font);
          font = &item.font;
        }
        int flags = static_cast<int>(item.alignment);
        if (item.word_wrap) flags |= Qt::TextWordWrap;
        painter.drawText(scaled(item.rect), flags, FilledText(item, count));
        break;
      }
    }
  }
  painter.restore();
}

}  // namespace

QString PreparedReport::ItemText(const DrawItem& item) const { return FilledText(item, PageCount()); }

namespace {

// Size and format are mixed in because pictures of different shape can hold the same bytes. Equal
// hashes are just a hint; Append() still compares the pictures.
size_t ImageHash(const QImage& image) {
  const QByteArrayView bits(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
  return qHash(bits) ^ (static_cast<size_t>(image.width()) << 20) ^ static_cast<size_t>(image.height()) ^
         (static_cast<size_t>(image.format()) << 40);
}

}  // namespace

ItemImage::ItemImage(const QImage& image) {
  // A null picture leaves the pointer empty, which is what isNull() tests.
  if (!image.isNull()) d_ = new Held(image);
}

const QImage& ItemImage::Image() const {
  // Image() returns a reference, so the empty picture must outlive the call.
  static const QImage none;
  return d_ ? d_->image : none;
}

// Moves the pages out of `part`, which should not be used afterwards. The paper comes from the
// first part joined to an empty report; later parts do not change it.
void PreparedReport::Append(PreparedReport&& part) {
  if (pages.empty() && images_.empty()) {
    page_size = part.page_size;
    orientation = part.orientation;
    paper_mm = part.paper_mm;
  }
  // Taken before the loop, because PageCount() grows with each page pushed. With 3 pages held,
  // page 2 of the part becomes page 5.
  const int first = PageCount();
  for (PreparedPage& page : part.pages) {
    for (DrawItem& item : page.items) {
      if (item.type == DrawItem::Type::PageNumber) item.page_number += first;
      if (item.type != DrawItem::Type::Image || item.image.isNull()) continue;
      // A picture that is one held already, or shares its pixels with one
      // (the logo each part prints), is that one: its pixels are not read
      // again.
      const qint64 key = item.image.Image().cacheKey();
      const auto same = std::find_if(images_.begin(), images_.end(), [&item, key](const auto& held) {
        return held.second.SameAs(item.image) || held.second.Image().cacheKey() == key;
      });
      if (same != images_.end()) {
        item.image = same->second;
        continue;
      }
      // Hashing reads all the pixels, so it is left for pictures that the cheap identity tests did
      // not recognise.
      const size_t hash = ImageHash(item.image.Image());
      bool found = false;
      for (const auto& [held_hash, held] : images_) {
        // The hash is compared first so that the costly pixel comparison runs just for likely
        // matches.
        if (held_hash == hash && held.Image() == item.image.Image()) {
          item.image = held;
          found = true;
          break;
        }
      }
      if (!found) images_.emplace_back(hash, item.image);
    }
    pages.push_back(std::move(page));
  }
}

void PreparedReport::PaintPage(int index, QPainter& painter, double dots_per_mm) const {
  // An index out of range paints nothing; PageImage() then returns a blank white page, which the
  // preview shows for a report without pages.
  if (index < 0 || index >= PageCount()) return;
  PaintItems(pages[static_cast<size_t>(index)], PageCount(), painter, dots_per_mm);
}

QImage PreparedReport::PageImage(int index, double dots_per_mm) const {
  // At least 1 x 1, since a painter cannot start on an empty image. A4 at 96 dpi gives 794 x 1123
  // dots.
  const QSize size(qMax(1, qRound(paper_mm.width() * dots_per_mm)),
                   qMax(1, qRound(paper_mm.height() * dots_per_mm)));
  QImage image(size, QImage::Format_RGB32);
  const int dots_per_metre = qRound(dots_per_mm * 1000);
  // Fonts sized in points are scaled by the image's resolution, so it must match dots_per_mm or
  // texts would not fit their rectangles. It has to be set before the painter starts.
  image.setDotsPerMeterX(dots_per_metre);
  image.setDotsPerMeterY(dots_per_metre);
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintPage(index, painter, dots_per_mm);
  return image;
}

QPageLayout PreparedReport::Layout() const {
  return QPageLayout(QPageSize(page_size), orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

namespace {

bool PaintAll(const PreparedReport& report, QPagedPaintDevice& device, QString* error) {
  QPainter painter;
  if (!painter.begin(&device)) {
    if (error) *error = QStringLiteral("cannot start printing");
    return false;
  }
  const double dots_per_mm = device.logicalDpiX() / 25.4;
  for (int i = 0; i < report.PageCount(); ++i) {
    // begin() has already opened the first page, so newPage() is called from the second page on;
    // calling it for the first would leave a blank sheet in front.
    if (i > 0 && !device.newPage()) {
      if (error) *error = QStringLiteral("cannot start page %1").arg(i + 1);
      return false;
    }
    report.PaintPage(i, painter, dots_per_mm);
  }
  return painter.end();
}

}  // namespace

bool PreparedReport::ExportPdf(const QString& path, QString* error) const {
  // Errors need no test in the loop: after a failure Add() does nothing, and Finish() reports the
  // first message.
  PdfPageWriter pdf(path, *this);
  for (const PreparedPage& page : pages) pdf.Add(page, PageCount());
  return pdf.Finish(error);
}

// The painter is declared after the writer so that it is destroyed first; it must not outlive the
// device it paints on.
struct PdfPageWriter::State {
  State(const QString& file) : writer(file) {}
  QPdfWriter writer;
  QPainter painter;
};

PdfPageWriter::PdfPageWriter(const QString& path, const PreparedReport& paper) : path_(path) {
  if (path.isEmpty()) {
    // state_ stays empty here, which makes Add() do nothing and Finish() return this message.
    message_ = QStringLiteral("no file name given");
    return;
  }
  state_ = std::make_unique<State>(path);
  // Resolution and layout are set before the first Add() starts the painter. 600 dpi gives about
  // 23.6 dots per mm.
  state_->writer.setResolution(600);
  state_->writer.setPageLayout(paper.Layout());
  state_->writer.setCreator(QStringLiteral("Report"));
}

PdfPageWriter::~PdfPageWriter() {
  // Reached with an active painter when Finish() was not called; after Finish() state_ is empty.
  if (state_ && state_->painter.isActive()) state_->painter.end();
}

void PdfPageWriter::Add(const PreparedPage& page, int count) {
  if (!state_ || !message_.isEmpty()) return;
  // The painter starts with the first page, not in the constructor, and begin() opens that page
  // itself.
  if (pages_ == 0) {
    if (!state_->painter.begin(&state_->writer)) {
      message_ = QStringLiteral("cannot start printing");
      return;
    }
  } else if (!state_->writer.newPage()) {
    message_ = QStringLiteral("cannot start page %1").arg(pages_ + 1);
    return;
  }
  ++pages_;
  PaintItems(page, count, state_->painter, state_->writer.logicalDpiX() / 25.4);
}

bool PdfPageWriter::Finish(QString* error) {
  if (!state_) {
    if (error) *error = message_;
    return false;
  }
  // A report without pages still makes its one blank page.
  if (pages_ == 0 && message_.isEmpty() && !state_->painter.begin(&state_->writer))
    message_ = QStringLiteral("cannot start printing");
  // The painter is ended even after an earlier failure, but the first message is the one kept.
  if (state_->painter.isActive() && !state_->painter.end() && message_.isEmpty())
    message_ = QStringLiteral("cannot finish printing");
  // Destroying the writer closes the file, so the size read below is final. A second Finish()
  // would find no state and return false.
  state_.reset();
  if (!message_.isEmpty()) {
    if (error) *error = QStringLiteral("cannot write \"%1\": %2").arg(path_, message_);
    return false;
  }
  if (!QFileInfo(path_).isFile() || QFileInfo(path_).size() == 0) {
    if (error) *error = QStringLiteral("cannot write \"%1\"").arg(path_);
    return false;
  }
  return true;
}

bool PreparedReport::Print(QPrinter& printer, QString* error) const {
  // With full page and zero margins the painter's origin is the paper's corner, from which the
  // items are measured.
  printer.setFullPage(true);
  printer.setPageLayout(Layout());
  return PaintAll(*this, printer, error);
}

}  // namespace platform::report
