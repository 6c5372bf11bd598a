// The same-machine channel's listener, its client connect and the check of
// the listener's user (local_channel.h).
#include "engine/core/remote/local_channel.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <charconv>
#include <cstring>
#include <vector>

namespace engine::remote {

namespace {

// The byte that carries the lane's file.
constexpr std::uint8_t kLaneByte = 'L';
// File descriptors a client takes from one message at most (more are
// closed: the server sends one).
constexpr std::size_t kMaxPassedFds = 4;

// Fills in the address both ends use and returns its exact length. An abstract name has no
// terminator and each byte within the length counts, so passing sizeof(sockaddr_un) would name a
// different address. For port 12005 the name is 22 bytes: the zero byte, 16 of prefix and 5
// digits.
socklen_t AbstractAddress(std::uint16_t port, sockaddr_un& address) {
  const std::string name = LocalChannelName(port);
  address = {};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, name.data(), name.size());
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size());
}

bool IsLoopback(const sockaddr* address) {
  if (address->sa_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
    return (ntohl(v4->sin_addr.s_addr) >> 24) == 127;
  }
  if (address->sa_family == AF_INET6) {
    const in6_addr& v6 = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
    if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
    return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
  }
  return false;
}

std::uint16_t PortOf(const sockaddr* address) {
  if (address->sa_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in*>(address)->sin_port);
  return ntohs(reinterpret_cast<const sockaddr_in6*>(address)->sin6_port);
}

// The port of `host`:`port_or_service` when every address it names is a
// loopback one; 0 otherwise.
std::uint16_t LoopbackPort(const std::string& host, const std::string& port_or_service) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // One socket type keeps getaddrinfo from listing each address once per type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), port_or_service.c_str(), &hints, &found) != 0 || found == nullptr) return 0;
  std::uint16_t port = PortOf(found->ai_addr);
  for (const addrinfo* address = found; address != nullptr; address = address->ai_next) {
    // Zero sticks: once port is 0, a later address can only set it to 0 again, so one address
    // elsewhere rules out the whole host.
    if (!IsLoopback(address->ai_addr) || PortOf(address->ai_addr) != port) port = 0;
  }
  ::freeaddrinfo(found);
  return port;
}

// Reads until end of file instead of asking for a size, since files under /proc report a size of
// 0. One that does not open gives empty text, so a machine without the IPv6 table just adds no
// lines.
std::string ReadWholeFile(const char* path) {
  std::string text;
  const TOwnedFd file(::open(path, O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) return text;
  char piece[16384];
  for (;;) {
    const ssize_t got = ::read(file.Get(), piece, sizeof piece);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(piece, static_cast<std::size_t>(got));
  }
  return text;
}

// The next whitespace-separated field of `line` from `at` (empty at its end).
std::string_view NextField(std::string_view line, std::size_t& at) {
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  const std::size_t start = at;
  while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
  return line.substr(start, at - start);
}

// from_chars stops quietly at the first character that is no digit, so the end is checked too:
// "2EE5" in base 16 gives 12005, while "10x" in base 10 fails.
template <typename T>
bool ParseWhole(std::string_view text, T& value, int base) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// Takes the one file the server passed with the lane byte, waiting at most
// `timeout_ms`; unopened on anything else.
TOwnedFd ReceiveLaneFile(int fd, int timeout_ms) {
  pollfd p{fd, POLLIN, 0};
  // A hangup wakes the poll as well; recvmsg then returns 0 and the length check below turns it
  // away.
  if (::poll(&p, 1, timeout_ms) != 1) return TOwnedFd();
  std::uint8_t byte = 0;
  iovec piece{&byte, 1};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMaxPassedFds)];
  msghdr message{};
  message.msg_iov = &piece;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  ssize_t got = -1;
  do {
    // The poll did the waiting, and the caller has already made the descriptor blocking, so
    // MSG_DONTWAIT keeps this call from outlasting the timeout. MSG_CMSG_CLOEXEC marks received
    // files at once, leaving no gap in which a child process could inherit them.
    got = ::recvmsg(fd, &message, MSG_CMSG_CLOEXEC | MSG_DONTWAIT);
  } while (got < 0 && errno == EINTR);
  if (got != 1) return TOwnedFd();
  // Each descriptor gets an owner before the message is judged, so every early return below closes
  // them.
  std::vector<TOwnedFd> passed;
  for (cmsghdr* part = CMSG_FIRSTHDR(&message); part != nullptr; part = CMSG_NXTHDR(&message, part)) {
    if (part->cmsg_level != SOL_SOCKET || part->cmsg_type != SCM_RIGHTS) continue;
    // cmsg_len counts the header too: with a 16-byte header, a length of 24 means two descriptors.
    const std::size_t count = (part->cmsg_len - CMSG_LEN(0)) / sizeof(int);
    for (std::size_t i = 0; i < count; ++i) {
      int passed_fd = -1;
      std::memcpy(&passed_fd, CMSG_DATA(part) + i * sizeof(int), sizeof(int));
      passed.emplace_back(passed_fd);
    }
  }
  if (byte != kLaneByte || passed.size() != 1 || (message.msg_flags & MSG_CTRUNC) != 0) return TOwnedFd();
  return std::move(passed.front());
}

}  // namespace

std::string LocalChannelName(std::uint16_t port) {
  return std::string(1, '\0') + "enginesrv-local-" + std::to_string(port);
}

