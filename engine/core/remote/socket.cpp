// POSIX sockets for the remote protocol.
#include "engine/core/remote/socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include "engine/base/errors.h"
#include "engine/core/remote/protocol.h"

namespace engine::remote {

namespace {

// Call this right after the failing system call, because a later call such as close may overwrite
// errno before it is saved.
void NoteError() { SetLastSocketError(errno); }

// Reads the descriptor's flags first so that only O_NONBLOCK changes. If they cannot be read, the
// mode stays as it was.
void SetBlocking(int fd, bool blocking) {
  const int flags = ::fcntl(fd, F_GETFL, 0);
  if (flags < 0) return;
  ::fcntl(fd, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK);
}

// A peer that died without closing (its machine went off, its cable out) is
// found within seconds: a connection quiet for kKeepAliveIdleS is probed
// every kKeepAliveIntervalS, and kKeepAliveProbes unanswered probes (or
// kUnackedLimitMs with sent data unacknowledged) end it, as a closed socket
// would. The server then frees what that session held (server.h).
constexpr int kKeepAliveIdleS = 5;
constexpr int kKeepAliveIntervalS = 1;
constexpr int kKeepAliveProbes = 3;
// In milliseconds, as TCP_USER_TIMEOUT takes it, while the keepalive times above are in seconds.
constexpr unsigned kUnackedLimitMs = 20000;

// Connect and Accept both apply this, so either end notices a lost peer. The results are not
// checked: a refused option leaves the connection usable.
void KeepAlive(int fd) {
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &kKeepAliveIdleS, sizeof kKeepAliveIdleS);
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &kKeepAliveIntervalS, sizeof kKeepAliveIntervalS);
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &kKeepAliveProbes, sizeof kKeepAliveProbes);
  ::setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &kUnackedLimitMs, sizeof kUnackedLimitMs);
}

// Polls `fd` for `events`, restarting after signals with the time left.
int PollFor(int fd, short events, int timeout_ms) {
  using clock = std::chrono::steady_clock;
  // A fixed deadline keeps repeated signals from stretching the wait: with 1000 ms asked and a
  // signal after 300 ms, the next poll gets about 700 ms.
  const auto deadline = clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    pollfd p{fd, events, 0};
    const int result = ::poll(&p, 1, timeout_ms);
    // A positive result may also mean an error or a hang-up, which poll reports whatever `events`
    // asks for, so the caller's next call on `fd` finds out which.
    if (result >= 0) return result;
    if (errno != EINTR) return -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
    timeout_ms = static_cast<int>(std::max<long long>(left, 0));
  }
}

// Connects without blocking so that poll can bound the wait. On failure the caller still owns `fd`
// and closes it.
bool ConnectOne(int fd, const addrinfo& address, int timeout_ms) {
  SetBlocking(fd, false);
  if (::connect(fd, address.ai_addr, address.ai_addrlen) != 0) {
    if (errno != EINPROGRESS) return false;
    const int ready = PollFor(fd, POLLOUT, timeout_ms);
    if (ready != 1) {
      // A poll that runs out sets no errno, so the timeout is named here for the caller's
      // NoteError.
      if (ready == 0) errno = ETIMEDOUT;
      return false;
    }
    // Becoming writable only says that the attempt ended. SO_ERROR tells how, with 0 for a
    // connection made.
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
      errno = error;
      return false;
    }
  }
  // Later sends, and receives with a timeout, count on a blocking descriptor: Receive lets recv
  // itself wait, bounded by SO_RCVTIMEO.
  SetBlocking(fd, true);
  return true;
}

}  // namespace

