/*
 * Moves fuel in and out of the tanks by adding signed amounts to one column at a time.
 * ActualizarDepositoCombus turns each action into one or two calls of Sacar, which picks the
 * columns by the configured mode; giving fuel back is the same call with a negative amount, so it
 * lowers the pump counter too. Confirmar comes after the last update, and an exception on the way
 * skips it.
 */
#include "app/calc/deposito_combus.h"

#include <string>

namespace calc {

namespace {

void Mover(const CalcContext& ctx, const char* campo, int deposito, double cantidad) {
  const std::string c = campo;
  TConsulta q(ctx, TBase::Principal,
              {"Update DepoCombus Set " + c + " = COALESCE(" + c + ", 0) + :iCantidad", "Where Codigo = :ICodigo"});
  q.Param("iCantidad").SetAsFloat(cantidad);
  q.Param("ICodigo").SetAsInteger(deposito);
  q.Ejecutar();
}

// Takes `cantidad` from a tank (negative: gives it back).
void Sacar(const CalcContext& ctx, int deposito, double cantidad) {
  if (ctx.Config().F_Cantidad) {
    RestarDeposito(ctx, "Cantidad", deposito, cantidad);
    SumarDeposito(ctx, "Contador_Depo", deposito, cantidad);
  } else {
    RestarDeposito(ctx, "Importe_Moneda", deposito, cantidad);
  }
}

}  // namespace

void RestarDeposito(const CalcContext& ctx, const char* campo, int deposito, double cantidad) {
  Mover(ctx, campo, deposito, -cantidad);
}

void SumarDeposito(const CalcContext& ctx, const char* campo, int deposito, double cantidad) {
  Mover(ctx, campo, deposito, cantidad);
}

TTablasEscritas ActualizarDepositoCombus(const CalcContext& ctx, int deposito, TAccionDeposito accion,
                                         int deposito_old, double cantidad, double cantidad_old) {
  TUnidadTrabajo uow(ctx);
  switch (accion) {
    case TAccionDeposito::Anadir:
      Sacar(ctx, deposito, cantidad);
      break;
    case TAccionDeposito::Modificar: {
      const int anterior = deposito_old > 0 ? deposito_old : deposito;
      // An unchanged line leaves before any update has run, so there is nothing to confirm.
      if (anterior == deposito && cantidad == cantidad_old) return {};
      // The old amount goes back before the new one is taken, which covers a change of tank as
      // well. Within one tank, 40 changed to 55 gives +40 and -55, a net -15.
      Sacar(ctx, anterior, -cantidad_old);
      Sacar(ctx, deposito, cantidad);
      break;
    }
    case TAccionDeposito::Eliminar:
      Sacar(ctx, deposito, -cantidad);
      break;
    default:
      return {};
  }
  uow.Confirmar();
  return {"DepoCombus"};
}

double PrecioDepositoCombus(const CalcContext& ctx, int deposito) {
  TConsulta q(ctx, TBase::Principal,
              {"Select Codigo, Deposito, Precio", "Into Memory DbDepCombus From DepoCombus", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(deposito);
  q.Abrir();
  return q.q().IsEmpty() ? 0.0 : Numero(q.Campo("Precio"));
}

}  // namespace calc
