// The refuellings' order a title click of a sheet's grid chooses (the
// machines' fuel page and its history): the date, tank, payment-method and
// refuelled-by columns (0, 12, 14, 15) give "Orden_Fecha", "Orden_Deposito",
// "Forma_Pago" and "Orden_ReposPor" followed by the line's number; the
// other columns none. Rows then come by that index's field, then by date.
#pragma once

#include <QString>
#include <string>

namespace equipfuel {

// The index of column `columna` for fuel line `linea` (1..3); "" when the
// column does not sort.
QString IndiceTituloCombusEqui(int columna, int linea);
// The line's field an index sorts by before the date ("" for the date).
std::string PrimerCampoOrdenCombusEqui(const QString& indice);

}  // namespace equipfuel
