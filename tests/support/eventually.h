// Waiting in tests for a condition another thread or process reaches on its
// own, bounded in time.
#pragma once

#include <chrono>
#include <thread>

namespace garvento::testing {

// True as soon as `condition` holds, polled every 10 ms; after `limit` its
// last answer.
template <class F>
bool Eventually(F&& condition, std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) {
  for (auto waited = std::chrono::milliseconds(0); waited < limit; waited += std::chrono::milliseconds(10)) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return condition();
}

}  // namespace garvento::testing
