/*
 * A dialog that shows one page of a report at a time and lets the user print it, save it as PDF or
 * change its paper. The constructor prepares the report into prepared_, and painting, printing and
 * saving work on that result; just Rebuild() prepares it again, after a page setup. The state is
 * the 0-based page current_, the zoom and the two permissions: methods change one of them and then
 * call Refresh(), which redraws the page and sets the buttons. Where a hook is given, it takes the
 * place of the matching system dialog.
 */
#include "platform/report/preview_window.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace platform::report {

namespace {
// Zoom 1 draws a millimetre at the screen's logical resolution. SetZoom() clamps to these limits
// exactly, so Refresh() can compare with them to disable the buttons.
constexpr double kMinZoom = 0.1;
constexpr double kMaxZoom = 3.0;
}  // namespace

PreviewWindow::PreviewWindow(Report& report, PreviewTexts texts, PreviewHooks hooks, QWidget* parent)
    : QDialog(parent), report_(report), texts_(std::move(texts)), hooks_(std::move(hooks)) {
  setWindowTitle(texts_.caption);
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  toolbar_ = new QToolBar(this);
  layout->addWidget(toolbar_);
  first_ = AddAction(texts_.first_page, QKeySequence(Qt::Key_Home), &PreviewWindow::FirstPage);
  prior_ = AddAction(texts_.prior_page, QKeySequence(Qt::Key_PageUp), &PreviewWindow::PriorPage);
  next_ = AddAction(texts_.next_page, QKeySequence(Qt::Key_PageDown), &PreviewWindow::NextPage);
  last_ = AddAction(texts_.last_page, QKeySequence(Qt::Key_End), &PreviewWindow::LastPage);
  toolbar_->addSeparator();
  zoom_in_ = AddAction(texts_.zoom_in, QKeySequence(QKeySequence::ZoomIn), &PreviewWindow::ZoomIn);
  zoom_out_ = AddAction(texts_.zoom_out, QKeySequence(QKeySequence::ZoomOut), &PreviewWindow::ZoomOut);
  whole_page_ = AddAction(texts_.whole_page, QKeySequence(), &PreviewWindow::FitWholePage);
  page_width_ = AddAction(texts_.page_width, QKeySequence(), &PreviewWindow::FitPageWidth);
  toolbar_->addSeparator();
  // A lambda, because AddAction() takes methods returning void and PrintReport() returns bool; the
  // same holds for the page setup and save actions.
  print_ = toolbar_->addAction(texts_.print, this, [this] { PrintReport(); });
  print_->setShortcut(QKeySequence(QKeySequence::Print));
  page_setup_ = toolbar_->addAction(texts_.page_setup, this, [this] { SetUpPage(); });
  save_ = toolbar_->addAction(texts_.save, this, [this] { SaveReport(); });
  save_->setShortcut(QKeySequence(QKeySequence::Save));
  toolbar_->addSeparator();
  close_ = toolbar_->addAction(texts_.close, this, &QDialog::reject);

  scroll_ = new QScrollArea(this);
  scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  scroll_->setBackgroundRole(QPalette::Dark);
  page_view_ = new QLabel;
  page_view_->setAlignment(Qt::AlignCenter);
  // The scroll area takes ownership of the label, which is why it was created without a parent.
  scroll_->setWidget(page_view_);
  layout->addWidget(scroll_, 1);
  status_ = new QLabel(this);
  layout->addWidget(status_);
  resize(900, 700);

  // Comes last: Refresh() uses the actions, the page label and the status label created above.
  prepared_ = report_.Prepare();
  Refresh();
}

PreviewWindow::~PreviewWindow() = default;

QAction* PreviewWindow::AddAction(const QString& text, QKeySequence key, void (PreviewWindow::*slot)()) {
  QAction* action = toolbar_->addAction(text, this, slot);
  if (!key.isEmpty()) action->setShortcut(key);
  return action;
}

void PreviewWindow::SetAllowPrint(bool allow) {
  allow_print_ = allow;
  Refresh();
}

void PreviewWindow::SetAllowSave(bool allow) {
  allow_save_ = allow;
  Refresh();
}

QString PreviewWindow::StatusText() const {
  // Works on a copy, since replace() changes the string in place and texts_ must keep its
  // placeholders. With page 2 of 5, "%1 / %2" gives "2 / 5".
  return QString(texts_.page_of).replace(QLatin1String("%1"), QString::number(CurrentPage()))
      .replace(QLatin1String("%2"), QString::number(PageCount()));
}

void PreviewWindow::GoToPage(int page) {
  // Takes a 1-based page and stores a 0-based one: page 9 of 5 gives index 4. The inner max keeps
  // the range valid for a report without pages, where the result is 0.
  const int target = std::clamp(page, 1, std::max(1, PageCount())) - 1;
  // Staying on the same page neither redraws nor emits PageChanged.
  if (target == current_) return;
  current_ = target;
  Refresh();
  emit PageChanged(CurrentPage());
}

void PreviewWindow::SetZoom(double zoom) {
  const double clamped = std::clamp(zoom, kMinZoom, kMaxZoom);
  if (clamped == zoom_) return;
  zoom_ = clamped;
  Refresh();
}

