// A grid's pop-up menu made of its window's tool buttons: each entry runs
// its button and follows the button's enabled and hidden state.
#pragma once

#include <initializer_list>

class QWidget;

namespace ppe {

// The buttons are the window's children named in `botones`, in menu order.
void MenuDeBotones(QWidget& grid, QWidget& ventana, std::initializer_list<const char*> botones);
// After the buttons' states changed.
void ActualizarMenuDeBotones(QWidget& grid);

}  // namespace ppe
