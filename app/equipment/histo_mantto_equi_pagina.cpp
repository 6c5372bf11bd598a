/*
 * Drives the history of equipment maintenance: it lists archived machines, the chosen machine's
 * records and the chosen record's lines and amounts. The base class calls back into
 * LeerListaDuenos, LeerListaRegistros and AlElegirRegistro, which supply those three levels from
 * the two filters and the saved orders. The records' filter is held in memory and mirrored in the
 * ini file, while the machines' filter is read from the ini file whenever it is needed. Mostrar
 * loads the settings, so it has to run before the lists are used. Deletions check the right first,
 * then ask, and read the records again at the end.
 */
#include "app/equipment/histo_mantto_equi_pagina.h"

#include <algorithm>

#include "app/calc/calc_datos.h"
#include "app/equipment/filtro_equipos.h"
#include "app/equipment/pista_histo_equipos.h"
#include "app/kit/pagina_documento.h"
#include "app/kit/preguntas_historico.h"
#include "app/lists/linea_vehiculo.h"
#include "app/maintenance/filtro_informe_mantto.h"
#include "app/maintenance/historico_mantto.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"

namespace equipos {

mantto::TFiltroMantto LeerFiltroHistoManttoEqui(const QString& ini) {
  const platform::TIniFile f(ini);
  mantto::TFiltroMantto r;
  // A negative workshop becomes 0, which stands for no workshop: -4 gives 0, 7 stays 7.
  r.Taller = std::max(0, f.ReadInteger(kSeccionHistoManttoEqui, QStringLiteral("CodTaller"), 0));
  // Text that is no date gives an invalid QDate, and the query then leaves that bound out.
  r.Desde = common::LeerTextoFecha(f.ReadString(kSeccionHistoManttoEqui, QStringLiteral("FechaDel"), {}).trimmed())
                .value_or(QDate());
  r.Hasta = common::LeerTextoFecha(f.ReadString(kSeccionHistoManttoEqui, QStringLiteral("FechaAl"), {}).trimmed())
                .value_or(QDate());
  return r;
}

void GuardarFiltroHistoManttoEqui(const QString& ini, const mantto::TFiltroMantto& f) {
  platform::TIniFile w(ini);
  w.WriteString(kSeccionHistoManttoEqui, QStringLiteral("CodTaller"), QString::number(f.Taller));
  w.WriteString(kSeccionHistoManttoEqui, QStringLiteral("FechaDel"), common::TextoFecha(f.Desde));
  w.WriteString(kSeccionHistoManttoEqui, QStringLiteral("FechaAl"), common::TextoFecha(f.Hasta));
}

// Both date bounds are inclusive. With workshop 3 and only a start date, the text gains the Taller
// line and the `>=` line but no `<=` line.
std::vector<TRegistroHistoManttoEqui> RegistrosHistoManttoEqui(const calc::CalcContext& ctx, int equipo,
                                                               const mantto::TFiltroMantto& f,
                                                               const QString& indice) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select Codigo, Cod_Mantto, Fecha, Horas, Factura, S_Taller, Total, Notas, Anverso",
                     "Into Memory DbHistoManttoEqui from HistoManttoEqui", "Where Cod_Equipo = :Equi"});
  if (f.Taller > 0) q.Linea("and Taller = :Taller");
  if (f.Desde.isValid()) q.Linea("and Fecha >= :Desde");
  if (f.Hasta.isValid()) q.Linea("and Fecha <= :Hasta");
  q.Linea("Order By " + OrdenRegistrosHistoManttoEqui(indice));
  q.Param("Equi").SetAsInteger(equipo);
  // These tests must match the ones that added the lines, so that each marker in the text gets its
  // value and no value lacks its marker.
  if (f.Taller > 0) q.Param("Taller").SetAsInteger(f.Taller);
  if (f.Desde.isValid()) q.Param("Desde").SetAsDate(calc::DiaMotor(f.Desde));
  if (f.Hasta.isValid()) q.Param("Hasta").SetAsDate(calc::DiaMotor(f.Hasta));
  std::vector<TRegistroHistoManttoEqui> v;
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
    TRegistroHistoManttoEqui x;
    // Fields are read by position, so a change in the Select list has to be repeated in these
    // indexes.
    x.Codigo = calc::Entero(r.Fields(0));
    x.CodMantto = calc::Entero(r.Fields(1));
    x.Fecha = calc::Fecha(r.Fields(2));
    x.Horas = calc::Numero(r.Fields(3));
    x.Factura = calc::Texto(r.Fields(4));
    x.STaller = calc::Texto(r.Fields(5));
    x.Total = calc::Numero(r.Fields(6));
    x.Notas = calc::Texto(r.Fields(7));
    x.Anverso = calc::Texto(r.Fields(8));
    v.push_back(std::move(x));
  }
  return v;
}

