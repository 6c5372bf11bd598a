/*
 * Lists the machines that the program-wide filter selects, keeps one of them current and loads
 * that machine's fuels, intervals and texts. Mostrar reads the settings and filter from the ini
 * file, puts the filter in the shared program state and calls Refrescar, which runs the query of
 * ConsultaLista, settles the current machine and ends in Detalle. Filter changes and sorting title
 * clicks go through Refrescar too, while choosing a row only reruns Detalle. The constructor reads
 * nothing from the ini file, so Mostrar has to run before the saved order and filter count. The
 * current machine is either one of the listed rows or 0.
 */
#include "app/equipment/pagina_equipos.h"

#include <algorithm>

#include "app/calc/calc_datos.h"
#include "app/equipment/filtro_equipos.h"
#include "app/equipment/pista_histo_equipos.h"
#include "app/kit/orden_columnas.h"
#include "app/lists/descripcion_filtro.h"
#include "app/shell/filtros_guardados.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"

namespace equipos {

using calc::TBase;
using calc::TConsulta;

namespace {

// Settings and sort order are kept under the same ini section as the machines' filter, so key
// names here must not clash with the filter's.
const QString kSeccion = QString::fromLatin1(kSeccionFiltroEquipos);

// The list's orders (index of Equipos1, the fields it orders by). The
// register's hours title does not sort (its Orden_Horas may still be
// saved); the maintenance and breakdowns pages' does.
constexpr kit::TOrdenColumna kOrdenesSql[] = {
    {"S_EMPRESA", "Orden_Empre", "S_EMPRESA, MATRI_EQUI"},
    {"S_MATRI_VEHI", "Orden_MatriV"},
    {"MATRI_EQUI", "Orden_MatriE"},
    {"COD_EQUIPO", "Orden_Codigo"},
    {"S_TIPO_EQUI", "Orden_Equipo"},
    {"S_MARCA_EQUI", "Orden_Marca"},
    {"S_MODELO_EQUI", "Orden_Modelo"},
    {"FECHA_ALTA", "Orden_Fecha", "FECHA_ALTA, MATRI_EQUI"},
    {"S_LOCALIZACION", "Orden_Loca", "S_LOCALIZACION, MATRI_EQUI"},
    {"HORAS_TRABAJO", "Orden_Horas"},
};

// The list report's index of a sorting column, with and without the
// company option.
struct TOrdenInformeEquipos {
  const char* columna;
  // Used when the company option is on; the other name applies when it is off. An empty name means
  // the report has no order for that column in that mode, as with S_EMPRESA without companies.
  const char* informe_empresa;
  const char* informe;
};

// HORAS_TRABAJO has no row here although the list can be ordered by it, so IndicesDeColumna
// returns false for it. Different columns may share a report order: without companies both
// MATRI_EQUI and COD_EQUIPO give "Matri_MatriE".
constexpr TOrdenInformeEquipos kOrdenesInforme[] = {
    {"S_EMPRESA", "Empre_MatriE", ""},
    {"S_MATRI_VEHI", "Empre_MatriV", "Matri_MatriV"},
    {"MATRI_EQUI", "Empre_MatriE", "Matri_MatriE"},
    {"COD_EQUIPO", "Empre_Equi", "Matri_MatriE"},
    {"S_TIPO_EQUI", "Empre_Equi", "Matri_Equi"},
    {"S_MARCA_EQUI", "Empre_Marca", "Matri_Marca"},
    {"S_MODELO_EQUI", "Empre_Modelo", "Matri_Modelo"},
    {"FECHA_ALTA", "Empre_Fecha", "Matri_Fecha"},
    {"S_LOCALIZACION", "Empre_Loca", "Matri_Loca"},
};

}  // namespace

// The position in this list is the number saved as PcActual, so reordering the tabs changes what a
// saved number opens. The list's size also bounds that number when it is read.
const QStringList& PestanasEquipo() {
  static const QStringList p = {QStringLiteral("Datos Técnicos"), QStringLiteral("Combustible"),
                                QStringLiteral("Intervalos"), QStringLiteral("Notas")};
  return p;
}

TAjustesPaginaEquipos LeerAjustesPaginaEquipos(const QString& ini) {
  const platform::TIniFile f(ini);
  TAjustesPaginaEquipos a;
  // A missing key reads as 0 and the clamp lifts it to 200; a saved 450 comes back as 300.
  a.AlturaDetalle = std::clamp(f.ReadInteger(kSeccion, QStringLiteral("PnlBdAux"), 0), 200, 300);
  a.Pestana = f.ReadInteger(kSeccion, QStringLiteral("PcActual"), 0);
  // A number outside the tab list, such as 4 with four tabs, falls back to the first tab.
  if (a.Pestana < 0 || a.Pestana >= PestanasEquipo().size()) a.Pestana = 0;
  a.Indice = f.ReadString(kSeccion, QStringLiteral("IndiceEquipo"), QString());
  a.IndiceInforme = f.ReadString(kSeccion, QStringLiteral("OrdenIndiceEmpre"), QString());
  return a;
}

// Needs the column in both tables: the list's order comes from the first and the report's from the
// second. When it returns false, both output strings are left as the caller had them.
bool IndicesDeColumna(const QString& campo, bool con_empresa, QString& indice, QString& indice_informe) {
  const kit::TOrdenColumna* orden = kit::OrdenDeColumna(kOrdenesSql, campo);
  if (orden == nullptr) return false;
  for (const TOrdenInformeEquipos& o : kOrdenesInforme) {
    if (campo.compare(QLatin1String(o.columna), Qt::CaseInsensitive) != 0) continue;
    indice = QLatin1String(orden->indice);
    indice_informe = QLatin1String(con_empresa ? o.informe_empresa : o.informe);
    return true;
  }
  return false;
}

std::string OrdenEquipos(const QString& indice) { return kit::OrdenarPor(kOrdenesSql, indice); }

// The span points at the constant table itself, which lives for the whole run, so callers may keep
// it.
std::span<const kit::TOrdenColumna> OrdenesEquipos() { return kOrdenesSql; }

const kit::TPeticionColumnas& PeticionColumnasEquipos() {
  static const kit::TPeticionColumnas peticion{QStringLiteral("fConfigGridEquipos"), kPaginaEquipos};
  return peticion;
}

// TextoColumna picks its text by position in this list, so a column added, removed or moved here
// needs the same change in its switch. These positions differ from the query's, where Codigo comes
// first.
const std::vector<TColumnaEquipos>& ColumnasEquipos() {
  static const std::vector<TColumnaEquipos> c = {
      {"S_EMPRESA", "Empresa"},         {"S_MATRI_VEHI", "Matrícula Vehi."}, {"MATRI_EQUI", "Matrícula Equi."},
      {"COD_EQUIPO", "Código"},         {"S_TIPO_EQUI", "Equipo"},           {"S_MARCA_EQUI", "Marca"},
      {"S_MODELO_EQUI", "Modelo"},      {"FECHA_ALTA", "Fecha Alta"},        {"HORAS_TRABAJO", "Horas"},
      {"S_LOCALIZACION", "Localización"}};
  return c;
}

QString TextoColumna(const TFilaEquipo& f, int columna) {
  switch (columna) {
    case 0: return f.Empresa;
    case 1: return f.MatriVehi;
    case 2: return f.Matricula;
    case 3: return f.CodEquipo;
    case 4: return f.Tipo;
    case 5: return f.Marca;
    case 6: return f.Modelo;
    // Dates and hours are turned into text here, hours with two decimals; the other columns are
    // already text in the row.
    case 7: return common::TextoFecha(f.FechaAlta);
    case 8: return common::FormatearNumero(f.Horas, 2);
    case 9: return f.Localizacion;
    default: return {};
  }
}

// The values are pushed in the order of TCombustibleFila's fields, which is also the order of the
// Select, so the three must change together.
std::vector<TCombustibleFila> CombustiblesDeEquipo(const calc::CalcContext& ctx, int equipo) {
  std::vector<TCombustibleFila> v;
  TConsulta q(ctx, TBase::Principal,
              {"Select Codigo, Orden_Combus, Combustible, S_Combus_Propio, S_Equipo, S_Matri_Equi",
               "Into Memory DbCombusEqui from CombusUsaEqui Where Cod_Equi = :Equi Order By Orden_Combus, Codigo"});
  q.Param("Equi").SetAsInteger(equipo);
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next())
    v.push_back({calc::Entero(r.Fields(0)), calc::Entero(r.Fields(1)), calc::Texto(r.Fields(2)),
                 calc::Texto(r.Fields(3)), calc::Texto(r.Fields(4)), calc::Texto(r.Fields(5))});
  return v;
}

