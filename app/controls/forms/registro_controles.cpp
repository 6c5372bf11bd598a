/*
 * Connects the controls and readings windows to the program's module registry. It registers two
 * tab pages, the control types catalogue and the action for a pending-control notice, then the
 * machines' own entries and the hook that moves tagged readings. One page class serves both tabs,
 * with a flag choosing the window it creates, and the pages read the current vehicle through a
 * function rather than holding a fixed code.
 */
#include "app/controls/forms/registro_controles.h"

#include <QPointer>
#include <memory>

#include "app/kit/forms/vehiculo_principal.h"
#include "app/calc/historico.h"
#include "app/controls/forms/form_caduca_controles.h"
#include "app/controls/forms/form_datos_controles.h"
#include "app/controls/forms/form_lecturas.h"
#include "app/controls/forms/form_tipos_control.h"
#include "app/controls/forms/registro_controles_equi.h"
#include "app/controls/historico_lecturas.h"
#include "app/lists/entorno_programa.h"
#include "app/shell/modulos_principal.h"
#include "app/shell/programa.h"
#include "app/shell/registro_modulos.h"

namespace controles {
namespace {

using app::shell::TEntornoModulos;

// The controls and readings pages: created once in their tab sheets for the
// vehicle current in the main window's vehicle list, shown again later.
class TPaginaModuloControles : public app::shell::IPaginaModulo {
 public:
  // The program is held by reference and must outlive this object. The flag is fixed here, so each
  // instance uses just one of its two page pointers.
  TPaginaModuloControles(const TEntornoModulos& entorno, bool lecturas)
      : programa_(entorno.Programa), ctx_(app::lists::ContextoPrograma(entorno.Programa)), lecturas_(lecturas) {}
  void Mostrar(QWidget* hoja) override {
    // The window receives this function instead of a number, so a call gives the vehicle current
    // at that moment. It captures `this`, so the module object must live as long as the window
    // that may call it.
    auto vehiculo = [this] { return VehiculoActual(); };
    if (lecturas_) {
      common::MostrarPagina(lecturas_pagina_, hoja, "Kilómetros / Horas de Trabajo",
                            "No se ha podido crear la ventana de Kilómetros / Horas de Trabajo", ctx_,
                            programa_.Estado.RutaConfigIni(), vehiculo);
    } else {
      common::MostrarPagina(controles_pagina_, hoja, "Datos Controles",
                            "No se ha podido crear la ventana de Datos Controles", ctx_,
                            programa_.Estado.RutaConfigIni(), vehiculo);
    }
  }
  std::vector<app::shell::TGridAbierto> Grids() const override { return {}; }

 private:
  int VehiculoActual() const { return kit::VehiculoPrincipal(programa_); }
  app::shell::TPrograma& programa_;
  calc::CalcContext ctx_;
  bool lecturas_;
  // A QPointer becomes null when Qt destroys the window along with its parent, so no dangling
  // pointer is left behind.
  QPointer<TFormDatosControles> controles_pagina_;
  QPointer<TFormHorasTrabajo> lecturas_pagina_;
};

}  // namespace

void RegistrarControles(app::shell::TRegistroModulos& registro) {
  // Leaving here skips everything below, including the machines' registration and the readings
  // hook.
  if (!registro.Modulo("controls")) return;
  namespace modulo = app::shell::modulo;
  registro.Pagina(modulo::kControles,
                  [](const TEntornoModulos& e) { return std::make_unique<TPaginaModuloControles>(e, false); });
  registro.Pagina(modulo::kLecturas,
                  [](const TEntornoModulos& e) { return std::make_unique<TPaginaModuloControles>(e, true); });
  registro.Catalogo(app::shell::TCatalogo::TiposControl, [](const TEntornoModulos& e) {
    // `false` opens the full list, with editing and deleting, unlike the add-only one. The result
    // is true whether or not a type was changed.
    TFormControles lista(app::lists::ContextoPrograma(e.Programa), false, e.Principal);
    lista.ShowModal();
    return true;
  });
  // The notice brings the controls page forward, then lists the notices.
  registro.Aviso(app::shell::TAccionAviso::ControlPendiente, [](const TEntornoModulos& e) {
    if (e.MostrarModulo) e.MostrarModulo(modulo::kControles);
    TFormCaducaControles avisos(app::lists::ContextoPrograma(e.Programa), e.Principal);
    // The main window's vehicle follows the current notice.
    app::shell::TPrograma& programa = e.Programa;
    // Set before ShowModal, which returns only once the notices window has closed. The reference
    // to the program stays valid throughout because the window is local to this call.
    avisos.AlCambiarAviso = [&programa](int vehiculo) {
      engine::TEngineTable* vehiculos = programa.Bases.BuscarTabla("TblMatriculas");
      // If the vehicle table is missing or closed, or the notice gives a code of 0 or less, the
      // main window stays on its present vehicle.
      if (vehiculos != nullptr && vehiculos->Active() && vehiculo > 0) {
        vehiculos->Locate("CODIGO", engine::TValue(vehiculo));
      }
    };
    avisos.ShowModal();
    // The current vehicle may have changed while the notices were open, so the page is shown again
    // before the notices are refreshed.
    if (e.MostrarModulo) e.MostrarModulo(modulo::kControles);
    if (e.RefrescarAvisos) e.RefrescarAvisos();
    return true;
  });
  RegistrarControlesEqui(registro);
  // Readings tagged with a breakdown, tyre or accident move with it.
  calc::InstalarGanchoLecturas(MoverLecturasEtiquetadas);
}

}  // namespace controles