TPaginaHistoManttoEqui::TPaginaHistoManttoEqui(const calc::CalcContext& ctx, QString rutaIni)
    : kit::THistoDuenos<TEquipoArchivado, TRegistroHistoManttoEqui>(kit::TRegistroInicial::Ultimo),
      ctx_(ctx),
      ini_(std::move(rutaIni)) {}

void TPaginaHistoManttoEqui::Mostrar() {
  // The archive filter applies again on each show, even if QuitarFiltro had switched it off
  // earlier.
  todos_ = false;
  filtro_ = LeerFiltroHistoManttoEqui(ini_);
  disposicion_ = LeerDisposicionHistoManttoEqui(ini_);
  // Forgets the earlier machine before the lists are read; otherwise the screen could stay on it
  // instead of starting at the first.
  PonerDueno(0);
  Refrescar();
}

std::vector<TEquipoArchivado> TPaginaHistoManttoEqui::LeerListaDuenos() {
  const QString& orden = disposicion_.IndiceEquipo;
  return todos_ ? TodosEquiposArchivados(ctx_, orden) : EquiposArchivados(ctx_, LeerFiltroHistoEquipos(ini_), orden);
}

std::unique_ptr<calc::TConsulta> TPaginaHistoManttoEqui::ConsultaEquipos() const {
  if (todos_) return ConsultaEquiposArchivados(ctx_, nullptr, disposicion_.IndiceEquipo);
  const app::shell::TFiltroEquipos filtro = LeerFiltroHistoEquipos(ini_);
  // The local filter may be passed by address because the callee turns it into query text before
  // returning.
  return ConsultaEquiposArchivados(ctx_, &filtro, disposicion_.IndiceEquipo);
}

bool TPaginaHistoManttoEqui::ClickTitulo(bool equipos, const QString& campo) {
  // Kept apart from whether the order changed: a click on the column already in use reads nothing
  // again, yet still returns true so its title keeps its look.
  const bool ordena = !IndiceTituloHistoManttoEqui(equipos, campo).isEmpty();
  if (!ClickTituloHistoManttoEqui(ini_, disposicion_, equipos, campo)) return ordena;
  if (equipos) {
    Refrescar();
  } else {
    // The same record stays current in its new place.
    ReordenarRegistros();
  }
  return ordena;
}

std::vector<TRegistroHistoManttoEqui> TPaginaHistoManttoEqui::LeerListaRegistros(int equipo) {
  return RegistrosHistoManttoEqui(ctx_, equipo, filtro_, disposicion_.IndiceMantto);
}

// Runs with null when there is no current record, and then empties the lines, the total and the
// notes so that nothing of the previous record stays on screen.
void TPaginaHistoManttoEqui::AlElegirRegistro(const TRegistroHistoManttoEqui* r) {
  const mantto::TTipoMantto& tipo = mantto::TipoManttoEquipo();
  // Lines are found by CodMantto plus the machine, not by the archive row's own Codigo.
  lineas_ = r == nullptr ? mantto::TLineasHistoMantto{} : mantto::LineasHistoMantto(ctx_, tipo, r->CodMantto, Dueno());
  // The amounts of the record's lines (none without a record).
  mantto::MostrarTotalesLineasMantto(ctx_, tipo, estado_, true, r == nullptr ? -1 : r->CodMantto, Dueno(), filtro_);
  estado_.PonerTexto(QStringLiteral("LblTotal"), r == nullptr ? QString() : common::FormatearImporte(r->Total));
  estado_.PonerTexto(QStringLiteral("MemoNotas"), r == nullptr ? QString() : r->Notas);
}

namespace {

bool ConDerechoBorrarHistoEqui(const calc::CalcContext& ctx) {
  if (ctx.estado->fEliminar()) return true;
  common::MostrarMensaje(QStringLiteral("Atención"), common::MensajeSinDerechos(ctx.estado->sUsuario),
                         common::TipoMensaje::Informacion);
  return false;
}

void HistoManttoEquiVacio() {
  kit::AvisarHistoricoVacio(QStringLiteral("Error al eliminar Histórico de Mantenimiento."),
                            QStringLiteral("La base de datos de Histórico de Mantenimiento está vacía."));
}

}  // namespace