// As with the fuels, the Select, the field numbers and the members of TIntervaloFila share one
// order. Months, days and hours are adjacent integers, so swapping two of them would still
// compile.
std::vector<TIntervaloFila> IntervalosDeEquipo(const calc::CalcContext& ctx, int equipo) {
  std::vector<TIntervaloFila> v;
  TConsulta q(ctx, TBase::Principal,
              {"Select Codigo, Tarea, S_Tarea, IntervaloMeses, IntervaloDias, IntervaloHoras, Notas",
               "Into Memory DbIntervalosEqui from IntervalosEqui Where Cod_Equi = :Equi Order By S_Tarea, Codigo"});
  q.Param("Equi").SetAsInteger(equipo);
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next())
    v.push_back({calc::Entero(r.Fields(0)), calc::Entero(r.Fields(1)), calc::Texto(r.Fields(2)),
                 calc::Entero(r.Fields(3)), calc::Entero(r.Fields(4)), calc::Entero(r.Fields(5)),
                 calc::Texto(r.Fields(6))});
  return v;
}

// The context is held by reference and must outlive the page.
TPaginaEquipos::TPaginaEquipos(const calc::CalcContext& ctx, QString ini, bool horas_ordenan)
    : ctx_(ctx),
      ini_(std::move(ini)),
      horas_ordenan_(horas_ordenan),
      orden_(kSeccion, QStringLiteral("IndiceEquipo"), kOrdenesSql) {}

