#include "app/vehicles/forms/form_ed_vehiculo_pestanas.h"

#include <map>
#include <utility>

namespace vehicles {

namespace {

std::map<QString, TFabricaPestanaVehiculo>& Fabricas() {
  static std::map<QString, TFabricaPestanaVehiculo> fabricas;
  return fabricas;
}

}  // namespace

void RegistrarPestanaVehiculo(const QString& titulo, TFabricaPestanaVehiculo fabrica) {
  if (fabrica) {
    Fabricas()[titulo] = std::move(fabrica);
  } else {
    Fabricas().erase(titulo);
  }
}

const TFabricaPestanaVehiculo* FabricaPestanaVehiculo(const QString& titulo) {
  const auto it = Fabricas().find(titulo);
  return it == Fabricas().end() ? nullptr : &it->second;
}

}  // namespace vehicles
