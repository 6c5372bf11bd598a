/*
 * Proposes a new fuel line for a route sheet, reads a stored one back and applies the own-fuel,
 * tank and pump choices. The tables hold each fuel in numbered columns, so the slot becomes the
 * suffix of the column names queried. A new line gets its fuel and readings first;
 * ElegirPropioCombusRuta then looks for a tank by that fuel and passes it to
 * ElegirDepositoCombusRuta. The functions only query the database and change the line in memory.
 */
#include "app/routes/combus_ruta_linea.h"

#include <string>

#include "app/calc/calc_datos.h"

namespace routes {
namespace {

using calc::Entero;
using calc::Numero;
using calc::Texto;

// CampoLinea("KM_ACTUAL", 2) gives KM_ACTUAL2; a base ending in an underscore keeps it, as in
// COD_DESCUENTO_2.
std::string CampoLinea(const char* base, int n) { return base + std::to_string(n); }

// A null column returns nullopt, so a reading never entered stays distinct from a stored 0.
std::optional<int> EnteroOpcional(const engine::TDataSet& f, const std::string& campo) {
  const engine::TField& c = f.FieldByName(campo);
  if (c.IsNull()) return std::nullopt;
  return Entero(c);
}

// The first tank (by code) holding the fuel type; 0 when none.
int DepositoDelCombustible(const calc::CalcContext& ctx, int combustible) {
  if (combustible <= 0) return 0;
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select Codigo Into Memory BdDepoCombusRuta from DepoCombus", "Where Combustible = :c",
                     "Order By Codigo"});
  q.Param("c").SetAsInteger(combustible);
  return q.Abrir().IsEmpty() ? 0 : Entero(q.Campo("CODIGO"));
}

}  // namespace

int UltimoKmCombusRuta(const calc::CalcContext& ctx, const THojaCombus& hoja, int slot) {
  const std::string n = std::to_string(slot);
  // The slot is part of the column names, so it is joined into the text, while the values go as
  // parameters. Rows run by ascending date and then code, so Last() is the latest refuelling and
  // the higher code wins within a day. An empty result means no row matched, which differs from a
  // row whose reading is 0.
  const auto ultimo = [&](const std::string& tabla, bool de_la_hoja) {
    calc::TConsulta q(ctx, calc::TBase::Principal,
                      {"Select Codigo, Km_Actual" + n + ", Fecha" + n + " Into Memory BdCombus From " + tabla,
                       "Where Matricula = :v and Orden_Combus" + n + " = :n" + (de_la_hoja ? " and Cod_Ruta = :r" : ""),
                       "Order By Fecha" + n + ", Codigo"});
    q.Param("v").SetAsInteger(hoja.vehiculo);
    q.Param("n").SetAsInteger(slot);
    if (de_la_hoja) q.Param("r").SetAsInteger(hoja.ruta);
    engine::TEngineQuery& r = q.Abrir();
    if (r.IsEmpty()) return std::optional<int>();
    r.Last();
    return std::optional<int>(Entero(r.FieldByName("KM_ACTUAL" + n)));
  };
  // The sheet's own lines of that fuel send the reading to the vehicle's
  // route fuel rows (all its sheets).
  if (ultimo("CombusRuta", true)) return ultimo("CombusRuta", false).value_or(0);
  return ultimo("Combustible", false).value_or(0);
}

TLineaCombusRuta LineaCombusRutaNueva(const calc::CalcContext& ctx, const THojaCombus& hoja, int slot,
                                      const TPestanaCombus& pestana) {
  TLineaCombusRuta l;
  l.slot = slot;
  l.orden_combus = slot;
  l.combustible = pestana.cod_combus;
  l.s_combustible = pestana.titulo;
  l.fecha = hoja.fecha_llega.isValid() ? hoja.fecha_llega : ctx.Hoy();
  calc::TConsulta v(ctx, calc::TBase::Principal,
                    {"Select Codigo, Kilometros Into Memory BdMatri From Matriculas", "Where Codigo = :c"});
  v.Param("c").SetAsInteger(hoja.vehiculo);
  const int kilometros = v.Abrir().IsEmpty() ? 0 : Entero(v.Campo("KILOMETROS"));
  // The vehicle's own kilometres gate the proposal: at 0, km_anterior stays unset even if earlier
  // refuellings exist. With 120000 on the vehicle, a last reading of 118500 is proposed, while a
  // last reading of 0 gives way to 120000.
  if (kilometros > 0) {
    const int anterior = UltimoKmCombusRuta(ctx, hoja, slot);
    l.km_anterior = anterior >= 1 ? anterior : kilometros;
  }
  if (hoja.km_fin.value_or(0) > 0) l.km_actual = hoja.km_fin;
  // Must follow the assignment of l.combustible, which the tank search uses.
  ElegirPropioCombusRuta(ctx, l, pestana.propio);
  return l;
}

