// The expense reports' window as the report dialog opens it through the
// modules' registry: it runs the expense run over the dialog's criteria
// and previews the chosen report ("Informe General de Gastos" or the
// parts report of "Ordenar"); false when there was nothing to print (after
// "No hay datos para listar").
#pragma once

#include <functional>

#include "app/vehreports/criterios_informes.h"

namespace app::shell {
struct TEntornoModulos;
}

namespace vehreports {

inline constexpr const char* kGastosVehiculos = "GastosVehiculos";
using TGastosVehiculosFirma = bool(const app::shell::TEntornoModulos&, const TCriteriosInformes&);

}  // namespace vehreports
