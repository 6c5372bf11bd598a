#include "app/purchasing/forms/registro_compras.h"

#include "app/purchasing/forms/form_ed_material_rep.h"
#include "app/purchasing/forms/form_generar_conduce.h"
#include "app/purchasing/ventanas_compras.h"
#include "app/shell/registro_modulos.h"
#include "common/vista_previa.h"

namespace purchasing {

void RegistrarCompras(app::shell::TRegistroModulos& registro) {
  if (!registro.Modulo("purchasing")) return;
  registro.Ventana<TFormEdMaterialRepFirma>(kFormEdMaterialRep, MostrarEditorMaterial);
  registro.Ventana<TFormGenerarConduceFirma>(
      kFormGenerarConduce, [](const calc::CalcContext& ctx, TTipoConduce tipo, int maestro, QWidget* owner) {
        TFormGenerarConduce dialogo(
            ctx, tipo, maestro, [](platform::report::Report& r) { common::MostrarVistaPrevia(r); }, owner);
        return dialogo.ShowModal();
      });
}

}  // namespace purchasing
