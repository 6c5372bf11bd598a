#include "app/calc/stock_repuestos.h"

#include "app/calc/tipos_importe.h"
#include "app/shell/line_money.h"

namespace calc {

bool BajoStockMinimo(bool hay_cantidad, double cantidad, bool hay_minimo, double minimo) {
  return hay_cantidad && hay_minimo && cantidad >= 0 && minimo >= cantidad;
}

void CambiarStock(const CalcContext& ctx, int articulo, double cambio) {
  TTabla stock(ctx, TBase::Principal, "StockRep");
  stock->SetFiltered(false);
  if (!stock->Locate("CODIGO", articulo)) return;
  stock->Edit();
  const double cantidad = Numero(stock.Campo("CANTIDAD")) + cambio;
  stock.Campo("CANTIDAD").SetAsFloat(cantidad);
  const app::shell::TLineMoney dinero =
      app::shell::LineMoney(cantidad, Numero(stock.Campo("PRECIO")),
                            PorcentajeDescuento(ctx, Entero(stock.Campo("TIPO_DESCUENTO"))),
                            PorcentajeImpuesto(ctx, Entero(stock.Campo("TIPO_IMPUESTO"))));
  stock.Campo("IMPORTE").SetAsFloat(dinero.Importe);
  stock.Campo("DESCUENTO").SetAsFloat(dinero.Descuento);
  stock.Campo("BASE_IMPONIBLE").SetAsFloat(dinero.BaseImponible);
  stock.Campo("IMPUESTOS").SetAsFloat(dinero.Impuestos);
  stock.Campo("TOTAL").SetAsFloat(dinero.Total);
  const engine::TField& minimo = stock.Campo("STOCK_MINIMO");
  stock.Campo("F_STOCK_MINIMO").SetAsBoolean(BajoStockMinimo(true, cantidad, !minimo.IsNull(), Numero(minimo)));
  stock->Post();
}

double CantidadEnAlmacen(const CalcContext& ctx, int articulo) {
  TConsulta q(ctx, TBase::Principal, {"Select Cantidad Into Memory DbStock from StockRep", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(articulo);
  q.Abrir();
  return q.q().IsEmpty() ? 0.0 : Numero(q.Campo("Cantidad"));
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
    const double cantidad = Numero(q.FieldByName("CANTIDAD"));
    const double minimo = Numero(q.FieldByName("STOCK_MINIMO"));
    if (minimo < cantidad) {
      TConsulta borrar(ctx, TBase::Principal, {"Delete from StockMinRep", "Where Cod_Arti = :ICodArti"});
      borrar.Param("ICodArti").SetAsInteger(codigo);
      borrar.Ejecutar();
      continue;
    }
    if (!(minimo > 0 || (minimo == 0 && cantidad == 0))) continue;
    TTabla lista(ctx, TBase::Principal, "StockMinRep");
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
