/*
 * Copies orders with their children from the main database into three local list tables, then
 * builds the printable structures from those copies. Both staging routines empty the lists before
 * writing, post the order row and pass its number and key to one shared child copier. Live and
 * history orders can share the code because table names and the key field arrive as data. The
 * reader needs an earlier staging call and finds children by order number, the only link it uses
 * between the lists.
 */
#include "app/purchasing/lista_pedidos.h"

#include "app/calc/calc_datos.h"
#include "app/calc/tipos_importe.h"
#include "app/warehouse/lista_informe.h"
#include "common/mensajes.h"

namespace purchasing {
namespace {

using calc::Entero;
using calc::Texto;
using warehouse::LeerMonedaCero;

// The table name is joined into the text because SQL parameters carry values, not identifiers;
// VaciarListas passes only its own literals.
void Vaciar(const calc::CalcContext& ctx, const char* tabla) {
  calc::TConsulta q(ctx, calc::TBase::Local, {std::string("Delete from ") + tabla});
  q.Ejecutar();
}

// A child row must agree on both the order number and the order's key. The number sits in Pedido
// in the line tables but in Num_Pedido in the reception tables, hence the two different
// conditions.
void CopiarHijos(const calc::CalcContext& ctx, const TTablasPedidos& t, int num_pedido, int clave, bool recepciones) {
  {
    calc::TConsulta q(ctx, calc::TBase::Principal,
                      {"Select * Into Memory DbRepPed from " + t.lineas, "Where Pedido = :n and Cod_Pedido = :c"});
    q.Param("n").SetAsInteger(num_pedido);
    q.Param("c").SetAsInteger(clave);
    warehouse::CopiarALista(ctx, q, "ListaRepuPed");
  }
  if (!recepciones) return;
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory DbReceRep from " + t.recepciones, "Where Num_Pedido = :n and Cod_Pedido = :c"});
  q.Param("n").SetAsInteger(num_pedido);
  q.Param("c").SetAsInteger(clave);
  warehouse::CopiarALista(ctx, q, "ListaReceRep");
}

void VaciarListas(const calc::CalcContext& ctx) {
  for (const char* tabla : {"ListaPedidos", "ListaRepuPed", "ListaReceRep"}) Vaciar(ctx, tabla);
}

}  // namespace

const TTablasPedidos& TablasPedidos() {
  static const TTablasPedidos t{"PedidoRep", "Repuestos", "RecepRep", "CODIGO"};
  return t;
}

// Children of a history order are matched through its COD_PEDIDO, while the single-order filter in
// PrepararListaPedidos goes by Codigo; the two fields are not interchangeable.
const TTablasPedidos& TablasHistoricoPedidos() {
  static const TTablasPedidos t{"HistoPedidosRep", "HistoRepuestos", "HistoRecepRep", "COD_PEDIDO"};
  return t;
}

int PrepararListaPedidos(const calc::CalcContext& ctx, const TTablasPedidos& t, const TSeleccionPedidos& s) {
  VaciarListas(ctx);
  std::string condicion = CondicionPedidos(s.criterios, false);
  // A criteria text that is not empty must already open with Where, since the next part is then
  // joined with "and". With empty criteria, codigo 12 and estado P the result is "Where Codigo =
  // 12 and Estado = 'P'".
  const auto parte = [&](const std::string& texto) { condicion += (condicion.empty() ? "Where " : " and ") + texto; };
  if (s.codigo > 0) parte("Codigo = " + std::to_string(s.codigo));
  // Only P or C is ever joined into the text; another value leaves the state unfiltered.
  if (s.estado == "P" || s.estado == "C") parte("Estado = '" + s.estado.toStdString() + "'");
  if (s.proveedor > 0) parte("Proveedor = " + std::to_string(s.proveedor));
  calc::TConsulta ped(ctx, calc::TBase::Principal, {"Select * Into Memory BdPed from " + t.pedidos, condicion});
  engine::TEngineQuery& r = ped.Abrir();
  calc::TTabla lista(ctx, calc::TBase::Local, "ListaPedidos");
  int pedidos = 0;
  for (r.First(); !r.Eof(); r.Next()) {
    lista->Append();
    calc::CopiarCamposIguales(r, lista.t(), {"CODIGO"});
    lista->Post();
    CopiarHijos(ctx, t, Entero(r.FieldByName("NUM_PEDIDO")), Entero(r.FieldByName(t.clave)), true);
    ++pedidos;
  }
  return pedidos;
}

bool PrepararListaPedidoProveedor(const calc::CalcContext& ctx, int codigo) {
  calc::TConsulta ped(ctx, calc::TBase::Principal, {"Select * Into Memory BdPed from PedidoRep", "Where Codigo = :c"});
  ped.Param("c").SetAsInteger(codigo);
  ped.Abrir();
  // Tested before the lists are emptied, so a refusal leaves the previous staging in place. A code
  // that finds no order gets the same message as a closed one.
  if (ped.q().IsEmpty() || Texto(ped.Campo("ESTADO")) != "P") {
    common::MostrarMensaje("Atención", "Un Pedido cerrado no se puede enviar al proveedor", common::TipoMensaje::Atencion);
    return false;
  }
  VaciarListas(ctx);
  calc::TTabla lista(ctx, calc::TBase::Local, "ListaPedidos");
  lista->Append();
  calc::CopiarCamposIguales(ped.q(), lista.t(), {"CODIGO"});
  lista->Post();
  // `codigo` serves as the child key because the live tables' key field is CODIGO. Receptions are
  // skipped, and the clearing above keeps those of an earlier staging off the sheet.
  CopiarHijos(ctx, TablasPedidos(), Entero(ped.Campo("NUM_PEDIDO")), codigo, false);
  return true;
}

std::vector<TPedidoListado> LeerListaPedidos(const calc::CalcContext& ctx) {
  std::vector<TPedidoListado> pedidos;
  calc::TConsulta ped(ctx, calc::TBase::Local,
                      {"Select * Into Memory BdLisPed from ListaPedidos", "Order By Num_Pedido"});
  engine::TEngineQuery& r = ped.Abrir();
  for (r.First(); !r.Eof(); r.Next()) {
    TPedidoListado p;
    p.num_pedido = Entero(r.FieldByName("NUM_PEDIDO"));
    p.fecha = calc::Fecha(r.FieldByName("FECHA_PEDIDO"));
    p.estado = Texto(r.FieldByName("ESTADO"));
    p.referencia = Texto(r.FieldByName("REFERENCIA"));
    p.denominacion = Texto(r.FieldByName("DENOMINACION"));
    p.operario = Texto(r.FieldByName("S_OPERARIO"));
    p.proveedor = Texto(r.FieldByName("S_PROVEEDOR"));
    p.notas = Texto(r.FieldByName("OBSERVACIONES"));
    calc::TConsulta lin(ctx, calc::TBase::Local,
                        {"Select * Into Memory BdLisRep from ListaRepuPed", "Where Pedido = :n", "Order By Articulo"});
    lin.Param("n").SetAsInteger(p.num_pedido);
    engine::TEngineQuery& l = lin.Abrir();
    for (l.First(); !l.Eof(); l.Next()) {
      TLineaListada x;
      x.familia = Texto(l.FieldByName("S_FAMILIA"));
      x.articulo = Texto(l.FieldByName("ARTICULO"));
      x.referencia = Texto(l.FieldByName("REFERENCIA"));
      x.tipo = Texto(l.FieldByName("TIPO"));
      x.medida = Texto(l.FieldByName("MEDIDA"));
      x.notas = Texto(l.FieldByName("OBSERVACIONES"));
      x.cantidad = LeerMonedaCero(l.FieldByName("CANTIDAD"));
      x.precio = LeerMonedaCero(l.FieldByName("PRECIO"));
      x.cantidad_rec = LeerMonedaCero(l.FieldByName("CANTIDAD_REC"));
      // Rates are looked up from the line's codes at reading time, whereas the amounts below come
      // as staged and are not recalculated from them.
      x.tasa_descuento = calc::PorcentajeDescuento(ctx, Entero(l.FieldByName("TIPO_DESCUENTO")));
      x.tasa_impuesto = calc::PorcentajeImpuesto(ctx, Entero(l.FieldByName("TIPO_IMPUESTO")));
      // Filled by position: the five reads must keep the member order of TLineMoney.
      x.importes = {LeerMonedaCero(l.FieldByName("IMPORTE")), LeerMonedaCero(l.FieldByName("DESCUENTO")),
                    LeerMonedaCero(l.FieldByName("BASE_IMPONIBLE")), LeerMonedaCero(l.FieldByName("IMPUESTOS")),
                    LeerMonedaCero(l.FieldByName("TOTAL"))};
      // Adds up the staged amounts line by line: Totals of 121 and 60.50 give the order 181.50.
      p.totales.Importe += x.importes.Importe;
      p.totales.Descuento += x.importes.Descuento;
      p.totales.BaseImponible += x.importes.BaseImponible;
      p.totales.Impuestos += x.importes.Impuestos;
      p.totales.Total += x.importes.Total;
      p.lineas.push_back(x);
    }
    calc::TConsulta rec(ctx, calc::TBase::Local,
                        {"Select * Into Memory BdLisRec from ListaReceRep", "Where Num_Pedido = :n", "Order By Fecha"});
    rec.Param("n").SetAsInteger(p.num_pedido);
    engine::TEngineQuery& c = rec.Abrir();
    for (c.First(); !c.Eof(); c.Next()) {
      p.recepciones.push_back({LeerMonedaCero(c.FieldByName("CANTIDAD_REC")), calc::Fecha(c.FieldByName("FECHA")),
                               Texto(c.FieldByName("ARTICULO")), Texto(c.FieldByName("ALBARAN")),
                               Texto(c.FieldByName("OBSERVACIONES"))});
    }
    pedidos.push_back(std::move(p));
  }
  return pedidos;
}

}  // namespace purchasing
