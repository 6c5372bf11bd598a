// A grid's pop-up menu made of its window's tool buttons: each entry runs
// its button and follows the button's enabled and hidden state as it
// changes.
#pragma once

#include <QList>
#include <initializer_list>

class QAction;
class QString;
class QWidget;

namespace kit {

// The buttons are the window's children named in `botones`, in menu order;
// "-" puts a separator. Called again, it appends to the same menu.
void MenuDeBotones(QWidget& grid, QWidget& ventana, std::initializer_list<const char*> botones);
// An entry of the menu that no button stands for, following `guia`'s
// enabled state (a drop-down button's own entries).
QAction* EntradaMenu(QWidget& grid, const QString& texto, QWidget& guia);
// The action `nombre` of the nearest window above `owner` that has it (the
// main window's own actions); null when none has.
QAction* AccionDelDueno(QWidget* owner, const QString& nombre);
// Appends to the menu the actions named in `nombres` of the nearest window
// above `owner` that has them (the main window's own actions); returns
// those found, so the caller can follow their run.
QList<QAction*> AccionesDelDueno(QWidget& grid, QWidget* owner, std::initializer_list<const char*> nombres);
// Brings every entry to its button's state now.
void ActualizarMenuDeBotones(QWidget& grid);

}  // namespace kit