int TPaginaHistoManttoEqui::EliminarRegistros(bool todos, const std::function<bool(mantto::TFiltroMantto&)>& dialogo,
                                              const std::function<void()>& avanzar) {
  if (!ConDerechoBorrarHistoEqui(ctx_)) return -1;
  // The test for all machines looks at the whole table, unfiltered; for one machine it looks at
  // the records listed, so a filter that hides them all counts as empty.
  const bool vacio = todos ? mantto::CodigosDe(ctx_, "HistoManttoEqui", {}).empty() : Registros().empty();
  if (vacio) {
    HistoManttoEquiVacio();
    return -1;
  }
  if (!kit::PreguntarSiNo(QStringLiteral("Atención"),
                          todos ? QStringLiteral("¿Desea eliminar todos los registros?")
                                : QStringLiteral("¿Desea eliminar todos los registros asociados al Equipo seleccionado?")))
    return -1;
  // The dialog edits a copy, so cancelling leaves the screen's criteria as they were. A missing
  // dialog counts as cancelled.
  mantto::TFiltroMantto f = filtro_;
  if (!dialogo || !dialogo(f)) return -1;
  // The criteria are saved before anything is deleted and stay in force afterwards, even if no
  // record falls within them.
  AplicarFiltro(f);
  // For all machines the codes come from the archive table itself, so machines hidden by the
  // archive filter are included.
  const std::vector<int> equipos =
      todos ? mantto::CodigosDe(ctx_, "HistoEquipos", {}, "Cod_Equi") : std::vector<int>{Dueno()};
  int borrados = 0;
  for (const int e : equipos) {
    // Counts add up over the machines: 2 records from one and 3 from another return 5. A run that
    // finds nothing returns 0, unlike the -1 of a refusal or cancellation.
    borrados += mantto::BorrarHistoMantto(ctx_, mantto::TipoManttoEquipo(),
                                          mantto::CondicionManttoEquipos(e, f.Taller, f.Desde, f.Hasta).toStdString(),
                                          avanzar);
  }
  // The list read by AplicarFiltro predates the deletions, so it is read again.
  LeerRegistros();
  return borrados;
}

bool TPaginaHistoManttoEqui::EliminarRegistro() {
  if (!ConDerechoBorrarHistoEqui(ctx_)) return false;
  const TRegistroHistoManttoEqui* r = RegistroActual();
  if (r == nullptr) {
    HistoManttoEquiVacio();
    return false;
  }
  if (!kit::PreguntarSiNo(QStringLiteral("Atención"), QStringLiteral("Desea eliminar el registro seleccionado?")))
    return false;
  // Codigo is the archive row's own code, so the condition picks the selected record and not
  // others that share its machine.
  const int borrados = mantto::BorrarHistoMantto(ctx_, mantto::TipoManttoEquipo(),
                                                 " Where Codigo = " + std::to_string(r->Codigo));
  LeerRegistros();
  return borrados > 0;
}

// Memory, ini file and list are updated together; the machine list is not read again, as these
// criteria concern records only.
void TPaginaHistoManttoEqui::AplicarFiltro(const mantto::TFiltroMantto& f) {
  filtro_ = f;
  GuardarFiltroHistoManttoEqui(ini_, f);
  LeerRegistros();
}

void TPaginaHistoManttoEqui::QuitarFiltro() {
  filtro_ = {};
  GuardarFiltroHistoManttoEqui(ini_, filtro_);
  platform::TIniFile(ini_).WriteString(kSeccionHistoManttoEqui, QStringLiteral("CodEmpresa"), QStringLiteral("0"));
  // Set before Refrescar, which calls LeerListaDuenos and there chooses between all machines and
  // the filtered ones. The saved archive filter itself is not cleared here.
  todos_ = true;
  PonerDueno(0);
  Refrescar();
}

QString TPaginaHistoManttoEqui::TextoFiltroRegistros() const {
  return TextoFiltroHistoEqui(ctx_, 0, filtro_.Taller, 0, filtro_.Desde, filtro_.Hasta, filtro_.Activo());
}

QString TPaginaHistoManttoEqui::DatosEquipo() const {
  // Searches the machines listed, so the line is empty when the current code is not among them.
  for (const TEquipoArchivado& e : Duenos())
    if (e.Equipo == Dueno()) return app::lists::LineaInfoEquipo(e.Matricula, e.CodEquipo, e.Horas);
  return {};
}

QString TPaginaHistoManttoEqui::PistaEquipos() const {
  return PistaFiltroHistoEquipos(ctx_, todos_ ? app::shell::TFiltroEquipos{} : LeerFiltroHistoEquipos(ini_));
}

bool TPaginaHistoManttoEqui::HayFiltro() const {
  return filtro_.Activo() || (!todos_ && FiltroAplicado(LeerFiltroHistoEquipos(ini_)));
}

bool TPaginaHistoManttoEqui::EliminarEquipo() {
  if (!EliminarEquipoArchivado(ctx_, Dueno())) return false;
  // The deleted machine's code must not remain as the current one when the list is read again.
  PonerDueno(0);
  Refrescar();
  return true;
}

QString TPaginaHistoManttoEqui::TotalMantto() const {
  return QStringLiteral("Total Mantto: ") + common::FormatearImporte(TotalRegistros()) + QStringLiteral(" ");
}

}  // namespace equipos
