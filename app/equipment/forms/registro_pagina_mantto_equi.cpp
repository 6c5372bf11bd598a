/*
 * Gives an equipment tab its maintenance window, built once per sheet and found again among the
 * sheet's children on later shows. The hook placed on the window reaches the machine list through
 * the window's own page.
 */
#include "app/equipment/forms/registro_pagina_mantto_equi.h"

#include "app/equipment/forms/form_ed_equipos.h"
#include "app/equipment/forms/form_mantto_equi.h"
#include "app/equipment/ventanas_equipos.h"
#include "app/lists/entorno_programa.h"
#include "app/shell/programa.h"
#include "app/equipment/pagina_equipos.h"

namespace equipos {

void RegistrarPaginaManttoEqui(app::shell::TRegistroModulos& registro) {
  if (!registro.Modulo("equipmaintpage")) return;
  // The window is made the first time the tab shows and shown again
  // (settings read again) on every later show.
  registro.Subpagina<TSubpaginaEquiposFirma>(
      kPcEquiposEqui, "TsEqui52", [](const app::shell::TEntornoModulos& e, QWidget* hoja) {
        if (auto* ventana = hoja->findChild<TFormManttoEqui*>()) {
          ventana->Refrescar();
          return;
        }
        auto* ventana = new TFormManttoEqui(app::lists::ContextoPrograma(e.Programa),
                                            e.Programa.Estado.RutaConfigIni(), hoja);
        ventana->RefrescarAvisos = e.RefrescarAvisos;
        // Only pointers are captured, because the hook runs long after this call ends; the program
        // must outlive the window.
        ventana->EditarEquipo = [ventana, programa = &e.Programa, principal = e.Principal] {
          TPaginaEquipos& equipos = ventana->Pagina().Equipos();
          // Code 0 is no current machine: the request then ends silently, as it does when editing
          // is not allowed.
          if (equipos.Equipo() == 0 || !equipos.PuedeEditar()) return;
          TFormEdEquipos editor(app::lists::ContextoPrograma(*programa), equipos.Equipo(), principal);
          editor.ShowModal();
        };
        ventana->IncrustarEn(hoja);
      });
}

}  // namespace equipos
