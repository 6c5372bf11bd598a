// The list windows the vehicle editor hosts in its tabs "Combustible",
// "Conductores", "Dotación" and "Repuestos": each tab's window is made,
// every time the tab is chosen, with the tab page as parent, by the
// factory registered under the tab's caption, else by the module's own
// (TFormCombusVehi, TFormConductorVehi, TFormDotacion, TFormRepuMatri). The window stages its lines through
// the editor's session and calls `cambio` after each of its actions, so
// that the editor evaluates its Accept rule again.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "app/calc/calc_context.h"
#include "app/vehicles/dotacion_sesion.h"
#include "app/vehicles/etapas_vehiculo.h"

namespace vehicles {

struct TPestanaVehiculo {
  const calc::CalcContext& ctx;
  TEtapasVehiculo& etapas;  // Vehiculo(): the code the tab's lines carry
  TVehiculoAbierto& vehiculo;
  std::function<void()> cambio;
};

using TFabricaPestanaVehiculo = std::function<QWidget*(QWidget* padre, const TPestanaVehiculo& pestana)>;

// Registers (or replaces; an empty factory removes) the window of a tab.
void RegistrarPestanaVehiculo(const QString& titulo, TFabricaPestanaVehiculo fabrica);
// The factory of a tab: the registered one, else the module's own; null
// for a caption that is no line tab.
const TFabricaPestanaVehiculo* FabricaPestanaVehiculo(const QString& titulo);

}  // namespace vehicles
