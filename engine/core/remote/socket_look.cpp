// Short looks for a peer's bytes before a thread sleeps (socket_look.h).
#include "engine/core/remote/socket_look.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>

#include "engine/core/remote/yield_look.h"
#include "engine/files/engine_lock.h"

namespace engine::remote {

namespace {

// Looks in a row that ran out, past which the back-off grows no more
// (1 << kMaxMissShift waits skipped).
constexpr int kMaxMissShift = 6;
static_assert(1 << kMaxMissShift == TSocketLook::kMaxSkippedLooks);

constexpr auto kLongestQuiet = std::chrono::microseconds(10);

// The usual wait moves by 1/kUsualWeight of each found look's difference.
constexpr int kUsualWeight = 8;

// Threads of this process looking right now.
std::atomic<int> g_looking{0};

int CountAllowedProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return CPU_COUNT(&set);
}

// Processors left idle by the threads running (which count the looking
// ones) that a look needs: one for it, one for its peer.
constexpr int kProcessorsToSpare = 2;

// How often the process reads how many threads the machine runs.
constexpr auto kBusyCheckEvery = std::chrono::milliseconds(10);
// 0: not yet (the steady clock counts from the machine's start, so the
// first look always reads).
std::atomic<std::int64_t> g_busy_checked_ns{0};
std::atomic<bool> g_processor_to_spare{true};

// Whether the machine has kProcessorsToSpare processors beyond the threads
// it runs (read from /proc/loadavg at most every kBusyCheckEvery; yes
// when it cannot be read).
bool ProcessorToSpare() {
  const std::int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                               std::chrono::steady_clock::now().time_since_epoch())
                               .count();
  std::int64_t checked = g_busy_checked_ns.load(std::memory_order_relaxed);
  if (now - checked < std::chrono::nanoseconds(kBusyCheckEvery).count() ||
      !g_busy_checked_ns.compare_exchange_strong(checked, now, std::memory_order_relaxed)) {
    return g_processor_to_spare.load(std::memory_order_relaxed);
  }
  static const long processors = ::sysconf(_SC_NPROCESSORS_ONLN);
  char text[128];
  long length = -1;
  if (const int fd = ::open("/proc/loadavg", O_RDONLY | O_CLOEXEC); fd >= 0) {
    length = ::read(fd, text, sizeof text);
    ::close(fd);
  }
  const int running = length > 0 ? RunningThreads({text, static_cast<std::size_t>(length)}) : -1;
  const bool spare = running < 0 || processors <= 0 || running + kProcessorsToSpare <= processors;
  g_processor_to_spare.store(spare, std::memory_order_relaxed);
  return spare;
}

// Holds one of the process's looking places while a look runs.
class TLookingPlace {
 public:
  explicit TLookingPlace(int allowed) {
    int looking = g_looking.load(std::memory_order_relaxed);
    while (looking < allowed) {
      if (g_looking.compare_exchange_weak(looking, looking + 1, std::memory_order_relaxed)) {
        held_ = true;
        return;
      }
    }
  }
  ~TLookingPlace() {
    if (held_) g_looking.fetch_sub(1, std::memory_order_relaxed);
  }
  TLookingPlace(const TLookingPlace&) = delete;
  TLookingPlace& operator=(const TLookingPlace&) = delete;
  bool Held() const { return held_; }

 private:
  bool held_ = false;
};

}  // namespace

int RunningThreads(std::string_view load_average) {
  // "0.52 0.58 0.59 3/247 1234": the fourth field, before its slash.
  std::size_t at = 0;
  for (int field = 0; field < 3; ++field) {
    at = load_average.find(' ', at);
    if (at == std::string_view::npos) return -1;
    ++at;
  }
  int running = -1;
  const char* end = load_average.data() + load_average.size();
  const auto [stop, error] = std::from_chars(load_average.data() + at, end, running);
  if (error != std::errc() || stop == end || *stop != '/' || running < 0) return -1;
  return running;
}

int TSocketLook::Allowed() {
  // The processors are counted once: a process pinned to some is pinned
  // when it starts.
  static const int allowed = [] {
    const int processors = CountAllowedProcessors();
    return processors <= 1 ? 0 : std::max(1, processors / 4);
  }();
  return allowed;
}

bool TSocketLook::Await(const TSocket& socket, std::chrono::microseconds budget, bool busy_since_sent) {
  if (socket.HasReadAhead()) return true;
  if (skip_ > 0) {
    --skip_;
    return false;
  }
  // A process on one processor looks on a lane whose peer runs elsewhere.
  const int allowed = Allowed() > 0 ? Allowed() : socket.PeerOnOtherProcessor() ? 1 : 0;
  if (allowed == 0) return false;
  const bool yielding = mode_ == TMode::kYield || (mode_ == TMode::kByMachineLoad && !ProcessorToSpare());
  if (yielding) {
    return Look(socket, std::max(budget, std::chrono::microseconds(kYieldingUs)), busy_since_sent, true);
  }
  const TLookingPlace place(allowed);
  // No place free: this wait sleeps, and the next one tries again.
  if (!place.Held()) return false;
  return Look(socket, budget, busy_since_sent, false);
}

bool TSocketLook::Look(const TSocket& socket, std::chrono::microseconds budget, bool busy_since_sent,
                       bool yielding) {
  using clock = std::chrono::steady_clock;
  const auto started = clock::now();
  const auto until = started + budget;
  // The peer may have sent while this thread was busy (a client's next
  // request while the server prepared a block): one look at once finds
  // them without the quiet wait. Such a find says nothing of how long the
  // peer takes, so the usual wait stays as it was.
  if (busy_since_sent && socket.LookAhead()) {
    misses_ = 0;
    ++found_;
    return true;
  }
  // Bytes seldom come before half the usual wait: until then a spinning
  // look makes no system call (each costs about a microsecond, and holds
  // the socket the peer is sending to). At most kLongestQuiet, so that a
  // quick reply after slow ones (another kind of request) waits little
  // longer. A look at a lane's ring costs no system call: no quiet wait
  // there; a yielding look makes one anyway.
  if (!socket.HasLane() && !yielding) {
    const auto quiet_until = started + std::min<clock::duration>({usual_ / 2, kLongestQuiet, budget});
    while (clock::now() < quiet_until) CpuRelax();
  }
  const auto found = [&socket] { return socket.LookAhead(); };
  bool got = false;
  if (yielding) {
    got = YieldUntil(until, found);
  } else {
    do {
      got = found();
    } while (!got && clock::now() < until);
  }
  if (got) {
    misses_ = 0;
    ++found_;
    usual_ += (clock::now() - started - usual_) / kUsualWeight;
    return true;
  }
  skip_ = std::min(1 << misses_, kMaxSkippedLooks);
  misses_ = std::min(misses_ + 1, kMaxMissShift);
  ++missed_;
  return false;
}

}  // namespace engine::remote
