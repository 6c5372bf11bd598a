#include "app/warehouse/forms/abrir_almacen.h"

#include "app/lists/codigos_pantalla.h"
#include "app/warehouse/forms/form_stock_min_repu.h"

namespace warehouse {
namespace {

constexpr std::uint8_t kModuloAlmacen = 69;
constexpr std::uint8_t kModuloStockMinimo = 8;

}  // namespace

TFormAlmacenRepu* MostrarPaginaAlmacen(QPointer<TFormAlmacenRepu>& pagina, QWidget* hoja,
                                       const calc::CalcContext& ctx) {
  ctx.estado->ModuloActual = kModuloAlmacen;
  return common::MostrarPagina(pagina, hoja, "Stock de Repuestos",
                               "No se ha podido crear el diálogo de Stock de Repuestos", ctx);
}

void MostrarStockMinimo(const calc::CalcContext& ctx, QWidget* owner, std::function<void()> refrescar_avisos) {
  app::lists::TCodigoTemporal modulo(ctx.estado->ModuloActual, kModuloStockMinimo);
  auto ventana = common::CrearFormulario<TFormStockMinRepu>(ctx, owner, std::move(refrescar_avisos));
  ventana->ShowModal();
}

}  // namespace warehouse
