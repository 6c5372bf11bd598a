/*
 * Registers the two pages as factories keyed by page code. A factory makes a light page object
 * holding the title, the error text and the calculation context; the window itself comes later,
 * when Mostrar is called with a tab sheet. pagina_ links the calls, telling Mostrar and Grids
 * whether the window exists.
 */
#include "app/incidents/forms/registro_incidencias.h"

#include <QPointer>

#include "app/incidents/forms/form_accidentes.h"
#include "app/incidents/forms/form_multas.h"
#include "app/kit/forms/columnas_rejilla.h"
#include "app/kit/forms/vehiculo_principal.h"
#include "app/lists/entorno_programa.h"
#include "app/shell/modulos_principal.h"
#include "app/shell/programa.h"
#include "app/shell/registro_modulos.h"

namespace incidencias {
namespace {

// A page of the module: created once in its tab sheet for the vehicle
// current in the main window's vehicle list, shown again later.
template <class F>
class TPaginaModuloIncidencias : public app::shell::IPaginaModulo {
 public:
  TPaginaModuloIncidencias(const app::shell::TEntornoModulos& entorno, QString titulo, QString error)
      : programa_(entorno.Programa),
        ctx_(app::lists::ContextoPrograma(entorno.Programa)),
        titulo_(std::move(titulo)),
        error_(std::move(error)) {}
  void Mostrar(QWidget* hoja) override {
    common::MostrarPagina(pagina_, hoja, titulo_, error_, ctx_, programa_.Estado.RutaConfigIni(),
                          [this] { return kit::VehiculoPrincipal(programa_); });
  }
  std::vector<app::shell::TGridAbierto> Grids() const override { return kit::GridsAbiertosAlmacen(pagina_); }

 private:
  // Held by reference: the program object must outlive the page.
  app::shell::TPrograma& programa_;
  calc::CalcContext ctx_;
  QString titulo_, error_;
  // A QPointer turns null when Qt destroys the window, so no dangling pointer is left here.
  QPointer<F> pagina_;
};

}  // namespace

void RegistrarIncidencias(app::shell::TRegistroModulos& registro) {
  // Without the module neither page is registered.
  if (!registro.Modulo("incidents")) return;
  registro.Pagina(app::shell::modulo::kAccidentes, [](const app::shell::TEntornoModulos& e) {
    return std::make_unique<TPaginaModuloIncidencias<TFormAccidentes>>(
        e, QStringLiteral("Accidentes"), QStringLiteral("No se ha podido crear el diálogo de Accidentes"));
  });
  registro.Pagina(app::shell::modulo::kMultas, [](const app::shell::TEntornoModulos& e) {
    return std::make_unique<TPaginaModuloIncidencias<TFormMultas>>(
        e, QStringLiteral("Multas"), QStringLiteral("No se ha podido crear el diálogo de Multas"));
  });
}

}  // namespace incidencias
