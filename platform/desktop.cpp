/*
 * Checks a path or typed address, turns it into a URL and passes it to the current launcher. The
 * launcher is the one a TScopedDesktopLauncher has put in g_current, or else the shared system
 * one. A refused input returns false before any launcher is called.
 */
#include "platform/desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>

namespace platform {

namespace {

class SystemLauncher : public TDesktopLauncher {
 public:
  bool Launch(const QUrl& url) override {
    const QString platformName = QGuiApplication::platformName();
    if (platformName == QLatin1String("offscreen") || platformName == QLatin1String("minimal")) return false;
    return QDesktopServices::openUrl(url);
  }
};

SystemLauncher& System() {
  static SystemLauncher launcher;
  return launcher;
}

TDesktopLauncher* g_current = nullptr;

}  // namespace

TDesktopLauncher& DesktopLauncher() { return g_current ? *g_current : System(); }

TScopedDesktopLauncher::TScopedDesktopLauncher(TDesktopLauncher& launcher) : previous_(g_current) {
  // Only the address is kept: the launcher must outlive this object, and nested scopes must end in
  // reverse order.
  g_current = &launcher;
}

TScopedDesktopLauncher::~TScopedDesktopLauncher() { g_current = previous_; }

bool OpenDocument(const QString& path) {
  const QFileInfo info(path.trimmed());
  if (path.trimmed().isEmpty() || !info.exists()) return false;
  return DesktopLauncher().Launch(QUrl::fromLocalFile(info.absoluteFilePath()));
}

bool OpenFolder(const QString& path) {
  const QFileInfo info(path.trimmed());
  if (path.trimmed().isEmpty() || !info.isDir()) return false;
  return DesktopLauncher().Launch(QUrl::fromLocalFile(info.absoluteFilePath()));
}

bool OpenWebAddress(const QString& address) {
  QString text = address.trimmed();
  if (text.isEmpty()) return false;
  if (!text.contains(QLatin1String("://")) && !text.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
    text.prepend(text.contains(u'@') && !text.contains(u'/') ? QStringLiteral("mailto:") : QStringLiteral("http://"));
  const QUrl url(text, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
                         scheme != QLatin1String("mailto")))
    return false;
  if (scheme != QLatin1String("mailto") && url.host().isEmpty()) return false;
  return DesktopLauncher().Launch(url);
}

}  // namespace platform
