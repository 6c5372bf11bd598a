/*
 * Turns filter values into the descriptive texts shown by the equipment windows. Each function
 * copies its criteria into a description structure, and app::lists builds the text, resolving
 * names through the session and database of ctx. The state is passed apart from the filter because
 * callers differ on when its caption applies.
 */
#include "app/equipment/pista_histo_equipos.h"

namespace equipos {

app::lists::TCriteriosDescripcionEqui CriteriosDescripcionEquipos(const app::shell::TFiltroEquipos& f,
                                                                  const QString& estado) {
  app::lists::TCriteriosDescripcionEqui c;
  c.Empresa = f.Empresa;
  c.Tipo = f.Tipo;
  c.Marca = f.Marca;
  c.Modelo = f.Modelo;
  c.Localizacion = f.Localizacion;
  c.Estado = estado;
  c.Desde = f.FechaDel;
  c.Hasta = f.FechaAl;
  return c;
}

app::lists::TCriteriosDescripcionEqui CriteriosDescripcionHistoEquipos(const app::shell::TFiltroEquipos& f) {
  // States count from 0, so 0 is a chosen state and only a negative value means none. An old
  // caption left in SEstado is then not shown.
  return CriteriosDescripcionEquipos(f, f.Estado >= 0 ? f.SEstado : QString());
}

QString PistaFiltroHistoEquipos(const calc::CalcContext& ctx, const app::shell::TFiltroEquipos& f) {
  return app::lists::TextoFiltroAplicadoEqui(app::lists::DescripcionFiltroEquipos(CriteriosDescripcionHistoEquipos(f)),
                                             app::lists::NombresEnBase({ctx.sesion, ctx.base}));
}

QString TextoFiltroHistoEqui(const calc::CalcContext& ctx, int empresa, int taller, int grupo,
                             const QDate& desde, const QDate& hasta, bool activo) {
  app::lists::TCriteriosDescripcionHistoEqui d;
  // Assigned by field name because company, workshop and group are all plain integers and easy to
  // swap.
  d.Empresa = empresa;
  d.Taller = taller;
  d.Grupo = grupo;
  d.Desde = desde;
  d.Hasta = hasta;
  return app::lists::TextoEstadoFiltroHistoEqui(app::lists::DescripcionFiltroHistoEqui(d),
                                                app::lists::NombresEnBase({ctx.sesion, ctx.base}), true,
                                                activo);
}

}  // namespace equipos
