// The look-after of lingering readers' ranges (file_range_shares.cpp): one
// thread of the process, started at the first range that lingers, that lets
// each go when its time is up and looks, every lingering time while the
// readers of a file share a range, whether a writer of another process waits
// for it (TAbstractFile::LookAfterLingering). It sleeps while no range is in
// its list; a range noted while it sleeps for a later look waits for that
// look (the look of a range comes at most a lingering time after its note).
//
// A child forked from the process has no such thread: none of its ranges
// lingers, and those its parent kept lingering are let go before the fork,
// so that the child (another workstation in the tests) does not find them
// held by its parent.
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/files/file_objects.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<bool> g_forked_child{false};

class TLingerLookAfter {
 public:
  void Note(std::shared_ptr<TAbstractFile> file) {
    std::unique_lock<std::mutex> hold(mutex_);
    files_.push_back(std::move(file));
    if (!started_) {
      started_ = true;
      std::thread([this] { Run(); }).detach();
    } else if (idle_) {
      idle_ = false;
      wake_.notify_one();
    }
  }

  // Lets every lingering range go now (before a fork).
  void LetAllGo() {
    std::vector<std::shared_ptr<TAbstractFile>> files;
    {
      std::unique_lock<std::mutex> hold(mutex_);
      files = files_;
    }
    for (const auto& file : files) file->LookAfterLingering(Clock::now(), true);
  }

  std::mutex& Mutex() { return mutex_; }

 private:
  void Run() {
    std::unique_lock<std::mutex> hold(mutex_);
    for (;;) {
      while (files_.empty()) {
        idle_ = true;
        wake_.wait(hold);
      }
      idle_ = false;
      std::vector<std::shared_ptr<TAbstractFile>> batch = std::move(files_);
      files_.clear();
      hold.unlock();
      auto next = Clock::now() + kLingerTime;
      std::vector<std::shared_ptr<TAbstractFile>> kept;
      for (auto& file : batch) {
        const auto look = file->LookAfterLingering(Clock::now(), false);
        if (!look) continue;
        next = std::min(next, *look);
        kept.push_back(std::move(file));
      }
      batch.clear();
      hold.lock();
      files_.insert(files_.end(), std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end()));
      if (!files_.empty()) wake_.wait_until(hold, next);
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::shared_ptr<TAbstractFile>> files_;
  bool started_ = false;
  bool idle_ = false;
};

TLingerLookAfter& LookAfter() {
  // Never destroyed: its thread runs until the process ends.
  static TLingerLookAfter* const look_after = [] {
    auto* made = new TLingerLookAfter;
    ::pthread_atfork([] { LookAfter().LetAllGo(); }, nullptr,
                     [] { g_forked_child.store(true, std::memory_order_relaxed); });
    return made;
  }();
  return *look_after;
}

}  // namespace

bool LingeringAllowed() { return !g_forked_child.load(std::memory_order_relaxed); }

void NoteLingeringRange(std::shared_ptr<TAbstractFile> file) {
  if (!LingeringAllowed()) {
    file->LookAfterLingering(Clock::now(), true);
    return;
  }
  LookAfter().Note(std::move(file));
}

}  // namespace engine
