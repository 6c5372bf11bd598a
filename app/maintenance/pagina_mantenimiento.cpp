/*
 * Lists the maintenance records of one vehicle or machine, follows the current record and
 * publishes texts and action states to the page state. The record kind (tipo_) supplies tables,
 * key field, ini names and sort orders, so the same code serves both masters. Mostrar loads the
 * settings and calls Refrescar, which queries the rows and hands the last one to MostrarDatos;
 * that reads the tasks and ends by setting the actions. A new filter, sort order or master goes
 * through Refrescar again, while a successful search only moves the current record through
 * MostrarDatos.
 */
#include "app/maintenance/pagina_mantenimiento.h"

#include <QFileInfo>
#include <algorithm>

#include "app/kit/documento_escaneado.h"
#include "app/kit/pagina_documento.h"
#include "app/lists/acciones_registro.h"
#include "app/lists/descripcion_filtro.h"
#include "app/lists/linea_vehiculo.h"
#include "app/lists/totales_lineas.h"
#include "app/maintenance/comun_mantto.h"
#include "app/maintenance/editor_mantenimiento.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"

namespace mantto {

using calc::Entero;
using calc::Numero;
using calc::TBase;
using calc::TConsulta;

namespace {

const QString kVacia = QStringLiteral("La base de datos de Mantenimiento está vacía.");

// An invalid date becomes empty text, which Mostrar reads back as no date limit.
QString TextoFecha(const QDate& fecha) { return fecha.isValid() ? fecha.toString("dd/MM/yyyy") : QString(); }

}  // namespace

const std::array<QString, 6> kEtiquetasManoObra = {"LblHorasMob",    "LblImporteMob",   "LblDescuentoMob",
                                                   "LblBaseImpoMob", "LblImpuestosMob", "LblTotalMob"};
const std::array<QString, 5> kEtiquetasMateriales = {"LblImporteMat", "LblDescuentoMat", "LblBaseImpoMat",
                                                     "LblImpuestosMat", "LblTotalMat"};
// The first six names run in the same order as the labour labels and the last five in that of the
// materials labels, since external work has amounts of both sorts.
const std::array<QString, 11> kEtiquetasTrabajoExterno = {
    "LblHorasExt",     "LblImporteExt",    "LblDescuentoExt",    "LblBaseImpoExt",
    "LblImpuestosExt", "LblTotalExt",      "LblImporteMatExt",   "LblDescuentoMatExt",
    "LblBaseImpoMatExt", "LblImpuestosMatExt", "LblTotalMatExt"};

void MostrarTotalesLineasMantto(const calc::CalcContext& ctx, app::lists::TPageState& estado, bool historico,
                                int registro, int vehiculo, const TFiltroMantto& filtro) {
  MostrarTotalesLineasMantto(ctx, TipoManttoVehiculo(), estado, historico, registro, vehiculo, filtro);
}

// The flag picks the live or the history table for all three line groups at once, so one call
// never mixes the two. Only the filter's dates are passed on; its workshop plays no part in the
// amounts.
void MostrarTotalesLineasMantto(const calc::CalcContext& ctx, const TTipoMantto& tipo,
                                app::lists::TPageState& estado, bool historico, int registro, int clave,
                                const TFiltroMantto& filtro) {
  const auto tabla = [historico](const TTablasLineas& t) { return historico ? t.historico : t.vivo; };
  const kit::TImportesLineas lineas = {
      tabla(tipo.ManoObra), tabla(tipo.Materiales), tabla(tipo.TrabajoExterno), "Cod_Mantto",
      tipo.Clave,           &kEtiquetasManoObra,    &kEtiquetasMateriales,      &kEtiquetasTrabajoExterno,
      tipo.ManoObra.fecha,  tipo.Materiales.fecha,  tipo.TrabajoExterno.fecha};
  kit::PonerImportesLineas(ctx, estado, lineas, registro, clave, filtro.Desde, filtro.Hasta);
}

// Replaces the first six characters of the index name, so an index called Orden_Fecha would give
// Empre_Fecha with companies in use and Matri_Fecha without. This serves the vehicle orders only;
// machines sort by the index alone.
TOrdenMantto OrdenColumnaMantto(const QString& columna, bool empresas) {
  const TOrdenColumna* o = OrdenDeColumna(TipoManttoVehiculo().Ordenes, columna);
  if (o == nullptr) return {};
  const QString indice = QLatin1String(o->indice);
  return {indice, (empresas ? QStringLiteral("Empre_") : QStringLiteral("Matri_")) + indice.mid(6)};
}

// The page keeps references to estado and tipo, so both must outlive it; the context and the ini
// path are its own.
TPaginaMantenimiento::TPaginaMantenimiento(const calc::CalcContext& ctx, app::lists::TPageState& estado,
                                           QString rutaIni, const TTipoMantto& tipo)
    : ctx_(ctx), estado_(estado), ini_(std::move(rutaIni)), tipo_(tipo) {
  estado_.DeclararAcciones({"AccionAnadir", "AccionEditar", "AccionEliminar", "AccionEliminarTodos",
                            QString::fromLatin1(tipo_.AccionHistorico), "AccionEliminarFiltroMantto", "AccionDocEscaneadoA",
                            "AccionBuscarMantto", "AccionBuscarSiguienteMantto", "AccionRepiteBuscar",
                            "AccionBuscarRepuestos", "BtnEliminaFiltro"});
}

void TPaginaMantenimiento::Escribir(const QString& clave, const QString& valor) const {
  platform::TIniFile ini(ini_);
  ini.WriteString(QString::fromLatin1(tipo_.Seccion), clave, valor);
}

// The settings must be loaded before Refrescar runs: the order and filter shape the query, and the
// saved detail page decides whether the amounts are read.
void TPaginaMantenimiento::Mostrar(int vehiculo) {
  vehiculo_ = vehiculo;
  estado_.PonerVisible("AccionBuscarRepuestos", false);
  if (tipo_.Equipo) {
    ctx_.estado->PantallaEquiActual = tipo_.Pantalla;
  } else {
    ctx_.estado->PantallaActual = kPaginaMantto;
  }
  {
    const QString seccion = QString::fromLatin1(tipo_.Seccion);
    const platform::TIniFile ini(ini_);
    altura_detalle_ = ini.ReadInteger(seccion, "PnlBdAux", 0);
    altura_otras_ = ini.ReadInteger(seccion, tipo_.ClaveOtrasTareas, 0);
    ancho_tareas_ = ini.ReadInteger(seccion, tipo_.ClaveTareas, 0);
    orden_.Indice = ini.ReadString(seccion, "OrdenIndice", QString());
    // A saved index the machine kind does not have is dropped, and the list falls back to date
    // order in Consultar.
    if (tipo_.Equipo && OrdenDeIndice(orden_.Indice) == nullptr) orden_.Indice.clear();
    orden_.IndiceEmpre =
        tipo_.ClaveOrdenEmpre ? ini.ReadString(seccion, tipo_.ClaveOrdenEmpre, QString()) : QString();
    filtro_.Taller = std::max(0, ini.ReadInteger(seccion, tipo_.ClaveTaller, 0));
    const QString del = ini.ReadString(seccion, "FechaDel", QString()).trimmed();
    const QString al = ini.ReadString(seccion, "FechaAl", QString()).trimmed();
    // The text is tested first, so a blank entry gives an invalid date, meaning no limit on that
    // side.
    filtro_.Desde = del.isEmpty() ? QDate() : ini.ReadDate(seccion, "FechaDel", QDate());
    filtro_.Hasta = al.isEmpty() ? QDate() : ini.ReadDate(seccion, "FechaAl", QDate());
    pagina_ = ini.ReadInteger(seccion, tipo_.ClavePagina, 0);
    // A page out of the control's range shows the first.
    if (tipo_.Equipo && (pagina_ < 0 || pagina_ > 4)) pagina_ = 0;
    orden_vehiculos_ = tipo_.Equipo ? ini.ReadString("EquiposVehi", "IndiceEquipo", QString())
                                    : ini.ReadString("Matriculas", "OrdenIndice", QString());
  }
  Refrescar();
  estado_.PonerPaginaActiva(QString::fromLatin1(tipo_.Pestanas), pagina_);
  // Both repeat actions start disabled each time the page is shown; Buscar enables find next once
  // it has found a row.
  estado_.HabilitarAccion("AccionRepiteBuscar", false);
  estado_.HabilitarAccion("AccionBuscarSiguienteMantto", false);
  estado_.HabilitarAccion("BtnEliminaFiltro", filtro_.Activo());
}

void TPaginaMantenimiento::CambiarMaestro(int vehiculo) {
  vehiculo_ = vehiculo;
  Refrescar();
}

const TOrdenColumna* TPaginaMantenimiento::OrdenDeIndice(const QString& indice) const {
  for (const TOrdenColumna& o : tipo_.Ordenes)
    if (indice == QLatin1String(o.indice)) return &o;
  return nullptr;
}

// Refrescar and Buscar share this query, so a search walks the same rows in the same order as the
// grid. Each optional condition and its parameter below hang on the same test and must change
// together: with workshop 4 and only a start date, the text gains :t and :d, and just those two
// are set besides :v. Both date limits are inclusive.
void TPaginaMantenimiento::Consultar(TConsulta& q) const {
  std::string condicion = std::string("Where ") + tipo_.Clave + " = :v";
  if (filtro_.Taller > 0) condicion += " and Taller = :t";
  if (filtro_.Desde.isValid()) condicion += " and Fecha >= :d";
  if (filtro_.Hasta.isValid()) condicion += " and Fecha <= :h";
  q.Linea(std::string("Select * Into Memory DbMantto from ") + tipo_.Tabla);
  q.Linea(condicion);
  // Without a chosen order the newest record comes last, which is the row Refrescar makes current.
  q.Linea("Order By " +
          (orden_.Indice.isEmpty() ? std::string("Fecha, Codigo") : OrdenarPor(tipo_.Ordenes, orden_.Indice)));
  q.Param("v").SetAsInteger(vehiculo_);
  if (filtro_.Taller > 0) q.Param("t").SetAsInteger(filtro_.Taller);
  if (filtro_.Desde.isValid()) q.Param("d").SetAsDate(calc::DiaMotor(filtro_.Desde));
  if (filtro_.Hasta.isValid()) q.Param("h").SetAsDate(calc::DiaMotor(filtro_.Hasta));
}

void TPaginaMantenimiento::Refrescar() {
  filas_.clear();
  TConsulta q(ctx_, TBase::Principal);
  Consultar(q);
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    TFilaMantto f;
    f.Codigo = Entero(q.Campo("CODIGO"));
    f.NumPedido = calc::Texto(q.Campo("NUM_PEDIDO"));
    f.Fecha = calc::Fecha(q.Campo("FECHA"));
    // Machine rows keep 0 here, as the field is read for vehicles only.
    if (!tipo_.Equipo) f.Kilometros = Entero(q.Campo("KILOMETROS"));
    f.Horas = Numero(q.Campo("HORAS"));
    f.Total = Numero(q.Campo(tipo_.CampoTotal));
    f.Factura = calc::Texto(q.Campo("FACTURA"));
    f.STaller = calc::Texto(q.Campo("S_TALLER"));
    f.Anverso = calc::Texto(q.Campo("ANVERSO"));
    f.Reverso = calc::Texto(q.Campo("REVERSO"));
    f.Observaciones = calc::Texto(q.Campo(tipo_.Equipo ? "NOTAS" : "OBSERVACIONES"));
    filas_.push_back(f);
  }
  estado_.PonerTexto("PnlNumRegMantto", QString::number(filas_.size()));
  estado_.PonerTexto("LblTotalMantto", TextoTotal());
  estado_.PonerTexto("PnlInfo", LineaInfo());
  kit::PonerPistaTallerFechas(ctx_, estado_, QString::fromLatin1(tipo_.Rejilla), filtro_.Taller, filtro_.Desde,
                              filtro_.Hasta, false, filtro_.Activo());
  // The last row becomes current, whatever the order: the newest by default, but under another
  // sort simply the final one. An empty list passes 0, which clears the tasks and the record's
  // amount.
  MostrarDatos(filas_.empty() ? 0 : filas_.back().Codigo);
}

