/*
 * Builds the column chooser's request, putting the program's state or a derived name where the
 * page left a value at its default.
 */
#include "app/kit/columnas_pagina.h"

#include "app/shell/estado_programa.h"

namespace kit {

app::gridconfig::TPeticionGrid PeticionColumnas(const TPeticionColumnas& peticion, const QString& rejilla,
                                                const app::shell::TEstadoPrograma& estado) {
  app::gridconfig::TPeticionGrid p;
  p.ModuloActual = peticion.Modulo != 0 ? peticion.Modulo : estado.ModuloActual;
  p.PantallaEquiActual = estado.PantallaEquiActual;
  // Without a flag of its own, grid "GridMultas" asks under "fConfigGridMultas".
  p.Bandera = peticion.Bandera.isEmpty() ? "fConfig" + rejilla : peticion.Bandera;
  p.Rejilla = rejilla;
  p.PagCombus = peticion.PagCombus;
  p.PagHistoCombus = peticion.PagHistoCombus;
  p.PagHistoCombusEqui = peticion.PagHistoCombusEqui;
  p.CombusEqui = peticion.CombusEqui;
  return p;
}

}  // namespace kit
