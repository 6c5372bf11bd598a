/*
 * Builds the description of a report that a later run reads: bands collect elements, and the
 * report collects groups and sub-details in the order they are added. Each adder returns a
 * reference to the stored object, so the caller goes on setting its font, name or bands in place.
 * Empty callbacks and null sources that a run would have to call are refused here with an
 * exception. The text measuring at the end works in millimetres, so that layout can shrink a text
 * to its width.
 */
#include "platform/report/report.h"

#include <QFontMetricsF>
#include <QImage>

#include <stdexcept>

namespace platform::report {

Band::Band(BandKind kind, bool enabled_at_start) : enabled(enabled_at_start), kind_(kind) {}

// The reference stays good while more elements are added, because a deque does not move its
// elements when it grows at the end.
Element& Band::Add(Element element) {
  enabled = true;
  elements_.push_back(std::move(element));
  return elements_.back();
}

Element& Band::AddLabel(QRectF rect, QString text) {
  Element e;
  e.kind = ElementKind::Label;
  e.rect = rect;
  e.text = std::move(text);
  return Add(std::move(e));
}

Element& Band::AddDataText(QRectF rect, QString field) {
  Element e;
  e.kind = ElementKind::DataText;
  e.rect = rect;
  e.field = std::move(field);
  return Add(std::move(e));
}

Element& Band::AddExpression(QRectF rect, TextFunction expression) {
  // Layout calls the expression unchecked, so an empty one must not get into the band.
  if (!expression) throw std::invalid_argument("Band::AddExpression: empty expression");
  Element e;
  e.kind = ElementKind::Expression;
  e.rect = rect;
  e.expression = std::move(expression);
  return Add(std::move(e));
}

Element& Band::AddSystemData(QRectF rect, SystemField field, QString page_template) {
  Element e;
  e.kind = ElementKind::SystemData;
  e.rect = rect;
  e.system = field;
  e.text = std::move(page_template);
  return Add(std::move(e));
}

Element& Band::AddImage(QRectF rect, QImage image) {
  Element e;
  e.kind = ElementKind::Image;
  e.rect = rect;
  e.image = std::move(image);
  return Add(std::move(e));
}

Element& Band::AddLine(QLineF line, double width_mm) {
  Element e;
  e.kind = ElementKind::Line;
  e.line = line;
  // Normalized, so a line drawn right to left or upwards still gives a rectangle with no negative
  // size.
  e.rect = QRectF(line.p1(), line.p2()).normalized();
  e.line_width = width_mm;
  return Add(std::move(e));
}

Element* Band::Find(const QString& name) {
  for (Element& e : elements_)
    if (e.name == name) return &e;
  return nullptr;
}

Band& Band::Child() {
  // Starts disabled, so asking for the child prints nothing until an element is added or it is
  // enabled.
  if (!child_) child_ = std::make_unique<Band>(BandKind::Child, false);
  return *child_;
}

Report::Report() = default;

Group& Report::AddGroup(QString name, TextFunction key) {
  if (!key) throw std::invalid_argument("Report::AddGroup: empty group key");
  // Built in place, since the bands inside a group cannot be copied.
  groups_.emplace_back();
  Group& group = groups_.back();
  group.name = std::move(name);
  group.key = std::move(key);
  return group;
}

Group& Report::AddGroupByField(const QString& field) {
  // The lambda holds its own copy of the field name, as it runs long after this call.
  return AddGroup(field, [field](const RowView& row) { return row.Text(field); });
}

SubDetail& Report::AddSubDetail(QString name, RowSource* source,
                                std::function<void(const RowView&)> prepare) {
  if (!source) throw std::invalid_argument("Report::AddSubDetail: no row source");
  sub_details_.emplace_back();
  SubDetail& sub = sub_details_.back();
  sub.name = std::move(name);
  // Only the pointer is kept: the source must live as long as the report is run.
  sub.source = source;
  sub.prepare = std::move(prepare);
  return sub;
}

QSizeF Report::PaperSize() const {
  QSizeF size = QPageSize(page.size).size(QPageSize::Millimeter);
  if (page.orientation == QPageLayout::Landscape) size.transpose();
  return size;
}

double TextWidthMm(const QFont& font, const QString& text) {
  // 600 dots an inch, as a PDF or a printer draws the pages; the device is
  // made once (a report measures a text for every row it prints).
  constexpr double kDotsPerMm = 600 / 25.4;
  static const QImage measure = [] {
    QImage image(1, 1, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(kDotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(kDotsPerMm * 1000));
    return image;
  }();
  return QFontMetricsF(font, &measure).horizontalAdvance(text) / kDotsPerMm;
}

double FittingPointSize(const QFont& font, const QString& text, double width_mm, double smallest) {
  QFont f = font;
  double size = f.pointSizeF();
  while (size > smallest && TextWidthMm(f, text) > width_mm) {
    // The last step is cut to the limit: from 10 points down to 8.2 the sizes tried are 10, 9.5,
    // 9, 8.5, then 8.2, returned unmeasured.
    size = std::max(smallest, size - 0.5);
    f.setPointSizeF(size);
  }
  return size;
}

}  // namespace platform::report
