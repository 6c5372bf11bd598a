/*
 * Turns a failed edit or delete on a table into a retry or an abort. Both handlers pass through
 * Manejar, which chooses by the engine's code and sets the action in every branch; the flag
 * borrando only changes the wording. InstalarErroresEdicion must run once the modules hold their
 * tables, since it visits just the components present at that moment.
 */
#include "app/shell/errores_edicion.h"

#include "app/shell/modulos_datos.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "engine/core/errors.h"

namespace app::shell {
namespace {

// An error without an engine code gives 0, which matches no case in Manejar and so takes the
// default branch.
int CodigoDe(const engine::EDatabaseError& error) {
  const auto* motor = dynamic_cast<const engine::EEngineError*>(&error);
  return motor != nullptr ? static_cast<int>(motor->ErrorCode()) : 0;
}

// A copy that keeps the engine's code (no slicing to the base class).
std::exception_ptr Copia(const engine::EDatabaseError& error) {
  if (const auto* motor = dynamic_cast<const engine::EEngineError*>(&error)) return std::make_exception_ptr(*motor);
  return std::make_exception_ptr(error);
}

bool PreguntarReintento(const QString& texto) {
  return common::MostrarPregunta("Atención", texto + "\n¿Desea intentarlo de nuevo?", true,
                                 common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion);
}

// For example, 10258 answered with Sí gives daRetry and with No daAbort. Code 8708 aborts without
// asking.
void Manejar(const engine::EDatabaseError& error, engine::TDataAction& accion, bool borrando) {
  switch (CodigoDe(error)) {
    case 10258:
      accion = PreguntarReintento("El registro que está intentando editar se encuentra bloqueado por otro usuario.")
                   ? engine::TDataAction::daRetry
                   : engine::TDataAction::daAbort;
      return;
    case 10241:
      accion =
          PreguntarReintento("La base de datos que está intentando editar se encuentra bloqueada por otro usuario.")
              ? engine::TDataAction::daRetry
              : engine::TDataAction::daAbort;
      return;
    case 8708:
      common::MostrarMensaje("",
                             borrando ? "El registro al que intenta acceder ha sido borrado."
                                      : "El registro que intenta modificar ha sido modificado o borrado por otro usuario.",
                             common::TipoMensaje::Atencion);
      accion = engine::TDataAction::daAbort;
      return;
    default:
      // Procesar takes an exception_ptr, while the dataset hands over a plain reference, so the
      // error is copied into one. The copy keeps its engine type, which the classifier needs to
      // find the code.
      common::tExcepcion::Procesar(Copia(error),
                                   borrando ? "Error al intentar borrar un registro."
                                            : "Error al intentar editar un registro.");
      accion = engine::TDataAction::daAbort;
  }
}

}  // namespace

void Rutina_EditError(engine::TDataSet&, const engine::EDatabaseError& error, engine::TDataAction& accion) {
  Manejar(error, accion, false);
}

void Rutina_DeleteError(engine::TDataSet&, const engine::EDatabaseError& error, engine::TDataAction& accion) {
  Manejar(error, accion, true);
}

void InstalarErroresEdicion(TBasesDatos& bases) {
  // The local module is included, so local tables answer errors in the same way as the main ones.
  for (TModuloDatos* m : {&bases.FormDatos, &bases.FormDatos1, &bases.FormDatosLocal}) {
    for (const TComponenteTabla& c : m->Componentes()) {
      c.Tabla->OnEditError = Rutina_EditError;
      c.Tabla->OnDeleteError = Rutina_DeleteError;
    }
  }
}

}  // namespace app::shell
