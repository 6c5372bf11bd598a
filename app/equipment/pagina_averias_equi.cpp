/*
 * Drives the page that lists a machine's breakdowns: the machine list picks the machine,
 * LeerAverias reads its breakdowns with the filter and order in force, and MostrarDatos fills the
 * detail and enables the actions for the current one. Changes of machine, filter or order pass
 * through LeerAverias, which ends in MostrarDatos; choosing another breakdown needs only the
 * latter. Filter, order, tab and panel sizes are written to the ini file as they change and read
 * back by Mostrar, which must run before the page is used. Several readers are free functions that
 * take their table names or query from the caller.
 */
#include "app/equipment/pagina_averias_equi.h"

#include <algorithm>
#include <set>
#include <string>

#include "app/calc/calc_datos.h"
#include "app/kit/documento_escaneado.h"
#include "app/kit/documento_lineas.h"
#include "app/kit/orden_columnas.h"
#include "app/kit/pagina_documento.h"
#include "app/lists/lineas_registro.h"
#include "app/lists/totales_lineas.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"

namespace equipos {

namespace {

const QString kSeccionAverias = QStringLiteral("AveriasEqui");
// Index of the tab whose panel has a fixed height; AlturaPanel and MoverPanel treat it apart.
constexpr int kPestanaImportes = 5;

// Each entry joins the field a title click names, the order name saved in the ini file and the
// column to sort by. Grid columns without an entry, such as the hours and the amounts, cannot be
// sorted.
constexpr kit::TOrdenColumna kOrdenesAveriasEqui[] = {{"FECHAINICIO", "Orden_Fecha", "FechaInicio"},
                                                      {"S_TALLER", "Orden_Taller", "S_Taller"},
                                                      {"FECHAFIN", "Orden_Salida", "FechaFin"},
                                                      {"S_GRUPO_AVERIAS", "Orden_Grupo", "S_Grupo_Averias"},
                                                      {"S_SERVICIO", "Orden_Servicio", "S_Servicio"},
                                                      {"FACTURA", "Orden_Factura", "Factura"}};

}  // namespace

// Gathers the codes of the machine's breakdowns that carry the group. The table names are joined
// into the SQL text because they cannot be bound as parameters; the two codes are bound. The set
// drops repeated codes and makes the caller's test per row cheap.
std::set<int> AveriasDelGrupoEqui(const calc::CalcContext& ctx, const char* tabla, const char* memoria, int equipo,
                                  int grupo) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select Cod_Averia Into Memory " + std::string(memoria) + " from " + tabla,
                     "Where Grupo_Averia = :g and Cod_Equipo = :e"});
  q.Param("g").SetAsInteger(grupo);
  q.Param("e").SetAsInteger(equipo);
  std::set<int> r;
  for (engine::TEngineQuery& c = q.Abrir(); !c.Eof(); c.Next()) r.insert(calc::Entero(c.Fields(0)));
  return r;
}

// Completes a query whose text already ends in a Where on the machine with the parameter :e, since
// each line added here begins with "and" and :e is bound below. The order clause has to come last,
// so the caller must add no condition afterwards.
void CondicionAveriasDeEquipo(calc::TConsulta& q, int equipo, int taller, const QDate& desde, const QDate& hasta,
                              std::string_view condicion, const std::string& orden) {
  if (taller > 0) q.Linea("and Taller = :t");
  if (!condicion.empty()) q.Linea(condicion);
  // Both ends are included and both look at the entry date: a breakdown that entered before the
  // first day is left out even if it was repaired within the range. An invalid date leaves that
  // end open.
  if (desde.isValid()) q.Linea("and FechaInicio >= :d");
  if (hasta.isValid()) q.Linea("and FechaInicio <= :h");
  q.Linea("Order By " + orden);
  // Values are bound once the text is complete, under the same tests that added their lines, so no
  // parameter is set that the SQL does not contain.
  q.Param("e").SetAsInteger(equipo);
  if (taller > 0) q.Param("t").SetAsInteger(taller);
  if (desde.isValid()) q.Param("d").SetAsDate(calc::DiaMotor(desde));
  if (hasta.isValid()) q.Param("h").SetAsDate(calc::DiaMotor(hasta));
}

