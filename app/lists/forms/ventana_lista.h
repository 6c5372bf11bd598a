// The skeleton the modules' catalogue list windows share: a toolbar of
// buttons with the record counter at its right, and the grid below it on
// the window's data source.
#pragma once

#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "platform/grid/grid_columns.h"

class QKeyEvent;
class QLabel;
class QPushButton;
class QTableView;
class QWidget;

namespace engine {
class TDataSource;
}
namespace platform::grid {
class TDBGrid;
}

namespace common {
class TFormBuscarTexto;
}

namespace app::lists {

struct TVentanaLista {
  std::vector<QPushButton*> botones;  // in the order given
  QLabel* contador = nullptr;
  platform::grid::TDBGrid* grid = nullptr;
};

// `botones`: caption and object name of each button.
TVentanaLista CrearVentanaLista(QWidget& ventana, const std::vector<std::pair<QString, QString>>& botones,
                                const QString& contador, const QString& grid, engine::TDataSource& fuente,
                                std::vector<platform::grid::TGridColumn> columnas);

// The list keys: Insert adds, Delete deletes, Enter edits; true when the
// key was one of them (and its action ran).
bool TeclaDeLista(const QKeyEvent& tecla, const std::function<void()>& anadir, const std::function<void()>& eliminar,
                  const std::function<void()>& editar);

// The grid's pop-up menu: the buttons' actions in the order given, a null
// button being a separator; an item does nothing while its button is
// disabled.
void MenuEmergente(QWidget& grid, const std::vector<QPushButton*>& botones);

// Widens the window (never narrows it, nor past the screen) so that its
// grid shows every column without scrolling sideways.
void AnchoParaColumnas(QWidget& ventana, QTableView& grid);
// The same now and whenever a column's width changes.
void AnchoSegunColumnas(QWidget& ventana, QTableView& grid);

// The text search of a list window: the program-wide dialog when the
// program made one, else one the window keeps, so that a repeated search
// takes the last text again instead of asking for it.
common::TFormBuscarTexto& BusquedaTexto(QWidget& ventana);

}  // namespace app::lists