std::optional<TLineaCombusRuta> LeerLineaCombusRuta(const calc::CalcContext& ctx, int codigo) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory DbLineaCombusRuta from CombusRuta", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  engine::TEngineQuery& f = q.Abrir();
  if (f.IsEmpty()) return std::nullopt;
  // The first column set with a positive ORDEN_COMBUS decides the suffix of every field read
  // below. With ORDEN_COMBUS1 at 0 and ORDEN_COMBUS2 at 2, n becomes 2 and the date comes from
  // FECHA2. When none is positive, set 1 is read.
  int n = 1;
  for (int s = 1; s <= 3; ++s) {
    if (Entero(f.FieldByName(CampoLinea("ORDEN_COMBUS", s))) > 0) {
      n = s;
      break;
    }
  }
  TLineaCombusRuta l;
  l.slot = n;
  l.orden_combus = Entero(f.FieldByName(CampoLinea("ORDEN_COMBUS", n)));
  l.fecha = calc::Fecha(f.FieldByName(CampoLinea("FECHA", n)));
  l.km_anterior = EnteroOpcional(f, CampoLinea("KM_ANTERIOR", n));
  l.km_actual = EnteroOpcional(f, CampoLinea("KM_ACTUAL", n));
  l.cantidad = Numero(f.FieldByName(CampoLinea("CANTIDAD", n)));
  l.precio = Numero(f.FieldByName(CampoLinea("PRECIO", n)));
  l.combustible = Entero(f.FieldByName(CampoLinea("COMBUSTIBLE", n)));
  l.s_combustible = Texto(f.FieldByName(CampoLinea("S_COMBUSTIBLE", n)));
  const engine::TField& propio = f.FieldByName(CampoLinea("COMBUS_PROPIO", n));
  l.propio = !propio.IsNull() && propio.AsBoolean();
  l.deposito = Entero(f.FieldByName(CampoLinea("DEPOSITO", n)));
  l.s_deposito = Texto(f.FieldByName(CampoLinea("S_DEPOSITO", n)));
  l.surtidor = Entero(f.FieldByName(CampoLinea("SURTIDOR", n)));
  l.s_surtidor = Texto(f.FieldByName(CampoLinea("S_SURTIDOR", n)));
  l.forma_pago = Entero(f.FieldByName(CampoLinea("FORMA_PAGO", n)));
  l.s_forma_pago = Texto(f.FieldByName(CampoLinea("S_FORMA_PAGO", n)));
  l.repostado_por = Entero(f.FieldByName(CampoLinea("REPOSTADO_POR", n)));
  l.s_repos_por = Texto(f.FieldByName(CampoLinea("S_REPOS_POR", n)));
  l.cod_descuento = Entero(f.FieldByName(CampoLinea("COD_DESCUENTO_", n)));
  l.tipo_descuento = Numero(f.FieldByName(CampoLinea("TIPO_DESCUENTO_", n)));
  return l;
}

// Tank and pump are both cleared before either branch, so a line never keeps a tank beside an
// outside pump. On the own-fuel side the price changes only when a tank is found.
void ElegirPropioCombusRuta(const calc::CalcContext& ctx, TLineaCombusRuta& l, bool propio) {
  l.propio = propio;
  l.deposito = 0;
  l.s_deposito.clear();
  l.surtidor = 0;
  l.s_surtidor.clear();
  if (propio) {
    const int deposito = DepositoDelCombustible(ctx, l.combustible);
    if (deposito > 0) ElegirDepositoCombusRuta(ctx, l, deposito);
    return;
  }
  l.precio = 0;
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select Codigo, Deposito Into Memory BdTabla from OtrosDepCombus"});
  engine::TEngineQuery& r = q.Abrir();
  // With no pump or several on file there is no single candidate, so the pump stays blank.
  if (r.RecordCount() != 1) return;
  l.surtidor = Entero(r.FieldByName("CODIGO"));
  l.s_surtidor = Texto(r.FieldByName("DEPOSITO")).left(20);
}

bool ElegirDepositoCombusRuta(const calc::CalcContext& ctx, TLineaCombusRuta& l, int deposito) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select Codigo, Deposito, Precio Into Memory BdTabla from DepoCombus", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(deposito);
  // Tested before any assignment, so an unknown code leaves the previous tank and price in place.
  if (q.Abrir().IsEmpty()) return false;
  l.deposito = deposito;
  l.s_deposito = Texto(q.Campo("DEPOSITO")).left(20);
  l.precio = Numero(q.Campo("PRECIO"));
  return true;
}

// An unknown tank returns 0, the same as an empty one.
double StockDepositoRuta(const calc::CalcContext& ctx, int deposito, bool dinero) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select Cantidad, Importe_Moneda Into Memory BdStockRuta from DepoCombus", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(deposito);
  if (q.Abrir().IsEmpty()) return 0;
  return Numero(q.Campo(dinero ? "IMPORTE_MONEDA" : "CANTIDAD"));
}

}  // namespace routes
