/*
 * Publishes the maintenance and breakdown editors as window functions under registry keys, so that
 * other modules can open them without including their forms. Each function builds its editor on
 * the stack, runs it modally and returns true only if it was accepted. The catalogue of other
 * tasks is registered as a main-window action.
 */
#include "app/equipment/forms/registro_mantto_equi.h"

#include "app/equipment/forms/form_ed_averias_equi.h"
#include "app/equipment/forms/form_ed_mantto_equi.h"
#include "app/equipment/otras_tareas_mantto_equi.h"
#include "app/equipment/ventanas_equipos.h"
#include "app/equipment/ventanas_mantto_equi.h"
#include "app/lists/entorno_programa.h"
#include "app/maintenance/ventanas_tareas_mantto.h"

namespace equipos {

void RegistrarManttoEqui(app::shell::TRegistroModulos& registro) {
  if (!registro.Modulo("equipmaint")) return;
  registro.Ventana<TFormEdManttoEquiFirma>(
      kFormEdManttoEqui,
      [](const calc::CalcContext& ctx, int modo, int equipo, int registro_mantto, bool desdePendiente, QWidget* owner) {
        TFormEdManttoEqui editor(ctx, modo, equipo, registro_mantto, desdePendiente, owner);
        return editor.ShowModal() == QDialog::Accepted;
      });
  // The pending-maintenance notice adds a maintenance of the machine from
  // its pending tasks.
  registro.Ventana<TEditorManttoPendienteFirma>(
      kEditorManttoPendiente, [](const calc::CalcContext& ctx, int equipo, QWidget* owner) {
        // The same editor with mode 1, record 0 and desdePendiente true fixed here, so the notice
        // supplies only the machine and the owner.
        TFormEdManttoEqui editor(ctx, 1, equipo, 0, true, owner);
        return editor.ShowModal() == QDialog::Accepted;
      });
  registro.Ventana<TFormEdAveriasEquiFirma>(
      kFormEdAveriasEqui, [](const calc::CalcContext& ctx, int modo, int equipo, int averia, QWidget* owner) {
        TFormEdAveriasEqui editor(ctx, modo, equipo, averia, owner);
        return editor.ShowModal() == QDialog::Accepted;
      });
  registro.Catalogo(app::shell::TCatalogo::OtrasTareasManttoEqui, [](const app::shell::TEntornoModulos& e) {
    // The shared maintenance task window serves this catalogue too;
    // CatalogoOtrasTareasManttoEqui() tells it which one to open.
    mantto::AbrirTareasMantto(app::lists::ContextoPrograma(e.Programa), CatalogoOtrasTareasManttoEqui(), false,
                              e.Principal);
    return true;
  });
}

}  // namespace equipos
