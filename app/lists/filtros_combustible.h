// The filter texts of the fuel logs (vehicle, equipment, route and their
// histories), of the fuel tanks' deliveries and issues, of the parts
// warehouse and purchasing, and of the protective equipment handed to
// personnel. Same rules as filtros_listas.h.
//
// A fuel record holds up to three fuel lines side by side (fields ending in
// 1, 2 and 3); a fuel list shows one line position at a time and filters on
// the fields of that position only.
#pragma once

#include <QDate>
#include <QString>

namespace app::lists {

// The criteria of one fuel line position.
struct TCriteriosCombus {
  int Combustible = 0;
  int Deposito = 0;
  int Surtidor = 0;
  int FormaPago = 0;
  int RepostadoPor = 0;
  QDate Desde;
  QDate Hasta;
};

// Vehicle ("Matricula = ") then, for positions 1 to 3, the order of the
// position and its criteria; any other position: the vehicle only.
QString FiltroCombustible(int vehiculo, int posicion, const TCriteriosCombus& c);
// The same on the equipment fuel log ("Cod_Equipo = ").
QString FiltroCombusEqui(int equipo, int posicion, const TCriteriosCombus& c);
// The fuel history: vehicle; when a tank is set, the alternative of both
// tanks on the tank line (0, 1 or 2); then position 0 or 1 on line 1
// ("Orden_Combus1 = " + the position), 2 or 3 on its line, with payment
// method and dates.
QString FiltroHistoCombus(int vehiculo, int deposito1, int deposito2, int lineaDeposito, int posicion,
                          int formaPago, const QDate& desde, const QDate& hasta);
// Route fuel of a route (0 counts): position 0 or 1 on line 1, 2 or 3 on
// theirs, with the dates.
QString FiltroCombusRuta(int ruta, int posicion, const QDate& desde, const QDate& hasta);
QString FiltroHistoCombusRuta(int ruta, int vehiculo, int posicion, const QDate& desde, const QDate& hasta);
// " Where Cod_Ruta = r [and CombustibleN = c]" for the page 0..2 shown.
QString WhereCombusRutaPagina(int ruta, int pagina, int combustible1, int combustible2, int combustible3);
// Tank issues and their history.
QString FiltroSalidaCombus(int deposito, int tipoVehi, int vehiculo, int tipoEqui, int equipo, const QDate& desde,
                           const QDate& hasta);
// Tank deliveries: never empty, it always ends in "F_Cantidad = True" (stock
// counted in litres) or "F_Moneda = True".
QString FiltroEntradaCombus(int deposito, int proveedor, const QDate& desde, const QDate& hasta, bool porCantidad);

// ---- Warehouse and purchasing
QString FiltroEntradaRep(int familia, int articulo, int proveedor, const QDate& desde, const QDate& hasta,
                         const QString& albaran);
QString FiltroSalidasRep(int vehiculo, int equipo, int grupo, int articulo, int proveedor, const QDate& desde,
                         const QDate& hasta);
// conStock / revisado: exactly "SI" or "NO"; any other text adds nothing.
QString FiltroStockRepu(int grupo, int codigo, int proveedor, const QDate& desde, const QDate& hasta,
                        const QString& conStock, const QString& revisado);
// State 0 "Pendiente", 1 "Abonado", else nothing.
QString FiltroDevolucionesRep(const QString& albaran, int estado, int grupo, int articulo, int proveedor,
                              const QDate& devDesde, const QDate& devHasta, const QDate& abonoDesde,
                              const QDate& abonoHasta);
struct TCriteriosOtrasDevoluciones {
  QString Albaran, Estado, Articulo, Referencia, Proveedor;
  QDate DevDesde, DevHasta, AbonoDesde, AbonoHasta;
};
// The state only when it is "Pendiente" or "Abonado".
QString FiltroOtrasDevolucionesRep(const TCriteriosOtrasDevoluciones& c);
// State 0 "C", 1 "P", 2 both.
QString FiltroPedidosRep(int pedidoDesde, int pedidoHasta, int estado, int proveedor, const QDate& desde,
                         const QDate& hasta);
QString FiltroFacturas(int proveedor, int taller, const QDate& desde, const QDate& hasta, const QString& imputada,
                       const QString& tipoImputacion);
// Always both parts.
QString FiltroRecepcionLinea(int numPedido, int codArticulo);
QString FiltroNumPedido(int numPedido);

// ---- Protective equipment
// Also the history's.
QString FiltroEpi(int persona, int equipo, const QDate& entregaDesde, const QDate& entregaHasta,
                  const QDate& caducaDesde, const QDate& caducaHasta);
QString FiltroCaducaEpi(int persona, int equipo, const QDate& desde, const QDate& hasta);

}  // namespace app::lists
