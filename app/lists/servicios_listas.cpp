#include "app/lists/servicios_listas.h"

#include "app/lists/filtros_combustible.h"
#include "app/lists/filtros_listas.h"
#include "app/lists/imagenes_registro.h"
#include "app/lists/linea_vehiculo.h"
#include "app/lists/texto_filtro.h"
#include "app/shell/campos.h"
#include "app/shell/estado_programa.h"
#include "app/shell/modulos_datos.h"
#include "app/shell/tabla_abierta.h"
#include "common/controles_fecha.h"

namespace app::lists {

namespace {

QString Q(const char* texto) { return QString::fromUtf8(texto); }

QString Texto(const engine::TDataSet& tabla, const char* campo) {
  if (!tabla.Active() || tabla.IsEmpty()) return {};
  return shell::TextoDe(tabla.FieldByName(campo));
}

int Codigo(const engine::TDataSet& tabla) {
  if (!tabla.Active() || tabla.IsEmpty()) return 0;
  return static_cast<int>(tabla.FieldByName("CODIGO").AsInteger());
}

long long Registros(const engine::TDataSet& tabla) { return tabla.Active() ? tabla.RecordCount() : 0; }

void Vaciar(TPageState* pagina, std::initializer_list<const char*> etiquetas) {
  if (pagina == nullptr) return;
  for (const char* etiqueta : etiquetas) pagina->PonerTexto(Q(etiqueta), {});
}

}  // namespace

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
  Despacho.Registrar(23, [this] { RefrescarRutas(criterios_[23]); });
  Despacho.Registrar(72, [this] { RefrescarIntervalosMantto(); });
  Despacho.Registrar(47, [this] { RefrescarMultas(criterios_[47]); });
  RegistrarHistoria(87, [this](int vehiculo) { RefrescarHistoMultas(vehiculo, criterios_[87]); });
  Despacho.Registrar(15, [this] { RefrescarMantto(criterios_[15]); });
  Despacho.Registrar(59, [this] { RefrescarMantto(criterios_[15]); });
}

engine::TEngineTable& TServiciosListas::Tabla(const char* nombre) const { return bases_.TablaPrincipal(nombre); }

long long TServiciosListas::Filas(const char* tabla) const {
  shell::TTablaAbierta abierta(Tabla(tabla));
  return abierta->RecordCount();
}

void TServiciosListas::Acciones(TPageState* pagina, const TConteosRegistro& conteos) const {
  ActivarAccionesRegistro(pagina, conteos, estado_.Config.Almacen_Repu, Imagenes);
}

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
    if (Codigos.Modos.Accidentes != 2) accidentes.Last();
    MostrarImagenes(pagina,
                    {Texto(accidentes, "IMAGEN1"), Texto(accidentes, "IMAGEN2"), Texto(accidentes, "IMAGEN3"),
                     Texto(accidentes, "IMAGEN4")},
                    RutaImagenes, Imagenes);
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
  const QString grupo = c.Grupo > 0 ? CondicionGrupoAverias(AveriasDelGrupo(principal_, vehiculo, c.Grupo)) : QString();
  AplicarFiltro(averias, FiltroAveriasVehi(vehiculo, c.Estado, c.Desde, c.Hasta, c.Taller, grupo));
  pagina->PonerTexto(Q("PnlInfo"), DescripcionVehiculo(Q(" Averías - "), matriculas));
  pagina->PonerTexto(Q("PnlNumReg"), QString::number(averias.RecordCount()));
  if (Codigos.Modos.Averias != 2) averias.Last();
  pagina->PonerTexto(Q("LblImporteTotal"),
                     averias.IsEmpty() ? QString()
                                       : Q("Total Averías: ") +
                                             sumas_.TotalAverias(estado_.PantallaEquiActual, vehiculo, c.Taller, c.Grupo,
                                                                 c.Desde, c.Hasta, c.Estado, Q("Averias"),
                                                                 Q("Total_Rep")) +
                                             Q(" "));
}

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
  TCriteriosPagina filtro;
  filtro.Tipo = c.Tipo;
  filtro.Desde = c.Desde;
  filtro.Hasta = c.Hasta;
  const QString anverso = Texto(controles, "ANVERSO");
  const QString reverso = Texto(controles, "REVERSO");
  Acciones(pagina, {Registros(matriculas), Registros(controles), Filas("HistoControles"), anverso, reverso,
                    filtro.Filtrado(), {}});
  if (controles.IsEmpty()) {
    pagina->HabilitarAccion(Q("BtnRenovar"), false);
    return;
  }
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

