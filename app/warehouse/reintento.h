// A unit of work that meets a row or table another workstation holds.
//
// The work runs in its own unit of work; when a record or table lock is not
// had after the engine's retries (10258, 10241) the unit has already been
// rolled back (nothing is kept, no lock is held while the user decides) and
// the user is asked the data modules' retry question: Sí runs the whole
// work again, No gives up (the caller keeps its dialog values). Any other
// error passes to the caller, after the same rollback.
#pragma once

#include <exception>
#include <functional>

namespace warehouse {

// The engine's code of a lock conflict, 0 for any other error.
int CodigoBloqueo(const std::exception& error);

// True when the work was done; false when the user gave up on a lock.
bool ConReintento(const std::function<void()>& trabajo);

}  // namespace warehouse
