// Makes the record writes fail at one of their steps (the write step hook of
// TDataCursor, cursor_records_write.cpp) while a TWriteStepFailure lives: the
// step raises ENGINE_WRITEERR with the detail "forced".
#pragma once

#include "engine/core/cursor.h"
#include "engine/core/errors.h"

namespace engine::write_step_failure {

inline int g_fail_step = 0;

inline void FailAtStep(int step) {
  if (step == g_fail_step) SignalEngineError(ENGINE_WRITEERR, {.detail = "forced"});
}

class TWriteStepFailure {
 public:
  explicit TWriteStepFailure(int step) {
    g_fail_step = step;
    TDataCursor::SetWriteStepHook(&FailAtStep);
  }
  ~TWriteStepFailure() {
    TDataCursor::SetWriteStepHook(nullptr);
    g_fail_step = 0;
  }
  TWriteStepFailure(const TWriteStepFailure&) = delete;
  TWriteStepFailure& operator=(const TWriteStepFailure&) = delete;
};

}  // namespace engine::write_step_failure
