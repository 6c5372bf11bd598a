/*
 * Chooses a delivery report's form, title and index from the grouping, the stock mode and live or
 * history data; OrdenEntradas then turns that index name into the SQL order of the rows.
 */
#include "app/fuel/informe_entradas.h"

#include "common/controles_fecha.h"

namespace fuel {

TDisposicionEntradas DisposicionEntradas(TAgrupaEntradas agrupa, bool por_cantidad, bool historico) {
  TDisposicionEntradas d;
  d.agrupa = agrupa;
  d.por_cantidad = por_cantidad;
  d.historico = historico;
  const QString histo = historico ? "Histo" : "";
  if (agrupa == TAgrupaEntradas::Deposito) {
    d.indice = "Orden_Depo";
    d.formulario = "TFormLista" + histo + "EntraCombus" + (por_cantidad ? "" : "1");
    d.titulo = historico && por_cantidad ? "Histórico de Entradas de Combustible" : "Entradas de Combustible";
  } else {
    d.indice = "Orden_Proveedor";
    // The money-mode names are written out whole because the live one uses a plural that the
    // history one lacks, so they cannot share the pattern.
    d.formulario = por_cantidad ? "TFormLista" + histo + "ProveedorCombus"
                                : (historico ? "TFormListaHistoProveedorCombus1" : "TFormListaProveedoresCombus1");
    d.titulo = por_cantidad ? "Proveedores de Combustible" : "Entradas de Combustible por proveedores";
  }
  return d;
}

std::string OrdenEntradas(const QString& indice) {
  if (indice == "Orden_Proveedor") return "Order By S_Proveedor, Deposito, Fecha, Codigo";
  if (indice == "Orden_Depo") return "Order By Deposito, Fecha, Codigo";
  if (indice == "Orden_Fecha") return "Order By Fecha, Codigo";
  // An unknown or empty index name falls back to the record code.
  return "Order By Codigo";
}

// 120 over 100 prints 1.2 with three decimals; the zero test avoids the division.
QString PrecioHistoEntrada(double importe, double cantidad) {
  if (cantidad == 0) return {};
  return common::FormatearNumero(importe / cantidad, 3);
}

}  // namespace fuel
