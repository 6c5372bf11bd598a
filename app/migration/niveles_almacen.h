// The levels that fix warehouse rows.
#pragma once

#include "app/migration/escalera_datos.h"

namespace migracion {

// Each stock entry takes the code of the article whose name and reference
// are exactly its own (case counts); an entry without such an article keeps
// its code.
void ArticuloEntradas(TNivelEnCurso& nivel);

// Article names of maintenance parts lines: ARTI_REPU (and, for a line with
// an article code, S_ARTICULO) from the line's REPUESTOS.
void NombreArticuloRepuMantto(TNivelEnCurso& nivel);
// The same, and a line with an article code but no REPUESTOS takes the
// stock article's name; without that article it stays as it is.
void NombreArticuloStockRepuMantto(TNivelEnCurso& nivel);

// Fuel lines without a discount rate (0) and with an amount take the amount
// as their total, in the refuellings, issues, route and equipment fuel and
// their histories.
void TotalCombustibleSinDescuento(TNivelEnCurso& nivel);

// Refuellings' fuel lines worked out from their readings, quantity and
// amount: distance and working hours (cleared without a current reading),
// then the consumption per 100 km and per hour.
void DistanciasCombustible(TNivelEnCurso& nivel);
// The same where a line has a reading, which also takes its amount as total.
void RecalcularCombustible(TNivelEnCurso& nivel);
// History refuellings: distance and hours where a line has a reading, the
// total from any amount, then the consumption.
void LineasHistoCombustible(TNivelEnCurso& nivel);

// Tank names in equipment refuellings (with the tank's fuel) and in fuel
// issues, by the tank's code.
void NombresDepositos(TNivelEnCurso& nivel);

// The partial amounts of invoices charged whole ("SI" and "Total") or not
// charged ("NO") are emptied.
void ParcialesFacturas(TNivelEnCurso& nivel);

// Other returns of parts: every return takes tax code 5, and a return with
// a discount the code of the first discount (by code) whose rate gives
// exactly that discount on its amount.
void TiposOtrasDevoluciones(TNivelEnCurso& nivel);

}  // namespace migracion
