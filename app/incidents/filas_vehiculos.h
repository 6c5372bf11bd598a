// The rows of one query over the records of many vehicles, taken vehicle
// by vehicle: each chosen vehicle once, in the order the vehicles were
// listed, and each vehicle's rows in the query's own order (a SELECT gives
// its rows in the table's order, so a vehicle's rows come as a query of
// that vehicle alone would give them). The query's rows are noted by
// their place and visited again from its result (read once from the
// server).
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/sql/datasets/dataset.h"

namespace incidencias {

class TFilasPorVehiculo {
 public:
  // The chosen vehicles in their order; a repeated or codeless one counts
  // once or not at all.
  explicit TFilasPorVehiculo(const std::vector<int>& vehiculos) {
    for (const int v : vehiculos) {
      if (v > 0 && lugar_.try_emplace(v, lugar_.size()).second) filas_.emplace_back();
    }
  }
  bool Vacio() const { return filas_.empty(); }
  // The only vehicle when one is chosen (a query of its rows alone), else 0.
  int Unico() const { return lugar_.size() == 1 ? lugar_.begin()->first : 0; }

  // Notes the row `q` stands on when its vehicle is chosen.
  void Anotar(int vehiculo, const engine::TDataSet& q) {
    const auto l = lugar_.find(vehiculo);
    if (l != lugar_.end()) filas_[l->second].push_back(q.RecNo());
  }
  // Stands `q` on each noted row, vehicle by vehicle, and calls `visitar`.
  template <class F>
  void Recorrer(engine::TDataSet& q, F visitar) const {
    for (const std::vector<std::int64_t>& suyas : filas_) {
      for (const std::int64_t fila : suyas) {
        q.SetRecNo(fila);
        visitar();
      }
    }
  }

 private:
  std::unordered_map<int, std::size_t> lugar_;
  std::vector<std::vector<std::int64_t>> filas_;
};

}  // namespace incidencias
