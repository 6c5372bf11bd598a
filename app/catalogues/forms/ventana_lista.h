// The skeleton every list window of this module shares: a toolbar of
// buttons with the record counter at its right, and the grid below it on
// the window's data source.
#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "platform/grid/grid_columns.h"

class QLabel;
class QPushButton;
class QWidget;

namespace engine {
class TDataSource;
}
namespace platform::grid {
class TDBGrid;
}

namespace catalogos::forms {

struct TVentanaLista {
  std::vector<QPushButton*> botones;  // in the order given
  QLabel* contador = nullptr;
  platform::grid::TDBGrid* grid = nullptr;
};

// `botones`: caption and object name of each button.
TVentanaLista CrearVentanaLista(QWidget& ventana, const std::vector<std::pair<QString, QString>>& botones,
                                const QString& contador, const QString& grid, engine::TDataSource& fuente,
                                std::vector<platform::grid::TGridColumn> columnas);

}  // namespace catalogos::forms
