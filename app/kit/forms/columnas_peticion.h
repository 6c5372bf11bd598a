// A list grid's saved layout (app::lists::TColumnasLinea) whose column
// chooser is asked with the screen's own request (TPeticionColumnas: module,
// request flag, active tab) in the program's state (the equipment page
// shown), so that it opens on that grid's page of the chooser and writes
// that grid's rows, also where one screen holds several grids of one page
// family (the fuel tabs).
#pragma once

#include <QString>
#include <functional>

#include "app/calc/calc_context.h"
#include "app/kit/columnas_pagina.h"

class QTableView;
class QWidget;

namespace app::lists {
class TColumnasLinea;
}

namespace kit {

// The grid's layout keeper, its pop-up entry named `accion` showing
// `texto`; the entry asks the chooser with what `peticion` answers then
// (its grid name is the grid's object name).
app::lists::TColumnasLinea* ColumnasConPeticion(const calc::CalcContext& ctx, QTableView& grid,
                                                const char* accion, const QString& texto,
                                                std::function<TPeticionColumnas()> peticion);

// The chooser for that grid with that request; true when it was accepted
// (the grid is then laid out again).
bool OcultarColumnasConPeticion(const calc::CalcContext& ctx, app::lists::TColumnasLinea& columnas,
                                const TPeticionColumnas& peticion, QWidget* owner);

}  // namespace kit
