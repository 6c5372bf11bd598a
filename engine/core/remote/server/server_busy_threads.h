// Which of the server's connection threads look for their next request
// before they sleep (socket_look.h).
//
// A look saves a sleep and a wake-up when the thread's client sends its next
// request within the look, and costs a processor while it lasts (spinning,
// or yielding it again and again when the machine is busy). That pays while
// the server has a processor with nothing else to do. Once the threads
// running requests and those looking take every processor the server may
// run on, a look only takes turns with a thread that has work, and a
// request is waiting on some connection anyway: the thread sleeps until
// its bytes come. So the server's processor time per request stays that of
// the request and one wake-up however many clients it serves (with every
// connection thread looking, it grew with the number of connections).
#pragma once

#include <atomic>

namespace engine::remote {

class TBusyThreads {
 public:
  // At most `processors` threads running or looking at a time (at least
  // one).
  explicit TBusyThreads(int processors) : limit_(processors < 1 ? 1 : processors) {}
  TBusyThreads(const TBusyThreads&) = delete;
  TBusyThreads& operator=(const TBusyThreads&) = delete;

  // A thread running a request counts as busy while this lives.
  class TRunning {
   public:
    explicit TRunning(TBusyThreads& threads) : threads_(threads) {
      threads_.busy_.fetch_add(1, std::memory_order_relaxed);
    }
    ~TRunning() { threads_.busy_.fetch_sub(1, std::memory_order_relaxed); }
    TRunning(const TRunning&) = delete;
    TRunning& operator=(const TRunning&) = delete;

   private:
    TBusyThreads& threads_;
  };

  // A place to look while this lives, when a processor is free (Held()).
  class TLook {
   public:
    explicit TLook(TBusyThreads& threads) : threads_(threads) {
      int busy = threads_.busy_.load(std::memory_order_relaxed);
      while (busy < threads_.limit_) {
        if (threads_.busy_.compare_exchange_weak(busy, busy + 1, std::memory_order_relaxed)) {
          held_ = true;
          return;
        }
      }
    }
    ~TLook() {
      if (held_) threads_.busy_.fetch_sub(1, std::memory_order_relaxed);
    }
    TLook(const TLook&) = delete;
    TLook& operator=(const TLook&) = delete;
    bool Held() const { return held_; }

   private:
    TBusyThreads& threads_;
    bool held_ = false;
  };

  int Busy() const { return busy_.load(std::memory_order_relaxed); }

 private:
  const int limit_;
  std::atomic<int> busy_{0};
};

}  // namespace engine::remote
