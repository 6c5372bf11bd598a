#include "app/breakdowns/forms/registro_averias.h"

#include <QPointer>
#include <utility>

#include "app/breakdowns/forms/form_averias.h"
#include "app/catalogues/ventanas_catalogos.h"
#include "app/kit/forms/columnas_rejilla.h"
#include "app/kit/forms/vehiculo_principal.h"
#include "app/lists/entorno_programa.h"
#include "app/shell/modulos_principal.h"
#include "app/shell/programa.h"
#include "app/shell/registro_modulos.h"

namespace averias {
namespace {

// The breakdowns page: created once in its tab sheet for the vehicle
// current in the main window's vehicle list, shown again later.
class TPaginaModuloAverias : public app::shell::IPaginaModulo {
 public:
  explicit TPaginaModuloAverias(const app::shell::TEntornoModulos& entorno)
      : programa_(entorno.Programa), ctx_(app::lists::ContextoPrograma(entorno.Programa)) {}
  void Mostrar(QWidget* hoja) override {
    common::MostrarPagina(pagina_, hoja, "Averias", "No se ha podido crear la ventana de Averias", ctx_,
                          programa_.Estado.RutaConfigIni(), [this] { return kit::VehiculoPrincipal(programa_); });
  }
  std::vector<app::shell::TGridAbierto> Grids() const override { return kit::GridsAbiertosAlmacen(pagina_); }

 private:
  app::shell::TPrograma& programa_;
  calc::CalcContext ctx_;
  QPointer<TFormAverias> pagina_;
};

}  // namespace

void RegistrarAverias(app::shell::TRegistroModulos& registro) {
  if (!registro.Modulo("breakdowns")) return;
  registro.Pagina(app::shell::modulo::kAverias,
                  [](const app::shell::TEntornoModulos& e) { return std::make_unique<TPaginaModuloAverias>(e); });
  // The breakdown groups and services catalogues ("Grupos de Averías",
  // "Servicios" of the main window), run by the catalogue lists.
  using A = app::shell::TCatalogo;
  const std::pair<A, catalogos::TCatalogo> catalogos[] = {{A::GrupoAverias, catalogos::TCatalogo::GrupoAverias},
                                                          {A::Servicios, catalogos::TCatalogo::Servicios}};
  for (const auto& [accion, catalogo] : catalogos) {
    registro.Catalogo(accion, [catalogo](const app::shell::TEntornoModulos& e) {
      app::shell::Registro().AbrirVentana<catalogos::TAbrirCatalogoFirma>(catalogos::kAbrirCatalogo)(
          app::lists::ContextoPrograma(e.Programa), e.Programa.Bases, catalogo, e.Principal, 0);
      return true;
    });
  }
}

}  // namespace averias
