/*
 * Drives the window of archived machines and their archived breakdowns: it lists both, keeps a
 * current row in each, and deletes, restores, prints or searches them. Control runs one way:
 * Refrescar reads the machines and settles the current one, LeerAverias reads that machine's
 * breakdowns under the filter, and MostrarDatos publishes the detail and the enabled actions.
 * Mostrar must run first, since it loads the filter and the two orders that those reads depend on.
 * Commands that change rows gather history codes, act on them one by one and finish with
 * Refrescar, so the lists match the tables again.
 */
#include "app/equipment/pagina_histo_aver_equi.h"

#include <algorithm>
#include <set>

#include "app/calc/calc_datos.h"
#include "app/equipment/eliminar_equipo_archivado.h"
#include "app/equipment/filtro_equipos.h"
#include "app/equipment/lectura_equipo_archivado.h"
#include "app/equipment/orden_histo_equipos.h"
#include "app/equipment/pagina_averias_equi.h"
#include "app/equipment/pista_histo_equipos.h"
#include "app/kit/documento_escaneado.h"
#include "app/kit/documento_lineas.h"
#include "app/kit/historico_en_uso.h"
#include "app/kit/pagina_documento.h"
#include "app/lists/linea_vehiculo.h"
#include "app/lists/lineas_registro.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"

namespace equipos {

namespace {

// One settings section holds both the filter keys and the two chosen orders, so renaming it would
// lose them all at once.
const QString kSeccionHistoAver = QStringLiteral("HistoAverEqui");
const QString kHistoVacio = QStringLiteral("La base de datos de Histórico de Averías de Equipos está vacía.");

}  // namespace

// The query narrows by machine, workshop and dates; the group is checked row by row afterwards,
// because it lives in another table. The result is a plain copy, so callers may delete the rows
// they have just read.
std::vector<TFilaHistoAverEqui> LeerHistoAverEqui(const calc::CalcContext& ctx, int equipo,
                                                  const TFiltroHistoAverEqui& f, const QString& indice) {
  std::vector<TFilaHistoAverEqui> filas;
  // 0 means no current machine, as when the archive list is empty, so nothing is queried.
  if (equipo == 0) return filas;
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory DbHistoAverEquiPag from HistoAverEqui", "Where Cod_Equipo = :e"});
  // With no index chosen, Codigo breaks ties between breakdowns that start on the same day, which
  // keeps the order stable from one read to the next.
  CondicionAveriasDeEquipo(q, equipo, f.Taller, f.Desde, f.Hasta, {},
                           indice.isEmpty() ? std::string("FechaInicio, Codigo")
                                            : kit::OrdenarPor(kOrdenesHistoAverEqui, indice));
  std::set<int> del_grupo;
  // The set holds breakdown codes as COD_AVERIA knows them, not history codes. If the group
  // matches nothing the set stays empty and every row is dropped, which differs from Grupo = 0,
  // where the set is never consulted.
  if (f.Grupo > 0) del_grupo = AveriasDelGrupoEqui(ctx, "HistoGrupAverReali", "DbHistoGrupoPag", equipo, f.Grupo);
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    TFilaHistoAverEqui r;
    r.Codigo = calc::Entero(q.Campo("CODIGO"));
    r.CodAveria = calc::Entero(q.Campo("COD_AVERIA"));
    // Compares CodAveria, not Codigo. With the set {12, 15}, a row with CODIGO 4 and COD_AVERIA 12
    // stays, while one with CODIGO 12 and COD_AVERIA 20 is skipped.
    if (f.Grupo > 0 && del_grupo.count(r.CodAveria) == 0) continue;
    LeerDatosAveriaEqui(q, r);
    r.Albaran = calc::Texto(q.Campo("ALBARAN"));
    r.FechaPedido = calc::Fecha(q.Campo("FECHA_PEDIDO"));
    r.GarantiaRep = calc::Fecha(q.Campo("GARANTIA_REP"));
    r.GarantiaMat = calc::Fecha(q.Campo("GARANTIA_MAT"));
    filas.push_back(std::move(r));
  }
  return filas;
}