void TPaginaEquipos::Mostrar() {
  ajustes_ = LeerAjustesPaginaEquipos(ini_);
  orden_.Leer(ini_);
  // The order held by orden_ replaces the one just read with the settings, because ConsultaLista
  // sorts by ajustes_.Indice and the two must agree.
  ajustes_.Indice = orden_.Indice();
  busqueda_.Mostrar();
  app::shell::TFiltroEquipos f = app::shell::LeerFiltroEquipos(ini_);
  // A blank saved date keeps the date the program had.
  if (!f.FechaDel.isValid()) f.FechaDel = ctx_.estado->FiltroEquipos.FechaDel;
  // Each date is restored on its own, so a saved start date is used even if the end date is blank.
  if (!f.FechaAl.isValid()) f.FechaAl = ctx_.estado->FiltroEquipos.FechaAl;
  ctx_.estado->FiltroEquipos = f;
  // Both screen codes become 25 whoever calls this, including a page that holds this object as its
  // machine list.
  ctx_.estado->PantallaActual = kPaginaEquipos;
  ctx_.estado->PantallaEquiActual = kPaginaEquipos;
  Refrescar();
}

// The rows are rebuilt before the current machine is settled. It stays if still listed; otherwise
// the first row takes over, or 0 if there are no rows. With rows 7, 12 and 30, machine 12 stays
// current; once the filter drops it, 7 becomes current.
void TPaginaEquipos::Refrescar(int actual) {
  if (actual == 0) actual = equipo_;
  filas_.clear();
  const std::unique_ptr<TConsulta> q = ConsultaLista();
  for (engine::TEngineQuery& r = q->Abrir(); !r.Eof(); r.Next()) {
    TFilaEquipo f;
    // Field numbers follow the Select in ConsultaLista, so a column inserted there shifts the ones
    // after it.
    f.Codigo = calc::Entero(r.Fields(0));
    f.Empresa = calc::Texto(r.Fields(1));
    f.MatriVehi = calc::Texto(r.Fields(2));
    f.Matricula = calc::Texto(r.Fields(3));
    f.CodEquipo = calc::Texto(r.Fields(4));
    f.Tipo = calc::Texto(r.Fields(5));
    f.Marca = calc::Texto(r.Fields(6));
    f.Modelo = calc::Texto(r.Fields(7));
    f.FechaAlta = calc::Fecha(r.Fields(8));
    f.Horas = calc::Numero(r.Fields(9));
    f.Localizacion = calc::Texto(r.Fields(10));
    f.Estado = calc::Texto(r.Fields(11));
    filas_.push_back(std::move(f));
  }
  const bool listado = std::any_of(filas_.begin(), filas_.end(), [&](const TFilaEquipo& f) { return f.Codigo == actual; });
  equipo_ = listado ? actual : (filas_.empty() ? 0 : filas_.front().Codigo);
  Detalle();
}

