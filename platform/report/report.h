// A band report: bands of elements printed over the rows of a RowSource,
// prepared into pages and then painted to a PDF file, a printer or a preview.
//
// Geometry is in millimetres. Element rectangles are relative to the band's
// top-left corner, which sits on the page's left margin.
#pragma once

#include "platform/report/prepared_report.h"
#include "platform/report/row_source.h"

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>

#include <deque>
#include <functional>
#include <memory>

namespace platform::report {

enum class ElementKind { Label, DataText, Expression, SystemData, Image, Line };

enum class SystemField {
  PageNumber,   // template "%1" = page number, "%2" = page count
  Date,         // dd/mm/yyyy of the print time
  DateTime,     // dd/mm/yyyy hh:mm:ss
  Time,         // hh:mm:ss
  ReportTitle,  // the report's title
};

using TextFunction = std::function<QString(const RowView&)>;

struct Element {
  ElementKind kind = ElementKind::Label;
  QString name;                // optional, for Band::Find
  QRectF rect;                 // mm, relative to the band
  QString text;                // label text; page-number template
  QString field;               // data text field
  TextFunction expression;     // expression text
  SystemField system = SystemField::PageNumber;
  QImage image;                // drawn stretched into rect
  QLineF line;                 // mm, relative to the band
  double line_width = 0.3;     // mm
  QFont font;
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
  bool enabled = true;
  bool word_wrap = false;
  bool stretch = false;        // grows down to fit its wrapped text; the band grows too
  double shrink_to = 0;        // > 0: a one-line text too long for its width is printed
                               // smaller, down to this point size, until it fits

  Element& Named(QString value) { name = std::move(value); return *this; }
  Element& Bold(bool value = true) { font.setBold(value); return *this; }
  Element& PointSize(double size) { font.setPointSizeF(size); return *this; }
  Element& Align(Qt::Alignment value) { alignment = value; return *this; }
  Element& Stretch() { stretch = true; word_wrap = true; return *this; }
  Element& ShrinkToFit(double smallest_points) { shrink_to = smallest_points; return *this; }
};

// A text's width on paper in `font`, as a PDF or a printer draws it.
double TextWidthMm(const QFont& font, const QString& text);
// The point size, from the font's own down to `smallest` in half points, at
// which `text` fits `width_mm` (`smallest` when none does).
double FittingPointSize(const QFont& font, const QString& text, double width_mm, double smallest);

enum class BandKind {
  Title, PageHeader, ColumnHeader, GroupHeader, GroupFooter, Detail,
  SubDetailHeader, SubDetail, SubDetailFooter, Child, Summary, PageFooter
};

class Band;
// Runs before the band prints; may change the band's elements and height.
// Answer false to leave the band (and its children) out.
using BeforePrint = std::function<bool(Band&, const RowView&)>;

class Band {
 public:
  explicit Band(BandKind kind, bool enabled);
  Band(const Band&) = delete;
  Band& operator=(const Band&) = delete;

  BandKind Kind() const { return kind_; }

  double height = 6;       // mm
  bool enabled;            // adding an element enables the band
  BeforePrint before_print;

  Element& AddLabel(QRectF rect, QString text);
  Element& AddDataText(QRectF rect, QString field);
  Element& AddExpression(QRectF rect, TextFunction expression);
  Element& AddSystemData(QRectF rect, SystemField field, QString page_template = QStringLiteral("%1"));
  Element& AddImage(QRectF rect, QImage image);
  Element& AddLine(QLineF line, double width_mm = 0.3);

  Element* Find(const QString& name);
  std::deque<Element>& Elements() { return elements_; }
  const std::deque<Element>& Elements() const { return elements_; }

  // The child band printed right under this one whenever this one prints.
  Band& Child();
  Band* ChildIfAny() const { return child_.get(); }

 private:
  Element& Add(Element element);

  BandKind kind_;
  std::deque<Element> elements_;
  std::unique_ptr<Band> child_;
};

// A grouping level: a header when the key changes, a footer after the last
// row of the group. Levels nest in the order they were added.
struct Group {
  QString name;
  TextFunction key;
  Band header{BandKind::GroupHeader, true};
  Band footer{BandKind::GroupFooter, false};
  // The header prints again at the top of each new page the group goes on
  // to, its footer included (under the page and column headers, outer
  // levels first). It shows the row it first printed for, as it printed
  // then: its before_print hook, which may restart running totals, does
  // not run again, and its child band is not repeated. A header that did
  // not print is not repeated.
  bool repeat_header = false;
  // Each group after this one starts on a new page: when the group ends
  // (its footer printed, or left out) and more rows follow, the page is
  // closed. Inner levels closing with it break once; outer levels going
  // on repeat their headers on the new page as usual. The end of the
  // report breaks nothing (the summary follows on the same page).
  bool new_page_after_footer = false;
};

// Rows of a second source printed under each printed master row.
struct SubDetail {
  QString name;
  RowSource* source = nullptr;
  std::function<void(const RowView& master)> prepare;  // select the master's rows
  Band header{BandKind::SubDetailHeader, false};
  Band detail{BandKind::SubDetail, true};
  Band footer{BandKind::SubDetailFooter, false};
};

struct PageSetup {
  QPageSize::PageSizeId size = QPageSize::A4;
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  QMarginsF margins{10, 10, 10, 10};  // mm
};

class Report {
 public:
  Report();
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  QString title;
  PageSetup page;
  bool header_on_first_page = true;
  bool footer_on_last_page = true;
  // Runs once at the start of every run (preview, print, export).
  std::function<void(Report&)> before_print;

  void SetSource(RowSource* source) { source_ = source; }
  RowSource* Source() const { return source_; }
  // The time printed by date fields; the current time when never set.
  void SetPrintTime(QDateTime time) { print_time_ = std::move(time); }

  Band& Title() { return title_; }
  Band& PageHeader() { return page_header_; }
  Band& ColumnHeader() { return column_header_; }
  Band& Detail() { return detail_; }
  Band& Summary() { return summary_; }
  Band& PageFooter() { return page_footer_; }

  Group& AddGroup(QString name, TextFunction key);
  Group& AddGroupByField(const QString& field);
  SubDetail& AddSubDetail(QString name, RowSource* source,
                          std::function<void(const RowView&)> prepare = {});

  std::deque<Group>& Groups() { return groups_; }
  std::deque<SubDetail>& SubDetails() { return sub_details_; }

  // The paper size in mm with the orientation applied.
  QSizeF PaperSize() const;

  // Runs the report into pages.
  PreparedReport Prepare();
  // Runs the report handing each page to `page` as soon as it is laid out
  // (with its number from 1) and keeping none; the pages made.
  int PrepareEach(const std::function<void(PreparedPage&& page, int number)>& page);
  // Writes the report to a PDF page by page: a first run counts the pages
  // (for "page N of M"), a second paints each page as it is laid out, so
  // only one page is held at a time. False with a message on failure.
  bool ExportPdf(const QString& path, QString* error = nullptr);

 private:
  friend class Layouter;
  RowSource* source_ = nullptr;
  QDateTime print_time_;
  Band title_{BandKind::Title, false};
  Band page_header_{BandKind::PageHeader, false};
  Band column_header_{BandKind::ColumnHeader, false};
  Band detail_{BandKind::Detail, true};
  Band summary_{BandKind::Summary, false};
  Band page_footer_{BandKind::PageFooter, false};
  std::deque<Group> groups_;
  std::deque<SubDetail> sub_details_;
};

}  // namespace platform::report