// Adds up the rows already loaded, so it covers only what the filter lets through. A kind with
// TotalSinRegistros still shows a zero total when its master has no records.
QString TPaginaMantenimiento::TextoTotal() const {
  // A machine's page shows the total only with a machine; a vehicle's only
  // with records.
  if (tipo_.TotalSinRegistros ? vehiculo_ == 0 : filas_.empty()) return {};
  double total = 0;
  for (const TFilaMantto& f : filas_) total += f.Total;
  return QStringLiteral("Total Mantto.: ") + common::FormatearImporte(total) + QLatin1String(tipo_.FinTotal);
}

// For a machine, the fields are taken by position and must stay in the order of the Select. A code
// that matches no machine gives an empty line.
QString TPaginaMantenimiento::LineaInfo() const {
  if (tipo_.Equipo) {
    TConsulta e(ctx_, TBase::Principal,
                {"Select MATRI_EQUI, COD_EQUIPO, HORAS_TRABAJO Into Memory DbEquiInfo from Equipos1",
                 "Where Codigo = :c"});
    e.Param("c").SetAsInteger(vehiculo_);
    e.Abrir();
    if (e.q().IsEmpty()) return {};
    return app::lists::LineaInfoEquipo(calc::Texto(e.q().Fields(0)), calc::Texto(e.q().Fields(1)),
                                       Numero(e.q().Fields(2)));
  }
  return kit::LineaVehiculo(ctx_, QStringLiteral(" Mantenimiento - "), vehiculo_);
}