// Builds a new, unopened query on each call from the filter in the program state and the order in
// ajustes_, so both must be up to date beforehand.
std::unique_ptr<TConsulta> TPaginaEquipos::ConsultaLista() const {
  const QString filtro = TextoFiltroEquipos(ctx_.estado->FiltroEquipos);
  auto q = std::make_unique<TConsulta>(
      ctx_, TBase::Principal,
      std::initializer_list<std::string_view>{
          "Select Codigo, S_Empresa, S_Matri_Vehi, Matri_Equi, Cod_Equipo, S_Tipo_Equi, S_Marca_Equi,",
          "S_Modelo_Equi, Fecha_Alta, Horas_Trabajo, S_Localizacion, Estado_Equi",
          "Into Memory DbListaEquipos from Equipos1"});
  // "Where" is added only with a condition to follow it; an empty filter would otherwise leave
  // "Where Order By", which is not valid SQL.
  if (!filtro.isEmpty()) q->Linea("Where " + calc::Ansi(filtro));
  q->Linea("Order By " + OrdenEquipos(ajustes_.Indice));
  return q;
}

void TPaginaEquipos::ElegirEquipo(int codigo) {
  // A code that is not listed is ignored, which keeps the current machine among the rows shown.
  if (std::none_of(filas_.begin(), filas_.end(), [&](const TFilaEquipo& f) { return f.Codigo == codigo; })) return;
  equipo_ = codigo;
  Detalle();
}

// Returns -1 when there is no current machine, as on an empty list.
int TPaginaEquipos::FilaActual() const {
  for (size_t i = 0; i < filas_.size(); ++i)
    if (filas_[i].Codigo == equipo_) return static_cast<int>(i);
  return -1;
}

// Everything is cleared before the early returns, so the previous machine's details do not remain
// when there is no current machine or its row is no longer found.
void TPaginaEquipos::Detalle() {
  combustibles_.clear();
  intervalos_.clear();
  datos_tec_.clear();
  notas_.clear();
  if (equipo_ == 0) return;
  combustibles_ = CombustiblesDeEquipo(ctx_, equipo_);
  intervalos_ = IntervalosDeEquipo(ctx_, equipo_);
  TConsulta q(ctx_, TBase::Principal,
              {"Select Datos_Tec, Notas Into Memory DbNotasEquipo from Equipos1 Where Codigo = :Equi"});
  q.Param("Equi").SetAsInteger(equipo_);
  engine::TEngineQuery& r = q.Abrir();
  if (r.IsEmpty()) return;
  datos_tec_ = calc::Texto(r.Fields(0));
  notas_ = calc::Texto(r.Fields(1));
}

// The namespace is needed: inside the class the plain name finds this member, which takes no
// argument, instead of the free function.
bool TPaginaEquipos::FiltroAplicado() const { return equipos::FiltroAplicado(ctx_.estado->FiltroEquipos); }

QString TPaginaEquipos::Pista() const {
  const app::shell::TFiltroEquipos& f = ctx_.estado->FiltroEquipos;
  const app::lists::TDescripcion descripcion =
      app::lists::DescripcionFiltroEqui(CriteriosDescripcionEquipos(f, f.SEstado));
  return app::lists::TextoEstadoFiltro(descripcion, app::lists::NombresEnBase({ctx_.sesion, ctx_.base}), false,
                                       !descripcion.Vacia());
}

