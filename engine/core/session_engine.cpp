// The engine's start and stop and the process-wide current session.
#include <cstdlib>
#include <memory>

#include "engine/base/errors.h"
#include "engine/core/session.h"
#include "engine/files/support.h"

namespace engine {

namespace {

bool engine_initialized = false;
// The session InitializeEngine made (owned here) and the current session
// (either that one or one a caller owns).
std::unique_ptr<TDataSession> engine_session;
TDataSession* current_session = nullptr;

// A program that ends with the engine still running (std::exit, or main
// returning without FinalizeEngine) stops it here. Exit handlers and the
// destructors of statics run in the reverse order of their making: this
// one, registered at the first start, runs before the file registry and
// its lock (made before any start) are torn down, which the session's
// tables need to close.
void FinalizeAtExit() noexcept {
  try {
    FinalizeEngine();
  } catch (...) {
    // The process ends either way.
  }
}

}  // namespace

void InitializeEngine() {
  if (engine_initialized) return;
  static const bool stop_at_exit = std::atexit(FinalizeAtExit) == 0;
  (void)stop_at_exit;
  engine_initialized = true;
  InitializeSupportLibrary();
  engine_session = std::make_unique<TDataSession>(false);
  current_session = engine_session.get();
}

void FinalizeEngine() {
  if (!engine_initialized) return;
  // Only the engine's own session is freed: a session made current by a
  // caller stays the caller's.
  current_session = nullptr;
  engine_session.reset();
  FinalizeSupportLibrary();
  engine_initialized = false;
}

bool EngineInitialized() { return engine_initialized; }

TDataSession& GetEngineSession() {
  if (!engine_initialized || current_session == nullptr) SignalEngineError(ENGINE_NOTINITIALIZED);
  return *current_session;
}

void SetCurrentEngineSession(TDataSession* session) {
  current_session = session != nullptr ? session : engine_session.get();
}

void CreateEngineSession(std::unique_ptr<TDataSession>& session, bool server_side) {
  session = std::make_unique<TDataSession>(server_side);
}

void FreeEngineSession(std::unique_ptr<TDataSession>& session) {
  if (current_session == session.get()) current_session = engine_session.get();
  session.reset();
}

}  // namespace engine
