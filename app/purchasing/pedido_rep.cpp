/*
 * Reads purchase orders and takes stored receptions back, keeping the reception rows, the stock
 * they moved and the order's state in step. Nothing here confirms a unit of work, so a failure in
 * the caller undoes these changes with its own. DeshacerRecepcion leaves the line's CANTIDAD_REC
 * alone: the caller has to lower it, and must do so before ActualizarEstadoPedido, which decides
 * the state from those line totals.
 */
#include "app/purchasing/pedido_rep.h"

#include <stdexcept>

#include "app/calc/calc_datos.h"
#include "app/calc/stock_repuestos.h"
#include "app/warehouse/existencias.h"
#include "engine/sql/datasets/dataset.h"

namespace purchasing {

using calc::Entero;
using calc::Texto;
using warehouse::LeerMonedaCero;

// The operator's and supplier's names come from the copies stored in the order row, with no lookup
// in other tables.
std::optional<TPedidoRep> LeerPedidoRep(const calc::CalcContext& ctx, int codigo) {
  calc::TConsulta q(ctx, calc::TBase::Principal, {"Select * Into Memory BdPed from PedidoRep", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  q.Abrir();
  if (q.q().IsEmpty()) return std::nullopt;
  TPedidoRep p;
  p.codigo = codigo;
  p.num_pedido = Entero(q.Campo("NUM_PEDIDO"));
  p.fecha = calc::Fecha(q.Campo("FECHA_PEDIDO"));
  p.estado = Texto(q.Campo("ESTADO"));
  p.referencia = Texto(q.Campo("REFERENCIA"));
  p.denominacion = Texto(q.Campo("DENOMINACION"));
  p.operario = Entero(q.Campo("OPERARIO"));
  p.s_operario = Texto(q.Campo("S_OPERARIO"));
  p.proveedor = Entero(q.Campo("PROVEEDOR"));
  p.s_proveedor = Texto(q.Campo("S_PROVEEDOR"));
  return p;
}

// The codes are gathered before returning, so a caller may delete the receptions while it walks
// the list.
std::vector<int> RecepcionesLinea(const calc::CalcContext& ctx, int num_pedido, int articulo) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select Codigo Into Memory BdReceRep from RecepRep", "Where Num_Pedido = :NumPed",
                     "and Cod_Articulo = :CodArti"});
  q.Param("NumPed").SetAsInteger(num_pedido);
  q.Param("CodArti").SetAsInteger(articulo);
  engine::TEngineQuery& r = q.Abrir();
  std::vector<int> codigos;
  for (r.First(); !r.Eof(); r.Next()) codigos.push_back(Entero(r.FieldByName("Codigo")));
  return codigos;
}

void DeshacerRecepcion(const calc::CalcContext& ctx, int recepcion) {
  calc::TTabla rece(ctx, calc::TBase::Principal, "RecepRep");
  rece->SetFiltered(false);
  // A reception that is already gone counts as taken back: nothing else is touched.
  if (!rece->Locate("CODIGO", recepcion)) return;
  // The stock flag, article, quantity and price are read before the delete, because the row they
  // come from is gone afterwards.
  const bool en_stock = rece.Campo("SUMAR_STOCK").AsBoolean();
  const int articulo = Entero(rece.Campo("COD_ARTICULO"));
  const TCurrency q = LeerMonedaCero(rece.Campo("CANTIDAD_REC"));
  const TCurrency p = LeerMonedaCero(rece.Campo("PRECIO"));
  // The delete locks the row and refuses one changed since it was read.
  rece->Delete();
  if (!en_stock) return;
  calc::TConsulta entrada(ctx, calc::TBase::Principal, {"Delete from EntraRep", "Where Cod_ReceRep = :CodRece"});
  entrada.Param("CodRece").SetAsInteger(recepcion);
  entrada.Ejecutar();
  // The minimum stock is checked only when AnularEntrada reports true; a reception without an
  // article skips both.
  if (articulo > 0 && warehouse::AnularEntrada(ctx, articulo, q, p)) {
    calc::ComprobarStockMinimo(ctx, articulo, true);
  }
}

QString ActualizarEstadoPedido(const calc::CalcContext& ctx, int codigo_pedido) {
  calc::TTabla ped(ctx, calc::TBase::Principal, "PedidoRep");
  ped->SetFiltered(false);
  if (!ped->Locate("CODIGO", codigo_pedido)) return {};
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select SUM(Cantidad) as TotCantidad, SUM(Cantidad_Rec) as TotRece",
                     "Into Memory DbTabla From Repuestos", "Where Pedido = :NumPed and Cod_Pedido = :CodPed"});
  q.Param("NumPed").SetAsInteger(Entero(ped.Campo("NUM_PEDIDO")));
  q.Param("CodPed").SetAsInteger(codigo_pedido);
  q.Abrir();
  // An order without lines keeps its state.
  if (q.Campo("TotCantidad").IsNull()) return Texto(ped.Campo("ESTADO"));
  // Only the order's totals are compared: lines of 10 and 5 with 8 and 5 received give 15 against
  // 13, so "P".
  const TCurrency pedido = LeerMonedaCero(q.Campo("TotCantidad"));
  const TCurrency recibido = LeerMonedaCero(q.Campo("TotRece"));
  const QString estado = pedido == recibido ? "C" : "P";
  // The row is edited only when the state changes, so an unchanged order is not written again.
  if (Texto(ped.Campo("ESTADO")) != estado) {
    ped->Edit();
    ped.Campo("ESTADO").SetAsString(calc::Ansi(estado));
    ped->Post();
  }
  return estado;
}

TCurrency RestoLinea(const engine::TDataSet& linea) {
  return LeerMonedaCero(linea.FieldByName("CANTIDAD")) - LeerMonedaCero(linea.FieldByName("CANTIDAD_REC"));
}

}  // namespace purchasing
