// The list windows the vehicle editor hosts in its tabs "Combustible",
// "Conductores", "Dotación" and "Repuestos": each tab's window is made by
// the factory registered under the tab's caption, every time the tab is
// chosen, with the tab page as parent. The window stages its lines through
// the editor's session and calls `cambio` after each of its actions, so
// that the editor evaluates its Accept rule again.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "app/calc/calc_context.h"
#include "app/vehicles/etapas_vehiculo.h"

namespace vehicles {

struct TPestanaVehiculo {
  const calc::CalcContext& ctx;
  TEtapasVehiculo& etapas;  // Vehiculo(): the code the tab's lines carry
  std::function<void()> cambio;
};

using TFabricaPestanaVehiculo = std::function<QWidget*(QWidget* padre, const TPestanaVehiculo& pestana)>;

// Registers (or replaces; an empty factory removes) the window of a tab.
void RegistrarPestanaVehiculo(const QString& titulo, TFabricaPestanaVehiculo fabrica);
// The factory of a tab; null when none is registered.
const TFabricaPestanaVehiculo* FabricaPestanaVehiculo(const QString& titulo);

}  // namespace vehicles
