/*
 * Adds, renames or deletes one control type in the catalogue table of the side passed in. Mostrar
 * loads the name and keeps its capitals as the baseline for detecting a rename, so it has to run
 * before editing or deleting. Aceptar does all the writing inside one unit of work and reports a
 * failure by returning false.
 */
#include "app/controls/tipos_control.h"

#include <stdexcept>

#include "app/calc/calc_datos.h"
#include "app/calc/renombrar.h"
#include "app/kit/documento_lineas.h"
#include "common/excepciones.h"
#include "common/mensajes.h"

namespace controles {

using calc::TBase;
using calc::TConsulta;
using calc::TTabla;

TEditorTipoControl::TEditorTipoControl(const calc::CalcContext& ctx, TModoTipo modo, int tipo)
    : TEditorTipoControl(LadoVehiculos(), ctx, modo, tipo) {}

// The side is held by reference, so it must outlive the editor.
TEditorTipoControl::TEditorTipoControl(const TLadoControles& lado, const calc::CalcContext& ctx, TModoTipo modo,
                                       int tipo)
    : lado_(lado), ctx_(ctx), modo_(modo), tipo_(tipo) {}

QString TEditorTipoControl::Titulo() const {
  switch (modo_) {
    case TModoTipo::Anadir: return "Añadir Control";
    case TModoTipo::Editar: return "Editar Control";
    case TModoTipo::Eliminar: return "Eliminar Control";
  }
  return {};
}

// Adding has no row to load and succeeds at once. Otherwise false means that no type has this
// code.
bool TEditorTipoControl::Mostrar() {
  if (modo_ == TModoTipo::Anadir) return true;
  TConsulta q(ctx_, TBase::Principal, {std::string("Select * Into Memory DbControles from ") + lado_.Tipos, "Where Codigo = :c"});
  q.Param("c").SetAsInteger(tipo_);
  if (q.Abrir().IsEmpty()) return false;
  Nombre = calc::Texto(q.Campo("CONTROL"));
  abierto_ = Nombre.toUpper();
  return true;
}

// A rename is compared in capitals: typing "frenos" over "FRENOS" is no change and closes without
// asking. Deleting never asks here.
bool TEditorTipoControl::Cancelar() const {
  const bool cambios = modo_ == TModoTipo::Anadir   ? !Nombre.isEmpty()
                       : modo_ == TModoTipo::Editar ? Nombre.toUpper() != abierto_
                                                    : false;
  // Nothing staged: the name is written by Aceptar only.
  return !cambios || common::MostrarPregunta(QStringLiteral("Atención"),
                                             QStringLiteral("¿Desea cancelar las modificaciones realizadas?"), true,
                                             common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion);
}

bool TEditorTipoControl::Escapar() const {
  const QString comparado = modo_ == TModoTipo::Editar ? abierto_ : QString();
  // Stays empty, since no table is written before Aceptar.
  calc::TTablasEscritas escritas;
  return Nombre.toUpper() == comparado || kit::EscaparEdicion(nullptr, escritas);
}

bool TEditorTipoControl::PuedeAceptar() const {
  switch (modo_) {
    case TModoTipo::Anadir: return !Nombre.trimmed().isEmpty();
    case TModoTipo::Editar: return Nombre.toUpper() != abierto_;
    case TModoTipo::Eliminar: return true;
  }
  return false;
}

// The delete question comes before the unit of work is opened, so no transaction waits for the
// user's answer.
bool TEditorTipoControl::Aceptar() {
  const char* error = "Error al AÑADIR registro.";
  if (modo_ == TModoTipo::Editar) error = "Error al EDITAR registro.";
  if (modo_ == TModoTipo::Eliminar) {
    error = "Error al ELIMINAR registro.";
    if (!common::MostrarPregunta("Eliminar Registro", "¿Desea ELIMINAR el registro " + Nombre + "?", true,
                                 common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
      return false;
    }
  } else if (!PuedeAceptar()) {
    return false;
  }
  try {
    // Confirmar is reached only if every step succeeds; an exception from any of them skips it and
    // goes to the catch.
    calc::TUnidadTrabajo uow(ctx_);
    if (modo_ == TModoTipo::Eliminar && !lado_.BorrarTipoBorraControles) {
      // The machines' controls keep the type's name; only the type goes.
      TConsulta q(ctx_, TBase::Principal, {std::string("Delete from ") + lado_.Tipos, "Where Codigo = :c"});
      q.Param("c").SetAsInteger(tipo_);
      q.Ejecutar();
      if (TrasPaso) TrasPaso(lado_.Tipos);
    } else if (modo_ == TModoTipo::Eliminar) {
      // Every vehicle's controls of the type go, with all that hangs off them.
      for (const auto& [tabla, campo] : {std::pair{"DatosControles", "Tipo_Control"},
                                         std::pair{"CaducaControles", "Tipo_Control"},
                                         std::pair{"NotasControles", "Control"},
                                         std::pair{"HistoControles", "Tipo_Control"},
                                         std::pair{"HistoNotasControles", "Control"},
                                         std::pair{"Controles", "Codigo"}}) {
        TConsulta q(ctx_, TBase::Principal, {std::string("Delete from ") + tabla, std::string("Where ") + campo + " = :c"});
        q.Param("c").SetAsInteger(tipo_);
        q.Ejecutar();
        // Runs before Confirmar, so an exception thrown by the callback abandons the whole delete.
        if (TrasPaso) TrasPaso(tabla);
      }
    } else {
      // Capitals first, then the cut: a name of 45 characters loses its last 5.
      const QString nombre = Nombre.toUpper().left(40);
      TTabla t(ctx_, TBase::Principal, lado_.Tipos);
      QString anterior;
      if (modo_ == TModoTipo::Anadir) {
        t->Append();
      } else {
        if (!t->Locate("CODIGO", tipo_)) throw std::runtime_error("El tipo de control ya no existe");
        // Read before the field is overwritten. It is the name stored now, which the copies in
        // other tables are matched against, not the one seen at opening.
        anterior = calc::Texto(t.Campo("CONTROL"));
        t->Edit();
      }
      t.Campo("CONTROL").SetAsString(calc::Ansi(nombre));
      t.Campo("fPrueba").SetAsBoolean(calc::ValorDatosPrueba());
      t->Post();
      // Read back after Post, so that Tipo() gives the code of a newly added type.
      tipo_ = calc::Entero(t.Campo("CODIGO"));
      // Compares the names as stored: if the new one differs only beyond character 40, the copies
      // need no update.
      if (modo_ == TModoTipo::Editar && anterior != nombre) {
        calc::RenombrarValorEnTablas(ctx_, nombre, anterior, lado_.Renombrar);
      }
    }
    uow.Confirmar();
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), error);
    return false;
  }
  // Moves the baseline to the saved name, so a later Cancelar on a rename finds no change.
  abierto_ = Nombre.toUpper();
  return true;
}

}  // namespace controles
