// The warehouse works its quantities, prices, rates and amounts in the
// engine's currency through the shell's money helpers; this header brings
// them into the warehouse's namespace.
#pragma once

#include "app/shell/line_money.h"

namespace warehouse {

using app::shell::EscribirBloque;
using app::shell::EscribirMoneda;
using app::shell::LeerMoneda;
using app::shell::LeerMonedaCero;
using app::shell::LineMoney;
using app::shell::MediaPonderada;
using app::shell::Moneda;
using app::shell::Porcentaje;
using app::shell::Producto;
using app::shell::Real;
using app::shell::TextoImporte;
using app::shell::TLineMoney;
using app::shell::Unidades;
using engine::TCurrency;

}  // namespace warehouse
