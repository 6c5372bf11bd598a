/*
 * Reads, edits and deletes the fuel lines of a vehicle. The editor works on a copy of the line:
 * the setters change only that copy, PuedeAceptar compares it with its starting state, and Aceptar
 * runs Comprobar before anything is written. The fuel order links everything: it names the
 * numbered columns of the fuel records that a deletion searches, and the slot of the open
 * vehicle's preferred tanks that Aceptar fills. Deletion bypasses the editor and its session,
 * commits its own transaction on the main database and then clears the local journal copies.
 */
#include "app/vehicles/combus_vehi.h"

#include <set>
#include <stdexcept>
#include <string>

#include "app/calc/calc_datos.h"
#include "app/vehicles/dotacion.h"
#include "common/mensajes.h"

namespace vehicles {
namespace {

using calc::TBase;
using calc::TConsulta;

// Needs every column of CombusVehi, so its callers select *. A null flag reads as false.
TFilaCombusVehi LeerFila(const engine::TDataSet& f) {
  TFilaCombusVehi r;
  r.codigo = calc::Entero(f.FieldByName("CODIGO"));
  r.vehiculo = calc::Entero(f.FieldByName("MATRICULA"));
  r.matricula = calc::Texto(f.FieldByName("S_MATRICULA"));
  r.cod_unidad = calc::Texto(f.FieldByName("COD_UNIDAD"));
  r.orden = calc::Entero(f.FieldByName("ORDEN_COMBUS"));
  r.cod_combus = calc::Entero(f.FieldByName("COD_COMBUS"));
  r.combustible = calc::Texto(f.FieldByName("COMBUSTIBLE"));
  const engine::TField& propio = f.FieldByName("COMBUS_PROPIO");
  r.propio = !propio.IsNull() && propio.AsBoolean();
  const engine::TField& usa = f.FieldByName("COMBUS_REMOLQUE");
  r.usa = !usa.IsNull() && usa.AsBoolean();
  r.deposito = {calc::Entero(f.FieldByName("DEPO_PREF")), calc::Texto(f.FieldByName("S_DEPO_PREF"))};
  return r;
}

// The terms of the refuelling and route fuel records holding fuel C at
// position K (of vehicle V when V > 0).
std::string CondicionOrdenCombus(int vehiculo, int orden, int combus) {
  // Builds the whole Where clause, leading space included, so it can be appended directly to the
  // table name. Vehicle 7, order 2, fuel 5 gives " Where Matricula = 7 and Orden_Combus2 = 2 and
  // Combustible2 = 5".
  std::string c;
  const auto termino = [&c](const std::string& t) { AnadirTermino(c, t); };
  if (vehiculo > 0) termino("Matricula = " + std::to_string(vehiculo));
  if (orden >= 1 && orden <= 3) {
    const std::string k = std::to_string(orden);
    termino("Orden_Combus" + k + " = " + k);
    termino("Combustible" + k + " = " + std::to_string(combus));
  } else {
    // A line without a valid order names no position: no record matches.
    termino("Codigo < 0");
  }
  return c;
}

// Opens no transaction of its own; EliminarCombusVehi calls it inside one. The line of CombusVehi
// itself is left to the caller.
void BorrarCascadaVehiculo(const calc::CalcContext& ctx, int vehiculo, int orden, int combus) {
  TConsulta(ctx, TBase::Principal, {"Delete from CombusRuta" + CondicionOrdenCombus(vehiculo, orden, combus)})
      .Ejecutar();
  TConsulta(ctx, TBase::Principal, {"Delete from Combustible" + CondicionOrdenCombus(vehiculo, orden, combus)})
      .Ejecutar();
  // Issues are matched by vehicle and fuel alone, whatever the order, so they go even when the
  // line's order is outside 1 to 3 and the two deletions above match nothing.
  TConsulta sale(ctx, TBase::Principal,
                 {"Delete from SaleCombus ", "Where Matricula = :CodMatri", "and Combustible = :CodCombus"});
  sale.Param("CodMatri").SetAsInteger(vehiculo);
  sale.Param("CodCombus").SetAsInteger(combus);
  sale.Ejecutar();
}

}  // namespace

std::vector<TFilaCombusVehi> FilasCombusVehi(const calc::CalcContext& ctx, int vehiculo, const std::string& indice) {
  TConsulta q(ctx, TBase::Principal, {"Select * Into Memory DbCombusVehi from CombusVehi"});
  // Any code of 0 or less leaves out the condition and reads the lines of all vehicles.
  if (vehiculo > 0) {
    q.Linea("Where Matricula = :c");
    q.Param("c").SetAsInteger(vehiculo);
  }
  // Sorting by fuel name applies to one vehicle as well as to all. Without a known index, all
  // vehicles sort by plate and a single one by fuel order; Codigo settles ties so that the
  // sequence is stable.
  if (indice == "Orden_Combus") {
    q.Linea("Order By Combustible, Codigo");
  } else if (indice == "Orden_Matri" || vehiculo <= 0) {
    q.Linea("Order By S_Matricula, Orden_Combus, Codigo");
  } else {
    q.Linea("Order By Orden_Combus, Codigo");
  }
  engine::TEngineQuery& r = q.Abrir();
  std::vector<TFilaCombusVehi> filas;
  for (r.First(); !r.Eof(); r.Next()) filas.push_back(LeerFila(r));
  return filas;
}

int OrdenPropuesto(const calc::CalcContext& ctx, int vehiculo) {
  // A set, so repeated orders and values outside 1 to 3 do no harm. With lines at 1 and 3 the loop
  // below returns 2.
  std::set<int> ocupados;
  for (const TFilaCombusVehi& f : FilasCombusVehi(ctx, vehiculo)) ocupados.insert(f.orden);
  for (int orden = 1; orden <= 3; ++orden) {
    if (!ocupados.contains(orden)) return orden;
  }
  return 4;
}

std::array<bool, 3> CombusPropioVehiculo(const calc::CalcContext& ctx, int vehiculo) {
  std::array<bool, 3> propio{false, false, false};
  for (const TFilaCombusVehi& f : FilasCombusVehi(ctx, vehiculo)) {
    // Order K goes to element K - 1; the range test keeps a stray order from writing outside the
    // array. If two lines share an order, the one with the higher Codigo is read last and wins.
    if (f.orden >= 1 && f.orden <= 3) propio[static_cast<std::size_t>(f.orden - 1)] = f.propio;
  }
  return propio;
}

TEdicionCombusVehi::TEdicionCombusVehi(const calc::CalcContext& ctx, calc::TEdicionDocumento& sesion,
                                       TVehiculoAbierto& vehiculo, warehouse::TModoEdicion modo, int linea)
    : ctx_(ctx), sesion_(sesion), vehiculo_(vehiculo), modo_(modo), linea_(linea) {
  // Deletion needs its own confirmation and cascade, so this editor refuses the mode outright.
  if (modo_ == warehouse::TModoEdicion::Eliminar) throw std::invalid_argument("fuel lines are deleted by the list");
  if (modo_ == warehouse::TModoEdicion::Anadir) {
    // A line code passed in add mode is ignored.
    linea_ = 0;
    datos_.orden = OrdenPropuesto(ctx_, vehiculo_.codigo);
  } else {
    TConsulta q(ctx_, TBase::Principal, {"Select * Into Memory DbLinea from CombusVehi", "Where Codigo = :c"});
    q.Param("c").SetAsInteger(linea_);
    q.Abrir();
    if (q.q().IsEmpty()) throw std::runtime_error("CombusVehi " + std::to_string(linea_) + " not found");
    const TFilaCombusVehi f = LeerFila(q.q());
    // A preferred tank stored on a line that is not own fuel is dropped on loading, the same rule
    // FijarPropio keeps while editing.
    datos_ = {f.orden, f.cod_combus, f.combustible, f.propio, f.usa, f.propio ? f.deposito : TDepositoPreferente{}};
  }
  // Taken after the tank has been dropped, so that clean-up alone does not count as a change in
  // PuedeAceptar.
  original_ = datos_;
}

QString TEdicionCombusVehi::Titulo() const {
  return modo_ == warehouse::TModoEdicion::Anadir ? QStringLiteral("Añadir Combustible")
                                                  : QStringLiteral("Editar Combustible");
}

QString TEdicionCombusVehi::TextoTipoVehiculo() const {
  return vehiculo_.remolque ? QStringLiteral("REMOLQUE") : vehiculo_.s_tipovehi;
}

// The working values change only on success or when the fuel is cleared; each refusal returns
// false and leaves the previous choice in place. Only the duplicate shows a message.
bool TEdicionCombusVehi::ElegirCombustible(int codigo) {
  if (modo_ != warehouse::TModoEdicion::Anadir) return false;
  if (codigo <= 0) {
    datos_.cod_combus = 0;
    datos_.combustible.clear();
    return true;
  }
  TConsulta tipo(ctx_, TBase::Principal, {"Select * Into Memory DbTipo from Combustibles", "Where Codigo = :c"});
  tipo.Param("c").SetAsInteger(codigo);
  tipo.Abrir();
  if (tipo.q().IsEmpty()) return false;
  const QString nombre = calc::Texto(tipo.Campo("COMBUSTIBLE"));
  // Looks for the duplicate by fuel code in the stored lines, so the user learns of it on
  // choosing; Comprobar looks again on saving.
  TConsulta ya(ctx_, TBase::Principal,
               {"Select Codigo Into Memory DbTCombusVehi from CombusVehi", "Where Matricula = :m and Cod_Combus = :c"});
  ya.Param("m").SetAsInteger(vehiculo_.codigo);
  ya.Param("c").SetAsInteger(codigo);
  ya.Abrir();
  if (!ya.q().IsEmpty()) {
    common::MostrarMensaje("Atención", "El combustible " + nombre + " ya está asignado a este vehículo",
                           common::TipoMensaje::Atencion);
    return false;
  }
  datos_.cod_combus = codigo;
  datos_.combustible = nombre;
  return true;
}

void TEdicionCombusVehi::FijarPropio(bool propio) {
  datos_.propio = propio;
  // A preferred tank only exists for own fuel, so the two are cleared together.
  if (!propio) datos_.deposito = {};
}

void TEdicionCombusVehi::ElegirDeposito(int codigo) {
  // Without own fuel the tank is cleared whatever the code, so FijarPropio(true) has to come
  // before this call.
  if (!datos_.propio || codigo <= 0) {
    datos_.deposito = {};
    return;
  }
  TConsulta q(ctx_, TBase::Principal, {"Select * Into Memory DbDepo from DepoCombus", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  q.Abrir();
  // A code missing from DepoCombus leaves no tank rather than a code without a name.
  datos_.deposito = q.q().IsEmpty() ? TDepositoPreferente{} : TDepositoPreferente{codigo, calc::Texto(q.Campo("DEPOSITO"))};
}

// Reads only the working values, with no query. It lets order 4 through, for example when
// OrdenPropuesto found no free one; Comprobar is what refuses it.
bool TEdicionCombusVehi::PuedeAceptar() const {
  if (modo_ == warehouse::TModoEdicion::Editar) return !(datos_ == original_);
  // A trailer marked as not using fuel may be added with no fuel chosen; any other new line needs
  // one.
  const bool sin_combustible = vehiculo_.remolque && !datos_.usa;
  return datos_.orden != 0 && (datos_.cod_combus > 0 || sin_combustible);
}

QString TEdicionCombusVehi::Comprobar() const {
  if (datos_.orden < 1 || datos_.orden > 3) return QStringLiteral("Los valores permitidos son 1, 2 y 3");
  // The checks against other lines are for additions only: in edit mode the line would find itself
  // among the stored ones and be refused.
  if (modo_ != warehouse::TModoEdicion::Anadir) return {};
  for (const TFilaCombusVehi& f : FilasCombusVehi(ctx_, vehiculo_.codigo)) {
    // Compares the fuel by its text, while ElegirCombustible compares by code. The test on the
    // code keeps a line without fuel from matching another one whose name is also blank; its order
    // must still be free.
    const bool mismo_combustible = datos_.cod_combus > 0 && f.combustible == datos_.combustible;
    if (f.orden == datos_.orden || mismo_combustible) return QStringLiteral("Este valor ya existe");
  }
  return {};
}

bool TEdicionCombusVehi::Aceptar() {
  // Must stay first: besides refusing the line, it guarantees an order of 1 to 3 for the array
  // index further down.
  if (const QString refusal = Comprobar(); !refusal.isEmpty()) {
    common::MostrarMensaje("Error", refusal, common::TipoMensaje::Error);
    return false;
  }
  EscribirLineaVehiculo(ctx_, sesion_, LineasCombusVehi(), modo_, linea_, [this](engine::TDataSet& t) {
    t.FieldByName("MATRICULA").SetAsInteger(vehiculo_.codigo);
    t.FieldByName("S_MATRICULA").SetAsString(calc::Ansi(vehiculo_.matricula));
    t.FieldByName("COD_UNIDAD").SetAsString(calc::Ansi(vehiculo_.cod_unidad));
    t.FieldByName("ORDEN_COMBUS").SetAsInteger(datos_.orden);
    t.FieldByName("COD_COMBUS").SetAsInteger(datos_.cod_combus);
    t.FieldByName("COMBUSTIBLE").SetAsString(calc::Ansi(datos_.combustible));
    t.FieldByName("COMBUS_PROPIO").SetAsBoolean(datos_.propio);
    // The working flag starts as true for a new line, so it is combined with the trailer flag to
    // store false for ordinary vehicles.
    t.FieldByName("COMBUS_REMOLQUE").SetAsBoolean(vehiculo_.remolque && datos_.usa);
    // No tank is stored as null in DEPO_PREF, not as 0; LeerFila and the name column below go with
    // it.
    if (datos_.deposito.codigo > 0) {
      t.FieldByName("DEPO_PREF").SetAsInteger(datos_.deposito.codigo);
    } else {
      t.FieldByName("DEPO_PREF").Clear();
    }
    t.FieldByName("S_DEPO_PREF").SetAsString(calc::Ansi(datos_.deposito.nombre));
  });
  // Done after the write, so a failure that throws leaves the open vehicle's tanks as they were.
  // Order 2 fills element 1, and an empty tank clears that slot.
  vehiculo_.depo_pref[static_cast<std::size_t>(datos_.orden - 1)] = datos_.deposito;
  // The saved values become the new reference, so in edit mode PuedeAceptar is false until
  // something changes again.
  original_ = datos_;
  return true;
}

bool EliminarCombusVehi(const calc::CalcContext& ctx, int linea, TAlcanceBorradoCombus alcance) {
  TConsulta q(ctx, TBase::Principal, {"Select * Into Memory DbLinea from CombusVehi", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(linea);
  q.Abrir();
  // Another user may have removed the line since the list was read; nothing is asked or deleted
  // then.
  if (q.q().IsEmpty()) return false;
  const TFilaCombusVehi f = LeerFila(q.q());
  const bool todos = alcance == TAlcanceBorradoCombus::TodosLosVehiculos;
  const QString asignado = todos ? QStringLiteral(", asignado a todos los vehículos ")
                                 : ", asignado al vehículo " + f.matricula + ", ";
  if (!common::MostrarPregunta("Atención",
                               "Al eliminar el combustible " + f.combustible + asignado +
                                   "se eliminarán los registros de la tabla de Combustible, "
                                   "de la tabla de Salidas de Combustible, etc.\r¿Desea continuar?",
                               true, common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    return false;
  }
  // Opened only after the answer, so no transaction is held while the question is on screen.
  // Everything up to Confirmar succeeds or fails together.
  calc::TUnidadTrabajo uow(ctx);
  if (!todos) {
    BorrarCascadaVehiculo(ctx, f.vehiculo, f.orden, f.cod_combus);
    TConsulta del(ctx, TBase::Principal, {"Delete from CombusVehi", "Where Codigo = :c"});
    del.Param("c").SetAsInteger(linea);
    del.Ejecutar();
  } else {
    // Every vehicle holding the fuel, at the order it gives it.
    TConsulta lineas(ctx, TBase::Principal,
                     {"Select Matricula, Orden_Combus Into Memory DbLineas from CombusVehi", "Where Cod_Combus = :c"});
    lineas.Param("c").SetAsInteger(f.cod_combus);
    engine::TEngineQuery& r = lineas.Abrir();
    // Pairs of vehicle and order already handled. A vehicle holding the fuel at two orders gets
    // one cascade for each, but a repeated pair is not run twice.
    std::set<std::pair<int, int>> vistos;
    for (r.First(); !r.Eof(); r.Next()) {
      const int v = calc::Entero(r.FieldByName("MATRICULA"));
      const int k = calc::Entero(r.FieldByName("ORDEN_COMBUS"));
      // The test on v matters: CondicionOrdenCombus leaves out the vehicle term for a code of 0 or
      // less, and the deletion would then reach the records of every vehicle.
      if (v > 0 && vistos.insert({v, k}).second) BorrarCascadaVehiculo(ctx, v, k, f.cod_combus);
    }
    // Also takes the issues of vehicles that no longer have a line for this fuel, which the loop
    // above did not visit.
    TConsulta sale(ctx, TBase::Principal, {"Delete from SaleCombus ", "Where Combustible = :CodCombus"});
    sale.Param("CodCombus").SetAsInteger(f.cod_combus);
    sale.Ejecutar();
    // Comes after the loop because these lines are what supplies each vehicle's order.
    TConsulta del(ctx, TBase::Principal, {"Delete from CombusVehi", "Where Cod_Combus = :CodCombus"});
    del.Param("CodCombus").SetAsInteger(f.cod_combus);
    del.Ejecutar();
  }
  // The journal is in the local database, so it is cleared only once the main deletion is
  // committed; a failure before this point leaves the journal copies intact.
  uow.Confirmar();
  // The deletion is final: the vehicle editor's Cancel must not bring the
  // lines back from their journal copies.
  TConsulta diario(ctx, TBase::Local, {"Delete from AuxCombusVehi", "Where Cod_Combus = :c"});
  // With one vehicle in scope, the journal copies of the same fuel on other vehicles must survive.
  if (!todos) diario.Linea("and Matricula = :v").Param("v").SetAsInteger(f.vehiculo);
  diario.Param("c").SetAsInteger(f.cod_combus);
  diario.Ejecutar();
  return true;
}

}  // namespace vehicles
