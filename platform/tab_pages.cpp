/*
 * Lets callers handle the pages of a tab widget by name instead of by index. The name is stored as
 * a property on the page widget itself, so it follows the page if tabs move, and lookups scan the
 * pages through PageIndex(). Showing, querying visibility and activating report an unknown name,
 * while the plain lookups just return -1, null or false. Changes of the current tab are passed on
 * as a signal carrying the page name.
 */
#include "platform/tab_pages.h"

#include <stdexcept>

#include "platform/actions.h"

namespace platform {

namespace {
constexpr const char* kPageNameProperty = "pageName";
const QString kKind = QStringLiteral("página");
}  // namespace

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent) {
  connect(this, &QTabWidget::currentChanged, this, &TPageControl::OnCurrentChanged);
}

int TPageControl::AddPage(const QString& name, QWidget* page, const QString& caption) {
  if (name.isEmpty() || !page) throw std::invalid_argument("Página sin nombre o sin contenido");
  if (Contains(name)) throw std::invalid_argument("Página repetida: \"" + name.toStdString() + "\"");
  // Must come before addTab(): the first page added becomes current at once, and
  // OnCurrentChanged() then reads its name.
  page->setProperty(kPageNameProperty, name);
  if (page->objectName().isEmpty()) page->setObjectName(name);
  return addTab(page, caption);
}

bool TPageControl::Contains(const QString& name) const { return PageIndex(name) >= 0; }

QWidget* TPageControl::Page(const QString& name) const {
  const int index = PageIndex(name);
  return index < 0 ? nullptr : widget(index);
}

QString TPageControl::PageName(int pageIndex) const {
  const QWidget* page = widget(pageIndex);
  return page ? page->property(kPageNameProperty).toString() : QString();
}

QStringList TPageControl::PageNames() const {
  QStringList names;
  for (int i = 0; i < count(); ++i) names.push_back(PageName(i));
  return names;
}

QStringList TPageControl::VisiblePageNames() const {
  QStringList names;
  for (int i = 0; i < count(); ++i)
    if (isTabVisible(i)) names.push_back(PageName(i));
  return names;
}

// An empty name never matches; otherwise it would find a page that was added without a name, whose
// property reads as empty.
int TPageControl::PageIndex(const QString& name) const {
  if (name.isEmpty()) return -1;
  for (int i = 0; i < count(); ++i)
    if (widget(i)->property(kPageNameProperty).toString() == name) return i;
  return -1;
}

// Position among the visible tabs only: with pages A, B, C and B hidden, C has page index 2 but
// tab index 1.
int TPageControl::TabIndex(const QString& name) const {
  const int index = PageIndex(name);
  if (index < 0 || !isTabVisible(index)) return -1;
  int tab = 0;
  for (int i = 0; i < index; ++i)
    if (isTabVisible(i)) ++tab;
  return tab;
}

int TPageControl::IndexOrReport(const QString& name) const {
  const int index = PageIndex(name);
  if (index < 0) ReportUnknownName(kKind, name);
  return index;
}

bool TPageControl::SetPageVisible(const QString& name, bool visible) {
  const int index = IndexOrReport(name);
  if (index < 0) return false;
  if (isTabVisible(index) == visible) return true;
  if (!visible && index == currentIndex()) {
    // Choose the page that takes over before the tab goes, so the choice does
    // not depend on the tab bar's own rule.
    int next = -1;
    // Prefers the nearest visible page to the right, then the nearest to the left. If there is
    // none, the current index is left alone.
    for (int i = index + 1; i < count() && next < 0; ++i)
      if (isTabVisible(i)) next = i;
    for (int i = index - 1; i >= 0 && next < 0; --i)
      if (isTabVisible(i)) next = i;
    if (next >= 0) setCurrentIndex(next);
  }
  setTabVisible(index, visible);
  // When no visible page was current, the page just shown takes over.
  if (visible && (currentIndex() < 0 || !isTabVisible(currentIndex()))) setCurrentIndex(index);
  return true;
}

bool TPageControl::IsPageVisible(const QString& name) const {
  const int index = IndexOrReport(name);
  return index >= 0 && isTabVisible(index);
}

// A hidden page is refused without a report; only an unknown name is reported.
bool TPageControl::ActivatePage(const QString& name) {
  const int index = IndexOrReport(name);
  if (index < 0 || !isTabVisible(index)) return false;
  setCurrentIndex(index);
  return true;
}

QString TPageControl::ActivePageName() const {
  const int index = currentIndex();
  return index >= 0 && isTabVisible(index) ? PageName(index) : QString();
}

// A current page whose tab is hidden is announced as an empty name, the same answer
// ActivePageName() gives.
void TPageControl::OnCurrentChanged(int index) {
  emit ActivePageChanged(index >= 0 && isTabVisible(index) ? PageName(index) : QString());
}

}  // namespace platform
