/*
 * Values the fuel tanks and lets one tank's stock be corrected by hand. F_Cantidad decides
 * throughout whether a tank is measured by litres and price or by its money balance, and the two
 * modes use different columns of DepoCombus. The editor reads the tank once, compares its public
 * values with the ones it opened with, and writes them back in one unit of work.
 */
#include "app/fuel/stock_combus.h"

#include <stdexcept>
#include <string>

#include "app/calc/calc_datos.h"
#include "app/fuel/campos_combus.h"
#include "app/warehouse/modo_edicion.h"
#include "common/controles_fecha.h"

namespace fuel {

QString TextoTotalStock(const calc::CalcContext& ctx) {
  calc::TConsulta cuenta(ctx, calc::TBase::Principal, {"Select Codigo Into Memory BdCuenta from DepoCombus"});
  cuenta.Abrir();
  // SUM returns one row even over an empty table, so this first query is what tells no tanks from
  // a null total.
  if (cuenta.q().IsEmpty()) return {};
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {ctx.Config().F_Cantidad ? "Select SUM(Cantidad * Precio) as Total"
                                             : "Select SUM(Importe_Moneda) as Total",
                     "Into Memory BdTabla", "from DepoCombus"});
  q.Abrir();
  if (q.Campo("Total").IsNull()) return "0,00";
  return "Total: " + common::FormatearNumero(calc::Numero(q.Campo("Total")), 3);
}

bool DepositoBajo(const calc::CalcContext& ctx, double cantidad, double importe_moneda) {
  const app::shell::TConfig& c = ctx.Config();
  // The limit itself counts as low: with a limit of 500, a stock of 500 is low and 500.5 is not.
  return c.F_Cantidad ? cantidad <= c.Dep_Combus : importe_moneda <= c.Moneda_Stock_Combus;
}

std::vector<TFilaStock> FilasStock(const calc::CalcContext& ctx) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory BdStock from DepoCombus", "Order By Codigo"});
  q.Abrir();
  std::vector<TFilaStock> filas;
  const bool por_cantidad = ctx.Config().F_Cantidad;
  for (q.q().First(); !q.q().Eof(); q.q().Next()) {
    TFilaStock f;
    f.codigo = calc::Entero(q.Campo("CODIGO"));
    f.deposito = calc::Texto(q.Campo("DEPOSITO"));
    f.cantidad = calc::Numero(q.Campo("CANTIDAD"));
    f.precio = calc::Numero(q.Campo("PRECIO"));
    const double moneda = calc::Numero(q.Campo("IMPORTE_MONEDA"));
    f.importe = por_cantidad ? f.cantidad * f.precio : moneda;
    f.bajo = DepositoBajo(ctx, f.cantidad, moneda);
    filas.push_back(f);
  }
  return filas;
}

// Adds up the rows it is given without a new query, so the total agrees with the list printed
// above it.
QString TotalInformeStock(const std::vector<TFilaStock>& filas) {
  double total = 0;
  for (const TFilaStock& f : filas) total += f.importe;
  return "Importe Total " + common::FormatearNumero(total, 3);
}

TEdicionStockCombus::TEdicionStockCombus(const calc::CalcContext& ctx, int deposito)
    : ctx_(ctx), deposito_(deposito), por_cantidad_(ctx.Config().F_Cantidad) {
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select * Into Memory BdDepo from DepoCombus", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(deposito_);
  q.Abrir();
  if (q.q().IsEmpty()) throw std::runtime_error("DepoCombus " + std::to_string(deposito_) + " not found");
  // A negative value opens as an empty edit.
  const auto positivo = [](std::optional<double> v) { return v && *v >= 0 ? v : std::nullopt; };
  // The value and its baseline get the same result, so a negative figure shown as empty does not
  // count as a change by itself.
  cantidad = cantidad0_ = positivo(LeerNum(q.Campo("CANTIDAD")));
  precio = precio0_ = positivo(LeerNum(q.Campo("PRECIO")));
  importe_moneda = importe_moneda0_ = positivo(LeerNum(q.Campo("IMPORTE_MONEDA")));
}

bool TEdicionStockCombus::HayCambios() const {
  // Optionals are compared, so going from empty to 0 is a change. Only the values of the active
  // mode count.
  if (por_cantidad_) return cantidad != cantidad0_ || precio != precio0_;
  return importe_moneda != importe_moneda0_;
}

void TEdicionStockCombus::Aceptar() {
  warehouse::GuardarEditor(warehouse::TModoEdicion::Editar, [&] {
    calc::TUnidadTrabajo uow(ctx_);
    calc::TTabla depo(ctx_, calc::TBase::Principal, "DepoCombus");
    depo->SetFiltered(false);
    if (!depo->Locate("CODIGO", deposito_)) {
      throw std::runtime_error("DepoCombus " + std::to_string(deposito_) + " no longer exists");
    }
    depo->Edit();
    if (por_cantidad_) {
      PonerNum(depo.t(), "CANTIDAD", cantidad);
      PonerNum(depo.t(), "PRECIO", precio);
      // An empty price or quantity counts as 0 here: 100 litres at 1.2 give 120, and with no price
      // the amount is 0.
      depo.Campo("IMPORTE").SetAsFloat(precio.value_or(0) * cantidad.value_or(0));
    } else {
      PonerNum(depo.t(), "IMPORTE_MONEDA", importe_moneda);
    }
    depo->Post();
    // Confirmed last, so an exception in any step above leaves before the commit.
    uow.Confirmar();
  });
  // The baselines move only after a successful save; if it throws, HayCambios stays true and the
  // user can try again.
  cantidad0_ = cantidad;
  precio0_ = precio;
  importe_moneda0_ = importe_moneda;
}

bool TEdicionStockCombus::Cancelar() const { return !HayCambios() || warehouse::ConfirmarCancelar(); }

}  // namespace fuel
