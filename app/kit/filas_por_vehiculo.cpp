/*
 * Narrows the generic groups to vehicle codes above 0 and keeps each row as its record number,
 * which Recorrer later uses to return to it.
 */
#include "app/kit/filas_por_vehiculo.h"

namespace kit {

TFilasPorVehiculo::TFilasPorVehiculo(const std::vector<int>& vehiculos) {
  for (const int v : vehiculos) Elegir(v);
}

bool TFilasPorVehiculo::Elegir(int vehiculo) { return vehiculo > 0 && filas_.Elegir(vehiculo); }

// 0 can mean "none or several" because Elegir refuses codes below 1.
int TFilasPorVehiculo::Unico() const { return static_cast<int>(filas_.Unico().value_or(0)); }

void TFilasPorVehiculo::Anotar(int vehiculo, const engine::TDataSet& q) { filas_.Anotar(vehiculo, q.RecNo()); }

}  // namespace kit
