/*
 * Finds the factory that builds the list window of an editor tab, keyed by the tab's caption. Two
 * maps hold the factories, one that callers fill at run time and a constant one with the module's
 * own windows, and a lookup tries them in that order. The windows made here get the tab page as
 * parent, which deletes them, and the editor's callback to report their changes.
 */
#include "app/vehicles/forms/form_ed_vehiculo_pestanas.h"

#include <map>
#include <utility>

#include "app/vehicles/forms/form_combus_vehi.h"
#include "app/vehicles/forms/form_conductor_vehi.h"
#include "app/vehicles/forms/form_dotacion.h"
#include "app/vehicles/forms/form_repu_matri.h"

namespace vehicles {

namespace {

std::map<QString, TFabricaPestanaVehiculo>& Fabricas() {
  static std::map<QString, TFabricaPestanaVehiculo> fabricas;
  return fabricas;
}

// A list window of the staged lines, told to report each change.
template <class F>
TFabricaPestanaVehiculo Lineas() {
  return [](QWidget* padre, const TPestanaVehiculo& p) -> QWidget* {
    auto* ventana = new F(p.ctx, p.etapas.Sesion(), p.vehiculo, padre);
    ventana->LineasCambiadas = p.cambio;
    return ventana;
  };
}

const std::map<QString, TFabricaPestanaVehiculo>& Propias() {
  static const std::map<QString, TFabricaPestanaVehiculo> propias = {
      {QStringLiteral("Combustible"), Lineas<TFormCombusVehi>()},
      {QStringLiteral("Conductores"), Lineas<TFormConductorVehi>()},
      {QStringLiteral("Dotación"), Lineas<TFormDotacion>()},
      {QStringLiteral("Repuestos"),
       [](QWidget* padre, const TPestanaVehiculo& p) -> QWidget* {
         auto* ventana = new TFormRepuMatri(p.ctx, p.vehiculo, padre);
         ventana->LineasCambiadas = p.cambio;
         return ventana;
       }},
  };
  return propias;
}

}  // namespace

void RegistrarPestanaVehiculo(const QString& titulo, TFabricaPestanaVehiculo fabrica) {
  if (fabrica) {
    Fabricas()[titulo] = std::move(fabrica);
  } else {
    Fabricas().erase(titulo);
  }
}

// The pointer leads into one of the maps, so do not keep it across a RegistrarPestanaVehiculo call
// for the same caption, which replaces or removes the factory behind it.
const TFabricaPestanaVehiculo* FabricaPestanaVehiculo(const QString& titulo) {
  using TFabricas = std::map<QString, TFabricaPestanaVehiculo>;
  // The cast gives both items the type const TFabricas*, which the braced list needs.
  for (const TFabricas* fabricas : {static_cast<const TFabricas*>(&Fabricas()), &Propias()}) {
    const auto it = fabricas->find(titulo);
    if (it != fabricas->end()) return &it->second;
  }
  return nullptr;
}

}  // namespace vehicles
