// The notice rows of many vehicles at once (the daily update, a filter's
// vehicles): QManttoPdte and QMantto brought to what the vehicles' counters
// and planned tasks give today, in one transaction that takes both notice
// tables before it reads anything.
//
// The vehicles, their tasks and the notice rows as they stand are read with
// one query each; only a vehicle whose rows differ is written (its pending
// rows replaced, its QMantto row edited, added or removed), so a day that
// changes nothing writes nothing and each vehicle costs no request of its
// own.
#pragma once

#include <functional>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"

namespace calc {

// `condicion`: the WHERE on Matriculas choosing the vehicles ("" for all).
// `durante` (tests): runs for each vehicle inside the transaction, after
// its rows are settled.
TTablasEscritas RehacerAvisosVehiculos(const CalcContext& ctx, const std::string& condicion,
                                       const std::function<void(int)>& durante = {});

}  // namespace calc
