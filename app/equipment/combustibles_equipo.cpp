/*
 * Edits the fuels a machine uses, up to three lines in CombusUsaEqui, each with an order from 1 to
 * 3. Changes go straight to the main table and are noted in edicion_, through which Aceptar or
 * Cancelar settles them. Refuellings in CombusEqui are not touched while lines are edited:
 * Eliminar just remembers the orders it removed, and the AntesDelStock hook later clears what
 * belonged to them. The same hook refreshes the machine data copied into the lines.
 */
#include "app/equipment/combustibles_equipo.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "app/calc/calc_datos.h"
#include "common/mensajes.h"
#include "engine/sql/datasets/engine_table.h"

namespace equipos {

namespace {

using calc::TBase;
using calc::TConsulta;

bool CampoDeLinea(const std::string& campo, int linea) {
  const std::string n = std::to_string(linea);
  return campo.size() > n.size() && campo.compare(campo.size() - n.size(), n.size(), n) == 0;
}

}  // namespace

// The line table must stay first in lineas, since the editor notes its changes through
// lineas.front().
const calc::TTipoDocumento& TipoDocumentoEquipos() {
  static const calc::TTipoDocumento tipo = {
      .nombre = "Equipos",
      .clave = "COD_EQUI",
      .lineas = {{"CombusUsaEqui", "AuxCombusUsaEqui", false, false}},
      .campo_articulo = "",
      .clave_salida = "",
      .clave_salida_linea = "",
      .destino = calc::TDestinoSalida::Equipo,
      .campos_salida = {},
  };
  return tipo;
}

TCombustiblesEquipo::TCombustiblesEquipo(const calc::CalcContext& ctx, int equipo, bool nuevo)
    : ctx_(ctx), equipo_(equipo), edicion_(ctx, TipoDocumentoEquipos(), equipo, nuevo) {
  // Empties the whole local table, with no condition on the machine, so rows left from editing
  // another one go too.
  TConsulta vaciar(ctx_, TBase::Local, {"Delete from AuxCombusUsaEqui"});
  vaciar.Ejecutar();
  // The lambda keeps this object's address, so the object must stay where it is while edicion_ can
  // call it. TrasLimpiar is optional and runs last, once the refuellings and lines are up to date.
  edicion_.AntesDelStock = [this] {
    LimpiarRepostajes();
    CopiarDatosEquipo();
    if (TrasLimpiar) TrasLimpiar();
  };
}

// The lowest free order: with 1 and 3 in use it gives 2, and with all three in use 0. It reads the
// table itself, so lines added or removed in this editor already count.
int TCombustiblesEquipo::OrdenPropuesto() const {
  std::set<int> usados;
  TConsulta q(ctx_, TBase::Principal, {"Select Orden_Combus From CombusUsaEqui", "Where Cod_Equi = :Equi"});
  q.Param("Equi").SetAsInteger(equipo_);
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) usados.insert(calc::Entero(r.Fields(0)));
  for (int orden = 1; orden <= 3; ++orden) {
    if (!usados.count(orden)) return orden;
  }
  return 0;
}

// Returns the new line's code, or 0 after a message when the three orders are taken. An unknown
// fuel raises before a row is appended.
int TCombustiblesEquipo::Anadir(int combustible, bool propio) {
  const int orden = OrdenPropuesto();
  if (orden == 0) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("Los valores permitidos son 1, 2 y 3"),
                           common::TipoMensaje::Atencion);
    return 0;
  }
  TConsulta nombre(ctx_, TBase::Principal, {"Select Combustible From Combustibles", "Where Codigo = :Codigo"});
  nombre.Param("Codigo").SetAsInteger(combustible);
  engine::TEngineQuery& n = nombre.Abrir();
  if (n.IsEmpty()) throw std::invalid_argument("El combustible no existe");
  const std::string texto = n.Fields(0).AsString();
  TConsulta equipo(ctx_, TBase::Principal,
                   {"Select S_Tipo_Equi, Matri_Equi, Cod_Equipo From Equipos1", "Where Codigo = :Equi"});
  equipo.Param("Equi").SetAsInteger(equipo_);
  engine::TEngineQuery& e = equipo.Abrir();

  calc::TTabla t(ctx_, TBase::Principal, "CombusUsaEqui");
  t->Append();
  t.Campo("COD_EQUI").SetAsInteger(equipo_);
  t.Campo("COD_COMBUS").SetAsInteger(combustible);
  t.Campo("COMBUSTIBLE").SetAsString(texto);
  t.Campo("ORDEN_COMBUS").SetAsInteger(orden);
  t.Campo("COMBUS_PROPIO").SetAsBoolean(propio);
  t.Campo("S_COMBUS_PROPIO").SetAsString(propio ? "SI" : "NO");
  // Without an Equipos1 row the copied machine data stays unset here; CopiarDatosEquipo writes it
  // later if the row exists by then.
  if (!e.IsEmpty()) {
    t.Campo("S_EQUIPO").SetAsString(e.Fields(0).AsString());
    t.Campo("S_MATRI_EQUI").SetAsString(e.Fields(1).AsString());
    t.Campo("S_COD_EQUI").SetAsString(e.Fields(2).AsString());
  }
  t.Campo("ACCION").SetAsString("A");
  t.Campo("fPrueba").SetAsBoolean(calc::ValorDatosPrueba());
  t->Post();
  // An added line can be noted only after Post, when its code can be read; changes and deletions
  // are noted beforehand, while the row still holds its old contents.
  const int linea = calc::Entero(t.Campo("CODIGO"));
  edicion_.AnotarLinea(TipoDocumentoEquipos().lineas.front(), linea, calc::TAccionLinea::Anadir);
  return linea;
}

