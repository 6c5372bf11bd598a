// A catalogue as a combo box of a window: its items, and the item of a code
// (the list windows' own, app/lists/forms/controles_ventana.h).
#pragma once

#include "app/lists/forms/controles_ventana.h"

namespace kit {

// A blank first item (code 0), then each row's `campo` ordered by it, with
// its CODIGO as the item's data.
using app::lists::LlenarComboCatalogo;
// Selects the item of that code (the blank one when none).
using app::lists::ElegirEnCombo;

}  // namespace kit
