// The history pages under the history vehicle V (HistoMatriculas.COD_MATRI):
// each refilters its history table to V and the window's criteria and
// writes the window's caption line, counts, totals and actions. The master
// count of the actions is the number of history vehicles.
#include "app/lists/filtros_combustible.h"
#include "app/lists/filtros_listas.h"
#include "app/lists/imagenes_registro.h"
#include "app/lists/lineas_registro.h"
#include "app/lists/linea_vehiculo.h"
#include "app/lists/servicios_apoyo.h"
#include "app/lists/servicios_listas.h"
#include "app/lists/texto_filtro.h"
#include "app/shell/estado_programa.h"
#include "app/shell/modulos_datos.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"

namespace app::lists {

using namespace apoyo;

namespace {

// True when either end of the date range is set, so an open range counts as well: with Desde
// invalid and Hasta valid the answer is true. It is the date part of the filtered flag that the
// maintenance and accident histories hand to Acciones.
bool Fechas(const TCriteriosPagina& c) { return c.Desde.isValid() || c.Hasta.isValid(); }

}  // namespace

// Fills historias_, where RefrescarHistoMatriculas looks up PantallaActual and passes the vehicle
// number, or 0 when there is no row. The lambdas read criterios_ when they run, not when they are
// registered, so a refresh works with the criteria stored last. Assigning that map entry to itself
// inside the refresh changes nothing.
void TServiciosListas::RegistrarHistorias() {
  RegistrarHistoria(81, [this](int v) { MostrarDatosHistoMantto(v, criterios_[81]); });
  // The filter is applied here and not in MostrarDatosHistoAverias because that method is also the
  // scroll handler of HistoAverias; placed there, it would refilter the table on each row move.
  RegistrarHistoria(82, [this](int v) {
    const TCriteriosPagina& c = criterios_[82];
    AplicarFiltro(Tabla("HistoAverias"), FiltroHistoAverias(v, c.Taller, c.Grupo, c.Desde, c.Hasta));
    MostrarDatosHistoAverias(v, c);
  });
  RegistrarHistoria(62, [this](int v) { RefrescarHistoRuedas(v, criterios_[62]); });
  RegistrarHistoria(77, [this](int v) { RefrescarHistoCombus(v, criterios_[77]); });
  RegistrarHistoria(50, [this](int v) { RefrescarHistoRutas(v, criterios_[50]); });
  RegistrarHistoria(31, [this](int v) { RefrescarHistoControles(v, criterios_[31]); });
  RegistrarHistoria(83, [this](int v) { MostrarDatosHistoAccidentes(v, criterios_[83]); });
  RegistrarHistoria(87, [this](int v) { RefrescarHistoMultas(v, criterios_[87]); });
  RegistrarHistoria(68, [this](int v) { RefrescarHistoDotacion(v, criterios_[68]); });
  RegistrarHistoria(88, [this](int v) { MostrarHistoKmHoras(v, criterios_[88]); });
}

// Gives the scroll handlers of the detail tables their vehicle, since nobody passes them one: it
// reads the row HistoMatriculas stands on at the moment of the call.
int TServiciosListas::VehiculoHistorico() const { return Entero(Tabla("HistoMatriculas"), "COD_MATRI"); }

// Runs when the history vehicle changes. The criteria are stored before the page test, so they are
// kept even with no window open and HistoManttoAfterScroll later receives the same ones.
void TServiciosListas::MostrarDatosHistoMantto(int v, const TCriteriosPagina& c) {
  criterios_[81] = c;
  TPageState* pagina = Paginas.Pagina(81);
  if (pagina == nullptr) return;
  AplicarFiltro(Tabla("HistoMantto"), FiltroMantenimientos(v, c.Taller, c.Desde, c.Hasta));
  // Has to follow the filter, because the lines belong to the COD_MANTTO of the row that is
  // current afterwards.
  LineasHistoMantto_(pagina, v, c);
  pagina->PonerTexto(Q("PnlNumReg"), Numero(Registros(Tabla("HistoMantto"))));
}

// Runs on a row move inside HistoMantto, so it rewrites the lines, total and actions but neither
// refilters the table nor touches its count.
void TServiciosListas::HistoManttoAfterScroll(const TCriteriosPagina& c) {
  criterios_[81] = c;
  TPageState* pagina = Paginas.Pagina(81);
  if (estado_.PantallaActual != 81 || pagina == nullptr) return;
  LineasHistoMantto_(pagina, VehiculoHistorico(), c);
}

// Common part of the vehicle change and the row move. The line totals follow the current
// maintenance, whereas LblImporteTotal sums Total_Mantto by vehicle, workshop and dates and so
// does not depend on the row.
void TServiciosListas::LineasHistoMantto_(TPageState* pagina, int vehiculo, const TCriteriosPagina& c) {
  engine::TEngineTable& historia = Tabla("HistoMantto");
  MostrarLineas(pagina, LineasHistoMantto(), Entero(historia, "COD_MANTTO"), vehiculo, c.Desde, c.Hasta);
  pagina->PonerTexto(Q("LblImporteTotal"),
                     Q("Total Mantto.: ") + common::FormatearImporte(sumas_.SumarCampo(
                                                0, vehiculo, c.Taller, Q("HistoMantto"), c.Desde, c.Hasta,
                                                Q("Total_Mantto"))));
  // The filtered flag tests just the workshop and the dates, the criteria this page filters by.
  // Filtrado() would also answer true for a driver or a state, which have no effect here.
  Acciones(pagina, {Registros(Tabla("HistoMatriculas")), 0, Registros(historia), Texto(historia, "ANVERSO"),
                    Texto(historia, "REVERSO"), c.Taller > 0 || Fechas(c), {}});
}

// Shows the current row without filtering. The caller must already have filtered HistoAverias with
// the same v and c, because the count comes from the table while the total is summed separately
// from the criteria.
void TServiciosListas::MostrarDatosHistoAverias(int v, const TCriteriosPagina& c) {
  criterios_[82] = c;
  TPageState* pagina = Paginas.Pagina(82);
  if (pagina == nullptr) return;
  engine::TEngineTable& historia = Tabla("HistoAverias");
  MostrarLineas(pagina, LineasHistoAverias(), Entero(historia, "COD_AVERIA"), v, c.Desde, c.Hasta);
  pagina->PonerTexto(Q("PnlNumReg"), Numero(Registros(historia)));
  // An empty history blanks the label instead of showing a zero total. The -1 stands where
  // RefrescarAverias passes its state criterion, so no state narrows this total.
  pagina->PonerTexto(Q("LblImporteTotal"),
                     Registros(historia) == 0
                         ? QString()
                         : Q("Total Averías: ") +
                               sumas_.TotalAverias(estado_.PantallaEquiActual, v, c.Taller, c.Grupo, c.Desde, c.Hasta,
                                                   -1, Q("HistoAverias"), Q("Total_Rep")) +
                               Q(" "));
  BotonesDocumento(pagina, historia);
}

// There is no test of PantallaActual, so the refresh runs whenever the page exists. The tyre code
// is read after the filter, since it must come from the row that the filter leaves current.
void TServiciosListas::RefrescarHistoRuedas(int v, const TCriteriosPagina& c) {
  criterios_[62] = c;
  TPageState* pagina = Paginas.Pagina(62);
  if (pagina == nullptr) return;
  engine::TEngineTable& historia = Tabla("HistoRuedas");
  engine::TEngineTable& vehiculos = Tabla("HistoMatriculas");
  AplicarFiltro(historia, FiltroHistoRuedas(v, c.Taller, c.Desde, c.Hasta));
  const int rueda = Entero(historia, "COD_RUEDA");
  // The child tables follow both the tyre and the vehicle. A closed one is passed over and keeps
  // whatever filter it had.
  for (const char* detalle : {"HistoHorRepRuedas", "HistoRepuRuedas"}) {
    engine::TEngineTable& tabla = Tabla(detalle);
    if (tabla.Active()) AplicarFiltro(tabla, FiltroMaestro(Q("Cod_Neu"), rueda, Q("Matricula"), v));
  }
  pagina->PonerTexto(Q("PnlNumRegMatri"), Numero(Registros(vehiculos)));
  pagina->PonerTexto(Q("PnlNumReg"), Numero(Registros(historia)));
  pagina->PonerTexto(Q("PnlInfo"), DescripcionVehiculo(Q(" "), vehiculos));
  totales_.TotalesTrabajoRueda(pagina, true, rueda, v, c.Desde, c.Hasta);
  pagina->PonerTexto(Q("LblTotal"), Q("Total Ruedas: ") + common::FormatearImporte(sumas_.SumarCampo(
                                                              0, v, c.Taller, Q("HistoRuedas"), c.Desde, c.Hasta, Q("Total"))));
  BotonesDocumento(pagina, historia);
  Acciones(pagina, {Registros(vehiculos), Registros(historia), 0, Texto(historia, "ANVERSO"),
                    Texto(historia, "REVERSO"), false, {}});
}

// The steps depend on each other: the tabs are laid out for the vehicle's fuels, the active tab
// then decides the tank line and fuel position of the filter, and the count is read once the table
// is filtered.
void TServiciosListas::RefrescarHistoCombus(int v, const TCriteriosPagina& c) {
  criterios_[77] = c;
  TPageState* pagina = Paginas.Pagina(77);
  if (pagina == nullptr) return;
  engine::TEngineTable& historia = Tabla("HistoCombustible");
  engine::TEngineTable& vehiculos = Tabla("HistoMatriculas");
  const QString control = Q("PcHistoCombus");
  // The tab set is a member and outlives the call, so what the previous vehicle left in it is
  // cleared before the fuels of v are laid out.
  for (calc::TPestanaCombus& p : PestanasHistoCombus.paginas) {
    p.CombusPropio = false;
    p.OrdenCombus = 0;
  }
  const calc::TPaginas paginas = DisponerPaginas(pagina, control, [&](calc::TPaginas& p) {
    calc::PestanasPorOrden(calc::CombustiblesHistoVehiculo(Contexto(), v, c.Combus.Combustible), PestanasHistoCombus, p);
  });
  // The tank line and the fuel position of the page shown.
  if (paginas.activa >= -1 && paginas.activa <= 2) {
    const int linea = paginas.activa < 0 ? 0 : paginas.activa;
    const int posicion = paginas.activa < 0 ? 0 : paginas.activa + 1;
    AplicarFiltro(historia, FiltroHistoCombus(v, c.Combus.Deposito, c.Deposito2, linea, posicion, c.Combus.FormaPago,
                                              c.Combus.Desde, c.Combus.Hasta));
  }
  std::array<bool, 5> visible{};
  // Starts from the tab now on show, so that PestanasControlMantto can work from it. The tab is
  // made active only after the visibility of the five has been written.
  int activa = pagina->PaginaActiva(Q("PcInfoCombus"));
  calc::PestanasControlMantto(Entero(vehiculos, "CONTROL_MANTTO"), paginas.activa, visible, activa);
  for (int i = 0; i < 5; ++i)
    pagina->PonerVisible(NombrePagina(Q("PcInfoCombus"), i), visible[static_cast<std::size_t>(i)]);
  pagina->PonerPaginaActiva(Q("PcInfoCombus"), activa);
  pagina->PonerTexto(Q("PnlNumReg"), Numero(Registros(historia)));
  pagina->PonerTexto(Q("PnlInfo"), DescripcionVehiculo(Q(" "), vehiculos));
}

void TServiciosListas::RefrescarHistoRutas(int v, const TCriteriosPagina& c) {
  criterios_[50] = c;
  TPageState* pagina = Paginas.Pagina(50);
  if (estado_.PantallaActual != 50 || pagina == nullptr) return;
  engine::TEngineTable& historia = Tabla("HistoRutas");
  engine::TEngineTable& vehiculos = Tabla("HistoMatriculas");
  AplicarFiltro(historia, FiltroHojasRuta(v, c.Conductor, c.Servicio, c.Desde, c.Hasta));
  pagina->PonerTexto(Q("PnlInfoHistoRutas"), DescripcionVehiculo(Q(" Histórico de Rutas - "), vehiculos));
  pagina->PonerTexto(Q("LblTotal"), Q("Total Ruta: ") +
                                        sumas_.SumarCampoTexto(v, c.Conductor, c.Servicio, c.Desde, c.Hasta,
                                                               Q("HistoRutas"), Q("Total")) +
                                        Q(" "));
  // Moves to the last row before Acciones, which reads ANVERSO and REVERSO from the current row.
  // With the scroll handlers installed, the move also displays that route and its fuel.
  if (historia.Active()) historia.Last();
  Acciones(pagina, {Registros(vehiculos), Registros(historia), Registros(historia), Texto(historia, "ANVERSO"),
                    Texto(historia, "REVERSO"), false, {}});
}

void TServiciosListas::RefrescarHistoControles(int v, const TCriteriosPagina& c) {
  criterios_[31] = c;
  TPageState* pagina = Paginas.Pagina(31);
  if (estado_.PantallaActual != 31 || pagina == nullptr) return;
  engine::TEngineTable& historia = Tabla("HistoControles");
  engine::TEngineTable& vehiculos = Tabla("HistoMatriculas");
  AplicarFiltro(historia, FiltroDatosControles(v, c.Tipo, c.Desde, c.Hasta), kNinguno);
  pagina->PonerTexto(Q("PnlInfo"), DescripcionVehiculo(Q(" Histórico de Controles - "), vehiculos));
  pagina->PonerTexto(Q("PnlNumRegMatri"), Numero(Registros(vehiculos)));
  pagina->PonerTexto(Q("PnlNumReg"), Numero(Registros(historia)));
  // The company comes from the page's own criteria, unlike RefrescarControles, which takes it from
  // the vehicle list's filter.
  pagina->PonerTexto(Q("LblImporteTotal"), TextoTotalControl(Q("Total Controles: "), v, c, Q("HistoControles"), c.Empresa));
}

// The table is refiltered before the page test, so it follows the vehicle even without a window;
// only the display needs one.
void TServiciosListas::MostrarDatosHistoAccidentes(int v, const TCriteriosPagina& c) {
  criterios_[83] = c;
  TPageState* pagina = Paginas.Pagina(83);
  engine::TEngineTable& historia = Tabla("HistoAccidentes");
  engine::TEngineTable& vehiculos = Tabla("HistoMatriculas");
  AplicarFiltro(historia, FiltroAccidentes(v, c.Conductor, c.Taller, c.Desde, c.Hasta));
  if (pagina == nullptr) return;
  MostrarImagenes(pagina,
                  {Texto(historia, "IMAGEN1"), Texto(historia, "IMAGEN2"), Texto(historia, "IMAGEN3"),
                   Texto(historia, "IMAGEN4")},
                  RutaImagenes, Imagenes);
  pagina->PonerTexto(Q("PnlNumReg"), Numero(Registros(historia)));
  MostrarLineas(pagina, LineasHistoAccidentes(), Entero(historia, "COD_ACCIDENTE"), v, c.Desde, c.Hasta);
  pagina->PonerTexto(Q("PnlInfo"), DescripcionVehiculo(Q(" Histórico de Accidentes - "), vehiculos));
  // TotalAccidentes takes the workshop before the driver, while FiltroAccidentes takes the driver
  // first. Both are plain ints, so swapping them would compile and sum the wrong rows.
  pagina->PonerTexto(Q("LblImporteTotal"),
                     Registros(historia) == 0
                         ? QString()
                         : Q("Total Accidentes: ") +
                               sumas_.TotalAccidentes(v, c.Taller, c.Conductor, c.Desde, c.Hasta,
                                                      Q("HistoAccidentes"), Q("Total")) +
                               Q(" "));
  Acciones(pagina, {Registros(vehiculos), 0, Registros(historia), Texto(historia, "ANVERSO"),
                    Texto(historia, "REVERSO"), c.Conductor > 0 || c.Taller > 0 || Fechas(c), {}});
}

double TServiciosListas::TotalHistoAccidentes(int v, const TCriteriosPagina& c) const {
  return sumas_.TotalHistoAccidentes(v, c.Conductor, c.Taller, c.Desde, c.Hasta);
}

// Scroll handler of HistoAccidentes: it neither stores the criteria nor refilters that table, and
// it takes the vehicle from the master row.
void TServiciosListas::MostrarHistoAccidenteActual(const TCriteriosPagina& c) {
  TPageState* pagina = Paginas.Pagina(83);
  if (pagina == nullptr) return;
  engine::TEngineTable& historia = Tabla("HistoAccidentes");
  const int v = VehiculoHistorico();
  BotonesDocumento(pagina, historia);
  pagina->PonerTexto(Q("LblImporteTotal"), Q("Total: ") + common::FormatearImporte(TotalHistoAccidentes(v, c)));
  const int accidente = Entero(historia, "COD_ACCIDENTE");
  auto lineas = [&](const char* tabla, int vehiculo) {
    engine::TEngineTable& t = Tabla(tabla);
    if (t.Active()) AplicarFiltro(t, FiltroMatriAccidente(vehiculo, accidente));
  };
  // Only the tab on show is loaded: the pictures for 3, one line table for each of 4, 5 and 6, and
  // nothing for the others.
  switch (pagina->PaginaActiva(Q("PcVehiPropio"))) {
    case 3:
      MostrarImagenes(pagina,
                      {Texto(historia, "IMAGEN1"), Texto(historia, "IMAGEN2"), Texto(historia, "IMAGEN3"),
                       Texto(historia, "IMAGEN4")},
                      RutaImagenes, Imagenes);
      break;
    case 4:
      lineas("HistoHorRepAcci", Entero(historia, "MATRICULA"));
      break;
    case 5:
      lineas("HistoRepuAcci", v);
      break;
    case 6:
      lineas("HistoRepExtAcci", v);
      break;
    default:
      break;
  }
  Acciones(pagina, {Registros(Tabla("HistoMatriculas")), 0, Registros(historia), Texto(historia, "ANVERSO"),
                    Texto(historia, "REVERSO"), c.Conductor > 0 || c.Taller > 0 || Fechas(c), {}});
}

// The filter needs no window. The label text is supplied from outside through a std::function,
// which is tested first because calling an empty one throws.
void TServiciosListas::RefrescarHistoDotacion(int v, const TCriteriosPagina& c) {
  criterios_[68] = c;
  AplicarFiltro(Tabla("HistoDotacion"), FiltroHistoDotacion(v, c.Herramienta, c.Desde, c.Hasta));
  TPageState* pagina = Paginas.Pagina(68);
  if (pagina != nullptr && TextoImporteTotalDotacion) pagina->PonerTexto(Q("LblTotal"), TextoImporteTotalDotacion(v, c));
}

void TServiciosListas::MostrarHistoKmHoras(int v, const TCriteriosPagina& c) {
  criterios_[88] = c;
  TPageState* pagina = Paginas.Pagina(88);
  if (estado_.PantallaActual != 88 || pagina == nullptr) return;
  engine::TEngineTable& vehiculos = Tabla("HistoMatriculas");
  const QString control = Q("PcHistoKmHoras");
  // The row test comes first, so no field is read without a row. Zero counts as defined:
  // KILOMETROS at 0 selects kilometre mode, while null or -1 passes on to TOTAL_HORAS.
  auto definido = [&](const char* campo) {
    return HayFila(vehiculos) && !vehiculos.FieldByName(campo).IsNull() && vehiculos.FieldByName(campo).AsFloat() >= 0;
  };
  // Kilometres win when both readings are defined, and exactly one of the two tabs stays visible.
  if (definido("KILOMETROS")) {
    pagina->PonerVisible(NombrePagina(control, 0), true);
    pagina->PonerVisible(NombrePagina(control, 1), false);
    pagina->PonerPaginaActiva(control, 0);
    ModoKilometros(pagina, c, v, true);
  } else if (definido("TOTAL_HORAS")) {
    pagina->PonerVisible(NombrePagina(control, 0), false);
    pagina->PonerVisible(NombrePagina(control, 1), true);
    pagina->PonerPaginaActiva(control, 1);
    ModoHoras(pagina, c, v, true);
  } else {
    // Reached with neither reading, and also when HistoMatriculas has no row, as both tests then
    // fail. The message appears at each refresh that ends here.
    pagina->PonerVisible(NombrePagina(control, 0), false);
    pagina->PonerVisible(NombrePagina(control, 1), false);
    pagina->PonerTexto(Q("PnlInfo"), DescripcionVehiculo(Q(" Actualizar Kilómetros - "), vehiculos));
    common::MostrarMensaje(Q("Atención"), Q("Este Vehículo no tiene definido Kilómetros ni Horas"),
                           common::TipoMensaje::Atencion);
  }
}

}  // namespace app::lists