// Closes what this socket held, then takes over the descriptor with the state that describes it:
// unread bytes, lane and receive timeout. Release leaves `other` with -1, so its destructor closes
// nothing. The move constructor comes through here too, with its members at their defaults.
TSocket& TSocket::operator=(TSocket&& other) noexcept {
  if (this != &other) {
    Close();
    ahead_ = std::move(other.ahead_);
    ahead_begin_ = std::exchange(other.ahead_begin_, 0);
    ahead_end_ = std::exchange(other.ahead_end_, 0);
    receive_timeout_ms_ = std::exchange(other.receive_timeout_ms_, 0);
    lane_ = std::move(other.lane_);
    fd_ = other.Release();
  }
  return *this;
}

// May be called repeatedly, since fd_ becomes -1. The storage of ahead_ is kept for the next
// connection and only its unread range is emptied.
void TSocket::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  lane_.reset();
  ahead_begin_ = ahead_end_ = 0;
  // A new descriptor starts without a receive timeout. If the old value stayed, SetReceiveTimeout
  // could take it for already set and skip the system call.
  receive_timeout_ms_ = 0;
}

// Takes ownership of the lane in every case: without an open socket it is simply destroyed.
void TSocket::AttachLane(std::unique_ptr<TLocalLane> lane) {
  if (fd_ < 0 || !lane) return;
  lane->SetSocket(fd_);
  lane_ = std::move(lane);
}

// The descriptor stays open, so its number cannot be reused while another thread is still blocked
// on it. Close must still follow.
void TSocket::Shutdown() const {
  if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
}

bool TSocket::Connect(const std::string& host, const std::string& port_or_service, int timeout_ms) {
  Close();
  addrinfo hints{};
  // Both IPv4 and IPv6 addresses are wanted. They are tried in the order the resolver gives, and
  // the first that connects is kept.
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), port_or_service.c_str(), &hints, &found) != 0 || found == nullptr) {
    SetLastSocketError(errno);
    return false;
  }
  for (const addrinfo* address = found; address != nullptr; address = address->ai_next) {
    const int fd = ::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
    // The system may lack this address family, and a later address may still work.
    if (fd < 0) continue;
    if (ConnectOne(fd, *address, timeout_ms)) {
      KeepAlive(fd);
      fd_ = fd;
      break;
    }
    // Saved before close can change errno. When several addresses fail, the last one's error stays
    // in the slot.
    NoteError();
    ::close(fd);
  }
  ::freeaddrinfo(found);
  return fd_ >= 0;
}

bool TSocket::Listen(const std::string& address, std::uint16_t port, int backlog) {
  Close();
  // Listens on IPv4 only: `address` must be in dotted form, and a host name or an IPv6 address is
  // refused below.
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_port = htons(port);
  if (::inet_pton(AF_INET, address.c_str(), &where.sin_addr) != 1) {
    // inet_pton returns 0 for malformed text without setting errno.
    errno = EINVAL;
    return false;
  }
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return NoteError(), false;
  // Lets a restarted server bind its port while connections of the previous run linger in
  // TIME_WAIT.
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0 ||
      ::listen(fd, backlog) != 0) {
    NoteError();
    const int error = errno;
    ::close(fd);
    errno = error;  // the caller may tell why
    return false;
  }
  fd_ = fd;
  return true;
}

// Asks the system rather than remembering Listen's argument, so port 0 gives the port really
// picked. Returns 0 on failure.
std::uint16_t TSocket::LocalPort() const {
  sockaddr_in where{};
  socklen_t size = sizeof where;
  if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&where), &size) != 0) return 0;
  return ntohs(where.sin_port);
}

TSocket TSocket::Accept(int timeout_ms, std::string* peer) const {
  // A timeout, a failed poll and a failed accept all give the same unopened socket.
  if (PollFor(fd_, POLLIN, timeout_ms) != 1) return TSocket();
  sockaddr_in from{};
  socklen_t size = sizeof from;
  const int fd = ::accept4(fd_, reinterpret_cast<sockaddr*>(&from), &size, SOCK_CLOEXEC);
  if (fd < 0) return TSocket();
  KeepAlive(fd);
  if (peer != nullptr) {
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
    *peer = text;
  }
  return TSocket(fd);
}

