#include "app/warehouse/salidas.h"

#include "app/calc/calc_datos.h"
#include "app/warehouse/filtros_listas.h"
#include "app/warehouse/lista_informe.h"
#include "common/controles_fecha.h"

namespace warehouse {
TCurrency TotalSalidas(const calc::CalcContext& ctx, const TFiltroSalidas& filtro) {
  // Summed by the query: each TOTAL taken as four decimals, as the currency
  // reads it, and added in decimal, so the sum is the one the rows give one
  // by one; the result is one row, not one per issue.
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select Sum(Cast(Total as Decimal(18,4))) as Total Into Memory BdTabla", "from SalidaRep"});
  FiltrarSalidas(q, ctx, filtro);
  q.Abrir();
  return LeerMonedaCero(q.Campo("Total"));
}

QString TextoTotalSalidas(TCurrency total) { return "Total: " + TextoImporte(total); }

TInformeSalidas ElegirInformeSalidas(TOrdenSalidas orden) {
  switch (orden) {
    case TOrdenSalidas::Equipos:
      return {"TFormListaSalidaRepMatriEqui", "Filtrado por Matrícula de Equipos", "Orden_Matri_Equi"};
    case TOrdenSalidas::Familias:
      return {"TFormListaSalidaRepFamilia", "Filtrado por Familia", "Orden_Familia"};
    case TOrdenSalidas::Articulos:
      return {"TFormListaSalidaRepArti", "Filtrado por Artículos", "Orden_Articulo"};
    case TOrdenSalidas::Proveedores:
      return {"TFormListaSalidaRepProv", "Filtrado por Proveedor", "Orden_Proveedor"};
    case TOrdenSalidas::Vehiculos:
    case TOrdenSalidas::Ninguno:
      break;
  }
  return {"TFormListaSalidaRepMatriVehi", "Filtrado por Matrícula de Vehículos", "Orden_Matri_Vehi"};
}

QString TituloInformeSalidas(const TInformeSalidas& informe) {
  return "Salida de Repuestos de Almacén - " + informe.subtitulo;
}

int LlenarListaSalidas(const calc::CalcContext& ctx, const TFiltroSalidas& seleccion,
                       app::lists::TProgreso& progreso) {
  // What the reports print and group by: the rest of an issue (the
  // document's texts, its codes) would only cross over and be held.
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select Fecha, S_Matri_Vehi, S_Matri_Equi, S_Grupo_Repu, Referencia, Articulo, S_Proveedor,",
                     "Observaciones, Cantidad, Precio, Importe, Descuento, Base_Imponible, Impuestos, Total",
                     "Into Memory DbSaleRep from SalidaRep"});
  FiltrarSalidas(q, ctx, seleccion);
  return CopiarALista(ctx, q, "ListaSalidaRep", progreso);
}

}  // namespace warehouse