// A record number of 0 or less means no current record and returns an empty list without a query.
// The master's key is matched besides the record number.
QStringList TPaginaMantenimiento::LeerTareas(const char* tabla, int registro) const {
  QStringList tareas;
  if (registro <= 0) return tareas;
  TConsulta q(ctx_, TBase::Principal,
              {std::string("Select * Into Memory DbTareasMantto from ") + tabla,
               std::string("Where Cod_Mantto = :m and ") + tipo_.Clave + " = :v", "Order By Codigo"});
  q.Param("m").SetAsInteger(registro);
  q.Param("v").SetAsInteger(vehiculo_);
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) tareas << calc::Texto(q.Campo("S_TAREA"));
  return tareas;
}

// actual_ has to be set first, because MostrarImportes and ActivarAcciones both work from it. A
// record number that is not in the list leaves the notes blank.
void TPaginaMantenimiento::MostrarDatos(int registro) {
  actual_ = registro;
  tareas_ = LeerTareas(tipo_.Tareas, registro);
  otras_tareas_ = LeerTareas(tipo_.OtrasTareas, registro);
  // The lines' amounts are read for the amounts page only, when it shows.
  if (pagina_ == kPaginaImportes) MostrarImportes();
  double total = 0;
  QString notas;
  for (const TFilaMantto& f : filas_) {
    if (f.Codigo == registro) {
      total = f.Total;
      notas = f.Observaciones;
    }
  }
  estado_.PonerTexto("LblImporteTotal", registro > 0 ? common::FormatearImporte(total) : QString());
  estado_.PonerTexto("MemoNotas", notas);
  ActivarAcciones();
}

