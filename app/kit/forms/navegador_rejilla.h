// First, prior, next and last over the rows of a grid filled by a page (the
// grid's current row moves, as a click on the row would, so the page
// follows it). A button is enabled only when its move goes somewhere: none
// on an empty grid, first and prior not on the first row, next and last
// not on the last one.
#pragma once

#include <array>

class QTableWidget;
class QWidget;

namespace kit {

// The hints of the four buttons (first, prior, next, last), UTF-8.
using THintsNavegador = std::array<const char*, 4>;
inline constexpr THintsNavegador kHintsNavegadorRegistros = {"Primer Registro", "Registro Anterior",
                                                             "Registro Siguiente", "Ultimo Registro"};

// Makes the navigator (a container named `nombre` holding the four flat
// buttons) as a child of `padre`; the caller lays it out.
QWidget* NavegadorRejilla(QWidget* padre, QTableWidget& grid, const char* nombre,
                          const THintsNavegador& hints = kHintsNavegadorRegistros);

}  // namespace kit
