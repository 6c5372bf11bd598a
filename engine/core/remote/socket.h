// A TCP socket for the remote protocol (POSIX). One owner closes it; every
// wait is bounded by poll; sends never raise SIGPIPE (MSG_NOSIGNAL); open
// connections keep TCP keepalive on, so a peer that vanished is noticed.
//
// Failures are reported by return values (the callers turn them into engine
// errors with their own context) and the errno is left in the engine's
// socket-error slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine::remote {

class TSocket {
 public:
  TSocket() = default;
  explicit TSocket(int fd) : fd_(fd) {}
  ~TSocket() { Close(); }
  TSocket(TSocket&& other) noexcept : fd_(other.Release()) {}
  TSocket& operator=(TSocket&& other) noexcept;
  TSocket(const TSocket&) = delete;
  TSocket& operator=(const TSocket&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void Close();
  // Ends both directions without closing: a thread blocked on the socket
  // wakes and sees the end of the stream.
  void Shutdown() const;

  // Connects to `host` (a name or a numeric address) and `port_or_service`
  // within `timeout_ms`. False on any failure.
  bool Connect(const std::string& host, const std::string& port_or_service, int timeout_ms);
  // Listens on `address`:`port` (port 0: the system picks one); on failure
  // errno tells why.
  bool Listen(const std::string& address, std::uint16_t port, int backlog = 64);
  // The local port (after Listen).
  std::uint16_t LocalPort() const;
  // Accepts one connection, waiting at most `timeout_ms`; an unopened socket
  // when none came. `peer` receives the peer's numeric address.
  TSocket Accept(int timeout_ms, std::string* peer = nullptr) const;

  enum class TWait { kReady, kTimeout, kFailed };
  // Waits until data (or the end of the stream) can be read.
  TWait WaitReadable(int timeout_ms) const;
  // Sends all `length` bytes, at most kSocketChunk per call; false when the
  // connection fails or stops taking data.
  bool SendAll(const void* data, std::size_t length) const;
  // Reads up to `length` bytes: the count read, 0 at the end of the stream,
  // -1 on a failure.
  long ReadSome(void* data, std::size_t length) const;

 private:
  int fd_ = -1;
};

}  // namespace engine::remote
