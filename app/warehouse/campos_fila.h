// Writing a row's fields from the warehouse's editing forms: a text (in the
// engine's code page) and an amount that may be empty.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "app/calc/calc_datos.h"
#include "app/warehouse/moneda.h"
#include "engine/sql/datasets/dataset.h"

namespace warehouse {

inline void Poner(engine::TDataSet& fila, const char* campo, const QString& valor) {
  fila.FieldByName(campo).SetAsString(calc::Ansi(valor));
}

inline void PonerMoneda(engine::TDataSet& fila, const char* campo, const std::optional<TCurrency>& valor) {
  if (valor) {
    EscribirMoneda(fila.FieldByName(campo), *valor);
  } else {
    fila.FieldByName(campo).Clear();
  }
}

// A date, or an empty field for none.
inline void PonerFecha(engine::TDataSet& fila, const char* campo, const QDate& fecha) {
  if (fecha.isValid()) {
    fila.FieldByName(campo).SetAsFloat(calc::DiaMotor(fecha));
  } else {
    fila.FieldByName(campo).Clear();
  }
}

}  // namespace warehouse