// Fills only the fields it reads here, from the query's current row. The code, the status, the
// days in the workshop and the operators are left to the caller, as LeerAveriasEqui does.
void LeerDatosAveriaEqui(const calc::TConsulta& q, TDatosAveriaEqui& f) {
  f.FechaInicio = calc::Fecha(q.Campo("FECHAINICIO"));
  f.FechaFin = calc::Fecha(q.Campo("FECHAFIN"));
  f.STaller = calc::Texto(q.Campo("S_TALLER"));
  f.Factura = calc::Texto(q.Campo("FACTURA"));
  f.SGrupo = calc::Texto(q.Campo("S_GRUPO_AVERIAS"));
  f.SServicio = calc::Texto(q.Campo("S_SERVICIO"));
  f.Averia = calc::Texto(q.Campo("AVERIA"));
  f.Reparacion = calc::Texto(q.Campo("REPARACION"));
  f.Observaciones = calc::Texto(q.Campo("OBSERVACIONES"));
  f.Anverso = calc::Texto(q.Campo("ANVERSO"));
  f.Reverso = calc::Texto(q.Campo("REVERSO"));
  f.Horas = calc::Numero(q.Campo("HORAS"));
  f.TotalMob = calc::Numero(q.Campo("TOTAL_MOB"));
  f.TotalMat = calc::Numero(q.Campo("TOTAL_MAT"));
  f.TotMatRepExt = calc::Numero(q.Campo("TOT_MAT_REP_EXT"));
  f.TotalRep = calc::Numero(q.Campo("TOTAL_REP"));
}

// The position of each text is the status index the filter stores, and LeerAveriasEqui picks its
// SQL condition by the same index, so both lists must keep one order.
const QStringList& EstadosAveriasEqui() {
  static const QStringList e = {QStringLiteral("En Taller"), QStringLiteral("Reparadas"), QStringLiteral("Todas")};
  return e;
}

// TextoColumnaAveria finds a column by its position here, so a column added, removed or moved must
// be changed in its switch as well.
const std::vector<TColumnaAveriasEqui>& ColumnasAveriasEqui() {
  static const std::vector<TColumnaAveriasEqui> c = {
      {"ESTADO", "Estado"},          {"FECHAINICIO", "Entrada"},        {"S_TALLER", "Taller"},
      {"FECHAFIN", "Salida"},        {"HORAS", "Horas"},                {"TOTAL_MOB", "Mano de Obra"},
      {"TOTAL_MAT", "Materiales"},   {"TOT_MAT_REP_EXT", "Rep. Externa"}, {"TOTAL_REP", "Total"},
      {"FACTURA", "Factura"},        {"S_GRUPO_AVERIAS", "Grupo Averías"}, {"S_SERVICIO", "Servicio"}};
  return c;
}

QString TextoColumnaAveria(const TFilaAveriaEqui& f, int columna) {
  switch (columna) {
    case 0: return f.Estado;
    case 1: return common::TextoFecha(f.FechaInicio);
    case 2: return f.STaller;
    case 3: return common::TextoFecha(f.FechaFin);
    case 4: return common::FormatearImporte(f.Horas);
    case 5: return common::FormatearImporte(f.TotalMob);
    case 6: return common::FormatearImporte(f.TotalMat);
    case 7: return common::FormatearImporte(f.TotMatRepExt);
    case 8: return common::FormatearImporte(f.TotalRep);
    case 9: return f.Factura;
    case 10: return f.SGrupo;
    case 11: return f.SServicio;
    default: return {};
  }
}

