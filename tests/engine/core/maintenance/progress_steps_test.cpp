// The percentage reports of the long maintenance loops: each time the
// percentage grew by the step, 100 once at the end, the first item's
// report only when asked for.
#include "engine/core/maintenance/progress_steps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace engine {
namespace {

std::vector<std::uint16_t> Reports(std::uint16_t step, bool report_first, std::int64_t n) {
  std::vector<std::uint16_t> reports;
  TProgressSteps progress(step, [&reports](std::uint16_t percent) { reports.push_back(percent); }, report_first);
  for (std::int64_t k = 1; k <= n; ++k) progress.After(k, n);
  progress.Finish();
  progress.Finish();
  return reports;
}

TEST(ProgressSteps, ReportsByStepAndOnce100) {
  const struct {
    std::uint16_t step;
    bool report_first;
    std::int64_t n;
    std::vector<std::uint16_t> expected;
  } cases[] = {
      {1, false, 4, {25, 50, 75, 100}},
      {50, false, 4, {50, 100}},
      {50, true, 4, {25, 75, 100}},
      {0, false, 3, {33, 66, 100}},  // a step of 0 counts as 1
      {10, true, 300, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
      {1, false, 0, {100}},  // no items: only the end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "step " << c.step << " first " << c.report_first << " n " << c.n);
    EXPECT_EQ(Reports(c.step, c.report_first, c.n), c.expected);
  }
}

}  // namespace
}  // namespace engine
