// The captions of a maintenance record's amounts (kept beside the page's
// state, where the other modules' pages find them too).
#pragma once

#include "app/maintenance/titulos_importes_mantto.h"
