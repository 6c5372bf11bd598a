#include "platform/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QWidget>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr char kRequest[] = "ACTIVAR\n";
constexpr char kReply[] = "OK\n";
constexpr int kPeerWaitMs = 500;  // how long the primary waits for a caller's request

// Closes a descriptor when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// Holds an exclusive flock on a file; the kernel drops it if the process dies.
class FileLock {
 public:
  explicit FileLock(const QString& path) : fd_(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (fd_.get() < 0 || ::flock(fd_.get(), LOCK_EX) != 0)
      throw std::runtime_error("No se puede comprobar si el programa ya está en marcha: " +
                               std::string(std::strerror(errno)));
  }

 private:
  Fd fd_;
};

bool WaitFor(int fd, short events, int timeoutMs) {
  pollfd p{fd, events, 0};
  int r;
  do r = ::poll(&p, 1, timeoutMs); while (r < 0 && errno == EINTR);
  return r > 0 && (p.revents & events);
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Reads up to one line (at most 63 bytes) within the time given.
std::string ReadLine(int fd, int timeoutMs) {
  std::string line;
  char c;
  while (line.size() < 63 && WaitFor(fd, POLLIN, timeoutMs)) {
    const ssize_t n = ::recv(fd, &c, 1, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    line.push_back(c);
    if (c == '\n') break;
  }
  return line;
}

bool FillAddress(const QString& path, sockaddr_un& addr) {
  const QByteArray bytes = QFile::encodeName(path);
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  if (static_cast<std::size_t>(bytes.size()) >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, bytes.constData(), static_cast<std::size_t>(bytes.size()));
  return true;
}

// Per user, so that two people on one machine each get their own copy.
QString MakeSocketPath(const QString& product) {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  const QByteArray who = product.toUtf8() + '/' + QByteArray::number(static_cast<qulonglong>(::getuid()));
  const QString tag = QString::fromLatin1(QCryptographicHash::hash(who, QCryptographicHash::Sha1).toHex().left(12));
  return QDir(folder).filePath(product + QLatin1Char('-') + tag + QStringLiteral(".sock"));
}

}  // namespace

TSingleInstance::TSingleInstance(const QString& productName, QObject* parent)
    : QObject(parent), socketPath_(MakeSocketPath(productName)) {}

TSingleInstance::~TSingleInstance() {
  if (listenFd_ >= 0) {
    notifier_.reset();
    ::close(listenFd_);
    ::unlink(QFile::encodeName(socketPath_).constData());
  }
}

bool TSingleInstance::NotifyRunning(int timeoutMs) {
  sockaddr_un addr;
  if (!FillAddress(socketPath_, addr)) return false;
  Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (fd.get() < 0) return false;
  if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return false;
  if (!WriteAll(fd.get(), kRequest, sizeof kRequest - 1)) return false;
  // Only an answer proves a live copy: a socket file left by a crash does not.
  return ReadLine(fd.get(), timeoutMs) == kReply;
}

bool TSingleInstance::Start(int timeoutMs) {
  if (listenFd_ >= 0) return true;
  // The check and the listen are one step under a lock, so two copies started
  // together can neither both become primary nor remove each other's socket.
  FileLock lock(socketPath_ + QStringLiteral(".lock"));
  if (NotifyRunning(timeoutMs)) return false;

  sockaddr_un addr;
  if (!FillAddress(socketPath_, addr))
    throw std::runtime_error("Ruta demasiado larga para el control de instancia única");
  ::unlink(addr.sun_path);  // nobody answered: whatever is there is left over
  Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  const mode_t oldMask = ::umask(0077);
  const bool bound = fd.get() >= 0 && ::bind(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::umask(oldMask);
  if (!bound || ::listen(fd.get(), 8) != 0)
    throw std::runtime_error("No se puede iniciar el control de instancia única: " +
                             std::string(std::strerror(errno)));
  listenFd_ = fd.release();
  notifier_ = std::make_unique<QSocketNotifier>(listenFd_, QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, &TSingleInstance::OnNewConnection);
  return true;
}

void TSingleInstance::OnNewConnection() {
  for (;;) {
    Fd peer(::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC));
    if (peer.get() < 0) return;  // nothing more waiting (the listener is non-blocking)
    if (ReadLine(peer.get(), kPeerWaitMs) != kRequest) continue;  // not one of ours
    WriteAll(peer.get(), kReply, sizeof kReply - 1);
    Activate();
  }
}

void TSingleInstance::SetMainWindow(QWidget* window) { window_ = window; }

void TSingleInstance::Activate() {
  if (QWidget* w = window_.data()) {
    if (w->isMinimized()) w->showNormal();
    w->show();
    w->raise();
    w->activateWindow();
  }
  emit activationRequested();
}

}  // namespace platform
