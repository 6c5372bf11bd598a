/*
 * Opens two warehouse windows: the stock page, embedded in a sheet and reused, and the modal
 * minimum-stock list. Both put their module code in ModuloActual first; the page leaves it there,
 * while the list's code lasts until the function returns.
 */
#include "app/warehouse/forms/abrir_almacen.h"

#include "app/lists/codigos_pantalla.h"
#include "app/shell/registro_modulos.h"
#include "app/warehouse/forms/form_stock_min_repu.h"
#include "app/warehouse/ventanas_almacen.h"

namespace warehouse {
namespace {

constexpr std::uint8_t kModuloAlmacen = 69;
constexpr std::uint8_t kModuloStockMinimo = 8;

}  // namespace

TFormAlmacenRepu* MostrarPaginaAlmacen(QPointer<TFormAlmacenRepu>& pagina, QWidget* hoja,
                                       const calc::CalcContext& ctx) {
  ctx.estado->ModuloActual = kModuloAlmacen;
  // The screens the warehouse does not build itself come from the modules
  // that registered them as the page's sub-pages.
  TFormAlmacenRepu::TCrearPantalla crear = [ctx](TPaginaAlmacen p, QWidget* hoja) -> common::tFormBase* {
    const std::function<TPantallaAlmacenFirma>* abrir =
        app::shell::Registro().BuscarSubpagina<TPantallaAlmacenFirma>(kPaginaAlmacen, HojaPaginaAlmacen(p));
    // Null means no module registered a screen under this sheet name; the page then puts up its
    // pending notice.
    return abrir == nullptr ? nullptr : (*abrir)(ctx, hoja);
  };
  return common::MostrarPagina(pagina, hoja, "Stock de Repuestos",
                               "No se ha podido crear el diálogo de Stock de Repuestos", ctx, nullptr,
                               std::move(crear));
}

void MostrarStockMinimo(const calc::CalcContext& ctx, QWidget* owner, std::function<void()> refrescar_avisos) {
  // Has to be a named local: it must cover both the creation of the window and its whole modal
  // run.
  app::lists::TCodigoTemporal modulo(ctx.estado->ModuloActual, kModuloStockMinimo);
  auto ventana = common::CrearFormulario<TFormStockMinRepu>(ctx, owner, std::move(refrescar_avisos));
  ventana->ShowModal();
}

}  // namespace warehouse
