/*
 * Deletes archived works from HistoTrabajosEqui, for one archived machine or for many. The
 * Eliminar functions check the right, look for something to delete, ask, and obtain the filter;
 * only then do the Borrar functions open the transaction, so none is held while a window waits.
 * Both paths end in BorrarTrabajosDe. A result of -1 means a check or an answer stopped the
 * action, while 0 means it ran and matched no rows.
 */
#include "app/equipment/borrar_histo_trabajos.h"

#include <vector>

#include "app/calc/calc_datos.h"
#include "common/mensajes.h"

namespace equipos {

using calc::TBase;
using calc::TConsulta;

namespace {

// Opens no transaction of its own, so the caller must hold one. Both dates are inclusive and
// compared with Fecha_Ini; an invalid date leaves that side open, and with neither valid all the
// machine's archived works go. Each clause and its parameter hang on the same test and must change
// together.
int BorrarTrabajosDe(const calc::CalcContext& ctx, int equipo, const TFiltroHistoTrabajos& f) {
  TConsulta q(ctx, TBase::Principal, {"Delete from HistoTrabajosEqui", "Where Cod_Equipo = :Equi"});
  if (f.Desde.isValid()) q.Linea("and Fecha_Ini >= :Desde");
  if (f.Hasta.isValid()) q.Linea("and Fecha_Ini <= :Hasta");
  q.Param("Equi").SetAsInteger(equipo);
  if (f.Desde.isValid()) q.Param("Desde").SetAsDate(calc::DiaMotor(f.Desde));
  if (f.Hasta.isValid()) q.Param("Hasta").SetAsDate(calc::DiaMotor(f.Hasta));
  return static_cast<int>(q.Ejecutar());
}

bool PuedeBorrarHistoTrabajos(const calc::CalcContext& ctx) {
  if (ctx.estado->fEliminar()) return true;
  common::MostrarMensaje(QStringLiteral("Atención"), common::MensajeSinDerechos(ctx.estado->sUsuario),
                         common::TipoMensaje::Atencion);
  return false;
}

void AvisarHistoTrabajosVacio() {
  common::MostrarMensaje(QStringLiteral("Error al eliminar Histórico de Trabajos."),
                         QStringLiteral("La base de datos de Histórico de Trabajos está vacía."),
                         common::TipoMensaje::Error);
}

bool ConfirmarBorradoHisto(const QString& texto) {
  return common::MostrarPregunta(QStringLiteral("Atención"), texto, true, common::BotonesPregunta::SiNo,
                                 common::TipoMensaje::Confirmacion);
}

}  // namespace

// The filter's Empresa plays no part here; the machine is already chosen.
int BorrarTrabajosArchivadosEquipo(const calc::CalcContext& ctx, int equipo, const TFiltroHistoTrabajos& f) {
  calc::TUnidadTrabajo uow(ctx);
  const int n = BorrarTrabajosDe(ctx, equipo, f);
  uow.Confirmar();
  return n;
}

int BorrarTrabajosArchivadosTodos(const calc::CalcContext& ctx, const TFiltroHistoTrabajos& f,
                                  const TPasoBorrado& paso) {
  std::vector<int> equipos;
  {
    // The codes are read into a list and the query is closed before the deletions begin. An
    // Empresa of 0 adds no condition, so all archived machines are taken.
    TConsulta q(ctx, TBase::Principal, {"Select Cod_Equi Into Memory DbHistoEqui From HistoEquipos"});
    if (f.Empresa > 0) q.Linea("Where Empresa = :CodEmpre");
    if (f.Empresa > 0) q.Param("CodEmpre").SetAsInteger(f.Empresa);
    for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) equipos.push_back(calc::Entero(r.Fields(0)));
  }
  calc::TUnidadTrabajo uow(ctx);
  int n = 0;
  const int pasos = static_cast<int>(equipos.size());
  // One transaction spans the loop: a failure at machine 3 of 5 also undoes the first two. With no
  // machines the result is 0.
  for (int i = 0; i < pasos; ++i) {
    n += BorrarTrabajosDe(ctx, equipos[i], f);
    if (paso) paso(i + 1, pasos);
  }
  uow.Confirmar();
  return n;
}

int EliminarTrabajosEquipoArchivado(const calc::CalcContext& ctx, int equipo, bool hay_trabajos,
                                    const TElegirFiltroHistoTrabajos& elegir) {
  if (!PuedeBorrarHistoTrabajos(ctx)) return -1;
  // The caller says whether there are works; they are not counted again here.
  if (!hay_trabajos || equipo == 0) {
    AvisarHistoTrabajosVacio();
    return -1;
  }
  if (!ConfirmarBorradoHisto(QStringLiteral("Desea eliminar todos los registros asociados al Equipo seleccionado?")))
    return -1;
  const std::optional<TFiltroHistoTrabajos> f = elegir();
  if (!f) return -1;
  return BorrarTrabajosArchivadosEquipo(ctx, equipo, *f);
}

int EliminarTodosTrabajosArchivados(const calc::CalcContext& ctx, const TElegirFiltroHistoTrabajos& elegir,
                                    const TPasoBorrado& paso) {
  if (!PuedeBorrarHistoTrabajos(ctx)) return -1;
  {
    // This looks at the whole table, before the filter is known, so an accepted filter can still
    // match nothing and return 0.
    TConsulta q(ctx, TBase::Principal, {"Select Codigo Into Memory DbHistoEqui From HistoTrabajosEqui"});
    if (q.Abrir().IsEmpty()) {
      AvisarHistoTrabajosVacio();
      return -1;
    }
  }
  if (!ConfirmarBorradoHisto(QStringLiteral("Desea eliminar Trabajos de todos los Equipos?"))) return -1;
  const std::optional<TFiltroHistoTrabajos> f = elegir();
  if (!f) return -1;
  return BorrarTrabajosArchivadosTodos(ctx, *f, paso);
}

}  // namespace equipos
