/*
 * Connects the maintenance windows to the program's registry, which later calls the stored
 * functions to make a page or open a dialog. One page class serves both tab sheets, told apart by
 * a flag, and builds its window when it is first shown. The other entries create their dialog on
 * the stack, run it modally and hand back its result. Each function takes its context from the
 * arguments of the call, so registering opens no window.
 */
#include "app/maintenance/forms/registro_mantto.h"

#include <QPointer>
#include <memory>

#include "app/kit/forms/vehiculo_principal.h"
#include "app/lists/entorno_programa.h"
#include "app/maintenance/forms/form_dialogos_historico_mantto.h"
#include "app/maintenance/forms/form_filtro_informe_mantto.h"
#include "app/maintenance/forms/form_intervalos_mantto.h"
#include "app/maintenance/forms/form_lineas_mantto_tareas.h"
#include "app/maintenance/forms/form_mantenimiento.h"
#include "app/maintenance/forms/form_pendiente.h"
#include "app/maintenance/forms/form_exportar_mantto.h"
#include "app/maintenance/forms/form_histo_mantto.h"
#include "app/maintenance/ventanas_listas_mantto.h"
#include "app/maintenance/ventanas_tareas_mantto.h"
#include "app/shell/modulos_principal.h"
#include "app/shell/programa.h"
#include "app/shell/registro_modulos.h"

namespace mantto {
namespace {

using app::shell::TEntornoModulos;

// The maintenance and the maintenance intervals pages: created once in
// their tab sheets for the vehicle current in the main window's vehicle
// list, shown again later.
class TPaginaModuloMantto : public app::shell::IPaginaModulo {
 public:
  // The context is built once and kept for the page's life, while the program is held by reference
  // and must outlive the page.
  TPaginaModuloMantto(const TEntornoModulos& entorno, bool intervalos)
      : programa_(entorno.Programa), ctx_(app::lists::ContextoPrograma(entorno.Programa)), intervalos_(intervalos) {}
  void Mostrar(QWidget* hoja) override {
    // The pages get a function rather than a number, so each call gives the vehicle current at
    // that moment. It holds this object's address, so it is valid only while this object lives.
    auto vehiculo = [this] { return VehiculoActual(); };
    const QString ini = programa_.Estado.RutaConfigIni();
    if (intervalos_) {
      common::MostrarPagina(pagina_intervalos_, hoja, "Intervalos de mantenimiento",
                            "No se ha podido crear la ventana de Intervalos de mantenimiento", ctx_, ini, vehiculo);
    } else {
      // This has to be read before MostrarPagina, which fills pagina_. The reports and the history
      // are then added once per window, not again at each showing. If the window is destroyed the
      // QPointer turns null, and the next showing builds it and adds them anew.
      const bool nueva = pagina_.isNull();
      TFormMantenimiento* pagina = common::MostrarPagina(
          pagina_, hoja, "Mantenimiento", "No se ha podido crear la ventana de Mantenimiento", ctx_, ini, vehiculo);
      // When the window could not be created the result is null and nothing is added.
      if (pagina != nullptr && nueva) {
        AnadirInformesMantto(*pagina, ctx_);
        AnadirHistoricoMantto(*pagina, ctx_, ini, vehiculo);
      }
    }
  }
  std::vector<app::shell::TGridAbierto> Grids() const override { return {}; }

 private:
  int VehiculoActual() const { return kit::VehiculoPrincipal(programa_); }
  app::shell::TPrograma& programa_;
  calc::CalcContext ctx_;
  bool intervalos_;
  QPointer<TFormMantenimiento> pagina_;
  QPointer<TFormIntervalosMantto> pagina_intervalos_;
};

}  // namespace

void RegistrarMantto(app::shell::TRegistroModulos& registro) {
  // If the registry declines the module, none of the pages, catalogues, windows or notice below is
  // registered.
  if (!registro.Modulo("maintenance")) return;
  namespace modulo = app::shell::modulo;
  registro.Pagina(modulo::kMantenimiento,
                  [](const TEntornoModulos& e) { return std::make_unique<TPaginaModuloMantto>(e, false); });
  registro.Pagina(modulo::kIntervalos, [](const TEntornoModulos& e) { return std::make_unique<TPaginaModuloMantto>(e, true); });
  // The loop variable is captured by value, so each stored function keeps its own catalogue after
  // the loop ends.
  for (const app::shell::TCatalogo catalogo : {app::shell::TCatalogo::TareasMantto, app::shell::TCatalogo::OtrasTareasMantto})
    registro.Catalogo(catalogo, [catalogo](const TEntornoModulos& e) {
      TFormTareasMantto lista(app::lists::ContextoPrograma(e.Programa),
                              catalogo == app::shell::TCatalogo::TareasMantto ? CatalogoTareasMantto()
                                                                              : CatalogoOtrasTareasMantto(),
                              false, e.Principal);
      // The false above is soloAnadir, so the catalogue opens here for full use, not as a picker.
      // The dialog's result is not looked at: the action reports true however it closes.
      lista.ShowModal();
      return true;
    });
  registro.Ventana<TFormTareasManttoFirma>(
      kFormTareasMantto, [](const calc::CalcContext& ctx, const TCatalogoTareas& catalogo, bool soloAnadir,
                            QWidget* owner) {
        TFormTareasMantto lista(ctx, catalogo, soloAnadir, owner);
        lista.ShowModal();
        // The choice is read after the modal run and before the local dialog is destroyed.
        return lista.Elegida();
      });
  // The list filter and the export of the other modules' maintenance pages.
  registro.Ventana<TFormFiltroListaManttoFirma>(
      kFormFiltroListaMantto, [](const calc::CalcContext& ctx, const char* objeto, TFiltroMantto& filtro, QWidget* owner) {
        TFormFiltroHistoManttoVehi dialogo(ctx, filtro, owner, objeto);
        // Any result but Accepted returns false before the assignment below, so the caller's
        // filter is replaced only on acceptance.
        if (dialogo.ShowModal() != QDialog::Accepted) return false;
        filtro = dialogo.Filtro();
        return true;
      });
  registro.Ventana<TFormFiltroExcelManttoFirma>(
      kFormFiltroExcelMantto, [](const calc::CalcContext& ctx, const TTipoMantto& tipo, int maestro, QWidget* owner) {
        TFormFiltroExcelManttoVehi dialogo(ctx, tipo, maestro, {}, nullptr, owner);
        dialogo.ShowModal();
      });
  // The maintenance page comes up first when another page is on screen. The
  // main window counts the notices again once the window closes.
  registro.Aviso(app::shell::TAccionAviso::ManttoPdte, [](const TEntornoModulos& e) {
    // The function is copied into the callback, so it does not depend on e still existing when it
    // is called. It may be empty, hence the test.
    AbrirManttoPendiente(app::lists::ContextoPrograma(e.Programa), e.Principal, [mostrar = e.MostrarModulo] {
      if (mostrar) mostrar(modulo::kMantenimiento);
    });
    return true;
  });
}

}  // namespace mantto
