/*
 * Chooses the layout of an entry report, fills its local list and adds up its amounts. A layout is
 * a form, an order and a subtitle, and the subtitle also completes the report's title. The rows
 * are selected apart from the layout, from the same criteria. The sums start at zero and grow by
 * rows or by other sums.
 */
#include "app/warehouse/informe_entradas.h"

#include "app/calc/calc_datos.h"
#include "app/warehouse/filtros_listas.h"
#include "app/warehouse/lista_informe.h"
#include "common/util_sistema.h"

namespace warehouse {

TInformeEntradas ElegirInformeEntradas(const TCriteriosEntradas& c, TTodosEntradas todos) {
  static const TInformeEntradas kFamilia{"TFormListaEntradaRep", "Filtrado por Familia", "Orden_Familia"};
  static const TInformeEntradas kArticulo{"TFormListaEntradaRepArti", "Filtrado por Artículo", "Orden_Articulo"};
  static const TInformeEntradas kProveedor{"TFormListaEntradaRepProv", "Filtrado por Proveedor",
                                           "Orden_Proveedor"};
  static const TInformeEntradas kAlbaran{"TFormListaEntradaRepAlba", "Filtrado por Albarán", "Orden_Albaran"};
  switch (todos) {
    case TTodosEntradas::Albaranes:
      return kAlbaran;
    case TTodosEntradas::Articulos:
      return {"TFormListaEntraRepArtiTod", "Filtrado por Artículo", "Orden_Arti_Tod"};
    case TTodosEntradas::Proveedores:
      return {"TFormListaEntraRepProvTod", "Filtrado por Proveedor", "Orden_Prov_Tod"};
    case TTodosEntradas::Referencia:
      return {"TFormListaEntraRepRefTod", "Filtrado por Referencia", "Orden_Ref_Tod"};
    case TTodosEntradas::Ninguno:
      break;
  }
  // Reached only with Ninguno. The first criterion set decides: proveedor 5 with articulo 8 gives
  // the supplier layout. The family is not tested, as its layout is also the fallback.
  if (!c.albaran.isEmpty()) return kAlbaran;
  if (c.proveedor > 0) return kProveedor;
  if (c.articulo > 0) return kArticulo;
  return kFamilia;
}

QString TituloInformeEntradas(const TInformeEntradas& informe) {
  return "Entrada de Repuestos al Almacén - " + informe.subtitulo;
}

int LlenarListaEntradas(const calc::CalcContext& ctx, const TCriteriosEntradas& c,
                        app::lists::TProgreso& progreso) {
  calc::TConsulta q(ctx, calc::TBase::Principal, {"Select * Into Memory DbEntraRep", "from EntraRep"});
  // The filter must go in before CopiarALista, which opens the query.
  FiltrarEntradas(q, ctx, c);
  return CopiarALista(ctx, q, "ListaEntraRep", progreso);
}

void TSumasImportes::Anadir(const TSumasImportes& o) {
  Importe += o.Importe;
  Descuento += o.Descuento;
  BaseImponible += o.BaseImponible;
  Impuestos += o.Impuestos;
  Total += o.Total;
}

// Total is summed from the stored TOTAL, not worked out from the other four sums.
void TSumasImportes::Sumar(const engine::TDataSet& fila) {
  Importe += LeerMonedaCero(fila.FieldByName("IMPORTE"));
  Descuento += LeerMonedaCero(fila.FieldByName("DESCUENTO"));
  BaseImponible += LeerMonedaCero(fila.FieldByName("BASE_IMPONIBLE"));
  Impuestos += LeerMonedaCero(fila.FieldByName("IMPUESTOS"));
  Total += LeerMonedaCero(fila.FieldByName("TOTAL"));
}

}  // namespace warehouse