TSocket::TWait TSocket::WaitReadable(int timeout_ms) const {
  // Bytes read ahead have already left the kernel, so a poll could wait for more while these lie
  // unread.
  if (ahead_begin_ < ahead_end_) return TWait::kReady;
  // A closed lane counts as ready, so that the caller goes on to read and meets the end of the
  // stream.
  if (lane_) return lane_->WaitReadable(timeout_ms) == TLocalLane::TWait::kTimeout ? TWait::kTimeout : TWait::kReady;
  const int result = PollFor(fd_, POLLIN, timeout_ms);
  if (result > 0) return TWait::kReady;
  if (result == 0) return TWait::kTimeout;
  NoteError();
  return TWait::kFailed;
}

bool TSocket::SendAll(const void* data, std::size_t length) const {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::size_t sent = 0;
  if (lane_) {
    while (sent < length) {
      const long wrote = lane_->Write(bytes + sent, length - sent);
      if (wrote < 0) return false;
      sent += static_cast<std::size_t>(wrote);
      // Waits only when the ring took nothing. After a partial write the loop tries again at once,
      // as room may have appeared.
      if (sent < length && wrote == 0 && lane_->WaitWritable(-1) == TLocalLane::TWait::kClosed) return false;
    }
    return true;
  }
  while (fd_ >= 0 && sent < length) {
    const ssize_t wrote = ::send(fd_, bytes + sent, std::min(length - sent, kSocketChunk), MSG_NOSIGNAL);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      NoteError();
      return false;
    }
    sent += static_cast<std::size_t>(wrote);
  }
  // A closed socket skips the loop, so this is false unless `length` was 0.
  return sent == length;
}

long TSocket::ReadSome(void* data, std::size_t length) const {
  if (ahead_begin_ < ahead_end_) return static_cast<long>(TakeReadAhead(data, length));
  if (lane_) {
    const long got = ReceiveFromLane(data, length, 0);
    // ReadSome promises only -1 for a failure, so the lane's timeout code, -2, must not reach its
    // callers.
    return got == kReceiveTimedOut ? kReceiveFailed : got;
  }
  for (;;) {
    const ssize_t got = ::recv(fd_, data, std::min(length, kSocketChunk), 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) NoteError();
    return static_cast<long>(got);
  }
}

// With 100 bytes unread, a request for 8 copies 8 and leaves 92, and a following request for 200
// gets those 92. The caller loops if it needs more.
std::size_t TSocket::TakeReadAhead(void* data, std::size_t length) const {
  const std::size_t count = std::min(length, ahead_end_ - ahead_begin_);
  std::memcpy(data, ahead_.data() + ahead_begin_, count);
  ahead_begin_ += count;
  return count;
}

bool TSocket::SetReceiveTimeout(int timeout_ms) const {
  // Connections mostly receive with the same timeout, so this saves a system call per read.
  if (timeout_ms == receive_timeout_ms_) return true;
  // 1500 ms becomes 1 s and 500000 us. A zero timeval would mean waiting forever, so Receive comes
  // here only with a positive timeout.
  timeval wait{};
  wait.tv_sec = timeout_ms / 1000;
  wait.tv_usec = static_cast<suseconds_t>(timeout_ms % 1000) * 1000;
  if (::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait) != 0) return NoteError(), false;
  receive_timeout_ms_ = timeout_ms;
  return true;
}

