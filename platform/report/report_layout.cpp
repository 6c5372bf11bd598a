// Runs a report over its rows and lays the printed bands out into pages.
#include "platform/report/report.h"

#include <QFontMetricsF>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::report {

namespace {

constexpr double kMeasureDotsPerMm = 600 / 25.4;

// Text height in mm when wrapped into the given width.
double WrappedHeight(const QFont& font, const QString& text, double width_mm) {
  static const QImage device = [] {
    QImage image(1, 1, QImage::Format_RGB32);
    const int dots_per_metre = static_cast<int>(kMeasureDotsPerMm * 1000 + 0.5);
    image.setDotsPerMeterX(dots_per_metre);
    image.setDotsPerMeterY(dots_per_metre);
    return image;
  }();
  QFontMetricsF metrics(font, &device);
  QRectF bounds = metrics.boundingRect(QRectF(0, 0, width_mm * kMeasureDotsPerMm, 1e9),
                                       Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
  return bounds.height() / kMeasureDotsPerMm;
}

class EmptyRow final : public RowView {
 public:
  QVariant Value(const QString&) const override { return {}; }
  QString Text(const QString&) const override { return {}; }
};

// A row kept after its source moved on (a group's footer prints the last
// row of its group, a repeated header the row it first printed for). The
// run keeps a row for every row it prints, so a kept row holds only the
// values and texts, in the order of the field names it is given (the
// source's, read once), and takes the next row into the same room.
class KeptRow final : public RowView {
 public:
  void Keep(const RowSource& source, const QStringList& names) {
    if (source.Eof()) {
      names_.clear();
      values_.clear();
      texts_.clear();
      return;
    }
    names_ = names;
    const auto n = static_cast<size_t>(names.size());
    values_.resize(n);
    texts_.resize(n);
    for (size_t i = 0; i < n; ++i) {
      const QString& name = names[static_cast<qsizetype>(i)];
      values_[i] = source.Value(name);
      texts_[i] = source.Text(name);
    }
  }

  QVariant Value(const QString& field) const override {
    const qsizetype i = IndexOf(field);
    return i < 0 ? QVariant() : values_[static_cast<size_t>(i)];
  }
  QString Text(const QString& field) const override {
    const qsizetype i = IndexOf(field);
    return i < 0 ? QString() : texts_[static_cast<size_t>(i)];
  }

 private:
  qsizetype IndexOf(const QString& field) const {
    for (qsizetype i = 0; i < static_cast<qsizetype>(values_.size()); ++i)
      if (names_[i].compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
  }

  QStringList names_;
  std::vector<QVariant> values_;
  std::vector<QString> texts_;
};

}  // namespace

class Layouter {
 public:
  // With `page`: each page goes there as soon as it is laid out and none is
  // kept (the run's PreparedReport then holds no pages).
  explicit Layouter(Report& report, std::function<void(PreparedPage&&, int)> page = {})
      : report_(report), page_(std::move(page)) {
    out_.page_size = report.page.size;
    out_.orientation = report.page.orientation;
    out_.paper_mm = report.PaperSize();
    const QMarginsF& m = report.page.margins;
    if (m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0 ||
        m.left() + m.right() >= out_.paper_mm.width() ||
        m.top() + m.bottom() >= out_.paper_mm.height())
      throw std::invalid_argument("report margins leave no room on the paper");
    footer_top_ = out_.paper_mm.height() - m.bottom();
    if (report.page_footer_.enabled) footer_top_ -= report.page_footer_.height;
    if (footer_top_ <= m.top()) throw std::invalid_argument("report page footer leaves no room on the page");
    print_time_ = report.print_time_.isValid() ? report.print_time_ : QDateTime::currentDateTime();
  }

  PreparedReport Run() {
    if (report_.before_print) report_.before_print(report_);
    RowSource* source = report_.source_;
    const RowView* current = &empty_;
    if (source) {
      source->First();
      current = source;
    }
    current_row_ = current;
    NewPage();
    KeptRow last;
    if (source && !source->Eof()) WalkRows(*source, last);
    current_row_ = &last;
    PrintBand(report_.summary_, last);
    EndPage(true);
    return std::move(out_);
  }

  int PagesMade() const { return pages_made_; }

 private:
  void WalkRows(RowSource& source, KeptRow& last) {
    const QStringList names = source.FieldNames();
    auto& groups = report_.groups_;
    const size_t levels = groups.size();
    std::vector<QString> keys(levels);
    repeated_.assign(levels, std::nullopt);
    bool first = true;
    while (!source.Eof()) {
      size_t changed = levels;
      for (size_t i = 0; i < levels; ++i) {
        QString key = groups[i].key(source);
        if ((first || key != keys[i]) && changed == levels) changed = i;
        keys[i] = std::move(key);
      }
      if (!first && changed < levels) {
        current_row_ = &last;
        bool new_page = false;
        for (size_t i = levels; i-- > changed;) {
          PrintBand(groups[i].footer, last);
          repeated_[i].reset();
          new_page = new_page || groups[i].new_page_after_footer;
        }
        // The next group opens a new page; the outer groups going on are
        // repeated there, the headers about to print are not yet.
        const bool break_page = new_page && y_ > body_top_ + 1e-9;
        if (break_page) EndPage(false);
        current_row_ = &source;
        if (break_page) NewPage();
      }
      for (size_t i = changed; i < levels; ++i) {
        repeated_[i].reset();
        if (PrintBand(groups[i].header, source) && groups[i].repeat_header) repeated_[i].emplace().Keep(source, names);
      }
      const bool master_printed = PrintBand(report_.detail_, source);
      if (master_printed) PrintSubDetails(source);
      last.Keep(source, names);
      source.Next();
      first = false;
    }
    current_row_ = &last;
    for (size_t i = levels; i-- > 0;) {
      PrintBand(groups[i].footer, last);
      repeated_[i].reset();
    }
  }

  // The headers of the groups going on from the page before.
  void RepeatGroupHeaders() {
    for (size_t i = 0; i < repeated_.size(); ++i) {
      if (!repeated_[i]) continue;
      Band& header = report_.groups_[i].header;
      const double height = std::max(0.0, std::min(MeasuredHeight(header, *repeated_[i]), footer_top_ - y_));
      Place(header, *repeated_[i], y_, height);
      y_ += height;
    }
  }

  // The master stays on its row while its sub-details print: each
  // section selects its rows from the master itself.
  void PrintSubDetails(const RowSource& master) {
    for (SubDetail& sub : report_.sub_details_) {
      if (sub.prepare) sub.prepare(master);
      RowSource& rows = *sub.source;
      rows.First();
      if (rows.Eof()) continue;
      const RowView* saved = current_row_;
      current_row_ = &rows;
      PrintBand(sub.header, rows);
      // Only a footer reads the section's last row once it has gone: a row
      // is kept while the footer is on (a detail's hook may turn it on or
      // off; the last row's detail decides).
      QStringList names;
      while (!rows.Eof()) {
        PrintBand(sub.detail, rows);
        if (sub.footer.enabled) {
          if (names.isEmpty()) names = rows.FieldNames();
          sub_last_.Keep(rows, names);
        }
        rows.Next();
      }
      current_row_ = &sub_last_;
      PrintBand(sub.footer, sub_last_);
      current_row_ = saved;
    }
  }

  // Runs the band's hook, measures it, breaks the page when it does not fit
  // and places it; then its child. False when the band did not print.
  bool PrintBand(Band& band, const RowView& row) {
    if (!band.enabled) return false;
    if (band.before_print && !band.before_print(band, row)) return false;
    double height = MeasuredHeight(band, row);
    if (y_ + height > footer_top_ + 1e-9 && y_ > body_top_ + 1e-9) {
      EndPage(false);
      NewPage();
    }
    // A band taller than a whole page is cut at the page's foot.
    height = std::max(0.0, std::min(height, footer_top_ - y_));
    Place(band, row, y_, height);
    y_ += height;
    if (Band* child = band.ChildIfAny()) PrintBand(*child, row);
    return true;
  }

  // Page header and footer: fixed places, no page breaks, no stretching.
  void PlaceFixed(Band& band, double top) {
    if (!band.enabled) return;
    if (band.before_print && !band.before_print(band, *current_row_)) return;
    Place(band, *current_row_, top, band.height);
    if (band.Kind() == BandKind::PageHeader) y_ = top + band.height;
  }

  double MeasuredHeight(const Band& band, const RowView& row) const {
    double height = band.height;
    for (const Element& e : band.Elements()) {
      if (!e.enabled || !e.stretch) continue;
      const QString text = ElementText(e, row);
      height = std::max(height, e.rect.top() + std::max(e.rect.height(),
                                                        WrappedHeight(e.font, text, e.rect.width())));
    }
    return height;
  }

  QString ElementText(const Element& e, const RowView& row) const {
    switch (e.kind) {
      case ElementKind::Label: return e.text;
      case ElementKind::DataText: return row.Text(e.field);
      case ElementKind::Expression: return e.expression(row);
      case ElementKind::SystemData:
        switch (e.system) {
          case SystemField::PageNumber: return e.text;
          case SystemField::Date: return print_time_.toString(QStringLiteral("dd/MM/yyyy"));
          case SystemField::DateTime: return print_time_.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
          case SystemField::Time: return print_time_.toString(QStringLiteral("hh:mm:ss"));
          case SystemField::ReportTitle: return report_.title;
        }
        return {};
      case ElementKind::Image:
      case ElementKind::Line: return {};
    }
    return {};
  }

  void Place(const Band& band, const RowView& row, double top, double height) {
    const double left = report_.page.margins.left();
    const QRectF clip(left, top, out_.paper_mm.width() - left - report_.page.margins.right(), height);
    auto& items = items_;
    for (const Element& e : band.Elements()) {
      if (!e.enabled) continue;
      DrawItem item;
      item.clip = clip;
      item.font = e.font;
      item.alignment = e.alignment;
      item.word_wrap = e.word_wrap;
      item.rect = e.rect.translated(left, top);
      switch (e.kind) {
        case ElementKind::Image:
          if (e.image.isNull()) continue;
          item.type = DrawItem::Type::Image;
          item.image = ImageOf(e);
          break;
        case ElementKind::Line:
          item.type = DrawItem::Type::Line;
          item.SetLine(e.line.translated(left, top));
          item.line_width = e.line_width;
          break;
        default:
          item.text = Kept(ElementText(e, row));
          if (e.shrink_to > 0 && !e.word_wrap) item.font.setPointSizeF(FittingPointSize(e.font, item.text, e.rect.width(), e.shrink_to));
          if (e.stretch)
            item.rect.setHeight(std::max(e.rect.height(), height - e.rect.top()));
          if (e.kind == ElementKind::SystemData && e.system == SystemField::PageNumber) {
            item.type = DrawItem::Type::PageNumber;
            item.page_number = pages_made_;
          } else if (item.text.isEmpty()) {
            continue;
          }
          break;
      }
      if (!item.rect.intersects(clip) && item.type != DrawItem::Type::Line) continue;
      items.push_back(std::move(item));
    }
  }

  void NewPage() {
    out_.pages.emplace_back();
    const bool first = ++pages_made_ == 1;
    y_ = report_.page.margins.top();
    if (!first || report_.header_on_first_page) PlaceFixed(report_.page_header_, y_);
    body_top_ = y_;
    if (first) {
      PrintBand(report_.title_, *current_row_);
      body_top_ = y_;
    }
    if (report_.column_header_.enabled) {
      PrintBand(report_.column_header_, *current_row_);
      body_top_ = y_;
    }
    RepeatGroupHeaders();
    body_top_ = y_;
    if (body_top_ >= footer_top_)
      throw std::invalid_argument("report headers leave no room for the rows on the page");
  }

  void EndPage(bool last) {
    if (!last || report_.footer_on_last_page) PlaceFixed(report_.page_footer_, footer_top_);
    // The page's items were laid out in room the run keeps from page to
    // page; a kept page takes them with no spare room.
    std::vector<DrawItem>& kept = out_.pages.back().items;
    kept.reserve(items_.size());
    std::move(items_.begin(), items_.end(), std::back_inserter(kept));
    items_.clear();
    if (!page_) return;
    PreparedPage done = std::move(out_.pages.back());
    out_.pages.clear();
    page_(std::move(done), pages_made_);
  }

  // The picture an element draws, one for every item that draws it while
  // the element keeps it (a hook may give it another for each row).
  ItemImage ImageOf(const Element& e) {
    ItemImage& held = images_[&e];
    if (held.Image().cacheKey() != e.image.cacheKey()) held = e.image;
    return held;
  }

  // A text as the pages keep it: while the run keeps its pages, a text
  // printed before (an amount, a date, a name on many pages) is shared with
  // the items that printed it, not held again. Page by page nothing is
  // kept beyond the page.
  QString Kept(QString text) {
    if (page_ || text.isEmpty()) return text;
    return *texts_.insert(std::move(text));
  }

  Report& report_;
  std::function<void(PreparedPage&&, int)> page_;
  QSet<QString> texts_;
  std::vector<DrawItem> items_;  // the page being laid out
  std::unordered_map<const Element*, ItemImage> images_;
  KeptRow sub_last_;
  int pages_made_ = 0;
  PreparedReport out_;
  EmptyRow empty_;
  const RowView* current_row_ = &empty_;
  // Per group level: the row its header printed for while it repeats.
  std::vector<std::optional<KeptRow>> repeated_;
  QDateTime print_time_;
  double y_ = 0;
  double body_top_ = 0;
  double footer_top_ = 0;
};

PreparedReport Report::Prepare() { return Layouter(*this).Run(); }

int Report::PrepareEach(const std::function<void(PreparedPage&& page, int number)>& page) {
  Layouter layouter(*this, page ? page : [](PreparedPage&&, int) {});
  layouter.Run();
  return layouter.PagesMade();
}

bool Report::ExportPdf(const QString& path, QString* error) {
  // One run counts the pages (for "page N of M"), the next paints each page
  // as it is laid out: only one page is held at a time.
  const int count = PrepareEach({});
  PreparedReport paper;
  paper.page_size = page.size;
  paper.orientation = page.orientation;
  paper.paper_mm = PaperSize();
  PdfPageWriter pdf(path, paper);
  PrepareEach([&](PreparedPage&& made, int) { pdf.Add(made, count); });
  return pdf.Finish(error);
}

}  // namespace platform::report