// Reads the machine's breakdowns in the chosen order, with workshop, dates and status tested in
// SQL and the group tested row by row. Machine 0 means none is chosen and gives an empty list
// without a query.
std::vector<TFilaAveriaEqui> LeerAveriasEqui(const calc::CalcContext& ctx, int equipo, const TFiltroAveriasEqui& filtro,
                                             const QString& orden) {
  std::vector<TFilaAveriaEqui> filas;
  if (equipo == 0) return filas;
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory DbAveriasEqui from AveriasEqui", "Where Cod_Equipo = :e"});
  // Index 2 still asks for one of the two statuses, whereas -1 adds no condition: a row with any
  // other status is listed only under -1.
  const char* const estados[] = {"and Estado = 'T'", "and Estado = 'R'", "and (Estado = 'T' or Estado = 'R')"};
  CondicionAveriasDeEquipo(q, equipo, filtro.Taller, filtro.Desde, filtro.Hasta,
                           filtro.Estado >= 0 && filtro.Estado <= 2 ? estados[filtro.Estado] : "",
                           kit::OrdenarPor(kOrdenesAveriasEqui, orden));
  // A breakdown can have several groups, kept in a table of their own, so the filter tests
  // membership in a set read beforehand. With breakdowns 12 and 15 in the group, row 13 is
  // skipped. Without a group filter the extra query is not run.
  std::set<int> del_grupo;
  if (filtro.Grupo > 0) {
    del_grupo = AveriasDelGrupoEqui(ctx, "GrupoAveriaRealizada", "DbGrupoAverEqui", equipo, filtro.Grupo);
  }
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    TFilaAveriaEqui f;
    f.Codigo = calc::Entero(q.Campo("CODIGO"));
    if (filtro.Grupo > 0 && del_grupo.count(f.Codigo) == 0) continue;
    LeerDatosAveriaEqui(q, f);
    f.Estado = calc::Texto(q.Campo("ESTADO"));
    f.DiasTaller = calc::Entero(q.Campo("DIAS_TALLER"));
    f.Operarios = calc::Texto(q.Campo("OPERARIOS"));
    filas.push_back(std::move(f));
  }
  return filas;
}

// The path is copied into ini_ and then moved into equipos_. Members are initialised in the order
// of their declaration, so ini_ must stay declared before equipos_ or it would be copied from a
// string already moved from.
TPaginaAveriasEqui::TPaginaAveriasEqui(const calc::CalcContext& ctx, app::lists::TPageState& estado, QString ini)
    : ctx_(ctx), estado_(estado), ini_(ini), equipos_(ctx, std::move(ini), true) {
  estado_.DeclararAcciones({"AccionAnadir", "AccionEditar", "AccionEliminar", "AccionImprimir", "AccionFiltroAverEqui",
                            "AccionEliminarFiltroAverEqui", "AccionPasaDatosHistoAver", "AccionHistoAverias",
                            "AccionDocEscaneadoA", "AccionDocEscaneadoR", "AccionOcultarColumnasAver",
                            "AccionPasaDatosExcel", "AccionBuscarEquipo", "AccionBuscarSiguienteEqui",
                            "AccionOcultarColumnasEqui"});
}

void TPaginaAveriasEqui::Escribir(const QString& clave, const QString& valor) const {
  platform::TIniFile(ini_).WriteString(kSeccionAverias, clave, valor);
}