// The shared helper runs first on the counts, filter state and document paths; the lines after it
// then override single actions for this page, so they must stay below it.
void TPaginaMantenimiento::ActivarAcciones() {
  app::lists::TConteosRegistro c;
  c.Maestros = ContarFilas(ctx_, tipo_.Maestro);
  c.Registros = static_cast<long long>(filas_.size());
  c.Filtrado = filtro_.Activo();
  for (const TFilaMantto& f : filas_) {
    if (f.Codigo == actual_) {
      c.DocAnverso = f.Anverso;
      c.DocReverso = f.Reverso;
    }
  }
  app::lists::ActivarAccionesRegistro(&estado_, c, ctx_.Config().Almacen_Repu, {});
  // Vehicles in the workshop for maintenance (state 3) keep their records.
  if (!tipo_.Equipo && ctx_.estado->FiltroVehiculos.Estado == 3)
    estado_.HabilitarAccion("AccionPasaMantoHisto", false);
  // Never enabled for machines, matching the refusal in EliminarTodos.
  estado_.HabilitarAccion("AccionEliminarTodos", !tipo_.Equipo && !filas_.empty());
  // Find needs records; find next also a text found before.
  estado_.HabilitarAccion("AccionBuscarMantto", !filas_.empty());
  if (filas_.empty()) estado_.HabilitarAccion("AccionBuscarSiguienteMantto", false);
}

