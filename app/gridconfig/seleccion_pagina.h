// Which page of the column chooser serves a request: the rows of the
// selection table (seleccion_pagina.cpp) are tried in order within the
// block of the module shown; the first whose condition holds gives the
// page and the grid name it is loaded with.
//
// A request that no row serves (a grid without a page of its own, a
// catalogue list opened as a picker under another module) gets a page of
// its own grid: one box per saved row of that grid, never another grid's
// page or rows.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/gridconfig/paginas_grid.h"

namespace app::gridconfig {

// What the calling screen tells the chooser.
struct TPeticionGrid {
  std::uint8_t ModuloActual = 0;        // the module code the request is made under
  std::uint8_t PantallaEquiActual = 0;  // the equipment page shown
  QString Bandera;                      // the screen's request flag ("fConfigGridVehi"); empty: none
  int PagCombus = 0;                    // active fuel-line tab (0..2) of the vehicle fuel screen
  int PagHistoCombus = 0;               // the same on the vehicle fuel history
  int PagHistoCombusEqui = -1;          // the same on the equipment fuel history (-1 none)
  int CombusEqui = 0;                   // active tab (1..3) of the equipment fuel screen (0 none)
  QString Rejilla;                      // the caller's grid name
};

struct TSeleccion {
  const TPaginaGrid* Pagina = nullptr;  // null: the page is made from the grid's own rows
  QString Rejilla;                      // the Nom_Grid the boxes read and write
  int Grupo = -1;                       // the one enabled group (orders page), -1: all
};

// The table's choice; nullopt when no row holds.
std::optional<TSeleccion> SeleccionarPagina(const TPeticionGrid& peticion);

// One request per row of the table, as the screen that owns the row makes
// it (for checking every page the chooser can show).
std::vector<TPeticionGrid> PeticionesDeLaTabla();

}  // namespace app::gridconfig
