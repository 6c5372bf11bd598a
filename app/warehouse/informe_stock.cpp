/*
 * Picks the stock layout and its subtitle, and copies the selected articles into the local list.
 * Conditions are gathered first as one text through AnadirCondicion, which puts in the " Where "
 * or " and ". The query is then built from that text, given its parameter values and passed to
 * CopiarALista, which opens it.
 */
#include "app/warehouse/informe_stock.h"

#include "app/calc/calc_datos.h"
#include "app/warehouse/lista_informe.h"
#include "common/util_sistema.h"

namespace warehouse {

TInformeStock ElegirInformeStock(const TCriteriosStock& c, TTodosStock todos, bool familias) {
  TInformeStock informe;
  switch (todos) {
    case TTodosStock::Familias:
      informe = {"TFormListaStockRepFam", "Orden_Grupo", {}};
      break;
    case TTodosStock::Proveedores:
      informe = {"TFormListaStockRepProv", "Orden_Proveedor", {}};
      break;
    case TTodosStock::Ninguno:
      informe = {"TFormListaStockRepArti", "Orden_Articulo", {}};
      break;
  }
  // The separator hangs on this same flag, so a supplier alone gives "Proveedor: B" with no " - "
  // before it.
  const bool con_familia = familias && c.familia > 0;
  if (con_familia) informe.subtitulo = "Familia: " + c.s_familia;
  if (c.proveedor > 0) {
    if (con_familia) informe.subtitulo += " - ";
    informe.subtitulo += "Proveedor: " + c.s_proveedor;
  }
  return informe;
}

QString TituloInformeStock(const TInformeStock& informe) { return "Stock de Repuestos - " + informe.subtitulo; }

int LlenarListaStock(const calc::CalcContext& ctx, const TCriteriosStock& c, app::lists::TProgreso& progreso) {
  QString condicion;
  const auto parte = [&](const QString& texto) { AnadirCondicion(condicion, texto); };
  if (ctx.Config().Familia_Repu && c.familia > 0) parte(QString("Grupo = %1").arg(c.familia));
  if (c.articulo > 0) parte(QString("Codigo = %1").arg(c.articulo));
  if (c.proveedor > 0) parte(QString("Proveedor = %1").arg(c.proveedor));
  // Both ends of the revision date range are included, and either may be missing.
  if (c.del.isValid()) parte("Fecha_Rev >= '" + common::FechaSql(c.del) + "'");
  if (c.al.isValid()) parte("Fecha_Rev <= '" + common::FechaSql(c.al) + "'");
  // The location texts are the user's: parameters, never SQL.
  const std::pair<const char*, const QString*> ubicacion[] = {
      {"Estanteria", &c.estanteria}, {"Fila", &c.fila}, {"Columna", &c.columna}, {"Caja", &c.caja}};
  for (const auto& [campo, valor] : ubicacion) {
    // Both %1 marks take the same name: Fila becomes "Fila = :Fila", so the field name is also the
    // parameter name.
    if (!valor->isEmpty()) parte(QString("%1 = :%1").arg(campo));
  }
  // A value other than "SI" or "NO" adds no condition, here and for existencias.
  if (c.revisado == "SI") parte("Revisado = True");
  if (c.revisado == "NO") parte("Revisado = False");
  if (c.existencias == "SI") parte("Cantidad > 0");
  if (c.existencias == "NO") parte("Cantidad = 0");
  calc::TConsulta q(ctx, calc::TBase::Principal, {"Select * Into Memory DbStock", "from StockRep"});
  q.Linea(calc::Ansi(condicion));
  // The same test as above, so that values are set just for the parameters the text holds.
  for (const auto& [campo, valor] : ubicacion) {
    if (!valor->isEmpty()) q.Param(campo).SetAsString(calc::Ansi(*valor));
  }
  return CopiarALista(ctx, q, "ListaStockRep", progreso);
}

}  // namespace warehouse
