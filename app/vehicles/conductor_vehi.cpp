/*
 * Lists, edits and deletes the driver lines of a vehicle and keeps its main driver in step with
 * them. The editor holds one chosen person, copied from Conductores, and remembers the driver the
 * line had before. Aceptar checks for a repeated driver, writes the line through the vehicle's
 * session and then updates the main driver in the open vehicle. Deletion journals and removes the
 * line, then reads the remaining lines again to settle the main driver. Main driver changes go
 * only to the shared TVehiculoAbierto; no vehicle row is written here.
 */
#include "app/vehicles/conductor_vehi.h"

#include <stdexcept>
#include <string>

#include "app/calc/calc_datos.h"
#include "common/mensajes.h"

namespace vehicles {
namespace {

using calc::TBase;
using calc::TConsulta;

// Serves two tables that share the name and phone columns: the person's code is COD_CONDUCTOR in
// ConductorVehi and CODIGO in Conductores. Read from Conductores, the line code also receives the
// person's code, so the caller must put the line's own back.
TFilaConductorVehi LeerFila(const engine::TDataSet& f, const char* codigo_persona) {
  return {calc::Entero(f.FieldByName("CODIGO")), calc::Entero(f.FieldByName(codigo_persona)),
          calc::Texto(f.FieldByName("CONDUCTOR")), calc::Texto(f.FieldByName("TELEFONO")),
          calc::Texto(f.FieldByName("MOVIL"))};
}

}  // namespace

// The order by Codigo is relied on: EliminarConductorVehi takes the first row as the new main
// driver.
std::vector<TFilaConductorVehi> FilasConductorVehi(const calc::CalcContext& ctx, int vehiculo) {
  TConsulta q(ctx, TBase::Principal,
              {"Select * Into Memory DbConductorVehi from ConductorVehi", "Where Matricula = :c", "Order By Codigo"});
  q.Param("c").SetAsInteger(vehiculo);
  engine::TEngineQuery& r = q.Abrir();
  std::vector<TFilaConductorVehi> filas;
  for (r.First(); !r.Eof(); r.Next()) filas.push_back(LeerFila(r, "COD_CONDUCTOR"));
  return filas;
}

TEdicionConductorVehi::TEdicionConductorVehi(const calc::CalcContext& ctx, calc::TEdicionDocumento& sesion,
                                             TVehiculoAbierto& vehiculo, warehouse::TModoEdicion modo, int linea)
    : ctx_(ctx), sesion_(sesion), vehiculo_(vehiculo), modo_(modo), linea_(linea) {
  if (modo_ == warehouse::TModoEdicion::Eliminar) throw std::invalid_argument("driver lines are deleted by the list");
  if (modo_ == warehouse::TModoEdicion::Anadir) {
    // The 0 also matters to Aceptar, whose duplicate search leaves out line linea_: in add mode it
    // leaves out none.
    linea_ = 0;
    return;
  }
  TConsulta q(ctx_, TBase::Principal, {"Select * Into Memory DbLinea from ConductorVehi", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(linea_);
  q.Abrir();
  if (q.q().IsEmpty()) throw std::runtime_error("ConductorVehi " + std::to_string(linea_) + " not found");
  persona_ = LeerFila(q.q(), "COD_CONDUCTOR");
  // The driver before editing: PuedeAceptar uses it to detect a change and Aceptar to tell whether
  // this was the main driver's line.
  original_ = persona_.cod_conductor;
}

QString TEdicionConductorVehi::Titulo() const {
  return modo_ == warehouse::TModoEdicion::Anadir ? QStringLiteral("Añadir Conductor")
                                                  : QStringLiteral("Editar Conductor");
}

void TEdicionConductorVehi::ElegirConductor(int codigo) {
  // Kept aside because the reset, and later LeerFila on Conductores, overwrite it.
  const int linea = persona_.codigo;
  persona_ = {};
  persona_.codigo = linea;
  if (codigo <= 0) return;
  TConsulta q(ctx_, TBase::Principal, {"Select * Into Memory DbPersona from Conductores", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  q.Abrir();
  // An unknown person leaves the choice empty, just as 0 does, and PuedeAceptar then says no.
  if (q.q().IsEmpty()) return;
  persona_ = LeerFila(q.q(), "CODIGO");
  persona_.codigo = linea;
}

bool TEdicionConductorVehi::PuedeAceptar() const {
  if (persona_.cod_conductor <= 0) return false;
  // Editing needs a different person; choosing the same one again does not pick up a changed phone
  // number.
  return modo_ == warehouse::TModoEdicion::Anadir || persona_.cod_conductor != original_;
}

bool TEdicionConductorVehi::Aceptar() {
  if (!PuedeAceptar()) return false;
  // The line being edited is excluded, so only another line of this vehicle with the same driver
  // counts as a repeat.
  TConsulta ya(ctx_, TBase::Principal,
               {"Select Codigo Into Memory BdTabla from ConductorVehi",
                "Where Matricula = :m and Cod_Conductor = :c and Codigo <> :l"});
  ya.Param("m").SetAsInteger(vehiculo_.codigo);
  ya.Param("c").SetAsInteger(persona_.cod_conductor);
  ya.Param("l").SetAsInteger(linea_);
  ya.Abrir();
  if (!ya.q().IsEmpty()) {
    common::MostrarMensaje("Atención", "El conductor ya existe", common::TipoMensaje::Atencion);
    return false;
  }
  EscribirLineaVehiculo(ctx_, sesion_, LineasConductorVehi(), modo_, linea_, [this](engine::TDataSet& t) {
    t.FieldByName("MATRICULA").SetAsInteger(vehiculo_.codigo);
    t.FieldByName("COD_CONDUCTOR").SetAsInteger(persona_.cod_conductor);
    t.FieldByName("CONDUCTOR").SetAsString(calc::Ansi(persona_.conductor));
    t.FieldByName("TELEFONO").SetAsString(calc::Ansi(persona_.telefono));
    t.FieldByName("MOVIL").SetAsString(calc::Ansi(persona_.movil));
  });
  // Must be worked out before original_ is replaced below. If the line changes from driver 12 to
  // 30 and the main driver is 12, it becomes 30; if the main driver is 45, it stays.
  const bool era_principal = modo_ == warehouse::TModoEdicion::Editar && original_ == vehiculo_.conductor;
  if (vehiculo_.conductor <= 0 || era_principal) {
    vehiculo_.conductor = persona_.cod_conductor;
    vehiculo_.s_conductor = persona_.conductor;
  }
  original_ = persona_.cod_conductor;
  return true;
}

bool EliminarConductorVehi(const calc::CalcContext& ctx, calc::TEdicionDocumento& sesion, TVehiculoAbierto& vehiculo,
                           int linea) {
  TConsulta q(ctx, TBase::Principal, {"Select * Into Memory DbLinea from ConductorVehi", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(linea);
  q.Abrir();
  if (q.q().IsEmpty()) return false;
  // Read while the row still exists; it is needed after the deletion to know whether the main
  // driver has gone.
  const int persona = calc::Entero(q.Campo("COD_CONDUCTOR"));
  if (!common::MostrarPregunta("Atención", "Desea eliminar el conductor seleccionado?", true,
                               common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    return false;
  }
  warehouse::GuardarEditor(warehouse::TModoEdicion::Eliminar, [&] {
    // Journalled before the deletion, while the line can still be read by its code.
    sesion.AnotarLinea(LineasConductorVehi(), linea, calc::TAccionLinea::Eliminar);
    TConsulta del(ctx, TBase::Principal, {"Delete from ConductorVehi", "Where Codigo = :c"});
    del.Param("c").SetAsInteger(linea);
    del.Ejecutar();
  });
  // Read again after the deletion, so the list no longer holds the deleted line.
  const std::vector<TFilaConductorVehi> quedan = FilasConductorVehi(ctx, vehiculo.codigo);
  if (quedan.empty()) {
    vehiculo.conductor = 0;
    vehiculo.s_conductor.clear();
  } else if (quedan.size() == 1 || persona == vehiculo.conductor || vehiculo.conductor <= 0) {
    // Reached when one line is left, when the main driver was deleted or when there was none. With
    // drivers 12, 30 and 45 and main driver 12, deleting 12 gives 30, while deleting 45 changes
    // nothing.
    vehiculo.conductor = quedan.front().cod_conductor;
    vehiculo.s_conductor = quedan.front().conductor;
  }
  return true;
}

}  // namespace vehicles
