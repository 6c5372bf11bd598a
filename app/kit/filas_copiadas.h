// Rows of a query kept after the query moves on. A whole-fleet report reads
// each source once for every unit (one query, ordered by the unit and then
// as each unit's own query orders its rows) and stages each unit's rows from
// memory in the order the units come, copying their fields as they would be
// copied from the query standing on the row. Each unit's rows keep the
// order the query gave them, so a unit's group equals what the query of
// that unit alone returns when the set-wide one orders by the unit first.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "app/kit/filas_por_vehiculo.h"
#include "engine/sql/datasets/dataset.h"

namespace kit {

class TFilaCopiada {
 public:
  // The row `origen` stands on: every data field's value. `origen` must
  // stay open while the copy is used (its fields describe the values).
  explicit TFilaCopiada(const engine::TDataSet& origen);

  // The field's value ("Field '%s' not found" as FieldByName).
  const engine::TValue& Valor(std::string_view campo) const;
  // The integer a field holds, 0 when it is empty (as calc::Entero).
  std::int64_t Entero(std::string_view campo) const;
  bool Tiene(std::string_view campo) const { return origen_->FindField(campo) != nullptr; }
  // destino.Assign of the field `campo`: a text cut to the field's size, a
  // date put into a text field as its text.
  void Copiar(engine::TField& destino, std::string_view campo) const;
  // calc::CopiarCamposIguales from the kept row: every data field but
  // `excepto` into the data field of its name (auto-increment ones left).
  void CopiarIguales(engine::TDataSet& destino, std::initializer_list<std::string_view> excepto) const;

 private:
  void Copiar(engine::TField& destino, const engine::TField& campo) const;

  const engine::TDataSet* origen_;
  std::vector<engine::TValue> valores_;  // by the field's index (other kinds: null)
};

// Every row of an open query (read from its first, once), kept in groups by
// the integer of one of its fields, each group in the query's order.
class TFilasPorClave {
 public:
  TFilasPorClave(engine::TDataSet& consulta, std::string_view campoClave);

  // The rows of `clave` (none: empty).
  const std::vector<TFilaCopiada>& De(std::int64_t clave) const { return grupos_.De(clave); }
  std::size_t Filas() const { return filas_; }

 private:
  TGruposPorUnidad<TFilaCopiada> grupos_;  // each key chosen at its first row
  std::size_t filas_ = 0;
};

}  // namespace kit
