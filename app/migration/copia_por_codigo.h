// An in-memory copy of a table by CODIGO (the vehicles, the personnel...):
// the levels that walk one table and take values from the row another
// table has under a code look them up here.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/migration/comunes_migracion.h"
#include "engine/sql/datasets/db_values.h"

namespace migracion {

class TCopiaPorCodigo {
 public:
  // Keeps the fields `campos` of every row of `tabla` (those it has).
  TCopiaPorCodigo(const calc::CalcContext& ctx, std::string_view tabla, const std::vector<std::string>& campos);
  bool Tiene(const engine::TValue& codigo) const { return Buscar(codigo) != nullptr; }
  // Assigns (target, source) pairs from the row with that code; false (and
  // nothing assigned) when there is none. A target the row lacks is skipped.
  bool Asignar(const engine::TValue& codigo, engine::TDataSet& destino, const TAsignaciones& asignaciones) const;

 private:
  using TFila = std::map<std::string, engine::TValue, std::less<>>;
  const TFila* Buscar(const engine::TValue& codigo) const;
  std::map<std::int64_t, std::map<std::string, engine::TValue, std::less<>>> filas_;
};

// An in-memory copy of a table by a text column (a tank or a location by
// its name...): the first row of each text, exact and case-sensitive.
class TCopiaPorTexto {
 public:
  TCopiaPorTexto(const calc::CalcContext& ctx, std::string_view tabla, std::string_view clave,
                 const std::vector<std::string>& campos);
  // The row of that text (a null field finds none); nullptr when none.
  const std::map<std::string, engine::TValue, std::less<>>* Buscar(const engine::TField& texto) const;
  const std::map<std::string, engine::TValue, std::less<>>* Buscar(const std::string& texto) const;
  // As TCopiaPorCodigo::Asignar, by text.
  bool Asignar(const engine::TField& texto, engine::TDataSet& destino, const TAsignaciones& asignaciones) const;
  bool Asignar(const std::string& texto, engine::TDataSet& destino, const TAsignaciones& asignaciones) const;

 private:
  std::map<std::string, std::map<std::string, engine::TValue, std::less<>>> filas_;
};

// Walks `tabla` and, for each row whose `clave` names a row of the copy,
// assigns the pairs, row by row (a row without match is left as it was).
void CopiarPorCodigo(const TNivelEnCurso& nivel, std::string_view tabla, std::string_view clave,
                     const TCopiaPorCodigo& copia, const TAsignaciones& asignaciones);

}  // namespace migracion
