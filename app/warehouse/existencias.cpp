#include "app/warehouse/existencias.h"

#include "app/calc/calc_datos.h"
#include "app/calc/stock_repuestos.h"
#include "app/calc/tipos_importe.h"

namespace warehouse {

TExistencias EntrarStock(const TExistencias& stock, TCurrency q, TCurrency p) {
  TExistencias r{stock.cantidad + q, stock.precio};
  if (q <= 0) return r;
  if (!stock.precio || *stock.precio == 0 || stock.cantidad <= 0) {
    r.precio = p;
  } else if (p != *stock.precio) {
    r.precio = MediaPonderada(*stock.precio, stock.cantidad, p, q, stock.cantidad + q);
  }
  return r;
}

TExistencias AnularEntrada(const TExistencias& stock, TCurrency q0, TCurrency p0) {
  TExistencias r{stock.cantidad - q0, stock.precio};
  if (!stock.precio || r.cantidad <= 0) return r;
  const TCurrency precio = MediaPonderada(*stock.precio, stock.cantidad, -p0, q0, r.cantidad);
  if (precio >= 0) r.precio = precio;
  return r;
}

TExistencias SumarStock(const TExistencias& stock, TCurrency cambio) {
  return {stock.cantidad + cambio, stock.precio};
}

bool CambiarExistencias(const calc::CalcContext& ctx, int articulo, const TCambioExistencias& cambio,
                        const TCompletarArticulo& completar) {
  calc::TTabla stock(ctx, calc::TBase::Principal, "StockRep");
  stock->SetFiltered(false);
  if (articulo <= 0 || !stock->Locate("CODIGO", articulo)) return false;
  stock->Edit();
  const TExistencias antes{LeerMonedaCero(stock.Campo("CANTIDAD")), LeerMoneda(stock.Campo("PRECIO"))};
  const TExistencias despues = cambio(antes);
  if (completar) completar(stock.t());
  EscribirMoneda(stock.Campo("CANTIDAD"), despues.cantidad);
  if (despues.precio) EscribirMoneda(stock.Campo("PRECIO"), *despues.precio);
  EscribirBloque(stock.t(), BloqueDeCodigos(ctx, despues.cantidad, despues.precio.value_or(0),
                                            calc::Entero(stock.Campo("TIPO_DESCUENTO")),
                                            calc::Entero(stock.Campo("TIPO_IMPUESTO"))));
  const engine::TField& minimo = stock.Campo("STOCK_MINIMO");
  stock.Campo("F_STOCK_MINIMO")
      .SetAsBoolean(calc::BajoStockMinimo(true, Real(despues.cantidad), !minimo.IsNull(), calc::Numero(minimo)));
  stock.Campo("fPRUEBA").SetAsBoolean(calc::ValorDatosPrueba());
  stock->Post();
  return true;
}

TBloqueImportes BloqueDeCodigos(const calc::CalcContext& ctx, TCurrency cantidad, TCurrency precio,
                                int tipo_descuento, int tipo_impuesto) {
  return BloqueImportes(cantidad, precio, Moneda(calc::PorcentajeDescuento(ctx, tipo_descuento)),
                        Moneda(calc::PorcentajeImpuesto(ctx, tipo_impuesto)));
}

std::optional<TExistencias> LeerExistencias(const calc::CalcContext& ctx, int articulo) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select Cantidad, Precio Into Memory DbStock from StockRep", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(articulo);
  q.Abrir();
  if (q.q().IsEmpty()) return std::nullopt;
  return TExistencias{LeerMonedaCero(q.Campo("Cantidad")), LeerMoneda(q.Campo("Precio"))};
}

}  // namespace warehouse
