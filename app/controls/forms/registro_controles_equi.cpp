/*
 * Registers the equipment side of the controls with the shell: the controls tab page, the action
 * that reveals it, the expiry notices and the catalogue of control types. The entries are lambdas
 * that run later, with the environment handed to them at that moment. The page builder and the
 * notices share one guarded pointer, so the notices can drive the page the builder made. The
 * notices run the action first, so that the tab is in front before their dialog opens.
 */
#include "app/controls/forms/registro_controles_equi.h"

#include <QPointer>
#include <memory>

#include "app/controls/forms/form_caduca_controles_equi.h"
#include "app/controls/forms/form_datos_controles_equi.h"
#include "app/controls/forms/form_tipos_control.h"
#include "app/equipment/ventanas_equipos.h"
#include "app/lists/entorno_programa.h"
#include "app/shell/modulos_principal.h"
#include "app/shell/programa.h"
#include "common/mensajes.h"
#include "platform/tab_pages.h"

namespace controles {

namespace {

constexpr const char* kHojaControlesEqui = "TsEqui60";

}  // namespace

void RegistrarControlesEqui(app::shell::TRegistroModulos& registro) {
  using app::shell::TEntornoModulos;
  // The page is made once in its tab sheet and shown again later.
  auto pagina = std::make_shared<QPointer<TFormDatosControlesEqui>>();
  registro.Subpagina<equipos::TSubpaginaEquiposFirma>(
      equipos::kPcEquiposEqui, kHojaControlesEqui, [pagina](const TEntornoModulos& e, QWidget* hoja) {
        // The guarded pointer turns null when the page is destroyed, and a page whose parent is
        // another sheet is not reused; in both cases a new one is built.
        TFormDatosControlesEqui* ventana = *pagina;
        if (ventana != nullptr && ventana->parentWidget() == hoja) {
          ventana->Refrescar();
          return;
        }
        // If the constructor throws, the shared pointer keeps its former value, so the next
        // showing tries to build the page again.
        try {
          ventana = new TFormDatosControlesEqui(app::lists::ContextoPrograma(e.Programa),
                                                e.Programa.Estado.RutaConfigIni());
          *pagina = ventana;
          ventana->IncrustarEn(hoja);
        } catch (const std::exception&) {
          common::MostrarMensaje("Controles de Equipos", "No se ha podido crear el diálogo de Controles de Equipos",
                                 common::TipoMensaje::Error);
        }
      });
  // "Controles": the hidden controls tab of the equipment page shown and
  // brought forward.
  registro.Accion("AccionControlesEqui", [](const TEntornoModulos& e) {
    if (e.Principal != nullptr) {
      if (auto* pestanas = e.Principal->findChild<platform::TPageControl*>(equipos::kPcEquiposEqui)) {
        pestanas->SetPageVisible(kHojaControlesEqui, true);
        pestanas->ActivatePage(kHojaControlesEqui);
      }
    }
    if (e.MostrarModulo) e.MostrarModulo(app::shell::modulo::kEquipos);
    return true;
  });
  // "Controles de Equipos": the controls tab brought forward, then the
  // notices; the tab follows the machine of the current notice.
  registro.Aviso(app::shell::TAccionAviso::CaducaControlesEqui, [pagina](const TEntornoModulos& e) {
    // The action is looked up when the notice runs, so the order in which the two are registered
    // does not matter.
    if (const auto* mostrar = app::shell::Registro().BuscarAccion("AccionControlesEqui")) (*mostrar)(e);
    {
      TFormCaducaControlesEqui avisos(app::lists::ContextoPrograma(e.Programa), e.Programa.Estado.RutaConfigIni(),
                                      e.Principal);
      // The pointer is tested at each change of notice, since the page may not exist.
      avisos.AlCambiarAviso = [pagina](int equipo) {
        if (TFormDatosControlesEqui* p = *pagina) p->Equipos().ElegirEquipo(equipo);
      };
      avisos.ShowModal();
    }
    // The inner block has ended, so the dialog is already destroyed here.
    if (TFormDatosControlesEqui* p = *pagina) p->MostrarMaestro();
    if (e.RefrescarAvisos) e.RefrescarAvisos();
    return true;
  });
  registro.Catalogo(app::shell::TCatalogo::TiposControlEqui, [](const TEntornoModulos& e) {
    TFormControles lista(LadoEquipos(), app::lists::ContextoPrograma(e.Programa), false, e.Principal);
    lista.ShowModal();
    return true;
  });
}

}  // namespace controles