// Keeps references to `ctx` and `estado`, so both must outlive the page. Nothing is read from the
// settings or the tables until Mostrar.
TPaginaHistoAverEqui::TPaginaHistoAverEqui(const calc::CalcContext& ctx, app::lists::TPageState& estado, QString ini)
    : ctx_(ctx),
      estado_(estado),
      ini_(std::move(ini)),
      orden_equipos_(kSeccionHistoAver, QStringLiteral("IndiceEquipo"), kOrdenesHistoEquipos),
      orden_averias_(kSeccionHistoAver, QStringLiteral("IndiceAver"), kOrdenesHistoAverEqui) {
  // The same names are switched on and off in MostrarDatos; an action added here needs its rule
  // there too.
  estado_.DeclararAcciones({"AccionFiltroHistoAver", "AccionEliminarFiltroHistoAver", "AccionEliminarHistoAver",
                            "AccionImprimirHistoAver", "AccionVolverABdOriginal", "AccionEliminarHistoEqui",
                            "AccionDocEscaneadoA", "AccionDocEscaneadoR", "AccionBuscarHistoAverEqui",
                            "AccionBuscarSiguienteHistoAverEqui", "AccionOcultarColumnasHistoAverEqui",
                            "AccionBuscarHistoEqui", "AccionBuscarSiguienteHistoEqui",
                            "AccionOcultarColumnasHistoEqui"});
}

// Loads the settings before the lists, because Refrescar uses the filter and both orders. The
// inner block closes the settings file before the order objects open it for themselves.
void TPaginaHistoAverEqui::Mostrar() {
  {
    const platform::TIniFile f(ini_);
    // A negative company is taken as 0, that is, no company: -1 in the settings neither limits the
    // machines nor counts as a filter.
    filtro_.Empresa = std::max(f.ReadInteger(kSeccionHistoAver, "CodEmpresa", 0), 0);
    filtro_.Taller = f.ReadInteger(kSeccionHistoAver, "CodTaller", 0);
    filtro_.Grupo = f.ReadInteger(kSeccionHistoAver, "CodGrupo", 0);
    // A blank date leaves an invalid QDate, which TFiltroHistoAverEqui::Activo takes as an open
    // end. Testing the text first keeps blank entries away from ReadDate.
    const bool del = !f.ReadString(kSeccionHistoAver, "FechaDel", QString()).trimmed().isEmpty();
    const bool al = !f.ReadString(kSeccionHistoAver, "FechaAl", QString()).trimmed().isEmpty();
    filtro_.Desde = del ? f.ReadDate(kSeccionHistoAver, "FechaDel", QDate()) : QDate();
    filtro_.Hasta = al ? f.ReadDate(kSeccionHistoAver, "FechaAl", QDate()) : QDate();
  }
  orden_equipos_.Leer(ini_);
  orden_averias_.Leer(ini_);
  ctx_.estado->PantallaEquiActual = kPaginaHistoAverEqui;
  buscado_equipo_ = buscado_averia_ = false;
  Refrescar();
}

// Returns the query unopened; the caller opens it. Refrescar fills the grid from this same query,
// so a search walks the machines in the order shown. The archive filter is read from the settings
// on each call, so a change saved there takes effect at the next Refrescar.
std::unique_ptr<calc::TConsulta> TPaginaHistoAverEqui::ConsultaEquipos() const {
  auto q = std::make_unique<calc::TConsulta>(
      ctx_, calc::TBase::Principal,
      std::initializer_list<std::string_view>{"Select Codigo, Cod_Equi, Matri_Equi, Cod_Equipo, S_Tipo_Equi, "
                                              "Horas_Trabajo, S_Matri_Vehi Into Memory DbHistoEquiAver from HistoEquipos"});
  const QString filtro = TextoFiltroEquipos(LeerFiltroHistoEquipos(ini_));
  // The condition has to be added before the Order By line, as SQL requires that order.
  if (!filtro.isEmpty()) q->Linea("Where " + calc::Ansi(filtro));
  q->Linea("Order By " + (orden_equipos_.Indice().isEmpty()
                              ? std::string("Matri_Equi, Cod_Equi")
                              : kit::OrdenarPor(kOrdenesHistoEquipos, orden_equipos_.Indice())));
  return q;
}

