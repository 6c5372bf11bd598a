/*
 * Lists the machines with pending maintenance and their tasks, and serves the two actions on a
 * list row. Two keys are in play: a row's own code in QManttoEqui, passed as fila, and the
 * machine's code, which links the row to its tasks in QMttoPdteEqui and to Equipos1. The actions
 * therefore start from fila and look the machine up before touching anything else. The user's
 * rights are checked before the row in both prompting functions.
 */
#include "app/equipment/pendientes_equipo.h"

#include <set>

#include "app/calc/calc_datos.h"
#include "app/equipment/filtro_equipos.h"
#include "common/mensajes.h"

namespace equipos {

using calc::TBase;
using calc::TConsulta;

bool HayPendientesEqui(const calc::CalcContext& ctx) {
  TConsulta q(ctx, TBase::Principal, {"Select Codigo Into Memory DbHayPendientes from QManttoEqui"});
  return !q.Abrir().IsEmpty();
}

std::vector<TEquipoPendiente> EquiposPendientes(const calc::CalcContext& ctx, const app::shell::TFiltroEquipos& f) {
  // The filter runs against Equipos1 and its matches are kept as a set, which then sieves the
  // pending rows. A pending row whose machine is no longer in Equipos1 drops out too, even with no
  // filter.
  std::set<int> admitidos;
  {
    const QString texto = TextoFiltroEquipos(f);
    TConsulta q(ctx, TBase::Principal,
                {"Select Codigo Into Memory DbEquipos from Equipos1" +
                 (texto.isEmpty() ? std::string() : " Where " + calc::Ansi(texto))});
    for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) admitidos.insert(calc::Entero(r.Fields(0)));
  }
  std::vector<TEquipoPendiente> v;
  TConsulta q(ctx, TBase::Principal,
              {"Select Codigo, Cod_Equipo, Matri_Equi, S_Equipo, S_Marca_Equi, S_Modelo_Equi, Cod_Equi",
               "Into Memory DbPendientes from QManttoEqui"});
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
    const int equipo = calc::Entero(r.Fields(1));
    if (!admitidos.count(equipo)) continue;
    v.push_back({calc::Entero(r.Fields(0)), equipo, calc::Texto(r.Fields(2)), calc::Texto(r.Fields(3)),
                 calc::Texto(r.Fields(4)), calc::Texto(r.Fields(5)), calc::Texto(r.Fields(6))});
  }
  return v;
}

std::vector<TTareaPendiente> TareasPendientes(const calc::CalcContext& ctx, int equipo) {
  std::vector<TTareaPendiente> v;
  TConsulta q(ctx, TBase::Principal,
              {"Select S_Tarea, Estado Into Memory DbTareas from QMttoPdteEqui", "Where Cod_Equipo = :Equi"});
  q.Param("Equi").SetAsInteger(equipo);
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
    v.push_back({calc::Texto(r.Fields(0)), calc::Texto(r.Fields(1))});
  }
  return v;
}

// Both deletes share one unit of work, confirmed only at the end, so the row and its tasks go
// together.
void EliminarPendiente(const calc::CalcContext& ctx, int fila) {
  calc::TUnidadTrabajo uow(ctx);
  TConsulta q(ctx, TBase::Principal, {"Select Cod_Equipo From QManttoEqui", "Where Codigo = :Fila"});
  q.Param("Fila").SetAsInteger(fila);
  engine::TEngineQuery& r = q.Abrir();
  // The row may already be gone; nothing has been changed yet, so leaving without confirming loses
  // nothing.
  if (r.IsEmpty()) return;
  // The machine has to be read before its row is deleted, since the tasks carry no row code. For
  // row 12 of machine 5, the tasks of machine 5 go first and then row 12.
  const int equipo = calc::Entero(r.Fields(0));
  TConsulta tareas(ctx, TBase::Principal, {"Delete from QMttoPdteEqui", "Where Cod_Equipo = :Equi"});
  tareas.Param("Equi").SetAsInteger(equipo);
  tareas.Ejecutar();
  TConsulta maquina(ctx, TBase::Principal, {"Delete from QManttoEqui", "Where Codigo = :Fila"});
  maquina.Param("Fila").SetAsInteger(fila);
  maquina.Ejecutar();
  uow.Confirmar();
}

bool EliminarPendientePreguntando(const calc::CalcContext& ctx, int fila) {
  if (!ctx.estado->fEliminar()) {
    common::MostrarMensaje(QStringLiteral("Atención"), common::MensajeSinDerechos(ctx.estado->sUsuario),
                           common::TipoMensaje::Atencion);
    return false;
  }
  // A fila of 0 stands for no row chosen, reported here as an empty list.
  if (fila == 0) {
    common::MostrarMensaje(QStringLiteral("Error al eliminar Mantenimiento pendiente."),
                           QStringLiteral("La base de datos de Mantenimiento pendiente está vacía."),
                           common::TipoMensaje::Error);
    return false;
  }
  if (!common::MostrarPregunta(QStringLiteral("Atención"), QStringLiteral("Desea borrar el registro seleccionado?"), true,
                               common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion))
    return false;
  EliminarPendiente(ctx, fila);
  return true;
}

int EquipoParaActualizar(const calc::CalcContext& ctx, int fila) {
  if (!ctx.estado->fCrear()) {
    common::MostrarMensaje(QStringLiteral("Atención"), common::MensajeSinDerechos(ctx.estado->sUsuario),
                           common::TipoMensaje::Atencion);
    return 0;
  }
  // No row chosen is refused without a message, unlike a machine that cannot be found.
  if (fila == 0) return 0;
  int equipo = 0;
  {
    TConsulta q(ctx, TBase::Principal, {"Select Cod_Equipo From QManttoEqui", "Where Codigo = :Fila"});
    q.Param("Fila").SetAsInteger(fila);
    // If the pending row has vanished equipo stays 0, and the test below reports it just like a
    // machine missing from Equipos1.
    if (engine::TEngineQuery& r = q.Abrir(); !r.IsEmpty()) equipo = calc::Entero(r.Fields(0));
  }
  TConsulta e(ctx, TBase::Principal, {"Select Codigo From Equipos1", "Where Codigo = :Equi"});
  e.Param("Equi").SetAsInteger(equipo);
  engine::TEngineQuery& r = e.Abrir();
  if (equipo == 0 || r.IsEmpty()) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No encuentro el Equipo seleccionado"),
                           common::TipoMensaje::Atencion);
    return 0;
  }
  return calc::Entero(r.Fields(0));
}

}  // namespace equipos
