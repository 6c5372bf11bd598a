// Looking for a peer's next bytes without sleeping, for a short while,
// before a thread goes to sleep waiting for them.
//
// On the loopback, or a fast network, a request's reply (and a busy
// client's next request) often comes within microseconds, while a thread
// that sleeps in recv or poll takes tens of microseconds to be woken and
// put back on a processor. So the client looks for its reply, and the
// server's connection thread for the next request, with non-blocking reads
// (TSocket::LookAhead) for up to a budget before they block as usual.
//
// The looks keep themselves cheap:
//   - a look first reads once at once when the thread was busy since its
//     last send (the peer may have sent meanwhile), then makes no system
//     call for the first half of the usual wait (of the last found looks;
//     at most 10 us), when bytes seldom come (a look at a lane's ring makes
//     none at all, so it looks at once);
//   - a look that ran out (a slow or idle peer) is not tried again for the
//     next 1, 2, 4 ... kMaxSkippedLooks waits of that socket; one that
//     found bytes ends that back-off, so an idle or slow peer costs one
//     budget now and then, and a connection that waits for nothing (no
//     reply sent, no request pending) never looks;
//   - a process that may run on one processor only never looks (its peer
//     may need that very processor to send what is looked for), but on a
//     same-machine lane whose peer was last seen on another processor
//     (local_lane.h), and then one thread of it at a time;
//   - a look spins (with pause) only while the machine has two processors
//     to spare beyond the threads it runs (/proc/loadavg, read at most
//     every 10 ms; the looking threads count as running), and then at most
//     a quarter of the processors the process may run on (at least one)
//     spin at the same time in one process: a server with many connections
//     sleeps in the rest, so spinning never crowds out the threads that run
//     requests;
//   - on a machine with no processor to spare, a look yields the processor
//     between two looks instead (yield_look.h), for kYieldingUs at least
//     (its budget when longer): the peer, or any thread with work, runs
//     first, and the waiter finds the bytes without a sleep and a wake-up,
//     each of which costs more than the request itself when every
//     processor is taken. Any number of threads may yield at once: a
//     yielding one takes no processor from a thread with work.
#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

#include "engine/core/remote/socket.h"

namespace engine::remote {

// The threads running on the machine, from the text of /proc/loadavg (its
// fourth field, "running/all"); -1 when the text has no such field.
int RunningThreads(std::string_view load_average);

class TSocketLook {
 public:
  // How a look waits: by the machine's load (spins, or yields when no
  // processor is to spare; see above), or always one way (for tests that
  // must see either happen whatever the machine runs).
  enum class TMode { kByMachineLoad, kSpin, kYield };
  explicit TSocketLook(TMode mode = TMode::kByMachineLoad) : mode_(mode) {}

  // Looks for bytes on `socket` (what it read ahead, or what arrived) for
  // up to `budget`, without sleeping; true when the next Receive has bytes,
  // or the end of the stream, to give at once. False at once when looks
  // are paused or not allowed (see above). `busy_since_sent`: this thread
  // worked after its last send (a server that prepared the next block), so
  // the peer may have sent already and one read at once may find it; right
  // after a send that read would find nothing and cost a system call.
  bool Await(const TSocket& socket, std::chrono::microseconds budget, bool busy_since_sent = false);

  // The budgets: the client's look for a reply, and the server's for the
  // next request after a reply went out (a client that sends requests one
  // after the other sends the next within microseconds).
  static constexpr int kReplyUs = 50;
  static constexpr int kNextRequestUs = 50;
  // The least a yielding look looks: a peer that is put off its processor
  // by other runnable threads answers within hundreds of microseconds.
  static constexpr int kYieldingUs = 1000;
  // Waits skipped after a look that ran out, at most.
  static constexpr int kMaxSkippedLooks = 64;
  // Looks that ran out, and looks that found bytes (observations for
  // tests and profiles).
  std::uint64_t Missed() const { return missed_; }
  std::uint64_t Found() const { return found_; }

  // How many threads of this process may spin at the same time (0: none
  // may look at all: one processor only).
  static int Allowed();

 private:
  // Looks for up to `budget`, spinning or yielding between two looks.
  bool Look(const TSocket& socket, std::chrono::microseconds budget, bool busy_since_sent, bool yielding);

  TMode mode_;
  int skip_ = 0;    // waits left to skip
  int misses_ = 0;  // looks in a row that ran out
  // How long found looks waited, lately (a moving average).
  std::chrono::steady_clock::duration usual_{0};
  std::uint64_t missed_ = 0;
  std::uint64_t found_ = 0;
};

}  // namespace engine::remote