void TServiciosListas::RefrescarStockRepu(const TCriteriosStock& c) {
  TPageState* pagina = Paginas.Pagina(22);
  if (estado_.PantallaActual != 22 || pagina == nullptr) return;
  engine::TEngineTable& stock = Tabla("StockRep");
  AplicarFiltro(stock, FiltroStockRepu(c.Grupo, c.Codigo, c.Proveedor, c.Desde, c.Hasta, c.ConStock, c.Revisado));
  pagina->PonerTexto(Q("PnlNumRegStock"), QString::number(stock.RecordCount()));
}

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
  pagina->PonerTexto(Q("LblTotalMultas"), sumas_.TotalMultas(vehiculo, c.Desde, c.Hasta).value_or(QString()));
  TCriteriosPagina filtro;
  filtro.Conductor = c.Conductor;
  filtro.Desde = c.Desde;
  filtro.Hasta = c.Hasta;
  Acciones(pagina, {Registros(matriculas), Registros(multas), 0, Texto(multas, "ANVERSO"), {}, filtro.Filtrado(), {}});
}

void TServiciosListas::RegistrarHistoria(std::uint8_t codigo, std::function<void(int)> refresco) {
  historias_[codigo] = std::move(refresco);
}

void TServiciosListas::RefrescarHistoMatriculas() {
  const auto it = historias_.find(estado_.PantallaActual);
  if (it == historias_.end() || !it->second) return;
  engine::TEngineTable& vehiculos = Tabla("HistoMatriculas");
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
  mantto.Last();
  const double total = sumas_.SumarCampo(estado_.PantallaEquiActual, vehiculo, c.Taller, Q("Mantenimiento"), c.Desde,
                                         c.Hasta, Q("Total_Mantto"));
  pagina->PonerTexto(Q("LblTotalMantto"),
                     mantto.IsEmpty() ? QString() : Q("Total Mantto.: ") + common::FormatearImporte(total));
  pagina->HabilitarAccion(Q("AccionPasaMantoHisto"), estado_.FiltroVehiculos.Estado != 3);
}

void TServiciosListas::HistoManttoAfterScroll(const TCriteriosPagina& c) {
  criterios_[81] = c;
  TPageState* pagina = Paginas.Pagina(81);
  if (estado_.PantallaActual != 81 || pagina == nullptr) return;
  engine::TEngineTable& historia = Tabla("HistoMantto");
  engine::TEngineTable& vehiculos = Tabla("HistoMatriculas");
  const int mantenimiento =
      historia.Active() && !historia.IsEmpty() ? static_cast<int>(historia.FieldByName("COD_MANTTO").AsInteger()) : 0;
  const int vehiculo =
      vehiculos.Active() && !vehiculos.IsEmpty() ? static_cast<int>(vehiculos.FieldByName("COD_MATRI").AsInteger()) : 0;
  for (const char* lineas :
       {"HistoTareasManttoReali", "HistoOtrasTarManReali", "HistoHorRepMantto", "HistoRepuMantto", "HistoRepExtMantto"}) {
    engine::TEngineTable& tabla = Tabla(lineas);
    if (tabla.Active()) AplicarFiltro(tabla, FiltroMaestro(Q("Cod_Mantto"), mantenimiento));
  }
  TClavesLineas k;
  k.Clave1 = mantenimiento;
  k.Clave2 = vehiculo;
  k.Columna1 = Q("Cod_Mantto");
  k.Columna2 = Q("Matricula");
  k.Desde = c.Desde;
  k.Hasta = c.Hasta;
  k.ColumnaDesde = k.ColumnaHasta = Q("Fecha");
  k.Tabla = Q("HistoHorRepMantto");
  totales_.TotalesManoObra(pagina,
                           {Q("LblTotalHoras"), Q("LblImporte"), Q("LblDcto"), Q("LblBaseImpo"), Q("LblImpuestos"),
                            Q("LblTotal")},
                           k);
  k.Tabla = Q("HistoRepuMantto");
  totales_.TotalesImportes(pagina, {Q("LblImporteMat"), Q("LblDesctoMat"), Q("LblBaseImpoMat"), Q("LblImpuMat"),
                                    Q("LblTotMat")},
                           k);
  k.Tabla = Q("HistoRepExtMantto");
  k.ColumnaDesde = k.ColumnaHasta = Q("Fecha_Ini");
  totales_.TotalesTrabajoExterno(pagina,
                                 {Q("LblHorasTExt"), Q("LblImporteTExt"), Q("LblDesctoTExt"), Q("LblBImpoTExt"),
                                  Q("LblImpuTExt"), Q("LblTotTExt"), Q("LblImpoMatExt"), Q("LblDesctoMatExt"),
                                  Q("LblBImpoMatTExt"), Q("LblImpuMatExt"), Q("LblTotMatExt")},
                                 k);
  pagina->PonerTexto(Q("LblImporteTotal"),
                     Q("Total Mantto.: ") + common::FormatearImporte(sumas_.SumarCampo(
                                                0, vehiculo, c.Taller, Q("HistoMantto"), c.Desde, c.Hasta,
                                                Q("Total_Mantto"))));
  TCriteriosPagina filtro;
  filtro.Taller = c.Taller;
  filtro.Desde = c.Desde;
  filtro.Hasta = c.Hasta;
  Acciones(pagina, {Registros(vehiculos), 0, Registros(historia), Texto(historia, "ANVERSO"),
                    Texto(historia, "REVERSO"), filtro.Filtrado(), {}});
}

