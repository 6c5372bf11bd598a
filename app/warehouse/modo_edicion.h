// What the warehouse editors share: how they were opened, their failure
// texts and their two questions.
#pragma once

#include <functional>

namespace warehouse {

enum class TModoEdicion { Anadir = 1, Editar = 2, Eliminar = 3 };

// "Error al intentar AÑADIR registro." (EDITAR, ELIMINAR): an editor that
// could not open.
const char* TextoErrorAbrir(TModoEdicion modo);
// An editor's caption: the one of its mode (UTF-8 texts).
const char* TituloModo(TModoEdicion modo, const char* anadir, const char* editar, const char* eliminar);
// Whether an editor's Aceptar may run: adding, when what adding needs is
// there (`completo`); editing, when anything changed; deleting, always.
bool PuedeAceptarModo(TModoEdicion modo, bool completo, bool hay_cambios);
// Runs an editor's save; a failure raises calc::EErrorAceptar with the
// mode's text and the cause.
void GuardarEditor(TModoEdicion modo, const std::function<void()>& guardar);
// An editor's Aceptar: a deletion asks first (false when declined), then
// runs `eliminar`, or `guardar` for an addition or edit, under
// GuardarEditor.
bool AceptarEditor(TModoEdicion modo, const std::function<void()>& eliminar, const std::function<void()>& guardar);
// The same over steps that say whether they were done: false when the
// deletion was declined, else what the step returned.
bool AceptarEditorHecho(TModoEdicion modo, const std::function<bool()>& eliminar,
                        const std::function<bool()>& guardar);
// "Eliminar Registro" / "¿Desea ELIMINAR el registro actual?" (No the
// default): true on Sí.
bool ConfirmarEliminar();
// "Atención" / "¿Desea cancelar las modificaciones realizadas?": true on Sí.
bool ConfirmarCancelar();

}  // namespace warehouse
