// The rings of a same-machine lane (layout and rules in local_lane.h).
#include "engine/core/remote/local_lane.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/epoll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace engine::remote {

namespace {

// Offsets in a ring's control.
constexpr std::size_t kWriteAt = 0;
constexpr std::size_t kReadAt = 64;
constexpr std::size_t kReaderSleepsAt = 128;
constexpr std::size_t kWriterWaitsAt = 192;
// The second ring's control starts one stride after the first's. The two controls and both
// processor fields end at byte 580, inside the 4096 control bytes, so they never touch ring data.
constexpr std::size_t kControlStride = 256;
// Where each side tells the processor it last wrote from.
constexpr std::size_t kServerProcessorAt = 2 * kControlStride;
constexpr std::size_t kClientProcessorAt = 2 * kControlStride + 64;

// Without the shrink seal one side could cut the file short, and the other would die of SIGBUS on
// touching its mapping. F_SEAL_SEAL keeps either side from adding seals later.
constexpr int kSeals = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL;

// atomic_ref needs a naturally aligned address: the mapping starts on a page and the offsets
// passed here are multiples of 64.
std::atomic_ref<std::uint64_t> Counter(std::uint8_t* control, std::size_t at) {
  return std::atomic_ref<std::uint64_t>(*reinterpret_cast<std::uint64_t*>(control + at));
}
std::atomic_ref<std::uint32_t> Flag(std::uint8_t* control, std::size_t at) {
  return std::atomic_ref<std::uint32_t>(*reinterpret_cast<std::uint32_t*>(control + at));
}

void* MapFile(int fd) {
  void* base = ::mmap(nullptr, TLocalLane::kFileSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  return base == MAP_FAILED ? nullptr : base;
}

}  // namespace

// The size is set before the seals, since a sealed file refuses ftruncate. A new memfd reads as
// zeros, which matches the zero counters and flags both sides start from. `file` is assigned only
// once the mapping has worked, so a failure leaves it untouched.
std::unique_ptr<TLocalLane> TLocalLane::Create(TOwnedFd& file) {
  TOwnedFd made(::memfd_create("enginesrv-lane", MFD_CLOEXEC | MFD_ALLOW_SEALING));
  if (made.Get() < 0) return nullptr;
  if (::ftruncate(made.Get(), static_cast<off_t>(kFileSize)) != 0) return nullptr;
  if (::fcntl(made.Get(), F_ADD_SEALS, kSeals) != 0) return nullptr;
  void* base = MapFile(made.Get());
  if (base == nullptr) return nullptr;
  file = std::move(made);
  return std::unique_ptr<TLocalLane>(new TLocalLane(base, TSide::kServer));
}

std::unique_ptr<TLocalLane> TLocalLane::Map(TOwnedFd file) {
  struct stat status {};
  // The size must be exact before anything is mapped: touching a page past the end of a shorter
  // file raises SIGBUS.
  if (file.Get() < 0 || ::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
      status.st_size != static_cast<off_t>(kFileSize)) {
    return nullptr;
  }
  // F_GET_SEALS fails on a file that cannot be sealed. The mask lets extra seals pass as long as
  // the three required ones are set.
  const int seals = ::fcntl(file.Get(), F_GET_SEALS);
  if (seals < 0 || (seals & kSeals) != kSeals) return nullptr;
  void* base = MapFile(file.Get());
  if (base == nullptr) return nullptr;
  return std::unique_ptr<TLocalLane>(new TLocalLane(base, TSide::kClient));
}

// The two sides see the same rings crosswise: the server's `in_` is ring 0 and its `out_` ring 1,
// the client's the reverse. Swapping them on one side only would make both write the same ring.
TLocalLane::TLocalLane(void* base, TSide side) : base_(base) {
  auto* bytes = static_cast<std::uint8_t*>(base);
  own_processor_ = bytes + (side == TSide::kServer ? kServerProcessorAt : kClientProcessorAt);
  peer_processor_ = bytes + (side == TSide::kServer ? kClientProcessorAt : kServerProcessorAt);
  const TRing to_server{bytes, bytes + kControlBytes};
  const TRing to_client{bytes + kControlStride, bytes + kControlBytes + kRingBytes};
  in_ = side == TSide::kServer ? to_server : to_client;
  out_ = side == TSide::kServer ? to_client : to_server;
}

TLocalLane::~TLocalLane() { ::munmap(base_, kFileSize); }

// The subtraction is unsigned, so a peer counter behind ours turns into a huge number: with read_
// 10 and written 7 it is 2^64 - 3, which the min brings down to kRingBytes + 1, the mark of a bad
// counter.
std::uint64_t TLocalLane::Available() const {
  const std::uint64_t written = Counter(in_.control, kWriteAt).load(std::memory_order_acquire);
  return std::min<std::uint64_t>(written - read_, kRingBytes + 1);
}

// With write_ 300000 and the peer's read counter 100000, 200000 bytes are in use and 62144 are
// free. A read counter ahead of write_ wraps to a huge `used` and gives the same out-of-range mark
// as Available.
std::uint64_t TLocalLane::Room() const {
  const std::uint64_t read = Counter(out_.control, kReadAt).load(std::memory_order_acquire);
  const std::uint64_t used = write_ - read;
  return used > kRingBytes ? kRingBytes + 1 : kRingBytes - used;
}

// An out-of-range counter counts as readable too, so a waiter goes on to Read, which is where the
// lane gets marked broken.
bool TLocalLane::Readable() const { return broken_ || Available() > 0; }

bool TLocalLane::PeerOnOtherProcessor() const {
  const std::uint32_t peer = Flag(peer_processor_, 0).load(std::memory_order_relaxed);
  const int mine = ::sched_getcpu();
  return peer != 0 && mine >= 0 && peer != static_cast<std::uint32_t>(mine) + 1;
}

// The store is skipped while the processor stays the same, which spares the peer's cached copy of
// that line. Processor 3 is told as 4, since 0 means unknown.
void TLocalLane::TellProcessor() {
  const int mine = ::sched_getcpu();
  const std::uint32_t told = mine < 0 ? 0 : static_cast<std::uint32_t>(mine) + 1;
  if (told == told_processor_) return;
  Flag(own_processor_, 0).store(told, std::memory_order_relaxed);
  told_processor_ = told;
}

// The fence keeps the flag's load from passing the counter's store made just before. It pairs with
// the one in Sleep: either the sleeper sees the new counter or this side sees the flag, so no wake
// is lost.
void TLocalLane::WakePeer(const TRing& ring, std::size_t flag_at) {
  std::atomic_thread_fence(std::memory_order_seq_cst);
  // One wake for each sleep: the flag holds the sleep's number.
  const std::uint32_t sleep = Flag(ring.control, flag_at).load(std::memory_order_relaxed);
  // One remembered number serves both rings, because the peer numbers its sleeps on either ring
  // from one counter. Many small writes during one sleep thus send a single byte.
  if (sleep == 0 || sleep == woken_sleep_ || fd_ < 0) return;
  woken_sleep_ = sleep;
  // A full socket holds wake bytes enough: a failure here changes nothing.
  const std::uint8_t wake = 1;
  [[maybe_unused]] const ssize_t sent = ::send(fd_, &wake, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
}

long TLocalLane::Read(void* data, std::size_t length) {
  if (broken_) return -1;
  const std::uint64_t available = Available();
  if (available > kRingBytes) {
    broken_ = true;
    return -1;
  }
  const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(available, length));
  if (count == 0) return 0;
  // A copy that passes the ring's end is split: at 262100 with 100 bytes to take, 44 come from the
  // end and 56 from the start.
  const std::size_t at = static_cast<std::size_t>(read_ % kRingBytes);
  const std::size_t first = std::min(count, kRingBytes - at);
  auto* into = static_cast<std::uint8_t*>(data);
  std::memcpy(into, in_.bytes + at, first);
  std::memcpy(into + first, in_.bytes, count - first);
  read_ += count;
  // Published only after both copies: the writer may overwrite these bytes as soon as it sees the
  // new counter.
  Counter(in_.control, kReadAt).store(read_, std::memory_order_release);
  WakePeer(in_, kWriterWaitsAt);
  return static_cast<long>(count);
}

long TLocalLane::Write(const void* data, std::size_t length) {
  if (broken_) return -1;
  const std::uint64_t room = Room();
  if (room > kRingBytes) {
    broken_ = true;
    return -1;
  }
  const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(room, length));
  if (count == 0) return 0;
  const std::size_t at = static_cast<std::size_t>(write_ % kRingBytes);
  const std::size_t first = std::min(count, kRingBytes - at);
  const auto* from = static_cast<const std::uint8_t*>(data);
  std::memcpy(out_.bytes + at, from, first);
  std::memcpy(out_.bytes, from + first, count - first);
  write_ += count;
  // Told before the counter is published, so a reader that sees the new bytes also sees the
  // processor they came from.
  TellProcessor();
  Counter(out_.control, kWriteAt).store(write_, std::memory_order_release);
  WakePeer(out_, kReaderSleepsAt);
  return static_cast<long>(count);
}