void TServiciosListas::MostrarDatosEquipo(const TCriteriosPagina& c) {
  const std::uint8_t codigo = estado_.PantallaEquiActual;
  criterios_[codigo] = c;
  TPageState* pagina = Paginas.Pagina(codigo);
  if (pagina == nullptr) return;
  engine::TEngineTable& equipos = Tabla("Equipos1");
  const bool hayEquipos = Registros(equipos) > 0;
  const QString linea = hayEquipos ? LineaInfoEquipo(Texto(equipos, "MATRI_EQUI"), Texto(equipos, "COD_EQUIPO"),
                                                     equipos.FieldByName("HORAS_TRABAJO").AsFloat())
                                   : QString();
  if (codigo == 25) {
    for (const char* detalle : {"CombusUsaEqui", "IntervalosEqui"}) {
      engine::TEngineTable& tabla = Tabla(detalle);
      if (tabla.Active()) AplicarFiltro(tabla, FiltroEquipoCodEqui(Codigo(equipos)));
    }
    Acciones(pagina, {Registros(equipos), Registros(equipos), 0, {}, {}, false, {}});
    pagina->PonerTexto(Q("PnlRegEqui"), QString::number(Registros(equipos)));
  } else if (codigo == 52) {
    ManttoEquipo(pagina, c);
  } else if (codigo == 63) {
    pagina->PonerTexto(Q("PnlInfo"), linea);
    pagina->HabilitarAccion(Q("AccionAnadir"), hayEquipos);
    engine::TEngineTable& trabajos = Tabla("TrabajosEqui");
    if (trabajos.Active()) {
      AplicarFiltro(trabajos, FiltroRepExtEqui(Codigo(equipos), c.Desde, c.Hasta), kOnCalcFields, true);
      trabajos.Last();
      pagina->PonerTexto(Q("PnlRegistros"), QString::number(trabajos.RecordCount()));
    }
    pagina->PonerTexto(Q("PnlNumRegEqui"), QString::number(Registros(equipos)));
  }
}