// ORDEN_COMBUS is left alone, so refuellings stay tied to the line even when its fuel changes.
// False means the line no longer exists.
bool TCombustiblesEquipo::Modificar(int linea, int combustible, bool propio) {
  TConsulta nombre(ctx_, TBase::Principal, {"Select Combustible From Combustibles", "Where Codigo = :Codigo"});
  nombre.Param("Codigo").SetAsInteger(combustible);
  engine::TEngineQuery& n = nombre.Abrir();
  if (n.IsEmpty()) throw std::invalid_argument("El combustible no existe");
  const std::string texto = n.Fields(0).AsString();
  calc::TTabla t(ctx_, TBase::Principal, "CombusUsaEqui");
  t->SetFiltered(false);
  if (!t->Locate("CODIGO", engine::TValue(linea))) return false;
  // A line added in this editor stays "A": Cancel removes it whatever it holds.
  const bool anadida = t.Campo("ACCION").AsString() == "A";
  if (!anadida) edicion_.AnotarLinea(TipoDocumentoEquipos().lineas.front(), linea, calc::TAccionLinea::Modificar);
  t->Edit();
  t.Campo("COD_COMBUS").SetAsInteger(combustible);
  t.Campo("COMBUSTIBLE").SetAsString(texto);
  t.Campo("COMBUS_PROPIO").SetAsBoolean(propio);
  t.Campo("S_COMBUS_PROPIO").SetAsString(propio ? "SI" : "NO");
  if (!anadida) t.Campo("ACCION").SetAsString("M");
  t->Post();
  return true;
}

// The order is read first because it goes with the row. The refuellings remain until
// LimpiarRepostajes, as the order may be taken again before then.
void TCombustiblesEquipo::Eliminar(int linea) {
  TConsulta q(ctx_, TBase::Principal, {"Select Orden_Combus From CombusUsaEqui", "Where Codigo = :Linea"});
  q.Param("Linea").SetAsInteger(linea);
  engine::TEngineQuery& r = q.Abrir();
  if (r.IsEmpty()) return;
  const int orden = calc::Entero(r.Fields(0));
  edicion_.AnotarLinea(TipoDocumentoEquipos().lineas.front(), linea, calc::TAccionLinea::Eliminar);
  TConsulta borrar(ctx_, TBase::Principal, {"Delete from CombusUsaEqui", "Where Codigo = :Linea"});
  borrar.Param("Linea").SetAsInteger(linea);
  borrar.Ejecutar();
  if (orden > 0) ordenes_quitados_.insert(orden);
}

// A machine without fuels gets a message, while a missing selection (0 or less) just returns
// false.
bool TCombustiblesEquipo::EliminarPreguntando(int linea) {
  TConsulta q(ctx_, TBase::Principal, {"Select Codigo From CombusUsaEqui", "Where Cod_Equi = :Equi"});
  q.Param("Equi").SetAsInteger(equipo_);
  if (q.Abrir().IsEmpty()) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("La base de datos está vacía"),
                           common::TipoMensaje::Atencion);
    return false;
  }
  if (linea <= 0) return false;
  if (!common::MostrarPregunta(QStringLiteral("Atención"),
                               QStringLiteral("Al eliminar este combustible se eliminarán los registros\r"
                                              "de la tabla de Combustible. ¿Desea continuar?"),
                               true, common::BotonesPregunta::SiNo, common::TipoMensaje::Atencion))
    return false;
  Eliminar(linea);
  return true;
}

