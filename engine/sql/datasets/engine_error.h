// The errors the engine-backed dataset components raise.
//
// The engine's exception, EEngineError (engine/base/errors.h), is the one the
// components raise for every engine failure: its base is the generic
// database error EDatabaseError that the dataset layer raises on its own
// ("Field '%s' not found", "Table is not in edit or insert mode.", the
// closed-dataset errors), so a caller that catches EDatabaseError sees both.
// It carries the error code, the operating-system and socket error numbers,
// the seven context texts (server, user, database, table, field, index,
// detail) and the message "Table Engine Error # <code> <text>".
//
// The engine raises a few failures of its support code as other exceptions
// (a default value text that does not read as its type: EConvertError; an
// allocation that fails: std::bad_alloc). The components pass every call into
// the engine through EngineCall, which leaves EDatabaseError (and EAbort)
// alone and turns those into EEngineError naming the table, so callers need
// to know one family of errors only.
#pragma once

#include <exception>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/base/errors.h"
#include "engine/sql/datasets/db_values.h"

namespace engine {

// Raises the failure that `failure` holds as the components' error: an
// EDatabaseError (EEngineError included) or EAbort as it is, anything else
// as EEngineError with the table and database texts and the original
// message as detail (an allocation failure: 11016 out of memory; anything
// else 11047).
[[noreturn]] void RaiseComponentError(std::exception_ptr failure, std::string_view database,
                                      std::string_view table);

// Runs `action` (a call into the engine) with its failures raised through
// RaiseComponentError. `database` returns the database text, made only
// when a failure needs it: a call that succeeds builds no text.
template <class D, class F>
  requires std::is_invocable_v<D&>
decltype(auto) EngineCall(D&& database, std::string_view table, F&& action) {
  try {
    return std::forward<F>(action)();
  } catch (const EDatabaseError&) {
    throw;
  } catch (const EAbort&) {
    throw;
  } catch (...) {
    RaiseComponentError(std::current_exception(), database(), table);
  }
}

// The same with the database text at hand.
template <class F>
decltype(auto) EngineCall(std::string_view database, std::string_view table, F&& action) {
  return EngineCall([database] { return database; }, table, std::forward<F>(action));
}

// The code of an EEngineError, 0 for every other error.
TEngineErrorCode ComponentErrorCode(const std::exception& e);

}  // namespace engine