std::unique_ptr<calc::TConsulta> TPaginaHistoAverEqui::ConsultaAverias() const {
  // Exactly the rows listed (the group criterion is not a column of the
  // table): their codes, in the list's order.
  std::string codigos;
  for (const TFilaHistoAverEqui& f : averias_) codigos += (codigos.empty() ? "" : ", ") + std::to_string(f.Codigo);
  // An empty list would produce "in ()", which is not valid SQL, so a code of -1 fills the place.
  // With rows 4 and 9 listed the text is "4, 9".
  if (codigos.empty()) codigos = "-1";
  const std::string donde = "Where Codigo in (" + codigos + ")";
  const std::string orden = "Order By " + (orden_averias_.Indice().isEmpty()
                                               ? std::string("FechaInicio, Codigo")
                                               : kit::OrdenarPor(kOrdenesHistoAverEqui, orden_averias_.Indice()));
  return std::make_unique<calc::TConsulta>(
      ctx_, calc::TBase::Principal,
      std::initializer_list<std::string_view>{"Select * Into Memory DbBuscaHistoAverEqui from HistoAverEqui", donde,
                                              orden});
}

// Passes the current machine and breakdown back to Refrescar, so sorting moves the rows but not
// the selection. Without the second argument the breakdown would jump to the last one.
void TPaginaHistoAverEqui::OrdenarEquipos(const QString& columna) {
  orden_equipos_.Elegir(columna, ini_);
  Refrescar(equipo_, averia_);
}

void TPaginaHistoAverEqui::OrdenarAverias(const QString& columna) {
  orden_averias_.Elegir(columna, ini_);
  Refrescar(equipo_, averia_);
}

// Only the actions change, so MostrarDatos is enough and neither list is read again.
void TPaginaHistoAverEqui::Buscado(bool equipo) {
  (equipo ? buscado_equipo_ : buscado_averia_) = true;
  MostrarDatos();
}

// The two arguments treat 0 differently: a machine of 0 keeps the current one, while a breakdown
// of 0 drops the selection and lets LeerAverias pick the last row. The machine must be settled
// before LeerAverias, which reads by `equipo_`.
void TPaginaHistoAverEqui::Refrescar(int equipo, int averia) {
  equipos_.clear();
  const std::unique_ptr<calc::TConsulta> q = ConsultaEquipos();
  for (engine::TEngineQuery& r = q->Abrir(); !r.Eof(); r.Next()) equipos_.push_back(LeerEquipoArchivado(r));
  if (equipo != 0) equipo_ = equipo;
  // A current machine that is no longer listed gives way to the first. If machine 7 has gone and 3
  // and 5 remain, 3 becomes current; with no machines left it becomes 0.
  if (std::none_of(equipos_.begin(), equipos_.end(), [this](const TEquipoHistoAver& e) { return e.Equipo == equipo_; }))
    equipo_ = equipos_.empty() ? 0 : equipos_.front().Equipo;
  averia_ = averia;
  LeerAverias();
}

// Clears the breakdown, since the old code belongs to the previous machine; LeerAverias then lands
// on the last row of the new list.
void TPaginaHistoAverEqui::ElegirEquipo(int equipo) {
  equipo_ = equipo;
  averia_ = 0;
  LeerAverias();
}

void TPaginaHistoAverEqui::ElegirAveria(int codigo) {
  averia_ = codigo;
  MostrarDatos();
}

bool TPaginaHistoAverEqui::Mover(int paso) {
  if (averias_.empty()) return false;
  ElegirAveria(kit::CodigoTrasPaso(averias_, averia_, paso));
  return true;
}

// The pointer goes into `averias_` and is valid only until LeerAverias replaces the list. It is
// null when no row is current, so callers test it first.
const TFilaHistoAverEqui* TPaginaHistoAverEqui::AveriaActual() const {
  return kit::FilaConCodigo(averias_, averia_);
}

