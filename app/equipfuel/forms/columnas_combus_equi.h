// The column layouts of the machines' fuel grids (page 58 and its history,
// page 79): each grid keeps its saved layout through app::lists::
// TColumnasLinea (laid out on show, saved when a column is moved with the
// modify right); the chooser is asked for the page the grid belongs to,
// with the screen's state (the equipment page shown, the active sheet), so
// that it opens on that grid's own page of the chooser.
#pragma once

#include <QString>
#include <functional>

#include "app/calc/calc_context.h"

class QTableView;
class QWidget;

namespace app::lists {
class TColumnasLinea;
}

namespace equipfuel {

// What the chooser is told besides the grid: its request flag ("" none),
// the active sheet of the page (1..3, 0 none) or of the history (0..2, -1
// none).
struct TPeticionColumnasEqui {
  QString bandera;
  int hoja_pagina = 0;
  int hoja_historico = -1;
};

// The grid's layout keeper, its pop-up entry named `accion` with `texto`
// (it asks the chooser with what `peticion` answers then).
app::lists::TColumnasLinea* ColumnasCombusEqui(const calc::CalcContext& ctx, QTableView& grid, const char* accion,
                                               const QString& texto,
                                               std::function<TPeticionColumnasEqui()> peticion);

}  // namespace equipfuel
