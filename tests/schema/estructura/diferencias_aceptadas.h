// Where an upgraded table may differ from a fresh one, each difference
// with its reason ("field X size a vs b", "index N(F) only upgraded" ...,
// as Diferencias words them). A field or an index name the fresh table has
// and the upgraded one lacks is never here.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace schema::testing {

struct TDiferenciaAceptada {
  const char* tabla;
  const char* diferencia;
  const char* razon;
};

inline const std::vector<TDiferenciaAceptada>& DiferenciasAceptadas() {
  // None: where an older step built other keys or sizes, a later step
  // brings the table to the fresh layout.
  static const std::vector<TDiferenciaAceptada> aceptadas;
  return aceptadas;
}

// The accepted differences of one table, sorted.
inline std::vector<std::string> DiferenciasAceptadasDe(const std::string& tabla) {
  std::vector<std::string> r;
  for (const TDiferenciaAceptada& a : DiferenciasAceptadas()) {
    if (tabla == a.tabla) r.push_back(a.diferencia);
  }
  std::sort(r.begin(), r.end());
  return r;
}

}  // namespace schema::testing
