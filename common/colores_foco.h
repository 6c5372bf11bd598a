// Focus helpers of the windows: the focus colouring of the editable
// controls of a container (highlighted while they hold the focus,
// their own colours back when they lose it) and grids that take the focus
// when the mouse moves over them.
#pragma once

#include <QColor>
#include <initializer_list>

class QWidget;

namespace common {

// The background of the control that holds the focus.
QColor ColorFoco();

// Every editable control inside `contenedor`, at any depth: line and text
// edits, combo boxes and spin boxes (read-only edits are left alone).
void AsignarColoresFoco(QWidget& contenedor);

// Moving the mouse over one of `controles` gives it the focus.
void FocoAlPasarRaton(std::initializer_list<QWidget*> controles);

}  // namespace common