// Restores the workstation's settings and then loads the page. The filter and the order must be in
// place, and the machine list shown, before LeerAverias runs, because it reads all three.
void TPaginaAveriasEqui::Mostrar() {
  {
    const platform::TIniFile f(ini_);
    filtro_.Taller = f.ReadInteger(kSeccionAverias, "CodTaller", 0);
    filtro_.Grupo = f.ReadInteger(kSeccionAverias, "CodGrupoAver", 0);
    // A workstation without settings lists the breakdowns in the workshop.
    filtro_.Estado = std::clamp(f.ReadInteger(kSeccionAverias, "EstadoAver", 0), -1, 2);
    filtro_.TextoEstado = f.ReadString(kSeccionAverias, "Estado", QString()).left(40);
    // A status saved without its text gets the standard one, so the grid's hint can name it: index
    // 0 becomes "En Taller".
    if (filtro_.Estado >= 0 && filtro_.TextoEstado.isEmpty()) filtro_.TextoEstado = EstadosAveriasEqui()[filtro_.Estado];
    // A blank text means an open end. It is tested apart from the date reading so that such an end
    // stays an invalid date, which adds no condition to the query.
    const bool del = !f.ReadString(kSeccionAverias, "FechaDel", QString()).trimmed().isEmpty();
    const bool al = !f.ReadString(kSeccionAverias, "FechaAl", QString()).trimmed().isEmpty();
    filtro_.Desde = del ? f.ReadDate(kSeccionAverias, "FechaDel", QDate()) : QDate();
    filtro_.Hasta = al ? f.ReadDate(kSeccionAverias, "FechaAl", QDate()) : QDate();
    orden_ = f.ReadString(kSeccionAverias, "OrdenIndice", QString()).left(60);
    // The saved order is free text in a file, so only a name present in kOrdenesAveriasEqui is
    // kept; anything else is cleared.
    if (std::none_of(std::begin(kOrdenesAveriasEqui), std::end(kOrdenesAveriasEqui),
                     [this](const kit::TOrdenColumna& o) { return orden_ == QLatin1String(o.indice); }))
      orden_.clear();
    // A tab index outside the range is brought to the nearest end: a saved 9 opens tab 7.
    pagina_ = std::clamp(f.ReadInteger(kSeccionAverias, "Pagina", 0), 0, 7);
    altura_panel_ = f.ReadInteger(kSeccionAverias, "PnlBdAux", 0);
    ancho_equipos_ = f.ReadInteger(kSeccionAverias, "PnlEquipos", 0);
  }
  equipos_.Mostrar();
  ctx_.estado->PantallaActual = kPaginaEquipos;
  ctx_.estado->PantallaEquiActual = kPaginaAveriasEqui;
  estado_.PonerPaginaActiva("PcInfo", pagina_);
  // With no breakdown chosen, LeerAverias settles on the last row of the list.
  averia_ = 0;
  buscado_ = false;
  LeerAverias();
}

// Notes that a machine search has been made, which "Buscar Siguiente" needs to be enabled; Mostrar
// forgets it again.
void TPaginaAveriasEqui::Buscado() {
  buscado_ = true;
  MostrarDatos();
}

// The machine comes first, because the breakdown is then looked for among that machine's rows. A
// code no longer listed, for instance one just deleted, gives way to the last row.
void TPaginaAveriasEqui::Refrescar(int equipo, int averia) {
  equipos_.Refrescar(equipo);
  averia_ = averia;
  LeerAverias();
}

void TPaginaAveriasEqui::ElegirEquipo(int codigo) {
  equipos_.ElegirEquipo(codigo);
  averia_ = 0;
  LeerAverias();
}

void TPaginaAveriasEqui::ElegirAveria(int codigo) {
  averia_ = codigo;
  MostrarDatos();
}

void TPaginaAveriasEqui::LeerAverias() {
  const int equipo = equipos_.Equipo();
  averias_ = LeerAveriasEqui(ctx_, equipo, filtro_, orden_);
  // Keeps the current breakdown if it is still listed. With codes 4, 7 and 9, a current 7 stays;
  // if the filter drops 7 the choice falls on 9, and an empty list gives 0.
  if (std::none_of(averias_.begin(), averias_.end(), [this](const TFilaAveriaEqui& f) { return f.Codigo == averia_; }))
    averia_ = averias_.empty() ? 0 : averias_.back().Codigo;
  double total = 0;
  // Only the listed rows are added, so the total follows the filter. A machine without breakdowns
  // shows a zero total; the label is empty only when there are no machines at all.
  for (const TFilaAveriaEqui& f : averias_) total += f.TotalRep;
  estado_.PonerTexto("PnlNumRegEqui", equipos_.TextoNumRegistros());
  estado_.PonerTexto("PnlRegAver", QString::number(averias_.size()));
  estado_.PonerTexto("LblImporteTotal", equipos_.Filas().empty()
                                            ? QString()
                                            : QStringLiteral("Total Averías: ") + common::FormatearImporte(total) +
                                                  QStringLiteral("  "));
  QString linea;
  if (const int fila = equipos_.FilaActual(); fila >= 0) {
    const TFilaEquipo& e = equipos_.Filas()[static_cast<std::size_t>(fila)];
    linea = QStringLiteral(" Matrícula: %1,  Código: %2,  Horas: %3")
                .arg(e.Matricula, e.CodEquipo, common::FormatearImporte(e.Horas));
  }
  estado_.PonerTexto("LblDatosEqui", linea);
  estado_.PonerHintRejilla("GridEqui", equipos_.Pista());
  QString pista = QStringLiteral("DOBLE CLICK para Editar Registro");
  if (filtro_.Activo()) {
    // The workshop and the group are announced without a name, since the filter is read back with
    // only their codes.
    QStringList partes;
    if (filtro_.Estado >= 0) partes << QStringLiteral("Estado: ") + filtro_.TextoEstado;
    if (filtro_.Taller > 0) partes << QStringLiteral("Taller");
    if (filtro_.Grupo > 0) partes << QStringLiteral("Grupo de Avería");
    if (filtro_.Desde.isValid()) partes << QStringLiteral("Desde: ") + common::TextoFecha(filtro_.Desde);
    if (filtro_.Hasta.isValid()) partes << QStringLiteral("Hasta: ") + common::TextoFecha(filtro_.Hasta);
    pista = QStringLiteral("Filtro aplicado: ") + partes.join(QStringLiteral(", "));
  }
  estado_.PonerHintRejilla("GridAveriasEqui", pista);
  MostrarDatos();
}

