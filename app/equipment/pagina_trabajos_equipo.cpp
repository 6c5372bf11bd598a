/*
 * Shows the works of the current machine within an optional date range and guards the actions on
 * them. Changes of machine, dates or order end in LeerTrabajos(), which queries again and settles
 * which work is current. Callers set trabajo_ beforehand: 0 asks for the last work, a code asks to
 * stay on that one. The dates and the order live in the ini file and are read back by Mostrar(),
 * while Filtrar() and ClickTitulo() write them.
 */
#include "app/equipment/pagina_trabajos_equipo.h"

#include <algorithm>

#include "app/calc/calc_datos.h"
#include "app/equipment/trabajos_equipo.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"

namespace equipos {

// Fields are read by position, so a query feeding this must select code, date, hours before, hours
// after, work and notes in exactly that order.
TFilaTrabajo LeerFilaTrabajo(engine::TEngineQuery& r) {
  TFilaTrabajo t;
  t.Codigo = calc::Entero(r.Fields(0));
  t.Fecha = calc::Fecha(r.Fields(1));
  t.Anterior = calc::Numero(r.Fields(2));
  t.Actual = calc::Numero(r.Fields(3));
  // Readings of 100 and 130 give 30 hours. With the second still 0 the result is 0 instead of
  // -100.
  t.Trabajadas = t.Actual > 0 ? t.Actual - t.Anterior : 0;
  t.Trabajo = calc::Texto(r.Fields(4));
  t.Notas = calc::Texto(r.Fields(5));
  return t;
}

namespace {

const QString kSeccionTrabajos = QStringLiteral("TrabajosEqui");

}  // namespace

// ctx_ is a reference here, so the caller's context must outlive the page. ini_ is declared before
// equipos_ and is therefore copied before the parameter is moved from.
TPaginaTrabajosEqui::TPaginaTrabajosEqui(const calc::CalcContext& ctx, QString ini)
    : ctx_(ctx),
      ini_(ini),
      equipos_(ctx, std::move(ini), true),
      menu_equipos_(ctx_, equipos_, [this] {
        trabajo_ = 0;
        LeerTrabajos();
      }) {}

void TPaginaTrabajosEqui::Mostrar() {
  const platform::TIniFile f(ini_);
  desde_ = f.ReadDate(kSeccionTrabajos, QStringLiteral("FechaDel"), QDate());
  hasta_ = f.ReadDate(kSeccionTrabajos, QStringLiteral("FechaAl"), QDate());
  orden_ = f.ReadString(kSeccionTrabajos, QStringLiteral("OrdenIndice"), QString());
  // Any stored value other than the one known order falls back to entry order, which is kept as an
  // empty string.
  if (orden_ != QLatin1String("Orden_Fecha")) orden_.clear();
  equipos_.Mostrar();
  ctx_.estado->PantallaActual = kPaginaEquipos;
  ctx_.estado->PantallaEquiActual = kPaginaTrabajosEqui;
  trabajo_ = 0;
  LeerTrabajos();
}

void TPaginaTrabajosEqui::Refrescar(int equipo, int trabajo) {
  equipos_.Refrescar(equipo);
  trabajo_ = trabajo;
  LeerTrabajos();
}

void TPaginaTrabajosEqui::ElegirEquipo(int codigo) {
  equipos_.ElegirEquipo(codigo);
  trabajo_ = 0;
  LeerTrabajos();
}

bool TPaginaTrabajosEqui::ClickTituloEquipos(const QString& campo) {
  if (!equipos_.ClickTitulo(campo)) return false;
  trabajo_ = 0;
  LeerTrabajos();
  return true;
}

// Reloads trabajos_ from scratch. Without a machine no query runs and the list ends up empty with
// trabajo_ at 0.
void TPaginaTrabajosEqui::LeerTrabajos() {
  trabajos_.clear();
  const int equipo = equipos_.Equipo();
  if (equipo != 0) {
    calc::TConsulta q(ctx_, calc::TBase::Principal,
                      {"Select Codigo, Fecha_Ini, Horas_Anterior, Horas_Actual, Trabajo, Notas",
                       "Into Memory DbTrabajosEqui from TrabajosEqui", "Where Cod_Equipo = :Equi"});
    // Each date condition is added under the same test that later sets its parameter; keep the
    // pairs together, or the statement and its parameters no longer match. Both limits are
    // inclusive.
    if (desde_.isValid()) q.Linea("and Fecha_Ini >= :Desde");
    if (hasta_.isValid()) q.Linea("and Fecha_Ini <= :Hasta");
    q.Linea(orden_.isEmpty() ? "Order By Codigo" : "Order By Fecha_Ini, Codigo");
    q.Param("Equi").SetAsInteger(equipo);
    if (desde_.isValid()) q.Param("Desde").SetAsDate(calc::DiaMotor(desde_));
    if (hasta_.isValid()) q.Param("Hasta").SetAsDate(calc::DiaMotor(hasta_));
    for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
      trabajos_.push_back(LeerFilaTrabajo(r));
    }
  }
  // The last work when the one asked for is not listed.
  if (std::none_of(trabajos_.begin(), trabajos_.end(), [&](const TFilaTrabajo& t) { return t.Codigo == trabajo_; }))
    trabajo_ = trabajos_.empty() ? 0 : trabajos_.back().Codigo;
}

