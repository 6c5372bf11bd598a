/*
 * Holds the accept step shared by the editors, with its texts and questions. AceptarEditorHecho
 * wraps AceptarEditor, which asks before a deletion and then runs the step of the mode through
 * GuardarEditor. GuardarEditor gives failures one exception type. The code keeps no state: the
 * mode is passed to each call that depends on it.
 */
#include "app/warehouse/modo_edicion.h"

#include <exception>

#include "app/calc/edicion_documento.h"
#include "app/kit/textos_modo.h"
#include "common/mensajes.h"

namespace warehouse {

const char* TextoErrorAbrir(TModoEdicion modo) {
  switch (modo) {
    case TModoEdicion::Anadir:
      return "Error al intentar AÑADIR registro.";
    case TModoEdicion::Editar:
      return "Error al intentar EDITAR registro.";
    // Eliminar leaves the switch and shares the return below, so the function ends with a text on
    // every path.
    case TModoEdicion::Eliminar:
      break;
  }
  return "Error al intentar ELIMINAR registro.";
}

bool PuedeAceptarModo(TModoEdicion modo, bool completo, bool hay_cambios) {
  switch (modo) {
    case TModoEdicion::Anadir:
      return completo;
    case TModoEdicion::Editar:
      return hay_cambios;
    case TModoEdicion::Eliminar:
      return true;
  }
  return false;
}

const char* TituloModo(TModoEdicion modo, const char* anadir, const char* editar, const char* eliminar) {
  switch (modo) {
    case TModoEdicion::Anadir:
      return anadir;
    case TModoEdicion::Editar:
      return editar;
    case TModoEdicion::Eliminar:
      break;
  }
  return eliminar;
}

void GuardarEditor(TModoEdicion modo, const std::function<void()>& guardar) {
  try {
    guardar();
  } catch (const calc::EErrorAceptar&) {
    // Passed on unchanged, so an error that already carries its own text is not wrapped a second
    // time by the next handler.
    throw;
  } catch (const std::exception& e) {
    throw calc::EErrorAceptar(kit::ErrorAlAceptar(static_cast<int>(modo)), e.what());
  }
}

bool AceptarEditor(TModoEdicion modo, const std::function<void()>& eliminar, const std::function<void()>& guardar) {
  // The question comes before the step runs, so a declined deletion changes nothing and raises
  // nothing.
  if (modo == TModoEdicion::Eliminar && !ConfirmarEliminar()) return false;
  GuardarEditor(modo, modo == TModoEdicion::Eliminar ? eliminar : guardar);
  return true;
}

bool AceptarEditorHecho(TModoEdicion modo, const std::function<bool()>& eliminar,
                        const std::function<bool()>& guardar) {
  // Stays false when the deletion is declined, as neither lambda runs. It is read after
  // AceptarEditor has returned, when the chosen step has already set it.
  bool hecho = false;
  return AceptarEditor(
             modo, [&] { hecho = eliminar(); }, [&] { hecho = guardar(); }) &&
         hecho;
}

bool ConfirmarEliminar() {
  return common::MostrarPregunta("Eliminar Registro", "¿Desea ELIMINAR el registro actual?", true,
                                 common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion);
}

bool ConfirmarCancelar() {
  return common::MostrarPregunta("Atención", "¿Desea cancelar las modificaciones realizadas?", true,
                                 common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion);
}

}  // namespace warehouse