void TLocalLane::SetSocket(int fd) {
  fd_ = fd;
  hung_up_ = false;
  waits_undrained_ = 0;
  // A failure to make or fill the epoll set is not reported: epoll_ stays unset and AwaitWake
  // falls back to poll. A negative fd detaches the lane, and Sleep then answers kClosed once
  // nothing is ready.
  epoll_.Reset(fd < 0 ? -1 : ::epoll_create1(EPOLL_CLOEXEC));
  epoll_event interest{};
  interest.events = EPOLLIN | EPOLLRDHUP | EPOLLET;
  if (epoll_.Get() >= 0 && ::epoll_ctl(epoll_.Get(), EPOLL_CTL_ADD, fd, &interest) != 0) epoll_.Reset();
}

// Reads until the socket is empty. An empty socket gives true; a zero read (the peer's end) or any
// other error gives false.
bool TLocalLane::DrainWakes() {
  waits_undrained_ = 0;
  std::uint8_t wakes[256];
  for (;;) {
    const ssize_t got = ::recv(fd_, wakes, sizeof wakes, MSG_DONTWAIT);
    if (got > 0) continue;
    if (got < 0 && errno == EINTR) continue;
    return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
}

// Returns 0 alike for a wake, a timeout, a signal or a hang-up; Sleep tells them apart by looking
// at the ring, hung_up_ and the clock again.
int TLocalLane::AwaitWake(int timeout_ms) {
  if (epoll_.Get() < 0) {
    // No epoll set: poll, and read the wake bytes at once.
    pollfd p{fd_, POLLIN, 0};
    const int polled = ::poll(&p, 1, timeout_ms);
    if (polled > 0 && !DrainWakes()) hung_up_ = true;
    return polled < 0 && errno != EINTR ? -1 : 0;
  }
  epoll_event event{};
  const int got = ::epoll_wait(epoll_.Get(), &event, 1, timeout_ms);
  if (got < 0) return errno == EINTR ? 0 : -1;
  if (got == 0) return 0;
  // The end is kept in hung_up_ because an edge-triggered set need not report it a second time.
  // Otherwise the event was a wake byte, left unread until the sixteenth.
  if ((event.events & (EPOLLHUP | EPOLLRDHUP | EPOLLERR)) != 0) {
    hung_up_ = true;
  } else if (++waits_undrained_ >= kWakesBeforeDrain && !DrainWakes()) {
    hung_up_ = true;
  }
  return 0;
}

template <typename TReady>
TLocalLane::TWait TLocalLane::Sleep(const TRing& ring, std::size_t flag_at, int timeout_ms, TReady ready) {
  using clock = std::chrono::steady_clock;
  const auto deadline = clock::now() + std::chrono::milliseconds(std::max(timeout_ms, 0));
  const auto flag = Flag(ring.control, flag_at);
  // The first round waits even with no time left: it tells the end of the
  // stream from a quiet peer.
  for (bool first = true;; first = false) {
    // Looked at before the hang-up, so bytes the peer wrote before it closed are still read.
    if (ready()) return TWait::kReady;
    if (fd_ < 0 || hung_up_) return TWait::kClosed;
    int left = -1;
    if (timeout_ms >= 0) {
      // Rounded up: with 0.3 ms left a rounded-down wait would be 0 and the loop would spin until
      // the deadline.
      const auto rest = std::chrono::ceil<std::chrono::milliseconds>(deadline - clock::now()).count();
      if (rest <= 0 && !first) return TWait::kTimeout;
      left = static_cast<int>(std::max<long long>(rest, 0));
    }
    // Zero means awake, so the number skips it when the counter wraps.
    if (++sleeps_ == 0) ++sleeps_;
    flag.store(sleeps_, std::memory_order_seq_cst);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    // The second look, after the flag is visible, catches bytes or room that came between the
    // first look and the flag; without it the side could sleep with its data already there.
    if (ready()) {
      flag.store(0, std::memory_order_relaxed);
      return TWait::kReady;
    }
    const int waited = AwaitWake(left);
    flag.store(0, std::memory_order_relaxed);
    if (waited < 0) return TWait::kClosed;
  }
}

TLocalLane::TWait TLocalLane::WaitReadable(int timeout_ms) {
  return Sleep(in_, kReaderSleepsAt, timeout_ms, [this] { return Readable(); });
}

TLocalLane::TWait TLocalLane::WaitWritable(int timeout_ms) {
  return Sleep(out_, kWriterWaitsAt, timeout_ms, [this] { return broken_ || Room() > 0; });
}

}  // namespace engine::remote
