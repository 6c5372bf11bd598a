// What the warehouse reports share: amounts read from a report row as
// currency, the five sums of a row, and a band printing five sums "%.2n"
// at given positions.
#pragma once

#include <array>

#include "app/warehouse/informe_entradas.h"
#include "platform/report/report.h"

namespace warehouse {

TCurrency ValorMoneda(const platform::report::RowView& fila, const char* campo);
// IMPORTE, DESCUENTO, BASE_IMPONIBLE, IMPUESTOS and TOTAL of the row.
TSumasImportes SumasDeFila(const platform::report::RowView& fila);
// The five sums (kept by the caller, read when the band prints) at the
// left edges `x`, each `ancho` mm wide.
void ImprimirSumas(platform::report::Band& banda, const std::array<double, 5>& x, double ancho,
                   const TSumasImportes& sumas);

}  // namespace warehouse
