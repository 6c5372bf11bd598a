// Machine refuellings to the history (HistoCombusEqui) and back, through
// the history mover's "CombusEqui" set: each record in its own unit of work
// (copy, issue rows kept, delete), the machine and its fuels copied into
// HistoEquipos and HistoCombusUsaEqui (every machine of the choice, also
// one without records). A returned record takes its issue rows along to
// its new code.
//
// The criteria select whole refuellings: a code or a date matches when any
// of the record's three fuel lines matches it; both date bounds inclusive.
#pragma once

#include <functional>
#include <string>

#include "app/calc/calc_context.h"
#include "app/kit/progreso.h"
#include "app/lists/filtros_combustible.h"

namespace equipfuel {

inline constexpr const char* kMensajePasaHistoCombus =
    "Se dispone a pasar los datos de COMBUSTIBLE al Histórico, una vez efectuada la operación sólo se podrá "
    "consultar pero no Modificar\r¿Desea continuar?";

// " Where Cod_Equipo = ... and (Combustible1 = n or Combustible2 = n or
// ...)": codes and dates only (no typed text); equipo 0 any machine.
std::string CondicionCombusEqui(int equipo, const app::lists::TCriteriosCombus& c);

// equipo: the machine chosen ("Equipo Selccionado"), 0 every machine
// ("Todos los Equipos"). The records moved. tras_copiar (tests): runs in
// each record's unit of work after its copy.
int PasarCombusEquiAHistorico(const calc::CalcContext& ctx, int equipo, const app::lists::TCriteriosCombus& c,
                              std::function<void(int codigo)> tras_copiar = {}, kit::IProgreso* progreso = nullptr);
// equipo: the archived machine (HistoEquipos.COD_EQUI), 0 every one. The
// records returned.
int DevolverCombusEquiDeHistorico(const calc::CalcContext& ctx, int equipo, const app::lists::TCriteriosCombus& c,
                                  kit::IProgreso* progreso = nullptr);

}  // namespace equipfuel
