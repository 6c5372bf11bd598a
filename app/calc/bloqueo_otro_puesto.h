// Whether an engine failure is another workstation holding what we need: a
// table it has locked (10241), a record it is editing (10258) or a lock not
// granted in time (10249). Deletions and edits that tell the user "en uso en
// otro puesto" ask here; any other failure is an error of its own.
#pragma once

#include <exception>

#include "engine/core/errors.h"

namespace calc {

bool EsBloqueoDeOtroPuesto(engine::TEngineErrorCode codigo);
// False for anything that is not an engine error.
bool EsBloqueoDeOtroPuesto(const std::exception& error);

}  // namespace calc