// Expects `equipos_`, `equipo_` and `filtro_` to be up to date. It keeps the current breakdown if
// it is still listed and otherwise takes the last, which in the default order is the one that
// started latest.
void TPaginaHistoAverEqui::LeerAverias() {
  averias_ = LeerHistoAverEqui(ctx_, equipo_, filtro_, orden_averias_.Indice());
  if (std::none_of(averias_.begin(), averias_.end(), [this](const TFilaHistoAverEqui& f) { return f.Codigo == averia_; }))
    averia_ = averias_.empty() ? 0 : averias_.back().Codigo;
  // The total covers just the rows listed, so it follows the filter. On an empty list the label is
  // blanked instead of showing a zero amount.
  double total = 0;
  for (const TFilaHistoAverEqui& f : averias_) total += f.TotalRep;
  estado_.PonerTexto("PnlNumRegEqui", QString::number(equipos_.size()));
  estado_.PonerTexto("PnlNumReg", QString::number(averias_.size()));
  estado_.PonerTexto("LblImporteTotal", averias_.empty() ? QString()
                                                         : QStringLiteral("Total Averías: ") +
                                                               common::FormatearImporte(total) + QStringLiteral(" "));
  // Stays empty when no listed machine matches, which clears the panel of the previous machine's
  // text.
  QString linea;
  for (const TEquipoHistoAver& e : equipos_)
    if (e.Equipo == equipo_) linea = app::lists::LineaInfoEquipo(e.Matricula, e.CodEquipo, e.Horas);
  estado_.PonerTexto("PnlInfo", linea);
  MostrarDatos();
}

// Publishes everything that depends on the current rows without reading the lists again, so moving
// through the breakdowns only costs the detail queries.
void TPaginaHistoAverEqui::MostrarDatos() {
  const TFilaHistoAverEqui* f = AveriaActual();
  // Groups and lines are looked up by CodAveria, the code the breakdown had when live, and not by
  // the history row's Codigo. With no current breakdown 0 is passed.
  grupos_ = PonerDetalleAveriaEqui(
      ctx_, estado_,
      {"HistoGrupAverReali", "DbHistoGruposPag", "HistoHorAverEqui", "HistoRepuAverEqui", "HistoRepExtEqui"},
      app::lists::EtiquetasHistoAverEqui(), f != nullptr ? f->CodAveria : 0, equipo_);
  estado_.PonerTexto("LblImporteAveria", f ? common::FormatearImporte(f->TotalRep) : QString());
  estado_.PonerTexto("DbmAveria", f ? f->Averia : QString());
  estado_.PonerTexto("DbmReparacion", f ? f->Reparacion : QString());
  estado_.PonerTexto("DbmNotas", f ? f->Observaciones : QString());
  const bool hay = !averias_.empty();
  estado_.HabilitarAccion("AccionFiltroHistoAver", true);
  estado_.HabilitarAccion("AccionEliminarFiltroHistoAver", filtro_.Activo());
  estado_.HabilitarAccion("AccionEliminarHistoAver", hay);
  estado_.HabilitarAccion("AccionVolverABdOriginal", hay);
  // Printing depends on the machines, not on `hay`: the current machine may have no breakdowns
  // while others in a wider scope do.
  estado_.HabilitarAccion("AccionImprimirHistoAver", !equipos_.empty());
  estado_.HabilitarAccion("AccionEliminarHistoEqui", equipo_ != 0);
  estado_.HabilitarAccion("AccionDocEscaneadoA", f != nullptr && !f->Anverso.isEmpty());
  estado_.HabilitarAccion("AccionDocEscaneadoR", f != nullptr && !f->Reverso.isEmpty());
  estado_.HabilitarAccion("AccionBuscarHistoAverEqui", hay);
  estado_.HabilitarAccion("AccionBuscarSiguienteHistoAverEqui", hay && buscado_averia_);
  estado_.HabilitarAccion("AccionBuscarHistoEqui", !equipos_.empty());
  estado_.HabilitarAccion("AccionBuscarSiguienteHistoEqui", !equipos_.empty() && buscado_equipo_);
  estado_.HabilitarAccion("AccionOcultarColumnasHistoAverEqui", true);
  estado_.HabilitarAccion("AccionOcultarColumnasHistoEqui", true);
  // Comes last, so the listener sees the texts and actions already complete.
  if (estado_.AlCambiar) estado_.AlCambiar();
}

