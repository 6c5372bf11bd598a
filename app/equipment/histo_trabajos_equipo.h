// The works history window (TFormHistoTrabajosEqui, "Histórico Trabajos de
// Equipos", page code 80 while open): the archived machines (HistoEquipos
// under the archive filter, filtro_equipos.h) and the archived works of the
// current one (HistoTrabajosEqui by COD_EQUIPO = its COD_EQUI), newest
// last. Deleting needs the delete right and asks first:
//   - a work: "¿Desea eliminar el registro seleccionado?";
//   - an archived machine ("Eliminar registro"): "¿Desea ELIMINAR el
//     registro seleccionado?", then BorrarHistoricoEquipoArchivado (its
//     whole archive and its HistoEquipos row, one transaction); a failure
//     shows "Error al ELIMINAR registro." with nothing deleted.
// The works shown follow the window's own filter (section HistoTrabEqui:
// a company and two dates on FECHA_INI), saved apart from the archive
// filter of the machines.
#pragma once

#include <QDate>
#include <QString>
#include <memory>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/equipment/pagina_trabajos_equipo.h"
#include "app/shell/estado_programa.h"

namespace equipos {

inline constexpr std::uint8_t kPaginaHistoTrabajosEqui = 80;

struct TEquipoArchivado {
  int Equipo = 0;  // COD_EQUI (Equipos1.CODIGO it had)
  QString Matricula, CodEquipo, Tipo;
  int Fila = 0;  // HistoEquipos.CODIGO
  QString MatriVehi;
  double Horas = 0;  // HORAS_TRABAJO the machine had when archived
};

// The text of `e` under the archived machines grid's column `campo` (one of
// kColumnasHistoEquipos): the hours as a Spanish number, an unknown field
// empty.
QString TextoEquipoArchivado(const TEquipoArchivado& e, const char* campo);

// The works filter of the window: CodEmpresa (0: none; it restricts "Todos
// los registros" to that company's archived machines), FechaDel, FechaAl.
struct TFiltroHistoTrabajos {
  int Empresa = 0;
  QDate Desde, Hasta;
  bool Activo() const { return Empresa > 0 || Desde.isValid() || Hasta.isValid(); }
};
inline const QString kSeccionHistoTrabajos = QStringLiteral("HistoTrabEqui");
TFiltroHistoTrabajos LeerFiltroHistoTrabajos(const QString& ini);
void GuardarFiltroHistoTrabajos(const QString& ini, const TFiltroHistoTrabajos& f);
// "EliminarFiltro": company 0 and both dates empty, saved; the cleared filter.
TFiltroHistoTrabajos EliminarFiltroHistoTrabajos(const QString& ini);
// The works grid's hint: the filter in words ("" without one).
QString TextoFiltroHistoTrabajos(const calc::CalcContext& ctx, const TFiltroHistoTrabajos& f);

// `indice`: their order (disposicion_histo_trabajos.h; "" by registration).
std::vector<TEquipoArchivado> EquiposArchivados(const calc::CalcContext& ctx, const app::shell::TFiltroEquipos& f,
                                                const QString& indice = {});
// Every archived machine (after the window's "EliminarFiltro").
std::vector<TEquipoArchivado> TodosEquiposArchivados(const calc::CalcContext& ctx, const QString& indice = {});
// `indice`: their order ("" as archived, "Orden_Fecha" by start date).
std::vector<TFilaTrabajo> TrabajosArchivados(const calc::CalcContext& ctx, int equipo,
                                             const TFiltroHistoTrabajos& f = {},
                                             const QString& indice = QStringLiteral("Orden_Fecha"));
// The same rows as queries for the searches ("Trabajos", "Histórico de
// Equipos"), CODIGO among their fields.
std::unique_ptr<calc::TConsulta> ConsultaTrabajosArchivados(const calc::CalcContext& ctx, int equipo,
                                                           const TFiltroHistoTrabajos& f,
                                                           const QString& indice = QStringLiteral("Orden_Fecha"));
// `f` null: every archived machine.
std::unique_ptr<calc::TConsulta> ConsultaEquiposArchivados(const calc::CalcContext& ctx,
                                                          const app::shell::TFiltroEquipos* f,
                                                          const QString& indice = {});

// True when deleted (false: refused, declined or failed; the message shown).
bool EliminarTrabajoArchivado(const calc::CalcContext& ctx, int trabajo);
bool EliminarEquipoArchivado(const calc::CalcContext& ctx, int equipo);

}  // namespace equipos
