// Record displays: on each move of a record page's table, the child lines
// of the current record with their totals, and the route sheet's expenses,
// itineraries and fuel; the purchase orders' lines and total.
#include <vector>

#include "app/lists/filtros_combustible.h"
#include "app/lists/filtros_listas.h"
#include "app/lists/lineas_registro.h"
#include "app/lists/servicios_apoyo.h"
#include "app/lists/servicios_listas.h"
#include "app/lists/texto_filtro.h"
#include "app/shell/estado_programa.h"
#include "app/shell/modulos_datos.h"

namespace app::lists {

using namespace apoyo;

namespace {

// The route-fuel column for the active fuel page: from that page on, the
// first page whose fuel is recorded in its own column (order = page); 0
// when none.
int ColumnaCombusRuta(const calc::FuelPageSet& set, int activa) {
  // An index below 0 or from 3 on belongs to no fuel page of the set, so it gives 0 before it
  // could be used as an array position.
  if (activa < 0 || activa > 2) return 0;
  // A page counts only when its own order matches its position. With orders 2, 2, 3 and page 0
  // active, page 0 fails (2 is not 1) and page 1 matches (2 is 2), so the result is column 2.
  // Pages before the active one are not looked at.
  for (int i = activa; i < 3; ++i)
    if (set.paginas[static_cast<std::size_t>(i)].OrdenCombus == i + 1) return i + 1;
  return 0;
}

}  // namespace

// Shared by the record pages of vehicles and equipment, live and archived. `l` names the tables,
// columns and labels, `registro` is the current record and `clave` the vehicle or equipment that
// owns it. Both may be 0 when there is no row.
void TServiciosListas::MostrarLineas(TPageState* pagina, const TLineasRegistro& l, int registro, int clave,
                                     const QDate& desde, const QDate& hasta) {
  const QString columnaRegistro = Q(l.ColumnaRegistro), columnaClave = Q(l.ColumnaClave);
  // SoloRegistro is tested first, so ClaveDelante matters only when both keys are used. It then
  // just decides which of the two columns comes first in the filter.
  const QString filtro = l.SoloRegistro   ? FiltroMaestro(columnaRegistro, registro)
                         : l.ClaveDelante ? FiltroMaestro(columnaClave, clave, columnaRegistro, registro)
                                          : FiltroMaestro(columnaRegistro, registro, columnaClave, clave);
  // The details' filters go together: one exchange with a server.
  std::vector<TFiltroTabla> detalles;
  for (const char* detalle : l.Detalles) {
    engine::TEngineTable& tabla = Tabla(detalle);
    // Closed detail tables are left out of the batch, so a page may open only some of them.
    if (tabla.Active()) detalles.push_back({&tabla, filtro});
  }
  // The filters go on before the page is checked, so the detail tables follow the record even when
  // there is no page to write totals on.
  AplicarFiltros(detalles);
  if (pagina == nullptr) return;
  TClavesLineas k;
  // The totals receive both keys and the dates even when the line filter uses the record alone.
  k.Clave1 = registro;
  k.Clave2 = clave;
  k.Columna1 = columnaRegistro;
  k.Columna2 = columnaClave;
  k.Desde = desde;
  k.Hasta = hasta;
  // The same key block serves the three totals, and only the table and the date columns change
  // between calls. Labour and materials are dated by Fecha.
  k.ColumnaDesde = k.ColumnaHasta = Q("Fecha");
  k.Tabla = Q(l.ManoObra);
  totales_.TotalesManoObra(pagina, l.Etiquetas->ManoObra, k);
  k.Tabla = Q(l.Materiales);
  totales_.TotalesImportes(pagina, l.Etiquetas->Materiales, k);
  k.Tabla = Q(l.Externos);
  // External work is dated by Fecha_Ini, so this change has to come after the first two totals and
  // before the third.
  k.ColumnaDesde = k.ColumnaHasta = Q("Fecha_Ini");
  totales_.TotalesTrabajoExterno(pagina, l.Etiquetas->Externos, k);
}

void TServiciosListas::MostrarDatosMantto() {
  TPageState* pagina = Paginas.Pagina(15);
  // Screens 15 and 59 both refresh the state of page 15, and take its criteria too.
  if ((estado_.PantallaActual != 15 && estado_.PantallaActual != 59) || pagina == nullptr) return;
  const TCriteriosPagina& c = criterios_[15];
  engine::TEngineTable& matriculas = Tabla("Matriculas");
  engine::TEngineTable& mantto = Tabla("Mantenimiento");
  MostrarLineas(pagina, LineasMantenimiento(), Codigo(mantto), Codigo(matriculas), c.Desde, c.Hasta);
  // The sixth value is true as soon as a workshop or either date is set; one date alone is enough.
  Acciones(pagina, {Registros(matriculas), Registros(mantto), Filas("HistoMantto"), Texto(mantto, "ANVERSO"),
                    Texto(mantto, "REVERSO"), c.Taller > 0 || c.Desde.isValid() || c.Hasta.isValid(), {}});
}

void TServiciosListas::MostrarDatosAveria() {
  TPageState* pagina = Paginas.Pagina(16);
  if (estado_.PantallaActual != 16 || pagina == nullptr) return;
  const TCriteriosPagina& c = criterios_[16];
  engine::TEngineTable& matriculas = Tabla("Matriculas");
  engine::TEngineTable& averias = Tabla("Averias");
  MostrarLineas(pagina, LineasAverias(), Codigo(averias), Codigo(matriculas), c.Desde, c.Hasta);
  // Estado counts as a criterion from 0 on, since 0 is a state and a negative value means none.
  // Taller and Grupo count only above 0.
  Acciones(pagina, {Registros(matriculas), Registros(averias), Filas("HistoAverias"), Texto(averias, "ANVERSO"),
                    Texto(averias, "REVERSO"),
                    c.Estado >= 0 || c.Taller > 0 || c.Grupo > 0 || c.Desde.isValid() || c.Hasta.isValid(), {}});
}

void TServiciosListas::MostrarDatosAccidente() {
  // The accident scroll refreshes the accidents window whenever it is open.
  TPageState* pagina = Paginas.Pagina(28);
  if (pagina == nullptr) return;
  const TCriteriosPagina& c = criterios_[28];
  engine::TEngineTable& matriculas = Tabla("Matriculas");
  engine::TEngineTable& accidentes = Tabla("Accidentes");
  MostrarLineas(pagina, LineasAccidentes(), Codigo(accidentes), Codigo(matriculas), c.Desde, c.Hasta);
  // Unlike maintenance and breakdowns, the filter mark is always false here, even when the page
  // has dates that limit the totals.
  Acciones(pagina, {Registros(matriculas), Registros(accidentes), Filas("HistoAccidentes"),
                    Texto(accidentes, "ANVERSO"), Texto(accidentes, "REVERSO"), false, {}});
}

void TServiciosListas::MostrarDatosAveriasEqui() {
  TPageState* pagina = Paginas.Pagina(57);
  // Equipment pages are checked against PantallaEquiActual, not the PantallaActual used by the
  // vehicle pages.
  if (estado_.PantallaEquiActual != 57 || pagina == nullptr) return;
  const TCriteriosPagina& c = criterios_[57];
  engine::TEngineTable& equipos = Tabla("Equipos1");
  engine::TEngineTable& averias = Tabla("AveriasEqui");
  const int equipo = Codigo(equipos);
  pagina->PonerTexto(Q("PnlRegAver"), Numero(Registros(averias)));
  MostrarLineas(pagina, LineasAveriasEqui(), Codigo(averias), equipo, c.Desde, c.Hasta);
  // This total covers the equipment's breakdowns under the page's criteria, not just the current
  // breakdown, whose own totals MostrarLineas has written. With no equipment in the list the label
  // is emptied.
  pagina->PonerTexto(Q("LblImporteTotal"),
                     Registros(equipos) == 0
                         ? QString()
                         : Q("Total Averías: ") +
                               sumas_.TotalAverias(estado_.PantallaEquiActual, equipo, c.Taller, c.Grupo, c.Desde,
                                                   c.Hasta, c.Estado, Q("AveriasEqui"), Q("Total_Rep")) +
                               Q(" "));
  ActivarAccionesDocEscaneado(pagina, Texto(averias, "ANVERSO"), Texto(averias, "REVERSO"));
}

// Points the live or the archived route fuel table at one route and fuel column. The vehicle takes
// part only in the archived filter; live callers pass 0 for it.
void TServiciosListas::CombusRuta(bool historia, int ruta, int vehiculo, int columna, const QDate& desde,
                                  const QDate& hasta) {
  engine::TEngineTable& tabla = Tabla(historia ? "HistoCombusRuta" : "CombusRuta");
  // Each fuel column has its own index, so column 2 sorts by Orden_Fecha2. Any other column, such
  // as the 0 passed when no page is active, leaves the current order as it was.
  if (columna >= 1 && columna <= 3) tabla.SetIndexName("Orden_Fecha" + std::to_string(columna));
  AplicarFiltro(tabla, historia ? FiltroHistoCombusRuta(ruta, vehiculo, columna, desde, hasta)
                                : FiltroCombusRuta(ruta, columna, desde, hasta));
}

void TServiciosListas::MostrarDatosRuta() {
  TPageState* pagina = Paginas.Pagina(23);
  if (pagina == nullptr) return;
  engine::TEngineTable& rutas = Tabla("HojasRuta");
  const int vehiculo = Codigo(Tabla("Matriculas"));
  const int ruta = Codigo(rutas);
  std::vector<TFiltroTabla> detalles;
  for (const char* detalle : {"GastosRuta", "ItinerariosRuta"}) {
    engine::TEngineTable& tabla = Tabla(detalle);
    // Expenses and itineraries are tied to both the route and the vehicle, and are collected so
    // that they are filtered together.
    if (tabla.Active()) detalles.push_back({&tabla, FiltroMaestro(Q("Cod_Ruta"), ruta, Q("Matricula"), vehiculo)});
  }
  AplicarFiltros(detalles);
  // This call lays out the fuel pages of the vehicle and works on PestanasCombusRuta, which
  // ColumnaCombusRuta reads below, so it has to come first.
  const calc::TPaginas paginas = PaginasCombus(Contexto(), pagina, Q("PcCombusRuta"), PestanasCombusRuta, vehiculo);
  const TCriteriosPagina& c = criterios_[23];
  if (paginas.activa < 0) {
    // With no fuel page active, the table is filtered for route 0 instead of keeping the fuel of
    // the route shown before.
    CombusRuta(false, 0, 0, 0, {}, {});
  } else if (const int columna = ColumnaCombusRuta(PestanasCombusRuta, paginas.activa); columna > 0) {
    // Fuel has its own pair of dates, Desde2 and Hasta2. When the column is 0, as on a page from
    // index 3 on, this is not reached and the fuel table keeps its filter.
    CombusRuta(false, ruta, 0, columna, c.Desde2, c.Hasta2);
  }
  pagina->PonerTexto(Q("PnlNumRegRutas"), Numero(Registros(rutas)));
}

// Filters the fuel again for the given dates without laying out the pages. It trusts the page
// already active and takes its position plus one as the column, so page 1 gives column 2.
void TServiciosListas::RefrescarCombusRuta(int ruta, const QDate& desde, const QDate& hasta) {
  TPageState* pagina = Paginas.Pagina(23);
  if (pagina == nullptr) return;
  const int activa = pagina->PaginaActiva(Q("PcCombusRuta"));
  if (activa < 0)
    CombusRuta(false, 0, 0, 3, {}, {});
  else if (activa <= 2)
    CombusRuta(false, ruta, 0, activa + 1, desde, hasta);
}

void TServiciosListas::MostrarDatosHistoRuta() {
  TPageState* pagina = Paginas.Pagina(50);
  if (pagina == nullptr) return;
  engine::TEngineTable& rutas = Tabla("HistoRutas");
  // Archived rows carry the original codes in COD_MATRI and COD_RUTA, so these are read instead of
  // CODIGO.
  const int vehiculo = Entero(Tabla("HistoMatriculas"), "COD_MATRI");
  const int ruta = Entero(rutas, "COD_RUTA");
  std::vector<TFiltroTabla> detalles;
  for (const char* detalle : {"HistoGastosRuta", "HistoItinerariosRuta"}) {
    engine::TEngineTable& tabla = Tabla(detalle);
    if (tabla.Active()) detalles.push_back({&tabla, FiltroMaestro(Q("Cod_Ruta"), ruta, Q("Matricula"), vehiculo)});
  }
  AplicarFiltros(detalles);
  const QString control = Q("PcHistoCombusRuta");
  // The fuel page the window remembers is made active again.
  const int recordada = pagina->Valor(Q("PaginaCombus"));
  // This must come before DisponerPaginas, which settles the active page. A remembered value
  // outside 0 to 2 is ignored.
  if (recordada >= 0 && recordada <= 2) pagina->PonerPaginaActiva(control, recordada);
  const calc::TPaginas paginas = DisponerPaginas(pagina, control, [&](calc::TPaginas& p) {
    // The layout works on PestanasHistoRutas, the set ColumnaCombusRuta searches below.
    calc::PestanasPorPosicion(calc::CombustiblesHistoVehiculo(Contexto(), vehiculo, 0), PestanasHistoRutas, p, false);
  });
  const TCriteriosPagina& c = criterios_[50];
  if (paginas.activa < 0) {
    CombusRuta(true, 0, 0, 0, {}, {});
  } else if (const int columna = ColumnaCombusRuta(PestanasHistoRutas, paginas.activa); columna > 0) {
    // Unlike the live sheet, the archived fuel is also filtered by vehicle.
    CombusRuta(true, ruta, vehiculo, columna, c.Desde2, c.Hasta2);
  }
  pagina->PonerTexto(Q("PnlNumReg"), Numero(Registros(rutas)));
}

void TServiciosListas::RefrescarHistoCombusRuta(int ruta, const QDate& desde, const QDate& hasta) {
  TPageState* pagina = Paginas.Pagina(50);
  if (pagina == nullptr) return;
  const int activa = pagina->PaginaActiva(Q("PcHistoCombusRuta"));
  if (activa < 0)
    CombusRuta(true, 0, 0, 0, {}, {});
  else if (activa <= 2)
    CombusRuta(true, ruta, Entero(Tabla("HistoRutas"), "MATRICULA"), activa + 1, desde, hasta);
}

// Serves live and archived orders. `codigoPedido` is the name of the order table's key column,
// which differs between the two, and `codigo` is the page to write on.
void TServiciosListas::MostrarPedido(const char* pedidos, const char* lineas, const char* codigoPedido,
                                     std::uint8_t codigo) {
  TPageState* pagina = Paginas.Pagina(codigo);
  if (pagina == nullptr) return;
  engine::TEngineTable& orden = Tabla(pedidos);
  engine::TEngineTable& tablaLineas = Tabla(lineas);
  const int numero = Entero(orden, "NUM_PEDIDO");
  if (tablaLineas.Active()) {
    // Lines are matched by order number and order code together; without a current order both are
    // 0.
    AplicarFiltro(tablaLineas, FiltroMaestro(Q("Pedido"), numero, Q("Cod_Pedido"), Entero(orden, codigoPedido)));
    // Moving to the last line comes after the filter, so it lands on a line of this order.
    tablaLineas.Last();
  }
  ActivarAccionesPedidos(pagina, Registros(tablaLineas), Registros(orden));
  pagina->PonerTexto(Q("PnlNumRegPedidos"), Numero(Registros(orden)));
  pagina->PonerTexto(Q("PnlNumRegLineas"), Numero(Registros(tablaLineas)));
  // The total is looked up by line table and order number only, without the order code.
  pagina->PonerTexto(Q("LblTotalPedido"), sumas_.TextoTotalPedido(Q(lineas), numero));
}

void TServiciosListas::MostrarTotalPedido() { MostrarPedido("PedidoRep", "Repuestos", "CODIGO", 26); }

void TServiciosListas::MostrarTotalPedidoHisto() {
  MostrarPedido("HistoPedidosRep", "HistoRepuestos", "COD_PEDIDO", 97);
}

}  // namespace app::lists
