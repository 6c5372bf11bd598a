/*
 * Reads archived machines and their works, keeps the works filter in the ini file and deletes
 * single works or whole machines. The list functions run the same queries that are handed out for
 * searching, so a search sees the same rows in the same order as the grid. The machine queries
 * also serve other screens: a null filter means every machine. Nothing is cached here, so callers
 * must read their lists again after a deletion.
 */
#include "app/equipment/histo_trabajos_equipo.h"

#include "app/calc/calc_datos.h"
#include "app/equipment/borrar_equipo.h"
#include "app/equipment/disposicion_histo_trabajos.h"
#include "app/equipment/eliminar_equipo_archivado.h"
#include "app/equipment/filtro_equipos.h"
#include "app/equipment/lectura_equipo_archivado.h"
#include "app/equipment/pista_histo_equipos.h"
#include "app/kit/documento_lineas.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"

namespace equipos {

using calc::TBase;
using calc::TConsulta;

// Names are compared exactly, in capitals; a column added to the grid needs its own line here or
// its cells stay empty.
QString TextoEquipoArchivado(const TEquipoArchivado& e, const char* campo) {
  const QLatin1String c(campo);
  if (c == QLatin1String("MATRI_EQUI")) return e.Matricula;
  if (c == QLatin1String("COD_EQUIPO")) return e.CodEquipo;
  if (c == QLatin1String("S_TIPO_EQUI")) return e.Tipo;
  if (c == QLatin1String("HORAS_TRABAJO")) return common::FormatearNumero(e.Horas, 2);
  if (c == QLatin1String("S_MATRI_VEHI")) return e.MatriVehi;
  return {};
}

TFiltroHistoTrabajos LeerFiltroHistoTrabajos(const QString& ini) {
  const platform::TIniFile f(ini);
  TFiltroHistoTrabajos r;
  // Taken as read, without a lower limit; Activo() counts only values above 0 as a company.
  r.Empresa = f.ReadInteger(kSeccionHistoTrabajos, QStringLiteral("CodEmpresa"), 0);
  // Blank texts stand for no date.
  r.Desde = common::LeerTextoFecha(f.ReadString(kSeccionHistoTrabajos, QStringLiteral("FechaDel"), {}).trimmed())
                .value_or(QDate());
  r.Hasta = common::LeerTextoFecha(f.ReadString(kSeccionHistoTrabajos, QStringLiteral("FechaAl"), {}).trimmed())
                .value_or(QDate());
  return r;
}

void GuardarFiltroHistoTrabajos(const QString& ini, const TFiltroHistoTrabajos& f) {
  platform::TIniFile w(ini);
  w.WriteInteger(kSeccionHistoTrabajos, QStringLiteral("CodEmpresa"), f.Empresa);
  w.WriteString(kSeccionHistoTrabajos, QStringLiteral("FechaDel"), common::TextoFecha(f.Desde));
  w.WriteString(kSeccionHistoTrabajos, QStringLiteral("FechaAl"), common::TextoFecha(f.Hasta));
}

TFiltroHistoTrabajos EliminarFiltroHistoTrabajos(const QString& ini) {
  // A default filter is written over the stored one, so the cleared state also holds the next time
  // the window reads its settings.
  GuardarFiltroHistoTrabajos(ini, {});
  return {};
}

QString TextoFiltroHistoTrabajos(const calc::CalcContext& ctx, const TFiltroHistoTrabajos& f) {
  // The argument after the company is the workshop, which this window does not filter by, hence 0.
  return TextoFiltroHistoEqui(ctx, f.Empresa, 0, 0, f.Desde, f.Hasta, f.Activo());
}

std::unique_ptr<TConsulta> ConsultaEquiposArchivados(const calc::CalcContext& ctx,
                                                     const app::shell::TFiltroEquipos* f, const QString& indice) {
  // The list type is spelled out because make_unique cannot deduce it from bare braces.
  auto q = std::make_unique<TConsulta>(
      ctx, TBase::Principal,
      std::initializer_list<std::string_view>{
          "Select Codigo, Cod_Equi, Matri_Equi, Cod_Equipo, S_Tipo_Equi, S_Matri_Vehi, Horas_Trabajo",
          "Into Memory DbHistoEquipos from HistoEquipos"});
  const QString filtro = f ? TextoFiltroEquipos(*f) : QString();
  // A filter without criteria yields an empty text; skipping the Where then gives the same rows as
  // a null filter and avoids a condition with nothing after it.
  if (!filtro.isEmpty()) q->Linea("Where " + calc::Ansi(filtro));
  q->Linea("Order By " + OrdenEquiposArchivados(indice));
  return q;
}

namespace {

// Takes the query by reference and opens it here; callers pass a temporary, which lives until the
// call has returned its rows.
std::vector<TEquipoArchivado> LeerEquiposArchivados(TConsulta& q) {
  std::vector<TEquipoArchivado> v;
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next())
    v.push_back(LeerEquipoArchivado(r));
  return v;
}

}  // namespace

