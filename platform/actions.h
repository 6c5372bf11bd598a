// Named actions of a window and the tool bars and menus built from them.
//
// Every window owns one TActionRegistry. Code reaches an action by its name
// ("AccionAnadir") to enable, hide or run it; tool bars, menus and popup menus
// are built from lists of names, so a button and a menu item of the same
// action always show the same caption, hint, state and picture.
//
// Unknown names are programming errors. What happens with them is set by
// UnknownNamePolicy(): Throw raises EUnknownNameError (the default in debug
// builds, so a misspelt name is found at once); Ignore writes a warning to the
// Qt log and the call does nothing, returning false or nullptr (the default in
// release builds, so a wrong name never stops a user's work).
#pragma once

#include <QHash>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace platform {

enum class TUnknownNamePolicy { Throw, Ignore };

class EUnknownNameError : public std::logic_error {
 public:
  EUnknownNameError(const QString& kind, const QString& name);
  const QString& Name() const { return name_; }

 private:
  QString name_;
};

TUnknownNamePolicy UnknownNamePolicy();

// Puts a policy in place for its lifetime and the previous one back after.
class TScopedUnknownNamePolicy {
 public:
  explicit TScopedUnknownNamePolicy(TUnknownNamePolicy policy);
  ~TScopedUnknownNamePolicy();
  TScopedUnknownNamePolicy(const TScopedUnknownNamePolicy&) = delete;
  TScopedUnknownNamePolicy& operator=(const TScopedUnknownNamePolicy&) = delete;

 private:
  TUnknownNamePolicy previous_;
};

// Applies the policy to an unknown name of the given kind ("acción",
// "página"): throws, or logs a warning and returns.
void ReportUnknownName(const QString& kind, const QString& name);

// The separator in lists of action names.
inline constexpr const char* kSeparator = "-";

struct TActionInfo {
  QString name;     // unique in the registry, not empty, not "-"
  QString caption;  // "&" marks the accelerator letter
  QString hint = {};
  QKeySequence shortcut = {};
  int imageIndex = -1;  // into the registry's images; -1 none
  bool enabled = true;
  bool visible = true;
};

class TActionRegistry {
 public:
  // The actions are children of `owner` and added to it, so their shortcuts
  // work while the window (or a control inside it) has the focus.
  explicit TActionRegistry(QWidget* owner);
  ~TActionRegistry();
  TActionRegistry(const TActionRegistry&) = delete;
  TActionRegistry& operator=(const TActionRegistry&) = delete;

  // Raises std::invalid_argument for an empty name, "-" or a name in use.
  QAction* Add(const TActionInfo& info);

  bool Contains(const QString& name) const;
  // nullptr for an unknown name, without any report.
  QAction* Find(const QString& name) const;
  // An unknown name goes through the unknown-name policy (nullptr if ignored).
  QAction* Get(const QString& name) const;
  // Names in the order the actions were added.
  const QStringList& Names() const { return names_; }

  // Each returns false (after the unknown-name policy) for an unknown name.
  bool SetEnabled(const QString& name, bool enabled);
  bool SetEnabled(const QStringList& names, bool enabled);
  bool SetVisible(const QString& name, bool visible);
  bool SetCaption(const QString& name, const QString& caption);
  bool SetHint(const QString& name, const QString& hint);
  bool SetShortcut(const QString& name, const QKeySequence& shortcut);
  bool SetImageIndex(const QString& name, int index);
  // False for an unknown name (after the policy).
  bool IsEnabled(const QString& name) const;
  bool IsVisible(const QString& name) const;
  int ImageIndex(const QString& name) const;  // -1 for unknown or none

  // The handler run when the action is triggered (button, menu item,
  // shortcut or Execute). Replaces an earlier handler.
  bool OnExecute(const QString& name, std::function<void()> handler);
  // Runs the handler when the action is enabled and visible, as a click
  // would. False when it was not run.
  bool Execute(const QString& name);

  // The pictures the image indexes refer to. An index outside the list shows
  // no picture (the index is kept, so a later, longer list shows it).
  void SetImages(const QList<QIcon>& images);
  const QList<QIcon>& Images() const { return images_; }

 private:
  void ApplyImage(QAction* action) const;

  QPointer<QWidget> owner_;
  QStringList names_;
  QHash<QString, QPointer<QAction>> actions_;
  QHash<QString, QMetaObject::Connection> handlers_;
  QList<QIcon> images_;
};

// Tool bars and menus from lists of names with kSeparator between groups.
// Leading, trailing and repeated separators are dropped. An unknown name goes
// through the unknown-name policy and is left out when ignored.
void FillToolBar(QToolBar& toolBar, const TActionRegistry& registry, const QStringList& items);
void FillMenu(QMenu& menu, const TActionRegistry& registry, const QStringList& items);
// A menu of the menu bar with the given title ("&Archivo").
QMenu* AddMenu(QMenuBar& menuBar, const QString& title, const TActionRegistry& registry,
               const QStringList& items);
// A submenu inside a menu.
QMenu* AddSubMenu(QMenu& menu, const QString& title, const TActionRegistry& registry,
                  const QStringList& items);
// A popup menu owned by `owner`, not shown.
QMenu* CreatePopupMenu(QWidget* owner, const TActionRegistry& registry, const QStringList& items);
// Shows `menu` where the user asks for the context menu of `target`; it
// replaces any earlier popup menu (or context-menu handler) of the target.
void AttachPopupMenu(QWidget& target, QMenu& menu);

}  // namespace platform
