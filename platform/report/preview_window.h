// The print preview window of a report: page navigation, zoom, printing,
// page set-up and saving to a PDF file. Every dialog it would open goes
// through a replaceable hook, so the window runs headless in tests.
#pragma once

#include "platform/report/prepared_report.h"
#include "platform/report/report.h"

#include <QDialog>
#include <QImage>
#include <QString>

#include <functional>

class QAction;
class QLabel;
class QPrinter;
class QScrollArea;
class QToolBar;

namespace platform::report {

// Captions and messages of the window (the programs give their own language).
struct PreviewTexts {
  QString caption = QStringLiteral("Print preview");
  QString first_page = QStringLiteral("First page");
  QString prior_page = QStringLiteral("Previous page");
  QString next_page = QStringLiteral("Next page");
  QString last_page = QStringLiteral("Last page");
  QString zoom_in = QStringLiteral("Zoom in");
  QString zoom_out = QStringLiteral("Zoom out");
  QString whole_page = QStringLiteral("Whole page");
  QString page_width = QStringLiteral("Page width");
  QString print = QStringLiteral("Print");
  QString page_setup = QStringLiteral("Page setup");
  QString save = QStringLiteral("Save");
  QString close = QStringLiteral("Close");
  QString page_of = QStringLiteral("Page %1 of %2");  // %1 current, %2 count
  QString save_filter = QStringLiteral("PDF files (*.pdf)");
  QString error_caption = QStringLiteral("Error");
};

// Answers of the dialogs the window opens. Unset hooks open the real dialogs.
struct PreviewHooks {
  std::function<bool(QPrinter&)> choose_printer;      // false: cancelled
  std::function<bool(PageSetup&)> page_setup;         // false: cancelled
  std::function<QString()> choose_save_file;          // empty: cancelled
  std::function<void(const QString&)> show_error;
};

class PreviewWindow : public QDialog {
  Q_OBJECT

 public:
  // Runs the report at once; the report must outlive the window.
  PreviewWindow(Report& report, PreviewTexts texts = {}, PreviewHooks hooks = {},
                QWidget* parent = nullptr);
  ~PreviewWindow() override;

  void SetAllowPrint(bool allow);
  void SetAllowSave(bool allow);

  int PageCount() const { return prepared_.PageCount(); }
  int CurrentPage() const { return current_ + 1; }  // 1-based
  double Zoom() const { return zoom_; }             // 1.0 = real size on screen
  QString StatusText() const;
  const PreparedReport& Prepared() const { return prepared_; }
  // The image of the current page as shown.
  QImage ShownPage() const { return shown_; }

  QAction* FirstAction() const { return first_; }
  QAction* PriorAction() const { return prior_; }
  QAction* NextAction() const { return next_; }
  QAction* LastAction() const { return last_; }
  QAction* ZoomInAction() const { return zoom_in_; }
  QAction* ZoomOutAction() const { return zoom_out_; }
  QAction* PrintAction() const { return print_; }
  QAction* PageSetupAction() const { return page_setup_; }
  QAction* SaveAction() const { return save_; }
  QAction* CloseAction() const { return close_; }

 public slots:
  void GoToPage(int page);  // 1-based, kept inside the report
  void FirstPage() { GoToPage(1); }
  void PriorPage() { GoToPage(CurrentPage() - 1); }
  void NextPage() { GoToPage(CurrentPage() + 1); }
  void LastPage() { GoToPage(PageCount()); }
  void SetZoom(double zoom);  // kept between 0.1 and 3
  void ZoomIn() { SetZoom(zoom_ * 1.25); }
  void ZoomOut() { SetZoom(zoom_ / 1.25); }
  void FitWholePage();
  void FitPageWidth();
  bool PrintReport();
  bool SetUpPage();
  bool SaveReport();

 signals:
  void PageChanged(int page);

 private:
  void Rebuild();  // runs the report again (after page set-up)
  void Refresh();
  void ReportError(const QString& message);
  QAction* AddAction(const QString& text, QKeySequence key, void (PreviewWindow::*slot)());

  Report& report_;
  PreviewTexts texts_;
  PreviewHooks hooks_;
  PreparedReport prepared_;
  int current_ = 0;
  double zoom_ = 1.0;
  bool allow_print_ = true;
  bool allow_save_ = true;
  QImage shown_;

  QToolBar* toolbar_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QLabel* page_view_ = nullptr;
  QLabel* status_ = nullptr;
  QAction* first_ = nullptr;
  QAction* prior_ = nullptr;
  QAction* next_ = nullptr;
  QAction* last_ = nullptr;
  QAction* zoom_in_ = nullptr;
  QAction* zoom_out_ = nullptr;
  QAction* whole_page_ = nullptr;
  QAction* page_width_ = nullptr;
  QAction* print_ = nullptr;
  QAction* page_setup_ = nullptr;
  QAction* save_ = nullptr;
  QAction* close_ = nullptr;
};

}  // namespace platform::report
