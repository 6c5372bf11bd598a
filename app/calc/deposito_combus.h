// Stock of the own fuel tanks (DepoCombus) as fuel lines taken from them
// are added, changed or deleted.
//
// Quantity mode (F_Cantidad): the tank's litres (Cantidad) go down by what
// is taken and its pump counter (Contador_Depo) up by the same; money mode:
// only the money balance (Importe_Moneda) goes down by the amount. Every
// change is a relative update (nothing is read and written back), so two
// workstations taking from one tank both count; an empty value counts as 0.
// All statements of one change run in one transaction.
#pragma once

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"

namespace calc {

enum class TAccionDeposito { Anadir = 1, Modificar = 2, Eliminar = 3 };

// deposito: the line's tank now; deposito_old: before a modification (0 or
// the same tank: the change stays in one tank); cantidad: the line's
// quantity (amount in money mode) now, also for a deletion; cantidad_old:
// before a modification.
TTablasEscritas ActualizarDepositoCombus(const CalcContext& ctx, int deposito, TAccionDeposito accion,
                                         int deposito_old, double cantidad, double cantidad_old);

// Field := field - cantidad (Restar) or + cantidad (Sumar) on one tank, an
// empty field counting as 0.
void RestarDeposito(const CalcContext& ctx, const char* campo, int deposito, double cantidad);
void SumarDeposito(const CalcContext& ctx, const char* campo, int deposito, double cantidad);

// The tank's price per litre; 0 when the tank does not exist.
double PrecioDepositoCombus(const CalcContext& ctx, int deposito);

}  // namespace calc
