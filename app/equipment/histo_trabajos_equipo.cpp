#include "app/equipment/histo_trabajos_equipo.h"

#include "app/calc/calc_datos.h"
#include "app/equipment/borrar_equipo.h"
#include "app/equipment/filtro_equipos.h"
#include "common/excepciones.h"
#include "common/mensajes.h"

namespace equipos {

using calc::TBase;
using calc::TConsulta;

namespace {

bool ConDerechoBorrar(const calc::CalcContext& ctx) {
  if (ctx.estado->fEliminar()) return true;
  common::MostrarMensaje(QStringLiteral("Atención"), common::MensajeSinDerechos(ctx.estado->sUsuario),
                         common::TipoMensaje::Atencion);
  return false;
}

}  // namespace

std::vector<TEquipoArchivado> EquiposArchivados(const calc::CalcContext& ctx, const app::shell::TFiltroEquipos& f) {
  const QString filtro = TextoFiltroEquipos(f);
  TConsulta q(ctx, TBase::Principal,
              {"Select Cod_Equi, Matri_Equi, Cod_Equipo, S_Tipo_Equi Into Memory DbHistoEquipos from HistoEquipos"});
  if (!filtro.isEmpty()) q.Linea("Where " + calc::Ansi(filtro));
  q.Linea("Order By Matri_Equi, Cod_Equi");
  std::vector<TEquipoArchivado> v;
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next())
    v.push_back({calc::Entero(r.Fields(0)), calc::Texto(r.Fields(1)), calc::Texto(r.Fields(2)), calc::Texto(r.Fields(3))});
  return v;
}

std::vector<TFilaTrabajo> TrabajosArchivados(const calc::CalcContext& ctx, int equipo) {
  TConsulta q(ctx, TBase::Principal,
              {"Select Codigo, Fecha_Ini, Horas_Anterior, Horas_Actual, Trabajo, Notas",
               "Into Memory DbHistoTrabajosEqui from HistoTrabajosEqui", "Where Cod_Equipo = :Equi",
               "Order By Fecha_Ini, Codigo"});
  q.Param("Equi").SetAsInteger(equipo);
  std::vector<TFilaTrabajo> v;
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
    TFilaTrabajo t;
    t.Codigo = calc::Entero(r.Fields(0));
    t.Fecha = calc::Fecha(r.Fields(1));
    t.Anterior = calc::Numero(r.Fields(2));
    t.Actual = calc::Numero(r.Fields(3));
    t.Trabajadas = t.Actual > 0 ? t.Actual - t.Anterior : 0;
    t.Trabajo = calc::Texto(r.Fields(4));
    t.Notas = calc::Texto(r.Fields(5));
    v.push_back(std::move(t));
  }
  return v;
}

bool EliminarTrabajoArchivado(const calc::CalcContext& ctx, int trabajo) {
  if (!ConDerechoBorrar(ctx)) return false;
  if (trabajo == 0) {
    common::MostrarMensaje(QStringLiteral("Error al eliminar Histórico de Trabajos."),
                           QStringLiteral("La base de datos de Histórico de Trabajos está vacía."),
                           common::TipoMensaje::Error);
    return false;
  }
  if (!common::MostrarPregunta(QStringLiteral("Eliminar Registro"), QStringLiteral("¿Desea eliminar el registro seleccionado?"),
                               true, common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion))
    return false;
  TConsulta q(ctx, TBase::Principal, {"Delete from HistoTrabajosEqui", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(trabajo);
  q.Ejecutar();
  return true;
}

bool EliminarEquipoArchivado(const calc::CalcContext& ctx, int equipo) {
  if (!ConDerechoBorrar(ctx) || equipo == 0) return false;
  if (!common::MostrarPregunta(QStringLiteral("Eliminar Registro"), QStringLiteral("¿Desea ELIMINAR el registro seleccionado?"),
                               true, common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion))
    return false;
  try {
    BorrarHistoricoEquipoArchivado(ctx, equipo);
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), QStringLiteral("Error al ELIMINAR registro."));
    return false;
  }
  return true;
}

}  // namespace equipos
