// The shared window controls (app/lists/forms/controles_ventana.h) as the
// vehicle windows name them.
#pragma once

#include "app/lists/forms/controles_ventana.h"

namespace vehicles {

using app::lists::AnadirBotonesAccion;
using app::lists::AnadirFilaLinea;
using app::lists::BotonEliminar;
using app::lists::BotonesAceptarCancelar;
using app::lists::CodigoLineaActual;
using app::lists::ConBoton;
using app::lists::ElegirEnCombo;
using app::lists::FechaConBotones;
using app::lists::GrupoSiNo;
using app::lists::LlenarComboCatalogo;
using app::lists::PrepararRejillaLineas;
using app::lists::ProcesarErrorAceptar;
using app::lists::TBotonAccion;
using app::lists::VaciarRejillaLineas;

}  // namespace vehicles