// The company in `f` is ignored and the current one put back, which is why EliminarFiltro can pass
// an empty filter. Only the breakdowns are read again, because the machines do not depend on this
// filter.
void TPaginaHistoAverEqui::Filtrar(const TFiltroHistoAverEqui& f) {
  const int empresa = filtro_.Empresa;
  filtro_ = f;
  filtro_.Empresa = empresa;
  platform::TIniFile ini(ini_);
  ini.WriteString(kSeccionHistoAver, "CodTaller", QString::number(f.Taller));
  ini.WriteString(kSeccionHistoAver, "CodGrupo", QString::number(f.Grupo));
  ini.WriteString(kSeccionHistoAver, "FechaDel", common::TextoFecha(f.Desde));
  ini.WriteString(kSeccionHistoAver, "FechaAl", common::TextoFecha(f.Hasta));
  LeerAverias();
}

QString TPaginaHistoAverEqui::TextoFiltroAverias() const {
  return TextoFiltroHistoEqui(ctx_, filtro_.Empresa, filtro_.Taller, filtro_.Grupo, filtro_.Desde,
                              filtro_.Hasta, filtro_.Activo());
}

// Passes no index, so the codes come by start date and code whatever order the grid shows.
std::vector<int> TPaginaHistoAverEqui::CodigosDe(int equipo, const TFiltroHistoAverEqui& f) const {
  std::vector<int> codigos;
  for (const TFilaHistoAverEqui& r : LeerHistoAverEqui(ctx_, equipo, f)) codigos.push_back(r.Codigo);
  return codigos;
}

// Deletes under `filtro_`, so callers set the filter beforehand. Each machine's codes are
// collected before its first deletion, so no open query runs over rows being removed. A machine
// with no matches still advances the progress by one step. The result adds up what each
// BorrarDeHistorico call reports.
int TPaginaHistoAverEqui::Borrar(const std::vector<int>& equipos, kit::IProgreso* progreso) {
  kit::THistoricoSalvoEnUso mover(ctx_, ConjuntoAveriasEqui());
  int borradas = 0;
  {
    kit::TFaseProgreso fase(progreso, kit::TTituloProgreso::Borrando);
    for (int equipo : equipos) {
      for (int codigo : CodigosDe(equipo, filtro_))
        borradas += mover.BorrarDeHistorico(" Where Codigo = " + std::to_string(codigo));
      fase.Avanzar();
    }
  }
  Refrescar();
  return borradas;
}

// Also returns false when the mover counts a breakdown in use, even though the user accepted. The
// lists are refreshed in that case too.
bool TPaginaHistoAverEqui::EliminarRegistro() {
  if (AveriaActual() == nullptr) {
    common::MostrarMensaje(QStringLiteral("Error al eliminar Registro."), kHistoVacio, common::TipoMensaje::Error);
    return false;
  }
  if (!common::MostrarPregunta(QStringLiteral("Eliminar Registro"),
                               QStringLiteral("¿Desea ELIMINAR el registro seleccionado?"), true,
                               common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion))
    return false;
  kit::THistoricoSalvoEnUso mover(ctx_, ConjuntoAveriasEqui());
  mover.BorrarDeHistorico(" Where Codigo = " + std::to_string(averia_));
  Refrescar();
  return mover.EnUso() == 0;
}

// -1 means the deletion never started; 0 means it ran and removed nothing.
int TPaginaHistoAverEqui::EliminarRegistrosEquipo(const TPedirFiltroHistoAverEqui& filtrar,
                                                  kit::IProgreso* progreso) {
  if (!kit::ConDerecho(ctx_, ctx_.estado->fEliminar())) return -1;
  if (averias_.empty()) {
    common::MostrarMensaje(QStringLiteral("Error al eliminar Registros."), kHistoVacio, common::TipoMensaje::Error);
    return -1;
  }
  if (!common::MostrarPregunta(QStringLiteral("Atención"),
                               QStringLiteral("Desea eliminar todos los registros asociados al Equipo seleccionado?"),
                               true, common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion))
    return -1;
  // Copied before the dialog opens, so the deletion applies to the machine the question was about,
  // whatever the callback does meanwhile.
  const int equipo = equipo_;
  if (!PedirFiltro(filtrar)) return -1;
  return Borrar({equipo}, progreso);
}

