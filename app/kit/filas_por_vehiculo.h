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
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/sql/datasets/dataset.h"

namespace kit {

// Rows kept in groups, one a unit, the groups in the order their units were
// chosen (a unit's place, 0 first). A whole-fleet run keeps its query's rows
// this way, as their places in the query's result (TFilasPorVehiculo) or as
// copies (TFilasPorClave).
template <class TFila>
class TGruposPorUnidad {
 public:
  // Chooses `unidad` after those chosen; false when it was chosen already.
  bool Elegir(std::int64_t unidad) {
    if (!lugar_.try_emplace(unidad, grupos_.size()).second) return false;
    grupos_.emplace_back();
    return true;
  }
  // A chosen unit's place; none when it was not chosen.
  std::optional<std::size_t> Lugar(std::int64_t unidad) const {
    const auto l = lugar_.find(unidad);
    if (l == lugar_.end()) return std::nullopt;
    return l->second;
  }
  // Adds `fila` to the group of `unidad` when it is chosen.
  void Anotar(std::int64_t unidad, TFila fila) {
    if (const auto l = Lugar(unidad)) grupos_[*l].push_back(std::move(fila));
  }
  // The rows of `unidad` (none: empty) or of the unit at `lugar`.
  const std::vector<TFila>& De(std::int64_t unidad) const {
    static const std::vector<TFila> kNinguna;
    const auto l = Lugar(unidad);
    return l ? grupos_[*l] : kNinguna;
  }
  const std::vector<TFila>& EnLugar(std::size_t lugar) const { return grupos_[lugar]; }
  std::size_t Cuantos() const { return grupos_.size(); }
  // The only unit when one is chosen, else none.
  std::optional<std::int64_t> Unico() const {
    if (lugar_.size() != 1) return std::nullopt;
    return lugar_.begin()->first;
  }

 private:
  std::unordered_map<std::int64_t, std::size_t> lugar_;
  std::vector<std::vector<TFila>> grupos_;
};

class TFilasPorVehiculo {
 public:
  TFilasPorVehiculo() = default;
  // The chosen vehicles in their order (as `Elegir` one by one).
  explicit TFilasPorVehiculo(const std::vector<int>& vehiculos);

  // Chooses `vehiculo` after those chosen; false, and nothing chosen, when
  // it was chosen already or has no code (a codeless one would take every
  // vehicle's rows).
  bool Elegir(int vehiculo);
  bool Vacio() const { return filas_.Cuantos() == 0; }
  std::size_t Cuantos() const { return filas_.Cuantos(); }
  // The only vehicle when one is chosen (a query of its rows alone), else 0.
  int Unico() const;
  // A chosen vehicle's place in the choice (0 first); none when not chosen.
  std::optional<std::size_t> Lugar(int vehiculo) const { return filas_.Lugar(vehiculo); }

  // Notes the row `q` stands on when its vehicle is chosen.
  void Anotar(int vehiculo, const engine::TDataSet& q);
  // Stands `q` on each noted row, vehicle by vehicle, and calls `visitar()`,
  // or `visitar(lugar)` with the vehicle's place in the choice (0 first).
  template <class F>
  void Recorrer(engine::TDataSet& q, F visitar) const {
    for (std::size_t lugar = 0; lugar < filas_.Cuantos(); ++lugar) {
      for (const std::int64_t fila : filas_.EnLugar(lugar)) {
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
  TGruposPorUnidad<std::int64_t> filas_;  // the rows' numbers in the query's result
};

}  // namespace kit
