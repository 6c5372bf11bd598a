#include "platform/report/prepared_report.h"

#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPrinter>

namespace platform::report {

QString PreparedReport::ItemText(const DrawItem& item) const {
  if (item.type != DrawItem::Type::PageNumber) return item.text;
  QString text = item.text;
  // Fill both numbers in one pass so a filled-in number is never re-read.
  QString result;
  result.reserve(text.size() + 8);
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'%' && i + 1 < text.size() && (text[i + 1] == u'1' || text[i + 1] == u'2')) {
      result += QString::number(text[i + 1] == u'1' ? item.page_number : PageCount());
      ++i;
    } else {
      result += text[i];
    }
  }
  return result;
}

namespace {

size_t ImageHash(const QImage& image) {
  const QByteArrayView bits(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
  return qHash(bits) ^ (static_cast<size_t>(image.width()) << 20) ^ static_cast<size_t>(image.height()) ^
         (static_cast<size_t>(image.format()) << 40);
}

}  // namespace

void PreparedReport::Append(PreparedReport&& part) {
  if (pages.empty() && images_.empty()) {
    page_size = part.page_size;
    orientation = part.orientation;
    paper_mm = part.paper_mm;
  }
  const int first = PageCount();
  for (PreparedPage& page : part.pages) {
    for (DrawItem& item : page.items) {
      if (item.type == DrawItem::Type::PageNumber) item.page_number += first;
      if (item.type != DrawItem::Type::Image || item.image.isNull()) continue;
      const size_t hash = ImageHash(item.image);
      bool found = false;
      for (const auto& [held_hash, held] : images_) {
        if (held_hash == hash && held == item.image) {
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
  if (index < 0 || index >= PageCount()) return;
  auto scaled = [dots_per_mm](const QRectF& r) {
    return QRectF(r.x() * dots_per_mm, r.y() * dots_per_mm, r.width() * dots_per_mm,
                  r.height() * dots_per_mm);
  };
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  for (const DrawItem& item : pages[static_cast<size_t>(index)].items) {
    painter.save();
    painter.setClipRect(scaled(item.clip));
    switch (item.type) {
      case DrawItem::Type::Image:
        painter.drawImage(scaled(item.rect), item.image);
        break;
      case DrawItem::Type::Line: {
        QPen pen(Qt::black);
        pen.setWidthF(std::max(item.line_width * dots_per_mm, 1.0));
        painter.setPen(pen);
        painter.drawLine(QLineF(item.line.p1() * dots_per_mm, item.line.p2() * dots_per_mm));
        break;
      }
      case DrawItem::Type::Text:
      case DrawItem::Type::PageNumber: {
        painter.setPen(Qt::black);
        painter.setFont(item.font);
        int flags = static_cast<int>(item.alignment);
        if (item.word_wrap) flags |= Qt::TextWordWrap;
        painter.drawText(scaled(item.rect), flags, ItemText(item));
        break;
      }
    }
    painter.restore();
  }
  painter.restore();
}

QImage PreparedReport::PageImage(int index, double dots_per_mm) const {
  const QSize size(qMax(1, qRound(paper_mm.width() * dots_per_mm)),
                   qMax(1, qRound(paper_mm.height() * dots_per_mm)));
  QImage image(size, QImage::Format_RGB32);
  const int dots_per_metre = qRound(dots_per_mm * 1000);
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
  if (path.isEmpty()) {
    if (error) *error = QStringLiteral("no file name given");
    return false;
  }
  QPdfWriter writer(path);
  writer.setResolution(600);
  writer.setPageLayout(Layout());
  writer.setCreator(QStringLiteral("Report"));
  QString message;
  if (!PaintAll(*this, writer, &message)) {
    if (error) *error = QStringLiteral("cannot write \"%1\": %2").arg(path, message);
    return false;
  }
  if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0) {
    if (error) *error = QStringLiteral("cannot write \"%1\"").arg(path);
    return false;
  }
  return true;
}

bool PreparedReport::Print(QPrinter& printer, QString* error) const {
  printer.setFullPage(true);
  printer.setPageLayout(Layout());
  return PaintAll(*this, printer, error);
}

}  // namespace platform::report