// The dialog edits a copy, so cancelling leaves `filtro_` untouched. An empty callback counts as a
// cancel, since calling it would throw. Once accepted, the filter is saved and the list reread
// before any deletion.
bool TPaginaHistoAverEqui::PedirFiltro(const TPedirFiltroHistoAverEqui& filtrar) {
  TFiltroHistoAverEqui c = filtro_;
  if (!filtrar || !filtrar(c)) return false;
  Filtrar(c);
  return true;
}

int TPaginaHistoAverEqui::EliminarTodos(const TPedirFiltroHistoAverEqui& filtrar, kit::IProgreso* progreso) {
  if (!kit::ConDerecho(ctx_, ctx_.estado->fEliminar())) return -1;
  {
    // Looks at the whole history table, without the window's filter or machine. The block ends
    // this query before the later one reuses the name DbHistoEqui.
    calc::TConsulta q(ctx_, calc::TBase::Principal, {"Select Codigo Into Memory DbHistoEqui From HistoAverEqui"});
    if (q.Abrir().IsEmpty()) {
      common::MostrarMensaje(QStringLiteral("Error al eliminar Histórico de Averías."),
                             QStringLiteral("La base de datos de Histórico de Averías está vacía."),
                             common::TipoMensaje::Error);
      return -1;
    }
  }
  if (!common::MostrarPregunta(QStringLiteral("Atención"), QStringLiteral("Desea eliminar todos los registros?"), true,
                               common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion))
    return -1;
  if (!PedirFiltro(filtrar)) return -1;
  // Read from the archive itself and not from `equipos_`, so the archive filter that shortens the
  // grid does not limit this command; only the company does. Field 0 is Cod_Equi, the key that
  // LeerHistoAverEqui expects, not the archive row's Codigo.
  std::vector<int> equipos;
  {
    calc::TConsulta q(ctx_, calc::TBase::Principal, {"Select Cod_Equi, Matri_Equi, Codigo Into Memory DbHistoEqui From HistoEquipos"});
    if (filtro_.Empresa > 0) {
      q.Linea("Where Empresa = :e");
      q.Param("e").SetAsInteger(filtro_.Empresa);
    }
    q.Linea("Order By Matri_Equi, Codigo");
    for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) equipos.push_back(calc::Entero(r.Fields(0)));
  }
  return Borrar(equipos, progreso);
}

// Returns one inner list per machine, empty ones included, so the outer size gives the number of
// progress steps. Three machines of which the second has no matches may give {4, 9}, {}, {12}. The
// single-breakdown scope ignores `f`, and the widest scope covers the machines in the grid, so
// there the archive filter does apply.
std::vector<std::vector<int>> TPaginaHistoAverEqui::CodigosPorEquipo(TAlcanceAveriasEqui alcance,
                                                                     const TFiltroHistoAverEqui& f) const {
  std::vector<std::vector<int>> grupos;
  if (alcance == TAlcanceAveriasEqui::Averia) {
    if (const TFilaHistoAverEqui* r = AveriaActual()) grupos.push_back({r->Codigo});
    return grupos;
  }
  std::vector<int> equipos;
  if (alcance == TAlcanceAveriasEqui::Equipo) {
    if (equipo_ != 0) equipos.push_back(equipo_);
  } else {
    for (const TEquipoArchivado& e : equipos_) equipos.push_back(e.Equipo);
  }
  for (int equipo : equipos) grupos.push_back(CodigosDe(equipo, f));
  return grupos;
}

