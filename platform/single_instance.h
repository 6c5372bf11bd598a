// One running copy per user of a program. The first start becomes the
// primary instance and listens on a local (Unix domain) socket named after the
// product, in the user's runtime folder; a
// later start finds it, asks it to bring its main window forward and should
// then end without creating any window.
//
//   platform::TSingleInstance guard("GarventoMU");
//   if (!guard.Start()) return 0;          // another copy was told to show itself
//   guard.SetMainWindow(&mainWindow);      // restores and raises it on request
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class QSocketNotifier;
class QWidget;

namespace platform {

class TSingleInstance : public QObject {
  Q_OBJECT

 public:
  explicit TSingleInstance(const QString& productName, QObject* parent = nullptr);
  ~TSingleInstance() override;

  // True when this process is now the primary instance. False when another
  // instance was found and told to show itself (it acknowledged), in which case
  // the caller ends. A start that can neither reach a running instance nor
  // listen raises std::runtime_error.
  bool Start(int timeoutMs = 3000);

  bool IsPrimary() const { return listenFd_ >= 0; }
  const QString& SocketPath() const { return socketPath_; }

  // The window restored (when minimised), shown and raised on each request.
  void SetMainWindow(QWidget* window);

 signals:
  void activationRequested();

 private:
  void OnNewConnection();
  void Activate();
  bool NotifyRunning(int timeoutMs);

  QString socketPath_;
  int listenFd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  QPointer<QWidget> window_;
};

}  // namespace platform
