/*
 * Fills the local list table with one row per breakdown and hands it to the breakdowns' report.
 * Machines and breakdowns are read by two queries sorted by machine code and merged in a single
 * pass, instead of one query per machine. The table must be staged before the report is laid out,
 * and ListadoAveriasEqui keeps that order and stops when no row was staged.
 */
#include "app/equipment/informe_averias_equi.h"

#include <set>
#include <vector>

#include "app/calc/calc_datos.h"
#include "common/mensajes.h"

namespace equipos {

namespace {

// Copies one field between differently named columns, since the list table does not share all its
// names with the sources.
void CopiarListado(engine::TEngineTable& destino, const char* campo, const engine::TDataSet& origen, const char* de) {
  destino.FieldByName(campo).Assign(origen.FieldByName(de));
}

}  // namespace

// Entry on the 10th with exit on the 10th gives 1, on the 13th gives 3, and on the 9th gives none.
// Without an exit the count runs to today with no minimum, so a breakdown that entered today gives
// 0.
std::optional<int> DiasTallerListado(const QDate& entrada, const QDate& salida, const QDate& hoy) {
  if (!entrada.isValid()) return std::nullopt;
  if (!salida.isValid()) return static_cast<int>(entrada.daysTo(hoy));
  const qint64 d = entrada.daysTo(salida);
  if (d < 0) return std::nullopt;
  return d == 0 ? 1 : static_cast<int>(d);
}

int PrepararListaAveriasEqui(const calc::CalcContext& ctx, const TCriteriosAveriasEqui& c,
                             kit::IProgreso* progreso) {
  kit::TFaseProgreso fase(progreso, kit::TTituloProgreso::Informe);
  calc::TTabla lista(ctx, calc::TBase::Local, "ListaAveriasEqui");
  // Emptied before the selection is made, so that an early return leaves no rows from a previous
  // run.
  lista->EmptyTable();
  // Read once, so all open breakdowns are counted to the same day.
  const QDate hoy = ctx.estado->Reloj.Hoy();
  int filas = 0;
  // The machines the criteria take, their rows and their breakdowns in one
  // query each: machines by code, each one's breakdowns by entry.
  const std::vector<int> elegidos = EquiposDeCriterios(ctx, c);
  if (elegidos.empty()) return 0;
  const std::set<int> equipos(elegidos.begin(), elegidos.end());
  // A single machine narrows both queries to its code. With several it stays 0, the queries read
  // all machines, and the set above picks out the chosen ones.
  const int uno = elegidos.size() == 1 ? elegidos.front() : 0;
  calc::TConsulta e(ctx, calc::TBase::Principal, {"Select * Into Memory BdEquiLista from Equipos1"});
  if (uno > 0) {
    e.Linea("Where Codigo = :e");
    e.Param("e").SetAsInteger(uno);
  }
  e.Linea("Order By Codigo");
  calc::TConsulta a(ctx, calc::TBase::Principal, {"Select * Into Memory BdAverEquiLista from AveriasEqui"});
  CondicionAveriasEqui(a, uno, c);
  // The machine code must come first here, matching the order of the machine query; the merge
  // below depends on it.
  a.Linea("Order By Cod_Equipo, FechaInicio, Codigo");
  a.Abrir();
  for (e.Abrir(); !e.q().Eof(); e.q().Next()) {
    const int equipo = calc::Entero(e.Campo("CODIGO"));
    // Breakdowns of a machine passed over here stay unread until the next chosen one. With 3 and 9
    // chosen out of 3, 5 and 9, those of 5 are skipped on reaching 9.
    if (equipos.count(equipo) == 0) continue;
    fase.Avanzar();
    while (!a.q().Eof() && calc::Entero(a.Campo("COD_EQUIPO")) < equipo) a.q().Next();
    for (; !a.q().Eof() && calc::Entero(a.Campo("COD_EQUIPO")) == equipo; a.q().Next()) {
      engine::TEngineTable& l = lista.t();
      l.Append();
      CopiarListado(l, "S_EMPRESA", e.q(), "S_EMPRESA");
      CopiarListado(l, "S_EQUIPO", e.q(), "S_TIPO_EQUI");
      CopiarListado(l, "MARCA_EQUI", e.q(), "S_MARCA_EQUI");
      CopiarListado(l, "MODELO_EQUI", e.q(), "S_MODELO_EQUI");
      CopiarListado(l, "MATRI_EQUI", e.q(), "MATRI_EQUI");
      // COD_EQUI takes the register's COD_EQUIPO, whereas EQUIPO takes the breakdown's COD_EQUIPO,
      // which holds the register's CODIGO. The two are different values.
      CopiarListado(l, "COD_EQUI", e.q(), "COD_EQUIPO");
      CopiarListado(l, "EQUIPO", a.q(), "COD_EQUIPO");
      CopiarListado(l, "COD_AVERIA", a.q(), "CODIGO");
      for (const char* campo : {"FECHAINICIO", "FECHAFIN", "ESTADO", "REPARACION", "AVERIA", "S_TALLER", "FACTURA",
                                "OBSERVACIONES", "SERVICIO", "S_SERVICIO"})
        CopiarListado(l, campo, a.q(), campo);
      const std::optional<int> dias =
          DiasTallerListado(calc::Fecha(a.Campo("FECHAINICIO")), calc::Fecha(a.Campo("FECHAFIN")), hoy);
      // Without a count the field is left unassigned, so it does not show as a stay of 0 days.
      if (dias) l.FieldByName("DIAS_TALLER").SetAsInteger(*dias);
      l.Post();
      ++filas;
    }
  }
  return filas;
}

std::optional<averias::TInformeAverias> ListadoAveriasEqui(const calc::CalcContext& ctx,
                                                           const TCriteriosAveriasEqui& c,
                                                           kit::IProgreso* progreso) {
  if (PrepararListaAveriasEqui(ctx, c, progreso) == 0) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No hay datos para imprimir"),
                           common::TipoMensaje::Atencion);
    return std::nullopt;
  }
  averias::TOpcionesInformeAveriasEqui o;
  o.Titulo = QStringLiteral("Listado de Averías de Equipos");
  // The group reaches the report here because the staging did not apply it: a breakdown with no
  // row of that group is still listed.
  o.Grupo = c.Grupo;
  return averias::InformeAveriasEqui(ctx, o);
}

}  // namespace equipos
