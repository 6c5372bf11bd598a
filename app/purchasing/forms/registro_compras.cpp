/*
 * Enters the purchasing screens in the program's registry, so that other modules reach them by
 * window name, page number or tab name. RegistrarCompras only hands over factories; forms, reports
 * and their queries come into being when a factory is called. The dialog and the report live on
 * the stack of their factory, while the embedded pages are released to outlive it.
 */
#include "app/purchasing/forms/registro_compras.h"

#include "app/purchasing/forms/form_ed_material_rep.h"
#include "app/purchasing/forms/form_facturas.h"
#include "app/purchasing/forms/form_generar_conduce.h"
#include "app/purchasing/forms/informe_conduce.h"
#include "app/purchasing/forms/form_pedidos_rep.h"
#include "app/purchasing/forms/form_repuestos.h"
#include "app/purchasing/ventanas_compras.h"
#include <QPointer>

#include "app/lists/entorno_programa.h"
#include "app/shell/modulos_principal.h"
#include "app/shell/registro_modulos.h"
#include "app/warehouse/cabecera_informe.h"
#include "app/warehouse/ventanas_almacen.h"
#include "common/vista_previa.h"

namespace purchasing {
namespace {

// The material orders page ("Repuestos", where the warehouse is not in
// use): created once in its tab sheet, shown again later.
class TPaginaRepuestos : public app::shell::IPaginaModulo {
 public:
  explicit TPaginaRepuestos(const app::shell::TEntornoModulos& entorno)
      : ctx_(app::lists::ContextoPrograma(entorno.Programa)) {}
  void Mostrar(QWidget* hoja) override {
    // Written through the shared state pointer before the page is shown, so code the form runs
    // while it opens already finds this module as the current one.
    ctx_.estado->ModuloActual = app::shell::modulo::kRepuestos;
    common::MostrarPagina(pagina_, hoja, "Repuestos", "No se ha podido crear el diálogo de Repuestos", ctx_);
  }
  std::vector<app::shell::TGridAbierto> Grids() const override { return {}; }

 private:
  calc::CalcContext ctx_;
  // Turns null by itself when Qt destroys the form, so the next Mostrar passes on a null pointer
  // and not a dangling one.
  QPointer<TFormRepuestos> pagina_;
};

}  // namespace

void RegistrarCompras(app::shell::TRegistroModulos& registro) {
  // Without the purchasing module none of the names below is registered.
  if (!registro.Modulo("purchasing")) return;
  registro.Ventana<TFormEdMaterialRepFirma>(kFormEdMaterialRep, MostrarEditorMaterial);
  registro.Ventana<TFormGenerarConduceFirma>(
      kFormGenerarConduce, [](const calc::CalcContext& ctx, TTipoConduce tipo, int maestro, QWidget* owner) {
        // The preview is passed in as a callback, which the dialog can call while ShowModal is
        // running; the dialog is destroyed on return.
        TFormGenerarConduce dialogo(
            ctx, tipo, maestro, [](platform::report::Report& r) { common::MostrarVistaPrevia(r); }, owner);
        return dialogo.ShowModal();
      });
  registro.Ventana<TInformeMaterialesAccidenteFirma>(
      kInformeMaterialesAccidente, [](const calc::CalcContext& ctx, int accidente) {
        // The header callback takes its own copy of ctx, because it runs when the report asks for
        // a header and must not lean on the parameter.
        TInformeMaterialesAccidente informe(MaterialesAccidente(ctx, accidente),
                                            [ctx] { return warehouse::CabeceraInforme(ctx); });
        common::MostrarVistaPrevia(informe.Informe());
      });
  registro.Pagina(app::shell::modulo::kRepuestos, [](const app::shell::TEntornoModulos& e) {
    return std::make_unique<TPaginaRepuestos>(e);
  });
  // The orders and invoices pages of the warehouse window.
  registro.Subpagina<warehouse::TPantallaAlmacenFirma>(
      warehouse::kPaginaAlmacen, "TsPedidosRep", [](const calc::CalcContext& ctx, QWidget* hoja) -> common::tFormBase* {
        ctx.estado->ModuloActual = 26;
        // The unique_ptr keeps the form until it is embedded: if IncrustarEn throws, the form is
        // destroyed, and only afterwards does release give it up.
        auto pantalla = std::make_unique<TFormPedidosRep>(ctx);
        pantalla->IncrustarEn(hoja);
        return pantalla.release();
      });
  registro.Subpagina<warehouse::TPantallaAlmacenFirma>(
      warehouse::kPaginaAlmacen, "TsFacturas", [](const calc::CalcContext& ctx, QWidget* hoja) -> common::tFormBase* {
        auto pantalla = std::make_unique<TFormFacturas>(ctx);
        pantalla->IncrustarEn(hoja);
        return pantalla.release();
      });
}

}  // namespace purchasing
