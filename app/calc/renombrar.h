// Renaming a looked-up value: the rows of the main database keep a text
// copy of each value they refer to (the S_ fields), so when a catalogue
// record's name changes, the old text is replaced by the new one in every
// table and field of its kind's list, one set-based update per pair, all
// pairs of the kind in one transaction. Only exact matches change.
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"

namespace calc {

using TParesRenombrar = std::vector<std::pair<std::string, std::string>>;  // table, field

// The list of a kind ("Conductor", "Matricula", "Empresa", ...); empty for
// a kind not known.
const TParesRenombrar& ParesRenombrar(std::string_view tipo);
// Every kind, for checks.
std::vector<std::string> TiposRenombrar();

// `avance` (the progress bar) gets the position after each pair (0..99).
TTablasEscritas RenombrarValorEnTablas(const CalcContext& ctx, const QString& nuevo, const QString& anterior,
                                       std::string_view tipo, const std::function<void(int)>& avance = {});

}  // namespace calc
