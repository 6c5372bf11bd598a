// Writing a row's fields from the warehouse's editing forms: a text (in the
// engine's code page) and an amount that may be empty.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "app/calc/calc_datos.h"
#include "app/calc/campos_registro.h"
#include "app/warehouse/moneda.h"
#include "engine/sql/datasets/dataset.h"

namespace warehouse {

inline void Poner(engine::TDataSet& fila, const char* campo, const QString& valor) {
  calc::PonerTexto(fila.FieldByName(campo), valor);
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
  calc::PonerFecha(fila.FieldByName(campo), fecha);
}

}  // namespace warehouse
