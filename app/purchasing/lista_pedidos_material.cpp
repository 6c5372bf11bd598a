/*
 * Flattens material orders into one local row per material line, repeating the order's date,
 * vehicle and state on each, and later regroups those rows into orders. The grouping works on
 * neighbouring rows, so it depends on the staging loop writing all lines of an order together and
 * on the reader keeping that sequence. Receptions are not staged: the reader fetches them from the
 * main database through the material code kept in each row.
 */
#include "app/purchasing/lista_pedidos_material.h"

#include "app/calc/calc_datos.h"

namespace purchasing {

int PrepararListaPed(const calc::CalcContext& ctx, const QString& estado, bool solo, int pedido,
                     const QString& indice) {
  calc::TConsulta vaciar(ctx, calc::TBase::Local, {"Delete from ListaPed"});
  vaciar.Ejecutar();
  std::string condicion;
  const auto parte = [&](const std::string& texto) { condicion += (condicion.empty() ? "Where " : " and ") + texto; };
  // `solo` without a positive `pedido` adds no condition, so the order is not narrowed.
  if (solo && pedido > 0) parte("Codigo = " + std::to_string(pedido));
  if (estado == "P" || estado == "C") {
    parte("Estado = '" + estado.toStdString() + "'");
  } else if (estado.isEmpty()) {
    // The brackets matter because "and" binds tighter than "or": with `solo` and order 7, dropping
    // them would let through every closed order. A value such as "T" adds no state condition at
    // all.
    parte("(Estado = 'P' or Estado = 'C')");
  }
  // Codigo comes last to settle the sequence of orders that share a vehicle or company.
  const std::string orden = indice == "Orden_Matricula" ? "Order By S_Matricula, Codigo"
                            : indice == "Orden_Empresa" ? "Order By S_Empresa, Codigo"
                                                        : "Order By Codigo";
  calc::TConsulta ped(ctx, calc::TBase::Principal, {"Select * Into Memory DbPedidos from Pedidos", condicion, orden});
  engine::TEngineQuery& p = ped.Abrir();
  calc::TTabla lista(ctx, calc::TBase::Local, "ListaPed");
  int filas = 0;
  for (p.First(); !p.Eof(); p.Next()) {
    // An order without materials writes no row, so it is absent from the report and from the
    // returned count.
    calc::TConsulta mat(ctx, calc::TBase::Principal,
                        {"Select * Into Memory DbMat from Materiales", "Where Num_Pedido = :p", "Order By Codigo"});
    mat.Param("p").SetAsInteger(calc::Entero(p.FieldByName("CODIGO")));
    engine::TEngineQuery& m = mat.Abrir();
    for (m.First(); !m.Eof(); m.Next()) {
      lista->Append();
      lista.Campo("NUM_PEDIDO").SetAsInteger(calc::Entero(m.FieldByName("NUM_PEDIDO")));
      lista.Campo("FECHA").Assign(p.FieldByName("FECHA"));
      lista.Campo("MATRICULA").Assign(p.FieldByName("S_MATRICULA"));
      lista.Campo("ESTADO").Assign(p.FieldByName("ESTADO"));
      lista.Campo("COD_MAT").SetAsInteger(calc::Entero(m.FieldByName("CODIGO")));
      lista.Campo("REFERENCIA").Assign(m.FieldByName("REFERENCIA"));
      lista.Campo("MATERIAL").Assign(m.FieldByName("MATERIAL"));
      lista.Campo("CANT_PEDIDA").Assign(m.FieldByName("CANTIDAD"));
      lista.Campo("CANT_RECIBIDA").Assign(m.FieldByName("CANTIDAD_R"));
      lista.Campo("FE_RECIBIDO").Assign(m.FieldByName("RECIBIDO"));
      lista.Campo("NOTAS_MAT").Assign(m.FieldByName("NOTAS"));
      lista->Post();
      ++filas;
    }
  }
  return filas;
}

std::vector<TPedidoMaterialListado> LeerListaPed(const calc::CalcContext& ctx) {
  std::vector<TPedidoMaterialListado> pedidos;
  // The staging sets no CODIGO in ListaPed; this sort relies on that field rising with each
  // appended row to give back the staged sequence.
  calc::TConsulta q(ctx, calc::TBase::Local, {"Select * Into Memory DbLisPed from ListaPed", "Order By Codigo"});
  engine::TEngineQuery& r = q.Abrir();
  for (r.First(); !r.Eof(); r.Next()) {
    const int numero = calc::Entero(r.FieldByName("NUM_PEDIDO"));
    // A new order starts when the number changes from the previous row: rows numbered 5, 5, 8 give
    // two orders, with two lines and one.
    if (pedidos.empty() || pedidos.back().numero != numero) {
      pedidos.push_back({numero, calc::Fecha(r.FieldByName("FECHA")), calc::Texto(r.FieldByName("MATRICULA")),
                         calc::Texto(r.FieldByName("ESTADO")), {}});
    }
    TLineaMaterialListada l;
    l.referencia = calc::Texto(r.FieldByName("REFERENCIA"));
    l.material = calc::Texto(r.FieldByName("MATERIAL"));
    l.notas = calc::Texto(r.FieldByName("NOTAS_MAT"));
    l.pedida = warehouse::LeerMonedaCero(r.FieldByName("CANT_PEDIDA"));
    l.recibida = warehouse::LeerMonedaCero(r.FieldByName("CANT_RECIBIDA"));
    // Read at printing time, so receptions entered after the staging appear here while the
    // received quantity of the line is still the staged one.
    calc::TConsulta rec(ctx, calc::TBase::Principal,
                        {"Select Fecha, Cantidad Into Memory DbRec from Recepcion", "Where Cod_Mat = :m",
                         "Order By Fecha"});
    rec.Param("m").SetAsInteger(calc::Entero(r.FieldByName("COD_MAT")));
    engine::TEngineQuery& c = rec.Abrir();
    for (c.First(); !c.Eof(); c.Next()) {
      l.recepciones.push_back({calc::Fecha(c.FieldByName("Fecha")), warehouse::LeerMonedaCero(c.FieldByName("Cantidad"))});
    }
    pedidos.back().lineas.push_back(std::move(l));
  }
  return pedidos;
}

}  // namespace purchasing
