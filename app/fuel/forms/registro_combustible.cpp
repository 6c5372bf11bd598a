/*
 * Connects the fuel screens to the main program. Registration hands over factories and lambdas;
 * nothing is built until the program calls one with its current environment. The stock, delivery
 * and issue screens are modal windows living on the stack of the call, whereas the vehicle page
 * object stays and keeps its widget between visits.
 */
#include "app/fuel/forms/registro_combustible.h"

#include <QPointer>
#include <memory>

#include "app/kit/forms/vehiculo_principal.h"
#include "app/fuel/forms/form_combustible.h"
#include "app/fuel/forms/form_entra_combus.h"
#include "app/fuel/forms/form_sale_combus.h"
#include "app/fuel/forms/form_stock_combus.h"
#include "app/lists/entorno_programa.h"
#include "app/shell/modulos_principal.h"
#include "app/shell/programa.h"
#include "app/shell/registro_modulos.h"

namespace fuel {
namespace {

using app::shell::TEntornoModulos;

// The stock screen, modal; the notices are checked again after it.
bool MostrarStock(const TEntornoModulos& e, const QString& titulo) {
  TFormStockCombus ventana(app::lists::ContextoPrograma(e.Programa), titulo, e.Principal);
  ventana.ShowModal();
  // The callback is optional, and calling an empty std::function would throw.
  if (e.RefrescarAvisos) e.RefrescarAvisos();
  return true;
}

// The vehicle fuel page: created once in its tab sheet for the vehicle
// current in the main window's vehicle list, shown again later.
class TPaginaModuloCombustible : public app::shell::IPaginaModulo {
 public:
  // The environment itself is not kept: context and callback are copied from it, but the program
  // is held by reference and must outlive the page.
  explicit TPaginaModuloCombustible(const TEntornoModulos& entorno)
      : programa_(entorno.Programa),
        ctx_(app::lists::ContextoPrograma(entorno.Programa)),
        avisos_(entorno.RefrescarAvisos) {}
  void Mostrar(QWidget* hoja) override {
    // Passed as a function so that the page can ask for the vehicle later, when the selection may
    // have changed, instead of holding today's code.
    auto vehiculo = [this] { return VehiculoActual(); };
    common::MostrarPagina(pagina_, hoja, "Combustible", "No se ha podido crear el diálogo de Combustible", ctx_,
                          programa_.Estado.RutaConfigIni(), vehiculo, avisos_);
  }
  std::vector<app::shell::TGridAbierto> Grids() const override { return {}; }

 private:
  int VehiculoActual() const { return kit::VehiculoPrincipal(programa_); }
  app::shell::TPrograma& programa_;
  calc::CalcContext ctx_;
  std::function<void()> avisos_;
  // QPointer turns null when Qt deletes the widget, for instance along with its parent sheet, so
  // no dangling pointer is left here.
  QPointer<TFormCombustible> pagina_;
};

}  // namespace

void RegistrarCombustible(app::shell::TRegistroModulos& registro) {
  // With the module off, none of its page, actions or notices are registered.
  if (!registro.Modulo("fuel")) return;
  registro.Pagina(app::shell::modulo::kCombustible,
                  [](const TEntornoModulos& e) { return std::make_unique<TPaginaModuloCombustible>(e); });
  registro.Accion("AccionStockCombus",
                  [](const TEntornoModulos& e) { return MostrarStock(e, "Stock de Combustibles"); });
  registro.Accion("AccionEntraCombus", [](const TEntornoModulos& e) {
    TFormEntraCombus ventana(app::lists::ContextoPrograma(e.Programa), e.Principal);
    ventana.ShowModal();
    if (e.RefrescarAvisos) e.RefrescarAvisos();
    return true;
  });
  registro.Accion("AccionSaleCombus", [](const TEntornoModulos& e) {
    TFormSaleCombus ventana(app::lists::ContextoPrograma(e.Programa), e.Principal);
    ventana.ShowModal();
    return true;
  });
  // Both notices open the same stock screen and differ only in its title.
  registro.Aviso(app::shell::TAccionAviso::FaltaCombus, [](const TEntornoModulos& e) {
    return MostrarStock(e, "Depósitos de Combustible (Cantidad)");
  });
  registro.Aviso(app::shell::TAccionAviso::FaltaMonedaCombus, [](const TEntornoModulos& e) {
    return MostrarStock(e, "Depósitos de Combustible (Importe)");
  });
}

}  // namespace fuel