// Only the program state changes here. Mostrar reads the filter from the ini file again, so
// criteria not saved there are lost at the next showing.
void TPaginaEquipos::TrasFiltrar(const app::shell::TFiltroEquipos& f) {
  ctx_.estado->FiltroEquipos = f;
  Refrescar();
}

void TPaginaEquipos::EliminarFiltro() {
  ctx_.estado->FiltroEquipos = EliminarFiltroEquipos(ini_);
  Refrescar();
}

bool TPaginaEquipos::ClickTitulo(const QString& campo) {
  const bool horas = campo.compare(QLatin1String("HORAS_TRABAJO"), Qt::CaseInsensitive) == 0;
  // When hours may not sort, their title is passed on as an empty column name instead of its own.
  const bool ordena = orden_.Elegir(horas && !horas_ordenan_ ? QString() : campo, ini_);
  QString indice, informe;
  // Sorting by hours finds no report order, so the previous one stays: after FECHA_ALTA with
  // companies, a click on hours leaves the report at "Empre_Fecha".
  if (ordena && IndicesDeColumna(campo, ctx_.Config().Empre_Equi_Activa, indice, informe))
    ajustes_.IndiceInforme = informe;
  // Copied before Refrescar, whose query takes its order from this field.
  ajustes_.Indice = orden_.Indice();
  platform::TIniFile(ini_).WriteString(kSeccion, QStringLiteral("OrdenIndiceEmpre"), ajustes_.IndiceInforme);
  if (ordena) Refrescar();
  return ordena;
}

bool TPaginaEquipos::Buscar(bool repetir, const kit::TBusquedaLista::TDialogo& dialogo) {
  return busqueda_.Buscar(static_cast<long long>(filas_.size()), repetir, dialogo);
}

void TPaginaEquipos::CambiarPestana(int pestana) {
  ajustes_.Pestana = pestana;
  platform::TIniFile(ini_).WriteInteger(kSeccion, QStringLiteral("PcActual"), pestana);
}

void TPaginaEquipos::MoverSeparador(int altura) {
  // The limits match those applied on reading, and the limited height is what gets saved: 150 is
  // stored as 200.
  ajustes_.AlturaDetalle = std::clamp(altura, 200, 300);
  platform::TIniFile(ini_).WriteInteger(kSeccion, QStringLiteral("PnlBdAux"), ajustes_.AlturaDetalle);
}

// Hands back its argument, showing the message only on false, so callers can chain it with &&.
bool TPaginaEquipos::ConDerecho(bool derecho) const {
  if (!derecho)
    common::MostrarMensaje(QStringLiteral("Atención"), common::MensajeSinDerechos(ctx_.estado->sUsuario),
                           common::TipoMensaje::Atencion);
  return derecho;
}

// The word given is placed in the title, as in "Error al editar Equipo.", so it must be a Spanish
// infinitive. The test is on the listed rows, so a filter that matches nothing counts as empty
// too.
bool TPaginaEquipos::NoVacia(const char* accion) const {
  if (!filas_.empty()) return true;
  common::MostrarMensaje(QStringLiteral("Error al %1 Equipo.").arg(QLatin1String(accion)),
                         QStringLiteral("La base de datos de Equipos está vacía."), common::TipoMensaje::Error);
  return false;
}

bool TPaginaEquipos::PuedeAnadir() const { return ConDerecho(ctx_.estado->fCrear()); }
// The right is checked first and && stops there, so a refused user sees one message, not two.
bool TPaginaEquipos::PuedeEditar() const { return ConDerecho(ctx_.estado->fModificar()) && NoVacia("editar"); }
bool TPaginaEquipos::PuedeEliminar() const { return ConDerecho(ctx_.estado->fEliminar()) && NoVacia("eliminar"); }
// Intervals ask for the right to create, not to modify, and also need a machine in the list.
bool TPaginaEquipos::PuedeIntervalos() const { return ConDerecho(ctx_.estado->fCrear()) && NoVacia("editar"); }

}  // namespace equipos