// Gives the uid only when the listening lines for the port agree. Port 12005 listed with uid 1000
// for both IPv4 and IPv6 gives 1000; with 1000 and 0 it gives none, as does a line that cannot be
// parsed, even after a match.
std::optional<unsigned> ListenerUid(std::string_view table, std::uint16_t port) {
  // "  0: 0100007F:2EE5 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000 ...":
  // the local address and port (hex), the remote one, the state (0A:
  // listening), two queue fields, the retransmits, the uid. Title lines
  // ("sl local_address ...") are passed over.
  constexpr std::string_view kListening = "0A";
  std::optional<unsigned> uid;
  while (!table.empty()) {
    const std::size_t end = std::min(table.find('\n'), table.size());
    const std::string_view line = table.substr(0, end);
    table.remove_prefix(std::min(end + 1, table.size()));
    std::size_t at = 0;
    const std::string_view slot = NextField(line, at);
    // The caller joins two tables, so a title line can also turn up in the middle.
    if (slot.empty() || slot == "sl") continue;
    const std::string_view local = NextField(line, at);
    NextField(line, at);  // the remote address
    const std::string_view state = NextField(line, at);
    for (int skip = 0; skip < 3; ++skip) NextField(line, at);
    const std::string_view uid_text = NextField(line, at);
    const std::size_t colon = local.rfind(':');
    unsigned local_port = 0;
    unsigned line_uid = 0;
    if (slot.back() != ':' || colon == std::string_view::npos || !ParseWhole(local.substr(colon + 1), local_port, 16) ||
        !ParseWhole(uid_text, line_uid, 10)) {
      return std::nullopt;
    }
    if (state != kListening || local_port != port) continue;
    if (uid && *uid != line_uid) return std::nullopt;
    uid = line_uid;
  }
  return uid;
}

// The old socket is closed first because its name stays taken while it is open; a failed call
// therefore leaves the listener closed.
bool TLocalChannelListener::Listen(std::uint16_t port) {
  socket_.Close();
  TOwnedFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (fd.Get() < 0) return false;
  sockaddr_un address{};
  const socklen_t size = AbstractAddress(port, address);
  if (::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), size) != 0 || ::listen(fd.Get(), 1024) != 0) {
    return false;
  }
  socket_ = TSocket(fd.Release());
  return true;
}

// Hands the client its end of a new lane before returning the connection. An unopened socket means
// either that no client was waiting or that a later step failed.
TSocket TLocalChannelListener::Accept() const {
  TSocket accepted(::accept4(socket_.Fd(), nullptr, nullptr, SOCK_CLOEXEC));
  if (!accepted.IsOpen()) return accepted;
  TOwnedFd file;
  std::unique_ptr<TLocalLane> lane = TLocalLane::Create(file);
  if (!lane) return TSocket();
  // On a stream socket, passed descriptors need at least one byte of ordinary data to travel with.
  std::uint8_t byte = kLaneByte;
  iovec piece{&byte, 1};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  msghdr message{};
  message.msg_iov = &piece;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  cmsghdr* part = CMSG_FIRSTHDR(&message);
  part->cmsg_level = SOL_SOCKET;
  part->cmsg_type = SCM_RIGHTS;
  part->cmsg_len = CMSG_LEN(sizeof(int));
  const int file_fd = file.Get();
  std::memcpy(CMSG_DATA(part), &file_fd, sizeof(int));
  // The kernel holds its own reference to the file once this succeeds, so the local descriptor may
  // go. MSG_DONTWAIT keeps one client from holding up the accepting thread.
  if (::sendmsg(accepted.Fd(), &message, MSG_NOSIGNAL | MSG_DONTWAIT) != 1) return TSocket();
  accepted.AttachLane(std::move(lane));
  return accepted;
}

// On false the socket is left closed: it is assigned only after the last check has passed.
bool ConnectLocalChannel(TSocket& socket, const std::string& host, const std::string& port_or_service,
                         int timeout_ms) {
  socket.Close();
  const std::uint16_t port = LoopbackPort(host, port_or_service);
  if (port == 0) return false;
  TOwnedFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (fd.Get() < 0) return false;
  sockaddr_un address{};
  const socklen_t size = AbstractAddress(port, address);
  // Not waiting: a full backlog is taken as no channel.
  if (::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), size) != 0) return false;
  // Any local user can bind an abstract name, so the name does not tell who listens. The peer's
  // uid must match the owner of the TCP listener on the same port; an unknown owner counts as a
  // mismatch.
  ucred peer{};
  socklen_t peer_size = sizeof peer;
  if (::getsockopt(fd.Get(), SOL_SOCKET, SO_PEERCRED, &peer, &peer_size) != 0) return false;
  const std::optional<unsigned> owner =
      ListenerUid(ReadWholeFile("/proc/net/tcp") + ReadWholeFile("/proc/net/tcp6"), port);
  if (!owner || *owner != peer.uid) return false;
  // Non-blocking mode was only for the connect; the socket handed over is a blocking one.
  const int flags = ::fcntl(fd.Get(), F_GETFL, 0);
  if (flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return false;
  // The connect succeeds as soon as the backlog takes it, perhaps before Accept has run, hence the
  // wait for the file.
  std::unique_ptr<TLocalLane> lane = TLocalLane::Map(ReceiveLaneFile(fd.Get(), timeout_ms));
  if (!lane) return false;
  socket = TSocket(fd.Release());
  socket.AttachLane(std::move(lane));
  return true;
}

}  // namespace engine::remote
