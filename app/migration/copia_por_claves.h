// An in-memory copy of a table looked up by one or more fields (a tyre
// size by its text, a vehicle by brand and model, an article by name and
// reference...): the first row of each key, exact and case-sensitive, in
// the table's order. A row with a key field empty is not kept; a key field
// the table lacks leaves the copy empty, so nothing is found.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/migration/comunes_migracion.h"
#include "engine/sql/datasets/db_values.h"

namespace migracion {

using TFilaCopia = std::map<std::string, engine::TValue, std::less<>>;

class TCopiaPorClaves {
 public:
  TCopiaPorClaves(const calc::CalcContext& ctx, std::string_view tabla, std::vector<std::string> claves,
                  const std::vector<std::string>& campos);
  // The row whose keys equal the fields `campos_fila` of `fila` (one per
  // key, in order); nullptr when none, or a field of `fila` is empty or
  // missing.
  const TFilaCopia* Buscar(const engine::TDataSet& fila, const std::vector<std::string_view>& campos_fila) const;
  // Assigns (target, source) pairs from the row found; false when none.
  bool Asignar(const engine::TDataSet& fila, const std::vector<std::string_view>& campos_fila,
               engine::TDataSet& destino, const TAsignaciones& asignaciones) const;
  bool Vacia() const { return filas_.empty(); }

 private:
  std::map<std::vector<std::string>, TFilaCopia> filas_;
};

// Assigns (target, source) pairs from a copy's row; a target the row
// lacks is skipped, a text is cut to the target's size.
void AsignarDeFila(const TFilaCopia& origen, engine::TDataSet& destino, const TAsignaciones& asignaciones);

// Walks `tabla`, editing each row the copy has a row for (found by the
// row's fields `campos_fila`) with the (target, source) pairs of that row.
void EnlazarConCopia(const TNivelEnCurso& nivel, std::string_view tabla, const TCopiaPorClaves& copia,
                     const std::vector<std::string_view>& campos_fila, const TAsignaciones& asignaciones);

// Whether a main-database table has a field of that name.
bool ExisteCampo(const calc::CalcContext& ctx, std::string_view tabla, std::string_view campo);

}  // namespace migracion
