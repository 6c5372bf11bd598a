// Reading and writing the fuel rows' fields: texts in the engine's code
// page, numbers and dates that may be empty.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "app/calc/calc_datos.h"
#include "app/calc/campos_registro.h"
#include "engine/sql/datasets/dataset.h"

namespace fuel {

inline void PonerTexto(engine::TDataSet& fila, const char* campo, const QString& valor) {
  calc::PonerTexto(fila.FieldByName(campo), valor);
}

// An empty optional becomes NULL, not 0, so emptying a box on an edit also wipes the value the
// column held; LeerNum gives that NULL back as nullopt.
inline void PonerNum(engine::TDataSet& fila, const char* campo, const std::optional<double>& valor) {
  if (valor) {
    fila.FieldByName(campo).SetAsFloat(*valor);
  } else {
    fila.FieldByName(campo).Clear();
  }
}

inline void PonerEntero(engine::TDataSet& fila, const char* campo, const std::optional<int>& valor) {
  if (valor) {
    fila.FieldByName(campo).SetAsInteger(*valor);
  } else {
    fila.FieldByName(campo).Clear();
  }
}

inline void PonerFecha(engine::TDataSet& fila, const char* campo, const QDate& fecha) {
  calc::PonerFecha(fila.FieldByName(campo), fecha);
}

// The null test comes before the conversion so that a column without a value stays apart from one
// holding 0, a difference that comparing an edited line with its original relies on.
inline std::optional<double> LeerNum(const engine::TField& campo) {
  if (campo.IsNull()) return std::nullopt;
  return calc::Numero(campo);
}

inline std::optional<int> LeerEntero(const engine::TField& campo) {
  if (campo.IsNull()) return std::nullopt;
  return calc::Entero(campo);
}

}  // namespace fuel
