/*
 * Both methods share the last reported percentage, so Finish adds nothing once 100 has gone out.
 */
#include "engine/core/maintenance/progress_steps.h"

#include <algorithm>

namespace engine {

void TProgressSteps::After(std::int64_t k, std::int64_t n) {
  if (n <= 0) return;
  const std::int64_t percent = std::min<std::int64_t>(100, k * 100 / n);
  // With step 5 and n 200, k = 9 gives 4 and k = 10 gives 5.
  if (reported_ < 0 || percent - reported_ >= step_) {
    reported_ = percent;
    report_(static_cast<std::uint16_t>(percent));
  }
}

void TProgressSteps::Finish() {
  if (reported_ == 100) return;
  reported_ = 100;
  report_(100);
}

}  // namespace engine
