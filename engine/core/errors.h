// The engine's errors live in the bottom layer (engine/base/errors.h); this
// name stays for the programs and libraries above the engine that include it.
#pragma once

#include "engine/base/errors.h"