const TFilaAveriaEqui* TPaginaAveriasEqui::AveriaActual() const { return kit::FilaConCodigo(averias_, averia_); }

// Returns the names of the breakdown's groups and writes the three line totals into the page's
// labels. Tables and labels come from the caller, so another set of tables with the same key
// columns can use it. With averia 0 the group query is skipped and the list comes back empty.
QStringList PonerDetalleAveriaEqui(const calc::CalcContext& ctx, app::lists::TPageState& estado,
                                   const TTablasDetalleAveriaEqui& tablas,
                                   const app::lists::TEtiquetasLineas& etiquetas, int averia, int equipo,
                                   const QDate& desde, const QDate& hasta) {
  QStringList grupos;
  if (averia > 0) {
    const std::string select = std::string("Select Codigo, S_Grupo_Averia Into Memory ") + tablas.memoria +
                               " from " + tablas.grupos;
    calc::TConsulta g(ctx, calc::TBase::Principal,
                      {select, "Where Cod_Averia = :a and Cod_Equipo = :e", "Order By Codigo"});
    g.Param("a").SetAsInteger(averia);
    g.Param("e").SetAsInteger(equipo);
    for (g.Abrir(); !g.q().Eof(); g.q().Next()) grupos << calc::Texto(g.Campo("S_GRUPO_AVERIA"));
  }
  const app::lists::TTotalesLineas totales({ctx.sesion, ctx.base});
  // Lines are found by breakdown and machine together. The page's date range goes along with the
  // keys, matched to each table's own date column: Fecha for labour and parts, Fecha_Ini for
  // external work.
  auto claves = [&](const char* tabla, const char* fecha) {
    app::lists::TClavesLineas k;
    k.Tabla = tabla;
    k.Clave1 = averia;
    k.Columna1 = "Cod_Averia";
    k.Clave2 = equipo;
    k.Columna2 = "Cod_Equipo";
    k.Desde = desde;
    k.Hasta = hasta;
    k.ColumnaDesde = k.ColumnaHasta = fecha;
    return k;
  };
  totales.TotalesManoObra(&estado, etiquetas.ManoObra, claves(tablas.mano_obra, "Fecha"));
  totales.TotalesImportes(&estado, etiquetas.Materiales, claves(tablas.materiales, "Fecha"));
  totales.TotalesTrabajoExterno(&estado, etiquetas.Externos, claves(tablas.externos, "Fecha_Ini"));
  return grupos;
}