// The pointer goes into trabajos_, so it must not be kept across a call that reloads the list.
const TFilaTrabajo* TPaginaTrabajosEqui::TrabajoActual() const {
  for (const TFilaTrabajo& t : trabajos_)
    if (t.Codigo == trabajo_) return &t;
  return nullptr;
}

QString TPaginaTrabajosEqui::LineaInfo() const {
  const int fila = equipos_.FilaActual();
  if (fila < 0) return {};
  const TFilaEquipo& e = equipos_.Filas()[fila];
  // The three values go in with one arg() call, so a percent sign inside a plate or code is not
  // taken for a placeholder.
  return QStringLiteral(" Matrícula: %1,  Código: %2,  Horas: %3")
      .arg(e.Matricula, e.CodEquipo, common::FormatearImporte(e.Horas));
}

// An invalid date leaves that side of the range open. trabajo_ is not reset, so the current work
// survives if it still falls within the new dates.
void TPaginaTrabajosEqui::Filtrar(const QDate& desde, const QDate& hasta) {
  desde_ = desde;
  hasta_ = hasta;
  platform::TIniFile f(ini_);
  f.WriteString(kSeccionTrabajos, QStringLiteral("FechaDel"), common::TextoFecha(desde_));
  f.WriteString(kSeccionTrabajos, QStringLiteral("FechaAl"), common::TextoFecha(hasta_));
  LeerTrabajos();
}

// Only the date column sorts, and there is no toggle: a second click writes the same order,
// reloads and returns true again.
bool TPaginaTrabajosEqui::ClickTitulo(const QString& campo) {
  if (campo.compare(QLatin1String("FECHA_INI"), Qt::CaseInsensitive) != 0) return false;
  orden_ = QStringLiteral("Orden_Fecha");
  platform::TIniFile(ini_).WriteString(kSeccionTrabajos, QStringLiteral("OrdenIndice"), orden_);
  LeerTrabajos();
  return true;
}

bool TPaginaTrabajosEqui::ConDerecho(bool derecho) const {
  if (!derecho)
    common::MostrarMensaje(QStringLiteral("Atención"), common::MensajeSinDerechos(ctx_.estado->sUsuario),
                           common::TipoMensaje::Atencion);
  return derecho;
}

bool TPaginaTrabajosEqui::HayTrabajo(const char* accion) const {
  if (TrabajoActual() != nullptr) return true;
  common::MostrarMensaje(QStringLiteral("Error al %1 Trabajos.").arg(QLatin1String(accion)),
                         QStringLiteral("La base de datos de Trabajos está vacía."), common::TipoMensaje::Error);
  return false;
}

bool TPaginaTrabajosEqui::PuedeAnadir() const {
  // The right is checked first, so its message appears even with no machine. A missing machine
  // alone refuses silently.
  return ConDerecho(ctx_.estado->fCrear()) && equipos_.Equipo() != 0;
}
bool TPaginaTrabajosEqui::PuedeEditar() const { return ConDerecho(ctx_.estado->fModificar()) && HayTrabajo("editar"); }
bool TPaginaTrabajosEqui::PuedeEliminar() const {
  return ConDerecho(ctx_.estado->fEliminar()) && HayTrabajo("eliminar");
}
int TPaginaTrabajosEqui::PasarHistorico(bool uno) {
  if (!ConDerecho(ctx_.estado->fCrear())) return -1;
  // The empty check looks at the works on screen, so it applies only to the single-machine move.
  // Moving all machines goes on to the question even when this list is empty.
  if (uno && trabajos_.empty()) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No hay datos para pasar al Histórico"),
                           common::TipoMensaje::Informacion);
    return -1;
  }
  if (!common::MostrarPregunta(QStringLiteral("Atención"), common::MensajePasaHistoTrabajosEqui(), true,
                               common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion))
    return -1;
  TMoverTrabajos m;
  m.Uno = uno;
  m.Equipo = equipos_.Equipo();
  // The current machine's company travels with the request; in the move of all machines, a company
  // above 0 replaces the one in the filter.
  if (m.Equipo != 0) {
    calc::TConsulta q(ctx_, calc::TBase::Principal,
                      {"Select Empresa Into Memory DbEmpresaEquipo from Equipos1", "Where Codigo = :Equi"});
    q.Param("Equi").SetAsInteger(m.Equipo);
    engine::TEngineQuery& r = q.Abrir();
    if (!r.IsEmpty()) m.Empresa = calc::Entero(r.Fields(0));
  }
  m.Filtro = ctx_.estado->FiltroEquipos;
  m.Desde = desde_;
  m.Hasta = hasta_;
  const int movidos = MoverTrabajosAHistorico(ctx_, m);
  // Moved works have left the live table, so the list is read again. A result of 0 means the move
  // ran without moving a work, unlike -1.
  LeerTrabajos();
  return movidos;
}

}  // namespace equipos
