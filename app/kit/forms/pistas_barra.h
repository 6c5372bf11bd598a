// The hints of a window's tool buttons, given by the buttons' names (the
// actions they run): the pointer over a button tells what it does.
#pragma once

#include <QWidget>
#include <initializer_list>
#include <utility>

namespace kit {

// Each named tool button of `ventana` gets its hint; a name the window has
// no button for is passed over.
void PonerPistasBarra(QWidget& ventana, std::initializer_list<std::pair<const char*, const char*>> pistas);

}  // namespace kit
