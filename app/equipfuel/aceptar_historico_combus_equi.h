// What the Aceptar of the fuel history dialogs runs, in its order: the
// move to history ("Pasar datos al histórico") and the return ("Restaurar
// en BD Original") each need the create or the modify right (else the
// rights message, nothing done); the return of the selected machine needs
// history rows shown ("No hay datos en el Histórico para Restaurar");
// then the question (No: nothing), then the run. The dialog stays open
// either way; the records moved are returned (0 when refused or answered
// No).
#pragma once

#include "app/calc/calc_context.h"
#include "app/kit/progreso.h"
#include "app/lists/filtros_combustible.h"

namespace equipfuel {

// equipo: the machine chosen ("Equipo Selccionado"), 0 every machine.
int AceptarPasarCombusEquiHistorico(const calc::CalcContext& ctx, int equipo, const app::lists::TCriteriosCombus& c,
                                    kit::IProgreso* progreso = nullptr);
// seleccionado: "Equipo Selccionado" (the archived machine `equipo`, whose
// history rows the screen shows `filas` of); else every archived machine.
int AceptarRetornarCombusEqui(const calc::CalcContext& ctx, bool seleccionado, int equipo, long long filas,
                              const app::lists::TCriteriosCombus& c, kit::IProgreso* progreso = nullptr);

}  // namespace equipfuel