std::vector<TEquipoArchivado> EquiposArchivados(const calc::CalcContext& ctx, const app::shell::TFiltroEquipos& f,
                                                const QString& indice) {
  return LeerEquiposArchivados(*ConsultaEquiposArchivados(ctx, &f, indice));
}

std::vector<TEquipoArchivado> TodosEquiposArchivados(const calc::CalcContext& ctx, const QString& indice) {
  return LeerEquiposArchivados(*ConsultaEquiposArchivados(ctx, nullptr, indice));
}

// Cod_Equipo holds the machine's numeric code in this table, whereas in HistoEquipos that code is
// Cod_Equi and Cod_Equipo is the text shown in the grid. The filter's company plays no part in
// this query; only the dates narrow it.
std::unique_ptr<TConsulta> ConsultaTrabajosArchivados(const calc::CalcContext& ctx, int equipo,
                                                      const TFiltroHistoTrabajos& f, const QString& indice) {
  auto q = std::make_unique<TConsulta>(
      ctx, TBase::Principal,
      std::initializer_list<std::string_view>{
          "Select Codigo, Fecha_Ini, Horas_Anterior, Horas_Actual, Trabajo, Notas, Matri_Equi, Cod_Equi",
          "Into Memory DbHistoTrabajosEqui from HistoTrabajosEqui", "Where Cod_Equipo = :Equi"});
  // Either bound may stand alone and both include their own day: with only Hasta set, all works up
  // to and including that day are listed.
  if (f.Desde.isValid()) q->Linea("and Fecha_Ini >= :Desde");
  if (f.Hasta.isValid()) q->Linea("and Fecha_Ini <= :Hasta");
  q->Linea("Order By " + OrdenTrabajosArchivados(indice));
  q->Param("Equi").SetAsInteger(equipo);
  // Repeats the tests above, since a marker exists only if its line was added; change both places
  // together.
  if (f.Desde.isValid()) q->Param("Desde").SetAsDate(calc::DiaMotor(f.Desde));
  if (f.Hasta.isValid()) q->Param("Hasta").SetAsDate(calc::DiaMotor(f.Hasta));
  return q;
}

std::vector<TFilaTrabajo> TrabajosArchivados(const calc::CalcContext& ctx, int equipo, const TFiltroHistoTrabajos& f,
                                             const QString& indice) {
  const std::unique_ptr<TConsulta> q = ConsultaTrabajosArchivados(ctx, equipo, f, indice);
  std::vector<TFilaTrabajo> v;
  for (engine::TEngineQuery& r = q->Abrir(); !r.Eof(); r.Next()) {
    // Rows are built by the shared reader LeerFilaTrabajo, so the Select list above must keep
    // giving it the fields it expects.
    v.push_back(LeerFilaTrabajo(r));
  }
  return v;
}

bool EliminarTrabajoArchivado(const calc::CalcContext& ctx, int trabajo) {
  // The right comes first, so a user without it sees neither the empty message nor the question.
  if (!kit::ConDerecho(ctx, ctx.estado->fEliminar())) return false;
  // Code 0 is what a caller passes when no work is selected.
  if (trabajo == 0) {
    common::MostrarMensaje(QStringLiteral("Error al eliminar Histórico de Trabajos."),
                           QStringLiteral("La base de datos de Histórico de Trabajos está vacía."),
                           common::TipoMensaje::Error);
    return false;
  }
  if (!common::MostrarPregunta(QStringLiteral("Eliminar Registro"), QStringLiteral("¿Desea eliminar el registro seleccionado?"),
                               true, common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion))
    return false;
  // A single statement on one row, so no transaction is opened around it.
  TConsulta q(ctx, TBase::Principal, {"Delete from HistoTrabajosEqui", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(trabajo);
  q.Ejecutar();
  return true;
}

bool EliminarEquipoArchivado(const calc::CalcContext& ctx, int equipo) {
  // The null argument runs the deletion without progress reporting; the right, the question and
  // the error message are left to the called function.
  return EliminarEquipoArchivadoConProgreso(ctx, equipo, nullptr);
}

}  // namespace equipos
