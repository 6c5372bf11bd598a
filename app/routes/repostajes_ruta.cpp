/*
 * Keeps the refuelling record, the fuel issue and the tank stock in step with one route fuel row.
 * PasarCombusRutaARepostaje rereads the row, saves or deletes its refuelling record, then compares
 * the state before, supplied by the caller, with the state now to decide on the issue and the
 * stock movement. The row's code, held in COD_COMBUS_RUTA, ties the records to it, and
 * EnlazarRepostajeCombusRuta moves that tie to another code.
 */
#include "app/routes/repostajes_ruta.h"

#include <string>

#include "app/calc/deposito_combus.h"

namespace routes {
namespace {

using calc::Entero;
using calc::Numero;

std::string Campo(const char* base, int n) { return std::string(base) + std::to_string(n); }

// The stored row, read into a memory table; empty when it is gone.
void LeerCombusRuta(calc::TConsulta& q, int linea) {
  q.Linea("Select * Into Memory DbCombusRuta from CombusRuta").Linea("Where Codigo = :c");
  q.Param("c").SetAsInteger(linea);
  q.Abrir();
}

// The refuelling record of the row: every field of the same name, its own
// code kept, the first consumption above 0 in its kilometre twin.
void GrabarRepostaje(const calc::CalcContext& ctx, const engine::TDataSet& fila, int linea) {
  calc::TTabla combus(ctx, calc::TBase::Principal, "Combustible");
  // A filter left on the table could hide the record already linked to this row; Locate would miss
  // it and a second one would be appended.
  combus->SetFiltered(false);
  if (combus->Locate("COD_COMBUS_RUTA", linea)) {
    combus->Edit();
  } else {
    combus->Append();
  }
  // ACCION is left out and set to a blank below, so the route row's own mark does not reach the
  // refuelling record.
  calc::CopiarCamposIguales(fila, combus.t(), {"CODIGO", "MODIFICADO", "ACCION"});
  combus.Campo("COD_COMBUS_RUTA").SetAsInteger(linea);
  combus.Campo("ACCION").SetAsString(" ");
  for (int n = 1; n <= 3; ++n) {
    const double consumo = Numero(fila.FieldByName(Campo("CONSUMO_MEDIO_", n)));
    if (consumo > 0) {
      combus.Campo(Campo("CONSUMO_MEDIO_KM_", n)).SetAsFloat(consumo);
      break;
    }
  }
  combus->Post();
}

// Builds the issue from the column group of slot n alone. The owner kind and the row's code
// identify it, the same pair BorrarSalidaCombus is given to remove it.
void GrabarSalida(const calc::CalcContext& ctx, const engine::TDataSet& fila, int linea, int n,
                  const fuel::TDatosVehiculo& vehiculo) {
  fuel::TSalidaCombus s;
  s.dueno = fuel::TDuenoSalida::Ruta;
  s.codigo_dueno = linea;
  s.fecha = calc::Fecha(fila.FieldByName(Campo("FECHA", n)));
  s.deposito = Entero(fila.FieldByName(Campo("DEPOSITO", n)));
  s.s_deposito = calc::Texto(fila.FieldByName(Campo("S_DEPOSITO", n)));
  s.combustible = Entero(fila.FieldByName(Campo("COMBUSTIBLE", n)));
  s.s_combustible = calc::Texto(fila.FieldByName(Campo("S_COMBUSTIBLE", n)));
  s.cantidad = Numero(fila.FieldByName(Campo("CANTIDAD", n)));
  s.precio = Numero(fila.FieldByName(Campo("PRECIO", n)));
  s.tipo_descuento = Numero(fila.FieldByName(Campo("TIPO_DESCUENTO_", n)));
  s.descuento = Numero(fila.FieldByName(Campo("DESCUENTO_", n)));
  s.total = Numero(fila.FieldByName(Campo("TOTAL_", n)));
  // A null reading is not assigned, so the field keeps the value TSalidaCombus starts with.
  if (!fila.FieldByName(Campo("KM_ANTERIOR", n)).IsNull()) s.km_anterior = Entero(fila.FieldByName(Campo("KM_ANTERIOR", n)));
  if (!fila.FieldByName(Campo("KM_ACTUAL", n)).IsNull()) s.km_actual = Entero(fila.FieldByName(Campo("KM_ACTUAL", n)));
  s.vehiculo = vehiculo;
  fuel::GrabarSalidaCombus(ctx, s);
}

}  // namespace

// Stops at the first slot that is in use and marked as own fuel: if slot 1 is not own and slot 2
// is, the tank, quantity and amount are those of slot 2. When none qualifies, propio is false and
// the figures stay 0.
TEstadoCombusRuta EstadoCombusRuta(const engine::TDataSet& fila) {
  TEstadoCombusRuta e;
  for (int n = 1; n <= 3; ++n) {
    if (Entero(fila.FieldByName(Campo("ORDEN_COMBUS", n))) <= 0) continue;
    const engine::TField& propio = fila.FieldByName(Campo("COMBUS_PROPIO", n));
    if (propio.IsNull() || !propio.AsBoolean()) continue;
    e.propio = true;
    e.slot = n;
    e.deposito = Entero(fila.FieldByName(Campo("DEPOSITO", n)));
    e.cantidad = Numero(fila.FieldByName(Campo("CANTIDAD", n)));
    e.importe = Numero(fila.FieldByName(Campo("IMPORTE", n)));
    break;
  }
  return e;
}

calc::TTablasEscritas PasarCombusRutaARepostaje(const calc::CalcContext& ctx, const fuel::TDatosVehiculo& vehiculo,
                                                int linea, const std::optional<TEstadoCombusRuta>& antes) {
  // Reported in every case, since the record is either saved or deleted below.
  calc::TTablasEscritas escritas{"Combustible"};
  calc::TConsulta fila(ctx, calc::TBase::Principal);
  LeerCombusRuta(fila, linea);
  const bool existe = !fila.q().IsEmpty();
  std::optional<TEstadoCombusRuta> ahora;
  if (existe) {
    ahora = EstadoCombusRuta(fila.q());
    GrabarRepostaje(ctx, fila.q(), linea);
  } else {
    calc::TConsulta q(ctx, calc::TBase::Principal, {"Delete from Combustible", "Where Cod_Combus_Ruta = :c"});
    q.Param("c").SetAsInteger(linea);
    q.Ejecutar();
  }
  // A new row has no state before and a deleted one has none now; both count as not drawing on an
  // own tank, so the same tests cover additions, edits and deletions.
  const bool propio0 = antes && antes->propio;
  const bool propio1 = ahora && ahora->propio;
  if (propio1) {
    GrabarSalida(ctx, fila.q(), linea, ahora->slot, vehiculo);
  } else if (propio0) {
    // Reached when own fuel was drawn before and no longer is, whether the row was deleted or only
    // changed; the issue would otherwise outlive it.
    fuel::BorrarSalidaCombus(ctx, fuel::TDuenoSalida::Ruta, linea);
  }
  if (propio0 || propio1) escritas.insert("SaleCombus");
  // The tank stock: what the row took before goes back, what it takes now
  // goes out.
  const bool cantidad = ctx.Config().F_Cantidad;
  const auto valor = [cantidad](const TEstadoCombusRuta& e) { return cantidad ? e.cantidad : e.importe; };
  // Both sides go in one call, even if the tank changed: 40 from tank 2 before and 55 from tank 3
  // now passes 3 and 55 together with 2 and 40. The values are whole figures, not a difference.
  if (propio0 && propio1) {
    escritas.merge(calc::ActualizarDepositoCombus(ctx, ahora->deposito, calc::TAccionDeposito::Modificar,
                                                  antes->deposito, valor(*ahora), valor(*antes)));
  } else if (propio0) {
    escritas.merge(calc::ActualizarDepositoCombus(ctx, antes->deposito, calc::TAccionDeposito::Eliminar, 0,
                                                  valor(*antes), 0));
  } else if (propio1) {
    escritas.merge(calc::ActualizarDepositoCombus(ctx, ahora->deposito, calc::TAccionDeposito::Anadir, 0,
                                                  valor(*ahora), 0));
  }
  return escritas;
}

// Only the link changes; amounts and tank stock are not touched. It has to run before the row is
// carried over under its new code, because GrabarRepostaje looks the record up by that code and
// would append a second one.
void EnlazarRepostajeCombusRuta(const calc::CalcContext& ctx, int viejo, int nuevo) {
  for (const char* tabla : {"Combustible", "SaleCombus"}) {
    calc::TConsulta q(ctx, calc::TBase::Principal,
                      {std::string("Update ") + tabla + " Set Cod_Combus_Ruta = :n", "Where Cod_Combus_Ruta = :v"});
    q.Param("n").SetAsInteger(nuevo);
    q.Param("v").SetAsInteger(viejo);
    q.Ejecutar();
  }
}

}  // namespace routes