// Finds the zoom at which width and height each fit with 8 pixels to spare and takes the smaller.
// For A4 at 96 dpi in an 800 x 608 view these are about 1.00 and 0.53, so 0.53 is used.
void PreviewWindow::FitWholePage() {
  const QSize room = scroll_->viewport()->size();
  const double dots_per_mm = logicalDpiX() / 25.4;
  const double zx = (room.width() - 8) / (prepared_.paper_mm.width() * dots_per_mm);
  const double zy = (room.height() - 8) / (prepared_.paper_mm.height() * dots_per_mm);
  SetZoom(std::min(zx, zy));
}

void PreviewWindow::FitPageWidth() {
  // The scroll bar's width is set aside beforehand, so that a bar appearing for a tall page does
  // not cover its edge.
  const int room = scroll_->viewport()->width() - scroll_->verticalScrollBar()->sizeHint().width() - 8;
  SetZoom(room / (prepared_.paper_mm.width() * logicalDpiX() / 25.4));
}

void PreviewWindow::ReportError(const QString& message) {
  if (hooks_.show_error) {
    hooks_.show_error(message);
    return;
  }
  QMessageBox::warning(this, texts_.error_caption, message);
}

// Returns false when printing is not allowed, there are no pages, the user cancels or printing
// fails; just the last case shows a message.
bool PreviewWindow::PrintReport() {
  if (!allow_print_ || PageCount() == 0) return false;
  QPrinter printer(QPrinter::HighResolution);
  // Set before the dialog opens, so that the dialog starts from the report's paper.
  printer.setPageLayout(prepared_.Layout());
  printer.setDocName(report_.title);
  if (hooks_.choose_printer) {
    if (!hooks_.choose_printer(printer)) return false;
  } else {
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return false;
  }
  QString error;
  if (!prepared_.Print(printer, &error)) {
    ReportError(error);
    return false;
  }
  return true;
}

bool PreviewWindow::SetUpPage() {
  if (!allow_print_) return false;
  // The dialog or hook works on a copy, so cancelling leaves the report as it was.
  PageSetup setup = report_.page;
  if (hooks_.page_setup) {
    if (!hooks_.page_setup(setup)) return false;
  } else {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(QPageLayout(QPageSize(setup.size), setup.orientation, setup.margins,
                                      QPageLayout::Millimeter));
    QPageSetupDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return false;
    const QPageLayout chosen = printer.pageLayout();
    setup.size = chosen.pageSize().id();
    setup.orientation = chosen.orientation();
    setup.margins = chosen.margins(QPageLayout::Millimeter);
  }
  const PageSetup previous = report_.page;
  // report_ is a reference, so the new page setup stays in the caller's report after the window
  // closes.
  report_.page = setup;
  try {
    Rebuild();
  } catch (const std::exception& e) {
    // If preparing fails, the old setup is put back and the report prepared again before the
    // message appears, so the window behind it shows pages that match the report.
    report_.page = previous;
    Rebuild();
    ReportError(QString::fromLocal8Bit(e.what()));
    return false;
  }
  return true;
}

bool PreviewWindow::SaveReport() {
  if (!allow_save_) return false;
  QString path;
  if (hooks_.choose_save_file)
    path = hooks_.choose_save_file();
  else
    path = QFileDialog::getSaveFileName(this, texts_.save, QString(), texts_.save_filter);
  // An empty path means the user cancelled, so no message is shown.
  if (path.isEmpty()) return false;
  QString error;
  if (!prepared_.ExportPdf(path, &error)) {
    ReportError(error);
    return false;
  }
  return true;
}

void PreviewWindow::Rebuild() {
  prepared_ = report_.Prepare();
  // The new layout may have fewer pages: index 7 becomes 4 when five are left, and 0 when there
  // are none.
  current_ = std::min(current_, std::max(0, PageCount() - 1));
  Refresh();
}

// Must follow a change of page, zoom, permission or prepared_, since buttons, picture and status
// text are updated nowhere else.
void PreviewWindow::Refresh() {
  const int count = PageCount();
  first_->setEnabled(current_ > 0);
  prior_->setEnabled(current_ > 0);
  // Written as a sum so that zero pages need no special case: 0 + 1 < 0 is false and the button is
  // disabled.
  next_->setEnabled(current_ + 1 < count);
  last_->setEnabled(current_ + 1 < count);
  zoom_in_->setEnabled(zoom_ < kMaxZoom);
  zoom_out_->setEnabled(zoom_ > kMinZoom);
  print_->setEnabled(allow_print_ && count > 0);
  page_setup_->setEnabled(allow_print_);
  save_->setEnabled(allow_save_ && count > 0);
  // The page is painted anew at the zoomed resolution instead of stretching a picture, so text
  // stays sharp. At 96 dpi and zoom 0.5 this is about 1.89 dots per mm.
  shown_ = prepared_.PageImage(current_, logicalDpiX() / 25.4 * zoom_);
  page_view_->setPixmap(QPixmap::fromImage(shown_));
  // The scroll area does not size its widget by itself here, so the label must take the picture's
  // size for the scroll range to be right.
  page_view_->resize(shown_.size());
  status_->setText(StatusText());
}

}  // namespace platform::report
