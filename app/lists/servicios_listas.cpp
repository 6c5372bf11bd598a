/*
 * Keeps the list pages in step with the current record of their tables. A scroll of Matriculas
 * goes through Despacho, and one of HistoMatriculas through historias_, to the refresh registered
 * for the page on screen; most other tables call their display method directly. A refresh
 * typically stores its criteria in criterios_, checks the page, filters its table, and then writes
 * texts and actions from the filtered rows. The stored criteria are what later scrolls reuse, as
 * these arrive without any. InstalarManejadores hooks the handlers to the tables, and the
 * destructor unhooks them, so the tables and the program state must outlive this object.
 */
#include "app/lists/servicios_listas.h"

#include "app/lists/filtros_combustible.h"
#include "app/lists/filtros_listas.h"
#include "app/lists/imagenes_registro.h"
#include "app/lists/linea_vehiculo.h"
#include "app/lists/servicios_apoyo.h"
#include "app/lists/texto_filtro.h"
#include "app/shell/campos.h"
#include "app/shell/estado_programa.h"
#include "app/shell/modulos_datos.h"
#include "app/shell/tabla_abierta.h"
#include "common/controles_fecha.h"

namespace app::lists {

using namespace apoyo;

// sumas_ and totales_ are built on principal_, so principal_ must stay declared before them in the
// class: members are initialised in declaration order, whatever the order of this list. The
// registered lambdas look up criterios_ when they run and therefore see the latest criteria.
TServiciosListas::TServiciosListas(shell::TEstadoPrograma& estado, shell::TBasesDatos& bases)
    : Codigos(estado),
      RutaImagenes(estado.RutaImagenes()),
      estado_(estado),
      bases_(bases),
      principal_(ConexionPrincipal(bases.Nombres())),
      sumas_(principal_),
      totales_(principal_) {
  Despacho.Registrar(28, [this] { RefrescarAccidentes(criterios_[28]); });
  Despacho.Registrar(16, [this] { RefrescarAverias(criterios_[16]); });
  Despacho.Registrar(61, [this] { RefrescarControles(criterios_[61]); });
  // The route window is given the vehicle first, and this happens whenever its page exists;
  // RefrescarRutas then makes its own test of the screen.
  Despacho.Registrar(23, [this] {
    if (TPageState* rutas = Paginas.Pagina(23)) rutas->PonerValor(Q("Vehiculo"), Codigo(Tabla("Matriculas")));
    RefrescarRutas(criterios_[23]);
  });
  Despacho.Registrar(72, [this] { RefrescarIntervalosMantto(); });
  Despacho.Registrar(47, [this] { RefrescarMultas(criterios_[47]); });
  Despacho.Registrar(15, [this] { RefrescarMantto(criterios_[15]); });
  // Code 59 shares the refresh and the criteria of 15, which is why RefrescarMantto accepts either
  // code as the current screen.
  Despacho.Registrar(59, [this] { RefrescarMantto(criterios_[15]); });
  Despacho.Registrar(19, [this] { RefrescarMatriculas(criterios_[19]); });
  Despacho.Registrar(20, [this] { MostrarCombustibleVehiculo(); });
  Despacho.Registrar(48, [this] { RefrescarKmHoras(criterios_[48]); });
  Despacho.Registrar(18, [this] { RefrescarRuedas(criterios_[18]); });
  RegistrarHistorias();
}

// The installed handlers capture this object, and the tables belong to the database set, so a
// scroll after destruction would call into freed memory if they stayed. The stored pointers must
// still be valid at this point.
TServiciosListas::~TServiciosListas() {
  for (engine::TEngineTable* tabla : instalados_) tabla->AfterScroll = nullptr;
}

engine::TEngineTable& TServiciosListas::Tabla(const char* nombre) const { return bases_.TablaPrincipal(nombre); }

// The wrapper lives until the return, so the count is read while it is in force. The history
// tables counted this way are not otherwise used by the vehicle pages that ask.
long long TServiciosListas::Filas(const char* tabla) const {
  shell::TTablaAbierta abierta(Tabla(tabla));
  return abierta->RecordCount();
}

// Adds the spare-parts store setting and the picture flags, both read at the time of the call. The
// page goes on unchecked, and it can be null when it comes from RefrescarAccidentes or
// MostrarDatosStockRepu.
void TServiciosListas::Acciones(TPageState* pagina, const TConteosRegistro& conteos) const {
  ActivarAccionesRegistro(pagina, conteos, estado_.Config.Almacen_Repu, Imagenes);
}

// Differs from its neighbours in that a wrong screen or a closed table skips only the display; the
// actions at the end are updated in any case.
void TServiciosListas::RefrescarAccidentes(const TCriteriosPagina& c) {
  criterios_[28] = c;
  TPageState* pagina = Paginas.Pagina(28);
  engine::TEngineTable& matriculas = Tabla("Matriculas");
  engine::TEngineTable& accidentes = Tabla("Accidentes");
  const int vehiculo = Codigo(matriculas);
  if (estado_.PantallaActual == 28 && pagina != nullptr && accidentes.Active()) {
    AplicarFiltro(accidentes, FiltroAccidentes(vehiculo, c.Conductor, c.Taller, c.Desde, c.Hasta));
    pagina->PonerTexto(Q("PnlInfo"), DescripcionVehiculo(Q(" Accidentes - "), matriculas));
    pagina->PonerTexto(Q("PnlNumReg"), QString::number(accidentes.RecordCount()));
    // Mode 2 keeps the cursor where it is; otherwise the last record becomes current. This must
    // precede the pictures, which are read from the current row.
    if (Codigos.Modos.Accidentes != 2) accidentes.Last();
    MostrarImagenes(pagina,
                    {Texto(accidentes, "IMAGEN1"), Texto(accidentes, "IMAGEN2"), Texto(accidentes, "IMAGEN3"),
                     Texto(accidentes, "IMAGEN4")},
                    RutaImagenes, Imagenes);
    // The total is summed from the criteria and not from the table's rows, so it must get the same
    // vehicle, driver, workshop and dates as the filter. Here the workshop comes before the
    // driver, the reverse of FiltroAccidentes.
    pagina->PonerTexto(Q("LblImporteTotal"),
                       accidentes.IsEmpty()
                           ? QString()
                           : Q("Total Accidentes: ") +
                                 sumas_.TotalAccidentes(vehiculo, c.Taller, c.Conductor, c.Desde, c.Hasta,
                                                        Q("Accidentes"), Q("Total")) +
                                 Q(" "));
  }
  Acciones(pagina, {Registros(matriculas), Registros(accidentes), Filas("HistoAccidentes"),
                    Texto(accidentes, "ANVERSO"), {}, c.Filtrado(), {}});
}

void TServiciosListas::RefrescarAverias(const TCriteriosPagina& c) {
  criterios_[16] = c;
  TPageState* pagina = Paginas.Pagina(16);
  if (estado_.PantallaActual != 16 || pagina == nullptr) return;
  engine::TEngineTable& matriculas = Tabla("Matriculas");
  engine::TEngineTable& averias = Tabla("Averias");
  const int vehiculo = Codigo(matriculas);
  // The group is not compared directly: the vehicle's breakdowns in that group are looked up first
  // and turned into a condition for the filter. With Grupo at 0 the lookup is not made.
  const QString grupo = c.Grupo > 0 ? CondicionGrupoAverias(AveriasDelGrupo(principal_, vehiculo, c.Grupo)) : QString();
  AplicarFiltro(averias, FiltroAveriasVehi(vehiculo, c.Estado, c.Desde, c.Hasta, c.Taller, grupo));
  pagina->PonerTexto(Q("PnlInfo"), DescripcionVehiculo(Q(" Averías - "), matriculas));
  pagina->PonerTexto(Q("PnlNumReg"), QString::number(averias.RecordCount()));
  // The vehicle count belongs to the main window, whose page is a separate pointer and may be
  // null.
  if (PaginaPrincipal != nullptr) PaginaPrincipal->PonerTexto(Q("PnlNumReg"), Numero(Registros(matriculas)));
  if (Codigos.Modos.Averias != 2) averias.Last();
  pagina->PonerTexto(Q("LblImporteTotal"),
                     averias.IsEmpty() ? QString()
                                       : Q("Total Averías: ") +
                                             sumas_.TotalAverias(estado_.PantallaEquiActual, vehiculo, c.Taller, c.Grupo,
                                                                 c.Desde, c.Hasta, c.Estado, Q("Averias"),
                                                                 Q("Total_Rep")) +
                                             Q(" "));
}

// Sets the general actions first and the renewal afterwards, because the renewal depends on the
// expiry of the current control and needs a row to read.
void TServiciosListas::RefrescarControles(const TCriteriosPagina& c) {
  criterios_[61] = c;
  TPageState* pagina = Paginas.Pagina(61);
  if (estado_.PantallaActual != 61 || pagina == nullptr) return;
  engine::TEngineTable& matriculas = Tabla("Matriculas");
  engine::TEngineTable& controles = Tabla("DatosControles");
  const int vehiculo = Codigo(matriculas);
  AplicarFiltro(controles, FiltroDatosControles(vehiculo, c.Tipo, c.Desde, c.Hasta), kNinguno);
  pagina->PonerTexto(Q("PnlInfo"), DescripcionVehiculo(Q(" Controles - "), matriculas));
  pagina->PonerTexto(Q("PnlNumReg"), QString::number(controles.RecordCount()));
  pagina->PonerTexto(Q("LblTotal"), Q("Importe Total: ") +
                                        sumas_.TotalControl(estado_.PantallaActual, estado_.PantallaEquiActual, vehiculo,
                                                            estado_.FiltroVehiculos.Empresa, c.Tipo, c.Desde, c.Hasta,
                                                            Q("DatosControles"), Q("Total")) +
                                        Q(" "));
  // Copies just the criteria this page filters by, so that others left in c do not raise the
  // filtered flag: with only Conductor at 5, c.Filtrado() is true but filtro.Filtrado() is false.
  TCriteriosPagina filtro;
  filtro.Tipo = c.Tipo;
  filtro.Desde = c.Desde;
  filtro.Hasta = c.Hasta;
  const QString anverso = Texto(controles, "ANVERSO");
  const QString reverso = Texto(controles, "REVERSO");
  Acciones(pagina, {Registros(matriculas), Registros(controles), Filas("HistoControles"), anverso, reverso,
                    filtro.Filtrado(), {}});
  // Without controls there is no CADUCIDAD to read, so the renewal is switched off and the method
  // ends here.
  if (controles.IsEmpty()) {
    pagina->HabilitarAccion(Q("BtnRenovar"), false);
    return;
  }
  // Today's date comes from the program's clock, so the notice period follows that clock and not a
  // direct reading of the system date.
  const QDate caducidad = shell::FechaDe(controles.FieldByName("CADUCIDAD"));
  ActivarAccionesHistoControles(pagina, DentroPlazoAviso(caducidad, estado_.Reloj.Hoy(), estado_.Config.Dias_Seg),
                                false, anverso, reverso);
}

void TServiciosListas::RefrescarRutas(const TCriteriosPagina& c) {
  criterios_[23] = c;
  TPageState* pagina = Paginas.Pagina(23);
  if (estado_.PantallaActual != 23 || pagina == nullptr) return;
  engine::TEngineTable& matriculas = Tabla("Matriculas");
  engine::TEngineTable& rutas = Tabla("HojasRuta");
  const int vehiculo = Codigo(matriculas);
  AplicarFiltro(rutas, FiltroHojasRuta(vehiculo, c.Conductor, c.Servicio, c.Desde, c.Hasta));
  pagina->PonerTexto(Q("PnlInfo"), DescripcionVehiculo(Q(" Rutas - "), matriculas));
  // The actions below read ANVERSO and REVERSO from the row this move makes current. With the
  // handlers installed, the move also refreshes the route display and its fuel grid.
  rutas.Last();
  pagina->PonerTexto(Q("LblTotal"), Q("Total Ruta: ") +
                                        sumas_.SumarCampoTexto(vehiculo, c.Conductor, c.Servicio, c.Desde, c.Hasta,
                                                               Q("HojasRuta"), Q("Total")) +
                                        Q(" "));
  Acciones(pagina, {Registros(matriculas), Registros(rutas), Filas("HistoRutas"), Texto(rutas, "ANVERSO"),
                    Texto(rutas, "REVERSO"), false, {}});
}

void TServiciosListas::RefrescarIntervalosMantto() {
  TPageState* pagina = Paginas.Pagina(72);
  if (estado_.PantallaActual != 72 || pagina == nullptr) return;
  engine::TEngineTable& matriculas = Tabla("Matriculas");
  engine::TEngineTable& intervalos = Tabla("IntervalosMantto");
  AplicarFiltro(intervalos, FiltroMaestro(Q("Matricula"), Codigo(matriculas)));
  pagina->PonerTexto(Q("PnlInfo"), DescripcionVehiculo(Q(" Intervalos de Mnatenimiento - "), matriculas));
  pagina->PonerTexto(Q("PnlNumReg"), QString::number(intervalos.RecordCount()));
  Acciones(pagina, {Registros(matriculas), Registros(intervalos), 0, {}, {}, false, {}});
}

// Depends on no vehicle and stores nothing in criterios_, so the caller has to pass the criteria
// each time.
void TServiciosListas::RefrescarStockRepu(const TCriteriosStock& c) {
  TPageState* pagina = Paginas.Pagina(22);
  if (estado_.PantallaActual != 22 || pagina == nullptr) return;
  engine::TEngineTable& stock = Tabla("StockRep");
  AplicarFiltro(stock, FiltroStockRepu(c.Grupo, c.Codigo, c.Proveedor, c.Desde, c.Hasta, c.ConStock, c.Revisado));
  pagina->PonerTexto(Q("PnlNumRegStock"), QString::number(stock.RecordCount()));
}

// Serves two windows. On the stock page the pictures are shown; anywhere else they are only marked
// in the picture flags and the actions go to PaginaArticulos, which is null while no article
// window is open.
void TServiciosListas::MostrarDatosStockRepu() {
  engine::TEngineTable& stock = Tabla("StockRep");
  const std::array<QString, 2> fotos = {Texto(stock, "IMAGEN1"), Texto(stock, "IMAGEN2")};
  TPageState* pagina = nullptr;
  if (estado_.PantallaActual == 22) {
    pagina = Paginas.Pagina(22);
    MostrarFotosArticulo(pagina, fotos, RutaImagenes, Imagenes);
  } else {
    pagina = PaginaArticulos;
    MarcarFotosArticulo(fotos, Imagenes);
  }
  Acciones(pagina, {0, Registros(stock), 0, Texto(stock, "DOC_ESCANEADO"), {}, false, {}});
}

void TServiciosListas::RefrescarMultas(const TCriteriosPagina& c) {
  criterios_[47] = c;
  TPageState* pagina = Paginas.Pagina(47);
  if (estado_.PantallaActual != 47 || pagina == nullptr) return;
  engine::TEngineTable& matriculas = Tabla("Matriculas");
  engine::TEngineTable& multas = Tabla("Multas");
  const int vehiculo = Codigo(matriculas);
  pagina->PonerTexto(Q("LblCaption"), DescripcionVehiculo(Q(" Multas - "), matriculas));
  AplicarFiltro(multas, FiltroMultas(vehiculo, c.Conductor, c.Desde, c.Hasta), kNinguno);
  pagina->PonerTexto(Q("PnlNumReg"), QString::number(multas.RecordCount()));
  pagina->HabilitarAccion(Q("AccionDocumentosMultas"), multas.RecordCount() > 0);
  // TotalMultas returns an optional; when it holds no value the label is blanked, so the previous
  // vehicle's total does not linger.
  pagina->PonerTexto(Q("LblTotalMultas"), sumas_.TotalMultas(vehiculo, c.Desde, c.Hasta).value_or(QString()));
  // As with the controls, only the criteria this page uses are copied, so a workshop or group in c
  // cannot raise the filtered flag.
  TCriteriosPagina filtro;
  filtro.Conductor = c.Conductor;
  filtro.Desde = c.Desde;
  filtro.Hasta = c.Hasta;
  Acciones(pagina, {Registros(matriculas), Registros(multas), 0, Texto(multas, "ANVERSO"), {}, filtro.Filtrado(), {}});
}

// Registering a code again replaces its earlier refresh; there is one per code.
void TServiciosListas::RegistrarHistoria(std::uint8_t codigo, std::function<void(int)> refresco) {
  historias_[codigo] = std::move(refresco);
}

// A screen with no registered refresh, or with an empty function, is ignored, so scrolling the
// history vehicles under another page costs only the lookup.
void TServiciosListas::RefrescarHistoMatriculas() {
  const auto it = historias_.find(estado_.PantallaActual);
  if (it == historias_.end() || !it->second) return;
  engine::TEngineTable& vehiculos = Tabla("HistoMatriculas");
  // A closed or empty table sends 0 as the vehicle instead of reading a field, and the page still
  // refreshes.
  const bool hayVehiculo = vehiculos.Active() && !vehiculos.IsEmpty();
  it->second(hayVehiculo ? static_cast<int>(vehiculos.FieldByName("COD_MATRI").AsInteger()) : 0);
}

void TServiciosListas::RefrescarHistoMultas(int vehiculoHistorico, const TCriteriosPagina& c) {
  criterios_[87] = c;
  TPageState* pagina = Paginas.Pagina(87);
  if (estado_.PantallaActual != 87 || pagina == nullptr) return;
  engine::TEngineTable& historia = Tabla("HistoMultas");
  AplicarFiltro(historia, FiltroMultas(vehiculoHistorico, c.Conductor, c.Desde, c.Hasta), kNinguno);
  pagina->PonerTexto(Q("PnlNumReg"), QString::number(historia.RecordCount()));
  pagina->PonerTexto(Q("PnlNumRegMatri"), QString::number(Filas("HistoMatriculas")));
  pagina->PonerTexto(Q("LblTotalMultas"),
                     sumas_.TotalMultas(vehiculoHistorico, c.Desde, c.Hasta, Q("HistoMultas")).value_or(QString()));
}

// The criteria are stored under 15 even while 59 is on screen, because both registrations read
// them from there.
void TServiciosListas::RefrescarMantto(const TCriteriosPagina& c) {
  criterios_[15] = c;
  TPageState* pagina = Paginas.Pagina(15);
  if ((estado_.PantallaActual != 15 && estado_.PantallaActual != 59) || pagina == nullptr) return;
  engine::TEngineTable& matriculas = Tabla("Matriculas");
  engine::TEngineTable& mantto = Tabla("Mantenimiento");
  const int vehiculo = Codigo(matriculas);
  AplicarFiltro(mantto, FiltroMantenimientos(vehiculo, c.Taller, c.Desde, c.Hasta));
  pagina->PonerTexto(Q("PnlInfo"), DescripcionVehiculo(Q(" Mantenimiento - "), matriculas));
  pagina->PonerTexto(Q("PnlNumRegMantto"), QString::number(mantto.RecordCount()));
  // Done before the label is written. With the handlers installed, the move also runs
  // MostrarDatosMantto for the last maintenance.
  mantto.Last();
  const double total = sumas_.SumarCampo(estado_.PantallaEquiActual, vehiculo, c.Taller, Q("Mantenimiento"), c.Desde,
                                         c.Hasta, Q("Total_Mantto"));
  pagina->PonerTexto(Q("LblTotalMantto"),
                     mantto.IsEmpty() ? QString() : Q("Total Mantto.: ") + common::FormatearImporte(total));
  pagina->HabilitarAccion(Q("AccionPasaMantoHisto"), estado_.FiltroVehiculos.Estado != 3);
}

// Replaces whatever AfterScroll the listed tables had. The lambdas keep a reference to estado and
// read the screen codes and criteria when the scroll happens, so a handler acts on the state of
// that moment.
void TServiciosListas::InstalarManejadores(shell::TBasesDatos& bases, shell::TEstadoPrograma& estado) {
  const std::pair<const char*, std::function<void()>> manejadores[] = {
      {"Matriculas", [this, &estado] { Despacho.MostrarDatosVehiculo(estado, Codigo(Tabla("Matriculas"))); }},
      {"HistoMatriculas", [this] { RefrescarHistoMatriculas(); }},
      {"StockRep", [this] { MostrarDatosStockRepu(); }},
      {"HistoMantto", [this] { HistoManttoAfterScroll(criterios_[81]); }},
      {"Equipos1", [this, &estado] { MostrarDatosEquipo(criterios_[estado.PantallaEquiActual]); }},
      {"Mantenimiento", [this] { MostrarDatosMantto(); }},
      {"Averias", [this] { MostrarDatosAveria(); }},
      {"Accidentes", [this] { MostrarDatosAccidente(); }},
      {"Ruedas", [this] { MostrarDatosRuedas(criterios_[18]); }},
      {"AveriasEqui", [this] { MostrarDatosAveriasEqui(); }},
      {"HojasRuta",
       [this] {
         // Runs the route display first, then the fuel grid, which uses the second date range of
         // page 23; the first range selects the routes themselves.
         MostrarDatosRuta();
         RefrescarCombusRuta(Codigo(Tabla("HojasRuta")), criterios_[23].Desde2, criterios_[23].Hasta2);
       }},
      {"HistoRutas",
       [this] {
         MostrarDatosHistoRuta();
         RefrescarHistoCombusRuta(Entero(Tabla("HistoRutas"), "COD_RUTA"), criterios_[50].Desde2,
                                  criterios_[50].Hasta2);
       }},
      {"HistoAverias", [this] { MostrarDatosHistoAverias(VehiculoHistorico(), criterios_[82]); }},
      {"HistoAccidentes", [this] { MostrarHistoAccidenteActual(criterios_[83]); }},
      {"PedidoRep", [this] { MostrarTotalPedido(); }},
      {"HistoPedidosRep", [this] { MostrarTotalPedidoHisto(); }},
      {"ManttoEquipos", [this] { MostrarDatosManttoEqui(); }},
      {"HistoManttoEqui", [this] { MostrarDatosHistoManttoEquiActual(); }},
      {"HistoAverEqui", [this] { MostrarDatosHistoAverEqui(); }},
      {"HistoEquipos", [this] { MostrarDatosHistoEquipo(); }},
      {"QMantto", [this] { FiltrarManttoPdteVehiculo(); }},
      {"CaducaControles", [this] { RefrescarCaducaControles(); }},
      {"QManttoEqui", [this] { RefrescarManttoPdteEqui(); }},
  };
  for (const auto& [nombre, manejador] : manejadores) {
    engine::TEngineTable& tabla = bases.TablaPrincipal(nombre);
    // The handler is captured by copy because the local array is gone once this method returns.
    tabla.AfterScroll = [manejador](engine::TDataSet&) { manejador(); };
    // Remembered so that the destructor can clear exactly the tables hooked here.
    instalados_.push_back(&tabla);
  }
}

// Takes the same path as a scroll of Matriculas, without moving the cursor. The vehicle side and
// the equipment side are separate, so both may refresh in one call.
void TServiciosListas::RefrescarPagina(shell::TEstadoPrograma& estado) {
  engine::TEngineTable& matriculas = Tabla("Matriculas");
  Despacho.MostrarDatosVehiculo(estado, Codigo(matriculas));
  // Code 0 means that no equipment page is on show. The test also keeps operator[] from adding a
  // criteria entry for code 0.
  if (estado.PantallaEquiActual != 0) MostrarDatosEquipo(criterios_[estado.PantallaEquiActual]);
}

void TServiciosListas::ConfiguracionCambiada(const shell::TConfig&, const shell::TConfig&) {
  // The list pages read the parameters when they refresh; nothing is kept here.
}

}  // namespace app::lists
