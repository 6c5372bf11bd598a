/*
 * Removes a machine from the main database, either its live rows or its archive, with one keyed
 * Delete per table inside a single unit of work. Both deletions walk a fixed list of tables,
 * finish with the machine's own row and report each step to the optional callback before
 * Confirmar. A Delete or a callback that throws therefore skips the commit, and nothing is
 * removed. EliminarEquipoPreguntando puts a question before the live deletion and turns its
 * exceptions into a message.
 */
#include "app/equipment/borrar_equipo.h"

#include <stdexcept>

#include "app/calc/calc_datos.h"
#include "app/calc/historico.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "schema/schema.h"

namespace equipos {

namespace {

// "Delete from <tabla> Where <clave> = :Equi". A table or key the schema
// lacks is a programming fault: it raises (inside the transaction) rather
// than leave the machine's rows behind.
void BorrarFilasPorClave(const calc::CalcContext& ctx, const std::string& tabla, const std::string& clave,
                         int equipo) {
  // The names are joined into the SQL text, so they must come from the fixed lists in this code;
  // the machine's code travels as a parameter.
  const schema::TTableDef* def = schema::FindTable(schema::TDatabaseKind::Main, tabla);
  if (def == nullptr || def->FindField(clave) == nullptr) {
    throw std::logic_error("La tabla " + tabla + " no tiene el campo " + clave);
  }
  calc::TConsulta q(ctx, calc::TBase::Principal, {"Delete from " + tabla, "Where " + clave + " = :Equi"});
  q.Param("Equi").SetAsInteger(equipo);
  q.Ejecutar();
}

// HistoGrupAverReali is in TablasEquipo too, so when the live rows were deleted first this Delete
// simply matches nothing.
const std::vector<TTablaEquipo>& TablasArchivoSueltas() {
  // What calc::BorrarHistoricoEquipo leaves: the archived groups of the
  // breakdowns, the archived maintenance external work and fuels used.
  static const std::vector<TTablaEquipo> tablas = {
      {"HistoGrupAverReali", "COD_EQUIPO"},
      {"HistoRepExtManttoEqui", "COD_EQUIPO"},
      {"HistoCombusUsaEqui", "COD_EQUI"},
  };
  return tablas;
}

}  // namespace

// The key differs by table (COD_EQUIPO, COD_EQUI or EQUIPO), so each entry carries its own. A new
// table with rows per machine has to be added here, or its rows outlive the machine.
const std::vector<TTablaEquipo>& TablasEquipo() {
  static const std::vector<TTablaEquipo> tablas = {
      {"AveriasEqui", "COD_EQUIPO"},
      {"HorRepAverEqui", "COD_EQUIPO"},
      {"RepuAveriasEqui", "COD_EQUIPO"},
      {"RepExternaEqui", "COD_EQUIPO"},
      {"GrupoAveriaRealizada", "COD_EQUIPO"},
      {"HistoAverEqui", "COD_EQUIPO"},
      {"HistoHorAverEqui", "COD_EQUIPO"},
      {"HistoRepuAverEqui", "COD_EQUIPO"},
      {"HistoRepExtEqui", "COD_EQUIPO"},
      {"HistoGrupAverReali", "COD_EQUIPO"},
      {"ManttoEquipos", "COD_EQUIPO"},
      {"RepuManttoEqui", "COD_EQUIPO"},
      {"HorRepManttoEqui", "COD_EQUIPO"},
      {"RepExtManttoEqui", "COD_EQUIPO"},
      {"OtrasTarMttoEquiReali", "COD_EQUIPO"},
      {"QManttoEqui", "COD_EQUIPO"},
      {"QMttoPdteEqui", "COD_EQUIPO"},
      {"ProxManttoEqui", "COD_EQUIPO"},
      {"TareasMttoEquiRealizadas", "COD_EQUIPO"},
      {"CombusEqui", "COD_EQUIPO"},
      {"CombusUsaEqui", "COD_EQUI"},
      {"DatosControlesEqui", "COD_EQUIPO"},
      {"HistoControlesEqui", "COD_EQUIPO"},
      {"HistoNotasConEqui", "COD_EQUIPO"},
      {"NotasControlesEqui", "COD_EQUIPO"},
      {"CaducaControlesEqui", "COD_EQUIPO"},
      {"TrabajosEqui", "COD_EQUIPO"},
      {"IntervalosEqui", "COD_EQUI"},
      {"SalidaRep", "EQUIPO"},
      {"SaleCombus", "COD_EQUIPO"},
  };
  return tablas;
}

void BorrarEquipo(const calc::CalcContext& ctx, int equipo, const TPasoBorrado& paso) {
  const auto& tablas = TablasEquipo();
  // The extra step is the Equipos1 row: 30 tables give 31 steps.
  const int pasos = static_cast<int>(tablas.size()) + 1;
  calc::TUnidadTrabajo uow(ctx);
  int n = 0;
  for (const TTablaEquipo& t : tablas) {
    BorrarFilasPorClave(ctx, t.tabla, t.clave, equipo);
    // Runs with the transaction still open, so an exception from the callback abandons the
    // deletion.
    if (paso) paso(++n, pasos);
  }
  BorrarFilasPorClave(ctx, "Equipos1", "CODIGO", equipo);
  if (paso) paso(++n, pasos);
  uow.Confirmar();
}

void BorrarHistoricoEquipoArchivado(const calc::CalcContext& ctx, int equipo, const TPasoBorrado& paso) {
  const auto& sueltas = TablasArchivoSueltas();
  // Three loose tables give 5 steps: calc's history first, then the tables, then the HistoEquipos
  // row.
  const int pasos = static_cast<int>(sueltas.size()) + 2;
  calc::TUnidadTrabajo uow(ctx);
  int n = 0;
  calc::BorrarHistoricoEquipo(ctx, equipo);
  if (paso) paso(++n, pasos);
  for (const TTablaEquipo& t : sueltas) {
    BorrarFilasPorClave(ctx, t.tabla, t.clave, equipo);
    if (paso) paso(++n, pasos);
  }
  BorrarFilasPorClave(ctx, "HistoEquipos", "COD_EQUI", equipo);
  if (paso) paso(++n, pasos);
  uow.Confirmar();
}

// False covers both a "No" and a failure. The transaction belongs to BorrarEquipo, so it has
// already been unwound when the error message appears.
bool EliminarEquipoPreguntando(const calc::CalcContext& ctx, int equipo, const TPasoBorrado& paso) {
  if (!common::MostrarPregunta(QStringLiteral("Eliminar Registro"), QStringLiteral("¿Desea ELIMINAR el registro actual?"),
                               true, common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion))
    return false;
  try {
    BorrarEquipo(ctx, equipo, paso);
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), QStringLiteral("Error al ELIMINAR registro."));
    return false;
  }
  return true;
}

}  // namespace equipos
