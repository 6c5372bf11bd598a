// The shared editor controls (app/lists/forms/controles_edicion.h) and the
// kit's rights check as the warehouse windows name them.
#pragma once

#include "app/kit/documento_lineas.h"
#include "app/lists/forms/controles_edicion.h"
#include "app/warehouse/moneda.h"

namespace warehouse {

using app::lists::AceptarDesdeVentana;
using app::lists::AnadirCifrasImportes;
using app::lists::CodigoCombo;
using kit::ConDerecho;  // the kit's rights check
using app::lists::EditTexto;
using app::lists::ElegirCodigo;
using app::lists::LlenarComboCodigos;
using app::lists::MonedaDeEdit;
using app::lists::PonerMonedaEnEdit;
using app::lists::PrepararEditMoneda;
using app::lists::TCifrasImportes;
using app::lists::TextoCombo;
using app::lists::TextoDeCodigo;
using app::lists::TextoMonedaEdicion;

}  // namespace warehouse