// The two kinds save differently: a machine stores just the index, a vehicle also the company
// variant. For a vehicle, a column that does not sort writes nothing.
void TPaginaMantenimiento::ClicTitulo(const QString& columna) {
  if (tipo_.Equipo) {
    const TOrdenColumna* o = OrdenDeColumna(tipo_.Ordenes, columna);
    // Another column keeps the order and writes its name again.
    if (o != nullptr) orden_.Indice = QLatin1String(o->indice);
    Escribir("OrdenIndice", orden_.Indice);
    if (o == nullptr) return;
    Refrescar();
    return;
  }
  const TOrdenMantto orden = OrdenColumnaMantto(columna, ctx_.Config().Empre_Activa);
  if (orden.Indice.isEmpty()) return;
  orden_ = orden;
  Escribir("OrdenIndice", orden_.Indice);
  Escribir(QString::fromLatin1(tipo_.ClaveOrdenEmpre), orden_.IndiceEmpre);
  Refrescar();
}

void TPaginaMantenimiento::MostrarImportes() {
  MostrarTotalesLineasMantto(ctx_, tipo_, estado_, false, actual_, vehiculo_, filtro_);
}

void TPaginaMantenimiento::CambiarPagina(int pagina) {
  // Worked out before pagina_ changes, so the amounts are read on entering their page and not
  // again when it is chosen while already showing.
  const bool importes = pagina == kPaginaImportes && pagina_ != kPaginaImportes;
  pagina_ = pagina;
  if (importes) MostrarImportes();
  estado_.PonerPaginaActiva(QString::fromLatin1(tipo_.Pestanas), pagina);
  Escribir(QString::fromLatin1(tipo_.ClavePagina), QString::number(pagina));
}

// The amounts page has a fixed height of its own (AlturaDetalle), so a move there must not
// overwrite the height kept for the other pages.
void TPaginaMantenimiento::MoverDetalle(int altura) {
  if (pagina_ == kPaginaImportes) return;
  altura_detalle_ = altura;
  Escribir("PnlBdAux", QString::number(altura));
}

void TPaginaMantenimiento::MoverTareas(int ancho) {
  ancho_tareas_ = ancho;
  Escribir(QString::fromLatin1(tipo_.ClaveTareas), QString::number(ancho));
}

void TPaginaMantenimiento::MoverOtrasTareas(int altura) {
  altura_otras_ = altura;
  Escribir(QString::fromLatin1(tipo_.ClaveOtrasTareas), QString::number(altura));
}