// Brings the labels, memos and actions into line with the current breakdown. It accepts having
// none: the texts are then emptied, so nothing of the breakdown shown before remains.
void TPaginaAveriasEqui::MostrarDatos() {
  const int equipo = equipos_.Equipo();
  const TFilaAveriaEqui* f = AveriaActual();
  grupos_ = PonerDetalleAveriaEqui(
      ctx_, estado_,
      {"GrupoAveriaRealizada", "DbGruposAverEqui", "HorRepAverEqui", "RepuAveriasEqui", "RepExternaEqui"},
      app::lists::EtiquetasAveriasEqui(), f != nullptr ? f->Codigo : 0, equipo, filtro_.Desde, filtro_.Hasta);
  estado_.PonerTexto("LblImporteAveria", f ? common::FormatearImporte(f->TotalRep) : QString());
  estado_.PonerTexto("DbmAveria", f ? f->Averia : QString());
  estado_.PonerTexto("DbmReparacion", f ? f->Reparacion : QString());
  estado_.PonerTexto("DbmOperarios", f ? f->Operarios : QString());
  estado_.PonerTexto("DbmNotas", f ? f->Observaciones : QString());

  // LeerAverias leaves a row chosen whenever the list has rows, so a list that is not empty stands
  // here for a current breakdown. Adding depends on the machine alone, as the first breakdown
  // starts from an empty list.
  const bool hay = !averias_.empty();
  estado_.HabilitarAccion("AccionAnadir", equipo != 0);
  for (const char* a : {"AccionEditar", "AccionEliminar", "AccionImprimir", "AccionPasaDatosHistoAver"})
    estado_.HabilitarAccion(a, hay);
  for (const char* a :
       {"AccionFiltroAverEqui", "AccionHistoAverias", "AccionOcultarColumnasAver", "AccionOcultarColumnasEqui"})
    estado_.HabilitarAccion(a, true);
  estado_.HabilitarAccion("AccionBuscarEquipo", !equipos_.Filas().empty());
  estado_.HabilitarAccion("AccionBuscarSiguienteEqui", buscado_ && !equipos_.Filas().empty());
  estado_.HabilitarAccion("AccionPasaDatosExcel", !equipos_.Filas().empty());
  estado_.HabilitarAccion("AccionEliminarFiltroAverEqui", filtro_.Activo());
  estado_.HabilitarAccion("AccionDocEscaneadoA", f != nullptr && !f->Anverso.isEmpty());
  estado_.HabilitarAccion("AccionDocEscaneadoR", f != nullptr && !f->Reverso.isEmpty());
  // The notice goes last, so whoever listens finds the texts and the actions already up to date.
  if (estado_.AlCambiar) estado_.AlCambiar();
}

// Tidies the filter, saves it and rereads the list. Every criterion is written, also those not
// set, so that removing the filter overwrites the saved values instead of letting them return at
// the next Mostrar.
void TPaginaAveriasEqui::Filtrar(const TFiltroAveriasEqui& filtro) {
  filtro_ = filtro;
  // Without a status, a leftover text would be saved for a condition that is not applied.
  if (filtro_.Estado < 0) filtro_.TextoEstado.clear();
  filtro_.TextoEstado = filtro_.TextoEstado.left(40);
  Escribir("CodTaller", QString::number(filtro_.Taller));
  Escribir("CodGrupoAver", QString::number(filtro_.Grupo));
  Escribir("EstadoAver", QString::number(filtro_.Estado));
  Escribir("Estado", filtro_.TextoEstado);
  Escribir("FechaDel", common::TextoFecha(filtro_.Desde));
  Escribir("FechaAl", common::TextoFecha(filtro_.Hasta));
  LeerAverias();
}

void TPaginaAveriasEqui::EliminarFiltro() { Filtrar({}); }

// A title without an order leaves the current one as it was and returns false without rereading;
// the ini file then just receives the same value again.
bool TPaginaAveriasEqui::ClickTitulo(const QString& campo) {
  const kit::TOrdenColumna* o = kit::OrdenDeColumna(kOrdenesAveriasEqui, campo);
  if (o != nullptr) orden_ = QLatin1String(o->indice);
  Escribir("OrdenIndice", orden_);
  if (o == nullptr) return false;
  LeerAverias();
  return true;
}

void TPaginaAveriasEqui::CambiarPagina(int pagina) {
  pagina_ = pagina;
  estado_.PonerPaginaActiva("PcInfo", pagina);
  Escribir("Pagina", QString::number(pagina));
}

