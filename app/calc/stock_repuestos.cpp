/*
 * Changes and reads the stock of an article in StockRep and keeps the StockMinRep list in step
 * with it. CambiarStock goes through CambiarExistencias, which rewrites quantity, price, money
 * block and minimum flag in one edit of the row. The list is not updated by that edit;
 * ComprobarStockMinimo has to be called for it.
 */
#include "app/calc/stock_repuestos.h"

#include "app/calc/tipos_importe.h"

namespace calc {

using app::shell::EscribirMoneda;
using app::shell::LeerMoneda;
using app::shell::LeerMonedaCero;

// Equality counts: 5 on hand with a minimum of 5 gives true, 6 on hand gives false, and so does a
// negative quantity.
bool BajoStockMinimo(bool hay_cantidad, TCurrency cantidad, bool hay_minimo, TCurrency minimo) {
  return hay_cantidad && hay_minimo && cantidad >= 0 && minimo >= cantidad;
}

bool CambiarExistencias(const CalcContext& ctx, int articulo, const TCambioExistencias& cambio,
                        const TCompletarArticulo& completar) {
  TTabla stock(ctx, TBase::Principal, "StockRep");
  // A filter could hide the row from Locate and make an existing article look absent.
  stock->SetFiltered(false);
  if (articulo <= 0 || !stock->Locate("CODIGO", articulo)) return false;
  stock->Edit();
  // Read after Edit, which refreshes the row; values taken earlier could miss a change already
  // committed elsewhere.
  const TExistencias antes{LeerMonedaCero(stock.Campo("CANTIDAD")), LeerMoneda(stock.Campo("PRECIO"))};
  const TExistencias despues = cambio(antes);
  // Must precede the block, which reads the rate codes this may set. A quantity it writes is
  // replaced just below, and so is a price when the change returns one.
  if (completar) completar(stock.t());
  EscribirMoneda(stock.Campo("CANTIDAD"), despues.cantidad);
  // With no price the stored PRECIO stays as it is, and the block is worked out at price 0.
  if (despues.precio) EscribirMoneda(stock.Campo("PRECIO"), *despues.precio);
  app::shell::EscribirBloque(stock.t(), BloqueDeCodigos(ctx, despues.cantidad, despues.precio.value_or(0),
                                                        Entero(stock.Campo("TIPO_DESCUENTO")),
                                                        Entero(stock.Campo("TIPO_IMPUESTO"))));
  const engine::TField& minimo = stock.Campo("STOCK_MINIMO");
  stock.Campo("F_STOCK_MINIMO")
      .SetAsBoolean(BajoStockMinimo(true, despues.cantidad, !minimo.IsNull(), LeerMonedaCero(minimo)));
  stock->Post();
  return true;
}

// Drops the result of CambiarExistencias, so a caller is not told when the article does not exist.
void CambiarStock(const CalcContext& ctx, int articulo, TCurrency cambio) {
  CambiarExistencias(ctx, articulo, [cambio](const TExistencias& s) {
    return TExistencias{s.cantidad + cambio, s.precio};
  });
}

app::shell::TLineMoney BloqueDeCodigos(const CalcContext& ctx, TCurrency cantidad, TCurrency precio,
                                       int tipo_descuento, int tipo_impuesto) {
  return app::shell::LineMoney(cantidad, precio, PorcentajeDescuento(ctx, tipo_descuento),
                               PorcentajeImpuesto(ctx, tipo_impuesto));
}

// Does not put the row in edit, so the figures can be out of date by the time they are used; a
// change should go through CambiarExistencias instead.
std::optional<TExistencias> LeerExistencias(const CalcContext& ctx, int articulo) {
  TConsulta q(ctx, TBase::Principal, {"Select Cantidad, Precio Into Memory DbStock from StockRep", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(articulo);
  q.Abrir();
  if (q.q().IsEmpty()) return std::nullopt;
  return TExistencias{LeerMonedaCero(q.Campo("Cantidad")), LeerMoneda(q.Campo("Precio"))};
}

TCurrency CantidadEnAlmacen(const CalcContext& ctx, int articulo) {
  const std::optional<TExistencias> e = LeerExistencias(ctx, articulo);
  return e ? e->cantidad : 0;
}

void ComprobarStockMinimo(const CalcContext& ctx, int articulo, bool solo_este) {
  TConsulta stock(ctx, TBase::Principal, {"Select * Into Memory TablaStock", "From StockRep"});
  if (solo_este && articulo > 0) {
    stock.Linea("Where Codigo = :c");
    stock.Param("c").SetAsInteger(articulo);
  }
  engine::TEngineQuery& q = stock.Abrir();
  for (q.First(); !q.Eof(); q.Next()) {
    const int codigo = Entero(q.FieldByName("CODIGO"));
    const TCurrency cantidad = LeerMonedaCero(q.FieldByName("CANTIDAD"));
    const TCurrency minimo = LeerMonedaCero(q.FieldByName("STOCK_MINIMO"));
    if (minimo < cantidad) {
      TConsulta borrar(ctx, TBase::Principal, {"Delete from StockMinRep", "Where Cod_Arti = :ICodArti"});
      borrar.Param("ICodArti").SetAsInteger(codigo);
      borrar.Ejecutar();
      continue;
    }
    // Here the minimum is at or above the quantity. Minimum 5 with quantity 3 goes on, and 0 with
    // 0 does too; minimum 0 with quantity -2 is neither added nor removed.
    if (!(minimo > 0 || (minimo == 0 && cantidad == 0))) continue;
    TTabla lista(ctx, TBase::Principal, "StockMinRep");
    // An article already listed keeps the values copied when it was added.
    if (lista->Locate("COD_ARTI", codigo)) continue;
    lista->Append();
    lista.Campo("COD_ARTI").SetAsInteger(codigo);
    for (const char* campo : {"ARTICULO", "REFERENCIA", "S_PROVEEDOR", "OBSERVACIONES", "S_GRUPO", "MEDIDA", "TIPO",
                              "CANTIDAD", "STOCK_MINIMO"}) {
      lista.Campo(campo).Assign(q.FieldByName(campo));
    }
    lista.Campo("MARCA").Assign(q.FieldByName("S_MARCA_ARTI"));
    lista.Campo("MODELO").Assign(q.FieldByName("S_MODELO_ARTI"));
    lista.Campo("fPrueba").SetAsBoolean(ValorDatosPrueba());
    lista->Post();
  }
}

}  // namespace calc
