// The vehicle-side pages that the vehicle scroll refreshes beyond the simple
// ones of servicios_listas.cpp: vehicles, vehicle fuel, readings, tyres,
// protective equipment and the equipment controls.
#include <vector>

#include "app/calc/consumo_combus.h"
#include "app/lists/descripcion_filtro.h"
#include "app/lists/filtros_combustible.h"
#include "app/lists/filtros_listas.h"
#include "app/lists/imagenes_registro.h"
#include "app/lists/linea_vehiculo.h"
#include "app/lists/servicios_apoyo.h"
#include "app/lists/servicios_listas.h"
#include "app/lists/texto_filtro.h"
#include "app/shell/estado_programa.h"
#include "app/shell/eventos_suspendidos.h"
#include "app/shell/modulos_datos.h"
#include "app/shell/tabla_abierta.h"
#include "common/controles_fecha.h"

namespace app::lists {

using namespace apoyo;

namespace {

// Looks at the same seven criteria that FiltroCalculo copies. A code counts from 1 up and a date
// counts when valid, so a lone Hasta is enough to answer true.
bool AlgunCriterioCombus(const TCriteriosCombus& c) {
  return c.Combustible > 0 || c.Deposito > 0 || c.Surtidor > 0 || c.FormaPago > 0 || c.RepostadoPor > 0 ||
         c.Desde.isValid() || c.Hasta.isValid();
}

}  // namespace

// Built anew on each call from the database names and the program state, so callers need not keep
// one between refreshes.
calc::CalcContext TServiciosListas::Contexto() const { return calc::CalcContext(bases_.Nombres(), estado_); }

namespace apoyo {

// Copies field by field, with zero codes and invalid dates passed on as they are. A criterion
// added to TCriteriosCombus has to be added here too, or the average consumption would be worked
// out without it.
calc::TFiltroCombus FiltroCalculo(const TCriteriosCombus& c) {
  calc::TFiltroCombus f;
  f.combustible = c.Combustible;
  f.deposito = c.Deposito;
  f.surtidor = c.Surtidor;
  f.forma_pago = c.FormaPago;
  f.repostado_por = c.RepostadoPor;
  f.desde = c.Desde;
  f.hasta = c.Hasta;
  return f;
}

// Each side of the document has its own button, enabled when the current row names an image for
// it. A null page is accepted and nothing happens.
void BotonesDocumento(TPageState* pagina, const engine::TDataSet& tabla) {
  if (pagina == nullptr) return;
  pagina->HabilitarAccion(Q("BtnDocEscaneadoA"), !Texto(tabla, "ANVERSO").isEmpty());
  pagina->HabilitarAccion(Q("BtnDocEscaneadoR"), !Texto(tabla, "REVERSO").isEmpty());
}

// Visibility and captions are written before the active tab, so the tab is chosen among pages
// already in their new state. An activa of -1 is passed on unchanged.
void MostrarPaginas(TPageState* pagina, const QString& control, const calc::TPaginas& paginas) {
  if (pagina == nullptr) return;
  for (int i = 0; i < 3; ++i) {
    pagina->PonerVisible(NombrePagina(control, i), paginas.visible[static_cast<std::size_t>(i)]);
    pagina->PonerTexto(NombrePagina(control, i), paginas.titulo[static_cast<std::size_t>(i)]);
  }
  pagina->PonerPaginaActiva(control, paginas.activa);
}

// The callback lays out tabs 0 to 2 and knows nothing of later ones. An active tab above 2 is
// shown to it as -1 and restored afterwards: on tab 3 the callback sees -1 and may pick 0, yet the
// user stays on 3. With a null page the layout is still computed and returned, just not shown.
calc::TPaginas DisponerPaginas(TPageState* pagina, const QString& control,
                               const std::function<void(calc::TPaginas&)>& disponer) {
  const int activa = pagina != nullptr ? pagina->PaginaActiva(control) : -1;
  calc::TPaginas paginas;
  paginas.activa = activa > 2 ? -1 : activa;
  disponer(paginas);
  if (activa > 2) paginas.activa = activa;
  MostrarPaginas(pagina, control, paginas);
  return paginas;
}

// The set is shared with the caller: MostrarCombustibleVehiculo reads the OrdenCombus of the
// active tab from it right after this call.
calc::TPaginas PaginasCombus(const calc::CalcContext& ctx, TPageState* pagina, const QString& control,
                             calc::FuelPageSet& set, int vehiculo) {
  return DisponerPaginas(pagina, control, [&](calc::TPaginas& p) {
    calc::PestanasPorOrden(calc::CombustiblesVehiculo(ctx, vehiculo), set, p);
  });
}

}  // namespace apoyo

// The criteria are stored before the screen test, so they are kept even when page 19 is not the
// one on show. The other refresh methods here that store first follow the same order.
void TServiciosListas::RefrescarMatriculas(const TCriteriosPagina& c) {
  criterios_[19] = c;
  TPageState* pagina = Paginas.Pagina(19);
  if (estado_.PantallaActual != 19 || pagina == nullptr) return;
  engine::TEngineTable& matriculas = Tabla("Matriculas");
  // Stays in force until the method returns, so that work done below cannot set off the vehicle
  // scroll again and re-enter the refresh.
  shell::TEventosSuspendidos suspendido(matriculas, shell::TEventosSuspendidos::kAfterScroll);
  pagina->PonerTexto(Q("LblEstado"), c.TextoEmpresa);
  const int vehiculo = Codigo(matriculas);
  // The details' filters go together: one exchange with a server.
  std::vector<TFiltroTabla> detalles;
  for (const char* detalle : {"ConductorVehi", "Dotacion", "CombusVehi", "RepuMatri"}) {
    engine::TEngineTable& tabla = Tabla(detalle);
    // A closed detail table is left out of the batch and keeps the filter it had.
    if (tabla.Active()) detalles.push_back({&tabla, FiltroMaestro(Q("Matricula"), vehiculo)});
  }
  AplicarFiltros(detalles);
  // The window writes its monitor's width; a narrow one shows no photograph.
  const int ancho = pagina->Valor(Q("AnchoMonitor"));
  // A width of 0 or less counts as wide: 1024 hides the photograph, while 1025 and 0 both show it.
  if (ancho > 0 && ancho <= 1024) {
    pagina->PonerImagen(1, {});
  } else {
    const QString foto = FotoVehiculo(Texto(matriculas, "CAMINO"), Texto(matriculas, "NOM_FOTO"), RutaImagenes);
    // A path can come back for a row with an empty NOM_FOTO. It is still displayed, but the flag
    // is true just when there is both a path and a photograph named by the row.
    pagina->PonerImagen(1, {foto, !foto.isEmpty() && !Texto(matriculas, "NOM_FOTO").isEmpty()});
  }
  pagina->PonerTexto(Q("PnlNumReg"), Numero(Registros(matriculas)));
  const shell::TFiltroVehiculos& f = estado_.FiltroVehiculos;
  // Estado is tested from 0 because 0 is a state one can filter by, and a negative value means no
  // choice. The other codes start at 1.
  const bool filtrado = f.Estado >= 0 || f.Empresa > 0 || f.Tipo > 0 || f.Marca > 0 || f.Modelo > 0 ||
                        f.Localizacion > 0 || f.FechaMatriculaDesde.isValid() || f.FechaAltaDesde.isValid();
  // The vehicle record keeps no scanned documents or documents folder: those
  // read as none.
  Acciones(pagina, {Registros(matriculas), Registros(matriculas), 0, TextoSiHay(matriculas, "ANVERSO"),
                    TextoSiHay(matriculas, "REVERSO"), filtrado, TextoSiHay(matriculas, "CARPETA_DOC")});
}

// The column picks one of three paths. With no vehicles the page is laid out again and filtered by
// dates; columns 1 to 3 filter by that fuel of the vehicle; column 0 refilters just when no tab
// has a fuel. Any other column leaves the filter and the average as they were, though the counts
// and actions at the end are still refreshed.
void TServiciosListas::RefrescarCombustible(const TCriteriosPagina& c, int columna, long long vehiculos, bool) {
  criterios_[20] = c;
  TPageState* pagina = Paginas.Pagina(20);
  if (estado_.PantallaActual != 20 || pagina == nullptr) return;
  engine::TEngineTable& matriculas = Tabla("Matriculas");
  engine::TEngineTable& combustible = Tabla("Combustible");
  const int vehiculo = Codigo(matriculas);
  const calc::CalcContext ctx = Contexto();
  const QString control = Q("PcCombustible");
  // Keeps the date range and drops every code, for the cases where no fuel column applies.
  TCriteriosCombus ceros;
  ceros.Desde = c.Combus.Desde;
  ceros.Hasta = c.Combus.Hasta;
  // Has to run after the filter, because it hands over the record count of the filtered table. The
  // column becomes a zero-based index, so 1 to 3 turn into 0 to 2 and 0 turns into -1. Column 0
  // uses the dates-only criteria, the same ones its filter was built with.
  auto consumo = [&](int col) {
    calc::CalcularConsumoMedio(ctx, col - 1, Registros(combustible), "ConsumoMedio", "Combustible", "Matricula",
                               vehiculo, FiltroCalculo(col == 0 ? ceros : c.Combus));
  };
  // The active tab is read first and handed over with the visibility array; both are then written
  // back, visibility before the active tab.
  auto pestanasControl = [&](int col) {
    std::array<bool, 5> visible{};
    int activa = pagina->PaginaActiva(Q("PcInfoCombus"));
    calc::PestanasControlMantto(Entero(matriculas, "CONTROL_MANTTO"), col - 1, visible, activa);
    for (int i = 0; i < 5; ++i) pagina->PonerVisible(NombrePagina(Q("PcInfoCombus"), i), visible[static_cast<std::size_t>(i)]);
    pagina->PonerPaginaActiva(Q("PcInfoCombus"), activa);
  };
  // Works just while tab 1 is active, so it follows pestanasControl, which may change the tab. The
  // first positive tank code found in DepoCombus wins and leaves that table on its row: with
  // DEPOSITO1 at 0 and DEPOSITO2 at 7 and present, DEPOSITO3 is not looked at.
  auto contadorDeposito = [&] {
    if (pagina->PaginaActiva(Q("PcInfoCombus")) != 1) return;
    engine::TEngineTable& depositos = Tabla("DepoCombus");
    bool encontrado = false;
    for (const char* campo : {"DEPOSITO1", "DEPOSITO2", "DEPOSITO3"}) {
      const int deposito = Entero(combustible, campo);
      if (deposito > 0 && depositos.Active() && depositos.Locate("CODIGO", engine::TValue(std::int64_t{deposito}))) {
        encontrado = true;
        break;
      }
    }
    pagina->PonerVisible(Q("DBTContaDepoHor"), encontrado);
    pagina->PonerVisible(Q("LblContaCombusHor"), encontrado);
  };
  if (vehiculos < 1) {
    PaginasCombus(ctx, pagina, control, PestanasCombusVehi, vehiculo);
    AplicarFiltro(combustible, FiltroCombustible(vehiculo, 0, ceros));
    consumo(0);
    pestanasControl(0);
    contadorDeposito();
  } else if (columna >= 1 && columna <= 3) {
    // Each fuel column has its own index, so column 2 is read through Orden_Fecha2. It is set
    // before the filter so that the filtered rows already come in that order.
    combustible.SetIndexName("Orden_Fecha" + std::to_string(columna));
    AplicarFiltro(combustible, FiltroCombustible(vehiculo, columna, c.Combus));
    consumo(columna);
    pestanasControl(columna);
    contadorDeposito();
  } else if (columna == 0) {
    // Column 0 alone does not prove that the vehicle lacks fuels, so every tab is checked. If one
    // has an order, the current filter stands.
    bool ninguna = true;
    for (const calc::TPestanaCombus& p : PestanasCombusVehi.paginas) ninguna = ninguna && p.OrdenCombus == 0;
    if (ninguna) {
      AplicarFiltro(combustible, FiltroCombustible(vehiculo, 0, ceros));
      consumo(0);
      pagina->PonerVisible(Q("DBTContaDepo"), false);
      pagina->PonerVisible(Q("LblContador"), false);
    }
  }
  pagina->PonerTexto(Q("PnlNumRegCombus"), Numero(Registros(combustible)));
  pagina->PonerTexto(Q("PnlInfo"), DescripcionVehiculo(Q(" Combustible - "), matriculas));
  // In mode 2 the cursor stays where it is; moving it would take the user off the row at hand.
  if (Codigos.Modos.Combustible != 2 && combustible.Active()) combustible.Last();
  Acciones(pagina, {Registros(matriculas), Registros(combustible), Filas("HistoCombustible"), {}, {},
                    AlgunCriterioCombus(c.Combus), {}});
}

// The tabs are laid out first because the active one decides the column. If tab 1 is active and
// its OrdenCombus is 3, the refresh runs for column 3; with no active tab it runs for column 0.
void TServiciosListas::MostrarCombustibleVehiculo() {
  TPageState* pagina = Paginas.Pagina(20);
  engine::TEngineTable& matriculas = Tabla("Matriculas");
  const int vehiculo = Codigo(matriculas);
  if (pagina == nullptr) return;
  pagina->PonerValor(Q("Vehiculo"), vehiculo);
  const calc::TPaginas paginas =
      PaginasCombus(Contexto(), pagina, Q("PcCombustible"), PestanasCombusVehi, vehiculo);
  const int columna = paginas.activa >= 0 ? PestanasCombusVehi.paginas[static_cast<std::size_t>(paginas.activa)].OrdenCombus : 0;
  // Reuses the last criteria stored for the page, so a date range set earlier survives the change
  // of vehicle.
  RefrescarCombustible(criterios_[20], columna, Registros(matriculas), Entero(matriculas, "REMOLQUE") != 0);
  // The refresh writes its own count, so the blank has to come after it.
  if (paginas.activa < 0) pagina->PonerTexto(Q("PnlNumRegCombus"), {});
}

// ---- Readings: kilometre and hour modes, on the live tables or the history.
struct TTablasLecturas {
  const char* Vehiculos;  // Matriculas / HistoMatriculas
  // The names of the tables are passed to Tabla, those of the grids address controls of the page,
  // and the two Info texts open the PnlInfo caption.
  const char* Km;
  const char* Horas;
  const char* Remolques;
  const char* GridKm;
  const char* GridHoras;
  const char* InfoKm;
  const char* InfoHoras;
};

// Both sets are built once and live until the program ends, so the reference can be kept. They are
// filled by position: a new member needs its value at the same place in each.
const TTablasLecturas& Lecturas(bool historia) {
  static const TTablasLecturas vivas{"Matriculas",      "Kilometros", "HorasTrab", "KmRemolques", "GridKm",
                                     "GridHoras",       " Actualizar Kilómetros - ", " Actualizar Horas - "};
  static const TTablasLecturas historicas{"HistoMatriculas", "HistoKilometros", "HistoHorasTrab",
                                          "HistoKmRemolques", "GridHistoKm",     "GridHistoHoras",
                                          " Histórico de Kilómetros - ", " Histórico de Horas - "};
  return historia ? historicas : vivas;
}

// Works with Desde and Hasta, while ModoHoras uses Desde2 and Hasta2, so each mode keeps its own
// date range. The page is used without a null test; RefrescarKmHoras makes that test before
// calling.
void TServiciosListas::ModoKilometros(TPageState* pagina, const TCriteriosPagina& c, int vehiculo, bool historia) {
  const TTablasLecturas& t = Lecturas(historia);
  engine::TEngineTable& vehiculos = Tabla(t.Vehiculos);
  engine::TEngineTable& km = Tabla(t.Km);
  pagina->PonerValor(Q("Modo"), 0);
  AplicarFiltro(km, historia ? TTextoFiltro().Clave(Q("Matricula = "), vehiculo).Entre(Q("Fecha"), c.Desde, c.Hasta).Resultado()
                             : FiltroLecturasKm(vehiculo, c.Desde, c.Hasta));
  pagina->PonerTexto(Q("PnlNumRegKm"), Numero(Registros(km)));
  pagina->PonerTexto(Q("PnlInfo"), DescripcionVehiculo(Q(t.InfoKm), vehiculos));
  if (km.Active()) km.Last();
  engine::TEngineTable& remolques = Tabla(t.Remolques);
  pagina->PonerTexto(Q("PnlNumRegRemol"), Numero(Registros(remolques)));
  const bool fechas = c.Desde.isValid() || c.Hasta.isValid();
  if (!historia) pagina->HabilitarAccion(Q("AccionEliminarKmRemolque"), Registros(remolques) > 0);
  // In the history a chosen vehicle is itself a criterion and counts as a filter. On the live
  // tables the vehicle comes from the current row, so there the dates alone count.
  Acciones(pagina, {Registros(vehiculos), Registros(km), 0, {}, {}, historia ? vehiculo > 0 || fechas : fechas, {}});
  // The history takes the focus here. For the live tables RefrescarKmHoras sets it, and just when
  // both modes are available, while the date range goes to the hint of the grid.
  if (historia) {
    pagina->PonerFoco(Q(t.GridKm));
  } else {
    TCriteriosDescripcion d;
    d.Desde = c.Desde;
    d.Hasta = c.Hasta;
    pagina->PonerHintRejilla(Q(t.GridKm), TextoEstadoFiltro(DescripcionFiltro(d), NombresEnBase(principal_), false, fechas));
  }
}

void TServiciosListas::ModoHoras(TPageState* pagina, const TCriteriosPagina& c, int vehiculo, bool historia) {
  const TTablasLecturas& t = Lecturas(historia);
  engine::TEngineTable& vehiculos = Tabla(t.Vehiculos);
  engine::TEngineTable& horas = Tabla(t.Horas);
  pagina->PonerValor(Q("Modo"), 1);
  // The callback is optional. It runs before the filter changes the rows of the grid.
  if (GuardarRejilla) GuardarRejilla(Q(t.GridHoras));
  AplicarFiltro(horas, historia ? TTextoFiltro().Clave(Q("Matricula = "), vehiculo).Entre(Q("Fecha"), c.Desde2, c.Hasta2).Resultado()
                                : FiltroHorasTrabVehi(vehiculo, c.Desde2, c.Hasta2));
  if (horas.Active()) horas.Last();
  // The total is a query of its own, not a sum over the open table. It gets the same table name,
  // vehicle and dates as the filter above, and these must change together or the label would
  // disagree with the grid.
  pagina->PonerTexto(Q("LblTotHorasTrab"), sumas_.TotalHorasTrabajo(Q(t.Horas), vehiculo, c.Desde2, c.Hasta2));
  pagina->PonerTexto(Q("PnlNumRegHoras"), Numero(Registros(horas)));
  pagina->PonerTexto(Q("PnlInfo"), DescripcionVehiculo(Q(t.InfoHoras), vehiculos));
  const bool fechas = c.Desde2.isValid() || c.Hasta2.isValid();
  Acciones(pagina, {Registros(vehiculos), Registros(horas), 0, {}, {}, historia ? vehiculo > 0 || fechas : fechas, {}});
  if (historia) {
    pagina->PonerFoco(Q(t.GridHoras));
  } else {
    TCriteriosDescripcion d;
    d.Desde = c.Desde2;
    d.Hasta = c.Hasta2;
    pagina->PonerHintRejilla(Q(t.GridHoras), TextoEstadoFiltro(DescripcionFiltro(d), NombresEnBase(principal_), false, fechas));
  }
}

void TServiciosListas::RefrescarKmHoras(const TCriteriosPagina& c) {
  criterios_[48] = c;
  TPageState* pagina = Paginas.Pagina(48);
  if (estado_.PantallaActual != 48 || pagina == nullptr) return;
  engine::TEngineTable& matriculas = Tabla("Matriculas");
  const int vehiculo = Codigo(matriculas);
  const QString control = Q("PcKmHoras");
  const QString km = NombrePagina(control, 0), horas = NombrePagina(control, 1);
  // The vehicle's control type decides the tabs: 0 shows kilometres, 1 shows hours and 2 shows
  // both. Another value leaves the page untouched.
  switch (Entero(matriculas, "CONTROL_MANTTO")) {
    case 0:
      pagina->PonerVisible(km, true);
      pagina->PonerVisible(horas, false);
      pagina->PonerPaginaActiva(control, 0);
      ModoKilometros(pagina, c, vehiculo, false);
      break;
    case 1:
      pagina->PonerVisible(km, false);
      pagina->PonerVisible(horas, true);
      pagina->PonerPaginaActiva(control, 1);
      ModoHoras(pagina, c, vehiculo, false);
      break;
    case 2:
      pagina->PonerVisible(km, true);
      pagina->PonerVisible(horas, true);
      // With both modes the user's tab is respected and just that mode is refreshed, since running
      // both would leave Modo and PnlInfo describing the second one.
      if (pagina->PaginaActiva(control) == 0) {
        ModoKilometros(pagina, c, vehiculo, false);
        pagina->PonerFoco(Q("GridKm"));
      } else if (pagina->PaginaActiva(control) == 1) {
        ModoHoras(pagina, c, vehiculo, false);
        pagina->PonerFoco(Q("GridHoras"));
      }
      break;
    default:
      break;
  }
}

// Serves two screens, and the criteria are stored just for the one being shown. On screen 44 the
// table is filtered even if the page does not exist; on screen 100 a missing page ends the work
// first.
void TServiciosListas::RefrescarEpi(const TCriteriosPagina& c) {
  if (estado_.PantallaActual == 44) {
    criterios_[44] = c;
    engine::TEngineTable& epi = Tabla("DatosEpi");
    AplicarFiltro(epi, FiltroEpi(c.Persona, c.Equipo, c.Desde, c.Hasta, c.Desde2, c.Hasta2));
    TPageState* pagina = Paginas.Pagina(44);
    if (pagina == nullptr) return;
    if (Registros(epi) == 0) {
      pagina->HabilitarAccion(Q("AccionRenovar"), false);
    } else {
      // Renewal is offered when there is no expiry date or it is near enough. With Dias_Epi at 30,
      // equipment expiring in 30 days can be renewed and in 31 cannot; an expired one gives a
      // negative number of days and passes.
      const QDate caduca = shell::FechaDe(epi.FieldByName("FECHACADUCA"));
      pagina->HabilitarAccion(Q("AccionRenovar"),
                              !caduca.isValid() || estado_.Reloj.Hoy().daysTo(caduca) <= estado_.Config.Dias_Epi);
    }
    pagina->PonerTexto(Q("PnlNumReg"), Numero(Registros(epi)));
    pagina->PonerTexto(Q("PnlInfo"), Q("Total Equipos: ") +
                                         common::FormatearImporte(sumas_.TotalEpi(c.Persona, c.Equipo, c.Desde, c.Hasta)) +
                                         Q(" "));
  } else if (estado_.PantallaActual == 100) {
    criterios_[100] = c;
    TPageState* pagina = Paginas.Pagina(100);
    if (pagina == nullptr) return;
    engine::TEngineTable& caduca = Tabla("CaducaEpi");
    AplicarFiltro(caduca, FiltroCaducaEpi(c.Persona, c.Equipo, c.Desde, c.Hasta));
    pagina->PonerTexto(Q("PnlNumReg"), Numero(Registros(caduca)));
  }
}

void TServiciosListas::RefrescarRuedas(const TCriteriosPagina& c) {
  criterios_[18] = c;
  TPageState* pagina = Paginas.Pagina(18);
  if (estado_.PantallaActual != 18 || pagina == nullptr) return;
  engine::TEngineTable& matriculas = Tabla("Matriculas");
  engine::TEngineTable& ruedas = Tabla("Ruedas");
  AplicarFiltro(ruedas, FiltroRuedas(Codigo(matriculas), c.Taller, c.Desde, c.Hasta));
  // Comes after the filter, because the figures depend on the wheel row and the count that the
  // filter leaves.
  MostrarDatosRuedas(c);
  pagina->PonerTexto(Q("PnlNumRegNeu"), Numero(Registros(ruedas)));
  Acciones(pagina, {Registros(matriculas), Registros(ruedas), Filas("HistoRuedas"), Texto(ruedas, "ANVERSO"),
                    Texto(ruedas, "REVERSO"), false, {}});
  // The wheels have their own action for removing the filter, which is why Acciones gets a plain
  // false above.
  pagina->HabilitarAccion(Q("AccionEliminarFiltroRuedas"), c.Taller > 0 || c.Desde.isValid() || c.Hasta.isValid());
}

// Applies no filter, so it can renew the figures of the current wheel without moving the cursor.
// It repeats the screen and page tests and does not count on its caller for them.
void TServiciosListas::MostrarDatosRuedas(const TCriteriosPagina& c) {
  TPageState* pagina = Paginas.Pagina(18);
  if (estado_.PantallaActual != 18 || pagina == nullptr) return;
  engine::TEngineTable& matriculas = Tabla("Matriculas");
  engine::TEngineTable& ruedas = Tabla("Ruedas");
  const int vehiculo = Codigo(matriculas);
  pagina->PonerTexto(Q("PnlInfo"), DescripcionVehiculo(Q(" Neumáticos - "), matriculas));
  pagina->PonerTexto(Q("PnlNumRegNeu"), Numero(Registros(ruedas)));
  totales_.TotalesTrabajoRueda(pagina, false, Codigo(ruedas), vehiculo, c.Desde, c.Hasta);
  // The leading 0 is not one of the equipment screens of SumarCampo, so the code is compared with
  // Matricula.
  pagina->PonerTexto(Q("LblTotal"), Q("Total Ruedas: ") + common::FormatearImporte(sumas_.SumarCampo(
                                                              0, vehiculo, c.Taller, Q("Ruedas"), c.Desde, c.Hasta, Q("Total"))));
  if (TPageState* principal = PaginaPrincipal) principal->PonerTexto(Q("PnlNumReg"), Numero(Registros(matriculas)));
}

void TServiciosListas::FiltrarManttoPdteVehiculo() {
  engine::TEngineTable& pendientes = Tabla("QMantto");
  if (Registros(pendientes) == 0 || estado_.PantallaActual != 59) return;
  // The move refreshes the maintenance page and keeps the vehicle.
  if (!Tabla("Matriculas").Locate("CODIGO", engine::TValue(Entero(pendientes, "COD_MATRI")))) return;
  engine::TEngineTable& tareas = Tabla("QManttoPdte");
  // The vehicle is read from the program state after the move, not from the pending row, so this
  // filter has to stay below the Locate.
  if (tareas.Active()) AplicarFiltro(tareas, FiltroMaestro(Q("Matricula"), estado_.CodigoVehiculoActual));
}

// Goes from an expired control to its vehicle and then to that vehicle's controls. If there is no
// row, or the vehicle is not found, nothing is filtered or written.
void TServiciosListas::RefrescarCaducaControles() {
  engine::TEngineTable& caducados = Tabla("CaducaControles");
  engine::TEngineTable& matriculas = Tabla("Matriculas");
  if (!HayFila(caducados) || !matriculas.Locate("CODIGO", engine::TValue(Entero(caducados, "MATRICULA")))) return;
  engine::TEngineTable& controles = Tabla("DatosControles");
  AplicarFiltro(controles, FiltroMatricula(Codigo(matriculas)), kNinguno);
  const int tipo = Entero(caducados, "TIPO_CONTROL");
  // The search follows the filter, so it lands on this vehicle's control and not on another's of
  // the same type. A type of 0 leaves the cursor alone.
  if (tipo > 0 && controles.Active()) controles.Locate("TIPO_CONTROL", engine::TValue(tipo));
  if (TPageState* pagina = Paginas.Pagina(61)) {
    pagina->PonerTexto(Q("PnlInfo"), DescripcionVehiculo(Q(" Controles - "), matriculas));
    pagina->PonerTexto(Q("PnlNumReg"), Numero(Registros(controles)));
  }
}

// Equipment pages are tracked in PantallaEquiActual, apart from the PantallaActual used by the
// vehicle pages.
void TServiciosListas::RefrescarControlesEqui(int equipo, const TCriteriosPagina& c) {
  TPageState* pagina = Paginas.Pagina(60);
  if (estado_.PantallaEquiActual != 60 || pagina == nullptr) return;
  engine::TEngineTable& controles = Tabla("DatosControlesEqui");
  AplicarFiltro(controles, FiltroDatosControlesEqui(equipo, c.Tipo, c.Desde, c.Hasta), kNinguno);
  // Without rows there is no CADUCADO to read, so renewal is switched off and the method ends
  // here.
  if (Registros(controles) == 0) {
    pagina->HabilitarAccion(Q("AccionRenovar"), false);
    return;
  }
  ActivarAccionesControlesEqui(pagina, controles.FieldByName("CADUCADO").AsBoolean(), Registros(Tabla("Equipos1")),
                               Texto(controles, "ANVERSO"), Texto(controles, "REVERSO"));
}

}  // namespace app::lists