// All three values are written even when unset, so a removed filter (0 and two blank dates) also
// replaces the saved one and does not return the next time the page is shown.
void TPaginaMantenimiento::AplicarFiltro(const TFiltroMantto& filtro) {
  filtro_ = filtro;
  Escribir(QString::fromLatin1(tipo_.ClaveTaller), QString::number(filtro_.Taller));
  Escribir("FechaDel", TextoFecha(filtro_.Desde));
  Escribir("FechaAl", TextoFecha(filtro_.Hasta));
  Refrescar();
  estado_.HabilitarAccion("BtnEliminaFiltro", filtro_.Activo());
}

void TPaginaMantenimiento::QuitarFiltro() { AplicarFiltro({}); }

bool TPaginaMantenimiento::ConDerecho(bool derecho) const { return mantto::ConDerecho(ctx_, derecho); }

bool TPaginaMantenimiento::ConRegistros(const QString& titulo) const {
  if (!filas_.empty()) return true;
  common::MostrarMensaje(titulo, kVacia, common::TipoMensaje::Error);
  return false;
}

bool TPaginaMantenimiento::PuedeAnadir() const { return ConDerecho(ctx_.estado->fCrear()); }

// The right is tested first and stops the chain, so a missing right never leads on to the
// empty-list message.
bool TPaginaMantenimiento::PuedeEditar() const {
  return ConDerecho(ctx_.estado->fModificar()) && ConRegistros(QStringLiteral("Error al editar Mantenimiento."));
}

bool TPaginaMantenimiento::PuedeEliminar() const {
  return ConDerecho(ctx_.estado->fEliminar()) && ConRegistros(QStringLiteral("Error al eliminar Mantenimiento."));
}

bool TPaginaMantenimiento::EliminarTodos() {
  // A machine's records are deleted one by one through their editor.
  if (tipo_.Equipo || !PuedeEliminar()) return false;
  if (!common::MostrarPregunta(QStringLiteral("Atención"),
                               QStringLiteral("¿Desea eliminar TODOS los registros de esta vista?"), true,
                               common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    return false;
  }
  bool hecho = true;
  // Works on a copy, so the loop does not depend on filas_ staying unchanged during the deletions.
  for (const TFilaMantto& f : std::vector<TFilaMantto>(filas_)) {
    try {
      BorrarRegistroMantto(ctx_, f.Codigo);
    } catch (...) {
      // The first failure is reported and ends the loop; the records after it are not tried.
      common::tExcepcion::Procesar(std::current_exception(), QStringLiteral("Error al ELIMINAR registro."));
      hecho = false;
      break;
    }
  }
  // Runs after a failure too, so the grid shows what is really left.
  Refrescar();
  return hecho;
}

// Only the front side (Anverso) is looked up; with no current record the path passed on is empty.
QString TPaginaMantenimiento::DocumentoEscaneado() const {
  QString ruta;
  for (const TFilaMantto& f : filas_) {
    if (f.Codigo == actual_) ruta = f.Anverso;
  }
  return kit::DocumentoEscaneado(ruta);
}

// Opens the list's query afresh because the search needs a data set with a cursor, and filas_
// holds only copied values. The callback must leave the cursor on the row it found, as that row's
// CODIGO is read next. When it finds nothing, or is empty, the current record and the actions stay
// as they were.
bool TPaginaMantenimiento::Buscar(const std::function<bool(engine::TDataSet&)>& buscar) {
  if (!common::HayRegistros(static_cast<long long>(filas_.size()))) return false;
  TConsulta q(ctx_, TBase::Principal);
  Consultar(q);
  q.Abrir();
  q.q().Locate("CODIGO", actual_);
  if (!buscar || !buscar(q.q())) return false;
  MostrarDatos(Entero(q.Campo("CODIGO")));
  estado_.HabilitarAccion("AccionBuscarSiguienteMantto", true);
  return true;
}

}  // namespace mantto