// Works in two stages: the rows are copied into a local table, then the report is built from that
// table by name. The inner block releases the table before the report uses it.
std::optional<averias::TInformeAverias> TPaginaHistoAverEqui::Imprimir(TAlcanceAveriasEqui alcance,
                                                                      const TFiltroHistoAverEqui& f,
                                                                      kit::IProgreso* progreso) {
  int preparadas = 0;
  {
    kit::TFaseProgreso fase(progreso, kit::TTituloProgreso::Informe);
    calc::TTabla lista(ctx_, calc::TBase::Local, "ListaHistoAverEqui");
    // Removes the rows of an earlier run, which would otherwise be printed again.
    lista->EmptyTable();
    for (const std::vector<int>& grupo : CodigosPorEquipo(alcance, f)) {
      for (int codigo : grupo) {
        calc::TConsulta a(ctx_, calc::TBase::Principal,
                          {"Select * Into Memory DbHistoAverLista from HistoAverEqui", "Where Codigo = :c"});
        a.Param("c").SetAsInteger(codigo);
        a.Abrir();
        // The codes were gathered earlier, so a row that has gone since is skipped and not
        // counted.
        if (a.q().IsEmpty()) continue;
        engine::TEngineTable& l = lista.t();
        l.Append();
        calc::CopiarCamposIguales(a.q(), l, {"CODIGO"});
        // Assigned by hand because the machine's field has a different name in the two tables.
        l.FieldByName("EQUIPO").Assign(a.Campo("COD_EQUIPO"));
        l.Post();
        ++preparadas;
      }
      fase.Avanzar();
    }
  }
  // Counts rows actually staged, so it covers both an empty scope and codes whose rows have all
  // gone.
  if (preparadas == 0) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No hay datos para imprimir"),
                           common::TipoMensaje::Atencion);
    return std::nullopt;
  }
  averias::TOpcionesInformeAveriasEqui o;
  o.Lista = "ListaHistoAverEqui";
  // With the company option, by company then machine; without it the
  // machines follow one another, with no company heading or footer.
  o.Empresas = ctx_.Config().Empre_Equi_Activa;
  o.Indice = o.Empresas ? "Orden_Empre" : "Orden_Matri";
  o.Titulo = QStringLiteral("Histórico de Averías de Equipos");
  o.Historico = true;
  return averias::InformeAveriasEqui(ctx_, o);
}

// The codes are fixed before the question is asked, so what goes back is what was found then, even
// if the answer takes a while.
int TPaginaHistoAverEqui::Restaurar(TAlcanceAveriasEqui alcance, const TFiltroHistoAverEqui& f,
                                    kit::IProgreso* progreso) {
  const std::vector<std::vector<int>> grupos = CodigosPorEquipo(alcance, f);
  // Testing `grupos` for emptiness would not be enough: two machines without matches give two
  // empty lists. An outer list with nothing in it passes this test as well.
  if (std::all_of(grupos.begin(), grupos.end(), [](const std::vector<int>& g) { return g.empty(); })) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No hay datos para pasar retornar a la Bd Original"),
                           common::TipoMensaje::Atencion);
    return -1;
  }
  if (!common::MostrarPregunta(QStringLiteral("Atención"), common::MensajeRetornaHisto(), true,
                               common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion))
    return -1;
  kit::THistoricoSalvoEnUso mover(ctx_, ConjuntoAveriasEqui());
  int devueltas = 0;
  {
    kit::TFaseProgreso fase(progreso, kit::TTituloProgreso::Restaurando);
    for (const std::vector<int>& grupo : grupos) {
      for (int codigo : grupo) devueltas += mover.DevolverDeHistorico(" Where Codigo = " + std::to_string(codigo));
      fase.Avanzar();
    }
  }
  Refrescar();
  return devueltas;
}

// Refreshes whether or not the deletion succeeded. After a success the machine is no longer
// listed, so Refrescar moves to the first one.
bool TPaginaHistoAverEqui::EliminarEquipo(kit::IProgreso* progreso) {
  if (equipo_ == 0) return false;
  const bool borrado = EliminarEquipoArchivadoConProgreso(ctx_, equipo_, progreso);
  Refrescar();
  return borrado;
}

// Carries the archive filter as saved in the settings; the window's own breakdown filter is not
// included.
TCriteriosAveriasEqui TPaginaHistoAverEqui::Criterios(TAlcanceAveriasEqui alcance) const {
  TCriteriosAveriasEqui c;
  c.Alcance = alcance;
  c.Equipo = equipo_;
  c.FiltroEquipos = LeerFiltroHistoEquipos(ini_);
  return c;
}

// With no current breakdown an empty name is passed on, so the null row is never read.
QString TPaginaHistoAverEqui::DocumentoEscaneado(bool anverso) const {
  const TFilaHistoAverEqui* f = AveriaActual();
  return kit::DocumentoEscaneado(f == nullptr ? QString() : (anverso ? f->Anverso : f->Reverso));
}

}  // namespace equipos
