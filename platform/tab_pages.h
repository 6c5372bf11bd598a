// Tab pages addressed by name that can be hidden and shown again in place.
//
// A hidden page keeps its place: shown again, its tab comes back between the
// same neighbours, whatever other pages were hidden or shown meanwhile. A
// page's index (PageIndex) never changes; TabIndex counts visible tabs only.
// Unknown page names go through the unknown-name policy of platform/actions.h.
#pragma once

#include <QString>
#include <QStringList>
#include <QTabWidget>

namespace platform {

class TPageControl : public QTabWidget {
  Q_OBJECT

 public:
  explicit TPageControl(QWidget* parent = nullptr);

  // Appends a page; the control takes ownership of `page`. Raises
  // std::invalid_argument for an empty or repeated name or a null page.
  int AddPage(const QString& name, QWidget* page, const QString& caption);

  bool Contains(const QString& name) const;
  QWidget* Page(const QString& name) const;     // nullptr when unknown
  QString PageName(int pageIndex) const;        // empty when out of range
  QStringList PageNames() const;                // every page, in place order
  QStringList VisiblePageNames() const;

  int PageIndex(const QString& name) const;     // -1 when unknown
  int TabIndex(const QString& name) const;      // -1 when unknown or hidden

  // Hiding the active page activates the next visible page (or the previous
  // one when it was the last). False for an unknown name.
  bool SetPageVisible(const QString& name, bool visible);
  bool IsPageVisible(const QString& name) const;

  // Makes a visible page the active one. False for a hidden or unknown page.
  bool ActivatePage(const QString& name);
  QString ActivePageName() const;  // empty when no page is visible

 signals:
  void ActivePageChanged(const QString& name);

 private:
  int IndexOrReport(const QString& name) const;
  void OnCurrentChanged(int index);
};

}  // namespace platform
