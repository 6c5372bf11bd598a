#include "app/tyres/forms/registro_ruedas.h"

#include <QPointer>
#include <memory>

#include "app/kit/forms/vehiculo_principal.h"
#include "app/lists/entorno_programa.h"
#include "app/shell/modulos_principal.h"
#include "app/shell/programa.h"
#include "app/shell/registro_modulos.h"
#include "app/catalogues/ventanas_catalogos.h"
#include "app/kit/forms/columnas_rejilla.h"
#include "app/tyres/forms/form_loca_neu.h"
#include "app/tyres/forms/form_ruedas.h"

namespace ruedas {
namespace {

using app::shell::TEntornoModulos;

// The tyres page: created once in its tab sheet for the vehicle current in
// the main window's vehicle list, shown again later.
class TPaginaModuloRuedas : public app::shell::IPaginaModulo {
 public:
  explicit TPaginaModuloRuedas(const TEntornoModulos& entorno)
      : programa_(entorno.Programa), ctx_(app::lists::ContextoPrograma(entorno.Programa)) {}
  void Mostrar(QWidget* hoja) override {
    auto vehiculo = [this] { return VehiculoActual(); };
    common::MostrarPagina(pagina_, hoja, "Neumáticos", "No se ha podido crear la ventana de Neumáticos", ctx_,
                          programa_.Estado.RutaConfigIni(), vehiculo);
  }
  std::vector<app::shell::TGridAbierto> Grids() const override { return kit::GridsAbiertosAlmacen(pagina_); }

 private:
  int VehiculoActual() const { return kit::VehiculoPrincipal(programa_); }
  app::shell::TPrograma& programa_;
  calc::CalcContext ctx_;
  QPointer<TFormRuedas> pagina_;
};

}  // namespace

void RegistrarRuedas(app::shell::TRegistroModulos& registro) {
  if (!registro.Modulo("tyres")) return;
  registro.Pagina(app::shell::modulo::kRuedas,
                  [](const TEntornoModulos& e) { return std::make_unique<TPaginaModuloRuedas>(e); });
  // "Medida de Neumáticos" is a catalogue list; the positions have their own
  // list, whose new rows must fit the current vehicle's wheels.
  registro.Catalogo(app::shell::TCatalogo::MedidasNeu, [](const TEntornoModulos& e) {
    app::shell::Registro().AbrirVentana<catalogos::TAbrirCatalogoFirma>(catalogos::kAbrirCatalogo)(
        app::lists::ContextoPrograma(e.Programa), e.Programa.Bases, catalogos::TCatalogo::MedidasNeu, e.Principal, 0);
    return true;
  });
  registro.Catalogo(app::shell::TCatalogo::LocaNeu, [](const TEntornoModulos& e) {
    TFormLocaNeu lista(app::lists::ContextoPrograma(e.Programa), kit::VehiculoPrincipal(e.Programa), e.Principal);
    lista.ShowModal();
    return true;
  });
}

}  // namespace ruedas
