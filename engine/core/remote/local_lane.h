// A same-machine lane for one connection: two byte rings in a shared memory
// file, beside the connection's AF_UNIX socket, which stays open to sleep on,
// to wake the peer and to tell its end (the frames on the rings are those the
// socket would carry, byte for byte).
//
// The shared file, made by the server (TLocalLane::Create), kFileSize bytes:
//   [0, 256)                       control of ring 0 (client -> server)
//   [256, 512)                     control of ring 1 (server -> client)
//   [4096, 4096 + kRingBytes)      the bytes of ring 0
//   [4096 + kRingBytes, 4096 + 2 * kRingBytes)  the bytes of ring 1
//   [512, 516)                     the server's processor (u32, below)
//   [576, 580)                     the client's processor (u32)
// A ring's control, each field on a cache line of its own (native byte
// order: both ends run on this machine):
//   +0    u64  write counter: bytes ever written to the ring
//   +64   u64  read counter: bytes ever read from it
//   +128  u32  the reader sleeps on the socket: the number of its sleep (0: awake)
//   +192  u32  the writer waits on the socket for room: the same
// A side's processor is the one it last wrote bytes from, plus one (0: not
// yet); only a hint for looks (PeerOnOtherProcessor).
// Byte number n of the stream is at (n mod kRingBytes) of the ring's bytes.
// A writer copies, then publishes its counter (release); a reader reads the
// writer's counter (acquire), copies, then publishes its own.
//
// Sleeping and waking: a side about to sleep sets its flag, then (after a
// full fence) looks at the ring again, and only then waits on the socket; a
// side that moved a counter (after a full fence) reads the peer's flag and,
// when set to a sleep it has not woken yet, sends one wake byte on the socket. A woken side looks again
// (and reads the wake bytes off the socket now and then). The sleeper waits
// for input only (epoll, or poll): a read of wake bytes frees the room they
// took in the peer's socket, which would wake a read blocked there. One thread at a time uses a side,
// waiting for one thing at a time, so every wake byte it reads is for its
// present wait or an old one (which only costs one more look). The end of
// the socket's stream (the peer closed, died, or the socket was shut down)
// is the end of the lane's stream once the ring is empty.
//
// Nothing in the shared file is trusted: each side keeps its own counters
// to itself and reads the peer's once per use; a peer counter that would put
// more than kRingBytes in the ring (or less than nothing) breaks the lane,
// which then reads as the end of the stream and takes no more bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/base/owned_fd.h"

namespace engine::remote {

class TLocalLane {
 public:
  static constexpr std::size_t kRingBytes = 256 * 1024;
  static constexpr std::size_t kControlBytes = 4096;
  static constexpr std::size_t kFileSize = kControlBytes + 2 * kRingBytes;

  enum class TSide { kServer, kClient };
  enum class TWait { kReady, kTimeout, kClosed };

  // The server's side on a new shared file, sealed at its size; `file`
  // receives the file for the client. Null on a failure (errno says why).
  static std::unique_ptr<TLocalLane> Create(TOwnedFd& file);
  // The client's side on the file the server sent: null when its size or
  // seals are not those Create gives.
  static std::unique_ptr<TLocalLane> Map(TOwnedFd file);
  ~TLocalLane();
  TLocalLane(const TLocalLane&) = delete;
  TLocalLane& operator=(const TLocalLane&) = delete;

  // The socket this lane sleeps on and wakes through (not owned; set when
  // the lane is attached to its socket).
  void SetSocket(int fd);

  // Takes up to `length` bytes that are there now: the count, 0 when the
  // ring is empty, -1 when the lane is broken.
  long Read(void* data, std::size_t length);
  // Puts up to `length` bytes where there is room now: the count (0 when
  // the ring is full), -1 when the lane is broken.
  long Write(const void* data, std::size_t length);
  // Bytes to read are there, or the lane is broken (no system call).
  bool Readable() const;
  bool Broken() const { return broken_; }
  // The peer last wrote from another processor than the one this thread
  // runs on (a hint: a look here does not hold the processor the peer
  // needs).
  bool PeerOnOtherProcessor() const;

  // Waits at most `timeout_ms` (negative: without end) for bytes to read
  // (or a broken lane: kReady), or room to write; kClosed at the end of
  // the socket's stream or on its failure.
  TWait WaitReadable(int timeout_ms);
  TWait WaitWritable(int timeout_ms);

 private:
  struct TRing {
    std::uint8_t* control;
    std::uint8_t* bytes;
  };
  TLocalLane(void* base, TSide side);
  // Bytes in `in_` to read; kRingBytes + 1 when its counter is out of range.
  std::uint64_t Available() const;
  std::uint64_t Room() const;
  void WakePeer(const TRing& ring, std::size_t flag_at);
  // Waits at most `timeout_ms` for a wake (or the socket's end, which
  // sets hung_up_); -1 on a failure of the wait itself.
  int AwaitWake(int timeout_ms);
  // Reads the wake bytes that are there; false at the end of the stream.
  bool DrainWakes();
  // Writes this side's processor where the peer reads it, when it changed.
  void TellProcessor();
  // Sleeps on the socket until woken, with `flag_at` of `ring` set while it
  // sleeps and `ready` looked at again before; see the top of this file.
  template <typename TReady>
  TWait Sleep(const TRing& ring, std::size_t flag_at, int timeout_ms, TReady ready);

  void* base_;
  TRing in_;   // the ring this side reads
  TRing out_;  // the ring this side writes
  std::uint64_t read_ = 0;   // this side's read counter of in_
  std::uint64_t write_ = 0;  // this side's write counter of out_
  bool broken_ = false;
  std::uint8_t* own_processor_;
  std::uint8_t* peer_processor_;
  std::uint32_t told_processor_ = 0;
  int fd_ = -1;
  // The socket in an edge-triggered epoll set: each wake byte that comes
  // wakes a sleeper once, read or not, so they are read only every
  // kWakesBeforeDrain wakes (a socket holds hundreds). Unset: poll.
  TOwnedFd epoll_;
  static constexpr int kWakesBeforeDrain = 16;
  int waits_undrained_ = 0;
  bool hung_up_ = false;  // the socket's stream ended
  std::uint32_t sleeps_ = 0;       // this side's sleeps, numbered (never 0)
  std::uint32_t woken_sleep_ = 0;  // the last of the peer's sleeps woken
};

}  // namespace engine::remote
