/*
 * Registers the opener of the breakdowns tab, provided its module is available. The opener runs
 * each time the tab shows and keeps no pointer to the page.
 */
#include "app/equipment/forms/registro_averias_equi.h"

#include "app/equipment/forms/form_averias_equi.h"
#include "app/equipment/ventanas_equipos.h"
#include "app/lists/entorno_programa.h"
#include "app/shell/programa.h"
#include "app/shell/registro_modulos.h"

namespace equipos {

void RegistrarAveriasEqui(app::shell::TRegistroModulos& registro) {
  if (!registro.Modulo("equipbreakdowns")) return;
  // The page is made the first time its tab shows and shown again later.
  registro.Subpagina<TSubpaginaEquiposFirma>(
      kPcEquiposEqui, "TsEqui57", [](const app::shell::TEntornoModulos& e, QWidget* hoja) {
        // Finding the page among the sheet's children is what tells a later show from the first,
        // so IncrustarEn must leave it under hoja.
        if (auto* pagina = hoja->findChild<TFormAveriasEqui*>()) {
          pagina->Refrescar();
          return;
        }
        auto* pagina = new TFormAveriasEqui(app::lists::ContextoPrograma(e.Programa),
                                            e.Programa.Estado.RutaConfigIni());
        pagina->RefrescarAvisos = e.RefrescarAvisos;
        pagina->IncrustarEn(hoja);
      });
}

}  // namespace equipos