// Clears the removed orders out of the machine's refuellings. With order 2 removed, a refuelling
// holding orders 1 and 2 loses the columns of the second and stays; one holding just order 2 is
// deleted.
void TCombustiblesEquipo::LimpiarRepostajes() {
  // An order removed and taken again by a new fuel keeps its refuellings.
  std::set<int> quitados = ordenes_quitados_;
  {
    TConsulta q(ctx_, TBase::Principal, {"Select Orden_Combus From CombusUsaEqui", "Where Cod_Equi = :Equi"});
    q.Param("Equi").SetAsInteger(equipo_);
    for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) quitados.erase(calc::Entero(r.Fields(0)));
  }
  if (quitados.empty()) return;
  calc::TTabla t(ctx_, TBase::Principal, "CombusEqui");
  t->SetFiltered(false);
  std::vector<int> codigos;
  {
    // The codes are collected beforehand because the loop below edits and deletes rows of this
    // same table.
    TConsulta q(ctx_, TBase::Principal, {"Select Codigo From CombusEqui", "Where Cod_Equipo = :Equi"});
    q.Param("Equi").SetAsInteger(equipo_);
    for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) codigos.push_back(calc::Entero(r.Fields(0)));
  }
  for (int codigo : codigos) {
    if (!t->Locate("CODIGO", engine::TValue(codigo))) continue;
    bool cambiado = false, queda = false;
    for (int linea = 1; linea <= 3; ++linea) {
      // The column number and the order stored in it are separate: ORDEN_COMBUS1 may hold 2. The
      // stored value decides whether to clear, and the column number decides which fields.
      engine::TField& orden = t.Campo("ORDEN_COMBUS" + std::to_string(linea));
      // An unused line neither needs clearing nor counts as a reason to keep the refuelling.
      if (orden.IsNull() || calc::Entero(orden) <= 0) continue;
      if (!quitados.count(calc::Entero(orden))) {
        queda = true;
        continue;
      }
      // Edit starts once, at the first line to clear, so refuellings with nothing to remove are
      // never put into edit.
      if (!cambiado) t->Edit();
      cambiado = true;
      for (int i = 0; i < t->FieldCount(); ++i) {
        engine::TField& campo = t->Fields(i);
        if (CampoDeLinea(campo.FieldName(), linea)) campo.Clear();
      }
    }
    if (!cambiado) continue;
    if (queda) {
      t->Post();
    } else {
      // Nothing is left in the refuelling, so the pending edit is dropped before the row is
      // deleted by its own query.
      t->Cancel();
      TConsulta borrar(ctx_, TBase::Principal, {"Delete from CombusEqui", "Where Codigo = :Codigo"});
      borrar.Param("Codigo").SetAsInteger(codigo);
      borrar.Ejecutar();
    }
  }
}

// The rekeying needs the old code, so equipo_ changes after it; from then on the queries here use
// the new one.
void TCombustiblesEquipo::Reclavar(int dado) {
  if (dado == equipo_) return;
  calc::ReclaveDocumentoNuevo(ctx_, edicion_, equipo_, dado, {"COD_EQUI", equipo_});
  equipo_ = dado;
}

// The type, plate and code may have changed since the lines were written, so all the machine's
// lines are rewritten from Equipos1. Without that row they stay as they are.
void TCombustiblesEquipo::CopiarDatosEquipo() {
  TConsulta equipo(ctx_, TBase::Principal,
                   {"Select S_Tipo_Equi, Matri_Equi, Cod_Equipo Into Memory DbDatosEquipo From Equipos1",
                    "Where Codigo = :Equi"});
  equipo.Param("Equi").SetAsInteger(equipo_);
  engine::TEngineQuery& e = equipo.Abrir();
  if (e.IsEmpty()) return;
  TConsulta q(ctx_, TBase::Principal,
              {"Update CombusUsaEqui Set S_Equipo = :Tipo, S_Matri_Equi = :Matri, S_Cod_Equi = :Cod",
               "Where Cod_Equi = :Equi"});
  q.Param("Tipo").SetAsString(e.Fields(0).AsString());
  q.Param("Matri").SetAsString(e.Fields(1).AsString());
  q.Param("Cod").SetAsString(e.Fields(2).AsString());
  q.Param("Equi").SetAsInteger(equipo_);
  q.Ejecutar();
}

void TCombustiblesEquipo::Aceptar() {
  edicion_.Aceptar();
  // Cleared after accepting because LimpiarRepostajes reads this set; emptied earlier, no
  // refuelling would be cleaned. If Aceptar throws, the set is kept.
  ordenes_quitados_.clear();
}

void TCombustiblesEquipo::Cancelar() {
  edicion_.Cancelar();
  // Forgetting the orders keeps a later accept from clearing refuellings for removals that were
  // cancelled.
  ordenes_quitados_.clear();
}

}  // namespace equipos
