/*
 * Connects the routes module to the program's shell by registering a page factory, a start hook
 * and the catalogue actions. Registration itself opens no window: the lambdas do their work when
 * the shell calls them with its environment.
 */
#include "app/routes/forms/registro_rutas.h"

#include <QPointer>
#include <memory>
#include <utility>

#include "app/kit/forms/vehiculo_principal.h"
#include "app/lists/entorno_programa.h"
#include "app/catalogues/ventanas_catalogos.h"
#include "app/routes/forms/catalogos_lineas_ruta.h"
#include "app/routes/forms/catalogos_ruta_forms.h"
#include "app/routes/forms/form_rutas.h"
#include "app/shell/modulos_principal.h"
#include "app/shell/programa.h"
#include "app/shell/registro_modulos.h"

namespace routes {
namespace {

using app::shell::TEntornoModulos;

// The routes page: created once in its tab sheet for the vehicle current in
// the main window's vehicle list, shown again later.
class TPaginaModuloRutas : public app::shell::IPaginaModulo {
 public:
  explicit TPaginaModuloRutas(const TEntornoModulos& entorno)
      : programa_(entorno.Programa), ctx_(app::lists::ContextoPrograma(entorno.Programa)) {}
  void Mostrar(QWidget* hoja) override {
    // The form keeps this function and calls it on each refill, so it follows the main window's
    // vehicle. It captures this, so the module object must outlive the form's use of it.
    auto vehiculo = [this] { return VehiculoActual(); };
    common::MostrarPagina(pagina_, hoja, "Rutas", "No se ha podido crear el diálogo de Rutas", ctx_,
                          programa_.Estado.RutaConfigIni(), vehiculo);
  }
  std::vector<app::shell::TGridAbierto> Grids() const override { return {}; }

 private:
  int VehiculoActual() const { return kit::VehiculoPrincipal(programa_); }
  app::shell::TPrograma& programa_;
  calc::CalcContext ctx_;
  // Becomes null by itself when Qt destroys the form, so no dangling pointer is left for a later
  // Mostrar.
  QPointer<TFormRutas> pagina_;
};

}  // namespace

void RegistrarRutas(app::shell::TRegistroModulos& registro) {
  // When this test fails, no page, hook or catalogue is registered.
  if (!registro.Modulo("routes")) return;
  registro.Pagina(app::shell::modulo::kRutas,
                  [](const TEntornoModulos& e) { return std::make_unique<TPaginaModuloRutas>(e); });
  // The line dialogs' driver buttons open the personnel window while the
  // program's windows exist.
  registro.Inicio([](const TEntornoModulos& e) -> std::function<void()> {
    const calc::CalcContext ctx = app::lists::ContextoPrograma(e.Programa);
    app::shell::TBasesDatos& bases = e.Programa.Bases;
    // The context is copied but the databases are held by reference, so the handler must not be
    // called after they are gone.
    FijarAbrirPersonalRuta([ctx, &bases](QWidget* owner) {
      // Held as a local so that it lasts until the window call below returns.
      const app::shell::TModoTablaAuxiliar auxiliar(*ctx.estado);
      app::shell::Registro().AbrirVentana<catalogos::TFormConductoresFirma>(catalogos::kFormConductores)(
          ctx, bases, owner, {});
    });
    // The returned function clears the handler, ending its hold on the databases.
    return [] { FijarAbrirPersonalRuta({}); };
  });
  // The route catalogues of the main window's actions.
  using A = app::shell::TCatalogo;
  const std::pair<A, catalogos::TCatalogo> catalogos_ruta[] = {
      {A::ClientesRuta, catalogos::TCatalogo::ClientesRuta},
      {A::ItinerariosRuta, catalogos::TCatalogo::ItinerariosRuta},
      {A::ServicioRuta, catalogos::TCatalogo::ServicioRuta},
      {A::TipoGastoRuta, catalogos::TCatalogo::TipoGastoRuta}};
  for (const auto& [accion, catalogo] : catalogos_ruta) {
    // The catalogue is captured by value because the local table no longer exists when the action
    // runs.
    registro.Catalogo(accion, [catalogo](const TEntornoModulos& e) {
      AbrirCatalogoRuta(app::lists::ContextoPrograma(e.Programa), e.Programa.Bases, catalogo, e.Principal);
      return true;
    });
  }
}

}  // namespace routes
