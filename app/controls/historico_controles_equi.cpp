/*
 * Builds the queries behind the history window of the machines' controls, restores the column
 * orders of its lists, and checks and carries out its deletions. The query builders return their
 * query without opening it, each with a default order for when no index is given. A deletion has
 * two separate stages: PuedeBorrarHistoControlesEqui only asks and answers, and the caller must
 * then start the deletion itself. Both public deletions end in the local Borrar, which turns the
 * run's counters and its outcome into one result.
 */
#include "app/controls/historico_controles_equi.h"

#include <vector>

#include "app/calc/calc_datos.h"
#include "app/controls/borrado_histo_controles.h"
#include "app/equipment/orden_histo_equipos.h"
#include "app/kit/historico_en_uso.h"
#include "common/mensajes.h"
#include "common/util_sistema.h"

namespace controles {

using calc::TBase;
using calc::TConsulta;

namespace {

}  // namespace

// Shares its section with the periods' grid; the different key, "IndiceEquipo" here and
// "IndiceControl" there, keeps the two choices apart.
kit::TOrdenColumnas OrdenMaquinasHistoControlesEqui() {
  return kit::TOrdenColumnas(kSeccionOrdenHistoControlesEqui, QStringLiteral("IndiceEquipo"),
                             equipos::kOrdenesHistoEquipos);
}

kit::TOrdenColumnas OrdenPeriodosHistoControlesEqui() {
  return kit::TOrdenColumnas(kSeccionOrdenHistoControlesEqui, QStringLiteral("IndiceControl"),
                             kOrdenesHistoControlesEqui);
}

std::unique_ptr<calc::TConsulta> ConsultaMaquinasHistoControlesEqui(const calc::CalcContext& ctx,
                                                                    const std::string& condicion,
                                                                    const QString& indice) {
  // Codigo comes second in the default order, so machines with the same plate keep a stable
  // sequence.
  const std::string orden =
      indice.isEmpty() ? std::string("Matri_Equi, Codigo") : kit::OrdenarPor(equipos::kOrdenesHistoEquipos, indice);
  // The condition is set between spaces, so it may come empty or without a leading blank.
  const std::string sql = "Select * Into Memory DbHistoEqui from HistoEquipos " + condicion + " Order By " + orden;
  return std::make_unique<calc::TConsulta>(ctx, calc::TBase::Principal, std::initializer_list<std::string_view>{sql});
}

kit::TOrdenColumnas OrdenNotasHistoControlesEqui() {
  return kit::TOrdenColumnas(QStringLiteral("HistoNotasControlesEqui"), QStringLiteral("Indice"),
                             kOrdenesHistoNotasConEqui);
}

std::unique_ptr<calc::TConsulta> ConsultaNotasHistoControlesEqui(const calc::CalcContext& ctx, int equipo,
                                                                 const QString& indice) {
  const std::string orden = indice.isEmpty() ? std::string("Nueva_Fecha, Codigo")
                                             : kit::OrdenarPor(kOrdenesHistoNotasConEqui, indice);
  // The list below holds views, so this joined text is kept in a local that outlives the building
  // of the query.
  const std::string ordenar = "Order By " + orden;
  auto q = std::make_unique<calc::TConsulta>(
      ctx, calc::TBase::Principal,
      std::initializer_list<std::string_view>{"Select * Into Memory DbHistoNotasEqui from HistoNotasConEqui",
                                              "Where Cod_Equipo = :e", ordenar});
  // The machine is bound here, so the caller gets a query that is ready to open.
  q->Param("e").SetAsInteger(equipo);
  return q;
}

std::unique_ptr<calc::TConsulta> ConsultaPeriodosHistoControlesEqui(const calc::CalcContext& ctx, int equipo,
                                                                    const TFiltroHistoControlesEqui& filtro,
                                                                    const QString& indice) {
  const std::string orden = indice.isEmpty() ? std::string("S_Control, Renovacion, Codigo")
                                             : kit::OrdenarPor(kOrdenesHistoControlesEqui, indice);
  // Nothing separates the table name from the filter's text, so a condition that is not empty must
  // bring its own leading space.
  const std::string sql = "Select * Into Memory DbHistoControl from HistoControlesEqui" +
                          CondicionFiltroHistoControlesEqui(equipo, filtro) + " Order By " + orden;
  return std::make_unique<calc::TConsulta>(ctx, calc::TBase::Principal, std::initializer_list<std::string_view>{sql});
}

// Zero or negative codes and invalid dates add nothing, and both dates are inclusive. Machine 5
// with type 3 and no dates gives " Where Cod_Equipo = 5 and Cod_Control = 3"; with no criterion
// the text is empty.
std::string CondicionHistoControlesEqui(int equipo, int tipo, const QDate& desde, const QDate& hasta) {
  std::string donde;
  const auto anadir = [&](const std::string& c) { donde += (donde.empty() ? " Where " : " and ") + c; };
  if (equipo > 0) anadir("Cod_Equipo = " + std::to_string(equipo));
  if (tipo > 0) anadir("Cod_Control = " + std::to_string(tipo));
  if (desde.isValid()) anadir("Renovacion >= '" + common::FechaSql(desde).toStdString() + "'");
  if (hasta.isValid()) anadir("Renovacion <= '" + common::FechaSql(hasta).toStdString() + "'");
  return donde;
}

// Stops at the first check that fails, so a user without the delete right gets neither the search
// for rows nor the question. Nothing is deleted here.
bool PuedeBorrarHistoControlesEqui(const calc::CalcContext& ctx, TAlcanceBorradoHistoEqui alcance, bool hay) {
  if (!ctx.estado->fEliminar()) {
    common::MostrarMensaje(QStringLiteral("Atención"), common::MensajeSinDerechos(ctx.estado->sUsuario),
                           common::TipoMensaje::Atencion);
    return false;
  }
  if (alcance == TAlcanceBorradoHistoEqui::Todos) {
    TConsulta q(ctx, TBase::Principal, {"Select Codigo Into Memory DbHistoEqui From HistoControlesEqui"});
    hay = !q.Abrir().IsEmpty();
  }
  if (!hay) {
    const bool todos = alcance == TAlcanceBorradoHistoEqui::Todos;
    common::MostrarMensaje(todos ? QStringLiteral("Error al eliminar Histórico de Controles.")
                                 : QStringLiteral("Error al eliminar Histórico."),
                           todos ? QStringLiteral("La base de datos de Histórico de Controles está vacía.")
                                 : QStringLiteral("La base de datos de Históricos está vacía."),
                           common::TipoMensaje::Error);
    return false;
  }
  const QString pregunta = alcance == TAlcanceBorradoHistoEqui::Uno
                               ? QStringLiteral("¿Desea eliminar el registro seleccionado?")
                           : alcance == TAlcanceBorradoHistoEqui::Equipo
                               ? QStringLiteral("Desea eliminar todos los registros asociados al Equipo seleccionado?")
                               : QStringLiteral("Desea eliminar Controles de todos los Equipos?");
  return common::MostrarPregunta(QStringLiteral("Atención"), pregunta, true, common::BotonesPregunta::SiNo,
                                 common::TipoMensaje::Confirmacion);
}

namespace {

// The periods `condicion` selects, as one run: the held ones counted and
// said at its end, any other failure shown (what was done stays done).
TBorradoHistoEqui Borrar(const calc::CalcContext& ctx, const std::string& condicion,
                         const std::function<void(std::string_view)>& tras_paso, kit::IProgreso* progreso) {
  // Lives outside the run and is filled by reference, so the counts reached before a failure can
  // still be read after it.
  TBorradoHistoControles cuenta;
  // Adapts the caller's optional callback, which takes a step name, to the plain one the deletion
  // expects. It captures by reference, which holds because the run ends before this function
  // returns.
  const std::function<void()> paso = [&tras_paso] {
    if (tras_paso) tras_paso("borrado");
  };
  TBorradoHistoEqui r;
  // EjecutarHistorico gives false when the run stopped on a failure. Three periods deleted and one
  // held before such a stop give borrados 3, fallidos 1 and error true.
  r.error = !kit::EjecutarHistorico(
      [&] { BorrarPeriodosHistoControles(ctx, TablasHistoControlesEquipos(), condicion, cuenta, paso, progreso); },
      QStringLiteral("Error al ELIMINAR registro."));
  r.borrados = cuenta.borrados;
  r.fallidos = cuenta.en_uso;
  return r;
}

}  // namespace

bool BorrarHistoControlEqui(const calc::CalcContext& ctx, int codigo,
                            const std::function<void(std::string_view)>& tras_paso) {
  // The code selects a single period, so any count other than 1 means it was not deleted; the
  // caller cannot tell from the result whether it was missing, held or failed.
  return Borrar(ctx, " Where Codigo = " + std::to_string(codigo), tras_paso, nullptr).borrados == 1;
}

// Turns the loose criteria into a filter, leaving its other fields at their defaults, and goes on
// through the overload below without a progress display.
TBorradoHistoEqui BorrarHistoControlesEqui(const calc::CalcContext& ctx, int equipo, int tipo, const QDate& desde,
                                           const QDate& hasta,
                                           const std::function<void(std::string_view)>& tras_paso) {
  TFiltroHistoControlesEqui filtro;
  filtro.Tipo = tipo;
  filtro.Desde = desde;
  filtro.Hasta = hasta;
  return BorrarHistoControlesEqui(ctx, equipo, filtro, tras_paso);
}

TBorradoHistoEqui BorrarHistoControlesEqui(const calc::CalcContext& ctx, int equipo,
                                           const TFiltroHistoControlesEqui& filtro,
                                           const std::function<void(std::string_view)>& tras_paso,
                                           kit::IProgreso* progreso) {
  // The condition comes from the same function the periods' list uses, so what is deleted follows
  // the filter the window shows.
  return Borrar(ctx, CondicionFiltroHistoControlesEqui(equipo, filtro), tras_paso, progreso);
}

}  // namespace controles
