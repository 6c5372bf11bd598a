// The components' error boundary (engine_error.h).
#include "engine/sql/datasets/engine_error.h"

#include <new>

namespace engine {

// Rethrows the captured exception so that the handlers sort it by type: the first two pass it on
// unchanged, the rest translate it into an engine error. Order matters, since the std::exception
// handler would also catch std::bad_alloc if it came first.
void RaiseComponentError(std::exception_ptr failure, std::string_view database, std::string_view table) {
  try {
    std::rethrow_exception(failure);
  } catch (const EDatabaseError&) {
    throw;
  } catch (const EAbort&) {
    throw;
  } catch (const std::bad_alloc&) {
    SignalEngineError(ENGINE_OSENOMEM, {.database = database, .table = table});
  } catch (const std::exception& e) {
    SignalEngineError(ENGINE_OSUNKNOWN, {.database = database, .table = table, .detail = e.what()});
  } catch (...) {
    SignalEngineError(ENGINE_OSUNKNOWN, {.database = database, .table = table});
  }
}

// The pointer form of dynamic_cast yields null for other types instead of throwing.
TEngineErrorCode ComponentErrorCode(const std::exception& e) {
  const auto* engine_error = dynamic_cast<const EEngineError*>(&e);
  return engine_error != nullptr ? engine_error->ErrorCode() : 0;
}

}  // namespace engine
