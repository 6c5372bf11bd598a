// An UPDATE or DELETE whose WHERE mostly finds nothing. Over a network the
// statement costs three requests even then (its cursor, its WHERE, its first
// step), where a SELECT of the same rows on a table the session holds costs
// one: the SELECT goes first and the statement runs only when it finds a
// row. The result is the statement's own (the rows it touched).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/calc/calc_datos.h"

namespace calc {

struct TSentenciaSiHay {
  std::string tabla;   // the table the statement changes
  std::string cambio;  // "Update T Set ..." or "Delete from T"
  std::string donde;   // "Where ...": the rows, for the SELECT and the statement
};

// `donde` gives the WHERE's parameters (to both), `cambio` the SET's (to the
// statement alone).
std::int64_t EjecutarSiHay(const CalcContext& ctx, TBase base, const TSentenciaSiHay& s,
                           const std::function<void(TConsulta&)>& donde,
                           const std::function<void(TConsulta&)>& cambio = {});

}  // namespace calc
