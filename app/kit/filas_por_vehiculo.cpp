#include "app/kit/filas_por_vehiculo.h"

namespace kit {

TFilasPorVehiculo::TFilasPorVehiculo(const std::vector<int>& vehiculos) {
  for (const int v : vehiculos) Elegir(v);
}

bool TFilasPorVehiculo::Elegir(int vehiculo) {
  if (vehiculo <= 0 || !lugar_.try_emplace(vehiculo, filas_.size()).second) return false;
  filas_.emplace_back();
  return true;
}

int TFilasPorVehiculo::Unico() const { return lugar_.size() == 1 ? lugar_.begin()->first : 0; }

void TFilasPorVehiculo::Anotar(int vehiculo, const engine::TDataSet& q) {
  const auto l = lugar_.find(vehiculo);
  if (l != lugar_.end()) filas_[l->second].push_back(q.RecNo());
}

}  // namespace kit
