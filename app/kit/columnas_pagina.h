// The column chooser of a list page's grid asks for the page's own page of
// the chooser: under the page's module code (not whatever module the main
// window shows) with the page's request flag and its grid's name, so that
// the boxes read and write that grid's rows.
#pragma once

#include <QString>
#include <cstdint>

#include "app/gridconfig/seleccion_pagina.h"

namespace app::shell {
struct TEstadoPrograma;
}

namespace kit {

// How a grid asks the column chooser for its designed page when the
// default request (the flag "fConfig" + the grid's name, under the
// program's current module) does not name it: the list pages ask under
// their own page code, and some grids under a flag of another name (the
// breakdowns page's machines: "fConfigGridEquiAverias" under 57).
// The fuel screens also say which of their tabs the grid is.
struct TPeticionColumnas {
  QString Bandera;              // empty: "fConfig" + the grid's name
  std::uint8_t Modulo = 0;      // 0: the program's current module
  int PagCombus = 0;            // the vehicle fuel page's tab (0..2)
  int PagHistoCombus = 0;       // the vehicle fuel history's tab (0..2)
  int PagHistoCombusEqui = -1;  // the machine fuel history's tab (0..2, -1 none)
  int CombusEqui = 0;           // the machine fuel page's tab (1..3, 0 none)
};

// The chooser's request for grid `rejilla` (its layout's name) in the
// program's state (the equipment page shown).
app::gridconfig::TPeticionGrid PeticionColumnas(const TPeticionColumnas& peticion, const QString& rejilla,
                                                const app::shell::TEstadoPrograma& estado);

}  // namespace kit
