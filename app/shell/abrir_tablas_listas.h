// The component lists of the bulk openers (abrir_tablas.h).
#pragma once

#include <string_view>
#include <vector>

namespace app::shell {

const std::vector<std::string_view>& TablasVehiculos();
const std::vector<std::string_view>& TablasEquipos();
const std::vector<std::string_view>& CalculosSuspendidosVehiculos();

}  // namespace app::shell
