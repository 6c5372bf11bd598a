// The shared editor controls (app/lists/forms/controles_edicion.h) as the
// warehouse windows name them.
#pragma once

#include "app/lists/forms/controles_edicion.h"
#include "app/warehouse/moneda.h"

namespace warehouse {

using app::lists::AceptarDesdeVentana;
using app::lists::AnadirCifrasImportes;
using app::lists::CodigoCombo;
using app::lists::ConDerecho;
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
