// A TCP socket for the remote protocol (POSIX). One owner closes it; every
// wait is bounded (poll, or the socket's receive timeout); sends never raise
// SIGPIPE (MSG_NOSIGNAL); open connections keep TCP keepalive on, so a peer
// that vanished is noticed, and send small frames at once (TCP_NODELAY).
//
// Receiving reads ahead: one recv takes whatever the peer has sent, up to
// kReadAhead bytes, and later reads are served from those bytes first, so a
// small frame costs one system call however its header and body are asked
// for. The bytes read ahead belong to the connection: every read of the
// socket (Receive, ReadSome, WaitReadable) sees them, and they go with it
// when it is moved, closed or connected anew.
//
// A socket to a peer on this machine may carry a lane (local_lane.h): then
// its bytes go through the lane's shared rings, and the socket itself only
// wakes sleepers and tells the end of the stream; everything above sees the
// same stream either way (a look at a lane is a look at its ring, with no
// system call).
//
// Failures are reported by return values (the callers turn them into engine
// errors with their own context) and the errno is left in the engine's
// socket-error slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/remote/local_lane.h"

namespace engine::remote {

class TSocket {
 public:
  TSocket() = default;
  explicit TSocket(int fd) : fd_(fd) {}
  ~TSocket() { Close(); }
  TSocket(TSocket&& other) noexcept { *this = std::move(other); }
  TSocket& operator=(TSocket&& other) noexcept;
  TSocket(const TSocket&) = delete;
  TSocket& operator=(const TSocket&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // Sends and receives through `lane` from now on (an open socket only).
  void AttachLane(std::unique_ptr<TLocalLane> lane);
  bool HasLane() const { return lane_ != nullptr; }
  // The socket's lane tells that its peer runs on another processor than
  // this thread (local_lane.h).
  bool PeerOnOtherProcessor() const { return lane_ && lane_->PeerOnOtherProcessor(); }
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
  // Reads up to `length` bytes that are there now (after WaitReadable): the
  // count read, 0 at the end of the stream, -1 on a failure.
  long ReadSome(void* data, std::size_t length) const;

  // Reads up to `length` (> 0) bytes, waiting at most `timeout_ms` for the first
  // (0 or less: not at all): the count read, 0 at the end of the stream,
  // kReceiveFailed on a failure, kReceiveTimedOut when nothing came in time
  // (a signal may end the wait early). Reads ahead as the top of this file
  // says; a request for kReadAhead bytes or more is read in place.
  long Receive(void* data, std::size_t length, int timeout_ms) const;
  // Reads what has arrived into the bytes read ahead, without waiting: true
  // when the next Receive gives something at once (bytes, or the end of
  // the stream or a failure, which the next read reports again).
  bool LookAhead() const;
  // Bytes read ahead and not yet received are there, or in the lane's ring
  // (no system call).
  bool HasReadAhead() const { return ahead_begin_ < ahead_end_ || (lane_ && lane_->Readable()); }
  // For a frame of `total` bytes whose first `taken` bytes were just
  // received: when the bytes read ahead began at the frame's start and hold
  // nothing past its end, they become `buffer` instead of being copied out
  // (the two trade places; a `buffer` of fewer than kReadAhead bytes grows
  // to that first, so that reading ahead goes on in it). The frame's bytes
  // now in `buffer` from its start (0: nothing traded, `buffer` untouched).
  std::size_t TradeReadAhead(std::vector<std::uint8_t>& buffer, std::size_t taken, std::size_t total) const;
  static constexpr long kReceiveFailed = -1;
  static constexpr long kReceiveTimedOut = -2;
  // A scan's record block (tens of kilobytes) comes in one call: its
  // header is asked for first, and the rest is served from what that call
  // brought.
  static constexpr std::size_t kReadAhead = 65536;

 private:
  // Hands out up to `length` bytes read ahead; the count.
  std::size_t TakeReadAhead(void* data, std::size_t length) const;
  // Receive through the lane.
  long ReceiveFromLane(void* data, std::size_t length, int timeout_ms) const;
  // Sets the receive timeout of the descriptor (when it is not already
  // `timeout_ms`); false on a failure.
  bool SetReceiveTimeout(int timeout_ms) const;

  int fd_ = -1;
  std::unique_ptr<TLocalLane> lane_;
  // The bytes read ahead: ahead_[ahead_begin_, ahead_end_) is unread.
  mutable std::vector<std::uint8_t> ahead_;
  mutable std::size_t ahead_begin_ = 0;
  mutable std::size_t ahead_end_ = 0;
  // The descriptor's receive timeout as last set (0: none, waits forever).
  mutable int receive_timeout_ms_ = 0;
};

}  // namespace engine::remote
