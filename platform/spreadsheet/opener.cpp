// Opening a written file with the desktop's program for it.
#include "platform/spreadsheet/spreadsheet.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace platform::spreadsheet {

bool TDesktopDocumentOpener::Open(const QString& path) {
  const QFileInfo info(path);
  if (!info.isFile()) return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

}  // namespace platform::spreadsheet
