// TDataCursor: the callback slots through which long operations report to
// their caller, and the invokers that call them. An empty slot makes its
// invoker do nothing (the password request then answers false).
#include <utility>

#include "engine/core/cursor.h"

namespace engine {

// Keeps one callback per kind of report in callbacks_ and calls it when a long operation has
// something to tell. A setter moves its handler into a slot, replacing what was there. The
// invokers test the slot first and pass the cursor itself as the first argument, so one handler
// can serve several cursors. Repair reports can also be redirected into the upgrade slots.
void TDataCursor::SetPasswordHandler(TPasswordRequestCallback handler) {
  callbacks_.password_request = std::move(handler);
}
void TDataCursor::SetRepairProgressHandler(TSteppedProgressCallback handler) {
  callbacks_.repair_progress = std::move(handler);
}
void TDataCursor::SetRepairLogHandler(TLogCallback handler) { callbacks_.repair_log = std::move(handler); }
void TDataCursor::SetUpgradeProgressHandler(TSteppedProgressCallback handler) {
  callbacks_.upgrade_progress = std::move(handler);
}
void TDataCursor::SetUpgradeLogHandler(TLogCallback handler) { callbacks_.upgrade_log = std::move(handler); }
void TDataCursor::SetOptimizeProgressHandler(TProgressCallback handler) {
  callbacks_.optimize_progress = std::move(handler);
}
void TDataCursor::SetRestructureProgressHandler(TProgressCallback handler) {
  callbacks_.restructure_progress = std::move(handler);
}
void TDataCursor::SetDataLostHandler(TDataLostCallback handler) { callbacks_.data_lost = std::move(handler); }

// The answer steers the caller's retry: ClosedDataHeader asks again for as long as this returns
// true and the session still lacks the table's password, and fails with ENGINE_NOTSUFFTABLERIGHTS
// on the first false.
bool TDataCursor::DoPasswordRequest() {
  if (!callbacks_.password_request) return false;
  // A copy: the handler may replace the slot while it runs.
  const TPasswordRequestCallback handler = callbacks_.password_request;
  return handler(*this);
}

// Whatever the handler returns is dropped here, so it cannot stop the repair through its result.
void TDataCursor::DoRepairProgress(std::string_view step, std::uint16_t percent) {
  if (callbacks_.repair_progress) callbacks_.repair_progress(*this, step, percent);
}

void TDataCursor::DoRepairLog(const std::string& line) {
  if (callbacks_.repair_log) callbacks_.repair_log(*this, line);
}

void TDataCursor::DoUpgradeProgress(std::string_view step, std::uint16_t percent) {
  if (callbacks_.upgrade_progress) callbacks_.upgrade_progress(*this, step, percent);
}

void TDataCursor::DoUpgradeLog(std::string_view line) {
  if (callbacks_.upgrade_log) callbacks_.upgrade_log(*this, line);
}

void TDataCursor::DoIndexProgress(std::uint16_t percent) {
  if (callbacks_.index_progress) callbacks_.index_progress(*this, percent);
}

void TDataCursor::DoOptimizeProgress(std::uint16_t percent) {
  if (callbacks_.optimize_progress) callbacks_.optimize_progress(*this, percent);
}

void TDataCursor::DoRestructureProgress(std::uint16_t percent) {
  if (callbacks_.restructure_progress) callbacks_.restructure_progress(*this, percent);
}

// Both flags are passed by reference for the handler to change. With an empty slot they keep the
// values they came in with, so the caller must set them beforehand.
void TDataCursor::DoDataLost(TDataLossCause cause, std::string_view context, bool& continue_restructure,
                             bool& stop_asking) {
  if (callbacks_.data_lost) callbacks_.data_lost(*this, cause, context, continue_restructure, stop_asking);
}

// Overwrites both repair slots; handlers set there earlier are not kept.
void TDataCursor::ForwardRepairToUpgrade() {
  // Captures nothing and looks up the upgrade slot at the time of each report, so an upgrade
  // handler set later is still reached. A repair report of 40 percent arrives as an upgrade report
  // of 40 percent with the same step text.
  callbacks_.repair_progress = [](TDataCursor& cursor, std::string_view step, std::uint16_t percent) {
    cursor.DoUpgradeProgress(step, percent);
    return true;
  };
  callbacks_.repair_log = [](TDataCursor& cursor, std::string_view line) {
    cursor.DoUpgradeLog(line);
    return true;
  };
}

}  // namespace engine
