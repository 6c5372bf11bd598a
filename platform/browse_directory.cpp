/*
 * Shows a modal folder tree and hands the confirmed folder back in the dialog's Selection. Execute
 * builds the window from its settings, runs it and copies the result, unless a
 * TBrowseDirectoryAnswers is alive, which then answers in its place. Paths pass through
 * CleanFolder before they are compared or returned, so that one folder has one spelling.
 */
#include "platform/browse_directory.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace platform {

namespace {

// The innermost living responder, or null when Execute is to show the window.
TBrowseDirectoryAnswers* answers = nullptr;

// An absolute, clean path without a trailing "/" (the root stays "/").
QString CleanFolder(const QString& folder) {
  // Resolves dots by text alone: "/data/x/../y/" becomes "/data/y". A relative path is taken from
  // the current directory.
  return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

}  // namespace

TBrowseDirectoryWindow::TBrowseDirectoryWindow(const TdfsBrowseDirectoryDlg& settings, QWidget* parent)
    : QDialog(parent), root_(CleanFolder(settings.Root.isEmpty() ? QDir::rootPath() : settings.Root)) {
  setObjectName("BrowseDirectoryDlg");
  setWindowTitle(settings.Caption);
  auto* layout = new QVBoxLayout(this);
  status_ = new QLabel(settings.StatusText, this);
  status_->setObjectName("StatusText");
  status_->setWordWrap(true);
  selection_ = new QLabel(this);
  selection_->setObjectName("SelectionText");
  selection_->setVisible(settings.ShowSelectionInStatus);
  model_ = new QFileSystemModel(this);
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  model_->setRootPath(root_);
  tree_ = new QTreeView(this);
  tree_->setObjectName("Folders");
  tree_->setModel(model_);
  tree_->setRootIndex(model_->index(root_));
  // Column 0 holds the folder's name; the file system model's other columns (size, type, date) are
  // hidden.
  for (int column = 1; column < model_->columnCount(); ++column) tree_->hideColumn(column);
  tree_->setHeaderHidden(true);
  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons_->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Aceptar"));
  buttons_->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancelar"));
  layout->addWidget(status_);
  layout->addWidget(selection_);
  layout->addWidget(tree_, 1);
  layout->addWidget(buttons_);
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { SelectionChanged(); });
  if (!settings.Selection.isEmpty()) SelectFolder(settings.Selection);
  // Needed even after SelectFolder: with no Selection, or a refused one, no signal may have come,
  // and OK would stay enabled with nothing chosen.
  SelectionChanged();
}

bool TBrowseDirectoryWindow::SelectFolder(const QString& folder) {
  const QString clean = CleanFolder(folder);
  // The added "/" makes the prefix end at a folder boundary: under "/data", "/data/a" passes and
  // "/database" does not. The root "/" already ends with it, and adding another would match
  // nothing.
  const bool below = clean == root_ || clean.startsWith(root_.endsWith('/') ? root_ : root_ + "/");
  if (!below || !QFileInfo(clean).isDir()) return false;
  const QModelIndex index = model_->index(clean);
  if (!index.isValid()) return false;
  tree_->setCurrentIndex(index);
  tree_->scrollTo(index);
  SelectionChanged();
  return true;
}

QString TBrowseDirectoryWindow::SelectedFolder() const {
  const QModelIndex index = tree_->currentIndex();
  if (!index.isValid()) return {};
  return CleanFolder(model_->filePath(index));
}

void TBrowseDirectoryWindow::SelectionChanged() {
  const QString folder = SelectedFolder();
  selection_->setText(folder);
  buttons_->button(QDialogButtonBox::Ok)->setEnabled(!folder.isEmpty());
}

bool TdfsBrowseDirectoryDlg::Execute(QWidget* parent) {
  if (answers != nullptr) {
    // Counted before the responder runs, so Calls() already includes this call inside it. An empty
    // responder acts like Cancel.
    ++answers->calls_;
    return answers->responder_ ? answers->responder_(*this) : false;
  }
  TBrowseDirectoryWindow window(*this, parent);
  if (window.exec() != QDialog::Accepted) return false;
  const QString folder = window.SelectedFolder();
  if (folder.isEmpty()) return false;
  // Written only once a folder is confirmed; Cancel leaves the caller's Selection as it was.
  Selection = folder;
  return true;
}

TBrowseDirectoryAnswers::TBrowseDirectoryAnswers(Responder responder)
    : responder_(std::move(responder)), previous_(answers) {
  // Responders form a stack through previous_, so they must be destroyed in the reverse order of
  // their creation; otherwise answers could point to one already gone.
  answers = this;
}

TBrowseDirectoryAnswers::~TBrowseDirectoryAnswers() { answers = previous_; }

}  // namespace platform