void TServiciosListas::ManttoEquipo(TPageState* pagina, const TCriteriosPagina& c) {
  engine::TEngineTable& equipos = Tabla("Equipos1");
  engine::TEngineTable& mantto = Tabla("ManttoEquipos");
  const bool hayEquipos = Registros(equipos) > 0;
  const int equipo = hayEquipos ? Codigo(equipos) : 0;
  AplicarFiltro(mantto, FiltroManttoEqui(equipo, c.Taller, c.Desde, c.Hasta));
  mantto.Last();
  const std::array<QString, 6> manoObra = {Q("LblHorasMob"), Q("LblImporteMob"), Q("LblDesctoMob"),
                                           Q("LblBaseImpoMob"), Q("LblImpuestosMob"), Q("LblTotalMob")};
  const std::array<QString, 5> materiales = {Q("LblImporteMat"), Q("LblDesctoMat"), Q("LblBaseImpoMat"),
                                             Q("LblImpuMat"), Q("LblTotMat")};
  const std::array<QString, 11> externos = {Q("LblHorasTExt"),    Q("LblImporteTExt"),  Q("LblDesctoTExt"),
                                            Q("LblBImpoTExt"),    Q("LblImpuTExt"),     Q("LblTotTExt"),
                                            Q("LblImpoMatTExt"),  Q("LblDctoMatTExt"),  Q("LblBImpoMatTExt"),
                                            Q("LblImpuMatTExt"),  Q("LblTotMatTExt")};
  if (hayEquipos) {
    const int registro = Codigo(mantto);
    for (const char* detalle :
         {"HorRepManttoEqui", "RepuManttoEqui", "RepExtManttoEqui", "TareasMttoEquiRealizadas", "OtrasTarMttoEquiReali"}) {
      engine::TEngineTable& tabla = Tabla(detalle);
      if (tabla.Active()) AplicarFiltro(tabla, FiltroMaestro(Q("Cod_Mantto"), registro, Q("Cod_Equipo"), equipo));
    }
    pagina->PonerTexto(Q("PnlInfo"), LineaInfoEquipo(Texto(equipos, "MATRI_EQUI"), Texto(equipos, "COD_EQUIPO"),
                                                      equipos.FieldByName("HORAS_TRABAJO").AsFloat()));
    TClavesLineas k;
    k.Clave1 = registro;
    k.Clave2 = equipo;
    k.Columna1 = Q("Cod_Mantto");
    k.Columna2 = Q("Cod_Equipo");
    k.Desde = c.Desde;
    k.Hasta = c.Hasta;
    k.ColumnaDesde = k.ColumnaHasta = Q("Fecha");
    k.Tabla = Q("HorRepManttoEqui");
    totales_.TotalesManoObra(pagina, manoObra, k);
    k.Tabla = Q("RepuManttoEqui");
    totales_.TotalesImportes(pagina, materiales, k);
    k.Tabla = Q("RepExtManttoEqui");
    k.ColumnaDesde = k.ColumnaHasta = Q("Fecha_Ini");
    totales_.TotalesTrabajoExterno(pagina, externos, k);
    pagina->PonerTexto(Q("LblTotalMantto"),
                       Q("Total Mantto.: ") +
                           common::FormatearImporte(sumas_.SumarCampo(52, equipo, c.Taller, Q("ManttoEquipos"), c.Desde,
                                                                      c.Hasta, Q("Total"))) +
                           Q(" "));
  } else {
    // Nothing to total: no total of an equipment shown before may stay.
    for (const QString& l : manoObra) pagina->PonerTexto(l, {});
    for (const QString& l : materiales) pagina->PonerTexto(l, {});
    for (const QString& l : externos) pagina->PonerTexto(l, {});
    Vaciar(pagina, {"LblTotalMantto", "PnlInfo"});
  }
  Acciones(pagina, {Registros(equipos), Registros(mantto), Filas("HistoManttoEqui"), Texto(mantto, "ANVERSO"),
                    Texto(mantto, "REVERSO"), false, {}});
  pagina->PonerTexto(Q("PnlNumRegEqui"), QString::number(Registros(equipos)));
  ActivarAccionesDocEscaneado(pagina, Texto(mantto, "ANVERSO"), {});
}

void TServiciosListas::InstalarManejadores(shell::TBasesDatos& bases, shell::TEstadoPrograma& estado) {
  bases.TablaPrincipal("Matriculas").AfterScroll = [this, &estado](engine::TDataSet& tabla) {
    Despacho.MostrarDatosVehiculo(estado, Codigo(tabla));
  };
  bases.TablaPrincipal("HistoMatriculas").AfterScroll = [this](engine::TDataSet&) { RefrescarHistoMatriculas(); };
  bases.TablaPrincipal("StockRep").AfterScroll = [this](engine::TDataSet&) { MostrarDatosStockRepu(); };
  bases.TablaPrincipal("HistoMantto").AfterScroll = [this](engine::TDataSet&) {
    HistoManttoAfterScroll(criterios_[81]);
  };
  bases.TablaPrincipal("Equipos1").AfterScroll = [this, &estado](engine::TDataSet&) {
    MostrarDatosEquipo(criterios_[estado.PantallaEquiActual]);
  };
}

void TServiciosListas::RefrescarPagina(shell::TEstadoPrograma& estado) {
  engine::TEngineTable& matriculas = Tabla("Matriculas");
  Despacho.MostrarDatosVehiculo(estado, Codigo(matriculas));
  if (estado.PantallaEquiActual != 0) MostrarDatosEquipo(criterios_[estado.PantallaEquiActual]);
}

void TServiciosListas::ConfiguracionCambiada(const shell::TConfig&, const shell::TConfig&) {
  // The list pages read the parameters when they refresh; nothing is kept here.
}

}  // namespace app::lists