std::size_t TSocket::TradeReadAhead(std::vector<std::uint8_t>& buffer, std::size_t taken,
                                    std::size_t total) const {
  // Handing out exactly `taken` bytes of this fill means it began where
  // the frame begins; a fill that reaches past the frame also holds what
  // follows it, which must stay read ahead.
  if (ahead_begin_ != taken || ahead_end_ <= taken || ahead_end_ > total || ahead_.size() < kReadAhead) return 0;
  // ahead_ must hold kReadAhead bytes after the swap, as the next fill writes up to that many. For
  // a frame of 40000 bytes with 8 taken and a fill of 30000, this returns 30000 and the caller
  // still reads 10000. A fill of 45000 trades nothing.
  if (buffer.size() < kReadAhead) buffer.resize(kReadAhead);
  buffer.swap(ahead_);
  const std::size_t got = ahead_end_;
  ahead_begin_ = 0;
  ahead_end_ = 0;
  return got;
}

bool TSocket::LookAhead() const {
  // Refilling starts at the front of ahead_, so it must not happen while unread bytes remain. A
  // closed socket answers true because the next Receive fails without waiting.
  if (ahead_begin_ < ahead_end_ || fd_ < 0) return true;
  if (lane_) return lane_->Readable();
  if (ahead_.size() < kReadAhead) ahead_.resize(kReadAhead);
  const ssize_t got = ::recv(fd_, ahead_.data(), kReadAhead, MSG_DONTWAIT);
  if (got > 0) {
    ahead_begin_ = 0;
    ahead_end_ = static_cast<std::size_t>(got);
    return true;
  }
  // Only "nothing yet" and an interrupting signal give false. The end of the stream or a real
  // error gives true, so the caller stops looking and reads.
  return got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

long TSocket::Receive(void* data, std::size_t length, int timeout_ms) const {
  if (ahead_begin_ < ahead_end_) return static_cast<long>(TakeReadAhead(data, length));
  if (fd_ < 0) return kReceiveFailed;
  if (lane_) return ReceiveFromLane(data, length, timeout_ms);
  // A blocking recv bounded by the socket's receive timeout: one system
  // call where a poll and a recv would be two.
  if (timeout_ms > 0 && !SetReceiveTimeout(timeout_ms)) return kReceiveFailed;
  // Without a wait asked for, the flag is needed, because the descriptor may still carry an
  // earlier call's timeout.
  const int flags = timeout_ms > 0 ? 0 : MSG_DONTWAIT;
  // A request of 65536 bytes or more goes straight to the caller's memory and saves a copy. A
  // smaller one fills ahead_ and is served from there.
  const bool in_place = length >= kReadAhead;
  if (!in_place && ahead_.size() < kReadAhead) ahead_.resize(kReadAhead);
  const ssize_t got = in_place ? ::recv(fd_, data, std::min(length, kSocketChunk), flags)
                               : ::recv(fd_, ahead_.data(), kReadAhead, flags);
  if (got < 0) {
    // An expired SO_RCVTIMEO shows up as EAGAIN or EWOULDBLOCK, just like an empty socket read
    // with MSG_DONTWAIT.
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return kReceiveTimedOut;
    NoteError();
    return kReceiveFailed;
  }
  if (got == 0 || in_place) return static_cast<long>(got);
  ahead_begin_ = 0;
  ahead_end_ = static_cast<std::size_t>(got);
  return static_cast<long>(TakeReadAhead(data, length));
}

long TSocket::ReceiveFromLane(void* data, std::size_t length, int timeout_ms) const {
  // Reads, waits once at most, then reads again. A wake-up that brought no bytes is reported as a
  // timeout, since a second full wait would exceed `timeout_ms`.
  for (bool waited = false;; waited = true) {
    const long got = lane_->Read(data, length);
    // A broken lane reads as the end of the stream.
    if (got != 0) return std::max(got, 0L);
    if (waited) return kReceiveTimedOut;
    // A negative timeout means not waiting at all, so it is raised to 0.
    switch (lane_->WaitReadable(std::max(timeout_ms, 0))) {
      case TLocalLane::TWait::kReady:
        break;
      case TLocalLane::TWait::kTimeout:
        return kReceiveTimedOut;
      case TLocalLane::TWait::kClosed:
        return 0;
    }
  }
}

}  // namespace engine::remote