// The amounts tab is 200 high whatever was saved; the others keep the saved height between 275 and
// 400, so a workstation with nothing saved (0) gets 275.
int TPaginaAveriasEqui::AlturaPanel() const {
  return pagina_ == kPestanaImportes ? 200 : std::clamp(altura_panel_, 275, 400);
}

void TPaginaAveriasEqui::MoverPanel(int altura) {
  // The amounts tab's height is fixed, so a move there is ignored; otherwise its 200 would be
  // clamped to 275 and replace the height saved for the other tabs.
  if (pagina_ == kPestanaImportes) return;
  altura_panel_ = std::clamp(altura, 275, 400);
  Escribir("PnlBdAux", QString::number(altura_panel_));
}

// Clamped on reading too, because the ini value is taken as it comes: 0 gives 375 and 900 gives
// 760.
int TPaginaAveriasEqui::AnchoEquipos() const { return std::clamp(ancho_equipos_, 375, 760); }

void TPaginaAveriasEqui::MoverEquipos(int ancho) {
  ancho_equipos_ = std::clamp(ancho, 375, 760);
  Escribir("PnlEquipos", QString::number(ancho_equipos_));
}

bool TPaginaAveriasEqui::ConDerecho(bool derecho) const { return kit::ConDerecho(ctx_, derecho); }

// Besides answering, it shows the caller's error message when there is no current breakdown, so it
// belongs to an action the user has asked for and not to a silent check.
bool TPaginaAveriasEqui::HayAverias(const QString& titulo, const QString& texto) const {
  if (AveriaActual() != nullptr) return true;
  common::MostrarMensaje(titulo, texto, common::TipoMensaje::Error);
  return false;
}

bool TPaginaAveriasEqui::PuedeAnadir() const { return ConDerecho(ctx_.estado->fCrear()) && equipos_.Equipo() != 0; }

// The right is tested first, so a user without it never gets the message about the empty list.
// PuedeEliminar follows the same order.
bool TPaginaAveriasEqui::PuedeEditar() const {
  return ConDerecho(ctx_.estado->fModificar()) &&
         HayAverias(QStringLiteral("Error al editar Avería."), QStringLiteral("La base de datos de Averías está vacía."));
}

bool TPaginaAveriasEqui::PuedeEliminar() const {
  return ConDerecho(ctx_.estado->fEliminar()) &&
         HayAverias(QStringLiteral("Error al eliminar Averia."), QStringLiteral("La base de datos de Averias está vacía."));
}

// Machine, breakdown and machine filter are filled in whatever the scope is; the scope travels
// beside them to say what the operation covers.
TCriteriosAveriasEqui TPaginaAveriasEqui::Criterios(TAlcanceAveriasEqui alcance) const {
  TCriteriosAveriasEqui c;
  c.Alcance = alcance;
  c.Equipo = equipos_.Equipo();
  c.Averia = averia_;
  c.FiltroEquipos = ctx_.estado->FiltroEquipos;
  return c;
}

// Returns -1 when the right is lacking or the question is declined, and otherwise the number of
// breakdowns moved, which can be 0. Either the right to modify or the right to create is enough.
int TPaginaAveriasEqui::PasarHistorico(const TCriteriosAveriasEqui& c, kit::IProgreso* progreso) {
  if (!ConDerecho(ctx_.estado->fModificar() || ctx_.estado->fCrear())) return -1;
  if (!common::MostrarPregunta(QStringLiteral("Atención"), common::MensajePasaHistoAverias(), true,
                               common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion))
    return -1;
  const int movidas = PasarAveriasEquiAHistorico(ctx_, c, {}, progreso);
  // Rereads the page after the move, so that breakdowns which have left the table are not still
  // listed or current.
  Refrescar();
  return movidas;
}

// Picks the front or the back document of the current breakdown; without one, an empty name is
// passed on.
QString TPaginaAveriasEqui::DocumentoEscaneado(bool anverso) const {
  const TFilaAveriaEqui* f = AveriaActual();
  return kit::DocumentoEscaneado(f == nullptr ? QString() : (anverso ? f->Anverso : f->Reverso));
}

}  // namespace equipos
