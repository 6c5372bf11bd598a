// Small reads the maintenance controllers share.
#pragma once

#include <string>

#include "app/calc/calc_context.h"

namespace mantto {

// The rows of a main-database table.
int ContarFilas(const calc::CalcContext& ctx, const std::string& tabla);

}  // namespace mantto
