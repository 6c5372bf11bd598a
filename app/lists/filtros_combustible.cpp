/*
 * Turns the criteria chosen on the fuel, warehouse, purchasing and protective equipment lists into
 * filter texts. Each function feeds its criteria to a TTextoFiltro, which joins the conditions
 * with "and" and hands back the text through Resultado; criteria left unset add nothing. The fuel
 * functions share two helpers that pick the numbered fields of one line position, one for the
 * current logs and one for the histories and routes. Alternatives joined with "or" are put in
 * parentheses here, before they are added.
 */
#include "app/lists/filtros_combustible.h"

#include "app/lists/texto_filtro.h"
#include "app/lists/texto_q.h"

namespace app::lists {

namespace {

using F = TTextoFiltro;

// Builds the name of a numbered field: N("Fecha", 2) gives "Fecha2".
QString N(const char* campo, int linea) { return Q(campo) + QString::number(linea); }

// The conditions of one fuel line position (1..3).
void LineaCombus(F& t, int linea, const TCriteriosCombus& c) {
  // The order condition is written whatever the criteria hold, so a position with no criteria
  // still narrows the list. Position 2 with fuel 3 gives "Orden_Combus2 = 2 and Combustible2 = 3".
  t.Condicion(N("Orden_Combus", linea) + QStringLiteral(" = ") + QString::number(linea))
      .Clave(N("Combustible", linea) + Q(" = "), c.Combustible)
      .Clave(N("Deposito", linea) + Q(" = "), c.Deposito)
      .Clave(N("Surtidor", linea) + Q(" = "), c.Surtidor)
      .Clave(N("Forma_Pago", linea) + Q(" = "), c.FormaPago)
      .Clave(N("Repostado_Por", linea) + Q(" = "), c.RepostadoPor)
      .Entre(N("Fecha", linea), c.Desde, c.Hasta);
}

// Common body of FiltroCombustible and FiltroCombusEqui, which differ only in the key prefix. The
// range test also keeps N from naming fields beyond the three lines.
QString FiltroLineas(const QString& prefijo, int clave, int posicion, const TCriteriosCombus& c) {
  F t;
  t.Clave(prefijo, clave);
  if (posicion >= 1 && posicion <= 3) LineaCombus(t, posicion, c);
  return t.Resultado();
}

// A history position's conditions (0..3; 0 and 1 filter the first line's
// fields): its order, the payment form (0: any) and the dates.
void PosicionHisto(F& t, int posicion, int formaPago, const QDate& desde, const QDate& hasta) {
  // Outside 0 to 3 nothing is added, not even the dates or the payment form, and the caller's
  // other conditions stand alone.
  if (posicion < 0 || posicion > 3) return;
  // Positions 0 and 1 both read the fields ending in 1 and differ only in the order value:
  // position 0 gives "Orden_Combus1 = 0", position 1 "Orden_Combus1 = 1", position 3
  // "Orden_Combus3 = 3".
  const int linea = posicion <= 1 ? 1 : posicion;
  t.Condicion(N("Orden_Combus", linea) + Q(" = ") + QString::number(posicion))
      .Clave(N("Forma_Pago", linea) + Q(" = "), formaPago)
      .Entre(N("Fecha", linea), desde, hasta);
}

}  // namespace

QString FiltroCombustible(int vehiculo, int posicion, const TCriteriosCombus& c) {
  return FiltroLineas(Q("Matricula = "), vehiculo, posicion, c);
}

QString FiltroCombusEqui(int equipo, int posicion, const TCriteriosCombus& c) {
  return FiltroLineas(Q("Cod_Equipo = "), equipo, posicion, c);
}

QString FiltroHistoCombus(int vehiculo, int deposito1, int deposito2, int lineaDeposito, int posicion,
                          int formaPago, const QDate& desde, const QDate& hasta) {
  F t;
  t.Clave(Q("Matricula = "), vehiculo);
  if ((deposito1 > 0 || deposito2 > 0) && lineaDeposito >= 0 && lineaDeposito <= 2) {
    const QString campo = N("Deposito", lineaDeposito + 1);
    t.Condicion(QStringLiteral("(%1 = %2 or %1 = %3)").arg(campo).arg(deposito1).arg(deposito2));
  }
  PosicionHisto(t, posicion, formaPago, desde, hasta);
  return t.Resultado();
}

QString FiltroCombusRuta(int ruta, int posicion, const QDate& desde, const QDate& hasta) {
  F t;
  // The true keeps route 0 as a real key instead of dropping the condition.
  t.Clave(Q("Cod_Ruta = "), ruta, true);
  // These lists offer no payment form, so 0 is passed to leave that condition out.
  PosicionHisto(t, posicion, 0, desde, hasta);
  return t.Resultado();
}

QString FiltroHistoCombusRuta(int ruta, int vehiculo, int posicion, const QDate& desde, const QDate& hasta) {
  F t;
  // Both keys accept 0 here, so the text names route and vehicle even when they are 0.
  t.Clave(Q("Cod_Ruta = "), ruta, true).Clave(Q("Matricula = "), vehiculo, true);
  PosicionHisto(t, posicion, 0, desde, hasta);
  return t.Resultado();
}

QString WhereCombusRutaPagina(int ruta, int pagina, int combustible1, int combustible2, int combustible3) {
  // The Where form opens the text with the keyword, for appending to a statement rather than
  // setting as a table's filter.
  F t(F::TUnion::Where);
  t.Clave(Q("Cod_Ruta = "), ruta);
  const int combustibles[3] = {combustible1, combustible2, combustible3};
  // The page picks both the field and its fuel: page 1 compares Combustible2 with combustible2.
  // The range test also guards the array index.
  if (pagina >= 0 && pagina <= 2) t.Clave(N("Combustible", pagina + 1) + Q(" = "), combustibles[pagina]);
  return t.Resultado();
}

QString FiltroSalidaCombus(int deposito, int tipoVehi, int vehiculo, int tipoEqui, int equipo, const QDate& desde,
                           const QDate& hasta) {
  return F()
      .Clave(Q("Cod_Deposito = "), deposito)
      .Clave(Q("Tipo_Vehi = "), tipoVehi)
      .Clave(Q("Matricula = "), vehiculo)
      .Clave(Q("Tipo_Equi = "), tipoEqui)
      .Clave(Q("Cod_Equipo = "), equipo)
      .Entre(Q("Fecha"), desde, hasta)
      .Resultado();
}

QString FiltroEntradaCombus(int deposito, int proveedor, const QDate& desde, const QDate& hasta, bool porCantidad) {
  return F()
      .Clave(Q("Cod_Deposito = "), deposito)
      .Clave(Q("Proveedor = "), proveedor)
      .Entre(Q("Fecha"), desde, hasta)
      .Condicion(porCantidad ? Q("F_Cantidad = True") : Q("F_Moneda = True"))
      .Resultado();
}

QString FiltroEntradaRep(int familia, int articulo, int proveedor, const QDate& desde, const QDate& hasta,
                         const QString& albaran) {
  return F()
      .Clave(Q("Familia = "), familia)
      .Clave(Q("Cod_Articulo = "), articulo)
      .Clave(Q("Proveedor = "), proveedor)
      .Entre(Q("Fecha"), desde, hasta)
      .Texto(Q("Albaran = "), albaran)
      .Resultado();
}

QString FiltroSalidasRep(int vehiculo, int equipo, int grupo, int articulo, int proveedor, const QDate& desde,
                         const QDate& hasta) {
  // Vehicle and equipment are held in Matri_Vehi and Matri_Equi in this table, not in Matricula
  // and Cod_Equipo as in the fuel filters.
  return F()
      .Clave(Q("Matri_Vehi = "), vehiculo)
      .Clave(Q("Matri_Equi = "), equipo)
      .Clave(Q("Grupo_Repu = "), grupo)
      .Clave(Q("Cod_Articulo = "), articulo)
      .Clave(Q("Proveedor = "), proveedor)
      .Entre(Q("Fecha"), desde, hasta)
      .Resultado();
}

QString FiltroStockRepu(int grupo, int codigo, int proveedor, const QDate& desde, const QDate& hasta,
                        const QString& conStock, const QString& revisado) {
  F t;
  t.Clave(Q("Grupo = "), grupo)
      .Clave(Q("Codigo = "), codigo)
      .Clave(Q("Proveedor = "), proveedor)
      .Entre(Q("Fecha_Rev"), desde, hasta);
  // The texts compare exactly, capitals included, so "si" sets no condition. A negative quantity
  // matches neither "SI" nor "NO" and is listed only when stock is not asked about.
  if (conStock == Q("SI")) t.Condicion(Q("Cantidad > 0"));
  if (conStock == Q("NO")) t.Condicion(Q("Cantidad = 0"));
  if (revisado == Q("SI")) t.Condicion(Q("Revisado = True"));
  if (revisado == Q("NO")) t.Condicion(Q("Revisado = False"));
  return t.Resultado();
}

QString FiltroDevolucionesRep(const QString& albaran, int estado, int grupo, int articulo, int proveedor,
                              const QDate& devDesde, const QDate& devHasta, const QDate& abonoDesde,
                              const QDate& abonoHasta) {
  F t;
  t.Texto(Q("Albaran = "), albaran);
  // The list index becomes the word stored in Estado; any index other than 0 or 1, such as -1,
  // leaves both states in.
  if (estado == 0) t.Condicion(Q("Estado = 'Pendiente'"));
  if (estado == 1) t.Condicion(Q("Estado = 'Abonado'"));
  t.Clave(Q("Grupo = "), grupo)
      .Clave(Q("Cod_Articulo = "), articulo)
      .Clave(Q("Proveedor = "), proveedor)
      .Entre(Q("Fecha_Dev"), devDesde, devHasta)
      .Entre(Q("Fecha_Abono"), abonoDesde, abonoHasta);
  return t.Resultado();
}

QString FiltroOtrasDevolucionesRep(const TCriteriosOtrasDevoluciones& c) {
  F t;
  t.Texto(Q("Albaran = "), c.Albaran);
  // Article, reference and supplier are texts here, not codes as in FiltroDevolucionesRep, so they
  // go through Texto. The state is checked against the two known words because an "all" entry must
  // not end up as a value to compare.
  if (c.Estado == Q("Pendiente") || c.Estado == Q("Abonado")) t.Texto(Q("Estado = "), c.Estado);
  t.Texto(Q("Articulo = "), c.Articulo)
      .Texto(Q("Referencia = "), c.Referencia)
      .Texto(Q("Proveedor = "), c.Proveedor)
      .Entre(Q("Fecha_Dev"), c.DevDesde, c.DevHasta)
      .Entre(Q("Fecha_Abono"), c.AbonoDesde, c.AbonoHasta);
  return t.Resultado();
}

QString FiltroPedidosRep(int pedidoDesde, int pedidoHasta, int estado, int proveedor, const QDate& desde,
                         const QDate& hasta) {
  F t;
  // The comparison operator travels in the prefix, so two keys on one field form a range: 100 and
  // 120 give "Num_Pedido >= 100 and Num_Pedido <= 120". Each end can be left open on its own.
  t.Clave(Q("Num_Pedido >= "), pedidoDesde).Clave(Q("Num_Pedido <= "), pedidoHasta);
  if (estado == 0) t.Condicion(Q("Estado = 'C'"));
  if (estado == 1) t.Condicion(Q("Estado = 'P'"));
  // The parentheses keep the order range, supplier and dates applying to both states, since "and"
  // binds tighter than "or".
  if (estado == 2) t.Condicion(Q("(Estado = 'C' or Estado = 'P')"));
  t.Clave(Q("Proveedor = "), proveedor).Entre(Q("Fecha_Pedido"), desde, hasta);
  return t.Resultado();
}

QString FiltroFacturas(int proveedor, int taller, const QDate& desde, const QDate& hasta, const QString& imputada,
                       const QString& tipoImputacion) {
  return F()
      .Clave(Q("Proveedor = "), proveedor)
      .Clave(Q("Taller = "), taller)
      .Entre(Q("Fecha"), desde, hasta)
      .Texto(Q("S_Imputada = "), imputada)
      .Texto(Q("S_Tipo_Impu = "), tipoImputacion)
      .Resultado();
}

QString FiltroRecepcionLinea(int numPedido, int codArticulo) {
  // Written directly, without TTextoFiltro, so a 0 stays in the text as a value and the filter is
  // never empty.
  return QStringLiteral("Num_Pedido = %1 and Cod_Articulo = %2").arg(numPedido).arg(codArticulo);
}

// Order 0 gives "Num_Pedido = 0", not an empty text that would filter nothing.
QString FiltroNumPedido(int numPedido) { return QStringLiteral("Num_Pedido = %1").arg(numPedido); }

QString FiltroEpi(int persona, int equipo, const QDate& entregaDesde, const QDate& entregaHasta,
                  const QDate& caducaDesde, const QDate& caducaHasta) {
  return F()
      .Clave(Q("Personal = "), persona)
      .Clave(Q("Cod_Equipo = "), equipo)
      .Entre(Q("FechaEntrega"), entregaDesde, entregaHasta)
      .Entre(Q("FechaCaduca"), caducaDesde, caducaHasta)
      .Resultado();
}

QString FiltroCaducaEpi(int persona, int equipo, const QDate& desde, const QDate& hasta) {
  // The person is Cod_Personal and the date Caduca here, against Personal and FechaCaduca in
  // FiltroEpi, so the two texts cannot be swapped between their tables.
  return F()
      .Clave(Q("Cod_Personal = "), persona)
      .Clave(Q("Cod_Equipo = "), equipo)
      .Entre(Q("Caduca"), desde, hasta)
      .Resultado();
}

}  // namespace app::lists
