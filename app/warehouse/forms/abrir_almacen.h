// The main window's warehouse openers.
#pragma once

#include <QPointer>
#include <functional>

#include "app/calc/calc_context.h"
#include "app/warehouse/forms/form_almacen_repu.h"

class QWidget;

namespace warehouse {

// The warehouse action: ModuloActual 69; the page is created once in `hoja`
// (its first show creates the stock screen) and shown again later. A page
// that cannot be created gives "No se ha podido crear el diálogo de Stock
// de Repuestos" under "Stock de Repuestos" and null.
TFormAlmacenRepu* MostrarPaginaAlmacen(QPointer<TFormAlmacenRepu>& pagina, QWidget* hoja,
                                       const calc::CalcContext& ctx);

// The minimum-stock action and notice: ModuloActual 8 while the modal list
// is open, put back afterwards.
void MostrarStockMinimo(const calc::CalcContext& ctx, QWidget* owner = nullptr,
                        std::function<void()> refrescar_avisos = {});

}  // namespace warehouse
