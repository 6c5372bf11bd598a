// The route catalogue lists ("Clientes", "Itinerarios", "Servicios Ruta",
// "Gastos Ruta") on the catalogue window; the expense types delete through
// TEditorTipoGastoRuta, and the route tables shown are refreshed after it.
#pragma once

#include "app/calc/calc_context.h"
#include "app/catalogues/catalogos.h"

class QWidget;

namespace app::shell {
class TBasesDatos;
}

namespace routes {

// Shows the list modally on the row `actual` (above 0); the CODIGO of the
// row it stands on at close when it moved, else 0.
int AbrirCatalogoRuta(const calc::CalcContext& ctx, app::shell::TBasesDatos& bases, catalogos::TCatalogo catalogo,
                      QWidget* owner = nullptr, int actual = 0);

}  // namespace routes
