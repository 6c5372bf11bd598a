/*
 * Keeps QActions in a hash under their names and fills tool bars and menus from lists of those
 * names. The setters and the fill functions look a name up through Get, which hands an unknown one
 * to a program-wide policy: it throws, or logs and yields nullptr, and the caller then returns
 * false or skips the item. Widgets receive the registry's own QAction, so a later setter call
 * shows in each of them. Lists are read once, so actions must be added before a list naming them
 * is used.
 */
#include "platform/actions.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWidget>
#include <QtDebug>

namespace platform {

namespace {

// One value for the whole program, returned by reference so that TScopedUnknownNamePolicy can
// overwrite it and put it back.
TUnknownNamePolicy& CurrentPolicy() {
#ifdef NDEBUG
  static TUnknownNamePolicy policy = TUnknownNamePolicy::Ignore;
#else
  static TUnknownNamePolicy policy = TUnknownNamePolicy::Throw;
#endif
  return policy;
}

constexpr const char* kImageIndexProperty = "imageIndex";

// The items without leading, trailing or repeated separators.
QStringList TidySeparators(const QStringList& items) {
  QStringList out;
  for (const QString& item : items) {
    const bool separator = item == QLatin1String(kSeparator);
    // For "-", "A", "-", "-", "B", "-" the first is dropped because nothing precedes it and the
    // third because it follows another; the last is popped after the loop, leaving "A", "-", "B".
    if (separator && (out.isEmpty() || out.back() == QLatin1String(kSeparator))) continue;
    out.push_back(item);
  }
  if (!out.isEmpty() && out.back() == QLatin1String(kSeparator)) out.pop_back();
  return out;
}

// QToolBar and QMenu share no base class with addSeparator, so the caller passes in both
// operations.
template <class AddAction, class AddSeparator>
void FillFrom(const TActionRegistry& registry, const QStringList& items, AddAction addAction,
              AddSeparator addSeparator) {
  bool pendingSeparator = false;
  bool any = false;
  for (const QString& item : TidySeparators(items)) {
    if (item == QLatin1String(kSeparator)) {
      // Only remembered here, and placed when the next known action arrives. In "A", "-", "X",
      // "-", "B" with X ignored, the flag is still set at B, so one separator stands between A and
      // B.
      pendingSeparator = true;
      continue;
    }
    QAction* action = registry.Get(item);
    if (!action) continue;
    // A separator is placed only between two actions actually added, so an
    // ignored unknown name never leaves two separators side by side.
    if (pendingSeparator && any) addSeparator();
    pendingSeparator = false;
    addAction(action);
    any = true;
  }
}

}  // namespace

EUnknownNameError::EUnknownNameError(const QString& kind, const QString& name)
    : std::logic_error(QStringLiteral("Nombre de %1 desconocido: \"%2\"").arg(kind, name).toStdString()),
      name_(name) {}

TUnknownNamePolicy UnknownNamePolicy() { return CurrentPolicy(); }

// Nested objects must be destroyed in reverse order of creation, since each restores the value it
// found.
TScopedUnknownNamePolicy::TScopedUnknownNamePolicy(TUnknownNamePolicy policy)
    : previous_(CurrentPolicy()) {
  CurrentPolicy() = policy;
}

TScopedUnknownNamePolicy::~TScopedUnknownNamePolicy() { CurrentPolicy() = previous_; }

void ReportUnknownName(const QString& kind, const QString& name) {
  if (CurrentPolicy() == TUnknownNamePolicy::Throw) throw EUnknownNameError(kind, name);
  qWarning().noquote() << QStringLiteral("Nombre de %1 desconocido (ignorado): \"%2\"").arg(kind, name);
}

// ---- TActionRegistry ----------------------------------------------------

TActionRegistry::TActionRegistry(QWidget* owner) : owner_(owner) {}

TActionRegistry::~TActionRegistry() {
  // Actions that went with their owner are already gone; the rest go now.
  for (const QPointer<QAction>& action : std::as_const(actions_)) delete action.data();
}

QAction* TActionRegistry::Add(const TActionInfo& info) {
  // Both checks come before the QAction is created, so a refused name leaves the registry as it
  // was. "-" is refused because item lists would read it as a separator.
  if (info.name.isEmpty() || info.name == QLatin1String(kSeparator))
    throw std::invalid_argument("Nombre de acción no válido: \"" + info.name.toStdString() + "\"");
  if (actions_.contains(info.name))
    throw std::invalid_argument("Acción repetida: \"" + info.name.toStdString() + "\"");
  auto* action = new QAction(info.caption, owner_.data());
  action->setObjectName(info.name);
  // Without a hint, "&Guardar" gets the tool tip "Guardar". The caption is copied first because
  // remove() changes the string in place.
  action->setToolTip(info.hint.isEmpty() ? QString(info.caption).remove(QLatin1Char('&')) : info.hint);
  action->setStatusTip(info.hint);
  action->setShortcut(info.shortcut);
  // Limits the shortcut to the owner and its child widgets, so two windows can use the same keys
  // without a clash.
  action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  action->setEnabled(info.enabled);
  action->setVisible(info.visible);
  // Must be set before ApplyImage, which reads the index back from this property.
  action->setProperty(kImageIndexProperty, info.imageIndex);
  ApplyImage(action);
  // Being a child of the owner is not enough: a shortcut works only through a widget the action
  // was added to.
  if (owner_) owner_->addAction(action);
  actions_.insert(info.name, action);
  names_.push_back(info.name);
  return action;
}

bool TActionRegistry::Contains(const QString& name) const { return actions_.contains(name); }

QAction* TActionRegistry::Find(const QString& name) const {
  const auto it = actions_.constFind(name);
  // The QPointer turns null when the action is destroyed elsewhere, so Get reports such a name
  // like an unknown one.
  return it == actions_.cend() ? nullptr : it->data();
}

QAction* TActionRegistry::Get(const QString& name) const {
  QAction* action = Find(name);
  if (!action) ReportUnknownName(QStringLiteral("acción"), name);
  return action;
}

bool TActionRegistry::SetEnabled(const QString& name, bool enabled) {
  QAction* action = Get(name);
  if (!action) return false;
  action->setEnabled(enabled);
  return true;
}

bool TActionRegistry::SetEnabled(const QStringList& names, bool enabled) {
  bool all = true;
  // The call stands to the left of && so that the remaining names are still handled after one has
  // failed. Under Throw, the first unknown name ends the loop with the earlier ones already
  // changed.
  for (const QString& name : names) all = SetEnabled(name, enabled) && all;
  return all;
}

bool TActionRegistry::SetVisible(const QString& name, bool visible) {
  QAction* action = Get(name);
  if (!action) return false;
  action->setVisible(visible);
  return true;
}

bool TActionRegistry::SetCaption(const QString& name, const QString& caption) {
  QAction* action = Get(name);
  if (!action) return false;
  const QString oldPlain = action->text().remove(QLatin1Char('&'));
  // A tool tip that only repeated the caption follows it.
  if (action->toolTip() == oldPlain) action->setToolTip(QString(caption).remove(QLatin1Char('&')));
  action->setText(caption);
  return true;
}

bool TActionRegistry::SetHint(const QString& name, const QString& hint) {
  QAction* action = Get(name);
  if (!action) return false;
  action->setToolTip(hint.isEmpty() ? action->text().remove(QLatin1Char('&')) : hint);
  action->setStatusTip(hint);
  return true;
}

bool TActionRegistry::SetShortcut(const QString& name, const QKeySequence& shortcut) {
  QAction* action = Get(name);
  if (!action) return false;
  action->setShortcut(shortcut);
  return true;
}

bool TActionRegistry::SetImageIndex(const QString& name, int index) {
  QAction* action = Get(name);
  if (!action) return false;
  // Any negative index is stored as -1, the value ImageIndex gives for no picture.
  action->setProperty(kImageIndexProperty, index < 0 ? -1 : index);
  ApplyImage(action);
  return true;
}

bool TActionRegistry::IsEnabled(const QString& name) const {
  const QAction* action = Get(name);
  return action && action->isEnabled();
}

bool TActionRegistry::IsVisible(const QString& name) const {
  const QAction* action = Get(name);
  return action && action->isVisible();
}

int TActionRegistry::ImageIndex(const QString& name) const {
  const QAction* action = Get(name);
  return action ? action->property(kImageIndexProperty).toInt() : -1;
}

bool TActionRegistry::OnExecute(const QString& name, std::function<void()> handler) {
  QAction* action = Get(name);
  if (!action) return false;
  // take() removes the old connection, or returns an empty one whose disconnection does nothing.
  // An empty handler therefore just removes the earlier one.
  QObject::disconnect(handlers_.take(name));
  if (handler)
    handlers_.insert(name, QObject::connect(action, &QAction::triggered, action,
                                            [h = std::move(handler)] { h(); }));
  return true;
}

bool TActionRegistry::Execute(const QString& name) {
  QAction* action = Get(name);
  // Checked here so that false can be returned. True means the action was triggered, even when no
  // handler is connected.
  if (!action || !action->isEnabled() || !action->isVisible()) return false;
  action->trigger();
  return true;
}

void TActionRegistry::SetImages(const QList<QIcon>& images) {
  // Stored before the loop, since ApplyImage takes its icons from images_.
  images_ = images;
  for (const QPointer<QAction>& action : std::as_const(actions_))
    if (action) ApplyImage(action.data());
}

void TActionRegistry::ApplyImage(QAction* action) const {
  const int index = action->property(kImageIndexProperty).toInt();
  // With 3 images, index 3 gives an empty icon, which also clears a picture set earlier.
  action->setIcon(index >= 0 && index < images_.size() ? images_.at(index) : QIcon());
}

// ---- Tool bars and menus -----------------------------------------------

void FillToolBar(QToolBar& toolBar, const TActionRegistry& registry, const QStringList& items) {
  FillFrom(registry, items, [&](QAction* a) { toolBar.addAction(a); }, [&] { toolBar.addSeparator(); });
}

void FillMenu(QMenu& menu, const TActionRegistry& registry, const QStringList& items) {
  FillFrom(registry, items, [&](QAction* a) { menu.addAction(a); }, [&] { menu.addSeparator(); });
}

QMenu* AddMenu(QMenuBar& menuBar, const QString& title, const TActionRegistry& registry,
               const QStringList& items) {
  // The menu bar owns the new menu, so callers must not delete the returned pointer.
  QMenu* menu = menuBar.addMenu(title);
  FillMenu(*menu, registry, items);
  return menu;
}

QMenu* AddSubMenu(QMenu& menu, const QString& title, const TActionRegistry& registry,
                  const QStringList& items) {
  QMenu* sub = menu.addMenu(title);
  FillMenu(*sub, registry, items);
  return sub;
}

QMenu* CreatePopupMenu(QWidget* owner, const TActionRegistry& registry, const QStringList& items) {
  auto* menu = new QMenu(owner);
  FillMenu(*menu, registry, items);
  return menu;
}

void AttachPopupMenu(QWidget& target, QMenu& menu) {
  // Only under this policy does Qt emit customContextMenuRequested for the widget.
  target.setContextMenuPolicy(Qt::CustomContextMenu);
  // The target has one popup menu: whatever answered its context-menu
  // request before is replaced.
  QObject::disconnect(&target, &QWidget::customContextMenuRequested, nullptr, nullptr);
  QWidget* where = &target;
  // The lambda copies both pointers. The connection ends when either the target or the menu is
  // destroyed, so neither is used afterwards.
  QMenu* shown = &menu;
  QObject::connect(&target, &QWidget::customContextMenuRequested, &menu,
                   [where, shown](const QPoint& pos) { shown->popup(where->mapToGlobal(pos)); });
}

}  // namespace platform
