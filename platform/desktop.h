// Opening documents, folders and web addresses with the desktop's programs.
// Everything goes through one replaceable launcher: the program uses the
// desktop's (QDesktopServices), tests install a recording fake, and a run
// without a display (offscreen or minimal platform) launches nothing.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <vector>

namespace platform {

class TDesktopLauncher {
 public:
  virtual ~TDesktopLauncher() = default;
  // Hands a checked URL (file: for documents and folders, http/https/mailto
  // for web addresses) to the desktop. True when it was accepted.
  virtual bool Launch(const QUrl& url) = 0;
};

// The launcher in use (the desktop's by default).
TDesktopLauncher& DesktopLauncher();

// Puts a launcher in place for its lifetime and the previous one back after.
class TScopedDesktopLauncher {
 public:
  explicit TScopedDesktopLauncher(TDesktopLauncher& launcher);
  ~TScopedDesktopLauncher();
  TScopedDesktopLauncher(const TScopedDesktopLauncher&) = delete;
  TScopedDesktopLauncher& operator=(const TScopedDesktopLauncher&) = delete;

 private:
  TDesktopLauncher* previous_;
};

// Records what would have been opened; answers with `accept`.
class TRecordingLauncher : public TDesktopLauncher {
 public:
  bool Launch(const QUrl& url) override {
    launched.push_back(url);
    return accept;
  }
  std::vector<QUrl> launched;
  bool accept = true;
};

// A file that exists. False (nothing launched) for a missing file.
bool OpenDocument(const QString& path);
// A folder that exists. False for a missing folder or one that is a file.
bool OpenFolder(const QString& path);
// "www.example.com" gains "http://"; only http, https and mailto are opened,
// so a typed address can never start a local program. False otherwise.
bool OpenWebAddress(const QString& address);

}  // namespace platform
