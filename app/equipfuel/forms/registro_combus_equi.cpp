/*
 * Ties the machines' fuel page to the equipment page's inner tab: the callback stored here
 * refreshes the page already on the sheet or, when there is none, builds one and embeds it.
 */
#include "app/equipfuel/forms/registro_combus_equi.h"

#include "app/equipfuel/forms/form_combus_equi.h"
#include "app/equipment/ventanas_equipos.h"
#include "app/lists/entorno_programa.h"
#include "app/shell/programa.h"

namespace equipfuel {

void RegistrarCombusEqui(app::shell::TRegistroModulos& registro) {
  if (!registro.Modulo("equipfuel")) return;
  // Made the first time the tab shows, shown again later; the tank windows
  // are the main window's actions.
  registro.Subpagina<equipos::TSubpaginaEquiposFirma>(
      equipos::kPcEquiposEqui, "TsEqui58", [](const app::shell::TEntornoModulos& e, QWidget* hoja) {
        if (auto* pagina = hoja->findChild<TFormCombusEqui*>()) {
          pagina->Refrescar();
          return;
        }
        auto* pagina = new TFormCombusEqui(app::lists::ContextoPrograma(e.Programa), e.Programa.Estado.RutaConfigIni());
        pagina->RefrescarAvisos = e.RefrescarAvisos;
        // Holds its own copy of the environment, since the page stays after this callback returns;
        // false when no such action is registered.
        pagina->AccionPrincipal = [e](const char* nombre) {
          const auto* abrir = app::shell::Registro().BuscarAccion(nombre);
          return abrir != nullptr && (*abrir)(e);
        };
        pagina->IncrustarEn(hoja);
      });
}

}  // namespace equipfuel
