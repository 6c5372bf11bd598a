// TProgressSteps: the percentage a long maintenance loop reports (optimize,
// restructure, verify and repair, upgrade). After item k of n it is
// k x 100 / n cut to a whole number (at most 100), reported each time it has
// grown by the session's step since the last report, and 100 at the end when
// not yet reported. With `report_first` the first item's percentage is
// reported whatever it is; otherwise the count starts from 0 %.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

class TProgressSteps {
 public:
  TProgressSteps(std::uint16_t step, std::function<void(std::uint16_t)> report, bool report_first = true)
      : step_(step == 0 ? 1 : step), reported_(report_first ? -1 : 0), report_(std::move(report)) {}
  // Nothing for n <= 0.
  void After(std::int64_t k, std::int64_t n);
  void Finish();

 private:
  std::int64_t step_;
  std::int64_t reported_;
  std::function<void(std::uint16_t)> report_;
};

}  // namespace engine
