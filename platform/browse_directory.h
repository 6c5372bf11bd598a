// The folder chooser of the backup windows: a modal window with a caption,
// a status text above a tree of folders starting at a root, and OK/Cancel.
//
// Set Caption, StatusText, Root (empty: the file system's root, where the
// drives would be), ShowSelectionInStatus (the chosen path is shown below the
// status text) and Selection (the folder first selected; a folder that does
// not exist selects nothing), then Execute: true when the user confirmed a
// folder, which is then in Selection (absolute, without a trailing "/").
//
// Tests answer Execute with TBrowseDirectoryAnswers while it lives.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QDialogButtonBox;
class QFileSystemModel;
class QLabel;
class QTreeView;

namespace platform {

class TdfsBrowseDirectoryDlg {
 public:
  QString Caption;
  QString StatusText;
  QString Root;
  bool ShowSelectionInStatus = true;
  QString Selection;

  bool Execute(QWidget* parent = nullptr);
};

// The window Execute shows (separate so that it can be driven in tests).
class TBrowseDirectoryWindow : public QDialog {
  Q_OBJECT

 public:
  TBrowseDirectoryWindow(const TdfsBrowseDirectoryDlg& settings, QWidget* parent = nullptr);

  // Selects the folder (absolute); false when it is not below the root or
  // does not exist.
  bool SelectFolder(const QString& folder);
  // The selected folder, or empty.
  QString SelectedFolder() const;
  QLabel* StatusLabel() const { return status_; }
  QLabel* SelectionLabel() const { return selection_; }
  QDialogButtonBox* Buttons() const { return buttons_; }

 private:
  void SelectionChanged();

  QString root_;
  QFileSystemModel* model_;
  QTreeView* tree_;
  QLabel* status_;
  QLabel* selection_;
  QDialogButtonBox* buttons_;
};

// Answers Execute while it lives (nested ones stack): the responder gets the
// settings, may set Selection, and returns what Execute returns.
class TBrowseDirectoryAnswers {
 public:
  using Responder = std::function<bool(TdfsBrowseDirectoryDlg&)>;
  explicit TBrowseDirectoryAnswers(Responder responder);
  ~TBrowseDirectoryAnswers();
  TBrowseDirectoryAnswers(const TBrowseDirectoryAnswers&) = delete;
  TBrowseDirectoryAnswers& operator=(const TBrowseDirectoryAnswers&) = delete;

  // Execute calls answered so far.
  int Calls() const { return calls_; }

 private:
  friend class TdfsBrowseDirectoryDlg;
  Responder responder_;
  TBrowseDirectoryAnswers* previous_;
  int calls_ = 0;
};

}  // namespace platform
