// A catalogue as a combo box of a window: its items, and the item of a code.
#pragma once

class QComboBox;
namespace calc {
struct CalcContext;
}

namespace kit {

// A blank first item (code 0), then each row's `campo` ordered by it, with
// its CODIGO as the item's data.
void LlenarComboCatalogo(QComboBox& combo, const calc::CalcContext& ctx, const char* tabla, const char* campo);
// Selects the item of that code (the blank one when none).
void ElegirEnCombo(QComboBox& combo, int codigo);

}  // namespace kit
