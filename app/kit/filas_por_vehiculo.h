// The rows of one query over the records of many vehicles (or machines),
// taken vehicle by vehicle: each chosen vehicle once, in the order the
// vehicles were chosen, and each vehicle's rows in the query's own order (a
// SELECT gives its rows in the table's order, so a vehicle's rows come as a
// query of that vehicle alone would give them). The query's rows are noted
// by their place and visited again from its result (read once from the
// server). Memory grows with the rows kept, one number each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/sql/datasets/dataset.h"

namespace kit {

class TFilasPorVehiculo {
 public:
  TFilasPorVehiculo() = default;
  // The chosen vehicles in their order (as `Elegir` one by one).
  explicit TFilasPorVehiculo(const std::vector<int>& vehiculos);

  // Chooses `vehiculo` after those chosen; false, and nothing chosen, when
  // it was chosen already or has no code (a codeless one would take every
  // vehicle's rows).
  bool Elegir(int vehiculo);
  bool Vacio() const { return filas_.empty(); }
  std::size_t Cuantos() const { return filas_.size(); }
  // The only vehicle when one is chosen (a query of its rows alone), else 0.
  int Unico() const;

  // Notes the row `q` stands on when its vehicle is chosen.
  void Anotar(int vehiculo, const engine::TDataSet& q);
  // Stands `q` on each noted row, vehicle by vehicle, and calls `visitar()`,
  // or `visitar(lugar)` with the vehicle's place in the choice (0 first).
  template <class F>
  void Recorrer(engine::TDataSet& q, F visitar) const {
    for (std::size_t lugar = 0; lugar < filas_.size(); ++lugar) {
      for (const std::int64_t fila : filas_[lugar]) {
        q.SetRecNo(fila);
        if constexpr (std::is_invocable_v<F&, std::size_t>) {
          visitar(lugar);
        } else {
          visitar();
        }
      }
    }
  }

 private:
  std::unordered_map<int, std::size_t> lugar_;
  std::vector<std::vector<std::int64_t>> filas_;
};

}  // namespace kit
