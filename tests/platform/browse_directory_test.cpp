// The folder chooser: its window keeps to its root, shows the status text,
// enables OK only with a folder, and Execute returns the confirmed folder
// (a cancel leaves Selection alone).
#include "platform/browse_directory.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace platform {
namespace {

class BrowseDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath("raiz/a/b"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("fuera"));
    root = QDir::cleanPath(dir.path() + "/raiz");
    settings.Caption = "Elegir";
    settings.StatusText = "Seleccionar la carpeta";
    settings.Root = root;
  }
  // Runs Execute and, once its window shows, `drive` on it.
  bool ExecuteDriving(const std::function<void(TBrowseDirectoryWindow&)>& drive) {
    bool driven = false;
    QTimer::singleShot(0, [&] {
      auto* window = qobject_cast<TBrowseDirectoryWindow*>(QApplication::activeModalWidget());
      if (window == nullptr) return;
      driven = true;
      drive(*window);
    });
    const bool confirmed = settings.Execute();
    EXPECT_TRUE(driven);
    return confirmed;
  }
  QTemporaryDir dir;
  QString root;
  TdfsBrowseDirectoryDlg settings;
};

TEST_F(BrowseDirectoryTest, WindowKeepsToItsRootAndShowsTheStatus) {
  settings.ShowSelectionInStatus = false;
  settings.Selection = root + "/a/b/";
  TBrowseDirectoryWindow window(settings);
  EXPECT_EQ(window.windowTitle(), "Elegir");
  EXPECT_EQ(window.StatusLabel()->text(), "Seleccionar la carpeta");
  EXPECT_TRUE(window.SelectionLabel()->isHidden());
  EXPECT_EQ(window.SelectedFolder(), root + "/a/b");
  EXPECT_TRUE(window.Buttons()->button(QDialogButtonBox::Ok)->isEnabled());

  // Outside the root, a sibling sharing its prefix, or missing: refused,
  // the selection stays.
  for (const QString& refused : {dir.path() + "/fuera", root + "x", root + "/a/missing", root + "/../fuera"}) {
    EXPECT_FALSE(window.SelectFolder(refused)) << refused.toStdString();
    EXPECT_EQ(window.SelectedFolder(), root + "/a/b");
  }
  EXPECT_TRUE(window.SelectFolder(root + "/a"));
  EXPECT_EQ(window.SelectedFolder(), root + "/a");

  // Nothing selected: OK is disabled; the selection shows when asked.
  settings.Selection.clear();
  settings.ShowSelectionInStatus = true;
  TBrowseDirectoryWindow empty(settings);
  EXPECT_TRUE(empty.SelectedFolder().isEmpty());
  EXPECT_FALSE(empty.Buttons()->button(QDialogButtonBox::Ok)->isEnabled());
  EXPECT_FALSE(empty.SelectionLabel()->isHidden());
  ASSERT_TRUE(empty.SelectFolder(root + "/a/b"));
  EXPECT_EQ(empty.SelectionLabel()->text(), root + "/a/b");
}

TEST_F(BrowseDirectoryTest, ExecuteReturnsTheConfirmedFolder) {
  settings.Selection = root;
  EXPECT_FALSE(ExecuteDriving([&](TBrowseDirectoryWindow& window) {
    window.SelectFolder(root + "/a");
    window.reject();
  }));
  EXPECT_EQ(settings.Selection, root);

  EXPECT_TRUE(ExecuteDriving([&](TBrowseDirectoryWindow& window) {
    window.SelectFolder(root + "/a/b");
    window.Buttons()->button(QDialogButtonBox::Ok)->click();
  }));
  EXPECT_EQ(settings.Selection, root + "/a/b");

  // Answered in tests without a window; nested answers stack.
  TBrowseDirectoryAnswers outer([](TdfsBrowseDirectoryDlg&) { return false; });
  {
    TBrowseDirectoryAnswers inner([](TdfsBrowseDirectoryDlg& dlg) {
      dlg.Selection = "/x";
      return true;
    });
    EXPECT_TRUE(settings.Execute());
    EXPECT_EQ(inner.Calls(), 1);
  }
  EXPECT_EQ(settings.Selection, "/x");
  EXPECT_FALSE(settings.Execute());
  EXPECT_EQ(outer.Calls(), 1);
}

}  // namespace
}  // namespace platform
